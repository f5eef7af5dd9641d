<?xml version="1.0" encoding="UTF-8"?>
<!-- First stage of a SQLite source (the unknown DBMS, read with the
     "Common" grammar): identifiers get the name they stand for (@name: a
     bare name as written, a name in double quotes or back quotes without
     them and with its doubled closing quote single, a name in square
     brackets without them), string literals their
     value (@value: a doubled quote single; a backslash is an ordinary
     character in SQLite). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>

  <!-- A bare name, and the keywords of the scripts that the grammar takes
       as names where no dialect reserves them (a column "owner" or
       "schema"): the target may reserve them, and Encode quotes every name
       that carries its @name. -->
  <xsl:template match="identifier/T__IDENT | identifier/T__COMMENT | identifier/T__USE | identifier/T__LOCK
                       | identifier/T__DATABASE | identifier/T__SCHEMA | identifier/T__OWNER | identifier/T__REVOKE
                       | identifier/T__TYPE | identifier/T__SEQUENCE | identifier/T__TRIGGER
                       | identifier/T__DOMAIN | identifier/T__PRAGMA | identifier/T__BEGIN | identifier/T__COMMIT
                       | identifier/T__TRANSACTION | identifier/T__SEPARATOR | identifier/T__INHERITS">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="name"><xsl:value-of select="."/></xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="T__QUOTED_IDENT">
    <xsl:variable name="quote" select="substring(., 1, 1)"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="name">
        <xsl:choose>
          <!-- [name]: SQLite escapes nothing between the brackets. -->
          <xsl:when test="$quote = '['"><xsl:value-of select="substring(., 2, string-length(.) - 2)"/></xsl:when>
          <xsl:otherwise>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring(., 2, string-length(.) - 2)"/>
          <xsl:with-param name="from" select="concat($quote, $quote)"/>
          <xsl:with-param name="to" select="$quote"/>
        </xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <!-- The body of a string lies between its first quote and its last: a
       character set introducer or national mark before it is no part of
       the value. -->
  <xsl:template match="T__STRING">
    <xsl:variable name="quoted" select="substring-after(., &quot;'&quot;)"/>
    <xsl:variable name="body" select="substring($quoted, 1, string-length($quoted) - 1)"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="value">
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="$body"/>
          <xsl:with-param name="from">''</xsl:with-param>
          <xsl:with-param name="to">'</xsl:with-param>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="contains($text, $from)">
        <xsl:value-of select="concat(substring-before($text, $from), $to)"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring-after($text, $from)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
