<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="CreateObject/UniqueConstraint.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- Unique constraints of a table from their catalogue rows, one per name. -->
  <xslt:output method="text" encoding="utf-8"/>
  <xslt:param name="object" select="false()"/>
  <xslt:param name="tr_schema" select="''"/>
  <xslt:param name="tr_object" select="''"/>
  <xslt:variable name="sourceDB" select="db:GetSourceDatabase()"/>

  <xslt:template name="Name">
    <xslt:param name="text"/>
    <xslt:choose>
      <xslt:when test="$sourceDB = 'INTERBASE'"><xslt:value-of select="normalize-space($text)"/></xslt:when>
      <xslt:otherwise><xslt:value-of select="$text"/></xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template match="/">
    <xslt:for-each select="//Row[not(@constraint_name = preceding::Row/@constraint_name)]">
      <xslt:variable name="constraint" select="string(@constraint_name)"/>
      <xslt:variable name="id" select="db:CreateScriptObject('UniqueConstraint')"/>
      <xslt:variable name="name">
        <xslt:call-template name="Name"><xslt:with-param name="text" select="$constraint"/></xslt:call-template>
      </xslt:variable>
      <xslt:value-of select="db:AddAtribute($id, 'schema', $tr_schema)"/>
      <xslt:value-of select="db:AddAtribute($id, 'object', $tr_object)"/>
      <xslt:value-of select="db:AddAtribute($id, 'name', string($name))"/>
      <xslt:if test="@deferrability = '5' or @deferrability = '6'">
        <xslt:value-of select="db:AddAtribute($id, 'deferrability', string(@deferrability))"/>
      </xslt:if>
      <xslt:if test="@is_nested = '1'"><xslt:value-of select="db:AddAtribute($id, 'IsNested', '1')"/></xslt:if>
      <xslt:for-each select="//Row[@constraint_name = $constraint and string(@column_name) != '']">
        <xslt:variable name="ref" select="db:CreateScriptObject('REFERENCE')"/>
        <xslt:variable name="column">
          <xslt:call-template name="Name"><xslt:with-param name="text" select="string(@column_name)"/></xslt:call-template>
        </xslt:variable>
        <xslt:value-of select="db:AddAtribute($ref, 'column', string($column))"/>
        <xslt:value-of select="db:AddChildObject($id, $ref)"/>
      </xslt:for-each>
      <xslt:value-of select="db:AddScriptToTable($object, $id)"/>
    </xslt:for-each>
  </xslt:template>
</xslt:stylesheet>
