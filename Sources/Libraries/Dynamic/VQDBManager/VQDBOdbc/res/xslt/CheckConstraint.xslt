<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="CheckConstraint.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- ALTER TABLE ... CHECK. A bare NOT NULL test is written into the
       column instead (Table.xslt), except for DB2. -->

  <xslt:template match="CheckConstraint">
    <!-- MariaDB's JSON column (Table.xslt, JsonColumn) takes valid JSON
         only in PostgreSQL: its check json_valid is left out. The check's
         document holds it alone: its column's type comes from the
         catalogue. -->
    <xslt:variable name="checkText" select="normalize-space(@clause)"/>
    <xslt:variable name="jsonColumn">
      <xslt:if test="$isMySqlFamily and $destDB = 'POSTGRESQL' and starts-with($checkText, 'json_valid(`')
                     and substring($checkText, string-length($checkText) - 1) = '`)'">
        <xslt:variable name="quoted" select="substring($checkText, 13, string-length($checkText) - 14)"/>
        <xslt:variable name="column">
          <xslt:call-template name="ReplaceAll">
            <xslt:with-param name="text" select="$quoted"/>
            <xslt:with-param name="what" select="'``'"/>
            <xslt:with-param name="by" select="'`'"/>
          </xslt:call-template>
        </xslt:variable>
        <xslt:variable name="type" select="translate(string(db:GetTableColumnType(string(@schema), string(@object), string($column))),
                                                     'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
        <xslt:if test="contains($type, 'TEXT')">1</xslt:if>
      </xslt:if>
    </xslt:variable>
    <!-- A MariaDB column's own check stands on its column into the MySQL
         family (Table.xslt). -->
    <xslt:variable name="onColumn" select="$isMySqlFamily and ($destDB = 'MySQL' or $destDB = 'MariaDB') and string(@column_name) != ''"/>
    <xslt:if test="not($onColumn) and string($jsonColumn) = '' and ($sourceDB = 'DB2' or ($isMySqlFamily and ($destDB = 'MySQL' or $destDB = 'MariaDB')) or not(db:RegExpTest(string(@clause), '^[\s(]*[^\s()]+[\s]+IS NOT NULL[\s)]*$', 'i')))">
      <xslt:variable name="bare" select="$sourceDB = 'SYBASE_ASE' or $sourceDB = 'SYBASE_ASA' or $sourceDB = 'INTERBASE' or $sourceDB = 'FIREBIRD' or $sourceDB = 'PROGRESS' or $sourceDB = 'TERADATA'"/>
      <xslt:variable name="clause">
        <xslt:choose>
          <xslt:when test="$bare"><xslt:value-of select="concat(@clause, ' ')"/></xslt:when>
          <xslt:otherwise><xslt:value-of select="concat('(', @clause, ') ')"/></xslt:otherwise>
        </xslt:choose>
        <!-- PostgreSQL's check that its table's rows were never held to
             (the source's rows may break it): the rules keep it or name it. -->
        <xslt:if test="string(@not_valid) = 'NOT VALID'">NOT VALID </xslt:if>
      </xslt:variable>
      <xslt:variable name="table">
        <xslt:call-template name="GetFullObjectName">
          <xslt:with-param name="schema" select="@schema"/>
          <xslt:with-param name="object" select="@object"/>
        </xslt:call-template>
      </xslt:variable>
      <xslt:variable name="name" select="db:PrepareObjectName(string(@name), 'ReferencesConstraint')"/>
      <xslt:choose>
        <xslt:when test="$sourceDB = 'TERADATA'">
          <xslt:if test="string(@name) != ''">
            <xslt:value-of select="concat('ALTER TABLE ', $table, ' ADD CONSTRAINT ', $name, ' ', $clause)"/>
          </xslt:if>
        </xslt:when>
        <xslt:when test="$sourceDB = 'INFORMIX'">
          <xslt:value-of select="concat('ALTER TABLE ', $table, ' ADD CONSTRAINT ', '&#10;    CHECK ', $clause)"/>
          <xslt:if test="$USE_CONSTRAINT_NAMES != '0' and string(@name) != ''"><xslt:value-of select="concat(' CONSTRAINT ', $name)"/></xslt:if>
        </xslt:when>
        <xslt:when test="$USE_CONSTRAINT_NAMES != '0' and string(@name) != ''">
          <xslt:value-of select="concat('ALTER TABLE ', $table, ' ADD ')"/>
          <xslt:if test="not($sourceDB = 'SYBASE_ASE' and contains(@clause, 'CONSTRAINT') and contains(@clause, @name))">
            <xslt:value-of select="concat('CONSTRAINT ', $name)"/>
          </xslt:if>
          <xslt:text>&#10;</xslt:text>
          <xslt:if test="not($sourceDB = 'SYBASE_ASE' or $sourceDB = 'SYBASE_ASA' or $sourceDB = 'INTERBASE' or $sourceDB = 'FIREBIRD')">    CHECK </xslt:if>
          <xslt:value-of select="$clause"/>
        </xslt:when>
        <xslt:otherwise>
          <xslt:value-of select="concat('ALTER TABLE ', $table, ' ADD ')"/>
          <xslt:if test="not($sourceDB = 'SYBASE_ASE' or $sourceDB = 'INTERBASE' or $sourceDB = 'FIREBIRD')"> CHECK </xslt:if>
          <xslt:value-of select="$clause"/>
        </xslt:otherwise>
      </xslt:choose>
      <xslt:if test="$sourceDB != 'TERADATA'">
        <xslt:value-of select="concat($delimiter, '&#10;&#10;')"/>
      </xslt:if>
    </xslt:if>
  </xslt:template>

</xslt:stylesheet>
