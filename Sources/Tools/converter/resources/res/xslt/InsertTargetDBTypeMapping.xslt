<?xml version="1.0" encoding="UTF-8"?>
<!-- The data types of a model with their resolved target mappings. -->
<xslt:stylesheet id="InsertTargetDBTypeMapping.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:dbinfo="urn:DatabaseInfo" exclude-result-prefixes="dbinfo">
  <xslt:import href="TypeMapping.xslt"/>
  <xslt:include href="CommonMatch.xslt"/>
  <xslt:template match="DatabaseInfo/ResolvedDataTypes"/>
  <xslt:template match="DatabaseInfo/DataTypes">
    <xslt:call-template name="copy_element"/>
    <xslt:variable name="db" select=".."/>
    <ResolvedDataTypes>
      <xslt:for-each select="DataType">
        <xslt:value-of disable-output-escaping="yes" select="dbinfo:GetDBMSToDBMSDataTypeMappingRange(string($db/@DbmsType), -1, string($db/@MajorDbmsVersion), string($db/@MinorDbmsVersion), string(@name), string(@type), number(concat('0', @length)), number(concat('0', @precision)), number(concat('0', @maxScale)))"/>
      </xslt:for-each>
    </ResolvedDataTypes>
  </xslt:template>
</xslt:stylesheet>
