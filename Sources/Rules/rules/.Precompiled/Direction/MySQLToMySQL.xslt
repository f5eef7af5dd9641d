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
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:param name="Options" select="/.."/>
  <xsl:variable name="outSchema" select="string(($Options//Option[@section = 'DDL' and @name = 'OUTSCHEMA'])[1]/@value)"/>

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
  <xsl:key name="created-database" match="create_database_statement"
           use="translate(translate(normalize-space(identifier), '`', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- Found by a walk without a condition, which libxml2 keeps to the
       statements it names (one with a condition gathers every node of the
       tree first, and a long dump has more than it takes); the condition
       then keeps one statement of each name. -->
  <xsl:variable name="created-databases" select="//create_database_statement"/>
  <xsl:variable name="apart" select="$outSchema = '' and count($created-databases[generate-id() = generate-id(key('created-database',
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
       that follows it as one meta-command. Flagged by its line, so that the
       statements the client never runs do not arrive and the run says so. -->
  <xsl:template match="meta_command[starts-with(normalize-space(.), '\q')
                                    or translate(substring-before(concat(normalize-space(.), ' '), ' '), 'QUITEX', 'quitex') = '\quit'
                                    or starts-with(translate(normalize-space(.), 'QUITEX', 'quitex'), '\ quit')
                                    or starts-with(translate(normalize-space(.), 'QUITEX', 'quitex'), '\ exit')]" priority="3">
    <xsl:variable name="breaks" select="string-length(.) - string-length(translate(., '&#10;', ''))"/>
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1 - $breaks"/>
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
    <xsl:choose>
      <xsl:when test="starts-with($text, '\u ') or starts-with(translate($text, 'USE', 'use'), 'use ')">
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
       compares them loosely (quotes gone, in lower case), whatever
       database it names them with. -->
  <xsl:key name="created-table" match="create_table_clause/name | create_view_clause/name"
           use="translate(translate(normalize-space(identifier[last()]), '`', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>

  <!-- A statement of a file of SQL that names a table with a database the run
       does not place (not one the script creates, in a script of several,
       nor /OSN's) reaches that database unless the table is one of the
       script's own, which the name below places where the run puts it:
       another's (DELETE FROM victim.marker, a view over it, a key to it)
       is written as a comment and flagged with its line and name, as the
       last statement without its ";" too. A RENAME's new name follows its
       old one. -->
  <xsl:template match="script_statement[/SQL/script_file][(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                                        or self::delete_statement or self::create_index_statement or self::create_table_like]/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/rename_table_statement//rename_pair/name[1]/identifier[2]
                                        or (sql_statement | self::sql_statement)/*[self::create_table_statement or self::alter_table_statement]//references_clause/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/create_view_statement//table_primary/name/identifier[2]]
                       | SQL/sql_statement[/SQL/script_file][(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                                        or self::delete_statement or self::create_index_statement or self::create_table_like]/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/rename_table_statement//rename_pair/name[1]/identifier[2]
                                        or (sql_statement | self::sql_statement)/*[self::create_table_statement or self::alter_table_statement]//references_clause/name/identifier[2]
                                        or (sql_statement | self::sql_statement)/create_view_statement//table_primary/name/identifier[2]]
                       | delimited_global_sql_statement[/SQL/script_file][.//table_primary/name/identifier[2]]" priority="1.5">
    <xsl:variable name="foreign">
      <xsl:for-each select="(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                            or self::delete_statement or self::create_index_statement or self::create_table_like]/name
                            | (sql_statement | self::sql_statement)/*/*[self::create_table_clause or self::create_view_clause or self::table_name_only]/name
                            | (sql_statement | self::sql_statement)/rename_table_statement//rename_pair/name[1]
                            | (sql_statement | self::sql_statement)/*[self::create_table_statement or self::alter_table_statement]//references_clause/name
                            | (sql_statement | self::sql_statement)/create_view_statement//table_primary/name
                            | self::delimited_global_sql_statement//table_primary/name">
        <xsl:if test="identifier[2]">
          <xsl:variable name="database" select="translate(translate(normalize-space(identifier[last() - 1]), '`', ''),
                                                          'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
          <xsl:variable name="table" select="translate(translate(normalize-space(identifier[last()]), '`', ''),
                                                       'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
          <xsl:if test="not($apart and key('created-database', $database)) and not(key('created-table', $table))
                        and not($outSchema != '' and $database = translate($outSchema, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))">
            <xsl:value-of select="concat(', ', normalize-space(.))"/>
          </xsl:if>
        </xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$foreign != ''">
        <xsl:call-template name="another-database">
          <xsl:with-param name="why" select="concat('it names a table of another database (', substring($foreign, 3), ')')"/>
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
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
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
                       | script_statement/sql_statement/create_view_statement//table_primary/name[identifier[2]][/SQL/script_file]
                       | SQL/sql_statement/create_view_statement//table_primary/name[identifier[2]][/SQL/script_file]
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
      <xsl:otherwise><xsl:copy-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="gap">
    <xsl:variable name="lead">
      <xsl:call-template name="leading-blanks"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="carried">
      <xsl:call-template name="stored-program">
        <xsl:with-param name="text" select="concat(substring(., string-length($lead) + 1), string(following-sibling::*[1]))"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$carried != 'yes' or following-sibling::*[1]//T__META_COMMAND"><T__SPACE type="TOKEN"><xsl:value-of select="$lead"/></T__SPACE></xsl:when>
      <xsl:otherwise><xsl:copy-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="unconverted_statement">
    <xsl:variable name="gap" select="preceding-sibling::*[1][self::T__SPACE]"/>
    <xsl:variable name="lead">
      <xsl:call-template name="leading-blanks"><xsl:with-param name="text" select="string($gap)"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="skipped" select="substring(string($gap), string-length($lead) + 1)"/>
    <xsl:variable name="text" select="concat($skipped, string(.))"/>
    <xsl:variable name="carried">
      <xsl:call-template name="stored-program"><xsl:with-param name="text" select="$text"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <!-- A stored program that holds a command of the client (\u, \!
           ...), which the client runs while it reads the program, is
           flagged as any other statement. -->
      <xsl:when test="$carried = 'yes' and not(.//T__META_COMMAND)">
        <xsl:copy><xsl:attribute name="carried">stored program</xsl:attribute><xsl:copy-of select="@*|node()"/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="reaches">
          <xsl:call-template name="reaches-another-database"><xsl:with-param name="text" select="$text"/></xsl:call-template>
        </xsl:variable>
        <xsl:variable name="token-line" select="(.//*[@line])[1]/@line"/>
        <xsl:variable name="breaks" select="string-length($skipped) - string-length(translate($skipped, '&#10;', ''))"/>
        <xsl:variable name="line">
          <xsl:choose>
            <xsl:when test="string(number($token-line)) != 'NaN'"><xsl:value-of select="number($token-line) + 1 - $breaks"/></xsl:when>
            <xsl:otherwise>0</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <!-- Flagged as the other directions flag a statement the grammar
             does not know, which the converter counts and names: each of
             its lines behind the comment mark. -->
        <unconverted_statement line="{$line}">
          <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work')"/>
          <xsl:if test="$reaches = 'yes'">: it names a table of another database</xsl:if>
          <xsl:value-of select="concat(':', '&#10;', '-- ')"/>
          <xsl:call-template name="comment-lines"><xsl:with-param name="text" select="$text"/></xsl:call-template>
          <xsl:text>&#10;</xsl:text>
        </unconverted_statement>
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
