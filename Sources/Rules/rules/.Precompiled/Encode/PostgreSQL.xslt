<?xml version="1.0" encoding="UTF-8"?>
<!-- Last stage for a PostgreSQL target: every token that carries a name
     (@name) is written as a quoted identifier with its double quotes
     doubled, every token that carries a value (@value) as a string literal
     with its single quotes doubled. PostgreSQL reads backslashes in such a
     literal as ordinary characters (standard_conforming_strings, on since
     9.1), so a value's backslash stays one. Quoting every name keeps its
     case and lets keywords, blanks and quotes through unchanged.
     PostgreSQL keeps 63 bytes of a name and cuts a longer one where it
     stands, so that two that begin alike would name one object: a name
     longer than 63 bytes in UTF-8 keeps its first 54 bytes (at a
     character) and is ended with "_" and 8 hexadecimal digits of the MD5
     of the whole name, as the run's keys are and as the converter writes
     the name in its load commands. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:crypto="http://exslt.org/crypto" xmlns:str="http://exslt.org/strings"
    exclude-result-prefixes="crypto str">
  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand (a select of
       "@*|node()" is a union evaluated, merged and sorted for every node). -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <!-- A statement of the MySQL family's client ended by the string of its
       DELIMITER line (";;", "$$", "//"): PostgreSQL has no such line, and
       psql reads "$$" as the start of a dollar-quoted text that runs on
       into the statements after it. The statement ends at ";", once: a
       ";" right before the delimiter ("SELECT 1;//") already ends it, and
       a second would be an empty statement. -->
  <xsl:template match="T__SEMICOLON[. != ';']" priority="3">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:if test="not(preceding-sibling::*[1][self::T__SPACE][contains(., ';') and translate(., ' &#9;&#10;&#13;;', '') = ''])">;</xsl:if>
    </xsl:copy>
  </xsl:template>

  <!-- Two minus signs one right after the other (a one, two minus signs
       and a one, which the MySQL family reads as one minus minus one, its
       comment needing a blank after the two hyphens) begin a comment in
       PostgreSQL, which would hide the rest of the line: a blank between
       them. -->
  <xsl:template match="T__MINUS" priority="3">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
    <xsl:if test="following-sibling::*[1]/descendant-or-self::*[starts-with(name(), 'T__')][1][self::T__MINUS]">
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
    </xsl:if>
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
      <xsl:when test="self::sequence_default"><xsl:call-template name="regclass"/></xsl:when>
      <xsl:when test="self::name_literal"><xsl:call-template name="name-literal"/></xsl:when>
      <xsl:when test="self::column_literal"><xsl:call-template name="column-literal"/></xsl:when>
      <xsl:otherwise>
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="name">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:text>"</xsl:text>
      <xsl:choose>
        <!-- Most names are short (15 characters are 60 bytes at most) and
             hold no double quote: written as they are. -->
        <xsl:when test="string-length(@name) &lt;= 15 and not(contains(@name, '&quot;'))"><xsl:value-of select="@name"/></xsl:when>
        <xsl:otherwise>
          <xsl:variable name="placed">
            <xsl:call-template name="placed-name"><xsl:with-param name="name" select="string(@name)"/></xsl:call-template>
          </xsl:variable>
          <xsl:call-template name="replace">
            <xsl:with-param name="text" select="string($placed)"/>
            <xsl:with-param name="from" select="'&quot;'"/>
            <xsl:with-param name="to" select="'&quot;&quot;'"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:text>"</xsl:text>
    </xsl:copy>
    <xsl:if test="string-length(@name) &gt; 15">
      <xsl:call-template name="cut-name-mark"><xsl:with-param name="name" select="string(@name)"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- A sequence named by its call (nextval): the name written as above,
       as the text of a regclass, its single quotes doubled. -->
  <xsl:template name="regclass">
    <xsl:variable name="name"><xsl:apply-templates/></xsl:variable>
    <xsl:copy>
      <xsl:text>'</xsl:text>
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($name)"/>
        <xsl:with-param name="from">'</xsl:with-param>
        <xsl:with-param name="to">''</xsl:with-param>
      </xsl:call-template>
      <xsl:text>'::regclass</xsl:text>
    </xsl:copy>
  </xsl:template>

  <!-- A table named by a text (pg_get_serial_sequence's first argument):
       its names written as above, which PostgreSQL reads back from the
       text as the names the table was made by. -->
  <xsl:template name="name-literal">
    <xsl:variable name="name"><xsl:apply-templates/></xsl:variable>
    <xsl:copy>
      <xsl:text>'</xsl:text>
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($name)"/>
        <xsl:with-param name="from">'</xsl:with-param>
        <xsl:with-param name="to">''</xsl:with-param>
      </xsl:call-template>
      <xsl:text>'</xsl:text>
    </xsl:copy>
  </xsl:template>

  <!-- A column named by a text (pg_get_serial_sequence's second argument,
       which PostgreSQL reads as the name itself, unquoted and uncut): the
       name the column was made by, as a string literal. -->
  <xsl:template name="column-literal">
    <xsl:variable name="placed">
      <xsl:call-template name="placed-name"><xsl:with-param name="name" select="string(*[@name][1]/@name)"/></xsl:call-template>
    </xsl:variable>
    <xsl:copy>
      <xsl:text>'</xsl:text>
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($placed)"/>
        <xsl:with-param name="from">'</xsl:with-param>
        <xsl:with-param name="to">''</xsl:with-param>
      </xsl:call-template>
      <xsl:text>'</xsl:text>
    </xsl:copy>
  </xsl:template>

  <!-- $name as PostgreSQL is to keep it (see the top), measured as the
       source spells it: a source letter's word (a name of the source that
       begins like the converter's own words) counts as its letter, and a
       name cut is cut as the source spells it, its letters' words written
       again after. A name cut is named by a mark, for the log. -->
  <xsl:template name="placed-name">
    <xsl:param name="name"/>
    <xsl:variable name="shown" select="str:replace(str:replace($name, 'MORVANE_SOURCE_LETTER_M_REPLACER', 'M'),
                                                   'morvane_source_letter_m_replacer', 'm')"/>
    <xsl:variable name="bytes"><xsl:call-template name="utf8-length"><xsl:with-param name="text" select="$shown"/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <xsl:when test="number($bytes) &lt;= 63"><xsl:value-of select="$name"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="cut">
          <xsl:call-template name="utf8-cut">
            <xsl:with-param name="text" select="$shown"/>
            <xsl:with-param name="count" select="54"/>
            <xsl:with-param name="bytes" select="54"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:call-template name="source-letters-marked">
          <xsl:with-param name="text" select="concat($cut, '_', substring(crypto:md5($shown), 1, 8))"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The mark of a name PostgreSQL would not keep whole, which the run
       writes cut (placed-name): the log names it. -->
  <xsl:template name="cut-name-mark">
    <xsl:param name="name"/>
    <xsl:variable name="shown" select="str:replace(str:replace($name, 'MORVANE_SOURCE_LETTER_M_REPLACER', 'M'),
                                                   'morvane_source_letter_m_replacer', 'm')"/>
    <xsl:variable name="bytes"><xsl:call-template name="utf8-length"><xsl:with-param name="text" select="$shown"/></xsl:call-template></xsl:variable>
    <xsl:if test="number($bytes) &gt; 63">
      <pg_name_cut line="{number((ancestor-or-self::*[@line][1]/@line | ancestor-or-self::*[descendant::*[@line]][1]/descendant::*[@line][1]/@line)[1]) + 1}" object="{$shown}"/>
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
  <!-- The length of a text in UTF-8 bytes: str:encode-uri writes each
       byte of a character it escapes as %XX. -->
  <xsl:template name="utf8-length">
    <xsl:param name="text"/>
    <xsl:variable name="encoded" select="str:encode-uri($text, true())"/>
    <xsl:value-of select="string-length($encoded) - 2 * (string-length($encoded) - string-length(translate($encoded, '%', '')))"/>
  </xsl:template>
  <!-- The longest beginning of a text, at most $count characters, that
       holds at most $bytes bytes in UTF-8. -->
  <xsl:template name="utf8-cut">
    <xsl:param name="text"/>
    <xsl:param name="count"/>
    <xsl:param name="bytes"/>
    <xsl:variable name="head" select="substring($text, 1, $count)"/>
    <xsl:variable name="length"><xsl:call-template name="utf8-length"><xsl:with-param name="text" select="$head"/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <xsl:when test="$count &lt;= 0"/>
      <xsl:when test="number($length) &lt;= $bytes"><xsl:value-of select="$head"/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="utf8-cut">
          <xsl:with-param name="text" select="$text"/>
          <xsl:with-param name="count" select="$count - 1"/>
          <xsl:with-param name="bytes" select="$bytes"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A value that holds a carriage return is written as an escape string
       (E'...', its backslashes doubled, the carriage return as \r): the
       script's line ends are made uniform when it is written, which would
       turn a bare one into a line feed. -->
  <xsl:template name="value">
    <xsl:choose>
      <!-- Most values hold neither a quote nor a carriage return: written
           as they are, without the tree fragment of the rest. -->
      <xsl:when test="not(contains(@value, &quot;'&quot;) or contains(@value, '&#13;'))">
        <xsl:copy><xsl:apply-templates select="@*"/>'<xsl:value-of select="@value"/>'</xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:call-template name="escaped-value"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="escaped-value">
    <xsl:variable name="quoted">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="@value"/>
        <xsl:with-param name="from">'</xsl:with-param>
        <xsl:with-param name="to">''</xsl:with-param>
      </xsl:call-template>
    </xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:choose>
        <xsl:when test="contains(@value, '&#13;')">
          <xsl:text>E'</xsl:text>
          <xsl:call-template name="replace">
            <xsl:with-param name="text">
              <xsl:call-template name="replace">
                <xsl:with-param name="text" select="$quoted"/>
                <xsl:with-param name="from" select="'\'"/>
                <xsl:with-param name="to" select="'\\'"/>
              </xsl:call-template>
            </xsl:with-param>
            <xsl:with-param name="from" select="'&#13;'"/>
            <xsl:with-param name="to" select="'\r'"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise>
          <xsl:text>'</xsl:text>
          <xsl:value-of select="$quoted"/>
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
