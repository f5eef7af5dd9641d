<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="Index.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- CREATE INDEX in the dialect of the source DBMS. -->

  <xslt:template match="Index">
    <xslt:variable name="unique" select="@unique = 'yes' or @unique = '1'"/>
    <xslt:if test="($CONVERT_INDEXES = '1' or ($CONVERT_INDEXES = '0' and $unique) or string($CONVERT_INDEXES) = '')
                   and not(@IsNested = '1' and ($destDB = 'ORA' or $destDB = 'MySQL' or $destDB = 'INGRES'))">
      <xslt:variable name="spatial" select="@sdo_geometry = '1'"/>
      <xslt:variable name="kind">
        <xslt:if test="@IsXml = '1'">
          <xslt:if test="@XmlSecPri = 'primary'">PRIMARY </xslt:if>
          <xslt:text>XML </xslt:text>
        </xslt:if>
        <xslt:if test="$isMySqlFamily and @fulltext = '1'">FULLTEXT </xslt:if>
        <xslt:if test="$unique">
          <xslt:text>UNIQUE </xslt:text>
          <xslt:if test="$sourceDB = 'DB2' and $sourceDBSubtype != '0'">WHERE NOT NULL </xslt:if>
        </xslt:if>
      </xslt:variable>
      <xslt:variable name="name">
        <xslt:choose>
          <xslt:when test="string(@idx_schema) = '' or $sourceDB = 'MSSQL' or $sourceDB = 'SYBASE' or $sourceDB = 'SYBASE_ASA'
                           or $sourceDB = 'SYBASE_ASE' or $sourceDB = 'INGRES' or $isMySqlFamily">
            <xslt:value-of select="db:PrepareObjectName(string(@name), 'Index')"/>
          </xslt:when>
          <xslt:otherwise>
            <xslt:value-of select="concat(db:PrepareObjectName(string(@idx_schema), 'schema'), '.', db:PrepareObjectName(string(@name), 'Index'))"/>
          </xslt:otherwise>
        </xslt:choose>
      </xslt:variable>
      <xslt:choose>
        <xslt:when test="$sourceDB = 'POSTGRESQL' and string(@index_text) != ''">
          <xslt:value-of select="@index_text"/>
        </xslt:when>
        <xslt:otherwise>
          <xslt:text>CREATE</xslt:text>
          <xslt:if test="$sourceDB = 'ORA' and $destDB = 'HiRDB' and @index_type = 'BITMAP'">BITMAP </xslt:if>
          <xslt:if test="$sourceDB = 'PROGRESS' and @word_index = '1'"> PRO_WORD</xslt:if>
          <xslt:value-of select="concat(' ', $kind)"/>
          <xslt:if test="$sourceDB = 'DB2' and $destDB = 'MSSQL' and not($unique) and (@UniqueRule = '0' or @UniqueRule = '2')">UNIQUE</xslt:if>
          <xslt:if test="$sourceDB = 'SYBASE_ASE' and string(@clustered) != ''"><xslt:value-of select="@clustered"/></xslt:if>
          <xslt:value-of select="concat(' INDEX ', $name, ' ON ')"/>
          <xslt:call-template name="GetFullObjectName">
            <xslt:with-param name="schema" select="@schema"/>
            <xslt:with-param name="object" select="@object"/>
          </xslt:call-template>
          <xslt:text>&#10;(</xslt:text>
          <xslt:variable name="separator">
            <xslt:choose>
              <xslt:when test="$sourceDB = 'DB2' or $sourceDB = 'MSSQL'">, </xslt:when>
              <xslt:otherwise>,</xslt:otherwise>
            </xslt:choose>
          </xslt:variable>
          <xslt:choose>
            <xslt:when test="$sourceDB = 'DB2' or $sourceDB = 'MSSQL'">
              <xslt:variable name="keys" select="ON[not(@order = 'INCLUDE') and not(@included_col = '1')]"/>
              <xslt:variable name="included" select="ON[@order = 'INCLUDE' or @included_col = '1']"/>
              <xslt:for-each select="$keys">
                <xslt:call-template name="Separator"><xslt:with-param name="separator" select="string($separator)"/></xslt:call-template>
                <xslt:call-template name="IndexColumn"><xslt:with-param name="spatial" select="$spatial"/></xslt:call-template>
              </xslt:for-each>
              <xslt:if test="$included">
                <xslt:text>) INCLUDE (</xslt:text>
                <xslt:for-each select="$included">
                  <xslt:call-template name="Separator"><xslt:with-param name="separator" select="string($separator)"/></xslt:call-template>
                  <xslt:value-of select="db:PrepareObjectName(string(@name), 'Column')"/>
                </xslt:for-each>
              </xslt:if>
            </xslt:when>
            <xslt:otherwise>
              <xslt:for-each select="ON">
                <xslt:call-template name="Separator"><xslt:with-param name="separator" select="string($separator)"/></xslt:call-template>
                <xslt:call-template name="IndexColumn"><xslt:with-param name="spatial" select="$spatial"/></xslt:call-template>
              </xslt:for-each>
            </xslt:otherwise>
          </xslt:choose>
          <xslt:choose>
            <xslt:when test="$spatial">
              <xslt:text>) INDEXTYPE IS MDSYS.SPATIAL_INDEX</xslt:text>
              <xslt:if test="@geometry_type = '0'">&#10;PARAMETERS ('layer_gtype=COLLECTION')</xslt:if>
            </xslt:when>
            <xslt:otherwise>
              <xslt:text>)</xslt:text>
              <xslt:if test="$sourceDB = 'DB2' and $sourceDBSubtype = '0' and $destDB = 'MSSQL' and @IndexType = 'CLUS'"> CLUSTER</xslt:if>
            </xslt:otherwise>
          </xslt:choose>
          <xslt:if test="($sourceDB = 'MSSQL' or $sourceDB = 'UNKNOWN') and string(@index_type) != ''">
            <xslt:value-of select="concat('&#10;WHERE ', @index_type)"/>
          </xslt:if>
          <xslt:if test="$sourceDB = 'ORA' and ($destDB = 'HiRDB' or $destDB = 'SYBASE_ASE')">
            <xslt:call-template name="OracleIndexStorage"/>
          </xslt:if>
          <xslt:if test="$sourceDB = 'SYBASE_ASA' and number(db:GetSourceDatabaseMajorVersion()) &gt;= 12">
            <xslt:if test="@IS_NULLS_DISTINCT = 'UNIQUE NULLS DISTINCT'"> -- WITH NULLS DISTINCT</xslt:if>
            <xslt:if test="@IS_NULLS_DISTINCT = 'UNIQUE NULLS NOT DISTINCT'"> WITH NULLS NOT DISTINCT</xslt:if>
          </xslt:if>
        </xslt:otherwise>
      </xslt:choose>
      <xslt:value-of select="concat($delimiter, '&#10;&#10;')"/>
    </xslt:if>
  </xslt:template>

  <!-- An Oracle index's partitions and storage, read from the dictionary,
     for the targets that keep them. -->
  <xslt:template name="OracleIndexStorage">
    <xslt:variable name="owner">
      <xslt:call-template name="SqlLiteralText">
        <xslt:with-param name="text" select="string(concat(@idx_schema, substring(@schema, 1, string-length(@schema) * number(string(@idx_schema) = ''))))"/>
      </xslt:call-template>
    </xslt:variable>
    <xslt:variable name="index">
      <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string(@name)"/></xslt:call-template>
    </xslt:variable>
    <xslt:variable name="where" select="concat(' = ', $quote, $owner, $quote, ' AND ')"/>
    <xslt:variable name="kind" select="db:ExecuteQuery(concat('SELECT partitioning_type, locality FROM all_part_indexes WHERE owner', $where, 'index_name = ', $quote, $index, $quote))//Row[1]"/>
    <xslt:variable name="keys" select="db:ExecuteQuery(concat('SELECT column_name FROM all_part_key_columns WHERE object_type = ', $quote, 'INDEX', $quote, ' AND owner', $where, 'name = ', $quote, $index, $quote, ' ORDER BY column_position'))//Row"/>
    <xslt:variable name="parts" select="db:ExecuteQuery(concat('SELECT partition_name, high_value, tablespace_name FROM all_ind_partitions WHERE index_owner', $where, 'index_name = ', $quote, $index, $quote, ' ORDER BY partition_position'))//Row"/>
    <xslt:variable name="storage" select="db:ExecuteQuery(concat('SELECT pct_free, tablespace_name FROM all_indexes WHERE owner', $where, 'index_name = ', $quote, $index, $quote))//Row[1]"/>
    <xslt:if test="$kind and $parts">
      <xslt:choose>
        <xslt:when test="$destDB = 'SYBASE_ASE'"><xslt:text>&#10;LOCAL INDEX</xslt:text></xslt:when>
        <xslt:otherwise>
          <xslt:text>&#10;GLOBAL PARTITION BY </xslt:text>
          <xslt:choose>
            <xslt:when test="not($parts[string(@*[2]) != ''])">HASH</xslt:when>
            <xslt:otherwise><xslt:value-of select="$kind/@*[1]"/></xslt:otherwise>
          </xslt:choose>
          <xslt:text>(</xslt:text>
          <xslt:for-each select="$keys">
            <xslt:if test="position() &gt; 1">, </xslt:if>
            <xslt:value-of select="@*[1]"/>
          </xslt:for-each>
          <xslt:text>)</xslt:text>
        </xslt:otherwise>
      </xslt:choose>
      <xslt:text>&#10;(</xslt:text>
      <xslt:for-each select="$parts">
        <xslt:if test="position() &gt; 1">,</xslt:if>
        <xslt:value-of select="concat('&#10;  PARTITION ', @*[1])"/>
        <xslt:if test="$destDB != 'SYBASE_ASE' and string(@*[2]) != '' and $kind/@*[1] = 'RANGE'"><xslt:value-of select="concat(' VALUES LESS THAN (', @*[2], ')')"/></xslt:if>
        <xslt:if test="$USE_SOURCE_TABLESPACE_NAMES != '0' and string(@*[3]) != ''"><xslt:value-of select="concat(' TABLESPACE ', @*[3])"/></xslt:if>
      </xslt:for-each>
      <xslt:text>&#10;)</xslt:text>
    </xslt:if>
    <xslt:if test="$USE_PCT_FREE != '0' and string($storage/@*[1]) != ''"><xslt:value-of select="concat('&#10;PCTFREE ', $storage/@*[1])"/></xslt:if>
    <xslt:if test="$USE_SOURCE_TABLESPACE_NAMES != '0' and string($storage/@*[2]) != ''"><xslt:value-of select="concat('&#10;TABLESPACE ', $storage/@*[2])"/></xslt:if>
  </xslt:template>

  <!-- Items are separated, and after every 16th the separator ends the line. -->
  <xslt:template name="Separator">
    <xslt:param name="separator"/>
    <xslt:if test="position() &gt; 1">
      <xslt:choose>
        <xslt:when test="(position() - 1) mod 16 = 0"><xslt:text>,&#10;</xslt:text></xslt:when>
        <xslt:otherwise><xslt:value-of select="$separator"/></xslt:otherwise>
      </xslt:choose>
    </xslt:if>
  </xslt:template>

  <xslt:template name="IndexColumn">
    <xslt:param name="spatial"/>
    <xslt:choose>
      <xslt:when test="(@expr = 'yes' and ($sourceDB = 'SYBASE_ASE' or $sourceDB = 'ORA' or $isPostgresFamily))
                       or ($sourceDB = 'ORA' and contains(@name, $dquote))">
        <xslt:value-of select="@name"/>
      </xslt:when>
      <xslt:otherwise>
        <xslt:value-of select="db:PrepareObjectName(string(@name), 'Column')"/>
      </xslt:otherwise>
    </xslt:choose>
    <xslt:call-template name="SqliteKeyCollation"/>
    <!-- A key on the column's first characters (bytes of a binary column). -->
    <xslt:if test="$isMySqlFamily and string(@prefix) != ''"><xslt:value-of select="concat('(', @prefix, ')')"/></xslt:if>
    <xslt:choose>
      <xslt:when test="$sourceDB = 'MSSQL'">
        <xslt:if test="$destDB != 'MSSQL'"> ASC</xslt:if>
      </xslt:when>
      <xslt:when test="$isPostgresFamily or $spatial or @order = 'INCLUDE'"/>
      <xslt:when test="string(@order) != ''"><xslt:value-of select="concat(' ', @order)"/></xslt:when>
    </xslt:choose>
  </xslt:template>

</xslt:stylesheet>
