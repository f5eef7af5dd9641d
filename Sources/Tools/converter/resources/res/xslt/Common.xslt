<?xml version="1.0" encoding="UTF-8"?>
<!-- Shared definitions of the converter's helper stylesheets. -->
<xslt:stylesheet id="Common.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform">
  <xslt:output method="xml" encoding="iso-8859-1" indent="no"/>
  <xslt:param name="Options" select="/"/>
  <xslt:preserve-space elements="*"/>
  <xslt:attribute-set name="token_attr_set">
    <xslt:attribute name="type">TOKEN</xslt:attribute>
  </xslt:attribute-set>
  <xslt:template name="copy_attributes">
    <xslt:copy-of select="@*"/>
  </xslt:template>
  <xslt:template name="copy_element">
    <xslt:copy>
      <xslt:call-template name="copy_attributes"/>
      <xslt:apply-templates/>
    </xslt:copy>
  </xslt:template>
  <xslt:template name="strlower">
    <xslt:param name="src"/>
    <xslt:value-of select="translate($src, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  </xslt:template>
</xslt:stylesheet>
