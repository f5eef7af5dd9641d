<?xml version="1.0" encoding="UTF-8"?>
<!-- Last stage for a MySQL or MariaDB target: every token that carries a
     name (@name) is written between back quotes with its back quotes
     doubled, every token that carries a value (@value) as a string literal
     with its backslashes and single quotes doubled, which the server reads
     back as the value in its default SQL mode. A name longer than the 64
     characters the server takes keeps its first 55 and is ended with "_"
     and 8 hexadecimal digits of the MD5 of the whole name, as the run's
     keys are and as the converter writes the name in its load commands. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:crypto="http://exslt.org/crypto" exclude-result-prefixes="crypto">
  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand (a select of
       "@*|node()" is a union evaluated, merged and sorted for every node). -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <!-- One template for every element, the choice made inside it: a
       predicate on "*" in a match pattern makes the processor count the
       element's position among all its siblings on every test, which on the
       long, flat statement list of a script grows with the square of its
       length. -->
  <xsl:template match="*" priority="2">
    <xsl:choose>
      <xsl:when test="@name"><xsl:call-template name="name"/></xsl:when>
      <xsl:when test="@value"><xsl:call-template name="value"/></xsl:when>
      <xsl:otherwise>
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="name">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:text>`</xsl:text>
      <xsl:choose>
        <!-- Most names fit and hold no back quote: written as they are. -->
        <xsl:when test="string-length(@name) &lt;= 64 and not(contains(@name, '`'))"><xsl:value-of select="@name"/></xsl:when>
        <xsl:otherwise>
          <xsl:variable name="placed">
            <xsl:choose>
              <xsl:when test="string-length(@name) &lt;= 64"><xsl:value-of select="@name"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="concat(substring(@name, 1, 55), '_', substring(crypto:md5(string(@name)), 1, 8))"/></xsl:otherwise>
            </xsl:choose>
          </xsl:variable>
          <xsl:call-template name="replace">
            <xsl:with-param name="text" select="string($placed)"/>
            <xsl:with-param name="from" select="'`'"/>
            <xsl:with-param name="to" select="'``'"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:text>`</xsl:text>
    </xsl:copy>
  </xsl:template>

  <xsl:template name="value">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:text>'</xsl:text>
      <xsl:choose>
      <!-- Most values hold nothing to escape: written as they are. -->
      <xsl:when test="not(contains(@value, '\') or contains(@value, &quot;'&quot;) or contains(@value, '&#13;'))">
        <xsl:value-of select="@value"/>
      </xsl:when>
      <xsl:otherwise>
      <!-- A carriage return as \r: the script's line ends are made uniform
           when it is written, which would turn a bare one into a line
           feed. -->
      <xsl:call-template name="replace">
        <xsl:with-param name="text">
          <xsl:call-template name="replace">
            <xsl:with-param name="text">
              <xsl:call-template name="replace">
                <xsl:with-param name="text" select="@value"/>
                <xsl:with-param name="from" select="'\'"/>
                <xsl:with-param name="to" select="'\\'"/>
              </xsl:call-template>
            </xsl:with-param>
            <xsl:with-param name="from">'</xsl:with-param>
            <xsl:with-param name="to">''</xsl:with-param>
          </xsl:call-template>
        </xsl:with-param>
        <xsl:with-param name="from" select="'&#13;'"/>
        <xsl:with-param name="to" select="'\r'"/>
      </xsl:call-template>
      </xsl:otherwise>
      </xsl:choose>
      <xsl:text>'</xsl:text>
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
