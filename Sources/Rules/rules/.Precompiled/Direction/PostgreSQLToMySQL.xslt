<?xml version="1.0" encoding="UTF-8"?>
<!-- PostgreSQL table, key, index, comment and view DDL for MySQL and
     MariaDB, on a tree whose names and literals the first stage decoded:
       - data types of columns through the table below; arrays and the
         full-text types become text columns, flagged;
       - an identity column, or one whose default takes the next value of a
         sequence, becomes AUTO_INCREMENT; the server wants such a column to
         be a key inside CREATE TABLE, so the primary key that an ALTER TABLE
         of the same script adds over that column alone moves into the
         column (the ALTER TABLE goes), and a column without one is made
         UNIQUE;
       - casts (::) go, "||" becomes CONCAT, ~~ and !~~ become LIKE and
         NOT LIKE, "= ANY (ARRAY[...])" becomes IN (...);
       - ONLY, the index method and table options go; a table comment becomes
         ALTER TABLE ... COMMENT, a column comment moves into the column of
         the same script's CREATE TABLE. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:dbinfo="urn:DatabaseInfo" xmlns:exsl="http://exslt.org/common" xmlns:str="http://exslt.org/strings"
    exclude-result-prefixes="dbinfo exsl str">
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <!-- MariaDB, as the plug-in names it, or as the command line's
       /TARGET=MariaDB does: MySQL's type with MariaDB's sub type. -->
  <xsl:variable name="mariadb" select="translate(string(dbinfo:GetDestDatabase()), $lower, $upper) = 'MARIADB'
                                       or (translate(string(dbinfo:GetDestDatabase()), $lower, $upper) = 'MYSQL' and dbinfo:GetTargetDatabaseSubType() = 1)"/>
  <!-- The serial types: integers whose default takes the next value of a
       sequence of their own, that is AUTO_INCREMENT. -->
  <xsl:variable name="serials" select="' serial bigserial smallserial serial2 serial4 serial8 '"/>

  <!-- Look-ups across the script go through keys, built once per
       document: a search of the whole tree from every column would make
       the time grow with the square of the script. A table is named by its
       last name part; a column by its table's name and its own, joined so
       that no two pairs give the same text. A key's match has no
       predicate on its first step: libxslt finds a key's nodes by the XPath
       //match, and libxml2 gathers every node of the tree for a first step
       with a predicate, which fails past its limit of ten million nodes (a
       script of some 15 MB). Where a condition picks the nodes, the look-up
       applies it. -->
  <xsl:key name="alter-primary-key" match="alter_table_statement"
           use="string(table_name_only/name/identifier[last()]/*/@name)"/>
  <!-- COMMENT ON COLUMN: the look-up keeps those with T__COLUMN. -->
  <xsl:key name="column-comment" match="comment_statement"
           use="concat(string-length(name/identifier[last() - 1]/*/@name), ':', name/identifier[last() - 1]/*/@name, '.',
                       name/identifier[last()]/*/@name)"/>
  <!-- The columns that an ALTER TABLE ... ALTER COLUMN of the script gives
       their sequence's next value or an identity after their table (pg_dump
       writes a serial or identity column so), by table and column: the
       look-up keeps those with GENERATED or a nextval() default. -->
  <xsl:key name="sequence-column" match="alter_column_statement"
           use="concat(string-length(table_name_only/name/identifier[last()]/*/@name), ':',
                       table_name_only/name/identifier[last()]/*/@name, '.', identifier/*/@name)"/>
  <!-- The sequences that the script makes number a column: named by an
       OWNED BY, or by the nextval() of a column's default (its text, lower
       case, without the quotes of a quoted name). -->
  <xsl:key name="owned-sequence" match="sequence_owned_statement"
           use="translate(string(name[1]/identifier[last()]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- Defaults and ALTER COLUMNs by the sequence their text names first:
       the look-up keeps those with a nextval() default. -->
  <xsl:key name="nextval-sequence" match="default_clause | alter_column_statement"
           use="translate(string((.//T__STRING/@value)[1]), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&quot;', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- The sequences that the script makes, by name as above. -->
  <xsl:key name="free-sequence" match="create_sequence_statement"
           use="translate(string(name/identifier[last()]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- COMMENT ON SEQUENCE by the sequence's name, as above: the look-up
       keeps those with T__SEQUENCE. -->
  <xsl:key name="sequence-comment" match="comment_statement"
           use="translate(string(name/identifier[last()]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- An enumerated type of the script by its name (the last part, in
       lower case as a bare name reads). -->
  <xsl:key name="enum-type" match="enum_type_statement"
           use="translate(string(name/identifier[last()]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- The columns numbered by a serial type or an identity, and the
       tables whose column an ALTER COLUMN numbers, by table name: a
       table can have one AUTO_INCREMENT column only, so a nextval()
       default of another column of such a table keeps its sequence
       (MariaDB's NEXT VALUE FOR). -->
  <xsl:key name="numbered-column"
           match="create_table_statement/table_definitions/table_definition_list/column_definition
                  [column_constraints/identity_clause
                   or contains(' serial bigserial smallserial serial2 serial4 serial8 ',
                               concat(' ', translate(normalize-space(data_type/type_words), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' '))]"
           use="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>
  <!-- ALTER COLUMNs by table: the look-up keeps those with GENERATED or a
       nextval() default. -->
  <xsl:key name="sequenced-table" match="alter_column_statement"
           use="string(table_name_only/name/identifier[last()]/*/@name)"/>
  <!-- A table of the script by its name (the last part). -->
  <xsl:key name="table" match="create_table_statement" use="string(create_table_clause/name/identifier[last()]/*/@name)"/>
  <!-- The statements of the script that set its search_path (SET, SET
       SESSION or SET LOCAL search_path, RESET search_path), by which a
       table's name that is not qualified is resolved. The condition is
       the key's value, not its match's: a match with a predicate walks
       every node of a long script. -->
  <xsl:key name="search-path" match="session_statement"
           use="substring('search_path', 1, 11 * number(boolean(session_words/session_word[translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'search_path'])))"/>
  <!-- A domain of the script by its name, as an enumerated type. -->
  <xsl:key name="domain" match="domain_statement"
           use="translate(string(name/identifier[last()]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <xsl:key name="column" match="create_table_statement//column_definition"
           use="concat(string-length(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), ':',
                       ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '.',
                       identifier/*/@name)"/>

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
       function of that name, which does something else (MariaDB's
       GROUP_CONCAT joins with ","): it is written back as a comment,
       flagged with the functions named, and waits for manual work. So is
       one that gives a date or time column (an INSERT's row's value) or a
       cast to a date or time type a string the family reads otherwise
       than PostgreSQL (see datetime-fault). Below the templates of
       particular statements, above the copy. -->
  <xsl:template match="script_statement[sql_statement//function_call or sql_statement//literal/string_literal/T__STRING[starts-with(translate(translate(substring(normalize-space(@value), 1, 4), '0123456789', '9999999999'), '/.', '--'), '9-') or starts-with(translate(translate(substring(normalize-space(@value), 1, 4), '0123456789', '9999999999'), '/.', '--'), '99-') or starts-with(translate(translate(substring(normalize-space(@value), 1, 4), '0123456789', '9999999999'), '/.', '--'), '999-') or contains(translate(@value, '0123456789', '9999999999'), ':99.9999999') or (contains(translate(@value, '0123456789', '9999999999'), ':99.99') and (ancestor::cast_expression or ancestor::cast_function or key('table', string(ancestor::insert_statement/name/identifier[last()]/*/@name))/table_definitions/table_definition_list/column_definition/data_type[type_parameters][number(translate(normalize-space(type_parameters), '() ', '')) &lt; 6]))]]
                       | SQL/sql_statement[.//function_call or .//literal/string_literal/T__STRING[starts-with(translate(translate(substring(normalize-space(@value), 1, 4), '0123456789', '9999999999'), '/.', '--'), '9-') or starts-with(translate(translate(substring(normalize-space(@value), 1, 4), '0123456789', '9999999999'), '/.', '--'), '99-') or starts-with(translate(translate(substring(normalize-space(@value), 1, 4), '0123456789', '9999999999'), '/.', '--'), '999-') or contains(translate(@value, '0123456789', '9999999999'), ':99.9999999') or (contains(translate(@value, '0123456789', '9999999999'), ':99.99') and (ancestor::cast_expression or ancestor::cast_function or key('table', string(ancestor::insert_statement/name/identifier[last()]/*/@name))/table_definitions/table_definition_list/column_definition/data_type[type_parameters][number(translate(normalize-space(type_parameters), '() ', '')) &lt; 6]))]]" priority="-0.25">
    <xsl:variable name="own" select=".//function_call/function_name[contains($script-routines, concat(' ', translate(normalize-space(.), $upper, $lower), ' '))]"/>
    <xsl:variable name="dateFault">
      <xsl:for-each select=".//literal[string_literal/T__STRING[starts-with(translate(translate(substring(normalize-space(@value), 1, 4), '0123456789', '9999999999'), '/.', '--'), '9-') or starts-with(translate(translate(substring(normalize-space(@value), 1, 4), '0123456789', '9999999999'), '/.', '--'), '99-') or starts-with(translate(translate(substring(normalize-space(@value), 1, 4), '0123456789', '9999999999'), '/.', '--'), '999-') or contains(translate(@value, '0123456789', '9999999999'), ':99.9999999') or (contains(translate(@value, '0123456789', '9999999999'), ':99.99') and (ancestor::cast_expression or ancestor::cast_function or key('table', string(ancestor::insert_statement/name/identifier[last()]/*/@name))/table_definitions/table_definition_list/column_definition/data_type[type_parameters][number(translate(normalize-space(type_parameters), '() ', '')) &lt; 6]))]]">
        <xsl:variable name="fault"><xsl:call-template name="given-datetime-fault"/></xsl:variable>
        <xsl:if test="string($fault) != ''"><xsl:value-of select="concat('|', $fault)"/></xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="not($own) and string($dateFault) != ''">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <xsl:variable name="why" select="concat('a date or time value ', substring-before(concat(substring($dateFault, 2), '|'), '|'))"/>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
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

  <!-- PostgreSQL's CREATE COLLATION: the MySQL family creates no collation
       of its own. A column of it takes the nearest collation or its
       table's (the warning names it). -->
  <xsl:template match="script_statement[sql_statement/collation_statement] | SQL/sql_statement[collation_statement]" priority="1.5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="a collation created on the source, which the MySQL family cannot create">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a collation created on the source, which the MySQL family cannot create: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- EXTRACT(field FROM value): the MySQL family's EXTRACT where it has
       the field with PostgreSQL's meaning (year, month, day, hour, minute,
       quarter), else the function that gives PostgreSQL's value (dow,
       isodow, doy, week and isoyear of ISO weeks, second with its fraction,
       milliseconds and microseconds with the seconds). A field it has no
       counterpart for (epoch, century, julian, timezone, ...), a value of
       arithmetic (an interval: b - a, which the family writes as no
       interval) and another word's call of this form are flagged with the
       call. -->
  <xsl:template match="script_statement[sql_statement//extract_call[not(translate(normalize-space(function_name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'extract') or not(contains(' year month day hour minute quarter dow isodow doy week isoyear second milliseconds microseconds ', concat(' ', translate(normalize-space(T__IDENT), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' '))) or .//*[self::T__MINUS or self::T__PLUS]]] | SQL/sql_statement[.//extract_call[not(translate(normalize-space(function_name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'extract') or not(contains(' year month day hour minute quarter dow isodow doy week isoyear second milliseconds microseconds ', concat(' ', translate(normalize-space(T__IDENT), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' '))) or .//*[self::T__MINUS or self::T__PLUS]]]" priority="1.45">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="call" select="(.//extract_call[not(translate(normalize-space(function_name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'extract') or not(contains(' year month day hour minute quarter dow isodow doy week isoyear second milliseconds microseconds ', concat(' ', translate(normalize-space(T__IDENT), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' '))) or .//*[self::T__MINUS or self::T__PLUS]])[1]"/>
    <xsl:variable name="why" select="concat('a call ', normalize-space(translate($call, '&#10;&#13;&#9;', '   ')), ', which the MySQL family has no field or function for')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>
  <xsl:template match="extract_call">
    <xsl:variable name="field" select="translate(normalize-space(T__IDENT), $upper, $lower)"/>
    <xsl:variable name="value" select="*[preceding-sibling::T__FROM][not(self::T__RIGHT_BRACKET or self::T__SPACE)][1]"/>
    <expression>
      <xsl:choose>
        <xsl:when test="$field = 'year' or $field = 'month' or $field = 'day' or $field = 'hour' or $field = 'minute' or $field = 'quarter'">
          <T__IDENT type="TOKEN">EXTRACT</T__IDENT><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <T__IDENT type="TOKEN"><xsl:value-of select="translate($field, $lower, $upper)"/></T__IDENT>
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__FROM type="TOKEN">FROM</T__FROM><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <xsl:apply-templates select="$value"/>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </xsl:when>
        <xsl:when test="$field = 'doy'">
          <T__IDENT type="TOKEN">DAYOFYEAR(</T__IDENT><xsl:apply-templates select="$value"/><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </xsl:when>
        <xsl:when test="$field = 'week'">
          <T__IDENT type="TOKEN">WEEK(</T__IDENT><xsl:apply-templates select="$value"/><T__IDENT type="TOKEN">, 3)</T__IDENT>
        </xsl:when>
        <xsl:otherwise>
          <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <xsl:choose>
            <xsl:when test="$field = 'dow'"><T__IDENT type="TOKEN">DAYOFWEEK(</T__IDENT><xsl:apply-templates select="$value"/><T__IDENT type="TOKEN">) - 1</T__IDENT></xsl:when>
            <xsl:when test="$field = 'isodow'"><T__IDENT type="TOKEN">WEEKDAY(</T__IDENT><xsl:apply-templates select="$value"/><T__IDENT type="TOKEN">) + 1</T__IDENT></xsl:when>
            <xsl:when test="$field = 'isoyear'"><T__IDENT type="TOKEN">YEARWEEK(</T__IDENT><xsl:apply-templates select="$value"/><T__IDENT type="TOKEN">, 3) DIV 100</T__IDENT></xsl:when>
            <xsl:otherwise>
              <!-- The microseconds of the second, counted exactly (the
                   family divides to four more digits than the dividend's
                   scale), then as PostgreSQL's field counts them. -->
              <xsl:variable name="divisor" select="substring('1000000', 1, 1 + 3 * number($field = 'milliseconds') + 6 * number($field = 'second'))"/>
              <T__IDENT type="TOKEN">CAST(SECOND(</T__IDENT><xsl:apply-templates select="$value"/>
              <T__IDENT type="TOKEN">) * 1000000 + MICROSECOND(</T__IDENT><xsl:apply-templates select="$value"/>
              <T__IDENT type="TOKEN"><xsl:value-of select="concat(') AS DECIMAL(14,6)) / ', $divisor)"/></T__IDENT>
            </xsl:otherwise>
          </xsl:choose>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </xsl:otherwise>
      </xsl:choose>
    </expression>
  </xsl:template>

  <!-- A value of its own collation inside an expression (c COLLATE x, as
       a view's query, a check or an index's expression may compare one):
       the MySQL family has none of PostgreSQL's collations by their names. The statement is flagged with the collation. -->
  <xsl:template match="script_statement[sql_statement//collate_expression] | SQL/sql_statement[.//collate_expression]" priority="1.45">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('a value of the collation ', normalize-space((.//collate_expression)[1]/identifier), ', which this conversion does not map to one of the MySQL family')"/>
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

  <!-- psql's \g alone on the rest of its line sends the statement as its
       ";" does. The mysql client reads \g as its own "send" too, but it is
       a command of that client, and the written script holds none: the
       statement ends at ";", its line break kept. (\g with a file or a
       pipe, \gx, \gset and \gexec are meta-commands the scanner flags with
       their statement.) -->
  <xsl:template match="T__SEMICOLON[starts-with(., '\g')]">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:value-of select="concat(';', substring-after(., '\g'))"/></xsl:copy>
  </xsl:template>

  <!-- PostgreSQL nests block comments: in "/* a /* b */ c */" the first
       "*/" closes the inner one. The MySQL family does not, and would read
       " c */" as text of the statement. Between two tokens, where comments
       stand, each comment stays one: its inner marks are written apart
       ("/ *", "* /"), its last close and the line comments ("- -" up to the
       line's end, where a mark is text) as they stand. Only a text that
       holds two openings may hold a nested comment. Tested inside the
       template rather than by a predicate in its match pattern, which would
       make the processor count the element's position among its siblings on
       every test: the whitespace between the statements of a long script
       stands in one flat list, whose every item that count walks. -->
  <xsl:template match="T__SPACE">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:choose>
        <xsl:when test="contains(substring-after(., '/*'), '/*')">
          <xsl:call-template name="unnested-comments"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:apply-templates/></xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>
  <xsl:template name="unnested-comments">
    <xsl:param name="text"/>
    <xsl:variable name="line" select="string-length(substring-before(concat($text, '--'), '--'))"/>
    <xsl:variable name="block" select="string-length(substring-before(concat($text, '/*'), '/*'))"/>
    <xsl:choose>
      <xsl:when test="$line = string-length($text) and $block = string-length($text)"><xsl:value-of select="$text"/></xsl:when>
      <xsl:when test="$line &lt; $block">
        <xsl:variable name="rest" select="substring($text, $line + 1)"/>
        <xsl:choose>
          <xsl:when test="contains($rest, '&#10;')">
            <xsl:value-of select="concat(substring($text, 1, $line), substring-before($rest, '&#10;'), '&#10;')"/>
            <xsl:call-template name="unnested-comments"><xsl:with-param name="text" select="substring-after($rest, '&#10;')"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring($text, 1, $block + 2)"/>
        <xsl:call-template name="unnested-comment-body">
          <xsl:with-param name="text" select="substring($text, $block + 3)"/>
          <xsl:with-param name="depth" select="1"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The rest of a comment open to $depth levels: the first mark that
       stands first (of "*/*" the close) opens or closes one. -->
  <xsl:template name="unnested-comment-body">
    <xsl:param name="text"/>
    <xsl:param name="depth"/>
    <xsl:variable name="open" select="string-length(substring-before(concat($text, '/*'), '/*'))"/>
    <xsl:variable name="close" select="string-length(substring-before(concat($text, '*/'), '*/'))"/>
    <xsl:choose>
      <xsl:when test="$close = string-length($text) and $open = string-length($text)"><xsl:value-of select="$text"/></xsl:when>
      <xsl:when test="$close &lt;= $open and $depth = 1">
        <xsl:value-of select="substring($text, 1, $close + 2)"/>
        <xsl:call-template name="unnested-comments"><xsl:with-param name="text" select="substring($text, $close + 3)"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$close &lt;= $open">
        <xsl:value-of select="concat(substring($text, 1, $close), '* /')"/>
        <xsl:call-template name="unnested-comment-body">
          <xsl:with-param name="text" select="substring($text, $close + 3)"/>
          <xsl:with-param name="depth" select="$depth - 1"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat(substring($text, 1, $open), '/ *')"/>
        <xsl:call-template name="unnested-comment-body">
          <xsl:with-param name="text" select="substring($text, $open + 3)"/>
          <xsl:with-param name="depth" select="$depth + 1"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A long script is converted in batches of statements; the converter
       gives each batch copies of what the keys above and the next CREATE
       SEQUENCE after a DROP SEQUENCE find in the rest of the script, those
       of earlier statements before its own and those of later ones after
       them. They are looked up, never written. -->
  <xsl:template match="batch_lookups"/>

  <!-- The converter marks the tree of a file of SQL (an empty script_file
       at the end of its root, in every batch), by which a file's
       statements are told from a database's objects. It is never
       written. -->
  <xsl:template match="script_file"/>

  <!-- The tables and views a file creates, by their schema (public for a
       bare name) and name as PostgreSQL reads them: the run puts them all
       into one database, where two of one name in two schemas are refused
       before anything is written (plugin/ScriptPlacement), unless each
       schema is a database of its own. A name of another schema is the
       script's own only where the script creates that very table: vs.t
       beside the script's own t is another schema's table, never the
       script's t. A batch carries the CREATE statement of each one it
       names. -->
  <xsl:key name="created-relation" match="create_table_clause/name | create_view_clause/name"
           use="concat(string(identifier[last() - 1]/*[@name]/@name), substring('public', 1, 6 * number(not(identifier[2]))),
                       '.', string(identifier[last()]/*[@name]/@name))"/>

  <!-- A statement of a file that names a table in a schema that the run
       does not place (not public, not one that the script keeps apart as
       a database of its own) and that the script does not create (DELETE
       FROM vs.marker, an INSERT, COPY, DROP or ALTER of it, an index, a
       key or a comment on it, a view or a query over it, as the last
       statement without its ";" too) would reach a table of the run's
       database (or /OSN's) that is not the script's, where the target
       drops or replaces the schema: it is written as a comment and
       flagged with its line and name. The script's own tables, in any
       schema, land where the run places them. -->
  <xsl:template match="script_statement[/SQL/script_file][(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                                        or self::delete_statement or self::create_index_statement]/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                                        or (sql_statement | self::sql_statement)/*/table_name_only/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                                        or (sql_statement | self::sql_statement)/comment_statement[T__TABLE or T__VIEW]/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                                        or (sql_statement | self::sql_statement)//references_clause/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                                        or (sql_statement | self::sql_statement)/create_view_statement//table_primary/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                                        or copy_statement/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]]
                       | SQL/sql_statement[/SQL/script_file][(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                                        or self::delete_statement or self::create_index_statement]/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                                        or (sql_statement | self::sql_statement)/*/table_name_only/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                                        or (sql_statement | self::sql_statement)/comment_statement[T__TABLE or T__VIEW]/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                                        or (sql_statement | self::sql_statement)//references_clause/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                                        or (sql_statement | self::sql_statement)/create_view_statement//table_primary/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                                        or copy_statement/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]]
                       | delimited_global_sql_statement[/SQL/script_file][.//table_primary/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]]" priority="3">
    <xsl:variable name="foreign">
      <xsl:for-each select="(sql_statement | self::sql_statement)/*[self::drop_table_statement or self::drop_view_statement or self::insert_statement
                                            or self::delete_statement or self::create_index_statement]/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                            | (sql_statement | self::sql_statement)/*/table_name_only/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                            | (sql_statement | self::sql_statement)/comment_statement[T__TABLE or T__VIEW]/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                            | (sql_statement | self::sql_statement)//references_clause/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                            | (sql_statement | self::sql_statement)/create_view_statement//table_primary/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                            | copy_statement/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]
                            | self::delimited_global_sql_statement//table_primary/name[identifier[2]][not(schema_apart)][not(contains(' public pg_catalog information_schema ', concat(' ', identifier[last() - 1]/*[@name]/@name, ' ')))][not(key('created-relation', concat(identifier[last() - 1]/*[@name]/@name, '.', identifier[last()]/*[@name]/@name)))]">
        <xsl:value-of select="concat(', ', normalize-space(.))"/>
      </xsl:for-each>
    </xsl:variable>
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('it names a table of a schema that the run does not place (', substring($foreign, 3), ')')"/>
    <!-- A COPY is named by its head and the count of its rows, as a COPY
         of options no load reads is. -->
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

  <!-- pg_dump's ALTER TABLE ... DISABLE TRIGGER ALL around a table's rows
       (pg_dump run with its option disable-triggers) lets rows in whatever the table's foreign keys
       say, until its ENABLE TRIGGER ALL. The MySQL family cannot turn a
       table's triggers off; its foreign-key checks it can, for the
       session: the rows load as pg_dump's load takes them (a cycle of
       tables that refer to each other, rows in both). -->
  <xsl:template match="script_statement[sql_statement/session_statement[T__TRIGGER and T__ALL]]
                       | SQL/sql_statement[session_statement[T__TRIGGER and T__ALL]]" priority="1">
    <xsl:variable name="statement" select="descendant-or-self::session_statement[1]"/>
    <xsl:variable name="off" select="translate(string($statement/T__IDENT[1]), $lower, $upper) = 'DISABLE'"/>
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- The foreign-key checks of the session turned ', substring('offon', 1 + 3 * number(not($off)), 3 - number(not($off))),
                                   ' in place of (the MySQL family turns no triggers off): ', translate(normalize-space(.), '&#10;&#13;', '  '),
                                   '&#10;SET FOREIGN_KEY_CHECKS = ', number(not($off)), ';&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- The session settings of the source's dump (SET, USE, psql's
       meta-commands) mean nothing to the target: each is dropped, with a
       note that names it. -->
  <xsl:template match="script_statement[sql_statement/session_statement] | SQL/sql_statement[session_statement] | meta_command">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- A schema of PostgreSQL is a database of the MySQL family, so CREATE
       SCHEMA becomes CREATE DATABASE under the same name, afresh as the
       script created it (an import into a target that holds the database
       fails by its name; IF NOT EXISTS stays IF NOT EXISTS, which is no
       database of the script's) (its
       AUTHORIZATION names a role of the source); the tables the script
       names in it then land there. pg_dump's CREATE DATABASE, every drop of
       a schema or database and every OWNER TO are dropped with a note: the
       import's own database is the target, a converted script never drops
       a database of the target, and the MySQL family has no owners. An
       enumerated type goes too, with a note: its columns take its labels;
       and so does a domain: its columns take its type and its checks,
       and a drop of either. A drop of an index by its name alone goes
       too: the MySQL family drops an index only with its table named, and
       the drop of the table takes it. A comment on a type, a domain, a
       constraint, an index or a schema has no place there either.
       So do a sequence's OWNED BY, the ALTER COLUMN that makes its
       column take its next value (the column is AUTO_INCREMENT in its
       CREATE TABLE instead), and the catalogue calls of a dump (set_config,
       setval: an AUTO_INCREMENT continues after the loaded rows by
       itself). -->
  <xsl:template match="script_statement[sql_statement/create_database_statement[database_word/T__DATABASE] or sql_statement/drop_database_statement or sql_statement/owner_statement or sql_statement/enum_type_statement
                       or sql_statement/domain_statement or sql_statement/sequence_owned_statement
                       or sql_statement/drop_type_statement or sql_statement/drop_index_statement[not(T__ON)]
                       or sql_statement/object_comment_statement
                       or sql_statement/alter_column_statement[T__GENERATED or .//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]]
                       | SQL/sql_statement[create_database_statement[database_word/T__DATABASE] or drop_database_statement or owner_statement or enum_type_statement
                       or domain_statement or sequence_owned_statement
                       or drop_type_statement or drop_index_statement[not(T__ON)]
                       or object_comment_statement
                       or alter_column_statement[T__GENERATED or .//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]]">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- A sequence of the script. One that numbers a column (OWNED BY, or
       named by a nextval() default) is dropped with a note: the column is
       AUTO_INCREMENT. A free-standing one is a sequence of MariaDB, which
       has them: its options are read as words of a known list only, and
       written as MariaDB's options, never as the source wrote them. MySQL
       has no sequences, and an option outside the list has no counterpart
       here: such a statement is written back as a comment and flagged, so
       that the run reports it as needing manual work. -->
  <xsl:template match="script_statement[sql_statement/create_sequence_statement] | SQL/sql_statement[create_sequence_statement]">
    <xsl:variable name="statement" select=".//create_sequence_statement[1]"/>
    <xsl:variable name="last" select="translate(string($statement/name/identifier[last()]/*/@name), $upper, $lower)"/>
    <xsl:variable name="full" select="translate(concat($statement/name/identifier[last() - 1]/*/@name, '.', $statement/name/identifier[last()]/*/@name), $upper, $lower)"/>
    <xsl:variable name="words">
      <xsl:call-template name="sequence-words"><xsl:with-param name="statement" select="$statement"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="known">
      <xsl:call-template name="sequence-words-known"><xsl:with-param name="rest" select="substring($words, 2)"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="numbers">
      <xsl:call-template name="sequence-numbers-column">
        <xsl:with-param name="last" select="$last"/>
        <xsl:with-param name="full" select="$full"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$numbers = 'yes'">
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:when>
      <xsl:when test="$mariadb and $known = 'ok'">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="self::sql_statement">
                <xsl:copy>
                  <xsl:call-template name="mariadb-sequence">
                    <xsl:with-param name="statement" select="$statement"/>
                    <xsl:with-param name="words" select="string($words)"/>
                  </xsl:call-template>
                </xsl:copy>
              </xsl:when>
              <xsl:when test="self::create_sequence_statement">
                <xsl:call-template name="mariadb-sequence">
                  <xsl:with-param name="statement" select="$statement"/>
                  <xsl:with-param name="words" select="string($words)"/>
                </xsl:call-template>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <sequence_needs_work line="{number((.//*[@line])[1]/@line) + 1}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Sequence not converted (the target has no sequences, or an option has no counterpart), needs manual work: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </sequence_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Whether the sequence of the script named $last (its last name part,
       lower case) or $full (schema and name) numbers a column: named by an
       OWNED BY, or by a nextval() default the column keeps as its
       AUTO_INCREMENT; 'yes' if so. -->
  <xsl:template name="sequence-numbers-column">
    <xsl:param name="last"/>
    <xsl:param name="full"/>
    <xsl:if test="key('owned-sequence', $last) or (key('nextval-sequence', $last) | key('nextval-sequence', $full))[self::default_clause[.//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']] or self::alter_column_statement[default_expression//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]][not(self::default_clause and $mariadb
                      and not(ancestor::column_definition[column_constraints/identity_clause
                               or contains(' serial bigserial smallserial serial2 serial4 serial8 ', concat(' ', translate(normalize-space(data_type/type_words), $upper, $lower), ' '))])
                      and (key('numbered-column', string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name))
                           or key('sequenced-table', string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name))[T__GENERATED or default_expression//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]))]">yes</xsl:if>
  </xsl:template>

  <!-- A sequence's COMMENT ON goes into the CREATE SEQUENCE of the
       sequence, which MariaDB keeps it in (the table that holds the
       sequence has it as its comment). One whose sequence the script makes
       no MariaDB sequence of (one that numbers a column is its
       AUTO_INCREMENT, one of another script, MySQL) is dropped with a note
       and flagged: the run warns of it by the sequence's name. -->
  <xsl:template match="script_statement[sql_statement/comment_statement/T__SEQUENCE] | SQL/sql_statement[comment_statement/T__SEQUENCE]">
    <xsl:variable name="comment" select=".//comment_statement[1]"/>
    <xsl:variable name="schema" select="string($comment/name/identifier[last() - 1]/*/@name)"/>
    <xsl:variable name="name" select="string($comment/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="last" select="translate($name, $upper, $lower)"/>
    <xsl:variable name="full" select="translate(concat($schema, '.', $name), $upper, $lower)"/>
    <xsl:variable name="numbers">
      <xsl:call-template name="sequence-numbers-column">
        <xsl:with-param name="last" select="$last"/>
        <xsl:with-param name="full" select="$full"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="made" select="key('free-sequence', $last)[string(name/identifier[last()]/*/@name) = $name
                                        and string(name/identifier[last() - 1]/*/@name) = $schema]"/>
    <xsl:variable name="words">
      <xsl:call-template name="sequence-words"><xsl:with-param name="statement" select="$made[1]"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="known">
      <xsl:call-template name="sequence-words-known"><xsl:with-param name="rest" select="substring($words, 2)"/></xsl:call-template>
    </xsl:variable>
    <xsl:if test="not($mariadb and $made and $numbers != 'yes' and $known = 'ok')">
      <sequence_comment_dropped line="{number((.//*[@line])[1]/@line) + 1}" object="{$name}">
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Comment of a sequence dropped (its sequence is no sequence of the target here): ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </sequence_comment_dropped>
    </xsl:if>
  </xsl:template>

  <!-- The calls of pg_dump that write a large object's bytes (lowrite,
       lo_put, lo_from_bytea, lo_import): the MySQL family has no large
       objects, and dropped with a note the bytes would be lost while the
       run said Ok. Each is flagged for manual work with its line; the
       calls around them (lo_create, lo_open, lo_close) hold no data and go
       with a note. -->
  <xsl:template match="script_statement[sql_statement/catalog_call_statement[contains(' lowrite lo_put lo_from_bytea lo_import ',
                         concat(' ', translate(normalize-space(identifier[last()]), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' '))]]
                       | SQL/sql_statement[catalog_call_statement[contains(' lowrite lo_put lo_from_bytea lo_import ',
                         concat(' ', translate(normalize-space(identifier[last()]), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' '))]]" priority="1">
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="'the bytes of a large object, which the target has no type of its own for'"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- The catalogue calls of a dump go with a note (set_config; setval of a
       sequence that numbers a column: an AUTO_INCREMENT continues after
       the loaded rows by itself), but the setval of a free-standing
       sequence, which is a MariaDB sequence now, is MariaDB's SETVAL, so
       that the sequence goes on where the source's stood. -->
  <xsl:template match="script_statement[sql_statement/catalog_call_statement] | SQL/sql_statement[catalog_call_statement]">
    <xsl:variable name="call" select=".//catalog_call_statement[1]"/>
    <xsl:variable name="arguments" select="$call/expression_list/*[not(self::T__SPACE or self::T__COMMA)]"/>
    <xsl:variable name="sequence" select="translate(string($arguments[1]//T__STRING/@value), '&quot;', '')"/>
    <xsl:variable name="full" select="translate($sequence, $upper, $lower)"/>
    <xsl:variable name="last">
      <xsl:choose>
        <xsl:when test="contains($full, '.')"><xsl:value-of select="substring-after($full, '.')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$full"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="value" select="normalize-space($arguments[2])"/>
    <xsl:choose>
      <xsl:when test="translate(normalize-space($call/identifier[last()]), $upper, $lower) = 'setval'
                      and $mariadb
                      and key('free-sequence', $last) and not(key('owned-sequence', $last) or (key('nextval-sequence', $last) | key('nextval-sequence', $full))[self::default_clause[.//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']] or self::alter_column_statement[default_expression//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]][not(self::default_clause
                          and not(ancestor::column_definition[column_constraints/identity_clause
                               or contains(' serial bigserial smallserial serial2 serial4 serial8 ', concat(' ', translate(normalize-space(data_type/type_words), $upper, $lower), ' '))])
                          and (key('numbered-column', string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name))
                               or key('sequenced-table', string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name))[T__GENERATED or default_expression//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]))])
                      and count($arguments) &gt;= 2 and translate($value, '-0123456789', '') = '' and $value != ''">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:apply-templates select="$call/T__SELECT/preceding-sibling::node()"/>
          <sql_statement>
            <catalog_call_statement>
              <T__SELECT type="TOKEN">SELECT</T__SELECT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <T__IDENT type="TOKEN">SETVAL</T__IDENT><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
              <xsl:call-template name="sequence-name"><xsl:with-param name="sequence" select="$sequence"/></xsl:call-template>
              <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <T__NUMBER type="TOKEN"><xsl:value-of select="$value"/></T__NUMBER>
              <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <T__NUMBER type="TOKEN">
                <xsl:choose>
                  <xsl:when test="count($arguments) &gt;= 3 and translate(normalize-space($arguments[3]), $upper, $lower) = 'false'">0</xsl:when>
                  <xsl:otherwise>1</xsl:otherwise>
                </xsl:choose>
              </T__NUMBER>
              <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
            </catalog_call_statement>
          </sql_statement>
          <xsl:apply-templates select="T__SEMICOLON"/>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- set_config without its schema (SELECT set_config('search_path',
       '', false)) is the same catalogue call, which the grammar reads as a
       query of its own: it goes with the same note, where the MySQL family
       would refuse a function of no such name. -->
  <xsl:template match="delimited_global_sql_statement[starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'select set_config(')
                                                      or starts-with(translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), 'select set_config (')]" priority="1">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- A sequence named by the text of a call's argument ('s' or
       'schema.s', quotes of a quoted part removed) as a name element, which
       the names stage places as it places the sequence's own name. -->
  <xsl:template name="sequence-name">
    <xsl:param name="sequence"/>
    <name>
      <xsl:if test="contains($sequence, '.')">
        <identifier><T__IDENT type="TOKEN" name="{substring-before($sequence, '.')}"><xsl:value-of select="substring-before($sequence, '.')"/></T__IDENT></identifier>
        <T__DOT type="TOKEN">.</T__DOT>
      </xsl:if>
      <xsl:variable name="own">
        <xsl:choose>
          <xsl:when test="contains($sequence, '.')"><xsl:value-of select="substring-after($sequence, '.')"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$sequence"/></xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <identifier><T__IDENT type="TOKEN" name="{$own}"><xsl:value-of select="$own"/></T__IDENT></identifier>
    </name>
  </xsl:template>

  <!-- The drop that a clean import order writes before a sequence is
       created. Into MariaDB it may not fail on a target that does not hold
       the sequence yet (IF EXISTS), and it only runs where the CREATE that
       follows is written too: a sequence left for manual work keeps what
       the target holds. Into MySQL, which has no sequences, it goes with a
       note. -->
  <xsl:template match="script_statement[sql_statement/drop_sequence_statement] | SQL/sql_statement[drop_sequence_statement]">
    <xsl:variable name="statement" select=".//drop_sequence_statement[1]"/>
    <xsl:variable name="create" select="(following::create_sequence_statement)[1]"/>
    <xsl:variable name="same" select="$create and translate(normalize-space($create/name), $upper, $lower) = translate(normalize-space($statement/name), $upper, $lower)"/>
    <xsl:variable name="words">
      <xsl:if test="$same">
        <xsl:call-template name="sequence-words"><xsl:with-param name="statement" select="$create"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:variable name="known">
      <xsl:call-template name="sequence-words-known"><xsl:with-param name="rest" select="substring($words, 2)"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$mariadb and $known = 'ok'">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="self::sql_statement">
                <xsl:copy><xsl:call-template name="drop-sequence-if-exists"><xsl:with-param name="statement" select="$statement"/></xsl:call-template></xsl:copy>
              </xsl:when>
              <xsl:when test="self::drop_sequence_statement">
                <xsl:call-template name="drop-sequence-if-exists"><xsl:with-param name="statement" select="$statement"/></xsl:call-template>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
        </T__SPACE>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="drop-sequence-if-exists">
    <xsl:param name="statement"/>
    <drop_sequence_statement>
      <xsl:apply-templates select="$statement/T__DROP/preceding-sibling::node()"/>
      <T__DROP type="TOKEN">DROP</T__DROP><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__SEQUENCE type="TOKEN">SEQUENCE</T__SEQUENCE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__IF type="TOKEN">IF EXISTS</T__IF><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <xsl:apply-templates select="$statement/name"/>
    </drop_sequence_statement>
  </xsl:template>

  <!-- The option words of a sequence statement, upper-cased, each followed
       by one blank, a minus sign joined to its number, after one blank. -->
  <xsl:template name="sequence-words">
    <xsl:param name="statement"/>
    <xsl:text> </xsl:text>
    <xsl:for-each select="$statement//sequence_word">
      <xsl:variable name="word" select="translate(normalize-space(.), $lower, $upper)"/>
      <xsl:choose>
        <xsl:when test="$word = '-'">-</xsl:when>
        <xsl:otherwise><xsl:value-of select="concat($word, ' ')"/></xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>

  <!-- Whether every option word of a sequence is one of the list below;
       $rest holds the words upper-cased, each followed by one blank, a
       minus sign joined to its number. -->
  <xsl:template name="sequence-words-known">
    <xsl:param name="rest"/>
    <xsl:variable name="w1" select="substring-before($rest, ' ')"/>
    <xsl:variable name="r1" select="substring-after($rest, ' ')"/>
    <xsl:variable name="w2" select="substring-before($r1, ' ')"/>
    <xsl:variable name="r2" select="substring-after($r1, ' ')"/>
    <xsl:variable name="w3" select="substring-before($r2, ' ')"/>
    <xsl:variable name="r3" select="substring-after($r2, ' ')"/>
    <xsl:variable name="n2" select="string-length($w2) &gt; number(starts-with($w2, '-')) and translate(substring($w2, 1 + starts-with($w2, '-')), '0123456789', '') = ''"/>
    <xsl:variable name="n3" select="string-length($w3) &gt; number(starts-with($w3, '-')) and translate(substring($w3, 1 + starts-with($w3, '-')), '0123456789', '') = ''"/>
    <xsl:choose>
      <xsl:when test="$rest = ''">ok</xsl:when>
      <xsl:when test="(($w1 = 'START' and $w2 = 'WITH') or ($w1 = 'INCREMENT' and $w2 = 'BY')) and $n3">
        <xsl:call-template name="sequence-words-known"><xsl:with-param name="rest" select="$r3"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="($w1 = 'START' or $w1 = 'INCREMENT' or $w1 = 'MINVALUE' or $w1 = 'MAXVALUE' or $w1 = 'CACHE') and $n2">
        <xsl:call-template name="sequence-words-known"><xsl:with-param name="rest" select="$r2"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="($w1 = 'AS' and ($w2 = 'SMALLINT' or $w2 = 'INT2' or $w2 = 'INTEGER' or $w2 = 'INT' or $w2 = 'INT4' or $w2 = 'BIGINT' or $w2 = 'INT8'))
                      or ($w1 = 'NO' and ($w2 = 'MINVALUE' or $w2 = 'MAXVALUE' or $w2 = 'CYCLE'))">
        <xsl:call-template name="sequence-words-known"><xsl:with-param name="rest" select="$r2"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$w1 = 'CYCLE'">
        <xsl:call-template name="sequence-words-known"><xsl:with-param name="rest" select="$r1"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>unknown</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The MariaDB sequence of a free-standing one: the next value as START
       WITH, INCREMENT, the bounds, CYCLE or NOCYCLE; no type (MariaDB's
       sequences are BIGINT) and no CACHE. A bound at its type's limit or
       outside MariaDB's range (which leaves one value off each end of
       BIGINT's) is MariaDB's own end: NOMAXVALUE counting up, and counting
       down its lowest value (MariaDB refuses NOMINVALUE on a sequence that
       counts down as out of range); on the other side the bound is kept,
       brought into MariaDB's range. -->
  <xsl:template name="mariadb-sequence">
    <xsl:param name="statement"/>
    <xsl:param name="words"/>
    <xsl:variable name="start">
      <xsl:choose>
        <xsl:when test="contains($words, ' START WITH ')"><xsl:value-of select="substring-before(substring-after($words, ' START WITH '), ' ')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="substring-before(substring-after($words, ' START '), ' ')"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="increment">
      <xsl:choose>
        <xsl:when test="contains($words, ' INCREMENT BY ')"><xsl:value-of select="substring-before(substring-after($words, ' INCREMENT BY '), ' ')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="substring-before(substring-after($words, ' INCREMENT '), ' ')"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="type" select="substring-before(substring-after($words, ' AS '), ' ')"/>
    <xsl:variable name="typeMax">
      <xsl:choose>
        <xsl:when test="$type = 'SMALLINT' or $type = 'INT2'">32767</xsl:when>
        <xsl:when test="$type = 'INTEGER' or $type = 'INT' or $type = 'INT4'">2147483647</xsl:when>
        <xsl:otherwise>9223372036854775807</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="typeMin">
      <xsl:choose>
        <xsl:when test="$typeMax = '32767'">-32768</xsl:when>
        <xsl:when test="$typeMax = '2147483647'">-2147483648</xsl:when>
        <xsl:otherwise>-9223372036854775808</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="min" select="substring-before(substring-after($words, ' MINVALUE '), ' ')"/>
    <xsl:variable name="max" select="substring-before(substring-after($words, ' MAXVALUE '), ' ')"/>
    <xsl:variable name="down" select="starts-with($increment, '-')"/>
    <xsl:variable name="minBeyond" select="$min = '-9223372036854775808' or string-length(translate($min, '-', '')) &gt; 19"/>
    <xsl:variable name="maxBeyond" select="$max = '9223372036854775807' or string-length(translate($max, '-', '')) &gt; 19"/>
    <xsl:variable name="minOption">
      <xsl:choose>
        <xsl:when test="($min = '' or contains($words, ' NO MINVALUE ')) and not($down)">NOMINVALUE</xsl:when>
        <xsl:when test="$min = '' or contains($words, ' NO MINVALUE ') or $minBeyond or ($min = string($typeMin) and $down)">MINVALUE -9223372036854775807</xsl:when>
        <xsl:otherwise><xsl:value-of select="concat('MINVALUE ', $min)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="maxOption">
      <xsl:choose>
        <xsl:when test="$max = '' or contains($words, ' NO MAXVALUE ') or (($max = string($typeMax) or $maxBeyond) and not($down))">NOMAXVALUE</xsl:when>
        <xsl:when test="$maxBeyond">MAXVALUE 9223372036854775806</xsl:when>
        <xsl:otherwise><xsl:value-of select="concat('MAXVALUE ', $max)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="options">
      <xsl:if test="$start != ''"><xsl:value-of select="concat(' START WITH ', $start)"/></xsl:if>
      <xsl:if test="$increment != ''"><xsl:value-of select="concat(' INCREMENT BY ', $increment)"/></xsl:if>
      <xsl:value-of select="concat(' ', $minOption, ' ', $maxOption)"/>
      <xsl:choose>
        <xsl:when test="contains($words, ' NO CYCLE ')"> NOCYCLE</xsl:when>
        <xsl:when test="contains($words, ' CYCLE ')"> CYCLE</xsl:when>
        <xsl:otherwise> NOCYCLE</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
      <create_sequence_statement>
        <xsl:apply-templates select="$statement/T__CREATE/preceding-sibling::node()"/>
        <T__CREATE type="TOKEN">CREATE</T__CREATE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <T__SEQUENCE type="TOKEN">SEQUENCE</T__SEQUENCE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <xsl:apply-templates select="$statement/name"/>
        <T__IDENT type="TOKEN"><xsl:value-of select="$options"/></T__IDENT>
        <xsl:variable name="schema" select="string($statement/name/identifier[last() - 1]/*/@name)"/>
        <xsl:variable name="name" select="string($statement/name/identifier[last()]/*/@name)"/>
        <!-- The last COMMENT ON of the sequence, as PostgreSQL keeps it. -->
        <xsl:variable name="comment" select="(key('sequence-comment', translate($name, $upper, $lower))[T__SEQUENCE]
                                              [string(name/identifier[last()]/*/@name) = $name
                                               and string(name/identifier[last() - 1]/*/@name) = $schema])[last()]"/>
        <xsl:if test="$comment">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__COMMENT type="TOKEN">COMMENT</T__COMMENT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <xsl:call-template name="comment-text">
            <xsl:with-param name="literal" select="$comment/string_literal"/>
            <xsl:with-param name="limit" select="2048"/>
            <xsl:with-param name="flag" select="'sequence'"/>
            <xsl:with-param name="name" select="$name"/>
          </xsl:call-template>
        </xsl:if>
      </create_sequence_statement>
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

  <xsl:template match="create_database_statement[database_word/T__SCHEMA]">
    <xsl:copy>
      <T__CREATE type="TOKEN">CREATE</T__CREATE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__DATABASE type="TOKEN">DATABASE</T__DATABASE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <xsl:if test=".//T__IF">
        <T__IF type="TOKEN">IF</T__IF><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <T__NOT type="TOKEN">NOT</T__NOT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <T__EXISTS type="TOKEN">EXISTS</T__EXISTS><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      </xsl:if>
      <xsl:apply-templates select="identifier"/>
    </xsl:copy>
  </xsl:template>

  <!-- Data types. A column of a domain of the script takes the domain's
       type. -->
  <xsl:template match="column_definition/data_type | domain_statement/data_type">
    <!-- A type written quoted ("mo""od", a type of the script) is the name
         it stands for, which the script's types are looked up by as a
         bare one is (in lower case, as a bare name reads). -->
    <xsl:variable name="words" select="translate(concat(normalize-space(type_words[not(T__QUOTED_IDENT)]), type_words/T__QUOTED_IDENT/@name), $upper, $lower)"/>
    <xsl:variable name="domain" select="key('domain', $words)"/>
    <xsl:variable name="tail" select="translate(normalize-space(type_tail), $upper, $lower)"/>
    <xsl:variable name="params" select="translate(normalize-space(type_parameters), ' ', '')"/>
    <xsl:variable name="type">
      <xsl:choose>
        <!-- An array of any type first: the type of its elements is no
             column type for its values ('{1,2}'). -->
        <xsl:when test="array_brackets">~LONGTEXT</xsl:when>
        <xsl:when test="$words = 'integer' or $words = 'int' or $words = 'int4' or $words = 'serial' or $words = 'serial4'">INT</xsl:when>
        <xsl:when test="$words = 'smallint' or $words = 'int2' or $words = 'smallserial' or $words = 'serial2'">SMALLINT</xsl:when>
        <xsl:when test="$words = 'bigint' or $words = 'int8' or $words = 'bigserial' or $words = 'serial8'">BIGINT</xsl:when>
        <xsl:when test="$words = 'character varying' or $words = 'varchar'">
          <xsl:choose>
            <xsl:when test="$params != ''"><xsl:value-of select="concat('VARCHAR', $params)"/></xsl:when>
            <xsl:otherwise>LONGTEXT</xsl:otherwise>
          </xsl:choose>
        </xsl:when>
        <xsl:when test="$words = 'character' or $words = 'char' or $words = 'bpchar'">
          <xsl:choose>
            <xsl:when test="$params != ''"><xsl:value-of select="concat('CHAR', $params)"/></xsl:when>
            <!-- A bpchar of no length (the catalogue's and pg_dump's name)
                 holds a text of any length, where a bare character is
                 one: CHAR(1) would cut its values. -->
            <xsl:when test="$words = 'bpchar'">LONGTEXT</xsl:when>
            <xsl:otherwise>CHAR(1)</xsl:otherwise>
          </xsl:choose>
        </xsl:when>
        <xsl:when test="$words = 'text' or $words = 'json' or $words = 'jsonb' or $words = 'xml'">LONGTEXT</xsl:when>
        <xsl:when test="$words = 'boolean' or $words = 'bool'">TINYINT(1)</xsl:when>
        <xsl:when test="$words = 'numeric' or $words = 'decimal'">
          <xsl:choose>
            <xsl:when test="$params != ''"><xsl:value-of select="concat('DECIMAL', $params)"/></xsl:when>
            <xsl:otherwise>DECIMAL(65,30)</xsl:otherwise>
          </xsl:choose>
        </xsl:when>
        <xsl:when test="$words = 'real' or $words = 'float4'">FLOAT</xsl:when>
        <xsl:when test="$words = 'double precision' or $words = 'float8'">DOUBLE</xsl:when>
        <xsl:when test="$words = 'date'">DATE</xsl:when>
        <xsl:when test="starts-with($words, 'timestamp')">
          <xsl:choose>
            <xsl:when test="$params != ''"><xsl:value-of select="concat('DATETIME', $params)"/></xsl:when>
            <xsl:otherwise>DATETIME(6)</xsl:otherwise>
          </xsl:choose>
        </xsl:when>
        <xsl:when test="starts-with($words, 'time')">
          <xsl:choose>
            <xsl:when test="$params != ''"><xsl:value-of select="concat('TIME', $params)"/></xsl:when>
            <xsl:otherwise>TIME(6)</xsl:otherwise>
          </xsl:choose>
        </xsl:when>
        <xsl:when test="$words = 'bytea'">LONGBLOB</xsl:when>
        <xsl:when test="$words = 'uuid'">CHAR(36)</xsl:when>
        <xsl:when test="$words = 'inet' or $words = 'cidr'">VARCHAR(43)</xsl:when>
        <xsl:when test="$words = 'macaddr' or $words = 'macaddr8'">VARCHAR(23)</xsl:when>
        <xsl:when test="$words = 'citext' or $words = 'name'">LONGTEXT</xsl:when>
        <xsl:when test="$words = 'oid'">BIGINT UNSIGNED</xsl:when>
        <!-- "~": no MySQL counterpart, a text column instead that holds the
             values in PostgreSQL's text form: an array ("_text" as the
             catalogue names text[], "{a,b}"), a full-text document or
             query ("'word':1"), an interval ("1 day 02:03:04.5"; TIME
             holds no days or months), a bit string ("101"; a MySQL BIT
             takes bytes, not digits), a geometric value ("(1,2)"), a range
             ("[1,5)"), a log position or a JSON path, an amount of money
             (its text carries the currency sign and separators of the
             server's lc_monetary, "$1,234.50", which a DECIMAL column took
             as 0 without an error). Flagged on the column; kept as
             written, the column's type would fail the whole table's
             creation. -->
        <xsl:when test="array_brackets or starts-with($words, '_') or $words = 'tsvector' or $words = 'tsquery' or
                        starts-with($words, 'interval') or $words = 'bit' or $words = 'bit varying' or $words = 'varbit' or
                        $words = 'point' or $words = 'line' or $words = 'lseg' or $words = 'box' or $words = 'path' or
                        $words = 'polygon' or $words = 'circle' or
                        $words = 'int4range' or $words = 'int8range' or $words = 'numrange' or $words = 'tsrange' or
                        $words = 'tstzrange' or $words = 'daterange' or $words = 'int4multirange' or
                        $words = 'int8multirange' or $words = 'nummultirange' or $words = 'tsmultirange' or
                        $words = 'tstzmultirange' or $words = 'datemultirange' or $words = 'pg_lsn' or
                        $words = 'jsonpath' or $words = 'money'">~LONGTEXT</xsl:when>
        <!-- "?": no row of the table; no mapped type starts with it. -->
        <xsl:otherwise><xsl:value-of select="concat('?', normalize-space(.))"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="enum" select="key('enum-type', $words)"/>
    <xsl:choose>
      <xsl:when test="$domain and not(type_parameters) and not(array_brackets) and self::data_type[parent::column_definition or parent::domain_statement]">
        <xsl:apply-templates select="$domain[1]/data_type"/>
      </xsl:when>
      <!-- A column of an enumerated type of the script: the MySQL family
           writes the labels in the column's own ENUM. -->
      <xsl:when test="$enum and not(type_parameters) and not(array_brackets)">
        <data_type>
          <T__IDENT type="TOKEN">ENUM</T__IDENT><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <xsl:for-each select="$enum[1]/enum_labels//T__STRING">
            <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA></xsl:if>
            <xsl:copy-of select="."/>
          </xsl:for-each>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </data_type>
      </xsl:when>
      <xsl:when test="starts-with($type, '~')">
        <data_type><T__IDENT type="TOKEN"><xsl:value-of select="substring($type, 2)"/></T__IDENT></data_type>
        <xsl:variable name="line" select="(.//*[@line])[1]/@line"/>
        <fallback_type line="{number($line) + 1}">
          <T__SPACE type="TOKEN"><xsl:value-of select="concat(' /* the type ', translate(normalize-space(.), '*/', '  '), ' has no counterpart in MySQL: its values arrive as text */')"/></T__SPACE>
        </fallback_type>
      </xsl:when>
      <xsl:when test="starts-with($type, '?')">
        <data_type><T__IDENT type="TOKEN"><xsl:value-of select="substring($type, 2)"/></T__IDENT></data_type>
        <xsl:call-template name="unmapped-type"><xsl:with-param name="type" select="substring($type, 2)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <data_type><T__IDENT type="TOKEN"><xsl:value-of select="$type"/></T__IDENT></data_type>
        <!-- A numeric without a precision holds any number of digits,
             DECIMAL(65,30) 35 before the point and 30 after; an xml value
             becomes a text no one checks. Both are warned of by name. -->
        <xsl:if test="$type = 'DECIMAL(65,30)'">
          <narrowed_number line="{number((.//*[@line])[1]/@line) + 1}">
            <T__SPACE type="TOKEN"> /* numeric without a precision: MySQL holds 35 digits before the point and 30 after it */</T__SPACE>
          </narrowed_number>
        </xsl:if>
        <xsl:if test="$words = 'xml'">
          <xml_text line="{number((.//*[@line])[1]/@line) + 1}">
            <T__SPACE type="TOKEN"> /* xml has no counterpart in MySQL: its values arrive as text */</T__SPACE>
          </xml_text>
        </xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Identity columns. -->
  <xsl:template match="column_definition">
    <xsl:variable name="column" select="string(identifier/*/@name)"/>
    <xsl:variable name="table" select="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="serial" select="contains($serials, concat(' ', translate(normalize-space(data_type/type_words), $upper, $lower), ' '))"/>
    <xsl:variable name="sequenced" select="key('sequence-column', concat(string-length($table), ':', $table, '.', $column))[T__GENERATED or default_expression//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]"/>
    <xsl:variable name="keptSequence" select="$mariadb and not($serial or column_constraints/identity_clause)
                                              and (key('numbered-column', $table) or key('sequenced-table', $table)[T__GENERATED or default_expression//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']])"/>
    <xsl:variable name="auto" select="$serial or $sequenced or column_constraints/identity_clause
                                      or (column_constraints/default_clause[.//function_name[translate(normalize-space(.), $upper, $lower) = 'nextval']] and not($keptSequence))"/>
    <!-- Each COMMENT ON the column; the last one is what PostgreSQL keeps. -->
    <xsl:variable name="comment" select="key('column-comment', concat(string-length($table), ':', $table, '.', $column))[T__COLUMN]"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/><xsl:apply-templates/>
      <xsl:if test="($serial or $sequenced) and not(column_constraints/identity_clause or column_constraints/default_clause)">
        <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><auto_increment><T__AUTO_INCREMENT type="TOKEN">AUTO_INCREMENT</T__AUTO_INCREMENT></auto_increment>
      </xsl:if>
      <!-- The keys of a numbered column, looked up for it alone: the
           search of its table's constraints would run for every column. -->
      <xsl:if test="$auto">
        <xsl:variable name="movedKey" select="key('alter-primary-key', $table)
                                              /table_constraint/primary_key[count(index_column_list//index_column) = 1 and string(index_column_list//identifier/*/@name) = $column]"/>
        <xsl:variable name="ownKey" select="column_constraints/column_primary_key or column_constraints/column_unique
                                            or ../../table_definition_list//table_constraint/*[self::primary_key or self::unique_key]
                                               [string((index_column_list//identifier)[1]/*/@name) = $column]"/>
        <xsl:if test="$movedKey"><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__PRIMARY type="TOKEN">PRIMARY</T__PRIMARY><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__KEY type="TOKEN">KEY</T__KEY></xsl:if>
        <xsl:if test="not($movedKey) and not($ownKey)"><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__UNIQUE type="TOKEN">UNIQUE</T__UNIQUE></xsl:if>
      </xsl:if>
      <xsl:variable name="domain" select="key('domain', translate(concat(normalize-space(data_type/type_words[not(T__QUOTED_IDENT)]),
                                                                         data_type/type_words/T__QUOTED_IDENT/@name), $upper, $lower))"/>
      <xsl:if test="$domain and not(data_type/type_parameters) and not(data_type/array_brackets)">
        <xsl:call-template name="domain-constraints">
          <xsl:with-param name="domain" select="$domain[1]"/>
          <xsl:with-param name="column" select="identifier"/>
        </xsl:call-template>
      </xsl:if>
      <xsl:if test="$comment">
        <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__COMMENT type="TOKEN">COMMENT</T__COMMENT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <xsl:call-template name="comment-text">
          <xsl:with-param name="literal" select="$comment[last()]/string_literal"/>
          <xsl:with-param name="limit" select="1024"/>
          <xsl:with-param name="flag" select="'column'"/>
          <xsl:with-param name="name" select="$column"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:copy>
  </xsl:template>

  <!-- The NOT NULL and the checks of a column's domain are the column's
       own, VALUE in a check standing for the column (its name copied, so
       that the Names stage renames it with the column); a check's name
       goes, as two columns of one domain would give the same one. A
       domain's default is the column's where the column has none. -->
  <xsl:template name="domain-constraints">
    <xsl:param name="domain"/>
    <xsl:param name="column"/>
    <xsl:for-each select="$domain/column_constraints//*[self::not_null or self::check_clause or self::default_clause or self::collate_clause]">
      <xsl:if test="not(self::default_clause or self::collate_clause) or not($column/../column_constraints//*[name() = name(current())])">
        <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <xsl:apply-templates select="." mode="domain">
          <xsl:with-param name="column" select="$column"/>
        </xsl:apply-templates>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>
  <xsl:template match="@*|node()" mode="domain">
    <xsl:param name="column"/>
    <xsl:copy>
      <xsl:apply-templates select="@*|node()" mode="domain"><xsl:with-param name="column" select="$column"/></xsl:apply-templates>
    </xsl:copy>
  </xsl:template>
  <xsl:template match="column_ref" mode="domain">
    <xsl:param name="column"/>
    <xsl:choose>
      <xsl:when test="count(name/identifier) = 1 and translate(string(name/identifier/*/@name), $lower, $upper) = 'VALUE'">
        <column_ref><name><xsl:copy-of select="$column"/></name></column_ref>
      </xsl:when>
      <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="cast_expression" mode="domain">
    <xsl:param name="column"/>
    <xsl:apply-templates select="*[1]" mode="domain"><xsl:with-param name="column" select="$column"/></xsl:apply-templates>
  </xsl:template>
  <!-- A domain's "VALUE = ANY (ARRAY[...])" (pg_dump's form of VALUE IN
       (...)) is IN (...), as a column's own check: MySQL has no ANY over
       an array, and the column's CREATE TABLE would fail. -->
  <xsl:template match="any_array" mode="domain">
    <xsl:param name="column"/>
    <expression>
      <xsl:apply-templates select="*[1]" mode="domain"><xsl:with-param name="column" select="$column"/></xsl:apply-templates>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__IN type="TOKEN">IN</T__IN><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:apply-templates select="(.//array_expression[T__ARRAY])[1]/expression_list" mode="domain"><xsl:with-param name="column" select="$column"/></xsl:apply-templates>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </expression>
  </xsl:template>

  <xsl:template match="identity_clause">
    <auto_increment><T__AUTO_INCREMENT type="TOKEN">AUTO_INCREMENT</T__AUTO_INCREMENT></auto_increment>
  </xsl:template>

  <!-- A nextval() default numbers its column: AUTO_INCREMENT, but in a
       MariaDB table that has its AUTO_INCREMENT column already the column
       takes the next value of the sequence, which MariaDB has too. -->
  <xsl:template match="default_clause[.//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]">
    <xsl:variable name="table" select="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="sequence" select="translate(string((.//T__STRING/@value)[1]), '&quot;', '')"/>
    <xsl:choose>
      <xsl:when test="$mariadb and not(ancestor::column_definition[column_constraints/identity_clause
                               or contains(' serial bigserial smallserial serial2 serial4 serial8 ', concat(' ', translate(normalize-space(data_type/type_words), $upper, $lower), ' '))])
                      and (key('numbered-column', $table) or key('sequenced-table', $table)[T__GENERATED or default_expression//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]) and $sequence != ''">
        <default_clause>
          <T__DEFAULT type="TOKEN">DEFAULT</T__DEFAULT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IDENT type="TOKEN">NEXT VALUE FOR</T__IDENT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <sequence_default><xsl:call-template name="sequence-name"><xsl:with-param name="sequence" select="$sequence"/></xsl:call-template></sequence_default>
        </default_clause>
      </xsl:when>
      <xsl:otherwise>
        <auto_increment><T__AUTO_INCREMENT type="TOKEN">AUTO_INCREMENT</T__AUTO_INCREMENT></auto_increment>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The ALTER TABLE whose primary key moved into its identity column, and
       the column comments that moved into their columns. -->
  <xsl:template match="script_statement[sql_statement/alter_table_statement/table_constraint/primary_key]">
    <xsl:variable name="table" select="string(sql_statement/alter_table_statement/table_name_only/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="key" select="sql_statement/alter_table_statement/table_constraint/primary_key"/>
    <xsl:variable name="column" select="string($key/index_column_list//identifier/*/@name)"/>
    <xsl:variable name="auto" select="key('column', concat(string-length($table), ':', $table, '.', $column))
                                      [column_constraints/identity_clause or column_constraints/default_clause[.//function_name[translate(normalize-space(.), $upper, $lower) = 'nextval']]
                                       or contains($serials, concat(' ', translate(normalize-space(data_type/type_words), $upper, $lower), ' '))]"/>
    <xsl:variable name="sequenced" select="key('column', concat(string-length($table), ':', $table, '.', $column))
                                           [key('sequence-column', concat(string-length($table), ':', $table, '.', $column))[T__GENERATED or default_expression//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]]"/>
    <xsl:if test="not(($auto or $sequenced) and count($key/index_column_list//index_column) = 1)">
      <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
    </xsl:if>
  </xsl:template>

  <xsl:template match="script_statement[sql_statement/comment_statement/T__COLUMN]">
    <xsl:variable name="name" select="sql_statement/comment_statement/name"/>
    <xsl:variable name="column" select="string($name/identifier[last()]/*/@name)"/>
    <xsl:variable name="table" select="string($name/identifier[last() - 1]/*/@name)"/>
    <xsl:if test="not(key('column', concat(string-length($table), ':', $table, '.', $column)))">
      <T__SPACE type="TOKEN">-- A column comment is set in the column's definition in MySQL; this one found no CREATE TABLE of its column:
-- <xsl:value-of select="translate(normalize-space(.), '&#10;&#13;', '  ')"/>
</T__SPACE>
    </xsl:if>
  </xsl:template>

  <!-- The MySQL family keeps no comment on a view: the statement goes
       with a note, and a warning names the view. -->
  <xsl:template match="script_statement[sql_statement/comment_statement/T__VIEW] | SQL/sql_statement[comment_statement/T__VIEW]">
    <xsl:variable name="view" select="string(.//comment_statement[1]/name/identifier[last()]/*/@name)"/>
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Statement of the source dropped (the MySQL family keeps no comment on a view): ',
                                   translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
    <clause_dropped line="{number((.//*[@line])[1]/@line) + 1}"
                    object="{concat('the comment of the view &quot;', $view, '&quot; is dropped: the MySQL family keeps no comment on a view')}"/>
  </xsl:template>

  <xsl:template match="comment_statement[T__TABLE]">
    <comment_statement>
      <T__ALTER type="TOKEN">ALTER</T__ALTER><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__TABLE type="TOKEN">TABLE</T__TABLE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <xsl:apply-templates select="name"/>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__COMMENT type="TOKEN">COMMENT</T__COMMENT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__EQ type="TOKEN">=</T__EQ><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <xsl:call-template name="comment-text">
        <xsl:with-param name="literal" select="string_literal"/>
        <xsl:with-param name="limit" select="2048"/>
        <xsl:with-param name="flag" select="'table'"/>
        <xsl:with-param name="name" select="string(name/identifier[last()]/*/@name)"/>
      </xsl:call-template>
    </comment_statement>
  </xsl:template>

  <!-- A comment's literal as the target keeps it. MySQL and MariaDB keep
       1024 characters of a column's comment and 2048 of a table's, and
       refuse the table for a longer one in strict mode (cut it with a mere
       warning of the server otherwise); they hold comments in three-byte
       UTF-8, and a character beyond U+FFFF is a '?' in MariaDB's comment
       and refuses the table in MySQL's strict mode. A longer comment is
       cut to the limit, and each such character written as '?', here: the
       table is created, and each change is flagged with the name of its
       column or table (column_comment_cut, table_comment_wide, ...; in an
       attribute "object", as the last stage writes an element with a
       "name" as a name), which the converter warns of. -->
  <xsl:template name="comment-text">
    <xsl:param name="literal"/>
    <xsl:param name="limit"/>
    <xsl:param name="flag"/>
    <xsl:param name="name"/>
    <xsl:variable name="text" select="string($literal/T__STRING/@value)"/>
    <xsl:variable name="kept" select="substring($text, 1, $limit)"/>
    <!-- The lead byte of a four-byte character is F0 to F4, and no other
         byte of UTF-8 is written %F. -->
    <xsl:variable name="encoded" select="str:encode-uri($kept, true())"/>
    <xsl:variable name="wide" select="contains($encoded, '%F')"/>
    <xsl:choose>
      <xsl:when test="string-length($text) &lt;= $limit and not($wide)">
        <xsl:apply-templates select="$literal"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="value">
          <xsl:choose>
            <xsl:when test="$wide">
              <xsl:variable name="narrow"><xsl:call-template name="narrow-text"><xsl:with-param name="encoded" select="$encoded"/></xsl:call-template></xsl:variable>
              <xsl:value-of select="str:decode-uri(string($narrow))"/>
            </xsl:when>
            <xsl:otherwise><xsl:value-of select="$kept"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <string_literal>
          <T__STRING>
            <xsl:apply-templates select="$literal/T__STRING/@*"/>
            <xsl:attribute name="value"><xsl:value-of select="$value"/></xsl:attribute>
            <xsl:value-of select="$value"/>
          </T__STRING>
        </string_literal>
        <xsl:variable name="line" select="number(($literal//@line)[1]) + 1"/>
        <xsl:if test="string-length($text) &gt; $limit">
          <xsl:element name="{$flag}_comment_cut">
            <xsl:attribute name="line"><xsl:value-of select="$line"/></xsl:attribute>
            <xsl:attribute name="object"><xsl:value-of select="$name"/></xsl:attribute>
          </xsl:element>
        </xsl:if>
        <xsl:if test="$wide">
          <xsl:element name="{$flag}_comment_wide">
            <xsl:attribute name="line"><xsl:value-of select="$line"/></xsl:attribute>
            <xsl:attribute name="object"><xsl:value-of select="$name"/></xsl:attribute>
          </xsl:element>
        </xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The percent-encoded text with each four-byte character (twelve
       letters, %F0%9F%98%80) as '?'. -->
  <xsl:template name="narrow-text">
    <xsl:param name="encoded"/>
    <xsl:choose>
      <xsl:when test="contains($encoded, '%F')">
        <xsl:value-of select="concat(substring-before($encoded, '%F'), '%3F')"/>
        <xsl:call-template name="narrow-text">
          <xsl:with-param name="encoded" select="substring(substring-after($encoded, '%F'), 11)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$encoded"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A timestamp with time zone is a DATETIME of the MySQL family, which
       takes no offset in its texts: a default and an INSERT's value of
       such a column, which pg_dump writes with the offset of its session
       ('2020-01-01 00:00:00+00', '... 10:00:00.5+05:30'), are written as
       the same instant in UTC, the form the column's values take, where the
       server refused the default ("Invalid default value") and the table
       was lost. A text of another form (infinity, a date before the common
       era, an offset with seconds) is left as written, for the server to
       name. -->
  <xsl:template name="with-zone-column">
    <xsl:param name="type"/>
    <xsl:variable name="words"><xsl:call-template name="type-name"><xsl:with-param name="type" select="$type"/></xsl:call-template></xsl:variable>
    <xsl:if test="not(contains($words, ' []')) and ($words = 'timestamptz' or contains($words, 'with time zone'))">1</xsl:if>
  </xsl:template>
  <xsl:template name="utc-text">
    <xsl:param name="text"/>
    <xsl:variable name="t" select="translate($text, 'T', ' ')"/>
    <xsl:variable name="rest" select="substring($t, 20)"/>
    <xsl:variable name="fraction">
      <xsl:if test="starts-with($rest, '.')">
        <xsl:value-of select="concat('.', substring-before(concat(translate(substring($rest, 2), '+-', '  '), ' '), ' '))"/>
      </xsl:if>
    </xsl:variable>
    <xsl:variable name="zone" select="substring($rest, string-length($fraction) + 1)"/>
    <xsl:variable name="sign" select="substring($zone, 1, 1)"/>
    <xsl:variable name="zoneDigits" select="translate(substring($zone, 2), ':', '')"/>
    <xsl:choose>
      <xsl:when test="translate(substring($t, 1, 19), '0123456789', 'dddddddddd') = 'dddd-dd-dd dd:dd:dd'
                      and ($sign = '+' or $sign = '-')
                      and (string-length($zoneDigits) = 2 or string-length($zoneDigits) = 4)
                      and translate($zoneDigits, '0123456789', '') = ''
                      and translate(substring($fraction, 2), '0123456789', '') = ''">
        <xsl:variable name="y0" select="number(substring($t, 1, 4))"/>
        <xsl:variable name="m0" select="number(substring($t, 6, 2))"/>
        <xsl:variable name="d0" select="number(substring($t, 9, 2))"/>
        <xsl:variable name="offset" select="(1 - 2 * number($sign = '-')) * (60 * number(substring($zoneDigits, 1, 2)) + number(concat('0', substring($zoneDigits, 3, 2))))"/>
        <xsl:variable name="minutes" select="60 * number(substring($t, 12, 2)) + number(substring($t, 15, 2)) - $offset"/>
        <xsl:variable name="shift" select="floor($minutes div 1440)"/>
        <xsl:variable name="utc" select="$minutes - 1440 * $shift"/>
        <!-- Days from 1970-01-01 and back (the civil calendar's
             arithmetic in eras of 400 years). -->
        <xsl:variable name="y1" select="$y0 - number($m0 &lt;= 2)"/>
        <xsl:variable name="era" select="floor($y1 div 400)"/>
        <xsl:variable name="yoe" select="$y1 - 400 * $era"/>
        <xsl:variable name="doy" select="floor((153 * ($m0 + 12 * number($m0 &lt;= 2) - 3) + 2) div 5) + $d0 - 1"/>
        <xsl:variable name="days" select="146097 * $era + 365 * $yoe + floor($yoe div 4) - floor($yoe div 100) + $doy - 719468 + $shift"/>
        <xsl:variable name="z" select="$days + 719468"/>
        <xsl:variable name="era2" select="floor($z div 146097)"/>
        <xsl:variable name="doe" select="$z - 146097 * $era2"/>
        <xsl:variable name="yoe2" select="floor(($doe - floor($doe div 1460) + floor($doe div 36524) - floor($doe div 146096)) div 365)"/>
        <xsl:variable name="doy2" select="$doe - (365 * $yoe2 + floor($yoe2 div 4) - floor($yoe2 div 100))"/>
        <xsl:variable name="mp" select="floor((5 * $doy2 + 2) div 153)"/>
        <xsl:variable name="d" select="$doy2 - floor((153 * $mp + 2) div 5) + 1"/>
        <xsl:variable name="m" select="$mp + 3 - 12 * number($mp &gt;= 10)"/>
        <xsl:variable name="y" select="$yoe2 + 400 * $era2 + number($m &lt;= 2)"/>
        <xsl:value-of select="concat(format-number($y, '0000'), '-', format-number($m, '00'), '-', format-number($d, '00'), ' ',
                                     format-number(floor($utc div 60), '00'), ':', format-number($utc mod 60, '00'), ':',
                                     substring($t, 18, 2), $fraction)"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="default_clause//T__STRING[string-length(@value) &gt; 19]
                       [translate(substring(@value, 1, 10), '0123456789', 'dddddddddd') = 'dddd-dd-dd']">
    <xsl:variable name="zoned"><xsl:call-template name="with-zone-column"><xsl:with-param name="type" select="ancestor::column_definition[1]/data_type"/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <xsl:when test="$zoned = '1'">
        <xsl:variable name="utc"><xsl:call-template name="utc-text"><xsl:with-param name="text" select="string(@value)"/></xsl:call-template></xsl:variable>
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:attribute name="value"><xsl:value-of select="$utc"/></xsl:attribute></xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="insert_row/expression_list/expression/literal/string_literal/T__STRING[string-length(@value) &gt; 19 and not(contains(@value, '\'))]
                       [translate(substring(@value, 1, 10), '0123456789', 'dddddddddd') = 'dddd-dd-dd']">
    <xsl:variable name="expression" select="ancestor::expression[1]"/>
    <xsl:variable name="insert" select="ancestor::insert_statement[1]"/>
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="table" select="key('table', string($insert/name/identifier[last()]/*/@name))[generate-id() = $tableId]"/>
    <!-- The place by the commas before it: a value cast by :: stands in
         the list as a cast_expression, no expression. -->
    <xsl:variable name="position" select="count($expression/preceding-sibling::T__COMMA) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <xsl:variable name="column" select="$table[not($insert/insert_columns/ident_list)][not(inherits_clause)]
          /table_definitions/table_definition_list/column_definition[$position]
        | $table[$listed]/table_definitions/table_definition_list/column_definition[identifier/*/@name = $listed/*/@name]"/>
    <xsl:variable name="zoned"><xsl:call-template name="with-zone-column"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <xsl:when test="$zoned = '1'">
        <xsl:variable name="utc"><xsl:call-template name="utc-text"><xsl:with-param name="text" select="string(@value)"/></xsl:call-template></xsl:variable>
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:attribute name="value"><xsl:value-of select="$utc"/></xsl:attribute></xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Defaults: casts go, now() is CURRENT_TIMESTAMP. -->
  <xsl:template match="default_clause//function_call[translate(normalize-space(function_name), 'NOW', 'now') = 'now' and not(expression_list)]">
    <datetime_value><T__CURRENT_TIMESTAMP type="TOKEN">CURRENT_TIMESTAMP</T__CURRENT_TIMESTAMP></datetime_value>
  </xsl:template>

  <!-- A column's collation. PostgreSQL's "C" and "POSIX" (and ucs_basic,
       pg_c_utf8) compare bytes, as utf8mb4_nopad_bin does (a NO PAD
       collation: 'a' and 'a ' stay two values, as in PostgreSQL); on the
       MySQL family, which has no NO PAD binary collation before MySQL 8,
       utf8mb4_bin, which ignores trailing blanks in comparisons. A locale
       (de_DE, de_DE.utf8, de-DE-x-icu, und-x-icu) is, on MariaDB 10.10 and
       later, the Unicode collation of its language, case- and
       accent-sensitive and NO PAD as PostgreSQL's deterministic ones are:
       the language's own where MariaDB has one (German's phone-book order
       is german2; German's ordinary order, as English's and the other
       languages' below, is the root order), with a warning, as the
       source's collation library may order some texts otherwise. Another
       collation (one of the script's own, a language MariaDB has no order
       for, any locale into MySQL or an older MariaDB) is dropped with a
       warning naming the column: the column takes the table's. "default"
       is the column's type's own and goes. -->
  <xsl:variable name="uca1400" select="$mariadb and not(dbinfo:GetTargetDatabaseMajorVersion() &gt;= 1
                                        and (dbinfo:GetTargetDatabaseMajorVersion() &lt; 10
                                             or (dbinfo:GetTargetDatabaseMajorVersion() = 10 and dbinfo:GetTargetDatabaseMinorVersion() &lt; 10)))"/>
  <xsl:template match="column_definition/column_constraints//collate_clause">
    <xsl:call-template name="collation">
      <xsl:with-param name="column" select="string(ancestor::column_definition[1]/identifier/*/@name)"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template match="collate_clause" mode="domain">
    <xsl:param name="column"/>
    <xsl:call-template name="collation"><xsl:with-param name="column" select="string($column/*/@name)"/></xsl:call-template>
  </xsl:template>
  <xsl:template name="collation">
    <xsl:param name="column"/>
    <xsl:variable name="source" select="string((identifier[last()]/*/@name | string_literal/T__STRING/@value)[last()])"/>
    <xsl:variable name="n" select="translate($source, $upper, $lower)"/>
    <!-- The locale's language: its first part, before _ - . or @. -->
    <xsl:variable name="language" select="substring-before(concat(translate($n, '-.@', '___'), '_'), '_')"/>
    <xsl:variable name="own">
      <xsl:choose>
        <xsl:when test="$language = 'de' and (contains($n, 'phonebk') or contains($n, 'phonebook'))">german2</xsl:when>
        <xsl:when test="$language = 'es' and (contains($n, 'trad'))">spanish2</xsl:when>
        <xsl:when test="contains(' en de fr it pt nl ca id ms ga und unicode ', concat(' ', $language, ' '))">root</xsl:when>
        <xsl:otherwise>
          <xsl:variable name="pair" select="substring-after(' is:icelandic lv:latvian ro:romanian sl:slovenian pl:polish et:estonian es:spanish sv:swedish tr:turkish cs:czech da:danish lt:lithuanian sk:slovak la:roman fa:persian eo:esperanto hu:hungarian si:sinhala vi:vietnamese hr:croatian ', concat(' ', $language, ':'))"/>
          <xsl:if test="$language != ''"><xsl:value-of select="substring-before($pair, ' ')"/></xsl:if>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="target">
      <xsl:choose>
        <xsl:when test="$n = 'c' or $n = 'posix' or $n = 'ucs_basic' or $n = 'pg_c_utf8'">
          <xsl:choose>
            <xsl:when test="$mariadb">utf8mb4_nopad_bin</xsl:when>
            <xsl:otherwise>utf8mb4_bin</xsl:otherwise>
          </xsl:choose>
        </xsl:when>
        <xsl:when test="$uca1400 and $own = 'root'">utf8mb4_uca1400_nopad_as_cs</xsl:when>
        <xsl:when test="$uca1400 and $own != ''"><xsl:value-of select="concat('utf8mb4_uca1400_', $own, '_nopad_as_cs')"/></xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:choose>
      <xsl:when test="$n = 'default'"/>
      <xsl:when test="$target != ''">
        <collate_clause>
          <T__COLLATE type="TOKEN">COLLATE</T__COLLATE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IDENT type="TOKEN"><xsl:value-of select="$target"/></T__IDENT>
        </collate_clause>
        <xsl:if test="not($n = 'c' or $n = 'posix' or $n = 'ucs_basic' or $n = 'pg_c_utf8') or not($mariadb)">
          <collation_mapped line="{$line}" object="{$column}" collation="{$source}" target="{$target}"/>
        </xsl:if>
      </xsl:when>
      <xsl:otherwise>
        <collation_dropped line="{$line}" object="{$column}" collation="{$source}"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A column constraint's name: the MySQL family takes CONSTRAINT name
       only before a column's REFERENCES (which keeps it). A named UNIQUE
       or CHECK of a column of CREATE TABLE moves to the table's
       constraints with its name (below); the name of a column's PRIMARY
       KEY (PRIMARY there), NOT NULL, NULL or DEFAULT goes, as does that
       of a UNIQUE or CHECK of a column that ALTER TABLE adds, flagged. -->
  <xsl:template match="column_definition/column_constraints[constraint_name]">
    <xsl:variable name="inCreate" select="boolean(parent::column_definition/parent::table_definition_list/parent::table_definitions/parent::create_table_statement)"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:choose>
          <xsl:when test="self::constraint_name">
            <xsl:variable name="named" select="following-sibling::*[not(starts-with(name(), 'T__'))][1]"/>
            <xsl:choose>
              <xsl:when test="$named[self::column_constraint]"><xsl:apply-templates select="."/></xsl:when>
              <xsl:when test="$named[self::column_unique or self::check_clause] and not($inCreate)">
                <constraint_name_dropped line="{number((.//*[@line])[1]/@line) + 1}" object="{string(identifier/*/@name)}"/>
              </xsl:when>
            </xsl:choose>
          </xsl:when>
          <xsl:when test="(self::column_unique or self::check_clause) and $inCreate
                          and preceding-sibling::*[not(starts-with(name(), 'T__'))][1][self::constraint_name]"/>
          <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>
  <xsl:template match="create_table_statement/table_definitions/table_definition_list[column_definition/column_constraints/constraint_name]">
    <xsl:copy>
      <xsl:apply-templates select="@*|node()"/>
      <xsl:call-template name="moved-column-constraints"/>
    </xsl:copy>
  </xsl:template>
  <!-- The named UNIQUE and CHECK constraints of the columns of the
       current table definition list, each as a table constraint of its
       name. -->
  <xsl:template name="moved-column-constraints">
    <xsl:for-each select="column_definition/column_constraints/*[self::column_unique or self::check_clause]
                          [preceding-sibling::*[not(starts-with(name(), 'T__'))][1][self::constraint_name]]">
      <xsl:variable name="name" select="preceding-sibling::*[not(starts-with(name(), 'T__'))][1]/identifier"/>
      <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text>&#10;    </xsl:text></T__SPACE>
      <table_constraint>
        <T__CONSTRAINT type="TOKEN">CONSTRAINT</T__CONSTRAINT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <xsl:apply-templates select="$name"/><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <xsl:choose>
          <xsl:when test="self::column_unique">
            <unique_key>
              <T__UNIQUE type="TOKEN">UNIQUE</T__UNIQUE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
              <xsl:apply-templates select="ancestor::column_definition[1]/identifier"/>
              <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
            </unique_key>
          </xsl:when>
          <xsl:otherwise>
            <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
          </xsl:otherwise>
        </xsl:choose>
      </table_constraint>
    </xsl:for-each>
  </xsl:template>
  <xsl:template match="*" mode="inherited"><xsl:apply-templates select="."/></xsl:template>
  <xsl:template match="check_clause" mode="inherited">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>

  <!-- gen_random_uuid() is uuid() there (an expression default, so in
       brackets: MariaDB and MySQL 8 take no bare function call). -->
  <xsl:template match="default_clause//function_call[translate(normalize-space(function_name), 'GEN_RANDOM_UID', 'gen_random_uid') = 'gen_random_uuid' and not(expression_list)]">
    <function_call><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET><function_name><T__IDENT type="TOKEN">uuid</T__IDENT></function_name><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET></function_call>
  </xsl:template>

  <!-- A cast in a default is dropped, but 'now' cast to a date or time
       type is a value PostgreSQL computes when the row is written: the
       current date, time or timestamp. -->
  <xsl:template match="default_clause/cast_expression[translate(normalize-space((.//T__STRING/@value)[1]), 'NOW', 'now') = 'now']">
    <xsl:variable name="type"><xsl:call-template name="type-name"><xsl:with-param name="type" select="data_type"/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <xsl:when test="$type = 'date'">
        <datetime_value><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET><T__CURRENT_DATE type="TOKEN">CURRENT_DATE</T__CURRENT_DATE><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET></datetime_value>
      </xsl:when>
      <xsl:when test="starts-with($type, 'timestamp')"><datetime_value><T__CURRENT_TIMESTAMP type="TOKEN">CURRENT_TIMESTAMP</T__CURRENT_TIMESTAMP></datetime_value></xsl:when>
      <xsl:when test="starts-with($type, 'time')">
        <datetime_value><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET><T__CURRENT_TIME type="TOKEN">CURRENT_TIME</T__CURRENT_TIME><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET></datetime_value>
      </xsl:when>
      <xsl:otherwise><xsl:apply-templates select="*[1]"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A boolean PostgreSQL reads from a string: 't', 'yes', ' On ', 'of'
       (in any case, blanks around it; a prefix of true, false, yes or no;
       on, off or of; 1 or 0). The family's BOOLEAN is TINYINT(1), which
       reads a string as a number and refuses such a one (MariaDB 10.11:
       'true' in a row is ERROR 1366, a default 't' ERROR 1067), so a row
       or a table PostgreSQL takes was refused. Where the script gives the
       string a boolean it is the number it stands for: a value of an
       INSERT's row for a boolean column (by its place or its column's
       name, the type under a domain too), a boolean column's default (in
       its table or set by ALTER COLUMN ... SET DEFAULT), a
       string cast to boolean (by :: or CAST, which the family has no
       BOOLEAN for). A string PostgreSQL refuses as a boolean stays as it
       is, for the server to refuse as PostgreSQL does. -->
  <!-- Why the MySQL family would store another date or time than
       PostgreSQL reads from the string $text given a column or cast of
       a type (its words as type-name gives them in $words, the digits its
       parameters give in $places), or ''
       where it would store the same or refuse it as PostgreSQL does.
       Tried on PostgreSQL 15 and MariaDB 10.11: a date whose first field
       has fewer than four digits ('1/2/20', '10.11.12', '01/02/20') is a
       month or a day to PostgreSQL, as its DateStyle (the server's
       setting, the session's SET) orders them, and the year to the family
       (0001-02-20, 2010-11-12, 2001-02-20), silently; a second with more
       digits than its type keeps ('10:00:00.5555555', '.1235' into
       timestamp(3)) PostgreSQL rounds and the family cuts. Either is
       flagged for manual work rather than stored otherwise; ISO 8601's
       YYYY-MM-DD, the compact YYYYMMDD and a time of no more digits are
       read alike. -->
  <xsl:template name="datetime-fault">
    <xsl:param name="text"/>
    <xsl:param name="words"/>
    <xsl:param name="places"/>
    <xsl:variable name="word" select="substring-before(concat($words, ' '), ' ')"/>
    <xsl:variable name="array" select="contains($words, ' []')"/>
    <xsl:variable name="dated" select="not($array) and ($word = 'date' or $word = 'timestamp' or $word = 'timestamptz')"/>
    <xsl:variable name="timed" select="not($array) and ($word = 'time' or $word = 'timetz' or $word = 'timestamp' or $word = 'timestamptz')"/>
    <xsl:variable name="value" select="normalize-space($text)"/>
    <xsl:variable name="head" select="translate(substring($value, 1, 4), '0123456789', '9999999999')"/>
    <xsl:variable name="kept" select="number(concat(substring('6', 1, number($places = '')), $places))"/>
    <xsl:variable name="fraction" select="substring-after(substring-after($value, ':'), '.')"/>
    <xsl:variable name="after" select="substring(translate($fraction, '0123456789', ''), 1, 1)"/>
    <xsl:variable name="digits">
      <xsl:choose>
        <xsl:when test="$after = ''"><xsl:value-of select="$fraction"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="substring-before($fraction, $after)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$dated and (starts-with($head, '9/') or starts-with($head, '99/') or starts-with($head, '999/')
                                  or starts-with($head, '9.') or starts-with($head, '99.') or starts-with($head, '999.')
                                  or starts-with($head, '9-') or starts-with($head, '99-') or starts-with($head, '999-'))">
        <xsl:value-of select="concat('(', $value, ') whose first field is no year of four digits, which PostgreSQL reads as a month or day by its DateStyle and the MySQL family as the year')"/>
      </xsl:when>
      <xsl:when test="$timed and $kept = $kept and string-length($digits) &gt; $kept and number(substring($digits, $kept + 1, 1)) &gt;= 5">
        <xsl:value-of select="concat('(', $value, ') with more digits of a second than its type keeps (', $kept, '), which PostgreSQL rounds and the MySQL family cuts')"/>
      </xsl:when>
    </xsl:choose>
  </xsl:template>
  <!-- The CREATE TABLE of the script that a table's name (a name element)
       names where it stands, as PostgreSQL resolves it: by its schema where
       it is qualified, else by the first schema of the search_path in
       effect there that holds a table of that name (a bare part in lower
       case, a quoted one as written, as @name holds them). Its
       generate-id(), or "" where the script creates no such table: two
       schemas' tables of one name are two tables, and a reading of a value
       by its column's type leaves a value whose column it cannot find as
       written. -->
  <xsl:template name="script-table">
    <xsl:param name="name"/>
    <xsl:variable name="tables" select="key('table', string($name/identifier[last()]/*/@name))"/>
    <xsl:variable name="found">
      <xsl:choose>
        <xsl:when test="not($tables)"/>
        <xsl:when test="$name/identifier[2]">
          <xsl:variable name="schema" select="string($name/identifier[last() - 1]/*/@name)"/>
          <xsl:for-each select="$tables">
            <xsl:variable name="own"><xsl:call-template name="table-schema"/></xsl:variable>
            <xsl:if test="string($own) = $schema"><xsl:value-of select="concat(generate-id(), '|')"/></xsl:if>
          </xsl:for-each>
        </xsl:when>
        <xsl:otherwise>
          <xsl:variable name="line" select="number(($name//*[@line])[1]/@line)"/>
          <xsl:variable name="set" select="key('search-path', 'search_path')[number((.//*[@line])[1]/@line) &lt;= $line][last()]"/>
          <xsl:variable name="entries">
            <xsl:choose>
              <xsl:when test="not($set) or translate(normalize-space($set/*[1]), $upper, $lower) = 'reset'">|public|</xsl:when>
              <xsl:otherwise>
                <xsl:text>|</xsl:text>
                <xsl:for-each select="$set/session_words/session_word[preceding-sibling::session_word[translate(normalize-space(.), $upper, $lower) = 'search_path']]">
                  <xsl:variable name="entry"><xsl:call-template name="search-path-entry"/></xsl:variable>
                  <xsl:if test="string($entry) != ''"><xsl:value-of select="concat(str:encode-uri($entry, true()), '|')"/></xsl:if>
                </xsl:for-each>
              </xsl:otherwise>
            </xsl:choose>
          </xsl:variable>
          <xsl:call-template name="first-on-path">
            <xsl:with-param name="entries" select="string($entries)"/>
            <xsl:with-param name="tables" select="$tables"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:value-of select="substring-before($found, '|')"/>
  </xsl:template>
  <!-- The tables of $tables in the first schema of $entries ("|a|b|", each
       name encoded as a URI part) that holds one, each id and "|". -->
  <xsl:template name="first-on-path">
    <xsl:param name="entries"/>
    <xsl:param name="tables"/>
    <xsl:param name="depth" select="0"/>
    <xsl:variable name="first" select="substring-before(substring($entries, 2), '|')"/>
    <xsl:if test="$first != '' and $depth &lt; 64">
      <xsl:variable name="found">
        <xsl:for-each select="$tables">
          <xsl:variable name="own"><xsl:call-template name="table-schema"/></xsl:variable>
          <xsl:if test="str:encode-uri(string($own), true()) = $first"><xsl:value-of select="concat(generate-id(), '|')"/></xsl:if>
        </xsl:for-each>
      </xsl:variable>
      <xsl:choose>
        <xsl:when test="string($found) != ''"><xsl:value-of select="$found"/></xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="first-on-path">
            <xsl:with-param name="entries" select="substring($entries, string-length($first) + 2)"/>
            <xsl:with-param name="tables" select="$tables"/>
            <xsl:with-param name="depth" select="$depth + 1"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>
  <!-- The schema a CREATE TABLE (in context) makes its table in: its
       name's, or the first of the search_path in effect there (public by
       PostgreSQL's own, whose "$user" the script's runs do not name). -->
  <xsl:template name="table-schema">
    <xsl:variable name="name" select="create_table_clause/name"/>
    <xsl:choose>
      <xsl:when test="$name/identifier[2]"><xsl:value-of select="$name/identifier[last() - 1]/*/@name"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="line" select="number(($name//*[@line])[1]/@line)"/>
        <xsl:variable name="set" select="key('search-path', 'search_path')[number((.//*[@line])[1]/@line) &lt;= $line][last()]"/>
        <xsl:variable name="entries">
          <xsl:for-each select="$set[translate(normalize-space(*[1]), $upper, $lower) != 'reset']
                                /session_words/session_word[preceding-sibling::session_word[translate(normalize-space(.), $upper, $lower) = 'search_path']]">
            <xsl:variable name="entry"><xsl:call-template name="search-path-entry"/></xsl:variable>
            <xsl:if test="string($entry) != ''"><xsl:value-of select="concat(str:encode-uri($entry, true()), '|')"/></xsl:if>
          </xsl:for-each>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="not($set) or translate(normalize-space($set/*[1]), $upper, $lower) = 'reset'">public</xsl:when>
          <xsl:when test="string($entries) != ''"><xsl:value-of select="str:decode-uri(substring-before($entries, '|'))"/></xsl:when>
        </xsl:choose>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- A word of a SET search_path (in context) as the schema name it
       stands for, or "" for none: "=", ",", TO, "$user" (no schema the
       script makes) and pg_catalog; DEFAULT is PostgreSQL's own path,
       public; a quoted name or a string as written, a bare one in lower
       case. -->
  <xsl:template name="search-path-entry">
    <xsl:variable name="word" select="normalize-space(.)"/>
    <xsl:variable name="bare" select="translate($word, $upper, $lower)"/>
    <xsl:choose>
      <xsl:when test="$bare = '=' or $bare = ',' or $bare = 'to' or $bare = 'pg_catalog' or $word = '&quot;$user&quot;' or $word = &quot;'$user'&quot;"/>
      <xsl:when test="$bare = 'default'">public</xsl:when>
      <xsl:when test="starts-with($word, '&quot;')"><xsl:value-of select="str:replace(substring($word, 2, string-length($word) - 2), '&quot;&quot;', '&quot;')"/></xsl:when>
      <xsl:when test="starts-with($word, &quot;'&quot;)"><xsl:value-of select="str:replace(substring($word, 2, string-length($word) - 2), &quot;''&quot;, &quot;'&quot;)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$bare"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The type a string literal is given, as "words|places" (type-name's
       words, the digits of its parameters), or "|" where none is known: a
       string cast to a type (by :: or CAST), an INSERT's row's value for a
       column of the script's table (by its place or its column's name),
       and where $defaults is true, a column's default (in its table or set
       by ALTER COLUMN ... SET DEFAULT). -->
  <xsl:template name="given-type">
    <xsl:param name="defaults" select="false()"/>
    <xsl:variable name="whole" select="normalize-space(.)"/>
    <xsl:variable name="cast" select="ancestor::cast_expression[1][normalize-space(*[not(starts-with(name(), 'T__'))][1]) = $whole]
                                      | ancestor::cast_function[1][normalize-space(expression) = $whole]"/>
    <xsl:variable name="default" select="ancestor::default_clause[1][$defaults and not($cast)]
                                         [normalize-space(substring-after(normalize-space(.), ' ')) = $whole]"/>
    <xsl:variable name="altered" select="ancestor::alter_column_statement[1][$defaults and not($cast)][normalize-space(default_expression) = $whole]"/>
    <xsl:variable name="alteredId">
      <xsl:if test="$altered"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$altered/table_name_only/name"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="alteredTable" select="key('table', string($altered/table_name_only/name/identifier[last()]/*/@name))[generate-id() = $alteredId]"/>
    <xsl:variable name="expression" select="parent::expression[parent::expression_list[parent::insert_row]][not($cast)]"/>
    <xsl:variable name="insert" select="$expression/ancestor::insert_statement[1]"/>
    <xsl:variable name="tableId">
      <xsl:if test="$insert"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="table" select="key('table', string($insert/name/identifier[last()]/*/@name))[generate-id() = $tableId]"/>
    <!-- The place by the commas before it: a value cast by :: stands in
         the list as a cast_expression, no expression. -->
    <xsl:variable name="position" select="count($expression/preceding-sibling::T__COMMA) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <xsl:variable name="column" select="$table[$expression and not($insert/insert_columns/ident_list)][not(inherits_clause)]
          /table_definitions/table_definition_list/column_definition[$position]
        | $table[$expression and $listed]/table_definitions/table_definition_list/column_definition[identifier/*/@name = $listed/*/@name]
        | $default/ancestor::column_definition[1]
        | $alteredTable/table_definitions/table_definition_list/column_definition[identifier/*/@name = $altered/identifier/*/@name]"/>
    <xsl:variable name="type" select="($cast/data_type | $column[1]/data_type)[1]"/>
    <xsl:if test="$type"><xsl:call-template name="type-name"><xsl:with-param name="type" select="$type"/></xsl:call-template></xsl:if>
    <xsl:value-of select="concat('|', translate(normalize-space($type/type_parameters), '() ', ''))"/>
  </xsl:template>
  <!-- datetime-fault of the string literal in context (given-type's, its
       defaults aside). -->
  <xsl:template name="given-datetime-fault">
    <xsl:variable name="given"><xsl:call-template name="given-type"/></xsl:variable>
    <xsl:if test="substring-before($given, '|') != ''">
      <xsl:call-template name="datetime-fault">
        <xsl:with-param name="text" select="string(string_literal/T__STRING/@value)"/>
        <xsl:with-param name="words" select="substring-before($given, '|')"/>
        <xsl:with-param name="places" select="substring-after($given, '|')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>
  <xsl:template name="pg-boolean-number">
    <xsl:param name="text"/>
    <xsl:variable name="word" select="translate(normalize-space($text), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
    <xsl:choose>
      <xsl:when test="$word = '' or contains($word, ' ')"/>
      <xsl:when test="starts-with('true', $word) or starts-with('yes', $word) or $word = 'on' or $word = '1'">1</xsl:when>
      <xsl:when test="starts-with('false', $word) or starts-with('no', $word) or $word = 'of' or $word = 'off' or $word = '0'">0</xsl:when>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="literal[string_literal/T__STRING[not(contains(@value, '\') or contains(@value, '|'))]
                               [contains('|t|tr|tru|true|f|fa|fal|fals|false|y|ye|yes|n|no|on|of|off|1|0|',
                                         concat('|', translate(normalize-space(@value), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), '|'))]]
                              [parent::expression[parent::expression_list[parent::insert_row]] or ancestor::cast_expression
                               or ancestor::default_clause or ancestor::default_expression or ancestor::cast_function]">
    <xsl:variable name="value" select="string(string_literal/T__STRING/@value)"/>
    <xsl:variable name="given"><xsl:call-template name="given-type"><xsl:with-param name="defaults" select="true()"/></xsl:call-template></xsl:variable>
    <xsl:variable name="words" select="substring-before($given, '|')"/>
    <xsl:variable name="number">
      <xsl:if test="$words = 'boolean' or $words = 'bool'">
        <xsl:call-template name="pg-boolean-number"><xsl:with-param name="text" select="$value"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($number) != ''">
        <number_literal><T__NUMBER type="TOKEN"><xsl:value-of select="$number"/></T__NUMBER></number_literal>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="cast_function[normalize-space(expression) = normalize-space((expression//T__STRING)[1])]
                                    [contains(' boolean bool ', concat(' ', translate(normalize-space(data_type), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&quot;', 'abcdefghijklmnopqrstuvwxyz'), ' '))]">
    <xsl:variable name="number">
      <xsl:if test="not(contains((expression//T__STRING)[1]/@value, '\'))">
        <xsl:call-template name="pg-boolean-number"><xsl:with-param name="text" select="string((expression//T__STRING)[1]/@value)"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($number) != ''">
        <number_literal><T__NUMBER type="TOKEN"><xsl:value-of select="$number"/></T__NUMBER></number_literal>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Expressions. -->
  <xsl:template match="cast_expression">
    <xsl:apply-templates select="*[1]"/>
  </xsl:template>

  <!-- A bit string cast to an integer (B'0101'::int is 5, X'1F'::integer
       31, also cast to a quoted name, "int4") is the number its bits
       spell: MySQL's bit-value literal in a number's context, where the
       bare string of its digits would be read in base 10. -->
  <xsl:template match="cast_expression[starts-with(normalize-space(*[not(starts-with(name(), 'T__'))][1]), &quot;B'&quot;)]
                                       [normalize-space(*[not(starts-with(name(), 'T__'))][1]) = normalize-space((*[not(starts-with(name(), 'T__'))][1]//T__STRING)[1])]
                                       [contains(' int integer int2 int4 int8 smallint bigint ',
                                                 concat(' ', translate(normalize-space(data_type), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&quot;', 'abcdefghijklmnopqrstuvwxyz'), ' '))]
                       | cast_function[starts-with(normalize-space(expression), &quot;B'&quot;)]
                                      [normalize-space(expression) = normalize-space((expression//T__STRING)[1])]
                                      [contains(' int integer int2 int4 int8 smallint bigint ',
                                                concat(' ', translate(normalize-space(data_type), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&quot;', 'abcdefghijklmnopqrstuvwxyz'), ' '))]" priority="1">
    <T__IDENT type="TOKEN">
      <xsl:value-of select="concat(&quot;(b'&quot;, (*[not(starts-with(name(), 'T__'))][1]//T__STRING)[1]/@value, &quot;' + 0)&quot;)"/>
    </T__IDENT>
  </xsl:template>

  <!-- A chain of "||" is one expression of every operand: one CONCAT of
       them all, or the operands after the second would be lost. -->
  <xsl:template match="concat_expression">
    <function_call>
      <function_name><T__IDENT type="TOKEN">CONCAT</T__IDENT></function_name><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:for-each select="*[not(self::T__SPACE or self::T__CONCAT_OP)]">
        <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
        <xsl:apply-templates select="."/>
      </xsl:for-each>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </function_call>
  </xsl:template>

  <!-- string_agg(x, separator ORDER BY ...) is GROUP_CONCAT(x ORDER BY ...
       SEPARATOR separator); MySQL's GROUP_CONCAT cuts its result at
       group_concat_max_len (1,024 bytes unless set higher). -->
  <xsl:template match="function_call[expression_list]">
    <xsl:variable name="arguments" select="expression_list/*[not(self::T__SPACE or self::T__COMMA)]"/>
    <xsl:choose>
      <xsl:when test="translate(normalize-space(function_name), $upper, $lower) = 'string_agg' and count($arguments) = 2
                      and not(aggregate_tail/aggregate_separator)">
        <function_call>
          <function_name><T__IDENT type="TOKEN">GROUP_CONCAT</T__IDENT></function_name><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <xsl:if test="T__DISTINCT"><T__DISTINCT type="TOKEN">DISTINCT</T__DISTINCT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
          <xsl:apply-templates select="$arguments[1]"/>
          <xsl:if test="aggregate_tail/aggregate_order">
            <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
            <xsl:apply-templates select="aggregate_tail/aggregate_order"/>
          </xsl:if>
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__SEPARATOR type="TOKEN">SEPARATOR</T__SEPARATOR><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <xsl:apply-templates select="$arguments[2]"/>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </function_call>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The rows of a COPY ... FROM stdin: one INSERT of each row. pg_dump
       writes COPY's text form, its fields apart by tabs (\N is NULL; the
       escapes \\ \n \r \t \b are MySQL's own, \f and \v become CHAR(12)
       and CHAR(11)); a script's own COPY may give options: the format
       (text or CSV), the DELIMITER, the NULL string and a HEADER row,
       which is not data. A CSV field is read as CSV (quoted, a doubled
       quote inside; unquoted and equal to the NULL string, NULL) and then
       written as the text form's field of the same value, so that both
       forms reach the same writer. A field of a boolean column is 1 or 0,
       of a bytea column the bytes its \x form spells; any other field a
       string, which MySQL converts to the column's type as it would the
       value of an INSERT. An option's string may be an escape string
       (DELIMITER E'\t', NULL E'\\N'), read as PostgreSQL reads it; CSV's
       QUOTE may be any one character, its ESCAPE that quote (the default).
       Options no writer here reads (an escape of CSV's other than its
       quote, a string whose value the reading cannot give, the binary
       format, FORCE_NOT_NULL and the rest) flag the statement for manual
       work by its line, with its rows. -->
  <xsl:template match="script_statement[copy_statement]">
    <xsl:variable name="copy" select="copy_statement"/>
    <!-- The script's CREATE TABLE the COPY fills, by its whole name. -->
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$copy/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="table" select="key('table', string($copy/name/identifier[last()]/*/@name))[generate-id() = $tableId]"/>
    <!-- The columns the fields fill: those the COPY names, or else the
         table's own in their order. -->
    <xsl:variable name="columns" select="$copy/insert_columns/ident_list/identifier
                                         | $table[not($copy/insert_columns/ident_list)]/table_definitions//column_definition/identifier"/>
    <!-- The options, with a blank at each end; $words is the same text in
         capitals with its brackets, commas, ";" and line breaks as blanks
         and the text inside each string or quoted name as "_", so that a
         position in one is the same in the other and no word of a
         string's value (NULL ' csv ') is read as an option. -->
    <xsl:variable name="options" select="concat(' ', substring(string($copy/T__COPY_STDIN), 6), ' ')"/>
    <xsl:variable name="words">
      <xsl:call-template name="copy-options-words"><xsl:with-param name="rest" select="$options"/></xsl:call-template>
    </xsl:variable>
    <!-- The same with its brackets and commas, for the bracketed list. -->
    <xsl:variable name="listed">
      <xsl:call-template name="copy-options-words">
        <xsl:with-param name="rest" select="$options"/>
        <xsl:with-param name="punctuation" select="false()"/>
      </xsl:call-template>
    </xsl:variable>
    <!-- The format, as the server takes it: a bare word in any case, a
         string only as csv, text or binary in small letters (tried on
         PostgreSQL 15: FORMAT 'CSV' is refused). -->
    <xsl:variable name="formatWord" select="substring-before(concat(normalize-space(substring-after($words, ' FORMAT ')), ' '), ' ')"/>
    <xsl:variable name="format">
      <xsl:choose>
        <xsl:when test="not(contains($words, ' FORMAT '))"></xsl:when>
        <xsl:when test="starts-with($formatWord, &quot;'&quot;) or starts-with($formatWord, &quot;E'&quot;)">
          <xsl:call-template name="copy-option-string">
            <xsl:with-param name="options" select="$options"/>
            <xsl:with-param name="words" select="$words"/>
            <xsl:with-param name="name" select="'FORMAT'"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="translate($formatWord, $upper, $lower)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="csv" select="contains($words, ' CSV ') or $format = 'csv'"/>
    <xsl:variable name="delimiter">
      <xsl:choose>
        <xsl:when test="contains($words, ' DELIMITER ') or contains($words, ' DELIMITERS ')">
          <xsl:call-template name="copy-option-string">
            <xsl:with-param name="options" select="$options"/>
            <xsl:with-param name="words" select="$words"/>
            <xsl:with-param name="name" select="substring('DELIMITERS', 1, 9 + number(contains($words, ' DELIMITERS ')))"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$csv">,</xsl:when>
        <xsl:otherwise><xsl:text>&#9;</xsl:text></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="null">
      <xsl:choose>
        <xsl:when test="contains($words, ' NULL ')">
          <xsl:call-template name="copy-option-string">
            <xsl:with-param name="options" select="$options"/>
            <xsl:with-param name="words" select="$words"/>
            <xsl:with-param name="name" select="'NULL'"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$csv"></xsl:when>
        <xsl:otherwise>\N</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <!-- CSV's quote ('"' by default) and its escape, which the writer
         reads where it is the quote itself (the default). -->
    <xsl:variable name="quote">
      <xsl:choose>
        <xsl:when test="contains($words, ' QUOTE ')">
          <xsl:call-template name="copy-option-string">
            <xsl:with-param name="options" select="$options"/>
            <xsl:with-param name="words" select="$words"/>
            <xsl:with-param name="name" select="'QUOTE'"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise>&quot;</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="escape">
      <xsl:choose>
        <xsl:when test="contains($words, ' ESCAPE ')">
          <xsl:call-template name="copy-option-string">
            <xsl:with-param name="options" select="$options"/>
            <xsl:with-param name="words" select="$words"/>
            <xsl:with-param name="name" select="'ESCAPE'"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="$quote"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <!-- HEADER alone, or of a value the server takes (true, on, 1, false,
         off, 0 in any case, quoted or not); any other it refuses, and
         MATCH compares the header row with the columns: read by neither
         writer. -->
    <xsl:variable name="afterHeader" select="substring-before(concat(normalize-space(substring-after($words, ' HEADER ')), ' '), ' ')"/>
    <xsl:variable name="headerValue">
      <xsl:choose>
        <xsl:when test="starts-with($afterHeader, &quot;'&quot;) or starts-with($afterHeader, &quot;E'&quot;)">
          <xsl:variable name="given">
            <xsl:call-template name="copy-option-string">
              <xsl:with-param name="options" select="$options"/>
              <xsl:with-param name="words" select="$words"/>
              <xsl:with-param name="name" select="'HEADER'"/>
            </xsl:call-template>
          </xsl:variable>
          <xsl:value-of select="translate($given, $lower, $upper)"/>
        </xsl:when>
        <xsl:when test="$afterHeader = '' or contains(' FORMAT FREEZE DELIMITER DELIMITERS NULL QUOTE ESCAPE FORCE FORCE_QUOTE FORCE_NOT_NULL FORCE_NULL ENCODING CSV BINARY OIDS DEFAULT WHERE HEADER ', concat(' ', $afterHeader, ' '))">TRUE</xsl:when>
        <xsl:otherwise><xsl:value-of select="$afterHeader"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="header" select="contains($words, ' HEADER ') and contains(' TRUE ON 1 ', concat(' ', $headerValue, ' '))"/>
    <xsl:variable name="unread">
      <xsl:for-each select="str:tokenize('BINARY FORCE FORCE_QUOTE FORCE_NOT_NULL FORCE_NULL ENCODING OIDS DEFAULT WHERE', ' ')">
        <xsl:if test="contains($words, concat(' ', ., ' '))"><xsl:value-of select="concat(' ', .)"/></xsl:if>
      </xsl:for-each>
      <xsl:if test="contains($words, ' QUOTE ') and (not($csv) or string-length($quote) != 1 or $quote = '&#xE003;' or $quote = $delimiter)"> QUOTE</xsl:if>
      <xsl:if test="contains($words, ' ESCAPE ') and (not($csv) or $escape != $quote)"> ESCAPE</xsl:if>
      <xsl:if test="contains($null, '&#xE003;')"> NULL</xsl:if>
      <xsl:if test="contains($words, ' FORMAT ') and not($format = 'csv' or $format = 'text')"> FORMAT</xsl:if>
      <xsl:if test="contains($words, ' HEADER ') and not(contains(' TRUE ON 1 FALSE OFF 0 ', concat(' ', $headerValue, ' ')))"> HEADER</xsl:if>
      <xsl:if test="contains($words, '&quot;') or contains($words, '$')"> of a quoted name or a dollar quote</xsl:if>
      <!-- Options the server refuses (tried on PostgreSQL 15), whose rows
           it never loads: a name it does not know or given twice in the
           bracketed list, a delimiter of a newline, a carriage return, a
           byte other than ASCII, or (in the text form) a backslash, a dot,
           a small letter or a digit, a delimiter or a CSV quote inside the
           NULL string, a NULL string of a line break. -->
      <xsl:variable name="list" select="normalize-space(substring-before(substring-after($listed, '('), ')'))"/>
      <xsl:variable name="names">
        <xsl:if test="starts-with(normalize-space($listed), '(') or (starts-with(normalize-space($listed), 'WITH')
                      and starts-with(normalize-space(substring-after($listed, 'WITH')), '('))">
          <xsl:for-each select="str:tokenize($list, ',')">
            <xsl:value-of select="concat(' ', substring-before(concat(normalize-space(.), ' '), ' '), ' ')"/>
          </xsl:for-each>
        </xsl:if>
      </xsl:variable>
      <xsl:variable name="unknown">
        <!-- An element of no word or of more than a name and its value,
             text after the list but its WHERE: refused by the syntax. -->
        <xsl:if test="starts-with(normalize-space($listed), '(') or (starts-with(normalize-space($listed), 'WITH')
                      and starts-with(normalize-space(substring-after($listed, 'WITH')), '('))">
          <xsl:for-each select="str:split(concat($list, ' '), ',')">
            <xsl:if test="normalize-space(.) = '' or substring-after(substring-after(normalize-space(.), ' '), ' ') != ''">x</xsl:if>
          </xsl:for-each>
          <xsl:variable name="after" select="normalize-space(substring-after(substring-after($listed, '('), ')'))"/>
          <xsl:if test="$after != '' and $after != ';' and not(starts-with($after, 'WHERE'))">x</xsl:if>
        </xsl:if>
        <xsl:for-each select="str:tokenize($names, ' ')">
          <xsl:if test="not(contains(' FORMAT FREEZE DELIMITER NULL HEADER QUOTE ESCAPE FORCE_QUOTE FORCE_NOT_NULL FORCE_NULL ENCODING ', concat(' ', ., ' ')))
                        or contains(substring-after($names, concat(' ', ., ' ')), concat(' ', ., ' '))">x</xsl:if>
        </xsl:for-each>
      </xsl:variable>
      <xsl:if test="string($unknown) != '' and not(contains($words, '&quot;'))"> of a name the server does not take</xsl:if>
      <xsl:if test="contains($delimiter, '&#10;') or contains($delimiter, '&#13;') or contains($null, '&#10;') or contains($null, '&#13;')
                    or translate($delimiter, concat('&#9; !&quot;#$%&amp;()*+,-./0123456789:;&lt;=&gt;?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~', &quot;'&quot;), '') != ''
                    or (not($csv) and string-length($delimiter) = 1 and contains('\.abcdefghijklmnopqrstuvwxyz0123456789', $delimiter))
                    or (string-length($delimiter) = 1 and contains($null, $delimiter))
                    or ($csv and string-length($quote) = 1 and contains($null, $quote))"> of a delimiter or NULL string the server refuses</xsl:if>
      <xsl:if test="string-length($delimiter) != 1 or $delimiter = '&#xE003;'"> DELIMITER</xsl:if>
      <!-- Text after the head's ";" on its line (its first row token, the
           head's own ending with no line break), which psql runs after
           the rows: no row of it is a row. -->
      <xsl:if test="substring(string($copy/T__COPY_STDIN), string-length(string($copy/T__COPY_STDIN))) != '&#10;' and $copy/copy_rows//T__COPY_ROW"> and the text after its head on its line, which psql runs after the rows, and which</xsl:if>
    </xsl:variable>
    <!-- The first row of the text form holding an end of the data, a "\."
         whose backslash no other escapes: PostgreSQL ends the data there,
         the row's text before it its last row, and reads none of the rows
         after it that psql sends on to the line "\." (tried on
         PostgreSQL 15: "b\." loads b, the rows after it nothing). Text
         after such a "\." on its line makes PostgreSQL refuse the COPY
         ("end-of-copy marker corrupt"). -->
    <xsl:variable name="ends" select="$copy/copy_rows//T__COPY_ROW[not($csv)][contains(str:replace(translate(string(.), '&#10;&#13;', ''), '\\', ''), '\.')]"/>
    <xsl:variable name="end" select="$ends[1]"/>
    <xsl:variable name="endText" select="str:replace(translate(string($end), '&#10;&#13;', ''), '\\', '&#xE002;&#xE002;')"/>
    <xsl:variable name="endCorrupt" select="boolean($end) and substring-after($endText, '\.') != ''"/>
    <!-- "x" where a row of the text form gives the zero byte by an escape
         (\0, \000, \400, \x00 and the like): PostgreSQL refuses the whole
         COPY for it, and no text of the target holds a NUL, so the COPY is
         flagged rather than loaded with a value the source never held. -->
    <xsl:variable name="nul">
      <xsl:if test="not($csv)">
        <xsl:for-each select="$copy/copy_rows//T__COPY_ROW">
          <xsl:for-each select="str:split(concat('&#xE001;', str:replace(string(.), '\\', '')), '\')[position() &gt; 1]">
            <xsl:variable name="run">
              <xsl:call-template name="leading-octal"><xsl:with-param name="text" select="substring(., 1, 3)"/></xsl:call-template>
            </xsl:variable>
            <xsl:if test="(string($run) != '' and (translate($run, '0', '') = '' or $run = '400'))
                          or starts-with(., 'x00')
                          or (starts-with(., 'x0') and (substring(., 3, 1) = '' or not(contains('0123456789abcdefABCDEF', substring(., 3, 1)))))">x</xsl:if>
          </xsl:for-each>
        </xsl:for-each>
      </xsl:if>
    </xsl:variable>
    <!-- A CSV row whose quoted field the end of the data leaves open (an
         odd count of quotes, a quote inside a field being doubled): psql
         ends the rows at the line "\." inside the field too, and
         PostgreSQL refuses the whole COPY ("unterminated CSV quoted
         field"), so that none of its rows is loaded as a row. -->
    <xsl:variable name="unclosed" select="$csv and $copy/copy_rows//T__COPY_ROW[(string-length(.) - string-length(translate(., $quote, ''))) mod 2 = 1]"/>
    <!-- PostgreSQL takes the rows' line break from the first row's (a
         carriage return and line feed, or a line feed) and refuses the
         whole COPY for a later row or its closing "\." whose line ends
         otherwise, for a carriage return inside a row of the text form,
         and for a "\." that ends the script with no line break, which psql
         sends as data (tried on PostgreSQL 15: "end-of-copy marker does
         not match previous newline style", "literal newline found in
         data", "end-of-copy marker corrupt"). -->
    <xsl:variable name="rows" select="$copy/copy_rows//T__COPY_ROW"/>
    <xsl:variable name="crlf" select="substring(string($rows[1]), string-length(string($rows[1])) - 1) = '&#13;&#10;'"/>
    <xsl:variable name="closing" select="string($copy/T__COPY_END)"/>
    <xsl:variable name="breaks" select="substring($closing, string-length($closing)) != '&#10;'
                                        or ($rows and $crlf != (substring($closing, string-length($closing) - 1) = '&#13;&#10;'))
                                        or $rows[$crlf != (substring(., string-length(.) - 1) = '&#13;&#10;')]
                                        or $rows[not($csv)][contains(substring(., 1, string-length(.) - 2), '&#13;')]"/>
    <!-- A field of a date or time column that the family reads otherwise
         than PostgreSQL (see datetime-fault), in the text form; the
         places of such columns as "|2|5|". A row is read field by field
         only where its digits' shape may hold one. -->
    <xsl:variable name="datedAt">
      <xsl:if test="true()">
        <xsl:for-each select="$columns">
          <xsl:variable name="column" select="$table/table_definitions//column_definition[identifier/*/@name = current()/*/@name]"/>
          <xsl:variable name="typeWords"><xsl:call-template name="type-name"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:variable>
          <xsl:if test="starts-with($typeWords, 'date') or starts-with($typeWords, 'time')">
            <xsl:value-of select="concat('|', position(), '|')"/>
            <!-- "s" where the column keeps fewer digits of a second than six. -->
            <xsl:if test="number(translate(normalize-space($column[1]/data_type/type_parameters), '() ', '')) &lt; 6">s</xsl:if>
          </xsl:if>
        </xsl:for-each>
      </xsl:if>
    </xsl:variable>
    <xsl:variable name="dateFault">
      <xsl:if test="string($datedAt) != ''">
        <xsl:variable name="separator" select="string($delimiter)"/>
        <xsl:variable name="fractionShape" select="concat(':99.', substring('9999999', 1, 7 - 5 * number(contains($datedAt, 's'))))"/>
        <xsl:for-each select="$rows[not($header and position() = 1)]">
          <xsl:variable name="shape" select="concat($separator, translate(string(.), '0123456789', '9999999999'))"/>
          <xsl:if test="contains($shape, $fractionShape)
                        or contains($shape, concat($separator, '9/')) or contains($shape, concat($separator, '99/')) or contains($shape, concat($separator, '999/'))
                        or contains($shape, concat($separator, '9-')) or contains($shape, concat($separator, '99-')) or contains($shape, concat($separator, '999-'))
                        or contains($shape, concat($separator, '9.9.')) or contains($shape, concat($separator, '9.99.'))
                        or contains($shape, concat($separator, '99.9.')) or contains($shape, concat($separator, '99.99.'))
                        or contains($shape, concat($separator, '999.9.')) or contains($shape, concat($separator, '999.99.'))">
            <xsl:variable name="fault">
              <!-- A CSV row is read field by field where it holds no quote
                   (its fields are then the text form's); one that does is
                   taken to hold such a value, as its fields cannot be told
                   apart here. -->
              <xsl:if test="$csv and contains(string(.), string($quote))">
                <xsl:value-of select="'in a CSV row that quotes its fields, which are not told apart here: a date whose first field is no year of four digits or a second with more digits than its type keeps may stand there'"/>
              </xsl:if>
              <xsl:if test="not($csv and contains(string(.), string($quote)))">
              <xsl:call-template name="copy-datetime-fault">
                <xsl:with-param name="rest" select="string(.)"/>
                <xsl:with-param name="position" select="1"/>
                <xsl:with-param name="table" select="$table"/>
                <xsl:with-param name="columns" select="$columns"/>
                <xsl:with-param name="datedAt" select="string($datedAt)"/>
                <xsl:with-param name="delimiter" select="string($delimiter)"/>
              </xsl:call-template>
              </xsl:if>
            </xsl:variable>
            <xsl:if test="string($fault) != ''"><xsl:value-of select="concat('|', $fault)"/></xsl:if>
          </xsl:if>
        </xsl:for-each>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($unread) != '' or string($nul) != '' or $endCorrupt or $unclosed or $breaks or string($dateFault) != ''">
        <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
        <xsl:variable name="why">
          <xsl:choose>
            <xsl:when test="string($unread) != ''"><xsl:value-of select="concat('a COPY whose options', $unread, ' no load of the MySQL family reads')"/></xsl:when>
            <xsl:when test="$unclosed">a COPY whose rows leave a quoted CSV field open at their end (\.), which PostgreSQL refuses</xsl:when>
            <xsl:when test="$endCorrupt">a COPY whose rows hold an end of the data (\.) with more text after it on its line, which PostgreSQL refuses</xsl:when>
            <xsl:when test="$breaks">a COPY whose lines end otherwise than its first row's, or whose end of the data (\.) ends the script, which PostgreSQL refuses</xsl:when>
            <xsl:when test="string($dateFault) != ''"><xsl:value-of select="concat('a COPY whose row gives a date or time value ', substring-before(concat(substring($dateFault, 2), '|'), '|'))"/></xsl:when>
            <xsl:otherwise>a COPY whose rows hold a NUL character (an escape of the zero byte), which PostgreSQL refuses and no text of the target holds</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ',
                                         translate(normalize-space(concat($copy/T__IDENT, ' ', $copy/name, ' ', $copy/insert_columns, ' ', $copy/T__FROM, ' ', $copy/T__COPY_STDIN)), '&#10;&#13;', '  '),
                                         ' (', count($copy/copy_rows//T__COPY_ROW), ' row', substring('s', 1, number(count($copy/copy_rows//T__COPY_ROW) != 1)), ')&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
      <xsl:otherwise>
        <!-- The end's place among the rows, which stand side by side. -->
        <xsl:variable name="endAt">
          <xsl:for-each select="$copy/copy_rows//T__COPY_ROW">
            <xsl:if test="generate-id(.) = generate-id($end)"><xsl:value-of select="position()"/></xsl:if>
          </xsl:for-each>
        </xsl:variable>
        <xsl:for-each select="$copy/copy_rows//T__COPY_ROW[not($header and position() = 1)
                                                           and (string($endAt) = '' or position() &lt; number($endAt)
                                                                or (position() = number($endAt) and substring-before($endText, '\.') != ''))]">
          <xsl:variable name="text" select="string(.)"/>
          <xsl:variable name="line">
            <xsl:choose>
              <xsl:when test="generate-id(.) = generate-id($end)"><xsl:value-of select="substring($text, 1, string-length(substring-before($endText, '\.')))"/></xsl:when>
              <xsl:when test="substring($text, string-length($text) - 1) = '&#13;&#10;'"><xsl:value-of select="substring($text, 1, string-length($text) - 2)"/></xsl:when>
              <xsl:when test="substring($text, string-length($text)) = '&#10;'"><xsl:value-of select="substring($text, 1, string-length($text) - 1)"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
            </xsl:choose>
          </xsl:variable>
          <script_statement>
            <T__SPACE type="TOKEN"><xsl:text>&#10;</xsl:text></T__SPACE>
            <sql_statement>
              <insert_statement>
                <T__INSERT type="TOKEN">INSERT</T__INSERT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <T__INTO type="TOKEN">INTO</T__INTO><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <xsl:apply-templates select="$copy/name"/><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <xsl:apply-templates select="$copy/insert_columns"/><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <T__VALUES type="TOKEN">VALUES</T__VALUES><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <insert_rows>
                  <insert_row>
                    <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
                    <xsl:choose>
                      <xsl:when test="$csv">
                        <xsl:call-template name="csv-fields">
                          <xsl:with-param name="rest" select="string($line)"/>
                          <xsl:with-param name="position" select="1"/>
                          <xsl:with-param name="table" select="$table"/>
                          <xsl:with-param name="columns" select="$columns"/>
                          <xsl:with-param name="delimiter" select="string($delimiter)"/>
                          <xsl:with-param name="null" select="string($null)"/>
                          <xsl:with-param name="quote" select="string($quote)"/>
                        </xsl:call-template>
                      </xsl:when>
                      <xsl:otherwise>
                        <!-- A delimiter of the options' own stands escaped in a
                             field (\|), and an escaped backslash before it
                             (\\|) is the field's last character: both are
                             kept from the cut as a carriage return and a line
                             feed, which no row of the text form holds, and
                             given back in each field. -->
                        <xsl:call-template name="copy-fields">
                          <xsl:with-param name="rest">
                            <xsl:choose>
                              <xsl:when test="string($delimiter) != '&#9;'">
                                <xsl:value-of select="str:replace(str:replace(string($line), '\\', '&#10;'), concat('\', $delimiter), '&#13;')"/>
                              </xsl:when>
                              <xsl:otherwise><xsl:value-of select="$line"/></xsl:otherwise>
                            </xsl:choose>
                          </xsl:with-param>
                          <xsl:with-param name="position" select="1"/>
                          <xsl:with-param name="table" select="$table"/>
                          <xsl:with-param name="columns" select="$columns"/>
                          <xsl:with-param name="delimiter" select="string($delimiter)"/>
                          <xsl:with-param name="null" select="string($null)"/>
                        </xsl:call-template>
                      </xsl:otherwise>
                    </xsl:choose>
                    <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
                  </insert_row>
                </insert_rows>
              </insert_statement>
            </sql_statement>
            <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
          </script_statement>
        </xsl:for-each>
      </xsl:otherwise>
    </xsl:choose>
    <!-- A long COPY's rows come in pieces (each a COPY of the same head),
         each piece but the last ending at a cut: the line after the rows
         is the last piece's. -->
    <xsl:if test="not($copy/T__COPY_END/@cut)">
      <T__SPACE type="TOKEN"><xsl:text>&#10;</xsl:text></T__SPACE>
    </xsl:if>
  </xsl:template>

  <!-- The string an option of a COPY gives (DELIMITER ';', NULL AS '',
       DELIMITER E'\t'): the value of its literal after the option's word and
       an AS, a standard string or an escape string (copy-literal-value);
       where no literal follows (U&'...' too), or one whose value this
       reading cannot give, the mark &#xE003;, which flags the COPY. -->
  <!-- The text of a COPY's options from $rest on as $words reads it (in
       capitals, brackets, commas, ";" and line breaks as blanks), every
       character inside a string ('...', E'...' with its backslash escapes)
       or a quoted name as "_", its quotes kept; one character for each. -->
  <xsl:template name="copy-options-words">
    <xsl:param name="rest"/>
    <xsl:param name="punctuation" select="true()"/>
    <xsl:variable name="q">'</xsl:variable>
    <xsl:variable name="beforeQuote" select="substring-before(concat($rest, $q), $q)"/>
    <xsl:variable name="beforeName" select="substring-before(concat($rest, '&quot;'), '&quot;')"/>
    <xsl:variable name="before" select="substring($rest, 1, string-length($beforeQuote) + (string-length($beforeName) - string-length($beforeQuote)) * number(string-length($beforeName) &lt; string-length($beforeQuote)))"/>
    <xsl:choose>
      <xsl:when test="$punctuation"><xsl:value-of select="translate($before, concat($lower, '(),;&#9;&#10;&#13;'), concat($upper, '       '))"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="translate($before, concat($lower, '&#9;&#10;&#13;'), concat($upper, '   '))"/></xsl:otherwise>
    </xsl:choose>
    <xsl:if test="string-length($before) &lt; string-length($rest)">
      <xsl:variable name="mark" select="substring($rest, string-length($before) + 1, 1)"/>
      <xsl:variable name="inside" select="substring($rest, string-length($before) + 2)"/>
      <xsl:variable name="last" select="substring($before, string-length($before), 1)"/>
      <xsl:variable name="escapes" select="$mark = $q and ($last = 'E' or $last = 'e')
                                           and not(contains('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$', substring($before, string-length($before) - 1, 1)) and string-length($before) &gt; 1)"/>
      <xsl:variable name="length">
        <xsl:choose>
          <xsl:when test="$escapes"><xsl:call-template name="escape-string-length"><xsl:with-param name="rest" select="$inside"/></xsl:call-template></xsl:when>
          <xsl:otherwise><xsl:value-of select="string-length(substring-before(concat($inside, $mark), $mark))"/></xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:value-of select="concat($mark, str:padding(number($length), '_'), substring($inside, number($length) + 1, 1))"/>
      <xsl:if test="string-length($inside) &gt; number($length) + 1">
        <xsl:call-template name="copy-options-words">
          <xsl:with-param name="rest" select="substring($inside, number($length) + 2)"/>
          <xsl:with-param name="punctuation" select="$punctuation"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <!-- The length of an escape string's text from $rest on to its closing
       quote, one that no odd run of backslashes escapes (all of $rest where
       none closes it). -->
  <xsl:template name="escape-string-length">
    <xsl:param name="rest"/>
    <xsl:param name="taken" select="0"/>
    <xsl:variable name="q">'</xsl:variable>
    <xsl:variable name="before" select="substring-before($rest, $q)"/>
    <xsl:choose>
      <xsl:when test="not(contains($rest, $q))"><xsl:value-of select="$taken + string-length($rest)"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="backslashes">
          <xsl:call-template name="trailing-backslashes"><xsl:with-param name="text" select="$before"/></xsl:call-template>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="number($backslashes) mod 2 = 1">
            <xsl:call-template name="escape-string-length">
              <xsl:with-param name="rest" select="substring-after($rest, $q)"/>
              <xsl:with-param name="taken" select="$taken + string-length($before) + 1"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="$taken + string-length($before)"/></xsl:otherwise>
        </xsl:choose>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="trailing-backslashes">
    <xsl:param name="text"/>
    <xsl:param name="count" select="0"/>
    <xsl:choose>
      <xsl:when test="substring($text, string-length($text), 1) = '\'">
        <xsl:call-template name="trailing-backslashes">
          <xsl:with-param name="text" select="substring($text, 1, string-length($text) - 1)"/>
          <xsl:with-param name="count" select="$count + 1"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$count"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="copy-option-string">
    <xsl:param name="options"/>
    <xsl:param name="words"/>
    <xsl:param name="name"/>
    <xsl:variable name="after" select="substring($options, string-length(substring-before($words, concat(' ', $name, ' '))) + string-length($name) + 3)"/>
    <xsl:variable name="trimmed" select="substring($after, string-length(substring-before($after, substring(normalize-space($after), 1, 1))) + 1)"/>
    <xsl:variable name="value">
      <xsl:choose>
        <xsl:when test="translate(substring($trimmed, 1, 2), 'as', 'AS') = 'AS' and contains(&quot; '&#9;&#10;&#13;&quot;, substring($trimmed, 3, 1))">
          <xsl:variable name="rest" select="substring($trimmed, 3)"/>
          <xsl:value-of select="substring($rest, string-length(substring-before($rest, substring(normalize-space($rest), 1, 1))) + 1)"/>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="$trimmed"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="q">'</xsl:variable>
    <xsl:choose>
      <xsl:when test="starts-with($value, $q)">
        <xsl:call-template name="copy-literal-value"><xsl:with-param name="rest" select="substring($value, 2)"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="(starts-with($value, 'E') or starts-with($value, 'e')) and substring($value, 2, 1) = $q">
        <xsl:call-template name="copy-literal-value">
          <xsl:with-param name="rest" select="substring($value, 3)"/>
          <xsl:with-param name="escapes" select="true()"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>&#xE003;</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The value of a string literal of a COPY's options from its first
       character after the opening quote on, as PostgreSQL reads it: a
       doubled quote is one; in an escape string (E'...', $escapes) \b \f
       \n \r \t \v, an octal \o to \ooo and a hexadecimal \xh or \xhh give
       their character, and a backslash before any other character gives
       that character (E'\\N' is \N, E'\'' a quote). &#xE003; stands in it
       where this reading gives no character the writers can use: a quote
       never closed, \u and \U, a control character other than a tab, a line
       feed or a carriage return, a code above 126. -->
  <xsl:template name="copy-literal-value">
    <xsl:param name="rest"/>
    <xsl:param name="escapes" select="false()"/>
    <xsl:variable name="q">'</xsl:variable>
    <xsl:variable name="c" select="substring($rest, 1, 1)"/>
    <xsl:variable name="e" select="substring($rest, 2, 1)"/>
    <!-- The length of the escape at the start of $rest (backslash and all),
         and its character. -->
    <xsl:variable name="octal">
      <xsl:if test="$escapes and $c = '\'"><xsl:call-template name="leading-octal"><xsl:with-param name="text" select="substring($rest, 2, 3)"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="hex">
      <xsl:if test="$escapes and $c = '\' and $e = 'x'">
        <xsl:variable name="h1" select="substring($rest, 3, 1)"/>
        <xsl:variable name="h2" select="substring($rest, 4, 1)"/>
        <xsl:if test="$h1 != '' and contains('0123456789abcdefABCDEF', $h1)">
          <xsl:value-of select="$h1"/>
          <xsl:if test="$h2 != '' and contains('0123456789abcdefABCDEF', $h2)"><xsl:value-of select="$h2"/></xsl:if>
        </xsl:if>
      </xsl:if>
    </xsl:variable>
    <xsl:variable name="code">
      <xsl:choose>
        <xsl:when test="string($octal) != ''">
          <xsl:call-template name="digits-value">
            <xsl:with-param name="digits" select="string($octal)"/>
            <xsl:with-param name="base" select="8"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="string($hex) != ''">
          <xsl:call-template name="digits-value">
            <xsl:with-param name="digits" select="translate(string($hex), 'abcdef', 'ABCDEF')"/>
            <xsl:with-param name="base" select="16"/>
          </xsl:call-template>
        </xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="printable"> !"#$%&amp;'()*+,-./0123456789:;&lt;=&gt;?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~</xsl:variable>
    <xsl:choose>
      <xsl:when test="$rest = ''">&#xE003;</xsl:when>
      <xsl:when test="$c = $q and $e != $q"/>
      <xsl:when test="$c = $q or not($escapes and $c = '\')">
        <xsl:value-of select="$c"/>
        <xsl:call-template name="copy-literal-value">
          <xsl:with-param name="rest" select="substring($rest, 2 + number($c = $q))"/>
          <xsl:with-param name="escapes" select="$escapes"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="length">
          <xsl:choose>
            <xsl:when test="string($octal) != ''"><xsl:value-of select="1 + string-length($octal)"/></xsl:when>
            <xsl:when test="string($hex) != ''"><xsl:value-of select="2 + string-length($hex)"/></xsl:when>
            <xsl:otherwise>2</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="string($code) != '' and number($code) = 9"><xsl:text>&#9;</xsl:text></xsl:when>
          <xsl:when test="string($code) != '' and number($code) = 10"><xsl:text>&#10;</xsl:text></xsl:when>
          <xsl:when test="string($code) != '' and number($code) = 13"><xsl:text>&#13;</xsl:text></xsl:when>
          <xsl:when test="string($code) != '' and number($code) &gt;= 32 and number($code) &lt;= 126"><xsl:value-of select="substring($printable, number($code) - 31, 1)"/></xsl:when>
          <xsl:when test="string($code) != '' or $e = 'x' or $e = 'u' or $e = 'U' or $e = 'b' or $e = 'f' or $e = 'v' or $e = ''">&#xE003;</xsl:when>
          <xsl:when test="$e = 't'"><xsl:text>&#9;</xsl:text></xsl:when>
          <xsl:when test="$e = 'n'"><xsl:text>&#10;</xsl:text></xsl:when>
          <xsl:when test="$e = 'r'"><xsl:text>&#13;</xsl:text></xsl:when>
          <xsl:otherwise><xsl:value-of select="$e"/></xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="copy-literal-value">
          <xsl:with-param name="rest" select="substring($rest, 1 + number($length))"/>
          <xsl:with-param name="escapes" select="$escapes"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The number $digits (upper case) write in $base. -->
  <xsl:template name="digits-value">
    <xsl:param name="digits"/>
    <xsl:param name="base"/>
    <xsl:param name="value" select="0"/>
    <xsl:choose>
      <xsl:when test="$digits = ''"><xsl:value-of select="$value"/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="digits-value">
          <xsl:with-param name="digits" select="substring($digits, 2)"/>
          <xsl:with-param name="base" select="$base"/>
          <xsl:with-param name="value" select="$value * $base + string-length(substring-before('0123456789ABCDEF', substring($digits, 1, 1)))"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The fields of one row of a COPY's text form, from the one at
       $position on, apart by $delimiter. -->
  <xsl:template name="copy-fields">
    <xsl:param name="rest"/>
    <xsl:param name="position"/>
    <xsl:param name="table"/>
    <xsl:param name="columns"/>
    <xsl:param name="delimiter" select="'&#9;'"/>
    <xsl:param name="null" select="'\N'"/>
    <xsl:variable name="cut" select="substring-before(concat($rest, $delimiter), $delimiter)"/>
    <xsl:choose>
      <xsl:when test="$delimiter != '&#9;'">
        <xsl:call-template name="copy-field">
          <xsl:with-param name="field" select="str:replace(str:replace($cut, '&#13;', concat('\', $delimiter)), '&#10;', '\\')"/>
          <xsl:with-param name="position" select="$position"/>
          <xsl:with-param name="table" select="$table"/>
          <xsl:with-param name="columns" select="$columns"/>
          <xsl:with-param name="null" select="$null"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="copy-field">
          <xsl:with-param name="field" select="$cut"/>
          <xsl:with-param name="position" select="$position"/>
          <xsl:with-param name="table" select="$table"/>
          <xsl:with-param name="columns" select="$columns"/>
          <xsl:with-param name="null" select="$null"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
    <xsl:if test="contains($rest, $delimiter)">
      <xsl:call-template name="copy-fields">
        <xsl:with-param name="rest" select="substring-after($rest, $delimiter)"/>
        <xsl:with-param name="position" select="$position + 1"/>
        <xsl:with-param name="table" select="$table"/>
        <xsl:with-param name="columns" select="$columns"/>
        <xsl:with-param name="delimiter" select="$delimiter"/>
        <xsl:with-param name="null" select="$null"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The fields of one CSV record, from the one at $position on: a field
       that opens with a quote runs to the quote that closes it (a doubled
       one inside stands for itself, and a line break or the delimiter
       inside is the value's), and is never NULL; an unquoted one equal to
       the NULL string is NULL. Each is passed on as the text form's field
       of the same value. -->
  <xsl:template name="csv-fields">
    <xsl:param name="rest"/>
    <xsl:param name="position"/>
    <xsl:param name="table"/>
    <xsl:param name="columns"/>
    <xsl:param name="delimiter"/>
    <xsl:param name="null"/>
    <xsl:param name="quote" select="'&quot;'"/>
    <xsl:variable name="quoted" select="starts-with($rest, $quote)"/>
    <xsl:variable name="inside">
      <xsl:if test="$quoted"><xsl:call-template name="csv-quote-end"><xsl:with-param name="text" select="substring($rest, 2)"/><xsl:with-param name="quote" select="$quote"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="tail">
      <xsl:choose>
        <xsl:when test="$quoted"><xsl:value-of select="substring($rest, number($inside) + 3)"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$rest"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="plain" select="substring-before(concat($tail, $delimiter), $delimiter)"/>
    <xsl:variable name="value">
      <xsl:if test="$quoted"><xsl:value-of select="str:replace(substring($rest, 2, number($inside)), concat($quote, $quote), $quote)"/></xsl:if>
      <xsl:value-of select="$plain"/>
    </xsl:variable>
    <xsl:call-template name="copy-field">
      <xsl:with-param name="field">
        <xsl:choose>
          <xsl:when test="not($quoted) and $plain = $null">\N</xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="str:replace(str:replace(str:replace(str:replace(string($value), '\', '\\'), '&#10;', '\n'), '&#13;', '\r'), '&#9;', '\t')"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
      <xsl:with-param name="position" select="$position"/>
      <xsl:with-param name="table" select="$table"/>
      <xsl:with-param name="columns" select="$columns"/>
      <xsl:with-param name="null" select="'\N'"/>
    </xsl:call-template>
    <xsl:if test="contains($tail, $delimiter)">
      <xsl:call-template name="csv-fields">
        <xsl:with-param name="rest" select="substring-after($tail, $delimiter)"/>
        <xsl:with-param name="position" select="$position + 1"/>
        <xsl:with-param name="table" select="$table"/>
        <xsl:with-param name="columns" select="$columns"/>
        <xsl:with-param name="delimiter" select="$delimiter"/>
        <xsl:with-param name="null" select="$null"/>
        <xsl:with-param name="quote" select="$quote"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The octal digits $text begins with (of its first three). -->
  <xsl:template name="leading-octal">
    <xsl:param name="text"/>
    <xsl:if test="$text != '' and contains('01234567', substring($text, 1, 1))">
      <xsl:value-of select="substring($text, 1, 1)"/>
      <xsl:call-template name="leading-octal"><xsl:with-param name="text" select="substring($text, 2)"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The length of a quoted CSV field's inside, its opening quote left
       out of $text: up to the first quote that no second quote follows;
       the whole text when none closes it. -->
  <xsl:template name="csv-quote-end">
    <xsl:param name="text"/>
    <xsl:param name="before" select="0"/>
    <xsl:param name="quote" select="'&quot;'"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, $quote))"><xsl:value-of select="$before + string-length($text)"/></xsl:when>
      <xsl:when test="starts-with(substring-after($text, $quote), $quote)">
        <xsl:call-template name="csv-quote-end">
          <xsl:with-param name="text" select="substring-after(substring-after($text, $quote), $quote)"/>
          <xsl:with-param name="before" select="$before + string-length(substring-before($text, $quote)) + 2"/>
          <xsl:with-param name="quote" select="$quote"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$before + string-length(substring-before($text, $quote))"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The name of the type a column's values take, in lower case as a
       bare name reads, which every rule that chooses a value's form
       compares: a quoted name is the name it stands for (pg_dump's
       quote-all-identifiers writes "bytea", "public"."dom"), a schema
       before it goes, a domain of the script is the type it is over (also
       a domain over another), and an array of any of them ends in " []",
       so that it never reads as its elements' type. -->
  <xsl:template name="type-name">
    <xsl:param name="type"/>
    <xsl:param name="depth" select="0"/>
    <xsl:variable name="words" select="translate(concat(normalize-space($type/type_words[not(T__QUOTED_IDENT)]), $type/type_words/T__QUOTED_IDENT/@name), $upper, $lower)"/>
    <xsl:variable name="domain" select="key('domain', $words)[not($type/type_parameters)][$depth &lt; 16]"/>
    <xsl:choose>
      <xsl:when test="$type/array_brackets"><xsl:value-of select="concat($words, ' []')"/></xsl:when>
      <xsl:when test="$domain">
        <xsl:call-template name="type-name">
          <xsl:with-param name="type" select="$domain[1]/data_type"/>
          <xsl:with-param name="depth" select="$depth + 1"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$words"/>
        <!-- The words after the parameters (timestamp(3) with time zone). -->
        <xsl:if test="normalize-space($type/type_tail) != ''"><xsl:value-of select="concat(' ', translate(normalize-space($type/type_tail), $upper, $lower))"/></xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The first datetime-fault of a COPY row's fields from $position on,
       at the places $datedAt names. -->
  <xsl:template name="copy-datetime-fault">
    <xsl:param name="rest"/>
    <xsl:param name="position"/>
    <xsl:param name="table"/>
    <xsl:param name="columns"/>
    <xsl:param name="datedAt"/>
    <xsl:param name="delimiter"/>
    <xsl:variable name="fault">
      <xsl:if test="contains($datedAt, concat('|', $position, '|'))">
        <xsl:variable name="column" select="$table/table_definitions//column_definition[identifier/*/@name = $columns[$position]/*/@name]"/>
        <xsl:variable name="words"><xsl:call-template name="type-name"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:variable>
        <xsl:call-template name="datetime-fault">
          <xsl:with-param name="text" select="substring-before(concat($rest, $delimiter), $delimiter)"/>
          <xsl:with-param name="words" select="string($words)"/>
          <xsl:with-param name="places" select="translate(normalize-space($column[1]/data_type/type_parameters), '() ', '')"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($fault) != ''"><xsl:value-of select="$fault"/></xsl:when>
      <xsl:when test="contains($rest, $delimiter)">
        <xsl:call-template name="copy-datetime-fault">
          <xsl:with-param name="rest" select="substring-after($rest, $delimiter)"/>
          <xsl:with-param name="position" select="$position + 1"/>
          <xsl:with-param name="table" select="$table"/>
          <xsl:with-param name="columns" select="$columns"/>
          <xsl:with-param name="datedAt" select="$datedAt"/>
          <xsl:with-param name="delimiter" select="$delimiter"/>
        </xsl:call-template>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- One field of a COPY's text form, the one at $position. -->
  <xsl:template name="copy-field">
    <xsl:param name="field"/>
    <xsl:param name="position"/>
    <xsl:param name="table"/>
    <xsl:param name="columns"/>
    <xsl:param name="null"/>
    <xsl:variable name="column" select="$table/table_definitions//column_definition[identifier/*/@name = $columns[$position]/*/@name]"/>
    <xsl:variable name="words"><xsl:call-template name="type-name"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:variable>
    <xsl:variable name="array" select="contains($words, ' []')"/>
    <xsl:variable name="escaped">
      <xsl:if test="$words = 'bytea' and not($array) and contains($field, '\') and not(starts-with($field, '\\x'))">
        <xsl:call-template name="bytea-escape-hex"><xsl:with-param name="text" select="str:replace($field, '\\', '\')"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:variable name="boolean">
      <xsl:if test="($words = 'boolean' or $words = 'bool') and not($array) and not(contains($field, '\'))">
        <xsl:call-template name="pg-boolean-number"><xsl:with-param name="text" select="$field"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:if test="$position &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA></xsl:if>
    <xsl:choose>
      <xsl:when test="$field = $null"><literal><T__NULL type="TOKEN">NULL</T__NULL></literal></xsl:when>
      <xsl:when test="string($boolean) != ''">
        <number_literal><T__NUMBER type="TOKEN"><xsl:value-of select="$boolean"/></T__NUMBER></number_literal>
      </xsl:when>
      <xsl:when test="$words = 'bytea' and not($array) and starts-with($field, '\\x')
                      and translate(substring($field, 4), '0123456789abcdefABCDEF', '') = ''">
        <hex_literal><T__HEX type="TOKEN"><xsl:value-of select="concat('X', &quot;'&quot;, substring($field, 4), &quot;'&quot;)"/></T__HEX></hex_literal>
      </xsl:when>
      <!-- A timestamp with time zone, as the same instant in UTC (see
           utc-text). -->
      <xsl:when test="($words = 'timestamptz' or contains($words, 'with time zone'))
                      and not($array) and not(contains($field, '\'))">
        <xsl:variable name="utc"><xsl:call-template name="utc-text"><xsl:with-param name="text" select="$field"/></xsl:call-template></xsl:variable>
        <literal><T__STRING type="TOKEN"><xsl:value-of select="concat(&quot;'&quot;, $utc, &quot;'&quot;)"/></T__STRING></literal>
      </xsl:when>
      <!-- bytea's escape form, its backslashes doubled by COPY's text form;
           a field with any other escape of COPY is written as a string. -->
      <xsl:when test="$words = 'bytea' and not($array) and contains($field, '\')
                      and not(contains(str:replace($field, '\\', ''), '\'))
                      and starts-with($escaped, 'X')">
        <hex_literal><T__HEX type="TOKEN"><xsl:value-of select="concat('X', &quot;'&quot;, substring($escaped, 2), &quot;'&quot;)"/></T__HEX></hex_literal>
      </xsl:when>
      <xsl:otherwise>
        <!-- A form feed, a vertical tab or a byte given by its number
             (\ooo, \xhh) is a piece of its own, the pieces joined. -->
        <xsl:variable name="single" select="translate(str:replace($field, '\\', ''), '1234567', '0000000')"/>
        <xsl:variable name="joined" select="contains($single, '\f') or contains($single, '\v') or contains($single, '\0') or contains($single, '\x')"/>
        <literal>
          <T__STRING type="TOKEN">
            <xsl:if test="$joined">CONCAT(</xsl:if>
            <xsl:text>'</xsl:text>
            <xsl:call-template name="copy-literal"><xsl:with-param name="text" select="$field"/></xsl:call-template>
            <xsl:text>'</xsl:text>
            <xsl:if test="$joined">)</xsl:if>
          </T__STRING>
        </literal>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A field of COPY's text form as the inside of a MySQL string literal:
       quotes doubled, each backslash escape written as MySQL reads it, so
       that no backslash of the source can escape the closing quote. COPY
       reads \b, \f, \n, \r, \t and \v as those control characters, a
       backslash and one to three octal digits or an x and one or two
       hexadecimal digits as the byte of that number (the low eight bits of
       \777), and a backslash before any other character as that
       character. A byte by its number is a piece of its own, X'hh' (the
       caller joins the pieces): bytes of one character given so one by one
       (\303\251) join into it, as the server reads them. -->
  <xsl:template name="copy-literal">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '\')">
        <xsl:call-template name="doubled-single-quotes"><xsl:with-param name="text" select="substring-before($text, '\')"/></xsl:call-template>
        <xsl:variable name="after" select="substring-after($text, '\')"/>
        <xsl:variable name="c" select="substring($after, 1, 1)"/>
        <xsl:variable name="hex" select="'0123456789abcdef'"/>
        <!-- The digits of a byte's number: up to three octal ones, or up to
             two hexadecimal ones after the x. -->
        <xsl:variable name="octal">
          <xsl:if test="$c != '' and contains('01234567', $c)">
            <xsl:value-of select="$c"/>
            <xsl:if test="substring($after, 2, 1) != '' and contains('01234567', substring($after, 2, 1))">
              <xsl:value-of select="substring($after, 2, 1)"/>
              <xsl:if test="substring($after, 3, 1) != '' and contains('01234567', substring($after, 3, 1))"><xsl:value-of select="substring($after, 3, 1)"/></xsl:if>
            </xsl:if>
          </xsl:if>
        </xsl:variable>
        <xsl:variable name="hexadecimal">
          <xsl:if test="$c = 'x' and substring($after, 2, 1) != '' and contains('0123456789abcdefABCDEF', substring($after, 2, 1))">
            <xsl:value-of select="translate(substring($after, 2, 1), 'ABCDEF', 'abcdef')"/>
            <xsl:if test="substring($after, 3, 1) != '' and contains('0123456789abcdefABCDEF', substring($after, 3, 1))"><xsl:value-of select="translate(substring($after, 3, 1), 'ABCDEF', 'abcdef')"/></xsl:if>
          </xsl:if>
        </xsl:variable>
        <xsl:variable name="used">
          <xsl:choose>
            <xsl:when test="string($octal) != ''"><xsl:value-of select="string-length($octal)"/></xsl:when>
            <xsl:when test="string($hexadecimal) != ''"><xsl:value-of select="1 + string-length($hexadecimal)"/></xsl:when>
            <xsl:otherwise>1</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="$c = '\' or $c = 'n' or $c = 'r' or $c = 't' or $c = 'b'"><xsl:value-of select="concat('\', $c)"/></xsl:when>
          <xsl:when test="$c = 'f'">', CHAR(12), '</xsl:when>
          <xsl:when test="$c = 'v'">', CHAR(11), '</xsl:when>
          <xsl:when test="string($octal) != ''">
            <xsl:variable name="o" select="concat(substring('00', 1, 3 - string-length($octal)), $octal)"/>
            <xsl:variable name="byte" select="(64 * substring($o, 1, 1) + 8 * substring($o, 2, 1) + substring($o, 3, 1)) mod 256"/>
            <xsl:value-of select="concat(&quot;', X'&quot;, substring($hex, floor($byte div 16) + 1, 1), substring($hex, $byte mod 16 + 1, 1), &quot;', '&quot;)"/>
          </xsl:when>
          <xsl:when test="string($hexadecimal) != ''">
            <xsl:value-of select="concat(&quot;', X'&quot;, substring('0', 1, 2 - string-length($hexadecimal)), $hexadecimal, &quot;', '&quot;)"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="doubled-single-quotes"><xsl:with-param name="text" select="$c"/></xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="copy-literal"><xsl:with-param name="text" select="substring($after, number($used) + 1)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="doubled-single-quotes"><xsl:with-param name="text" select="$text"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="doubled-single-quotes">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test='contains($text, "&apos;")'>
        <xsl:value-of select='concat(substring-before($text, "&apos;"), "&apos;&apos;")'/>
        <xsl:call-template name="doubled-single-quotes"><xsl:with-param name="text" select='substring-after($text, "&apos;")'/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- OVERRIDING SYSTEM VALUE: an AUTO_INCREMENT column takes the rows'
       own keys. -->
  <xsl:template match="insert_statement">
    <xsl:call-template name="without-space-before">
      <xsl:with-param name="dropped" select="insert_override"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template match="insert_override"/>
  <!-- An INSERT without its columns into a table of the script that has
       generated columns: pg_dump's INSERTs give DEFAULT at their places,
       which the MySQL family refuses for a generated column only under
       some sql_modes and warns of under others. The INSERT names the
       columns it fills, the generated ones left out with their values, so
       that every row arrives and the target computes the rest. A row of
       another count is left as it is, for the server to name. The table is
       the one the INSERT's whole name names (script-table): another
       schema's table of its last name has columns of its own. -->
  <xsl:template match="insert_statement/insert_columns[not(*)]
                       [key('table', string(../name/identifier[last()]/*/@name))[not(inherits_clause)]
                        /table_definitions/table_definition_list/column_definition//generated_column]">
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="../name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="all" select="key('table', string(../name/identifier[last()]/*/@name))[generate-id() = $tableId][not(inherits_clause)]
                                     /table_definitions/table_definition_list/column_definition"/>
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
                       [key('table', string(ancestor::insert_statement/name/identifier[last()]/*/@name))[not(inherits_clause)]
                        /table_definitions/table_definition_list/column_definition//generated_column]">
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="ancestor::insert_statement[1]/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="all" select="key('table', string(ancestor::insert_statement/name/identifier[last()]/*/@name))[generate-id() = $tableId][not(inherits_clause)]
                                     /table_definitions/table_definition_list/column_definition"/>
    <xsl:choose>
      <xsl:when test="count(expression) = count($all) and $all[not(.//generated_column)] and $all//generated_column">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="expression">
            <xsl:variable name="position" select="position()"/>
            <xsl:if test="not($all[$position]//generated_column)">
              <xsl:if test="count($all[position() &lt; $position][not(.//generated_column)]) &gt; 0">
                <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              </xsl:if>
              <xsl:apply-templates select="."/>
            </xsl:if>
          </xsl:for-each>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- ON CONFLICT DO NOTHING leaves out a row that meets a key, as the
       family's INSERT IGNORE does (which also holds for a key that the
       conflict target does not name); ON CONFLICT (key) DO UPDATE SET is ON
       DUPLICATE KEY UPDATE, EXCLUDED.c the new row's value VALUES(c). A DO
       UPDATE with a WHERE updates some rows only, which the family's form
       cannot say: that statement needs manual work. -->
  <xsl:template match="script_statement[sql_statement/insert_statement/on_conflict/where_clause/T__WHERE]
                       | SQL/sql_statement[insert_statement/on_conflict/where_clause/T__WHERE]">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="ON CONFLICT DO UPDATE with a WHERE, which updates only some of the rows a new row meets: ON DUPLICATE KEY UPDATE has no condition">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ON CONFLICT DO UPDATE with a WHERE has no counterpart: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>
  <xsl:template match="insert_statement[on_conflict]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:choose>
        <xsl:when test="on_conflict/T__UPDATE">
          <xsl:apply-templates select="node()[not(self::insert_override or self::on_conflict) and not(self::T__SPACE and following-sibling::*[1][self::insert_override or self::on_conflict])]"/>
          <T__ON type="TOKEN"> ON DUPLICATE KEY UPDATE </T__ON>
          <xsl:apply-templates select="on_conflict/assignment_list"/>
        </xsl:when>
        <xsl:otherwise>
          <T__INSERT type="TOKEN">INSERT IGNORE</T__INSERT>
          <xsl:apply-templates select="node()[not(self::T__INSERT or self::insert_override or self::on_conflict) and not(self::T__SPACE and following-sibling::*[1][self::insert_override or self::on_conflict])]"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>
  <xsl:template match="on_conflict/assignment_list/assignment//column_ref[count(name/identifier) = 2 and translate(name/identifier[1]/*/@name, 'EXCLUDED', 'excluded') = 'excluded']">
    <values_reference>
      <T__VALUES type="TOKEN">VALUES(</T__VALUES>
      <xsl:apply-templates select="name/identifier[2]"/>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </values_reference>
  </xsl:template>

  <xsl:template match="T__LIKE_OP"><T__LIKE type="TOKEN">LIKE</T__LIKE></xsl:template>
  <xsl:template match="T__NOT_LIKE_OP"><T__NOT type="TOKEN">NOT</T__NOT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__LIKE type="TOKEN">LIKE</T__LIKE></xsl:template>

  <!-- An array of constants (ARRAY['a', NULL], ARRAY[ARRAY[1], ARRAY[2]])
       goes into the text column an array column becomes as the text
       PostgreSQL gives the array: {a,NULL}, {{1},{2}}; an element is
       written in double quotes, with its backslashes and double quotes
       escaped, where PostgreSQL quotes it (empty, blanks, any of {},"\ or
       the word NULL; a vertical tab or form feed stands in the tree as its
       control picture), a number in its shortest form (PostgreSQL's own:
       007 is 7, 5. is 5, -0 is 0), a boolean as t or f. A number with an
       exponent, a date word or a cast value other than NULL has a text form
       that depends on its type: such an INSERT is written back as a comment
       and flagged. -->
  <xsl:template match="array_value">
    <xsl:variable name="digits"><xsl:call-template name="array-float-digits"/></xsl:variable>
    <xsl:variable name="text"><xsl:apply-templates select="." mode="array-text"><xsl:with-param name="digits" select="string($digits)"/></xsl:apply-templates></xsl:variable>
    <string_literal>
      <T__STRING type="TOKEN">
        <xsl:attribute name="value"><xsl:value-of select="$text"/></xsl:attribute>
        <xsl:value-of select="$text"/>
      </T__STRING>
    </string_literal>
  </xsl:template>
  <xsl:template match="script_statement[sql_statement//array_value] | SQL/sql_statement[.//array_value]">
    <xsl:variable name="texts">
      <xsl:for-each select=".//array_value[not(ancestor::array_value)]">
        <xsl:variable name="digits"><xsl:call-template name="array-float-digits"/></xsl:variable>
        <xsl:apply-templates select="." mode="array-text"><xsl:with-param name="digits" select="string($digits)"/></xsl:apply-templates>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="contains($texts, '?')">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <array_needs_work line="{$line}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: an array holds a value whose text depends on its element type: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </array_needs_work>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="array_value" mode="array-text">
    <xsl:param name="digits" select="''"/>
    <xsl:variable name="self" select="generate-id()"/>
    <xsl:text>{</xsl:text>
    <xsl:for-each select="array_items//array_item[generate-id(ancestor::array_value[1]) = $self]">
      <xsl:if test="position() &gt; 1">,</xsl:if>
      <xsl:apply-templates select="." mode="array-text"><xsl:with-param name="digits" select="$digits"/></xsl:apply-templates>
    </xsl:for-each>
    <xsl:text>}</xsl:text>
  </xsl:template>
  <xsl:template match="array_item" mode="array-text">
    <xsl:param name="digits" select="''"/>
    <xsl:variable name="value" select="*[not(self::T__SPACE)][last()]"/>
    <xsl:choose>
      <!-- A cast NULL is NULL whatever its type; another cast value's text
           is its type's. -->
      <xsl:when test="T__CAST and literal/T__NULL">NULL</xsl:when>
      <xsl:when test="T__CAST">?</xsl:when>
      <xsl:when test="$value[self::array_value]"><xsl:apply-templates select="$value" mode="array-text"><xsl:with-param name="digits" select="$digits"/></xsl:apply-templates></xsl:when>
      <xsl:when test="$value[self::T__NUMBER or self::number_literal]">
        <xsl:variable name="shortest">
          <xsl:call-template name="shortest-number"><xsl:with-param name="text" select="normalize-space($value)"/></xsl:call-template>
        </xsl:variable>
        <xsl:variable name="number">
          <xsl:choose>
            <xsl:when test="$digits != '' and $shortest != '?'">
              <xsl:call-template name="float-text">
                <xsl:with-param name="text" select="string($shortest)"/>
                <xsl:with-param name="digits" select="number($digits)"/>
              </xsl:call-template>
            </xsl:when>
            <xsl:otherwise><xsl:value-of select="$shortest"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:if test="T__MINUS and translate($number, '0.', '') != ''">-</xsl:if>
        <xsl:value-of select="$number"/>
      </xsl:when>
      <xsl:when test="$value[self::boolean_literal]">
        <xsl:choose>
          <xsl:when test="$value/T__TRUE">t</xsl:when>
          <xsl:otherwise>f</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$value[self::literal]/T__NULL">NULL</xsl:when>
      <xsl:when test="$value[self::literal]/string_literal/T__STRING">
        <xsl:variable name="text" select="string($value/string_literal/T__STRING/@value)"/>
        <xsl:choose>
          <xsl:when test="$text = '' or translate($text, 'nul', 'NUL') = 'NULL' or translate($text, '{},&quot;\ &#9;&#10;&#13;&#x240B;&#x240C;', '') != $text">
            <xsl:variable name="escaped">
              <xsl:call-template name="array-escaped"><xsl:with-param name="text" select="$text"/></xsl:call-template>
            </xsl:variable>
            <xsl:value-of select="concat('&quot;', $escaped, '&quot;')"/>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>?</xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- A string that an INSERT gives a bytea column (by its place or its
       name; the type from the script's CREATE TABLE) in one of bytea's text
       forms, as pg_dump writes its INSERTs: the hex form ('\x00ff41') or,
       from a server whose bytea_output is escape, the escape form
       ('\000\377A'). Either becomes the bytes it spells, MySQL's
       X'00ff41': as a string MySQL would keep the text itself, backslashes
       and digits. A string without a backslash is its own bytes in both. -->
  <xsl:template match="literal[parent::expression[parent::expression_list[parent::insert_row]]]
                              [string_literal/T__STRING[contains(@value, '\')]]">
    <xsl:variable name="value" select="string(string_literal/T__STRING/@value)"/>
    <xsl:variable name="digits" select="substring($value, 3)"/>
    <xsl:variable name="expression" select="parent::expression"/>
    <xsl:variable name="insert" select="ancestor::insert_statement[1]"/>
    <xsl:variable name="tableId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="table" select="key('table', string($insert/name/identifier[last()]/*/@name))[generate-id() = $tableId]"/>
    <!-- The place by the commas before it: a value cast by :: stands in
         the list as a cast_expression, no expression. -->
    <xsl:variable name="position" select="count($expression/preceding-sibling::T__COMMA) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <xsl:variable name="column" select="$table[not($insert/insert_columns/ident_list)][not(inherits_clause)]
          /table_definitions/table_definition_list/column_definition[$position]
        | $table[$listed]/table_definitions/table_definition_list/column_definition[identifier/*/@name = $listed/*/@name]"/>
    <xsl:variable name="type" select="$column[1]/data_type"/>
    <xsl:variable name="words"><xsl:call-template name="type-name"><xsl:with-param name="type" select="$type"/></xsl:call-template></xsl:variable>
    <xsl:variable name="bytea" select="$words = 'bytea'"/>
    <xsl:variable name="escaped">
      <xsl:if test="$bytea and not(starts-with($value, '\x'))">
        <xsl:call-template name="bytea-escape-hex"><xsl:with-param name="text" select="$value"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$bytea and starts-with($value, '\x')
                      and translate($digits, '0123456789abcdefABCDEF', '') = '' and string-length($digits) mod 2 = 0">
        <hex_literal><T__HEX type="TOKEN"><xsl:value-of select="concat('X', &quot;'&quot;, $digits, &quot;'&quot;)"/></T__HEX></hex_literal>
      </xsl:when>
      <xsl:when test="starts-with($escaped, 'X')">
        <hex_literal><T__HEX type="TOKEN"><xsl:value-of select="concat('X', &quot;'&quot;, substring($escaped, 2), &quot;'&quot;)"/></T__HEX></hex_literal>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The bytes that a value in bytea's escape form spells, as hexadecimal
       digits after an "X"; "" when the text is not of that form (a
       backslash neither doubled nor before three octal digits, whose value
       PostgreSQL refuses). A backslash followed by another is always the
       pair that stands for one, as an octal escape begins with a digit: the
       pairs are replaced first, left to right as PostgreSQL reads them, by a
       private-use character, so that every backslash left begins an octal
       escape. Characters stand for their UTF-8 bytes. The walk goes over
       the pieces between the escapes, not character by character, so that
       a long value does not nest one template call per byte. -->
  <xsl:template name="bytea-escape-hex">
    <xsl:param name="text"/>
    <xsl:variable name="pairs" select="str:replace($text, '\\', '&#xE000;')"/>
    <xsl:variable name="escapes" select="string-length($pairs) - string-length(translate($pairs, '\', ''))"/>
    <!-- The first piece begins with a mark, so that it is never empty (an
         empty piece is not among str:split's) and never taken for one that
         follows an escape. -->
    <xsl:variable name="pieces" select="str:split(concat('&#xE001;', $pairs), '\')"/>
    <xsl:if test="not(contains($text, '&#xE000;')) and not(contains($text, '&#xE001;')) and count($pieces) = $escapes + 1
                  and not($pieces[position() &gt; 1][string-length(.) &lt; 3 or translate(substring(., 1, 1), '0123', '') != ''
                                                    or translate(substring(., 2, 2), '01234567', '') != ''])">
      <xsl:text>X</xsl:text>
      <xsl:for-each select="$pieces">
        <xsl:choose>
          <xsl:when test="position() = 1">
            <xsl:call-template name="utf8-hex"><xsl:with-param name="text" select="substring(., 2)"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:variable name="byte" select="64 * substring(., 1, 1) + 8 * substring(., 2, 1) + substring(., 3, 1)"/>
            <xsl:value-of select="concat(substring('0123456789abcdef', floor($byte div 16) + 1, 1), substring('0123456789abcdef', $byte mod 16 + 1, 1))"/>
            <xsl:call-template name="utf8-hex"><xsl:with-param name="text" select="substring(., 4)"/></xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:if>
  </xsl:template>
  <!-- A text's UTF-8 bytes as hexadecimal digits, U+E000 standing for a
       backslash (as bytea-escape-hex hands it over). str:encode-uri writes
       every byte but the unreserved characters of a URI as %XX; those
       characters are ASCII, each one byte, found in the run of printable
       ASCII below. -->
  <xsl:template name="utf8-hex">
    <xsl:param name="text"/>
    <xsl:if test="$text != ''">
      <xsl:variable name="ascii">!"#$%&amp;'()*+,-./0123456789:;&lt;=&gt;?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~</xsl:variable>
      <!-- The words that stand in the tree for what an XML text cannot
           hold (the byte 0x10, U+FFFE, U+FFFF) are of letters that the
           escaping keeps: each is its bytes again, and then a source
           letter's word (a text that spells the words' beginning,
           'MORVANE_', has its first letter so written, and is never read as
           one of the others) is its letter, so that no letter of a word
           ever becomes data. -->
      <xsl:variable name="encoded" select="str:replace(str:replace(str:replace(str:replace(str:replace(str:replace(
                                             str:encode-uri($text, true()), '%EE%80%80', '%5C'),
                                             'MORVANE_DATA_LINK_ESCAPE_REPLACER', '%10'),
                                             'MORVANE_NONCHARACTER_FFFE_REPLACER', '%EF%BF%BE'),
                                             'MORVANE_NONCHARACTER_FFFF_REPLACER', '%EF%BF%BF'),
                                             'MORVANE_SOURCE_LETTER_M_REPLACER', 'M'),
                                             'morvane_source_letter_m_replacer', 'm')"/>
      <xsl:for-each select="str:split(concat('-', $encoded), '%')">
        <xsl:variable name="first" select="position() = 1"/>
        <xsl:if test="not($first)"><xsl:value-of select="translate(substring(., 1, 2), 'ABCDEF', 'abcdef')"/></xsl:if>
        <xsl:for-each select="str:split(substring(., 3 - $first), '')">
          <xsl:variable name="code" select="32 + string-length(substring-before($ascii, .)) + 1"/>
          <xsl:value-of select="concat(substring('0123456789abcdef', floor($code div 16) + 1, 1), substring('0123456789abcdef', $code mod 16 + 1, 1))"/>
        </xsl:for-each>
      </xsl:for-each>
    </xsl:if>
  </xsl:template>
  <!-- The significant digits a float of the array's element type keeps
       in PostgreSQL's text (15 for float8 and double precision, 6 for real
       and float4), empty for any other type: an array constant that an
       INSERT gives a column (by its place or its name) whose type the
       script's CREATE TABLE gives, or the default of such a column. -->
  <xsl:template name="array-float-digits">
    <xsl:variable name="expression" select="ancestor::expression[parent::expression_list[parent::insert_row]][1]"/>
    <xsl:variable name="insert" select="$expression/ancestor::insert_statement[1]"/>
    <xsl:variable name="tableId">
      <xsl:if test="$insert"><xsl:call-template name="script-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="table" select="key('table', string($insert/name/identifier[last()]/*/@name))[generate-id() = $tableId]"/>
    <!-- The place by the commas before it: a value cast by :: stands in
         the list as a cast_expression, no expression. -->
    <xsl:variable name="position" select="count($expression/preceding-sibling::T__COMMA) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <xsl:variable name="column" select="$table[$expression and not($insert/insert_columns/ident_list)][not(inherits_clause)]
          /table_definitions/table_definition_list/column_definition[$position]
        | $table[$listed]/table_definitions/table_definition_list/column_definition[identifier/*/@name = $listed/*/@name]
        | ancestor::default_clause[1]/ancestor::column_definition[1]"/>
    <xsl:variable name="type" select="$column[1]/data_type[array_brackets]"/>
    <xsl:variable name="words" select="translate(concat(normalize-space($type/type_words[not(T__QUOTED_IDENT)]), $type/type_words/T__QUOTED_IDENT/@name), $upper, $lower)"/>
    <xsl:variable name="precision" select="translate(normalize-space($type/type_parameters), '() ', '')"/>
    <xsl:choose>
      <xsl:when test="not($type)"/>
      <xsl:when test="$words = 'float8' or $words = 'double precision' or $words = 'float' and ($precision = '' or number($precision) &gt; 24)">15</xsl:when>
      <xsl:when test="$words = 'float4' or $words = 'real' or $words = 'float'">6</xsl:when>
    </xsl:choose>
  </xsl:template>
  <!-- A number's text (no sign, no exponent, no leading zeros) as a float
       that keeps $digits significant digits writes it: PostgreSQL writes
       the shortest text that reads back as the same float, which for a
       number of at most $digits significant digits is the number without
       trailing zeros, unless its exponent calls for the exponent form (at
       least $digits, or below -4). "?" for a number with more digits or
       such an exponent, whose text depends on the float. -->
  <xsl:template name="float-text">
    <xsl:param name="text"/>
    <xsl:param name="digits"/>
    <xsl:variable name="whole">
      <xsl:choose>
        <xsl:when test="contains($text, '.')"><xsl:value-of select="substring-before($text, '.')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="fraction">
      <xsl:call-template name="without-trailing-zeros"><xsl:with-param name="text" select="substring-after($text, '.')"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="zeros" select="string-length(substring-before($fraction, substring(translate($fraction, '0', ''), 1, 1)))"/>
    <xsl:variable name="wholeDigits">
      <xsl:call-template name="without-trailing-zeros"><xsl:with-param name="text" select="$whole"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$whole = '0' and $fraction = ''">0</xsl:when>
      <xsl:when test="$whole = '0' and $zeros &lt;= 3 and string-length($fraction) - $zeros &lt;= $digits"><xsl:value-of select="concat('0.', $fraction)"/></xsl:when>
      <xsl:when test="$whole = '0'">?</xsl:when>
      <xsl:when test="string-length($whole) &lt;= $digits and $fraction = '' and string-length($wholeDigits) &lt;= $digits"><xsl:value-of select="$whole"/></xsl:when>
      <xsl:when test="string-length($whole) &lt;= $digits and string-length($whole) + string-length($fraction) &lt;= $digits"><xsl:value-of select="concat($whole, '.', $fraction)"/></xsl:when>
      <xsl:otherwise>?</xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="without-trailing-zeros">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="substring($text, string-length($text)) = '0'">
        <xsl:call-template name="without-trailing-zeros"><xsl:with-param name="text" select="substring($text, 1, string-length($text) - 1)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- A backslash before each backslash and double quote. -->
  <xsl:template name="array-escaped">
    <xsl:param name="text"/>
    <xsl:variable name="first" select="substring(translate($text, translate($text, '&quot;\', ''), ''), 1, 1)"/>
    <xsl:choose>
      <xsl:when test="$first = ''"><xsl:value-of select="$text"/></xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat(substring-before($text, $first), '\', $first)"/>
        <xsl:call-template name="array-escaped"><xsl:with-param name="text" select="substring-after($text, $first)"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- A number's digits without leading zeros and without a bare trailing
       point; "?" for one with an exponent. -->
  <xsl:template name="shortest-number">
    <xsl:param name="text"/>
    <xsl:variable name="whole">
      <xsl:choose>
        <xsl:when test="contains($text, '.')"><xsl:value-of select="substring-before($text, '.')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="fraction" select="substring-after($text, '.')"/>
    <xsl:variable name="significant" select="substring($whole, string-length(substring-before($whole, substring(translate($whole, '0', ''), 1, 1))) + 1)"/>
    <xsl:choose>
      <xsl:when test="translate($text, '0123456789.', '') != '' or $text = '.' or $text = ''">?</xsl:when>
      <xsl:otherwise>
        <xsl:choose>
          <xsl:when test="translate($whole, '0', '') = ''">0</xsl:when>
          <xsl:otherwise><xsl:value-of select="$significant"/></xsl:otherwise>
        </xsl:choose>
        <xsl:if test="$fraction != ''"><xsl:value-of select="concat('.', $fraction)"/></xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="any_array">
    <expression>
      <xsl:apply-templates select="*[1]"/>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__IN type="TOKEN">IN</T__IN><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:apply-templates select="(.//array_expression[T__ARRAY])[1]/expression_list"/>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </expression>
  </xsl:template>

  <!-- Table inheritance: MySQL has none. A child table of the script
       takes the columns of its parents first (theirs before, as PostgreSQL
       orders them and as the dump's rows of the child list them), then its
       own; a parent's keys, and the sequence its key may take its values
       from, are not a child's in PostgreSQL and stay off.
       The INHERITS goes, flagged: a query of the parent no longer reads
       the child's rows. -->
  <xsl:template match="create_table_statement[inherits_clause]">
    <xsl:variable name="inherited">
      <xsl:call-template name="inherited-columns"><xsl:with-param name="statement" select="."/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="own" select="table_definitions/table_definition_list"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="create_table_clause"/>
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <table_definitions>
        <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
        <table_definition_list>
          <xsl:for-each select="exsl:node-set($inherited)/column_definition">
            <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA></xsl:if>
            <T__SPACE type="TOKEN"><xsl:text>&#10;    </xsl:text></T__SPACE>
            <xsl:copy-of select="."/>
          </xsl:for-each>
          <xsl:if test="$own">
            <xsl:if test="exsl:node-set($inherited)/column_definition">
              <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text>&#10;    </xsl:text></T__SPACE>
            </xsl:if>
            <xsl:apply-templates select="$own/node()"/>
            <xsl:for-each select="$own"><xsl:call-template name="moved-column-constraints"/></xsl:for-each>
          </xsl:if>
        </table_definition_list>
        <T__SPACE type="TOKEN"><xsl:text>&#10;</xsl:text></T__SPACE>
        <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
      </table_definitions>
      <inheritance_dropped line="{number((inherits_clause//*[@line])[1]/@line) + 1}">
        <T__SPACE type="TOKEN"><xsl:value-of select="concat(' /* ', translate(normalize-space(inherits_clause), '*/&#10;&#13;', '    '), ' dropped: MySQL has no table inheritance; a query of the parent no longer reads the rows of this table */')"/></T__SPACE>
      </inheritance_dropped>
    </xsl:copy>
  </xsl:template>
  <!-- The columns a table inherits, its parents' ancestors first, each as
       the column rule writes it less the keys a child does not inherit,
       and the parents' checks (each wrapped as a column definition here,
       only to be listed with them);
       a parent the script does not create gives none (and a chain longer
       than any real one ends). -->
  <xsl:template name="inherited-columns">
    <xsl:param name="statement"/>
    <xsl:param name="depth" select="0"/>
    <xsl:for-each select="$statement/inherits_clause/inherits_list//name">
      <!-- The parent its whole name names, as its schema or the
           search_path there gives it. -->
      <xsl:variable name="parentId"><xsl:call-template name="script-table"><xsl:with-param name="name" select="."/></xsl:call-template></xsl:variable>
      <xsl:variable name="parent" select="key('table', string(identifier[last()]/*/@name))[generate-id() = $parentId]"/>
      <xsl:if test="$parent and $depth &lt; 32">
        <xsl:call-template name="inherited-columns">
          <xsl:with-param name="statement" select="$parent"/>
          <xsl:with-param name="depth" select="$depth + 1"/>
        </xsl:call-template>
        <xsl:for-each select="$parent/table_definitions/table_definition_list/column_definition">
          <column_definition>
            <xsl:apply-templates select="identifier"/>
            <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
            <xsl:apply-templates select="data_type"/>
            <xsl:for-each select="column_constraints//*[self::not_null or self::check_clause or self::collate_clause
                                  or self::default_clause[not(.//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval'])]]">
              <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <xsl:apply-templates select="." mode="inherited"/>
            </xsl:for-each>
          </column_definition>
        </xsl:for-each>
        <!-- A parent's checks are its children's too (without their names,
             which the child's own may repeat). -->
        <xsl:for-each select="$parent/table_definitions/table_definition_list/table_definition/table_constraint/check_clause">
          <column_definition><xsl:apply-templates select="."/></column_definition>
        </xsl:for-each>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- ONLY, the index method and PostgreSQL's table options (TABLESPACE)
       have no MySQL form. -->
  <xsl:template match="create_table_statement/table_options"/>
  <xsl:template match="create_table_statement | create_index_statement">
    <xsl:call-template name="without-space-before">
      <xsl:with-param name="dropped" select="table_options | index_method | index_include | index_where"/>
    </xsl:call-template>
    <!-- A partial index: the family's indexes cover every row, so a plain
         one covers them all (the same look-ups, a larger index), with a
         warning; a unique one is flagged (below). -->
    <xsl:if test="index_where">
      <clause_dropped line="{number((.//*[@line])[1]/@line) + 1}"
                      object="{concat('the index is partial (WHERE ', normalize-space(index_where/search_condition), '); the MySQL family has no partial indexes, so it covers every row')}"/>
    </xsl:if>
    <!-- INCLUDE (columns) of an index: the family's indexes hold their key
         columns only; the index keys the same columns without them. -->
    <xsl:if test="index_include">
      <clause_dropped line="{number((.//*[@line])[1]/@line) + 1}"
                      object="{concat('the index keeps no INCLUDE columns in the target: ', normalize-space(index_include), ' is dropped, the index keys the same columns')}"/>
    </xsl:if>
  </xsl:template>
  <xsl:template match="index_include"/>
  <xsl:template match="index_where"/>
  <xsl:template match="script_statement[sql_statement/create_index_statement[index_where and create_index_clause/T__UNIQUE]]
                       | SQL/sql_statement[create_index_statement[index_where and create_index_clause/T__UNIQUE]]" priority="2">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('a partial unique index (WHERE ', normalize-space(.//index_where/search_condition), '), which the MySQL family cannot make: over every row it would refuse rows the source holds')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A unique index whose NULLs are not distinct (NULLS NOT DISTINCT):
       the MySQL family's unique keys take any number of NULLs, so the
       index would take rows the source refuses. -->
  <xsl:template match="script_statement[sql_statement/create_index_statement[index_nulls]]
                       | SQL/sql_statement[create_index_statement[index_nulls]]" priority="3">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('the unique index &quot;', string(.//create_index_clause/name/identifier[last()]/*/@name),
                                            '&quot; of NULLS NOT DISTINCT, which the MySQL family cannot make: its unique keys take any number of NULLs')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- An exclusion constraint (EXCLUDE USING gist (room WITH =, ...)):
       the MySQL family has no constraint of its kind, and without it the
       table takes rows the source refuses. -->
  <xsl:template match="script_statement[sql_statement//exclusion_constraint]
                       | SQL/sql_statement[.//exclusion_constraint]" priority="3">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="constraint" select="(.//exclusion_constraint)[1]/ancestor::table_constraint[1]"/>
    <xsl:variable name="named" select="concat(' &quot;', string(($constraint/identifier//@name)[1]), '&quot;')"/>
    <xsl:variable name="why" select="concat('the exclusion constraint',
                                            substring($named, 1, string-length($named) * number(boolean($constraint/identifier))),
                                            ', which the MySQL family cannot make: without it the table takes rows the source refuses')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A check or foreign key added NOT VALID: the table's rows were never
       held to it and may break it, and the MySQL family checks every row a
       constraint is added over (and has no NOT VALID); without it new rows
       go unchecked. -->
  <xsl:template match="script_statement[sql_statement/alter_table_statement//check_not_valid]
                       | SQL/sql_statement[alter_table_statement//check_not_valid]" priority="3">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="constraint" select="(.//check_not_valid)[1]/ancestor::table_constraint[1]"/>
    <xsl:variable name="named" select="concat(' &quot;', string(($constraint/identifier//@name)[1]), '&quot;')"/>
    <xsl:variable name="kind">
      <xsl:choose>
        <xsl:when test="$constraint/foreign_key">foreign key</xsl:when>
        <xsl:otherwise>check</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="why" select="concat('the ', $kind,
                                            substring($named, 1, string-length($named) * number(boolean($constraint/identifier))),
                                            ' of NOT VALID, which the MySQL family cannot make: the source holds rows that may break it, and its new rows are checked')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- An index key of an operator class (text_pattern_ops), of NULLS
       FIRST or NULLS LAST, or on a call that PostgreSQL writes quoted
       ("left"(name, 3)): the MySQL family has no operator class, its NULLs
       sort first ascending, last descending, and its keys are columns or
       their prefixes. -->
  <xsl:template match="script_statement[sql_statement/create_index_statement[index_column_list/index_column[T__IDENT or .//quoted_call]]]
                       | SQL/sql_statement[create_index_statement[index_column_list/index_column[T__IDENT or .//quoted_call]]]" priority="2.5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('the index &quot;', string(.//create_index_clause/name/identifier[last()]/*/@name),
                                            '&quot; keys ', normalize-space((.//index_column_list/index_column[T__IDENT or .//quoted_call])[1]),
                                            ': the MySQL family has no operator class, no NULLS FIRST or NULLS LAST and no call of a quoted function name in an index key')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- An index on the first characters of a column, substr(col, 1, n) or
       left(col, n) (casts around the column aside), is the MySQL family's
       key on a prefix of the column, col(n): the same values in the same
       order, unique or not, with a note, since a query must compare the
       column, not the expression, to use it. -->
  <xsl:template match="create_index_statement/index_column_list/index_column/expression
                         [count(*[not(self::T__SPACE)]) = 1]/function_call[expression_list]" priority="2">
    <xsl:variable name="name" select="translate(normalize-space(function_name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
    <xsl:variable name="arguments" select="expression_list/*[not(self::T__SPACE or self::T__COMMA)]"/>
    <xsl:variable name="column" select="$arguments[1]"/>
    <xsl:variable name="length">
      <xsl:choose>
        <xsl:when test="$name = 'substr' and count($arguments) = 3 and normalize-space($arguments[2]) = '1'
                        and $arguments[2]/descendant-or-self::number_literal and $arguments[3]/descendant-or-self::number_literal">
          <xsl:value-of select="normalize-space($arguments[3])"/>
        </xsl:when>
        <xsl:when test="$name = 'left' and count($arguments) = 2 and $arguments[2]/descendant-or-self::number_literal">
          <xsl:value-of select="normalize-space($arguments[2])"/>
        </xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string(number($length)) = $length and number($length) &gt; 0 and floor(number($length)) = number($length)
                      and count($column/descendant-or-self::column_ref) = 1
                      and not($column/descendant-or-self::*[self::function_call or self::literal or self::number_literal])">
        <xsl:apply-templates select="$column/descendant-or-self::column_ref"/>
        <T__IDENT type="TOKEN"><xsl:value-of select="concat('(', $length, ')')"/></T__IDENT>
        <clause_dropped line="{number((.//*[@line])[1]/@line) + 1}"
                        object="{concat('the index &quot;', string(ancestor::create_index_statement[1]/create_index_clause/name/identifier[last()]/*/@name),
                                        '&quot; on ', normalize-space(.), ' becomes a key on the first ', $length,
                                        ' characters of the column &quot;', normalize-space($column/descendant-or-self::column_ref), '&quot; (a prefix key): it holds the same values, and serves queries that compare the column')}"/>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A GIN index over the words of columns, to_tsvector([config,] cols),
       the columns joined by || with blanks and coalesce, is the family's
       FULLTEXT index on those columns, with a note that it is searched by
       MATCH ... AGAINST, whose parser splits the words its own way. Any
       other GIN index has no form in the family: it is written back for
       manual work rather than made a B-tree of its expressions. -->
  <xsl:template match="script_statement[sql_statement/create_index_statement/index_method[translate(normalize-space(T__IDENT), 'GIN', 'gin') = 'gin']]
                       | SQL/sql_statement[create_index_statement/index_method[translate(normalize-space(T__IDENT), 'GIN', 'gin') = 'gin']]" priority="3">
    <xsl:variable name="statement" select=".//create_index_statement[1]"/>
    <xsl:variable name="columns" select="$statement/index_column_list/index_column"/>
    <xsl:variable name="call" select="$columns[1]/expression[count(*[not(self::T__SPACE)]) = 1]/function_call
                                      [translate(normalize-space(function_name), 'TOSVECR_', 'tosvecr_') = 'to_tsvector']"/>
    <xsl:variable name="arguments" select="$call/expression_list/*[not(self::T__SPACE or self::T__COMMA)]"/>
    <xsl:variable name="words" select="$arguments[last()]"/>
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:choose>
      <xsl:when test="count($columns) = 1 and $call and count($arguments) &lt;= 2 and $words/descendant-or-self::column_ref
                      and not($words/descendant-or-self::function_call[translate(normalize-space(function_name), 'COALESCE', 'coalesce') != 'coalesce'])
                      and not($words//T__STRING[@value != '' and @value != ' ']) and not($words/descendant-or-self::number_literal)
                      and not($statement/index_where or $statement/create_index_clause/T__UNIQUE)">
        <xsl:apply-templates select="." mode="fulltext"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="why" select="concat('the GIN index &quot;', string($statement/create_index_clause/name/identifier[last()]/*/@name),
                                                '&quot;, which the MySQL family has no form of')"/>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="script_statement | sql_statement" mode="fulltext">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates mode="fulltext"/></xsl:copy>
  </xsl:template>
  <xsl:template match="node()" mode="fulltext" priority="-1"><xsl:apply-templates select="."/></xsl:template>
  <xsl:template match="create_index_statement" mode="fulltext">
    <xsl:variable name="call" select="index_column_list/index_column/expression/function_call"/>
    <xsl:variable name="arguments" select="$call/expression_list/*[not(self::T__SPACE or self::T__COMMA)]"/>
    <create_index_statement>
      <create_index_clause>
        <T__CREATE type="TOKEN">CREATE </T__CREATE>
        <T__IDENT type="TOKEN">FULLTEXT</T__IDENT>
        <T__INDEX type="TOKEN"> INDEX </T__INDEX>
        <xsl:apply-templates select="create_index_clause/name"/>
      </create_index_clause>
      <T__ON type="TOKEN"> ON </T__ON>
      <xsl:apply-templates select="name"/>
      <T__LEFT_BRACKET type="TOKEN"> (</T__LEFT_BRACKET>
      <xsl:for-each select="$arguments[last()]/descendant-or-self::column_ref">
        <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">, </T__COMMA></xsl:if>
        <xsl:apply-templates select="."/>
      </xsl:for-each>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
      <clause_dropped line="{number((.//*[@line])[1]/@line) + 1}"
                      object="{concat('the GIN index &quot;', string(create_index_clause/name/identifier[last()]/*/@name), '&quot; over ', normalize-space($call), ' becomes a FULLTEXT index on its columns: it is searched with MATCH ... AGAINST, whose parser splits the words its own way',
                                      substring(concat(' (the text search configuration &quot;', string($arguments[1]//T__STRING/@value), '&quot; is not kept)'), 1, number(count($arguments) = 2) * 1000))}"/>
    </create_index_statement>
  </xsl:template>

  <xsl:template match="table_name_only/T__ONLY"/>
  <xsl:template match="table_name_only[T__ONLY]">
    <xsl:copy><xsl:apply-templates select="@*|name"/></xsl:copy>
  </xsl:template>
  <!-- A MySQL index belongs to its table and its name takes no schema
       (the supporting indexes of foreign keys come with one). -->
  <xsl:template match="create_index_clause/name[T__DOT]">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates select="identifier[last()]"/></xsl:copy>
  </xsl:template>
  <xsl:template match="index_method"/>

  <!-- A type the table above does not know stays as written, flagged on its
       column with its line: the converter warns of each one. -->
  <xsl:template name="unmapped-type">
    <xsl:param name="type"/>
    <xsl:variable name="line" select="(.//*[@line])[1]/@line"/>
    <unmapped_type line="{number($line) + 1}">
      <T__SPACE type="TOKEN"><xsl:value-of select="concat(' /* the type ', translate($type, '*/', '  '), ' has no mapping for MySQL: kept as written */')"/></T__SPACE>
    </unmapped_type>
  </xsl:template>

  <!-- The children of the current element, less the whitespace just before
       each element of $dropped (which has a template of its own). The next
       sibling is one step of the axis tested in a variable: a predicate on
       the step, or a sibling predicate in a match pattern, would walk every
       sibling, and the statements of a script are siblings. -->
  <xsl:template name="without-space-before">
    <xsl:param name="dropped"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:choose>
        <!-- Most statements drop nothing: every child stays. -->
        <xsl:when test="not($dropped)"><xsl:apply-templates/></xsl:when>
        <xsl:otherwise>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="self::T__SPACE">
                <xsl:variable name="next" select="following-sibling::*[1]"/>
                <xsl:if test="not($next) or count($next | $dropped) != count($dropped)"><xsl:apply-templates select="."/></xsl:if>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>

  <!-- A generated column stays one: the MySQL family's AS (expression)
       STORED, the expression through the rules of this stage. The family
       takes no NULL or NOT NULL on such a column (nor a default): they go.
       An expression that calls a function outside the list below, whose
       meaning in the MySQL family is not known to be the same, is kept as
       written and flagged for manual work. -->
  <xsl:variable name="generated-functions"
                select="' abs ceil ceiling floor round mod power sqrt exp ln sign greatest least coalesce nullif
                         lower upper char_length character_length trim ltrim rtrim replace left right lpad rpad
                         reverse md5 concat '"/>
  <xsl:template match="generated_column">
    <xsl:variable name="column" select="string(ancestor::column_definition[1]/identifier/*/@name)"/>
    <xsl:variable name="line" select="number((ancestor::column_definition[1]//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="unknown" select=".//function_call[not(contains($generated-functions,
                                          concat(' ', translate(normalize-space(function_name), $upper, $lower), ' ')))]"/>
    <generated_column>
      <T__AS type="TOKEN">AS</T__AS><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:apply-templates select="*[not(starts-with(name(), 'T__'))]"/>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__IDENT type="TOKEN">STORED</T__IDENT>
    </generated_column>
    <xsl:if test="translate(normalize-space(T__IDENT[last()]), $lower, $upper) != 'STORED' or $unknown">
      <generated_needs_work line="{$line}" object="{$column}"/>
    </xsl:if>
  </xsl:template>
  <xsl:template match="not_null[ancestor::column_definition[1]//generated_column]
                       | null_allowed[ancestor::column_definition[1]//generated_column]
                       | default_clause[ancestor::column_definition[1]//generated_column]"/>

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

  <!-- A foreign key that the source may check at the end of a
       transaction (DEFERRABLE, INITIALLY DEFERRED): the MySQL family
       checks every key at each statement. The key is added after the
       rows, as the others are, written not deferrable, and needs manual
       work: a transaction that writes a row before its parent is refused. -->
  <xsl:template match="references_clause[key_deferrability or key_match]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="node()[not(self::T__SPACE and following-sibling::*[normalize-space(.) != ''][1][self::key_deferrability or self::key_match])]"/>
    </xsl:copy>
  </xsl:template>
  <xsl:template match="references_clause/key_deferrability">
    <xsl:variable name="named" select="(ancestor::table_constraint/identifier | ancestor::column_constraints/constraint_name/identifier)[1]"/>
    <key_needs_work line="{number((.//*[@line])[1]/@line) + 1}"
                    object="{concat('the foreign key ', substring(concat('&quot;', $named/*/@name, '&quot; '), 1, (string-length($named/*/@name) + 3) * number(boolean($named))),
                                    'is ', normalize-space(.), ' in the source and not deferrable in the target, which checks it at each statement: a transaction that writes a row before its parent is refused')}"/>
  </xsl:template>

  <!-- A primary or unique key that the source checks at the end of a
       transaction (DEFERRABLE, INITIALLY DEFERRED): the MySQL family checks
       it at each row. The key is written without the words, holds the
       rows the source holds, and needs manual work: an update that passes
       through a repeated value (x = x + 1 over 1 and 2) is refused. -->
  <xsl:template match="primary_key[key_deferred] | unique_key[key_deferred]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="node()[not(self::T__SPACE and following-sibling::*[normalize-space(.) != ''][1][self::key_deferred])]"/>
    </xsl:copy>
  </xsl:template>
  <xsl:template match="primary_key/key_deferred | unique_key/key_deferred">
    <xsl:variable name="named" select="ancestor::table_constraint[1]/identifier"/>
    <xsl:variable name="kind">
      <xsl:choose>
        <xsl:when test="parent::primary_key">the primary key </xsl:when>
        <xsl:otherwise>the unique key </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <key_needs_work line="{number((.//*[@line])[1]/@line) + 1}"
                    object="{concat($kind, substring(concat('&quot;', $named/*/@name, '&quot; '), 1, (string-length($named/*/@name) + 3) * number(boolean($named))),
                                    'is ', normalize-space(.), ' in the source and not deferrable in the target, which checks it at each row: an update that passes through a repeated value is refused')}"/>
  </xsl:template>

  <!-- ON DELETE SET NULL (or SET DEFAULT) of some of the key's columns:
       the MySQL family sets every column of the key, which would empty
       values the source keeps. The key refuses such a delete instead
       (RESTRICT), and needs manual work. -->
  <xsl:template match="references_clause//referential_rule[ident_list]">
    <xsl:variable name="named" select="(ancestor::table_constraint/identifier | ancestor::column_constraints/constraint_name/identifier)[1]"/>
    <key_needs_work line="{number((.//*[@line])[1]/@line) + 1}"
                    object="{concat('the foreign key ', substring(concat('&quot;', $named/*/@name, '&quot; '), 1, (string-length($named/*/@name) + 3) * number(boolean($named))),
                                    'sets only some of its columns (', normalize-space(.), ') when its parent row is deleted; the MySQL family sets every column of the key, and the key refuses such a delete instead (RESTRICT)')}"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <T__IDENT type="TOKEN">RESTRICT</T__IDENT>
    </xsl:copy>
  </xsl:template>

  <!-- MATCH FULL: the source refuses a key NULL in part, which the MySQL
       family takes (it parses the words and checks every key as MATCH
       SIMPLE): the key is written without them, and needs manual work. -->
  <xsl:template match="references_clause/key_match">
    <xsl:variable name="named" select="(ancestor::table_constraint/identifier | ancestor::column_constraints/constraint_name/identifier)[1]"/>
    <key_needs_work line="{number((.//*[@line])[1]/@line) + 1}"
                    object="{concat('the foreign key ', substring(concat('&quot;', $named/*/@name, '&quot; '), 1, (string-length($named/*/@name) + 3) * number(boolean($named))),
                                    'is MATCH FULL in the source, which refuses a key NULL in part; the MySQL family checks every key as MATCH SIMPLE and takes such a key')}"/>
  </xsl:template>

  <!-- An index key's collation of its own (c COLLATE "C"): the MySQL
       family's index keys compare by their column's collation, and have
       no COLLATE of their own. A plain index's goes: its look-ups are the
       column's. PostgreSQL's built-in collations ("C", "POSIX", "default",
       "ucs_basic", the libc ones as ll_CC and the ICU ones "...-x-icu")
       are deterministic: they hold two values the same only where their
       bytes are, so a unique key of one refuses what the key over the
       column's own refuses, and its collation goes too. One the source's
       DBA created may not be deterministic (an ICU collation that holds
       'a' and 'A' the same): a unique key of it may take values or refuse
       values otherwise than the source's, and needs manual work. -->
  <xsl:template match="index_collate">
    <xsl:variable name="name" select="string(identifier/*/@name)"/>
    <xsl:variable name="folded" select="translate($name, $upper, $lower)"/>
    <xsl:variable name="libc" select="translate(substring($name, 1, 5), 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ', 'llllllllllllllllllllllllllUUUUUUUUUUUUUUUUUUUUUUUUUU') = 'll_UU'
                                      and (string-length($name) = 5 or substring($name, 6, 1) = '.')"/>
    <xsl:variable name="builtin" select="$folded = 'c' or $folded = 'posix' or $folded = 'default' or $folded = 'ucs_basic' or $libc
                                         or (string-length($folded) &gt; 6 and substring($folded, string-length($folded) - 5) = '-x-icu')"/>
    <xsl:if test="not($builtin) and (ancestor::create_index_statement[create_index_clause/T__UNIQUE] or ancestor::unique_key or ancestor::primary_key)">
      <xsl:variable name="named" select="(ancestor::create_index_statement/create_index_clause/name/identifier[last()] | ancestor::table_constraint/identifier)[1]/*/@name"/>
      <key_needs_work line="{number((.//*[@line])[1]/@line) + 1}" refuses="maybe"
                      object="{concat('the unique key', substring(concat(' &quot;', $named, '&quot;'), 1, (string-length($named) + 3) * number(boolean($named))),
                                      ' compares &quot;', ../*[1]//identifier[last()]/*/@name, '&quot; by the collation &quot;', $name,
                                      '&quot; of its own, which the MySQL family cannot give an index and which may hold values the same whose bytes differ: its keys compare by their column', &quot;'&quot;, 's collation there')}"/>
    </xsl:if>
  </xsl:template>

  <!-- pg_dump's drops of a clean load without IF EXISTS (ALTER TABLE ...
       DROP CONSTRAINT, ... ALTER COLUMN ... DROP DEFAULT) meet a fresh
       target that holds none of their objects: they go with IF EXISTS, so
       that they drop what stands and nothing else. -->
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
</xsl:stylesheet>
