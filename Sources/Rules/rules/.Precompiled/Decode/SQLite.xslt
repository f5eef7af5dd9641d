<?xml version="1.0" encoding="UTF-8"?>
<!-- First stage of a SQLite source (the unknown DBMS, read with the
     "Common" grammar): identifiers get the name they stand for (@name: a
     bare name as written, a name in double quotes or back quotes without
     them and with its doubled closing quote single, a name in square
     brackets without them), string literals their
     value (@value: a doubled quote single; a backslash is an ordinary
     character in SQLite); comments are made comments of every target. -->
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

  <!-- A line that starts with "#" is a comment of a SQLite script (its
       shell skips it), and the "#" of a statement that SQLite refuses lies
       in the text before the statement, which the first stage keeps as it
       keeps a comment: either is written as a line comment of two hyphens, so that no
       target reads it as SQL (PostgreSQL has no "#" comment) nor runs it
       with the statement after it. -->
  <!-- A comment that opens with "/" "*!" or "/" "*M!" is a plain one in
       SQLite but runs its text in the MySQL family: a space after its "*"
       keeps it a comment there. -->
  <xsl:template match="T__SPACE">
    <xsl:variable name="text">
      <xsl:call-template name="hash-comments"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
    </xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:call-template name="plain-comments"><xsl:with-param name="text" select="string($text)"/></xsl:call-template>
    </xsl:copy>
  </xsl:template>
  <xsl:template name="plain-comments">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '/*!') or contains($text, '/*M!')">
        <xsl:variable name="before" select="substring-before(concat($text, '/*!'), '/*!')"/>
        <xsl:variable name="beforeM" select="substring-before(concat($text, '/*M!'), '/*M!')"/>
        <xsl:variable name="at" select="string-length($before) * number(string-length($before) &lt;= string-length($beforeM))
                                        + string-length($beforeM) * number(string-length($beforeM) &lt; string-length($before))"/>
        <xsl:value-of select="concat(substring($text, 1, $at + 2), ' ')"/>
        <xsl:call-template name="plain-comments"><xsl:with-param name="text" select="substring($text, $at + 3)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- Text between tokens with each "#" comment written as a line
       comment of two hyphens, which every target reads: read from its start, a line comment and a
       block comment are kept as they are (a "#" inside them is text). -->
  <xsl:template name="hash-comments">
    <xsl:param name="text"/>
    <xsl:variable name="hash" select="string-length(substring-before(concat($text, '#'), '#'))"/>
    <xsl:variable name="line" select="string-length(substring-before(concat($text, '--'), '--'))"/>
    <xsl:variable name="open" select="string-length(substring-before(concat($text, '/*'), '/*'))"/>
    <xsl:choose>
      <xsl:when test="$hash = string-length($text)"><xsl:value-of select="$text"/></xsl:when>
      <xsl:when test="$hash &lt; $line and $hash &lt; $open">
        <xsl:value-of select="concat(substring($text, 1, $hash), '-- ')"/>
        <xsl:variable name="rest" select="substring($text, $hash + 2)"/>
        <xsl:variable name="end" select="string-length(substring-before(concat($rest, '&#10;'), '&#10;'))"/>
        <xsl:value-of select="substring($rest, 1, $end)"/>
        <xsl:call-template name="hash-comments"><xsl:with-param name="text" select="substring($rest, $end + 1)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <!-- A line comment up to its line end, a block comment up to its
             close (or the end of the text). -->
        <xsl:variable name="at" select="$line * number($line &lt; $open) + $open * number($open &lt;= $line)"/>
        <xsl:variable name="rest" select="substring($text, $at + 3)"/>
        <xsl:variable name="close">
          <xsl:choose>
            <xsl:when test="$line &lt; $open"><xsl:value-of select="'&#10;'"/></xsl:when>
            <xsl:otherwise>*/</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="end" select="string-length(substring-before(concat($rest, $close), $close)) + string-length($close)"/>
        <xsl:value-of select="substring($text, 1, $at + 2 + $end)"/>
        <xsl:call-template name="hash-comments"><xsl:with-param name="text" select="substring($rest, $end + 1)"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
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
