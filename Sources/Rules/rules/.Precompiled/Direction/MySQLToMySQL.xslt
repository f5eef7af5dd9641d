<?xml version="1.0" encoding="UTF-8"?>
<!-- MySQL or MariaDB DDL for the MySQL family: the dialect stays, and every
     statement is written as the source has it, but for those that would
     take the import out of the database the run places its objects in.
     A script's CREATE and DROP DATABASE (or SCHEMA, its synonym) and its
     USE are dropped, each with a note (but for a script of several
     databases, below): the import's own connection names
     the target, and a converted script never drops or fills a database of
     the target that the run was not pointed at. The tables a script
     creates and names with a database land where the run places them: in
     the /OSN database when there is one, else in the import's own
     database, so the qualifier goes; a statement or a GRANT that names
     another database's table is flagged instead. Objects read from a
     database are placed before they reach this stage. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:str="http://exslt.org/strings" exclude-result-prefixes="str">
  <xsl:param name="Options" select="/.."/>
  <xsl:variable name="outSchema" select="string(($Options//Option[@section = 'DDL' and @name = 'OUTSCHEMA'])[1]/@value)"/>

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

  <!-- A call of a function qualified by its database in the family's own
       spellings, bare or back-quoted (db.f(...), `db`.f(...)), is the
       call the server writes `db`.`f`(...), and reads as that one does
       (below). One the grammar reads for PostgreSQL's calls qualified by
       their schema ("s"."f"(...)) is no spelling of the family's: no stage
       of this direction places its qualifier, which would name the
       source's database on the target. Written back flagged, as it was
       before the grammar read it. -->
  <xsl:template match="script_statement[sql_statement//function_name[T__DOT][identifier/T__QUOTED_IDENT[not(starts-with(., '`'))]]]
                       | SQL/sql_statement[.//function_name[T__DOT][identifier/T__QUOTED_IDENT[not(starts-with(., '`'))]]]
                       | delimited_global_sql_statement[.//function_name[T__DOT][identifier/T__QUOTED_IDENT[not(starts-with(., '`'))]]]" priority="1.6">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="a call of a function qualified by its database, which the run does not place">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a call of a function qualified by its database, which the run does not place: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A value of its own collation (`t`.`c` collate utf8mb4_bin) keeps
       it: the collation's name is written as the source gave it only where
       it is letters, digits and _ (bare or in its back quotes), as every
       collation name the server knows is; another is flagged with the
       statement. -->
  <xsl:template match="script_statement[sql_statement//collate_expression[not(normalize-space(identifier) != '' and translate(normalize-space(identifier), 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_', '') = '') and not(string-length(normalize-space(identifier)) &gt; 2 and starts-with(normalize-space(identifier), '`') and substring(normalize-space(identifier), string-length(normalize-space(identifier))) = '`' and translate(substring(normalize-space(identifier), 2, string-length(normalize-space(identifier)) - 2), 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_', '') = '')]]
                       | SQL/sql_statement[.//collate_expression[not(normalize-space(identifier) != '' and translate(normalize-space(identifier), 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_', '') = '') and not(string-length(normalize-space(identifier)) &gt; 2 and starts-with(normalize-space(identifier), '`') and substring(normalize-space(identifier), string-length(normalize-space(identifier))) = '`' and translate(substring(normalize-space(identifier), 2, string-length(normalize-space(identifier)) - 2), 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_', '') = '')]]" priority="1.5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="a collation whose name is not letters, digits and _">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a collation whose name is not letters, digits and _: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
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

  <!-- A view of a database calls its stored functions as the server
       writes them, `f`(...) or `db`.`f`(...): the reading placed the
       view's own database where the run puts it (the view's own qualifier,
       or none), so a call qualified by any other reaches a database the run
       was not pointed at, and the view is flagged with the names. -->
  <xsl:template match="script_statement[not(/SQL/script_file)][sql_statement/create_view_statement//*[self::qualified_routine or self::function_name[T__DOT]]]
                       | SQL/sql_statement[not(/SQL/script_file)][create_view_statement//*[self::qualified_routine or self::function_name[T__DOT]]]" priority="1.5">
    <xsl:variable name="view" select="(sql_statement | self::sql_statement)/create_view_statement"/>
    <!-- Names compared as written between back quotes (a bare one has
         none of its own), so that `a``b` and `ab` stay two databases. -->
    <xsl:variable name="ownName" select="normalize-space($view/create_view_clause/name[identifier[2]]/identifier[last() - 1])"/>
    <xsl:variable name="own">
      <xsl:choose>
        <xsl:when test="$ownName = '' or starts-with($ownName, '`')"><xsl:value-of select="$ownName"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="concat('`', $ownName, '`')"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="foreign" select="$view//qualified_routine[string($own) = '' or normalize-space(identifier) != string($own)]
                                         | $view//function_name[T__DOT][string($own) = '' or concat(substring('`', 1, number(not(starts-with(normalize-space(identifier[1]), '`')))), normalize-space(identifier[1]), substring('`', 1, number(not(starts-with(normalize-space(identifier[1]), '`'))))) != string($own)]"/>
    <xsl:choose>
      <xsl:when test="$foreign">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <xsl:variable name="why">
          <xsl:text>it calls a routine of another database (</xsl:text>
          <xsl:for-each select="$foreign">
            <xsl:if test="position() &gt; 1">, </xsl:if>
            <xsl:value-of select="normalize-space(.)"/>
          </xsl:for-each>
          <xsl:text>)</xsl:text>
        </xsl:variable>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand. -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <!-- The rows of an INSERT name no table: copied whole (a dump is mostly
       rows). -->
  <xsl:template match="insert_rows">
    <xsl:copy-of select="."/>
  </xsl:template>

  <!-- What the converter gives a batch of a long script to look up in the
       rest of it is never written. -->
  <xsl:template match="batch_lookups"/>

  <!-- The converter marks the tree of a file of SQL (an empty script_file
       at the end of its root): only a file's statements name the places
       they reach by hand, while an object read from a database names its
       own database, and is placed before it reaches this stage. -->
  <xsl:template match="script_file"/>

  <!-- A script that creates several databases (a mariadb-dump of a and
       b) keeps each apart, in a database of its own, unless /OSN places
       everything into one: its CREATE DATABASE statements and the USEs and
       qualifiers that name one of them stay. A database the script does
       not create is never reached: its USE is dropped as ever, and a
       qualifier that names it goes. Names compare as the converter's
       check of the script's places compares them (plugin/ScriptPlacement),
       which refuses a script whose tables of one name the run would meet
       under one. -->
  <!-- A database created IF NOT EXISTS (mariadb-dump's own form of
       several) may be one the target holds already: it is none the
       script creates, and keeps no database apart. -->
  <!-- Every database a script names by its CREATE DATABASE, afresh or
       not: its names are the script's own, which the run places. -->
  <xsl:key name="named-database" match="create_database_statement"
           use="translate(translate(normalize-space(identifier), '`', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- A CREATE DATABASE IF NOT EXISTS makes no database the script's own:
       it is kept under a name no database has ("~if~" before its own), so
       that a look-up by a database's name finds only those made afresh
       (a condition on the match would make libxml2 gather every node). -->
  <xsl:key name="created-database" match="create_database_statement"
           use="concat(substring('~if~', 1, 4 * boolean(.//T__IF)), translate(translate(normalize-space(identifier), '`', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))"/>
  <!-- Found by a walk without a condition, which libxml2 keeps to the
       statements it names (one with a condition gathers every node of the
       tree first, and a long dump has more than it takes); the condition
       then keeps one statement of each name. -->
  <xsl:variable name="created-databases" select="//create_database_statement"/>
  <xsl:variable name="apart" select="$outSchema = '' and count($created-databases[not(.//T__IF)][generate-id() = generate-id(key('created-database',
      translate(translate(normalize-space(identifier), '`', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))[1])]) &gt;= 2"/>

  <xsl:template match="script_statement[sql_statement/create_database_statement or sql_statement/drop_database_statement] | SQL/sql_statement[create_database_statement or drop_database_statement]">
    <xsl:choose>
      <xsl:when test="$apart and .//create_database_statement">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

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
    <!-- The database of a \u, as the client reads its argument: the word
         after it, a back-quoted one without its quotes. -->
    <xsl:variable name="argument" select="substring-after($text, ' ')"/>
    <xsl:variable name="database">
      <xsl:choose>
        <xsl:when test="starts-with($argument, '`')">
          <xsl:call-template name="back-quoted"><xsl:with-param name="text" select="substring($argument, 2)"/></xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="substring-before(concat(translate(substring-before(concat($argument, ' '), ' '), ';', ' '), ' '), ' ')"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <!-- A \u of a database the script keeps apart is its USE, which the
           target's client runs: the statements after it land there, as
           they do from the source's client. -->
      <xsl:when test="starts-with($text, '\u ') and $alone = 'yes' and $apart and string($database) != ''
                      and key('created-database', translate(string($database), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))">
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('USE `', str:replace(string($database), '`', '``'), '`;')"/>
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

  <!-- The name a back-quoted word stands for, the text after its opening
       quote given: to the quote that is not doubled, a doubled one one. -->
  <xsl:template name="back-quoted">
    <xsl:param name="text"/>
    <xsl:param name="depth" select="0"/>
    <xsl:value-of select="substring-before($text, '`')"/>
    <xsl:if test="substring(substring-after($text, '`'), 1, 1) = '`' and $depth &lt; 64">
      <xsl:text>`</xsl:text>
      <xsl:call-template name="back-quoted">
        <xsl:with-param name="text" select="substring(substring-after($text, '`'), 2)"/>
        <xsl:with-param name="depth" select="$depth + 1"/>
      </xsl:call-template>
    </xsl:if>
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

  <xsl:template match="script_statement[sql_statement/session_statement/*[1][self::T__USE]] | SQL/sql_statement[session_statement/*[1][self::T__USE]]">
    <xsl:choose>
      <xsl:when test="$apart and key('created-database', translate(translate(normalize-space(.//session_statement/identifier), '`', ''),
                                                                   'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The tables and views the script creates, by name as the family
       compares them loosely (quotes gone, in lower case). -->
  <xsl:key name="created-table" match="create_table_clause/name | create_view_clause/name"
           use="translate(translate(normalize-space(identifier[last()]), '`', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- The tables and views the script creates named with a database, by
       both names, as "db.t". -->
  <xsl:key name="created-in-database" match="create_table_clause/name[identifier[2]] | create_view_clause/name[identifier[2]]"
           use="translate(concat(translate(normalize-space(identifier[last() - 1]), '`', ''), '.', translate(normalize-space(identifier[last()]), '`', '')), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>

  <!-- A statement of a file of SQL that names a table with a database the run
       does not place (not one the script creates, in a script of several,
       nor /OSN's) reaches that database unless the database is the
       script's own (its dump's header, a USE, a CREATE DATABASE of it) and
       the table one the script creates, which the name below places where
       the run puts it: any other (DELETE FROM victim.marker, DELETE FROM
       victim.t where the script creates a table t but names no database
       victim as its own, a view over it, a key to it, a RENAME to it) is
       written as a comment and flagged with its line and name, as the last
       statement without its ";" too. -->
  <xsl:template match="script_statement[/SQL/script_file][(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                                        or self::delete_statement or self::create_index_statement or self::create_table_like]/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/rename_table_statement//rename_pair/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/*[self::create_table_statement or self::alter_table_statement]//references_clause/name/identifier[2]
                                        or (sql_statement | self::sql_statement)//table_primary/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/session_statement[not(T__SET)]/session_words/session_word/T__DOT]
                       | SQL/sql_statement[/SQL/script_file][(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                                        or self::delete_statement or self::create_index_statement or self::create_table_like]/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/rename_table_statement//rename_pair/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/*[self::create_table_statement or self::alter_table_statement]//references_clause/name/identifier[2]
                                        or (sql_statement | self::sql_statement)//table_primary/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/session_statement[not(T__SET)]/session_words/session_word/T__DOT]
                       | delimited_global_sql_statement[/SQL/script_file][.//table_primary/name/identifier[2]]" priority="1.5">
    <xsl:variable name="foreign">
      <xsl:for-each select="(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                            or self::delete_statement or self::create_index_statement or self::create_table_like]/name
                            | (sql_statement | self::sql_statement)/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]/name
                            | (sql_statement | self::sql_statement)/rename_table_statement//rename_pair/name
                            | (sql_statement | self::sql_statement)/*[self::create_table_statement or self::alter_table_statement]//references_clause/name
                            | (sql_statement | self::sql_statement | self::delimited_global_sql_statement)//table_primary/name">
        <xsl:if test="identifier[2]">
          <xsl:variable name="database" select="translate(translate(normalize-space(identifier[last() - 1]), '`', ''),
                                                          'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
          <xsl:variable name="table" select="translate(translate(normalize-space(identifier[last()]), '`', ''),
                                                       'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
          <xsl:if test="not($apart and key('created-database', $database))
                        and not((($dumpDatabase != '' and $database = $dumpDatabase) or key('used-database', $database) or key('named-database', $database))
                                and key('created-table', $table))
                        and not(key('created-in-database', concat($database, '.', $table)))
                        and not($outSchema != '' and $database = translate($outSchema, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))">
            <xsl:value-of select="concat(', ', normalize-space(.))"/>
          </xsl:if>
        </xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <!-- A session statement's words (LOCK TABLES victim.marker, ANALYZE
         TABLE ...) are written as they stand: a name with a database reaches
         it unless the run keeps that database. -->
    <xsl:variable name="worded">
      <xsl:for-each select="(sql_statement | self::sql_statement)/session_statement[not(T__SET)]/session_words/session_word[T__DOT]">
        <xsl:variable name="database" select="translate(translate(normalize-space(preceding-sibling::session_word[1]), '`', ''),
                                                        'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
        <xsl:if test="not($apart and key('created-database', $database))
                      and not($outSchema != '' and $database = translate($outSchema, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))">
          <xsl:value-of select="concat(', ', normalize-space(preceding-sibling::session_word[1]), '.', normalize-space(following-sibling::session_word[1]))"/>
        </xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$foreign != '' or $worded != ''">
        <xsl:call-template name="another-database">
          <xsl:with-param name="why" select="concat('it names a table of another database (', substring(concat($foreign, $worded), 3), ')')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A SET of a server's setting (SET GLOBAL, SET PERSIST, PERSIST_ONLY,
       @@GLOBAL.x = ..., also after a comma among the session's) outlives
       the import's session and reaches every later session of every
       user of the target server, which the run was not pointed at: the
       statement is flagged by its line and never written where the client
       runs it (the versioned comment of a dump alike). Reading a server's
       setting (SET @x = @@GLOBAL.x) runs as written. -->
  <xsl:template match="script_statement[/SQL/script_file][sql_statement/session_statement/T__SET]
                       | SQL/sql_statement[/SQL/script_file][session_statement/T__SET]" priority="2">
    <xsl:choose>
      <xsl:when test="(sql_statement/session_statement | self::sql_statement/session_statement)/session_words[session_word[1][translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'global' or translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'persist' or translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'persist_only'] or session_word[T__COMMA]/following-sibling::session_word[1][translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'global' or translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'persist' or translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'persist_only'] or session_word[1][T__AT]/following-sibling::session_word[1][T__AT]/following-sibling::session_word[1][translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'global' or translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'persist' or translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'persist_only'] or session_word[T__COMMA]/following-sibling::session_word[1][T__AT]/following-sibling::session_word[1][T__AT]/following-sibling::session_word[1][translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'global' or translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'persist' or translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'persist_only']]">
        <xsl:call-template name="another-database">
          <xsl:with-param name="why" select="'a setting of the server, which outlives the session and reaches its other users'"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A file's GRANT or REVOKE changes the rights of what it names: one on a
       database the run does not place (ON victim.*, ON *.* of every
       database, ON victim.t) would change them beyond the run's database,
       and is flagged as a statement that names another database is. One
       on the run's database (ON *, ON t) and a role's (no ON) run as
       written. -->
  <xsl:template match="script_statement[/SQL/script_file][sql_statement/privilege_statement]
                       | SQL/sql_statement[/SQL/script_file][privilege_statement]" priority="1.5">
    <xsl:variable name="text" select="concat(' ', translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' ')"/>
    <xsl:variable name="after" select="substring-after($text, ' on ')"/>
    <xsl:variable name="object">
      <xsl:choose>
        <xsl:when test="starts-with($text, ' revoke ') and contains($after, ' from ')"><xsl:value-of select="substring-before($after, ' from ')"/></xsl:when>
        <xsl:when test="contains($after, ' to ')"><xsl:value-of select="substring-before($after, ' to ')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$after"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="database">
      <xsl:call-template name="last-word">
        <xsl:with-param name="words" select="normalize-space(translate(substring-before($object, '.'), '`', ''))"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="contains($object, '.') and not($apart and key('created-database', string($database)))
                      and not($outSchema != '' and $database = translate($outSchema, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))">
        <xsl:call-template name="another-database">
          <xsl:with-param name="why" select="concat('a privilege statement on another database (', normalize-space($object), ')')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="comment-ends-apart">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '*/')">
        <xsl:value-of select="concat(substring-before($text, '*/'), '* /')"/>
        <xsl:call-template name="comment-ends-apart"><xsl:with-param name="text" select="substring-after($text, '*/')"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="last-word">
    <xsl:param name="words"/>
    <xsl:choose>
      <xsl:when test="contains($words, ' ')">
        <xsl:call-template name="last-word"><xsl:with-param name="words" select="substring-after($words, ' ')"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$words"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The statement in hand, written as a comment and flagged by its line
       for `why`. -->
  <xsl:template name="another-database">
    <xsl:param name="why"/>
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <!-- A statement inside a versioned comment (/*!40101 SET GLOBAL ... */)
         holds the comment's end: the flag's line would hide it, and the
         comment would take the statements after it. The flag shows it
         apart (* /) and the comment ends on a line of its own. -->
    <xsl:variable name="versioned" select="contains(., '*/') and preceding-sibling::*[1][self::T__SPACE][contains(., '/*!')]"/>
    <xsl:variable name="shown">
      <xsl:call-template name="comment-ends-apart"><xsl:with-param name="text" select="translate(normalize-space(.), '&#10;&#13;', '  ')"/></xsl:call-template>
    </xsl:variable>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', $shown, '&#10;')"/>
        <xsl:if test="$versioned">*/&#10;</xsl:if>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- The name of a table a script's statement creates, drops, fills,
       empties, alters, renames, indexes or refers to: the database the
       script wrote goes, and /OSN's takes its place (a DELETE FROM
       victim.t would empty a table of another database, a RENAME TABLE
       victim.x TO victim.y take it away). -->
  <xsl:template match="script_statement//*[self::drop_table_statement or self::create_table_clause or self::table_name_only
                       or self::create_index_statement or self::references_clause or self::create_view_clause
                       or self::drop_view_statement or self::insert_statement or self::delete_statement
                       or self::rename_pair]/name
                       | SQL/sql_statement//*[self::drop_table_statement or self::create_table_clause or self::table_name_only
                         or self::create_index_statement or self::references_clause or self::create_view_clause
                         or self::drop_view_statement or self::insert_statement or self::delete_statement
                         or self::rename_pair or self::create_table_like]/name[/SQL/script_file]
                       | script_statement//create_table_like/name[/SQL/script_file]
                       | script_statement/sql_statement//table_primary/name[identifier[2]][/SQL/script_file]
                       | SQL/sql_statement//table_primary/name[identifier[2]][/SQL/script_file]
                       | delimited_global_sql_statement//table_primary/name[identifier[2]][/SQL/script_file]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:if test="$outSchema != ''">
        <identifier>
          <T__QUOTED_IDENT type="TOKEN">
            <xsl:text>`</xsl:text>
            <xsl:call-template name="doubled"><xsl:with-param name="text" select="$outSchema"/></xsl:call-template>
            <xsl:text>`</xsl:text>
          </T__QUOTED_IDENT>
        </identifier>
        <T__DOT type="TOKEN">.</T__DOT>
      </xsl:if>
      <xsl:choose>
        <xsl:when test="count(identifier) &gt;= 2 and $apart
                        and key('created-database', translate(translate(normalize-space(identifier[last() - 1]), '`', ''),
                                                              'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))">
          <xsl:apply-templates/>
        </xsl:when>
        <xsl:when test="count(identifier) &gt;= 2">
          <xsl:apply-templates select="identifier[last()] | identifier[last()]/following-sibling::node()"/>
        </xsl:when>
        <xsl:otherwise><xsl:apply-templates/></xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>

  <!-- A statement the grammar does not know is flagged for manual work
       and written as a comment, with its line, so that the target's client
       never runs what the run could not read (an UPDATE, a TRUNCATE, a
       LOAD DATA, a GRANT ... ON victim.*). The family's stored programs
       (a routine, a trigger, an event, as mariadb-dump writes them between
       DELIMITER lines or inside versioned comments, and their DROP ... IF
       EXISTS) are the source's own text for a server of the same dialect:
       they are carried whole, as written, and are not flagged. The parser
       leaves the statement's first words in the blanks before it, after
       the blanks and comments that part it from the statement before:
       those stay, the words go into the flag. -->
  <xsl:template match="T__SPACE">
    <!-- One step of the sibling axis, tested in the template: a pattern
         with it would walk the siblings of every node it is tried on. -->
    <xsl:variable name="next" select="following-sibling::*[1]"/>
    <xsl:choose>
      <xsl:when test="$next/self::unconverted_statement"><xsl:call-template name="gap"/></xsl:when>
      <xsl:when test="$first-unconverted != '' and parent::SQL and not(preceding-sibling::node())">
        <xsl:call-template name="gap">
          <xsl:with-param name="statement" select="key('unconverted-by-id', $first-unconverted)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:copy-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The script's first statement, when the parser could not read it: the
       words it took before the error lie in the root's leading whitespace,
       not in a gap beside the statement. Found once, by walking down the
       first children. -->
  <xsl:key name="unconverted-by-id" match="unconverted_statement" use="generate-id()"/>
  <xsl:variable name="first-unconverted">
    <xsl:if test="/SQL/node()[1][self::T__SPACE]"><xsl:apply-templates select="/SQL" mode="first-unconverted"/></xsl:if>
  </xsl:variable>
  <xsl:template match="*" mode="first-unconverted">
    <xsl:variable name="head" select="*[not(self::T__SPACE)][1]"/>
    <xsl:choose>
      <xsl:when test="$head[self::unconverted_statement] and not($head/preceding-sibling::*[1][self::T__SPACE])"><xsl:value-of select="generate-id($head)"/></xsl:when>
      <xsl:when test="$head[self::script_statements or self::SQL or self::script_statement]"><xsl:apply-templates select="$head" mode="first-unconverted"/></xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="gap">
    <xsl:param name="statement" select="following-sibling::*[1]"/>
    <xsl:variable name="lead">
      <xsl:call-template name="leading-blanks"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="carried">
      <xsl:call-template name="stored-program">
        <xsl:with-param name="text" select="concat(substring(., string-length($lead) + 1), string($statement))"/>
      </xsl:call-template>
    </xsl:variable>
    <!-- A program flagged for the places it names takes its words too. -->
    <xsl:variable name="places">
      <xsl:if test="$carried = 'yes'"><xsl:for-each select="$statement"><xsl:call-template name="body-places"/></xsl:for-each></xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$carried != 'yes' or contains($places, 'foreign:') or $statement//T__META_COMMAND or $statement//T__ERRCHAR[string-length(.) = 2 and starts-with(., '\')]"><T__SPACE type="TOKEN"><xsl:value-of select="$lead"/></T__SPACE></xsl:when>
      <xsl:otherwise><xsl:copy-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="unconverted_statement">
    <xsl:variable name="gap" select="preceding-sibling::*[1][self::T__SPACE]
                                     | /SQL/node()[1][self::T__SPACE][$first-unconverted = generate-id(current())]"/>
    <xsl:variable name="lead">
      <xsl:call-template name="leading-blanks"><xsl:with-param name="text" select="string($gap)"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="skipped" select="substring(string($gap), string-length($lead) + 1)"/>
    <xsl:variable name="text" select="concat($skipped, string(.))"/>
    <xsl:variable name="carried">
      <xsl:call-template name="stored-program"><xsl:with-param name="text" select="$text"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="places">
      <xsl:if test="$carried = 'yes'"><xsl:call-template name="body-places"/></xsl:if>
    </xsl:variable>
    <xsl:choose>
      <!-- A stored program that holds a command of the client (\u, \!
           ...), which the client runs while it reads the program, its \c,
           which throws away what the program held before it, or a command
           it does not know (\', \Q ...: the scanner's backslash and
           character), which it sends in the program's text for the server
           to refuse, is flagged as any other statement. -->
      <xsl:when test="$carried = 'yes' and not(.//T__META_COMMAND | .//T__ERRCHAR[string-length(.) = 2 and starts-with(., '\')]) and contains($places, 'own:') and not(contains($places, 'foreign:'))">
        <xsl:copy>
          <xsl:attribute name="carried">stored program</xsl:attribute>
          <xsl:copy-of select="@*"/>
          <xsl:apply-templates select="node()" mode="own-places"><xsl:with-param name="drop" select="concat(' ', $places)"/></xsl:apply-templates>
        </xsl:copy>
      </xsl:when>
      <xsl:when test="$carried = 'yes' and not(.//T__META_COMMAND | .//T__ERRCHAR[string-length(.) = 2 and starts-with(., '\')]) and not(contains($places, 'foreign:'))">
        <xsl:copy><xsl:attribute name="carried">stored program</xsl:attribute><xsl:copy-of select="@*|node()"/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="reaches">
          <xsl:choose>
            <xsl:when test="contains($places, 'foreign:')">program</xsl:when>
            <xsl:otherwise><xsl:call-template name="reaches-another-database"><xsl:with-param name="text" select="$text"/></xsl:call-template></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="foreign">
          <xsl:call-template name="foreign-names"><xsl:with-param name="places" select="$places"/></xsl:call-template>
        </xsl:variable>
        <xsl:variable name="token-line" select="(.//*[@line])[1]/@line"/>
        <!-- The statement starts as many lines above its first token as
             the skipped words before it have line ends of the script. -->
        <xsl:variable name="line-breaks">
          <xsl:call-template name="statement-line-breaks">
            <xsl:with-param name="gap" select="$gap"/>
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
                <xsl:with-param name="gap" select="$gap"/>
                <xsl:with-param name="lead" select="string($lead)"/>
              </xsl:call-template>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <!-- Flagged as the other directions flag a statement the grammar
             does not know, which the converter counts and names: each of
             its lines behind the comment mark. -->
        <unconverted_statement line="{$line}">
          <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work')"/>
          <xsl:if test="$reaches = 'yes'">: it names a table of another database</xsl:if>
          <xsl:if test="$reaches = 'program'">
            <xsl:value-of select="concat(': it names a table or routine of another database or a setting of the server (', substring($foreign, 3), ')')"/>
          </xsl:if>
          <xsl:value-of select="concat(':', '&#10;', '-- ')"/>
          <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="$text"/></xsl:call-template>
          <xsl:text>&#10;</xsl:text>
        </unconverted_statement>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The line ends of the script in the words of an unconverted statement
       that the parser left in the gap before it (the skipped text after
       the lead of blanks and comments). The XML reader makes each lone
       carriage return a line feed, where the client ends no line; a gap
       that holds one carries its breaks in order ("n" a line end, "r" such
       a return), and those after the lead's are the skipped words'. A gap
       without them (one the tree did not write, a tree read back from its
       text) is read as before: its breaks beyond those between the token
       before it and the first token inside are taken for returns of the
       skipped words (all of them where the lead holds no break), which can
       name a later line where both hold some. -->
  <xsl:template name="statement-line-breaks">
    <xsl:param name="gap"/>
    <xsl:param name="lead"/>
    <xsl:param name="skipped"/>
    <xsl:param name="token-line"/>
    <xsl:variable name="breaks" select="string-length($skipped) - string-length(translate($skipped, '&#10;', ''))"/>
    <xsl:variable name="marks" select="string($gap/@breaks)"/>
    <xsl:choose>
      <xsl:when test="$marks != ''">
        <xsl:variable name="in-lead" select="string-length($lead) - string-length(translate($lead, '&#10;', ''))"/>
        <xsl:value-of select="string-length(translate(substring($marks, $in-lead + 1), 'r', ''))"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="gap-text" select="string($gap)"/>
        <xsl:variable name="gap-breaks" select="string-length($gap-text) - string-length(translate($gap-text, '&#10;', ''))"/>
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
    <xsl:variable name="in-lead" select="string-length($lead) - string-length(translate($lead, '&#10;', ''))"/>
    <xsl:choose>
      <xsl:when test="$marks != ''">
        <xsl:value-of select="number($start) + 1 + string-length(translate(substring($marks, 1, $in-lead), 'r', ''))"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="number($start) + 1 + $in-lead"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The line (from 0) the gap before an unconverted statement starts
       on: where the last token before it ends, and 0 where no token
       stands before it (the root's leading gap; fewer returns are then
       taken for the gap's, never more). -->
  <xsl:template name="gap-start-line">
    <xsl:param name="gap"/>
    <xsl:variable name="last" select="($gap/preceding-sibling::*[1]/descendant-or-self::*[@line])[last()]"/>
    <xsl:choose>
      <xsl:when test="$last and string(number($last/@line)) != 'NaN'">
        <xsl:value-of select="number($last/@line) + string-length($last) - string-length(translate($last, '&#10;', ''))"/>
      </xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The "foreign:" names of body-places' list, each after ", ". -->
  <xsl:template name="foreign-names">
    <xsl:param name="places"/>
    <xsl:if test="contains($places, 'foreign:')">
      <xsl:variable name="rest" select="substring-after($places, 'foreign:')"/>
      <xsl:value-of select="concat(', ', substring-before($rest, '|'))"/>
      <xsl:call-template name="foreign-names"><xsl:with-param name="places" select="substring-after($rest, '|')"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The places a stored program names. Its body is carried whole, so
       its names are read from its tokens: a name with a database in
       front of it (db.t, `db`.`t`, db.t.c, db.f(...)) names a table or a
       routine of that database where three parts stand, where a bracket
       follows, where the word before it names a table (FROM, JOIN, INTO,
       UPDATE, TABLE, CALL, the program's own TRIGGER, PROCEDURE, FUNCTION
       or EVENT name, a trigger's ON), in a list of tables after such a
       word, and wherever the first part names nothing else the statement
       holds (no table or alias of that name, not NEW or OLD). One of the
       dump's own database (the "Database:" of its header, a USE or a
       CREATE DATABASE the run drops, /OSN's) is the run's place: its
       qualifier goes, and the name is read where the client runs the
       script (/OSN's database, else the import's own). One of a database
       the script keeps apart stays. Any other reaches a database the run
       was not pointed at: the program is flagged by its line with the
       names. Each name is given as "own:<ids of the qualifier and its
       dot> " (apart by blanks) or "foreign:<name>|". A batch of a long
       script finds the dump's header among what it looks up where
       another batch holds it. -->
  <xsl:variable name="dumpDatabase"
                select="translate(translate(normalize-space(substring-before(concat(substring-after(string((/SQL/T__SPACE | /SQL/script_statements/T__SPACE | /SQL/batch_lookups/T__SPACE)[contains(., 'Database: ')][1]), 'Database: '), '&#10;'), '&#10;')),
                                            '`', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <xsl:key name="used-database" match="session_statement/T__USE"
           use="translate(translate(normalize-space(../identifier), '`', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <xsl:template name="body-places">
    <!-- A database's own programs are placed before they reach this stage. -->
    <xsl:variable name="tokens" select=".//*[not(*)][not(self::T__SPACE)][normalize-space(.) != ''][/SQL/script_file]"/>
    <!-- The tokens as "[a][b].[c]", in lower case, without quotes and
         brackets of their own: a name stands alone where "][name][" does. -->
    <xsl:variable name="seq">
      <xsl:text>[]</xsl:text>
      <xsl:for-each select="$tokens">
        <xsl:choose>
          <xsl:when test="self::T__DOT">.</xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="concat('[', translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ`&quot;[]', 'abcdefghijklmnopqrstuvwxyz'), ']')"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
      <xsl:text>[]</xsl:text>
    </xsl:variable>
    <xsl:for-each select="$tokens">
      <xsl:variable name="p" select="position()"/>
      <!-- A SET of a server's setting in the body (SET GLOBAL x = ...,
           SET @@GLOBAL.x = ..., also after a comma) outlives the call. -->
      <xsl:variable name="lowered" select="translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
      <xsl:if test="($lowered = 'global' or $lowered = 'persist' or $lowered = 'persist_only') and $p &gt; 1">
        <xsl:variable name="before" select="translate(normalize-space($tokens[$p - 1]), 'SET', 'set')"/>
        <xsl:variable name="ats" select="$before = '@' and normalize-space($tokens[$p - 2]) = '@'"/>
        <xsl:variable name="head" select="translate(normalize-space($tokens[$p - 1 - 2 * number($ats)]), 'SET', 'set')"/>
        <xsl:if test="$head = 'set' or $head = ','">
          <xsl:value-of select="concat('foreign:SET ', substring('@@', 1, 2 * number($ats)), normalize-space(.), ' ', normalize-space($tokens[$p + 1 + number($ats)]), '|')"/>
        </xsl:if>
      </xsl:if>
      <xsl:if test="self::T__DOT and $p &gt; 1">
        <xsl:variable name="q" select="$tokens[$p - 1]"/>
        <xsl:variable name="n" select="$tokens[$p + 1]"/>
        <xsl:variable name="before" select="$tokens[$p - 2]"/>
        <xsl:variable name="named">
          <xsl:call-template name="name-like"><xsl:with-param name="token" select="$q"/></xsl:call-template>
        </xsl:variable>
        <xsl:if test="$named = 'yes' and $n and not($before/self::T__DOT)">
          <xsl:variable name="qualifier" select="translate(translate(normalize-space($q), '`&quot;', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
          <xsl:variable name="word" select="translate(normalize-space($before), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
          <xsl:variable name="tableWords" select="' from join straight_join into update table tables truncate call trigger procedure function event exists replace describe '"/>
          <xsl:variable name="listed">
            <xsl:if test="$word = ','">
              <xsl:call-template name="table-list">
                <xsl:with-param name="tokens" select="$tokens"/>
                <xsl:with-param name="at" select="$p - 3"/>
              </xsl:call-template>
            </xsl:if>
          </xsl:variable>
          <xsl:variable name="standalone" select="contains($seq, concat('][', translate($qualifier, '[]', ''), ']['))"/>
          <xsl:variable name="database" select="$tokens[$p + 2][self::T__DOT or self::T__LEFT_BRACKET]
                                                or ($word != '' and contains($tableWords, concat(' ', $word, ' ')))
                                                or ($word = 'on' and contains(' insert update delete ', concat(' ', translate(normalize-space($tokens[$p - 3]), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' ')))
                                                or $listed = 'yes'
                                                or ($qualifier != 'new' and $qualifier != 'old' and not($standalone))"/>
          <xsl:if test="$database">
            <xsl:choose>
              <xsl:when test="$apart and key('created-database', $qualifier)"/>
              <xsl:when test="($dumpDatabase != '' and $qualifier = $dumpDatabase) or key('used-database', $qualifier) or key('named-database', $qualifier)
                              or ($outSchema != '' and $qualifier = translate($outSchema, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))">
                <xsl:value-of select="concat('own: ', generate-id($q), ' ', generate-id(.), ' ')"/>
              </xsl:when>
              <xsl:otherwise>
                <xsl:value-of select="concat('foreign:', normalize-space($q), '.', normalize-space($n))"/>
                <xsl:if test="$tokens[$p + 2][self::T__DOT]"><xsl:value-of select="concat('.', normalize-space($tokens[$p + 3]))"/></xsl:if>
                <xsl:text>|</xsl:text>
              </xsl:otherwise>
            </xsl:choose>
          </xsl:if>
        </xsl:if>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- "yes" where a token is a name: a word of letters, digits, _ and $,
       or a quoted name. -->
  <xsl:template name="name-like">
    <xsl:param name="token"/>
    <xsl:variable name="text" select="normalize-space($token)"/>
    <xsl:if test="$text != '' and (starts-with($text, '`') or starts-with($text, '&quot;')
                  or translate(translate($text, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'abcdefghijklmnopqrstuvwxyz0123456789_$', '') = '')">yes</xsl:if>
  </xsl:template>

  <!-- "yes" where the comma before token `at` + 1 parts a list of tables:
       the words before it reach a word that names tables before one that
       begins another clause or a bracket. -->
  <xsl:template name="table-list">
    <xsl:param name="tokens"/>
    <xsl:param name="at"/>
    <xsl:variable name="word" select="translate(normalize-space($tokens[$at]), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
    <xsl:choose>
      <xsl:when test="$at &lt; 1"/>
      <xsl:when test="contains(' from join straight_join update table tables into ', concat(' ', $word, ' '))">yes</xsl:when>
      <xsl:when test="contains(' select where set on using by values value having when then else and or return returns declare if elseif while case limit begin do ', concat(' ', $word, ' '))
                      or $tokens[$at][self::T__LEFT_BRACKET or self::T__RIGHT_BRACKET or self::T__SEMICOLON]"/>
      <xsl:otherwise>
        <xsl:call-template name="table-list">
          <xsl:with-param name="tokens" select="$tokens"/>
          <xsl:with-param name="at" select="$at - 1"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The carried program with the qualifiers `drop` lists left out. -->
  <xsl:template match="@*|node()" mode="own-places">
    <xsl:param name="drop"/>
    <xsl:choose>
      <xsl:when test="self::* and contains($drop, concat(' ', generate-id(), ' '))"/>
      <xsl:otherwise>
        <xsl:copy>
          <xsl:copy-of select="@*"/>
          <xsl:apply-templates select="node()" mode="own-places"><xsl:with-param name="drop" select="$drop"/></xsl:apply-templates>
        </xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "yes" where the statement `text` creates or drops a stored program
       of the family: CREATE [OR REPLACE] [DEFINER = ...] [SQL SECURITY
       ...] [AGGREGATE] PROCEDURE, FUNCTION, TRIGGER or EVENT, DROP
       PROCEDURE, FUNCTION, TRIGGER or EVENT, also spread over versioned
       comments (/*!50003 CREATE*/ /*!50017 DEFINER=...*/ /*!50003 TRIGGER
       ...). The marks of the versioned comments become blanks, and their
       versions words of digits; the words are read up to the program's
       kind. -->
  <xsl:template name="stored-program">
    <xsl:param name="text"/>
    <xsl:variable name="lower" select="translate(substring($text, 1, 400), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&#9;&#10;&#13;', 'abcdefghijklmnopqrstuvwxyz   ')"/>
    <xsl:variable name="unmarked" select="normalize-space(translate($lower, '/*!', '   '))"/>
    <xsl:call-template name="program-kind"><xsl:with-param name="words" select="concat($unmarked, ' ')"/></xsl:call-template>
  </xsl:template>
  <xsl:template name="program-kind">
    <xsl:param name="words"/>
    <xsl:param name="depth" select="0"/>
    <!-- Whether the CREATE or DROP is read. -->
    <xsl:param name="verb" select="false()"/>
    <xsl:variable name="word" select="substring-before($words, ' ')"/>
    <xsl:choose>
      <xsl:when test="$verb and ($word = 'procedure' or $word = 'function' or $word = 'trigger' or $word = 'event')">yes</xsl:when>
      <xsl:when test="not($verb) and ($word = 'create' or $word = 'drop')">
        <xsl:call-template name="program-kind">
          <xsl:with-param name="words" select="substring-after($words, ' ')"/>
          <xsl:with-param name="depth" select="$depth + 1"/>
          <xsl:with-param name="verb" select="true()"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="not($verb) and $depth &lt; 2 and $word != '' and translate($word, '0123456789', '') = ''">
        <xsl:call-template name="program-kind">
          <xsl:with-param name="words" select="substring-after($words, ' ')"/>
          <xsl:with-param name="depth" select="$depth + 1"/>
        </xsl:call-template>
      </xsl:when>
      <!-- The words that may stand between CREATE and the kind: a
           versioned comment's version, OR REPLACE, the definer
           (`user`@`host`, =, CURRENT_USER), SQL SECURITY DEFINER or
           INVOKER, AGGREGATE. -->
      <xsl:when test="$verb and $depth &lt; 12 and $word != ''
                      and (translate($word, '0123456789', '') = ''
                           or $word = 'or' or $word = 'replace' or $word = 'aggregate' or $word = 'sql' or $word = 'security'
                           or $word = 'invoker' or $word = '=' or starts-with($word, 'definer') or contains($word, '@')
                           or starts-with($word, 'current_user'))">
        <xsl:call-template name="program-kind">
          <xsl:with-param name="words" select="substring-after($words, ' ')"/>
          <xsl:with-param name="depth" select="$depth + 1"/>
          <xsl:with-param name="verb" select="true()"/>
        </xsl:call-template>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- Every line break followed by the comment mark, a carriage return
       too, as the client ends a comment there: halved until a part holds
       none, so that a long statement costs log(length) levels of
       recursion. -->
  <xsl:template name="comment-lines">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, '&#10;')) and not(contains($text, '&#13;'))"><xsl:value-of select="$text"/></xsl:when>
      <xsl:when test="string-length($text) &lt;= 1"><xsl:value-of select="concat('&#10;', '-- ')"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="substring($text, 1, $half)"/></xsl:call-template>
        <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="substring($text, $half + 1)"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "yes" where the statement `text` is an UPDATE, TRUNCATE or LOAD
       DATA of a table named with a database. -->
  <xsl:template name="reaches-another-database">
    <xsl:param name="text"/>
    <xsl:variable name="s" select="concat(translate(normalize-space(translate($text, '&#9;&#10;&#13;;', '    ')), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' ')"/>
    <xsl:variable name="after">
      <xsl:choose>
        <xsl:when test="starts-with($s, 'update ')">
          <xsl:variable name="a" select="substring-after($s, 'update ')"/>
          <xsl:variable name="b">
            <xsl:choose>
              <xsl:when test="starts-with($a, 'low_priority ')"><xsl:value-of select="substring-after($a, 'low_priority ')"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="$a"/></xsl:otherwise>
            </xsl:choose>
          </xsl:variable>
          <xsl:choose>
            <xsl:when test="starts-with($b, 'ignore ')"><xsl:value-of select="substring-after($b, 'ignore ')"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="$b"/></xsl:otherwise>
          </xsl:choose>
        </xsl:when>
        <xsl:when test="starts-with($s, 'truncate table ')"><xsl:value-of select="substring-after($s, 'truncate table ')"/></xsl:when>
        <xsl:when test="starts-with($s, 'truncate ')"><xsl:value-of select="substring-after($s, 'truncate ')"/></xsl:when>
        <xsl:when test="(starts-with($s, 'load data ') or starts-with($s, 'load xml ')) and contains($s, ' into table ')">
          <xsl:value-of select="substring-before(substring-after($s, ' into table '), ' ')"/>
        </xsl:when>
      </xsl:choose>
    </xsl:variable>
    <!-- The names up to SET (an UPDATE of several tables names each),
         TRUNCATE's one name, the table LOAD DATA fills. -->
    <xsl:variable name="names">
      <xsl:choose>
        <xsl:when test="starts-with($s, 'update ') and contains($after, ' set ')"><xsl:value-of select="substring-before($after, ' set ')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$after"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="contains($names, '.')">yes</xsl:if>
  </xsl:template>

  <!-- What a text starts with before its statement: blanks, and the
       comments before the statement (a dump's headers); one level of
       recursion per comment. A versioned comment hides a statement. -->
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
      <xsl:when test="(starts-with($rest, '--') or starts-with($rest, '#')) and contains($rest, '&#10;')">
        <xsl:value-of select="concat(substring-before($rest, '&#10;'), '&#10;')"/>
        <xsl:call-template name="leading-blanks">
          <xsl:with-param name="text" select="substring-after($rest, '&#10;')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="starts-with($rest, '/*') and not(starts-with($rest, '/*!')) and contains($rest, '*/')">
        <xsl:value-of select="concat(substring-before($rest, '*/'), '*/')"/>
        <xsl:call-template name="leading-blanks">
          <xsl:with-param name="text" select="substring-after($rest, '*/')"/>
        </xsl:call-template>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="doubled">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '`')">
        <xsl:value-of select="concat(substring-before($text, '`'), '``')"/>
        <xsl:call-template name="doubled"><xsl:with-param name="text" select="substring-after($text, '`')"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
