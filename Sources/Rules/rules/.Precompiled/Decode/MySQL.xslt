<?xml version="1.0" encoding="UTF-8"?>
<!-- First stage of a MySQL or MariaDB source: identifiers get the name they
     stand for (@name: a bare name as written, a quoted one without its back
     quotes or double quotes and with its doubled closing quote single; a
     column the script declares, named in another case, the declaration's
     spelling),
     string literals their value (@value), with the escapes of the MySQL
     family read: a doubled quote, \' \" \\ \n \r \t; \% and \_ keep
     their backslash, as the server keeps it; any other escaped character
     stands for itself. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:str="http://exslt.org/strings" exclude-result-prefixes="str">
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <xsl:param name="Options" select="/.."/>
  <xsl:variable name="outSchema" select="string(($Options//Option[@section = 'DDL' and @name = 'OUTSCHEMA'])[1]/@value)"/>

  <!-- The MySQL family finds a column by its name in any case, so a
       script may declare a column Id and fill it as ID: PostgreSQL, which
       keeps the case of a quoted name, would then find no such column. A
       reference to a column is written in the spelling of its declaration
       in the script's CREATE TABLE; a name the script does not declare
       keeps its own. Table names and aliases are kept as written: on the
       servers of the scripts (lower_case_table_names = 0) their case
       counts. -->
  <!-- The declarations, by the text of the name between its quotes (in
       lower case where the source folds it): the columns by their table's
       text and theirs. -->
  <xsl:key name="declared-column" match="column_definition/identifier"
           use="concat(substring(string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*), 1 + count(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/T__QUOTED_IDENT), string-length(string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*)) - 2 * count(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/T__QUOTED_IDENT)),
                       '&#10;', translate(substring(string(*), 1 + count(T__QUOTED_IDENT), string-length(string(*)) - 2 * count(T__QUOTED_IDENT)), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))"/>

  <!-- The databases the script names as its own, as the family compares
       them loosely (quotes gone, in lower case): its dump's header's
       ("Database: "), those of its USEs and its CREATE DATABASEs. A batch
       of a long script finds the header among what it looks up where
       another batch holds it. -->
  <xsl:variable name="dumpDatabase"
                select="translate(translate(normalize-space(substring-before(concat(substring-after(string((/SQL/T__SPACE | /SQL/script_statements/T__SPACE | /SQL/batch_lookups/T__SPACE)[contains(., 'Database: ')][1]), 'Database: '), '&#10;'), '&#10;')),
                                            '`', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <xsl:key name="used-database" match="session_statement/T__USE"
           use="translate(translate(normalize-space(../identifier), '`&quot;', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- The tables and views the script creates named with a database, by
       both names, as "db.t". -->
  <xsl:key name="created-in-database" match="create_table_clause/name[identifier[2]] | create_view_clause/name[identifier[2]]"
           use="translate(concat(translate(normalize-space(identifier[last() - 1]), '`&quot;', ''), '.', translate(normalize-space(identifier[last()]), '`&quot;', '')), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <xsl:key name="created-table" match="create_table_clause/name | create_view_clause/name"
           use="translate(translate(normalize-space(identifier[last()]), '`&quot;', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <xsl:key name="named-database" match="create_database_statement"
           use="translate(translate(normalize-space(identifier), '`&quot;', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>

  <!-- A name of a file's statement (a table it creates, drops, fills,
       empties, alters, indexes or refers to, or one a view's query or a
       query of the script reads) that names one of the script's own
       tables with a database the script names as its own that the run
       does not keep apart (the converter marks a
       qualifier it keeps with schema_apart), or the database /OSN places
       everything in: the database goes, and the later stages place the
       table where the run puts the others. A table of another database
       keeps its qualifier, whatever the script creates under its name
       (DELETE FROM victim.t beside the script's own t), and the next
       stage flags its statement (the last one without its ";" too). Only a file's
       tree is marked script_file by the converter: an object read from a
       database names its own database, and keeps it. -->
  <xsl:template match="script_statement/sql_statement/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                         or self::insert_set_statement or self::delete_statement or self::create_index_statement or self::create_table_like]
                         /name[identifier[2]][not(schema_apart)][/SQL/script_file]
                       | script_statement/sql_statement/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]
                         /name[identifier[2]][not(schema_apart)][/SQL/script_file]
                       | script_statement/sql_statement/*[self::create_table_statement or self::alter_table_statement]//references_clause
                         /name[identifier[2]][not(schema_apart)][/SQL/script_file]
                       | script_statement/sql_statement/create_view_statement//table_primary/name[identifier[2]][not(schema_apart)][/SQL/script_file]
                       | delimited_global_sql_statement//table_primary/name[identifier[2]][not(schema_apart)][/SQL/script_file]
                       | SQL/sql_statement/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                         or self::insert_set_statement or self::delete_statement or self::create_index_statement or self::create_table_like]
                         /name[identifier[2]][not(schema_apart)][/SQL/script_file]
                       | SQL/sql_statement/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]
                         /name[identifier[2]][not(schema_apart)][/SQL/script_file]
                       | SQL/sql_statement/*[self::create_table_statement or self::alter_table_statement]//references_clause
                         /name[identifier[2]][not(schema_apart)][/SQL/script_file]
                       | SQL/sql_statement/create_view_statement//table_primary/name[identifier[2]][not(schema_apart)][/SQL/script_file]">
    <xsl:variable name="database" select="translate(translate(normalize-space(identifier[last() - 1]), '`&quot;', ''), $upper, $lower)"/>
    <xsl:choose>
      <xsl:when test="((($dumpDatabase != '' and $database = $dumpDatabase) or key('used-database', $database) or key('named-database', $database))
                       and key('created-table', translate(translate(normalize-space(identifier[last()]), '`&quot;', ''), $upper, $lower)))
                      or key('created-in-database', concat($database, '.', translate(translate(normalize-space(identifier[last()]), '`&quot;', ''), $upper, $lower)))
                      or ($outSchema != '' and $database = translate($outSchema, $upper, $lower))">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <!-- The database it named, as the server reads the name (its
               case counts), by which the later stages read its values by
               the columns of the very table it names. -->
          <xsl:attribute name="database">
            <xsl:call-template name="name-text"><xsl:with-param name="token" select="identifier[last() - 1]/*[1]"/></xsl:call-template>
          </xsl:attribute>
          <xsl:apply-templates select="identifier[last()] | identifier[last()]/following-sibling::node()"/>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The name a token of a name stands for: a bare one as written, a
       quoted one between its quotes with its doubled quote single. -->
  <xsl:template name="name-text">
    <xsl:param name="token"/>
    <xsl:variable name="text" select="string($token)"/>
    <xsl:variable name="quote" select="substring($text, 1, 1)"/>
    <xsl:choose>
      <xsl:when test="$token/self::T__QUOTED_IDENT">
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, 2, string-length($text) - 2)"/>
          <xsl:with-param name="from" select="concat($quote, $quote)"/>
          <xsl:with-param name="to" select="$quote"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space($text)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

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
    <xsl:choose>
      <!-- A name that refers to no declaration (see declared-spelling) is
           its own text: written without the look-up's tree fragment. -->
      <xsl:when test="not(parent::identifier/parent::name/parent::column_ref
                          or parent::identifier/parent::ident_list[parent::insert_columns or parent::referenced_columns or parent::foreign_key])">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:attribute name="name"><xsl:value-of select="."/></xsl:attribute><xsl:value-of select="."/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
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
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- INSERT ... SET a = 1, b = 2 is the family's INSERT of one row: it
       becomes the INSERT ... (a, b) VALUES (1, 2) that the later stages
       read the rows of (and that every target takes). -->
  <xsl:template match="insert_set_statement">
    <insert_statement>
      <xsl:apply-templates select="T__SET/preceding-sibling::node()[not(self::T__SPACE and following-sibling::*[1][self::T__SET])]"/>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <insert_columns>
        <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
        <ident_list>
          <xsl:for-each select="assignment_list/assignment">
            <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
            <xsl:apply-templates select="identifier"/>
          </xsl:for-each>
        </ident_list>
        <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
      </insert_columns>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__VALUES type="TOKEN">VALUES</T__VALUES>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <insert_rows>
        <insert_row>
          <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <expression_list>
            <xsl:for-each select="assignment_list/assignment">
              <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
              <xsl:apply-templates select="expression"/>
            </xsl:for-each>
          </expression_list>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </insert_row>
      </insert_rows>
    </insert_statement>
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
    <xsl:choose>
      <!-- Most text between tokens is blanks: copied without the tree
           fragment that the rest needs. -->
      <xsl:when test="not(contains(., '#') or contains(., '*/') or contains(., '/*!'))">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:value-of select="."/></xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:call-template name="text-between-tokens"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="text-between-tokens">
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

  <!-- The text of a comment with each "/*" written "/ *". -->
  <xsl:template name="unnested">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '/*')">
        <xsl:value-of select="concat(substring-before($text, '/*'), '/ *')"/>
        <xsl:call-template name="unnested"><xsl:with-param name="text" select="substring-after($text, '/*')"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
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
        <!-- PostgreSQL nests block comments: a "/*" inside this one would
             open another that its "*/" does not close, and the rest of the
             script would be a comment. Written "/ *" there. -->
        <xsl:value-of select="substring($text, 1, $open + 2)"/>
        <xsl:call-template name="unnested"><xsl:with-param name="text" select="substring($rest, 1, $end)"/></xsl:call-template>
        <xsl:value-of select="substring($rest, $end + 1, 2)"/>
        <xsl:call-template name="without-versioned-marks"><xsl:with-param name="text" select="substring($rest, $end + 3)"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$close &lt; string-length($text)">
        <xsl:value-of select="concat(substring($text, 1, $close), ' ')"/>
        <xsl:call-template name="without-versioned-marks"><xsl:with-param name="text" select="substring($text, $close + 3)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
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
       reference. -->
  <xsl:template name="declared-spelling">
    <xsl:variable name="id" select="parent::identifier"/>
    <xsl:variable name="name" select="$id/parent::name"/>
    <!-- Most names of a script are declarations: they are passed over
         before anything is looked up. -->
    <xsl:if test="$name/parent::column_ref or $id/parent::ident_list[parent::insert_columns or parent::referenced_columns or parent::foreign_key]">
    <xsl:variable name="raw"><xsl:call-template name="raw-text"><xsl:with-param name="token" select="."/></xsl:call-template></xsl:variable>
    <xsl:variable name="class"><xsl:call-template name="name-class"><xsl:with-param name="token" select="."/></xsl:call-template></xsl:variable>
    <xsl:variable name="folded" select="translate($raw, $upper, $lower)"/>
    <xsl:variable name="last" select="$id[not(following-sibling::identifier)]"/>
    <xsl:variable name="spellings">
      <xsl:choose>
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
        <xsl:with-param name="declarations" select="key('declared-column', concat($tableText, '&#10;', $folded))"/>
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
    <xsl:variable name="matchedQualifier" select="string($qualifier)"/>
    <xsl:for-each select="ancestor::sub_select">
      <xsl:sort select="count(ancestor::*)" data-type="number" order="descending"/>
      <xsl:for-each select="from_clause//table_primary[name]">
        <xsl:variable name="aliasText">
          <xsl:if test="identifier"><xsl:call-template name="raw-text"><xsl:with-param name="token" select="identifier/*"/></xsl:call-template></xsl:if>
        </xsl:variable>
        <xsl:variable name="tableText"><xsl:call-template name="raw-text"><xsl:with-param name="token" select="name/identifier[last()]/*"/></xsl:call-template></xsl:variable>
        <xsl:variable name="byAlias" select="identifier and string($aliasText) = $matchedQualifier"/>
        <xsl:variable name="byName" select="not(identifier) and string($tableText) = $matchedQualifier"/>
        <xsl:choose>
          <xsl:when test="$last and ($count = 1 or ($count = 2 and ($byAlias or $byName)))">
            <xsl:call-template name="column-spelling">
              <xsl:with-param name="table" select="name/identifier[last()]"/>
              <xsl:with-param name="folded" select="$folded"/><xsl:with-param name="class" select="$class"/>
            </xsl:call-template>
          </xsl:when>
        </xsl:choose>
      </xsl:for-each>
    </xsl:for-each>
    <xsl:if test="$last and $count = 3">
      <xsl:call-template name="column-spelling">
        <xsl:with-param name="table" select="$ids[2]"/>
        <xsl:with-param name="folded" select="$folded"/><xsl:with-param name="class" select="$class"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template match="T__QUOTED_IDENT">
    <xsl:variable name="quote" select="substring(., 1, 1)"/>
    <xsl:choose>
      <!-- A name that refers to no declaration (see declared-spelling)
           and doubles no quote is the text between its quotes. -->
      <xsl:when test="not(parent::identifier/parent::name/parent::column_ref
                          or parent::identifier/parent::ident_list[parent::insert_columns or parent::referenced_columns or parent::foreign_key])
                      and not(contains(substring(., 2, string-length(.) - 2), concat($quote, $quote)))">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:attribute name="name"><xsl:value-of select="substring(., 2, string-length(.) - 2)"/></xsl:attribute><xsl:value-of select="."/></xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:call-template name="quoted-name"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="quoted-name">
    <xsl:variable name="quote" select="substring(., 1, 1)"/>
    <xsl:variable name="declared"><xsl:call-template name="declared-spelling"/></xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="name">
        <xsl:choose>
          <xsl:when test="string($declared) != ''"><xsl:value-of select="$declared"/></xsl:when>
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
    <xsl:variable name="value">
      <xsl:call-template name="unescape">
        <xsl:with-param name="text" select="$body"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="value">
        <xsl:choose>
          <!-- A latin1 string (_latin1'...', as the server writes one in a
               view's text) is its bytes read as latin1 characters: the
               client's UTF-8 'é' is the two characters 'Ã©' there. -->
          <xsl:when test="translate(normalize-space(substring-before(., &quot;'&quot;)), 'LATIN', 'latin') = '_latin1'">
            <xsl:call-template name="latin1-read"><xsl:with-param name="text" select="string($value)"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="$value"/></xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <!-- The characters of the bytes 0x80 to 0xFF in the server's latin1
       (Windows-1252, the five bytes it leaves undefined their own code
       points), in byte order. -->
  <xsl:variable name="latin1-high"
                select="concat('&#x20AC;&#x81;&#x201A;&#x192;&#x201E;&#x2026;&#x2020;&#x2021;&#x2C6;&#x2030;&#x160;&#x2039;&#x152;&#x8D;&#x17D;&#x8F;',
                               '&#x90;&#x2018;&#x2019;&#x201C;&#x201D;&#x2022;&#x2013;&#x2014;&#x2DC;&#x2122;&#x161;&#x203A;&#x153;&#x9D;&#x17E;&#x178;',
                               '&#xA0;&#xA1;&#xA2;&#xA3;&#xA4;&#xA5;&#xA6;&#xA7;&#xA8;&#xA9;&#xAA;&#xAB;&#xAC;&#xAD;&#xAE;&#xAF;',
                               '&#xB0;&#xB1;&#xB2;&#xB3;&#xB4;&#xB5;&#xB6;&#xB7;&#xB8;&#xB9;&#xBA;&#xBB;&#xBC;&#xBD;&#xBE;&#xBF;',
                               '&#xC0;&#xC1;&#xC2;&#xC3;&#xC4;&#xC5;&#xC6;&#xC7;&#xC8;&#xC9;&#xCA;&#xCB;&#xCC;&#xCD;&#xCE;&#xCF;',
                               '&#xD0;&#xD1;&#xD2;&#xD3;&#xD4;&#xD5;&#xD6;&#xD7;&#xD8;&#xD9;&#xDA;&#xDB;&#xDC;&#xDD;&#xDE;&#xDF;',
                               '&#xE0;&#xE1;&#xE2;&#xE3;&#xE4;&#xE5;&#xE6;&#xE7;&#xE8;&#xE9;&#xEA;&#xEB;&#xEC;&#xED;&#xEE;&#xEF;',
                               '&#xF0;&#xF1;&#xF2;&#xF3;&#xF4;&#xF5;&#xF6;&#xF7;&#xF8;&#xF9;&#xFA;&#xFB;&#xFC;&#xFD;&#xFE;&#xFF;')"/>
  <!-- A text's UTF-8 bytes each read as a latin1 character: a character
       below 0x80 stays, as does a control picture (the byte a tree cannot
       hold, which is that byte), any other becomes the characters of its
       bytes. Halves, so that a long text does not nest a call for each
       character. -->
  <xsl:template name="latin1-read">
    <xsl:param name="text"/>
    <xsl:variable name="n" select="string-length($text)"/>
    <xsl:choose>
      <xsl:when test="$n &gt; 1">
        <xsl:variable name="half" select="floor($n div 2)"/>
        <xsl:call-template name="latin1-read"><xsl:with-param name="text" select="substring($text, 1, $half)"/></xsl:call-template>
        <xsl:call-template name="latin1-read"><xsl:with-param name="text" select="substring($text, $half + 1)"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$n = 1">
        <xsl:variable name="bytes" select="str:encode-uri($text, true())"/>
        <xsl:choose>
          <xsl:when test="string-length($bytes) &lt;= 3 or contains('&#x2400;&#x2401;&#x2402;&#x2403;&#x2404;&#x2405;&#x2406;&#x2407;&#x2408;&#x2409;&#x240A;&#x240B;&#x240C;&#x240D;&#x240E;&#x240F;&#x2410;&#x2411;&#x2412;&#x2413;&#x2414;&#x2415;&#x2416;&#x2417;&#x2418;&#x2419;&#x241A;&#x241B;&#x241C;&#x241D;&#x241E;&#x241F;&#x2421;', $text)">
            <xsl:value-of select="$text"/>
          </xsl:when>
          <xsl:otherwise><xsl:call-template name="latin1-bytes"><xsl:with-param name="bytes" select="$bytes"/></xsl:call-template></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
    </xsl:choose>
  </xsl:template>
  <!-- "%C3%A9" as the latin1 characters of its bytes, all 0x80 or more. -->
  <xsl:template name="latin1-bytes">
    <xsl:param name="bytes"/>
    <xsl:if test="starts-with($bytes, '%')">
      <xsl:variable name="digits" select="'0123456789ABCDEF'"/>
      <xsl:variable name="byte" select="16 * string-length(substring-before($digits, substring($bytes, 2, 1)))
                                        + string-length(substring-before($digits, substring($bytes, 3, 1)))"/>
      <xsl:value-of select="substring($latin1-high, $byte - 127, 1)"/>
      <xsl:call-template name="latin1-bytes"><xsl:with-param name="bytes" select="substring($bytes, 4)"/></xsl:call-template>
    </xsl:if>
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
