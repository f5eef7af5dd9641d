<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="UniqueConstraint.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- ALTER TABLE ... UNIQUE. -->

  <xslt:template match="UniqueConstraint">
    <xslt:if test="$GetUniqueConstraint and db:GetOption(string(@id), 'Exclude') != '1' and not(@IsNested = '1' and ($destDB = 'ORA' or $destDB = 'MySQL' or $destDB = 'INGRES'))">
      <xslt:variable name="named" select="$USE_CONSTRAINT_NAMES != '0' and string(@name) != ''"/>
      <xslt:text>ALTER TABLE </xslt:text>
      <xslt:call-template name="GetFullObjectName">
        <xslt:with-param name="schema" select="@schema"/>
        <xslt:with-param name="object" select="@object"/>
      </xslt:call-template>
      <xslt:text> ADD </xslt:text>
      <xslt:choose>
        <xslt:when test="$sourceDB = 'INFORMIX'"> CONSTRAINT </xslt:when>
        <xslt:when test="$named"><xslt:value-of select="concat('CONSTRAINT ', db:PrepareObjectName(string(@name), 'ReferencesConstraint'))"/></xslt:when>
      </xslt:choose>
      <xslt:text> UNIQUE (</xslt:text>
      <xslt:for-each select="REFERENCE">
        <xslt:if test="position() &gt; 1">, </xslt:if>
        <xslt:value-of select="db:PrepareObjectName(string(@column), 'Column')"/>
      </xslt:for-each>
      <xslt:text>)</xslt:text>
      <!-- A PostgreSQL key checked at its transaction's end; a conversion
           that cannot carry it names the key. -->
      <xslt:if test="$isPostgresFamily and (@deferrability = '5' or @deferrability = '6')">
        <xslt:text> DEFERRABLE</xslt:text>
        <xslt:if test="@deferrability = '5'"> INITIALLY DEFERRED</xslt:if>
      </xslt:if>
      <xslt:if test="$sourceDB = 'INFORMIX' and $named">
        <xslt:value-of select="concat(' CONSTRAINT ', db:PrepareObjectName(string(@name), 'ReferencesConstraint'))"/>
      </xslt:if>
      <xslt:value-of select="concat($delimiter, '&#10;&#10;')"/>
    </xslt:if>
  </xslt:template>

</xslt:stylesheet>
