<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="SQLiteSelect.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform">
  <!-- The text of a parse tree, with every qualified identifier of more
       than one part enclosed in double quotes. -->
  <xslt:output method="text" encoding="utf-8"/>
  <xslt:template match="qualified_sql_identifier[count(.//sql_identifier) &gt; 1]">
    <xslt:text>"</xslt:text>
    <xslt:value-of select="."/>
    <xslt:text>"</xslt:text>
  </xslt:template>
</xslt:stylesheet>
