<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="Common.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- Shared parameters, settings and named templates of the DDL script
       stylesheets, which write a table's DDL in the dialect of its source. -->
  <xslt:output method="text" encoding="utf-8"/>

  <xslt:param name="Options" select="/"/>
  <xslt:param name="ComparisonSource" select="false()"/>
  <xslt:param name="GetUniqueConstraint" select="true()"/>
  <xslt:param name="SCHEMA" select="''"/>
  <xslt:param name="OBJECT" select="''"/>
  <xslt:param name="ConvertDefaults" select="true()"/>
  <xslt:param name="GeometryPointOnly" select="false()"/>
  <xslt:param name="GetPrimaryColumnList" select="true()"/>
  <xslt:param name="GetPrimaryKey" select="true()"/>
  <xslt:param name="GetForeignKey" select="true()"/>
  <xslt:param name="GetIndex" select="true()"/>
  <xslt:param name="GetCheckConstraint" select="true()"/>
  <xslt:param name="GetComments" select="true()"/>
  <xslt:param name="GetTable" select="true()"/>
  <!-- Where the script is the target's own DDL (a direction without rules,
       such as MariaDB into MariaDB), the run's placement: every name in
       the database the run writes to (/OSN), or without one so that it
       lands where the import's client is connected. Without them a name
       keeps the source's schema, which on a target server holding the
       source would be the source's own table. -->
  <xslt:param name="TargetSchema" select="''"/>
  <xslt:param name="OmitSchema" select="false()"/>

  <xslt:variable name="sourceDB" select="db:GetSourceDatabase()"/>
  <xslt:variable name="destDB" select="db:GetDestDatabase()"/>
  <xslt:variable name="sourceDBSubtype" select="string(db:GetSourceDatabaseSubType())"/>
  <xslt:variable name="delimiter" select="db:GetStatementDelimiter()"/>
  <xslt:variable name="USE_CONSTRAINT_NAMES" select="db:GetDatabaseParamValue('USE_CONSTRAINT_NAMES')"/>
  <xslt:variable name="CONVERT_DEFAULTS" select="db:GetDatabaseParamValue('CONVERT_DEFAULTS')"/>
  <xslt:variable name="CONVERT_INDEXES" select="db:GetDatabaseParamValue('CONVERT_INDEXES')"/>
  <xslt:variable name="USE_SOURCE_TABLESPACE_NAMES" select="db:GetDatabaseParamValue('USE_SOURCE_TABLESPACE_NAMES')"/>
  <xslt:variable name="USE_PCT_FREE" select="db:GetDatabaseParamValue('USE_PCT_FREE')"/>
  <xslt:variable name="ConstraintsForIdentityInCreateTable" select="db:GetDatabaseParamValue('ConstraintsForIdentityInCreateTable')"/>
  <xslt:variable name="isMySqlFamily" select="$sourceDB = 'MySQL' or $sourceDB = 'MariaDB' or $sourceDB = 'SingleStoreDB'"/>
  <xslt:variable name="isPostgresFamily" select="$sourceDB = 'POSTGRESQL' or $sourceDB = 'GREENPLUM' or $sourceDB = 'ENTERPRISEDB_PPSS' or $sourceDB = 'ENTERPRISEDB_PPAS'"/>
  <xslt:variable name="quote">'</xslt:variable>
  <xslt:variable name="dquote">"</xslt:variable>

  <!-- The one way a catalogue text enters an SQL string literal of the
       source dialect (the caller writes the enclosing quotes). A text whose
       quotes were already doubled (escaped = true: the clause of a Comment
       made by CreateObject/Comment.xslt) is written as it stands. Oracle
       comment texts (comment = true) keep their old form: single quotes
       become double ones. -->
  <xslt:template name="SqlLiteralText">
    <xslt:param name="text"/>
    <xslt:param name="escaped" select="false()"/>
    <xslt:param name="comment" select="false()"/>
    <xslt:choose>
      <xslt:when test="$escaped">
        <xslt:value-of select="$text"/>
      </xslt:when>
      <xslt:when test="$sourceDB = 'ORA' and $comment">
        <xslt:value-of select="translate($text, $quote, $dquote)"/>
      </xslt:when>
      <xslt:otherwise>
        <xslt:variable name="quotes">
          <xslt:call-template name="ReplaceAll">
            <xslt:with-param name="text" select="$text"/>
            <xslt:with-param name="what" select="$quote"/>
            <xslt:with-param name="by" select="concat($quote, $quote)"/>
          </xslt:call-template>
        </xslt:variable>
        <xslt:choose>
          <xslt:when test="$isMySqlFamily">
            <xslt:variable name="backslashes">
              <xslt:call-template name="ReplaceAll">
                <xslt:with-param name="text" select="string($quotes)"/>
                <xslt:with-param name="what" select="'\'"/>
                <xslt:with-param name="by" select="'\\'"/>
              </xslt:call-template>
            </xslt:variable>
            <!-- A carriage return as the escape \r: the scripts' line ends
                 are made uniform, and the mariadb client drops one that
                 stands before a line feed inside a string. -->
            <xslt:call-template name="ReplaceAll">
              <xslt:with-param name="text" select="string($backslashes)"/>
              <xslt:with-param name="what" select="'&#13;'"/>
              <xslt:with-param name="by" select="'\r'"/>
            </xslt:call-template>
          </xslt:when>
          <xslt:otherwise>
            <xslt:value-of select="$quotes"/>
          </xslt:otherwise>
        </xslt:choose>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template name="ReplaceAll">
    <xslt:param name="text"/>
    <xslt:param name="what"/>
    <xslt:param name="by"/>
    <xslt:choose>
      <xslt:when test="$what != '' and contains($text, $what)">
        <xslt:value-of select="concat(substring-before($text, $what), $by)"/>
        <xslt:call-template name="ReplaceAll">
          <xslt:with-param name="text" select="substring-after($text, $what)"/>
          <xslt:with-param name="what" select="$what"/>
          <xslt:with-param name="by" select="$by"/>
        </xslt:call-template>
      </xslt:when>
      <xslt:otherwise>
        <xslt:value-of select="$text"/>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <!-- The collation a SQLite key (an index's, or a primary key's) compares
       by, after its column, the context's @collation beside the one its
       column declares (@column_collation). PostgreSQL has none of SQLite's
       but BINARY, and a unique key of another compares otherwise: there
       every other one is written, for the rules to name it. The MySQL
       family's keys compare by their column's, which the rules carry:
       there it is written where the key names one of its own. -->
  <xslt:template name="SqliteKeyCollation">
    <xslt:if test="$sourceDB = 'UNKNOWN' and string(@collation) != ''">
      <xslt:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
      <xslt:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
      <xslt:variable name="key" select="translate(string(@collation), $lower, $upper)"/>
      <xslt:variable name="declared" select="string(@column_collation)"/>
      <xslt:variable name="own" select="translate(concat($declared, substring('BINARY', 1, 6 * number($declared = ''))), $lower, $upper)"/>
      <xslt:variable name="intoPostgres" select="$destDB = 'POSTGRESQL' or $destDB = 'GREENPLUM' or starts-with($destDB, 'ENTERPRISEDB')"/>
      <xslt:if test="($intoPostgres and $key != 'BINARY') or (not($intoPostgres) and $key != $own)">
        <xslt:value-of select="concat(' COLLATE ', $dquote)"/>
        <xslt:call-template name="ReplaceAll">
          <xslt:with-param name="text" select="string(@collation)"/>
          <xslt:with-param name="what" select="$dquote"/>
          <xslt:with-param name="by" select="concat($dquote, $dquote)"/>
        </xslt:call-template>
        <xslt:value-of select="$dquote"/>
      </xslt:if>
    </xslt:if>
  </xslt:template>

  <xslt:template name="GetFullObjectName">
    <xslt:param name="schema"/>
    <xslt:param name="object"/>
    <xslt:param name="column" select="''"/>
    <xslt:param name="type" select="'Table'"/>
    <xslt:variable name="placed">
      <xslt:choose>
        <xslt:when test="$OmitSchema"/>
        <xslt:when test="$TargetSchema != ''"><xslt:value-of select="$TargetSchema"/></xslt:when>
        <xslt:otherwise><xslt:value-of select="$schema"/></xslt:otherwise>
      </xslt:choose>
    </xslt:variable>
    <xslt:if test="string($placed) != ''">
      <xslt:value-of select="concat(db:PrepareObjectName(string($placed), 'schema'), '.')"/>
    </xslt:if>
    <xslt:value-of select="db:PrepareObjectName(string($object), string($type))"/>
    <xslt:if test="string($column) != ''">
      <xslt:value-of select="concat('.', db:PrepareObjectName(string($column), 'Column'))"/>
    </xslt:if>
  </xslt:template>

  <xslt:template name="get_object_name">
    <xslt:call-template name="GetFullObjectName">
      <xslt:with-param name="schema" select="@schema"/>
      <xslt:with-param name="object" select="@name"/>
    </xslt:call-template>
  </xslt:template>

  <xslt:template name="BuildComment">
    <xslt:choose>
      <xslt:when test="$sourceDB = 'MSSQL'">
        <xslt:if test="string(@clause) != ''">
          <xslt:text>EXECUTE sp_addextendedproperty 'MS_Description',  '</xslt:text>
          <xslt:call-template name="SqlLiteralText">
            <xslt:with-param name="text" select="string(@clause)"/>
            <xslt:with-param name="escaped" select="true()"/>
          </xslt:call-template>
          <xslt:text>', 'user', '</xslt:text>
          <xslt:choose>
            <xslt:when test="string(@schema) != ''">
              <xslt:call-template name="SqlLiteralText">
                <xslt:with-param name="text" select="string(@schema)"/>
              </xslt:call-template>
            </xslt:when>
            <xslt:otherwise>dbo</xslt:otherwise>
          </xslt:choose>
          <xslt:text>', 'table', '</xslt:text>
          <xslt:call-template name="SqlLiteralText">
            <xslt:with-param name="text" select="string(@object)"/>
          </xslt:call-template>
          <xslt:text>'</xslt:text>
          <xslt:if test="string(@column) != ''">
            <xslt:text>, 'column', '</xslt:text>
            <xslt:call-template name="SqlLiteralText">
              <xslt:with-param name="text" select="string(@column)"/>
            </xslt:call-template>
            <xslt:text>'</xslt:text>
          </xslt:if>
          <xslt:value-of select="$delimiter"/>
          <xslt:text>&#10;&#10;</xslt:text>
        </xslt:if>
      </xslt:when>
      <xslt:when test="$sourceDB = 'SYBASE' or $sourceDB = 'SYBASE_ASE' or $isMySqlFamily or $sourceDB = 'INGRES'"/>
      <xslt:otherwise>
        <xslt:choose>
          <xslt:when test="string(@column) != ''">
            <xslt:text>COMMENT ON COLUMN </xslt:text>
            <xslt:call-template name="GetFullObjectName">
              <xslt:with-param name="schema" select="@schema"/>
              <xslt:with-param name="object" select="@object"/>
              <xslt:with-param name="column" select="@column"/>
            </xslt:call-template>
          </xslt:when>
          <xslt:otherwise>
            <xslt:text>COMMENT ON TABLE </xslt:text>
            <xslt:call-template name="GetFullObjectName">
              <xslt:with-param name="schema" select="@schema"/>
              <xslt:with-param name="object" select="@object"/>
            </xslt:call-template>
          </xslt:otherwise>
        </xslt:choose>
        <xslt:text> IS '</xslt:text>
        <xslt:call-template name="SqlLiteralText">
          <xslt:with-param name="text" select="string(@clause)"/>
          <xslt:with-param name="escaped" select="$sourceDB != 'ORA'"/>
          <xslt:with-param name="comment" select="true()"/>
        </xslt:call-template>
        <xslt:text>'</xslt:text>
        <xslt:value-of select="$delimiter"/>
        <xslt:text>&#10;&#10;</xslt:text>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template match="Rule | Default">
    <xslt:value-of select="@clause"/>
  </xslt:template>

  <!-- A full name as the text of a string literal. -->
  <xslt:template name="QuotedFullName">
    <xslt:param name="schema"/>
    <xslt:param name="object"/>
    <xslt:param name="column" select="''"/>
    <xslt:variable name="name">
      <xslt:call-template name="GetFullObjectName">
        <xslt:with-param name="schema" select="$schema"/>
        <xslt:with-param name="object" select="$object"/>
        <xslt:with-param name="column" select="$column"/>
      </xslt:call-template>
    </xslt:variable>
    <xslt:text>'</xslt:text>
    <xslt:call-template name="SqlLiteralText">
      <xslt:with-param name="text" select="string($name)"/>
    </xslt:call-template>
    <xslt:text>'</xslt:text>
  </xslt:template>

  <xslt:template match="RuleBinding">
    <xslt:if test="$sourceDB = 'MSSQL' or $sourceDB = 'SYBASE_ASE'">
      <xslt:text>exec sp_bindrule </xslt:text>
      <xslt:call-template name="QuotedFullName">
        <xslt:with-param name="schema" select="@constraint_schema"/>
        <xslt:with-param name="object" select="@constraint_name"/>
      </xslt:call-template>
      <xslt:text>, </xslt:text>
      <xslt:call-template name="QuotedFullName">
        <xslt:with-param name="schema" select="@schema"/>
        <xslt:with-param name="object" select="@object"/>
        <xslt:with-param name="column" select="@column"/>
      </xslt:call-template>
    </xslt:if>
  </xslt:template>

  <xslt:template match="DefaultBinding">
    <xslt:if test="$sourceDB = 'MSSQL' or ($sourceDB = 'SYBASE_ASE' and $destDB = 'MSSQL' and string(@is_udtdefault) != '1')">
      <xslt:text>exec sp_bindefault </xslt:text>
      <xslt:call-template name="QuotedFullName">
        <xslt:with-param name="schema" select="@constraint_schema"/>
        <xslt:with-param name="object" select="@constraint_name"/>
      </xslt:call-template>
      <xslt:text>, </xslt:text>
      <xslt:call-template name="QuotedFullName">
        <xslt:with-param name="schema" select="@schema"/>
        <xslt:with-param name="object" select="@object"/>
        <xslt:with-param name="column" select="@column"/>
      </xslt:call-template>
    </xslt:if>
  </xslt:template>

  <xslt:template name="get_identity_column_list">
    <xslt:param name="table"/>
    <xslt:for-each select="$table/Columns/Column[string(@identity_start) != '' and string(@identity_inc) != '']">
      <xslt:if test="position() &gt; 1">, </xslt:if>
      <xslt:value-of select="db:PrepareObjectName(string(@name), 'Column')"/>
    </xslt:for-each>
  </xslt:template>

  <!-- "true" when the column is exported. EXCLUDED_COLUMNS lists names
       separated by commas or blanks; a name is matched literally and whole,
       so ID does not exclude USER_ID. -->
  <xslt:template name="true_column">
    <xslt:param name="schema"/>
    <xslt:param name="table"/>
    <xslt:param name="column"/>
    <xslt:variable name="excluded" select="concat(' ', translate(db:GetDatabaseParamValue('EXCLUDED_COLUMNS'), ',', ' '), ' ')"/>
    <xslt:variable name="node" select="/descendant::Table[@schema = $schema and @name = $table][1]/Columns/Column[@name = $column][1]"/>
    <xslt:choose>
      <xslt:when test="$Options//ProjectFile/Table[@schema = $schema and @name = $table]/Column[@name = $column and @export = 'No']">false</xslt:when>
      <xslt:when test="contains($excluded, concat(' ', $column, ' '))">false</xslt:when>
      <xslt:when test="db:GetDatabaseParamValue('REMOVE_SPECIAL_COLUMNS') = '1' and contains(translate($node/DataType/@name, 'timestamp', 'TIMESTAMP'), 'TIMESTAMP')">false</xslt:when>
      <xslt:otherwise>true</xslt:otherwise>
    </xslt:choose>
  </xslt:template>
</xslt:stylesheet>
