<?xml version="1.0" encoding="UTF-8"?>
<!-- The HTML conversion report from the report data. -->
<xslt:stylesheet id="Reporting.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform">
  <xslt:import href="Common.xslt"/>
  <xslt:param name="EVAL"/>
  <xslt:param name="REPORT_TYPE"/>
  <xslt:param name="SCRIPT_NAME"/>
  <xslt:param name="IS_ASSESSMENT"/>
  <xslt:param name="IS_MORVANE_RU"/>
  <xslt:param name="VERSION_STR"/>
  <xslt:param name="END_TIME"/>
  <xslt:template match="/">
    <html>
      <head><title>Conversion report</title></head>
      <body>
        <h1><xslt:value-of select="$VERSION_STR"/></h1>
        <xslt:apply-templates select="//ExecInfo|//ObjectsSummaryInformation|//ConversionSummary|//IdentifierNames"/>
        <p class="footer"><xslt:value-of select="$END_TIME"/></p>
      </body>
    </html>
  </xslt:template>
  <xslt:template match="ExecInfo|ObjectsSummaryInformation|ConversionSummary|IdentifierNames">
    <table>
      <caption><xslt:value-of select="local-name()"/></caption>
      <xslt:for-each select="*">
        <tr><td><xslt:value-of select="local-name()"/></td><td><xslt:value-of select="."/></td></tr>
      </xslt:for-each>
    </table>
  </xslt:template>
</xslt:stylesheet>
