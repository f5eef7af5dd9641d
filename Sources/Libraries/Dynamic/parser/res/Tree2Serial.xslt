<?xml version="1.0" encoding="UTF-8"?>
<!--
  Puts the parse tree into serial form: list chains become one element
  holding all items, statement shapes become full_pl_sql_statement elements
  with a label and a delimiter slot, and macro nodes become placeholders.
-->
<xslt:stylesheet id="Tree2Serial.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform">

  <xslt:template name="copy_attributes">
    <xslt:apply-templates select="@*"/>
  </xslt:template>

  <xslt:template name="copy_element">
    <xslt:copy>
      <xslt:call-template name="copy_attributes"/>
      <xslt:apply-templates select="node()"/>
    </xslt:copy>
  </xslt:template>

  <xslt:template name="tree2serialChild">
    <xslt:param name="statements_name"/>
    <xslt:for-each select="*">
      <xslt:choose>
        <xslt:when test="name() = $statements_name">
          <xslt:call-template name="tree2serialChild">
            <xslt:with-param name="statements_name" select="$statements_name"/>
          </xslt:call-template>
        </xslt:when>
        <xslt:otherwise>
          <xslt:call-template name="copy_element"/>
        </xslt:otherwise>
      </xslt:choose>
    </xslt:for-each>
  </xslt:template>

  <xslt:template name="tree2serialRoot">
    <xslt:param name="statements_name"/>
    <xslt:copy>
      <xslt:for-each select="*">
        <xslt:choose>
          <xslt:when test="name() = $statements_name">
            <xslt:call-template name="tree2serialChild">
              <xslt:with-param name="statements_name" select="$statements_name"/>
            </xslt:call-template>
          </xslt:when>
          <xslt:otherwise>
            <xslt:call-template name="copy_element"/>
          </xslt:otherwise>
        </xslt:choose>
      </xslt:for-each>
    </xslt:copy>
  </xslt:template>

  <!-- The delimiter of a statement in a body list: the next sibling that is no
       token, or, after the last statement, the next sibling of the list. -->
  <xslt:template name="statement_delimiters">
    <xslt:variable name="d1" select="following-sibling::*[not(starts-with(name(), 'T__'))][1][self::pl_sql_statement_delimiter]"/>
    <xslt:variable name="d2" select="../following-sibling::*[not(starts-with(name(), 'T__'))][1][self::pl_sql_statement_delimiter][not(current()/following-sibling::delimited_pl_sql_statement)]"/>
    <xslt:apply-templates select="$d1"/>
    <xslt:apply-templates select="$d2"/>
    <xslt:if test="not($d1) and not($d2)">
      <pl_sql_statement_delimiter/>
    </xslt:if>
  </xslt:template>

  <xslt:template name="statement_list_content">
    <xslt:for-each select="*">
      <xslt:choose>
        <xslt:when test="self::body_pl_sql_statements">
          <xslt:apply-templates select="."/>
        </xslt:when>
        <xslt:when test="self::delimited_pl_sql_statement and labeled_pl_sql_statement">
          <full_pl_sql_statement delimited="1" labeled="1">
            <xslt:apply-templates select="labeled_pl_sql_statement/*"/>
            <xslt:call-template name="statement_delimiters"/>
          </full_pl_sql_statement>
        </xslt:when>
        <xslt:when test="self::delimited_pl_sql_statement">
          <full_pl_sql_statement delimited="1" labeled="1">
            <pl_sql_statement_label/>
            <xslt:apply-templates select="*"/>
            <xslt:call-template name="statement_delimiters"/>
          </full_pl_sql_statement>
        </xslt:when>
        <xslt:when test="self::pl_sql_statement_delimiter"/>
        <xslt:otherwise>
          <xslt:apply-templates select="."/>
        </xslt:otherwise>
      </xslt:choose>
    </xslt:for-each>
  </xslt:template>

  <xslt:template name="missing_delimiter">
    <xslt:if test="not(pl_sql_statement_delimiter) and preceding::program_data_division_clause">
      <pl_sql_statement_delimiter/>
    </xslt:if>
  </xslt:template>

  <!-- A macro node: a token named after its parent, holding {name=xpath},
       {name#uid[match]} or {name#uid}. -->
  <xslt:template name="macro_placeholder">
    <xslt:variable name="t" select="substring-before(substring-after(., '{'), '}')"/>
    <xslt:copy>
      <xslt:apply-templates select="@*"/>
      <xslt:attribute name="macro">1</xslt:attribute>
      <xslt:choose>
        <xslt:when test="contains($t, '=') and not(contains(substring-before($t, '='), '#'))">
          <xslt:attribute name="xpath"><xslt:value-of select="substring-after($t, '=')"/></xslt:attribute>
          <xslt:attribute name="name"><xslt:value-of select="substring-before($t, '=')"/></xslt:attribute>
        </xslt:when>
        <xslt:when test="contains($t, '#') and not(contains(substring-before($t, '#'), '=')) and contains($t, '[')">
          <xslt:attribute name="match"><xslt:value-of select="concat('[', substring-after($t, '['))"/></xslt:attribute>
          <xslt:attribute name="uid"><xslt:value-of select="substring-before(substring-after($t, '#'), '[')"/></xslt:attribute>
          <xslt:attribute name="name"><xslt:value-of select="substring-before($t, '#')"/></xslt:attribute>
        </xslt:when>
        <xslt:when test="contains($t, '#') and not(contains(substring-before($t, '#'), '='))">
          <xslt:attribute name="uid"><xslt:value-of select="substring-after($t, '#')"/></xslt:attribute>
          <xslt:attribute name="name"><xslt:value-of select="substring-before($t, '#')"/></xslt:attribute>
        </xslt:when>
      </xslt:choose>
      <xslt:text>{MACRO}</xslt:text>
    </xslt:copy>
  </xslt:template>

  <!-- The elements whose shape the serial form changes. -->
  <xslt:template match="body_pl_sql_statements | delimited_pl_sql_statement | labeled_pl_sql_statement | pl_sql_statement | pl_sql_statements | expression | CONCAT_item_list | accumulate_expression | main_source_section" priority="10">
    <xslt:choose>
      <xslt:when test="name() = name(..) and not(self::body_pl_sql_statements or self::expression or self::CONCAT_item_list or self::accumulate_expression)">
        <xslt:apply-templates/>
      </xslt:when>
      <xslt:when test="self::body_pl_sql_statements and parent::body_pl_sql_statements">
        <xslt:call-template name="statement_list_content"/>
      </xslt:when>
      <xslt:when test="self::body_pl_sql_statements">
        <pl_sql_statements>
          <xslt:call-template name="statement_list_content"/>
        </pl_sql_statements>
      </xslt:when>
      <xslt:when test="name() != name(..) and *[name() = name(current())] and not(self::expression or self::CONCAT_item_list or self::accumulate_expression or self::main_source_section)">
        <xslt:call-template name="tree2serialRoot">
          <xslt:with-param name="statements_name" select="name()"/>
        </xslt:call-template>
      </xslt:when>
      <xslt:when test="self::delimited_pl_sql_statement and labeled_pl_sql_statement">
        <full_pl_sql_statement delimited="1" labeled="1">
          <xslt:apply-templates select="labeled_pl_sql_statement/*"/>
          <xslt:apply-templates select="pl_sql_statement_delimiter"/>
          <xslt:call-template name="missing_delimiter"/>
        </full_pl_sql_statement>
      </xslt:when>
      <xslt:when test="self::delimited_pl_sql_statement">
        <full_pl_sql_statement delimited="1" labeled="0">
          <pl_sql_statement_label/>
          <xslt:apply-templates select="*"/>
          <xslt:call-template name="missing_delimiter"/>
        </full_pl_sql_statement>
      </xslt:when>
      <xslt:when test="self::labeled_pl_sql_statement">
        <full_pl_sql_statement delimited="0" labeled="1">
          <xslt:apply-templates select="*"/>
          <pl_sql_statement_delimiter/>
        </full_pl_sql_statement>
      </xslt:when>
      <xslt:when test="self::pl_sql_statement and parent::pl_sql_statements">
        <full_pl_sql_statement delimited="0" labeled="0">
          <pl_sql_statement_label/>
          <xslt:call-template name="copy_element"/>
          <pl_sql_statement_delimiter/>
        </full_pl_sql_statement>
      </xslt:when>
      <xslt:when test="self::pl_sql_statements">
        <xslt:copy>
          <xslt:for-each select="*">
            <xslt:choose>
              <xslt:when test="self::delimited_pl_sql_statements">
                <xslt:apply-templates select="*"/>
              </xslt:when>
              <xslt:otherwise>
                <xslt:apply-templates select="."/>
              </xslt:otherwise>
            </xslt:choose>
          </xslt:for-each>
        </xslt:copy>
      </xslt:when>
      <xslt:when test="starts-with(name(), 'T__') and name() = concat('T__', name(..))">
        <xslt:call-template name="macro_placeholder"/>
      </xslt:when>
      <xslt:otherwise>
        <xslt:call-template name="copy_element"/>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <!-- Every other element. No pattern here has a predicate: the processor
       would work out each node's position among its siblings for one, and
       a long list has many siblings. An element named as its parent (an
       inner link of a chain) is what the built-in rule makes of it; an
       element holding such links is a chain and becomes one element. -->
  <xslt:template match="*" priority="9">
    <xslt:choose>
      <xslt:when test="name() = name(..)">
        <xslt:if test="not(self::T__SPACE) or string(.) != ''">
          <xslt:apply-templates/>
        </xslt:if>
      </xslt:when>
      <xslt:when test="*[name() = name(current())]">
        <xslt:call-template name="tree2serialRoot">
          <xslt:with-param name="statements_name" select="name()"/>
        </xslt:call-template>
      </xslt:when>
      <xslt:when test="starts-with(name(), 'T__') and name() = concat('T__', name(..))">
        <xslt:call-template name="macro_placeholder"/>
      </xslt:when>
      <xslt:otherwise>
        <xslt:copy>
          <xslt:copy-of select="@*"/>
          <xslt:apply-templates select="node()"/>
        </xslt:copy>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <xslt:include href="CommonMatch.xslt"/>
</xslt:stylesheet>
