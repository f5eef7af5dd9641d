<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="CreateObject/Rule.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- Rules bound to columns; InterBase validations become check
       constraints of the table. -->
  <xslt:output method="text" encoding="utf-8"/>
  <xslt:param name="object" select="false()"/>
  <xslt:param name="tr_schema" select="''"/>
  <xslt:param name="tr_object" select="''"/>
  <xslt:variable name="sourceDB" select="db:GetSourceDatabase()"/>

  <xslt:template name="ReplaceAll">
    <xslt:param name="text"/>
    <xslt:param name="what"/>
    <xslt:param name="by"/>
    <xslt:choose>
      <xslt:when test="contains($text, $what)">
        <xslt:value-of select="concat(substring-before($text, $what), $by)"/>
        <xslt:call-template name="ReplaceAll">
          <xslt:with-param name="text" select="substring-after($text, $what)"/>
          <xslt:with-param name="what" select="$what"/>
          <xslt:with-param name="by" select="$by"/>
        </xslt:call-template>
      </xslt:when>
      <xslt:otherwise><xslt:value-of select="$text"/></xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template match="/">
    <xslt:choose>
      <xslt:when test="$sourceDB = 'INTERBASE'">
        <xslt:for-each select="//Row">
          <xslt:variable name="by" select="concat(' ', @column, ' ')"/>
          <xslt:variable name="step1"><xslt:call-template name="ReplaceAll"><xslt:with-param name="text" select="string(@rule_clause)"/><xslt:with-param name="what" select="'value'"/><xslt:with-param name="by" select="$by"/></xslt:call-template></xslt:variable>
          <xslt:variable name="step2"><xslt:call-template name="ReplaceAll"><xslt:with-param name="text" select="string($step1)"/><xslt:with-param name="what" select="'Value'"/><xslt:with-param name="by" select="$by"/></xslt:call-template></xslt:variable>
          <xslt:variable name="clause"><xslt:call-template name="ReplaceAll"><xslt:with-param name="text" select="string($step2)"/><xslt:with-param name="what" select="'VALUE'"/><xslt:with-param name="by" select="$by"/></xslt:call-template></xslt:variable>
          <xslt:variable name="id" select="db:CreateScriptObject('CheckConstraint')"/>
          <xslt:value-of select="db:AddAtribute($id, 'schema', $tr_schema)"/>
          <xslt:value-of select="db:AddAtribute($id, 'object', $tr_object)"/>
          <xslt:choose>
            <xslt:when test="position() = 1"><xslt:value-of select="db:AddAtribute($id, 'name', concat($tr_object, '_Chk'))"/></xslt:when>
            <xslt:otherwise><xslt:value-of select="db:AddAtribute($id, 'name', concat($tr_object, '_Chk', position()))"/></xslt:otherwise>
          </xslt:choose>
          <xslt:value-of select="db:AddAtribute($id, 'clause', string($clause))"/>
          <xslt:value-of select="db:AddScriptToTable($object, $id)"/>
        </xslt:for-each>
      </xslt:when>
      <xslt:otherwise>
        <xslt:for-each select="//Row">
          <xslt:variable name="row" select="."/>
          <xslt:if test="not(preceding::Row[string(@constraint_schema) = string($row/@constraint_schema) and @constraint_name = $row/@constraint_name and @column = $row/@column])">
            <xslt:variable name="id" select="db:CreateScriptObject('RuleBinding')"/>
            <xslt:value-of select="db:AddAtribute($id, 'schema', $tr_schema)"/>
            <xslt:value-of select="db:AddAtribute($id, 'object', $tr_object)"/>
            <xslt:value-of select="db:AddAtribute($id, 'column', string(@column))"/>
            <xslt:value-of select="db:AddAtribute($id, 'constraint_schema', string(@constraint_schema))"/>
            <xslt:value-of select="db:AddAtribute($id, 'constraint_name', string(@constraint_name))"/>
            <xslt:value-of select="db:SetOption($id, 'NeedCreateDDL', '1')"/>
            <xslt:value-of select="db:AddScriptToTable($object, $id)"/>
            <xslt:if test="db:GetObjectFromCache('Rule', string(@constraint_schema), string(@constraint_name)) = -1">
              <xslt:variable name="rule" select="db:CreateScriptObject('Rule')"/>
              <xslt:variable name="clause">
                <xslt:for-each select="//Row[string(@constraint_schema) = string($row/@constraint_schema) and @constraint_name = $row/@constraint_name
                                             and @column = $row/@column and string(@rule_clause) != '']"><xslt:value-of select="@rule_clause"/></xslt:for-each>
              </xslt:variable>
              <xslt:value-of select="db:AddAtribute($rule, 'schema', string(@constraint_schema))"/>
              <xslt:value-of select="db:AddAtribute($rule, 'object', string(@constraint_name))"/>
              <xslt:value-of select="db:AddAtribute($rule, 'clause', string($clause))"/>
              <xslt:value-of select="db:AddAtribute($rule, 'constraint_schema_name', $tr_schema)"/>
              <xslt:value-of select="db:AddAtribute($rule, 'constraint_table_name', $tr_object)"/>
              <xslt:value-of select="db:SetOption($rule, 'NeedCreateDDL', '1')"/>
              <xslt:value-of select="db:AddObjectsToCache($rule)"/>
            </xslt:if>
          </xslt:if>
        </xslt:for-each>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>
</xslt:stylesheet>
