<?xml version="1.0" encoding="UTF-8"?>
<!-- First stage of a MySQL or MariaDB source: identifiers get the name they
     stand for (@name: a bare name as written, a quoted one without its back
     quotes or double quotes and with its doubled closing quote single),
     string literals their value (@value), with the escapes of the MySQL
     family read: a doubled quote, \' \" \\ \n \r \t; \% and \_ keep
     their backslash, as the server keeps it; any other escaped character
     stands for itself. -->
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

  <!-- The marks of a versioned comment ("/" "*!50001" and its closing
       "*" "/"), whose text the server runs and the grammar reads as the
       script's own, are text between tokens: left there, the target would
       read the statement inside them as a comment (a DROP VIEW that never
       runs) or read a stray closing mark. They become blanks; a plain
       comment stays whole. -->
  <!-- A "#" comment, which PostgreSQL does not know, is written as a line comment of
       two hyphens first. -->
  <xsl:template match="T__SPACE">
    <xsl:variable name="text">
      <xsl:choose>
        <xsl:when test="contains(., '#')"><xsl:call-template name="hash-comments"><xsl:with-param name="text" select="string(.)"/></xsl:call-template></xsl:when>
        <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="contains($text, '*/') or contains($text, '/*!')">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:call-template name="without-versioned-marks"><xsl:with-param name="text" select="string($text)"/></xsl:call-template>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:value-of select="$text"/></xsl:copy></xsl:otherwise>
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

  <!-- Text between tokens, read from its start: a line comment and a plain
       comment are kept, a versioned comment's opening mark (with its
       version digits) and a closing mark outside a plain comment become a
       blank. -->
  <xsl:template name="without-versioned-marks">
    <xsl:param name="text"/>
    <xsl:variable name="line" select="string-length(substring-before(concat($text, '--'), '--'))"/>
    <xsl:variable name="open" select="string-length(substring-before(concat($text, '/*'), '/*'))"/>
    <xsl:variable name="close" select="string-length(substring-before(concat($text, '*/'), '*/'))"/>
    <xsl:choose>
      <xsl:when test="$line &lt; $open and $line &lt; $close">
        <xsl:variable name="rest" select="substring($text, $line + 1)"/>
        <xsl:variable name="end" select="string-length(substring-before(concat($rest, '&#10;'), '&#10;'))"/>
        <xsl:value-of select="substring($text, 1, $line + $end)"/>
        <xsl:call-template name="without-versioned-marks"><xsl:with-param name="text" select="substring($rest, $end + 1)"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$open &lt; $close and substring($text, $open + 3, 1) = '!'">
        <xsl:value-of select="concat(substring($text, 1, $open), ' ')"/>
        <xsl:variable name="rest" select="substring($text, $open + 4)"/>
        <xsl:variable name="digits">
          <xsl:choose>
            <xsl:when test="translate(substring($rest, 1, 6), '0123456789', '') = '' and string-length($rest) &gt;= 6">6</xsl:when>
            <xsl:when test="translate(substring($rest, 1, 5), '0123456789', '') = '' and string-length($rest) &gt;= 5">5</xsl:when>
            <xsl:when test="translate(substring($rest, 1, 4), '0123456789', '') = '' and string-length($rest) &gt;= 4">4</xsl:when>
            <xsl:when test="translate(substring($rest, 1, 3), '0123456789', '') = '' and string-length($rest) &gt;= 3">3</xsl:when>
            <xsl:when test="translate(substring($rest, 1, 2), '0123456789', '') = '' and string-length($rest) &gt;= 2">2</xsl:when>
            <xsl:when test="translate(substring($rest, 1, 1), '0123456789', '') = '' and string-length($rest) &gt;= 1">1</xsl:when>
            <xsl:otherwise>0</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:call-template name="without-versioned-marks"><xsl:with-param name="text" select="substring($rest, $digits + 1)"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$open &lt; $close">
        <xsl:variable name="rest" select="substring($text, $open + 3)"/>
        <xsl:variable name="end" select="string-length(substring-before(concat($rest, '*/'), '*/'))"/>
        <xsl:value-of select="substring($text, 1, $open + 2 + $end + 2)"/>
        <xsl:call-template name="without-versioned-marks"><xsl:with-param name="text" select="substring($rest, $end + 3)"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$close &lt; string-length($text)">
        <xsl:value-of select="concat(substring($text, 1, $close), ' ')"/>
        <xsl:call-template name="without-versioned-marks"><xsl:with-param name="text" select="substring($text, $close + 3)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="T__QUOTED_IDENT">
    <xsl:variable name="quote" select="substring(., 1, 1)"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="name">
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring(., 2, string-length(.) - 2)"/>
          <xsl:with-param name="from" select="concat($quote, $quote)"/>
          <xsl:with-param name="to" select="$quote"/>
        </xsl:call-template>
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
        <xsl:call-template name="unescape">
          <xsl:with-param name="text" select="$body"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <!-- The value of a string's body: escapes and doubled quotes, one at a time
       from the left, so that "\\'" and "''\" read as the server reads them. -->
  <xsl:template name="unescape">
    <xsl:param name="text"/>
    <xsl:variable name="quotes" select="contains($text, &quot;''&quot;)"/>
    <xsl:variable name="slash" select="contains($text, '\')"/>
    <xsl:variable name="beforeQuotes" select="substring-before($text, &quot;''&quot;)"/>
    <xsl:variable name="beforeSlash" select="substring-before($text, '\')"/>
    <xsl:choose>
      <xsl:when test="$slash and (not($quotes) or string-length($beforeSlash) &lt; string-length($beforeQuotes))">
        <xsl:variable name="after" select="substring-after($text, '\')"/>
        <xsl:variable name="c" select="substring($after, 1, 1)"/>
        <xsl:value-of select="$beforeSlash"/>
        <xsl:choose>
          <xsl:when test="$c = 'n'"><xsl:text>&#10;</xsl:text></xsl:when>
          <xsl:when test="$c = 'r'"><xsl:text>&#13;</xsl:text></xsl:when>
          <xsl:when test="$c = 't'"><xsl:text>&#9;</xsl:text></xsl:when>
          <!-- \Z, \b and \0 stand for control characters that an XML tree
               cannot hold: they are written as the tree writes such bytes,
               as their control pictures, which the converted text gets back
               as the bytes (a NUL, which no text of the targets holds, fails
               the conversion there). \% and \_ are kept as written. -->
          <xsl:when test="$c = 'Z'"><xsl:text>&#x241A;</xsl:text></xsl:when>
          <xsl:when test="$c = 'b'"><xsl:text>&#x2408;</xsl:text></xsl:when>
          <xsl:when test="$c = '0'"><xsl:text>&#x2400;</xsl:text></xsl:when>
          <xsl:when test="$c = '%' or $c = '_'"><xsl:value-of select="concat('\', $c)"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$c"/></xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="unescape">
          <xsl:with-param name="text" select="substring($after, 2)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$quotes">
        <xsl:value-of select="concat($beforeQuotes, &quot;'&quot;)"/>
        <xsl:call-template name="unescape">
          <xsl:with-param name="text" select="substring-after($text, &quot;''&quot;)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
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
