<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="Table.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- CREATE TABLE in the dialect of the source DBMS, from one Table of a
       DatabaseInfo document: columns with their types, defaults, identity
       and null clauses, then the table clauses; then the table's script
       objects. Like the other parts of SQLScript.xslt it relies on
       Common.xslt, which SQLScript.xslt imports once for all of them (the
       registry inlines every import, so a second copy would define the
       shared names twice). -->

  <xslt:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xslt:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <!-- PostgreSQL into PostgreSQL the sequences and identities keep the
       names the source gives them, in its schemas or the one /OSN names
       (the converter gives its texts that schema): a run that omits
       schemas (/EMPS), or makes no sequences, makes its serials as
       serials. -->
  <xslt:variable name="pgKeepsSequences" select="$sourceDB = 'POSTGRESQL' and $destDB = 'POSTGRESQL'
                 and string(db:GetDatabaseParamValue('SOURCE_SCHEMAS_PLACED')) != '1'"/>

  <xslt:template match="Table">
    <xslt:variable name="table" select="."/>
    <xslt:variable name="fullName">
      <xslt:call-template name="get_object_name"/>
    </xslt:variable>
    <xslt:variable name="rawSchema">
      <xslt:choose>
        <xslt:when test="$sourceDB = 'ORA'"><xslt:value-of select="@schema"/></xslt:when>
        <xslt:otherwise><xslt:value-of select="db:NormalizeIdentifier(string(@schema))"/></xslt:otherwise>
      </xslt:choose>
    </xslt:variable>
    <xslt:variable name="rawTable">
      <xslt:choose>
        <xslt:when test="$sourceDB = 'ORA'"><xslt:value-of select="@name"/></xslt:when>
        <xslt:otherwise><xslt:value-of select="db:NormalizeIdentifier(string(@name))"/></xslt:otherwise>
      </xslt:choose>
    </xslt:variable>
    <xslt:variable name="teradataText">
      <xslt:if test="$sourceDB = 'TERADATA'">
        <xslt:variable name="sql">
          <xslt:text>show table '</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($rawSchema)"/></xslt:call-template>
          <xslt:text>'.'</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($rawTable)"/></xslt:call-template>
          <xslt:text>'</xslt:text>
        </xslt:variable>
        <xslt:value-of select="(db:ExecuteQuery(string($sql))//Row/@*[string(.) != ''])[1]"/>
      </xslt:if>
    </xslt:variable>
    <xslt:variable name="tdUpper" select="translate(normalize-space($teradataText), $lower, $upper)"/>
    <xslt:text>&#10;</xslt:text>
    <xslt:choose>
      <xslt:when test="$tdUpper != '' and (starts-with($tdUpper, 'CREATE') or starts-with($tdUpper, 'CT'))
                       and (contains($tdUpper, ' CS ') or contains($tdUpper, 'CREATE SET ') or contains($tdUpper, 'CREATE MULTISET ')
                            or contains($tdUpper, ' VOLATILE TABLE ') or contains($tdUpper, ' TEMPORARY TABLE ') or contains($tdUpper, ' CHARACTER SET ')
                            or contains($tdUpper, ' CASESPECIFIC ') or contains($tdUpper, ' UC ') or contains($tdUpper, ' UPPERCASE ')
                            or contains($tdUpper, ' FALLBACK ') or contains($tdUpper, ' LOG ') or contains($tdUpper, ' JOURNAL ') or contains($tdUpper, 'INDEX'))">
        <xslt:call-template name="TeradataText">
          <xslt:with-param name="text" select="normalize-space($teradataText)"/>
          <xslt:with-param name="fullName" select="string($fullName)"/>
        </xslt:call-template>
      </xslt:when>
      <xslt:otherwise>
        <xslt:call-template name="CreateTable">
          <xslt:with-param name="table" select="$table"/>
          <xslt:with-param name="fullName" select="string($fullName)"/>
        </xslt:call-template>
      </xslt:otherwise>
    </xslt:choose>
    <xslt:text>&#10;</xslt:text>
    <xslt:value-of select="$delimiter"/>
    <xslt:text>&#10;</xslt:text>
    <xslt:if test="$pgKeepsSequences">
      <xslt:call-template name="PgAfterTable">
        <xslt:with-param name="table" select="$table"/>
        <xslt:with-param name="fullName" select="string($fullName)"/>
        <xslt:with-param name="delimiter" select="$delimiter"/>
      </xslt:call-template>
    </xslt:if>
    <xslt:if test="$sourceDB = 'ORA' or $sourceDB = 'DB2' or $sourceDB = 'SAPHANA' or $sourceDB = 'HiRDB'
                   or ($sourceDB = 'MSSQL' and ($destDB = 'MySQL' or $destDB = 'INGRES' or $destDB = 'POSTGRESQL' or $destDB = 'GREENPLUM'
                        or $destDB = 'ENTERPRISEDB_PPSS' or $destDB = 'ENTERPRISEDB_PPAS' or $destDB = 'ORA' or $destDB = 'DB2' or $destDB = 'TERADATA'))">
      <xslt:for-each select="/descendant::Comment">
        <xslt:call-template name="BuildComment"/>
      </xslt:for-each>
    </xslt:if>
    <!-- The MySQL family sets a column's comment in the column's definition:
         from PostgreSQL each column's COMMENT ON follows the table's CREATE
         TABLE in its own script, where the rules move it into its column
         (the dependency pass keeps it from being converted on its own). -->
    <xslt:if test="$sourceDB = 'POSTGRESQL' and ($destDB = 'MySQL' or $destDB = 'MariaDB')">
      <xslt:for-each select="$table/SqlScripts/Comment[string(@column) != '']">
        <xslt:call-template name="BuildComment"/>
      </xslt:for-each>
    </xslt:if>
    <xslt:apply-templates select="*"/>
  </xslt:template>

  <xslt:template match="Columns | Partitions"/>

  <!-- Teradata's own DDL, with the full table name put in. -->
  <xslt:template name="TeradataText">
    <xslt:param name="text"/>
    <xslt:param name="fullName"/>
    <xslt:variable name="up" select="translate($text, $lower, $upper)"/>
    <xslt:variable name="trimmed">
      <xslt:choose>
        <xslt:when test="substring($text, string-length($text) - 2) = ' ; '"><xslt:value-of select="substring($text, 1, string-length($text) - 3)"/></xslt:when>
        <xslt:when test="substring($text, string-length($text)) = ';'"><xslt:value-of select="substring($text, 1, string-length($text) - 1)"/></xslt:when>
        <xslt:otherwise><xslt:value-of select="$text"/></xslt:otherwise>
      </xslt:choose>
    </xslt:variable>
    <xslt:choose>
      <xslt:when test="(substring-before($up, ' TABLE ') != '' or starts-with($up, 'CT ')) and substring-after($text, '(') != ''">
        <xslt:choose>
          <xslt:when test="starts-with($up, 'CT ')">CREATE TABLE</xslt:when>
          <xslt:otherwise><xslt:value-of select="concat(substring-before($up, ' TABLE '), ' TABLE')"/></xslt:otherwise>
        </xslt:choose>
        <xslt:value-of select="concat(' ', $fullName)"/>
        <xslt:variable name="afterTable" select="substring-after(substring-after($up, ' TABLE '), ',')"/>
        <xslt:variable name="options" select="normalize-space(substring-before($afterTable, '('))"/>
        <xslt:if test="$options != ''">
          <xslt:value-of select="concat(' , ', $options)"/>
        </xslt:if>
        <xslt:text>&#10;(&#10;</xslt:text>
        <xslt:variable name="rest" select="substring-after($trimmed, '(')"/>
        <xslt:choose>
          <xslt:when test="substring($rest, string-length($rest) - 1) = ') '"><xslt:value-of select="concat(substring($rest, 1, string-length($rest) - 2), '&#10;)')"/></xslt:when>
          <xslt:when test="substring($rest, string-length($rest)) = ')'"><xslt:value-of select="concat(substring($rest, 1, string-length($rest) - 1), '&#10;)')"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="$rest"/></xslt:otherwise>
        </xslt:choose>
        <xslt:text>&#10;</xslt:text>
      </xslt:when>
      <xslt:otherwise>
        <xslt:value-of select="$trimmed"/>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <!-- The condition that picks, in pg_collation c of the source, the
       collation of the current column of the table: the column's own, by
       the table's name and the column's as literals. -->
  <xslt:template name="PgColumnCollationCondition">
    <xslt:param name="table"/>
    <xslt:text>c.oid = (SELECT a.attcollation FROM pg_catalog.pg_attribute a WHERE a.attrelid = pg_catalog.format('%I.%I', '</xslt:text>
    <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@schema)"/></xslt:call-template>
    <xslt:text>', '</xslt:text>
    <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@name)"/></xslt:call-template>
    <xslt:text>')::pg_catalog.regclass AND a.attname = '</xslt:text>
    <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string(@name)"/></xslt:call-template>
    <xslt:text>' AND NOT a.attisdropped)</xslt:text>
  </xslt:template>

  <!-- The current table of the source as PostgreSQL reads it: a regclass
       from its schema and name as literals. -->
  <xslt:template name="PgTableOid">
    <xslt:param name="table"/>
    <xslt:text>pg_catalog.format('%I.%I', '</xslt:text>
    <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@schema)"/></xslt:call-template>
    <xslt:text>', '</xslt:text>
    <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@name)"/></xslt:call-template>
    <xslt:text>')::pg_catalog.regclass</xslt:text>
  </xslt:template>

  <!-- PostgreSQL into PostgreSQL, after the table: each sequence a column
       of the source owns (a serial's, made by its own script before the
       table) owned by its column again, so that it goes with the table as
       the source's does. -->
  <xslt:template name="PgAfterTable">
    <xslt:param name="table"/>
    <xslt:param name="fullName"/>
    <xslt:param name="delimiter"/>
    <xslt:variable name="sql">
      <xslt:text>SELECT pg_catalog.format('ALTER SEQUENCE %I.%I OWNED BY ', sn.nspname, s.relname) AS head, a.attname AS col FROM pg_catalog.pg_depend d JOIN pg_catalog.pg_class s ON s.oid = d.objid AND s.relkind = 'S' JOIN pg_catalog.pg_namespace sn ON sn.oid = s.relnamespace JOIN pg_catalog.pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid WHERE d.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND d.refclassid = 'pg_catalog.pg_class'::pg_catalog.regclass AND d.deptype = 'a' AND d.refobjid = </xslt:text>
      <xslt:call-template name="PgTableOid"><xslt:with-param name="table" select="$table"/></xslt:call-template>
      <xslt:text> ORDER BY a.attnum</xslt:text>
    </xslt:variable>
    <xslt:for-each select="db:ExecuteQuery(string($sql))//Row">
      <xslt:value-of select="concat('&#10;', @head, $fullName, '.', db:PrepareObjectName(string(@col), 'Column'), '&#10;', $delimiter, '&#10;')"/>
    </xslt:for-each>
  </xslt:template>

  <xslt:template name="CreateTable">
    <xslt:param name="table"/>
    <xslt:param name="fullName"/>
    <!-- Columns that a check constraint declares NOT NULL (the MySQL
         family's name back-quoted). Into its own family a MySQL-family
         check stays the check it is (CheckConstraint.xslt). -->
    <xslt:variable name="notNullColumns">
      <xslt:if test="not($isMySqlFamily and ($destDB = 'MySQL' or $destDB = 'MariaDB'))">
        <xslt:for-each select="$table/SqlScripts/CheckConstraint[db:RegExpTest(string(@clause), '^[\s(]*[^\s()]+[\s]+IS NOT NULL[\s)]*$', 'i')]">
          <xslt:variable name="head" select="normalize-space(substring-before(translate(@clause, $lower, $upper), ' IS NOT NULL'))"/>
          <xslt:variable name="name" select="substring(normalize-space(@clause), 1, string-length($head))"/>
          <xslt:choose>
            <xslt:when test="$isMySqlFamily and starts-with(translate($name, '(', ''), '`')">
              <xslt:value-of select="concat('|', translate(translate($name, '(`', ''), $lower, $upper), '|')"/>
            </xslt:when>
            <xslt:otherwise>
              <xslt:value-of select="concat('|', translate(translate($name, '(', ''), $lower, $upper), '|')"/>
            </xslt:otherwise>
          </xslt:choose>
        </xslt:for-each>
      </xslt:if>
    </xslt:variable>
    <!-- A collation the source's DBA created (CREATE COLLATION), which a
         column takes, PostgreSQL into PostgreSQL: made first where the
         target lacks it, as the source's catalogue holds it (provider,
         locale, deterministic), its name and options quoted by the source
         server, in the schema it has there, which the column's COLLATE
         names too (unqualified, it would land in the schema the target's
         search path finds first). A collation of pg_catalog is every
         server's own. -->
    <xslt:if test="$sourceDB = 'POSTGRESQL' and $destDB = 'POSTGRESQL'">
      <xslt:for-each select="$table/Columns/Column[string(@collation) != '']">
        <xslt:if test="not(preceding-sibling::Column[string(@collation) = string(current()/@collation)])">
          <xslt:variable name="sql">
            <xslt:text>SELECT pg_catalog.format('CREATE COLLATION IF NOT EXISTS %I.%I (provider = %s, %s deterministic = %s);', n.nspname, c.collname, CASE c.collprovider WHEN 'i' THEN 'icu' ELSE 'libc' END, CASE WHEN c.collprovider = 'i' THEN pg_catalog.format('locale = %L,', COALESCE(j->>'colllocale', j->>'colliculocale', c.collcollate)) ELSE pg_catalog.format('lc_collate = %L, lc_ctype = %L,', c.collcollate, c.collctype) END, CASE WHEN c.collisdeterministic THEN 'true' ELSE 'false' END) AS made FROM pg_catalog.pg_collation c JOIN pg_catalog.pg_namespace n ON n.oid = c.collnamespace CROSS JOIN LATERAL pg_catalog.to_jsonb(c) j WHERE </xslt:text>
            <xslt:call-template name="PgColumnCollationCondition"><xslt:with-param name="table" select="$table"/></xslt:call-template>
            <xslt:text> AND c.collnamespace &lt;&gt; 'pg_catalog'::pg_catalog.regnamespace AND c.collprovider IN ('i', 'c') AND c.collencoding IN (-1, pg_catalog.pg_char_to_encoding(pg_catalog.getdatabaseencoding()))</xslt:text>
          </xslt:variable>
          <xslt:variable name="made" select="string(db:ExecuteQuery(string($sql))//Row[1]/@made)"/>
          <xslt:if test="$made != ''">
            <xslt:value-of select="concat($made, '&#10;&#10;')"/>
          </xslt:if>
        </xslt:if>
      </xslt:for-each>
    </xslt:if>
    <xslt:text>CREATE </xslt:text>
    <xslt:if test="string($table/@objectType) != ''">
      <xslt:value-of select="concat($table/@objectType, ' ')"/>
    </xslt:if>
    <xslt:if test="($sourceDB = 'FIREBIRD' or $sourceDB = 'INTERBASE') and string($table/@typeName) != '' and $table/@typeName != 'PERSISTENT'">
      <xslt:text> GLOBAL TEMPORARY </xslt:text>
    </xslt:if>
    <xslt:value-of select="concat('TABLE ', $fullName, '&#10;(&#10;')"/>
    <xslt:for-each select="$table/Columns/Column">
      <xslt:call-template name="ColumnLine">
        <xslt:with-param name="table" select="$table"/>
        <xslt:with-param name="notNullColumns" select="string($notNullColumns)"/>
      </xslt:call-template>
    </xslt:for-each>
    <xslt:call-template name="AfterColumns">
      <xslt:with-param name="table" select="$table"/>
    </xslt:call-template>
    <xslt:text>&#10;)</xslt:text>
    <xslt:call-template name="TableClauses">
      <xslt:with-param name="table" select="$table"/>
    </xslt:call-template>
    <xslt:call-template name="Partitions">
      <xslt:with-param name="table" select="$table"/>
    </xslt:call-template>
  </xslt:template>

  <!-- Partitioning clauses read from the source catalogue. Result columns
       are taken by position, in the order the catalogue kinds define. -->
  <xslt:template name="Partitions">
    <xslt:param name="table"/>
    <xslt:variable name="major" select="number(db:GetSourceDatabaseMajorVersion())"/>
    <xslt:choose>
      <xslt:when test="$sourceDB = 'ORA'">
        <xslt:variable name="keys" select="db:ExecuteQuery(string(db:GetQuery('VQDB_QUERY_PART_KEY_COLUMNS', string($table/@schema), string($table/@name))))//Row"/>
        <xslt:variable name="subKeys" select="db:ExecuteQuery(string(db:GetQuery('VQDB_QUERY_SUBPARTITIONS_START', string($table/@schema), string($table/@name))))//Row"/>
        <xslt:variable name="parts" select="db:ExecuteQuery(string(db:GetQuery('VQDB_QUERY_SUBPARTITIONS_END', string($table/@schema), string($table/@name))))//Row"/>
        <xslt:if test="$keys">
          <xslt:variable name="type" select="string($parts[1]/@*[3])"/>
          <xslt:call-template name="PartitionBy">
            <xslt:with-param name="keys" select="$keys"/>
            <xslt:with-param name="type" select="$type"/>
            <xslt:with-param name="hashed" select="not($parts[string(@*[6]) != ''])"/>
          </xslt:call-template>
          <xslt:if test="$subKeys">
            <xslt:text>&#10;SUB</xslt:text>
            <xslt:call-template name="PartitionBy">
              <xslt:with-param name="keys" select="$subKeys"/>
              <xslt:with-param name="type" select="string($parts[1]/@*[8])"/>
              <xslt:with-param name="hashed" select="not($parts[string(@*[9]) != ''])"/>
              <xslt:with-param name="word" select="'PARTITION BY '"/>
            </xslt:call-template>
          </xslt:if>
          <xslt:if test="$type != ''">
            <xslt:text>&#10;(</xslt:text>
            <xslt:for-each select="$parts[not(@*[4] = preceding-sibling::Row/@*[4])]">
              <xslt:variable name="name" select="string(@*[4])"/>
              <xslt:if test="position() &gt; 1">,</xslt:if>
              <xslt:call-template name="PartitionItem">
                <xslt:with-param name="word" select="'PARTITION '"/>
                <xslt:with-param name="name" select="$name"/>
                <xslt:with-param name="type" select="$type"/>
                <xslt:with-param name="high" select="string(@*[6])"/>
                <xslt:with-param name="space" select="string(@*[5])"/>
              </xslt:call-template>
              <xslt:variable name="subs" select="$parts[@*[4] = $name and string(@*[7]) != '']"/>
              <xslt:if test="$subs">
                <xslt:text>&#10;  (</xslt:text>
                <xslt:for-each select="$subs">
                  <xslt:if test="position() &gt; 1">,</xslt:if>
                  <xslt:call-template name="PartitionItem">
                    <xslt:with-param name="word" select="'SUBPARTITION '"/>
                    <xslt:with-param name="name" select="string(@*[7])"/>
                    <xslt:with-param name="type" select="string(@*[8])"/>
                    <xslt:with-param name="high" select="string(@*[9])"/>
                    <xslt:with-param name="space" select="string(@*[10])"/>
                  </xslt:call-template>
                </xslt:for-each>
                <xslt:text>)</xslt:text>
              </xslt:if>
            </xslt:for-each>
            <xslt:text>&#10;)</xslt:text>
          </xslt:if>
          <xslt:if test="$destDB = 'HiRDB'">
            <xslt:if test="$USE_PCT_FREE != '0' and string($parts[1]/@*[2]) != ''"><xslt:value-of select="concat('&#10;PCTFREE ', $parts[1]/@*[2])"/></xslt:if>
            <xslt:if test="$USE_SOURCE_TABLESPACE_NAMES != '0' and string($parts[1]/@*[1]) != ''"><xslt:value-of select="concat('&#10;TABLESPACE ', $parts[1]/@*[1])"/></xslt:if>
          </xslt:if>
        </xslt:if>
      </xslt:when>
      <xslt:when test="$sourceDB = 'MSSQL' and $major &gt;= 8">
        <xslt:value-of select="db:WriteStr2Trace('Getting partition info...')"/>
        <xslt:variable name="sql">
          <xslt:text>SELECT ps.name AS scheme_name, c.name AS column_name FROM sys.indexes i JOIN sys.partition_schemes ps ON ps.data_space_id = i.data_space_id JOIN sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id AND ic.partition_ordinal = 1 JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id JOIN sys.objects o ON o.object_id = i.object_id JOIN sys.schemas s ON s.schema_id = o.schema_id WHERE i.index_id IN (0, 1) AND s.name = '</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@schema)"/></xslt:call-template>
          <xslt:text>' AND o.name = '</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@name)"/></xslt:call-template>
          <xslt:text>'</xslt:text>
        </xslt:variable>
        <xslt:variable name="row" select="db:ExecuteQuery(string($sql))//Row[1]"/>
        <xslt:choose>
          <xslt:when test="string($row/@*[1]) != '' and string($row/@*[2]) != ''">
            <xslt:value-of select="concat(db:WriteStr2Trace('Query is Ok. Saving Partition.'), ' ON ', db:PrepareObjectName(string($row/@*[1]), 'schema'), '(', db:PrepareObjectName(string($row/@*[2]), 'Column'), ')')"/>
          </xslt:when>
          <xslt:otherwise><xslt:value-of select="db:WriteStr2Trace('Nothing found.')"/></xslt:otherwise>
        </xslt:choose>
      </xslt:when>
      <xslt:when test="($sourceDB = 'DB2' or $sourceDB = 'SAPHANA' or $sourceDB = 'HiRDB') and (string(db:GetDatabaseParamValue('TARGET_PRODUCT')) = '2' or ($sourceDB = 'DB2' and $sourceDBSubtype = '1' and $major &gt;= 8))">
        <xslt:variable name="zos" select="not(string(db:GetDatabaseParamValue('TARGET_PRODUCT')) = '2')"/>
        <xslt:if test="$zos"><xslt:value-of select="db:WriteStr2Trace('Building partitoins ddl for db2 os390')"/></xslt:if>
        <xslt:variable name="keySql">
          <xslt:text>SELECT NAME, PARTKEY_ORDERING FROM SYSIBM.SYSCOLUMNS WHERE PARTKEY_COLSEQ &gt; 0 AND TBCREATOR = '</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@schema)"/></xslt:call-template>
          <xslt:text>' AND TBNAME = '</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@name)"/></xslt:call-template>
          <xslt:text>' ORDER BY PARTKEY_COLSEQ</xslt:text>
        </xslt:variable>
        <xslt:variable name="partSql">
          <xslt:text>SELECT P.PARTITION, P.LIMITKEY FROM SYSIBM.SYSTABLEPART P JOIN SYSIBM.SYSTABLES T ON T.DBNAME = P.DBNAME AND T.TSNAME = P.TSNAME WHERE T.CREATOR = '</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@schema)"/></xslt:call-template>
          <xslt:text>' AND T.NAME = '</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@name)"/></xslt:call-template>
          <xslt:text>' AND P.PARTITION &gt; 0 ORDER BY P.PARTITION</xslt:text>
        </xslt:variable>
        <xslt:variable name="keys" select="db:ExecuteQuery(string($keySql))//Row"/>
        <xslt:variable name="parts" select="db:ExecuteQuery(string($partSql))//Row"/>
        <xslt:if test="$keys and $parts">
          <xslt:text> PARTITION BY (</xslt:text>
          <xslt:for-each select="$keys">
            <xslt:if test="position() &gt; 1">, </xslt:if>
            <xslt:value-of select="db:PrepareObjectName(string(@*[1]), 'Column')"/>
            <xslt:if test="$zos and @*[2] = 'D'"> DESC</xslt:if>
          </xslt:for-each>
          <xslt:text>)&#10;(</xslt:text>
          <xslt:for-each select="$parts">
            <xslt:choose>
              <xslt:when test="$zos">
                <xslt:if test="position() &gt; 1">,</xslt:if>
                <xslt:value-of select="concat('&#10;PARTITION ', @*[1], ' ENDING AT (', @*[2], ')')"/>
              </xslt:when>
              <xslt:otherwise><xslt:value-of select="concat('&#10;PARTITION ', @*[1], ' ENDING AT ', @*[2])"/></xslt:otherwise>
            </xslt:choose>
          </xslt:for-each>
          <xslt:text>&#10;)</xslt:text>
        </xslt:if>
      </xslt:when>
    </xslt:choose>
  </xslt:template>

  <xslt:template name="PartitionBy">
    <xslt:param name="keys"/>
    <xslt:param name="type"/>
    <xslt:param name="hashed"/>
    <xslt:param name="word" select="' PARTITION BY '"/>
    <xslt:value-of select="$word"/>
    <xslt:choose>
      <xslt:when test="$hashed">HASH</xslt:when>
      <xslt:otherwise><xslt:value-of select="$type"/></xslt:otherwise>
    </xslt:choose>
    <xslt:text>(</xslt:text>
    <xslt:for-each select="$keys">
      <xslt:if test="position() &gt; 1">, </xslt:if>
      <!-- A key column's name is the catalogue's: written as an identifier
           of the source, it cannot end the clause. -->
      <xslt:value-of select="db:PrepareObjectName(string(@*[1]), 'Column')"/>
    </xslt:for-each>
    <xslt:text>)</xslt:text>
  </xslt:template>

  <xslt:template name="PartitionItem">
    <xslt:param name="word"/>
    <xslt:param name="name"/>
    <xslt:param name="type"/>
    <xslt:param name="high"/>
    <xslt:param name="space"/>
    <xslt:value-of select="concat('&#10;  ', $word)"/>
    <!-- The partition's name as the catalogue stores it, one quoted
         identifier: a quote inside it is doubled. -->
    <xslt:variable name="doubled">
      <xslt:call-template name="ReplaceAll">
        <xslt:with-param name="text" select="$name"/>
        <xslt:with-param name="what" select="$dquote"/>
        <xslt:with-param name="by" select="concat($dquote, $dquote)"/>
      </xslt:call-template>
    </xslt:variable>
    <xslt:value-of select="concat($dquote, string($doubled), $dquote)"/>
    <xslt:if test="$high != ''">
      <xslt:if test="$type = 'RANGE'"><xslt:value-of select="concat(' VALUES LESS THAN (', $high, ')')"/></xslt:if>
      <xslt:if test="$type = 'LIST'"><xslt:value-of select="concat(' VALUES (', $high, ')')"/></xslt:if>
    </xslt:if>
    <xslt:if test="$space != ''"><xslt:value-of select="concat(' TABLESPACE ', $space)"/></xslt:if>
  </xslt:template>

  <xslt:template name="IsExcluded">
    <xslt:param name="column"/>
    <xslt:if test="db:GetOption(string($column/@id), 'Exclude') = '1'">1</xslt:if>
  </xslt:template>

  <xslt:template name="ColumnLine">
    <xslt:param name="table"/>
    <xslt:param name="notNullColumns"/>
    <xslt:variable name="id" select="string(@id)"/>
    <xslt:variable name="excluded" select="db:GetOption($id, 'Exclude') = '1'"/>
    <xslt:variable name="isIdentity" select="string(db:GetColumnOption($id, 'IsIdentity')) != '' and string(db:GetColumnOption($id, 'IsIdentity')) != '0'"/>
    <xslt:variable name="isPk" select="$table/SqlScripts/PrimaryKey/REFERENCE[@column = current()/@name]"/>
    <xslt:variable name="typeName" select="translate(DataType/@name, $lower, $upper)"/>
    <xslt:choose>
      <xslt:when test="$excluded">-- This column is excluded: </xslt:when>
      <xslt:otherwise><xslt:text>  </xslt:text></xslt:otherwise>
    </xslt:choose>
    <xslt:value-of select="db:PrepareObjectName(string(@name), 'Column')"/>
    <xslt:variable name="computedExpression">
      <xslt:if test="$sourceDB = 'MSSQL' and @computed = '1'">
        <xslt:value-of select="db:WriteStr2Trace('Getting computed column expression...')"/>
        <xslt:variable name="sql">
          <xslt:text>SELECT cc.definition FROM sys.computed_columns cc JOIN sys.objects o ON o.object_id = cc.object_id JOIN sys.schemas s ON s.schema_id = o.schema_id WHERE s.name = '</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@schema)"/></xslt:call-template>
          <xslt:text>' AND o.name = '</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@name)"/></xslt:call-template>
          <xslt:text>' AND cc.name = '</xslt:text>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string(@name)"/></xslt:call-template>
          <xslt:text>'</xslt:text>
        </xslt:variable>
        <xslt:variable name="found" select="string(db:ExecuteQuery(string($sql))//Row[1]/@definition)"/>
        <xslt:choose>
          <xslt:when test="$found != ''"><xslt:value-of select="concat($found, db:WriteStr2Trace('Query is Ok. Saving Computed Column.'))"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="db:WriteStr2Trace('Nothing found.')"/></xslt:otherwise>
        </xslt:choose>
      </xslt:if>
    </xslt:variable>
    <xslt:choose>
      <xslt:when test="string($computedExpression) != ''">
        <xslt:value-of select="concat(' AS ', $computedExpression)"/>
      </xslt:when>
      <xslt:otherwise>
        <xslt:text> </xslt:text>
        <xslt:variable name="type">
          <xslt:call-template name="ColumnType">
            <xslt:with-param name="isIdentity" select="$isIdentity"/>
          </xslt:call-template>
        </xslt:variable>
        <xslt:variable name="json">
          <xslt:call-template name="JsonColumn"><xslt:with-param name="table" select="$table"/></xslt:call-template>
        </xslt:variable>
        <xslt:choose>
          <xslt:when test="$sourceDB = 'FIREBIRD' and DataType/@UserType = '1'"><xslt:value-of select="db:PrepareObjectName(string($type), 'UserDefinedType')"/></xslt:when>
          <xslt:when test="string($json) = '1'">JSON</xslt:when>
          <xslt:otherwise><xslt:value-of select="db:PrepareObjectName(string($type), 'DataType')"/></xslt:otherwise>
        </xslt:choose>
      </xslt:otherwise>
    </xslt:choose>
    <!-- A MariaDB INVISIBLE column (SELECT * leaves it out): into the
         family the word follows the type, or the column's own character
         set and collation below (the server takes it before no CHARACTER
         SET); elsewhere the column arrives visible and is named. -->
    <xslt:variable name="invisible" select="$sourceDB = 'MySQL' and string(db:GetColumnOption($id, 'Invisible')) = '1' and not($excluded)"/>
    <xslt:variable name="invisibleKept" select="$invisible and ($destDB = 'MySQL' or $destDB = 'MariaDB')"/>
    <xslt:if test="$invisible">
      <xslt:choose>
        <xslt:when test="$invisibleKept and string(@character_set) = ''">
          <xslt:value-of select="concat(' INVISIBLE', substring(db:SetTableOption(number($table/@id), 'HasInvisibleColumn', '1'), 1, 0))"/>
        </xslt:when>
        <xslt:when test="$invisibleKept"/>
        <xslt:otherwise>
          <xslt:call-template name="PropertyLeftOut">
            <xslt:with-param name="table" select="$table"/>
            <xslt:with-param name="kind" select="'column property'"/>
            <xslt:with-param name="what" select="'is INVISIBLE (left out of SELECT *), which is not carried: the column arrives visible, with its values'"/>
            <xslt:with-param name="name" select="string(@name)"/>
          </xslt:call-template>
        </xslt:otherwise>
      </xslt:choose>
    </xslt:if>
    <!-- A column's own character set and collation, into the MySQL family:
         without them the column takes the target database's, whose keys,
         comparisons and order differ. MariaDB has no collation of MySQL's
         UCA 9.0.0 (_0900_), and its character set's default is the nearest. -->
    <xslt:if test="$isMySqlFamily and ($destDB = 'MySQL' or $destDB = 'MariaDB') and string(@character_set) != ''">
      <xslt:value-of select="concat(' CHARACTER SET ', @character_set)"/>
      <xslt:if test="string(@collation) != '' and not($destDB = 'MariaDB' and contains(@collation, '_0900_'))">
        <xslt:value-of select="concat(' COLLATE ', @collation)"/>
      </xslt:if>
      <xslt:if test="$invisibleKept">
        <xslt:value-of select="concat(' INVISIBLE', substring(db:SetTableOption(number($table/@id), 'HasInvisibleColumn', '1'), 1, 0))"/>
      </xslt:if>
    </xslt:if>
    <!-- A generated column of the MySQL family, PostgreSQL or SQLite (the
         unknown DBMS, whose reading gives its expression from the table's
         text), in the source's own spelling; it has no default. -->
    <xslt:variable name="generated" select="($isMySqlFamily or $isPostgresFamily or $sourceDB = 'UNKNOWN') and string(@generated_expression) != ''
                                            and (@generated_type = 'STORED' or @generated_type = 'VIRTUAL')"/>
    <xslt:if test="$generated">
      <xslt:choose>
        <xslt:when test="$isMySqlFamily"><xslt:value-of select="concat(' AS (', @generated_expression, ') ', @generated_type)"/></xslt:when>
        <xslt:when test="$sourceDB = 'UNKNOWN'"><xslt:value-of select="concat(' GENERATED ALWAYS AS (', @generated_expression, ') ', @generated_type)"/></xslt:when>
        <xslt:otherwise><xslt:value-of select="concat(' GENERATED ALWAYS AS (', @generated_expression, ') STORED')"/></xslt:otherwise>
      </xslt:choose>
    </xslt:if>
    <xslt:if test="$sourceDB = 'MSSQL' and string(@collation) != ''">
      <xslt:value-of select="concat(' COLLATE ', @collation)"/>
    </xslt:if>
    <!-- A SQLite column's declared collation (NOCASE, RTRIM, BINARY), as a
         quoted name: the rules give the target's nearest one, or name the
         column where it has none. -->
    <xslt:if test="$sourceDB = 'UNKNOWN' and string(@collation) != ''">
      <xslt:value-of select="concat(' COLLATE ', $dquote)"/>
      <xslt:call-template name="ReplaceAll">
        <xslt:with-param name="text" select="string(@collation)"/>
        <xslt:with-param name="what" select="$dquote"/>
        <xslt:with-param name="by" select="concat($dquote, $dquote)"/>
      </xslt:call-template>
      <xslt:value-of select="$dquote"/>
    </xslt:if>
    <!-- A PostgreSQL column's own collation, quoted as PostgreSQL writes
         it: PostgreSQL keeps it, the rules map it to the MySQL family's
         nearest one or drop it with a warning. -->
    <xslt:variable name="ownCollation">
      <xslt:if test="$sourceDB = 'POSTGRESQL' and $destDB = 'POSTGRESQL' and string(@collation) != ''">
        <xslt:variable name="sql">
          <xslt:text>SELECT pg_catalog.format('%I.%I', n.nspname, c.collname) AS named FROM pg_catalog.pg_collation c JOIN pg_catalog.pg_namespace n ON n.oid = c.collnamespace WHERE </xslt:text>
          <xslt:call-template name="PgColumnCollationCondition"><xslt:with-param name="table" select="$table"/></xslt:call-template>
          <xslt:text> AND n.nspname &lt;&gt; 'pg_catalog'</xslt:text>
        </xslt:variable>
        <xslt:value-of select="string(db:ExecuteQuery(string($sql))//Row[1]/@named)"/>
      </xslt:if>
    </xslt:variable>
    <xslt:if test="string($ownCollation) != ''">
      <xslt:value-of select="concat(' COLLATE ', $ownCollation)"/>
    </xslt:if>
    <xslt:if test="$sourceDB = 'POSTGRESQL' and ($destDB = 'MySQL' or $destDB = 'MariaDB' or $destDB = 'POSTGRESQL') and string(@collation) != '' and string($ownCollation) = ''">
      <xslt:value-of select="concat(' COLLATE ', $dquote)"/>
      <xslt:call-template name="ReplaceAll">
        <xslt:with-param name="text" select="string(@collation)"/>
        <xslt:with-param name="what" select="$dquote"/>
        <xslt:with-param name="by" select="concat($dquote, $dquote)"/>
      </xslt:call-template>
      <xslt:value-of select="$dquote"/>
    </xslt:if>
    <xslt:if test="$sourceDB = 'TERADATA'">
      <xslt:for-each select="$table/SqlScripts/CheckConstraint[@column_name = current()/@name]">
        <xslt:value-of select="concat(' ', @clause)"/>
      </xslt:for-each>
    </xslt:if>
    <xslt:if test="$sourceDB = 'MSSQL' and number(db:GetSourceDatabaseMajorVersion()) &gt;= 14">
      <xslt:if test="@generated_always = 'AS_ROW_START'"> GENERATED ALWAYS AS ROW START</xslt:if>
      <xslt:if test="@generated_always = 'AS_ROW_END'"> GENERATED ALWAYS AS ROW END</xslt:if>
    </xslt:if>
    <xslt:if test="$sourceDB = 'DB2' and $sourceDBSubtype = '2' and $typeName = 'ROWID' and @identity_generation = 'ALWAYS'"> GENERATED ALWAYS</xslt:if>
    <xslt:variable name="default">
      <xslt:call-template name="ColumnDefault"/>
    </xslt:variable>
    <xslt:if test="string($default) != '' and (string(@virtual) = '' or @virtual = 'NO') and not($generated)
                   and not($isIdentity and ($sourceDB = 'SYBASE' or $sourceDB = 'SYBASE_ASA' or $sourceDB = 'SYBASE_ASE'))">
      <xslt:value-of select="concat(' ', $default)"/>
      <xslt:if test="contains($default, '--')"><xslt:text>&#10;</xslt:text></xslt:if>
    </xslt:if>
    <!-- A MySQL-family column's ON UPDATE CURRENT_TIMESTAMP (the reader
         keeps that form alone): the family keeps the clause itself, the
         rules make it a trigger for a PostgreSQL target; any other target
         has it named for manual work. -->
    <xslt:variable name="onUpdate" select="string(db:GetColumnOption($id, 'OnUpdate'))"/>
    <xslt:if test="$sourceDB = 'MySQL' and $onUpdate != '' and not($excluded)">
      <xslt:choose>
        <xslt:when test="$destDB = 'POSTGRESQL' or $destDB = 'MySQL' or $destDB = 'MariaDB'"><xslt:value-of select="concat(' ', $onUpdate)"/></xslt:when>
        <xslt:otherwise>
          <xslt:call-template name="PropertyLeftOut">
            <xslt:with-param name="table" select="$table"/>
            <xslt:with-param name="kind" select="'column property'"/>
            <xslt:with-param name="what" select="concat('has ', $onUpdate, ', which the target has no form for: make it by hand (a trigger on the target)')"/>
            <xslt:with-param name="name" select="string(@name)"/>
          </xslt:call-template>
        </xslt:otherwise>
      </xslt:choose>
    </xslt:if>
    <xslt:variable name="identity">
      <xslt:if test="$isIdentity">
        <xslt:call-template name="IdentityClause">
          <xslt:with-param name="excluded" select="$excluded"/>
        </xslt:call-template>
      </xslt:if>
    </xslt:variable>
    <xslt:variable name="null">
      <xslt:call-template name="NullClause">
        <xslt:with-param name="isPk" select="boolean($isPk)"/>
        <xslt:with-param name="computed" select="string($computedExpression) != ''"/>
        <xslt:with-param name="notNullColumns" select="$notNullColumns"/>
      </xslt:call-template>
    </xslt:variable>
    <xslt:choose>
      <xslt:when test="$sourceDB = 'ORA'"/>
      <xslt:when test="$isMySqlFamily or $sourceDB = 'INGRES'">
        <xslt:if test="string($null) != ''"><xslt:value-of select="concat(' ', $null)"/></xslt:if>
        <xslt:if test="string($identity) != ''"><xslt:value-of select="concat(' ', $identity)"/></xslt:if>
      </xslt:when>
      <xslt:otherwise>
        <xslt:if test="string($identity) != ''"><xslt:value-of select="concat(' ', $identity)"/></xslt:if>
        <xslt:if test="string($null) != ''"><xslt:value-of select="concat(' ', $null)"/></xslt:if>
      </xslt:otherwise>
    </xslt:choose>
    <xslt:if test="$sourceDB = 'DB2' and $sourceDBSubtype = '0' and @generated_type = 'A' and string(@generated_expression) != ''">
      <xslt:value-of select="concat(' GENERATED ALWAYS AS ', @generated_expression)"/>
    </xslt:if>
    <xslt:if test="$sourceDB = 'DB2' and $typeName = 'TIMESTAMP' and (number(db:GetSourceDatabaseMajorVersion()) &gt; 9
                   or (number(db:GetSourceDatabaseMajorVersion()) = 9 and number(db:GetSourceDatabaseMinorVersion()) &gt;= 5))">
      <xslt:variable name="sql">
        <xslt:text>SELECT generated FROM syscat.columns WHERE rowchangetimestamp = 'Y' AND tabschema = '</xslt:text>
        <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@schema)"/></xslt:call-template>
        <xslt:text>' AND tabname = '</xslt:text>
        <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@name)"/></xslt:call-template>
        <xslt:text>' AND colname = '</xslt:text>
        <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string(@name)"/></xslt:call-template>
        <xslt:text>'</xslt:text>
      </xslt:variable>
      <xslt:variable name="rows" select="db:ExecuteQuery(string($sql))//Row"/>
      <xslt:if test="$rows">
        <xslt:text>GENERATED </xslt:text>
        <xslt:choose>
          <xslt:when test="$rows[1]/@generated = 'A'">ALWAYS</xslt:when>
          <xslt:otherwise>BY DEFAULT</xslt:otherwise>
        </xslt:choose>
        <xslt:text> FOR EACH ROW ON UPDATE AS ROW CHANGE TIMESTAMP</xslt:text>
      </xslt:if>
    </xslt:if>
    <xslt:if test="$isMySqlFamily or $sourceDB = 'INGRES'">
      <xslt:variable name="comment" select="$table/SqlScripts/Comment[@column = current()/@name][1]"/>
      <xslt:if test="$comment">
        <xslt:text> COMMENT '</xslt:text>
        <xslt:call-template name="SqlLiteralText">
          <xslt:with-param name="text" select="string($comment/@clause)"/>
          <xslt:with-param name="escaped" select="true()"/>
        </xslt:call-template>
        <xslt:text>'</xslt:text>
      </xslt:if>
    </xslt:if>
    <!-- A MariaDB column's own check, into the MySQL family, on its column
         as the source writes it, after its comment (CheckConstraint.xslt
         leaves it out of the table's checks). -->
    <xslt:if test="$isMySqlFamily and ($destDB = 'MySQL' or $destDB = 'MariaDB')">
      <xslt:for-each select="$table/SqlScripts/CheckConstraint[@column_name = current()/@name]">
        <xslt:value-of select="concat(' CHECK (', @clause, ')')"/>
      </xslt:for-each>
    </xslt:if>
    <xslt:if test="$sourceDB = 'TERADATA' and string(@timeDimension) != ''">
      <xslt:value-of select="concat(' AS ', @timeDimension)"/>
    </xslt:if>
    <xslt:if test="@virtual = 'YES'">
      <xslt:value-of select="concat(' GENERATED ALWAYS AS (', @default, ') virtual')"/>
    </xslt:if>
    <xslt:if test="$sourceDB = 'ORA' and string($null) != ''">
      <xslt:value-of select="concat(' ', $null)"/>
    </xslt:if>
    <xslt:if test="$sourceDB = 'FIREBIRD'">
      <xslt:value-of select="@computed_column"/>
      <xslt:if test="string(@character_set) != ''"><xslt:value-of select="concat(' CHARACTER SET ', @character_set)"/></xslt:if>
    </xslt:if>
    <xslt:if test="@Description or @Format or @MaxWidth or @Decimals or @Order">
      <xslt:text> /* </xslt:text>
      <xslt:if test="@Description"><xslt:value-of select="concat('DESCRIPTION ', @Description, ';*; ')"/></xslt:if>
      <xslt:if test="@Format"><xslt:value-of select="concat('FORMAT ', @Format, ';*; ')"/></xslt:if>
      <xslt:value-of select="concat('INITIAL ', @Initial, ';*; ')"/>
      <xslt:if test="@MaxWidth"><xslt:value-of select="concat('MAX-WIDTH ', @MaxWidth, ';*; ')"/></xslt:if>
      <xslt:if test="@Decimals"><xslt:value-of select="concat('DECIMALS ', @Decimals, ';*; ')"/></xslt:if>
      <xslt:if test="@Order"><xslt:value-of select="concat('ORDER ', @Order)"/></xslt:if>
      <xslt:text>*/</xslt:text>
    </xslt:if>
    <xslt:if test="following-sibling::Column[not(db:GetOption(string(@id), 'Exclude') = '1')]">,</xslt:if>
    <xslt:if test="following-sibling::Column"><xslt:text>&#10;</xslt:text></xslt:if>
  </xslt:template>

  <!-- "1" for the current column when it is MariaDB's JSON and the target
       is PostgreSQL: a text column with the check json_valid of itself,
       which PostgreSQL has no function for. It is written JSON, its name in
       the family's DDL, which the rules make JSONB; the check is left out
       (CheckConstraint.xslt). Into the MySQL family the column keeps its
       type and check as they are. -->
  <xslt:template name="JsonColumn">
    <xslt:param name="table"/>
    <xslt:if test="$isMySqlFamily and $destDB = 'POSTGRESQL' and contains(translate(DataType/@completeName, $lower, $upper), 'TEXT')">
      <xslt:variable name="quoted">
        <xslt:call-template name="ReplaceAll">
          <xslt:with-param name="text" select="string(@name)"/>
          <xslt:with-param name="what" select="'`'"/>
          <xslt:with-param name="by" select="'``'"/>
        </xslt:call-template>
      </xslt:variable>
      <xslt:if test="$table/SqlScripts/CheckConstraint[normalize-space(@clause) = concat('json_valid(`', $quoted, '`)')]">1</xslt:if>
    </xslt:if>
  </xslt:template>

  <xslt:template name="ColumnType">
    <xslt:param name="isIdentity"/>
    <xslt:choose>
      <!-- An identity column keeps its own type; only a serial (a sequence
           default behind the column) is written as one, of its column's
           width: a bigserial written SERIAL would cut its keys to 32 bits.
           PostgreSQL into PostgreSQL the column keeps its type and its
           default on the source's sequence, which its own script makes
           ($pgKeepsSequences). -->
      <xslt:when test="$isPostgresFamily and $isIdentity and not(@identity_generated = 'ALWAYS' or @identity_generated = 'BY DEFAULT')
                       and not($pgKeepsSequences)">
        <xslt:variable name="serialType" select="translate(DataType/@name, $lower, $upper)"/>
        <xslt:choose>
          <xslt:when test="$serialType = 'INT8' or $serialType = 'BIGINT'">BIGSERIAL</xslt:when>
          <xslt:when test="$serialType = 'INT2' or $serialType = 'SMALLINT'">SMALLSERIAL</xslt:when>
          <xslt:otherwise>SERIAL</xslt:otherwise>
        </xslt:choose>
      </xslt:when>
      <xslt:when test="$ComparisonSource">
        <xslt:call-template name="GetTargetColumnType">
          <xslt:with-param name="dataType" select="DataType"/>
        </xslt:call-template>
      </xslt:when>
      <xslt:when test="$sourceDB = 'INTERBASE' and starts-with(DataType/@completeName, 'INTEGER')">INTEGER</xslt:when>
      <xslt:when test="$sourceDB = 'DB2' or $sourceDB = 'SAPHANA' or $sourceDB = 'HiRDB' or $sourceDB = 'ORA' or $sourceDB = 'MSSQL'
                       or $sourceDB = 'SYBASE' or $sourceDB = 'SYBASE_ASA' or $sourceDB = 'SYBASE_ASE' or $sourceDB = 'SybaseIQ'
                       or $isMySqlFamily or $sourceDB = 'INGRES' or $sourceDB = 'PERVASIVE' or $sourceDB = 'INFORMIX' or $isPostgresFamily
                       or $sourceDB = 'INTERBASE' or $sourceDB = 'FIREBIRD' or $sourceDB = 'TERADATA' or $sourceDB = 'ACCESS' or $sourceDB = 'SQLBase'">
        <xslt:value-of select="DataType/@completeName"/>
      </xslt:when>
      <xslt:when test="$sourceDB = 'PROGRESS'">
        <xslt:choose>
          <xslt:when test="string(@array_extent) != ''"><xslt:value-of select="concat(DataType/@array_type, '  VARARRAY[', @array_extent, ']')"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="DataType/@completeName"/></xslt:otherwise>
        </xslt:choose>
      </xslt:when>
      <!-- An unrecognised DBMS (SQLite among them) keeps the type names its
           driver reports: the rule stages map them, and "char" would lose
           every column's type. The type tables know no sizes of such a
           DBMS and leave an empty list, "VARCHAR()", which no parser takes:
           a character type fills it with the length its driver reported,
           a decimal type with the precision and scale read for it (SQLite's
           come from the declared type text), any other type is written
           without it. -->
      <xslt:when test="$sourceDB = 'UNKNOWN' and contains(DataType/@completeName, '()') and contains(DataType/@type, 'CHAR')
                       and number(concat('0', DataType/@precision, DataType/@length)) &gt; 0">
        <xslt:value-of select="concat(substring-before(DataType/@completeName, '()'), '(', number(concat('0', DataType/@precision, DataType/@length)), ')', substring-after(DataType/@completeName, '()'))"/>
      </xslt:when>
      <xslt:when test="$sourceDB = 'UNKNOWN' and contains(DataType/@completeName, '()')
                       and (contains(DataType/@type, 'NUMERIC') or contains(DataType/@type, 'DECIMAL'))
                       and number(concat('0', DataType/@precision)) &gt; 0 and string(number(DataType/@maxScale)) != 'NaN'">
        <xslt:value-of select="concat(substring-before(DataType/@completeName, '()'), '(', number(DataType/@precision), ',', number(DataType/@maxScale), ')', substring-after(DataType/@completeName, '()'))"/>
      </xslt:when>
      <xslt:when test="$sourceDB = 'UNKNOWN' and contains(DataType/@completeName, '()')">
        <xslt:value-of select="concat(substring-before(DataType/@completeName, '()'), substring-after(DataType/@completeName, '()'))"/>
      </xslt:when>
      <xslt:when test="$sourceDB = 'UNKNOWN' and string(DataType/@completeName) != ''">
        <xslt:value-of select="DataType/@completeName"/>
      </xslt:when>
      <!-- A SQLite column declared without a type holds values of every
           kind: it stays without one, for the rules to give it the type
           that holds each value's bytes, as its values are read. -->
      <xslt:when test="$sourceDB = 'UNKNOWN' and DataType/@type = 'LONG VARBINARY'"/>
      <xslt:otherwise>char</xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <!-- The target type of a column for comparison sources: the first
       resolved data type of the same neutral type that maps, else the
       default mapping. -->
  <xslt:template name="GetTargetColumnType">
    <xslt:param name="dataType"/>
    <xslt:variable name="info" select="$Options/descendant-or-self::DatabaseInfo[1]"/>
    <xslt:variable name="args" select="$dataType"/>
    <xslt:variable name="mapped">
      <xslt:for-each select="$info/ResolvedDataTypes/*[@type = $dataType/@type]">
        <xslt:value-of select="concat(db:GetDBMSToDBMSStr(number($info/@DbmsType), 0, number($info/@MajorDbmsVersion), number($info/@MinorDbmsVersion),
                               string($args/@name), string($args/@type), number($args/@length), number($args/@precision), number($args/@minScale), number($args/@maxScale), false(),
                               string(@name), number(@length), number(@precision), number(@minScale), number(@maxScale), false(), string(@target), false()), '|')"/>
      </xslt:for-each>
    </xslt:variable>
    <xslt:choose>
      <xslt:when test="substring-before(concat(substring-after(concat('|', $mapped), '|'), '|'), '|') != ''">
        <xslt:value-of select="substring-before($mapped, '|')"/>
      </xslt:when>
      <xslt:otherwise>
        <xslt:value-of select="db:GetDefDBMSToDBMSStr(number($info/@DbmsType), 0, number($info/@MajorDbmsVersion), number($info/@MinorDbmsVersion),
                               string($args/@name), string($args/@type), number($args/@length), number($args/@precision), number($args/@minScale), number($args/@maxScale), false(), false())"/>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template name="ColumnDefault">
    <xslt:variable name="type" select="translate(DataType/@name, $lower, $upper)"/>
    <xslt:choose>
      <xslt:when test="string(@default) = '' or $CONVERT_DEFAULTS = '0'">
        <xslt:if test="string(@default) = '' and db:GetAtribute(string(@id), 'TimeDef') = '1'">DEFAULT CURRENT TIMESTAMP</xslt:if>
      </xslt:when>
      <xslt:when test="$sourceDB = 'TERADATA' and $type = 'TIMESTAMP WITH TIME ZONE'">
        <xslt:value-of select="concat('DEFAULT TIMESTAMP', ' ', $quote, @default, $quote)"/>
      </xslt:when>
      <xslt:when test="$sourceDB = 'TERADATA' and $type = 'TIMESTAMP'">
        <xslt:value-of select="concat('DEFAULT ', DataType/@name, ' ', $quote, @default, $quote)"/>
      </xslt:when>
      <xslt:when test="$sourceDB = 'TERADATA' and $type = 'DATE'">
        <xslt:choose>
          <xslt:when test="db:RegExpTest(string(@default), '[\d-]+', 'c')"><xslt:value-of select="concat('DEFAULT ', DataType/@name, ' ', $quote, @default, $quote)"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="concat('DEFAULT ', @default)"/></xslt:otherwise>
        </xslt:choose>
      </xslt:when>
      <xslt:when test="$sourceDB = 'TERADATA' and contains($type, 'PERIOD')">
        <xslt:variable name="bare" select="translate(translate(@default, $quote, ''), ' ', '_')"/>
        <xslt:text>DEFAULT </xslt:text>
        <xslt:if test="starts-with($bare, '(')">PERIOD</xslt:if>
        <xslt:value-of select="$bare"/>
      </xslt:when>
      <xslt:when test="$sourceDB = 'TERADATA'"><xslt:value-of select="concat('DEFAULT ', @default)"/></xslt:when>
      <xslt:when test="$sourceDB = 'INFORMIX' and @default = 'DEFAULT_NULL'">
        <xslt:if test="$destDB = 'MSSQL' and (contains($type, 'INT') or contains($type, 'FLOAT') or contains($type, 'REAL') or contains($type, 'DOUBLE')
                       or $type = 'DECIMAL' or $type = 'NUMERIC' or $type = 'DATE')">DEFAULT</xslt:if>
      </xslt:when>
      <xslt:when test="$sourceDB = 'SYBASE_ASA' and @column_type = 'C'"><xslt:value-of select="concat('COMPUTE (', @default, ')')"/></xslt:when>
      <xslt:when test="$sourceDB = 'INTERBASE' and string(db:GetColumnOption(string(@id), 'IsIdentity')) != '' and string(db:GetColumnOption(string(@id), 'IsIdentity')) != '0'"/>
      <xslt:otherwise><xslt:value-of select="concat('DEFAULT ', @default)"/></xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template name="IdentityClause">
    <xslt:param name="excluded"/>
    <xslt:variable name="start" select="db:GetColumnOption(string(@id), 'IdentityStart')"/>
    <xslt:variable name="inc" select="db:GetColumnOption(string(@id), 'IdentityInc')"/>
    <xslt:variable name="comment"><xslt:if test="$excluded">--</xslt:if></xslt:variable>
    <xslt:choose>
      <xslt:when test="$sourceDB = 'MSSQL'"><xslt:value-of select="concat('IDENTITY (', $start, ', ', $inc, ') ')"/></xslt:when>
      <xslt:when test="$sourceDB = 'DB2' or $sourceDB = 'SAPHANA' or $sourceDB = 'HiRDB'">
        <xslt:text>GENERATED </xslt:text>
        <xslt:choose>
          <xslt:when test="@identity_generated = 'A'">ALWAYS</xslt:when>
          <xslt:otherwise>BY DEFAULT</xslt:otherwise>
        </xslt:choose>
        <!-- The options are separated by blanks, which these DBMSs and
             PostgreSQL all take; PostgreSQL refuses commas between them. -->
        <xslt:value-of select="concat(' AS IDENTITY&#10;', $comment, '    (START WITH ', $start, ' INCREMENT BY ', $inc)"/>
        <xslt:if test="$sourceDB = 'DB2' and $sourceDBSubtype = '0' and string(@identity_max_value) != ''">
          <xslt:value-of select="concat(' MAXVALUE ', @identity_max_value)"/>
        </xslt:if>
        <xslt:text>) </xslt:text>
      </xslt:when>
      <xslt:when test="$sourceDB = 'INTERBASE'">
        <xslt:value-of select="concat('GENERATED ALWAYS AS IDENTITY&#10;', $comment, '    (START WITH ', $start, ' INCREMENT BY ', $inc, ') ')"/>
      </xslt:when>
      <!-- PostgreSQL 10 and later: a real identity column is written back as
           one, or the copy would lose its generation rule and numbering; a
           serial has none (its type says it). -->
      <xslt:when test="$isPostgresFamily and (@identity_generated = 'ALWAYS' or @identity_generated = 'BY DEFAULT')">
        <!-- PostgreSQL into PostgreSQL the identity keeps its sequence's
             name and options as the source holds them; the table's
             constraint script sets it where the source's stands. -->
        <xslt:variable name="pgOptions">
          <xslt:if test="$pgKeepsSequences">
            <xslt:variable name="sql">
              <xslt:text>SELECT pg_catalog.format('SEQUENCE NAME %I.%I START WITH %s INCREMENT BY %s MINVALUE %s MAXVALUE %s CACHE %s%s', sn.nspname, s.relname, q.seqstart, q.seqincrement, q.seqmin, q.seqmax, q.seqcache, CASE WHEN q.seqcycle THEN ' CYCLE' ELSE '' END) AS options FROM pg_catalog.pg_depend d JOIN pg_catalog.pg_class s ON s.oid = d.objid AND s.relkind = 'S' JOIN pg_catalog.pg_namespace sn ON sn.oid = s.relnamespace JOIN pg_catalog.pg_sequence q ON q.seqrelid = s.oid JOIN pg_catalog.pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid WHERE d.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND d.deptype = 'i' AND d.refobjid = </xslt:text>
              <xslt:call-template name="PgTableOid"><xslt:with-param name="table" select="ancestor::Table[1]"/></xslt:call-template>
              <xslt:text> AND a.attname = '</xslt:text>
              <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string(@name)"/></xslt:call-template>
              <xslt:text>'</xslt:text>
            </xslt:variable>
            <xslt:value-of select="string(db:ExecuteQuery(string($sql))//Row[1]/@options)"/>
          </xslt:if>
        </xslt:variable>
        <xslt:value-of select="concat('GENERATED ', @identity_generated, ' AS IDENTITY')"/>
        <xslt:if test="string($pgOptions) != ''"><xslt:value-of select="concat('&#10;', $comment, '    (', $pgOptions, ')')"/></xslt:if>
        <xslt:if test="string($pgOptions) = '' and (string($start) != '' or string($inc) != '')">
          <xslt:value-of select="concat('&#10;', $comment, '    (')"/>
          <xslt:if test="string($start) != ''"><xslt:value-of select="concat('START WITH ', $start)"/></xslt:if>
          <xslt:if test="string($start) != '' and string($inc) != ''"><xslt:text> </xslt:text></xslt:if>
          <xslt:if test="string($inc) != ''"><xslt:value-of select="concat('INCREMENT BY ', $inc)"/></xslt:if>
          <xslt:text>)</xslt:text>
        </xslt:if>
        <xslt:text> </xslt:text>
      </xslt:when>
      <xslt:when test="$sourceDB = 'ORA' or $sourceDB = 'SYBASE_ASA' or $sourceDB = 'PERVASIVE' or $sourceDB = 'INFORMIX' or $isPostgresFamily or $sourceDB = 'PROGRESS'"/>
      <xslt:when test="$sourceDB = 'SYBASE' or $sourceDB = 'SYBASE_ASE'">IDENTITY</xslt:when>
      <xslt:when test="$isMySqlFamily or $sourceDB = 'INGRES'">AUTO_INCREMENT</xslt:when>
      <xslt:when test="$sourceDB = 'TERADATA'">
        <xslt:text>GENERATED </xslt:text>
        <xslt:if test="contains(@identity_generated, 'GA')">ALWAYS </xslt:if>
        <xslt:if test="contains(@identity_generated, 'GD')">BY DEFAULT </xslt:if>
        <xslt:text>AS IDENTITY (</xslt:text>
        <xslt:value-of select="concat('&#10;', $comment, '  START WITH ', @identity_start)"/>
        <xslt:value-of select="concat('&#10;', $comment, '  INCREMENT BY ', @identity_inc)"/>
        <xslt:value-of select="concat('&#10;', $comment, '  MINVALUE ', @identity_min_value)"/>
        <xslt:value-of select="concat('&#10;', $comment, '  MAXVALUE ', @identity_max_value)"/>
        <xslt:value-of select="concat('&#10;', $comment, '  ')"/>
        <xslt:if test="contains(@identity_cycl, 'N')">NO </xslt:if>
        <xslt:text>CYCLE)</xslt:text>
      </xslt:when>
      <!-- Any other source (SQLite's row ids among them): where its
           numbering stands goes with the identity, or the target would
           number from 1 again and refuse its next row. -->
      <xslt:otherwise>
        <xslt:if test="not($ComparisonSource)">
          <xslt:text>GENERATED ALWAYS AS IDENTITY</xslt:text>
          <xslt:if test="number($start) &gt; 1"><xslt:value-of select="concat(' (START WITH ', $start, ')')"/></xslt:if>
        </xslt:if>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template name="NullClause">
    <xslt:param name="isPk"/>
    <xslt:param name="computed"/>
    <xslt:param name="notNullColumns"/>
    <xslt:variable name="nullable" select="string(db:GetColumnOption(string(@id), 'Nullable'))"/>
    <xslt:choose>
      <xslt:when test="$sourceDB = 'MSSQL' and $computed"/>
      <xslt:when test="$isPk">
        <xslt:if test="not($sourceDB = 'INGRES' and $nullable = '0')">NOT NULL</xslt:if>
      </xslt:when>
      <xslt:when test="$nullable = '0'">
        <xslt:if test="db:GetDatabaseParamValue('REMOVE_NOTNULL_EXCEPT_PK') = '0'">NOT NULL</xslt:if>
      </xslt:when>
      <xslt:when test="$sourceDB = 'DB2' or $sourceDB = 'SAPHANA' or $sourceDB = 'HiRDB'"/>
      <xslt:when test="contains($notNullColumns, concat('|', translate(@name, $lower, $upper), '|'))">
        <xslt:value-of select="concat('NOT NULL', db:SetColumnOption(string(@id), 'NOT_NULL_COL', 'Yes'))"/>
      </xslt:when>
      <xslt:when test="$destDB = 'MSSQL' or $destDB = 'SYBASE' or $destDB = 'SYBASE_ASE' or $destDB = 'SYBASE_ASA'">NULL</xslt:when>
    </xslt:choose>
  </xslt:template>

  <xslt:template name="AfterColumns">
    <xslt:param name="table"/>
    <xslt:variable name="pk" select="$table/SqlScripts/PrimaryKey[1]"/>
    <xslt:variable name="identityColumns" select="$table/Columns/Column[string(db:GetColumnOption(string(@id), 'IsIdentity')) != '' and string(db:GetColumnOption(string(@id), 'IsIdentity')) != '0']"/>
    <xslt:choose>
      <xslt:when test="($sourceDB = 'MSSQL' or $sourceDB = 'SingleStoreDB') and $destDB = 'SingleStoreDB' and $pk">
        <xslt:text>,&#10;</xslt:text>
        <xslt:if test="string($pk/@name) != ''"><xslt:value-of select="concat(' CONSTRAINT ', db:PrepareObjectName(string($pk/@name), 'ReferencesConstraint'))"/></xslt:if>
        <xslt:text> PRIMARY KEY (</xslt:text>
        <xslt:call-template name="ReferenceColumns"><xslt:with-param name="key" select="$pk"/></xslt:call-template>
        <xslt:text>)</xslt:text>
      </xslt:when>
      <xslt:when test="$ConstraintsForIdentityInCreateTable != '0' and string($ConstraintsForIdentityInCreateTable) != '' and $identityColumns">
        <xslt:choose>
          <xslt:when test="$pk/REFERENCE[@column = $identityColumns/@name]">
            <xslt:text>,&#10;  PRIMARY KEY (</xslt:text>
            <xslt:call-template name="ReferenceColumns"><xslt:with-param name="key" select="$pk"/></xslt:call-template>
            <xslt:text>)</xslt:text>
          </xslt:when>
          <xslt:otherwise>
            <xslt:value-of select="concat(',&#10;  UNIQUE (', db:PrepareObjectName(string($identityColumns[1]/@name), 'Column'), ')')"/>
          </xslt:otherwise>
        </xslt:choose>
      </xslt:when>
    </xslt:choose>
    <xslt:variable name="rowStart" select="$table/Columns/Column[@generated_always = 'AS_ROW_START'][1]"/>
    <xslt:variable name="rowEnd" select="$table/Columns/Column[@generated_always = 'AS_ROW_END'][1]"/>
    <xslt:if test="$rowStart and $rowEnd">
      <xslt:value-of select="concat(',&#10;  PERIOD FOR SYSTEM_TIME (', db:PrepareObjectName(string($rowStart/@name), 'Column'), ', ', db:PrepareObjectName(string($rowEnd/@name), 'Column'), ')')"/>
    </xslt:if>
  </xslt:template>

  <xslt:template name="ReferenceColumns">
    <xslt:param name="key"/>
    <xslt:for-each select="$key/REFERENCE">
      <xslt:if test="position() &gt; 1">, </xslt:if>
      <xslt:value-of select="db:PrepareObjectName(string(@column), 'Column')"/>
    </xslt:for-each>
  </xslt:template>

  <xslt:template name="TableClauses">
    <xslt:param name="table"/>
    <xslt:if test="$table/@temporal_type = 'SYSTEM_VERSIONED_TEMPORAL_TABLE'">
      <xslt:value-of select="concat('&#10;WITH&#10;(&#10;  SYSTEM_VERSIONING = ON ( HISTORY_TABLE = ', db:PrepareObjectName(string($table/@schema), 'schema'), '.[', $table/@history_table, '])&#10;)')"/>
    </xslt:if>
    <xslt:if test="$sourceDB = 'SYBASE_ASE' and $table/Partitions/Partition">
      <xslt:variable name="first" select="$table/Partitions/Partition[1]"/>
      <xslt:value-of select="concat('&#10;partition by ', $first/@partition_type, ' (', $first/@partition_column, ') (')"/>
      <xslt:for-each select="$table/Partitions/Partition">
        <xslt:if test="position() &gt; 1">, </xslt:if>
        <xslt:value-of select="concat(@partition_name, ' ', @partition_text)"/>
      </xslt:for-each>
      <xslt:text>)</xslt:text>
    </xslt:if>
    <xslt:if test="$sourceDB = 'FIREBIRD' or $sourceDB = 'INTERBASE'">
      <xslt:if test="$table/@typeName = 'GLOBAL_TEMPORARY_PRESERVE'"> ON COMMIT PRESERVE ROWS </xslt:if>
      <xslt:if test="$table/@typeName = 'GLOBAL_TEMPORARY_DELETE'"> ON COMMIT DELETE ROWS </xslt:if>
    </xslt:if>
    <xslt:if test="$isMySqlFamily or $sourceDB = 'INGRES'">
      <xslt:variable name="identity" select="$table/Columns/Column[string(db:GetColumnOption(string(@id), 'IsIdentity')) != '' and string(db:GetColumnOption(string(@id), 'IsIdentity')) != '0'][1]"/>
      <xslt:if test="$identity and string(db:GetColumnOption(string($identity/@id), 'IdentityStart')) != ''">
        <xslt:value-of select="concat(' AUTO_INCREMENT = ', db:GetColumnOption(string($identity/@id), 'IdentityStart'))"/>
      </xslt:if>
      <xslt:variable name="comment" select="string($table/SqlScripts/Comment[string(@column) = ''][1]/@clause)"/>
      <xslt:variable name="text">
        <xslt:choose>
          <xslt:when test="contains($comment, 'InnoDB free:')"><xslt:value-of select="substring-before($comment, '; InnoDB free:')"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="$comment"/></xslt:otherwise>
        </xslt:choose>
      </xslt:variable>
      <xslt:if test="string($text) != ''">
        <xslt:text> COMMENT = '</xslt:text>
        <xslt:call-template name="SqlLiteralText">
          <xslt:with-param name="text" select="string($text)"/>
          <xslt:with-param name="escaped" select="true()"/>
        </xslt:call-template>
        <xslt:text>'</xslt:text>
      </xslt:if>
    </xslt:if>
    <xslt:if test="$sourceDB = 'MySQL'">
      <xslt:call-template name="MySqlTableClauses">
        <xslt:with-param name="table" select="$table"/>
      </xslt:call-template>
    </xslt:if>
    <xslt:if test="($sourceDB = 'DB2' or $sourceDB = 'SAPHANA' or $sourceDB = 'HiRDB') and $USE_SOURCE_TABLESPACE_NAMES != '0' and string($USE_SOURCE_TABLESPACE_NAMES) != ''">
      <xslt:variable name="spaces" select="db:nodeset(string(db:GetTableSpace(string($table/@schema), string($table/@name))))//Row[1]"/>
      <xslt:variable name="data" select="string($spaces/@*[1])"/>
      <xslt:variable name="index" select="string($spaces/@*[2])"/>
      <xslt:if test="$data != ''"><xslt:value-of select="concat(' IN ', $data, db:SetOption(string($table/@id), 'TABLESPACE', $data))"/></xslt:if>
      <xslt:if test="$index != ''"><xslt:value-of select="concat(' INDEX IN ', $index, db:SetOption(string($table/@id), 'INDEXES_TABLESPACE', $index))"/></xslt:if>
    </xslt:if>
    <xslt:if test="$sourceDB = 'ORA' and $destDB = 'HiRDB' and string($table/@tablespace) != ''">
      <xslt:value-of select="concat(' TABLESPACE ', $table/@tablespace)"/>
    </xslt:if>
    <xslt:if test="$sourceDB = 'ORA'">
      <xslt:for-each select="$table/Columns/Column[string(@nestedName) != '']">
        <xslt:value-of select="concat('&#10;NESTED TABLE ', db:PrepareObjectName(string(@name), 'Column'), ' STORE AS ', @nestedName)"/>
      </xslt:for-each>
    </xslt:if>
    <xslt:if test="$sourceDB = 'ORA' and $destDB = 'HiRDB' and $USE_PCT_FREE != '0' and string($table/@pct_free) != ''">
      <xslt:value-of select="concat(' PCTFREE ', $table/@pct_free)"/>
    </xslt:if>
  </xslt:template>

  <!-- A property of the table the writer does not carry into the target,
       kept on the table for the DDL generator, which names each for
       manual work and counts it: its kind, what it is, and the name it is
       of ('' for the table itself), one option each. -->
  <xslt:template name="PropertyLeftOut">
    <xslt:param name="table"/>
    <xslt:param name="kind"/>
    <xslt:param name="what"/>
    <xslt:param name="name" select="''"/>
    <xslt:variable name="id" select="number($table/@id)"/>
    <xslt:variable name="count" select="number(concat('0', db:GetTableOption($id, 'PropertiesLeftOut')))"/>
    <xslt:value-of select="substring(concat(db:SetTableOption($id, concat('PropertyLeftOut.', $count + 1), concat($kind, '&#9;', $what, '&#9;', $name)),
                                            db:SetTableOption($id, 'PropertiesLeftOut', string($count + 1))), 1, 0)"/>
  </xslt:template>

  <!-- The clauses of a MySQL-family table after its columns that the
       catalogue gives beyond its comment and AUTO_INCREMENT: its engine,
       its character set and collation, its CREATE_OPTIONS (ROW_FORMAT, STATS_PERSISTENT, ...), system
       versioning and partitioning. Into the family the engine, the options,
       the versioning and the partitioning are written as the source has them (Aria's
       transactional=1 is that engine's default, which the server lists as
       if given); anything else is named for manual work. -->
  <xslt:template name="MySqlTableClauses">
    <xslt:param name="table"/>
    <xslt:variable name="schemaLiteral">
      <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@schema)"/></xslt:call-template>
    </xslt:variable>
    <xslt:variable name="nameLiteral">
      <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@name)"/></xslt:call-template>
    </xslt:variable>
    <xslt:variable name="sql" select="concat('SELECT t.ENGINE AS engine, t.CREATE_OPTIONS AS options, t.TABLE_TYPE AS kind, t.TABLE_COLLATION AS collation, (SELECT c.CHARACTER_SET_NAME FROM information_schema.COLLATIONS c WHERE c.COLLATION_NAME = t.TABLE_COLLATION) AS charset FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = ', $quote, $schemaLiteral, $quote,
                                             ' AND BINARY t.TABLE_SCHEMA = ', $quote, $schemaLiteral, $quote, ' AND t.TABLE_NAME = ', $quote, $nameLiteral, $quote,
                                             ' AND BINARY t.TABLE_NAME = ', $quote, $nameLiteral, $quote)"/>
    <xslt:variable name="row" select="db:ExecuteQuery(string($sql))//Row[1]"/>
    <xslt:variable name="engine" select="string($row/@engine)"/>
    <xslt:variable name="options" select="normalize-space(string($row/@options))"/>
    <!-- The same server kind: MariaDB into MariaDB (MySQL's type with
         MariaDB's sub type, or MariaDB by name), MySQL into MySQL. Between
         the two an engine, an option or versioning the other lacks would
         fail its table. -->
    <xslt:variable name="mariaDbTarget" select="$destDB = 'MariaDB' or ($destDB = 'MySQL' and string(db:GetTargetDatabaseSubType()) = '1')"/>
    <xslt:variable name="family" select="($destDB = 'MySQL' or $destDB = 'MariaDB') and ($sourceDBSubtype = '1') = $mariaDbTarget"/>
    <xslt:variable name="word" select="concat($upper, $lower, '0123456789_')"/>
    <xslt:if test="$engine != ''">
      <xslt:choose>
        <xslt:when test="$family and translate($engine, $word, '') = ''"><xslt:value-of select="concat(' ENGINE=', $engine)"/></xslt:when>
        <xslt:when test="$family or translate($engine, $lower, $upper) != 'INNODB'">
          <xslt:call-template name="PropertyLeftOut">
            <xslt:with-param name="table" select="$table"/>
            <xslt:with-param name="kind" select="'table property'"/>
            <xslt:with-param name="what" select="concat('ENGINE=', $engine, ' is not carried: the target stores the table its own way')"/>
          </xslt:call-template>
        </xslt:when>
      </xslt:choose>
    </xslt:if>
    <!-- The table's own character set and collation, which the columns
         added to it later take (its columns name theirs). -->
    <xslt:if test="$family and string($row/@charset) != '' and string($row/@collation) != ''
                   and translate(string($row/@charset), $word, '') = '' and translate(string($row/@collation), $word, '') = ''">
      <xslt:value-of select="concat(' DEFAULT CHARSET=', $row/@charset, ' COLLATE=', $row/@collation)"/>
    </xslt:if>
    <xslt:call-template name="MySqlCreateOptions">
      <xslt:with-param name="table" select="$table"/>
      <xslt:with-param name="options" select="$options"/>
      <xslt:with-param name="engine" select="translate($engine, $lower, $upper)"/>
      <xslt:with-param name="family" select="$family"/>
    </xslt:call-template>
    <xslt:if test="string($row/@kind) = 'SYSTEM VERSIONED'">
      <xslt:choose>
        <xslt:when test="$family">
          <xslt:value-of select="concat(' WITH SYSTEM VERSIONING', substring(db:SetTableOption(number($table/@id), 'SystemVersioned', '1'), 1, 0))"/>
        </xslt:when>
        <xslt:otherwise>
          <xslt:call-template name="PropertyLeftOut">
            <xslt:with-param name="table" select="$table"/>
            <xslt:with-param name="kind" select="'table property'"/>
            <xslt:with-param name="what" select="'WITH SYSTEM VERSIONING is not carried: the table arrives with its current rows, without versioning'"/>
          </xslt:call-template>
        </xslt:otherwise>
      </xslt:choose>
      <xslt:call-template name="PropertyLeftOut">
        <xslt:with-param name="table" select="$table"/>
        <xslt:with-param name="kind" select="'table property'"/>
        <xslt:with-param name="what" select="'its history (the rows FOR SYSTEM_TIME before now) is not carried: only the current rows arrive'"/>
      </xslt:call-template>
    </xslt:if>
  </xslt:template>

  <xslt:template name="MySqlCreateOptions">
    <xslt:param name="table"/>
    <xslt:param name="options"/>
    <xslt:param name="engine"/>
    <xslt:param name="family"/>
    <xslt:if test="$options != ''">
      <xslt:variable name="word">
        <xslt:choose>
          <xslt:when test="contains($options, ' ')"><xslt:value-of select="substring-before($options, ' ')"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="$options"/></xslt:otherwise>
        </xslt:choose>
      </xslt:variable>
      <xslt:variable name="key" select="translate(substring-before(concat($word, '='), '='), $lower, $upper)"/>
      <xslt:choose>
        <xslt:when test="$word = 'partitioned' and $family">
          <!-- The clause made of information_schema.PARTITIONS, as the
               server writes each part of it (the method, the expression,
               each partition's name and bound; a HASH or KEY partitioning
               of the names the server gives, p0 on, by their count): the
               grammar does not read
               it, so the table's generator puts it into the converted
               CREATE TABLE. Subpartitions and SYSTEM_TIME partitions are
               named instead. -->
          <xslt:variable name="schemaLiteral">
            <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@schema)"/></xslt:call-template>
          </xslt:variable>
          <xslt:variable name="nameLiteral">
            <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string($table/@name)"/></xslt:call-template>
          </xslt:variable>
          <xslt:variable name="partitionSql" select="concat(&quot;SELECT CONCAT('PARTITION BY ', MAX(p.PARTITION_METHOD), ' (', COALESCE(MAX(p.PARTITION_EXPRESSION), ''), ')', CASE WHEN MAX(p.PARTITION_METHOD) NOT LIKE 'RANGE%' AND MAX(p.PARTITION_METHOD) NOT LIKE 'LIST%' AND SUM(BINARY p.PARTITION_NAME = CONCAT('p', p.PARTITION_ORDINAL_POSITION - 1)) = COUNT(*) THEN CONCAT(' PARTITIONS ', COUNT(*)) ELSE CONCAT(' (', GROUP_CONCAT(CONCAT('PARTITION `', REPLACE(p.PARTITION_NAME, '`', '``'), '`', CASE WHEN p.PARTITION_METHOD LIKE 'RANGE%' THEN CONCAT(' VALUES LESS THAN ', CASE WHEN p.PARTITION_DESCRIPTION = 'MAXVALUE' THEN 'MAXVALUE' ELSE CONCAT('(', p.PARTITION_DESCRIPTION, ')') END) WHEN p.PARTITION_METHOD LIKE 'LIST%' THEN CONCAT(' VALUES IN (', p.PARTITION_DESCRIPTION, ')') ELSE '' END) ORDER BY p.PARTITION_ORDINAL_POSITION SEPARATOR ', '), ')') END) AS clause, COUNT(p.SUBPARTITION_METHOD) AS subs, MAX(p.PARTITION_METHOD) AS method FROM information_schema.PARTITIONS p WHERE p.PARTITION_NAME IS NOT NULL AND p.TABLE_SCHEMA = &quot;,
                                                          $quote, $schemaLiteral, $quote, ' AND BINARY p.TABLE_SCHEMA = ', $quote, $schemaLiteral, $quote,
                                                          ' AND p.TABLE_NAME = ', $quote, $nameLiteral, $quote, ' AND BINARY p.TABLE_NAME = ', $quote, $nameLiteral, $quote)"/>
          <xslt:variable name="partitions" select="db:ExecuteQuery(string($partitionSql))//Row[1]"/>
          <xslt:variable name="clause">
            <xslt:if test="string($partitions/@subs) = '0' and string($partitions/@method) != 'SYSTEM_TIME'">
              <xslt:value-of select="string($partitions/@clause)"/>
            </xslt:if>
          </xslt:variable>
          <xslt:choose>
            <xslt:when test="starts-with(normalize-space($clause), 'PARTITION BY ')">
              <xslt:value-of select="substring(db:SetTableOption(number($table/@id), 'PartitionClause', $clause), 1, 0)"/>
            </xslt:when>
            <xslt:otherwise>
              <xslt:call-template name="PropertyLeftOut">
                <xslt:with-param name="table" select="$table"/>
                <xslt:with-param name="kind" select="'partitioning'"/>
                <xslt:with-param name="what" select="'its partitioning (PARTITION BY) is not carried: it has subpartitions or partitions by SYSTEM_TIME; the table arrives whole, in one partition'"/>
              </xslt:call-template>
            </xslt:otherwise>
          </xslt:choose>
        </xslt:when>
        <xslt:when test="$word = 'partitioned'">
          <xslt:call-template name="PropertyLeftOut">
            <xslt:with-param name="table" select="$table"/>
            <xslt:with-param name="kind" select="'partitioning'"/>
            <xslt:with-param name="what" select="'its partitioning (PARTITION BY) is not carried: the table arrives whole, in one partition'"/>
          </xslt:call-template>
        </xslt:when>
        <xslt:when test="$engine = 'ARIA' and translate($word, $lower, $upper) = 'TRANSACTIONAL=1'"/>
        <xslt:when test="$family and contains($word, '=') and translate($key, concat($upper, '_'), '') = ''
                         and substring-after($word, '=') != '' and translate(substring-after($word, '='), concat($upper, $lower, '0123456789_'), '') = ''">
          <xslt:value-of select="concat(' ', translate($key, $lower, $upper), '=', substring-after($word, '='))"/>
        </xslt:when>
        <xslt:otherwise>
          <xslt:call-template name="PropertyLeftOut">
            <xslt:with-param name="table" select="$table"/>
            <xslt:with-param name="kind" select="'table property'"/>
            <xslt:with-param name="what" select="concat('the table option ', $word, ' is not carried')"/>
          </xslt:call-template>
        </xslt:otherwise>
      </xslt:choose>
      <xslt:call-template name="MySqlCreateOptions">
        <xslt:with-param name="table" select="$table"/>
        <xslt:with-param name="options" select="substring-after($options, ' ')"/>
        <xslt:with-param name="engine" select="$engine"/>
        <xslt:with-param name="family" select="$family"/>
      </xslt:call-template>
    </xslt:if>
  </xslt:template>

</xslt:stylesheet>
