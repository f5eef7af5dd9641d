<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="SQLScript.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- The DDL script of one table: CREATE TABLE, then every script object
       of the table, each ended by the statement delimiter. The parts rely
       on Common.xslt and are imported after it. -->
  <xslt:import href="Common.xslt"/>
  <xslt:import href="CheckConstraint.xslt"/>
  <xslt:import href="Comment.xslt"/>
  <xslt:import href="ForeignKey.xslt"/>
  <xslt:import href="Index.xslt"/>
  <xslt:import href="PrimaryKey.xslt"/>
  <xslt:import href="Table.xslt"/>
  <xslt:import href="UniqueConstraint.xslt"/>
  <xslt:output method="text" encoding="utf-8"/>

  <!-- The ids, each between commas, of a table's script objects that the
       run converts and writes on their own (the converter's per-table object
       list): the table's own script leaves them out, so that no key, index
       or drop statement is written twice, nor a drop after the create. -->
  <xslt:param name="ListedApart" select="''"/>
  <xslt:template match="SqlScripts">
    <xslt:apply-templates select="node()[not(@id and contains($ListedApart, concat(',', @id, ',')))]"/>
  </xslt:template>

  <!-- The drop before a CREATE TABLE must not fail where the target does
       not hold the table yet (the first import): the target's own DDL says
       IF EXISTS. -->
  <xslt:param name="DropIfExists" select="false()"/>
  <xslt:template match="DropTable">
    <xslt:text>DROP TABLE </xslt:text>
    <xslt:if test="$DropIfExists">IF EXISTS </xslt:if>
    <xslt:call-template name="GetFullObjectName">
      <xslt:with-param name="schema" select="@schema"/>
      <xslt:with-param name="object" select="@table"/>
    </xslt:call-template>
    <xslt:value-of select="concat($delimiter, '&#10;')"/>
  </xslt:template>

  <xslt:template match="DropIndex">
    <xslt:text>DROP INDEX </xslt:text>
    <xslt:choose>
      <xslt:when test="$sourceDB = 'MSSQL' or $sourceDB = 'SYBASE' or $sourceDB = 'SYBASE_ASA' or $sourceDB = 'SYBASE_ASE'">
        <xslt:value-of select="concat(db:PrepareObjectName(string(@table), 'Table'), '.', db:PrepareObjectName(string(@index), 'Index'))"/>
      </xslt:when>
      <xslt:when test="$sourceDB = 'INFORMIX' and string(@schema) != ''">
        <xslt:value-of select="concat(db:PrepareObjectName(string(@schema), 'schema'), '.', db:PrepareObjectName(string(@index), 'Index'))"/>
      </xslt:when>
      <xslt:otherwise>
        <xslt:value-of select="db:PrepareObjectName(string(@index), 'Index')"/>
      </xslt:otherwise>
    </xslt:choose>
    <xslt:if test="$isMySqlFamily or $sourceDB = 'INGRES'">
      <xslt:text> ON </xslt:text>
      <xslt:call-template name="GetFullObjectName">
        <xslt:with-param name="schema" select="@schema"/>
        <xslt:with-param name="object" select="@table"/>
      </xslt:call-template>
    </xslt:if>
    <xslt:value-of select="concat($delimiter, '&#10;')"/>
  </xslt:template>

  <!-- A routine's or a view's object document carries its source text as
       the Body element: that text is the object's script, written as it
       stands. Every other text of a document stays out of the script.
       A Body of text alone (a file of SQL's, tens of megabytes) is copied
       as its text nodes: its value would stand once more, as the string
       the result's text is copied from. -->
  <xslt:template match="Body">
    <xslt:choose>
      <xslt:when test="node()[not(self::text())]">
        <xslt:value-of select="."/>
      </xslt:when>
      <xslt:otherwise>
        <xslt:copy-of select="text()"/>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:template match="text()"/>
</xslt:stylesheet>
