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
    xmlns:crypto="http://exslt.org/crypto" xmlns:str="http://exslt.org/strings"
    exclude-result-prefixes="crypto str">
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
          <!-- Measured and cut as the source spells it: a source letter's
               word (a name of the source that begins like the converter's
               own words) counts as its letter, and is written again after
               the cut. -->
          <xsl:variable name="shown" select="str:replace(str:replace(string(@name), 'MORVANE_SOURCE_LETTER_M_REPLACER', 'M'),
                                                         'morvane_source_letter_m_replacer', 'm')"/>
          <xsl:variable name="placed">
            <xsl:choose>
              <xsl:when test="string-length($shown) &lt;= 64"><xsl:value-of select="@name"/></xsl:when>
              <xsl:otherwise>
                <xsl:call-template name="source-letters-marked">
                  <xsl:with-param name="text" select="concat(substring($shown, 1, 55), '_', substring(crypto:md5($shown), 1, 8))"/>
                </xsl:call-template>
              </xsl:otherwise>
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
    <!-- A name cut is named by a mark, for the log. -->
    <xsl:if test="string-length(@name) &gt; 64">
      <xsl:variable name="shown" select="str:replace(str:replace(string(@name), 'MORVANE_SOURCE_LETTER_M_REPLACER', 'M'),
                                                     'morvane_source_letter_m_replacer', 'm')"/>
      <xsl:if test="string-length($shown) &gt; 64">
        <mysql_name_cut line="{number((ancestor-or-self::*[@line][1]/@line | ancestor-or-self::*[descendant::*[@line]][1]/descendant::*[@line][1]/@line)[1]) + 1}" object="{$shown}"/>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <!-- The text with the first letter of each "morvane_" in it, in any
       case, written as the converter's word of that letter, as the source
       text was read: the converted text reads each back as the letter. -->
  <xsl:template name="source-letters-marked">
    <xsl:param name="text"/>
    <xsl:variable name="folded" select="translate($text, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
    <xsl:choose>
      <xsl:when test="not(contains($folded, 'morvane_'))"><xsl:value-of select="$text"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="at" select="string-length(substring-before($folded, 'morvane_'))"/>
        <xsl:value-of select="substring($text, 1, $at)"/>
        <xsl:choose>
          <xsl:when test="substring($text, $at + 1, 1) = 'M'">MORVANE_SOURCE_LETTER_M_REPLACER</xsl:when>
          <xsl:otherwise>morvane_source_letter_m_replacer</xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="source-letters-marked">
          <xsl:with-param name="text" select="substring($text, $at + 2)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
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
