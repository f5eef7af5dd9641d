<?xml version="1.0" encoding="UTF-8"?>
<!-- Identity rules over copy_element. -->
<xslt:stylesheet id="CommonMatch.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform">
  <xslt:template match="@*"><xslt:copy/></xslt:template>
  <xslt:template match="*"><xslt:call-template name="copy_element"/></xslt:template>
  <xslt:template match="comment()"><xslt:copy/></xslt:template>
</xslt:stylesheet>
