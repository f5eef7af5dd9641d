<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="MakeDepend\templates.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- The dependency rules: which object of a DatabaseInfo document must
       come before which, what the run settings exclude, and the script
       objects the target needs besides the source's own (drop statements,
       supporting indexes and unique constraints). Everything happens through
       the extension functions; the text output is thrown away. -->
  <xslt:output method="text" encoding="utf-8"/>
  <xslt:param name="selected_object" select="-1"/>

  <xslt:variable name="sourceDB" select="db:GetSourceDatabase()"/>
  <xslt:variable name="destDB" select="db:GetDestDatabase()"/>
  <xslt:variable name="whole" select="number($selected_object) = -1"/>
  <xslt:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xslt:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <xslt:variable name="toMySql" select="$destDB = 'MySQL' or $destDB = 'MariaDB' or $destDB = 'INGRES'"/>
  <xslt:variable name="PK_UNIQUE_INDEXES" select="string(db:GetDatabaseParamValue('PK_UNIQUE_INDEXES'))"/>

  <xslt:template match="/">
    <!-- An identity key of these targets is left out of the key scripts
         below and written inside CREATE TABLE instead, whatever the
         source: without this the key would be lost. -->
    <xslt:if test="$toMySql">
      <xslt:value-of select="db:SetDatabaseParamValue('ConstraintsForIdentityInCreateTable', '1')"/>
    </xslt:if>
    <xslt:choose>
      <xslt:when test="$whole">
        <xslt:variable name="all" select="//*[@id and not(ancestor-or-self::ProjectFile)]"/>
        <xslt:value-of select="db:WriteStr2Trace(concat('#: ', count($all)))"/>
        <xslt:for-each select="$all"><xslt:value-of select="db:SetOption(string(@id), 'Exclude', '0')"/></xslt:for-each>
        <xslt:apply-templates select="*"/>
        <xslt:for-each select="$all">
          <xslt:value-of select="db:SaveNode(., string(@id))"/>
          <xslt:value-of select="db:SetOption(string(@id), 'NeedDepend', '0')"/>
        </xslt:for-each>
      </xslt:when>
      <xslt:otherwise>
        <xslt:variable name="node" select="db:RestoreNode(string($selected_object))"/>
        <xslt:value-of select="db:SetOption(string($selected_object), 'Exclude', '0')"/>
        <xslt:apply-templates select="$node"/>
        <xslt:value-of select="db:SetOption(string($selected_object), 'NeedDepend', '0')"/>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template match="text()"/>

  <!-- Helpers -->
  <xslt:template name="Depend">
    <xslt:param name="on"/>
    <xslt:param name="of"/>
    <xslt:param name="weight"/>
    <xslt:if test="string($on) != '' and string($of) != ''">
      <xslt:value-of select="db:AddDepend(string($on), string($of), string($weight))"/>
    </xslt:if>
  </xslt:template>

  <xslt:template name="ColumnList">
    <xslt:param name="key"/>
    <xslt:for-each select="$key/REFERENCE/@column | $key/ON/@name"><xslt:value-of select="concat(., '|')"/></xslt:for-each>
  </xslt:template>

  <xslt:template name="FullName">
    <xslt:param name="schema"/>
    <xslt:param name="name"/>
    <xslt:if test="string($schema) != ''"><xslt:value-of select="concat(db:PrepareObjectName(string($schema), 'schema'), '.')"/></xslt:if>
    <xslt:value-of select="db:PrepareObjectName(string($name), 'Table')"/>
  </xslt:template>

  <!-- The project file: sequences mapped onto identity columns. -->
  <xslt:template match="ProjectFile">
    <xslt:if test="$whole">
      <xslt:for-each select=".//Sequence[string(@MapToIdentityTable) != '' and string(@MapToIdentityColumn) != '']">
        <xslt:variable name="schema" select="db:GetSchemaFromDotNameSource(string(@MapToIdentityTable))"/>
        <xslt:variable name="table" select="db:GetObjectFromDotNameSource(string(@MapToIdentityTable))"/>
        <xslt:variable name="column" select="db:NormalizeIdentifier(string(@MapToIdentityColumn))"/>
        <xslt:variable name="target" select="/descendant::Table[not(ancestor::ProjectFile) and @schema = $schema and @name = $table]/Columns/Column[@name = $column][1]"/>
        <xslt:if test="$target">
          <xslt:variable name="text" select="db:GetObjectBody('Sequence', db:PrepareObjectName(string(@schema), 'schema'), db:PrepareObjectName(string(@name), 'Sequence'))"/>
          <xslt:variable name="tree" select="db:ParseObject(string($text), db:GetSourceDatabaseFull())"/>
          <xslt:value-of select="db:SetColumnOption(string($target/@id), 'IsIdentity', '1')"/>
          <xslt:variable name="increment" select="($tree//identity_increment//T__CONST_INTEGER)[1]"/>
          <xslt:if test="$increment">
            <xslt:value-of select="db:SetColumnOption(string($target/@id), 'IdentityInc', normalize-space($increment))"/>
          </xslt:if>
        </xslt:if>
      </xslt:for-each>
    </xslt:if>
  </xslt:template>

  <xslt:template match="Table[not(ancestor::ProjectFile)]">
    <xslt:variable name="table" select="."/>
    <xslt:variable name="tid" select="string(@id)"/>
    <!-- 1. Drop table. -->
    <xslt:if test="db:GetDatabaseParamValue('GENERATE_DROP_TABLE') != '0' and db:GetAtribute($tid, 'drop_table_generated') != 'yes' and $destDB != 'MSSQL'">
      <xslt:variable name="drop" select="db:CreateScriptObject('DropTable')"/>
      <xslt:value-of select="db:AddAtribute($drop, 'schema', string(@schema))"/>
      <xslt:value-of select="db:AddAtribute($drop, 'table', string(@name))"/>
      <xslt:value-of select="db:AddScriptToTable(number($tid), $drop)"/>
      <xslt:value-of select="db:AddDepend($tid, string($drop), '0')"/>
      <xslt:value-of select="db:AddAtribute(number($tid), 'drop_table_generated', 'yes')"/>
    </xslt:if>
    <!-- 2. Columns the project file does not export: the project lists a
         table's columns in its Columns element, and a table of a source
         without schemas (SQLite) carries no schema attribute there. -->
    <xslt:if test="$whole">
      <xslt:variable name="left" select="/descendant::ProjectFile//Table[string(@schema) = string($table/@schema) and @name = $table/@name]/Columns/Column[translate(@export, $lower, $upper) = 'NO']/@name"/>
      <xslt:for-each select="Columns/Column[@name = $left]">
        <xslt:value-of select="db:SetOption(string(@id), 'Exclude', '1')"/>
      </xslt:for-each>
    </xslt:if>
    <!-- 3. Columns excluded by the settings. A listed name matches a column
         literally and whole (names separated by commas or blanks). -->
    <xslt:variable name="excluded" select="string(db:GetDatabaseParamValue('EXCLUDED_COLUMNS'))"/>
    <xslt:if test="$excluded != '' and $destDB != 'HiRDB'">
      <xslt:variable name="list" select="concat(' ', translate($excluded, ',', ' '), ' ')"/>
      <xslt:for-each select="Columns/Column[contains($list, concat(' ', @name, ' '))]">
        <xslt:value-of select="db:SetOption(string(@id), 'Exclude', '1')"/>
      </xslt:for-each>
    </xslt:if>
    <xslt:if test="db:GetDatabaseParamValue('REMOVE_SPECIAL_COLUMNS') != '0'">
      <xslt:for-each select="Columns/Column[contains(translate(DataType/@name, $lower, $upper), 'TIMESTAMP')]">
        <xslt:value-of select="db:SetOption(string(@id), 'Exclude', '1')"/>
      </xslt:for-each>
    </xslt:if>
    <!-- A column's comment from PostgreSQL into the MySQL family is written
         in the table's own script (Table.xslt), after its CREATE TABLE:
         converted on its own it would find no column to go into. -->
    <xslt:if test="$sourceDB = 'POSTGRESQL' and ($destDB = 'MySQL' or $destDB = 'MariaDB')">
      <xslt:for-each select="SqlScripts/Comment[string(@column) != '']">
        <xslt:value-of select="db:SetOption(string(@id), 'Exclude', '1')"/>
      </xslt:for-each>
    </xslt:if>
    <!-- 4. A table left without columns. -->
    <xslt:if test="string(db:GetTableOption($tid, 'SelectClause')) = '' and not(Columns/Column[db:GetOption(string(@id), 'Exclude') = '0'])">
      <xslt:value-of select="db:SetOption($tid, 'Exclude', '1')"/>
    </xslt:if>
    <!-- 5. Identity columns and their greatest values. -->
    <xslt:if test="$destDB != 'Redshift'">
      <xslt:for-each select="Columns/Column[string(db:GetColumnOption(string(@id), 'IsIdentity')) != '' and db:GetColumnOption(string(@id), 'IsIdentity') != '0']">
        <xslt:variable name="fullName">
          <xslt:call-template name="FullName">
            <xslt:with-param name="schema" select="$table/@schema"/>
            <xslt:with-param name="name" select="$table/@name"/>
          </xslt:call-template>
        </xslt:variable>
        <xslt:variable name="max" select="db:nodeset(string(db:GetIdentityMaxColumnValue(string($fullName), db:PrepareObjectName(string(@name), 'Column'))))//@ident"/>
        <xslt:if test="$max">
          <xslt:value-of select="db:SetColumnOption(string(@id), 'IdentityMax', string($max[1]))"/>
        </xslt:if>
        <xslt:if test="$destDB = 'MySQL' or $destDB = 'INGRES'">
          <xslt:value-of select="db:SetOption(string(DataType/@id), 'TargetDataType', 'INT')"/>
        </xslt:if>
      </xslt:for-each>
    </xslt:if>
    <!-- 6. Primary-key columns are never NULL. -->
    <xslt:for-each select="Columns/Column[@name = $table/SqlScripts/PrimaryKey/REFERENCE/@column]">
      <xslt:value-of select="db:SetColumnOption(string(@id), 'Nullable', '0')"/>
      <xslt:if test="$destDB = 'SAPHANA'"><xslt:value-of select="db:SetOption(string(@id), 'COL_WITH_PK', 'Yes')"/></xslt:if>
    </xslt:for-each>
    <xslt:apply-templates select="*"/>
  </xslt:template>

  <xslt:template match="Index">
    <xslt:variable name="index" select="."/>
    <xslt:variable name="table" select="ancestor::Table[1]"/>
    <xslt:variable name="iid" select="string(@id)"/>
    <xslt:variable name="pk" select="$table/SqlScripts/PrimaryKey[1]"/>
    <xslt:variable name="columns"><xslt:call-template name="ColumnList"><xslt:with-param name="key" select="."/></xslt:call-template></xslt:variable>
    <!-- 1. -->
    <xslt:call-template name="Depend"><xslt:with-param name="on" select="$iid"/><xslt:with-param name="of" select="$table/@id"/><xslt:with-param name="weight" select="0"/></xslt:call-template>
    <xslt:call-template name="Depend"><xslt:with-param name="on" select="$iid"/><xslt:with-param name="of" select="$pk/@id"/><xslt:with-param name="weight" select="3"/></xslt:call-template>
    <!-- 2. Keys on the same columns. -->
    <xslt:for-each select="$table/SqlScripts/PrimaryKey | $table/SqlScripts/UniqueConstraint">
      <xslt:variable name="keyColumns"><xslt:call-template name="ColumnList"><xslt:with-param name="key" select="."/></xslt:call-template></xslt:variable>
      <xslt:if test="string($keyColumns) = string($columns)">
        <xslt:choose>
          <xslt:when test="$PK_UNIQUE_INDEXES = '0' and $index/@unique = 'yes' and not(@logical)">
            <xslt:value-of select="db:SetOption($iid, 'Exclude', '1')"/>
          </xslt:when>
          <xslt:otherwise>
            <xslt:value-of select="db:AddDepend(string(@id), $iid, '1')"/>
          </xslt:otherwise>
        </xslt:choose>
      </xslt:if>
    </xslt:for-each>
    <!-- 3. -->
    <xslt:if test="$PK_UNIQUE_INDEXES = '1' and $pk and not($pk/@logical)">
      <xslt:variable name="pkColumns"><xslt:call-template name="ColumnList"><xslt:with-param name="key" select="$pk"/></xslt:call-template></xslt:variable>
      <xslt:if test="string($pkColumns) = string($columns) and $sourceDB != 'DB2'">
        <xslt:choose>
          <xslt:when test="$sourceDB = 'INFORMIX'"><xslt:value-of select="db:AddAtribute(number($iid), 'name', concat(@name, '_idx'))"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="db:AddAtribute(number($iid), 'name', concat(@name, '_IDX'))"/></xslt:otherwise>
        </xslt:choose>
      </xslt:if>
    </xslt:if>
    <!-- 4. -->
    <xslt:if test="$sourceDB = 'DB2' and $destDB = 'MSSQL' and (@UserDefined = '0' or (@UserDefined = '1' and $PK_UNIQUE_INDEXES = '0' and @ExtraInd = '1'))">
      <xslt:value-of select="db:SetOption($iid, 'CommentAutoGeneratedIndex', '1')"/>
    </xslt:if>
    <!-- 5. An earlier index on the same columns. The MySQL family keeps
         a second index on the same columns, so one of its own sources
         keeps every index it has. -->
    <xslt:if test="$destDB = 'ORA' or $destDB = 'INGRES'
                   or ($destDB = 'MySQL' and not($sourceDB = 'MySQL' or $sourceDB = 'MariaDB'))">
      <xslt:variable name="ordered"><xslt:for-each select="ON"><xslt:value-of select="concat(@name, ' ', @order, ' ')"/></xslt:for-each></xslt:variable>
      <xslt:for-each select="preceding-sibling::Index">
        <xslt:variable name="other"><xslt:for-each select="ON"><xslt:value-of select="concat(@name, ' ', @order, ' ')"/></xslt:for-each></xslt:variable>
        <xslt:if test="string($other) = string($ordered)"><xslt:value-of select="db:SetOption($iid, 'CommentSourceIndex', '1')"/></xslt:if>
      </xslt:for-each>
    </xslt:if>
    <!-- 6. -->
    <xslt:if test="db:GetDatabaseParamValue('CONVERT_INDEXES') = '0' and @unique = 'no'">
      <xslt:value-of select="db:SetOption($iid, 'Exclude', '1')"/>
    </xslt:if>
    <!-- 7. Drop index. -->
    <xslt:if test="db:GetDatabaseParamValue('GENERATE_DROP_INDEX') != '0' and db:GetOption($iid, 'Exclude') = '0'
                   and db:GetAtribute(number($iid), 'drop_index_generated') != 'yes' and $destDB != 'MSSQL'">
      <xslt:variable name="drop" select="db:CreateScriptObject('DropIndex')"/>
      <xslt:value-of select="db:AddAtribute($drop, 'schema', string($table/@schema))"/>
      <xslt:value-of select="db:AddAtribute($drop, 'table', string($table/@name))"/>
      <xslt:value-of select="db:AddAtribute($drop, 'index', string(@name))"/>
      <xslt:value-of select="db:AddScriptToTable(number($table/@id), $drop)"/>
      <xslt:value-of select="db:AddDepend($iid, string($drop), '0')"/>
      <xslt:value-of select="db:AddDepend(string($drop), string($table/@id), '1')"/>
      <xslt:call-template name="Depend"><xslt:with-param name="on" select="$drop"/><xslt:with-param name="of" select="$table/SqlScripts/TableData/@id"/><xslt:with-param name="weight" select="2"/></xslt:call-template>
      <xslt:value-of select="db:AddAtribute(number($iid), 'drop_index_generated', 'yes')"/>
    </xslt:if>
    <!-- 8. Oracle spatial columns. -->
    <xslt:for-each select="ON[contains(translate($table/Columns/Column[@name = current()/@name]/DataType/@name, $lower, $upper), 'SDO_GEOMETRY')]">
      <xslt:value-of select="db:AddAtribute(number($iid), 'sdo_geometry', '1')"/>
      <xslt:if test="$table/Columns/Column[@name = current()/@name]/@geometry_type = '0'">
        <xslt:value-of select="db:AddAtribute(number($iid), 'geometry_type', '0')"/>
      </xslt:if>
    </xslt:for-each>
    <!-- 9. and 10. -->
    <xslt:if test="db:GetDatabaseParamValue('NOT_GENERATE_INDEX') = '1'"><xslt:value-of select="db:SetOption($iid, 'Exclude', '1')"/></xslt:if>
    <xslt:if test="($destDB = 'DB2' or $destDB = 'HiRDB' or $destDB = 'SAPHANA') and $table/Columns/Column[@name = $index/ON/@name]/DataType[number(@length) &gt; 255]">
      <xslt:value-of select="db:SetOption($iid, 'Exclude', '1')"/>
    </xslt:if>
  </xslt:template>

  <!-- A supporting index of a foreign key (Ingres targets). -->
  <xslt:template name="SupportingIndex">
    <xslt:param name="key"/>
    <xslt:param name="table"/>
    <xslt:param name="columns"/>
    <xslt:param name="name"/>
    <xslt:variable name="body" select="db:nodeset(string(db:GetOption(string($table/@id), 'BodyXML')))"/>
    <xslt:variable name="wanted"><xslt:for-each select="$columns"><xslt:value-of select="concat(., '|')"/></xslt:for-each></xslt:variable>
    <xslt:variable name="found">
      <xslt:for-each select="$body//Index | $table/SqlScripts/Index">
        <xslt:variable name="have"><xslt:for-each select="ON/@name"><xslt:value-of select="concat(., '|')"/></xslt:for-each></xslt:variable>
        <xslt:if test="string($have) = string($wanted)">
          <xslt:value-of select="db:AddDepend(string($key/@id), string(@id), '0')"/>
          <xslt:value-of select="db:SetOption(string(@id), 'SplitElementP', '0')"/>
          <xslt:text>1</xslt:text>
        </xslt:if>
      </xslt:for-each>
    </xslt:variable>
    <xslt:if test="string($found) = ''">
      <xslt:variable name="index" select="db:CreateScriptObject('Index')"/>
      <xslt:value-of select="db:AddAtribute($index, 'schema', string($table/@schema))"/>
      <xslt:value-of select="db:AddAtribute($index, 'object', string($table/@name))"/>
      <xslt:value-of select="db:AddAtribute($index, 'name', string($name))"/>
      <xslt:value-of select="db:AddAtribute($index, 'idx_schema', string($table/@schema))"/>
      <xslt:value-of select="db:AddAtribute($index, 'unique', 'no')"/>
      <xslt:for-each select="$columns">
        <xslt:variable name="on" select="db:CreateScriptObject('ON')"/>
        <xslt:value-of select="db:AddAtribute($on, 'name', string(.))"/>
        <xslt:value-of select="db:AddChildObject($index, $on)"/>
      </xslt:for-each>
      <xslt:value-of select="db:AddScriptToTable(number($table/@id), $index)"/>
      <xslt:value-of select="db:AddDepend(string($key/@id), string($index), '0')"/>
      <xslt:value-of select="db:AddDepend(string($index), string($table/@id), '0')"/>
      <xslt:value-of select="db:SetOption(string($index), 'SplitElementP', '0')"/>
      <xslt:text>created</xslt:text>
    </xslt:if>
  </xslt:template>

  <xslt:template match="ForeignKey">
    <xslt:variable name="key" select="."/>
    <xslt:variable name="kid" select="string(@id)"/>
    <xslt:variable name="table" select="ancestor::Table[1]"/>
    <xslt:variable name="refTable" select="/descendant::Table[not(ancestor::ProjectFile) and @name = $key/@ref_table and string(@schema) = string($key/@ref_schema)][1]"/>
    <!-- 1. -->
    <xslt:call-template name="Depend"><xslt:with-param name="on" select="$kid"/><xslt:with-param name="of" select="$table/@id"/><xslt:with-param name="weight" select="0"/></xslt:call-template>
    <xslt:call-template name="Depend"><xslt:with-param name="on" select="$kid"/><xslt:with-param name="of" select="$table/SqlScripts/PrimaryKey[1]/@id"/><xslt:with-param name="weight" select="1"/></xslt:call-template>
    <!-- 2. -->
    <xslt:if test="$whole and $refTable">
      <xslt:value-of select="db:AddDepend($kid, string($refTable/@id), '0')"/>
      <xslt:value-of select="db:AddDepend(string($table/@id), string($refTable/@id), '1')"/>
      <xslt:call-template name="Depend"><xslt:with-param name="on" select="$kid"/><xslt:with-param name="of" select="$refTable/SqlScripts/PrimaryKey[1]/@id"/><xslt:with-param name="weight" select="0"/></xslt:call-template>
      <xslt:if test="not($key/@fk_table = $key/@ref_table and string($key/@fk_schema) = string($key/@ref_schema))">
        <xslt:call-template name="Depend"><xslt:with-param name="on" select="$kid"/><xslt:with-param name="of" select="$refTable/SqlScripts/TableData/@id"/><xslt:with-param name="weight" select="0"/></xslt:call-template>
      </xslt:if>
    </xslt:if>
    <!-- 3. Supporting indexes. The MySQL family makes the index of a
         foreign key's own columns itself, and the referenced columns hold
         their key: an index of the run beside it would be one more on the
         target, and come back from it as an index of its own. -->
    <xslt:if test="$destDB = 'INGRES' and db:GetAtribute(number($kid), 'indexes_generated') != '1'">
      <xslt:value-of select="db:AddAtribute(number($kid), 'indexes_generated', '1')"/>
      <xslt:variable name="own">
        <xslt:call-template name="SupportingIndex">
          <xslt:with-param name="key" select="$key"/>
          <xslt:with-param name="table" select="$table"/>
          <xslt:with-param name="columns" select="REFERENCE/@column"/>
          <xslt:with-param name="name" select="concat(@fk_name, 'Idx')"/>
        </xslt:call-template>
      </xslt:variable>
      <xslt:if test="$refTable">
        <xslt:call-template name="SupportingIndex">
          <xslt:with-param name="key" select="$key"/>
          <xslt:with-param name="table" select="$refTable"/>
          <xslt:with-param name="columns" select="REFERENCE/@ref_column"/>
          <xslt:with-param name="name" select="concat(@fk_name, 'Idx', substring('2', 1, number(contains($own, 'created'))))"/>
        </xslt:call-template>
      </xslt:if>
    </xslt:if>
    <!-- 4. A unique key over the referenced columns. -->
    <xslt:if test="($destDB = 'INFORMIX' or $destDB = 'ORA' or ($destDB = 'MSSQL' and ($sourceDB = 'MySQL' or $sourceDB = 'INGRES')))
                   and db:GetAtribute(number($kid), 'unique_generated') != '1' and $refTable">
      <xslt:value-of select="db:AddAtribute(number($kid), 'unique_generated', '1')"/>
      <xslt:value-of select="db:AddAtribute(number($kid), 'Cnt', '0')"/>
      <xslt:variable name="count" select="count(REFERENCE)"/>
      <xslt:variable name="refs" select="REFERENCE/@ref_column"/>
      <xslt:variable name="index" select="$refTable/SqlScripts/Index[@unique = 'yes' and count(ON) = $count and not(ON[not(@name = $refs)])][1]"/>
      <xslt:variable name="mysqlSource" select="$sourceDB = 'MySQL' or $sourceDB = 'INGRES'"/>
      <xslt:variable name="name">
        <xslt:choose>
          <xslt:when test="$index and not($mysqlSource and $index/@name = '`NULL`')"><xslt:value-of select="$index/@name"/></xslt:when>
          <xslt:when test="$mysqlSource and (@fk_name = '`NULL`' or $index/@name = '`NULL`')"><xslt:value-of select="concat('Unq', @id)"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="concat(@fk_name, 'Unq')"/></xslt:otherwise>
        </xslt:choose>
      </xslt:variable>
      <xslt:variable name="body" select="db:nodeset(string(db:GetOption(string($refTable/@id), 'BodyXML')))"/>
      <xslt:variable name="found">
        <xslt:for-each select="$body//UniqueConstraint[count(REFERENCE) = $count and not(REFERENCE[not(@column = $refs)])]
                               | $body//PrimaryKey[count(REFERENCE) = $count and not(REFERENCE[not(@column = $refs)])]
                               | $refTable/SqlScripts/*[self::UniqueConstraint or self::PrimaryKey][count(REFERENCE) = $count and not(REFERENCE[not(@column = $refs)])]">
          <xslt:value-of select="db:AddDepend($kid, string(@id), '0')"/>
          <xslt:value-of select="db:SetOption(string(@id), 'SplitElementP', '0')"/>
          <xslt:text>1</xslt:text>
        </xslt:for-each>
      </xslt:variable>
      <xslt:if test="string($found) = ''">
        <xslt:variable name="unique" select="db:CreateScriptObject('UniqueConstraint')"/>
        <xslt:value-of select="db:AddAtribute($unique, 'schema', string($refTable/@schema))"/>
        <xslt:value-of select="db:AddAtribute($unique, 'object', string($refTable/@name))"/>
        <xslt:value-of select="db:AddAtribute($unique, 'name', string($name))"/>
        <xslt:for-each select="REFERENCE">
          <xslt:variable name="ref" select="db:CreateScriptObject('REFERENCE')"/>
          <xslt:value-of select="db:AddAtribute($ref, 'column', string(@ref_column))"/>
          <xslt:value-of select="db:AddChildObject($unique, $ref)"/>
        </xslt:for-each>
        <xslt:value-of select="db:AddScriptToTable(number($refTable/@id), $unique)"/>
        <xslt:value-of select="db:AddDepend($kid, string($unique), '0')"/>
        <xslt:value-of select="db:AddDepend(string($unique), string($refTable/@id), '0')"/>
        <xslt:value-of select="db:SetOption(string($unique), 'SplitElementP', '0')"/>
      </xslt:if>
    </xslt:if>
    <!-- 5. -->
    <xslt:if test="$sourceDB = 'SYBASE_ASA' and $destDB = 'MSSQL'">
      <xslt:for-each select="/descendant::Table[not(ancestor::ProjectFile)]">
        <xslt:variable name="uniques" select="SqlScripts/UniqueConstraint"/>
        <xslt:for-each select="SqlScripts/ForeignKey">
          <xslt:variable name="fk" select="string(@id)"/>
          <xslt:for-each select="$uniques"><xslt:value-of select="db:AddDepend($fk, string(@id), '0')"/></xslt:for-each>
        </xslt:for-each>
      </xslt:for-each>
    </xslt:if>
    <!-- 6. -->
    <xslt:if test="count(REFERENCE) = 1">
      <xslt:variable name="column" select="$table/Columns/Column[@name = $key/REFERENCE/@column]"/>
      <xslt:if test="contains(translate($column/DataType/@name, $lower, $upper), 'CHAR')">
        <xslt:value-of select="db:SetOption(string($column/@id), 'CHAR_COL_WITH_FK', 'Yes')"/>
        <xslt:variable name="refColumn" select="/descendant::Table[not(ancestor::ProjectFile) and @name = $key/@ref_table]/Columns/Column[@name = $key/REFERENCE/@ref_column]"/>
        <xslt:if test="$refColumn"><xslt:value-of select="db:SetOption(string($refColumn[1]/@id), 'CHAR_COL_WITH_FK', 'Yes')"/></xslt:if>
      </xslt:if>
    </xslt:if>
    <!-- 7. Data types follow the referenced columns, along chains of keys. -->
    <xslt:if test="$whole and translate($destDB, $lower, $upper) != 'ORA' and translate($destDB, $lower, $upper) != 'POSTGRESQL'">
      <xslt:call-template name="KeyDataTypes">
        <xslt:with-param name="key" select="$key"/>
      </xslt:call-template>
    </xslt:if>
  </xslt:template>

  <xslt:template name="KeyDataTypes">
    <xslt:param name="key"/>
    <xslt:param name="depth" select="0"/>
    <xslt:variable name="table" select="$key/ancestor::Table[1]"/>
    <xslt:for-each select="$key/REFERENCE">
      <xslt:variable name="reference" select="."/>
      <xslt:variable name="column" select="$table/Columns/Column[@name = $reference/@column][1]"/>
      <xslt:variable name="refColumn" select="/descendant::Table[not(ancestor::ProjectFile) and @name = $key/@ref_table and string(@schema) = string($key/@ref_schema)]/Columns/Column[@name = $reference/@ref_column][1]"/>
      <xslt:if test="$column and $refColumn">
        <xslt:value-of select="db:SetDatatypeInfo(number($refColumn/@id), number($column/@id))"/>
        <xslt:if test="($sourceDB = 'DB2' or $sourceDB = 'SAPHANA' or $sourceDB = 'HiRDB') and ($destDB = 'MySQL' or $destDB = 'INGRES')
                       and translate($column/DataType/@name, $lower, $upper) = 'TIMESTAMP' and translate($refColumn/@default, $lower, $upper) = 'CURRENT TIMESTAMP'">
          <xslt:value-of select="db:AddAtribute(number($column/@id), 'TimeDef', '1')"/>
        </xslt:if>
        <!-- Keys that refer to this column in turn; a depth bound guards
             against cycles of keys. -->
        <xslt:if test="$depth &lt; 32">
          <xslt:for-each select="/descendant::Table[not(ancestor::ProjectFile)]/SqlScripts/ForeignKey[@fk_name != $key/@fk_name and @ref_table = $key/@fk_table
                                 and string(@ref_schema) = string($key/@fk_schema) and REFERENCE/@ref_column = $reference/@column]">
            <xslt:if test="db:GetAtribute(number(@id), 'FkDt') != '1'">
              <xslt:value-of select="db:AddAtribute(number(@id), 'FkDt', '1')"/>
              <xslt:call-template name="KeyDataTypes">
                <xslt:with-param name="key" select="."/>
                <xslt:with-param name="depth" select="$depth + 1"/>
              </xslt:call-template>
            </xslt:if>
          </xslt:for-each>
        </xslt:if>
      </xslt:if>
    </xslt:for-each>
  </xslt:template>

  <xslt:template match="PrimaryKey | UniqueConstraint">
    <xslt:variable name="key" select="."/>
    <xslt:variable name="table" select="ancestor::Table[1]"/>
    <xslt:variable name="id" select="string(@id)"/>
    <xslt:call-template name="Depend"><xslt:with-param name="on" select="$id"/><xslt:with-param name="of" select="$table/@id"/><xslt:with-param name="weight" select="0"/></xslt:call-template>
    <xslt:variable name="identity" select="$table/Columns/Column[string(db:GetColumnOption(string(@id), 'IsIdentity')) != '' and db:GetColumnOption(string(@id), 'IsIdentity') != '0'][1]"/>
    <xslt:if test="(string(db:GetDatabaseParamValue('ConstraintsForIdentityInCreateTable')) != '0' or $toMySql) and $identity
                   and REFERENCE[translate(@column, $lower, $upper) = translate($identity/@name, $lower, $upper)]">
      <xslt:value-of select="db:SetOption($id, 'Exclude', '1')"/>
    </xslt:if>
    <xslt:if test="$PK_UNIQUE_INDEXES = '1'">
      <xslt:variable name="columns"><xslt:for-each select="REFERENCE/@column"><xslt:value-of select="concat(., '|')"/></xslt:for-each></xslt:variable>
      <xslt:variable name="same">
        <xslt:for-each select="$table/SqlScripts/Index">
          <xslt:variable name="have"><xslt:for-each select="ON[not($sourceDB = 'DB2' and @order = 'INCLUDE')]/@name"><xslt:value-of select="concat(., '|')"/></xslt:for-each></xslt:variable>
          <xslt:if test="string($have) = string($columns)">1</xslt:if>
        </xslt:for-each>
      </xslt:variable>
      <xslt:if test="string($same) = ''">
        <xslt:variable name="index" select="db:CreateScriptObject('Index')"/>
        <xslt:value-of select="db:AddAtribute($index, 'schema', string($table/@schema))"/>
        <xslt:value-of select="db:AddAtribute($index, 'object', string($table/@name))"/>
        <xslt:choose>
          <xslt:when test="self::PrimaryKey"><xslt:value-of select="db:AddAtribute($index, 'name', 'MVI_PK')"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="db:AddAtribute($index, 'name', concat('MVI_', @name))"/></xslt:otherwise>
        </xslt:choose>
        <xslt:value-of select="db:AddAtribute($index, 'idx_schema', string($table/@schema))"/>
        <xslt:value-of select="db:AddAtribute($index, 'unique', 'no')"/>
        <xslt:for-each select="REFERENCE">
          <xslt:variable name="on" select="db:CreateScriptObject('ON')"/>
          <xslt:value-of select="db:AddAtribute($on, 'name', string(@column))"/>
          <xslt:value-of select="db:AddChildObject($index, $on)"/>
        </xslt:for-each>
        <xslt:value-of select="db:AddScriptToTable(number($table/@id), $index)"/>
        <xslt:value-of select="db:AddDepend(string($index), string($table/@id), '0')"/>
      </xslt:if>
    </xslt:if>
  </xslt:template>

  <xslt:template match="CheckConstraint">
    <xslt:variable name="table" select="ancestor::Table[1]"/>
    <xslt:call-template name="Depend"><xslt:with-param name="on" select="@id"/><xslt:with-param name="of" select="$table/@id"/><xslt:with-param name="weight" select="0"/></xslt:call-template>
    <xslt:if test="db:GetDatabaseParamValue('CONVERT_CHECK_CONSTRAINTS') = '0'"><xslt:value-of select="db:SetOption(string(@id), 'Exclude', '1')"/></xslt:if>
    <xslt:call-template name="Depend"><xslt:with-param name="on" select="@id"/><xslt:with-param name="of" select="$table/SqlScripts/PrimaryKey[1]/@id"/><xslt:with-param name="weight" select="2"/></xslt:call-template>
  </xslt:template>

  <xslt:template match="Comment">
    <xslt:variable name="comment" select="."/>
    <xslt:variable name="table" select="ancestor::Table[1]"/>
    <xslt:call-template name="Depend"><xslt:with-param name="on" select="@id"/><xslt:with-param name="of" select="$table/@id"/><xslt:with-param name="weight" select="0"/></xslt:call-template>
    <xslt:if test="$sourceDB = 'MSSQL' or $sourceDB = 'SYBASE' or $sourceDB = 'SYBASE_ASE' or $sourceDB = 'ORA' or $sourceDB = 'DB2'
                   or $sourceDB = 'SAPHANA' or $sourceDB = 'HiRDB' or $sourceDB = 'MySQL' or $sourceDB = 'INGRES'">
      <xslt:value-of select="db:SetOption(string(@id), 'Exclude', '1')"/>
    </xslt:if>
    <xslt:for-each select="$table/SqlScripts/*[not(self::Comment)]">
      <xslt:call-template name="Depend"><xslt:with-param name="on" select="@id"/><xslt:with-param name="of" select="$comment/@id"/><xslt:with-param name="weight" select="3"/></xslt:call-template>
    </xslt:for-each>
  </xslt:template>

  <xslt:template match="RuleBinding">
    <xslt:call-template name="Depend"><xslt:with-param name="on" select="@id"/><xslt:with-param name="of" select="ancestor::Table[1]/@id"/><xslt:with-param name="weight" select="0"/></xslt:call-template>
  </xslt:template>

  <xslt:template match="TableData">
    <xslt:variable name="data" select="string(@id)"/>
    <xslt:variable name="table" select="ancestor::Table[1]"/>
    <xslt:variable name="order" select="number(db:GetDatabaseParamValue('IMPORT_ORDER'))"/>
    <xslt:call-template name="Depend"><xslt:with-param name="on" select="$data"/><xslt:with-param name="of" select="$table/@id"/><xslt:with-param name="weight" select="0"/></xslt:call-template>
    <xslt:for-each select="../*[not(self::TableData)]">
      <xslt:variable name="selfReference" select="self::ForeignKey[@ref_table = $table/@name and string(@ref_schema) = string($table/@schema)]"/>
      <xslt:choose>
        <xslt:when test="self::Index">
          <xslt:value-of select="db:AddDepend(string(@id), $data, '2')"/>
        </xslt:when>
        <xslt:when test="self::PrimaryKey or $selfReference">
          <xslt:choose>
            <xslt:when test="$order = 0 or $order = 2"><xslt:value-of select="db:AddDepend($data, string(@id), '0')"/></xslt:when>
            <xslt:otherwise><xslt:value-of select="db:AddDepend(string(@id), $data, '1')"/></xslt:otherwise>
          </xslt:choose>
        </xslt:when>
        <xslt:otherwise>
          <xslt:choose>
            <xslt:when test="$order = 1"><xslt:value-of select="db:AddDepend(string(@id), $data, '3')"/></xslt:when>
            <xslt:when test="$order = 2"><xslt:value-of select="db:AddDepend($data, string(@id), '2')"/></xslt:when>
            <xslt:otherwise><xslt:value-of select="db:AddDepend($data, string(@id), '3')"/></xslt:otherwise>
          </xslt:choose>
        </xslt:otherwise>
      </xslt:choose>
    </xslt:for-each>
  </xslt:template>
</xslt:stylesheet>
