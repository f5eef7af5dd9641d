<?xml version="1.0" encoding="UTF-8"?>
<!-- The user's choices of a project on a decoded tree: the target schema
     and name of a table, the target name of a column (in DDL and in the
     queries of views), a column's own target type and the global target
     type of a source type. The names
     were recorded in the source session when the project's selection was
     read; the types come from the project in the Options document. A name
     without a recorded target, and a column without a chosen type, keep
     what the earlier stages made of them.

     A renamed identifier keeps its token and gets the new @name, which the
     Encode stage writes in the target's quoting; where no Encode stage
     follows (PostgreSQL into PostgreSQL), the token's text is the new name
     in PostgreSQL's quoting. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:dbinfo="urn:DatabaseInfo" exclude-result-prefixes="dbinfo">
  <xsl:param name="Options" select="/.."/>
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

  <!-- The run's placement of its objects: a target schema (/OSN, the
       options file's outschema) puts every name of the run in that schema,
       or database for the MySQL family, and an omitted schema (/EMPS, or the
       target's own default) writes names without one, so that they land
       where the import's connection points. A target that the project
       records for a table with its schema stays first: the user chose it
       for that table. -->
  <xsl:variable name="outSchema" select="string(($Options//Option[@section = 'DDL' and @name = 'OUTSCHEMA'])[1]/@value)"/>
  <xsl:variable name="emptySchema"
                select="translate(string(($Options//Option[@section = 'DDL' and @name = 'EMPTY_SCHEMA'])[1]/@value), $lower, $upper)"/>
  <xsl:variable name="omitSchema" select="$outSchema = '' and ($emptySchema = '1' or $emptySchema = '-1' or $emptySchema = 'YES')"/>
  <!-- The project's tables and global types, found once: a search of the
       whole Options document for every column of a script costs more than
       the rest of this stage. -->
  <xsl:variable name="projectTables" select="$Options//DatabaseInfo/SelectedObjects/Tables/Table"/>
  <xsl:variable name="globalTypes" select="$Options//ResolvedDataTypes/DataType[@target != '']"/>

  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand (a select of
       "@*|node()" is a union evaluated, merged and sorted for every node). -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <!-- The rows of an INSERT hold no name and no type of a column, except
       in a query among their values: every template below matches a name,
       an identifier or a data type, so rows without any are copied as they
       stand (a dump is mostly rows, and a copy of a tree costs far less
       than a template for each of its nodes). -->
  <xsl:template match="insert_rows[not(.//name) and not(.//identifier) and not(.//data_type)]">
    <xsl:copy-of select="."/>
  </xsl:template>

  <!-- ==== tables ==== -->

  <xsl:template match="drop_table_statement/name | create_table_clause/name | table_name_only/name
                       | create_index_statement/name | references_clause/name | comment_statement[T__TABLE]/name
                       | comment_statement[T__SEQUENCE]/name | comment_statement[T__VIEW]/name
                       | create_view_clause/name | drop_view_statement/name | insert_statement/name | delete_statement/name
                       | create_sequence_statement/name | catalog_call_statement/name
                       | sequence_default/name | drop_sequence_statement/name
                       | drop_index_statement[not(T__ON)]/name | drop_index_statement[T__ON]/name[2]">
    <xsl:call-template name="TableName">
      <xsl:with-param name="ids" select="identifier"/>
    </xsl:call-template>
  </xsl:template>

  <!-- COMMENT ON COLUMN schema.table.column: the table part and the
       column. -->
  <xsl:template match="comment_statement[T__COLUMN]/name[count(identifier) &gt;= 2]">
    <xsl:call-template name="TableName">
      <xsl:with-param name="ids" select="identifier[position() &lt; last()]"/>
      <xsl:with-param name="column" select="identifier[last()]"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A name element whose identifiers $ids name a table (schema first
       when there are two or more); $column, when given, is an identifier
       of the same element that names one of its columns. -->
  <xsl:template name="TableName">
    <xsl:param name="ids"/>
    <xsl:param name="column" select="/.."/>
    <xsl:variable name="schema" select="string($ids[last() - 1]/*[@name]/@name)"/>
    <xsl:variable name="table" select="string($ids[last()]/*[@name]/@name)"/>
    <xsl:variable name="target" select="string(dbinfo:GetIdentifierTargetName('Table', '', $schema, $table, ''))"/>
    <xsl:variable name="recorded" select="contains($target, '.')"/>
    <xsl:variable name="newSchema">
      <xsl:choose>
        <xsl:when test="$recorded"><xsl:value-of select="substring-before($target, '.')"/></xsl:when>
        <xsl:when test="$outSchema != ''"><xsl:value-of select="$outSchema"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$schema"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <!-- A bare name gets the run's schema; a qualified one loses its
         schema (and the dot after it) when the run omits schemas. -->
    <xsl:variable name="addSchema" select="not($ids[last() - 1]) and not($recorded) and $outSchema != ''"/>
    <!-- The converter marks the names in a schema that a script of several
         creates (schema_apart): that schema is a database of its own. -->
    <xsl:variable name="dropSchema" select="boolean($ids[last() - 1]) and not($recorded) and $omitSchema and not(schema_apart)"/>
    <xsl:variable name="dotId" select="generate-id($ids[last() - 1]/following-sibling::*[1][self::T__DOT])"/>
    <xsl:variable name="newTable">
      <xsl:choose>
        <xsl:when test="contains($target, '.')"><xsl:value-of select="substring-after($target, '.')"/></xsl:when>
        <xsl:when test="$target != ''"><xsl:value-of select="$target"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$table"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="schemaId" select="generate-id($ids[last() - 1])"/>
    <xsl:variable name="tableId" select="generate-id($ids[last()])"/>
    <xsl:variable name="columnId" select="generate-id($column)"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:choose>
          <xsl:when test="$dropSchema and (generate-id(.) = $schemaId or generate-id(.) = $dotId)"/>
          <xsl:when test="$ids[last() - 1] and generate-id(.) = $schemaId">
            <xsl:call-template name="Renamed"><xsl:with-param name="new" select="string($newSchema)"/></xsl:call-template>
          </xsl:when>
          <xsl:when test="generate-id(.) = $tableId">
            <xsl:if test="$addSchema">
              <identifier><T__QUOTED_IDENT type="TOKEN" name="{$outSchema}">
                <xsl:text>"</xsl:text>
                <xsl:call-template name="replace">
                  <xsl:with-param name="text" select="$outSchema"/>
                  <xsl:with-param name="from" select="'&quot;'"/>
                  <xsl:with-param name="to" select="'&quot;&quot;'"/>
                </xsl:call-template>
                <xsl:text>"</xsl:text>
              </T__QUOTED_IDENT></identifier>
              <T__DOT type="TOKEN">.</T__DOT>
            </xsl:if>
            <xsl:call-template name="Renamed"><xsl:with-param name="new" select="string($newTable)"/></xsl:call-template>
          </xsl:when>
          <xsl:when test="$column and generate-id(.) = $columnId">
            <xsl:call-template name="Renamed">
              <xsl:with-param name="new">
                <xsl:call-template name="ColumnTarget">
                  <xsl:with-param name="schema" select="$schema"/>
                  <xsl:with-param name="table" select="$table"/>
                  <xsl:with-param name="column" select="string(*[@name]/@name)"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <!-- ==== queries (view bodies) ==== -->

  <xsl:template match="table_primary/name">
    <xsl:call-template name="TableName">
      <xsl:with-param name="ids" select="identifier"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A column of a query: schema.table.column names its table; a
       qualifier names a table of the FROM clauses around it by its alias or
       by its own name; a bare column belongs to the first table of those
       FROM clauses, inner blocks first, that the source model or the
       recorded targets know to hold it (in valid SQL only one table of a
       query block has a column of that name). -->
  <xsl:template match="sub_select//column_ref/name">
    <xsl:variable name="ids" select="identifier"/>
    <xsl:variable name="count" select="count($ids)"/>
    <xsl:variable name="column" select="string($ids[last()]/*[@name]/@name)"/>
    <xsl:variable name="qualifier" select="string($ids[last() - 1]/*[@name]/@name)"/>
    <xsl:choose>
      <xsl:when test="$count &gt;= 3">
        <xsl:call-template name="TableName">
          <xsl:with-param name="ids" select="$ids[position() &lt; last()]"/>
          <xsl:with-param name="column" select="$ids[last()]"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <!-- "schema|table|by name|" of the table the column belongs to. -->
        <xsl:variable name="owner">
          <xsl:for-each select="ancestor::sub_select">
            <xsl:sort select="count(ancestor::*)" data-type="number" order="descending"/>
            <xsl:for-each select="from_clause//table_primary[name]">
              <xsl:variable name="tableIds" select="name/identifier"/>
              <xsl:variable name="s" select="string($tableIds[last() - 1]/*[@name]/@name)"/>
              <xsl:variable name="t" select="string($tableIds[last()]/*[@name]/@name)"/>
              <xsl:variable name="alias" select="string(identifier/*[@name]/@name)"/>
              <xsl:choose>
                <xsl:when test="$count = 2 and $alias != '' and $alias = $qualifier">
                  <xsl:value-of select="concat($s, '|', $t, '||')"/>
                </xsl:when>
                <xsl:when test="$count = 2 and $alias = '' and $t = $qualifier">
                  <xsl:value-of select="concat($s, '|', $t, '|1|')"/>
                </xsl:when>
                <xsl:when test="$count = 1 and (string(dbinfo:GetIdentifierTargetName('Column', '', $s, $t, $column)) != ''
                                or string(dbinfo:GetTableColumnType($s, $t, $column)) != '')">
                  <xsl:value-of select="concat($s, '|', $t, '||')"/>
                </xsl:when>
              </xsl:choose>
            </xsl:for-each>
          </xsl:for-each>
        </xsl:variable>
        <xsl:variable name="schema" select="substring-before($owner, '|')"/>
        <xsl:variable name="table" select="substring-before(substring-after($owner, '|'), '|')"/>
        <xsl:variable name="byName" select="substring-before(substring-after(substring-after($owner, '|'), '|'), '|') = '1'"/>
        <xsl:variable name="tableTarget" select="string(dbinfo:GetIdentifierTargetName('Table', '', $schema, $table, ''))"/>
        <xsl:variable name="newQualifier">
          <xsl:choose>
            <xsl:when test="$byName and contains($tableTarget, '.')"><xsl:value-of select="substring-after($tableTarget, '.')"/></xsl:when>
            <xsl:when test="$byName and $tableTarget != ''"><xsl:value-of select="$tableTarget"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="$qualifier"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="qualifierId" select="generate-id($ids[last() - 1])"/>
        <xsl:variable name="columnId" select="generate-id($ids[last()])"/>
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="$owner != '' and generate-id(.) = $columnId">
                <xsl:call-template name="Renamed">
                  <xsl:with-param name="new">
                    <xsl:call-template name="ColumnTarget">
                      <xsl:with-param name="schema" select="$schema"/>
                      <xsl:with-param name="table" select="$table"/>
                      <xsl:with-param name="column" select="$column"/>
                    </xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </xsl:when>
              <xsl:when test="$owner != '' and $count = 2 and generate-id(.) = $qualifierId">
                <xsl:call-template name="Renamed"><xsl:with-param name="new" select="string($newQualifier)"/></xsl:call-template>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ==== functions ==== -->

  <!-- A call of a function qualified by its schema (s.f(...), as
       PostgreSQL's catalogue writes a DEFAULT's, a CHECK's or a view's call
       of a function off the reading session's search path, and pg_dump
       every call). From a PostgreSQL source's database, whose schemas the
       run reads the converter gives ($runSchemas: each a quoted identifier
       between commas), a function of a schema the run reads is placed as
       every other name of the run (/OSN's schema, none where the run omits
       schemas), and one of pg_catalog stays where it is; a file of SQL's
       is placed the same way, and the check of the written script names
       a schema outside the run's places. A statement that calls a function
       of a schema the run does not read would call one the run does not
       make, or the target's own of that name: it is written back as a
       comment and named for manual work. So is a qualified call into the
       MySQL family, which is made none of the source's functions, and one
       from another source's database. -->
  <xsl:variable name="runSchemas" select="string(dbinfo:GetDatabaseParamValue('RUN_SCHEMAS'))"/>
  <xsl:variable name="runSchemasRead" select="starts-with($runSchemas, ',')"/>
  <xsl:variable name="intoMySql"
                select="contains(' MYSQL MARIADB ', concat(' ', translate(string(dbinfo:GetDestDatabase()), $lower, $upper), ' '))"/>

  <xsl:template match="script_statement[.//function_name[T__DOT]] | SQL/sql_statement[.//function_name[T__DOT]]
                       | delimited_global_sql_statement[.//function_name[T__DOT]]" priority="2">
    <xsl:variable name="faults">
      <xsl:for-each select=".//function_name[T__DOT]">
        <xsl:variable name="fault"><xsl:call-template name="qualified-call-fault"/></xsl:variable>
        <xsl:if test="string($fault) != ''"><xsl:value-of select="concat('|', $fault)"/></xsl:if>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($faults) != ''">
        <xsl:variable name="line" select="number((.//*[@line])[1]/@line) + 1"/>
        <xsl:variable name="why" select="translate(substring-before(concat(substring($faults, 2), '|'), '|'), '&#10;&#13;', '  ')"/>
        <statement_needs_work line="{$line}" object="{$why}">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: ', $why, ': ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:when>
      <xsl:otherwise><xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Why the qualified call that is the current function_name cannot be
       carried; "" where it can. -->
  <xsl:template name="qualified-call-fault">
    <xsl:variable name="schema" select="string(identifier[1]/*[@name]/@name)"/>
    <xsl:variable name="quoted">
      <xsl:text>"</xsl:text>
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="$schema"/>
        <xsl:with-param name="from" select="'&quot;'"/>
        <xsl:with-param name="to" select="'&quot;&quot;'"/>
      </xsl:call-template>
      <xsl:text>"</xsl:text>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$intoMySql">
        <xsl:value-of select="concat('it calls ', normalize-space(.), ', a function qualified by its schema: the run makes none of the source', &quot;'&quot;, 's functions in the MySQL family')"/>
      </xsl:when>
      <xsl:when test="/SQL/script_file or $schema = 'pg_catalog'"/>
      <xsl:when test="not($runSchemasRead)">
        <xsl:value-of select="concat('it calls ', normalize-space(.), ', a function qualified by its schema, which this run does not carry')"/>
      </xsl:when>
      <xsl:when test="not(contains($runSchemas, concat(',', $quoted, ',')))">
        <xsl:value-of select="concat('it calls ', normalize-space(.), ', a function of the schema ', $quoted, ', which this run does not read')"/>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="function_name[T__DOT]">
    <xsl:variable name="schema" select="string(identifier[1]/*[@name]/@name)"/>
    <xsl:variable name="schemaId" select="generate-id(identifier[1])"/>
    <xsl:variable name="dotId" select="generate-id(T__DOT[1])"/>
    <xsl:variable name="placed" select="$schema != 'pg_catalog' and ($runSchemasRead or boolean(/SQL/script_file))"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:choose>
          <xsl:when test="$placed and $omitSchema and (generate-id(.) = $schemaId or generate-id(.) = $dotId)"/>
          <xsl:when test="$placed and $outSchema != '' and generate-id(.) = $schemaId">
            <xsl:call-template name="Renamed"><xsl:with-param name="new" select="$outSchema"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <!-- ==== columns ==== -->

  <!-- A column named in a generated column's expression or in a check of
       its CREATE TABLE is one of that table's. -->
  <xsl:template match="column_definition/identifier | index_column_list//column_ref/name/identifier[last()]
                       | foreign_key/ident_list/identifier | referenced_columns/ident_list/identifier
                       | enum_check/identifier
                       | create_table_statement//generated_column//column_ref/name/identifier[last()]
                       | create_table_statement//check_clause//column_ref/name/identifier[last()]">
    <!-- The table that owns the column identifier, and its schema. Every
         value here is a string: a variable with content is a tree fragment,
         made anew for each column of the script. -->
    <xsl:variable name="owner" select="(ancestor::create_table_statement[1]/create_table_clause/name)[current()/parent::column_definition]
                                       | (ancestor::references_clause[1]/name)[current()/ancestor::referenced_columns]
                                       | (ancestor::alter_table_statement[1]/table_name_only/name)[not(current()/ancestor::referenced_columns)]
                                       | (ancestor::create_index_statement[1]/name)
                                       | (ancestor::create_table_statement[1]/create_table_clause/name)[not(current()/ancestor::referenced_columns)]"/>
    <xsl:variable name="ids" select="$owner[1]/identifier"/>
    <xsl:variable name="schema" select="string($ids[last() - 1]/*[@name]/@name)"/>
    <xsl:variable name="table" select="string($ids[last()]/*[@name]/@name)"/>
    <xsl:variable name="column" select="string(*[@name]/@name)"/>
    <!-- The recorded target name of the column, else its own name. -->
    <xsl:variable name="target" select="string(dbinfo:GetIdentifierTargetName('Column', '', $schema, $table, $column))"/>
    <xsl:call-template name="Renamed">
      <xsl:with-param name="new" select="concat($target, substring($column, 1, string-length($column) * number($target = '')))"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The recorded target name of a column, else its own name. -->
  <xsl:template name="ColumnTarget">
    <xsl:param name="schema"/>
    <xsl:param name="table"/>
    <xsl:param name="column"/>
    <xsl:variable name="target" select="string(dbinfo:GetIdentifierTargetName('Column', '', $schema, $table, $column))"/>
    <xsl:choose>
      <xsl:when test="$target != ''"><xsl:value-of select="$target"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$column"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The current identifier with the name $new; unchanged when $new is
       its name already or it carries no decoded name. -->
  <xsl:template name="Renamed">
    <xsl:param name="new"/>
    <xsl:variable name="token" select="*[@name][1]"/>
    <xsl:choose>
      <xsl:when test="not($token) or string($new) = '' or string($token/@name) = string($new)">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="generate-id(.) = generate-id($token)">
                <xsl:copy>
                  <xsl:copy-of select="@*[local-name() != 'name']"/>
                  <xsl:attribute name="name"><xsl:value-of select="$new"/></xsl:attribute>
                  <xsl:text>"</xsl:text>
                  <xsl:call-template name="replace">
                    <xsl:with-param name="text" select="string($new)"/>
                    <xsl:with-param name="from" select="'&quot;'"/>
                    <xsl:with-param name="to" select="'&quot;&quot;'"/>
                  </xsl:call-template>
                  <xsl:text>"</xsl:text>
                </xsl:copy>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ==== data types ==== -->

  <!-- The column's own target type in the project, else the global target
       type of its source type: an entry of the same name, else one of the
       same neutral type. -->
  <xsl:template match="create_table_statement//column_definition/data_type">
    <xsl:variable name="ids" select="ancestor::create_table_statement[1]/create_table_clause/name/identifier"/>
    <xsl:variable name="schema" select="string($ids[last() - 1]/*[@name]/@name)"/>
    <xsl:variable name="table" select="string($ids[last()]/*[@name]/@name)"/>
    <xsl:variable name="column" select="string(../identifier/*[@name]/@name)"/>
    <!-- string(@schema): a table of a source without schemas (SQLite) is
         written without the attribute. -->
    <xsl:variable name="user" select="string(($projectTables[string(@schema) = $schema and @name = $table]
                                              /Columns/Column[@name = $column]/DataType/@target)[1])"/>
    <xsl:variable name="global">
      <xsl:if test="$user = '' and $globalTypes">
        <xsl:variable name="source" select="string(dbinfo:GetTableColumnType($schema, $table, $column))"/>
        <xsl:variable name="name" select="translate(substring-before(substring-after($source, '&lt;T__UNKNOWN&gt;'), '&lt;/T__UNKNOWN&gt;'), $lower, $upper)"/>
        <xsl:variable name="neutral" select="substring-before(substring-after($source, '&lt;VQDBType&gt;'), '&lt;/VQDBType&gt;')"/>
        <xsl:variable name="entries" select="$globalTypes"/>
        <xsl:choose>
          <xsl:when test="$name != '' and $entries[translate(@name, $lower, $upper) = $name]">
            <xsl:value-of select="$entries[translate(@name, $lower, $upper) = $name][1]/@target"/>
          </xsl:when>
          <xsl:when test="$neutral != '' and $entries[@type = $neutral]">
            <xsl:value-of select="$entries[@type = $neutral][1]/@target"/>
          </xsl:when>
        </xsl:choose>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$user != ''">
        <data_type><T__IDENT type="TOKEN"><xsl:value-of select="$user"/></T__IDENT></data_type>
      </xsl:when>
      <xsl:when test="string($global) != ''">
        <data_type><T__IDENT type="TOKEN"><xsl:value-of select="$global"/></T__IDENT></data_type>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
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
</xsl:stylesheet>
