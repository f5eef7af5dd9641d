<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="CreateObject/Default.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- Defaults bound to columns, and the default objects themselves, made
       once per schema and name. -->
  <xslt:output method="text" encoding="utf-8"/>
  <xslt:param name="object" select="false()"/>
  <xslt:param name="tr_schema" select="''"/>
  <xslt:param name="tr_object" select="''"/>

  <xslt:template match="/">
    <xslt:for-each select="//Row">
      <xslt:variable name="row" select="."/>
      <xslt:if test="not(preceding::Row[string(@constraint_schema) = string($row/@constraint_schema) and @constraint_name = $row/@constraint_name and @column = $row/@column])">
        <xslt:variable name="id" select="db:CreateScriptObject('DefaultBinding')"/>
        <xslt:value-of select="db:AddAtribute($id, 'schema', $tr_schema)"/>
        <xslt:value-of select="db:AddAtribute($id, 'object', $tr_object)"/>
        <xslt:value-of select="db:AddAtribute($id, 'column', string(@column))"/>
        <xslt:value-of select="db:AddAtribute($id, 'constraint_schema', string(@constraint_schema))"/>
        <xslt:value-of select="db:AddAtribute($id, 'constraint_name', string(@constraint_name))"/>
        <xslt:value-of select="db:AddAtribute($id, 'is_udtdefault', string(@is_udtdefault))"/>
        <xslt:value-of select="db:SetOption($id, 'NeedCreateDDL', '1')"/>
        <xslt:value-of select="db:AddScriptToTable($object, $id)"/>
        <xslt:if test="db:GetObjectFromCache('Default', string(@constraint_schema), string(@constraint_name)) = -1">
          <xslt:variable name="default" select="db:CreateScriptObject('Default')"/>
          <xslt:variable name="clause">
            <xslt:for-each select="//Row[string(@constraint_schema) = string($row/@constraint_schema) and @constraint_name = $row/@constraint_name
                                         and @column = $row/@column and string(@default_clause) != '']"><xslt:value-of select="@default_clause"/></xslt:for-each>
          </xslt:variable>
          <xslt:value-of select="db:AddAtribute($default, 'schema', string(@constraint_schema))"/>
          <xslt:value-of select="db:AddAtribute($default, 'object', string(@constraint_name))"/>
          <xslt:value-of select="db:AddAtribute($default, 'clause', string($clause))"/>
          <xslt:value-of select="db:AddAtribute($default, 'constraint_schema_name', $tr_schema)"/>
          <xslt:value-of select="db:AddAtribute($default, 'constraint_table_name', $tr_object)"/>
          <xslt:value-of select="db:AddAtribute($default, 'is_udtdefault', string(@is_udtdefault))"/>
          <xslt:value-of select="db:SetOption($default, 'NeedCreateDDL', '1')"/>
          <xslt:value-of select="db:AddObjectsToCache($default)"/>
        </xslt:if>
      </xslt:if>
    </xslt:for-each>
  </xslt:template>
</xslt:stylesheet>
