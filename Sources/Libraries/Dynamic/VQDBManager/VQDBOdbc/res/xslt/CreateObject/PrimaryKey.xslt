<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="CreateObject/PrimaryKey.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- The primary key of a table from its catalogue rows. -->
  <xslt:output method="text" encoding="utf-8"/>
  <xslt:param name="object" select="false()"/>
  <xslt:param name="tr_schema" select="''"/>
  <xslt:param name="tr_object" select="''"/>
  <xslt:variable name="sourceDB" select="db:GetSourceDatabase()"/>
  <xslt:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xslt:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

  <xslt:template name="Name">
    <xslt:param name="text"/>
    <xslt:choose>
      <xslt:when test="$sourceDB = 'INTERBASE'"><xslt:value-of select="normalize-space($text)"/></xslt:when>
      <xslt:otherwise><xslt:value-of select="$text"/></xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template match="/">
    <xslt:for-each select="//Row[string(@table_name) != '' and not(@table_name = preceding::Row/@table_name)]">
      <xslt:variable name="table" select="string(@table_name)"/>
      <xslt:variable name="columns" select="//Row[@table_name = $table and string(@column_name) != ''
                                            and ($sourceDB != 'ACCESS' or contains(translate(@index_name, $lower, $upper), 'PRIMARYKEY'))]"/>
      <xslt:if test="$columns">
        <xslt:variable name="id" select="db:CreateScriptObject('PrimaryKey')"/>
        <xslt:variable name="name">
          <xslt:call-template name="Name"><xslt:with-param name="text" select="string(@pk_name)"/></xslt:call-template>
        </xslt:variable>
        <xslt:value-of select="db:AddAtribute($id, 'schema', $tr_schema)"/>
        <xslt:value-of select="db:AddAtribute($id, 'object', $tr_object)"/>
        <xslt:value-of select="db:AddAtribute($id, 'name', string($name))"/>
        <xslt:if test="@deferrability = '5' or @deferrability = '6'">
          <xslt:value-of select="db:AddAtribute($id, 'deferrability', string(@deferrability))"/>
        </xslt:if>
        <xslt:if test="@logical = '1'">
          <xslt:value-of select="db:SetOption($id, 'logical_constraint', '1')"/>
          <xslt:value-of select="db:AddAtribute($id, 'logical', '1')"/>
        </xslt:if>
        <xslt:for-each select="$columns">
          <xslt:variable name="ref" select="db:CreateScriptObject('REFERENCE')"/>
          <xslt:variable name="column">
            <xslt:call-template name="Name"><xslt:with-param name="text" select="string(@column_name)"/></xslt:call-template>
          </xslt:variable>
          <xslt:value-of select="db:AddAtribute($ref, 'column', string($column))"/>
          <xslt:if test="$sourceDB = 'UNKNOWN' and string(@collation) != ''">
            <xslt:value-of select="db:AddAtribute($ref, 'collation', string(@collation))"/>
            <xslt:value-of select="db:AddAtribute($ref, 'column_collation', string(@column_collation))"/>
          </xslt:if>
          <xslt:if test="($sourceDB = 'MySQL' or $sourceDB = 'MariaDB' or $sourceDB = 'SingleStoreDB') and string(number(@sub_part)) != 'NaN'">
            <xslt:value-of select="db:AddAtribute($ref, 'prefix', string(number(@sub_part)))"/>
          </xslt:if>
          <xslt:value-of select="db:AddChildObject($id, $ref)"/>
          <xslt:if test="position() = last()">
            <xslt:value-of select="db:AddScriptToTable($object, $id)"/>
          </xslt:if>
        </xslt:for-each>
      </xslt:if>
    </xslt:for-each>
  </xslt:template>
</xslt:stylesheet>
