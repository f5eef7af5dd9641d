<?xml version="1.0" encoding="UTF-8"?>
<!-- First stage of a SQLite source (the unknown DBMS, read with the
     "Common" grammar): identifiers get the name they stand for (@name: a
     bare name as written, a name in double quotes or back quotes without
     them and with its doubled closing quote single, a name in square
     brackets without them; a reference to a name the script declares in
     another case, the declaration's spelling), string literals their
     value (@value: a doubled quote single; a backslash is an ordinary
     character in SQLite); comments are made comments of every target. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

  <!-- SQLite folds the case of every name (of ASCII letters), so a script
       may declare a table Foo with a column Id and fill foo (ID): the
       targets that keep the case of a quoted name would then find no such
       table or column. A reference to a table, view, column or alias is
       written in the spelling of its declaration in the script; a name the
       script does not declare keeps its own. -->
  <!-- The declarations, by the text of the name between its quotes (in
       lower case where the source folds it): the columns by their table's
       text and theirs. -->
  <xsl:key name="declared-relation" match="create_table_clause/name/identifier | create_view_clause/name/identifier"
           use="translate(substring(string(*), 1 + count(T__QUOTED_IDENT), string-length(string(*)) - 2 * count(T__QUOTED_IDENT)), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <xsl:key name="declared-column" match="column_definition/identifier"
           use="concat(translate(substring(string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*), 1 + count(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/T__QUOTED_IDENT), string-length(string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*)) - 2 * count(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/T__QUOTED_IDENT)), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'),
                       '&#10;', translate(substring(string(*), 1 + count(T__QUOTED_IDENT), string-length(string(*)) - 2 * count(T__QUOTED_IDENT)), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))"/>

  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand (a select of
       "@*|node()" is a union evaluated, merged and sorted for every node). -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <!-- A bare name, and the keywords of the scripts that the grammar takes
       as names where no dialect reserves them (a column "owner" or
       "schema"): the target may reserve them, and Encode quotes every name
       that carries its @name. -->
  <xsl:template match="identifier/T__IDENT | identifier/T__COMMENT | identifier/T__USE | identifier/T__LOCK
                       | identifier/T__DATABASE | identifier/T__SCHEMA | identifier/T__OWNER | identifier/T__REVOKE
                       | identifier/T__TYPE | identifier/T__SEQUENCE | identifier/T__TRIGGER
                       | identifier/T__DOMAIN | identifier/T__PRAGMA | identifier/T__ANALYZE | identifier/T__BEGIN | identifier/T__COMMIT
                       | identifier/T__TRANSACTION | identifier/T__SEPARATOR | identifier/T__INHERITS
                       | identifier/T__ROLLBACK | identifier/T__SAVEPOINT | identifier/T__RELEASE
                       | identifier/T__BY | identifier/T__SET | identifier/T__ADD | identifier/T__DROP | identifier/T__GENERATED | identifier/T__IDENTITY
                       | identifier/T__IF | identifier/T__INSERT | identifier/T__REPLACE | identifier/T__UPDATE | identifier/T__DELETE | identifier/T__VIEW
                       | identifier/T__KEY | identifier/T__INDEX | identifier/T__END
                       | identifier/T__ALTER | identifier/T__UNSIGNED | identifier/T__AUTO_INCREMENT | identifier/T__UNLOCK">
    <xsl:variable name="declared"><xsl:call-template name="declared-spelling"/></xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="name">
        <xsl:choose>
          <xsl:when test="string($declared) != ''"><xsl:value-of select="$declared"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <!-- The text of the name token $token between its quotes, and its
       class: the quote that its text doubles, empty for a text that holds
       no quote of its own kind (whose text is its name). Two names are one
       where their texts match and their classes are the same. -->
  <xsl:template name="raw-text">
    <xsl:param name="token"/>
    <xsl:variable name="quotes" select="count($token/self::T__QUOTED_IDENT)"/>
    <xsl:value-of select="substring(string($token), 1 + $quotes, string-length(string($token)) - 2 * $quotes)"/>
  </xsl:template>
  <xsl:template name="name-class">
    <xsl:param name="token"/>
    <xsl:variable name="quote" select="substring(string($token/self::T__QUOTED_IDENT), 1, 1)"/>
    <xsl:variable name="raw"><xsl:call-template name="raw-text"><xsl:with-param name="token" select="$token"/></xsl:call-template></xsl:variable>
    <xsl:if test="$quote != '' and $quote != '[' and contains($raw, $quote)"><xsl:value-of select="$quote"/></xsl:if>
  </xsl:template>
  <!-- Of the declarations $declarations (identifiers), the name of the
       first whose class is $class, each followed by a line feed. -->
  <xsl:template name="spelling-of">
    <xsl:param name="declarations"/>
    <xsl:param name="class"/>
    <xsl:for-each select="$declarations">
      <xsl:variable name="declaredClass"><xsl:call-template name="name-class"><xsl:with-param name="token" select="*"/></xsl:call-template></xsl:variable>
      <xsl:if test="string($declaredClass) = string($class)">
        <xsl:variable name="raw"><xsl:call-template name="raw-text"><xsl:with-param name="token" select="*"/></xsl:call-template></xsl:variable>
        <xsl:choose>
          <xsl:when test="string($class) != ''">
            <xsl:call-template name="replace">
              <xsl:with-param name="text" select="string($raw)"/>
              <xsl:with-param name="from" select="concat($class, $class)"/>
              <xsl:with-param name="to" select="string($class)"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="$raw"/></xsl:otherwise>
        </xsl:choose>
        <xsl:text>&#10;</xsl:text>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- The spelling of the declaration the current name token refers to
       (empty where it is a declaration itself or refers to nothing the
       script declares): the column of a column list or of a column
       reference, a table or view named by a statement, the alias
       or table of a qualifier in a query. -->
  <xsl:template name="declared-spelling">
    <xsl:variable name="id" select="parent::identifier"/>
    <xsl:variable name="name" select="$id/parent::name"/>
    <!-- Most names of a script are declarations: they are passed over
         before anything is looked up. -->
    <xsl:if test="$name/parent::column_ref or $id/parent::ident_list[parent::insert_columns or parent::referenced_columns or parent::foreign_key]
                  or ($name/parent::insert_statement or $name/parent::references_clause or $name/parent::create_index_statement
                      or $name/parent::table_primary or $name/parent::drop_table_statement or $name/parent::drop_view_statement
                      or $name/parent::table_name_only or $name/parent::delete_statement)">
    <xsl:variable name="raw"><xsl:call-template name="raw-text"><xsl:with-param name="token" select="."/></xsl:call-template></xsl:variable>
    <xsl:variable name="class"><xsl:call-template name="name-class"><xsl:with-param name="token" select="."/></xsl:call-template></xsl:variable>
    <xsl:variable name="folded" select="translate($raw, $upper, $lower)"/>
    <xsl:variable name="last" select="$id[not(following-sibling::identifier)]"/>
    <xsl:variable name="spellings">
      <xsl:choose>
        <!-- A table or view named by a statement. -->
        <xsl:when test="$last and ($name/parent::insert_statement or $name/parent::references_clause or $name/parent::create_index_statement
                        or $name/parent::table_primary or $name/parent::drop_table_statement or $name/parent::drop_view_statement
                        or $name/parent::table_name_only or $name/parent::delete_statement)">
          <xsl:call-template name="spelling-of">
            <xsl:with-param name="declarations" select="key('declared-relation', $folded)[not(following-sibling::identifier)]"/>
            <xsl:with-param name="class" select="$class"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$id/parent::ident_list/parent::insert_columns">
          <xsl:call-template name="column-spelling">
            <xsl:with-param name="table" select="$id/ancestor::insert_statement[1]/name/identifier[last()]"/>
            <xsl:with-param name="folded" select="$folded"/><xsl:with-param name="class" select="$class"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$id/parent::ident_list/parent::referenced_columns">
          <xsl:call-template name="column-spelling">
            <xsl:with-param name="table" select="$id/ancestor::references_clause[1]/name/identifier[last()]"/>
            <xsl:with-param name="folded" select="$folded"/><xsl:with-param name="class" select="$class"/>
          </xsl:call-template>
        </xsl:when>
        <!-- A column of a foreign key, or of an index, key or check of a
             table. -->
        <xsl:when test="$id/parent::ident_list/parent::foreign_key or ($last and $name/parent::column_ref and not($id/ancestor::select_statement))">
          <xsl:call-template name="column-spelling">
            <xsl:with-param name="table" select="($id/ancestor::create_index_statement[1]/name | $id/ancestor::alter_table_statement[1]/table_name_only/name
                                                  | $id/ancestor::create_table_statement[1]/create_table_clause/name)[1]/identifier[last()]"/>
            <xsl:with-param name="folded" select="$folded"/><xsl:with-param name="class" select="$class"/>
          </xsl:call-template>
        </xsl:when>
        <!-- A column of a query: a qualifier names a table of the FROM
             clauses around it by its alias or by its own name; a bare
             column belongs to the first of those tables, inner blocks
             first, that declares it. -->
        <xsl:when test="$name/parent::column_ref and $id/ancestor::select_statement">
          <xsl:call-template name="query-spelling">
            <xsl:with-param name="ids" select="$name/identifier"/>
            <xsl:with-param name="folded" select="$folded"/><xsl:with-param name="class" select="$class"/>
            <xsl:with-param name="last" select="boolean($last)"/>
            <xsl:with-param name="qualifies" select="boolean($id/following-sibling::identifier[1][not(following-sibling::identifier)])"/>
          </xsl:call-template>
        </xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:value-of select="substring-before($spellings, '&#10;')"/>
    </xsl:if>
  </xsl:template>

  <!-- The declared spellings of the column $folded of the table whose name
       is the identifier $table. -->
  <xsl:template name="column-spelling">
    <xsl:param name="table"/>
    <xsl:param name="folded"/>
    <xsl:param name="class"/>
    <xsl:variable name="tableText"><xsl:call-template name="raw-text"><xsl:with-param name="token" select="$table/*"/></xsl:call-template></xsl:variable>
    <xsl:if test="$table">
      <xsl:call-template name="spelling-of">
        <xsl:with-param name="declarations" select="key('declared-column', concat(translate($tableText, $upper, $lower), '&#10;', $folded))"/>
        <xsl:with-param name="class" select="$class"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="query-spelling">
    <xsl:param name="ids"/>
    <xsl:param name="folded"/>
    <xsl:param name="class"/>
    <xsl:param name="last"/>
    <xsl:param name="qualifies"/>
    <xsl:variable name="count" select="count($ids)"/>
    <xsl:variable name="qualifier">
      <xsl:if test="$count &gt;= 2"><xsl:call-template name="raw-text"><xsl:with-param name="token" select="$ids[last() - 1]/*"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="matchedQualifier" select="translate($qualifier, $upper, $lower)"/>
    <xsl:for-each select="ancestor::sub_select">
      <xsl:sort select="count(ancestor::*)" data-type="number" order="descending"/>
      <xsl:for-each select="from_clause//table_primary[name]">
        <xsl:variable name="aliasText">
          <xsl:if test="identifier"><xsl:call-template name="raw-text"><xsl:with-param name="token" select="identifier/*"/></xsl:call-template></xsl:if>
        </xsl:variable>
        <xsl:variable name="tableText"><xsl:call-template name="raw-text"><xsl:with-param name="token" select="name/identifier[last()]/*"/></xsl:call-template></xsl:variable>
        <xsl:variable name="byAlias" select="identifier and translate($aliasText, $upper, $lower) = $matchedQualifier"/>
        <xsl:variable name="byName" select="not(identifier) and translate($tableText, $upper, $lower) = $matchedQualifier"/>
        <xsl:choose>
          <!-- The qualifier itself: the alias as its table_primary
               declares it. -->
          <xsl:when test="$qualifies and $count = 2 and $byAlias">
            <xsl:call-template name="spelling-of">
              <xsl:with-param name="declarations" select="identifier"/>
              <xsl:with-param name="class" select="$class"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:when test="$last and ($count = 1 or ($count = 2 and ($byAlias or $byName)))">
            <xsl:call-template name="column-spelling">
              <xsl:with-param name="table" select="name/identifier[last()]"/>
              <xsl:with-param name="folded" select="$folded"/><xsl:with-param name="class" select="$class"/>
            </xsl:call-template>
          </xsl:when>
        </xsl:choose>
      </xsl:for-each>
    </xsl:for-each>
    <!-- A qualifier that is no alias names a table, as a statement does. -->
    <xsl:if test="$qualifies">
      <xsl:call-template name="spelling-of">
        <xsl:with-param name="declarations" select="key('declared-relation', $folded)[not(following-sibling::identifier)]"/>
        <xsl:with-param name="class" select="$class"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="$last and $count = 3">
      <xsl:call-template name="column-spelling">
        <xsl:with-param name="table" select="$ids[2]"/>
        <xsl:with-param name="folded" select="$folded"/><xsl:with-param name="class" select="$class"/>
      </xsl:call-template>
    </xsl:if>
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
    <xsl:choose>
      <!-- Most text between tokens is blanks, which neither changes:
           copied without the tree fragment that the rest needs. -->
      <xsl:when test="not(contains(., '#') or contains(., '/*!') or contains(., '/*M!') or contains(., '--'))">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:value-of select="."/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="text">
          <xsl:call-template name="hash-comments"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
        </xsl:variable>
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:call-template name="spaced-line-comments">
            <xsl:with-param name="text">
              <xsl:call-template name="plain-comments"><xsl:with-param name="text" select="string($text)"/></xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="spaced-line-comments">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '--')">
        <xsl:variable name="after" select="substring-after($text, '--')"/>
        <xsl:value-of select="concat(substring-before($text, '--'), '--')"/>
        <xsl:if test="$after != '' and translate(substring($after, 1, 1), ' &#9;&#10;&#13;', '') != ''">
          <xsl:text> </xsl:text>
        </xsl:if>
        <xsl:call-template name="spaced-line-comments"><xsl:with-param name="text" select="$after"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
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
    <xsl:variable name="declared"><xsl:call-template name="declared-spelling"/></xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="name">
        <xsl:choose>
          <xsl:when test="string($declared) != ''"><xsl:value-of select="$declared"/></xsl:when>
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

  <!-- A text in double quotes where no column can stand (a row of INSERT
       ... VALUES, outside a query in it) is a string to SQLite, which takes
       a double-quoted text that names no column for one, with no backslash
       escape in it: "dq\" is the text dq\ and "a""b" is a"b. It becomes
       the string literal of that value, which every target reads as
       sqlite3 does; as a name it would name no column there, and the row
       would be refused. -->
  <xsl:template match="insert_row//column_ref[not(ancestor::sub_select)][count(name/identifier) = 1]
                       [starts-with(name/identifier/T__QUOTED_IDENT, '&quot;')]">
    <xsl:for-each select=".//*[starts-with(name(), 'T__')]">
      <xsl:choose>
        <xsl:when test="self::T__SPACE"><xsl:apply-templates select="."/></xsl:when>
        <xsl:otherwise>
          <xsl:variable name="value">
            <xsl:call-template name="replace">
              <xsl:with-param name="text" select="substring(., 2, string-length(.) - 2)"/>
              <xsl:with-param name="from">""</xsl:with-param>
              <xsl:with-param name="to">"</xsl:with-param>
            </xsl:call-template>
          </xsl:variable>
          <literal>
            <string_literal>
              <T__STRING>
                <xsl:apply-templates select="@*"/>
                <xsl:attribute name="value"><xsl:value-of select="$value"/></xsl:attribute>
                <xsl:text>'</xsl:text>
                <xsl:call-template name="replace">
                  <xsl:with-param name="text" select="string($value)"/>
                  <xsl:with-param name="from">'</xsl:with-param>
                  <xsl:with-param name="to">''</xsl:with-param>
                </xsl:call-template>
                <xsl:text>'</xsl:text>
              </T__STRING>
            </string_literal>
          </literal>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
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
