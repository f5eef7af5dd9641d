<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="CreateObject/Index.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- Indexes of a table from the catalogue's index rows, one row per
       index column. -->
  <xslt:output method="text" encoding="utf-8"/>
  <xslt:param name="object" select="false()"/>
  <xslt:param name="tr_schema" select="''"/>
  <xslt:param name="tr_object" select="''"/>
  <xslt:variable name="sourceDB" select="db:GetSourceDatabase()"/>
  <xslt:variable name="destDB" select="db:GetDestDatabase()"/>
  <xslt:variable name="expressionSource" select="$sourceDB = 'ORA' or $sourceDB = 'POSTGRESQL' or $sourceDB = 'GREENPLUM'
                                                 or $sourceDB = 'ENTERPRISEDB_PPSS' or $sourceDB = 'ENTERPRISEDB_PPAS'"/>

  <xslt:variable name="mySqlFamily" select="$sourceDB = 'MySQL' or $sourceDB = 'MariaDB' or $sourceDB = 'SingleStoreDB'"/>

  <xslt:template match="/">
    <!-- A MySQL-family SPATIAL index is no plain index of its columns,
         and no target's rules make it what it was: it is left out here,
         and the run names it for manual work. A FULLTEXT one keeps its
         kind, which the rules carry (the family's own FULLTEXT, or
         PostgreSQL's GIN over the text search vector). -->
    <xslt:for-each select="//Row[string(@index_name) != '' and not($mySqlFamily and @index_kind = 'SPATIAL')]">
      <xslt:variable name="row" select="."/>
      <xslt:if test="not(preceding::Row[@index_name = $row/@index_name and string(@index_qualifier) = string($row/@index_qualifier)])">
        <xslt:variable name="id" select="db:CreateScriptObject('Index')"/>
        <xslt:value-of select="db:AddAtribute($id, 'schema', $tr_schema)"/>
        <xslt:value-of select="db:AddAtribute($id, 'object', $tr_object)"/>
        <xslt:choose>
          <xslt:when test="$sourceDB = 'INFORMIX' and contains('0123456789', substring(@index_name, 1, 1))">
            <xslt:value-of select="db:AddAtribute($id, 'name', concat('idx_', @index_name))"/>
          </xslt:when>
          <xslt:otherwise><xslt:value-of select="db:AddAtribute($id, 'name', string(@index_name))"/></xslt:otherwise>
        </xslt:choose>
        <xslt:choose>
          <xslt:when test="$sourceDB = 'DB2'"><xslt:value-of select="db:AddAtribute($id, 'idx_schema', string(@index_qualifier))"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="db:AddAtribute($id, 'idx_schema', $tr_schema)"/></xslt:otherwise>
        </xslt:choose>
        <xslt:choose>
          <xslt:when test="@non_unique = '0' or ($sourceDB = 'DB2' and (@non_unique = '2' or @non_unique = '3'))">
            <xslt:value-of select="db:AddAtribute($id, 'unique', 'yes')"/>
          </xslt:when>
          <xslt:otherwise><xslt:value-of select="db:AddAtribute($id, 'unique', 'no')"/></xslt:otherwise>
        </xslt:choose>
        <xslt:choose>
          <xslt:when test="@is_clustered = '1'"><xslt:value-of select="db:AddAtribute($id, 'clustered', 'CLUSTERED')"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="db:AddAtribute($id, 'clustered', 'NONCLUSTERED')"/></xslt:otherwise>
        </xslt:choose>
        <xslt:value-of select="db:AddAtribute($id, 'index_type', string(@filter_condition))"/>
        <xslt:if test="$sourceDB = 'POSTGRESQL'"><xslt:value-of select="db:AddAtribute($id, 'index_text', string(@index_text))"/></xslt:if>
        <xslt:if test="$sourceDB = 'MSSQL' and @cardinality = '1'">
          <xslt:value-of select="db:AddAtribute($id, 'IsXml', '1')"/>
          <xslt:if test="translate(@pages, 'primay', 'PRIMAY') = 'PRIMARY'"><xslt:value-of select="db:AddAtribute($id, 'XmlSecPri', 'primary')"/></xslt:if>
        </xslt:if>
        <xslt:if test="$sourceDB = 'DB2' and $destDB = 'MSSQL'">
          <xslt:value-of select="db:AddAtribute($id, 'UserDefined', string(@user_defined))"/>
          <xslt:value-of select="db:AddAtribute($id, 'ExtraInd', string(@extra_ind))"/>
          <xslt:value-of select="db:AddAtribute($id, 'UniqueRule', string(@non_unique))"/>
          <xslt:value-of select="db:AddAtribute($id, 'IndexType', string(@pages))"/>
        </xslt:if>
        <xslt:if test="$sourceDB = 'PROGRESS' and @cardinality = 'W'"><xslt:value-of select="db:AddAtribute($id, 'word_index', '1')"/></xslt:if>
        <xslt:if test="$sourceDB = 'SYBASE_ASA' and number(db:GetSourceDatabaseMajorVersion()) &gt;= 12 and string(@IS_NULLS_DISTINCT) != ''">
          <xslt:value-of select="db:AddAtribute($id, 'IS_NULLS_DISTINCT', string(@IS_NULLS_DISTINCT))"/>
        </xslt:if>
        <xslt:if test="$mySqlFamily and @index_kind = 'FULLTEXT'"><xslt:value-of select="db:AddAtribute($id, 'fulltext', '1')"/></xslt:if>
        <xslt:if test="@is_nested = '1'"><xslt:value-of select="db:AddAtribute($id, 'IsNested', '1')"/></xslt:if>
        <xslt:for-each select="//Row[@index_name = $row/@index_name and string(@index_qualifier) = string($row/@index_qualifier) and string(@column_name) != '']">
          <xslt:variable name="on" select="db:CreateScriptObject('ON')"/>
          <xslt:choose>
            <xslt:when test="$expressionSource and string(@cardinality) != ''">
              <xslt:value-of select="db:AddAtribute($on, 'name', string(@cardinality))"/>
              <xslt:value-of select="db:AddAtribute($on, 'expr', 'yes')"/>
            </xslt:when>
            <xslt:otherwise>
              <xslt:value-of select="db:AddAtribute($on, 'name', string(@column_name))"/>
              <xslt:if test="$sourceDB = 'SYBASE_ASE'">
                <xslt:choose>
                  <xslt:when test="@pages = '1'"><xslt:value-of select="db:AddAtribute($on, 'expr', 'yes')"/></xslt:when>
                  <xslt:otherwise><xslt:value-of select="db:AddAtribute($on, 'expr', 'no')"/></xslt:otherwise>
                </xslt:choose>
              </xslt:if>
            </xslt:otherwise>
          </xslt:choose>
          <xslt:choose>
            <xslt:when test="@asc_or_desc = 'A'"><xslt:value-of select="db:AddAtribute($on, 'order', 'ASC')"/></xslt:when>
            <xslt:when test="@asc_or_desc = 'D'"><xslt:value-of select="db:AddAtribute($on, 'order', 'DESC')"/></xslt:when>
            <xslt:when test="@asc_or_desc = 'I'"><xslt:value-of select="db:AddAtribute($on, 'order', 'INCLUDE')"/></xslt:when>
          </xslt:choose>
          <xslt:if test="$sourceDB = 'MSSQL'"><xslt:value-of select="db:AddAtribute($on, 'included_col', string(@included_col))"/></xslt:if>
          <xslt:if test="$sourceDB = 'UNKNOWN' and string(@collation) != ''">
            <xslt:value-of select="db:AddAtribute($on, 'collation', string(@collation))"/>
            <xslt:value-of select="db:AddAtribute($on, 'column_collation', string(@column_collation))"/>
          </xslt:if>
          <xslt:if test="$mySqlFamily and string(number(@sub_part)) != 'NaN'"><xslt:value-of select="db:AddAtribute($on, 'prefix', string(number(@sub_part)))"/></xslt:if>
          <xslt:value-of select="db:AddChildObject($id, $on)"/>
        </xslt:for-each>
        <xslt:value-of select="db:AddScriptToTable($object, $id)"/>
      </xslt:if>
    </xslt:for-each>
  </xslt:template>
</xslt:stylesheet>
