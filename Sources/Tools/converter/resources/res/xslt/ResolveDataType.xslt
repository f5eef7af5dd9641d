<?xml version="1.0" encoding="UTF-8"?>
<!-- Each resolved data type as "completeName<TAB>target". -->
<xslt:stylesheet id="ResolveDataType.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:dbinfo="urn:DatabaseInfo" exclude-result-prefixes="dbinfo">
  <xslt:import href="TypeMapping.xslt"/>
  <xslt:template match="ResolvedDataTypes/DataType">
    <xslt:variable name="me" select="."/>
    <xslt:value-of select="@completeName"/><xslt:text>&#9;</xslt:text>
    <xslt:variable name="user" select="$Options//DataType[@name = $me/@name and @type = $me/@type and @length = $me/@length]/@target"/>
    <xslt:choose>
      <xslt:when test="$user"><xslt:value-of select="$user[1]"/></xslt:when>
      <xslt:otherwise><xslt:call-template name="GetTargetColumnType"/></xslt:otherwise>
    </xslt:choose>
    <xslt:text>&#10;</xslt:text>
  </xslt:template>
  <xslt:template match="@*|node()"><xslt:copy><xslt:apply-templates select="@*|node()"/></xslt:copy></xslt:template>
</xslt:stylesheet>
