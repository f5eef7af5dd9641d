<?xml version="1.0" encoding="UTF-8"?>
<!-- "false" when the named column of the named table is marked export. -->
<xslt:stylesheet id="FindExportedColumn.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform">
  <xslt:import href="Common.xslt"/>
  <xslt:param name="schemaNameIn"/>
  <xslt:param name="tableNameIn"/>
  <xslt:param name="columnNameIn"/>
  <xslt:template match="/">
    <OUTPUT>
      <xslt:if test="//Table[@schema = $schemaNameIn and @name = $tableNameIn]/Columns/Column[@name = $columnNameIn and @export]">false</xslt:if>
    </OUTPUT>
  </xslt:template>
</xslt:stylesheet>
