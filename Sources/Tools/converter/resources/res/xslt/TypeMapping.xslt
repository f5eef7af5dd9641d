<?xml version="1.0" encoding="UTF-8"?>
<!-- Target data types of source columns through the data-type maps. -->
<xslt:stylesheet id="TypeMapping.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:dbinfo="urn:DatabaseInfo">
  <xslt:import href="Common.xslt"/>

  <!-- One parameter of a data type, from a parse-tree data_type node, a
       node with a DataType child, or a DataType node; else the default. -->
  <xslt:template name="GetDataTypeParam">
    <xslt:param name="node" select="."/>
    <xslt:param name="attribute"/>
    <xslt:param name="default" select="''"/>
    <xslt:param name="index" select="1"/>
    <xslt:choose>
      <xslt:when test="local-name($node) = 'data_type' and $node//*[local-name() = $attribute]">
        <xslt:value-of select="$node//*[local-name() = $attribute][1]"/>
      </xslt:when>
      <xslt:when test="local-name($node) = 'data_type' and $attribute = 'name'">
        <xslt:for-each select="$node/*/*[contains(local-name(), 'T__') and local-name() != 'T__SPACE']">
          <xslt:if test="position() != 1"><xslt:text> </xslt:text></xslt:if>
          <xslt:value-of select="."/>
        </xslt:for-each>
      </xslt:when>
      <xslt:when test="local-name($node) = 'data_type' and $attribute = 'type'">
        <xslt:value-of select="$node/*/VQDBType"/>
      </xslt:when>
      <xslt:when test="local-name($node) = 'data_type' and $attribute = 'maxScale'">
        <xslt:value-of select="$node//scale"/>
      </xslt:when>
      <xslt:when test="$node/DataType">
        <xslt:value-of select="$node/DataType/@*[local-name() = $attribute]"/>
      </xslt:when>
      <xslt:when test="local-name($node) = 'DataType'">
        <xslt:value-of select="$node/@*[local-name() = $attribute]"/>
      </xslt:when>
      <xslt:otherwise><xslt:value-of select="$default"/></xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template name="GetTargetColumnType">
    <xslt:param name="index" select="1"/>
    <xslt:param name="bFormatTargetType" select="not(@createParams)"/>
    <xslt:param name="default_length" select="0"/>
    <xslt:variable name="db" select="$Options//DatabaseInfo[1]"/>
    <xslt:variable name="type"><xslt:call-template name="GetDataTypeParam"><xslt:with-param name="attribute" select="'type'"/></xslt:call-template></xslt:variable>
    <xslt:variable name="name"><xslt:call-template name="GetDataTypeParam"><xslt:with-param name="attribute" select="'name'"/></xslt:call-template></xslt:variable>
    <xslt:variable name="length"><xslt:call-template name="GetDataTypeParam"><xslt:with-param name="attribute" select="'length'"/><xslt:with-param name="default" select="$default_length"/></xslt:call-template></xslt:variable>
    <xslt:variable name="precision"><xslt:call-template name="GetDataTypeParam"><xslt:with-param name="attribute" select="'precision'"/><xslt:with-param name="default" select="$default_length"/></xslt:call-template></xslt:variable>
    <xslt:variable name="maxScale"><xslt:call-template name="GetDataTypeParam"><xslt:with-param name="attribute" select="'maxScale'"/><xslt:with-param name="default" select="0"/></xslt:call-template></xslt:variable>
    <xslt:variable name="minScale"><xslt:call-template name="GetDataTypeParam"><xslt:with-param name="attribute" select="'minScale'"/><xslt:with-param name="default" select="0"/></xslt:call-template></xslt:variable>
    <xslt:variable name="candidates" select="$Options//ResolvedDataTypes/DataType[string($type) = '' or @type = string($type)]"/>
    <xslt:variable name="candidate" select="$candidates[position() = $index]"/>
    <xslt:choose>
      <xslt:when test="$candidate">
        <xslt:variable name="answer" select="dbinfo:GetDBMSToDBMS(string($db/@DbmsType), -1, string($db/@MajorDbmsVersion), string($db/@MinorDbmsVersion), string($name), string($type), string($length), string($precision), string($minScale), string($maxScale), 0, string($candidate/@name), string($candidate/@length), string($candidate/@precision), string($candidate/@minScale), string($candidate/@maxScale), 0, string($candidate/@target), $bFormatTargetType)"/>
        <xslt:choose>
          <xslt:when test="string($answer) != ''"><xslt:copy-of select="$answer"/></xslt:when>
          <xslt:otherwise>
            <xslt:call-template name="GetTargetColumnType">
              <xslt:with-param name="index" select="$index + 1"/>
              <xslt:with-param name="bFormatTargetType" select="$bFormatTargetType"/>
              <xslt:with-param name="default_length" select="$default_length"/>
            </xslt:call-template>
          </xslt:otherwise>
        </xslt:choose>
      </xslt:when>
      <xslt:otherwise>
        <xslt:copy-of select="dbinfo:GetDefDBMSToDBMS(string($db/@DbmsType), -1, string($db/@MajorDbmsVersion), string($db/@MinorDbmsVersion), string($name), string($type), string($length), string($precision), string($minScale), string($maxScale), 0, $bFormatTargetType)"/>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>
</xslt:stylesheet>
