<?xml version="1.0" encoding="UTF-8"?>
<!-- One script object per row of a replication control table. -->
<xslt:stylesheet id="ReplicationControlReader.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:dbinfo="urn:DatabaseInfo" exclude-result-prefixes="dbinfo">
  <xslt:param name="Options" select="/"/>
  <xslt:param name="obj_type"/>
  <xslt:template match="/">
    <OUT>
      <xslt:for-each select="//Row">
        <xslt:variable name="id" select="dbinfo:CreateScriptObject('Table')"/>
        <xslt:if test="dbinfo:AddAtribute($id, 'name', concat('MVR_', @table_name)) and false()"/>
        <xslt:if test="dbinfo:AddToCache($id, '', string(@id)) and false()"/>
        <SCRIPT><xslt:value-of select="@id"/>, </SCRIPT>
      </xslt:for-each>
    </OUT>
  </xslt:template>
</xslt:stylesheet>
