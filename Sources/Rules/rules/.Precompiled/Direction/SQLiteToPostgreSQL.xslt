<?xml version="1.0" encoding="UTF-8"?>
<!-- SQLite table, key, index and view DDL for PostgreSQL, on a tree whose
     names and literals the first stage decoded:
       - data types by SQLite's own affinity rules, so that any declared
         type finds one: a name holding INT is BIGINT (SQLite integers have
         64 bits), CHAR, CLOB or TEXT a text (VARCHAR(n) keeps its length,
         and so does CHAR(n) as VARCHAR(n): SQLite pads no value), BLOB or no name BYTEA, REAL, FLOA or DOUB DOUBLE
         PRECISION, the rest NUMERIC (DECIMAL(p,s) and NUMERIC(p,s) keep
         theirs); DATE, DATETIME, TIMESTAMP, TIME and BOOLEAN, which SQLite
         keeps as written, become PostgreSQL's types of those names (TIME(n)
         keeps its fraction);
       - AUTOINCREMENT, an INTEGER PRIMARY KEY (which SQLite fills itself)
         and an identity GENERATED ALWAYS become an identity BY DEFAULT, so
         that loaded rows keep their values, and a row id given as NULL
         is the identity's DEFAULT (SQLite numbers such a row);
       - a 0 or 1 default of a BOOLEAN column becomes false or true,
         datetime('now') CURRENT_TIMESTAMP and date('now') CURRENT_DATE;
       - IFNULL becomes COALESCE, char(a, b, ...) chr(a) || chr(b) || .... -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:crypto="http://exslt.org/crypto" xmlns:str="http://exslt.org/strings" exclude-result-prefixes="crypto str">
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

  <!-- The columns of the script's tables, by table and by table and
       column. -->
  <xsl:key name="table-columns" match="create_table_statement/table_definitions/table_definition_list/column_definition"
           use="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>
  <!-- The columns of a table that may be its row id (AUTOINCREMENT, an
       identity or declared INTEGER), under "k:" and the table's name; the
       others under ":" and the name. Every INSERT asks which of its table's
       columns they are. -->
  <xsl:key name="row-id-candidates" match="create_table_statement/table_definitions/table_definition_list/column_definition"
           use="concat(substring('k', 1, number(column_constraints//auto_increment or column_constraints//identity_clause
                                                    or translate(normalize-space(data_type), 'integer', 'INTEGER') = 'INTEGER')), ':',
                       string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name))"/>
  <xsl:key name="table-column" match="create_table_statement/table_definitions/table_definition_list/column_definition"
           use="concat(string-length(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), ':',
                       ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '.', identifier/*/@name)"/>
  <!-- The names given to foreign keys, by table and name (PostgreSQL
       names a constraint within its table). -->
  <xsl:key name="foreign-key-name" match="table_constraint/identifier | column_constraints/constraint_name/identifier"
           use="concat(string-length(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), ':',
                       ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '.',
                       self::identifier[../foreign_key or ../following-sibling::*[not(self::T__SPACE)][1]/self::column_constraint]/*/@name)"/>
  <!-- The names made for repeated foreign key names of a table (the
       table's name, "_", the key's), by table and made name. -->
  <xsl:key name="made-foreign-key-name" match="table_constraint/identifier | column_constraints/constraint_name/identifier"
           use="concat(string-length(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), ':',
                       ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '.',
                       ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '_',
                       self::identifier[../foreign_key or ../following-sibling::*[not(self::T__SPACE)][1]/self::column_constraint]/*/@name)"/>
  <!-- The names given to the other constraints of a table (a CHECK, a
       UNIQUE or a PRIMARY KEY), by table and name: a foreign key moved
       after the tables cannot take one. -->
  <xsl:key name="constraint-name" match="table_constraint/identifier | column_constraints/constraint_name/identifier"
           use="concat(string-length(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), ':',
                       ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '.',
                       self::identifier[not(../foreign_key or ../following-sibling::*[not(self::T__SPACE)][1]/self::column_constraint)]/*/@name)"/>
  <!-- The names that the script's own ALTER TABLE statements give the
       foreign keys of a table: those run before the keys moved to the
       end. -->
  <xsl:key name="altered-foreign-key-name" match="alter_table_statement/table_constraint[foreign_key]/identifier"
           use="concat(string-length(ancestor::alter_table_statement/table_name_only/name/identifier[last()]/*/@name), ':',
                       ancestor::alter_table_statement/table_name_only/name/identifier[last()]/*/@name, '.', */@name)"/>

  <!-- The columns of the script's tables by the table's whole name as
       SQLite reads it, "n:database.n:table" in lower case (SQLite matches
       table and column names without regard to the case of ASCII letters,
       however they are quoted), and by that and the column's name in
       lower case: a value is read by the type of the column of the table
       its INSERT names, not of another database's table of that name. -->
  <xsl:key name="whole-table-columns" match="create_table_statement/table_definitions/table_definition_list/column_definition"
           use="concat(string-length(translate(string(ancestor::create_table_statement/create_table_clause/name/identifier[last() - 1][../identifier[2]]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))
                       + 4 * number(not(ancestor::create_table_statement/create_table_clause/name/identifier[2])), ':',
                       translate(string(ancestor::create_table_statement/create_table_clause/name/identifier[last() - 1][../identifier[2]]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'),
                       substring('main', 1, 4 * number(not(ancestor::create_table_statement/create_table_clause/name/identifier[2]))), '.',
                       string-length(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), ':',
                       translate(string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))"/>
  <xsl:key name="whole-table-column" match="create_table_statement/table_definitions/table_definition_list/column_definition"
           use="concat(string-length(translate(string(ancestor::create_table_statement/create_table_clause/name/identifier[last() - 1][../identifier[2]]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))
                       + 4 * number(not(ancestor::create_table_statement/create_table_clause/name/identifier[2])), ':',
                       translate(string(ancestor::create_table_statement/create_table_clause/name/identifier[last() - 1][../identifier[2]]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'),
                       substring('main', 1, 4 * number(not(ancestor::create_table_statement/create_table_clause/name/identifier[2]))), '.',
                       string-length(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), ':',
                       translate(string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), '.',
                       translate(string(identifier/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))"/>

  <!-- The columns that become BYTEA, by table: those that name no type,
       and those whose type names a BLOB (which the target type decides for
       each value; a name such as BLOBINT is an integer). -->
  <xsl:key name="bytes-column" match="create_table_statement/table_definitions/table_definition_list/column_definition
                                      [not(data_type) or contains(translate(data_type, 'blo', 'BLO'), 'BLOB')]"
           use="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>

  <!-- SQLite's REGEXP calls a function the application gives the
       connection; PostgreSQL's ~ is its own language of regular
       expressions. A statement that holds one is written back as a
       comment, flagged with its line, and waits for manual work. -->
  <xsl:template match="script_statement[sql_statement//regexp_expression] | SQL/sql_statement[.//regexp_expression]" priority="1.5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="its REGEXP calls a function of the SQLite application, which PostgreSQL's ~ is not">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: its REGEXP calls a function of the SQLite application: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- CREATE word name (options), PostgreSQL's CREATE COLLATION, is no
       statement of SQLite. -->
  <xsl:template match="script_statement[sql_statement/collation_statement] | SQL/sql_statement[collation_statement]" priority="1.5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="CREATE with options in parentheses, no statement of SQLite">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: CREATE with options in parentheses, no statement of SQLite: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A call of the form f(word FROM value) (EXTRACT's), which was no
       statement the grammar read before it read PostgreSQL's: flagged with
       the call. -->
  <xsl:template match="script_statement[sql_statement//extract_call] | SQL/sql_statement[.//extract_call]" priority="1.45">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('a call ', normalize-space(translate((.//extract_call)[1], '&#10;&#13;&#9;', '   ')), ', which SQLite has not')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A value of its own collation inside an expression (c COLLATE x, as
       a view's query, a check or an index's expression may compare one):
       SQLite's collations (NOCASE, RTRIM, BINARY) are no names of PostgreSQL's. The statement is flagged with the collation. -->
  <xsl:template match="script_statement[sql_statement//collate_expression] | SQL/sql_statement[.//collate_expression]" priority="1.45">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('a value of the collation ', normalize-space((.//collate_expression)[1]/identifier), ', which this conversion does not map to one of PostgreSQL')"/>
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

  <!-- What a batch of a long script's statements is given of the rest of
       the script to look up, which is no part of the output. -->
  <xsl:template match="batch_lookups"/>

  <!-- A SQLite script names its own database main, and temp the
       session's: both are where the run places the script's objects, so
       their qualifier goes (main.t is t, main.t.c is t.c). Any other
       qualifier names a database the script attaches, which is no place
       of the target: written as it stands it would reach the target's
       schema or database of that name (DELETE FROM vs.marker), so the
       statement that holds it is written as a comment and flagged with
       its line and the names. Only a file's statements carry such names
       (the converter marks its tree script_file). -->
  <xsl:template match="script_statement[/SQL/script_file][.//name[not(parent::column_ref)][identifier[3] or identifier[2]
                         [translate(string(../identifier[last() - 1]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') != 'main'
                          and translate(string(../identifier[last() - 1]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') != 'temp']]
                         or .//column_ref/name[identifier[4] or identifier[3]
                         [translate(string(../identifier[last() - 2]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') != 'main'
                          and translate(string(../identifier[last() - 2]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') != 'temp']]]
                       | SQL/sql_statement[/SQL/script_file][.//name[not(parent::column_ref)][identifier[3] or identifier[2]
                         [translate(string(../identifier[last() - 1]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') != 'main'
                          and translate(string(../identifier[last() - 1]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') != 'temp']]
                         or .//column_ref/name[identifier[4] or identifier[3]
                         [translate(string(../identifier[last() - 2]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') != 'main'
                          and translate(string(../identifier[last() - 2]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') != 'temp']]]"
                priority="5">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="names"><xsl:call-template name="attached-names"/></xsl:variable>
    <xsl:variable name="why" select="concat('it names a table of another database than the script', &quot;'&quot;, 's own (', substring($names, 3), ')')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- The names of the statement in hand whose qualifier is neither main
       nor temp, each after ", "; empty where it names none (or where the
       tree is no file's). -->
  <xsl:template name="attached-names">
    <xsl:if test="/SQL/script_file">
      <xsl:for-each select=".//name[not(parent::column_ref)][identifier[2]] | .//column_ref/name[identifier[3]]">
        <xsl:variable name="qualifier" select="translate(string(identifier[last() - 1 - number(boolean(parent::column_ref))]/*/@name),
                                                         'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
        <xsl:if test="identifier[3 + number(boolean(parent::column_ref))] or ($qualifier != 'main' and $qualifier != 'temp')">
          <xsl:value-of select="concat(', ', normalize-space(.))"/>
        </xsl:if>
      </xsl:for-each>
    </xsl:if>
  </xsl:template>

  <xsl:template match="name[/SQL/script_file][not(parent::column_ref)][identifier[2]][not(identifier[3])]
                       [translate(string(identifier[1]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'main'
                        or translate(string(identifier[1]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'temp']">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="identifier[last()] | identifier[last()]/following-sibling::node()"/>
    </xsl:copy>
  </xsl:template>
  <xsl:template match="column_ref/name[/SQL/script_file][identifier[3]][not(identifier[4])]
                       [translate(string(identifier[1]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'main'
                        or translate(string(identifier[1]/*/@name), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') = 'temp']">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="identifier[2] | identifier[2]/following-sibling::node()"/>
    </xsl:copy>
  </xsl:template>

  <!-- The session settings of the source's dump (SET, USE, psql's
       meta-commands) mean nothing to the target: each is dropped, with a
       note that names it. -->
  <!-- sqlite_sequence is SQLite's own table of the AUTOINCREMENT counters,
       which its .dump empties and fills again: the target keeps its own
       counters, so those statements are dropped with a note. -->
  <xsl:template match="script_statement[sql_statement/delete_statement/name/identifier[last()]/*/@name = 'sqlite_sequence'
                       or sql_statement/insert_statement/name/identifier[last()]/*/@name = 'sqlite_sequence']
                       | SQL/sql_statement[delete_statement/name/identifier[last()]/*/@name = 'sqlite_sequence'
                       or insert_statement/name/identifier[last()]/*/@name = 'sqlite_sequence']">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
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

  <!-- A "#" line of the shell between statements is a comment, which
       stays one; a carriage return inside it would end the target's
       comment and run the rest of the line. -->
  <xsl:template match="meta_command[starts-with(., '#')]" priority="1">
    <T__SPACE type="TOKEN"><xsl:value-of select="concat('--', translate(substring(., 2), '&#13;', ' '))"/></T__SPACE>
  </xsl:template>
  <xsl:template match="script_statement[sql_statement/session_statement] | SQL/sql_statement[session_statement] | meta_command">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- SQLite's 0x1F is an integer, which PostgreSQL reads from a bit
       string of the same digits (64 bits at most, negative where the
       highest is set, as in SQLite). -->
  <xsl:template match="hex_literal[starts-with(normalize-space(.), '0x') or starts-with(normalize-space(.), '0X')]" priority="1">
    <T__STRING type="TOKEN">x'<xsl:value-of select="substring(normalize-space(.), 3)"/>'</T__STRING><T__CAST type="TOKEN">::</T__CAST><T__IDENT type="TOKEN">bigint</T__IDENT>
  </xsl:template>

  <!-- A hexadecimal literal X'0A1B' is the bytes it spells (a blob):
       PostgreSQL reads them from a bytea literal. -->
  <xsl:template match="hex_literal" name="bytea-literal">
    <xsl:variable name="text" select="translate(normalize-space(.), 'ABCDEFX', 'abcdefx')"/>
    <xsl:variable name="digits">
      <xsl:choose>
        <xsl:when test="starts-with($text, '0x')"><xsl:value-of select="substring($text, 3)"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="substring-before(substring-after($text, &quot;'&quot;), &quot;'&quot;)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="pad" select="substring('0', 1, string-length($digits) mod 2)"/>
    <T__STRING type="TOKEN" value="{concat('\x', $pad, $digits)}"/><T__CAST type="TOKEN">::</T__CAST><T__IDENT type="TOKEN">bytea</T__IDENT>
  </xsl:template>

  <!-- The whole name of the table a name (a name element) names where it
       stands, as SQLite resolves it, in the form of the whole-table keys:
       a qualified name by its database (main, temp or an attached one's,
       in lower case); a bare one in temp where the script makes a table of
       that name there (SQLite looks in temp first), else in main. -->
  <xsl:template name="whole-table">
    <xsl:param name="name"/>
    <xsl:variable name="table" select="translate(string($name/identifier[last()]/*/@name), $upper, $lower)"/>
    <xsl:variable name="database">
      <xsl:choose>
        <xsl:when test="$name/identifier[2]"><xsl:value-of select="translate(string($name/identifier[last() - 1]/*/@name), $upper, $lower)"/></xsl:when>
        <xsl:when test="key('whole-table-columns', concat('4:temp.', string-length($table), ':', $table))">temp</xsl:when>
        <xsl:otherwise>main</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:value-of select="concat(string-length($database), ':', $database, '.', string-length($table), ':', $table)"/>
  </xsl:template>
  <!-- A blob literal X'...' inserted into a column that the script's table
       gives a text type is kept by SQLite as those bytes: in PostgreSQL it
       is the text of the bytes in UTF-8 (bytes that are no UTF-8 make the
       statement fail, as no text of PostgreSQL holds them), where the bytea
       literal would arrive as its text \x.... -->
  <xsl:template match="insert_row/expression_list/expression[hex_literal[not(starts-with(normalize-space(.), '0x') or starts-with(normalize-space(.), '0X'))]
                       and not(*[not(self::hex_literal or self::T__SPACE)])]">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="table"><xsl:call-template name="whole-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <xsl:variable name="columnsOfName" select="key('whole-table-columns', string($table))"/>
    <xsl:variable name="twice" select="generate-id($columnsOfName[1]/..) != generate-id($columnsOfName[last()]/..)"/>
    <xsl:variable name="create" select="($columnsOfName[$twice]/../../..)[number((.//*[@line])[1]/@line) &lt;= number(($insert//*[@line])[1]/@line)][last()]"/>
    <xsl:variable name="column" select="$columnsOfName[not($insert/insert_columns/ident_list)][not($create)][$position]
                                        | $create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                        | key('whole-table-column', concat($table, '.', translate(string($listed/*/@name), $upper, $lower)))[$listed]
                                          [not($create) or generate-id(ancestor::create_table_statement) = generate-id($create)]"/>
    <xsl:variable name="type">
      <xsl:if test="$column"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*|T__SPACE"/>
      <xsl:choose>
        <xsl:when test="$type = 'TEXT' or starts-with($type, 'VARCHAR')">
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

  <!-- SQLite reads a blob as the text of its bytes where it makes a text of
       it: each side of "||", and CAST(... AS <a type of text affinity>).
       PostgreSQL's bytea gives its text as \x... there (a bytea "||" a
       text is that text's concatenation, and a bytea's CAST to text its
       hexadecimal form): a blob literal so placed is the text of its bytes
       in UTF-8 (bytes that are no UTF-8 make the statement fail aloud). -->
  <xsl:template name="blob-literal-as-text">
    <function_call>
      <function_name><T__IDENT type="TOKEN">convert_from</T__IDENT></function_name><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:for-each select="hex_literal"><xsl:call-template name="bytea-literal"/></xsl:for-each>
      <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__STRING type="TOKEN" value="UTF8"/><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </function_call>
  </xsl:template>
  <xsl:template match="concat_expression/expression[hex_literal[not(starts-with(normalize-space(.), '0x') or starts-with(normalize-space(.), '0X'))]
                       and not(*[not(self::hex_literal or self::T__SPACE)])]" priority="2">
    <xsl:copy>
      <xsl:apply-templates select="@*|T__SPACE"/>
      <xsl:call-template name="blob-literal-as-text"/>
    </xsl:copy>
  </xsl:template>
  <!-- The affinity SQLite gives a type name (the first of its rules that
       holds): INTEGER where it holds INT, TEXT where CHAR, CLOB or TEXT,
       BLOB where BLOB or no name, REAL where REAL, FLOA or DOUB, NUMERIC
       else. A CAST's type means its affinity alone: no length, no
       precision. -->
  <xsl:template name="sqlite-affinity">
    <xsl:param name="type"/>
    <xsl:variable name="words" select="translate(normalize-space(concat($type/type_words, ' ', $type/type_tail)), $lower, $upper)"/>
    <xsl:choose>
      <xsl:when test="contains($words, 'INT')">INTEGER</xsl:when>
      <xsl:when test="contains($words, 'CHAR') or contains($words, 'CLOB') or contains($words, 'TEXT')">TEXT</xsl:when>
      <xsl:when test="contains($words, 'BLOB') or $words = ''">BLOB</xsl:when>
      <xsl:when test="contains($words, 'REAL') or contains($words, 'FLOA') or contains($words, 'DOUB')">REAL</xsl:when>
      <xsl:otherwise>NUMERIC</xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- SQLite's CAST takes its type's affinity, never a length or a
       precision ('abc' stays whole as VARCHAR(1), 1.234 as NUMERIC(5,2)),
       and to INTEGER cuts a fraction off toward zero (1.9 is 1, -1.5 is
       -1); PostgreSQL's would cut the text, round the number, round to the
       nearest integer. A blob literal's CAST to text is the text of its
       bytes (above); a CAST to BLOB stays as it is written. -->
  <xsl:template match="cast_function">
    <xsl:variable name="affinity"><xsl:call-template name="sqlite-affinity"><xsl:with-param name="type" select="data_type"/></xsl:call-template></xsl:variable>
    <xsl:variable name="blob" select="expression[hex_literal[not(starts-with(normalize-space(.), '0x') or starts-with(normalize-space(.), '0X'))]
                                      and not(*[not(self::hex_literal or self::T__SPACE)])]"/>
    <xsl:choose>
      <xsl:when test="$affinity = 'TEXT' and $blob">
        <xsl:for-each select="$blob"><xsl:call-template name="blob-literal-as-text"/></xsl:for-each>
      </xsl:when>
      <xsl:when test="$affinity = 'BLOB'"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:when>
      <xsl:when test="$affinity = 'INTEGER'">
        <xsl:copy>
          <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN><T__IDENT type="TOKEN">trunc(CAST(</T__IDENT>
          <xsl:apply-templates select="expression"/>
          <T__AS type="TOKEN"> AS NUMERIC)) AS BIGINT)</T__AS>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy>
          <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN>
          <xsl:apply-templates select="expression"/>
          <T__AS type="TOKEN">
            <xsl:choose>
              <xsl:when test="$affinity = 'TEXT'"> AS TEXT)</xsl:when>
              <xsl:when test="$affinity = 'REAL'"> AS DOUBLE PRECISION)</xsl:when>
              <xsl:otherwise> AS NUMERIC)</xsl:otherwise>
            </xsl:choose>
          </T__AS>
        </xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The text SQLite stores in a column of TEXT affinity for a number
       literal it reads as a REAL (one with a "." or an exponent, or an
       integer beyond 64 bits): printf's %!.15g of the double, 15
       significant digits, ".0" where no fraction is left, an exponent of
       two digits at least below 1e-4 and from 1e15 (12345678901234567890
       is 1.23456789012346e+19, 1.50 is 1.5, 1e2 100.0, 1e999 Inf).
       Computed from the literal's digits: a double holds 15 of them
       exactly, and its rounding at the 15th is that of the digits where
       the two after it are not near a half. "" where the literal is an
       integer SQLite keeps as written (no leading zeros), or where the
       text cannot be told so (near a half, or near the double's limits):
       the literal then stays as it is. -->
  <xsl:template name="sqlite-real-text">
    <xsl:param name="literal"/>
    <xsl:variable name="l" select="translate(normalize-space($literal), 'E', 'e')"/>
    <xsl:variable name="mant">
      <xsl:choose>
        <xsl:when test="contains($l, 'e')"><xsl:value-of select="substring-before($l, 'e')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$l"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="expText" select="translate(substring-after($l, 'e'), '+', '')"/>
    <xsl:variable name="ip">
      <xsl:choose>
        <xsl:when test="contains($mant, '.')"><xsl:value-of select="substring-before($mant, '.')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$mant"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="fp" select="substring-after($mant, '.')"/>
    <xsl:variable name="digits" select="concat($ip, $fp)"/>
    <xsl:variable name="integer" select="not(contains($l, '.')) and not(contains($l, 'e'))"/>
    <xsl:variable name="lead" select="string-length(substring-before(translate($digits, '123456789', '#########'), '#'))"/>
    <xsl:variable name="sigAll" select="substring($digits, $lead + 1)"/>
    <xsl:variable name="intDigits" select="substring($ip, string-length(substring-before(translate($ip, '123456789', '#########'), '#')) + 1)"/>
    <xsl:choose>
      <!-- Not a number of digits the template reads. -->
      <xsl:when test="$digits = '' or translate($digits, '0123456789', '') != '' or translate($expText, '-0123456789', '') != ''
                      or (contains($l, 'e') and translate($expText, '-', '') = '') or string-length($expText) &gt; 6"/>
      <!-- An integer of 64 bits: SQLite's text is its digits. -->
      <xsl:when test="$integer and (string-length($intDigits) &lt; 19 or not(contains(translate($ip, '123456789', '#########'), '#'))
                      or string-length($intDigits) = 19 and (number(substring($intDigits, 1, 10)) &lt; 9223372036
                         or number(substring($intDigits, 1, 10)) = 9223372036 and number(substring($intDigits, 11)) &lt;= 854775807))"/>
      <xsl:when test="not(contains(translate($digits, '123456789', '#########'), '#'))">0.0</xsl:when>
      <xsl:otherwise>
        <xsl:variable name="expNum">
          <xsl:choose>
            <xsl:when test="$expText = ''">0</xsl:when>
            <xsl:otherwise><xsl:value-of select="number($expText)"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="x" select="string-length($ip) + number($expNum) - $lead - 1"/>
        <!-- Trailing zeros off. -->
        <xsl:variable name="sigT">
          <xsl:call-template name="sqlite-real-trimmed"><xsl:with-param name="s" select="$sigAll"/></xsl:call-template>
        </xsl:variable>
        <xsl:variable name="near" select="number(concat(substring($sigT, 16, 3), substring('000', 1, 3 - string-length(substring($sigT, 16, 3)))))"/>
        <xsl:variable name="width" select="22.2 * (number(substring($sigT, 1, 1)) + 1) + 2"/>
        <xsl:variable name="up" select="string-length($sigT) &gt; 15 and number(substring($sigT, 16, 1)) &gt;= 5"/>
        <xsl:variable name="raised">
          <xsl:call-template name="sqlite-real-raised"><xsl:with-param name="s" select="substring($sigT, 1, 15)"/></xsl:call-template>
        </xsl:variable>
        <xsl:variable name="rounded">
          <xsl:choose>
            <xsl:when test="string-length($sigT) &lt;= 15"><xsl:value-of select="$sigT"/></xsl:when>
            <xsl:when test="$up"><xsl:value-of select="$raised"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="substring($sigT, 1, 15)"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="e" select="$x + number($up and string-length($raised) &gt; 15)"/>
        <xsl:variable name="s">
          <xsl:call-template name="sqlite-real-trimmed">
            <xsl:with-param name="s" select="$rounded"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="string-length($sigT) &gt; 15 and $near - 500 &lt;= $width and 500 - $near &lt;= $width"/>
          <xsl:when test="$e &gt; 308">Inf</xsl:when>
          <xsl:when test="$e &gt;= 308 or $e &lt; -300"/>
          <xsl:when test="$e &lt; -4 or $e &gt;= 15">
            <xsl:variable name="rest" select="substring($s, 2)"/>
            <xsl:variable name="abs" select="translate(string($e), '-', '')"/>
            <xsl:value-of select="concat(substring($s, 1, 1), '.', $rest, substring('0', 1, number($rest = '')), 'e',
                                         substring('+-', 1 + number($e &lt; 0), 1), substring('0', 1, number(string-length($abs) &lt; 2)), $abs)"/>
          </xsl:when>
          <xsl:when test="$e &gt;= 0">
            <xsl:variable name="padded" select="concat($s, substring('000000000000000', 1, $e + 1 - string-length($s)))"/>
            <xsl:variable name="frac" select="substring($padded, $e + 2)"/>
            <xsl:value-of select="concat(substring($padded, 1, $e + 1), '.', $frac, substring('0', 1, number($frac = '')))"/>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="concat('0.', substring('0000', 1, -$e - 1), $s)"/></xsl:otherwise>
        </xsl:choose>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The digits $s with one added at the last (9 becomes 0 and carries),
       one digit longer where all are 9. -->
  <xsl:template name="sqlite-real-raised">
    <xsl:param name="s"/>
    <xsl:variable name="last" select="substring($s, string-length($s))"/>
    <xsl:choose>
      <xsl:when test="$s = ''">1</xsl:when>
      <xsl:when test="$last = '9'">
        <xsl:call-template name="sqlite-real-raised"><xsl:with-param name="s" select="substring($s, 1, string-length($s) - 1)"/></xsl:call-template>
        <xsl:text>0</xsl:text>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="concat(substring($s, 1, string-length($s) - 1), substring('123456789', number($last) + 1, 1))"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="sqlite-real-trimmed">
    <xsl:param name="s"/>
    <xsl:choose>
      <xsl:when test="substring($s, string-length($s)) = '0' and string-length($s) &gt; 1">
        <xsl:call-template name="sqlite-real-trimmed"><xsl:with-param name="s" select="substring($s, 1, string-length($s) - 1)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$s"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- TRUE or FALSE inserted into a column that the script's table gives a
       type other than BOOLEAN (or a bit string) is the number 1 or 0, which
       SQLite stores there (the text 1 in a text column), where PostgreSQL
       would refuse a boolean or keep the text true: it is written as the
       string '1' or '0', which PostgreSQL reads into a number or a text
       column alike. -->
  <xsl:template match="insert_row/expression_list/expression[boolean_literal and not(*[not(self::boolean_literal or self::T__SPACE)])]">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="table"><xsl:call-template name="whole-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
    <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <xsl:variable name="columnsOfName" select="key('whole-table-columns', string($table))"/>
    <xsl:variable name="twice" select="generate-id($columnsOfName[1]/..) != generate-id($columnsOfName[last()]/..)"/>
    <xsl:variable name="create" select="($columnsOfName[$twice]/../../..)[number((.//*[@line])[1]/@line) &lt;= number(($insert//*[@line])[1]/@line)][last()]"/>
    <xsl:variable name="column" select="$columnsOfName[not($insert/insert_columns/ident_list)][not($create)][$position]
                                        | $create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                        | key('whole-table-column', concat($table, '.', translate(string($listed/*/@name), $upper, $lower)))[$listed]
                                          [not($create) or generate-id(ancestor::create_table_statement) = generate-id($create)]"/>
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

  <xsl:template name="target-type">
    <xsl:param name="type"/>
    <xsl:variable name="words" select="translate(normalize-space(concat($type/type_words, ' ', $type/type_tail)), $lower, $upper)"/>
    <xsl:variable name="params" select="translate(normalize-space($type/type_parameters), ' ', '')"/>
    <xsl:choose>
      <xsl:when test="$words = 'DATE'">DATE</xsl:when>
      <xsl:when test="$words = 'DATETIME' or $words = 'TIMESTAMP'">TIMESTAMP</xsl:when>
      <xsl:when test="$words = 'TIME'"><xsl:value-of select="concat('TIME', $params)"/></xsl:when>
      <xsl:when test="$words = 'BOOLEAN' or $words = 'BOOL'">BOOLEAN</xsl:when>
      <xsl:when test="$words = 'SMALLINT' or $words = 'TINYINT'">SMALLINT</xsl:when>
      <xsl:when test="contains($words, 'INT')">BIGINT</xsl:when>
      <xsl:when test="(contains($words, 'VARCHAR') or contains($words, 'VARYING')) and $params != ''"><xsl:value-of select="concat('VARCHAR', $params)"/></xsl:when>
      <xsl:when test="($words = 'CHAR' or $words = 'CHARACTER' or $words = 'NCHAR') and $params != ''"><xsl:value-of select="concat('VARCHAR', $params)"/></xsl:when>
      <xsl:when test="contains($words, 'CHAR') or contains($words, 'CLOB') or contains($words, 'TEXT')">TEXT</xsl:when>
      <xsl:when test="contains($words, 'BLOB') or $words = ''">BYTEA</xsl:when>
      <xsl:when test="contains($words, 'REAL') or contains($words, 'FLOA') or contains($words, 'DOUB')">DOUBLE PRECISION</xsl:when>
      <xsl:otherwise><xsl:value-of select="concat('NUMERIC', $params)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="column_definition/data_type">
    <data_type><T__IDENT type="TOKEN"><xsl:call-template name="target-type"><xsl:with-param name="type" select="."/></xsl:call-template></T__IDENT></data_type>
  </xsl:template>

  <!-- A column's collation. SQLite's BINARY, a text column's own unless it
       declares another, compares bytes, as PostgreSQL's default collations
       do for equality: it goes, and the column takes its database's (whose
       order may differ). NOCASE (ASCII letters of either case alike), RTRIM
       (trailing blanks aside) and a collation of the source's own have no
       collation of PostgreSQL's: on a text column each goes with a warning
       naming the column, and a key over the column (its PRIMARY KEY or
       UNIQUE, the table's, or a unique index of the script), which would
       take values the source holds the same, needs manual work; on a column
       of another type it goes. -->
  <xsl:template name="weak-collation">
    <xsl:param name="clause"/>
    <xsl:variable name="n" select="translate(string(($clause/identifier[last()]/*/@name | $clause/string_literal/T__STRING/@value)[last()]), $lower, $upper)"/>
    <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$clause/ancestor::column_definition[1]/data_type"/></xsl:call-template></xsl:variable>
    <xsl:if test="$n != 'BINARY' and (starts-with($type, 'VARCHAR') or $type = 'TEXT')">1</xsl:if>
  </xsl:template>
  <!-- Whether a column of a weak collation is a key's, or one of a key's. -->
  <xsl:template name="weakly-keyed">
    <xsl:param name="column"/>
    <xsl:variable name="clause" select="($column/column_constraints//collate_clause[not(ancestor::check_clause)])[last()]"/>
    <xsl:variable name="weak"><xsl:if test="$clause"><xsl:call-template name="weak-collation"><xsl:with-param name="clause" select="$clause"/></xsl:call-template></xsl:if></xsl:variable>
    <xsl:variable name="name" select="string($column/identifier/*/@name)"/>
    <xsl:if test="$weak = '1' and ($column/column_constraints//*[self::column_unique or self::column_primary_key]
          | $column/parent::table_definition_list/table_definition/table_constraint/*[self::unique_key or self::primary_key]
              /index_column_list//index_column[count(.//identifier) = 1][.//identifier/*/@name = $name])">1</xsl:if>
  </xsl:template>
  <!-- A unique index over such a column, made by its own statement, is
       marked there: the statement may stand in another batch of a long
       script than its table, whose CREATE TABLE travels to every batch
       that names it (table-column). A key of the index's own collation is
       the next template's. -->
  <xsl:template match="create_index_statement[create_index_clause/T__UNIQUE]/index_column_list">
    <xsl:variable name="table" select="string(../name/identifier[last()]/*/@name)"/>
    <xsl:variable name="keyed">
      <xsl:for-each select=".//index_column[count(.//identifier) = 1][not(.//index_collate)]">
        <xsl:variable name="name" select="string(.//identifier/*/@name)"/>
        <xsl:variable name="clause" select="(key('table-column', concat(string-length($table), ':', $table, '.', $name))[1]
                                             /column_constraints//collate_clause[not(ancestor::check_clause)])[last()]"/>
        <xsl:if test="$clause">
          <xsl:variable name="weak"><xsl:call-template name="weak-collation"><xsl:with-param name="clause" select="$clause"/></xsl:call-template></xsl:variable>
          <xsl:if test="$weak = '1'">
            <xsl:value-of select="concat(', &quot;', $name, '&quot; (', translate(string($clause/identifier[last()]/*/@name), $lower, $upper), ')')"/>
          </xsl:if>
        </xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
    <xsl:if test="$keyed != ''">
      <key_needs_work line="{number((.//*[@line])[1]/@line) + 1}"
                      object="{concat('a key over the column', substring('s', 1, number(contains(substring($keyed, 3), ', '))), ' ', substring($keyed, 3),
                                      ', whose collation PostgreSQL has not, compares its values byte by byte there: values that NOCASE holds the same by the case of ASCII letters alone, or RTRIM by trailing blanks alone, are no longer held so')}"/>
    </xsl:if>
  </xsl:template>
  <xsl:template match="column_constraints/collate_clause[not(ancestor::check_clause)][ancestor::column_definition]">
    <xsl:variable name="column" select="ancestor::column_definition[1]"/>
    <xsl:variable name="source" select="string((identifier[last()]/*/@name | string_literal/T__STRING/@value)[last()])"/>
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="weak"><xsl:call-template name="weak-collation"><xsl:with-param name="clause" select="."/></xsl:call-template></xsl:variable>
    <xsl:if test="$weak = '1'">
      <collation_dropped line="{$line}" object="{string($column/identifier/*/@name)}" collation="{$source}"/>
      <!-- One mark for the statement, on its first such column, naming
           every column whose key is weakened. -->
      <xsl:variable name="keyed">
        <xsl:for-each select="$column/parent::table_definition_list/column_definition | $column[not(parent::table_definition_list)]">
          <xsl:variable name="is"><xsl:call-template name="weakly-keyed"><xsl:with-param name="column" select="."/></xsl:call-template></xsl:variable>
          <xsl:if test="$is = '1'">
            <xsl:value-of select="concat(', &quot;', identifier/*/@name, '&quot; (', translate(string((column_constraints//collate_clause[not(ancestor::check_clause)])[last()]/identifier[last()]/*/@name), $lower, $upper), ')')"/>
          </xsl:if>
        </xsl:for-each>
      </xsl:variable>
      <xsl:variable name="first">
        <xsl:for-each select="($column/parent::table_definition_list/column_definition | $column[not(parent::table_definition_list)])">
          <xsl:variable name="is"><xsl:call-template name="weakly-keyed"><xsl:with-param name="column" select="."/></xsl:call-template></xsl:variable>
          <xsl:if test="$is = '1'"><xsl:value-of select="concat(generate-id(.), ' ')"/></xsl:if>
        </xsl:for-each>
      </xsl:variable>
      <xsl:if test="substring-before($first, ' ') = generate-id($column)">
        <key_needs_work line="{$line}"
                        object="{concat('a key over the column', substring('s', 1, number(contains(substring($keyed, 3), ', '))), ' ', substring($keyed, 3),
                                        ', whose collation PostgreSQL has not, compares its values byte by byte there: values that NOCASE holds the same by the case of ASCII letters alone, or RTRIM by trailing blanks alone, are no longer held so')}"/>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <!-- A column that names no type (g (k, v), a PRIMARY KEY) keeps each
       value as given, of whatever kind, which no type of PostgreSQL does: it
       takes the type of SQLite's affinity for it, BLOB, the one that keeps
       every value's bytes (a number or a text as the bytes of its text),
       and a warning on its column. -->
  <xsl:template match="column_definition[not(data_type)]/identifier">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
    <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
    <data_type><T__IDENT type="TOKEN">BYTEA</T__IDENT></data_type>
    <typeless_column line="{number((.//*[@line])[1]/@line) + 1}">
      <T__SPACE type="TOKEN"> /* no type in the source: its values arrive as bytes */</T__SPACE>
    </typeless_column>
  </xsl:template>

  <!-- The DDL script of a SQLite table writes its row id as an identity
       GENERATED ALWAYS, which would refuse the loaded rows' values; its
       start, where the source's numbering stands, stays. -->
  <xsl:template match="identity_clause">
    <identity_clause>
      <T__GENERATED type="TOKEN">GENERATED BY DEFAULT AS IDENTITY</T__GENERATED>
      <xsl:if test="sequence_options/*">
        <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <xsl:apply-templates select="sequence_options"/>
      </xsl:if>
    </identity_clause>
  </xsl:template>

  <xsl:template match="auto_increment">
    <identity_clause><T__GENERATED type="TOKEN">GENERATED BY DEFAULT AS IDENTITY</T__GENERATED></identity_clause>
  </xsl:template>

  <!-- A number inserted into a column of the script that becomes BOOLEAN
       (SQLite keeps its truth values as 0 and 1): 0 is false, any other
       number true. The column is the one at the value's place in the
       INSERT's column list, or without a list in its table's CREATE
       TABLE. -->
  <xsl:template match="insert_row/expression_list/expression[number_literal]">
    <!-- The row's BOOLEAN places ("|3|7|"), which its expression_list
         finds once for all its values. -->
    <xsl:param name="booleans" select="'unknown'"/>
    <xsl:call-template name="number-at-its-place">
      <xsl:with-param name="booleans" select="$booleans"/>
      <xsl:with-param name="number" select="number(number_literal)"/>
    </xsl:call-template>
  </xsl:template>
  <!-- A number behind one or more signs, as sqlite3's .dump writes one
       (-1), or a script - -1: minuses, one number and nothing else (its
       truth is that of the number, whatever the signs). -->
  <xsl:template match="insert_row/expression_list/expression[T__MINUS and count(.//number_literal) = 1
                       and not(.//*[not(self::expression or self::T__MINUS or self::T__SPACE or self::number_literal or self::T__NUMBER)])]">
    <xsl:param name="booleans" select="'unknown'"/>
    <xsl:call-template name="number-at-its-place">
      <xsl:with-param name="booleans" select="$booleans"/>
      <xsl:with-param name="number" select="number(.//number_literal)"/>
    </xsl:call-template>
  </xsl:template>
  <!-- The current value, a number whose size is $number: a truth value
       where its place is a BOOLEAN column ($booleans as above, or
       "unknown" where the value finds its column itself). -->
  <xsl:template name="number-at-its-place">
    <xsl:param name="booleans"/>
    <xsl:param name="number"/>
    <xsl:variable name="boolean">
      <xsl:choose>
        <xsl:when test="$booleans != 'unknown'">
          <xsl:if test="contains($booleans, concat('|', count(preceding-sibling::expression) + 1, '|'))">BOOLEAN</xsl:if>
        </xsl:when>
        <xsl:otherwise>
          <xsl:variable name="insert" select="ancestor::insert_statement"/>
          <xsl:variable name="table"><xsl:call-template name="whole-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
          <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
          <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
          <xsl:variable name="columnsOfName" select="key('whole-table-columns', string($table))"/>
          <xsl:variable name="twice" select="generate-id($columnsOfName[1]/..) != generate-id($columnsOfName[last()]/..)"/>
          <xsl:variable name="create" select="($columnsOfName[$twice]/../../..)[number((.//*[@line])[1]/@line) &lt;= number(($insert//*[@line])[1]/@line)][last()]"/>
          <xsl:variable name="column" select="$columnsOfName[not($insert/insert_columns/ident_list)][not($create)][$position]
                                              | $create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                              | key('whole-table-column', concat($table, '.', translate(string($listed/*/@name), $upper, $lower)))[$listed]
                                                [not($create) or generate-id(ancestor::create_table_statement) = generate-id($create)]"/>
          <xsl:if test="$column"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:if>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="text">
      <xsl:if test="($booleans != 'unknown' and contains($booleans, concat('|t', count(preceding-sibling::expression) + 1, '|')))
                    or ($booleans = 'unknown' and ($boolean = 'TEXT' or starts-with($boolean, 'VARCHAR')))">
        <xsl:call-template name="sqlite-real-text"><xsl:with-param name="literal" select="string(.//number_literal)"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($text) != ''">
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <T__STRING type="TOKEN" value="{concat(substring('-', 1, number(count(.//T__MINUS) mod 2 = 1 and $text != '0.0')), $text)}"/>
        </xsl:copy>
      </xsl:when>
      <xsl:when test="$boolean = 'BOOLEAN' and $number = 0"><boolean_literal><T__FALSE type="TOKEN">false</T__FALSE></boolean_literal></xsl:when>
      <xsl:when test="$boolean = 'BOOLEAN'"><boolean_literal><T__TRUE type="TOKEN">true</T__TRUE></boolean_literal></xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The places of an INSERT row whose columns become BOOLEAN, found once
       a row: the column of a place is the one at that place in the
       INSERT's column list, or without a list in its table's CREATE TABLE
       (as for one value above), the last one before the INSERT where the
       script creates the table more than once; a type is BOOLEAN where
       its words are BOOLEAN or BOOL. -->
  <xsl:template match="insert_row/expression_list">
    <xsl:variable name="insert" select="ancestor::insert_statement"/>
    <xsl:variable name="table"><xsl:call-template name="whole-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="columnsOfName" select="key('whole-table-columns', string($table))"/>
    <xsl:variable name="twice" select="generate-id($columnsOfName[1]/..) != generate-id($columnsOfName[last()]/..)"/>
    <xsl:variable name="create" select="($columnsOfName[$twice]/../../..)[number((.//*[@line])[1]/@line) &lt;= number(($insert//*[@line])[1]/@line)][last()]"/>
    <!-- The row's columns, by place. -->
    <xsl:variable name="columns" select="$columnsOfName[not($insert/insert_columns/ident_list)][not($create)]
                                         | $create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition"/>
    <xsl:variable name="booleans">
      <xsl:text>|</xsl:text>
      <xsl:choose>
        <xsl:when test="$insert/insert_columns/ident_list">
          <xsl:for-each select="$insert/insert_columns/ident_list/identifier">
            <xsl:variable name="type" select="key('whole-table-column', concat($table, '.', translate(string(*/@name), $upper, $lower)))
                                              [not($create) or generate-id(ancestor::create_table_statement) = generate-id($create)][1]/data_type"/>
            <xsl:variable name="words" select="translate(normalize-space(concat($type/type_words, ' ', $type/type_tail)), $lower, $upper)"/>
            <xsl:if test="$type and ($words = 'BOOLEAN' or $words = 'BOOL')"><xsl:value-of select="concat(position(), '|')"/></xsl:if>
            <xsl:if test="$type and not(contains($words, 'INT')) and (contains($words, 'CHAR') or contains($words, 'CLOB') or contains($words, 'TEXT'))"><xsl:value-of select="concat('t', position(), '|')"/></xsl:if>
          </xsl:for-each>
        </xsl:when>
        <xsl:otherwise>
          <xsl:for-each select="$columns">
            <xsl:variable name="words" select="translate(normalize-space(concat(data_type/type_words, ' ', data_type/type_tail)), $lower, $upper)"/>
            <xsl:if test="$words = 'BOOLEAN' or $words = 'BOOL'"><xsl:value-of select="concat(position(), '|')"/></xsl:if>
            <xsl:if test="not(contains($words, 'INT')) and (contains($words, 'CHAR') or contains($words, 'CLOB') or contains($words, 'TEXT'))"><xsl:value-of select="concat('t', position(), '|')"/></xsl:if>
          </xsl:for-each>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <!-- The places whose columns become BYTEA, found once a row as well
         ("|" where the table has no such column). -->
    <xsl:variable name="bytes">
      <xsl:choose>
        <xsl:when test="not(key('whole-table-columns', string($table))[not(data_type) or contains(translate(data_type, 'blo', 'BLO'), 'BLOB')])">|</xsl:when>
        <xsl:otherwise>
          <xsl:text>|</xsl:text>
          <xsl:for-each select="$insert/insert_columns/ident_list/identifier">
            <xsl:variable name="column" select="key('whole-table-column', concat($table, '.', translate(string(*/@name), $upper, $lower)))
                                                [not($create) or generate-id(ancestor::create_table_statement) = generate-id($create)][1]"/>
            <xsl:if test="$column[not(data_type) or contains(translate(data_type, 'blo', 'BLO'), 'BLOB')]">
              <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column/data_type"/></xsl:call-template></xsl:variable>
              <xsl:if test="$type = 'BYTEA'"><xsl:value-of select="concat(position(), '|')"/></xsl:if>
            </xsl:if>
          </xsl:for-each>
          <!-- Without a column list, the places of the table's candidates
               among its columns. -->
          <xsl:for-each select="key('whole-table-columns', string($table))[not(data_type) or contains(translate(data_type, 'blo', 'BLO'), 'BLOB')][not($insert/insert_columns/ident_list)]
                                [not($create) or generate-id(../../..) = generate-id($create)]">
            <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="data_type"/></xsl:call-template></xsl:variable>
            <xsl:if test="$type = 'BYTEA'"><xsl:value-of select="concat(count(preceding-sibling::column_definition) + 1, '|')"/></xsl:if>
          </xsl:for-each>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="booleanPlaces" select="string($booleans)"/>
    <xsl:variable name="bytePlaces" select="string($bytes)"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:choose>
        <xsl:when test="$bytePlaces = '|'">
          <xsl:apply-templates><xsl:with-param name="booleans" select="$booleanPlaces"/></xsl:apply-templates>
        </xsl:when>
        <xsl:otherwise>
          <xsl:for-each select="node()">
            <xsl:choose>
              <!-- A number or a text at a BYTEA place (below). -->
              <xsl:when test="self::expression and contains($bytePlaces, concat('|', count(preceding-sibling::expression) + 1, '|'))
                              and (number_literal or literal/string_literal
                                   or T__MINUS and count(.//number_literal) = 1
                                      and not(.//*[not(self::expression or self::T__MINUS or self::T__SPACE or self::number_literal or self::T__NUMBER)]))">
                <xsl:call-template name="value-bytes"/>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."><xsl:with-param name="booleans" select="$booleanPlaces"/></xsl:apply-templates></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>

  <!-- A number or a text inserted into a column that becomes BYTEA (one
       that names no type, or a BLOB), as the row above finds its places:
       PostgreSQL reads neither as bytes (a number is of another type, a
       text is read in bytea's escape form, where a backslash starts an
       escape), so the value goes in as the UTF-8 bytes of its text, as
       SQLite gives them. -->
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

  <!-- The rows of a dump arrive with their keys, which an identity does
       not count, and a script may leave the key out of later rows (or give
       it as NULL), which SQLite numbers after the largest key it holds:
       after each run of INSERTs that give a table's row id, its identity
       goes on after the largest key loaded (at 1 at least, where an
       identity starts, for SQLite's keys of 0 and below), before any later
       INSERT relies on it. Only the next statement is looked at (the
       blanks and comments before it passed over), so a dump's one INSERT after another into a table
       continues once, after the last. An INSERT whose rows give a key and
       then leave one to SQLite is written one row a statement, so that
       the identity goes on between them as well. -->
  <xsl:template match="script_statements">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:variable name="rowsOf" select="self::script_statement/sql_statement/insert_statement"/>
        <!-- An INSERT flagged for the names it holds has no rows here. -->
        <xsl:variable name="attached"><xsl:if test="$rowsOf"><xsl:call-template name="attached-names"/></xsl:if></xsl:variable>
        <xsl:variable name="insert" select="$rowsOf[$attached = '']"/>
        <xsl:choose>
          <!-- A statement that is no INSERT (and the text between
               statements) has no rows to look at. -->
          <xsl:when test="not($insert)"><xsl:apply-templates select="."/></xsl:when>
          <xsl:otherwise>
            <xsl:variable name="position">
              <xsl:if test="$insert"><xsl:call-template name="key-position"><xsl:with-param name="insert" select="$insert"/></xsl:call-template></xsl:if>
            </xsl:variable>
            <xsl:variable name="rows" select="$insert/insert_rows/insert_row"/>
            <xsl:variable name="firstGiven" select="$rows[not(expression_list/expression[position() = $position]
                                                    [literal/T__NULL and not(*[not(self::literal or self::T__SPACE)])])][1]"/>
            <xsl:choose>
              <xsl:when test="string($position) != '' and $firstGiven/following-sibling::insert_row[expression_list/expression[position() = $position]
                              [literal/T__NULL and not(*[not(self::literal or self::T__SPACE)])]]">
                <xsl:call-template name="rows-one-by-one"><xsl:with-param name="position" select="number($position)"/></xsl:call-template>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
            <xsl:if test="$insert">
              <xsl:call-template name="identity-continued"/>
            </xsl:if>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
    <xsl:call-template name="moved-foreign-keys">
      <xsl:with-param name="keys" select="script_statement/sql_statement/create_table_statement/table_definitions/table_definition_list
                                          /*[self::column_definition or self::table_definition]/*[self::column_constraints or self::table_constraint]
                                          /*[self::column_constraint or self::foreign_key]"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template match="SQL/sql_statement[create_table_statement]">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
    <xsl:call-template name="moved-foreign-keys">
      <xsl:with-param name="keys" select="create_table_statement/table_definitions/table_definition_list
                                          /*[self::column_definition or self::table_definition]/*[self::column_constraints or self::table_constraint]
                                          /*[self::column_constraint or self::foreign_key]"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Foreign keys leave their CREATE TABLE for ALTER TABLE statements
       after the script's statements: SQLite lets a table refer to one the
       script creates later (two tables may refer to each other), and its
       .dump loads the rows with the keys unchecked, in the order of their
       row ids, so a row may refer to one that comes after it; PostgreSQL
       refers only to tables that stand and checks each row as it comes.
       A key declared on its column (REFERENCES after the column's type)
       becomes a FOREIGN KEY of that column; its name, if given, goes with
       it. A name that an earlier foreign key of the same table took gets
       the table's name in front (SQLite does not check them). -->
  <xsl:template match="column_constraints[column_constraint]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:variable name="next" select="following-sibling::*[1]"/>
        <xsl:variable name="after" select="$next[not(self::T__SPACE)] | $next[self::T__SPACE]/following-sibling::*[1]"/>
        <xsl:choose>
          <xsl:when test="self::column_constraint"/>
          <xsl:when test="self::constraint_name and $after[self::column_constraint]"/>
          <xsl:when test="self::T__SPACE and ($next[self::column_constraint] or $next[self::constraint_name]
                          and $next/following-sibling::*[1][self::column_constraint or self::T__SPACE and following-sibling::*[1][self::column_constraint]])"/>
          <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>
  <!-- The blank before a column's constraints that all leave it. -->
  <xsl:template match="column_definition/T__SPACE">
    <xsl:variable name="constraints" select="following-sibling::*[1][self::column_constraints/column_constraint]"/>
    <xsl:if test="not($constraints) or $constraints/*[not(self::T__SPACE or self::column_constraint)]
                  [not(self::constraint_name and following-sibling::*[not(self::T__SPACE)][1][self::column_constraint])]">
      <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
    </xsl:if>
  </xsl:template>
  <xsl:template match="table_definition_list[table_definition/table_constraint/foreign_key]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:choose>
          <xsl:when test="self::table_definition[table_constraint/foreign_key]"/>
          <xsl:when test="self::T__SPACE or self::T__COMMA">
            <!-- The comma and the blanks before a moved key go with it. -->
            <xsl:variable name="next" select="following-sibling::*[1]"/>
            <xsl:variable name="item" select="$next[not(self::T__SPACE or self::T__COMMA)]
                                              | $next[self::T__SPACE or self::T__COMMA]/following-sibling::*[not(self::T__SPACE or self::T__COMMA)][1]"/>
            <xsl:if test="not($item[self::table_definition/table_constraint/foreign_key])"><xsl:apply-templates select="."/></xsl:if>
          </xsl:when>
          <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>
  <xsl:template name="moved-foreign-keys">
    <xsl:param name="keys"/>
    <xsl:for-each select="$keys">
      <!-- A key of a CREATE TABLE flagged for its names goes with it. -->
      <xsl:variable name="attached"><xsl:for-each select="ancestor::script_statement | ancestor::sql_statement[parent::SQL]"><xsl:call-template name="attached-names"/></xsl:for-each></xsl:variable>
      <xsl:if test="$attached = ''">
      <xsl:variable name="table" select="ancestor::create_table_statement/create_table_clause/name"/>
      <xsl:variable name="tableName" select="string($table/identifier[last()]/*/@name)"/>
      <xsl:variable name="named" select="self::foreign_key/../identifier
                                         | self::column_constraint/preceding-sibling::*[not(self::T__SPACE)][1]/self::constraint_name/identifier"/>
      <T__SPACE type="TOKEN"><xsl:text>&#10;</xsl:text></T__SPACE>
      <alter_table_statement>
        <T__ALTER type="TOKEN">ALTER</T__ALTER><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <T__TABLE type="TOKEN">TABLE</T__TABLE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <table_name_only><xsl:apply-templates select="$table"/></table_name_only>
        <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__ADD type="TOKEN">ADD</T__ADD><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <table_constraint>
          <xsl:if test="$named">
            <T__CONSTRAINT type="TOKEN">CONSTRAINT</T__CONSTRAINT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
            <xsl:variable name="own" select="string($named/*/@name)"/>
            <xsl:variable name="prefix" select="concat(string-length($tableName), ':', $tableName, '.')"/>
            <xsl:variable name="same" select="key('foreign-key-name', concat($prefix, $own))"/>
            <xsl:variable name="kept" select="not(key('altered-foreign-key-name', concat($prefix, $own)) or key('constraint-name', concat($prefix, $own)))"/>
            <!-- The how manieth made name of this name on the table: the
                 first key of the name keeps it, unless an ALTER TABLE of
                 the script gives it or another constraint of the table has
                 it; the next is the table's name and the key's, those after
                 that end in _2, _3, .... -->
            <xsl:variable name="earlier">
              <xsl:for-each select="$same"><xsl:if test="generate-id(.) = generate-id($named)"><xsl:value-of select="position() - 1"/></xsl:if></xsl:for-each>
            </xsl:variable>
            <xsl:variable name="ordinal" select="$earlier + 1 - number($kept)"/>
            <xsl:variable name="made" select="concat($tableName, '_', $own, substring(concat('_', $ordinal), 1, number($ordinal &gt; 1) * 99))"/>
            <xsl:variable name="name">
              <xsl:choose>
                <xsl:when test="$ordinal = 0"><xsl:value-of select="$own"/></xsl:when>
                <!-- A made name that a key of the table holds as its own,
                     or that another name of the table repeated makes (its
                     x_2 and a third x), ends in a hash of the key's names. -->
                <xsl:when test="key('foreign-key-name', concat($prefix, $made)) or key('altered-foreign-key-name', concat($prefix, $made))
                                or key('constraint-name', concat($prefix, $made))
                                or key('made-foreign-key-name', concat($prefix, $made))[string(*/@name) != $own]
                                   [generate-id(key('foreign-key-name', concat($prefix, */@name))[1]) != generate-id(.)
                                    or key('altered-foreign-key-name', concat($prefix, */@name)) or key('constraint-name', concat($prefix, */@name))]">
                  <xsl:call-template name="pg-hashed-name">
                    <xsl:with-param name="name" select="$made"/>
                    <xsl:with-param name="hashed" select="concat($made, '#', $own)"/>
                  </xsl:call-template>
                </xsl:when>
                <xsl:otherwise><xsl:value-of select="$made"/></xsl:otherwise>
              </xsl:choose>
            </xsl:variable>
            <!-- PostgreSQL keeps the first 63 bytes of a name, so two long
                 names that begin alike would become one: a longer one keeps
                 its first 54 bytes (at a character) and 8 hexadecimal
                 digits of its MD5. -->
            <xsl:variable name="bytes"><xsl:call-template name="utf8-length"><xsl:with-param name="text" select="$name"/></xsl:call-template></xsl:variable>
            <xsl:choose>
              <xsl:when test="$ordinal = 0 and number($bytes) &lt;= 63"><xsl:apply-templates select="$named"/></xsl:when>
              <xsl:when test="number($bytes) &lt;= 63"><identifier><T__IDENT type="TOKEN" name="{$name}"/></identifier></xsl:when>
              <xsl:otherwise>
                <xsl:variable name="cut">
                  <xsl:call-template name="pg-hashed-name">
                    <xsl:with-param name="name" select="$name"/>
                    <xsl:with-param name="hashed" select="$name"/>
                  </xsl:call-template>
                </xsl:variable>
                <identifier><T__IDENT type="TOKEN" name="{$cut}"/></identifier>
              </xsl:otherwise>
            </xsl:choose>
            <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          </xsl:if>
          <xsl:choose>
            <xsl:when test="self::foreign_key"><xsl:apply-templates select="."/></xsl:when>
            <xsl:otherwise>
              <foreign_key>
                <T__FOREIGN type="TOKEN">FOREIGN</T__FOREIGN><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <T__KEY type="TOKEN">KEY</T__KEY><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
                <ident_list><xsl:apply-templates select="ancestor::column_definition[1]/identifier"/></ident_list>
                <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
                <xsl:apply-templates select="references_clause"/>
              </foreign_key>
            </xsl:otherwise>
          </xsl:choose>
        </table_constraint>
      </alter_table_statement>
      <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
          </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- $name cut to its first 54 bytes in UTF-8 (at a character) and
       followed by "_" and 8 hexadecimal digits of the MD5 of $hashed: 63
       bytes at most, PostgreSQL's longest name. -->
  <xsl:template name="pg-hashed-name">
    <xsl:param name="name"/>
    <xsl:param name="hashed"/>
    <xsl:call-template name="utf8-cut">
      <xsl:with-param name="text" select="$name"/>
      <xsl:with-param name="count" select="54"/>
      <xsl:with-param name="bytes" select="54"/>
    </xsl:call-template>
    <xsl:value-of select="concat('_', substring(crypto:md5($hashed), 1, 8))"/>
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

  <!-- The place of the row id's value in the rows of the INSERT $insert,
       empty where its rows do not give the row id. -->
  <xsl:template name="key-position">
    <xsl:param name="insert"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:for-each select="key('row-id-candidates', concat('k:', $table))">
      <xsl:variable name="rowId"><xsl:call-template name="row-id"/></xsl:variable>
      <xsl:if test="column_constraints//auto_increment or column_constraints//identity_clause or $rowId = 'yes'">
        <xsl:variable name="column" select="translate(string(identifier/*/@name), $upper, $lower)"/>
        <xsl:choose>
          <xsl:when test="$insert/insert_columns/ident_list">
            <xsl:for-each select="$insert/insert_columns/ident_list/identifier[translate(string(*/@name), $upper, $lower) = $column][1]">
              <xsl:value-of select="count(preceding-sibling::identifier) + 1"/>
            </xsl:for-each>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="count(preceding-sibling::column_definition) + 1"/></xsl:otherwise>
        </xsl:choose>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- The current INSERT statement, one statement for each of its rows,
       the identity going on after a row that gives the key when the next
       leaves it to the target. -->
  <xsl:template name="rows-one-by-one">
    <xsl:param name="position"/>
    <xsl:variable name="statement" select="."/>
    <xsl:variable name="insert" select="sql_statement/insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:for-each select="$insert/insert_rows/insert_row">
      <xsl:variable name="row" select="."/>
      <script_statement>
        <xsl:if test="position() &gt; 1"><T__SPACE type="TOKEN"><xsl:text>&#10;</xsl:text></T__SPACE></xsl:if>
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
      <xsl:if test="not($row/expression_list/expression[$position][literal/T__NULL and not(*[not(self::literal or self::T__SPACE)])])
                    and $row/following-sibling::insert_row[1]/expression_list/expression[$position]
                        [literal/T__NULL and not(*[not(self::literal or self::T__SPACE)])]">
        <xsl:for-each select="key('table-columns', $table)[position() = $position and not($insert/insert_columns/ident_list)]
                              | key('table-column', concat(string-length($table), ':', $table, '.',
                                                           $insert/insert_columns/ident_list/identifier[$position]/*/@name))">
          <xsl:call-template name="setval"/>
        </xsl:for-each>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- A NULL at the row id's place: SQLite numbers the row, and so does
       the identity given DEFAULT (PostgreSQL refuses a NULL key). -->
  <xsl:template match="insert_row/expression_list/expression[literal/T__NULL and not(*[not(self::literal or self::T__SPACE)])]">
    <xsl:variable name="position"><xsl:call-template name="key-position"><xsl:with-param name="insert" select="ancestor::insert_statement"/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <xsl:when test="string($position) != '' and number($position) = count(preceding-sibling::expression) + 1">
        <expression><T__DEFAULT type="TOKEN">DEFAULT</T__DEFAULT></expression>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Whether the INSERT $insert gives the row id $column (the folded
       name) of its table in one of its rows at least ("yes"). -->
  <xsl:template name="gives-key">
    <xsl:param name="insert"/>
    <xsl:param name="column"/>
    <xsl:param name="key"/>
    <xsl:variable name="position">
      <xsl:choose>
        <xsl:when test="$insert/insert_columns/ident_list">
          <xsl:for-each select="$insert/insert_columns/ident_list/identifier[translate(string(*/@name), $upper, $lower) = $column][1]">
            <xsl:value-of select="count(preceding-sibling::identifier) + 1"/>
          </xsl:for-each>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="count($key/preceding-sibling::column_definition) + 1"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="string($position) != '' and $insert/insert_rows/insert_row[not(expression_list/expression[position() = $position]
                  [literal/T__NULL and not(*[not(self::literal or self::T__SPACE)])])]">yes</xsl:if>
  </xsl:template>

  <xsl:template name="identity-continued">
    <xsl:variable name="insert" select="sql_statement/insert_statement"/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="following" select="following-sibling::script_statement[1]"/>
    <!-- A batch's last statement is followed by the next batch's first. -->
    <xsl:variable name="next" select="($following | /SQL/batch_lookups/next_statement/script_statement[not($following)])
                                      /sql_statement/insert_statement[string(name/identifier[last()]/*/@name) = $table]"/>
    <xsl:for-each select="key('row-id-candidates', concat('k:', $table))">
      <xsl:variable name="rowId"><xsl:call-template name="row-id"/></xsl:variable>
      <xsl:variable name="column" select="translate(string(identifier/*/@name), $upper, $lower)"/>
      <xsl:if test="column_constraints//auto_increment or column_constraints//identity_clause or $rowId = 'yes'">
        <xsl:variable name="given">
          <xsl:call-template name="gives-key">
            <xsl:with-param name="insert" select="$insert"/><xsl:with-param name="column" select="$column"/><xsl:with-param name="key" select="."/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:variable name="nextGiven">
          <xsl:if test="$next">
            <xsl:call-template name="gives-key">
              <xsl:with-param name="insert" select="$next"/><xsl:with-param name="column" select="$column"/><xsl:with-param name="key" select="."/>
            </xsl:call-template>
          </xsl:if>
        </xsl:variable>
        <xsl:if test="$given = 'yes' and $nextGiven != 'yes'"><xsl:call-template name="setval"/></xsl:if>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>
  <!-- The statement that moves the identity of the current column
       definition on after the largest key of its table. -->
  <xsl:template name="setval">
        <xsl:variable name="table-name" select="ancestor::create_table_statement/create_table_clause/name"/>
        <script_statement>
          <T__SPACE type="TOKEN"><xsl:text>&#10;</xsl:text></T__SPACE>
          <sql_statement>
            <identity_continued>
              <T__SELECT type="TOKEN">SELECT</T__SELECT><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <T__IDENT type="TOKEN">setval(pg_get_serial_sequence(</T__IDENT>
              <name_literal><xsl:copy-of select="$table-name"/></name_literal><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <column_literal><xsl:copy-of select="identifier/*[@name][1]"/></column_literal><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
              <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <T__IDENT type="TOKEN">GREATEST(max(</T__IDENT><xsl:copy-of select="identifier"/>
              <T__IDENT type="TOKEN">) + 1, 1), false)</T__IDENT>
              <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__FROM type="TOKEN">FROM</T__FROM><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
              <xsl:copy-of select="$table-name"/>
            </identity_continued>
          </sql_statement>
          <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
        </script_statement>
  </xsl:template>
  <xsl:template name="doubled-quotes">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '&quot;')">
        <xsl:value-of select="concat(substring-before($text, '&quot;'), '&quot;&quot;')"/>
        <xsl:call-template name="doubled-quotes"><xsl:with-param name="text" select="substring-after($text, '&quot;')"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- An INTEGER PRIMARY KEY is SQLite's row id, which it fills itself.
       SQLite takes the key of one column declared INTEGER, in the column
       or in the table's PRIMARY KEY, as its row id; not in a table WITHOUT
       ROWID. -->
  <xsl:template match="column_definition[not(column_constraints//auto_increment) and not(column_constraints//identity_clause)]
                                        [translate(normalize-space(data_type), 'integer', 'INTEGER') = 'INTEGER']">
    <xsl:copy>
      <xsl:apply-templates select="@*"/><xsl:apply-templates/>
      <xsl:variable name="rowId"><xsl:call-template name="row-id"/></xsl:variable>
      <xsl:if test="$rowId = 'yes'">
        <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <identity_clause><T__GENERATED type="TOKEN">GENERATED BY DEFAULT AS IDENTITY</T__GENERATED></identity_clause>
      </xsl:if>
    </xsl:copy>
  </xsl:template>
  <!-- "yes" where the current column_definition, declared INTEGER, is its
       table's row id. -->
  <xsl:template name="row-id">
    <xsl:variable name="column" select="string(identifier/*/@name)"/>
    <xsl:variable name="tableKey" select="../table_definition/table_constraint/primary_key[count(index_column_list//index_column) = 1]
                                          [string(index_column_list//identifier[last()]/*/@name) = $column]"/>
    <xsl:if test="(column_constraints//column_primary_key or $tableKey)
                  and not(contains(translate(normalize-space(ancestor::create_table_statement/table_options), $lower, $upper), 'ROWID'))">yes</xsl:if>
  </xsl:template>

  <!-- A column's default that calls SQLite's own date and time functions
       (date, time, datetime, julianday, strftime, unixepoch, timediff) for
       anything but the current time that the function_call rule carries
       (datetime('now', '+1 day'), strftime('%s', 'now')), which the target
       has not, is left out with a warning that names the column, as a
       database's default of that kind is: carried, it would fail its
       table. -->
  <xsl:template match="column_definition/column_constraints//default_clause">
    <xsl:variable name="other" select=".//function_call[contains(' date time datetime julianday strftime unixepoch timediff ',
        concat(' ', translate(normalize-space(function_name), $upper, $lower), ' '))
        and not((translate(normalize-space(function_name), $upper, $lower) = 'datetime' or translate(normalize-space(function_name), $upper, $lower) = 'date')
                and translate(normalize-space(expression_list[not(expression_list)]//T__STRING/@value), $upper, $lower) = 'now'
                and (count(.//T__STRING) = 1 or (count(.//T__STRING) = 2
                     and translate(normalize-space((.//T__STRING)[2]/@value), $upper, $lower) = 'localtime')))]"/>
    <xsl:choose>
      <xsl:when test="$other">
        <xsl:variable name="column" select="string(ancestor::column_definition[1]/identifier/*/@name)"/>
        <time_default_dropped line="{number((ancestor::column_definition[1]//*[@line])[1]/@line) + 1}" object="{$column}">
          <T__SPACE type="TOKEN"> /* DEFAULT left out: SQLite's own date and time functions */</T__SPACE>
        </time_default_dropped>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A negative default of a column that becomes BYTEA: its bytes, as
       those of a value inserted there; of one that becomes BOOLEAN, its
       truth. -->
  <xsl:template match="column_definition/column_constraints/default_clause/default_expression[T__MINUS]">
    <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="ancestor::column_definition/data_type"/></xsl:call-template></xsl:variable>
    <xsl:variable name="text">
      <xsl:if test="$type = 'TEXT' or starts-with($type, 'VARCHAR')">
        <xsl:call-template name="sqlite-real-text"><xsl:with-param name="literal" select="string(.//T__NUMBER)"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($text) != ''">
        <xsl:copy><xsl:apply-templates select="@*"/><T__STRING type="TOKEN" value="{concat(substring('-', 1, number(count(.//T__MINUS) mod 2 = 1 and $text != '0.0')), $text)}"/></xsl:copy>
      </xsl:when>
      <xsl:when test="$type = 'BYTEA'"><xsl:call-template name="value-bytes"/></xsl:when>
      <xsl:when test="$type = 'BOOLEAN' and number(T__NUMBER) = 0"><boolean_literal><T__FALSE type="TOKEN">false</T__FALSE></boolean_literal></xsl:when>
      <xsl:when test="$type = 'BOOLEAN'"><boolean_literal><T__TRUE type="TOKEN">true</T__TRUE></boolean_literal></xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A 0 or 1 default of a column that becomes BOOLEAN, a number or text
       one of a column that becomes BYTEA its bytes, a number of a text
       column the text SQLite stores for it (sqlite-real-text). -->
  <xsl:template match="default_clause/default_expression[default_value/number_literal or default_value/literal/string_literal]">
    <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="ancestor::column_definition/data_type"/></xsl:call-template></xsl:variable>
    <xsl:variable name="value" select="normalize-space(concat(default_value/number_literal, default_value/literal/string_literal//@value))"/>
    <xsl:variable name="text">
      <xsl:if test="($type = 'TEXT' or starts-with($type, 'VARCHAR')) and default_value/number_literal">
        <xsl:call-template name="sqlite-real-text"><xsl:with-param name="literal" select="string(default_value/number_literal)"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($text) != ''">
        <xsl:copy><xsl:apply-templates select="@*"/><T__STRING type="TOKEN" value="{$text}"/></xsl:copy>
      </xsl:when>
      <xsl:when test="$type = 'BYTEA'"><xsl:call-template name="value-bytes"/></xsl:when>
      <xsl:when test="$type = 'BOOLEAN' and number($value) = 0"><boolean_literal><T__FALSE type="TOKEN">false</T__FALSE></boolean_literal></xsl:when>
      <xsl:when test="$type = 'BOOLEAN' and $value != ''"><boolean_literal><T__TRUE type="TOKEN">true</T__TRUE></boolean_literal></xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- PRIMARY KEY ASC or DESC of a column: the order of SQLite's row id
       key, which the target's key has no word for. -->
  <xsl:template match="column_primary_key[T__ASC or T__DESC]">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates select="T__PRIMARY | T__KEY | T__SPACE[following-sibling::*[1][self::T__KEY]]"/></xsl:copy>
  </xsl:template>
  <!-- ON CONFLICT of a constraint: the target has no resolution of its own
       per constraint, so the clause goes with a warning; a row that breaks
       the constraint then fails its statement, where SQLite ignored it,
       replaced the row it met or put the default in. -->
  <xsl:template match="primary_key[key_conflict] | unique_key[key_conflict]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="node()[not(self::T__SPACE and following-sibling::*[1][self::key_conflict])]"/>
    </xsl:copy>
  </xsl:template>
  <!-- The blank before a column's dropped clause goes with it. -->
  <xsl:template match="column_constraints/T__SPACE">
    <xsl:if test="not(following-sibling::*[1][self::column_conflict])"><xsl:copy-of select="."/></xsl:if>
  </xsl:template>
  <xsl:template match="column_conflict | key_conflict">
    <clause_dropped line="{number((.//*[@line])[1]/@line) + 1}"
                    object="{concat('the clause ', normalize-space(.), ' of a constraint is dropped: the target resolves no conflict per constraint, so a row that breaks it fails its statement')}"/>
  </xsl:template>
  <!-- A number of an INSERT's row with more places than the NUMERIC(p,s)
       its column becomes keeps (a DECIMAL(10,2) holding 1.234, SQLite's
       REAL 4.995 in a DECIMAL(5,2), which sqlite3's .dump writes as
       4.99499999999999999999 and the reading of the script as its
       shortest text): PostgreSQL would round it to the scale without a
       word, where the MySQL family's note fails the statement. The
       statement is written back flagged with the value and the type, and
       waits for manual work; a number of no more places than the scale
       (1.5 or 1.50 into NUMERIC(10,2), 1.2e1 into NUMERIC(5,0)) arrives.
       The column is found as the boolean reading finds it. Below the
       templates of particular statements, above the copy. -->
  <xsl:template match="script_statement[sql_statement/insert_statement[not(T__REPLACE or insert_modifier/T__REPLACE)]/insert_rows/insert_row/expression_list/expression//number_literal[contains(., '.') or contains(., 'e') or contains(., 'E')]]
                       | SQL/sql_statement[insert_statement[not(T__REPLACE or insert_modifier/T__REPLACE)]/insert_rows/insert_row/expression_list/expression//number_literal[contains(., '.') or contains(., 'e') or contains(., 'E')]]" priority="-0.25">
    <xsl:variable name="fault">
      <xsl:for-each select=".//insert_statement/insert_rows/insert_row/expression_list/expression
                            [number_literal and not(*[not(self::number_literal or self::T__SPACE)])
                             or T__MINUS and count(.//number_literal) = 1
                                and not(.//*[not(self::expression or self::T__MINUS or self::T__SPACE or self::number_literal or self::T__NUMBER)])]">
        <xsl:variable name="literal" select="normalize-space(.//number_literal)"/>
        <xsl:variable name="insert" select="ancestor::insert_statement[1]"/>
        <xsl:variable name="table"><xsl:call-template name="whole-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
        <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
        <xsl:variable name="listed" select="$insert/insert_columns/ident_list/identifier[$position]"/>
        <xsl:variable name="columnsOfName" select="key('whole-table-columns', string($table))"/>
        <xsl:variable name="twice" select="generate-id($columnsOfName[1]/..) != generate-id($columnsOfName[last()]/..)"/>
        <xsl:variable name="create" select="($columnsOfName[$twice]/../../..)[number((.//*[@line])[1]/@line) &lt;= number(($insert//*[@line])[1]/@line)][last()]"/>
        <xsl:variable name="column" select="$columnsOfName[not($insert/insert_columns/ident_list)][not($create)][$position]
                                            | $create[not($insert/insert_columns/ident_list)]/table_definitions/table_definition_list/column_definition[$position]
                                            | key('whole-table-column', concat($table, '.', translate(string($listed/*/@name), $upper, $lower)))[$listed]
                                              [not($create) or generate-id(ancestor::create_table_statement) = generate-id($create)]"/>
        <xsl:variable name="type">
          <xsl:if test="$column[1]/data_type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:if>
        </xsl:variable>
        <!-- NUMERIC(p) keeps no places. -->
        <xsl:variable name="scale" select="concat(substring-before(substring-after($type, ','), ')'), substring('0', 1, number(not(contains($type, ',')))))"/>
        <xsl:if test="starts-with($type, 'NUMERIC(') and $scale != '' and translate($scale, '0123456789', '') = ''">
          <xsl:variable name="places"><xsl:call-template name="number-places"><xsl:with-param name="text" select="$literal"/></xsl:call-template></xsl:variable>
          <xsl:if test="number($places) &gt; number($scale)">
            <xsl:value-of select="concat('|', substring('-', 1, number(count(.//T__MINUS) mod 2 = 1)), $literal, ' with more places than its column', &quot;'&quot;, 's ', $type, ' keeps (', $scale, '), which PostgreSQL rounds without an error')"/>
          </xsl:if>
        </xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($fault) != ''">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <xsl:variable name="why" select="concat('a number ', substring-before(concat(substring($fault, 2), '|'), '|'))"/>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The places after the point a number literal's value needs (digits,
       a point, an exponent): 1.230 needs 2, 1.5e-3 needs 4, 1.25e1 needs 1,
       a zero none. -->
  <xsl:template name="number-places">
    <xsl:param name="text"/>
    <xsl:variable name="lowered" select="translate($text, 'E', 'e')"/>
    <xsl:variable name="mantissa" select="substring-before(concat($lowered, 'e'), 'e')"/>
    <xsl:variable name="exponent" select="translate(substring-after($lowered, 'e'), '+', '')"/>
    <xsl:variable name="shift">
      <xsl:choose>
        <xsl:when test="$exponent = ''">0</xsl:when>
        <xsl:when test="starts-with($exponent, '-')"><xsl:value-of select="-number(substring($exponent, 2))"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="number($exponent)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="fraction" select="substring-after($mantissa, '.')"/>
    <xsl:variable name="kept">
      <xsl:if test="translate($fraction, '0', '') != ''">
        <xsl:call-template name="sqlite-real-trimmed"><xsl:with-param name="s" select="$fraction"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="translate($mantissa, '0.', '') = '' or string(number($shift)) = 'NaN'">0</xsl:when>
      <xsl:when test="string-length($kept) - number($shift) &gt; 0"><xsl:value-of select="string-length($kept) - number($shift)"/></xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The keys of the script's tables, by table, for the row an INSERT OR
       REPLACE replaces. -->
  <xsl:key name="table-keys" match="create_table_statement/table_definitions/table_definition_list/column_definition[column_constraints/column_primary_key or column_constraints/column_unique] | create_table_statement/table_definitions/table_definition_list/table_definition/table_constraint/*[self::primary_key or self::unique_key]"
           use="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>

  <!-- INSERT OR IGNORE leaves out a row that meets a key, as ON CONFLICT DO
       NOTHING does; OR ABORT is what an INSERT does anyway; OR FAIL and OR
       ROLLBACK end the statement at the row, which the target does for the
       whole statement (with a warning). INSERT OR REPLACE and REPLACE
       replace the row that holds the key a new row meets: ON CONFLICT
       (key) DO UPDATE SET each other column to the new row's value (its
       default where the INSERT names no value), where the script's CREATE
       TABLE gives the table one key alone; else the key is not known and
       the statement needs manual work. -->
  <xsl:template match="script_statement[sql_statement/insert_statement[T__REPLACE or insert_modifier/T__REPLACE]]
                       | SQL/sql_statement[insert_statement[T__REPLACE or insert_modifier/T__REPLACE]]">
    <xsl:variable name="insert" select=".//insert_statement[1]"/>
    <xsl:variable name="keys" select="key('table-keys', string($insert/name/identifier[last()]/*/@name))"/>
    <xsl:choose>
      <xsl:when test="count($keys) = 1 and not($insert/name/identifier[2])">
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
  <xsl:template match="insert_statement[insert_modifier or T__REPLACE]">
    <xsl:variable name="word" select="translate(normalize-space(insert_modifier/*[last()]), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:if test="T__REPLACE"><T__INSERT type="TOKEN">INSERT</T__INSERT></xsl:if>
      <xsl:apply-templates select="node()[not(self::insert_modifier or self::T__REPLACE) and not(self::T__SPACE and following-sibling::*[1][self::insert_modifier])]"/>
      <xsl:choose>
        <xsl:when test="$word = 'IGNORE'"><T__ON type="TOKEN"> ON CONFLICT DO NOTHING</T__ON></xsl:when>
        <xsl:when test="$word = 'FAIL' or $word = 'ROLLBACK'">
          <clause_dropped line="{number((.//*[@line])[1]/@line) + 1}"
                          object="{concat('INSERT OR ', $word, ' becomes an INSERT: the target undoes the whole statement at a row that breaks a constraint')}"/>
        </xsl:when>
        <xsl:when test="$word = 'REPLACE' or T__REPLACE">
          <xsl:variable name="key" select="key('table-keys', string(name/identifier[last()]/*/@name))"/>
          <xsl:variable name="keyNames" select="$key/self::column_definition/identifier/*/@name | $key/index_column_list/index_column/column_ref/name/identifier[last()]/*/@name"/>
          <xsl:variable name="others" select="key('table-columns', string(name/identifier[last()]/*/@name))[not(identifier/*/@name = $keyNames)]"/>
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
        </xsl:when>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="function_call">
    <xsl:variable name="name" select="translate(normalize-space(function_name), $upper, $lower)"/>
    <xsl:variable name="argument" select="translate(normalize-space(expression_list[not(expression_list)]//T__STRING/@value), $upper, $lower)"/>
    <!-- The current time itself: 'now' alone or with 'localtime'; another
         modifier ('+1 day', 'start of month') makes another time. -->
    <xsl:variable name="now" select="$argument = 'now' and (count(.//T__STRING) = 1 or (count(.//T__STRING) = 2
                                     and translate(normalize-space((.//T__STRING)[2]/@value), $upper, $lower) = 'localtime'))"/>
    <xsl:choose>
      <xsl:when test="$name = 'ifnull'">
        <function_call><function_name><T__IDENT type="TOKEN">COALESCE</T__IDENT></function_name><xsl:apply-templates select="*[not(self::function_name)]"/></function_call>
      </xsl:when>
      <!-- sqlite3's .dump writes a text's line ends as replace(...,
           '\n', char(10)): SQLite's char() is the text of the code points
           it is given, PostgreSQL's chr() that of one. -->
      <xsl:when test="$name = 'char' and expression_list">
        <function_call>
          <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <xsl:apply-templates select="expression_list" mode="code-points"/>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </function_call>
      </xsl:when>
      <xsl:when test="$name = 'datetime' and $now">
        <datetime_value><T__CURRENT_TIMESTAMP type="TOKEN">CURRENT_TIMESTAMP</T__CURRENT_TIMESTAMP></datetime_value>
      </xsl:when>
      <xsl:when test="$name = 'date' and $now">
        <datetime_value><T__CURRENT_DATE type="TOKEN">CURRENT_DATE</T__CURRENT_DATE></datetime_value>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The arguments of char(), each its own chr() (of an integer: a
       bigint, such as SQLite's 0x41, has no chr()), joined. -->
  <xsl:template match="expression_list" mode="code-points">
    <xsl:for-each select="expression">
      <xsl:if test="position() &gt; 1"><T__CONCAT_OP type="TOKEN"> || </T__CONCAT_OP></xsl:if>
      <T__IDENT type="TOKEN">chr(CAST(</T__IDENT><xsl:apply-templates select="."/><T__IDENT type="TOKEN"> AS integer))</T__IDENT>
    </xsl:for-each>
  </xsl:template>

  <!-- A table's options are SQLite's own (WITHOUT ROWID), which PostgreSQL
       does not know. -->
  <xsl:template match="create_table_statement/table_options"/>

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
  <!-- A generated column stays one: PostgreSQL's GENERATED ALWAYS AS
       (expression) STORED, the expression through the rules of this stage.
       PostgreSQL 15 has no virtual columns: a VIRTUAL one (SQLite's
       default kind) is stored, and the converter says so. An expression
       that calls a function outside the list below, whose meaning in
       PostgreSQL is not known to be SQLite's (or that PostgreSQL would not
       take in a generated column), is kept as written and flagged. -->
  <xsl:variable name="generated-functions" select="' abs coalesce nullif lower upper length trim ltrim rtrim replace '"/>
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
    <xsl:if test="$kind != 'VIRTUAL' and $kind != 'STORED' or $unknown">
      <generated_needs_work line="{$line}" object="{$column}"/>
    </xsl:if>
  </xsl:template>

  <!-- Out of a database (no script_file), a generated column whose
       expression the rules cannot vouch for is left out of its table and
       named for manual work: written as SQLite has it, the target may
       refuse the whole table (a function it lacks) and the table's rows
       with it; its values are no data file's, the target would compute
       them. A generated column that refers to one left out goes with it.
       Out of a script it stays written as SQLite has it, flagged. -->
  <xsl:template name="generated-left-out">
    <xsl:param name="column" select="."/>
    <xsl:param name="depth" select="0"/>
    <xsl:variable name="g" select="($column//generated_column)[1]"/>
    <xsl:choose>
      <xsl:when test="/SQL/script_file or not($g)">0</xsl:when>
      <xsl:when test="$g//function_call[not(contains($generated-functions,
                        concat(' ', translate(normalize-space(function_name), $upper, $lower), ' ')))]">1</xsl:when>
      <xsl:when test="$depth &lt; 64">
        <xsl:variable name="referred">
          <xsl:for-each select="$g//column_ref[not(name/identifier[2])]">
            <xsl:variable name="named" select="translate(string(name/identifier[last()]/*/@name), $upper, $lower)"/>
            <xsl:variable name="other" select="(ancestor::create_table_statement[1]//column_definition
                                                [translate(string(identifier/*/@name), $upper, $lower) = $named]
                                                [.//generated_column])[1]"/>
            <xsl:if test="$other">
              <xsl:call-template name="generated-left-out">
                <xsl:with-param name="column" select="$other"/>
                <xsl:with-param name="depth" select="$depth + 1"/>
              </xsl:call-template>
            </xsl:if>
          </xsl:for-each>
        </xsl:variable>
        <xsl:value-of select="number(contains(string($referred), '1'))"/>
      </xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The list of a table's definitions without the generated columns left
       out, each named by a mark, and without the commas they leave: a
       comma stays between two definitions that stay. -->
  <xsl:template match="table_definition_list[not(/SQL/script_file)][column_definition//generated_column]" priority="2">
    <xsl:variable name="kept">
      <xsl:for-each select="column_definition | table_definition">
        <xsl:variable name="out"><xsl:call-template name="generated-left-out"/></xsl:variable>
        <xsl:value-of select="concat(generate-id(), ':', $out, ' ')"/>
      </xsl:for-each>
    </xsl:variable>
    <xsl:variable name="table" select="string(ancestor::create_table_statement[1]/create_table_clause/name/identifier[last()]/*/@name)"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:choose>
          <xsl:when test="(self::column_definition or self::table_definition)
                          and contains($kept, concat(generate-id(), ':1 '))">
            <generated_left_out line="{number((.//*[@line])[1]/@line) + 1}" object="{string(identifier/*/@name)}" target="{$table}"/>
          </xsl:when>
          <xsl:when test="self::T__COMMA">
            <xsl:variable name="before" select="preceding-sibling::*[self::column_definition or self::table_definition][1]"/>
            <xsl:variable name="after" select="following-sibling::*[self::column_definition or self::table_definition]"/>
            <xsl:variable name="afterKept">
              <xsl:for-each select="$after">
                <xsl:if test="contains($kept, concat(generate-id(), ':0 '))">1</xsl:if>
              </xsl:for-each>
            </xsl:variable>
            <xsl:if test="$before and contains($kept, concat(generate-id($before), ':0 ')) and string($afterKept) != ''">
              <xsl:apply-templates select="."/>
            </xsl:if>
          </xsl:when>
          <!-- The blank before a definition left out goes with it. -->
          <xsl:when test="self::T__SPACE and following-sibling::*[not(self::T__SPACE)][1]
                          [self::column_definition or self::table_definition]
                          [contains($kept, concat(generate-id(), ':1 '))]"/>
          <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <!-- SQLite's lower() and upper() change the case of ASCII letters alone
       (lower('ÜA') is 'Üa'), PostgreSQL's of every letter: in a generated
       column, whose values the target computes in SQLite's place, each is
       a translate() of the 26 letters, which gives SQLite's text. -->
  <xsl:template match="generated_column//function_call[expression_list]
                       [translate(normalize-space(function_name), 'LOWERUP', 'lowerup') = 'lower'
                        or translate(normalize-space(function_name), 'LOWERUP', 'lowerup') = 'upper']" priority="3">
    <xsl:variable name="lowering" select="translate(normalize-space(function_name), $upper, $lower) = 'lower'"/>
    <function_call>
      <function_name><T__IDENT type="TOKEN">translate</T__IDENT></function_name><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
      <xsl:apply-templates select="expression_list"/>
      <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__STRING type="TOKEN" value="{substring(concat($upper, $lower), 1 + 26 * number(not($lowering)), 26)}"/>
      <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__STRING type="TOKEN" value="{substring(concat($lower, $upper), 1 + 26 * number(not($lowering)), 26)}"/>
      <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
    </function_call>
  </xsl:template>

  <!-- PostgreSQL computes a generated column of the row's plain columns
       alone, never of another generated one, where SQLite computes them in
       turn: a reference to a generated column of the same table stands for
       that column's expression, in brackets (SQLite refuses a cycle). -->
  <xsl:template match="generated_column//column_ref[not(name/identifier[2])]" priority="3">
    <xsl:variable name="named" select="translate(string(name/identifier[last()]/*/@name), $upper, $lower)"/>
    <xsl:variable name="other" select="(ancestor::create_table_statement[1]//column_definition
                                        [translate(string(identifier/*/@name), $upper, $lower) = $named]
                                        [.//generated_column])[1]"/>
    <xsl:choose>
      <xsl:when test="$other">
        <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
        <xsl:apply-templates select="($other//generated_column)[1]/*[not(starts-with(name(), 'T__'))]"/>
        <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy>
          <xsl:apply-templates select="@*|node()"/>
        </xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A partial index keeps its rows by a predicate in SQLite's terms (its
       numbers for truth values, its comparisons of any type), which this
       stage does not vouch for in PostgreSQL: flagged. -->
  <xsl:template match="script_statement[sql_statement/create_index_statement[index_where]]
                       | SQL/sql_statement[create_index_statement[index_where]]" priority="2">
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:variable name="why" select="concat('a partial index (WHERE ', normalize-space(.//index_where/search_condition), '), whose predicate in SQLite terms is not known to select the same rows in PostgreSQL')"/>
    <statement_needs_work line="{$line}" object="{$why}">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- SQLite parses MATCH and checks every key as MATCH SIMPLE, which is
       PostgreSQL's default: the words go, so that the key takes the rows
       the source took. -->
  <xsl:template match="references_clause[key_match]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="node()[not(self::T__SPACE and following-sibling::*[normalize-space(.) != ''][1][self::key_match])]"/>
    </xsl:copy>
  </xsl:template>
  <xsl:template match="references_clause/key_match"/>


  <!-- An INSERT without its columns into a table of the script that has
       generated columns, whose dump (sqlite3's .dump) gives each row the
       other columns' values only: the INSERT names the columns it fills,
       the generated ones left out, so that every value meets its column
       and the target computes the rest. -->
  <xsl:template match="insert_statement/insert_columns[not(*)]
                       [key('table-columns', string(../name/identifier[last()]/*/@name))//generated_column]">
    <xsl:variable name="insert" select=".."/>
    <xsl:variable name="table" select="string($insert/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="columnsOfName" select="key('table-columns', $table)"/>
    <xsl:variable name="twice" select="generate-id($columnsOfName[1]/..) != generate-id($columnsOfName[last()]/..)"/>
    <xsl:variable name="create" select="($columnsOfName[$twice]/../../..)[number((.//*[@line])[1]/@line) &lt;= number(($insert//*[@line])[1]/@line)][last()]"/>
    <xsl:variable name="all" select="$columnsOfName[not($create)] | $create/table_definitions/table_definition_list/column_definition"/>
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
  <!-- An index key's collation (SQLite's c COLLATE NOCASE): PostgreSQL has
       none of SQLite's, and compares by BINARY's bytes. It goes; a unique
       key (a unique index, UNIQUE or PRIMARY KEY) over keys of another one
       would take values the source holds the same, and needs manual work:
       one mark on its first such key names them all. -->
  <xsl:template name="weak-index-key">
    <xsl:param name="collate"/>
    <xsl:if test="translate(string($collate/identifier/*/@name), $lower, $upper) != 'BINARY'
                  and ($collate/ancestor::create_index_statement[create_index_clause/T__UNIQUE] or $collate/ancestor::unique_key or $collate/ancestor::primary_key)">1</xsl:if>
  </xsl:template>
  <xsl:template match="index_collate">
    <xsl:variable name="list" select="ancestor::index_column_list[last()]"/>
    <xsl:variable name="weak">
      <xsl:for-each select="$list//index_collate">
        <xsl:variable name="is"><xsl:call-template name="weak-index-key"><xsl:with-param name="collate" select="."/></xsl:call-template></xsl:variable>
        <xsl:if test="$is = '1'"><xsl:value-of select="concat(generate-id(.), ' ')"/></xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:if test="substring-before($weak, ' ') = generate-id(.)">
      <xsl:variable name="keys">
        <xsl:for-each select="$list//index_collate">
          <xsl:variable name="is"><xsl:call-template name="weak-index-key"><xsl:with-param name="collate" select="."/></xsl:call-template></xsl:variable>
          <xsl:if test="$is = '1'">
            <xsl:value-of select="concat(', &quot;', ../*[1]/name/identifier[last()]/*/@name, '&quot; (', identifier/*/@name, ')')"/>
          </xsl:if>
        </xsl:for-each>
      </xsl:variable>
      <xsl:variable name="named" select="(ancestor::create_index_statement/create_index_clause/name/identifier[last()] | ancestor::table_constraint/identifier)[1]/*/@name"/>
      <key_needs_work line="{number((.//*[@line])[1]/@line) + 1}"
                      object="{concat(substring('the primary key', 1, 15 * number(boolean(ancestor::primary_key))), substring('the unique key', 1, 14 * number(not(ancestor::primary_key))), substring(concat(' &quot;', $named, '&quot;'), 1, (string-length($named) + 3) * number(boolean($named))),
                                      ' compares ', substring($keys, 3), ' by a collation PostgreSQL has not, which compares the values byte by byte there: values that NOCASE holds the same by the case of ASCII letters alone, or RTRIM by trailing blanks alone, are no longer held so')}"/>
    </xsl:if>
  </xsl:template>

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
