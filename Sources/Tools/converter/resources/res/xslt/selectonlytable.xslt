<?xml version="1.0" encoding="UTF-8"?>
<!-- The table a SELECT reads, from its table references outside the
     WHERE clause. -->
<xslt:stylesheet id="selectonlytable.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:dbinfo="urn:DatabaseInfo" exclude-result-prefixes="dbinfo">
  <xslt:param name="Options" select="/"/>
  <xslt:template match="/">
    <xslt:variable name="refs" select="//table_reference[not(ancestor::where_clause) and not(joined_table)]"/>
    <xslt:variable name="star" select="//select_list/qualified_star"/>
    <OUT>
      <xslt:choose>
        <xslt:when test="count($refs) = 1"><xslt:value-of select="$refs/table_name"/></xslt:when>
        <xslt:when test="count($refs) = 2 and count(//select_list/*) = 1 and $star">
          <xslt:variable name="q" select="dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string($star/qualifier)))"/>
          <xslt:value-of select="$refs[dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string(table_name))) = $q or dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string(correlation_name))) = $q][1]/table_name"/>
        </xslt:when>
        <xslt:otherwise><xslt:value-of select="$refs[string(table_name) != ''][1]/table_name"/></xslt:otherwise>
      </xslt:choose>
    </OUT>
  </xslt:template>
</xslt:stylesheet>
