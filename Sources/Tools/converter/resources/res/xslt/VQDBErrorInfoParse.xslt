<?xml version="1.0" encoding="UTF-8"?>
<!-- Errors as lines: description and native information of each. -->
<xslt:stylesheet id="VQDBErrorInfoParse.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform">
  <xslt:template match="Errors">
    <Errors>
      <xslt:for-each select="ErrorInfo">
        <xslt:value-of select="concat(@Description, ' ', @NativeInfo, '&#10;')"/>
      </xslt:for-each>
    </Errors>
  </xslt:template>
</xslt:stylesheet>
