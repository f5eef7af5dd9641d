<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="CreateObject/Comment.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- Comments of a table and its columns. The clause is kept ready for an
       SQL literal of the source (quotes doubled once, here), which is how
       the DDL sheets write it. -->
  <xslt:import href="Common.xslt"/>
  <xslt:output method="text" encoding="utf-8"/>
  <xslt:param name="object" select="false()"/>
  <xslt:param name="tr_schema" select="''"/>
  <xslt:param name="tr_object" select="''"/>

  <xslt:template match="/">
    <xslt:for-each select="//Row">
      <xslt:variable name="clause">
        <xslt:call-template name="SqlLiteralText">
          <xslt:with-param name="text" select="string(@comments)"/>
          <xslt:with-param name="comment" select="true()"/>
        </xslt:call-template>
      </xslt:variable>
      <xslt:variable name="id" select="db:CreateScriptObject('Comment')"/>
      <xslt:value-of select="db:AddAtribute($id, 'schema', $tr_schema)"/>
      <xslt:value-of select="db:AddAtribute($id, 'object', $tr_object)"/>
      <xslt:value-of select="db:AddAtribute($id, 'column', string(@column))"/>
      <xslt:value-of select="db:AddAtribute($id, 'clause', string($clause))"/>
      <xslt:value-of select="db:AddScriptToTable($object, $id)"/>
    </xslt:for-each>
  </xslt:template>
</xslt:stylesheet>
