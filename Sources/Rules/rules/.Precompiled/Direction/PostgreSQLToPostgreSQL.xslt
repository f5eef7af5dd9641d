<?xml version="1.0" encoding="UTF-8"?>
<!-- PostgreSQL DDL for PostgreSQL: the dialect stays, only the drop
     statements of a clean import order change. They run before the table,
     index or sequence is created, and on a target that does not hold it yet they
     must not fail. A serial column loses the nextval() default that the
     source's catalogue shows beside its type: the type makes the column's
     own sequence and its default, and the server refuses a second one. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand (a select of
       "@*|node()" is a union evaluated, merged and sorted for every node). -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <xsl:template match="column_definition[contains(' serial bigserial smallserial serial2 serial4 serial8 ',
                         concat(' ', translate(normalize-space(data_type/type_words), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), ' '))]
                       /column_constraints//default_clause[.//function_name[translate(normalize-space(.), 'NEXTVAL', 'nextval') = 'nextval']]"/>

  <!-- A string that holds a carriage return is written as an escape string
       (E'...', its backslashes doubled, the carriage return as \r): the
       script's line ends are made uniform when it is written, which would
       turn a bare one into a line feed. A string of another form (a
       dollar-quoted one, E'...', U&'...') is written so from its value,
       its quotes doubled too. -->
  <xsl:template match="T__STRING[contains(., '&#13;')]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:text>E'</xsl:text>
      <xsl:call-template name="replace">
        <xsl:with-param name="text">
          <xsl:call-template name="replace">
            <xsl:with-param name="text">
              <xsl:choose>
                <xsl:when test="starts-with(., &quot;'&quot;) or not(@value)"><xsl:value-of select="substring(., 2, string-length(.) - 2)"/></xsl:when>
                <xsl:otherwise>
                  <xsl:call-template name="replace">
                    <xsl:with-param name="text" select="string(@value)"/>
                    <xsl:with-param name="from">'</xsl:with-param>
                    <xsl:with-param name="to">''</xsl:with-param>
                  </xsl:call-template>
                </xsl:otherwise>
              </xsl:choose>
            </xsl:with-param>
            <xsl:with-param name="from" select="'\'"/>
            <xsl:with-param name="to" select="'\\'"/>
          </xsl:call-template>
        </xsl:with-param>
        <xsl:with-param name="from" select="'&#13;'"/>
        <xsl:with-param name="to" select="'\r'"/>
      </xsl:call-template>
      <xsl:text>'</xsl:text>
    </xsl:copy>
  </xsl:template>

  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="contains($text, $from)">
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

  <xsl:template match="drop_table_statement[not(T__IF)]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="self::T__TABLE">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IF type="TOKEN">IF EXISTS</T__IF>
        </xsl:if>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="drop_sequence_statement[not(T__IF)]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="self::T__SEQUENCE">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IF type="TOKEN">IF EXISTS</T__IF>
        </xsl:if>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="drop_index_statement[not(T__IF) and not(T__ON)]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:for-each select="node()">
        <xsl:apply-templates select="."/>
        <xsl:if test="self::T__INDEX">
          <T__SPACE type="TOKEN"><xsl:text> </xsl:text></T__SPACE>
          <T__IF type="TOKEN">IF EXISTS</T__IF>
        </xsl:if>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>
</xsl:stylesheet>
