<?xml version="1.0" encoding="UTF-8"?>
<!-- Trace lines of a table's columns and their data types. -->
<xslt:stylesheet id="TraceTableInfo.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform">
  <xslt:import href="Common.xslt"/>
  <xslt:include href="VQDBErrorInfoParse.xslt"/>
  <xslt:template match="/">
    <TRACE_INFO>
      <xslt:for-each select="//Column">
        <xslt:text>column: </xslt:text><xslt:value-of select="@name"/><T__SPACE/><xslt:text>data type:</xslt:text>
        <xslt:for-each select="DataType/@*">
          <T__SPACE/><name><xslt:value-of select="local-name()"/></name><T__SPACE/><value><xslt:value-of select="."/></value>
        </xslt:for-each>
        <xslt:text>&#10;</xslt:text>
      </xslt:for-each>
    </TRACE_INFO>
  </xslt:template>
</xslt:stylesheet>
