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
     statement, the root's leading whitespace: no look-up walks the tree.

     The stage also splits an ALTER TABLE of several changes into one
     statement of each and a RENAME TABLE into one ALTER TABLE of each
     pair (below), before any stage that converts them. -->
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
      <xsl:when test="not(//unconverted_statement) and not(//alter_table_steps) and not(//alter_add_column) and not(//alter_drop_column)
                      and not(//rename_table_statement) and not(//psql_conditional)">
        <xsl:copy-of select="."/>
      </xsl:when>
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

  <!-- ALTER TABLE with several changes apart by commas: one statement of
       each change, in their order, each with the statement's ALTER TABLE
       and name, so that the later stages, which know the statement of one
       change, convert each (or flag the one they cannot) and none is lost
       with its neighbours; an ALTER COLUMN ... SET DEFAULT becomes the
       statement that sets a column's default. Line breaks before a change
       become one blank, comments stay with it; the statement's own end
       (its blanks and ";") goes with its last change. A last statement
       without a ";" keeps none after its last change. -->
  <xsl:template match="script_statement[sql_statement/alter_table_statement/alter_table_steps]
                       | SQL/sql_statement[alter_table_statement/alter_table_steps]" priority="3">
    <xsl:variable name="whole" select="."/>
    <xsl:variable name="alter" select="(self::sql_statement | sql_statement)/alter_table_statement"/>
    <xsl:variable name="head" select="$alter/alter_table_steps/preceding-sibling::node()"/>
    <xsl:for-each select="$alter/alter_table_steps//alter_table_step">
      <xsl:variable name="last" select="position() = last()"/>
      <xsl:variable name="id" select="generate-id()"/>
      <xsl:variable name="before" select="preceding-sibling::T__SPACE[generate-id(following-sibling::*[not(self::T__SPACE)][1]) = $id]"/>
      <xsl:variable name="lead" select="(.//*[not(*)])[1][self::T__SPACE]"/>
      <xsl:variable name="kind">
        <xsl:choose>
          <xsl:when test="T__ALTER">alter_column_statement</xsl:when>
          <xsl:otherwise>alter_table_statement</xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:if test="position() &gt; 1"><T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE></xsl:if>
      <xsl:variable name="statement">
        <sql_statement>
          <xsl:element name="{$kind}">
            <xsl:apply-templates select="$head[not(position() = last() and self::T__SPACE)]"/>
            <xsl:choose>
              <xsl:when test="$before[normalize-space() != '']"><xsl:copy-of select="$before"/></xsl:when>
              <xsl:when test="not($lead)"><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:when>
            </xsl:choose>
            <xsl:apply-templates select="node()" mode="step"><xsl:with-param name="lead" select="generate-id($lead)"/></xsl:apply-templates>
          </xsl:element>
        </sql_statement>
      </xsl:variable>
      <xsl:variable name="end">
        <xsl:choose>
          <xsl:when test="$last"><xsl:apply-templates select="$whole/self::script_statement/sql_statement/following-sibling::node()"/></xsl:when>
          <xsl:otherwise><T__SEMICOLON type="TOKEN">;</T__SEMICOLON></xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:choose>
        <xsl:when test="alter_add_column or alter_drop_column">
          <xsl:call-template name="changed-columns">
            <xsl:with-param name="text" select="concat(string($statement), string($end))"/>
            <xsl:with-param name="token" select="(.//*[@line])[1]"/>
            <xsl:with-param name="piece" select="generate-id($whole)"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$whole/self::script_statement">
          <script_statement><xsl:copy-of select="$statement"/><xsl:copy-of select="$end"/></script_statement>
        </xsl:when>
        <xsl:otherwise>
          <xsl:copy-of select="$statement"/>
          <xsl:if test="not($last)"><xsl:copy-of select="$end"/></xsl:if>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>
  <!-- A change's nodes; blanks before its first word are one blank. -->
  <xsl:template match="T__SPACE" mode="step">
    <xsl:param name="lead"/>
    <xsl:choose>
      <xsl:when test="generate-id() = $lead and normalize-space() = ''"><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:when>
      <xsl:otherwise><xsl:copy-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="*" mode="step">
    <xsl:param name="lead"/>
    <xsl:copy>
      <xsl:copy-of select="@*"/>
      <xsl:apply-templates mode="step"><xsl:with-param name="lead" select="$lead"/></xsl:apply-templates>
    </xsl:copy>
  </xsl:template>

  <!-- The MySQL family's RENAME TABLE a TO b, c TO d: ALTER TABLE a RENAME
       TO b, then c, in their order (a name freed by one pair may be taken
       by the next), as the later stages convert that statement. Another
       word before TABLE is no statement the rules know. -->
  <xsl:template match="script_statement[sql_statement/rename_table_statement]
                       | SQL/sql_statement[rename_table_statement]" priority="3">
    <xsl:variable name="whole" select="."/>
    <xsl:variable name="rename" select="(self::sql_statement | sql_statement)/rename_table_statement"/>
    <xsl:choose>
      <xsl:when test="translate(normalize-space($rename/T__IDENT), 'renam', 'RENAM') != 'RENAME'">
        <xsl:call-template name="needs-work">
          <xsl:with-param name="why">the statement is not known</xsl:with-param>
          <xsl:with-param name="text" select="string(.)"/>
          <xsl:with-param name="token" select="(.//*[@line])[1]"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:for-each select="$rename/rename_pairs//rename_pair">
          <xsl:variable name="last" select="position() = last()"/>
          <xsl:if test="position() &gt; 1"><T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE></xsl:if>
          <xsl:variable name="statement">
            <sql_statement>
              <alter_table_statement>
                <T__ALTER type="TOKEN" line="{(.//*[@line])[1]/@line}">ALTER</T__ALTER><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <T__TABLE type="TOKEN">TABLE</T__TABLE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <table_name_only><xsl:apply-templates select="name[1]" mode="step"/></table_name_only>
                <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <alter_rename>
                  <T__IDENT type="TOKEN">RENAME</T__IDENT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                  <T__TO type="TOKEN">TO</T__TO><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                  <xsl:apply-templates select="name[2]" mode="step"/>
                </alter_rename>
              </alter_table_statement>
            </sql_statement>
          </xsl:variable>
          <xsl:choose>
            <xsl:when test="$whole/self::script_statement">
              <script_statement>
                <xsl:copy-of select="$statement"/>
                <xsl:choose>
                  <xsl:when test="$last"><xsl:apply-templates select="$whole/sql_statement/following-sibling::node()"/></xsl:when>
                  <xsl:otherwise><T__SEMICOLON type="TOKEN">;</T__SEMICOLON></xsl:otherwise>
                </xsl:choose>
              </script_statement>
            </xsl:when>
            <xsl:otherwise>
              <xsl:copy-of select="$statement"/>
              <xsl:if test="not($last)"><T__SEMICOLON type="TOKEN">;</T__SEMICOLON></xsl:if>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:for-each>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ADD COLUMN and DROP COLUMN, alone or among other changes, need
       manual work: the rules convert a script's rows by the columns of its
       CREATE TABLE (a blob's or a text's literal, a boolean, the place of a
       value in a row without a column list), and rows after such a change
       would be converted for columns the table no longer has. -->
  <xsl:template match="script_statement[sql_statement/alter_table_statement[alter_add_column or alter_drop_column]]
                       | SQL/sql_statement[alter_table_statement[alter_add_column or alter_drop_column]]" priority="3">
    <xsl:call-template name="changed-columns">
      <xsl:with-param name="text" select="string(.)"/>
      <xsl:with-param name="token" select="(.//*[@line])[1]"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template name="changed-columns">
    <xsl:param name="text"/>
    <xsl:param name="token"/>
    <xsl:param name="piece" select="''"/>
    <xsl:call-template name="needs-work">
      <xsl:with-param name="why">ADD COLUMN or DROP COLUMN, after which the script's rows are converted for the columns its CREATE TABLE gives</xsl:with-param>
      <xsl:with-param name="text" select="$text"/>
      <xsl:with-param name="token" select="$token"/>
      <xsl:with-param name="piece" select="$piece"/>
    </xsl:call-template>
  </xsl:template>
  <!-- psql's \if ... \endif: psql alone chooses the branch that runs, and
       the target's import would run every one (a DROP TABLE of a branch
       psql skips too). The whole conditional, nested ones and all, waits
       for manual work: each of its lines behind the comment mark, under
       one flag line, so that none of its statements reaches the target. -->
  <xsl:template match="script_statement[psql_conditional]" priority="3">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why">a conditional of psql, which chooses the statements that run: the target's import would run every branch</xsl:variable>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ':', $nl, '-- ')"/>
        <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
        <xsl:value-of select="$nl"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A statement that needs manual work, written back as the later stages
       write one: a flag line with the reason and the statement's text. -->
  <!-- A flag of one change of an ALTER TABLE the stage wrote as several
       statements names the source's statement in @piece, so that the
       statement is counted once however many of its changes are flagged. -->
  <xsl:template name="needs-work">
    <xsl:param name="why"/>
    <xsl:param name="text"/>
    <xsl:param name="token"/>
    <xsl:param name="piece" select="''"/>
    <xsl:variable name="line" select="number($token/@line) + 1"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <xsl:if test="$piece != ''"><xsl:attribute name="piece"><xsl:value-of select="$piece"/></xsl:attribute></xsl:if>
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space($text), '&#10;&#13;', '  '), $nl)"/>
      </T__SPACE>
    </statement_needs_work>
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
         its first token as the skipped text before that token has line
         ends of the script (statement-line-breaks). A procedure's head,
         which the grammar reads, holds its first tokens. -->
    <xsl:variable name="token-line" select="(routine_head//*[@line] | *[@line])[1]/@line"/>
    <xsl:variable name="root-gap" select="/SQL/node()[1][self::T__SPACE]"/>
    <xsl:variable name="line-breaks">
      <xsl:call-template name="statement-line-breaks">
        <xsl:with-param name="gap" select="$gap | $root-gap[not($gap)][generate-id(current()) = $first-unconverted]"/>
        <xsl:with-param name="before" select="string($before)"/>
        <xsl:with-param name="lead" select="string($lead)"/>
        <xsl:with-param name="skipped" select="$skipped"/>
        <xsl:with-param name="token-line" select="$token-line"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="line">
      <xsl:choose>
        <xsl:when test="string(number($token-line)) != 'NaN'"><xsl:value-of select="number($token-line) + 1 - $line-breaks"/></xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="line-after-the-gap">
            <xsl:with-param name="gap" select="$gap | $root-gap[not($gap)][generate-id(current()) = $first-unconverted]"/>
            <xsl:with-param name="lead" select="string($lead)"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="string($lead) != ''"><T__SPACE type="TOKEN"><xsl:value-of select="$lead"/></T__SPACE></xsl:if>
    <unconverted_statement line="{$line}">
      <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work:', $nl, '-- ')"/>
      <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="$text"/></xsl:call-template>
      <xsl:value-of select="$nl"/>
    </unconverted_statement>
  </xsl:template>

  <!-- The line ends of the script in the words of an unconverted statement
       that the parser left in the gap before it (the skipped text after
       the lead of blanks and comments). The XML reader makes each lone
       carriage return a line feed, where no client of a file of SQL ends
       a line; a gap that holds one carries its breaks in order ("n" a line
       end, "r" such a return), and those after the lead's are the
       skipped text's. A gap without them (one the tree did not write, a
       tree read back from its text) is read as before: its breaks beyond
       those between the token before it and the first token inside are
       taken for returns of the skipped text (all of them where the lead
       holds no break), which can name a later line where both hold some. -->
  <xsl:template name="statement-line-breaks">
    <xsl:param name="gap"/>
    <xsl:param name="before"/>
    <xsl:param name="lead"/>
    <xsl:param name="skipped"/>
    <xsl:param name="token-line"/>
    <xsl:variable name="breaks" select="string-length($skipped) - string-length(translate($skipped, $nl, ''))"/>
    <xsl:variable name="marks" select="string($gap/@breaks)"/>
    <xsl:choose>
      <xsl:when test="$marks != ''">
        <xsl:variable name="in-lead" select="string-length($lead) - string-length(translate($lead, $nl, ''))"/>
        <xsl:variable name="after-lead" select="substring($marks, $in-lead + 1)"/>
        <xsl:value-of select="string-length(translate($after-lead, 'r', ''))"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="gap-breaks" select="string-length($before) - string-length(translate($before, $nl, ''))"/>
        <xsl:variable name="gap-start">
          <xsl:call-template name="gap-start-line"><xsl:with-param name="gap" select="$gap"/></xsl:call-template>
        </xsl:variable>
        <xsl:variable name="returns" select="$gap-breaks - (number($token-line) - number($gap-start))"/>
        <xsl:choose>
          <xsl:when test="string(number($returns)) = 'NaN' or $returns &lt;= 0"><xsl:value-of select="$breaks"/></xsl:when>
          <xsl:when test="$returns &gt;= $breaks">0</xsl:when>
          <xsl:otherwise><xsl:value-of select="$breaks - $returns"/></xsl:otherwise>
        </xsl:choose>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The line (from 1) of a statement whose words are all in the gap
       before it (the recovery from an error at the script's end, with no
       token after the one it failed at: `FOO (` and the end): the gap's
       first line and the line ends of the script in its lead. -->
  <xsl:template name="line-after-the-gap">
    <xsl:param name="gap"/>
    <xsl:param name="lead"/>
    <xsl:variable name="start">
      <xsl:call-template name="gap-start-line"><xsl:with-param name="gap" select="$gap"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="marks" select="string($gap/@breaks)"/>
    <xsl:variable name="in-lead" select="string-length($lead) - string-length(translate($lead, $nl, ''))"/>
    <xsl:choose>
      <xsl:when test="$marks != ''">
        <xsl:value-of select="number($start) + 1 + string-length(translate(substring($marks, 1, $in-lead), 'r', ''))"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="number($start) + 1 + $in-lead"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The line (from 0) the gap before an unconverted statement starts
       on: where the last token before it ends, the script's first line
       for the root's leading gap, and 0 where no token stands before it
       (fewer returns are then taken for the gap's, never more). -->
  <xsl:template name="gap-start-line">
    <xsl:param name="gap"/>
    <xsl:variable name="last" select="($gap/preceding-sibling::*[1]/descendant-or-self::*[@line])[last()]"/>
    <xsl:choose>
      <xsl:when test="$last and string(number($last/@line)) != 'NaN'">
        <xsl:value-of select="number($last/@line) + string-length($last) - string-length(translate($last, $nl, ''))"/>
      </xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- What a text starts with before its statement: blanks, and the
       comments that precede the statement in the script (a dump's
       headers) where every client of a file of SQL ends them alike; one
       level of recursion per comment. -->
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
           versioned comments, which hide a statement. Only one that holds
           no "/*" before its first close: PostgreSQL (and psql) nest block
           comments, the MySQL family and SQLite do not, so a comment that
           holds one may end at that close or at a later one. Kept as it
           stands, it would leave psql inside a comment that the flagged
           text's own close ends, and the rest of that text would run; such
           a comment is the flagged text's, behind the comment mark. -->
      <xsl:when test="starts-with($rest, '/*') and not(starts-with($rest, '/*!')) and contains($rest, '*/')
                      and not(contains(concat(substring-before(substring($rest, 3), '*/'), '*'), '/*'))">
        <xsl:value-of select="concat(substring-before($rest, '*/'), '*/')"/>
        <xsl:call-template name="leading-blanks">
          <xsl:with-param name="text" select="substring-after($rest, '*/')"/>
        </xsl:call-template>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- Every line break followed by the comment mark, a carriage return
       too (a literal's), as psql ends a comment there and the written
       script's line ends become line feeds: halved until a part holds
       none, so that a long statement costs log(length) levels of
       recursion. -->
  <xsl:template name="comment-lines">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, $nl)) and not(contains($text, '&#13;'))"><xsl:value-of select="$text"/></xsl:when>
      <xsl:when test="string-length($text) &lt;= 1"><xsl:value-of select="concat($nl, '-- ')"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="substring($text, 1, $half)"/></xsl:call-template>
        <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="substring($text, $half + 1)"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
