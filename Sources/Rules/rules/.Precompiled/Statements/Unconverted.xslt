<?xml version="1.0" encoding="UTF-8"?>
<!-- First stage of every direction: the statements the grammar did not know.
     The parser skips such a statement up to its ";" and leaves an
     unconverted_statement element behind; the text it skipped lies partly
     in the whitespace element just before it (the tokens the parser had
     taken before it met the error) and partly inside it. This stage joins
     the two and writes the statement back as line comments under a flag
     line that names its first line, so that the rest of the script still
     converts and runs while the statement waits for manual work: a line
     "Unconverted statement (line 12), needs manual work:" and the
     statement's lines, each behind the comment mark. The element keeps the line in @line; later
     stages copy it untouched, and the converter reports every one it finds
     in the converted tree.

     The gap is the element's nearest sibling or, for the script's first
     statement, the root's leading whitespace: no look-up walks the tree. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:variable name="nl" select="'&#10;'"/>
  <xsl:variable name="blanks" select="' &#9;&#13;&#10;'"/>

  <!-- The script's first statement, when the parser could not read it: its
       skipped text starts in the root's leading whitespace. Found once, by
       walking down the first children. -->
  <xsl:variable name="first-unconverted">
    <xsl:apply-templates select="/SQL" mode="first"/>
  </xsl:variable>
  <xsl:template match="*" mode="first">
    <xsl:variable name="head" select="*[not(self::T__SPACE)][1]"/>
    <xsl:choose>
      <xsl:when test="$head[self::unconverted_statement]"><xsl:value-of select="generate-id($head)"/></xsl:when>
      <xsl:when test="$head[self::script_statements or self::SQL]"><xsl:apply-templates select="$head" mode="first"/></xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand (a select of
       "@*|node()" is a union evaluated, merged and sorted for every node). -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <!-- The root, whose leading whitespace belongs to the first statement
       when that one is unconverted, and every list node that holds an
       unconverted statement, whose whitespace just before that statement
       moves into it. -->
  <xsl:template match="/SQL" priority="2">
    <xsl:choose>
      <!-- A script the grammar read whole passes as it is: one native copy
           instead of a template for each of its nodes, which on a long
           script costs as much as a stage that changes it. -->
      <xsl:when test="not(//unconverted_statement)"><xsl:copy-of select="."/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="children"><xsl:with-param name="root" select="true()"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- Tested inside the template rather than by a predicate on "*" in its
       match pattern, which would make the processor count each element's
       position among its siblings on every test: on the flat statement
       list of a long script that grows with the square of its length. -->
  <xsl:template match="*" priority="1">
    <xsl:choose>
      <xsl:when test="unconverted_statement"><xsl:call-template name="children"/></xsl:when>
      <xsl:otherwise>
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="children">
    <xsl:param name="root" select="false()"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <!-- One step of each sibling axis, kept in a variable and tested
           there: a second predicate on the step would make the axis walk
           every sibling of the (flat, long) statement list. -->
      <xsl:for-each select="node()">
        <xsl:choose>
          <xsl:when test="self::T__SPACE">
            <xsl:variable name="next" select="following-sibling::*[1]"/>
            <xsl:if test="not($next/self::unconverted_statement) and not($root and position() = 1 and $first-unconverted != '')">
              <xsl:apply-templates select="."/>
            </xsl:if>
          </xsl:when>
          <xsl:when test="self::unconverted_statement">
            <xsl:variable name="before" select="preceding-sibling::*[1]"/>
            <xsl:call-template name="unconverted">
              <xsl:with-param name="gap" select="$before/self::T__SPACE"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <xsl:template name="unconverted">
    <xsl:param name="gap"/>
    <xsl:variable name="before">
      <xsl:choose>
        <xsl:when test="$gap"><xsl:value-of select="$gap"/></xsl:when>
        <xsl:when test="generate-id() = $first-unconverted and /SQL/node()[1][self::T__SPACE]">
          <xsl:value-of select="/SQL/node()[1]"/>
        </xsl:when>
      </xsl:choose>
    </xsl:variable>
    <!-- The blanks and comments that separate the statement from the one
         before stay where they are; the flag starts at the statement. -->
    <xsl:variable name="lead">
      <xsl:call-template name="leading-blanks"><xsl:with-param name="text" select="string($before)"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="skipped" select="substring($before, string-length($lead) + 1)"/>
    <xsl:variable name="text" select="concat($skipped, string(.))"/>
    <!-- Token lines count from 0; the statement starts as many lines above
         its first token as the skipped text before that token has breaks. -->
    <xsl:variable name="token-line" select="*[@line][1]/@line"/>
    <xsl:variable name="breaks" select="string-length($skipped) - string-length(translate($skipped, $nl, ''))"/>
    <xsl:variable name="line">
      <xsl:choose>
        <xsl:when test="string(number($token-line)) != 'NaN'"><xsl:value-of select="number($token-line) + 1 - $breaks"/></xsl:when>
        <xsl:otherwise>0</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="string($lead) != ''"><T__SPACE type="TOKEN"><xsl:value-of select="$lead"/></T__SPACE></xsl:if>
    <unconverted_statement line="{$line}">
      <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work:', $nl, '-- ')"/>
      <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="$text"/></xsl:call-template>
      <xsl:value-of select="$nl"/>
    </unconverted_statement>
  </xsl:template>

  <!-- What a text starts with before its statement: blanks, and the
       comments that precede the statement in the script (a dump's
       headers); one level of recursion per comment. -->
  <xsl:template name="leading-blanks">
    <xsl:param name="text"/>
    <xsl:variable name="first" select="substring(normalize-space($text), 1, 1)"/>
    <xsl:variable name="blank">
      <xsl:choose>
        <xsl:when test="$first = ''"><xsl:value-of select="$text"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="substring-before($text, $first)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="rest" select="substring($text, string-length($blank) + 1)"/>
    <xsl:value-of select="$blank"/>
    <xsl:choose>
      <xsl:when test="(starts-with($rest, '--') or starts-with($rest, '#')) and contains($rest, $nl)">
        <xsl:value-of select="concat(substring-before($rest, $nl), $nl)"/>
        <xsl:call-template name="leading-blanks">
          <xsl:with-param name="text" select="substring-after($rest, $nl)"/>
        </xsl:call-template>
      </xsl:when>
      <!-- A block comment, unless it is one of the MySQL family's
           versioned comments, which hide a statement. -->
      <xsl:when test="starts-with($rest, '/*') and not(starts-with($rest, '/*!')) and contains($rest, '*/')">
        <xsl:value-of select="concat(substring-before($rest, '*/'), '*/')"/>
        <xsl:call-template name="leading-blanks">
          <xsl:with-param name="text" select="substring-after($rest, '*/')"/>
        </xsl:call-template>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- Every line break followed by the comment mark: halved until a part holds none,
       so that a long statement costs log(length) levels of recursion. -->
  <xsl:template name="comment-lines">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, $nl))"><xsl:value-of select="$text"/></xsl:when>
      <xsl:when test="string-length($text) &lt;= 1"><xsl:value-of select="concat($nl, '-- ')"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="substring($text, 1, $half)"/></xsl:call-template>
        <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="substring($text, $half + 1)"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
