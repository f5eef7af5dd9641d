<?xml version="1.0" encoding="UTF-8"?>
<!-- SQLite table, key, index and view DDL for MySQL and MariaDB, on a tree
     whose names and literals the first stage decoded:
       - data types by SQLite's own affinity rules, so that any declared
         type finds one: a name holding INT is BIGINT (SQLite integers have
         64 bits; SMALLINT and TINYINT stay SMALLINT), CHAR, CLOB or TEXT a
         LONGTEXT (VARCHAR(n) keeps its length, and so does CHAR(n) as
         VARCHAR(n): SQLite pads no value), BLOB or no
         name LONGBLOB, REAL, FLOA or DOUB DOUBLE, the rest DECIMAL
         (DECIMAL(p,s) and NUMERIC(p,s) keep theirs, a bare one takes the
         widest scale, since SQLite keeps any number there); DATE stays
         DATE, DATETIME and TIMESTAMP become DATETIME(6), TIME keeps its
         fraction (TIME(6) when it names none), BOOLEAN TINYINT(1);
       - AUTOINCREMENT and an identity become AUTO_INCREMENT; the server
         wants such a column to be a key inside CREATE TABLE, so the
         primary key that an ALTER TABLE of the same script adds over that
         column alone moves into the column (the ALTER TABLE goes);
       - datetime('now') becomes CURRENT_TIMESTAMP and date('now')
         (CURRENT_DATE); "||" becomes CONCAT; char() of code points the
         CONCAT of each one's character;
       - a plain index over a column that becomes LONGTEXT or LONGBLOB
         indexes its first 255 characters, a primary key over one its
         first 768 (InnoDB's longest key, 3072 bytes, in utf8mb4: a
         TEXT PRIMARY KEY is common in SQLite, and MariaDB keys no whole
         text), less what the key's other columns take, shared among its
         long columns; the values stay whole;
       - a drop statement gets IF EXISTS. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:dbinfo="urn:DatabaseInfo" xmlns:exsl="http://exslt.org/common" xmlns:crypto="http://exslt.org/crypto"
    exclude-result-prefixes="dbinfo exsl crypto">
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

  <!-- A table is named by its last name part; a column by its table's name
       and its own, joined so that no two pairs give the same text. -->
  <!-- No predicate on a key's match (as in PostgreSQLToMySQL.xslt): the
       look-ups read the statements' primary keys. -->
  <xsl:key name="alter-primary-key" match="alter_table_statement"
           use="string(table_name_only/name/identifier[last()]/*/@name)"/>
  <xsl:key name="column" match="create_table_statement//column_definition"
           use="concat(string-length(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name), ':',
                       ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '.',
                       identifier/*/@name)"/>
  <xsl:key name="table-columns" match="create_table_statement/table_definitions/table_definition_list/column_definition"
           use="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>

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
  <!-- The names given to foreign keys, case folded (the MySQL family
       names one within its database), and the CREATE TABLE of each
       table. -->
  <xsl:key name="foreign-key-name" match="table_constraint/identifier | column_constraints/constraint_name/identifier"
           use="translate(self::identifier[not(ancestor::batch_lookups)]
                                          [../foreign_key or ../following-sibling::*[not(self::T__SPACE)][1]/self::column_constraint]/*/@name,
                          'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- The names a foreign key of each table would be given where its own
       is taken (the table's name, "_", the key's), case folded: two tables
       can make one (a_b's x and a's b_x). -->
  <xsl:key name="made-foreign-key-name" match="table_constraint/identifier | column_constraints/constraint_name/identifier"
           use="translate(concat(self::identifier[not(ancestor::batch_lookups)]
                                                 [../foreign_key or ../following-sibling::*[not(self::T__SPACE)][1]/self::column_constraint]
                                 /ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name, '_', */@name),
                          'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- The names of foreign keys of the script before a batch of its
       statements. -->
  <xsl:key name="earlier-foreign-key-name" match="foreign_key_name/identifier"
           use="translate(*/@name, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <!-- The names that the script's own ALTER TABLE statements give their
       foreign keys: those run before the keys moved to the end (a batch
       is given the later ALTER TABLEs of its tables too). -->
  <xsl:key name="altered-foreign-key-name" match="alter_table_statement/table_constraint[foreign_key]/identifier"
           use="translate(*/@name, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
  <xsl:key name="create-table" match="create_table_statement" use="string(create_table_clause/name/identifier[last()]/*/@name)"/>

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
       SQLite's collations (NOCASE, RTRIM, BINARY) are no names of the MySQL family's. The statement is flagged with the collation. -->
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

  <!-- DROP INDEX IF EXISTS of an index named alone: the MySQL family
       drops an index only with its table named (its server refuses the
       statement as it stands). Dropped with a note, which names it: a
       script that creates the index again after it (a dump's way) loses
       nothing by it. -->
  <xsl:template match="script_statement[sql_statement/drop_index_statement[T__IF][not(T__ON)]]
                       | SQL/sql_statement[drop_index_statement[T__IF][not(T__ON)]]">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- The session settings of the source's dump mean nothing to the
       target: each is dropped, with a note that names it. -->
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
       comment and run the rest of the line. The MySQL family reads two
       hyphens as a comment only before a blank: its client drops a line of
       two hyphens and a word where no statement has begun, but with its
       comments kept (the import's client with PRESERVE_COMMENTS set, and
       for a stored program's script) sends that line,
       which the server refuses (a minus and a negated word), so a blank
       follows the hyphens unless the text starts with one. -->
  <xsl:template match="meta_command[starts-with(., '#')]" priority="1">
    <xsl:variable name="text" select="translate(substring(., 2), '&#13;', ' ')"/>
    <T__SPACE type="TOKEN">
      <xsl:choose>
        <xsl:when test="starts-with($text, ' ') or starts-with($text, '&#9;')"><xsl:value-of select="concat('--', $text)"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="concat('-- ', $text)"/></xsl:otherwise>
      </xsl:choose>
    </T__SPACE>
  </xsl:template>
  <xsl:template match="script_statement[sql_statement/session_statement] | SQL/sql_statement[session_statement] | meta_command">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <xsl:template name="target-type">
    <xsl:param name="type"/>
    <xsl:variable name="words" select="translate(normalize-space(concat($type/type_words, ' ', $type/type_tail)), $lower, $upper)"/>
    <xsl:variable name="params" select="translate(normalize-space($type/type_parameters), ' ', '')"/>
    <xsl:choose>
      <xsl:when test="$words = 'DATE'">DATE</xsl:when>
      <xsl:when test="$words = 'DATETIME' or $words = 'TIMESTAMP'">DATETIME(6)</xsl:when>
      <xsl:when test="$words = 'TIME' and $params != ''"><xsl:value-of select="concat('TIME', $params)"/></xsl:when>
      <xsl:when test="$words = 'TIME'">TIME(6)</xsl:when>
      <xsl:when test="$words = 'BOOLEAN' or $words = 'BOOL'">TINYINT(1)</xsl:when>
      <xsl:when test="$words = 'SMALLINT' or $words = 'TINYINT'">SMALLINT</xsl:when>
      <xsl:when test="contains($words, 'INT')">BIGINT</xsl:when>
      <xsl:when test="(contains($words, 'VARCHAR') or contains($words, 'VARYING')) and $params != ''"><xsl:value-of select="concat('VARCHAR', $params)"/></xsl:when>
      <xsl:when test="($words = 'CHAR' or $words = 'CHARACTER' or $words = 'NCHAR') and $params != ''"><xsl:value-of select="concat('VARCHAR', $params)"/></xsl:when>
      <xsl:when test="contains($words, 'CHAR') or contains($words, 'CLOB') or contains($words, 'TEXT')">LONGTEXT</xsl:when>
      <xsl:when test="contains($words, 'BLOB') or $words = ''">LONGBLOB</xsl:when>
      <xsl:when test="contains($words, 'REAL') or contains($words, 'FLOA') or contains($words, 'DOUB')">DOUBLE</xsl:when>
      <xsl:when test="$params != ''"><xsl:value-of select="concat('DECIMAL', $params)"/></xsl:when>
      <xsl:otherwise>DECIMAL(65,30)</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="column_definition/data_type">
    <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="."/></xsl:call-template></xsl:variable>
    <data_type><T__IDENT type="TOKEN"><xsl:value-of select="$type"/></T__IDENT></data_type>
    <xsl:if test="(starts-with($type, 'VARCHAR') or $type = 'LONGTEXT')
                  and not(../column_constraints//collate_clause[not(ancestor::check_clause)])">
      <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <xsl:call-template name="collate"><xsl:with-param name="name" select="$binary-collation"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- A column's collation. SQLite compares a text column's values byte by
       byte (BINARY) unless the column declares NOCASE (ASCII letters of
       either case alike) or RTRIM (trailing blanks aside), while the MySQL
       family's default collations ignore case: a unique key over 'A' and
       'a' would refuse the source's rows. A text column of BINARY, declared
       or not, takes utf8mb4_nopad_bin, which compares code points, as UTF-8
       bytes compare, and keeps 'a' and 'a ' apart (utf8mb4_bin into MySQL,
       which ignores trailing blanks); RTRIM utf8mb4_bin, which compares
       bytes with trailing blanks aside. NOCASE into MariaDB 10.10 or later
       is the case-insensitive, accent-sensitive, NO PAD Unicode collation,
       with a warning, since it folds the case of every letter, not of ASCII
       alone; into MySQL or an older MariaDB it goes with a warning and the
       column takes its table's. A collation of the source's own goes with a
       warning; a column that becomes no text takes none. -->
  <xsl:variable name="mariadb" select="translate(string(dbinfo:GetDestDatabase()), $lower, $upper) = 'MARIADB'
                                       or (translate(string(dbinfo:GetDestDatabase()), $lower, $upper) = 'MYSQL' and dbinfo:GetTargetDatabaseSubType() = 1)"/>
  <xsl:variable name="binary-collation">
    <xsl:choose>
      <xsl:when test="$mariadb">utf8mb4_nopad_bin</xsl:when>
      <xsl:otherwise>utf8mb4_bin</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:variable name="uca1400" select="$mariadb and not(dbinfo:GetTargetDatabaseMajorVersion() &gt;= 1
                                        and (dbinfo:GetTargetDatabaseMajorVersion() &lt; 10
                                             or (dbinfo:GetTargetDatabaseMajorVersion() = 10 and dbinfo:GetTargetDatabaseMinorVersion() &lt; 10)))"/>
  <xsl:template name="collate">
    <xsl:param name="name"/>
    <collate_clause>
      <T__COLLATE type="TOKEN">COLLATE</T__COLLATE><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <T__IDENT type="TOKEN"><xsl:value-of select="$name"/></T__IDENT>
    </collate_clause>
  </xsl:template>
  <xsl:template match="column_constraints/collate_clause[not(ancestor::check_clause)][ancestor::column_definition]">
    <xsl:variable name="column" select="ancestor::column_definition[1]"/>
    <xsl:variable name="type"><xsl:if test="$column/data_type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column/data_type"/></xsl:call-template></xsl:if></xsl:variable>
    <xsl:variable name="source" select="string((identifier[last()]/*/@name | string_literal/T__STRING/@value)[last()])"/>
    <xsl:variable name="n" select="translate($source, $lower, $upper)"/>
    <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
    <xsl:choose>
      <xsl:when test="not(starts-with($type, 'VARCHAR') or $type = 'LONGTEXT')"/>
      <xsl:when test="$n = 'BINARY'">
        <xsl:call-template name="collate"><xsl:with-param name="name" select="$binary-collation"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$n = 'RTRIM'">
        <xsl:call-template name="collate"><xsl:with-param name="name" select="'utf8mb4_bin'"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$n = 'NOCASE' and $uca1400">
        <xsl:call-template name="collate"><xsl:with-param name="name" select="'utf8mb4_uca1400_nopad_as_ci'"/></xsl:call-template>
        <collation_mapped line="{$line}" object="{string($column/identifier/*/@name)}" collation="{$source}" target="utf8mb4_uca1400_nopad_as_ci"/>
      </xsl:when>
      <xsl:otherwise>
        <collation_dropped line="{$line}" object="{string($column/identifier/*/@name)}" collation="{$source}"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A column that names no type (g (k, v), a PRIMARY KEY) keeps each
       value as given, of whatever kind, which no type of MySQL does: it
       takes the type of SQLite's affinity for it, BLOB, the one that keeps
       every value's bytes (a number or a text as the bytes of its text),
       and a warning on its column. -->
  <xsl:template match="column_definition[not(data_type)]/identifier">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
    <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
    <data_type><T__IDENT type="TOKEN">LONGBLOB</T__IDENT></data_type>
    <typeless_column line="{number((.//*[@line])[1]/@line) + 1}">
      <T__SPACE type="TOKEN"> /* no type in the source: its values arrive as bytes */</T__SPACE>
    </typeless_column>
  </xsl:template>

  <!-- AUTO_INCREMENT columns and the key the server wants on them. -->
  <xsl:template match="column_definition[column_constraints/identity_clause or column_constraints//auto_increment]">
    <xsl:variable name="column" select="string(identifier/*/@name)"/>
    <xsl:variable name="table" select="string(ancestor::create_table_statement/create_table_clause/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="movedKey" select="key('alter-primary-key', $table)
                                          /table_constraint/primary_key[count(index_column_list//index_column) = 1 and string(index_column_list//identifier/*/@name) = $column]"/>
    <xsl:variable name="ownKey" select="column_constraints//column_primary_key or column_constraints//column_unique
                                        or ../../table_definition_list//table_constraint/*[self::primary_key or self::unique_key]
                                           [string((index_column_list//identifier)[1]/*/@name) = $column]"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/><xsl:apply-templates/>
      <xsl:if test="$movedKey and not($ownKey)"><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__PRIMARY type="TOKEN">PRIMARY</T__PRIMARY><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__KEY type="TOKEN">KEY</T__KEY></xsl:if>
      <xsl:if test="not($movedKey) and not($ownKey)"><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE><T__UNIQUE type="TOKEN">UNIQUE</T__UNIQUE></xsl:if>
    </xsl:copy>
  </xsl:template>

  <!-- An INTEGER PRIMARY KEY is SQLite's row id, which it fills itself
       when a row comes without one: the column becomes AUTO_INCREMENT, as
       the live migration makes it. SQLite takes the key of one column
       declared INTEGER, in the column or in the table's PRIMARY KEY, as
       its row id; not in a table WITHOUT ROWID. Nor where a generated
       column of the table reads it: the MySQL family refuses an
       AUTO_INCREMENT column in a generated column's expression (ERROR
       1901), and the table and its rows with it; the key's values arrive
       as they are. -->
  <xsl:template match="column_definition[not(column_constraints//auto_increment or column_constraints/identity_clause)]
                                        [translate(normalize-space(data_type), 'integer', 'INTEGER') = 'INTEGER']">
    <xsl:variable name="column" select="string(identifier/*/@name)"/>
    <xsl:variable name="folded" select="translate($column, $upper, $lower)"/>
    <xsl:variable name="readByGenerated" select="ancestor::create_table_statement[1]//column_definition//generated_column
                                                 //column_ref[translate(string(name/identifier[last()]/*/@name), $upper, $lower) = $folded]"/>
    <xsl:variable name="tableKey" select="../table_definition/table_constraint/primary_key[count(index_column_list//index_column) = 1]
                                          [string(index_column_list//identifier[last()]/*/@name) = $column]"/>
    <xsl:variable name="withoutRowId" select="contains(translate(normalize-space(ancestor::create_table_statement/table_options), $lower, $upper), 'ROWID')"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/><xsl:apply-templates/>
      <xsl:if test="(column_constraints//column_primary_key or $tableKey) and not($withoutRowId) and not($readByGenerated)">
        <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
        <auto_increment><T__AUTO_INCREMENT type="TOKEN">AUTO_INCREMENT</T__AUTO_INCREMENT></auto_increment>
      </xsl:if>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="identity_clause | auto_increment">
    <auto_increment><T__AUTO_INCREMENT type="TOKEN">AUTO_INCREMENT</T__AUTO_INCREMENT></auto_increment>
  </xsl:template>

  <!-- SQLite keeps a row id of 0 that a row gives, where the MySQL family
       numbers an AUTO_INCREMENT column given 0 as if it were given NULL:
       an INSERT that gives such a key 0 runs with NO_AUTO_VALUE_ON_ZERO
       added to the session's SQL_MODE (as mysqldump's scripts set it),
       which keeps a NULL numbered. Below the statements that other
       templates drop (sqlite_sequence's rows). -->
  <xsl:template match="script_statement[sql_statement/insert_statement/insert_rows/insert_row/expression_list/expression/number_literal]" priority="0">
    <xsl:variable name="insert" select="sql_statement/insert_statement"/>
    <xsl:variable name="position">
      <xsl:for-each select="key('table-columns', string($insert/name/identifier[last()]/*/@name))">
        <xsl:variable name="column" select="string(identifier/*/@name)"/>
        <xsl:variable name="tableKey" select="../table_definition/table_constraint/primary_key[count(index_column_list//index_column) = 1]
                                              [string(index_column_list//identifier[last()]/*/@name) = $column]"/>
        <xsl:if test="column_constraints//auto_increment or column_constraints/identity_clause
                      or (translate(normalize-space(data_type), 'integer', 'INTEGER') = 'INTEGER' and (column_constraints//column_primary_key or $tableKey)
                          and not(contains(translate(normalize-space(ancestor::create_table_statement/table_options), $lower, $upper), 'ROWID')))">
          <xsl:choose>
            <xsl:when test="$insert/insert_columns/ident_list">
              <xsl:for-each select="$insert/insert_columns/ident_list/identifier[translate(string(*/@name), $upper, $lower) = translate($column, $upper, $lower)][1]">
                <xsl:value-of select="count(preceding-sibling::identifier) + 1"/>
              </xsl:for-each>
            </xsl:when>
            <xsl:otherwise><xsl:value-of select="count(preceding-sibling::column_definition) + 1"/></xsl:otherwise>
          </xsl:choose>
        </xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:if test="string($position) != '' and $insert/insert_rows/insert_row/expression_list/expression[position() = $position]
                  [number_literal and number(number_literal) = 0 and not(*[not(self::number_literal or self::T__SPACE)])]">
      <script_statement>
        <sql_statement>
          <zero_keys_kept>
            <T__SET type="TOKEN">SET</T__SET><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
            <T__IDENT type="TOKEN">SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO')</T__IDENT>
          </zero_keys_kept>
        </sql_statement>
        <T__SEMICOLON type="TOKEN">;</T__SEMICOLON>
      </script_statement>
      <T__SPACE type="TOKEN"><xsl:text>&#10;</xsl:text></T__SPACE>
    </xsl:if>
    <!-- The statement, or its flag where a number has more places than
         its column keeps. -->
    <xsl:call-template name="decimal-places-statement"/>
  </xsl:template>

  <!-- The ALTER TABLE whose primary key moved into its AUTO_INCREMENT
       column. -->
  <xsl:template match="script_statement[sql_statement/alter_table_statement/table_constraint/primary_key]">
    <xsl:variable name="table" select="string(sql_statement/alter_table_statement/table_name_only/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="key" select="sql_statement/alter_table_statement/table_constraint/primary_key"/>
    <xsl:variable name="column" select="string($key/index_column_list//identifier/*/@name)"/>
    <xsl:variable name="auto" select="key('column', concat(string-length($table), ':', $table, '.', $column))
                                      [column_constraints/identity_clause or column_constraints//auto_increment]
                                      [not(column_constraints//column_primary_key or column_constraints//column_unique)]"/>
    <xsl:variable name="fate"><xsl:if test="$key/index_column_list//index_collate"><xsl:call-template name="key-collations"><xsl:with-param name="list" select="$key/index_column_list"/></xsl:call-template></xsl:if></xsl:variable>
    <xsl:choose>
      <xsl:when test="$fate = 'left'">
        <xsl:call-template name="left-out-key-statement"><xsl:with-param name="list" select="$key/index_column_list"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="not($auto and count($key/index_column_list//index_column) = 1)">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:when>
    </xsl:choose>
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
  <!-- A string a BOOLEAN column of the script is given as its value (by its
       place in an INSERT's row or its column's name) or its default, which
       PostgreSQL would read as a boolean ('t' and 'f' of the frameworks
       that keep booleans so, 'true', ' Yes ', 'off': in any case, blanks
       around it; a prefix of true, false, yes or no; on, off or of): the
       family's BOOLEAN is TINYINT(1), which reads a string as a number and
       refuses such a one (MariaDB 10.11: ERROR 1366 in a row, 1067 in a
       default), so the row or the table was refused. It is the number it
       stands for, as the same script into PostgreSQL reads it. -->
  <xsl:template name="boolean-number">
    <xsl:param name="text"/>
    <xsl:variable name="word" select="translate(normalize-space($text), $upper, $lower)"/>
    <xsl:choose>
      <xsl:when test="$word = '' or contains($word, ' ')"/>
      <xsl:when test="starts-with('true', $word) or starts-with('yes', $word) or $word = 'on'">1</xsl:when>
      <xsl:when test="starts-with('false', $word) or starts-with('no', $word) or $word = 'of' or $word = 'off'">0</xsl:when>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="string_literal[T__STRING[not(contains(@value, '|'))]
                                     [contains('|t|tr|tru|true|f|fa|fal|fals|false|y|ye|yes|n|no|on|of|off|',
                                               concat('|', translate(normalize-space(@value), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), '|'))]]
                                    [ancestor::expression_list[1][parent::insert_row] or ancestor::default_clause]">
    <xsl:variable name="whole" select="normalize-space(.)"/>
    <xsl:variable name="expression" select="ancestor::expression[parent::expression_list[parent::insert_row]][1][normalize-space(.) = $whole]"/>
    <xsl:variable name="default" select="ancestor::default_clause[1][not($expression)][normalize-space(substring-after(normalize-space(.), ' ')) = $whole]"/>
    <xsl:variable name="insert" select="$expression/ancestor::insert_statement[1]"/>
    <xsl:variable name="position" select="count($expression/preceding-sibling::expression) + 1"/>
    <xsl:variable name="listed" select="translate(string($insert/insert_columns/ident_list/identifier[$position]/*/@name), $upper, $lower)"/>
    <xsl:variable name="table">
      <xsl:if test="$insert"><xsl:call-template name="whole-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="columns" select="key('whole-table-columns', string($table))"/>
    <xsl:variable name="column" select="$columns[$expression and not($insert/insert_columns/ident_list)][$position]
        | $columns[$expression and $listed != ''][translate(string(identifier/*/@name), $upper, $lower) = $listed]
        | $default/ancestor::column_definition[1]"/>
    <xsl:variable name="type" select="$column[1]/data_type"/>
    <xsl:variable name="words" select="translate(normalize-space(concat($type/type_words, ' ', $type/type_tail)), $lower, $upper)"/>
    <xsl:variable name="number">
      <xsl:if test="$words = 'BOOLEAN' or $words = 'BOOL'">
        <xsl:call-template name="boolean-number"><xsl:with-param name="text" select="string(T__STRING/@value)"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($number) != ''">
        <number_literal><T__NUMBER type="TOKEN"><xsl:value-of select="$number"/></T__NUMBER></number_literal>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- SQLite's 0x1F is an integer; MySQL's a string of bytes but where it
       stands for a number (0x41 into a text column is "A" there). -->
  <xsl:template match="hex_literal[starts-with(normalize-space(.), '0x') or starts-with(normalize-space(.), '0X')]">
    <cast_function>
      <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy><T__AS type="TOKEN"> AS SIGNED)</T__AS>
    </cast_function>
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

  <!-- A number's default of a column of TEXT affinity: the text SQLite
       stores for it (sqlite-real-text), 1.5 for 1.50, where MariaDB would
       keep the literal's digits. -->
  <xsl:template match="column_definition/column_constraints/default_clause/default_expression
                       [default_value/number_literal and not(*[not(self::default_value or self::T__SPACE)])
                        or T__MINUS and count(.//T__NUMBER) = 1 and not(*[not(self::T__MINUS or self::T__SPACE or self::T__NUMBER)])]">
    <xsl:variable name="words" select="translate(normalize-space(concat(ancestor::column_definition[1]/data_type/type_words, ' ', ancestor::column_definition[1]/data_type/type_tail)), $lower, $upper)"/>
    <xsl:variable name="text">
      <xsl:if test="not(contains($words, 'INT')) and (contains($words, 'CHAR') or contains($words, 'CLOB') or contains($words, 'TEXT'))">
        <xsl:call-template name="sqlite-real-text"><xsl:with-param name="literal" select="string(default_value/number_literal | T__NUMBER)"/></xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($text) != ''">
        <xsl:copy><xsl:apply-templates select="@*"/><T__STRING type="TOKEN" value="{concat(substring('-', 1, number(count(T__MINUS) mod 2 = 1 and $text != '0.0')), $text)}"/></xsl:copy>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:otherwise>
    </xsl:choose>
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
  <xsl:template match="column_conflict | key_conflict">
    <clause_dropped line="{number((.//*[@line])[1]/@line) + 1}"
                    object="{concat('the clause ', normalize-space(.), ' of a constraint is dropped: the target resolves no conflict per constraint, so a row that breaks it fails its statement')}"/>
  </xsl:template>

  <!-- INSERT OR IGNORE is the family's INSERT IGNORE, INSERT OR REPLACE its
       REPLACE (which replaces the rows that hold any key a new row meets,
       as SQLite's does); OR ABORT is what an INSERT does anyway; OR FAIL and
       OR ROLLBACK end the statement at the row, which the target does for
       the whole statement (with a warning). -->
  <xsl:template match="insert_statement[insert_modifier]">
    <xsl:variable name="word" select="translate(normalize-space(insert_modifier/*[last()]), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:choose>
        <xsl:when test="$word = 'REPLACE'"><T__REPLACE type="TOKEN">REPLACE</T__REPLACE></xsl:when>
        <xsl:when test="$word = 'IGNORE'"><T__INSERT type="TOKEN">INSERT IGNORE</T__INSERT></xsl:when>
        <xsl:otherwise><T__INSERT type="TOKEN">INSERT</T__INSERT></xsl:otherwise>
      </xsl:choose>
      <xsl:if test="$word = 'FAIL' or $word = 'ROLLBACK'">
        <clause_dropped line="{number((.//*[@line])[1]/@line) + 1}"
                        object="{concat('INSERT OR ', $word, ' becomes an INSERT: the target undoes the whole statement at a row that breaks a constraint')}"/>
      </xsl:if>
      <xsl:apply-templates select="node()[not(self::insert_modifier or self::T__INSERT) and not(self::T__SPACE and following-sibling::*[1][self::insert_modifier])]"/>
    </xsl:copy>
  </xsl:template>

  <!-- SQLite's upsert (as PostgreSQL writes it): ON CONFLICT DO NOTHING
       leaves out a row that meets a key, as the family's INSERT IGNORE
       does; ON CONFLICT (key) DO UPDATE SET is ON DUPLICATE KEY UPDATE,
       excluded.c the new row's value VALUES(c). A DO UPDATE with a WHERE
       updates some rows only, which the family's form cannot say: that
       statement needs manual work. -->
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
          <xsl:apply-templates select="node()[not(self::on_conflict) and not(self::T__SPACE and following-sibling::*[1][self::on_conflict])]"/>
          <T__ON type="TOKEN"> ON DUPLICATE KEY UPDATE </T__ON>
          <xsl:apply-templates select="on_conflict/assignment_list"/>
        </xsl:when>
        <xsl:otherwise>
          <T__INSERT type="TOKEN">INSERT IGNORE</T__INSERT>
          <xsl:apply-templates select="node()[not(self::T__INSERT or self::on_conflict) and not(self::T__SPACE and following-sibling::*[1][self::on_conflict])]"/>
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

  <xsl:template match="function_call">
    <xsl:variable name="name" select="translate(normalize-space(function_name), $upper, $lower)"/>
    <xsl:variable name="argument" select="translate(normalize-space(expression_list[not(expression_list)]//T__STRING/@value), $upper, $lower)"/>
    <!-- The current time itself: 'now' alone or with 'localtime'; another
         modifier ('+1 day', 'start of month') makes another time. -->
    <xsl:variable name="now" select="$argument = 'now' and (count(.//T__STRING) = 1 or (count(.//T__STRING) = 2
                                     and translate(normalize-space((.//T__STRING)[2]/@value), $upper, $lower) = 'localtime'))"/>
    <xsl:choose>
      <xsl:when test="$name = 'datetime' and $now">
        <datetime_value><T__CURRENT_TIMESTAMP type="TOKEN">CURRENT_TIMESTAMP</T__CURRENT_TIMESTAMP></datetime_value>
      </xsl:when>
      <xsl:when test="$name = 'date' and $now">
        <datetime_value><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET><T__CURRENT_DATE type="TOKEN">CURRENT_DATE</T__CURRENT_DATE><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET></datetime_value>
      </xsl:when>
      <!-- SQLite's length() of a text counts its characters, MySQL's its
           bytes: CHAR_LENGTH counts characters (and a binary string's
           bytes, as SQLite's length() of a blob does). -->
      <xsl:when test="$name = 'length' and expression_list">
        <function_call><function_name><T__IDENT type="TOKEN">CHAR_LENGTH</T__IDENT></function_name><xsl:apply-templates select="*[not(self::function_name)]"/></function_call>
      </xsl:when>
      <!-- SQLite's char() is the text of the code points it is given;
           MySQL's CHAR() that of bytes (CHAR(9786) is "&:"), but of one
           code point in UTF-32, which CONVERT makes the text's own. -->
      <xsl:when test="$name = 'char' and expression_list">
        <function_call>
          <function_name><T__IDENT type="TOKEN">CONCAT</T__IDENT></function_name><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <xsl:apply-templates select="expression_list" mode="code-points"/>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </function_call>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The arguments of char(), each its own character. -->
  <xsl:template match="expression_list" mode="code-points">
    <xsl:for-each select="expression">
      <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
      <T__IDENT type="TOKEN">CONVERT(CHAR(</T__IDENT><xsl:apply-templates select="."/><T__IDENT type="TOKEN"> USING utf32) USING utf8mb4)</T__IDENT>
    </xsl:for-each>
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
       -1); MariaDB's CAST knows other types and would cut, round, or
       refuse the type: text is CHAR (of no length, a blob's bytes read as
       the connection's UTF-8), INTEGER the SIGNED of the truncated
       number, REAL and NUMERIC a DOUBLE, BLOB BINARY. -->
  <xsl:template match="cast_function">
    <xsl:variable name="affinity"><xsl:call-template name="sqlite-affinity"><xsl:with-param name="type" select="data_type"/></xsl:call-template></xsl:variable>
    <xsl:copy>
      <T__CAST_FN type="TOKEN">CAST(</T__CAST_FN>
      <xsl:if test="$affinity = 'INTEGER'"><T__IDENT type="TOKEN">TRUNCATE(</T__IDENT></xsl:if>
      <xsl:apply-templates select="expression"/>
      <T__AS type="TOKEN">
        <xsl:choose>
          <xsl:when test="$affinity = 'INTEGER'">, 0) AS SIGNED)</xsl:when>
          <xsl:when test="$affinity = 'TEXT'"> AS CHAR)</xsl:when>
          <xsl:when test="$affinity = 'BLOB'"> AS BINARY)</xsl:when>
          <xsl:otherwise> AS DOUBLE)</xsl:otherwise>
        </xsl:choose>
      </T__AS>
    </xsl:copy>
  </xsl:template>

  <!-- "||" joins texts in SQLite and is OR in MySQL; a chain of them is
       one CONCAT of every operand. -->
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

  <!-- A plain index over a column that becomes LONGTEXT or LONGBLOB needs a
       prefix length in MySQL; a unique one keeps the whole value (MariaDB
       checks it by a hash), since a prefix would change what is unique. -->
  <xsl:template match="create_index_statement[not(create_index_clause/T__UNIQUE)]/index_column_list//index_column[*[1][self::column_ref]]">
    <xsl:variable name="table" select="string(ancestor::create_index_statement/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="column" select="key('column', concat(string-length($table), ':', $table, '.', string(*[1]/name/identifier[last()]/*/@name)))"/>
    <xsl:variable name="type"><xsl:if test="$column"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:if></xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="position() = 1 and ($type = 'LONGTEXT' or $type = 'LONGBLOB')">
          <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET><T__NUMBER type="TOKEN">255</T__NUMBER><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </xsl:if>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <!-- A primary key over a column that becomes LONGTEXT or LONGBLOB,
     inside its CREATE TABLE or added by an ALTER TABLE. A key added after
     the data stands apart from its CREATE TABLE: the column's type is then
     the one the source's catalogue gives (a text of no length, or none
     named, has TEXT or BLOB affinity). -->
  <xsl:template name="key-column-type">
    <xsl:param name="table"/>
    <xsl:param name="name"/>
    <xsl:variable name="column" select="key('column', concat(string-length($table), ':', $table, '.', $name))"/>
    <xsl:choose>
      <xsl:when test="$column"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$column[1]/data_type"/></xsl:call-template></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="declared" select="translate(normalize-space(dbinfo:GetTableColumnType('', $table, $name)), $lower, $upper)"/>
        <xsl:if test="$declared != '' and not(contains($declared, '('))
                      and (contains($declared, 'CHAR') or contains($declared, 'CLOB') or contains($declared, 'TEXT'))
                      and not(contains($declared, 'INT'))">LONGTEXT</xsl:if>
        <xsl:if test="$declared != '' and not(contains($declared, '(')) and contains($declared, 'BLOB')
                      and not(contains($declared, 'INT') or contains($declared, 'CHAR') or contains($declared, 'CLOB') or contains($declared, 'TEXT'))">LONGBLOB</xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The prefix each long column of a primary key over the named columns
       keeps: the 3072 bytes of a key, less the most the other columns take
       (four bytes a character; 32 for a type not known here), shared
       equally among the long columns (four bytes a character of a text, a
       byte of a BLOB counted alike). Two text columns of a key get 384
       each, a text after a BIGINT 766. -->
  <xsl:template name="key-prefix">
    <xsl:param name="table"/>
    <xsl:param name="names"/>
    <xsl:variable name="sizes">
      <xsl:for-each select="$names">
        <xsl:variable name="type">
          <xsl:call-template name="key-column-type">
            <xsl:with-param name="table" select="$table"/>
            <xsl:with-param name="name" select="string(*/@name)"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="$type = 'LONGTEXT' or $type = 'LONGBLOB'"><size long="1" bytes="0"/></xsl:when>
          <xsl:when test="starts-with($type, 'VARCHAR(') or starts-with($type, 'CHAR(')">
            <size long="0" bytes="{4 * number(substring-before(substring-after($type, '('), ')'))}"/>
          </xsl:when>
          <xsl:when test="$type = 'BIGINT' or $type = 'DOUBLE' or $type = 'DATETIME(6)'"><size long="0" bytes="8"/></xsl:when>
          <xsl:when test="starts-with($type, 'TIME')"><size long="0" bytes="6"/></xsl:when>
          <xsl:when test="$type = 'DATE'"><size long="0" bytes="3"/></xsl:when>
          <xsl:when test="$type = 'SMALLINT'"><size long="0" bytes="2"/></xsl:when>
          <xsl:when test="$type = 'TINYINT(1)'"><size long="0" bytes="1"/></xsl:when>
          <xsl:otherwise><size long="0" bytes="32"/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:variable>
    <xsl:variable name="all" select="exsl:node-set($sizes)/size"/>
    <xsl:variable name="share" select="floor((3072 - sum($all/@bytes)) div (4 * count($all[@long = 1])))"/>
    <xsl:value-of select="$share * number($share &gt;= 1) + number($share &lt; 1)"/>
  </xsl:template>
  <xsl:template match="alter_table_statement/table_constraint/primary_key/index_column_list//index_column[*[1][self::column_ref]]
                       | table_definition/table_constraint/primary_key/index_column_list//index_column[*[1][self::column_ref]]">
    <xsl:variable name="table" select="string((ancestor::alter_table_statement/table_name_only | ancestor::create_table_statement/create_table_clause)
                                              /name/identifier[last()]/*/@name)"/>
    <xsl:variable name="type">
      <xsl:call-template name="key-column-type">
        <xsl:with-param name="table" select="$table"/>
        <xsl:with-param name="name" select="string(*[1]/name/identifier[last()]/*/@name)"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="position() = 1 and ($type = 'LONGTEXT' or $type = 'LONGBLOB')">
          <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <T__NUMBER type="TOKEN">
            <xsl:call-template name="key-prefix">
              <xsl:with-param name="table" select="$table"/>
              <xsl:with-param name="names" select="ancestor::index_column_list[1]//index_column/*[1][self::column_ref]/name/identifier[last()]"/>
            </xsl:call-template>
          </T__NUMBER>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </xsl:if>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>
  <!-- A PRIMARY KEY declared on a long column can give no prefix there: it
       leaves the column for the end of the table's definitions, with the
       prefix. -->
  <xsl:template match="table_definition_list/column_definition/column_constraints/column_primary_key">
    <xsl:variable name="type"><xsl:call-template name="target-type"><xsl:with-param name="type" select="../../data_type"/></xsl:call-template></xsl:variable>
    <!-- Its ASC or DESC orders SQLite's row id key, which the family's key
         has no word for. -->
    <xsl:if test="not($type = 'LONGTEXT' or $type = 'LONGBLOB')"><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates select="T__PRIMARY | T__KEY | T__SPACE[following-sibling::*[1][self::T__KEY]]"/></xsl:copy></xsl:if>
  </xsl:template>
  <xsl:template match="create_table_statement/table_definitions/T__RIGHT_BRACKET">
    <xsl:variable name="keyed" select="../table_definition_list/column_definition[column_constraints/column_primary_key]"/>
    <xsl:variable name="type"><xsl:if test="$keyed"><xsl:call-template name="target-type"><xsl:with-param name="type" select="$keyed[1]/data_type"/></xsl:call-template></xsl:if></xsl:variable>
    <xsl:if test="$type = 'LONGTEXT' or $type = 'LONGBLOB'">
      <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
      <table_definition>
        <table_constraint>
          <primary_key>
            <T__PRIMARY type="TOKEN">PRIMARY</T__PRIMARY><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
            <T__KEY type="TOKEN">KEY</T__KEY><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
            <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
            <index_column_list>
              <index_column>
                <identifier><xsl:apply-templates select="$keyed[1]/identifier/@*|$keyed[1]/identifier/node()"/></identifier>
                <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET><T__NUMBER type="TOKEN">768</T__NUMBER><T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
              </index_column>
            </index_column_list>
            <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
          </primary_key>
        </table_constraint>
      </table_definition>
    </xsl:if>
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <xsl:template match="script_statements">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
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
       row ids, so a row may refer to one that comes after it; the MySQL
       family refers only to tables that stand (and MySQL reads no key
       declared on its column).
       A key declared on its column (REFERENCES after the column's type)
       becomes a FOREIGN KEY of that column; its name, if given, goes with
       it. A name that an earlier foreign key of the script took, or one
       that an ALTER TABLE of the script gives (which runs before the moved
       keys), gets its table's name in front: the MySQL family names a
       foreign key within its database, SQLite does not check them. A key that names no
       columns of the table it refers to refers to its primary key, whose
       columns the MySQL family wants written out. -->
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
  <!-- SQLite names any constraint of a column (CONSTRAINT n NOT NULL);
       MariaDB refuses a name there, before a CHECK too, and each keeps its
       meaning without it (a key or a check of the column is named by the
       column): the name goes, with the blank after it. A foreign key's
       name goes with its key (above). -->
  <xsl:template match="column_definition/column_constraints/constraint_name">
    <xsl:if test="following-sibling::*[not(self::T__SPACE)][1][self::column_constraint]">
      <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
    </xsl:if>
  </xsl:template>
  <!-- The blank before a dropped ON CONFLICT clause goes with it too. -->
  <xsl:template match="column_definition/column_constraints/T__SPACE">
    <xsl:variable name="name" select="preceding-sibling::*[1][self::constraint_name]"/>
    <xsl:if test="(not($name) or $name/following-sibling::*[not(self::T__SPACE)][1][self::column_constraint])
                  and not(following-sibling::*[1][self::column_conflict])">
      <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
    </xsl:if>
  </xsl:template>

  <!-- The blank before a column's constraints that all leave it. -->
  <xsl:template match="column_definition/T__SPACE">
    <xsl:variable name="constraints" select="following-sibling::*[1][self::column_constraints/column_constraint]"/>
    <xsl:if test="not($constraints) or $constraints/*[not(self::T__SPACE or self::column_constraint)]
                  [not(self::constraint_name and following-sibling::*[not(self::T__SPACE)][1][self::column_constraint])]">
      <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
    </xsl:if>
  </xsl:template>
  <!-- Moved foreign keys, and keys left out (key-collation), leave the
       list. -->
  <xsl:template match="table_definition_list[table_definition/table_constraint/foreign_key
                                             or table_definition/table_constraint/*[self::primary_key or self::unique_key][index_column_list//index_collate]]">
    <xsl:variable name="dropped">
      <xsl:for-each select="table_definition">
        <xsl:choose>
          <xsl:when test="table_constraint/foreign_key"><xsl:value-of select="concat(generate-id(), ' ')"/></xsl:when>
          <xsl:when test="table_constraint/*[self::primary_key or self::unique_key][index_column_list//index_collate]">
            <xsl:variable name="fate"><xsl:call-template name="key-collations"><xsl:with-param name="list" select="table_constraint/*/index_column_list"/></xsl:call-template></xsl:variable>
            <xsl:if test="$fate = 'left'"><xsl:value-of select="concat(generate-id(), ' ')"/></xsl:if>
          </xsl:when>
        </xsl:choose>
      </xsl:for-each>
    </xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:choose>
          <xsl:when test="self::table_definition and contains($dropped, concat(generate-id(), ' '))">
            <xsl:if test="not(table_constraint/foreign_key)">
              <xsl:call-template name="key-collation-mark">
                <xsl:with-param name="list" select="table_constraint/*/index_column_list"/>
                <xsl:with-param name="left" select="true()"/>
              </xsl:call-template>
            </xsl:if>
          </xsl:when>
          <xsl:when test="self::T__SPACE or self::T__COMMA">
            <!-- The comma and the blanks before a key that leaves go with it. -->
            <xsl:variable name="next" select="following-sibling::*[1]"/>
            <xsl:variable name="item" select="$next[not(self::T__SPACE or self::T__COMMA)]
                                              | $next[self::T__SPACE or self::T__COMMA]/following-sibling::*[not(self::T__SPACE or self::T__COMMA)][1]"/>
            <xsl:if test="not($item[self::table_definition] and contains($dropped, concat(generate-id($item), ' ')))"><xsl:apply-templates select="."/></xsl:if>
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
            <xsl:variable name="folded" select="translate($named/*/@name, $upper, $lower)"/>
            <xsl:variable name="same" select="key('foreign-key-name', $folded)"/>
            <xsl:variable name="kept" select="generate-id($same[1]) = generate-id($named)
                                              and not(key('earlier-foreign-key-name', $folded) or key('altered-foreign-key-name', $folded))"/>
            <!-- The how manieth made name of this name on the table: the
                 keys of a table stand in its one CREATE TABLE, where the
                 first of the name may keep it; the next is the table's name
                 and the key's, those after that end in _2, _3, .... -->
            <xsl:variable name="statement" select="generate-id(ancestor::create_table_statement)"/>
            <xsl:variable name="earlier">
              <xsl:for-each select="$same[generate-id(ancestor::create_table_statement) = $statement]">
                <xsl:if test="generate-id(.) = generate-id($named)"><xsl:value-of select="position() - 1"/></xsl:if>
              </xsl:for-each>
            </xsl:variable>
            <xsl:variable name="firstKept" select="generate-id($same[1]) = generate-id($same[generate-id(ancestor::create_table_statement) = $statement][1])
                                                   and not(key('earlier-foreign-key-name', $folded) or key('altered-foreign-key-name', $folded))"/>
            <xsl:variable name="ordinal" select="$earlier + 1 - number($firstKept)"/>
            <xsl:variable name="made" select="concat($tableName, '_', $named/*/@name, substring(concat('_', $ordinal), 1, number($ordinal &gt; 1) * 99))"/>
            <xsl:variable name="madeFolded" select="translate($made, $upper, $lower)"/>
            <!-- Another table that would make the same name: both end in a
                 hash of the name and their table's. -->
            <xsl:variable name="across" select="key('made-foreign-key-name', $madeFolded)[generate-id(ancestor::create_table_statement) != $statement]"/>
            <xsl:variable name="hashed">
              <xsl:value-of select="$made"/>
              <xsl:if test="$across"><xsl:value-of select="concat('#', $tableName)"/></xsl:if>
            </xsl:variable>
            <xsl:variable name="name">
              <xsl:choose>
                <xsl:when test="$kept">
                  <xsl:value-of select="$named/*/@name"/>
                </xsl:when>
                <!-- A made name that the script gives a key of its own
                     ends in its hash as a long one does; so does one that
                     another name of the table repeated makes (its x_2 and
                     a third x). -->
                <xsl:when test="key('foreign-key-name', $madeFolded) or key('earlier-foreign-key-name', $madeFolded)
                                or key('altered-foreign-key-name', $madeFolded) or $across
                                or $ordinal &gt; 1 and ancestor::create_table_statement//identifier
                                   [parent::table_constraint[foreign_key] or parent::constraint_name[following-sibling::*[not(self::T__SPACE)][1]/self::column_constraint]]
                                   [translate(concat($tableName, '_', */@name), $upper, $lower) = $madeFolded]
                                   [generate-id(key('foreign-key-name', translate(*/@name, $upper, $lower))[1]) != generate-id(.)
                                    or key('earlier-foreign-key-name', translate(*/@name, $upper, $lower))
                                    or key('altered-foreign-key-name', translate(*/@name, $upper, $lower))]">
                  <xsl:value-of select="concat(substring($made, 1, 55), '_', substring(crypto:md5(string($hashed)), 1, 8))"/>
                </xsl:when>
                <xsl:otherwise><xsl:value-of select="$made"/></xsl:otherwise>
              </xsl:choose>
            </xsl:variable>
            <!-- The MySQL family takes a name of 64 characters at most: a
                 longer one keeps its first 55 and 8 hexadecimal digits of
                 its MD5, so that two that begin alike stay apart. -->
            <xsl:variable name="written">
              <xsl:choose>
                <xsl:when test="string-length($name) &lt;= 64"><xsl:value-of select="$name"/></xsl:when>
                <xsl:otherwise><xsl:value-of select="concat(substring($name, 1, 55), '_', substring(crypto:md5($name), 1, 8))"/></xsl:otherwise>
              </xsl:choose>
            </xsl:variable>
            <identifier><T__IDENT type="TOKEN" name="{$written}"/></identifier>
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
  <xsl:template match="references_clause/referenced_columns[not(ident_list)]">
    <xsl:variable name="parent" select="key('create-table', string(../name/identifier[last()]/*/@name))[1]/table_definitions/table_definition_list"/>
    <xsl:variable name="columns" select="$parent/column_definition[column_constraints/column_primary_key]/identifier
                                         | $parent/table_definition/table_constraint/primary_key/index_column_list//index_column/*[1][self::column_ref]/name/identifier[last()]"/>
    <xsl:choose>
      <xsl:when test="$columns">
        <xsl:variable name="spaced" select="preceding-sibling::*[1][self::T__SPACE]"/>
        <xsl:if test="not($spaced)"><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
        <referenced_columns>
          <T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <ident_list>
            <xsl:for-each select="$columns">
              <xsl:if test="position() &gt; 1"><T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
              <identifier><T__IDENT type="TOKEN" name="{*/@name}"/></identifier>
            </xsl:for-each>
          </ident_list>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </referenced_columns>
        <xsl:if test="$spaced"><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE></xsl:if>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A table's options are SQLite's own (WITHOUT ROWID), which MySQL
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
  <!-- A generated column stays one: the MySQL family takes SQLite's
       GENERATED ALWAYS AS (expression) STORED or VIRTUAL as it is, the
       expression through the rules of this stage. An expression that calls
       a function outside the list below, whose meaning in the target is not
       known to be SQLite's, is kept as written and flagged. -->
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
      <T__IDENT type="TOKEN"><xsl:value-of select="$kind"/></T__IDENT>
    </generated_column>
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
       (lower('ÜA') is 'Üa'), MariaDB's and MySQL's of every letter: in a
       generated column, whose values the target computes in SQLite's
       place, each is a REPLACE of each of the 26 letters (REPLACE matches
       by case whatever the collation), which gives SQLite's text. -->
  <xsl:template match="generated_column//function_call[expression_list]
                       [translate(normalize-space(function_name), 'LOWERUP', 'lowerup') = 'lower'
                        or translate(normalize-space(function_name), 'LOWERUP', 'lowerup') = 'upper']" priority="3">
    <xsl:variable name="lowering" select="translate(normalize-space(function_name), $upper, $lower) = 'lower'"/>
    <xsl:call-template name="ascii-letters-replaced">
      <xsl:with-param name="call" select="."/>
      <xsl:with-param name="from" select="substring(concat($upper, $lower), 1 + 26 * number(not($lowering)), 26)"/>
      <xsl:with-param name="to" select="substring(concat($lower, $upper), 1 + 26 * number(not($lowering)), 26)"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template name="ascii-letters-replaced">
    <xsl:param name="call"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="$from = ''"><xsl:apply-templates select="$call/expression_list"/></xsl:when>
      <xsl:otherwise>
        <function_call>
          <function_name><T__IDENT type="TOKEN">REPLACE</T__IDENT></function_name><T__LEFT_BRACKET type="TOKEN">(</T__LEFT_BRACKET>
          <xsl:call-template name="ascii-letters-replaced">
            <xsl:with-param name="call" select="$call"/>
            <xsl:with-param name="from" select="substring($from, 2)"/>
            <xsl:with-param name="to" select="substring($to, 2)"/>
          </xsl:call-template>
          <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__STRING type="TOKEN" value="{substring($from, 1, 1)}"/>
          <T__COMMA type="TOKEN">,</T__COMMA><T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__STRING type="TOKEN" value="{substring($to, 1, 1)}"/>
          <T__RIGHT_BRACKET type="TOKEN">)</T__RIGHT_BRACKET>
        </function_call>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A partial index: the family's indexes cover every row, so a plain
       one covers them all (the same look-ups, a larger index), with a
       warning; a unique one, over every row, would refuse rows the source
       holds: flagged. -->
  <xsl:template match="create_index_statement[index_where]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="node()[not(self::index_where or self::T__SPACE and following-sibling::*[1][self::index_where])]"/>
    </xsl:copy>
    <clause_dropped line="{number((.//*[@line])[1]/@line) + 1}"
                    object="{concat('the index is partial (WHERE ', normalize-space(index_where/search_condition), '); the MySQL family has no partial indexes, so it covers every row')}"/>
  </xsl:template>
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

  <!-- SQLite parses MATCH and checks every key as MATCH SIMPLE, as the
       MySQL family does: the words go. -->
  <xsl:template match="references_clause/key_match"/>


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
  <!-- A number inserted into a column of TEXT affinity (its name holds
       CHAR, CLOB or TEXT, not INT), as the DECIMAL one below finds its
       column: the text SQLite stores (above), where MariaDB would store
       the literal's own digits (1.50, 12345678901234567890) or refuse it
       (1e999). -->
  <xsl:template match="insert_rows/insert_row/expression_list/expression[number_literal and not(*[not(self::number_literal or self::T__SPACE)])
                       or T__MINUS and count(.//number_literal) = 1
                          and not(.//*[not(self::expression or self::T__MINUS or self::T__SPACE or self::number_literal or self::T__NUMBER)])]">
    <xsl:variable name="insert" select="ancestor::insert_statement[1]"/>
    <xsl:variable name="table"><xsl:call-template name="whole-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="position" select="count(preceding-sibling::expression) + 1"/>
    <xsl:variable name="named" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <xsl:variable name="column"
                  select="key('whole-table-column', concat($table, '.', translate(string($named/*/@name), $upper, $lower)))[$named][1]
                          | key('whole-table-columns', string($table))[not($insert/insert_columns/ident_list)][not(.//generated_column)][$position]"/>
    <xsl:variable name="words" select="translate(normalize-space(concat($column[1]/data_type/type_words, ' ', $column[1]/data_type/type_tail)), $lower, $upper)"/>
    <xsl:variable name="text">
      <xsl:if test="$column and not(contains($words, 'INT')) and (contains($words, 'CHAR') or contains($words, 'CLOB') or contains($words, 'TEXT'))">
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
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A number of an INSERT's row with more places than the DECIMAL(p,s)
       its column becomes keeps (a DECIMAL(10,2) holding 1.234, SQLite's
       REAL 4.995 in a NUMERIC(5,2), which sqlite3's .dump writes as
       4.99499999999999999999 and the reading of the script as its
       shortest text): the MySQL family would store it rounded to the
       scale with a note, so that the import fails on a row it has kept.
       The statement is written back flagged with the value and the type,
       and waits for manual work, as into PostgreSQL; a number of no more
       places than the scale (1.5 or 1.50 into DECIMAL(10,2), 1.2e1 into
       DECIMAL(5,0)) arrives. The column is found by the table SQLite
       resolves the INSERT's name to. Below the templates of particular
       statements, above the copy. -->
  <xsl:template match="script_statement[sql_statement/insert_statement[not(T__REPLACE or insert_modifier/T__REPLACE)]/insert_rows/insert_row/expression_list/expression//number_literal[contains(., '.') or contains(., 'e') or contains(., 'E')]]
                       | SQL/sql_statement[insert_statement[not(T__REPLACE or insert_modifier/T__REPLACE)]/insert_rows/insert_row/expression_list/expression//number_literal[contains(., '.') or contains(., 'e') or contains(., 'E')]]" priority="-0.25" name="decimal-places-statement">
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
        <!-- DECIMAL(p) keeps no places. -->
        <xsl:variable name="scale" select="concat(substring-before(substring-after($type, ','), ')'), substring('0', 1, number(not(contains($type, ',')))))"/>
        <xsl:if test="starts-with($type, 'DECIMAL(') and $scale != '' and translate($scale, '0123456789', '') = ''">
          <xsl:variable name="places"><xsl:call-template name="number-places"><xsl:with-param name="text" select="$literal"/></xsl:call-template></xsl:variable>
          <xsl:if test="number($places) &gt; number($scale)">
            <xsl:value-of select="concat('|', substring('-', 1, number(count(.//T__MINUS) mod 2 = 1)), $literal, ' with more places than its column', &quot;'&quot;, 's ', $type, ' keeps (', $scale, '), which the MySQL family stores rounded')"/>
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
  <!-- A REAL given to a DECIMAL or NUMERIC column of a declared scale.
       sqlite3's .dump writes it with twenty digits (0.99 as
       0.98999999999999999111), which the reading of the script has made
       the shortest text of the same double already (0.99;
       reading/scripts/RealTexts.h): number() here reads a text of the
       script's own (0.990 into DECIMAL(5,2)). Where the value's text has
       no more places than the scale, the literal is written as that text,
       which is the value the column takes from the longer one too; the
       MySQL family would store the same with a note that it cut the text,
       on which the import fails. The statement of a value the scale does
       change (1.234 into DECIMAL(10,2)) is flagged (above). -->
  <xsl:template match="insert_rows/insert_row/expression_list/expression/number_literal[contains(., '.')]
                       | insert_rows/insert_row/expression_list/expression[T__MINUS]/expression/number_literal[contains(., '.')]">
    <xsl:variable name="text" select="normalize-space(.)"/>
    <xsl:variable name="insert" select="ancestor::insert_statement[1]"/>
    <xsl:variable name="table"><xsl:call-template name="whole-table"><xsl:with-param name="name" select="$insert/name"/></xsl:call-template></xsl:variable>
    <xsl:variable name="position" select="count(ancestor::expression[parent::expression_list][1]/preceding-sibling::expression) + 1"/>
    <xsl:variable name="named" select="$insert/insert_columns/ident_list/identifier[$position]"/>
    <xsl:variable name="column"
                  select="key('whole-table-column', concat($table, '.', translate(string($named/*/@name), $upper, $lower)))[1]
                          | key('whole-table-columns', string($table))[not($insert/insert_columns/ident_list)][not(.//generated_column)][$position]"/>
    <xsl:variable name="type" select="translate(normalize-space($column[1]/data_type), $lower, $upper)"/>
    <xsl:variable name="scale" select="normalize-space(substring-before(substring-after($type, ','), ')'))"/>
    <xsl:variable name="shortest" select="string(number($text))"/>
    <xsl:choose>
      <xsl:when test="(starts-with($type, 'DECIMAL') or starts-with($type, 'NUMERIC')) and $scale != ''
                      and translate($scale, '0123456789', '') = '' and translate($text, '0123456789.', '') = ''
                      and string-length(substring-after($text, '.')) &gt; number($scale)
                      and translate($shortest, '0123456789.', '') = ''
                      and string-length(substring-after($shortest, '.')) &lt;= number($scale)">
        <number_literal><T__NUMBER type="TOKEN"><xsl:value-of select="$shortest"/></T__NUMBER></number_literal>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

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
  <!-- An index key's collation (SQLite's c COLLATE NOCASE): the MySQL
       family's index keys compare by their column's, which the column
       carries (above). Where it is the column's own it goes, and so does a
       plain index's. A unique key (a unique index, UNIQUE or PRIMARY KEY)
       that names one of its own compares by its column's collation in the
       target instead (key-collation), and what that does to the rows the
       source holds decides:
         - a column of BINARY, NO PAD in MariaDB, compares each value
           apart: the key takes values the source holds the same (by the
           case of ASCII letters, by trailing blanks), and refuses none it
           holds apart. It is written and named for manual work;
         - RTRIM over a column of BINARY into MySQL, whose utf8mb4_bin
           ignores trailing blanks as RTRIM does, is the source's key;
         - any other pair (a key of BINARY or NOCASE over a column of
           RTRIM, a key over a column of NOCASE, a collation of the
           source's own) would refuse values the source holds apart, and
           the rows at import: the key is left out and named for manual
           work, the table and its rows arriving without it.
       The column's collation is its declaration in the script, or, for a
       key converted apart from its table (a live source's), the one the
       source's reader kept on the column; where neither is known the key
       is left out. -->
  <xsl:template name="key-collation">
    <xsl:param name="collate"/>
    <xsl:variable name="table" select="string(($collate/ancestor::create_index_statement/name | $collate/ancestor::create_table_statement/create_table_clause/name
                                               | $collate/ancestor::alter_table_statement/table_name_only/name)[1]/identifier[last()]/*/@name)"/>
    <xsl:variable name="name" select="string($collate/../*[1]/name/identifier[last()]/*/@name)"/>
    <xsl:variable name="column" select="key('column', concat(string-length($table), ':', $table, '.', $name))[1]"/>
    <xsl:variable name="declared" select="($column/column_constraints//collate_clause[not(ancestor::check_clause)])[last()]"/>
    <xsl:variable name="kept">
      <xsl:if test="not($column)"><xsl:value-of select="string(dbinfo:GetColumnParamValue('', $table, $name, 'SqliteCollation'))"/></xsl:if>
    </xsl:variable>
    <xsl:variable name="own">
      <xsl:choose>
        <xsl:when test="$column"><xsl:value-of select="translate(concat(string(($declared/identifier[last()]/*/@name | $declared/string_literal/T__STRING/@value)[last()]), substring('BINARY', 1, 6 * number(not($declared)))), $lower, $upper)"/></xsl:when>
        <xsl:when test="$kept != '' and $kept != 'Error'"><xsl:value-of select="translate($kept, $lower, $upper)"/></xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="key" select="translate(string($collate/identifier/*/@name), $lower, $upper)"/>
    <xsl:choose>
      <xsl:when test="$own = $key or not($collate/ancestor::create_index_statement[create_index_clause/T__UNIQUE] or $collate/ancestor::unique_key or $collate/ancestor::primary_key)"/>
      <xsl:when test="$own = 'BINARY' and $mariadb">weak</xsl:when>
      <xsl:when test="$own = 'BINARY' and $key = 'RTRIM'"/>
      <xsl:otherwise>left</xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- What becomes of the unique key whose columns are $list: "left" (left
       out), "weak" (written, named) or nothing (written as the source's). -->
  <xsl:template name="key-collations">
    <xsl:param name="list"/>
    <xsl:variable name="each">
      <xsl:for-each select="$list//index_collate">
        <xsl:call-template name="key-collation"><xsl:with-param name="collate" select="."/></xsl:call-template>
        <xsl:text> </xsl:text>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="contains($each, 'left')">left</xsl:when>
      <xsl:when test="contains($each, 'weak')">weak</xsl:when>
    </xsl:choose>
  </xsl:template>
  <!-- The mark of such a key: which key, and the columns it compares by a
       collation of its own. -->
  <xsl:template name="key-collation-mark">
    <xsl:param name="list"/>
    <xsl:param name="left"/>
    <xsl:variable name="keys">
      <xsl:for-each select="$list//index_collate">
        <xsl:variable name="is"><xsl:call-template name="key-collation"><xsl:with-param name="collate" select="."/></xsl:call-template></xsl:variable>
        <xsl:if test="$is != ''">
          <xsl:value-of select="concat(', &quot;', ../*[1]/name/identifier[last()]/*/@name, '&quot; (', identifier/*/@name, ')')"/>
        </xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:variable name="primary" select="boolean($list/ancestor::primary_key)"/>
    <xsl:variable name="named" select="($list/ancestor::create_index_statement/create_index_clause/name/identifier[last()] | $list/ancestor::table_constraint/identifier)[1]/*/@name"/>
    <key_needs_work line="{number(($list//*[@line])[1]/@line) + 1}">
      <xsl:if test="$left"><xsl:attribute name="left_out">1</xsl:attribute></xsl:if>
      <xsl:attribute name="object">
        <xsl:value-of select="concat(substring('the primary key', 1, 15 * number($primary)), substring('the unique key', 1, 14 * number(not($primary))),
                                     substring(concat(' &quot;', $named, '&quot;'), 1, (string-length($named) + 3) * number(boolean($named))),
                                     ' compares ', substring($keys, 3), ' by a collation of its own, which the MySQL family cannot give an index: its keys compare by their column', &quot;'&quot;, 's collation')"/>
        <xsl:choose>
          <xsl:when test="$left">, which would refuse values that the source holds apart: the key is left out</xsl:when>
          <xsl:otherwise>, binary there, which takes values that the source holds the same</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
    </key_needs_work>
  </xsl:template>
  <xsl:template match="index_collate">
    <xsl:variable name="list" select="ancestor::index_column_list[last()]"/>
    <xsl:variable name="first">
      <xsl:for-each select="$list//index_collate">
        <xsl:variable name="is"><xsl:call-template name="key-collation"><xsl:with-param name="collate" select="."/></xsl:call-template></xsl:variable>
        <xsl:if test="$is != ''"><xsl:value-of select="concat(generate-id(.), ' ')"/></xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:if test="substring-before($first, ' ') = generate-id(.)">
      <xsl:variable name="fate"><xsl:call-template name="key-collations"><xsl:with-param name="list" select="$list"/></xsl:call-template></xsl:variable>
      <xsl:call-template name="key-collation-mark">
        <xsl:with-param name="list" select="$list"/>
        <xsl:with-param name="left" select="$fate = 'left'"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>
  <!-- A statement that adds a key left out: a comment, and the mark. -->
  <xsl:template name="left-out-key-statement">
    <xsl:param name="list"/>
    <xsl:call-template name="key-collation-mark">
      <xsl:with-param name="list" select="$list"/>
      <xsl:with-param name="left" select="true()"/>
    </xsl:call-template>
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Key left out, needs manual work: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>
  <xsl:template match="script_statement[sql_statement/create_index_statement[create_index_clause/T__UNIQUE][index_column_list//index_collate]]
                       | SQL/sql_statement[create_index_statement[create_index_clause/T__UNIQUE][index_column_list//index_collate]]
                       | SQL/sql_statement[alter_table_statement/table_constraint/*[self::primary_key or self::unique_key][index_column_list//index_collate]]" priority="1">
    <xsl:variable name="list" select="(.//create_index_statement | .//alter_table_statement/table_constraint/*)[1]/index_column_list"/>
    <xsl:variable name="fate"><xsl:call-template name="key-collations"><xsl:with-param name="list" select="$list"/></xsl:call-template></xsl:variable>
    <xsl:choose>
      <xsl:when test="$fate = 'left'">
        <xsl:call-template name="left-out-key-statement"><xsl:with-param name="list" select="$list"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
