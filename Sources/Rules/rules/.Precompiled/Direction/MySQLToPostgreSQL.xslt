<?xml version="1.0" encoding="UTF-8"?>
<!-- MySQL and MariaDB table, key, index, comment and view DDL for
     PostgreSQL, on a tree whose names and literals the first stage decoded:
       - data types of columns through the table below (TINYINT(1) is the
         family's BOOLEAN, and a 0 or 1 default of such a column becomes
         false or true);
       - AUTO_INCREMENT becomes an identity (BY DEFAULT, so that loaded rows
         keep their values), and a key given as NULL, or as 0 unless the
         session's SQL_MODE holds NO_AUTO_VALUE_ON_ZERO, its DEFAULT;
       - column and table comments become COMMENT ON statements after the
         CREATE TABLE, its KEY and INDEX entries CREATE INDEX statements,
         UNIQUE KEY entries named constraints; character sets, collations
         and table options (ENGINE, CHARSET, AUTO_INCREMENT = n) go; ON
         UPDATE CURRENT_TIMESTAMP becomes a trigger after the table;
       - a view's ALGORITHM, DEFINER and SQL SECURITY go; CONCAT becomes
         "||" over texts (both give NULL when an argument is NULL), IFNULL
         COALESCE, IF a CASE, UCASE and LCASE UPPER and LOWER, CURDATE() and
         CURRENT_TIMESTAMP() their standard words, UUID() gen_random_uuid()
         (built in from PostgreSQL 13), LIMIT a, b LIMIT b
         OFFSET a. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:dbinfo="urn:DatabaseInfo" xmlns:exsl="http://exslt.org/common" xmlns:crypto="http://exslt.org/crypto"
    xmlns:str="http://exslt.org/strings" exclude-result-prefixes="dbinfo exsl crypto str">
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <xsl:variable name="nl" select="'&#10;'"/>

  <!-- The index names of the script: the MySQL family names an index
       within its table, PostgreSQL within its schema. -->
  <xsl:key name="index-name" match="inline_index/identifier | create_index_clause/name/identifier[last()]" use="*/@name"/>
  <!-- The columns of the script's tables, by table and by table and name. -->
  <xsl:key name="table-columns" match="create_table_statement/table_definitions/table_definition_list/column_definition"
           use="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>
  <xsl:key name="table-column" match="create_table_statement/table_definitions/table_definition_list/column_definition"
           use="concat(string-length(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), ':',
                       ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '.', identifier/*/@name)"/>

  <!-- The columns whose type may become BYTEA (a BLOB or a binary type;
       the target type decides for each value), by table. -->
  <xsl:key name="bytes-column" match="create_table_statement/table_definitions/table_definition_list/column_definition
                                      [contains(translate(data_type, 'bloinary', 'BLOINARY'), 'BLOB') or contains(translate(data_type, 'bloinary', 'BLOINARY'), 'BINARY')]"
           use="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>

  <!-- The columns that may be BIT or a date or time stamp (the target type
       decides for each value), by table: a dump's texts for them. -->
  <xsl:key name="bits-dates-column"
           match="create_table_statement/table_definitions/table_definition_list/column_definition[starts-with(translate(normalize-space(data_type/type_words), 'BITDAEMS', 'bitdaems'), 'bit') or starts-with(translate(normalize-space(data_type/type_words), 'BITDAEMS', 'bitdaems'), 'date') or starts-with(translate(normalize-space(data_type/type_words), 'BITDAEMS', 'bitdaems'), 'timestamp')]"
           use="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>

  <!-- MariaDB's JSON is LONGTEXT with the check json_valid(column) in the
       column's definition, as SHOW CREATE TABLE and its dumps write it
       (read from the catalogue, the column is written JSON and the check
       left out already), by table and column. Such a column becomes
       JSONB and the check, which PostgreSQL has no function for, goes:
       JSONB takes valid JSON only. -->
  <xsl:key name="json-check" match="column_definition/column_constraints//check_clause[count(.//function_call) = 1 and count(.//column_ref) = 1 and translate(normalize-space(.//function_name), 'JSONVALID', 'jsonvalid') = 'json_valid' and .//column_ref//identifier[last()]/*/@name = ancestor::column_definition[1]/identifier/*/@name and not(.//*[self::T__AND or self::T__OR or self::T__NOT or self::T__EQ or self::T__NE or self::T__LT or self::T__GT or self::T__LE or self::T__GE or self::T__IS or self::T__PLUS or self::T__MINUS or self::T__CONCAT_OP or self::T__COMMA])]"
           use="concat(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '.',
                       ancestor::column_definition[1]/identifier/*/@name)"/>

  <!-- The same check written as one of the table (CONSTRAINT c CHECK
       (json_valid(column)), as a dump writes a check of its own or a user
       may), by table and the column it names: its column becomes JSONB as
       well, and the check goes. -->
  <xsl:key name="json-table-check" match="table_definition_list/table_definition[table_constraint/check_clause[count(.//function_call) = 1 and count(.//column_ref) = 1 and translate(normalize-space(.//function_name), 'JSONVALID', 'jsonvalid') = 'json_valid' and not(.//*[self::T__AND or self::T__OR or self::T__NOT or self::T__EQ or self::T__NE or self::T__LT or self::T__GT or self::T__LE or self::T__GE or self::T__IS or self::T__PLUS or self::T__MINUS or self::T__CONCAT_OP or self::T__COMMA])]]"
           use="concat(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '.',
                       table_constraint/check_clause//column_ref/name/identifier[last()]/*/@name)"/>

  <!-- The keys of the script's tables (a column's PRIMARY KEY or UNIQUE, a
       PRIMARY KEY or UNIQUE of the table), by table: the rows of an
       ON DUPLICATE KEY UPDATE meet one of them. -->
  <xsl:key name="table-keys" match="create_table_statement/table_definitions/table_definition_list/column_definition[column_constraints/column_primary_key or column_constraints/column_unique] | create_table_statement/table_definitions/table_definition_list/table_definition/table_constraint/*[self::primary_key or self::unique_key]"
           use="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>

  <!-- The session statements of the script, for the SQL_MODE in force at
       an INSERT. -->
  <xsl:key name="session-statements" match="session_statement" use="name(*[1])"/>

  <!-- The script's CREATE TABLEs by their table's name (its last part, as
       the server compares it: on the servers of the scripts,
       lower_case_table_names = 0, its case counts), and the changes of its
       database (its USEs, the client's \u, use and connect), by which a
       value's table is found by its whole name. Neither match has a
       condition: one there makes libxml2 walk every node of a long dump. -->
  <xsl:key name="table-create" match="create_table_statement" use="string(create_table_clause/name/identifier[last()]/*/@name)"/>
  <xsl:key name="database-change" match="session_statement/T__USE | meta_command/T__META_COMMAND" use="'change'"/>
  <!-- The database of a dump's header ("Database: "), as it writes it. -->
  <xsl:variable name="dump-database"
                select="normalize-space(substring-before(concat(substring-after(string((/SQL/T__SPACE | /SQL/script_statements/T__SPACE | /SQL/batch_lookups/T__SPACE)[contains(., 'Database: ')][1]), 'Database: '), '&#10;'), '&#10;'))"/>

  <!-- The forms of PostgreSQL's dumps that the grammar reads (a comment on
       a type, a domain, an index, a constraint or a schema, a drop of a type
       or a domain, ALTER TABLE IF EXISTS ... DROP CONSTRAINT IF EXISTS or
       ... DROP DEFAULT, a drop of an index by its name alone, a quoted call
       in a default, a quoted index method or sequence name) are converted
       from a PostgreSQL source only: the MySQL family's server refuses
       them all but MariaDB's own ALTER TABLE IF EXISTS, which these rules
       were never written for. Written back flagged, as they were before the
       grammar read them. -->
  <xsl:template match="script_statement[sql_statement[object_comment_statement or drop_type_statement or alter_table_drop_statement or drop_index_statement[T__IF][not(T__ON)] or *//function_name/T__QUOTED_IDENT[not(starts-with(., '`'))] or *//index_method/T__QUOTED_IDENT or *//sequence_option_word/T__QUOTED_IDENT]] | SQL/sql_statement[object_comment_statement or drop_type_statement or alter_table_drop_statement or drop_index_statement[T__IF][not(T__ON)] or .//function_name/T__QUOTED_IDENT[not(starts-with(., '`'))] or .//index_method/T__QUOTED_IDENT or .//sequence_option_word/T__QUOTED_IDENT]" priority="1.5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="a form of the dumps of PostgreSQL, converted from a PostgreSQL source only">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a form of the dumps of PostgreSQL, converted from a PostgreSQL source only: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A call of a stored function of the MySQL family, as the server writes
       it in a view's text (`f`(...), `db`.`f`(...)): no routine of the
       family is carried into PostgreSQL, so the statement is flagged with
       the names rather than written to fail there. -->
  <xsl:template match="script_statement[sql_statement[.//qualified_routine or .//function_name/T__QUOTED_IDENT[starts-with(., '`')]]]
                       | SQL/sql_statement[.//qualified_routine or .//function_name/T__QUOTED_IDENT[starts-with(., '`')]]" priority="1.6">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why">
      <xsl:text>it calls a stored function of the source (</xsl:text>
      <xsl:for-each select=".//function_name[qualified_routine or T__QUOTED_IDENT[starts-with(., '`')]]">
        <xsl:if test="position() &gt; 1">, </xsl:if>
        <xsl:value-of select="normalize-space(.)"/>
      </xsl:for-each>
      <xsl:text>), which is not carried into PostgreSQL</xsl:text>
    </xsl:variable>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A value of a view's text with its own collation ('y' collate
       utf8mb3_bin, as the server writes a string made under another
       client's character set; `t`.`c` collate utf8mb4_bin, a call's or a
       bracket's): PostgreSQL has none of the family's collations; a binary
       one compares as PostgreSQL's own text does, so the value arrives
       without it, and a view that names another is flagged. -->
  <xsl:template match="script_statement[sql_statement/create_view_statement//collate_expression[not(contains(translate(identifier, 'BIN', 'bin'), '_bin'))]]
                       | SQL/sql_statement[create_view_statement//collate_expression[not(contains(translate(identifier, 'BIN', 'bin'), '_bin'))]]" priority="1.5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('a value of the collation ', normalize-space((.//collate_expression[not(contains(translate(identifier, 'BIN', 'bin'), '_bin'))])[1]/identifier), ', which PostgreSQL has not')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>
  <xsl:template match="create_view_statement//collate_expression">
    <xsl:choose>
      <!-- A column of the view's query, as every other column reads. -->
      <xsl:when test="name"><column_ref><xsl:apply-templates select="name"/></column_ref></xsl:when>
      <xsl:otherwise><xsl:apply-templates select="T__COLLATE/preceding-sibling::node()"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- A binary string of a view's text (_binary'...', as the server writes
       one) is bytes: bytea's hex form of them, not a text. -->
  <xsl:template match="create_view_statement//string_literal[T__STRING[starts-with(translate(substring(., 1, 7), 'BINARY', 'binary'), '_binary')]]">
    <xsl:variable name="hex"><xsl:call-template name="source-text-hex"><xsl:with-param name="text" select="string(T__STRING/@value)"/></xsl:call-template></xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <T__STRING type="TOKEN" value="{concat('\x', $hex)}"/><T__CAST type="TOKEN">::</T__CAST><T__IDENT type="TOKEN">bytea</T__IDENT>
    </xsl:copy>
  </xsl:template>

  <!-- CREATE word name (options), PostgreSQL's CREATE COLLATION, is no
       statement of the MySQL family. -->
  <xsl:template match="script_statement[sql_statement/collation_statement] | SQL/sql_statement[collation_statement]" priority="1.5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="CREATE with options in parentheses, no statement of the MySQL family">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: CREATE with options in parentheses, no statement of the MySQL family: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A call of the form f(word FROM value) (EXTRACT's), which was no
       statement the grammar read before it read PostgreSQL's: flagged with
       the call. -->
  <xsl:template match="script_statement[sql_statement//extract_call] | SQL/sql_statement[.//extract_call]" priority="1.45">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('a call ', normalize-space(translate((.//extract_call)[1], '&#10;&#13;&#9;', '   ')), ', which this conversion does not map to PostgreSQL')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A value of its own collation inside an expression (c COLLATE x, as
       a view's query, a check or an index's expression may compare one):
       outside a view's text (whose collations the template above reads) PostgreSQL has none of the family's collations. The statement is flagged with the collation. -->
  <xsl:template match="script_statement[sql_statement//collate_expression[not(ancestor::create_view_statement)]] | SQL/sql_statement[.//collate_expression[not(ancestor::create_view_statement)]]" priority="1.45">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('a value of the collation ', normalize-space((.//collate_expression[not(ancestor::create_view_statement)])[1]/identifier), ', which PostgreSQL has not')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand (a select of
       "@*|node()" is a union evaluated, merged and sorted for every node). -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <!-- A long script is converted in batches of statements; the converter
       gives each batch, before its statements, copies of what the keys
       above find in the rest of the script (earlier index names, the
       CREATE TABLE of a table the batch fills). They are looked up, never
       written. -->
  <xsl:template match="batch_lookups"/>
  <!-- The converter's mark of a file of SQL (below) is never written. -->
  <xsl:template match="script_file"/>

  <!-- END is PostgreSQL's and SQLite's COMMIT; the MySQL family has no
       such statement: one of its scripts reads it only where a routine
       written without DELIMITER has broken apart, so it stays flagged, as
       the statements the grammar does not know are. -->
  <xsl:template match="script_statement[sql_statement/session_statement/*[1][self::T__END]]
                       | SQL/sql_statement[session_statement/*[1][self::T__END]]" priority="1">
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="END, which is no statement of the MySQL family">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: END, which is no statement of the MySQL family: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A ROLLBACK (or ABORT), a SAVEPOINT or a RELEASE of the source's own
       transactions: the BEGIN and COMMIT around them are dropped here, so
       dropped too they would let rows the source rolled back arrive. Each
       is written back flagged, by name, and the script waits for manual
       work. Above the note that drops the other session statements. -->
  <xsl:template match="script_statement[sql_statement/session_statement/*[1][self::T__ROLLBACK or self::T__ABORT or self::T__SAVEPOINT or self::T__RELEASE]]
                       | SQL/sql_statement[session_statement/*[1][self::T__ROLLBACK or self::T__ABORT or self::T__SAVEPOINT or self::T__RELEASE]]" priority="1">
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat(translate(normalize-space(.//session_statement/*[1]), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'),
                                            ' of the source', &quot;'&quot;, 's transaction, whose BEGIN and COMMIT the target does not run')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- The mysql client's \q (quit, exit) stops reading the script: the scanner gives it and all
       that follows it as one meta-command, with the commands of no argument
       before it on its line (\p \q), after which the client reads on. Flagged
       by its line, so that the statements the client never runs do not
       arrive and the run says so. -->
  <xsl:template match="meta_command[starts-with(normalize-space(.), '\q')
                                    or (starts-with(normalize-space(.), '\') and string-length(normalize-space(.)) &gt; 2
                                        and contains('enpstwW#-', substring(normalize-space(.), 2, 1)))
                                    or translate(substring-before(concat(normalize-space(.), ' '), ' '), 'QUITEX', 'quitex') = '\quit'
                                    or starts-with(translate(normalize-space(.), 'QUITEX', 'quitex'), '\ quit')
                                    or starts-with(translate(normalize-space(.), 'QUITEX', 'quitex'), '\ exit')]" priority="3">
    <!-- The lines after the quit's own, as the client counts lines, by
         their line feeds alone (a lone carriage return ends none): the
         line ends of its text but the last, where the text ends with one,
         which ends the script's last line and begins none. -->
    <xsl:variable name="ends" select="string-length(.) - string-length(translate(., '&#10;', ''))"/>
    <xsl:variable name="breaks" select="$ends - number(substring(., string-length(.)) = '&#10;')"/>
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('the client stops reading the script at its \q (quit, exit): the ', $breaks, ' line(s) after it, which the client never runs, are left out')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A command of the mysql client (\! and system run a shell line, \.
       and source another script, connect another server ...), which the
       client runs itself wherever the import reads it: written back
       flagged, so that the target's client never runs it. The reading of
       the script marks one taken by its name with "\ ", which goes here.
       A change of database (use without its delimiter, \u) is a USE and
       dropped as one: the run places the script's objects. -->
  <xsl:template match="meta_command[starts-with(normalize-space(.), '\')]" priority="2">
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <xsl:variable name="written" select="normalize-space(.)"/>
    <xsl:variable name="text">
      <xsl:choose>
        <xsl:when test="starts-with($written, '\ ')"><xsl:value-of select="substring($written, 3)"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$written"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <!-- A \u holding more of its line than its argument, other changes of
         database and a comment: the statements the client runs after its
         delimiter there, which the reading could not write it after, are
         flagged with it, never dropped in its note. -->
    <xsl:variable name="alone">
      <xsl:call-template name="database-change-alone">
        <xsl:with-param name="text" select="$text"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <!-- A \u of a database the script keeps apart sets the search_path
           to its schema, as its USE does. -->
      <xsl:when test="starts-with($text, '\u ') and $alone = 'yes' and schema_apart">
        <xsl:variable name="changed"><xsl:for-each select="T__META_COMMAND"><xsl:call-template name="changed-database"/></xsl:for-each></xsl:variable>
        <xsl:variable name="identifier"><identifier><T__IDENT name="{substring($changed, 2)}"/></identifier></xsl:variable>
        <T__SPACE type="TOKEN">
          <xsl:text>SET search_path TO </xsl:text>
          <xsl:call-template name="schema-of-database"><xsl:with-param name="identifier" select="exsl:node-set($identifier)/identifier"/></xsl:call-template>
          <xsl:text>;</xsl:text>
        </T__SPACE>
      </xsl:when>
      <xsl:when test="(starts-with($text, '\u ') and $alone = 'yes') or starts-with(translate($text, 'USE', 'use'), 'use ')">
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Session statement of the source dropped: ', $text, '&#10;')"/>
        </T__SPACE>
      </xsl:when>
      <xsl:otherwise>
        <statement_needs_work line="{$line}" object="a command of the mysql client, which the client runs on the importing machine">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a command of the mysql client, which the client runs on the importing machine: ', $text, '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A script that creates several databases (a mariadb-dump of a and
       b) keeps each apart, in a schema of its own of the database's name,
       unless /OSN places everything into one: its CREATE DATABASE creates
       the schema, and a USE of one of them sets the
       search_path to it, so that what follows lands there. The converter
       decides it for the whole script (plugin/ScriptPlacement), marks each
       such statement with a schema_apart element, which every batch of a
       long script holds, and names the tables each CREATE TABLE and
       REFERENCES gives no database with the one its USE chose, for the
       foreign keys added after the script's last statement. A USE of a
       database the script does not create is dropped as ever. -->
  <xsl:template match="schema_apart"/>
  <xsl:template match="script_statement[sql_statement/create_database_statement] | SQL/sql_statement[create_database_statement]" priority="2">
    <xsl:choose>
      <xsl:when test=".//create_database_statement/schema_apart">
        <T__SPACE type="TOKEN">
          <!-- Created afresh, as the script created its database: an
               import into a target that holds the schema already fails by
               its name, and never takes that schema for the script's. -->
          <xsl:text>CREATE SCHEMA </xsl:text>
          <xsl:if test=".//create_database_statement//T__IF"><xsl:text>IF NOT EXISTS </xsl:text></xsl:if>
          <xsl:call-template name="schema-of-database"><xsl:with-param name="identifier" select=".//create_database_statement/identifier"/></xsl:call-template>
          <xsl:text>;</xsl:text>
        </T__SPACE>
      </xsl:when>
      <xsl:otherwise>
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- 'yes' where a \u's text (blanks normalized) is its argument's word
       alone, or that followed by a comment or by another \u alone. -->
  <xsl:template name="database-change-alone">
    <xsl:param name="text"/>
    <xsl:variable name="rest" select="normalize-space(substring-after(substring-after($text, '\u '), ' '))"/>
    <xsl:choose>
      <xsl:when test="$rest = '' or starts-with($rest, '#') or $rest = '--' or starts-with($rest, '-- ')">yes</xsl:when>
      <xsl:when test="starts-with($rest, '\u ')">
        <xsl:call-template name="database-change-alone">
          <xsl:with-param name="text" select="$rest"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>no</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="script_statement[sql_statement/session_statement/*[1][self::T__USE]]
                       | SQL/sql_statement[session_statement/*[1][self::T__USE]]" priority="2">
    <xsl:variable name="identifier" select=".//session_statement/identifier"/>
    <xsl:choose>
      <xsl:when test=".//session_statement/schema_apart">
        <T__SPACE type="TOKEN">
          <xsl:text>SET search_path TO </xsl:text>
          <xsl:call-template name="schema-of-database"><xsl:with-param name="identifier" select="$identifier"/></xsl:call-template>
          <xsl:text>;</xsl:text>
        </T__SPACE>
      </xsl:when>
      <xsl:otherwise>
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The schema of a database's name, quoted for PostgreSQL: the name as
       the source reads it (backticks gone, a doubled one one), its double
       quotes doubled. -->
  <xsl:template name="schema-of-database">
    <xsl:param name="identifier"/>
    <xsl:variable name="written" select="normalize-space($identifier)"/>
    <xsl:variable name="name">
      <xsl:choose>
        <xsl:when test="string($identifier/*/@name) != ''"><xsl:value-of select="$identifier/*/@name"/></xsl:when>
        <xsl:when test="starts-with($written, '`')">
          <xsl:call-template name="replace">
            <xsl:with-param name="text" select="substring($written, 2, string-length($written) - 2)"/>
            <xsl:with-param name="from" select="'``'"/>
            <xsl:with-param name="to" select="'`'"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="translate($written, $upper, $lower)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:text>"</xsl:text>
    <xsl:call-template name="replace">
      <xsl:with-param name="text" select="$name"/>
      <xsl:with-param name="from" select="'&quot;'"/>
      <xsl:with-param name="to" select="'&quot;&quot;'"/>
    </xsl:call-template>
    <xsl:text>"</xsl:text>
  </xsl:template>

  <!-- The session settings of the source's dump (SET, USE, psql's
       meta-commands) mean nothing to the target: each is dropped, with a
       note that names it. -->
  <xsl:template match="script_statement[sql_statement/session_statement] | SQL/sql_statement[session_statement] | meta_command">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- CREATE DATABASE (or SCHEMA, its synonym) and DROP DATABASE of a
       MySQL-family dump are dropped with a note, as its USE is: the
       import's own database is the target, and a converted script never
       drops a database of the target. -->
  <xsl:template match="script_statement[sql_statement/create_database_statement or sql_statement/drop_database_statement or sql_statement/owner_statement] | SQL/sql_statement[create_database_statement or drop_database_statement or owner_statement]">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- GRANT and REVOKE name the source's users and roles, which the target
       does not hold: each is dropped with a note and a warning, so that the
       target's privileges are set by hand. -->
  <xsl:template match="script_statement[sql_statement/privilege_statement] | SQL/sql_statement[privilege_statement]">
    <privilege_dropped line="{number((.//*[@line])[1]/@line) + 1}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Privilege statement of the source dropped (set the privileges of the target by hand): ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </privilege_dropped>
  </xsl:template>

  <!-- A statement of a file of SQL (the converter marks its tree so, in
       every batch) that names a table with a database: the
       first stage took the database away where the table is one of the
       script's own, and the converter marks one it keeps apart (a script
       of several databases, schema_apart). Any other (DELETE FROM
       victim.marker, a key to it, a view or a query over it) would reach a
       schema of the target that the run does not place: written as a
       comment and flagged with its line and name. -->
  <xsl:template match="script_statement[/SQL/script_file][(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                                        or self::delete_statement or self::create_index_statement or self::create_table_like]
                                        /name[identifier[2]][not(schema_apart)]
                                        or (sql_statement | self::sql_statement)/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]
                                        /name[identifier[2]][not(schema_apart)]
                                        or (sql_statement | self::sql_statement)/*[self::create_table_statement or self::alter_table_statement]//references_clause
                                        /name[identifier[2]][not(schema_apart)]
                                        or (sql_statement | self::sql_statement)/create_view_statement//table_primary/name[identifier[2]][not(schema_apart)]]
                       | SQL/sql_statement[/SQL/script_file][(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                                        or self::delete_statement or self::create_index_statement or self::create_table_like]
                                        /name[identifier[2]][not(schema_apart)]
                                        or (sql_statement | self::sql_statement)/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]
                                        /name[identifier[2]][not(schema_apart)]
                                        or (sql_statement | self::sql_statement)/*[self::create_table_statement or self::alter_table_statement]//references_clause
                                        /name[identifier[2]][not(schema_apart)]
                                        or (sql_statement | self::sql_statement)/create_view_statement//table_primary/name[identifier[2]][not(schema_apart)]]
                       | delimited_global_sql_statement[/SQL/script_file][.//table_primary/name[identifier[2]][not(schema_apart)]]" priority="3">
    <xsl:variable name="foreign">
      <xsl:for-each select="(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                            or self::delete_statement or self::create_index_statement or self::create_table_like]/name
                            | (sql_statement | self::sql_statement)/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]/name
                            | (sql_statement | self::sql_statement)/*[self::create_table_statement or self::alter_table_statement]//references_clause/name
                            | (sql_statement | self::sql_statement)/create_view_statement//table_primary/name
                            | self::delimited_global_sql_statement//table_primary/name">
        <xsl:if test="identifier[2] and not(schema_apart)"><xsl:value-of select="concat(', ', normalize-space(.))"/></xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('it names a table of another database (', substring($foreign, 3), ')')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A MariaDB sequence is a PostgreSQL one: its options are read as words
       of a known list only and written in PostgreSQL's spelling, never as
       the source wrote them (NOCACHE and CACHE 0 are PostgreSQL's CACHE 1,
       NOMINVALUE NO MINVALUE, NOCYCLE NO CYCLE, the "=" of MariaDB's
       spelling goes). What PostgreSQL has no counterpart for goes with a
       note: a storage engine, and INCREMENT 0 (the server's
       auto_increment_increment, 1 unless set), which becomes 1. Any other
       word, or a type PostgreSQL's sequences do not take (an unsigned one,
       TINYINT), leaves the statement written back as a comment and flagged,
       so that the run reports it as needing manual work. -->
  <xsl:template match="script_statement[sql_statement/create_sequence_statement] | SQL/sql_statement[create_sequence_statement]">
    <xsl:variable name="statement" select=".//create_sequence_statement[1]"/>
    <xsl:variable name="words">
      <xsl:text> </xsl:text>
      <xsl:for-each select="$statement//sequence_word[not(sequence_comment)]">
        <xsl:variable name="word" select="translate(normalize-space(.), $lower, $upper)"/>
        <xsl:choose>
          <xsl:when test="$word = '-'">-</xsl:when>
          <xsl:otherwise><xsl:value-of select="concat($word, ' ')"/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:variable>
    <xsl:variable name="options">
      <xsl:call-template name="postgresql-sequence-options"><xsl:with-param name="rest" select="substring($words, 2)"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="contains($options, '?')">
        <sequence_needs_work line="{number((.//*[@line])[1]/@line) + 1}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Sequence not converted (an option has no counterpart in PostgreSQL), needs manual work: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </sequence_needs_work>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="notes" select="substring-after($options, '|')"/>
        <xsl:if test="$notes != ''">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Sequence options of the source without a counterpart in PostgreSQL:', $notes, '&#10;')"/>
          </T__SPACE>
        </xsl:if>
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="self::sql_statement">
                <xsl:copy>
                  <xsl:call-template name="postgresql-sequence">
                    <xsl:with-param name="statement" select="$statement"/>
                    <xsl:with-param name="options" select="substring-before(concat($options, '|'), '|')"/>
                  </xsl:call-template>
                </xsl:copy>
              </xsl:when>
              <xsl:when test="self::create_sequence_statement">
                <xsl:call-template name="postgresql-sequence">
                  <xsl:with-param name="statement" select="$statement"/>
                  <xsl:with-param name="options" select="substring-before(concat($options, '|'), '|')"/>
                </xsl:call-template>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:copy>
        <!-- The sequence's comment (the last one, as MariaDB keeps it) is a
             COMMENT ON SEQUENCE after it, in the form the parser gives
             one, which the names stage places as it places the sequence. -->
        <xsl:variable name="bare" select="boolean(self::sql_statement)"/>
        <xsl:for-each select="($statement//sequence_comment)[last()]">
          <xsl:if test="$bare"><T__SEMICOLON type="TOKEN">;</T__SEMICOLON></xsl:if>
          <T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE>
          <comment_statement>
            <T__COMMENT type="TOKEN">COMMENT ON </T__COMMENT><T__SEQUENCE type="TOKEN">SEQUENCE </T__SEQUENCE>
            <xsl:apply-templates select="$statement/name"/>
            <T__IS type="TOKEN"> IS </T__IS>
            <xsl:apply-templates select="string_literal"/>
          </comment_statement>
          <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
        </xsl:for-each>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="postgresql-sequence">
    <xsl:param name="statement"/>
    <xsl:param name="options"/>
    <create_sequence_statement>
      <xsl:apply-templates select="$statement/T__CREATE/preceding-sibling::node()"/>
      <T__CREATE type="TOKEN">CREATE</T__CREATE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__SEQUENCE type="TOKEN">SEQUENCE</T__SEQUENCE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <xsl:if test="$statement/T__IF">
        <T__IF type="TOKEN">IF NOT EXISTS</T__IF><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      </xsl:if>
      <xsl:apply-templates select="$statement/name"/>
      <T__IDENT type="TOKEN"><xsl:value-of select="$options"/></T__IDENT>
    </create_sequence_statement>
  </xsl:template>

  <!-- The PostgreSQL options of MariaDB's sequence option words ($rest:
       upper-cased, each followed by one blank, a minus sign joined to its
       number), each with a blank before it; after a "|" the notes of what
       went; a "?" where a word is not known. -->
  <xsl:template name="postgresql-sequence-options">
    <xsl:param name="rest"/>
    <xsl:param name="notes" select="''"/>
    <xsl:variable name="w1" select="substring-before($rest, ' ')"/>
    <xsl:variable name="r1" select="substring-after($rest, ' ')"/>
    <xsl:variable name="w2" select="substring-before($r1, ' ')"/>
    <xsl:variable name="r2" select="substring-after($r1, ' ')"/>
    <xsl:variable name="w3" select="substring-before($r2, ' ')"/>
    <xsl:variable name="r3" select="substring-after($r2, ' ')"/>
    <!-- The word after the option's name, past a BY, WITH or "=". -->
    <xsl:variable name="joined" select="$w2 = '=' or ($w1 = 'START' and $w2 = 'WITH') or ($w1 = 'INCREMENT' and $w2 = 'BY')"/>
    <xsl:variable name="value">
      <xsl:choose>
        <xsl:when test="$joined"><xsl:value-of select="$w3"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$w2"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="after">
      <xsl:choose>
        <xsl:when test="$joined"><xsl:value-of select="$r3"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$r2"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="number" select="string-length($value) &gt; number(starts-with($value, '-')) and translate(substring($value, 1 + starts-with($value, '-')), '0123456789', '') = ''"/>
    <xsl:variable name="zero" select="$number and translate($value, '-0', '') = ''"/>
    <xsl:variable name="option">
      <xsl:choose>
        <xsl:when test="$rest = ''"/>
        <xsl:when test="$w1 = 'START' and $number"><xsl:value-of select="concat(' START WITH ', $value)"/></xsl:when>
        <xsl:when test="$w1 = 'INCREMENT' and $zero"> INCREMENT BY 1</xsl:when>
        <xsl:when test="$w1 = 'INCREMENT' and $number"><xsl:value-of select="concat(' INCREMENT BY ', $value)"/></xsl:when>
        <xsl:when test="($w1 = 'MINVALUE' or $w1 = 'MAXVALUE') and $number"><xsl:value-of select="concat(' ', $w1, ' ', $value)"/></xsl:when>
        <xsl:when test="$w1 = 'CACHE' and $number and not(starts-with($value, '-')) and number($value) &lt;= 1"> CACHE 1</xsl:when>
        <xsl:when test="$w1 = 'CACHE' and $number and not(starts-with($value, '-'))"><xsl:value-of select="concat(' CACHE ', $value)"/></xsl:when>
        <xsl:when test="$w1 = 'NOCACHE'"> CACHE 1</xsl:when>
        <xsl:when test="$w1 = 'NOMINVALUE' or ($w1 = 'NO' and $w2 = 'MINVALUE')"> NO MINVALUE</xsl:when>
        <xsl:when test="$w1 = 'NOMAXVALUE' or ($w1 = 'NO' and $w2 = 'MAXVALUE')"> NO MAXVALUE</xsl:when>
        <xsl:when test="$w1 = 'NOCYCLE' or ($w1 = 'NO' and $w2 = 'CYCLE')"> NO CYCLE</xsl:when>
        <xsl:when test="$w1 = 'CYCLE'"> CYCLE</xsl:when>
        <xsl:when test="$w1 = 'AS' and ($w2 = 'SMALLINT' or $w2 = 'BIGINT')"><xsl:value-of select="concat(' AS ', $w2)"/></xsl:when>
        <xsl:when test="$w1 = 'AS' and ($w2 = 'INT' or $w2 = 'INTEGER')"> AS INTEGER</xsl:when>
        <xsl:when test="$w1 = 'ENGINE' and translate($value, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_', '') = '' and $value != ''"/>
        <xsl:otherwise>?</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="note">
      <xsl:choose>
        <xsl:when test="$w1 = 'INCREMENT' and $zero"> INCREMENT 0 (by the server's auto_increment_increment) became INCREMENT BY 1;</xsl:when>
        <xsl:when test="$w1 = 'ENGINE' and $option = ''"><xsl:value-of select="concat(' ENGINE=', $value, ' dropped (a sequence has no storage engine);')"/></xsl:when>
      </xsl:choose>
    </xsl:variable>
    <!-- Where the option's words end. -->
    <xsl:variable name="next">
      <xsl:choose>
        <xsl:when test="$w1 = 'START' or $w1 = 'INCREMENT' or $w1 = 'MINVALUE' or $w1 = 'MAXVALUE' or $w1 = 'CACHE' or $w1 = 'ENGINE'"><xsl:value-of select="$after"/></xsl:when>
        <xsl:when test="$w1 = 'NO' or $w1 = 'AS'"><xsl:value-of select="$r2"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$r1"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$rest = ''">
        <xsl:if test="$notes != ''"><xsl:value-of select="concat('|', $notes)"/></xsl:if>
      </xsl:when>
      <xsl:when test="$option = '?'">?</xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$option"/>
        <xsl:call-template name="postgresql-sequence-options">
          <xsl:with-param name="rest" select="$next"/>
          <xsl:with-param name="notes" select="concat($notes, $note)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- An index name that an index before it in the script already took
       gets its table's name in front, so that both can stand in one
       schema; a name so made that an index of the script holds as its own,
       or that an index of the same table took before, gets a number after
       it (_2, _3, ...). CREATE INDEX IF NOT EXISTS of a name its table
       already has takes that index's name, so that it stays the no-op the
       source made of it. -->
  <xsl:template name="index-name">
    <xsl:param name="identifier"/>
    <xsl:param name="table"/>
    <xsl:variable name="name" select="string($identifier/*/@name)"/>
    <xsl:variable name="all" select="key('index-name', $name)"/>
    <xsl:choose>
      <xsl:when test="generate-id($all[1]) = generate-id($identifier)">
        <xsl:for-each select="$identifier"><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:for-each>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="tableName" select="string($table/identifier[last()]/*/@name)"/>
        <xsl:variable name="at">
          <xsl:for-each select="$all">
            <xsl:if test="generate-id() = generate-id($identifier)"><xsl:value-of select="position()"/></xsl:if>
          </xsl:for-each>
        </xsl:variable>
        <!-- The earlier indexes of this name on this table, past the
             first of the script (which kept the name), that each took a
             name of their own. -->
        <xsl:variable name="same" select="$all[position() &gt; 1 and position() &lt; $at]
            [ancestor::create_table_statement[1]/create_table_clause/name/identifier[last()]/*/@name = $tableName
             or ancestor::create_index_statement[1]/name/identifier[last()]/*/@name = $tableName]
            [not(ancestor::create_index_clause[1]/T__IF)]"/>
        <xsl:variable name="firstHere" select="$all[1]
            [ancestor::create_table_statement[1]/create_table_clause/name/identifier[last()]/*/@name = $tableName
             or ancestor::create_index_statement[1]/name/identifier[last()]/*/@name = $tableName]"/>
        <xsl:variable name="reuse" select="boolean($identifier/ancestor::create_index_clause[1]/T__IF) and ($same or $firstHere)"/>
        <xsl:choose>
          <xsl:when test="$reuse and not($same)">
            <xsl:for-each select="$identifier"><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:for-each>
          </xsl:when>
          <xsl:otherwise>
            <xsl:variable name="unique">
              <xsl:call-template name="free-index-name">
                <xsl:with-param name="base" select="concat($tableName, '_', $name)"/>
                <xsl:with-param name="skip" select="count($same) - number($reuse)"/>
              </xsl:call-template>
            </xsl:variable>
            <identifier><T__QUOTED_IDENT type="TOKEN" name="{$unique}"><xsl:value-of select="$unique"/></T__QUOTED_IDENT></identifier>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The name after the first $skip of BASE, BASE_2, BASE_3, ... that no
       index of the script holds as its own. -->
  <xsl:template name="free-index-name">
    <xsl:param name="base"/>
    <xsl:param name="skip"/>
    <xsl:param name="n" select="1"/>
    <xsl:variable name="candidate">
      <xsl:value-of select="$base"/>
      <xsl:if test="$n &gt; 1"><xsl:value-of select="concat('_', $n)"/></xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="key('index-name', string($candidate)) or $skip &gt; 0">
        <xsl:call-template name="free-index-name">
          <xsl:with-param name="base" select="$base"/>
          <xsl:with-param name="skip" select="$skip - number(not(key('index-name', string($candidate))))"/>
          <xsl:with-param name="n" select="$n + 1"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$candidate"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- CREATE FULLTEXT INDEX is the FULLTEXT key of a CREATE TABLE made
       apart (as a live source's indexes are written): the same GIN over
       the words of its columns, with the same warning. An index of another
       kind (SPATIAL) has no PostgreSQL form among the built-in ones: it is
       written back for manual work rather than made a B-tree. -->
  <xsl:template match="create_index_statement[translate(normalize-space(create_index_clause/T__IDENT), 'FULLTEXT', 'fulltext') = 'fulltext']">
    <create_index_statement>
      <T__CREATE type="TOKEN">CREATE INDEX </T__CREATE>
      <xsl:apply-templates select="create_index_clause/name/identifier[last()]"/>
      <T__ON type="TOKEN"> ON </T__ON>
      <xsl:apply-templates select="name"/>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <fulltext_index line="{number((.//*[@line])[1]/@line) + 1}">
        <T__USING type="TOKEN">USING gin (to_tsvector('simple', </T__USING>
        <xsl:for-each select="index_column_list//index_column">
          <xsl:if test="position() &gt; 1"><T__CONCAT_OP type="TOKEN"> || ' ' || </T__CONCAT_OP></xsl:if>
          <T__IDENT type="TOKEN">coalesce(</T__IDENT>
          <xsl:apply-templates select="*[not(self::T__SPACE or self::T__ASC or self::T__DESC)]"/>
          <T__IDENT type="TOKEN">::text, '')</T__IDENT>
        </xsl:for-each>
        <T__RIGHT_BRACKET type="TOKEN">))</T__RIGHT_BRACKET>
      </fulltext_index>
    </create_index_statement>
  </xsl:template>
  <xsl:template match="script_statement[sql_statement/create_index_statement/create_index_clause/T__IDENT]
                       | SQL/sql_statement[create_index_statement/create_index_clause/T__IDENT]" priority="2">
    <xsl:variable name="kind" select="translate(normalize-space(.//create_index_clause[1]/T__IDENT), $lower, $upper)"/>
    <xsl:choose>
      <xsl:when test="$kind = 'FULLTEXT'"><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <xsl:variable name="why" select="concat('a ', $kind, ' index, which PostgreSQL has no built-in form of')"/>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="create_index_clause/name/identifier[last()]">
    <xsl:call-template name="index-name">
      <xsl:with-param name="identifier" select="."/>
      <xsl:with-param name="table" select="ancestor::create_index_statement/name"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The PostgreSQL type of a column's data type. -->
  <xsl:template name="target-type">
    <xsl:param name="type"/>
    <xsl:variable name="all" select="translate(normalize-space(concat($type/type_words, ' ', $type/type_tail)), $upper, $lower)"/>
    <xsl:variable name="words" select="translate(normalize-space($type/type_words), $upper, $lower)"/>
    <!-- The first word, as a string: a variable with content is a tree
         fragment, which each of the comparisons below would read into a
         new string again. -->
    <xsl:variable name="base" select="substring-before(concat($words, ' '), ' ')"/>
    <xsl:variable name="unsigned" select="contains(concat(' ', $all, ' '), ' unsigned ')"/>
    <xsl:variable name="params" select="translate(normalize-space($type/type_parameters), ' ', '')"/>
    <xsl:choose>
      <xsl:when test="$base = 'tinyint' and $params = '(1)'">BOOLEAN</xsl:when>
      <!-- The types of most columns first (a type is some forty tests
           down this list otherwise): none of these is a type that a test
           below would take before them. -->
      <xsl:when test="($base = 'int' or $base = 'integer') and $unsigned">BIGINT</xsl:when>
      <xsl:when test="$base = 'int' or $base = 'integer'">INTEGER</xsl:when>
      <xsl:when test="$base = 'bigint' and $unsigned">NUMERIC(20)</xsl:when>
      <xsl:when test="$base = 'bigint'">BIGINT</xsl:when>
      <xsl:when test="$base = 'varchar' or $words = 'character varying' or $base = 'nvarchar' or $words = 'national varchar'
                      or $words = 'national character varying' or $words = 'national char varying' or $words = 'nchar varchar'
                      or $words = 'char varying' or $base = 'varchar2'">
        <xsl:value-of select="concat('VARCHAR', $params)"/>
      </xsl:when>
      <xsl:when test="$base = 'tinytext' or $base = 'text' or $base = 'mediumtext' or $base = 'longtext' or $base = 'set'">TEXT</xsl:when>
      <xsl:when test="$base = 'json'">JSONB</xsl:when>
      <xsl:when test="$base = 'date'">DATE</xsl:when>
      <xsl:when test="$base = 'datetime' or $base = 'timestamp'">
        <xsl:choose>
          <xsl:when test="$params != ''"><xsl:value-of select="concat('TIMESTAMP', $params)"/></xsl:when>
          <xsl:otherwise>TIMESTAMP(0)</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$base = 'decimal' or $base = 'numeric' or $base = 'dec' or $base = 'fixed'">
        <xsl:choose>
          <xsl:when test="$params != ''"><xsl:value-of select="concat('NUMERIC', $params)"/></xsl:when>
          <xsl:otherwise>NUMERIC(10,0)</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$base = 'double' or $base = 'real'">DOUBLE PRECISION</xsl:when>
      <xsl:when test="$base = 'bool' or $base = 'boolean'">BOOLEAN</xsl:when>
      <xsl:when test="$base = 'bit' and ($params = '' or $params = '(1)')">BOOLEAN</xsl:when>
      <xsl:when test="$base = 'tinyint' or $base = 'int1'">SMALLINT</xsl:when>
      <xsl:when test="$base = 'bit'"><xsl:value-of select="concat('BIT', $params)"/></xsl:when>
      <xsl:when test="$base = 'int2'">SMALLINT</xsl:when>
      <xsl:when test="$base = 'int3' or $base = 'middleint' or ($base = 'int4' and not($unsigned))">INTEGER</xsl:when>
      <xsl:when test="$base = 'int4' or ($base = 'int8' and not($unsigned))">BIGINT</xsl:when>
      <xsl:when test="$base = 'int8'">NUMERIC(20)</xsl:when>
      <!-- SERIAL is BIGINT UNSIGNED NOT NULL AUTO_INCREMENT UNIQUE. -->
      <xsl:when test="$base = 'serial'">BIGINT GENERATED BY DEFAULT AS IDENTITY UNIQUE</xsl:when>
      <xsl:when test="$base = 'float4'">REAL</xsl:when>
      <xsl:when test="$base = 'float8'">DOUBLE PRECISION</xsl:when>
      <xsl:when test="$words = 'long varbinary'">BYTEA</xsl:when>
      <xsl:when test="$base = 'long'">TEXT</xsl:when>
      <xsl:when test="$base = 'uuid'">UUID</xsl:when>
      <xsl:when test="$base = 'inet4' or $base = 'inet6'">INET</xsl:when>
      <xsl:when test="$base = 'smallint' and $unsigned">INTEGER</xsl:when>
      <xsl:when test="$base = 'smallint'">SMALLINT</xsl:when>
      <xsl:when test="$base = 'mediumint'">INTEGER</xsl:when>
      <xsl:when test="$base = 'float'">REAL</xsl:when>
      <xsl:when test="$base = 'char' or $base = 'character' or $base = 'nchar' or $words = 'national char' or $words = 'national character'">
        <xsl:choose>
          <xsl:when test="$params != ''"><xsl:value-of select="concat('CHAR', $params)"/></xsl:when>
          <xsl:otherwise>CHAR(1)</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="contains($base, 'blob') or $base = 'binary' or $base = 'varbinary'">BYTEA</xsl:when>
      <xsl:when test="$base = 'time'">
        <xsl:choose>
          <xsl:when test="$params != ''"><xsl:value-of select="concat('TIME', $params)"/></xsl:when>
          <xsl:otherwise>TIME(0)</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$base = 'year'">SMALLINT</xsl:when>
      <!-- A POINT is PostgreSQL's point; the other spatial types have no
           built-in counterpart (PostGIS's geometry is an extension) and
           become the text of their values' WKT, which the export reads
           with ST_AsText. -->
      <xsl:when test="$base = 'point'">POINT</xsl:when>
      <xsl:when test="$base = 'geometry' or $base = 'linestring' or $base = 'polygon' or $base = 'multipoint' or $base = 'multilinestring'
                      or $base = 'multipolygon' or $base = 'geometrycollection' or $base = 'geomcollection'">TEXT</xsl:when>
      <xsl:when test="$base = 'enum'">
        <xsl:variable name="longest">
          <xsl:for-each select="$type/type_parameters//T__STRING">
            <xsl:sort select="string-length(@value)" data-type="number" order="descending"/>
            <xsl:if test="position() = 1"><xsl:value-of select="string-length(@value)"/></xsl:if>
          </xsl:for-each>
        </xsl:variable>
        <xsl:value-of select="concat('VARCHAR(', $longest, ')')"/>
      </xsl:when>
      <!-- "?": no row of the table; no mapped type starts with it. -->
      <xsl:otherwise><xsl:value-of select="concat('?', translate(normalize-space($type), $lower, $upper))"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The PostgreSQL type of a column definition: its data type's, but for
       what the rest of the definition decides. A LONGTEXT with the check
       json_valid (MariaDB's JSON) is JSONB. A BIGINT UNSIGNED
       AUTO_INCREMENT key is BIGINT, whose identity numbers it, where the
       table's AUTO_INCREMENT = n shows that no key reached 2^63 (9223372036854775808);
       where one did, it is NUMERIC(20), which holds it, without an identity. -->
  <xsl:template name="column-type">
    <xsl:param name="column"/>
    <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column/data_type"/></xsl:call-template></xsl:variable>
    <xsl:variable name="table" select="string($column/ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>
    <xsl:choose>
      <xsl:when test="$type = 'TEXT' and contains(translate(normalize-space($column/data_type/type_words), $upper, $lower), 'text')
                      and (key('json-check', concat($table, '.', $column/identifier/*/@name))
                           or key('json-table-check', concat($table, '.', $column/identifier/*/@name)))">JSONB</xsl:when>
      <xsl:when test="$type = 'NUMERIC(20)' and $column/column_constraints//auto_increment">
        <xsl:variable name="next" select="normalize-space($column/ancestor::create_table_statement/table_options/descendant::table_option
                                          [translate(normalize-space(table_option_key), $lower, $upper) = 'AUTO_INCREMENT']/table_option_value/T__NUMBER)"/>
        <xsl:choose>
          <xsl:when test="$next = '' or (translate($next, '0123456789', '') = '' and (string-length($next) &lt; 19 or (string-length($next) = 19
                          and (number(substring($next, 1, 9)) &lt; 922337203
                               or (number(substring($next, 1, 9)) = 922337203 and number(substring($next, 10)) &lt;= 6854775807)))))">BIGINT</xsl:when>
          <xsl:otherwise><xsl:value-of select="$type"/></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$type"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A type the table above does not know stays as written, flagged on its
       column with its line: the converter warns of each one. So is a
       spatial type that becomes text. -->
  <xsl:template match="column_definition/data_type">
    <xsl:variable name="type"><xsl:call-template name="column-type"><xsl:with-param name="column" select=".."/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <xsl:when test="starts-with($type, '?')">
        <data_type><T__IDENT type="TOKEN"><xsl:value-of select="substring($type, 2)"/></T__IDENT></data_type>
        <unmapped_type line="{number((.//*[@line])[1]/@line) + 1}">
          <T__SPACE type="TOKEN"><xsl:value-of select="concat(' /* the type ', translate(substring($type, 2), '*/', '  '), ' has no mapping for PostgreSQL: kept as written */')"/></T__SPACE>
        </unmapped_type>
      </xsl:when>
      <xsl:otherwise>
        <data_type><T__IDENT type="TOKEN"><xsl:value-of select="$type"/></T__IDENT></data_type>
        <xsl:variable name="words" select="translate(normalize-space(type_words), $upper, $lower)"/>
        <xsl:if test="$type = 'TEXT' and ($words = 'geometry' or $words = 'linestring' or $words = 'polygon' or $words = 'multipoint' or $words = 'multilinestring'
                      or $words = 'multipolygon' or $words = 'geometrycollection' or $words = 'geomcollection')">
          <spatial_text line="{number((.//*[@line])[1]/@line) + 1}">
            <T__SPACE type="TOKEN"><xsl:value-of select="concat(' /* ', translate($words, $lower, $upper), ' becomes the text of its values in WKT */')"/></T__SPACE>
          </spatial_text>
        </xsl:if>
        <!-- SERIAL's BIGINT UNSIGNED becomes BIGINT, whose identity numbers
             it: the converter warns of the range and the sign it loses. -->
        <xsl:if test="$words = 'serial'">
          <serial_range line="{number((.//*[@line])[1]/@line) + 1}">
            <T__SPACE type="TOKEN"> /* SERIAL is BIGINT UNSIGNED: keys above 9223372036854775807 cannot be held, negative ones are taken */</T__SPACE>
          </serial_range>
        </xsl:if>
        <xsl:if test="translate(normalize-space(type_words), $upper, $lower) = 'enum' and type_parameters//T__STRING">
          <xsl:call-template name="enum-check"/>
        </xsl:if>
        <xsl:if test="translate(normalize-space(type_words), $upper, $lower) = 'set' and type_parameters//T__STRING">
          <xsl:call-template name="set-check"/>
        </xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- An ENUM column keeps its list of values as a CHECK on the column:
       a VARCHAR alone would take any text. The column's name is a copy of
       its identifier, which the Names stage renames as it renames the
       column. -->
  <xsl:template name="enum-check">
    <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
    <check_clause>
      <T__CHECK type="TOKEN">CHECK</T__CHECK><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <enum_check><xsl:copy-of select="../identifier"/></enum_check>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__IN type="TOKEN">IN</T__IN>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:for-each select="type_parameters//T__STRING">
        <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
        <xsl:copy-of select="."/>
      </xsl:for-each>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </check_clause>
  </xsl:template>

  <!-- A SET column keeps its members as a CHECK on the column: each of the
       comma-separated words of a value is one of them (the empty set is
       the empty text, whose list is empty). -->
  <xsl:template name="set-check">
    <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
    <check_clause>
      <T__CHECK type="TOKEN">CHECK</T__CHECK><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <T__IDENT type="TOKEN">string_to_array</T__IDENT><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <enum_check><xsl:copy-of select="../identifier"/></enum_check>
      <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__STRING type="TOKEN" value=",">','</T__STRING><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__IDENT type="TOKEN">&lt;@</T__IDENT>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__ARRAY type="TOKEN">ARRAY</T__ARRAY><T__LEFT_SQUARE type="TOKEN">[</T__LEFT_SQUARE>
      <xsl:for-each select="type_parameters//T__STRING">
        <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
        <xsl:copy-of select="."/>
      </xsl:for-each>
      <T__RIGHT_SQUARE type="TOKEN">]</T__RIGHT_SQUARE><T__CAST type="TOKEN">::</T__CAST><T__IDENT type="TOKEN">text[]</T__IDENT>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </check_clause>
  </xsl:template>

  <!-- The identity starts where the table's AUTO_INCREMENT stands: the
       copied rows keep their keys, and a new row must not take one of them. -->
  <xsl:template match="auto_increment">
    <xsl:variable name="type">
      <xsl:call-template name="column-type"><xsl:with-param name="column" select="ancestor::column_definition[1]"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <!-- A BIGINT UNSIGNED key is NUMERIC(20), the one type its upper half
           fits, and PostgreSQL's identity is of SMALLINT, INTEGER or BIGINT
           only: the column keeps every value and no numbering, and the
           converter warns that new rows need their key given. -->
      <xsl:when test="starts-with($type, 'NUMERIC')">
        <identity_dropped line="{number((ancestor::column_definition[1]//*[@line])[1]/@line) + 1}">
          <T__SPACE type="TOKEN"> /* AUTO_INCREMENT dropped: PostgreSQL has no identity of NUMERIC(20) */</T__SPACE>
        </identity_dropped>
      </xsl:when>
      <!-- A BIGINT UNSIGNED key that became BIGINT: the converter warns
           that keys beyond BIGINT's range cannot be held there. -->
      <xsl:when test="$type = 'BIGINT' and contains(concat(' ', translate(normalize-space(concat(ancestor::column_definition[1]/data_type/type_words, ' ',
                      ancestor::column_definition[1]/data_type/type_tail)), $upper, $lower), ' '), ' unsigned ')">
        <xsl:call-template name="identity-clause"/>
        <identity_range line="{number((ancestor::column_definition[1]//*[@line])[1]/@line) + 1}">
          <T__SPACE type="TOKEN"> /* BIGINT UNSIGNED AUTO_INCREMENT: keys above 9223372036854775807 cannot be held */</T__SPACE>
        </identity_range>
      </xsl:when>
      <xsl:otherwise><xsl:call-template name="identity-clause"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="identity-clause">
    <xsl:variable name="next" select="normalize-space(ancestor::create_table_statement/table_options/descendant::table_option
                                      [translate(normalize-space(table_option_key), $lower, $upper) = 'AUTO_INCREMENT']/table_option_value/T__NUMBER)"/>
    <identity_clause>
      <T__GENERATED type="TOKEN">GENERATED BY DEFAULT AS IDENTITY</T__GENERATED>
      <xsl:if test="$next != '' and translate($next, '0123456789', '') = ''">
        <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__START type="TOKEN"><xsl:value-of select="concat('(START WITH ', $next, ')')"/></T__START>
      </xsl:if>
    </identity_clause>
  </xsl:template>

  <!-- A number inserted into a column of the script that becomes BOOLEAN:
       0 is false, any other number true. The column is the one at the
       value's place in the INSERT's column list, or without a list in its
       table's CREATE TABLE. -->
  <xsl:template match="insert_row/expression_list/expression[number_literal]">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <!-- The script's CREATE TABLE of the INSERT's table, by its whole name. -->
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="create" select="key('table-create', $table)[generate-id() = $tableId]"/>
    <xsl:variable name="column" select="$create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                        | $create[$listed]/table_definitions/table_definition_list/column_definition
                                          [translate(identifier/*/@name, $upper, $lower) = translate($listed/*/@name, $upper, $lower)]"/>
    <xsl:variable name="type">
      <xsl:if test="$column"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="numbered">
      <xsl:if test="$column[1]/column_constraints//auto_increment and number(number_literal) = 0 and not(*[not(self::number_literal or self::T__SPACE)])">
        <xsl:call-template name="zero-numbers"><xsl:with-param name="insert" select="$insert"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$numbered = 'yes'"><expression><T__DEFAULT type="TOKEN">DEFAULT</T__DEFAULT></expression></xsl:when>
      <xsl:when test="$type = 'BYTEA'"><xsl:call-template name="value-bytes"/></xsl:when>
      <xsl:when test="starts-with($type, 'BIT(')">
        <xsl:call-template name="bit-value"><xsl:with-param name="literal" select="number_literal"/><xsl:with-param name="type" select="$type"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$type = 'BOOLEAN' and number(number_literal) = 0"><boolean_literal><T__FALSE type="TOKEN">false</T__FALSE></boolean_literal></xsl:when>
      <xsl:when test="$type = 'BOOLEAN'"><boolean_literal><T__TRUE type="TOKEN">true</T__TRUE></boolean_literal></xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A number behind one or more signs, as mysqldump writes one (-1), or
       a script - -1: minuses, one number and nothing else. Into a column
       that becomes BOOLEAN it is true unless the number is 0 (the server
       reads every number but 0 as true), which PostgreSQL takes where it
       refuses the integer. -->
  <xsl:template match="insert_row/expression_list/expression[T__MINUS and count(.//number_literal) = 1
                       and not(.//*[not(self::expression or self::T__MINUS or self::T__SPACE or self::number_literal or self::T__NUMBER)])]">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <!-- The script's CREATE TABLE of the INSERT's table, by its whole name. -->
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="create" select="key('table-create', $table)[generate-id() = $tableId]"/>
    <xsl:variable name="column" select="$create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                        | $create[$listed]/table_definitions/table_definition_list/column_definition
                                          [translate(identifier/*/@name, $upper, $lower) = translate($listed/*/@name, $upper, $lower)]"/>
    <xsl:variable name="type">
      <xsl:if test="$column"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$type = 'BYTEA'"><xsl:call-template name="value-bytes"/></xsl:when>
      <xsl:when test="$type = 'BOOLEAN' and number(.//number_literal) = 0"><boolean_literal><T__FALSE type="TOKEN">false</T__FALSE></boolean_literal></xsl:when>
      <xsl:when test="$type = 'BOOLEAN'"><boolean_literal><T__TRUE type="TOKEN">true</T__TRUE></boolean_literal></xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A text inserted into a column that becomes BYTEA: the server keeps
       the bytes of its text (UTF-8 here), where PostgreSQL would read the
       text in bytea's escape form (a backslash starts an escape), so it
       goes in as those bytes. Only tables with such a column are looked
       at. -->
  <xsl:template match="insert_row/expression_list/expression[literal/string_literal and not(*[not(self::literal or self::T__SPACE)])]
                       [key('bytes-column', string(ancestor::insert_statement/name/identifier[last()]/*/@name))
                        or key('bits-dates-column', string(ancestor::insert_statement/name/identifier[last()]/*/@name))]">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <!-- The script's CREATE TABLE of the INSERT's table, by its whole name. -->
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="create" select="key('table-create', $table)[generate-id() = $tableId]"/>
    <xsl:variable name="column" select="$create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                        | $create[$listed]/table_definitions/table_definition_list/column_definition
                                          [translate(identifier/*/@name, $upper, $lower) = translate($listed/*/@name, $upper, $lower)]"/>
    <xsl:variable name="type">
      <xsl:if test="$column"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="value" select="string(literal/string_literal//@value)"/>
    <!-- The byte 0x10 stands in the tree as the data-link escape's marker,
         a word no source text spells: it is the byte again, by its control
         picture as the other control bytes, before the value is read as
         bytes or bits, so that the marker's letters never become data. -->
    <xsl:variable name="text" select="translate(str:replace($value, 'MORVANE_DATA_LINK_ESCAPE_REPLACER', '&#x2410;'),
                                                '&#9;&#10;&#13;', '&#x2409;&#x240A;&#x240D;')"/>
    <!-- The text's own letters where a word stands for one (a value that
         spells the markers' beginning, 'MORVANE_'): bits are read from them,
         never from the word. -->
    <xsl:variable name="lettered"><xsl:call-template name="source-letters"><xsl:with-param name="text" select="$text"/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <!-- A value holding a NUL (MySQL's \0, as a dump without hexadecimal
           blobs writes a BLOB's zero bytes), which no text holds: its bytes
           in bytea's hex form. -->
      <xsl:when test="$type = 'BYTEA' and contains($text, '&#x2400;')">
        <xsl:variable name="hex"><xsl:call-template name="source-text-hex"><xsl:with-param name="text" select="$text"/></xsl:call-template></xsl:variable>
        <xsl:copy>
          <xsl:apply-templates select="@*|T__SPACE"/>
          <T__STRING type="TOKEN" value="{concat('\x', $hex)}"/><T__CAST type="TOKEN">::</T__CAST><T__IDENT type="TOKEN">bytea</T__IDENT>
        </xsl:copy>
      </xsl:when>
      <xsl:when test="$type = 'BYTEA'"><xsl:call-template name="value-bytes"/></xsl:when>
      <!-- A BIT value as a dump without hexadecimal blobs writes it: the
           text of its bytes ('\0', '\x01' as the byte itself, _binary
           '\0'), bytes below 0x80 each (a control byte as the tree holds
           it, its control picture). -->
      <xsl:when test="($type = 'BOOLEAN' or starts-with($type, 'BIT('))
                      and substring-before(concat(translate(normalize-space($column[1]/data_type/type_words), $upper, $lower), ' '), ' ') = 'bit'
                      and translate($lettered, $text-bytes, '') = ''">
        <xsl:variable name="bits"><xsl:call-template name="text-bits"><xsl:with-param name="text" select="string($lettered)"/></xsl:call-template></xsl:variable>
        <xsl:copy>
          <xsl:apply-templates select="@*|T__SPACE"/>
          <xsl:call-template name="bit-value">
            <xsl:with-param name="bits"><xsl:call-template name="without-leading-zeros"><xsl:with-param name="bits" select="string($bits)"/></xsl:call-template></xsl:with-param>
            <xsl:with-param name="type" select="$type"/>
          </xsl:call-template>
        </xsl:copy>
      </xsl:when>
      <!-- A zero date (0000-00-00, or a zero month or day), which the
           MySQL family keeps and PostgreSQL has no value for, is NULL with
           a warning, as the rows of a live source are loaded; where the
           column is NOT NULL it stays, and the INSERT, which PostgreSQL
           refuses, needs manual work. -->
      <xsl:when test="($type = 'DATE' or starts-with($type, 'TIMESTAMP')) and translate(substring($value, 1, 10), '0123456789', 'dddddddddd') = 'dddd-dd-dd'
                      and (substring($value, 1, 4) = '0000' or substring($value, 6, 2) = '00' or substring($value, 9, 2) = '00')">
        <xsl:variable name="line" select="number(($insert//*[@line])[1]/@line) + 1"/>
        <xsl:choose>
          <xsl:when test="$column[1]/column_constraints//*[self::T__NOT]">
            <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
            <zero_date_not_null line="{$line}" object="{$column[1]/identifier/*/@name}"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:copy>
              <xsl:apply-templates select="@*|T__SPACE"/>
              <literal><T__NULL type="TOKEN">NULL</T__NULL></literal>
            </xsl:copy>
            <zero_date_value line="{$line}" object="{$column[1]/identifier/*/@name}"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The bytes below 0x80 as a text value holds them, each at the place
       of its value plus one: a control byte as its control picture. -->
  <xsl:variable name="text-bytes"
                select="concat('&#x2400;&#x2401;&#x2402;&#x2403;&#x2404;&#x2405;&#x2406;&#x2407;&#x2408;&#x2409;&#x240A;&#x240B;&#x240C;&#x240D;&#x240E;&#x240F;',
                               '&#x2410;&#x2411;&#x2412;&#x2413;&#x2414;&#x2415;&#x2416;&#x2417;&#x2418;&#x2419;&#x241A;&#x241B;&#x241C;&#x241D;&#x241E;&#x241F;',
                               ' !&quot;#$%&amp;', &quot;'&quot;, '()*+,-./0123456789:;&lt;=&gt;?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~&#x7F;')"/>
  <!-- The bytes of a text in hexadecimal, two digits a byte: a character
       below 0x80 as text-bytes gives it (a control byte's picture is that
       byte), any other one its UTF-8 bytes. Halves, so that a long value
       does not nest a call for each character. -->
  <xsl:template name="text-hex">
    <xsl:param name="text"/>
    <xsl:variable name="n" select="string-length($text)"/>
    <xsl:choose>
      <xsl:when test="$n &gt; 1">
        <xsl:variable name="half" select="floor($n div 2)"/>
        <xsl:call-template name="text-hex"><xsl:with-param name="text" select="substring($text, 1, $half)"/></xsl:call-template>
        <xsl:call-template name="text-hex"><xsl:with-param name="text" select="substring($text, $half + 1)"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$n = 1 and contains($text-bytes, $text)">
        <xsl:variable name="byte" select="string-length(substring-before($text-bytes, $text))"/>
        <xsl:value-of select="concat(substring('0123456789abcdef', floor($byte div 16) + 1, 1), substring('0123456789abcdef', $byte mod 16 + 1, 1))"/>
      </xsl:when>
      <xsl:when test="$n = 1"><xsl:value-of select="translate(str:encode-uri($text, true()), 'ABCDEF%', 'abcdef')"/></xsl:when>
    </xsl:choose>
  </xsl:template>
  <!-- The bytes of a text of the tree in hexadecimal (text-hex), the
       words that stand in it for what an XML text cannot hold read back
       first, so that no letter of a word ever becomes data: U+FFFE's and
       U+FFFF's words are those characters' UTF-8 bytes, and then a source
       letter's word is its letter (a word the source spelt has its first
       letter so written, and is never read as one of the others). -->
  <xsl:template name="source-text-hex">
    <xsl:param name="text"/>
    <xsl:variable name="fffe" select="'MORVANE_NONCHARACTER_FFFE_REPLACER'"/>
    <xsl:variable name="ffff" select="'MORVANE_NONCHARACTER_FFFF_REPLACER'"/>
    <xsl:variable name="beforeFffe" select="substring-before(concat($text, $fffe), $fffe)"/>
    <xsl:variable name="beforeFfff" select="substring-before(concat($text, $ffff), $ffff)"/>
    <xsl:variable name="first" select="string-length($beforeFffe) &lt;= string-length($beforeFfff)"/>
    <xsl:variable name="before" select="substring($text, 1, string-length($beforeFffe) * number($first) + string-length($beforeFfff) * number(not($first)))"/>
    <xsl:variable name="lettered"><xsl:call-template name="source-letters"><xsl:with-param name="text" select="$before"/></xsl:call-template></xsl:variable>
    <xsl:call-template name="text-hex"><xsl:with-param name="text" select="string($lettered)"/></xsl:call-template>
    <xsl:if test="string-length($before) &lt; string-length($text)">
      <xsl:value-of select="concat('efbfb', substring('ef', 2 - number($first), 1))"/>
      <xsl:call-template name="source-text-hex"><xsl:with-param name="text" select="substring($text, string-length($before) + string-length($fffe) + 1)"/></xsl:call-template>
    </xsl:if>
  </xsl:template>
  <!-- A text of the tree with each source letter's word read back as its
       letter. -->
  <xsl:template name="source-letters">
    <xsl:param name="text"/>
    <xsl:value-of select="str:replace(str:replace($text, 'MORVANE_SOURCE_LETTER_M_REPLACER', 'M'), 'morvane_source_letter_m_replacer', 'm')"/>
  </xsl:template>
  <!-- The bits of a text's bytes (see text-bytes), eight a byte. -->
  <xsl:template name="text-bits">
    <xsl:param name="text"/>
    <xsl:if test="$text != ''">
      <xsl:variable name="byte"><xsl:call-template name="number-bits"><xsl:with-param name="number" select="string-length(substring-before($text-bytes, substring($text, 1, 1)))"/></xsl:call-template></xsl:variable>
      <xsl:value-of select="substring(concat('0000000', $byte), string-length($byte))"/>
      <xsl:call-template name="text-bits"><xsl:with-param name="text" select="substring($text, 2)"/></xsl:call-template>
    </xsl:if>
  </xsl:template>
  <!-- The current value as the UTF-8 bytes of its text. -->
  <xsl:template name="value-bytes">
    <function_call>
      <function_name><T__IDENT type="TOKEN">convert_to</T__IDENT></function_name>
      <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET><T__CAST type="TOKEN">::</T__CAST><T__IDENT type="TOKEN">text</T__IDENT>
      <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__STRING type="TOKEN" value="UTF8"/>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </function_call>
  </xsl:template>

  <!-- A NULL at the AUTO_INCREMENT column's place: the server numbers the
       row, and so does the identity given DEFAULT (PostgreSQL refuses a
       NULL key). -->
  <xsl:template match="insert_row/expression_list/expression[literal/T__NULL and not(*[not(self::literal or self::T__SPACE)])]">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <!-- The script's CREATE TABLE of the INSERT's table, by its whole name. -->
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="create" select="key('table-create', $table)[generate-id() = $tableId]"/>
    <xsl:variable name="column" select="$create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                        | $create[$listed]/table_definitions/table_definition_list/column_definition
                                          [translate(identifier/*/@name, $upper, $lower) = translate($listed/*/@name, $upper, $lower)]"/>
    <xsl:choose>
      <xsl:when test="$column[1]/column_constraints//auto_increment"><expression><T__DEFAULT type="TOKEN">DEFAULT</T__DEFAULT></expression></xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The CREATE TABLE of the script that a table's name (a name element)
       names where it stands, as the server resolves it: the table of that
       name (its case counting) in the database the name gives (the one an
       earlier stage took off a name of the run's own places is kept as
       its database attribute), else in the database of the USE (\u, use,
       connect) in force there, else in the dump's own; of several (a
       table dropped and made again) the last made before the name. Its
       generate-id(), or "" where the script makes no such table there: a
       value whose column is not found is left as written. -->
  <xsl:template name="script-table">
    <xsl:param name="name"/>
    <xsl:variable name="tables" select="key('table-create', string($name/identifier[last()]/*/@name))"/>
    <xsl:if test="$tables">
      <!-- The line of the statement's first token (the INSERT's or the
           CREATE's own word beside the name), never a walk of its rows. -->
      <xsl:variable name="line" select="number(($name/../*[@line])[1]/@line)"/>
      <xsl:variable name="database"><xsl:call-template name="name-database"><xsl:with-param name="name" select="$name"/><xsl:with-param name="line" select="$line"/></xsl:call-template></xsl:variable>
      <xsl:variable name="found">
        <xsl:for-each select="$tables">
          <xsl:sort select="number((create_table_clause/*[@line] | create_table_clause/*/*[@line])[1]/@line)" data-type="number" order="descending"/>
          <xsl:variable name="made" select="number((create_table_clause/*[@line] | create_table_clause/*/*[@line])[1]/@line)"/>
          <xsl:variable name="own"><xsl:call-template name="name-database"><xsl:with-param name="name" select="create_table_clause/name"/><xsl:with-param name="line" select="$made"/></xsl:call-template></xsl:variable>
          <xsl:if test="string($own) = string($database)">
            <xsl:value-of select="concat(substring('+', 1, number($made &lt;= $line)), generate-id(), '|')"/>
          </xsl:if>
        </xsl:for-each>
      </xsl:variable>
      <xsl:choose>
        <xsl:when test="contains($found, '+')"><xsl:value-of select="substring-before(substring-after($found, '+'), '|')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="substring-before($found, '|')"/></xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>
  <!-- The generate-id() of the CREATE TABLE of the current INSERT's
       table (script-table of its name), "" where the script makes none
       there: the keys a REPLACE or an ON DUPLICATE KEY UPDATE meets are
       that table's, never those of another database's table of its last
       name, nor of a table the script does not make. -->
  <xsl:template name="insert-table">
    <xsl:call-template name="script-table"><xsl:with-param name="name" select="name"/></xsl:call-template>
  </xsl:template>
  <!-- The database a table's name (a name element) at the line $line
       stands in: its own part, else the database attribute an earlier
       stage left, else the change of database in force, else the dump's
       database ("" for none). Each is "=" and the name. -->
  <xsl:template name="name-database">
    <xsl:param name="name"/>
    <xsl:param name="line"/>
    <xsl:choose>
      <xsl:when test="$name/identifier[2]"><xsl:value-of select="concat('=', $name/identifier[last() - 1]/*/@name)"/></xsl:when>
      <xsl:when test="$name/@database"><xsl:value-of select="concat('=', $name/@database)"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="changes">
          <xsl:for-each select="key('database-change', 'change')[number(@line) &lt;= $line]">
            <xsl:sort select="number(@line)" data-type="number" order="descending"/>
            <xsl:variable name="changed"><xsl:call-template name="changed-database"/></xsl:variable>
            <xsl:if test="string($changed) != ''"><xsl:value-of select="concat(str:encode-uri(string($changed), true()), '|')"/></xsl:if>
          </xsl:for-each>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="string($changes) != ''"><xsl:value-of select="str:decode-uri(substring-before($changes, '|'))"/></xsl:when>
          <xsl:when test="$dump-database != ''"><xsl:value-of select="concat('=', $dump-database)"/></xsl:when>
        </xsl:choose>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The database a change of database (a USE's token or a client's
       command, in context) goes to, as "=" and its name, or "" where the
       command is none: USE db; \u db, use db and connect db (\r db)
       as the client reads their argument, the word after the command, a
       back-quoted one without its quotes. -->
  <xsl:template name="changed-database">
    <xsl:choose>
      <xsl:when test="self::T__USE"><xsl:value-of select="concat('=', ../identifier/*/@name)"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="written" select="normalize-space(translate(., '&#9;&#13;&#10;', '   '))"/>
        <xsl:variable name="text">
          <xsl:choose>
            <xsl:when test="starts-with($written, '\ ')"><xsl:value-of select="substring($written, 3)"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="$written"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="command" select="translate(substring-before(concat($text, ' '), ' '), $upper, $lower)"/>
        <xsl:variable name="argument" select="substring-after($text, ' ')"/>
        <xsl:if test="($command = '\u' or $command = 'use' or $command = '\r' or $command = 'connect') and $argument != ''">
          <xsl:text>=</xsl:text>
          <xsl:choose>
            <xsl:when test="starts-with($argument, '`')">
              <xsl:call-template name="back-quoted"><xsl:with-param name="text" select="substring($argument, 2)"/></xsl:call-template>
            </xsl:when>
            <xsl:otherwise><xsl:value-of select="substring-before(concat(translate(substring-before(concat($argument, ' '), ' '), ';', ' '), ' '), ' ')"/></xsl:otherwise>
          </xsl:choose>
        </xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The name a back-quoted word stands for, the text after its opening
       quote given: to the quote that is not doubled, a doubled one one. -->
  <xsl:template name="back-quoted">
    <xsl:param name="text"/>
    <xsl:param name="depth" select="0"/>
    <xsl:variable name="before" select="substring-before($text, '`')"/>
    <xsl:value-of select="$before"/>
    <xsl:if test="substring(substring-after($text, '`'), 1, 1) = '`' and $depth &lt; 64">
      <xsl:text>`</xsl:text>
      <xsl:call-template name="back-quoted">
        <xsl:with-param name="text" select="substring(substring-after($text, '`'), 2)"/>
        <xsl:with-param name="depth" select="$depth + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>
  <!-- "yes" where the server numbers a row given 0 as its AUTO_INCREMENT
       key by the INSERT $insert: unless the session's SQL_MODE before it
       (mysqldump writes SQL_MODE='NO_AUTO_VALUE_ON_ZERO' at its start)
       names NO_AUTO_VALUE_ON_ZERO. -->
  <xsl:template name="zero-numbers">
    <xsl:param name="insert"/>
    <xsl:variable name="mode">
      <xsl:call-template name="session-sql-mode"><xsl:with-param name="line" select="number($insert/T__INSERT/@line)"/></xsl:call-template>
    </xsl:variable>
    <!-- A mode the rules cannot tell (a variable whose saving they do not
         see, a value computed from another) keeps the 0 as written: the
         row is never renumbered into another row's key. -->
    <xsl:if test="not(contains($mode, 'NO_AUTO_VALUE_ON_ZERO')) and not(contains($mode, '@'))">yes</xsl:if>
  </xsl:template>

  <!-- The words of the last SET of the session's SQL_MODE before the line
       $line, in capitals, apart by commas (SQL_MODE='ANSI' is ",ANSI,",
       CONCAT(@@SQL_MODE, ',PIPES_AS_CONCAT'), whose bracket stands beside
       the words before it, holds ",PIPES_AS_CONCAT,"), the batch's earlier
       settings among them. A SET of a user variable
       (@OLD_SQL_MODE) or of the GLOBAL mode leaves the session's alone.
       SET sql_mode = @v (mariadb-dump's restore after each trigger and
       routine) is the mode in force at the last SET @v = @@sql_mode before
       it; where no such saving stands before it (or another assignment of
       @v does, or the chain is deeper than $depth allows) the words keep
       the "@" that tells a caller the mode is not known. -->
  <xsl:template name="session-sql-mode">
    <xsl:param name="line"/>
    <xsl:param name="depth" select="0"/>
    <xsl:variable name="modes" select="key('session-statements', 'T__SET')[number(T__SET/@line) &lt;= $line]/session_words/session_word
                                       [T__IDENT and translate(string(T__IDENT), $lower, $upper) = 'SQL_MODE' and following-sibling::session_word[1][T__EQ or T__ASSIGN]
                                        and not(preceding-sibling::session_word[1]/T__AT and not(preceding-sibling::session_word[2]/T__AT))
                                        and not(preceding-sibling::session_word[position() &lt;= 3][translate(normalize-space(.), $lower, $upper) = 'GLOBAL'])]"/>
    <xsl:variable name="words">
      <xsl:for-each select="$modes[last()]/following-sibling::* | $modes[last()]/../following-sibling::*"><xsl:value-of select="translate(., $lower, $upper)"/></xsl:for-each>
    </xsl:variable>
    <!-- The value's text without blanks: "=@NAME" for a restore. -->
    <xsl:variable name="bare" select="translate($words, ' &#9;&#10;&#13;', '')"/>
    <xsl:variable name="variable" select="substring-after($bare, '=@')"/>
    <xsl:choose>
      <xsl:when test="(starts-with($bare, '=@') or starts-with($bare, ':=@')) and $variable != '' and translate($variable, concat(&quot;@,()'`&quot;, '&quot;'), '') = $variable">
        <!-- The last assignment of @NAME before the line: a SET word @
             (not @@) followed by the name and = or :=. -->
        <xsl:variable name="assignments" select="key('session-statements', 'T__SET')[number(T__SET/@line) &lt;= $line]/session_words/session_word
                                                 [T__AT and not(preceding-sibling::session_word[1]/T__AT)
                                                  and translate(normalize-space(following-sibling::session_word[1]), $lower, $upper) = $variable
                                                  and following-sibling::session_word[2][T__EQ or T__ASSIGN]]"/>
        <xsl:variable name="saving" select="$assignments[last()]"/>
        <!-- The value assigned there, to the comma after it. -->
        <xsl:variable name="assigned">
          <xsl:for-each select="$saving/following-sibling::session_word[position() &gt; 2]"><xsl:value-of select="translate(., $lower, $upper)"/></xsl:for-each>
        </xsl:variable>
        <xsl:variable name="saved" select="substring-before(concat(translate($assigned, ' &#9;&#10;&#13;', ''), ','), ',')"/>
        <!-- A mode set earlier in the saving statement itself stands
             between the lines: not taken. -->
        <xsl:variable name="set-before" select="$saving/preceding-sibling::session_word[T__IDENT and translate(string(T__IDENT), $lower, $upper) = 'SQL_MODE' and following-sibling::session_word[1][T__EQ or T__ASSIGN] and not(preceding-sibling::session_word[1]/T__AT)]"/>
        <xsl:choose>
          <xsl:when test="$saving and not($set-before) and $depth &lt; 16 and contains('|@@SQL_MODE|@@SESSION.SQL_MODE|@@LOCAL.SQL_MODE|', concat('|', $saved, '|'))">
            <xsl:call-template name="session-sql-mode">
              <xsl:with-param name="line" select="number($saving/ancestor::session_statement[1]/T__SET/@line) - 1"/>
              <xsl:with-param name="depth" select="$depth + 1"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="concat(',@', $variable, ',')"/></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat(',', translate($words, concat(&quot;'&quot;, '&quot;() &#9;&#10;&#13;'), ',,,,,,,,'), ',')"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "||" is the MySQL family's OR ('e' || 'f' is 0) unless the session's
       SQL_MODE holds PIPES_AS_CONCAT (ANSI sets it), where it joins texts
       as PostgreSQL's does. A statement that holds one where the mode does
       not make it a join is written back as a comment, flagged with its
       line, and waits for manual work. Below the templates of particular
       statements, above the copy. -->
  <xsl:template match="script_statement[sql_statement//concat_expression] | SQL/sql_statement[.//concat_expression]" priority="-0.25" name="concat-statement">
    <xsl:variable name="mode">
      <xsl:call-template name="session-sql-mode"><xsl:with-param name="line" select="number((.//*[@line])[1]/@line)"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="contains($mode, ',PIPES_AS_CONCAT,') or contains($mode, ',ANSI,')">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <statement_needs_work line="{$line}" object="its || is OR in the MySQL family, whose SQL_MODE here does not hold PIPES_AS_CONCAT, where PostgreSQL would join the texts">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: its || is OR in the MySQL family without PIPES_AS_CONCAT: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- An INSERT that gives a date or time column of the script's table a
       string PostgreSQL would read as another value than the family
       stores (tried on MariaDB 10.11 and PostgreSQL 15): a date whose
       first field has fewer than four digits ('01/02/20' is 2001-02-20 to
       the family, which reads the year first, and 2020-01-02 to
       PostgreSQL under its DateStyle's default, month first), or a second
       with more digits than the column keeps (none unless its type gives
       them) where the first digit past them is 5 or more, which
       PostgreSQL rounds and MariaDB cuts ('10:00:00.5' into a DATETIME).
       It is written back as a comment, flagged with its line, and waits
       for manual work. -->
  <xsl:template match="script_statement[sql_statement/insert_statement[key('bits-dates-column', string(name/identifier[last()]/*/@name))]
                                        /insert_rows/insert_row/expression_list/expression/literal/string_literal//@value[starts-with(translate(translate(substring(normalize-space(.), 1, 4), '0123456789', '9999999999'), '/.', '--'), '9-') or starts-with(translate(translate(substring(normalize-space(.), 1, 4), '0123456789', '9999999999'), '/.', '--'), '99-') or starts-with(translate(translate(substring(normalize-space(.), 1, 4), '0123456789', '9999999999'), '/.', '--'), '999-') or contains(translate(., '0123456789', '9999999999'), ':99.9')]]
                       | SQL/sql_statement[insert_statement[key('bits-dates-column', string(name/identifier[last()]/*/@name))]
                                           /insert_rows/insert_row/expression_list/expression/literal/string_literal//@value[starts-with(translate(translate(substring(normalize-space(.), 1, 4), '0123456789', '9999999999'), '/.', '--'), '9-') or starts-with(translate(translate(substring(normalize-space(.), 1, 4), '0123456789', '9999999999'), '/.', '--'), '99-') or starts-with(translate(translate(substring(normalize-space(.), 1, 4), '0123456789', '9999999999'), '/.', '--'), '999-') or contains(translate(., '0123456789', '9999999999'), ':99.9')]]" priority="-0.2">
    <xsl:variable name="insert" select="(sql_statement | self::sql_statement)/insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="create" select="key('table-create', $table)[generate-id() = $tableId]"/>
    <xsl:variable name="dateFault">
      <xsl:for-each select="$insert/insert_rows/insert_row/expression_list/expression[literal/string_literal//@value[starts-with(translate(translate(substring(normalize-space(.), 1, 4), '0123456789', '9999999999'), '/.', '--'), '9-') or starts-with(translate(translate(substring(normalize-space(.), 1, 4), '0123456789', '9999999999'), '/.', '--'), '99-') or starts-with(translate(translate(substring(normalize-space(.), 1, 4), '0123456789', '9999999999'), '/.', '--'), '999-') or contains(translate(., '0123456789', '9999999999'), ':99.9')]]
                                                                                     [not(*[not(self::literal or self::T__SPACE)])]">
        <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
        <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
        <xsl:variable name="column" select="$create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                            | $create[$listed]/table_definitions/table_definition_list/column_definition
                                              [translate(identifier/*/@name, $upper, $lower) = translate($listed/*/@name, $upper, $lower)]"/>
        <xsl:variable name="type" select="$column[1]/data_type"/>
        <xsl:variable name="word" select="substring-before(concat(translate(normalize-space($type/type_words), $upper, $lower), ' '), ' ')"/>
        <xsl:variable name="value" select="normalize-space(string(literal/string_literal//@value))"/>
        <xsl:variable name="head" select="translate(translate(substring($value, 1, 4), '0123456789', '9999999999'), '/.', '--')"/>
        <xsl:variable name="places" select="translate(normalize-space($type/type_parameters), '() ', '')"/>
        <xsl:variable name="kept" select="number(concat(substring('0', 1, number($places = '')), $places))"/>
        <xsl:variable name="fraction" select="substring-after(substring-after($value, ':'), '.')"/>
        <xsl:variable name="after" select="substring(translate($fraction, '0123456789', ''), 1, 1)"/>
        <xsl:variable name="digits">
          <xsl:choose>
            <xsl:when test="$after = ''"><xsl:value-of select="$fraction"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="substring-before($fraction, $after)"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="($word = 'date' or $word = 'datetime' or $word = 'timestamp')
                          and (starts-with($head, '9-') or starts-with($head, '99-') or starts-with($head, '999-'))">
            <xsl:value-of select="concat('|(', $value, ') whose first field is no year of four digits, which the MySQL family reads as the year and PostgreSQL as a month or day by its DateStyle')"/>
          </xsl:when>
          <xsl:when test="($word = 'datetime' or $word = 'timestamp' or $word = 'time') and $kept = $kept
                          and string-length($digits) &gt; $kept and number(substring($digits, $kept + 1, 1)) &gt;= 5">
            <xsl:value-of select="concat('|(', $value, ') with more digits of a second than its column keeps (', $kept, '), which PostgreSQL rounds where MariaDB cuts them')"/>
          </xsl:when>
        </xsl:choose>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($dateFault) != ''">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <xsl:variable name="why" select="concat('a date or time value ', substring-before(concat(substring($dateFault, 2), '|'), '|'))"/>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
      <xsl:when test=".//concat_expression"><xsl:call-template name="concat-statement"/></xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The MySQL family's "!" is NOT bound as tightly as a sign (!a = b is
       (NOT a) = b): PostgreSQL's NOT in parentheses of its own. -->
  <xsl:template match="bang_expression">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:apply-templates/>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </xsl:copy>
  </xsl:template>
  <xsl:template match="bang_expression/T__BANG">
    <T__NOT type="TOKEN">NOT </T__NOT>
  </xsl:template>

  <!-- A "!" of the MySQL family over a value that is no truth in
       PostgreSQL (!`n` of a number is 1 where n is 0): PostgreSQL's NOT
       takes a truth alone, so a statement that holds one over anything
       but a comparison in parentheses is written back as a comment,
       flagged with its line, and waits for manual work. -->
  <xsl:template match="script_statement[sql_statement//bang_expression[not(expression[T__LEFT_BRACKET]/*[self::expression[T__EQ or T__NE or T__LT or T__GT or T__LE or T__GE or T__LIKE or T__IS or T__IN or T__AND or T__OR or T__NOT or T__EXISTS] or self::between_expression or self::like_operator or self::bang_expression])]]
                       | SQL/sql_statement[.//bang_expression[not(expression[T__LEFT_BRACKET]/*[self::expression[T__EQ or T__NE or T__LT or T__GT or T__LE or T__GE or T__LIKE or T__IS or T__IN or T__AND or T__OR or T__NOT or T__EXISTS] or self::between_expression or self::like_operator or self::bang_expression])]]" priority="1.5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="its ! applies to a value that PostgreSQL's NOT does not take">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: its ! applies to a value that PostgreSQL', &quot;'&quot;, 's NOT does not take: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- The MySQL family's REGEXP (RLIKE) matches by PCRE, without case
       where its text's collation is without case, and its "$" stands
       before a last line break too; PostgreSQL's ~ is another language of
       regular expressions that the collation never touches. A statement
       whose every REGEXP has a pattern that ~ reads alike (regexp-pattern)
       is converted as it would be without it, each REGEXP becoming ~; one
       that holds another is written back as a comment, flagged with its
       line, and waits for manual work. Above the templates of particular
       statements. -->
  <xsl:template match="script_statement[sql_statement//regexp_expression] | SQL/sql_statement[.//regexp_expression]" priority="1.5">
    <xsl:variable name="patterns">
      <xsl:for-each select=".//regexp_expression">
        <xsl:call-template name="regexp-literal-pattern"><xsl:with-param name="node" select="."/></xsl:call-template>
        <xsl:text>&#10;</xsl:text>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="not(contains($patterns, '\!')) and (sql_statement/create_table_statement or create_table_statement)">
        <xsl:call-template name="create-table-statement"/>
      </xsl:when>
      <xsl:when test="not(contains($patterns, '\!')) and .//concat_expression">
        <xsl:call-template name="concat-statement"/>
      </xsl:when>
      <xsl:when test="not(contains($patterns, '\!'))">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <statement_needs_work line="{$line}" object="its REGEXP matches by the MySQL family's PCRE and its collation's case, which PostgreSQL's ~ does not">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: its REGEXP matches by the MySQL family', &quot;'&quot;, 's PCRE and its collation', &quot;'&quot;, 's case: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A pattern of the MySQL family's REGEXP (RLIKE) that PostgreSQL's ~
       reads alike, written as ~ reads it; '\!' in the text where the pattern
       is none. MariaDB matches by PCRE: "." takes any character but a line
       break, and "$" stands at the end or before a last line break, where
       ~'s "." takes a line break too and its "$" stands at the end alone, so
       they become [^\n] and \n?$. The rest of the subset (characters that are
       no letter, [] of such characters and ranges of digits, ^, *, +, ?,
       {m,n} up to 255, |, and groups) reads alike. Letters are left out:
       PCRE matches them without case under a collation without case, which
       the check does not show; so are escapes and PCRE's own forms ((?...),
       possessive quantifiers), which ~ reads otherwise or not at all. -->
  <xsl:template name="regexp-pattern">
    <xsl:param name="p"/>
    <xsl:param name="state" select="'out'"/>
    <xsl:param name="prev" select="'none'"/>
    <xsl:param name="depth" select="0"/>
    <xsl:variable name="c" select="substring($p, 1, 1)"/>
    <xsl:variable name="rest" select="substring($p, 2)"/>
    <xsl:variable name="plain" select="string-length($c) = 1 and translate($c, concat('0123456789 -_,:;@#%&amp;=!&lt;&gt;/~`&quot;', &quot;'&quot;), '') = ''"/>
    <xsl:choose>
      <xsl:when test="$p = ''">
        <xsl:if test="$state != 'out' or $depth != 0">\!</xsl:if>
      </xsl:when>
      <!-- A bracket expression: its first character, then the others. -->
      <xsl:when test="$state = 'open' or $state = 'in'">
        <xsl:choose>
          <xsl:when test="$state = 'open' and $c = '^' and not(starts-with($rest, ']'))">
            <xsl:text>^</xsl:text>
            <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="state" select="'first'"/><xsl:with-param name="prev" select="$prev"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$p"/><xsl:with-param name="state" select="'first'"/><xsl:with-param name="prev" select="$prev"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$state = 'first' or $state = 'member'">
        <xsl:choose>
          <xsl:when test="$c = ']' and $state = 'member'">
            <xsl:text>]</xsl:text>
            <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="prev" select="'atom'"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
          </xsl:when>
          <!-- A range of digits, low to high. -->
          <xsl:when test="substring($rest, 1, 1) = '-' and substring($rest, 2, 1) != ']' and substring($rest, 2, 1) != ''">
            <xsl:variable name="high" select="substring($rest, 2, 1)"/>
            <xsl:choose>
              <xsl:when test="translate(concat($c, $high), '0123456789', '') = '' and number($c) &lt;= number($high)">
                <xsl:value-of select="concat($c, '-', $high)"/>
                <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="substring($rest, 3)"/><xsl:with-param name="state" select="'member'"/><xsl:with-param name="prev" select="$prev"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
              </xsl:when>
              <xsl:otherwise>\!</xsl:otherwise>
            </xsl:choose>
          </xsl:when>
          <xsl:when test="$plain or (string-length($c) = 1 and contains('.*+?$(){}|^', $c))">
            <xsl:value-of select="$c"/>
            <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="state" select="'member'"/><xsl:with-param name="prev" select="$prev"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise>\!</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$plain">
        <xsl:value-of select="$c"/>
        <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="prev" select="'atom'"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$c = '.'">
        <xsl:text>[^\n]</xsl:text>
        <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="prev" select="'atom'"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$c = '['">
        <xsl:text>[</xsl:text>
        <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="state" select="'open'"/><xsl:with-param name="prev" select="$prev"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$c = '^' or $c = '$'">
        <xsl:value-of select="substring('^\n?$', 1 + 1 * ($c = '$'), 1 + 3 * ($c = '$'))"/>
        <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="prev" select="'anchor'"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="($c = '*' or $c = '+' or $c = '?') and $prev = 'atom'">
        <xsl:value-of select="$c"/>
        <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="prev" select="'quant'"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
      </xsl:when>
      <!-- A lazy quantifier matches where its greedy one does. -->
      <xsl:when test="$c = '?' and $prev = 'quant'">
        <xsl:text>?</xsl:text>
        <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="prev" select="'lazy'"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$c = '{' and $prev = 'atom' and contains($rest, '}')">
        <xsl:variable name="bounds" select="substring-before($rest, '}')"/>
        <xsl:variable name="low" select="substring-before(concat($bounds, ','), ',')"/>
        <xsl:variable name="high" select="substring-after($bounds, ',')"/>
        <xsl:choose>
          <xsl:when test="$low != '' and translate($low, '0123456789', '') = '' and translate($high, '0123456789', '') = ''
                          and string-length($low) &lt;= 3 and number($low) &lt;= 255
                          and ($high = '' or (string-length($high) &lt;= 3 and number($high) &lt;= 255 and number($low) &lt;= number($high)))">
            <xsl:value-of select="concat('{', $bounds, '}')"/>
            <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="substring-after($rest, '}')"/><xsl:with-param name="prev" select="'quant'"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise>\!</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$c = '|'">
        <xsl:text>|</xsl:text>
        <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="depth" select="$depth"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$c = '(' and not(starts-with($rest, '?'))">
        <xsl:text>(</xsl:text>
        <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="depth" select="$depth + 1"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$c = ')' and $depth &gt; 0">
        <xsl:text>)</xsl:text>
        <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="$rest"/><xsl:with-param name="prev" select="'atom'"/><xsl:with-param name="depth" select="$depth - 1"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>\!</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The pattern of a REGEXP whose right side is one literal, as ~ reads
       it; '\!' in it where it is none that ~ reads alike. -->
  <xsl:template name="regexp-literal-pattern">
    <xsl:param name="node"/>
    <xsl:variable name="right" select="$node/*[not(starts-with(name(), 'T__'))][last()]"/>
    <xsl:choose>
      <xsl:when test="count($right//T__STRING) = 1 and not($right//*[starts-with(name(), 'T__') and not(self::T__STRING or self::T__SPACE)])">
        <xsl:call-template name="regexp-pattern"><xsl:with-param name="p" select="string($right//T__STRING/@value)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>\!</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A REGEXP (RLIKE) whose pattern ~ reads alike: its text, as a text,
       ~ (!~ for NOT REGEXP) the pattern as ~ reads it. The value of a NULL
       is NULL on both. -->
  <xsl:template match="regexp_expression">
    <xsl:variable name="pattern"><xsl:call-template name="regexp-literal-pattern"><xsl:with-param name="node" select="."/></xsl:call-template></xsl:variable>
    <cast_function>
      <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN>
      <xsl:apply-templates select="*[not(starts-with(name(), 'T__'))][1]"/>
      <T__AS type="TOKEN"> AS TEXT)</T__AS>
    </cast_function>
    <T__SPACE type="TOKEN"><xsl:value-of select="concat(' ', substring('!', 1, count(T__NOT)), '~ ')"/></T__SPACE>
    <T__STRING type="TOKEN" value="{$pattern}"/>
  </xsl:template>

  <!-- A bit-value literal (b'0101', 0b0101) is PostgreSQL's bit string
       B'0101' where no column's type decides otherwise. -->
  <xsl:template match="hex_literal[starts-with(translate(normalize-space(.), 'B', 'b'), &quot;b'&quot;)
                       or starts-with(translate(normalize-space(.), 'B', 'b'), '0b')]" priority="1">
    <xsl:variable name="bits"><xsl:call-template name="literal-bits"><xsl:with-param name="literal" select="."/></xsl:call-template></xsl:variable>
    <T__IDENT type="TOKEN"><xsl:value-of select="concat(&quot;B'&quot;, $bits, &quot;'&quot;)"/></T__IDENT>
  </xsl:template>

  <!-- The value of a literal for a column of the PostgreSQL type $type
       (BOOLEAN, the MySQL family's BIT(1), or BIT(n)): for BOOLEAN false
       when its bits are all 0, else true; for BIT(n) the bit string of
       exactly n bits (PostgreSQL refuses one of another length). -->
  <xsl:template name="bit-value">
    <xsl:param name="literal"/>
    <xsl:param name="type"/>
    <xsl:param name="bits"><xsl:call-template name="literal-bits"><xsl:with-param name="literal" select="$literal"/></xsl:call-template></xsl:param>
    <xsl:variable name="width" select="number(substring-before(substring-after($type, '('), ')'))"/>
    <xsl:choose>
      <xsl:when test="$type = 'BOOLEAN' and contains($bits, '1')"><boolean_literal><T__TRUE type="TOKEN">true</T__TRUE></boolean_literal></xsl:when>
      <xsl:when test="$type = 'BOOLEAN'"><boolean_literal><T__FALSE type="TOKEN">false</T__FALSE></boolean_literal></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="zeros" select="'0000000000000000000000000000000000000000000000000000000000000000'"/>
        <T__IDENT type="TOKEN">
          <xsl:value-of select="concat(&quot;B'&quot;, substring($zeros, 1, $width - string-length($bits)), $bits, &quot;'&quot;)"/>
        </T__IDENT>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The bits a literal spells, without leading zeros (0 as "0"): a
       bit-value literal (b'0101', 0b0101), a hexadecimal one (0x5, X'05')
       or a number (5), as the MySQL family reads each into a BIT
       column. -->
  <xsl:template name="literal-bits">
    <xsl:param name="literal"/>
    <xsl:variable name="text" select="translate(normalize-space($literal), 'ABCDEFBX', 'abcdefbx')"/>
    <xsl:variable name="quoted" select="substring-before(substring-after($text, &quot;'&quot;), &quot;'&quot;)"/>
    <xsl:variable name="bits">
      <xsl:choose>
        <xsl:when test="starts-with($text, &quot;b'&quot;)"><xsl:value-of select="$quoted"/></xsl:when>
        <xsl:when test="starts-with($text, '0b')"><xsl:value-of select="substring($text, 3)"/></xsl:when>
        <xsl:when test="starts-with($text, '0x')"><xsl:call-template name="hex-bits"><xsl:with-param name="digits" select="substring($text, 3)"/></xsl:call-template></xsl:when>
        <xsl:when test="starts-with($text, &quot;x'&quot;)"><xsl:call-template name="hex-bits"><xsl:with-param name="digits" select="$quoted"/></xsl:call-template></xsl:when>
        <xsl:when test="$text != '' and translate($text, '0123456789', '') = ''">
          <xsl:call-template name="number-bits"><xsl:with-param name="number" select="number($text)"/></xsl:call-template>
        </xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:call-template name="without-leading-zeros"><xsl:with-param name="bits" select="string($bits)"/></xsl:call-template>
  </xsl:template>
  <xsl:template name="hex-bits">
    <xsl:param name="digits"/>
    <xsl:if test="$digits != ''">
      <xsl:value-of select="substring('0000000100100011010001010110011110001001101010111100110111101111',
                                      4 * string-length(substring-before('0123456789abcdef', substring($digits, 1, 1))) + 1, 4)"/>
      <xsl:call-template name="hex-bits"><xsl:with-param name="digits" select="substring($digits, 2)"/></xsl:call-template>
    </xsl:if>
  </xsl:template>
  <!-- The hexadecimal digits of a string of bits, read from the right in
       groups of four (the leftmost group padded with zeros). -->
  <xsl:template name="bits-hex">
    <xsl:param name="bits"/>
    <xsl:variable name="padded" select="concat(substring('000', 1, (4 - string-length($bits) mod 4) mod 4), $bits)"/>
    <xsl:if test="$padded != ''">
      <xsl:value-of select="substring('0123456789abcdef', 8 * substring($padded, 1, 1) + 4 * substring($padded, 2, 1)
                                      + 2 * substring($padded, 3, 1) + substring($padded, 4, 1) + 1, 1)"/>
      <xsl:call-template name="bits-hex"><xsl:with-param name="bits" select="substring($padded, 5)"/></xsl:call-template>
    </xsl:if>
  </xsl:template>
  <xsl:template name="number-bits">
    <xsl:param name="number"/>
    <xsl:if test="$number &gt;= 2">
      <xsl:call-template name="number-bits"><xsl:with-param name="number" select="floor($number div 2)"/></xsl:call-template>
    </xsl:if>
    <xsl:value-of select="$number mod 2"/>
  </xsl:template>
  <xsl:template name="without-leading-zeros">
    <xsl:param name="bits"/>
    <xsl:choose>
      <xsl:when test="string-length($bits) &gt; 1 and starts-with($bits, '0')">
        <xsl:call-template name="without-leading-zeros"><xsl:with-param name="bits" select="substring($bits, 2)"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$bits = ''">0</xsl:when>
      <xsl:otherwise><xsl:value-of select="$bits"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A hexadecimal or bit-value literal that CONCAT or CONCAT_WS is given
       is a string of its bytes there, as the MySQL family reads it
       (CONCAT('x', 0x41, b'01000010') is xAB): the text of those bytes in
       UTF-8, which PostgreSQL refuses where they are none, rather than the
       text of a bytea or a bit string. -->
  <xsl:template match="function_call[translate(normalize-space(function_name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'concat'
                                     or translate(normalize-space(function_name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'concat_ws']
                       /expression_list/expression/hex_literal" priority="2">
    <function_call>
      <function_name><T__IDENT type="TOKEN">convert_from</T__IDENT></function_name><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:call-template name="bytea-literal"/>
      <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__STRING type="TOKEN" value="UTF8"/><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </function_call>
  </xsl:template>

  <!-- A hexadecimal literal is the bytes it spells (0x123 is 0x0123), and
       a bit-value literal the bytes of its bits, read in base 2 (b'1010101'
       and 0b1010101 are the byte 0x55, b'' no byte): PostgreSQL reads them
       from a bytea literal. -->
  <xsl:template match="hex_literal" name="bytea-literal">
    <xsl:variable name="text" select="translate(normalize-space(.), 'ABCDEFX', 'abcdefx')"/>
    <xsl:variable name="digits">
      <xsl:choose>
        <xsl:when test="starts-with($text, '0x')"><xsl:value-of select="substring($text, 3)"/></xsl:when>
        <xsl:when test="starts-with($text, '0b')">
          <xsl:call-template name="bits-hex"><xsl:with-param name="bits" select="substring($text, 3)"/></xsl:call-template>
        </xsl:when>
        <xsl:when test="starts-with($text, &quot;b'&quot;)">
          <xsl:call-template name="bits-hex">
            <xsl:with-param name="bits" select="substring-before(substring-after($text, &quot;'&quot;), &quot;'&quot;)"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="substring-before(substring-after($text, &quot;'&quot;), &quot;'&quot;)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="pad" select="substring('0', 1, string-length($digits) mod 2)"/>
    <T__STRING type="TOKEN" value="{concat('\x', $pad, $digits)}"/><T__CAST type="TOKEN">::</T__CAST><T__IDENT type="TOKEN">bytea</T__IDENT>
  </xsl:template>

  <!-- TRUE or FALSE inserted into a column that the script's table gives a
       type other than BOOLEAN (or a bit string) is the number 1 or 0, which
       the MySQL family stores there (the text 1 in a text column), where PostgreSQL
       would refuse a boolean or keep the text true: it is written as the
       string '1' or '0', which PostgreSQL reads into a number or a text
       column alike. -->
  <xsl:template match="insert_row/expression_list/expression[boolean_literal and not(*[not(self::boolean_literal or self::T__SPACE)])]">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <!-- The script's CREATE TABLE of the INSERT's table, by its whole name. -->
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="create" select="key('table-create', $table)[generate-id() = $tableId]"/>
    <xsl:variable name="column" select="$create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                        | $create[$listed]/table_definitions/table_definition_list/column_definition
                                          [translate(identifier/*/@name, $upper, $lower) = translate($listed/*/@name, $upper, $lower)]"/>
    <xsl:variable name="type">
      <xsl:if test="$column"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$type != '' and $type != 'BOOLEAN' and not(starts-with($type, 'BIT'))">
        <xsl:copy>
          <xsl:apply-templates select="@*|T__SPACE"/>
          <T__STRING type="TOKEN" value="{number(boolean(boolean_literal/T__TRUE))}"/>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A hexadecimal value inserted into a column that the script's table
       gives a text type (mysqldump writes binary columns so, and a user
       may write text so) is the text of its bytes in UTF-8; into a BYTEA
       column, or one the script does not declare, the bytes. -->
  <xsl:template match="insert_row/expression_list/expression[hex_literal]">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <!-- The script's CREATE TABLE of the INSERT's table, by its whole name. -->
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="create" select="key('table-create', $table)[generate-id() = $tableId]"/>
    <xsl:variable name="column" select="$create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                        | $create[$listed]/table_definitions/table_definition_list/column_definition
                                          [translate(identifier/*/@name, $upper, $lower) = translate($listed/*/@name, $upper, $lower)]"/>
    <xsl:variable name="type">
      <xsl:if test="$column"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*|T__SPACE"/>
      <xsl:choose>
        <xsl:when test="$type = 'BOOLEAN' or starts-with($type, 'BIT(')">
          <xsl:call-template name="bit-value">
            <xsl:with-param name="literal" select="hex_literal"/>
            <xsl:with-param name="type" select="$type"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$type = 'BYTEA'">
          <xsl:for-each select="hex_literal"><xsl:call-template name="bytea-literal"/></xsl:for-each>
        </xsl:when>
        <xsl:when test="$type != ''">
          <function_call>
            <function_name><T__IDENT type="TOKEN">convert_from</T__IDENT></function_name><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
            <xsl:for-each select="hex_literal"><xsl:call-template name="bytea-literal"/></xsl:for-each>
            <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
            <T__STRING type="TOKEN" value="UTF8"/><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
          </function_call>
        </xsl:when>
        <xsl:otherwise><xsl:apply-templates select="hex_literal"/></xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>

  <!-- A negative default of a column that becomes BYTEA: its bytes, as
       those of a value inserted there; of one that becomes BOOLEAN, its
       truth. -->
  <xsl:template match="column_definition/column_constraints/default_clause/default_expression[T__MINUS]">
    <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="ancestor::column_definition/data_type"/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <xsl:when test="$type = 'BYTEA'"><xsl:call-template name="value-bytes"/></xsl:when>
      <xsl:when test="$type = 'BOOLEAN' and number(T__NUMBER) = 0"><boolean_literal><T__FALSE type="TOKEN">false</T__FALSE></boolean_literal></xsl:when>
      <xsl:when test="$type = 'BOOLEAN'"><boolean_literal><T__TRUE type="TOKEN">true</T__TRUE></boolean_literal></xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A 0 or 1 default of a column that becomes BOOLEAN, a number or a
       text one of a column that becomes BYTEA its bytes, a number one of a
       BIT(n) column its bits. -->
  <xsl:template match="default_clause/default_expression[default_value/number_literal or default_value/literal/string_literal]">
    <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="ancestor::column_definition/data_type"/></xsl:call-template></xsl:variable>
    <xsl:variable name="value" select="normalize-space(concat(default_value/number_literal, default_value/literal/string_literal//@value))"/>
    <xsl:choose>
      <xsl:when test="$type = 'BYTEA'"><xsl:call-template name="value-bytes"/></xsl:when>
      <xsl:when test="starts-with($type, 'BIT(') and default_value/number_literal">
        <xsl:call-template name="bit-value"><xsl:with-param name="literal" select="default_value/number_literal"/><xsl:with-param name="type" select="$type"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$type = 'BOOLEAN' and number($value) = 0"><boolean_literal><T__FALSE type="TOKEN">false</T__FALSE></boolean_literal></xsl:when>
      <xsl:when test="$type = 'BOOLEAN' and $value != ''"><boolean_literal><T__TRUE type="TOKEN">true</T__TRUE></boolean_literal></xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The default of a BIT column as the catalogue and SHOW CREATE TABLE
       write it (b'101'), or a hexadecimal one: true or false where the
       column becomes BOOLEAN, the bits of its width where it becomes
       BIT(n). -->
  <xsl:template match="default_clause/default_expression[default_value/hex_literal]">
    <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="ancestor::column_definition/data_type"/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <xsl:when test="$type = 'BOOLEAN' or starts-with($type, 'BIT(')">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:call-template name="bit-value"><xsl:with-param name="literal" select="default_value/hex_literal"/><xsl:with-param name="type" select="$type"/></xsl:call-template>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A default of a date or time stamp that is a zero date (0000-00-00,
       or a zero month or day: 2020-00-15), which the MySQL family takes and
       PostgreSQL has no value for, goes, with a warning: the rows' zero
       dates are loaded as NULL (and kept apart where the column is NOT
       NULL). -->
  <xsl:template match="column_constraints//default_clause[default_expression/default_value/literal/string_literal]">
    <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="ancestor::column_definition[1]/data_type"/></xsl:call-template></xsl:variable>
    <xsl:variable name="value" select="string(default_expression/default_value/literal/string_literal//@value)"/>
    <xsl:choose>
      <xsl:when test="($type = 'DATE' or starts-with($type, 'TIMESTAMP')) and translate(substring($value, 1, 10), '0123456789', 'dddddddddd') = 'dddd-dd-dd'
                      and (substring($value, 1, 4) = '0000' or substring($value, 6, 2) = '00' or substring($value, 9, 2) = '00')">
        <zero_date_default line="{number((.//*[@line])[1]/@line) + 1}">
          <T__SPACE type="TOKEN"><xsl:value-of select="concat(' /* DEFAULT ', translate($value, '*/', '  '), ' dropped: a zero date */')"/></T__SPACE>
        </zero_date_default>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- What CREATE TABLE loses is written after it: comments, indexes. -->
  <xsl:template match="script_statement[sql_statement/create_table_statement] | SQL/sql_statement[create_table_statement]" name="create-table-statement">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
    <xsl:if test="self::sql_statement"><T__SEMICOLON type="TOKEN">;</T__SEMICOLON></xsl:if>
    <xsl:variable name="table" select=".//create_table_clause/name"/>
    <xsl:for-each select=".//table_option[translate(normalize-space(table_option_key), $upper, $lower) = 'comment']">
      <T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE>
      <!-- In the form the parser gives a COMMENT ON TABLE, which the names
           stage places as it places the table. -->
      <comment_statement>
        <T__COMMENT type="TOKEN">COMMENT ON </T__COMMENT><T__TABLE type="TOKEN">TABLE </T__TABLE>
        <xsl:apply-templates select="$table"/>
        <T__IS type="TOKEN"> IS </T__IS>
        <xsl:apply-templates select="table_option_value/string_literal"/>
      </comment_statement>
      <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
    </xsl:for-each>
    <xsl:for-each select=".//column_definition[column_constraints//column_comment]">
      <T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE>
      <!-- The table's name and the column's in one name, as the parser
           gives a COMMENT ON COLUMN: the names stage places the table and
           renames the column. -->
      <comment_statement>
        <T__COMMENT type="TOKEN">COMMENT ON </T__COMMENT><T__COLUMN type="TOKEN">COLUMN </T__COLUMN>
        <name>
          <xsl:apply-templates select="$table/node()"/>
          <T__DOT type="TOKEN">.</T__DOT>
          <xsl:apply-templates select="identifier"/>
        </name>
        <T__IS type="TOKEN"> IS </T__IS>
        <xsl:apply-templates select="(column_constraints//column_comment)[1]/string_literal"/>
      </comment_statement>
      <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
    </xsl:for-each>
    <xsl:for-each select=".//inline_index">
      <xsl:variable name="fulltext" select="translate(normalize-space(T__IDENT), $upper, $lower) = 'fulltext'"/>
      <T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE>
      <create_index_statement>
        <T__CREATE type="TOKEN">CREATE INDEX </T__CREATE>
        <xsl:call-template name="index-name">
          <xsl:with-param name="identifier" select="identifier"/>
          <xsl:with-param name="table" select="$table"/>
        </xsl:call-template>
        <T__ON type="TOKEN"> ON </T__ON>
        <xsl:apply-templates select="$table"/>
        <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <xsl:choose>
          <!-- A FULLTEXT key becomes PostgreSQL's full-text index: GIN over
               the words of its columns together. Queries that used MATCH
               ... AGAINST search with to_tsvector there, so the converter
               warns of it. -->
          <xsl:when test="$fulltext">
            <fulltext_index line="{number((.//*[@line])[1]/@line) + 1}">
              <T__USING type="TOKEN">USING gin (to_tsvector('simple', </T__USING>
              <xsl:for-each select="index_column_list//index_column">
                <xsl:if test="position() &gt; 1"><T__CONCAT_OP type="TOKEN"> || ' ' || </T__CONCAT_OP></xsl:if>
                <T__IDENT type="TOKEN">coalesce(</T__IDENT>
                <xsl:apply-templates select="*[not(self::T__SPACE or self::T__ASC or self::T__DESC)]"/>
                <T__IDENT type="TOKEN">::text, '')</T__IDENT>
              </xsl:for-each>
              <T__RIGHT_BRACKET type="TOKEN">))</T__RIGHT_BRACKET>
            </fulltext_index>
          </xsl:when>
          <xsl:otherwise>
            <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
            <xsl:apply-templates select="index_column_list"/>
            <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
          </xsl:otherwise>
        </xsl:choose>
      </create_index_statement>
      <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
    </xsl:for-each>
    <xsl:for-each select=".//create_table_statement/table_definitions/table_definition_list/table_definition/table_constraint
                          /*[self::primary_key or self::unique_key][index_column_list//index_column[prefix_column or expression[count(*[not(self::T__SPACE)]) = 1][function_call[not(T__DISTINCT) and count(expression_list/expression) = 1 and expression_list/expression/number_literal]]]]">
      <xsl:call-template name="prefix-unique-index">
        <xsl:with-param name="key" select="."/>
        <xsl:with-param name="table" select="$table"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:variable name="stamped" select=".//column_definition[column_constraints/on_update_clause]"/>
    <xsl:if test="$stamped">
      <xsl:call-template name="on-update-trigger">
        <xsl:with-param name="table" select="$table"/>
        <xsl:with-param name="columns" select="$stamped"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="self::sql_statement">
      <xsl:call-template name="moved-foreign-keys">
        <xsl:with-param name="keys" select="create_table_statement/table_definitions/table_definition_list/table_definition/table_constraint[foreign_key]"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- ON UPDATE CURRENT_TIMESTAMP has no PostgreSQL form: the column sets
       it in a BEFORE UPDATE trigger after its CREATE TABLE. The table's
       trigger function is its own ("<table>_on_update", in the table's
       schema). As in MySQL, an UPDATE that changes another value of the
       row and leaves the column as it was stamps the column with the
       current time, and one that sets the column keeps what it set (but
       for one that sets it to the value it had, which MySQL keeps and the
       trigger stamps). The row's values are compared as text, which every
       type has, where not every type has an equality. The function's body
       is a string literal with the names as quoted identifiers inside, so
       that no name can end it; the columns are named as the project
       names them. -->
  <xsl:template name="on-update-trigger">
    <xsl:param name="table"/>
    <xsl:param name="columns"/>
    <xsl:variable name="schemaName" select="string($table/identifier[last() - 1]/*/@name)"/>
    <xsl:variable name="tableName" select="string($table/identifier[last()]/*/@name)"/>
    <xsl:variable name="body">
      <xsl:text>BEGIN&#10;</xsl:text>
      <xsl:for-each select="$columns">
        <xsl:variable name="own" select="string(identifier/*/@name)"/>
        <xsl:variable name="target" select="string(dbinfo:GetIdentifierTargetName('Column', '', $schemaName, $tableName, $own))"/>
        <xsl:variable name="quoted">
          <xsl:text>"</xsl:text>
          <xsl:call-template name="replace">
            <xsl:with-param name="text" select="concat($target, substring($own, 1, number($target = '') * string-length($own)))"/>
            <xsl:with-param name="from" select="'&quot;'"/>
            <xsl:with-param name="to" select="'&quot;&quot;'"/>
          </xsl:call-template>
          <xsl:text>"</xsl:text>
        </xsl:variable>
        <xsl:value-of select="concat('  IF NEW.', $quoted, ' IS NOT DISTINCT FROM OLD.', $quoted,
                                     ' AND NEW::text IS DISTINCT FROM OLD::text THEN&#10;    NEW.', $quoted,
                                     ' := CURRENT_TIMESTAMP;&#10;  END IF;&#10;')"/>
      </xsl:for-each>
      <xsl:text>  RETURN NEW;&#10;END</xsl:text>
    </xsl:variable>
    <!-- The function's name, where the Names stage places the table's.
         PostgreSQL cuts a name to 63 bytes, so a long table name is cut
         (at a character) to 44 bytes and followed by 8 hexadecimal digits
         of its MD5: two tables whose names begin alike keep functions of
         their own. -->
    <xsl:variable name="ownName" select="concat($tableName, '_on_update')"/>
    <xsl:variable name="functionName">
      <xsl:variable name="bytes"><xsl:call-template name="utf8-length"><xsl:with-param name="text" select="$ownName"/></xsl:call-template></xsl:variable>
      <xsl:choose>
        <xsl:when test="number($bytes) &lt;= 63"><xsl:value-of select="$ownName"/></xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="utf8-cut">
            <xsl:with-param name="text" select="$tableName"/>
            <xsl:with-param name="count" select="44"/>
            <xsl:with-param name="bytes" select="44"/>
          </xsl:call-template>
          <xsl:value-of select="concat('_', substring(crypto:md5($tableName), 1, 8), '_on_update')"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="function">
      <table_name_only>
        <name>
          <xsl:if test="$table/identifier[2]">
            <xsl:apply-templates select="$table/identifier[last() - 1]"/>
            <T__DOT type="TOKEN">.</T__DOT>
          </xsl:if>
          <identifier><T__IDENT type="TOKEN" name="{$functionName}"><xsl:value-of select="$functionName"/></T__IDENT></identifier>
        </name>
      </table_name_only>
    </xsl:variable>
    <T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE>
    <on_update_function>
      <T__CREATE type="TOKEN">CREATE OR REPLACE FUNCTION </T__CREATE>
      <xsl:copy-of select="exsl:node-set($function)"/>
      <T__IDENT type="TOKEN">() RETURNS trigger LANGUAGE plpgsql AS </T__IDENT>
      <T__STRING type="TOKEN" value="{$body}"/>
    </on_update_function>
    <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
    <T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE>
    <on_update_trigger>
      <T__CREATE type="TOKEN">CREATE TRIGGER </T__CREATE>
      <identifier><T__IDENT type="TOKEN" name="on_update_current_timestamp">on_update_current_timestamp</T__IDENT></identifier>
      <T__IDENT type="TOKEN"> BEFORE UPDATE ON </T__IDENT>
      <table_name_only><xsl:apply-templates select="$table"/></table_name_only>
      <T__IDENT type="TOKEN"> FOR EACH ROW EXECUTE FUNCTION </T__IDENT>
      <xsl:copy-of select="exsl:node-set($function)"/>
      <T__IDENT type="TOKEN">()</T__IDENT>
    </on_update_trigger>
    <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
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

  <xsl:template match="column_comment | charset_clause | collate_clause | table_options | view_options | on_update_clause"/>
  <xsl:template match="column_constraints | create_table_statement | create_view_clause">
    <xsl:call-template name="without-before">
      <xsl:with-param name="dropped" select="column_comment | charset_clause | collate_clause | table_options | view_options | on_update_clause
                                             | check_clause[count(. | key('json-check', concat(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name,
                                                                                     '.', ancestor::column_definition[1]/identifier/*/@name))) = count(key('json-check', concat(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name,
                                                                                     '.', ancestor::column_definition[1]/identifier/*/@name)))]"/>
    </xsl:call-template>
  </xsl:template>
  <!-- The check json_valid of a column that became JSONB (see json-check). -->
  <xsl:template match="column_definition/column_constraints//check_clause[count(. | key('json-check', concat(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name,
                                                                          '.', ancestor::column_definition[1]/identifier/*/@name))) = count(key('json-check', concat(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name,
                                                                          '.', ancestor::column_definition[1]/identifier/*/@name)))]"/>

  <!-- KEY and INDEX entries leave the list with their comma (the parse
       tree holds a list as one element with its items and commas). -->
  <xsl:template match="table_definition_list/inline_index"/>
  <xsl:template match="table_definition_list[inline_index or table_definition/table_constraint/foreign_key or table_definition/table_constraint/unique_key[index_column_list//index_column[prefix_column or expression[count(*[not(self::T__SPACE)]) = 1][function_call[not(T__DISTINCT) and count(expression_list/expression) = 1 and expression_list/expression/number_literal]]]] or table_definition[table_constraint/check_clause[count(.//function_call) = 1 and count(.//column_ref) = 1 and translate(normalize-space(.//function_name), 'JSONVALID', 'jsonvalid') = 'json_valid' and not(.//*[self::T__AND or self::T__OR or self::T__NOT or self::T__EQ or self::T__NE or self::T__LT or self::T__GT or self::T__LE or self::T__GE or self::T__IS or self::T__PLUS or self::T__MINUS or self::T__CONCAT_OP or self::T__COMMA])]][../column_definition[contains(translate(normalize-space(data_type/type_words), 'TEX', 'tex'), 'text')]/identifier/*/@name = table_constraint/check_clause//column_ref/name/identifier[last()]/*/@name]]">
    <xsl:call-template name="without-before">
      <xsl:with-param name="dropped" select="inline_index | table_definition[table_constraint/foreign_key] | table_definition[table_constraint/unique_key[index_column_list//index_column[prefix_column or expression[count(*[not(self::T__SPACE)]) = 1][function_call[not(T__DISTINCT) and count(expression_list/expression) = 1 and expression_list/expression/number_literal]]]]] | table_definition[table_constraint/check_clause[count(.//function_call) = 1 and count(.//column_ref) = 1 and translate(normalize-space(.//function_name), 'JSONVALID', 'jsonvalid') = 'json_valid' and not(.//*[self::T__AND or self::T__OR or self::T__NOT or self::T__EQ or self::T__NE or self::T__LT or self::T__GT or self::T__LE or self::T__GE or self::T__IS or self::T__PLUS or self::T__MINUS or self::T__CONCAT_OP or self::T__COMMA])]][../column_definition[contains(translate(normalize-space(data_type/type_words), 'TEX', 'tex'), 'text')]/identifier/*/@name = table_constraint/check_clause//column_ref/name/identifier[last()]/*/@name]"/>
      <xsl:with-param name="commas" select="true()"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Foreign keys leave their CREATE TABLE for ALTER TABLE statements after
       every table of the script: the MySQL family's dumps create a table
       before the ones it refers to (their checks are off while they load),
       PostgreSQL refers only to tables that stand. -->
  <xsl:template match="table_definition_list/table_definition[table_constraint/foreign_key]"/>
  <!-- A UNIQUE key on a prefix becomes a unique index after the table
       (prefix-unique-index). -->
  <xsl:template match="table_definition_list/table_definition[table_constraint/unique_key[index_column_list//index_column[prefix_column or expression[count(*[not(self::T__SPACE)]) = 1][function_call[not(T__DISTINCT) and count(expression_list/expression) = 1 and expression_list/expression/number_literal]]]]]"/>
  <!-- A table's check json_valid of a column that became JSONB (see
       json-table-check). -->
  <xsl:template match="table_definition_list/table_definition[table_constraint/check_clause[count(.//function_call) = 1 and count(.//column_ref) = 1 and translate(normalize-space(.//function_name), 'JSONVALID', 'jsonvalid') = 'json_valid' and not(.//*[self::T__AND or self::T__OR or self::T__NOT or self::T__EQ or self::T__NE or self::T__LT or self::T__GT or self::T__LE or self::T__GE or self::T__IS or self::T__PLUS or self::T__MINUS or self::T__CONCAT_OP or self::T__COMMA])]][../column_definition[contains(translate(normalize-space(data_type/type_words), 'TEX', 'tex'), 'text')]/identifier/*/@name = table_constraint/check_clause//column_ref/name/identifier[last()]/*/@name]"/>
  <!-- A row the script gives its AUTO_INCREMENT key is not counted by the
       identity, and a later INSERT that leaves the key out gets the next
       one after the largest key of the table (or where the table's
       AUTO_INCREMENT = n stands, if that is higher): after each run of
       INSERTs that give the key, the identity goes on from there, before
       any later INSERT relies on it. Only the next statement is looked at (the
       blanks and comments before it passed over), so a dump's INSERTs into one table, one
       after another, continue it once, after the last. -->
  <xsl:template match="script_statements">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:variable name="insert" select="self::script_statement/sql_statement/insert_statement"/>
        <xsl:choose>
          <!-- A statement that is no INSERT (and the text between
               statements) has no rows to look at. -->
          <xsl:when test="not($insert)"><xsl:apply-templates select="."/></xsl:when>
          <xsl:otherwise>
            <!-- The AUTO_INCREMENT column of the INSERT's own table, found by
                 its whole name (another database's table of its last name
                 has keys of its own); looked for only where a table of that
                 name has one. -->
            <xsl:variable name="tableId">
              <xsl:if test="key('table-columns', string($insert/name/identifier[last()]/*/@name))[column_constraints//auto_increment]">
                <xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template>
              </xsl:if>
            </xsl:variable>
            <xsl:variable name="create" select="key('table-create', string($insert/name/identifier[last()]/*/@name))[generate-id() = $tableId]"/>
            <xsl:variable name="key" select="$create/table_definitions/table_definition_list/column_definition[column_constraints//auto_increment][1]"/>
            <xsl:variable name="position">
              <xsl:if test="$key"><xsl:call-template name="key-position"><xsl:with-param name="insert" select="$insert"/><xsl:with-param name="key" select="$key"/></xsl:call-template></xsl:if>
            </xsl:variable>
            <xsl:variable name="zero">
              <xsl:if test="string($position) != '' and $insert/insert_rows/insert_row/expression_list/expression[position() = $position]
                            [number_literal and number(number_literal) = 0]">
                <xsl:call-template name="zero-numbers"><xsl:with-param name="insert" select="$insert"/></xsl:call-template>
              </xsl:if>
            </xsl:variable>
            <xsl:variable name="rows" select="$insert/insert_rows/insert_row"/>
            <xsl:variable name="firstGiven" select="$rows[not(expression_list/expression[position() = $position]
                                                    [(literal/T__NULL and not(*[not(self::literal or self::T__SPACE)]))
                                                     or ($zero = 'yes' and number_literal and number(number_literal) = 0)])][1]"/>
            <xsl:choose>
              <xsl:when test="string($position) != '' and $firstGiven/following-sibling::insert_row[expression_list/expression[position() = $position]
                              [(literal/T__NULL and not(*[not(self::literal or self::T__SPACE)]))
                               or ($zero = 'yes' and number_literal and number(number_literal) = 0)]]">
                <xsl:call-template name="rows-one-by-one">
                  <xsl:with-param name="position" select="number($position)"/>
                  <xsl:with-param name="key" select="$key"/>
                  <xsl:with-param name="zero" select="$zero = 'yes'"/>
                </xsl:call-template>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
            <xsl:if test="$key">
              <xsl:call-template name="identity-continued">
                <xsl:with-param name="create" select="$create"/>
              </xsl:call-template>
            </xsl:if>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
    <!-- Not those of a file's CREATE TABLE flagged for a key to another
         database's table (above); a database's objects keep all theirs. -->
    <xsl:call-template name="moved-foreign-keys">
      <xsl:with-param name="keys" select="script_statement/sql_statement/create_table_statement
                                          [not(/SQL/script_file) or not(.//references_clause/name[identifier[2]][not(schema_apart)])]
                                          /table_definitions/table_definition_list/table_definition/table_constraint[foreign_key]"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The place of the value of the AUTO_INCREMENT column $key in the rows
       of the INSERT $insert, empty where its rows do not give it. -->
  <xsl:template name="key-position">
    <xsl:param name="insert"/>
    <xsl:param name="key"/>
    <xsl:variable name="column" select="translate(string($key/identifier/*/@name), $upper, $lower)"/>
    <xsl:choose>
      <xsl:when test="$insert/insert_columns/ident_list">
        <xsl:for-each select="$insert/insert_columns/ident_list/identifier[translate(string(*/@name), $upper, $lower) = $column][1]">
          <xsl:value-of select="count(preceding-sibling::identifier) + 1"/>
        </xsl:for-each>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="count($key/preceding-sibling::column_definition) + 1"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The current INSERT statement, one statement for each of its rows,
       the identity going on after a row that gives the key when the next
       leaves it to the target. -->
  <xsl:template name="rows-one-by-one">
    <xsl:param name="position"/>
    <xsl:param name="key"/>
    <xsl:param name="zero"/>
    <xsl:variable name="statement" select="."/>
    <xsl:variable name="insert" select="sql_statement/insert_statement"/>
    <xsl:for-each select="$insert/insert_rows/insert_row">
      <xsl:variable name="row" select="."/>
      <script_statement>
        <xsl:if test="position() &gt; 1"><T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE></xsl:if>
        <xsl:for-each select="$statement/node()">
          <xsl:choose>
            <xsl:when test="self::sql_statement">
              <sql_statement>
                <insert_statement>
                  <xsl:for-each select="$insert/node()">
                    <xsl:choose>
                      <xsl:when test="self::insert_rows"><insert_rows><xsl:apply-templates select="$row"/></insert_rows></xsl:when>
                      <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
                    </xsl:choose>
                  </xsl:for-each>
                </insert_statement>
              </sql_statement>
            </xsl:when>
            <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
          </xsl:choose>
        </xsl:for-each>
      </script_statement>
      <xsl:if test="not($row/expression_list/expression[$position][(literal/T__NULL and not(*[not(self::literal or self::T__SPACE)]))
                                                                 or ($zero and number_literal and number(number_literal) = 0)])
                    and $row/following-sibling::insert_row[1]/expression_list/expression[$position]
                        [(literal/T__NULL and not(*[not(self::literal or self::T__SPACE)])) or ($zero and number_literal and number(number_literal) = 0)]">
        <xsl:for-each select="$key"><xsl:call-template name="setval"><xsl:with-param name="table-name" select="$insert/name"/></xsl:call-template></xsl:for-each>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- Whether the INSERT $insert gives the AUTO_INCREMENT column $key its
       value in one of its rows at least ("yes"). -->
  <xsl:template name="gives-key">
    <xsl:param name="insert"/>
    <xsl:param name="key"/>
    <xsl:variable name="position">
      <xsl:call-template name="key-position"><xsl:with-param name="insert" select="$insert"/><xsl:with-param name="key" select="$key"/></xsl:call-template>
    </xsl:variable>
    <xsl:if test="string($position) != ''">
      <xsl:variable name="zero">
        <xsl:if test="$insert/insert_rows/insert_row/expression_list/expression[position() = $position][number_literal and number(number_literal) = 0]">
          <xsl:call-template name="zero-numbers"><xsl:with-param name="insert" select="$insert"/></xsl:call-template>
        </xsl:if>
      </xsl:variable>
      <xsl:if test="$insert/insert_rows/insert_row[not(expression_list/expression[position() = $position]
                    [(literal/T__NULL and not(*[not(self::literal or self::T__SPACE)])) or ($zero = 'yes' and number_literal and number(number_literal) = 0)])]">yes</xsl:if>
    </xsl:if>
  </xsl:template>

  <!-- After the current INSERT into the table $create (its CREATE TABLE):
       the identity goes on unless the next statement is an INSERT into the
       same table, by its whole name, that gives the key as well. -->
  <xsl:template name="identity-continued">
    <xsl:param name="create"/>
    <xsl:variable name="insert" select="sql_statement/insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="following" select="following-sibling::script_statement[1]"/>
    <!-- A batch's last statement is followed by the next batch's first. -->
    <xsl:variable name="nextOfName" select="($following | /SQL/batch_lookups/next_statement/script_statement[not($following)])
                                            /sql_statement/insert_statement[string(name/identifier[last()]/*/@name) = $table]"/>
    <xsl:variable name="nextId">
      <xsl:if test="$nextOfName"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$nextOfName/name"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="next" select="$nextOfName[string($nextId) = generate-id($create)]"/>
    <xsl:for-each select="$create/table_definitions/table_definition_list/column_definition[.//auto_increment]">
      <xsl:variable name="given">
        <xsl:call-template name="gives-key"><xsl:with-param name="insert" select="$insert"/><xsl:with-param name="key" select="."/></xsl:call-template>
      </xsl:variable>
      <xsl:variable name="nextGiven">
        <xsl:if test="$next">
          <xsl:call-template name="gives-key"><xsl:with-param name="insert" select="$next"/><xsl:with-param name="key" select="."/></xsl:call-template>
        </xsl:if>
      </xsl:variable>
      <xsl:if test="$given = 'yes' and $nextGiven != 'yes'"><xsl:call-template name="setval"><xsl:with-param name="table-name" select="$insert/name"/></xsl:call-template></xsl:if>
    </xsl:for-each>
  </xsl:template>
  <!-- The statement that moves the identity of the current column
       definition on after the largest key of its table, or to where the
       table's AUTO_INCREMENT = n stands; the table named by $table-name,
       the name of the INSERT it follows: there that name is the table's,
       where the CREATE's own may stand for another database's table (a
       bare name made under another USE). -->
  <xsl:template name="setval">
    <xsl:param name="table-name"/>
    <!-- A NUMERIC(20) key has no identity to move on (see auto_increment). -->
    <xsl:variable name="type"><xsl:call-template name="column-type"><xsl:with-param name="column" select="."/></xsl:call-template></xsl:variable>
    <xsl:if test="not(starts-with($type, 'NUMERIC'))"><xsl:call-template name="setval-statement"><xsl:with-param name="table-name" select="$table-name"/></xsl:call-template></xsl:if>
  </xsl:template>
  <xsl:template name="setval-statement">
        <xsl:param name="table-name"/>
        <xsl:variable name="start" select="normalize-space(ancestor::create_table_statement/table_options/descendant::table_option
                                           [translate(normalize-space(table_option_key), $lower, $upper) = 'AUTO_INCREMENT']/table_option_value/T__NUMBER)"/>
        <script_statement>
          <T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE>
          <sql_statement>
            <identity_continued>
              <T__SELECT type="TOKEN">SELECT</T__SELECT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <T__IDENT type="TOKEN">setval(pg_get_serial_sequence(</T__IDENT>
              <name_literal><xsl:apply-templates select="$table-name"/></name_literal><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <column_literal><xsl:copy-of select="identifier/*[@name][1]"/></column_literal><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
              <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <T__IDENT type="TOKEN">GREATEST(max(</T__IDENT><xsl:apply-templates select="identifier"/>
              <T__IDENT type="TOKEN">
                <xsl:value-of select="concat(') + 1, ', substring($start, 1, number($start != '' and translate($start, '0123456789', '') = '') * string-length($start)),
                                             substring('1', 1, number(not($start != '' and translate($start, '0123456789', '') = ''))), '), false)')"/>
              </T__IDENT>
              <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__FROM type="TOKEN">FROM</T__FROM><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <xsl:apply-templates select="$table-name"/>
            </identity_continued>
          </sql_statement>
          <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
        </script_statement>
  </xsl:template>
  <xsl:template name="moved-foreign-keys">
    <xsl:param name="keys"/>
    <xsl:for-each select="$keys">
      <T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE>
      <alter_table_statement>
        <T__ALTER type="TOKEN">ALTER TABLE </T__ALTER>
        <xsl:apply-templates select="ancestor::create_table_statement/create_table_clause/name"/>
        <T__ADD type="TOKEN"> ADD </T__ADD>
        <xsl:apply-templates select="."/>
      </alter_table_statement>
      <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
    </xsl:for-each>
  </xsl:template>

  <!-- The children of the current element, less the whitespace (and with
       $commas the comma) just before each element of $dropped, which has
       a template of its own. The next sibling is one step of the axis
       tested in a variable (the text between two tokens is one whitespace
       element): a predicate on the step, or a sibling predicate in a match
       pattern, would walk every sibling, and a script's statements are
       siblings. -->
  <xsl:template name="without-before">
    <xsl:param name="dropped"/>
    <xsl:param name="commas" select="false()"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:choose>
        <!-- Most columns and tables drop nothing: every child stays. -->
        <xsl:when test="not($dropped)"><xsl:apply-templates/></xsl:when>
        <xsl:otherwise>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="self::T__SPACE or ($commas and self::T__COMMA)">
                <xsl:variable name="next" select="following-sibling::*[1]"/>
                <xsl:variable name="after" select="$next[not(self::T__SPACE)] | $next[self::T__SPACE]/following-sibling::*[1]"/>
                <xsl:variable name="item" select="$next[not($commas)] | $after[$commas]"/>
                <xsl:if test="not($item) or count($item | $dropped) != count($dropped)"><xsl:apply-templates select="."/></xsl:if>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="unique_key[identifier]">
    <unique_key>
      <T__CONSTRAINT type="TOKEN">CONSTRAINT </T__CONSTRAINT>
      <xsl:apply-templates select="identifier"/>
      <T__UNIQUE type="TOKEN"> UNIQUE </T__UNIQUE>
      <xsl:apply-templates select="T__LEFT_BRACKET | index_column_list | T__RIGHT_BRACKET"/>
    </unique_key>
  </xsl:template>
  <xsl:template match="table_constraint[T__CONSTRAINT]/unique_key[identifier]">
    <unique_key>
      <T__UNIQUE type="TOKEN">UNIQUE </T__UNIQUE>
      <xsl:apply-templates select="T__LEFT_BRACKET | index_column_list | T__RIGHT_BRACKET"/>
    </unique_key>
  </xsl:template>
  <xsl:template match="unique_word"/>
  <xsl:template match="foreign_key/identifier"/>

  <!-- The family's KEY after a column's type is its PRIMARY KEY. -->
  <xsl:template match="column_primary_key[not(T__PRIMARY)]">
    <xsl:copy><T__PRIMARY type="TOKEN">PRIMARY </T__PRIMARY><xsl:apply-templates/></xsl:copy>
  </xsl:template>
  <!-- USING BTREE or HASH after a key's columns or before them: PostgreSQL's
       keys are B-trees. The blank before the one after the columns goes
       with it, the blank after the one before them. -->
  <xsl:template match="primary_key[index_using] | unique_key[index_using][not(identifier)]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="node()[not(self::index_using)
                                          and not(self::T__SPACE and following-sibling::*[1][self::index_using][not(following-sibling::T__LEFT_BRACKET)])
                                          and not(self::T__SPACE and preceding-sibling::*[1][self::index_using][following-sibling::T__LEFT_BRACKET])]"/>
    </xsl:copy>
  </xsl:template>

  <!-- A key on a prefix of a column (`v`(16), which MySQL needs for a TEXT
       or BLOB column). An index, unique or not, keys the same prefix,
       substr(column, 1, n), which counts the characters of a text and the
       bytes of a bytea as the source counts those of a text and of a
       binary value, so that a long value never meets the B-tree's limit on
       an entry, and a unique one refuses what the source's refuses.
       PostgreSQL's constraints key whole values: a PRIMARY KEY keys its
       whole columns, which the uniqueness of the prefix implies (so it
       refuses nothing the source takes), and a unique index of the same
       key, its prefix by substr(), stands beside it (prefix-unique-index);
       a UNIQUE key on a prefix is that unique index alone. -->
  <xsl:template match="index_column/expression[count(*[not(self::T__SPACE)]) = 1]
                         [function_call[not(T__DISTINCT) and count(expression_list/expression) = 1 and expression_list/expression/number_literal]]
                       | index_column/prefix_column">
    <xsl:call-template name="prefix-key-column">
      <xsl:with-param name="whole" select="boolean(ancestor::primary_key)"/>
    </xsl:call-template>
  </xsl:template>
  <!-- The key column on a prefix that is the context: the column alone
       (whole) or its prefix. -->
  <xsl:template name="prefix-key-column">
    <xsl:param name="whole" select="false()"/>
    <xsl:variable name="call" select="function_call"/>
    <xsl:variable name="written">
      <xsl:choose>
        <xsl:when test="self::prefix_column"><xsl:value-of select="T__QUOTED_IDENT/@name"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="normalize-space($call/function_name)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="length" select="normalize-space((.//number_literal | T__NUMBER)[1])"/>
    <xsl:variable name="table" select="string((ancestor::create_table_statement/create_table_clause/name | ancestor::create_index_statement/name
                                               | ancestor::alter_table_statement/table_name_only/name)[1]/identifier[last()]/*/@name)"/>
    <!-- The column as the table declares it (the family finds a column in any case). -->
    <xsl:variable name="declared" select="key('table-columns', $table)/identifier[translate(*/@name, $upper, $lower) = translate($written, $upper, $lower)]"/>
    <xsl:variable name="column">
      <identifier>
        <T__IDENT>
          <xsl:attribute name="name">
            <xsl:choose>
              <xsl:when test="$declared"><xsl:value-of select="$declared[1]/*/@name"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="$written"/></xsl:otherwise>
            </xsl:choose>
          </xsl:attribute>
          <xsl:value-of select="$written"/>
        </T__IDENT>
      </identifier>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$whole"><xsl:copy-of select="$column"/></xsl:when>
      <xsl:otherwise>
        <T__IDENT type="TOKEN">substr(</T__IDENT>
        <xsl:copy-of select="$column"/>
        <T__IDENT type="TOKEN"><xsl:value-of select="concat(', 1, ', $length, ')')"/></T__IDENT>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The unique index of a PRIMARY KEY or UNIQUE key ($key) on a prefix
       of a column of the table $table, after the statement that made the
       key: named as a UNIQUE key names itself, else after its table as
       PostgreSQL names a key (<t>_pkey_prefix, <t>_<column>_key), unless
       an index of the script holds that name. -->
  <xsl:template name="prefix-unique-index">
    <xsl:param name="key"/>
    <xsl:param name="table"/>
    <xsl:param name="after" select="true()"/>
    <xsl:variable name="named" select="($key/identifier | $key/parent::table_constraint/identifier)[last()]"/>
    <xsl:variable name="first" select="($key/index_column_list//index_column)[1]"/>
    <xsl:if test="$after"><T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE></xsl:if>
    <create_index_statement>
      <T__CREATE type="TOKEN">CREATE UNIQUE INDEX </T__CREATE>
      <xsl:choose>
        <xsl:when test="$key/self::unique_key and $named"><xsl:apply-templates select="$named"/></xsl:when>
        <xsl:otherwise>
          <xsl:variable name="base">
            <xsl:value-of select="concat(string($table/identifier[last()]/*/@name), '_')"/>
            <xsl:choose>
              <xsl:when test="$key/self::primary_key">pkey_prefix</xsl:when>
              <xsl:otherwise>
                <xsl:choose>
                  <xsl:when test="$first/prefix_column"><xsl:value-of select="$first/prefix_column/T__QUOTED_IDENT/@name"/></xsl:when>
                  <xsl:when test="$first/expression/function_call"><xsl:value-of select="normalize-space($first/expression/function_call/function_name)"/></xsl:when>
                  <xsl:otherwise><xsl:value-of select="$first//column_ref/name/identifier[last()]/*/@name"/></xsl:otherwise>
                </xsl:choose>
                <xsl:text>_key</xsl:text>
              </xsl:otherwise>
            </xsl:choose>
          </xsl:variable>
          <xsl:variable name="unique">
            <xsl:call-template name="free-index-name">
              <xsl:with-param name="base" select="string($base)"/>
              <xsl:with-param name="skip" select="0"/>
            </xsl:call-template>
          </xsl:variable>
          <identifier><T__QUOTED_IDENT type="TOKEN" name="{$unique}"><xsl:value-of select="$unique"/></T__QUOTED_IDENT></identifier>
        </xsl:otherwise>
      </xsl:choose>
      <T__ON type="TOKEN"> ON </T__ON>
      <xsl:apply-templates select="$table"/>
      <T__LEFT_BRACKET type="TOKEN"> (</T__LEFT_BRACKET>
      <xsl:for-each select="$key/index_column_list//index_column">
        <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">, </T__COMMA></xsl:if>
        <xsl:variable name="prefix" select="prefix_column | expression[count(*[not(self::T__SPACE)]) = 1]
                                            [function_call[not(T__DISTINCT) and count(expression_list/expression) = 1 and expression_list/expression/number_literal]]"/>
        <xsl:choose>
          <xsl:when test="$prefix">
            <xsl:for-each select="$prefix[1]"><xsl:call-template name="prefix-key-column"/></xsl:for-each>
          </xsl:when>
          <xsl:otherwise><xsl:apply-templates select="*[not(self::T__SPACE or self::T__ASC or self::T__DESC)]"/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </create_index_statement>
    <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
  </xsl:template>
  <!-- ALTER TABLE ... ADD PRIMARY KEY on a prefix, as a live source's key
       is written, keeps the key on the whole columns and adds its prefix's
       unique index; ADD UNIQUE on a prefix is that index alone. -->
  <xsl:template match="script_statement[sql_statement/alter_table_statement/table_constraint/*[self::primary_key or self::unique_key]
                         [index_column_list//index_column[prefix_column or expression[count(*[not(self::T__SPACE)]) = 1]
                           [function_call[not(T__DISTINCT) and count(expression_list/expression) = 1 and expression_list/expression/number_literal]]]]]
                       | SQL/sql_statement[alter_table_statement/table_constraint/*[self::primary_key or self::unique_key]
                         [index_column_list//index_column[prefix_column or expression[count(*[not(self::T__SPACE)]) = 1]
                           [function_call[not(T__DISTINCT) and count(expression_list/expression) = 1 and expression_list/expression/number_literal]]]]]">
    <xsl:variable name="key" select=".//alter_table_statement[1]/table_constraint/*[self::primary_key or self::unique_key]"/>
    <xsl:if test="$key/self::primary_key">
      <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      <xsl:if test="self::sql_statement"><T__SEMICOLON type="TOKEN">;</T__SEMICOLON></xsl:if>
    </xsl:if>
    <xsl:call-template name="prefix-unique-index">
      <xsl:with-param name="key" select="$key"/>
      <xsl:with-param name="table" select=".//alter_table_statement[1]/table_name_only/name"/>
      <xsl:with-param name="after" select="boolean($key/self::primary_key)"/>
    </xsl:call-template>
  </xsl:template>

  <!-- CREATE TABLE a LIKE b: PostgreSQL's LIKE, with what the family's
       copies (defaults, keys, indexes, identity, comments). The table it
       copies is placed as a table name is. -->
  <xsl:template match="create_table_like">
    <xsl:copy>
      <xsl:apply-templates select="create_table_clause"/>
      <T__LEFT_BRACKET type="TOKEN"> (</T__LEFT_BRACKET>
      <T__LIKE type="TOKEN">LIKE </T__LIKE>
      <table_name_only><xsl:apply-templates select="name"/></table_name_only>
      <T__IDENT type="TOKEN"> INCLUDING ALL</T__IDENT>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </xsl:copy>
  </xsl:template>

  <!-- INSERT IGNORE: a row that meets a key is left out, as PostgreSQL's
       ON CONFLICT DO NOTHING leaves it. LOW_PRIORITY, HIGH_PRIORITY and
       DELAYED schedule the INSERT, which PostgreSQL does not: they go.
       REPLACE replaces the row that holds the key a new row meets: ON
       CONFLICT (key) DO UPDATE SET each other column to the new row's value
       (its default where the REPLACE names no value), for a table of one
       key (see the statement's template). -->
  <xsl:template match="insert_statement[insert_modifier or T__REPLACE]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:if test="T__REPLACE"><T__INSERT type="TOKEN">INSERT</T__INSERT></xsl:if>
      <xsl:apply-templates select="node()[not(self::insert_modifier or self::T__REPLACE) and not(self::T__SPACE and following-sibling::*[1][self::insert_modifier])]"/>
      <xsl:if test="insert_modifier[translate(normalize-space(.), 'IGNORE', 'ignore') = 'ignore']"><T__ON type="TOKEN"> ON CONFLICT DO NOTHING</T__ON></xsl:if>
      <xsl:if test="T__REPLACE">
        <xsl:variable name="create"><xsl:call-template name="insert-table"/></xsl:variable>
        <xsl:variable name="key" select="key('table-keys', string(name/identifier[last()]/*/@name))[generate-id(ancestor::create_table_statement) = $create]"/>
        <xsl:variable name="keyNames" select="$key/self::column_definition/identifier/*/@name | $key/index_column_list/index_column/column_ref/name/identifier[last()]/*/@name"/>
        <xsl:variable name="others" select="key('table-columns', string(name/identifier[last()]/*/@name))[generate-id(ancestor::create_table_statement) = $create][not(identifier/*/@name = $keyNames)]"/>
        <on_conflict>
          <T__ON type="TOKEN"> ON CONFLICT (</T__ON>
          <xsl:for-each select="$key/self::column_definition/identifier | $key/index_column_list/index_column/column_ref/name/identifier[last()]">
            <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">, </T__COMMA></xsl:if>
            <xsl:apply-templates select="."/>
          </xsl:for-each>
          <xsl:choose>
            <xsl:when test="not($others)"><T__RIGHT_BRACKET type="TOKEN">) DO NOTHING</T__RIGHT_BRACKET></xsl:when>
            <xsl:otherwise>
              <T__RIGHT_BRACKET type="TOKEN">) DO UPDATE SET </T__RIGHT_BRACKET>
              <xsl:for-each select="$others">
                <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">, </T__COMMA></xsl:if>
                <xsl:apply-templates select="identifier"/>
                <T__EQ type="TOKEN"> = EXCLUDED.</T__EQ>
                <xsl:apply-templates select="identifier"/>
              </xsl:for-each>
            </xsl:otherwise>
          </xsl:choose>
        </on_conflict>
      </xsl:if>
    </xsl:copy>
  </xsl:template>
  <xsl:template match="script_statement[sql_statement/insert_statement[T__REPLACE]] | SQL/sql_statement[insert_statement[T__REPLACE]]">
    <xsl:variable name="insert" select=".//insert_statement[1]"/>
    <xsl:variable name="create"><xsl:for-each select="$insert"><xsl:call-template name="insert-table"/></xsl:for-each></xsl:variable>
    <xsl:variable name="keys" select="key('table-keys', string($insert/name/identifier[last()]/*/@name))[generate-id(ancestor::create_table_statement) = $create]"/>
    <xsl:choose>
      <xsl:when test="count($keys) = 1 and not($keys//prefix_column or $keys//index_column/expression)">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <statement_needs_work line="{$line}" object="REPLACE into a table that the script does not create with one key (PRIMARY KEY or UNIQUE) alone, so the key a row meets, which PostgreSQL's ON CONFLICT must name, is not known">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: REPLACE into a table the script does not create with one key alone: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- ON DUPLICATE KEY UPDATE acts on the row that holds the key a new row
       meets: PostgreSQL's ON CONFLICT (columns) DO UPDATE names that key.
       Where the script's CREATE TABLE gives the table one key only, it is
       that one, VALUES(c) the new row's value EXCLUDED.c; otherwise which
       key a row meets is not known, and the statement needs manual work. -->
  <xsl:template match="script_statement[sql_statement/insert_statement/on_duplicate_key] | SQL/sql_statement[insert_statement/on_duplicate_key]">
    <xsl:variable name="insert" select=".//insert_statement[1]"/>
    <xsl:variable name="create"><xsl:for-each select="$insert"><xsl:call-template name="insert-table"/></xsl:for-each></xsl:variable>
    <xsl:variable name="keys" select="key('table-keys', string($insert/name/identifier[last()]/*/@name))[generate-id(ancestor::create_table_statement) = $create]"/>
    <xsl:choose>
      <xsl:when test="count($keys) = 1 and not($insert/insert_modifier)">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <statement_needs_work line="{$line}" object="ON DUPLICATE KEY UPDATE into a table that the script does not create with one key (PRIMARY KEY or UNIQUE) alone, so the key a row meets, which PostgreSQL's ON CONFLICT must name, is not known">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ON DUPLICATE KEY UPDATE into a table the script does not create with one key alone: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="on_duplicate_key">
    <xsl:variable name="create"><xsl:for-each select=".."><xsl:call-template name="insert-table"/></xsl:for-each></xsl:variable>
    <xsl:variable name="key" select="key('table-keys', string(../name/identifier[last()]/*/@name))[generate-id(ancestor::create_table_statement) = $create]"/>
    <on_conflict>
      <T__ON type="TOKEN">ON CONFLICT (</T__ON>
      <xsl:choose>
        <xsl:when test="$key/self::column_definition"><xsl:apply-templates select="$key/identifier"/></xsl:when>
        <xsl:otherwise>
          <xsl:for-each select="$key/index_column_list/index_column">
            <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">, </T__COMMA></xsl:if>
            <xsl:choose>
              <!-- A key on a prefix: PostgreSQL infers the unique index of
                   the prefix from its expression, and the whole key's
                   conflicts are that index's too. -->
              <xsl:when test="prefix_column or expression/function_call">
                <xsl:for-each select="*[1]"><xsl:call-template name="prefix-key-column"/></xsl:for-each>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="column_ref/name/identifier[last()]"/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:otherwise>
      </xsl:choose>
      <T__RIGHT_BRACKET type="TOKEN">) DO UPDATE SET </T__RIGHT_BRACKET>
      <xsl:apply-templates select="assignment_list"/>
    </on_conflict>
  </xsl:template>
  <!-- A bare column there is the stored row's, which PostgreSQL names by
       its table (EXCLUDED has the same columns). -->
  <xsl:template match="on_duplicate_key/assignment_list/assignment/expression//column_ref[count(name/identifier) = 1]
                       | on_duplicate_key/assignment_list/assignment/column_ref[count(name/identifier) = 1]">
    <column_ref>
      <xsl:apply-templates select="ancestor::insert_statement[1]/name/identifier[last()]"/>
      <T__DOT type="TOKEN">.</T__DOT>
      <xsl:apply-templates select="name/identifier"/>
    </column_ref>
  </xsl:template>
  <xsl:template match="on_duplicate_key//values_reference">
    <column_ref>
      <T__IDENT type="TOKEN">EXCLUDED.</T__IDENT>
      <xsl:apply-templates select="name/identifier[last()]"/>
    </column_ref>
  </xsl:template>

  <!-- ALTER TABLE of the family: ADD INDEX is a CREATE INDEX; RENAME TO is
       PostgreSQL's own; DROP PRIMARY KEY drops the constraint PostgreSQL
       named the table's key by (table_pkey, for a name short enough that
       PostgreSQL did not cut it). MODIFY and CHANGE need manual work. -->
  <xsl:template match="alter_table_statement[alter_add_index]">
    <xsl:variable name="index" select="alter_add_index"/>
    <create_index_statement>
      <T__CREATE type="TOKEN">CREATE INDEX </T__CREATE>
      <xsl:apply-templates select="$index/identifier"/>
      <T__ON type="TOKEN"> ON </T__ON>
      <xsl:apply-templates select="table_name_only"/>
      <T__LEFT_BRACKET type="TOKEN"> (</T__LEFT_BRACKET>
      <xsl:apply-templates select="$index/index_column_list"/>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </create_index_statement>
  </xsl:template>
  <xsl:template match="alter_table_statement/alter_drop_primary_key">
    <xsl:variable name="table" select="string(../table_name_only/name/identifier[last()]/*/@name)"/>
    <T__DROP type="TOKEN">DROP </T__DROP>
    <T__CONSTRAINT type="TOKEN">CONSTRAINT </T__CONSTRAINT>
    <identifier><T__IDENT name="{concat($table, '_pkey')}"><xsl:value-of select="concat($table, '_pkey')"/></T__IDENT></identifier>
  </xsl:template>
  <xsl:template match="script_statement[sql_statement/alter_table_statement[alter_column_definition or alter_drop_primary_key]]
                       | SQL/sql_statement[alter_table_statement[alter_column_definition or alter_drop_primary_key]]">
    <xsl:variable name="action" select=".//alter_table_statement[1]"/>
    <xsl:variable name="table" select="string(.//alter_table_statement[1]/table_name_only/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="utf8"><xsl:call-template name="utf8-length"><xsl:with-param name="text" select="$table"/></xsl:call-template></xsl:variable>
    <xsl:variable name="why">
      <xsl:choose>
        <xsl:when test="$action/alter_column_definition">
          <xsl:for-each select="$action/alter_column_definition"><xsl:call-template name="changed-column-problem"/></xsl:for-each>
        </xsl:when>
        <xsl:when test="number($utf8) &gt; 58 or not(key('table-keys', $table)[column_constraints/column_primary_key or self::primary_key[not(../T__CONSTRAINT)]])">DROP PRIMARY KEY of a table whose key the script does not create (or whose name is too long for PostgreSQL to name its key after it), so the name of its key in PostgreSQL is not known</xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($why) = ''"><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- MODIFY [COLUMN] c type ... and CHANGE [COLUMN] old new type ... give a
       column its whole definition again: PostgreSQL's ALTER COLUMN steps
       set its type (its values cast to it), NOT NULL or not and its default
       or none, as the definition leaves out what it does not say; CHANGE
       renames the column first. A definition with more than a type, NULL
       or NOT NULL and a default (a key, AUTO_INCREMENT, a comment, ON
       UPDATE, a character set), or a type that needs more than a cast (an
       ENUM or SET with its check, a BOOLEAN, one without a mapping), needs
       manual work: the reason, or nothing. -->
  <xsl:template name="changed-column-problem">
    <xsl:variable name="word" select="translate(normalize-space(T__IDENT), $lower, $upper)"/>
    <xsl:variable name="type"><xsl:call-template name="changed-column-type"/></xsl:variable>
    <xsl:choose>
      <xsl:when test="$word != 'MODIFY' and $word != 'CHANGE'">the ALTER TABLE form is not known</xsl:when>
      <xsl:when test="contains(concat(' ', translate(normalize-space(data_type/type_tail), $lower, $upper), ' '), ' FIRST ')
                      or contains(concat(' ', translate(normalize-space(data_type/type_tail), $lower, $upper), ' '), ' AFTER ')">MODIFY or CHANGE that moves the column (FIRST or AFTER), which PostgreSQL cannot do: its columns keep their order</xsl:when>
      <xsl:when test="column_constraints/*[not(self::T__SPACE or self::not_null or self::null_allowed or self::default_clause)]">MODIFY or CHANGE of a column with more than a type, NULL or NOT NULL and a default, which PostgreSQL sets by steps of their own</xsl:when>
      <xsl:when test="$word = 'CHANGE' and not(data_type/type_words/*[2] or data_type/type_words/*[1] and (data_type/type_parameters or data_type/type_tail))">CHANGE of a column without a new name and a type</xsl:when>
      <xsl:when test="data_type/type_words[translate(normalize-space(.), $upper, $lower) = 'enum' or translate(normalize-space(.), $upper, $lower) = 'set']">MODIFY or CHANGE of a column to an ENUM or SET, whose check PostgreSQL adds by a step of its own</xsl:when>
      <xsl:when test="starts-with($type, '?') or starts-with($type, '~') or $type = 'BOOLEAN' or $type = 'JSONB' or string($type) = ''">MODIFY or CHANGE of a column to a type that needs more than a cast in PostgreSQL</xsl:when>
    </xsl:choose>
  </xsl:template>
  <!-- The data type of a MODIFY, or of a CHANGE without its first word (the
       new name), in PostgreSQL's words. -->
  <xsl:template name="changed-column-type">
    <xsl:variable name="change" select="translate(normalize-space(T__IDENT), $lower, $upper) = 'CHANGE'"/>
    <xsl:variable name="copy">
      <data_type>
        <type_words><xsl:copy-of select="data_type/type_words/*[not($change and position() = 1)]"/></type_words>
        <xsl:copy-of select="data_type/type_parameters | data_type/type_tail"/>
      </data_type>
    </xsl:variable>
    <xsl:call-template name="target-type"><xsl:with-param name="type" select="exsl:node-set($copy)/data_type"/></xsl:call-template>
  </xsl:template>
  <xsl:template match="alter_table_statement[alter_column_definition]">
    <xsl:variable name="column" select="alter_column_definition"/>
    <xsl:variable name="change" select="translate(normalize-space($column/T__IDENT), $lower, $upper) = 'CHANGE'"/>
    <xsl:variable name="type"><xsl:for-each select="$column"><xsl:call-template name="changed-column-type"/></xsl:for-each></xsl:variable>
    <xsl:variable name="first" select="$column/data_type/type_words/*[1]"/>
    <xsl:variable name="name">
      <xsl:choose>
        <xsl:when test="$change">
          <identifier>
            <T__IDENT>
              <xsl:attribute name="name">
                <xsl:choose>
                  <xsl:when test="$first/@name"><xsl:value-of select="$first/@name"/></xsl:when>
                  <xsl:otherwise><xsl:value-of select="$first"/></xsl:otherwise>
                </xsl:choose>
              </xsl:attribute>
              <xsl:value-of select="$first"/>
            </T__IDENT>
          </identifier>
        </xsl:when>
        <xsl:otherwise><xsl:copy-of select="$column/identifier"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="renamed" select="exsl:node-set($name)/identifier"/>
    <xsl:copy>
      <T__ALTER type="TOKEN">ALTER TABLE </T__ALTER>
      <xsl:apply-templates select="table_name_only"/>
      <xsl:if test="$change">
        <T__IDENT type="TOKEN"> RENAME COLUMN </T__IDENT>
        <xsl:apply-templates select="$column/identifier"/>
        <T__TO type="TOKEN"> TO </T__TO>
        <xsl:apply-templates select="$renamed"/>
        <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
        <T__SPACE type="TOKEN"><xsl:value-of select="$nl"/></T__SPACE>
        <T__ALTER type="TOKEN">ALTER TABLE </T__ALTER>
        <xsl:apply-templates select="table_name_only"/>
      </xsl:if>
      <T__ALTER type="TOKEN"> ALTER COLUMN </T__ALTER>
      <xsl:apply-templates select="$renamed"/>
      <T__TYPE type="TOKEN"><xsl:value-of select="concat(' TYPE ', $type, ' USING ')"/></T__TYPE>
      <xsl:apply-templates select="$renamed"/>
      <T__CAST type="TOKEN"><xsl:value-of select="concat('::', $type)"/></T__CAST>
      <T__COMMA type="TOKEN">, </T__COMMA>
      <T__ALTER type="TOKEN">ALTER COLUMN </T__ALTER>
      <xsl:apply-templates select="$renamed"/>
      <xsl:choose>
        <xsl:when test="$column/column_constraints/not_null"><T__SET type="TOKEN"> SET NOT NULL</T__SET></xsl:when>
        <xsl:otherwise><T__DROP type="TOKEN"> DROP NOT NULL</T__DROP></xsl:otherwise>
      </xsl:choose>
      <T__COMMA type="TOKEN">, </T__COMMA>
      <T__ALTER type="TOKEN">ALTER COLUMN </T__ALTER>
      <xsl:apply-templates select="$renamed"/>
      <xsl:choose>
        <xsl:when test="$column/column_constraints/default_clause">
          <T__SET type="TOKEN"> SET DEFAULT </T__SET>
          <xsl:apply-templates select="$column/column_constraints/default_clause/default_expression"/>
        </xsl:when>
        <xsl:otherwise><T__DROP type="TOKEN"> DROP DEFAULT</T__DROP></xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>

  <!-- Functions. -->
  <xsl:template match="function_call">
    <xsl:variable name="name" select="translate(normalize-space(function_name), $upper, $lower)"/>
    <xsl:choose>
      <xsl:when test="$name = 'ifnull'">
        <function_call><function_name><T__IDENT type="TOKEN">COALESCE</T__IDENT></function_name><xsl:apply-templates select="*[not(self::function_name)]"/></function_call>
      </xsl:when>
      <xsl:when test="$name = 'ucase'">
        <function_call><function_name><T__IDENT type="TOKEN">UPPER</T__IDENT></function_name><xsl:apply-templates select="*[not(self::function_name)]"/></function_call>
      </xsl:when>
      <xsl:when test="$name = 'lcase'">
        <function_call><function_name><T__IDENT type="TOKEN">LOWER</T__IDENT></function_name><xsl:apply-templates select="*[not(self::function_name)]"/></function_call>
      </xsl:when>
      <xsl:when test="($name = 'curdate' or $name = 'current_date') and not(expression_list)">
        <datetime_value><T__CURRENT_DATE type="TOKEN">CURRENT_DATE</T__CURRENT_DATE></datetime_value>
      </xsl:when>
      <xsl:when test="$name = 'uuid' and not(expression_list)">
        <function_call><function_name><T__IDENT type="TOKEN">gen_random_uuid</T__IDENT></function_name><xsl:apply-templates select="*[not(self::function_name)]"/></function_call>
      </xsl:when>
      <xsl:when test="$name = 'current_timestamp' and not(expression_list)">
        <datetime_value><T__CURRENT_TIMESTAMP type="TOKEN">CURRENT_TIMESTAMP</T__CURRENT_TIMESTAMP></datetime_value>
      </xsl:when>
      <xsl:when test="$name = 'concat' and expression_list">
        <expression>
          <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <xsl:apply-templates select="expression_list" mode="concat"/>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </expression>
      </xsl:when>
      <xsl:when test="$name = 'if' and count(expression_list/*[not(self::T__SPACE or self::T__COMMA)]) = 3">
        <xsl:variable name="arguments" select="expression_list/*[not(self::T__SPACE or self::T__COMMA)]"/>
        <CASE_expression>
          <T__CASE type="TOKEN">CASE WHEN </T__CASE>
          <xsl:apply-templates select="$arguments[1]"/>
          <T__THEN type="TOKEN"> THEN </T__THEN>
          <xsl:apply-templates select="$arguments[2]"/>
          <T__ELSE type="TOKEN"> ELSE </T__ELSE>
          <xsl:apply-templates select="$arguments[3]"/>
          <T__END type="TOKEN"> END</T__END>
        </CASE_expression>
      </xsl:when>
      <!-- PostgreSQL rounds to a number of places a numeric only, and the
           MySQL family a floating value too (a FLOAT or DOUBLE column, or
           a product of one with a DECIMAL): the value is cast to numeric,
           which changes nothing of a DECIMAL or an integer. -->
      <xsl:when test="$name = 'round' and count(expression_list/*[not(self::T__SPACE or self::T__COMMA)]) = 2">
        <xsl:variable name="arguments" select="expression_list/*[not(self::T__SPACE or self::T__COMMA)]"/>
        <function_call>
          <xsl:apply-templates select="function_name"/>
          <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <cast_function>
            <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN>
            <xsl:apply-templates select="$arguments[1]"/>
            <T__AS type="TOKEN"> AS NUMERIC)</T__AS>
          </cast_function>
          <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <xsl:apply-templates select="$arguments[2]"/>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </function_call>
      </xsl:when>
      <!-- GROUP_CONCAT is string_agg over texts, with its order inside and
           its separator (a comma where it names none) as the second
           argument; several arguments are joined first, as GROUP_CONCAT
           joins them. -->
      <xsl:when test="$name = 'group_concat' and expression_list">
        <xsl:variable name="separator" select="aggregate_tail/aggregate_separator/string_literal"/>
        <function_call>
          <function_name><T__IDENT type="TOKEN">string_agg</T__IDENT></function_name><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <xsl:if test="T__DISTINCT"><T__DISTINCT type="TOKEN">DISTINCT</T__DISTINCT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
          <expression>
            <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
            <xsl:apply-templates select="expression_list" mode="concat"/>
            <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
          </expression>
          <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <xsl:choose>
            <xsl:when test="$separator"><xsl:apply-templates select="$separator"/></xsl:when>
            <xsl:otherwise><string_literal><T__STRING type="TOKEN" value=",">','</T__STRING></string_literal></xsl:otherwise>
          </xsl:choose>
          <xsl:choose>
            <!-- With DISTINCT, PostgreSQL orders only by what it aggregates:
                 each key is the text of its expression, as the argument is
                 (one argument, ordered by itself, is GROUP_CONCAT's usual
                 form). -->
            <xsl:when test="aggregate_tail/aggregate_order and T__DISTINCT">
              <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <aggregate_order>
                <T__ORDER type="TOKEN">ORDER</T__ORDER><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <T__BY type="TOKEN">BY</T__BY><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <xsl:for-each select="aggregate_tail/aggregate_order/order_list//order_item">
                  <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
                  <expression>
                    <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
                    <cast_function>
                      <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN>
                      <xsl:apply-templates select="*[not(self::T__SPACE or self::T__ASC or self::T__DESC)][1]"/>
                      <T__AS type="TOKEN"> AS TEXT)</T__AS>
                    </cast_function>
                    <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
                  </expression>
                  <xsl:if test="T__DESC"><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__DESC type="TOKEN">DESC</T__DESC></xsl:if>
                </xsl:for-each>
              </aggregate_order>
            </xsl:when>
            <xsl:when test="aggregate_tail/aggregate_order">
              <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <xsl:apply-templates select="aggregate_tail/aggregate_order"/>
            </xsl:when>
          </xsl:choose>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </function_call>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A comparison in a query of a column that becomes BOOLEAN (BIT(1),
       TINYINT(1), BOOL) with a number, which PostgreSQL refuses: "=" and
       "<>" with 0 or 1 compare with false or true; any other comparison
       compares the column as the MySQL family does, as the integer 0 or
       1. The column's type is its table's in the script, else in the
       source model; a column whose type neither knows stays as written. -->
  <xsl:template match="sub_select//expression[T__EQ or T__NE or T__LT or T__GT or T__LE or T__GE][count(*[not(self::T__SPACE)]) = 3]">
    <xsl:variable name="operands" select="*[not(self::T__SPACE or self::T__EQ or self::T__NE or self::T__LT or self::T__GT or self::T__LE or self::T__GE)]"/>
    <xsl:variable name="column" select="$operands[self::column_ref] | $operands[self::expression and count(*) = 1]/column_ref"/>
    <xsl:variable name="number" select="$operands[self::number_literal] | $operands[self::expression and count(*) = 1]/number_literal"/>
    <xsl:variable name="boolean">
      <xsl:if test="count($column) = 1 and count($number) = 1">
        <xsl:for-each select="$column"><xsl:call-template name="query-column-boolean"/></xsl:for-each>
      </xsl:if>
    </xsl:variable>
    <xsl:variable name="value" select="number(normalize-space($number))"/>
    <xsl:choose>
      <xsl:when test="not(starts-with($boolean, 'B'))"><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:when>
      <xsl:when test="(T__EQ or T__NE) and ($value = 0 or $value = 1)">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="count(. | $number | $number/..) = count($number | $number/..) and $value = 0"><boolean_literal><T__FALSE type="TOKEN">false</T__FALSE></boolean_literal></xsl:when>
              <xsl:when test="count(. | $number | $number/..) = count($number | $number/..)"><boolean_literal><T__TRUE type="TOKEN">true</T__TRUE></boolean_literal></xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="count(. | $column | $column/..) = count($column | $column/..)">
                <cast_function>
                  <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN>
                  <xsl:apply-templates select="."/>
                  <T__AS type="TOKEN"> AS INTEGER)</T__AS>
                </cast_function>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The MySQL family's "/" divides exactly (7 / 2 is 3.5, not 3) and
       gives NULL where the divisor is 0; PostgreSQL's divides integers to
       an integer and fails on a zero. The dividend becomes NUMERIC, whose
       quotient keeps its fraction (a DECIMAL or an integer column takes it
       as the source's server does), and a divisor that is not a number
       other than 0 goes through NULLIF. A division that reads a floating
       column or literal is left as written: it is a floating one in both. -->
  <xsl:template match="expression[T__SLASH][count(*[not(self::T__SPACE)]) = 3]">
    <xsl:variable name="operands" select="*[not(self::T__SPACE or self::T__SLASH)]"/>
    <xsl:variable name="number" select="normalize-space($operands[2][self::number_literal] | $operands[2][self::expression and count(*) = 1]/number_literal)"/>
    <xsl:variable name="kinds">
      <xsl:for-each select="$operands/descendant-or-self::column_ref"><xsl:call-template name="column-ref-kind"/></xsl:for-each>
      <xsl:if test="$operands/descendant-or-self::number_literal[contains(translate(., 'E', 'e'), 'e')]">F</xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="contains($kinds, 'F')"><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:when>
      <xsl:otherwise>
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="generate-id(.) = generate-id($operands[1])">
                <cast_function>
                  <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN>
                  <xsl:apply-templates select="."/>
                  <T__AS type="TOKEN"> AS NUMERIC)</T__AS>
                </cast_function>
              </xsl:when>
              <xsl:when test="generate-id(.) = generate-id($operands[2]) and not($number != '' and number($number) != 0)">
                <function_call>
                  <function_name><T__IDENT type="TOKEN">NULLIF</T__IDENT></function_name>
                  <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
                  <xsl:apply-templates select="."/>
                  <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                  <number_literal><T__NUMBER type="TOKEN">0</T__NUMBER></number_literal>
                  <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
                </function_call>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A column that becomes BOOLEAN (BIT(1), TINYINT(1), BOOL) is a number
       to the MySQL family where arithmetic or a sum reads it (flag + 0,
       SUM(flag)); PostgreSQL has neither for a boolean: there it is cast to
       the integer 0 or 1. In a query and in a generated column. -->
  <xsl:template match="sub_select//column_ref[parent::expression[T__PLUS or T__MINUS or T__STAR or T__SLASH or T__PERCENT]
                                              or parent::expression_list/parent::function_call[contains(' sum avg ', concat(' ', translate(normalize-space(function_name), 'SUMAVG', 'sumavg'), ' '))]]
                       | generated_column//column_ref[parent::expression[T__PLUS or T__MINUS or T__STAR or T__SLASH or T__PERCENT]]">
    <xsl:variable name="kind">
      <xsl:call-template name="column-ref-kind"/>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="starts-with($kind, 'B')">
        <cast_function>
          <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN>
          <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
          <T__AS type="TOKEN"> AS INTEGER)</T__AS>
        </cast_function>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The kind of the current column reference (see table-column-boolean):
       in a query by the tables of its FROM clauses, in a CREATE TABLE by
       that table's own columns. -->
  <xsl:template name="column-ref-kind">
    <xsl:choose>
      <xsl:when test="ancestor::sub_select"><xsl:call-template name="query-column-boolean"/></xsl:when>
      <xsl:when test="ancestor::create_table_statement">
        <xsl:call-template name="table-column-boolean">
          <xsl:with-param name="schema" select="string(ancestor::create_table_statement[1]/create_table_clause/name/identifier[last() - 1]/*/@name)"/>
          <xsl:with-param name="table" select="string(ancestor::create_table_statement[1]/create_table_clause/name/identifier[last()]/*/@name)"/>
          <xsl:with-param name="column" select="string(name/identifier[last()]/*/@name)"/>
          <xsl:with-param name="create" select="ancestor::create_table_statement[1]"/>
        </xsl:call-template>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- "B" when the current column reference of a query names a column that
       becomes BOOLEAN, "F" or "N" when its type is known and another (see
       table-column-boolean), else empty.
       schema.table.column names its table; a qualifier names a table of
       the FROM clauses around it by its alias or by its own name; a bare
       column belongs to the first of those tables, inner blocks first,
       whose type of it is known. -->
  <xsl:template name="query-column-boolean">
    <xsl:variable name="ids" select="name/identifier"/>
    <xsl:variable name="count" select="count($ids)"/>
    <xsl:variable name="column" select="string($ids[last()]/*/@name)"/>
    <xsl:variable name="qualifier" select="string($ids[last() - 1]/*/@name)"/>
    <xsl:variable name="viewSchema" select="string(ancestor::create_view_statement[1]/create_view_clause/name/identifier[last() - 1]/*/@name)"/>
    <xsl:variable name="kinds">
      <xsl:choose>
        <xsl:when test="$count &gt;= 3">
          <xsl:call-template name="table-column-boolean">
            <xsl:with-param name="schema" select="string($ids[last() - 2]/*/@name)"/>
            <xsl:with-param name="table" select="$qualifier"/>
            <xsl:with-param name="column" select="$column"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise>
          <xsl:for-each select="ancestor::sub_select">
            <xsl:sort select="count(ancestor::*)" data-type="number" order="descending"/>
            <xsl:for-each select="from_clause//table_primary[name]">
              <xsl:variable name="tableIds" select="name/identifier"/>
              <xsl:variable name="t" select="string($tableIds[last()]/*/@name)"/>
              <xsl:variable name="alias" select="string(identifier/*/@name)"/>
              <xsl:if test="$count = 1 or ($alias != '' and $alias = $qualifier) or ($alias = '' and $t = $qualifier)">
                <xsl:call-template name="table-column-boolean">
                  <xsl:with-param name="schema" select="concat(string($tableIds[last() - 1]/*/@name), substring($viewSchema, 1, string-length($viewSchema) * number(not($tableIds[2]))))"/>
                  <xsl:with-param name="table" select="$t"/>
                  <xsl:with-param name="column" select="$column"/>
                </xsl:call-template>
              </xsl:if>
            </xsl:for-each>
          </xsl:for-each>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:value-of select="substring(string($kinds), 1, 1)"/>
  </xsl:template>

  <!-- "B" when the column of the table becomes BOOLEAN, "F" when it
       becomes a floating type, "N" when its type is known and another,
       else nothing: the script's CREATE TABLE of the
       table first, else the source model's column. Within a CREATE TABLE
       ($create) its own columns: another database's table of its name
       has columns of its own. -->
  <xsl:template name="table-column-boolean">
    <xsl:param name="schema"/>
    <xsl:param name="table"/>
    <xsl:param name="column"/>
    <xsl:param name="create" select="self::node()[false()]"/>
    <xsl:variable name="declared" select="($create/table_definitions/table_definition_list/column_definition[identifier/*/@name = $column]
                                           | key('table-column', concat(string-length($table), ':', $table, '.', $column))[not($create)])[1]"/>
    <xsl:variable name="type">
      <xsl:choose>
        <xsl:when test="$declared"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$declared/data_type"/></xsl:call-template></xsl:when>
        <xsl:otherwise>
          <xsl:variable name="model" select="string(dbinfo:GetTableColumnType($schema, $table, $column))"/>
          <xsl:if test="$model != ''">
            <xsl:variable name="typeName" select="translate(normalize-space(substring-before(substring-after($model, '&lt;T__UNKNOWN&gt;'), '&lt;/T__UNKNOWN&gt;')), $upper, $lower)"/>
            <xsl:variable name="length" select="substring-before(substring-after($model, '&lt;length&gt;'), '&lt;/length&gt;')"/>
            <!-- The model's type as the script would declare it: its name,
                 and a BIT its length. -->
            <xsl:variable name="declaration">
              <xsl:choose>
                <xsl:when test="contains($typeName, '(')">
                  <type_words><xsl:value-of select="substring-before($typeName, '(')"/></type_words>
                  <type_parameters><xsl:value-of select="concat('(', substring-after($typeName, '('))"/></type_parameters>
                </xsl:when>
                <xsl:when test="$typeName = 'bit'">
                  <type_words>bit</type_words>
                  <type_parameters><xsl:value-of select="concat('(', $length, ')')"/></type_parameters>
                </xsl:when>
                <xsl:otherwise><type_words><xsl:value-of select="$typeName"/></type_words></xsl:otherwise>
              </xsl:choose>
            </xsl:variable>
            <xsl:call-template name="target-type"><xsl:with-param name="type" select="exsl:node-set($declaration)"/></xsl:call-template>
          </xsl:if>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($type) = 'BOOLEAN'">B</xsl:when>
      <xsl:when test="string($type) = 'DOUBLE PRECISION' or string($type) = 'REAL' or starts-with(string($type), 'FLOAT')">F</xsl:when>
      <xsl:when test="string($type) != ''">N</xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- CONCAT's arguments as texts joined by "||". -->
  <xsl:template match="expression_list" mode="concat">
    <xsl:for-each select="*[not(self::T__SPACE or self::T__COMMA)]">
      <xsl:if test="position() &gt; 1"><T__CONCAT_OP type="TOKEN"> || </T__CONCAT_OP></xsl:if>
      <cast_function>
        <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN>
        <xsl:apply-templates select="."/>
        <T__AS type="TOKEN"> AS TEXT)</T__AS>
      </cast_function>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="limit_offset_comma">
    <limit_clause>
      <T__LIMIT type="TOKEN">LIMIT </T__LIMIT>
      <xsl:apply-templates select="*[not(self::T__SPACE or self::T__LIMIT or self::T__COMMA)][2]"/>
      <T__OFFSET type="TOKEN"> OFFSET </T__OFFSET>
      <xsl:apply-templates select="*[not(self::T__SPACE or self::T__LIMIT or self::T__COMMA)][1]"/>
    </limit_clause>
  </xsl:template>

  <!-- A column numbered by a MariaDB sequence: the catalogue gives its
       NEXT VALUE FOR as nextval(db.s). PostgreSQL's nextval takes the
       sequence as the text of its name (a regclass): the names stage places
       the name as it places the sequence's own, the last stage writes it
       quoted inside the literal. -->
  <xsl:template match="default_clause//function_call[translate(normalize-space(function_name), 'NEXTVAL', 'nextval') = 'nextval'
                       and count(expression_list/*[not(self::T__SPACE)]) = 1 and expression_list/column_ref/name]">
    <function_call>
      <function_name><T__IDENT type="TOKEN">nextval</T__IDENT></function_name>
      <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <sequence_default><xsl:apply-templates select="expression_list/column_ref/name"/></sequence_default>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </function_call>
  </xsl:template>

  <!-- The drop a clean import order writes before a sequence is made: it
       may not fail on a target that does not hold the sequence yet (IF
       EXISTS), and on a rerun the tables of the run before it still take
       their defaults from the sequence, which PostgreSQL does not drop
       without them (CASCADE drops those defaults; the tables themselves are
       dropped and made again after it). -->
  <xsl:template match="drop_sequence_statement[not(T__IF)]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="self::T__SEQUENCE">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IF type="TOKEN">IF EXISTS</T__IF>
        </xsl:if>
        <xsl:if test="self::name">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IDENT type="TOKEN">CASCADE</T__IDENT>
        </xsl:if>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <!-- A generated column stays one: PostgreSQL's GENERATED ALWAYS AS
       (expression) STORED, the expression through the rules of this stage.
       PostgreSQL 15 has no virtual columns: a VIRTUAL one is stored, and
       the converter says so. An expression that calls a function outside
       the list below, whose meaning in PostgreSQL is not known to be the
       same (or that PostgreSQL would not take in a generated column, which
       calls immutable functions only), is kept as written and flagged for
       manual work. -->
  <xsl:variable name="generated-functions"
                select="' abs ceil ceiling floor round mod power sqrt exp ln sign greatest least coalesce nullif ifnull if
                         lower upper lcase ucase concat char_length character_length trim ltrim rtrim replace left right
                         lpad rpad reverse md5 '"/>
  <xsl:template match="generated_column">
    <!-- The kind is the word after the bracket; without one, VIRTUAL, the
         source's default. -->
    <xsl:variable name="word" select="translate(normalize-space(T__IDENT[preceding-sibling::T__RIGHT_BRACKET]), $lower, $upper)"/>
    <xsl:variable name="kind" select="concat($word, substring('VIRTUAL', 1, 7 * number($word = '')))"/>
    <xsl:variable name="column" select="string(ancestor::column_definition[1]/identifier/*/@name)"/>
    <xsl:variable name="line" select="number((ancestor::column_definition[1]//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="unknown" select=".//function_call[not(contains($generated-functions,
                                          concat(' ', translate(normalize-space(function_name), $upper, $lower), ' ')))]"/>
    <generated_column>
      <T__GENERATED type="TOKEN">GENERATED ALWAYS AS</T__GENERATED><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:apply-templates select="*[not(starts-with(name(), 'T__'))]"/>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__IDENT type="TOKEN">STORED</T__IDENT>
    </generated_column>
    <xsl:if test="$kind = 'VIRTUAL'">
      <generated_made_stored line="{$line}" object="{$column}"/>
    </xsl:if>
    <xsl:if test="$kind != 'VIRTUAL' and $kind != 'STORED' and $kind != 'PERSISTENT' or $unknown">
      <generated_needs_work line="{$line}" object="{$column}"/>
    </xsl:if>
  </xsl:template>

  <!-- An INSERT without its columns into a table of the script that has
       generated columns: a dump gives each row every column (mariadb-dump,
       whose server ignores the generated values) or only the others (a
       dump that writes no generated value), and PostgreSQL refuses any
       value but DEFAULT for a generated column. The INSERT names the
       columns it fills, the generated ones left out, and a row that gives
       every column loses the generated ones' values: every row arrives and
       the target computes the rest. A row of any other count is left as
       it is, for the server to name. -->
  <xsl:template match="insert_statement/insert_columns[not(*)]
                       [key('table-columns', string(../name/identifier[last()]/*/@name))//generated_column]">
    <xsl:variable name="insert" select=".."/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="create" select="key('table-create', $table)[generate-id() = $tableId]"/>
    <xsl:variable name="all" select="$create/table_definitions/table_definition_list/column_definition"/>
    <xsl:variable name="filled" select="$all[not(.//generated_column)]"/>
    <xsl:choose>
      <xsl:when test="$filled and $all//generated_column">
        <insert_columns>
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <ident_list>
            <xsl:for-each select="$filled">
              <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
              <xsl:apply-templates select="identifier"/>
            </xsl:for-each>
          </ident_list>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        </insert_columns>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="insert_statement[insert_columns[not(*)]]/insert_rows/insert_row/expression_list
                       [key('table-columns', string(ancestor::insert_statement/name/identifier[last()]/*/@name))//generated_column]">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="create" select="key('table-create', $table)[generate-id() = $tableId]"/>
    <xsl:variable name="all" select="$create/table_definitions/table_definition_list/column_definition"/>
    <xsl:choose>
      <xsl:when test="count(expression) = count($all) and $all[not(.//generated_column)] and $all//generated_column">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="expression">
            <xsl:variable name="position" select="position()"/>
            <xsl:if test="not($all[$position]//generated_column)">
              <xsl:if test="count($all[position() &lt; $position][not(.//generated_column)]) &gt; 0"><T__COMMA type="TOKEN">,</T__COMMA></xsl:if>
              <xsl:apply-templates select="."/>
            </xsl:if>
          </xsl:for-each>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- An INSERT that names its columns (mariadb-dump's complete inserts),
       generated ones among them, into a table of the script: where every
       row gives as many values as the list names, the generated columns
       are left out of the list and their values out of each row, as above
       (the server ignores those values, PostgreSQL refuses them). A name is looked up
       as the family reads a column's name, its case aside; the columns of
       the table the INSERT meets are those of its last CREATE before it. -->
  <xsl:template match="insert_statement/insert_columns/ident_list
                       [key('table-columns', string(../../name/identifier[last()]/*/@name))//generated_column]">
    <xsl:variable name="generated">
      <xsl:call-template name="listed-generated"><xsl:with-param name="insert" select="../.."/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="kept" select="identifier[not(contains($generated, concat(' ', count(preceding-sibling::identifier) + 1, ' ')))]"/>
    <xsl:variable name="listed" select="count(identifier)"/>
    <!-- Only where every row gives as many values as the list names (an
         INSERT ... SELECT keeps its list, for the server to name). -->
    <xsl:variable name="rows" select="../../insert_rows/insert_row/expression_list"/>
    <xsl:choose>
      <xsl:when test="string($generated) != '' and $kept and $rows and not($rows[count(expression) != $listed])">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="$kept">
            <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
            <xsl:apply-templates select="."/>
          </xsl:for-each>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="insert_statement[insert_columns/ident_list]/insert_rows/insert_row/expression_list
                       [key('table-columns', string(ancestor::insert_statement/name/identifier[last()]/*/@name))//generated_column]">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="generated">
      <xsl:call-template name="listed-generated"><xsl:with-param name="insert" select="$insert"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier"/>
    <xsl:choose>
      <xsl:when test="string($generated) != '' and count(expression) = count($listed)
                      and count($listed) &gt; string-length($generated) - string-length(translate($generated, ' ', '')) - 1
                      and not($insert/insert_rows/insert_row/expression_list[count(expression) != count($listed)])">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="expression[not(contains($generated, concat(' ', count(preceding-sibling::expression) + 1, ' ')))]">
            <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA></xsl:if>
            <xsl:apply-templates select="."/>
          </xsl:for-each>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The places in the column list of the INSERT $insert that name a
       generated column of its table, " 2 5 " ("" for none). -->
  <xsl:template name="listed-generated">
    <xsl:param name="insert"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="create" select="key('table-create', $table)[generate-id() = $tableId]"/>
    <xsl:variable name="all" select="$create/table_definitions/table_definition_list/column_definition"/>
    <xsl:variable name="places">
      <xsl:for-each select="$insert/insert_columns/ident_list/identifier">
        <xsl:variable name="name" select="translate(string(*/@name), $upper, $lower)"/>
        <xsl:if test="$all[translate(string(identifier/*/@name), $upper, $lower) = $name][.//generated_column]">
          <xsl:value-of select="concat(' ', position())"/>
        </xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:if test="string($places) != ''"><xsl:value-of select="concat($places, ' ')"/></xsl:if>
  </xsl:template>

  <!-- The drop statement of a clean import order runs before the table is
       created: on a target that does not hold the table yet it must not
       fail. -->
  <xsl:template match="drop_table_statement[not(T__IF)]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="self::T__TABLE">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IF type="TOKEN">IF EXISTS</T__IF>
        </xsl:if>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <!-- DROP INDEX ix ON t: a PostgreSQL index is named within its schema,
       so the statement names the index by the name the rules gave the
       script's last index of that name on that table before it (ix, or
       t_ix where the name repeats). An index the script does not create
       before it, or a table named with its schema, has no name known
       here: the statement is written back as a comment and flagged. -->
  <xsl:template name="dropped-index">
    <xsl:variable name="here" select="name[1]/identifier[last()]"/>
    <xsl:variable name="tableName" select="string(name[2]/identifier[last()]/*/@name)"/>
    <xsl:variable name="indexes" select="key('index-name', string($here/*/@name))
        [ancestor::create_table_statement[1]/create_table_clause/name/identifier[last()]/*/@name = $tableName
         or ancestor::create_index_statement[1]/name/identifier[last()]/*/@name = $tableName]"/>
    <xsl:variable name="at">
      <xsl:for-each select="$indexes | $here">
        <xsl:if test="generate-id() = generate-id($here)"><xsl:value-of select="position()"/></xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:if test="not(name[2]/T__DOT)"><xsl:value-of select="generate-id($indexes[position() = $at - 1])"/></xsl:if>
  </xsl:template>
  <xsl:template match="script_statement[sql_statement/drop_index_statement[T__ON]] | SQL/sql_statement[drop_index_statement[T__ON]]">
    <xsl:variable name="dropped"><xsl:for-each select=".//drop_index_statement[1]"><xsl:call-template name="dropped-index"/></xsl:for-each></xsl:variable>
    <xsl:choose>
      <xsl:when test="string($dropped) = ''">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <index_needs_work line="{$line}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: the index it drops is not created before it in the script',
                                         ' (or its table is named with a schema), so its name in PostgreSQL is not known: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </index_needs_work>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="drop_index_statement[T__ON]">
    <xsl:variable name="id"><xsl:call-template name="dropped-index"/></xsl:variable>
    <xsl:variable name="dropped" select="key('index-name', string(name[1]/identifier[last()]/*/@name))[generate-id() = $id]"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:choose>
          <xsl:when test="self::name and not(preceding-sibling::name)">
            <xsl:call-template name="index-name">
              <xsl:with-param name="identifier" select="$dropped"/>
              <xsl:with-param name="table" select="($dropped/ancestor::create_table_statement[1]/create_table_clause/name
                                                    | $dropped/ancestor::create_index_statement[1]/name)[1]"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:when test="preceding-sibling::name"/>
          <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="drop_index_statement[not(T__IF) and not(T__ON)]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="self::T__INDEX">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IF type="TOKEN">IF EXISTS</T__IF>
        </xsl:if>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <!-- The MySQL family parses MATCH and checks every key as MATCH SIMPLE, which is
       PostgreSQL's default: the words go, so that the key takes the rows
       the source took. -->
  <xsl:template match="references_clause[key_match]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="node()[not(self::T__SPACE and following-sibling::*[normalize-space(.) != ''][1][self::key_match])]"/>
    </xsl:copy>
  </xsl:template>
  <xsl:template match="references_clause/key_match"/>

  <!-- ASC or DESC of a key's column (SHOW CREATE TABLE writes a
       descending key so, and SQLite takes one in a table's PRIMARY KEY):
       PostgreSQL's PRIMARY KEY and UNIQUE constraints take none, and the
       order changes nothing a key refuses. -->
  <xsl:template match="primary_key/index_column_list//index_column[T__ASC or T__DESC]
                       | unique_key/index_column_list//index_column[T__ASC or T__DESC]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="node()[not(self::T__ASC or self::T__DESC)]
                                   [not(self::T__SPACE and following-sibling::*[1][self::T__ASC or self::T__DESC])]"/>
    </xsl:copy>
  </xsl:template>

</xsl:stylesheet>
