<?xml version="1.0" encoding="UTF-8"?>
<!-- MySQL or MariaDB DDL for the MySQL family: the dialect stays, and every
     statement is written as the source has it, but for those that would
     take the import out of the database the run places its objects in.
     A script's CREATE and DROP DATABASE (or SCHEMA, its synonym) and its
     USE are dropped, each with a note: the import's own connection names
     the target, and a converted script never drops or fills a database of
     the target that the run was not pointed at. The tables a script names
     with a database land where the run places them: in the /OSN database
     when there is one, else in the import's own database, so the
     qualifier goes. Objects read from a database are placed before they
     reach this stage. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:param name="Options" select="/.."/>
  <xsl:variable name="outSchema" select="string(($Options//Option[@section = 'DDL' and @name = 'OUTSCHEMA'])[1]/@value)"/>

  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand. -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <!-- The rows of an INSERT name no table: copied whole (a dump is mostly
       rows). -->
  <xsl:template match="insert_rows">
    <xsl:copy-of select="."/>
  </xsl:template>

  <!-- What the converter gives a batch of a long script to look up in the
       rest of it is never written. -->
  <xsl:template match="batch_lookups"/>

  <xsl:template match="script_statement[sql_statement/create_database_statement or sql_statement/drop_database_statement] | SQL/sql_statement[create_database_statement or drop_database_statement]">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- END is PostgreSQL's and SQLite's COMMIT; the MySQL family has no
       such statement: one of its scripts reads it only where a routine
       written without DELIMITER has broken apart, so it stays flagged, as
       the statements the grammar does not know are. -->
  <xsl:template match="script_statement[sql_statement/session_statement/*[1][self::T__END]]
                       | SQL/sql_statement[session_statement/*[1][self::T__END]]" priority="1">
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <statement_needs_work line="{$line}" object="END, which is no statement of the MySQL family">
      <T__SPACE type="TOKEN">
        <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: END, which is no statement of the MySQL family: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
      </T__SPACE>
    </statement_needs_work>
  </xsl:template>

  <!-- A command of the mysql client (\! and system run a shell line, \.
       and source another script, connect another server ...), which the
       client runs itself wherever the import reads it: written back
       flagged, so that the target's client never runs it. The reading of
       the script marks one taken by its name with "\ ", which goes here.
       A change of database (use without its delimiter, \u) is a USE and
       dropped as one: the run places the script's objects. -->
  <xsl:template match="meta_command[starts-with(normalize-space(.), '\')]" priority="2">
    <xsl:variable name="line" select="number((descendant-or-self::*[@line])[1]/@line) + 1"/>
    <xsl:variable name="written" select="normalize-space(.)"/>
    <xsl:variable name="text">
      <xsl:choose>
        <xsl:when test="starts-with($written, '\ ')"><xsl:value-of select="substring($written, 3)"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$written"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="starts-with($text, '\u ') or starts-with(translate($text, 'USE', 'use'), 'use ')">
        <T__SPACE type="TOKEN">
          <xsl:value-of select="concat('-- Session statement of the source dropped: ', $text, '&#10;')"/>
        </T__SPACE>
      </xsl:when>
      <xsl:otherwise>
        <statement_needs_work line="{$line}" object="a command of the mysql client, which the client runs on the importing machine">
          <T__SPACE type="TOKEN">
            <xsl:value-of select="concat('-- Unconverted statement (line ', $line, '), needs manual work: a command of the mysql client, which the client runs on the importing machine: ', $text, '&#10;')"/>
          </T__SPACE>
        </statement_needs_work>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="script_statement[sql_statement/session_statement/*[1][self::T__USE]] | SQL/sql_statement[session_statement/*[1][self::T__USE]]">
    <T__SPACE type="TOKEN">
      <xsl:value-of select="concat('-- Session statement of the source dropped: ', translate(normalize-space(.), '&#10;&#13;', '  '), '&#10;')"/>
    </T__SPACE>
  </xsl:template>

  <!-- The name of a table a script's statement creates, drops, fills,
       empties, alters, indexes or refers to: the database the script wrote
       goes, and /OSN's takes its place (a DELETE FROM victim.t would empty
       a table of another database). -->
  <xsl:template match="script_statement//*[self::drop_table_statement or self::create_table_clause or self::table_name_only
                       or self::create_index_statement or self::references_clause or self::create_view_clause
                       or self::drop_view_statement or self::insert_statement or self::delete_statement]/name">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:if test="$outSchema != ''">
        <identifier>
          <T__QUOTED_IDENT type="TOKEN">
            <xsl:text>`</xsl:text>
            <xsl:call-template name="doubled"><xsl:with-param name="text" select="$outSchema"/></xsl:call-template>
            <xsl:text>`</xsl:text>
          </T__QUOTED_IDENT>
        </identifier>
        <T__DOT type="TOKEN">.</T__DOT>
      </xsl:if>
      <xsl:choose>
        <xsl:when test="count(identifier) &gt;= 2">
          <xsl:apply-templates select="identifier[last()] | identifier[last()]/following-sibling::node()"/>
        </xsl:when>
        <xsl:otherwise><xsl:apply-templates/></xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>

  <xsl:template name="doubled">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '`')">
        <xsl:value-of select="concat(substring-before($text, '`'), '``')"/>
        <xsl:call-template name="doubled"><xsl:with-param name="text" select="substring-after($text, '`')"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
