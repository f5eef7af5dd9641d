<?xml version="1.0" encoding="UTF-8"?>
<!-- PostgreSQL DDL for PostgreSQL: the dialect stays, only the drop
     statements of a clean import order change. They run before the table,
     index or sequence is created, and on a target that does not hold it yet they
     must not fail. A serial column loses the nextval() default that the
     source's catalogue shows beside its type: the type makes the column's
     own sequence and its default, and the server refuses a second one.
     A statement that calls a function or aggregate the script creates
     itself (a statement the grammar does not know, flagged) is flagged
     too. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:param name="Options" select="/.."/>
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

  <!-- The run's placement (as the Names stage reads it): the /OSN schema,
       or no schema at all (/EMPS). -->
  <xsl:variable name="outSchema" select="string(($Options//Option[@section = 'DDL' and @name = 'OUTSCHEMA'])[1]/@value)"/>
  <xsl:variable name="emptySchema"
                select="translate(string(($Options//Option[@section = 'DDL' and @name = 'EMPTY_SCHEMA'])[1]/@value), $lower, $upper)"/>
  <xsl:variable name="omitSchema" select="$outSchema = '' and ($emptySchema = '1' or $emptySchema = '-1' or $emptySchema = 'YES')"/>

  <!-- The statements of a script that would take the import out of the
       database and schemas the run places its objects in, each dropped
       with a note: a CREATE or DROP DATABASE, every DROP SCHEMA, a CREATE
       SCHEMA of a schema the run does not place its objects in (another
       than /OSN's, or any when names go without one), a SET search_path
       to another schema, and psql's meta-commands (\c and \connect leave the import's
       database, \! runs a command of the shell, \i reads another file).
       The import's own connection names the target, and a converted
       script never drops or fills what the run was not pointed at. -->
  <xsl:template match="script_statement[sql_statement/create_database_statement[database_word/T__DATABASE] or sql_statement/drop_database_statement]
                       | SQL/sql_statement[create_database_statement[database_word/T__DATABASE] or drop_database_statement]">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <xsl:template match="script_statement[sql_statement/create_database_statement[database_word/T__SCHEMA]]">
    <xsl:variable name="id" select="normalize-space(sql_statement/create_database_statement/identifier)"/>
    <xsl:variable name="schema">
      <xsl:choose>
        <xsl:when test="starts-with($id, '&quot;')"><xsl:value-of select="substring($id, 2, string-length($id) - 2)"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="translate($id, $upper, $lower)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$omitSchema or ($outSchema != '' and $schema != $outSchema)">
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A command of psql that expands a back-quoted word runs it as a shell
       command on the importing machine (\set v `cmd`, \setenv, \getenv,
       \echo `cmd` ...; tried on psql 15): written back flagged by its line,
       as \! is, never run. The conditionals, \q and \copy keep their own
       flags. Above the note that drops the other meta-commands. -->
  <xsl:template match="meta_command[contains(., '`') and contains(' a C c connect cd conninfo echo encoding f getenv H html lo_export lo_import lo_unlink o out password prompt pset qecho set setenv t T timing unset w write warn x g gx gset ', concat(' ', substring(substring-before(concat(normalize-space(translate(., '&#9;', ' ')), ' '), ' '), 2), ' '))]" priority="0.75">
    <xsl:variable name="runs">
      <xsl:call-template name="psql-runs-backquote"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <xsl:choose>
      <xsl:when test="$runs = '1'">
        <statement_needs_work line="{$line}" object="a command of psql that runs a back-quoted shell command on the importing machine">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a command of psql that runs a back-quoted shell command on the importing machine: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
      <xsl:otherwise>
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Whether psql runs a back-quoted word of a meta-command as a shell
       command to expand it ('1', or nothing): a "`" outside the command's
       single and double quotes, in a command psql knows (one it does not
       know is thrown away unread, as the C++ reading of commands says). A
       backslash-escaped quote inside single quotes ends the quote here,
       which only flags more. -->
  <xsl:template name="psql-runs-backquote">
    <xsl:param name="text"/>
    <xsl:variable name="before" select="substring-before($text, '`')"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, '`'))"/>
      <xsl:when test="not(contains($before, &quot;'&quot;)) and not(contains($before, '&quot;'))">1</xsl:when>
      <xsl:otherwise>
        <xsl:variable name="single" select="string-length(substring-before(concat($text, &quot;'&quot;), &quot;'&quot;))"/>
        <xsl:variable name="double" select="string-length(substring-before(concat($text, '&quot;'), '&quot;'))"/>
        <xsl:variable name="q" select="substring($text, 1 + ($single * number($single &lt; $double)) + ($double * number($double &lt; $single)), 1)"/>
        <xsl:call-template name="psql-runs-backquote">
          <xsl:with-param name="text" select="substring-after(substring-after($text, $q), $q)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- psql's \! runs a shell line on the importing machine: written back
       flagged, never run. Above the note that drops the other
       meta-commands. -->
  <xsl:template match="meta_command[starts-with(normalize-space(.), '\!')]" priority="1">
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="a command of psql that runs a shell line on the importing machine">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a command of psql that runs a shell line on the importing machine: ', normalize-space(.), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- psql's conditionals (\if, \elif, \else, \endif) choose which of the
       statements between them run. Dropped, every branch would run; the
       import cannot choose for the script either: each is written back
       flagged, and the script waits for manual work. Above the note that
       drops the other meta-commands. -->
  <xsl:template match="meta_command[starts-with(normalize-space(.), '\if') or starts-with(normalize-space(.), '\elif')
                                    or starts-with(normalize-space(.), '\else') or starts-with(normalize-space(.), '\endif')]" priority="1">
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="a conditional of psql, which chooses the statements that run: the target's import runs every branch">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a conditional of psql, which chooses the statements that run: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- psql's \q stops reading the script: the scanner gives it and all
       that follows it as one meta-command. Flagged by its line, so that the
       statements psql never runs do not arrive and the run says so. -->
  <xsl:template match="meta_command[substring-before(concat(normalize-space(.), ' '), ' ') = '\q'
                                    or substring-before(concat(normalize-space(.), ' '), ' ') = '\quit']" priority="3">
    <!-- The lines after the quit's own, as psql counts lines, by their
         line feeds alone: the line ends of its text but the last, where
         the text ends with one, which ends the script's last line. -->
    <xsl:variable name="ends" select="string-length(.) - string-length(translate(., '&#10;', ''))"/>
    <xsl:variable name="breaks" select="$ends - number(substring(., string-length(.)) = '&#10;')"/>
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('psql stops reading the script at its \q: the ', $breaks, ' line(s) after it, which psql never runs, are left out')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- psql's \copy ... FROM stdin, which reads the rows that follow it in
       the script up to their line \. (the scanner gives the command and
       its rows as one meta-command): written back flagged with its line,
       the command and its rows shown whole, each line behind the comment
       mark, and its rows never run as statements. -->
  <xsl:template match="meta_command[translate(substring-before(concat(normalize-space(translate(., '&#x240C;&#x240B;', '  ')), ' '), ' '), 'COPY', 'copy') = '\copy' and contains(., '&#10;')]" priority="2">
    <!-- The token stands on the line of its first byte, the command's. -->
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="'a command of psql that loads the rows after it in the script, up to its line \., which no statement of the target reads'"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ':&#10;')"/>
        <xsl:variable name="whole" select="translate(., '&#13;', ' ')"/>
        <xsl:text>-- </xsl:text>
        <xsl:call-template name="psql-command-lines">
          <xsl:with-param name="text" select="substring($whole, 1, string-length($whole) - number(substring($whole, string-length($whole)) = '&#10;'))"/>
        </xsl:call-template>
        <xsl:text>&#10;</xsl:text>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- Each line break of a text followed by the comment mark, a carriage
       return too (a row's), as psql ends a comment there and the written
       script's line ends become line feeds: the text halved at each step,
       so that the recursion is as deep as the logarithm of its length (a
       \copy may hold many rows). -->
  <xsl:template name="psql-command-lines">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, '&#10;')) and not(contains($text, '&#13;'))"><xsl:value-of select="$text"/></xsl:when>
      <xsl:when test="string-length($text) &lt;= 1"><xsl:value-of select="'&#10;-- '"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="psql-command-lines"><xsl:with-param name="text" select="substring($text, 1, $half)"/></xsl:call-template>
        <xsl:call-template name="psql-command-lines"><xsl:with-param name="text" select="substring($text, $half + 1)"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- psql's commands that load rows or statements from a file beside the
       script (\copy ... FROM, \i, \ir, \include, \include_relative,
       \lo_import): the converted script does not carry that file, and
       dropped with a note the rows it holds would never arrive while the
       run said Ok. Each is written back flagged with its line, counted,
       and the run's exit code says that it waits for manual work. A \copy
       is taken to load where the letters of FROM stand anywhere in it
       (psql reads "t(x)from 'f'" and "\"t\"from 'f'" so; a query's FROM
       flags one that writes a file, which is only more work), and its
       name in any case, as psql takes \COPY. -->
  <xsl:template match="meta_command[contains(' \i \ir \include \include_relative \lo_import ', concat(' ', substring-before(concat(normalize-space(.), ' '), ' '), ' '))
                                    or (translate(substring-before(concat(normalize-space(translate(., '&#x240C;&#x240B;', '  ')), ' '), ' '), 'COPY', 'copy') = '\copy'
                                        and contains(translate(., 'FROM', 'from'), 'from'))]" priority="1">
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="'a command of psql that loads data from a file beside the script, which the converted script does not carry'"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <xsl:template match="meta_command">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- A search path of the schemas the run places objects in (public,
       the catalogue, /OSN's, one the script creates) stays: unqualified
       names land there as the script means. -->
  <xsl:template match="script_statement[sql_statement/session_statement[starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set search_path')
                                          or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session search_path')
                                          or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set local search_path')]]">
    <xsl:variable name="text" select="translate(normalize-space(sql_statement/session_statement), $upper, $lower)"/>
    <xsl:variable name="value" select="normalize-space(substring-after($text, 'search_path'))"/>
    <xsl:variable name="list">
      <xsl:choose>
        <xsl:when test="starts-with($value, '=')"><xsl:value-of select="substring($value, 2)"/></xsl:when>
        <xsl:when test="starts-with($value, 'to ')"><xsl:value-of select="substring($value, 4)"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$value"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="foreign">
      <xsl:call-template name="unplaced-schemas">
        <xsl:with-param name="list" select="concat(translate($list, concat(' &quot;', &quot;'&quot;), ''), ',')"/>
      </xsl:call-template>
    </xsl:variable>
    <!-- A schema spelled otherwise than as a name or a plain literal (an
         escape, E'\166s', U&'vs', a dollar quote, an expression) is read by
         the server, not here: flagged by its line. E'vs' without a
         backslash reads as 'vs' does (and is what the reading writes for it
         while standard_conforming_strings is off). -->
    <xsl:variable name="bare" select="concat(',', translate($list, ' ', ''))"/>
    <xsl:choose>
      <xsl:when test="contains($bare, &quot;,e'&quot;) and contains($bare, '\') or contains($bare, &quot;u&amp;&quot;) or contains($bare, '$$') or contains($bare, '(') or contains($bare, '||')">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <statement_needs_work line="{$line}" object="a search_path whose schemas are not given as names or plain literals">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a search_path whose schemas are not given as names or plain literals: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
      <xsl:when test="$foreign != ''">
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A change of role (SET ROLE, SET SESSION AUTHORIZATION, also as
       role = ... and session_authorization = ...) would run the
       statements after it with another role's rights than the import's
       own: flagged by its line. Back to the import's own (NONE, DEFAULT)
       runs as written. -->
  <xsl:template match="script_statement[/SQL/script_file][sql_statement/session_statement[starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set role') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session role') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set local role') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session authorization') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session session authorization') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set local session authorization') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session_authorization') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session session_authorization') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set local session_authorization')]]
                       | SQL/sql_statement[/SQL/script_file][session_statement[starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set role') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session role') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set local role') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session authorization') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session session authorization') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set local session authorization') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session_authorization') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set session session_authorization') or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'set local session_authorization')]]" priority="1">
    <xsl:variable name="text" select="translate(normalize-space(.//session_statement), $upper, $lower)"/>
    <xsl:variable name="name">
      <xsl:choose>
        <xsl:when test="contains($text, 'authorization')">authorization</xsl:when>
        <xsl:otherwise>role</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="after" select="normalize-space(translate(substring-after($text, $name), '=;', '  '))"/>
    <xsl:variable name="value">
      <xsl:choose>
        <xsl:when test="starts-with($after, 'to ')"><xsl:value-of select="substring-after($after, 'to ')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$after"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$value = 'none' or $value = 'default'">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <statement_needs_work line="{$line}" object="a change of role, which would run the statements after it with another role's rights than the import's own">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a change of role, which would run the statements after it with another role', &quot;'&quot;, 's rights than the import', &quot;'&quot;, 's own: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="unplaced-schemas">
    <xsl:param name="list"/>
    <xsl:if test="contains($list, ',')">
      <xsl:variable name="item" select="substring-before($list, ',')"/>
      <xsl:if test="not($item = '' or $item = '$user' or $item = 'default' or $item = translate($outSchema, $upper, $lower)
                    or contains($placed-schemas, concat(' ', $item, ' ')))">x</xsl:if>
      <xsl:call-template name="unplaced-schemas"><xsl:with-param name="list" select="substring-after($list, ',')"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The functions, aggregates and procedures that the script creates
       itself (" name name ... ", bare names in lower case, the last part
       of a qualified one): the grammar reads no CREATE FUNCTION or CREATE
       AGGREGATE, so each is a statement the first stage flagged, whose
       text starts after its flag line. The converter gives a script that
       creates one to the rules whole, so that every call of it is here. -->
  <xsl:variable name="script-routines">
    <xsl:text> </xsl:text>
    <xsl:for-each select="//unconverted_statement">
      <xsl:call-template name="created-routine">
        <xsl:with-param name="text" select="substring-after(., ':&#10;-- ')"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:variable>
  <xsl:template name="created-routine">
    <xsl:param name="text"/>
    <xsl:variable name="head" select="normalize-space(translate(substring-before($text, '('), '&#9;&#10;&#13;', '   '))"/>
    <xsl:variable name="words" select="translate($head, $lower, $upper)"/>
    <xsl:variable name="kind">
      <xsl:choose>
        <xsl:when test="starts-with($words, 'CREATE FUNCTION ') or starts-with($words, 'CREATE OR REPLACE FUNCTION ')">FUNCTION</xsl:when>
        <xsl:when test="starts-with($words, 'CREATE AGGREGATE ') or starts-with($words, 'CREATE OR REPLACE AGGREGATE ')">AGGREGATE</xsl:when>
        <xsl:when test="starts-with($words, 'CREATE PROCEDURE ') or starts-with($words, 'CREATE OR REPLACE PROCEDURE ')">PROCEDURE</xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="$kind != ''">
      <xsl:variable name="rest" select="concat(normalize-space(substring($head, string-length(substring-before($words, concat(' ', $kind, ' '))) + string-length($kind) + 3)), ' ')"/>
      <xsl:variable name="name" select="substring-before($rest, ' ')"/>
      <xsl:variable name="last">
        <xsl:call-template name="after-last-dot"><xsl:with-param name="text" select="$name"/></xsl:call-template>
      </xsl:variable>
      <xsl:choose>
        <xsl:when test="starts-with($last, '&quot;')"><xsl:value-of select="translate($last, '&quot;', '')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="translate($last, $upper, $lower)"/></xsl:otherwise>
      </xsl:choose>
      <xsl:text> </xsl:text>
    </xsl:if>
  </xsl:template>
  <xsl:template name="after-last-dot">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '.')"><xsl:call-template name="after-last-dot"><xsl:with-param name="text" select="substring-after($text, '.')"/></xsl:call-template></xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A statement that calls a function or aggregate of the script's own
       (a view over a self-made group_concat) would call the target's
       function of that name, which does something else, or fail where
       the target has none, since the CREATE is flagged: it is written back
       as a comment, flagged with the functions named, and waits for manual
       work. Below the templates of particular statements, above the copy. -->
  <xsl:template match="script_statement[sql_statement//function_call] | SQL/sql_statement[.//function_call]" priority="-0.25">
    <xsl:call-template name="own-routines"/>
  </xsl:template>
  <xsl:template name="own-routines">
    <!-- A call qualified by its schema names the function by its last
         part, as the script's CREATE does. -->
    <xsl:variable name="own" select=".//function_call/function_name[contains($script-routines, concat(' ', translate(normalize-space(*[not(self::T__SPACE)][last()]), $upper, $lower), ' '))]"/>
    <xsl:choose>
      <xsl:when test="$own">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <xsl:variable name="named">
          <xsl:for-each select="$own">
            <xsl:variable name="called" select="translate(normalize-space(.), $upper, $lower)"/>
            <xsl:if test="generate-id() = generate-id($own[translate(normalize-space(.), $upper, $lower) = $called][1])">
              <xsl:value-of select="concat(', ', $called)"/>
            </xsl:if>
          </xsl:for-each>
        </xsl:variable>
        <routine_needs_work line="{$line}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: it calls a function or aggregate that the script creates itself, which the target would take for its own function of that name (',
                                         substring($named, 3), '): ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </routine_needs_work>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The schemas the run places a script's objects in: public and the
       catalogue, /OSN's, else each schema the script creates (its CREATE
       SCHEMA stays), as " name name ", in lower case unless quoted. -->
  <xsl:variable name="placed-schemas">
    <xsl:value-of select="concat(' public pg_catalog ', $outSchema, ' ')"/>
    <xsl:if test="$outSchema = '' and not($omitSchema)">
      <xsl:for-each select="//create_database_statement">
        <xsl:if test="database_word/T__SCHEMA">
          <xsl:call-template name="schema-name"><xsl:with-param name="id" select="normalize-space(identifier)"/></xsl:call-template>
          <xsl:text> </xsl:text>
        </xsl:if>
      </xsl:for-each>
    </xsl:if>
  </xsl:variable>
  <xsl:template name="schema-name">
    <xsl:param name="id"/>
    <xsl:choose>
      <xsl:when test="starts-with($id, '&quot;')"><xsl:value-of select="substring($id, 2, string-length($id) - 2)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="translate($id, $upper, $lower)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A statement of a file of SQL (the converter marks its tree so) that
       names a table, view, index or sequence in a schema the run does not
       place (DROP TABLE vs.marker, DELETE FROM vs.marker, an INSERT, a
       COPY or a key into another schema of the target, as the last
       statement without its ";" too) would reach what the run was not
       pointed at: written back flagged, with the schema. With /OSN or
       /EMPS every name is placed by the names stage; the objects of a
       database keep their schemas, which the run creates. Others go on to
       the look for the script's own routines. -->
  <xsl:variable name="from-file" select="boolean(/SQL/script_file) and $outSchema = '' and not($omitSchema)"/>
  <xsl:template match="script_file"/>
  <!-- What a batch of a long script carries of the other batches (the
       routines and schemas the script creates, read above) is looked up,
       never written. -->
  <xsl:template match="batch_lookups"/>
  <xsl:template match="script_statement[sql_statement[*/name/identifier[2] or */table_name_only/name/identifier[2]
                                                      or */create_table_clause/name/identifier[2] or */create_view_clause/name/identifier[2]
                                                      or .//references_clause/name/identifier[2] or .//table_primary/name/identifier[2]
                                                      or session_statement[T__LOCK]/session_words/session_word/T__DOT]
                                        or copy_statement/name/identifier[2]]
                       | SQL/sql_statement[/SQL/script_file][*/name/identifier[2] or */table_name_only/name/identifier[2]
                                                      or */create_table_clause/name/identifier[2] or */create_view_clause/name/identifier[2]
                                                      or .//references_clause/name/identifier[2] or .//table_primary/name/identifier[2]
                                                      or session_statement[T__LOCK]/session_words/session_word/T__DOT]
                       | delimited_global_sql_statement[/SQL/script_file][.//table_primary/name/identifier[2]]" priority="1.5">
    <!-- Also the tables a view's query or a query of the script reads
         (CREATE VIEW v AS SELECT * FROM vs.marker would show another
         schema's rows in the run's), and those a LOCK TABLE takes. -->
    <xsl:variable name="foreign">
      <xsl:for-each select="(sql_statement | self::sql_statement)/session_statement[T__LOCK]/session_words/session_word[T__DOT]">
        <xsl:variable name="schema">
          <xsl:call-template name="schema-name"><xsl:with-param name="id" select="normalize-space(preceding-sibling::session_word[1])"/></xsl:call-template>
        </xsl:variable>
        <xsl:if test="not(contains($placed-schemas, concat(' ', $schema, ' ')))"><xsl:value-of select="concat(' ', $schema)"/></xsl:if>
      </xsl:for-each>
      <xsl:for-each select="(sql_statement | self::sql_statement)/*/name | (sql_statement | self::sql_statement)/*/table_name_only/name | (sql_statement | self::sql_statement)/*/create_table_clause/name
                            | (sql_statement | self::sql_statement)/*/create_view_clause/name | (sql_statement | self::sql_statement)//references_clause/name | copy_statement/name
                            | (sql_statement | self::sql_statement | self::delimited_global_sql_statement)//table_primary/name">
        <xsl:if test="identifier[2]">
          <!-- A sequence's OWNED BY and a COMMENT ON COLUMN name a column
               (schema.table.column, or table.column in the run's own
               schema); elsewhere the part before the last is the schema. -->
          <xsl:variable name="schema">
            <xsl:choose>
              <xsl:when test="parent::comment_statement[T__COLUMN] and not(identifier[3])"/>
              <xsl:when test="(parent::sequence_owned_statement or parent::comment_statement[T__COLUMN]) and identifier[3]">
                <xsl:call-template name="schema-name"><xsl:with-param name="id" select="normalize-space(identifier[1])"/></xsl:call-template>
              </xsl:when>
              <xsl:otherwise>
                <xsl:call-template name="schema-name"><xsl:with-param name="id" select="normalize-space(identifier[last() - 1])"/></xsl:call-template>
              </xsl:otherwise>
            </xsl:choose>
          </xsl:variable>
          <xsl:if test="$schema != '' and not(contains($placed-schemas, concat(' ', $schema, ' ')))"><xsl:value-of select="concat(' ', $schema)"/></xsl:if>
        </xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$from-file and $foreign != ''">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <xsl:variable name="why" select="concat('it names a schema that the run does not place objects in (', normalize-space($foreign), ')')"/>
        <!-- A COPY is named by its head and the count of its rows. -->
        <xsl:variable name="copy" select="copy_statement"/>
        <xsl:variable name="text">
          <xsl:choose>
            <xsl:when test="$copy">
              <xsl:value-of select="concat(normalize-space(concat($copy/T__IDENT, ' ', $copy/name, ' ', $copy/insert_columns, ' ', $copy/T__FROM, ' ', $copy/T__COPY_STDIN)),
                                           ' (', count($copy/copy_rows//T__COPY_ROW), ' row', substring('s', 1, number(count($copy/copy_rows//T__COPY_ROW) != 1)), ')')"/>
            </xsl:when>
            <xsl:otherwise><xsl:value-of select="normalize-space(.)"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate($text, '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
      <xsl:otherwise><xsl:call-template name="own-routines"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A GRANT or REVOKE of a file of SQL changes the rights of what it
       names: one on an object of a schema the run does not place (ON
       vs.marker, ON SCHEMA vs) or on a database would change them beyond
       what the run places, with /OSN too (the names stage places no word
       of a privilege): written back flagged, with what it names. One on the
       run's objects (ON t, ON TABLE public.t, ON SCHEMA public) runs as
       written. -->
  <xsl:template match="script_statement[sql_statement/privilege_statement] | SQL/sql_statement[/SQL/script_file][privilege_statement]" priority="1.5">
    <xsl:variable name="text" select="concat(' ', translate(normalize-space(.), $upper, $lower), ' ')"/>
    <xsl:variable name="after" select="substring-after($text, ' on ')"/>
    <xsl:variable name="object">
      <xsl:choose>
        <xsl:when test="starts-with($text, ' revoke ') and contains($after, ' from ')"><xsl:value-of select="substring-before($after, ' from ')"/></xsl:when>
        <xsl:when test="contains($after, ' to ')"><xsl:value-of select="substring-before($after, ' to ')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$after"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="foreign">
      <xsl:choose>
        <xsl:when test="starts-with($object, 'database ')">x</xsl:when>
        <xsl:when test="starts-with($object, 'schema ')">
          <xsl:call-template name="unplaced-schemas">
            <xsl:with-param name="list" select="concat(translate(substring-after($object, 'schema '), ' &quot;', ''), ',')"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="unplaced-qualifiers"><xsl:with-param name="text" select="$object"/></xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="/SQL/script_file and $foreign != ''">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <xsl:variable name="why" select="concat('a privilege statement on what the run does not place (', normalize-space($object), ')')"/>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
      <xsl:otherwise><xsl:call-template name="own-routines"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- "x" for each schema.object of `text` whose schema the run does not
       place; one level of recursion per dot. -->
  <xsl:template name="unplaced-qualifiers">
    <xsl:param name="text"/>
    <xsl:if test="contains($text, '.')">
      <xsl:variable name="before" select="concat(' ', normalize-space(translate(substring-before($text, '.'), '(),&quot;', '    ')))"/>
      <xsl:call-template name="unplaced-schemas">
        <xsl:with-param name="list">
          <xsl:call-template name="after-last-space"><xsl:with-param name="text" select="$before"/></xsl:call-template>
          <xsl:text>,</xsl:text>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="unplaced-qualifiers"><xsl:with-param name="text" select="substring-after($text, '.')"/></xsl:call-template>
    </xsl:if>
  </xsl:template>
  <xsl:template name="after-last-space">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, ' ')">
        <xsl:call-template name="after-last-space"><xsl:with-param name="text" select="substring-after($text, ' ')"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- set_config changes a setting by the value of its arguments, which
       the writer reads only where they are plain: a statement that is
       one SELECT of one set_config ([pg_catalog.]set_config('name',
       'value', ...)) whose name and value are plain literals ('...', or
       E'...' without a backslash, which reads alike and is what the
       reading writes for a plain one while standard_conforming_strings
       is off; not a dollar quote, an escape or an expression), read by
       their values, and whose name is one of
       the session settings a dump sets and the run keeps. search_path is
       read as SET search_path is (to a schema the run does not place,
       dropped with a note). Any other spelling ('search' || '_path',
       E'search\_path', $$search_path$$, a subquery, a variable, a call
       among other columns or in FROM) and any other setting (role,
       session_authorization, ...) is flagged by its line: the run cannot
       tell where it would send the statements after it. -->
  <xsl:variable name="kept-settings"
                select="' search_path standard_conforming_strings statement_timeout lock_timeout idle_in_transaction_session_timeout idle_session_timeout
                         transaction_timeout client_encoding check_function_bodies xmloption client_min_messages row_security default_tablespace
                         default_table_access_method default_with_oids '"/>
  <xsl:template match="script_statement[/SQL/script_file][.//function_name[contains(concat('.', translate(., 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&quot; &#9;&#10;&#13;', 'abcdefghijklmnopqrstuvwxyz'), '.'), '.set_config.')] or .//catalog_call_statement[translate(identifier[last()], 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&quot; &#9;&#10;&#13;', 'abcdefghijklmnopqrstuvwxyz') = 'set_config']]
                       | SQL/sql_statement[/SQL/script_file][.//function_name[contains(concat('.', translate(., 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&quot; &#9;&#10;&#13;', 'abcdefghijklmnopqrstuvwxyz'), '.'), '.set_config.')] or .//catalog_call_statement[translate(identifier[last()], 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&quot; &#9;&#10;&#13;', 'abcdefghijklmnopqrstuvwxyz') = 'set_config']]
                       | delimited_global_sql_statement[/SQL/script_file][.//function_name[contains(concat('.', translate(., 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&quot; &#9;&#10;&#13;', 'abcdefghijklmnopqrstuvwxyz'), '.'), '.set_config.')] or .//catalog_call_statement[translate(identifier[last()], 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&quot; &#9;&#10;&#13;', 'abcdefghijklmnopqrstuvwxyz') = 'set_config']]" priority="1">
    <xsl:variable name="text" select="translate(normalize-space(.), $upper, $lower)"/>
    <xsl:variable name="calls" select=".//function_name[contains(concat('.', translate(., concat($upper, '&quot; &#9;&#10;&#13;'), $lower), '.'), '.set_config.')]
                                       | .//catalog_call_statement[translate(identifier[last()], concat($upper, '&quot; &#9;&#10;&#13;'), $lower) = 'set_config']"/>
    <xsl:variable name="catalog" select="sql_statement/catalog_call_statement | self::sql_statement/catalog_call_statement"/>
    <xsl:variable name="selected" select="self::delimited_global_sql_statement/select_statement[not(following-sibling::*[not(self::T__SPACE or self::T__SEMICOLON)])]
                                          /full_select[count(*[not(self::T__SPACE)]) = 1]/sub_select[not(from_clause/*) and not(where_clause/*)]
                                          /select_clause[not(*[not(self::T__SPACE or self::T__SELECT or self::select_list)])]
                                          /select_list[count(select_expression) = 1]/select_expression[count(*[not(self::T__SPACE)]) = 1]
                                          /expression[count(*[not(self::T__SPACE)]) = 1]/function_call
                                          [translate(normalize-space(function_name), $upper, $lower) = 'set_config'
                                           or translate(normalize-space(function_name), $upper, $lower) = 'pg_catalog.set_config']"/>
    <xsl:variable name="call" select="$catalog[translate(normalize-space(identifier[last()]), $upper, $lower) = 'set_config'
                                               and (not(identifier[2]) or translate(normalize-space(identifier[1]), $upper, $lower) = 'pg_catalog')]
                                      | $selected"/>
    <!-- The arguments, each a plain literal alone. -->
    <xsl:variable name="arguments" select="$call/expression_list/expression"/>
    <xsl:variable name="plain" select="$call and count($arguments) = 3 and count($arguments[1]/*[not(self::T__SPACE)]) = 1
                                       and count($arguments[2]/*[not(self::T__SPACE)]) = 1
                                       and $arguments[1]/literal/string_literal/T__STRING[starts-with(normalize-space(.), &quot;'&quot;)
                                           or starts-with(translate(normalize-space(.), 'e', 'E'), &quot;E'&quot;) and not(contains(., '\'))]
                                       and $arguments[2]/literal/string_literal/T__STRING[starts-with(normalize-space(.), &quot;'&quot;)
                                           or starts-with(translate(normalize-space(.), 'e', 'E'), &quot;E'&quot;) and not(contains(., '\'))]
                                       and count($calls) = 1"/>
    <xsl:variable name="setting" select="translate(string($arguments[1]/literal/string_literal/T__STRING/@value), $upper, $lower)"/>
    <xsl:variable name="foreign">
      <xsl:if test="$plain and $setting = 'search_path'">
        <xsl:call-template name="unplaced-schemas">
          <xsl:with-param name="list" select="concat(translate(translate(string($arguments[2]/literal/string_literal/T__STRING/@value), $upper, $lower), ' &quot;', ''), ',')"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="not($plain) or not(contains($kept-settings, concat(' ', $setting, ' '))) or $setting = ''">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <xsl:variable name="why">
          <xsl:choose>
            <xsl:when test="$plain">
              <xsl:value-of select="concat('a set_config of a setting the run does not keep (', $setting, ')')"/>
            </xsl:when>
            <xsl:otherwise>a set_config whose setting or value is not a plain literal alone, so the run cannot tell what it changes</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
      <xsl:when test="$foreign != ''">
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:when>
      <xsl:otherwise><xsl:call-template name="own-routines"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- CREATE COLLATION is copied as PostgreSQL wrote it; the grammar reads
       any word in its place, and another one is flagged. -->
  <xsl:template match="script_statement[sql_statement/collation_statement[translate(string(T__IDENT), 'collatin', 'COLLATIN') != 'COLLATION']] | SQL/sql_statement[collation_statement[translate(string(T__IDENT), 'collatin', 'COLLATIN') != 'COLLATION']]" priority="1.5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="CREATE of another word than COLLATION with options in parentheses, which the run does not read">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: CREATE of another word than COLLATION with options in parentheses, which the run does not read: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand (a select of
       "@*|node()" is a union evaluated, merged and sorted for every node). -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <!-- psql's \g alone on the rest of its line sends the statement as its
       ";" does: the written script ends the statement at ";", its line
       break kept, and holds no command of psql that the converter does not
       write itself (the last look refuses any other). Before another
       command on its line too: after a \g the rest of the line would be
       its file, a note written there too. -->
  <xsl:template match="T__SEMICOLON[starts-with(., '\g')]">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:value-of select="concat(';', substring-after(., '\g'))"/></xsl:copy>
  </xsl:template>

  <xsl:template match="column_definition[contains(' serial bigserial smallserial serial2 serial4 serial8 ',
                         concat(' ', translate(normalize-space(data_type/type_words), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' '))]
                       /column_constraints//default_clause[.//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]"/>

  <!-- A string that holds a carriage return is written as an escape string
       (E'...', its backslashes doubled, the carriage return as \r): the
       script's line ends are made uniform when it is written, which would
       turn a bare one into a line feed. A string of another form (a
       dollar-quoted one, E'...', U&'...') is written so from its value,
       its quotes doubled too. -->
  <xsl:template match="T__STRING[contains(., '&#13;')]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:text>E'</xsl:text>
      <xsl:call-template name="replace">
        <xsl:with-param name="text">
          <xsl:call-template name="replace">
            <xsl:with-param name="text">
              <xsl:choose>
                <xsl:when test="starts-with(., &quot;'&quot;) or not(@value)"><xsl:value-of select="substring(., 2, string-length(.) - 2)"/></xsl:when>
                <xsl:otherwise>
                  <xsl:call-template name="replace">
                    <xsl:with-param name="text" select="string(@value)"/>
                    <xsl:with-param name="from">'</xsl:with-param>
                    <xsl:with-param name="to">''</xsl:with-param>
                  </xsl:call-template>
                </xsl:otherwise>
              </xsl:choose>
            </xsl:with-param>
            <xsl:with-param name="from" select="'\'"/>
            <xsl:with-param name="to" select="'\\'"/>
          </xsl:call-template>
        </xsl:with-param>
        <xsl:with-param name="from" select="'&#13;'"/>
        <xsl:with-param name="to" select="'\r'"/>
      </xsl:call-template>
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

  <xsl:template match="drop_sequence_statement[not(T__IF)]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="self::T__SEQUENCE">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IF type="TOKEN">IF EXISTS</T__IF>
        </xsl:if>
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
  <!-- pg_dump's drops of a clean load without IF EXISTS (ALTER TABLE ...
       DROP CONSTRAINT, ... ALTER COLUMN ... DROP DEFAULT, DROP DOMAIN, DROP
       TYPE) meet a fresh target that holds none of their objects: as the
       drops above, they go with IF EXISTS, so that they drop what stands
       and nothing else. -->
  <xsl:template match="alter_table_drop_statement[not(T__IF)]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="self::T__TABLE or self::T__CONSTRAINT">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IF type="TOKEN">IF EXISTS</T__IF>
        </xsl:if>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="drop_type_statement[not(T__IF)]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="self::T__DOMAIN or self::T__TYPE">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IF type="TOKEN">IF EXISTS</T__IF>
        </xsl:if>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>
</xsl:stylesheet>
