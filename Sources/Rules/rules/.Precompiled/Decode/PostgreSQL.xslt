<?xml version="1.0" encoding="UTF-8"?>
<!-- First stage of a PostgreSQL source: every identifier token gets the
     name it stands for (@name: a bare name folded to lower case as
     PostgreSQL folds it, a quoted one without its quotes and with its
     doubled quotes single), every string literal its value (@value). The
     later stages work on these and the last one writes them out in the
     target's quoting, so no name or literal reaches the target text as the
     source spelt it. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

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
      <xsl:attribute name="name"><xsl:value-of select="translate(., $upper, $lower)"/></xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="T__QUOTED_IDENT">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="name">
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring(., 2, string-length(.) - 2)"/>
          <xsl:with-param name="from" select="'&quot;&quot;'"/>
          <xsl:with-param name="to" select="'&quot;'"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="T__STRING">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="value">
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring(., 2, string-length(.) - 2)"/>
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
