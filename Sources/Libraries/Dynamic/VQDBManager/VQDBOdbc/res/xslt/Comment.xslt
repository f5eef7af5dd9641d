<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="Comment.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <xslt:template match="Comment"><xslt:call-template name="BuildComment"/></xslt:template>
</xslt:stylesheet>
