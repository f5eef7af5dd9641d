<?xml version="1.0" encoding="UTF-8"?>
<!-- The table a SELECT reads (the main table of a custom export query),
     from its table references outside the WHERE clause.

     In the parse tree a table reference is a table_primary without a
     bracketed join inside it, or a derived_table (a query in the FROM
     list, which names no table); the table's name is its name child, the
     correlation name the identifier after it. A reference is known in the
     select list by its correlation name, or by the last part of its table
     name when it has none.

     The result is the text of one element OUT: the one reference when
     there is one; of two, the one a lone X.* select list reads; else the
     one reference the select list reads (X.* or X.COL); else the first one
     with a name. Names compare in their normalised upper-case form. -->
<xslt:stylesheet id="selectonlytable.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:dbinfo="urn:DatabaseInfo" exclude-result-prefixes="dbinfo">
  <xslt:param name="Options" select="/"/>
  <xslt:param name="always" select="true()"/>

  <xslt:template name="Key">
    <xslt:param name="text"/>
    <xslt:value-of select="dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string($text)))"/>
  </xslt:template>

  <xslt:template match="/">
    <xslt:variable name="refs" select="(//table_primary[not(table_ref)] | //derived_table)[not(ancestor::where_clause)]"/>
    <xslt:variable name="named" select="$refs[name]"/>
    <xslt:variable name="expressions" select="$refs[1]/ancestor::sub_select[1]/select_clause/select_list/select_expression"/>
    <xslt:variable name="stars" select="$expressions[T__STAR and identifier]"/>
    <!-- "|KEY|" for every reference the select list makes: X of X.*, and
         the part before the column of X.COL outside the star forms. -->
    <xslt:variable name="used">
      <xslt:text>|</xslt:text>
      <xslt:for-each select="$stars/identifier">
        <xslt:call-template name="Key"><xslt:with-param name="text" select="."/></xslt:call-template>
        <xslt:text>|</xslt:text>
      </xslt:for-each>
      <xslt:for-each select="$expressions[not(T__STAR)]//column_ref/name[count(identifier) &gt; 1]">
        <xslt:call-template name="Key"><xslt:with-param name="text" select="identifier[last() - 1]"/></xslt:call-template>
        <xslt:text>|</xslt:text>
      </xslt:for-each>
    </xslt:variable>
    <xslt:variable name="referenced" select="$named[contains(string($used), concat('|', dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string((name/identifier[last()] | identifier)[last()]))), '|'))]"/>
    <OUT>
      <xslt:choose>
        <xslt:when test="count($refs) = 1"><xslt:value-of select="$refs/name"/></xslt:when>
        <xslt:when test="count($refs) = 2 and count($expressions) = 1 and count($stars) = 1">
          <xslt:variable name="q" select="dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string($stars/identifier)))"/>
          <xslt:value-of select="$named[dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string((name/identifier[last()] | identifier)[last()]))) = $q][1]/name"/>
        </xslt:when>
        <xslt:when test="count($referenced) = 1"><xslt:value-of select="$referenced/name"/></xslt:when>
        <xslt:otherwise><xslt:value-of select="$named[1]/name"/></xslt:otherwise>
      </xslt:choose>
    </OUT>
  </xslt:template>
</xslt:stylesheet>
