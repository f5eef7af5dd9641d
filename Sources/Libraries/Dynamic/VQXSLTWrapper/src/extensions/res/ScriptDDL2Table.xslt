<?xml version="1.0" encoding="UTF-8"?>
<!--
  ScriptDDL2Table.xslt: the parse tree of a DDL script (CREATE TABLE,
  CREATE INDEX, ALTER TABLE ... ADD PRIMARY KEY) as Table elements of the
  database model's XML, for the object cache of a conversion without a live
  source. Names are normalised as the source stores them, then upper-cased;
  table, column and index names also lose their square brackets.
-->
<xsl:stylesheet id="ScriptDDL2Table.xslt" version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:dbinfo="urn:DatabaseInfo"
    exclude-result-prefixes="dbinfo">

  <xsl:param name="temptable" select="0"/>

  <xsl:template match="SQL[.//create_table_statement]">
    <xsl:variable name="creates" select=".//create_table_statement"/>
    <xsl:variable name="indexes" select=".//create_index_statement"/>
    <xsl:variable name="alters" select=".//alter_table_statement[alter_table_clause/add_clause//table_constraint//primary_key_constraint]"/>
    <xsl:element name="{name()}">
      <xsl:for-each select="$creates">
        <xsl:call-template name="table">
          <xsl:with-param name="indexes" select="$indexes"/>
          <xsl:with-param name="alters" select="$alters"/>
        </xsl:call-template>
      </xsl:for-each>
    </xsl:element>
  </xsl:template>

  <!-- norm(x): NormalizeIdentifier, then MakeUpper -->
  <xsl:template name="norm">
    <xsl:param name="text"/>
    <xsl:value-of select="dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string($text)))"/>
  </xsl:template>

  <!-- bare(x): norm(x) without square brackets -->
  <xsl:template name="bare">
    <xsl:param name="text"/>
    <xsl:value-of select="translate(dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string($text))), '[]', '')"/>
  </xsl:template>

  <!-- The last name part of a qualified name, bare. -->
  <xsl:template name="last-part">
    <xsl:param name="qualified"/>
    <xsl:call-template name="bare">
      <xsl:with-param name="text" select="($qualified//sql_identifier)[last()]"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The second-to-last name part, normalised; empty when there is none. -->
  <xsl:template name="schema-part">
    <xsl:param name="qualified"/>
    <xsl:variable name="parts" select="$qualified//sql_identifier"/>
    <xsl:if test="count($parts) &gt; 1">
      <xsl:call-template name="norm">
        <xsl:with-param name="text" select="$parts[count($parts) - 1]"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="table">
    <xsl:param name="indexes"/>
    <xsl:param name="alters"/>
    <xsl:variable name="qualified" select="create_table_clause/qualified_sql_identifier"/>
    <xsl:variable name="schema">
      <xsl:call-template name="schema-part">
        <xsl:with-param name="qualified" select="$qualified"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="name">
      <xsl:call-template name="last-part">
        <xsl:with-param name="qualified" select="$qualified"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="hasSchema" select="count($qualified//sql_identifier) &gt; 1"/>
    <xsl:variable name="definitions" select="table_definitions/table_definition_list/table_definition"/>
    <xsl:variable name="columns" select="$definitions/column_definition"/>
    <Table schema="{$schema}" name="{$name}">
      <xsl:if test="$temptable = 1">
        <xsl:attribute name="TempTable">1</xsl:attribute>
      </xsl:if>
      <Columns>
        <xsl:for-each select="$columns">
          <xsl:call-template name="column">
            <xsl:with-param name="columns" select="$columns"/>
          </xsl:call-template>
        </xsl:for-each>
      </Columns>
      <ForeignKeys/>
      <Indexes>
        <xsl:for-each select="$indexes">
          <xsl:variable name="on" select="create_index_clause/on_table_clause/qualified_sql_identifier | on_table_clause/qualified_sql_identifier"/>
          <xsl:variable name="matches">
            <xsl:call-template name="same-table">
              <xsl:with-param name="qualified" select="$on"/>
              <xsl:with-param name="name" select="$name"/>
              <xsl:with-param name="schema" select="$schema"/>
              <xsl:with-param name="hasSchema" select="$hasSchema"/>
            </xsl:call-template>
          </xsl:variable>
          <xsl:if test="$matches = '1'">
            <xsl:call-template name="index"/>
          </xsl:if>
        </xsl:for-each>
      </Indexes>
      <PrimaryKeys>
        <xsl:for-each select="$definitions/table_constraint//primary_key_constraint">
          <xsl:call-template name="primary-key"/>
        </xsl:for-each>
        <xsl:for-each select="$alters">
          <xsl:variable name="matches">
            <xsl:call-template name="same-table">
              <xsl:with-param name="qualified" select="alter_table_clause/qualified_sql_identifier"/>
              <xsl:with-param name="name" select="$name"/>
              <xsl:with-param name="schema" select="$schema"/>
              <xsl:with-param name="hasSchema" select="$hasSchema"/>
            </xsl:call-template>
          </xsl:variable>
          <xsl:if test="$matches = '1'">
            <xsl:for-each select="alter_table_clause/add_clause//table_constraint//primary_key_constraint">
              <xsl:call-template name="primary-key"/>
            </xsl:for-each>
          </xsl:if>
        </xsl:for-each>
      </PrimaryKeys>
      <UniqueConstraints/>
      <CheckConstraints/>
    </Table>
  </xsl:template>

  <!-- "1" when the qualified name names the table: the same bare last part,
       and the same schema when both carry one, or no schema on either. -->
  <xsl:template name="same-table">
    <xsl:param name="qualified"/>
    <xsl:param name="name"/>
    <xsl:param name="schema"/>
    <xsl:param name="hasSchema"/>
    <xsl:variable name="otherName">
      <xsl:call-template name="last-part">
        <xsl:with-param name="qualified" select="$qualified"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="otherHasSchema" select="count($qualified//sql_identifier) &gt; 1"/>
    <xsl:variable name="otherSchema">
      <xsl:call-template name="schema-part">
        <xsl:with-param name="qualified" select="$qualified"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:if test="$qualified and $otherName = $name and (($hasSchema and $otherHasSchema and $otherSchema = $schema) or (not($hasSchema) and not($otherHasSchema)))">1</xsl:if>
  </xsl:template>

  <xsl:template name="column">
    <xsl:param name="columns"/>
    <xsl:variable name="self" select="."/>
    <xsl:variable name="nameNode" select="(column_name | qualified_sql_identifier)[1]"/>
    <xsl:variable name="name">
      <xsl:call-template name="bare">
        <xsl:with-param name="text" select="$nameNode"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="norm">
      <xsl:call-template name="norm">
        <xsl:with-param name="text" select="$nameNode"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="generated" select=".//generated_column_constraints[.//as_virtual_constraint]"/>
    <xsl:variable name="virtualNames" select="$columns//as_virtual_constraint//*[self::sql_identifier or self::column_name][dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string(.))) = $norm]"/>
    <xsl:variable name="parts" select="$columns[starts-with(translate(dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string((column_name | qualified_sql_identifier)[1]))), '[]', ''), concat($name, '_'))]"/>
    <xsl:variable name="nullConstraint" select="(.//null_constraint)[1]"/>
    <xsl:variable name="default" select="(.//default_constraint)[1]/default_value/expression/constant"/>
    <Column name="{$name}">
      <xsl:attribute name="nullable">
        <xsl:choose>
          <xsl:when test="$nullConstraint//T__NOT">1</xsl:when>
          <xsl:otherwise>0</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:attribute name="oldName">
        <xsl:value-of select="dbinfo:NormalizeIdentifier(string($nameNode))"/>
      </xsl:attribute>
      <xsl:if test="$default">
        <xsl:attribute name="default">
          <xsl:value-of select="dbinfo:StrEscapeXML(string($default[1]))"/>
        </xsl:attribute>
      </xsl:if>
      <xsl:if test="$generated or $virtualNames">
        <xsl:attribute name="extent">1</xsl:attribute>
      </xsl:if>
      <xsl:if test="$generated">
        <xsl:attribute name="extentSize">
          <xsl:value-of select="count($parts)"/>
        </xsl:attribute>
      </xsl:if>
      <xsl:choose>
        <xsl:when test="data_type">
          <xsl:apply-templates select="data_type[1]" mode="data-type"/>
        </xsl:when>
        <xsl:when test="$generated and $parts">
          <xsl:apply-templates select="$parts[1]/data_type[1]" mode="data-type"/>
        </xsl:when>
      </xsl:choose>
    </Column>
  </xsl:template>

  <xsl:template match="data_type" mode="data-type">
    <xsl:variable name="type" select="*[starts-with(local-name(), 'dt_')][1]"/>
    <xsl:variable name="upper" select="dbinfo:MakeUpper(substring(local-name($type), 4))"/>
    <xsl:variable name="typeName">
      <xsl:choose>
        <xsl:when test="$upper = 'INT'">INTEGER</xsl:when>
        <xsl:otherwise><xsl:value-of select="$upper"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="length" select="normalize-space($type//dt_params_with_length/length/T__CONST_INTEGER)"/>
    <xsl:variable name="precision" select="normalize-space(($type//dt_params_with_prec/precision | $type//dt_params_with_prec_scale/precision)[1])"/>
    <xsl:variable name="withScale" select="$type//dt_params_with_prec_scale"/>
    <xsl:variable name="scale" select="normalize-space($withScale[1]/scale)"/>
    <DataType name="{$typeName}" type="{$typeName}">
      <xsl:if test="$length != ''">
        <xsl:attribute name="length"><xsl:value-of select="dbinfo:StrEscapeXML($length)"/></xsl:attribute>
      </xsl:if>
      <xsl:if test="$precision != ''">
        <xsl:attribute name="precision"><xsl:value-of select="dbinfo:StrEscapeXML($precision)"/></xsl:attribute>
      </xsl:if>
      <xsl:if test="$withScale and $scale != ''">
        <xsl:attribute name="minScale">0</xsl:attribute>
        <xsl:attribute name="maxScale"><xsl:value-of select="dbinfo:StrEscapeXML($scale)"/></xsl:attribute>
      </xsl:if>
      <xsl:attribute name="completeName"><xsl:value-of select="dbinfo:StrEscapeXML(normalize-space(.))"/></xsl:attribute>
    </DataType>
  </xsl:template>

  <xsl:template name="index">
    <xsl:variable name="clause" select="create_index_clause"/>
    <xsl:variable name="qualified" select="$clause/qualified_sql_identifier"/>
    <Index>
      <xsl:attribute name="clustered">
        <xsl:choose>
          <xsl:when test="($clause//clustered_clause)[1]//T__CLUSTERED">CLUSTERED</xsl:when>
          <xsl:otherwise>NONCLUSTERED</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:attribute name="name">
        <xsl:call-template name="last-part">
          <xsl:with-param name="qualified" select="$qualified"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:attribute name="schema">
        <xsl:call-template name="schema-part">
          <xsl:with-param name="qualified" select="$qualified"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:attribute name="unique">
        <xsl:choose>
          <xsl:when test="($clause//unique_clause)[1]//T__UNIQUE">yes</xsl:when>
          <xsl:otherwise>no</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:for-each select=".//index_column_definitions/index_column_definition_list/index_column_definition">
        <xsl:variable name="nlssort" select=".//sql_func_nlssort"/>
        <xsl:variable name="column">
          <xsl:choose>
            <xsl:when test="$nlssort">
              <xsl:value-of select="($nlssort[1]//*[self::qualified_sql_identifier or self::column_name or self::sql_identifier])[1]"/>
            </xsl:when>
            <xsl:otherwise>
              <xsl:value-of select="(qualified_sql_identifier | column_name)[1]"/>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <ON>
          <xsl:attribute name="name">
            <xsl:call-template name="bare">
              <xsl:with-param name="text" select="normalize-space($column)"/>
            </xsl:call-template>
          </xsl:attribute>
          <xsl:attribute name="order">
            <xsl:choose>
              <xsl:when test=".//order_options//T__DESC">DESC</xsl:when>
              <xsl:otherwise>ASC</xsl:otherwise>
            </xsl:choose>
          </xsl:attribute>
        </ON>
      </xsl:for-each>
    </Index>
  </xsl:template>

  <xsl:template name="primary-key">
    <PrimaryKey>
      <xsl:for-each select=".//bracketed_qualified_sql_identifier_list//qualified_sql_identifier_list/qualified_sql_identifier">
        <REFERENCE>
          <xsl:attribute name="column">
            <xsl:call-template name="norm">
              <xsl:with-param name="text" select="normalize-space(.)"/>
            </xsl:call-template>
          </xsl:attribute>
        </REFERENCE>
      </xsl:for-each>
    </PrimaryKey>
  </xsl:template>

</xsl:stylesheet>
