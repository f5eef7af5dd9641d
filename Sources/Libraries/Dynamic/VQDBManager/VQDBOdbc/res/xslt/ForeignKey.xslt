<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="ForeignKey.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- ALTER TABLE ... FOREIGN KEY ... REFERENCES with the rules the source
       DBMS knows. -->

  <xslt:template match="ForeignKey">
    <xslt:variable name="name" select="db:PrepareObjectName(string(@fk_name), 'ReferencesConstraint')"/>
    <xslt:variable name="key" select="."/>
    <xslt:variable name="siblings" select="../ForeignKey[string(@fk_name) != '' and @fk_name != 'NULL' and db:PrepareObjectName(string(@fk_name), 'ReferencesConstraint') = $name]"/>
    <!-- A key split over several elements of one name is written once, by its first. -->
    <xslt:if test="count($siblings) = 0 or generate-id($siblings[1]) = generate-id($key)">
      <xslt:variable name="references" select="REFERENCE | $siblings/REFERENCE"/>
      <xslt:variable name="major" select="number(db:GetSourceDatabaseMajorVersion())"/>
      <xslt:text>ALTER TABLE </xslt:text>
      <xslt:call-template name="GetFullObjectName">
        <xslt:with-param name="schema" select="@fk_schema"/>
        <xslt:with-param name="object" select="@fk_table"/>
      </xslt:call-template>
      <xslt:if test="$sourceDB = 'MSSQL' and string(@fk_name) != '' and @no_check_option = '1'"> WITH NOCHECK </xslt:if>
      <xslt:text> ADD </xslt:text>
      <xslt:variable name="named" select="$USE_CONSTRAINT_NAMES != '0' and string(@fk_name) != ''
                                          and not(($isMySqlFamily or $sourceDB = 'INGRES') and (@fk_name = 'NULL' or @fk_name = '`NULL`'))
                                          and not($sourceDB = 'SYBASE_ASA' and translate(@fk_name, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') = translate(@ref_table, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'))"/>
      <xslt:choose>
        <xslt:when test="$sourceDB = 'INFORMIX'"> CONSTRAINT </xslt:when>
        <xslt:when test="$named"><xslt:value-of select="concat(' CONSTRAINT ', $name, ' &#10;')"/></xslt:when>
      </xslt:choose>
      <xslt:text> FOREIGN KEY (</xslt:text>
      <xslt:for-each select="$references">
        <xslt:if test="position() &gt; 1">, </xslt:if>
        <xslt:value-of select="db:PrepareObjectName(string(@column), 'Column')"/>
      </xslt:for-each>
      <xslt:text>)&#10;REFERENCES </xslt:text>
      <xslt:call-template name="GetFullObjectName">
        <xslt:with-param name="schema" select="@ref_schema"/>
        <xslt:with-param name="object" select="@ref_table"/>
      </xslt:call-template>
      <xslt:text> (</xslt:text>
      <xslt:for-each select="$references">
        <xslt:if test="position() &gt; 1">, </xslt:if>
        <xslt:value-of select="db:PrepareObjectName(string(@ref_column), 'Column')"/>
      </xslt:for-each>
      <xslt:text>) </xslt:text>
      <!-- PostgreSQL's MATCH FULL and deferrability (and the deferrability
           of a DBMS the system knows no more of, SQLite's among them),
           where its own words stand: a conversion that cannot carry them
           names the key. -->
      <xslt:if test="$isPostgresFamily and (@match_option = 'FULL' or @match_option = 'PARTIAL')">
        <xslt:value-of select="concat('MATCH ', @match_option, ' ')"/>
      </xslt:if>
      <xslt:call-template name="Rules">
        <xslt:with-param name="major" select="$major"/>
        <xslt:with-param name="references" select="$references"/>
      </xslt:call-template>
      <xslt:if test="($isPostgresFamily or $sourceDB = 'UNKNOWN') and (@deferrability = '5' or @deferrability = '6')">
        <xslt:text> DEFERRABLE</xslt:text>
        <xslt:if test="@deferrability = '5'"> INITIALLY DEFERRED</xslt:if>
      </xslt:if>
      <!-- A key PostgreSQL added over rows it never checked: they may break
           it, and the target must not check them either. -->
      <xslt:if test="$isPostgresFamily and string(@not_valid) = 'NOT VALID'"> NOT VALID</xslt:if>
      <xslt:if test="$sourceDB = 'INFORMIX' and $USE_CONSTRAINT_NAMES != '0' and string(@fk_name) != ''">
        <xslt:value-of select="concat(' CONSTRAINT ', $name)"/>
      </xslt:if>
      <xslt:value-of select="concat($delimiter, '&#10;&#10;')"/>
    </xslt:if>
  </xslt:template>

  <!-- Into the MySQL family RESTRICT is the action a key has without the
       clause, and the one way to keep it: a key added while
       foreign_key_checks is 0 (as the import adds them) that says ON DELETE
       RESTRICT is kept as NO ACTION, which SHOW CREATE TABLE then names. -->
  <xslt:template name="Rule">
    <xslt:param name="on"/>
    <xslt:param name="action"/>
    <xslt:if test="string($action) != '' and not(($destDB = 'MySQL' or $destDB = 'MariaDB') and string($action) = 'RESTRICT')">
      <xslt:value-of select="concat('  ON ', $on, ' ', $action)"/>
    </xslt:if>
  </xslt:template>

  <!-- The key's columns at the places (1 for its first) listed in
       `places`, each a word of its own, as a list in parentheses. -->
  <xslt:template name="KeyColumnsAt">
    <xslt:param name="references"/>
    <xslt:param name="places"/>
    <xslt:param name="first" select="true()"/>
    <xslt:variable name="place" select="substring-before(concat($places, ' '), ' ')"/>
    <xslt:if test="$place != ''">
      <xslt:choose>
        <xslt:when test="$first"> (</xslt:when>
        <xslt:otherwise>, </xslt:otherwise>
      </xslt:choose>
      <xslt:value-of select="db:PrepareObjectName(string($references[number($place)]/@column), 'Column')"/>
      <xslt:variable name="rest" select="substring-after($places, ' ')"/>
      <xslt:choose>
        <xslt:when test="normalize-space($rest) != ''">
          <xslt:call-template name="KeyColumnsAt">
            <xslt:with-param name="references" select="$references"/>
            <xslt:with-param name="places" select="$rest"/>
            <xslt:with-param name="first" select="false()"/>
          </xslt:call-template>
        </xslt:when>
        <xslt:otherwise>)</xslt:otherwise>
      </xslt:choose>
    </xslt:if>
  </xslt:template>

  <xslt:template name="Rules">
    <xslt:param name="major"/>
    <xslt:param name="references"/>
    <xslt:variable name="delete" select="string(@delete)"/>
    <xslt:variable name="update" select="string(@update)"/>
    <xslt:choose>
      <xslt:when test="$sourceDB = 'SYBASE_ASE'"/>
      <xslt:when test="$sourceDB = 'MSSQL' and $major &gt;= 1 and $major &lt;= 7"/>
      <xslt:when test="$sourceDB = 'ORA'">
        <xslt:if test="$delete = 'CASCADE' or $delete = 'SET NULL'">
          <xslt:call-template name="Rule"><xslt:with-param name="on" select="'DELETE'"/><xslt:with-param name="action" select="$delete"/></xslt:call-template>
        </xslt:if>
      </xslt:when>
      <xslt:when test="$sourceDB = 'MSSQL' or $sourceDB = 'INTERBASE'">
        <xslt:call-template name="Rule"><xslt:with-param name="on" select="'DELETE'"/><xslt:with-param name="action" select="concat(substring('NO ACTION', 1, 9 * number($delete = 'RESTRICT')), substring($delete, 1, string-length($delete) * number($delete != 'RESTRICT')))"/></xslt:call-template>
        <xslt:call-template name="Rule"><xslt:with-param name="on" select="'UPDATE'"/><xslt:with-param name="action" select="concat(substring('NO ACTION', 1, 9 * number($update = 'RESTRICT')), substring($update, 1, string-length($update) * number($update != 'RESTRICT')))"/></xslt:call-template>
      </xslt:when>
      <xslt:when test="$isMySqlFamily or $sourceDB = 'INGRES'">
        <xslt:call-template name="Rule"><xslt:with-param name="on" select="'DELETE'"/><xslt:with-param name="action" select="concat($delete, substring('RESTRICT', 1, 8 * number($delete = '')))"/></xslt:call-template>
        <xslt:call-template name="Rule"><xslt:with-param name="on" select="'UPDATE'"/><xslt:with-param name="action" select="concat($update, substring('RESTRICT', 1, 8 * number($update = '')))"/></xslt:call-template>
      </xslt:when>
      <xslt:when test="$sourceDB = 'SYBASE_ASA'">
        <xslt:call-template name="Rule"><xslt:with-param name="on" select="'UPDATE'"/><xslt:with-param name="action" select="concat(substring('RESTRICT', 1, 8 * number($update = 'NO ACTION')), substring($update, 1, string-length($update) * number($update != 'NO ACTION')))"/></xslt:call-template>
        <xslt:call-template name="Rule"><xslt:with-param name="on" select="'DELETE'"/><xslt:with-param name="action" select="concat(substring('RESTRICT', 1, 8 * number($delete = 'NO ACTION')), substring($delete, 1, string-length($delete) * number($delete != 'NO ACTION')))"/></xslt:call-template>
      </xslt:when>
      <xslt:when test="$sourceDB = 'INFORMIX'">
        <xslt:if test="$delete = 'CASCADE'">
          <xslt:call-template name="Rule"><xslt:with-param name="on" select="'DELETE'"/><xslt:with-param name="action" select="$delete"/></xslt:call-template>
        </xslt:if>
      </xslt:when>
      <xslt:otherwise>
        <!-- PostgreSQL's ON DELETE SET NULL (or SET DEFAULT) of some of the
             key's columns: without the list a delete sets them all. -->
        <xslt:variable name="setColumns">
          <xslt:if test="$isPostgresFamily and ($delete = 'SET NULL' or $delete = 'SET DEFAULT') and string(@delete_set_columns) != ''">
            <xslt:call-template name="KeyColumnsAt">
              <xslt:with-param name="references" select="$references"/>
              <xslt:with-param name="places" select="normalize-space(@delete_set_columns)"/>
            </xslt:call-template>
          </xslt:if>
        </xslt:variable>
        <xslt:call-template name="Rule"><xslt:with-param name="on" select="'DELETE'"/><xslt:with-param name="action" select="concat($delete, $setColumns)"/></xslt:call-template>
        <xslt:call-template name="Rule"><xslt:with-param name="on" select="'UPDATE'"/><xslt:with-param name="action" select="$update"/></xslt:call-template>
        <xslt:if test="$sourceDB = 'DB2' or $sourceDB = 'SAPHANA' or $sourceDB = 'HiRDB'">
          <xslt:choose>
            <xslt:when test="@enforced = 'N'"> NOT ENFORCED</xslt:when>
            <xslt:otherwise> ENFORCED</xslt:otherwise>
          </xslt:choose>
        </xslt:if>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

</xslt:stylesheet>
