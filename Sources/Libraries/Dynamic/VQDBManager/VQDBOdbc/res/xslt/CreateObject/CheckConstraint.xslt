<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="CreateObject/CheckConstraint.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo" exclude-result-prefixes="db">
  <xslt:output method="text" encoding="utf-8"/>
</xslt:stylesheet>
