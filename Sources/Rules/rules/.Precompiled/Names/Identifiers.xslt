<?xml version="1.0" encoding="UTF-8"?>
<!-- The marked names of a generated script (headers, load commands, file
     names): each qualified_sql_identifier whose object has a target name
     recorded from the project gets that name. A column is marked with its
     table; any other object is the last part, its schema the part before.
     A new part that is not a plain lower-case name is quoted as the target
     quotes names. Everything else passes unchanged. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:dbinfo="urn:DatabaseInfo" exclude-result-prefixes="dbinfo">
  <xsl:variable name="plain" select="'abcdefghijklmnopqrstuvwxyz0123456789_'"/>
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <xsl:variable name="dest" select="translate(string(dbinfo:GetDestDatabase()), $lower, $upper)"/>

  <!-- A tree without marked names (a schema script's) passes as it is: one
       native copy instead of a template for each of its nodes. The test
       has no predicate on the step after "//": libxml2 walks the tree for
       "//name", but for "//name[...]" it gathers every node of it first
       and fails past ten million (a script of some 15 MB). -->
  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="not(//qualified_sql_identifier/sql_identifier)"><xsl:copy-of select="node()"/></xsl:when>
      <xsl:otherwise><xsl:apply-templates select="node()"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand (a select of
       "@*|node()" is a union evaluated, merged and sorted for every node). -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <xsl:template match="qualified_sql_identifier[sql_identifier]">
    <xsl:variable name="last" select="sql_identifier[last()]"/>
    <xsl:variable name="kind">
      <xsl:choose>
        <xsl:when test="string($last/@identifier_type) != ''"><xsl:value-of select="$last/@identifier_type"/></xsl:when>
        <xsl:otherwise>Table</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="name" select="string($last/T__REGULAR_SQL_IDENTIFIER)"/>
    <xsl:variable name="schema" select="string(sql_identifier[last() - 1]/T__REGULAR_SQL_IDENTIFIER)"/>
    <xsl:variable name="target">
      <xsl:choose>
        <xsl:when test="$kind = 'Column'">
          <xsl:value-of select="dbinfo:GetIdentifierTargetName('Column', '', '', string($last/@table), $name)"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="dbinfo:GetIdentifierTargetName(string($kind), '', $schema, $name, '')"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($target) = ''">
        <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="newSchema">
          <xsl:choose>
            <xsl:when test="$kind != 'Column' and contains($target, '.')"><xsl:value-of select="substring-before($target, '.')"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="$schema"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="newName">
          <xsl:choose>
            <xsl:when test="$kind != 'Column' and contains($target, '.')"><xsl:value-of select="substring-after($target, '.')"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="$target"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="schemaId" select="generate-id(sql_identifier[last() - 1])"/>
        <xsl:variable name="lastId" select="generate-id($last)"/>
        <xsl:copy>
          <xsl:apply-templates select="@*"/>
          <xsl:for-each select="node()">
            <xsl:choose>
              <xsl:when test="self::sql_identifier and generate-id(.) = $lastId">
                <xsl:call-template name="Part"><xsl:with-param name="text" select="string($newName)"/></xsl:call-template>
              </xsl:when>
              <xsl:when test="self::sql_identifier and generate-id(.) = $schemaId">
                <xsl:call-template name="Part"><xsl:with-param name="text" select="string($newSchema)"/></xsl:call-template>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="."/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The current sql_identifier holding $text. -->
  <xsl:template name="Part">
    <xsl:param name="text"/>
    <xsl:variable name="open">
      <xsl:choose>
        <xsl:when test="translate($text, $plain, '') = '' and not(contains('0123456789', substring($text, 1, 1)))"/>
        <xsl:when test="$dest = 'MYSQL' or $dest = 'MARIADB'">`</xsl:when>
        <xsl:otherwise>"</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <T__REGULAR_SQL_IDENTIFIER type="TOKEN">
        <xsl:value-of select="$open"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="$text"/>
          <xsl:with-param name="from" select="string($open)"/>
          <xsl:with-param name="to" select="concat($open, $open)"/>
        </xsl:call-template>
        <xsl:value-of select="$open"/>
      </T__REGULAR_SQL_IDENTIFIER>
    </xsl:copy>
  </xsl:template>

  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="$from != '' and contains($text, $from)">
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
