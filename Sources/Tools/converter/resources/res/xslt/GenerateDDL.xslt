<?xml version="1.0" encoding="UTF-8"?>
<!-- Table DDL from the database model; registered only, no transform is compiled from it. -->
<xslt:stylesheet id="GenerateDDL.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:dbinfo="urn:DatabaseInfo" exclude-result-prefixes="dbinfo">
  <xslt:param name="Options"/>
  <xslt:param name="ConvertDefaults"/>
  <xslt:param name="ConvertNonUniqueIndexes"/>
  <xslt:param name="UseCnsNames"/>
  <xslt:param name="StmtDel"/>
  <xslt:param name="PkUniqueIdxAlways"/>
  <xslt:param name="DropIndex"/>
  <xslt:param name="GeometryPointOnly"/>
  <xslt:param name="GetPrimaryColumnList"/>
  <xslt:param name="GetPrimaryKey"/>
  <xslt:param name="GetForeignKey"/>
  <xslt:param name="GetIndex"/>
  <xslt:param name="GetUniqueConstraint"/>
  <xslt:param name="GetCheckConstraint"/>
  <xslt:param name="GetComments"/>
  <xslt:param name="DropTable"/>
  <xslt:param name="GetTable"/>
  <xslt:param name="GetTableFromUnknownDB"/>
  <xslt:template match="/"><OUT><xslt:apply-templates select="//Table"/></OUT></xslt:template>
  <xslt:template match="Table">
    <xslt:variable name="del" select="dbinfo:GetStatementDelimiter()"/>
    <xslt:if test="$GetTable = '1'">
      <xslt:text>CREATE TABLE </xslt:text>
      <xslt:value-of select="dbinfo:PrepareObjectName(dbinfo:GetSourceDatabase(), dbinfo:GetDestDatabase(), string(@schema), string(@name))"/>
      <xslt:text> (</xslt:text>
      <xslt:for-each select="Columns/Column">
        <xslt:if test="position() != 1">, </xslt:if>
        <xslt:value-of select="dbinfo:NormalizeIdentifier(string(@name))"/>
      </xslt:for-each>
      <xslt:text>)</xslt:text><xslt:value-of select="$del"/><xslt:text>&#10;</xslt:text>
    </xslt:if>
    <xslt:if test="$GetPrimaryKey = '1'"><xslt:apply-templates select="Constraints/PrimaryKey"/></xslt:if>
    <xslt:if test="$GetForeignKey = '1'"><xslt:apply-templates select="Constraints/ReferencesConstraint"/></xslt:if>
    <xslt:if test="$GetUniqueConstraint = '1'"><xslt:apply-templates select="Constraints/UniqueConstraint"/></xslt:if>
    <xslt:if test="$GetCheckConstraint = '1'"><xslt:apply-templates select="Constraints/CheckConstraint"/></xslt:if>
    <xslt:if test="$GetComments = '1'"><xslt:apply-templates select="Comment"/></xslt:if>
    <xslt:if test="$GetIndex = '1'"><xslt:apply-templates select="Indexes/Index"/></xslt:if>
  </xslt:template>
  <xslt:template match="PrimaryKey|ReferencesConstraint|UniqueConstraint|CheckConstraint|Index|Comment">
    <xslt:variable name="del" select="dbinfo:GetStatementDelimiter()"/>
    <xslt:value-of select="local-name()"/><xslt:text> </xslt:text><xslt:value-of select="@name"/><xslt:value-of select="$del"/><xslt:text>&#10;</xslt:text>
  </xslt:template>
</xslt:stylesheet>
