<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="CreateObject/CheckConstraint.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- Check constraints of a table; a long clause comes in several rows. -->
  <xslt:output method="text" encoding="utf-8"/>
  <xslt:param name="object" select="false()"/>
  <xslt:param name="tr_schema" select="''"/>
  <xslt:param name="tr_object" select="''"/>
  <xslt:variable name="sourceDB" select="db:GetSourceDatabase()"/>

  <xslt:template match="/">
    <xslt:for-each select="//Row[$sourceDB = 'TERADATA' or not(@constraint_name = preceding::Row/@constraint_name)]">
      <xslt:variable name="constraint" select="string(@constraint_name)"/>
      <xslt:variable name="clause">
        <xslt:choose>
          <xslt:when test="$sourceDB = 'TERADATA' or $sourceDB = 'INTERBASE' or $sourceDB = 'FIREBIRD'"><xslt:value-of select="@check_clause"/></xslt:when>
          <xslt:otherwise>
            <xslt:for-each select="//Row[@constraint_name = $constraint]"><xslt:value-of select="@check_clause"/></xslt:for-each>
          </xslt:otherwise>
        </xslt:choose>
      </xslt:variable>
      <xslt:variable name="id" select="db:CreateScriptObject('CheckConstraint')"/>
      <xslt:value-of select="db:AddAtribute($id, 'schema', $tr_schema)"/>
      <xslt:value-of select="db:AddAtribute($id, 'object', $tr_object)"/>
      <xslt:value-of select="db:AddAtribute($id, 'name', $constraint)"/>
      <xslt:value-of select="db:AddAtribute($id, 'clause', string($clause))"/>
      <xslt:value-of select="db:AddAtribute($id, 'column_name', string(@column_name))"/>
      <xslt:value-of select="db:AddAtribute($id, 'not_valid', string(@not_valid))"/>
      <xslt:value-of select="db:AddScriptToTable($object, $id)"/>
    </xslt:for-each>
  </xslt:template>
</xslt:stylesheet>
