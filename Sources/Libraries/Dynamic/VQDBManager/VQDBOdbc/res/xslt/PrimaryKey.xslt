<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="PrimaryKey.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- ALTER TABLE ... PRIMARY KEY, or the logical key procedure. -->

  <xslt:template match="PrimaryKey">
    <!-- A key the dependency rules excluded is written inside CREATE TABLE
         (an identity key of the MySQL family); a second one would fail. -->
    <xslt:if test="not($destDB = 'NEOVIEW' and $sourceDB = 'TERADATA') and db:GetOption(string(@id), 'Exclude') != '1'">
      <xslt:variable name="columns">
        <xslt:for-each select="REFERENCE">
          <xslt:if test="position() &gt; 1">, </xslt:if>
          <xslt:value-of select="db:PrepareObjectName(string(@column), 'Column')"/>
          <xslt:call-template name="SqliteKeyCollation"/>
          <!-- A key on the column's first characters (bytes of a binary column). -->
          <xslt:if test="$isMySqlFamily and string(@prefix) != ''"><xslt:value-of select="concat('(', @prefix, ')')"/></xslt:if>
        </xslt:for-each>
      </xslt:variable>
      <xslt:variable name="named" select="$USE_CONSTRAINT_NAMES != '0' and string(@name) != ''
                                          and not(($isMySqlFamily or $sourceDB = 'INGRES') and (@name = 'PRIMARY' or @name = '`PRIMARY`'))"/>
      <xslt:choose>
        <xslt:when test="db:GetOption(string(@id), 'logical_constraint') = '1'">
          <xslt:text>EXEC sp_primarykey </xslt:text>
          <xslt:text> '</xslt:text>
          <xslt:if test="db:GetDatabaseParamValue('EMPTY_SCHEMA') != '1'">
            <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="concat(db:GetDatabaseParamValue('OUTSCHEMA'), '.')"/></xslt:call-template>
          </xslt:if>
          <xslt:call-template name="SqlLiteralText"><xslt:with-param name="text" select="string(@object)"/></xslt:call-template>
          <xslt:text>', </xslt:text>
          <xslt:value-of select="translate($columns, '[]', concat($quote, $quote))"/>
        </xslt:when>
        <xslt:when test="($sourceDB = 'MSSQL' or $sourceDB = 'SingleStoreDB') and $destDB = 'SingleStoreDB'"/>
        <xslt:otherwise>
          <xslt:text>ALTER TABLE </xslt:text>
          <xslt:call-template name="GetFullObjectName">
            <xslt:with-param name="schema" select="@schema"/>
            <xslt:with-param name="object" select="@object"/>
          </xslt:call-template>
          <xslt:text> ADD </xslt:text>
          <xslt:choose>
            <xslt:when test="$sourceDB = 'INFORMIX'"> CONSTRAINT </xslt:when>
            <xslt:when test="$named">
              <xslt:value-of select="concat(' CONSTRAINT ', db:PrepareObjectName(string(@name), 'ReferencesConstraint'), '&#10;')"/>
            </xslt:when>
          </xslt:choose>
          <xslt:value-of select="concat(' PRIMARY KEY (', $columns, ')')"/>
          <!-- A PostgreSQL key checked at its transaction's end; a conversion
               that cannot carry it names the key. -->
          <xslt:if test="$isPostgresFamily and (@deferrability = '5' or @deferrability = '6')">
            <xslt:text> DEFERRABLE</xslt:text>
            <xslt:if test="@deferrability = '5'"> INITIALLY DEFERRED</xslt:if>
          </xslt:if>
          <xslt:if test="$sourceDB = 'INFORMIX' and $named">
            <xslt:value-of select="concat(' CONSTRAINT ', db:PrepareObjectName(string(@name), 'ReferencesConstraint'))"/>
          </xslt:if>
          <xslt:value-of select="concat($delimiter, '&#10;')"/>
        </xslt:otherwise>
      </xslt:choose>
    </xslt:if>
  </xslt:template>

</xslt:stylesheet>
