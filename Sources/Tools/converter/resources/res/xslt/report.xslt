<?xml version="1.0" encoding="UTF-8"?>
<!-- The table export summary: an HTML fragment, as escaped text in OUT. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="utf-8" omit-xml-declaration="yes"/>
  <xsl:template match="/">
    <OUT>
      <xsl:if test="Data/Table">
        <xsl:text>&lt;h2&gt;Table Export and Conversion Summary&lt;/h2&gt;&lt;table&gt;&lt;tr&gt;&lt;th&gt;Table Name&lt;/th&gt;&lt;th&gt;Number of Rows&lt;/th&gt;&lt;th&gt;Size of Data&lt;/th&gt;&lt;th&gt;Export Time&lt;/th&gt;&lt;th&gt;Export Status&lt;/th&gt;&lt;/tr&gt;</xsl:text>
        <xsl:for-each select="Data/Table">
          <xsl:value-of select="concat('&lt;tr&gt;&lt;td&gt;', @name, '&lt;/td&gt;&lt;td&gt;', @rows, '&lt;/td&gt;&lt;td&gt;', @datasize, '&lt;/td&gt;&lt;td&gt;', @time, '&lt;/td&gt;&lt;td&gt;', @status, '&lt;/td&gt;&lt;/tr&gt;')"/>
        </xsl:for-each>
        <xsl:text>&lt;tr&gt;&lt;td&gt;Total: </xsl:text>
        <xsl:value-of select="count(Data/Table)"/>
        <xsl:text> (</xsl:text><xsl:value-of select="count(Data/Table[@status = 'Ok'])"/><xsl:text> Ok, </xsl:text>
        <xsl:value-of select="count(Data/Table[@status != 'Ok'])"/><xsl:text> failed)&lt;/td&gt;&lt;td&gt;</xsl:text>
        <xsl:call-template name="sum"><xsl:with-param name="values" select="Data/Table/@rows"/></xsl:call-template>
        <xsl:text>&lt;/td&gt;&lt;td&gt;</xsl:text>
        <xsl:call-template name="size"><xsl:with-param name="size" select="sum(Data/Table/@datasize)"/></xsl:call-template>
        <xsl:text>&lt;/td&gt;&lt;td&gt;</xsl:text>
        <xsl:call-template name="sum"><xsl:with-param name="values" select="Data/Table/@time"/></xsl:call-template>
        <xsl:text> s&lt;/td&gt;&lt;td/&gt;&lt;/tr&gt;&lt;/table&gt;</xsl:text>
      </xsl:if>
    </OUT>
  </xsl:template>
  <xsl:template name="sum">
    <xsl:param name="values"/>
    <xsl:param name="pos" select="1"/>
    <xsl:param name="sum" select="0"/>
    <xsl:choose>
      <xsl:when test="$pos &gt; count($values)"><xsl:value-of select="$sum"/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="sum">
          <xsl:with-param name="values" select="$values"/>
          <xsl:with-param name="pos" select="$pos + 1"/>
          <xsl:with-param name="sum" select="$sum + number(concat('0', $values[$pos]))"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="size">
    <xsl:param name="size"/>
    <xsl:choose>
      <xsl:when test="$size &gt;= 1073741824"><xsl:value-of select="format-number($size div 1073741824, '0.##')"/> Gb</xsl:when>
      <xsl:when test="$size &gt;= 1048576"><xsl:value-of select="format-number($size div 1048576, '0.##')"/> Mb</xsl:when>
      <xsl:when test="$size &gt;= 1024"><xsl:value-of select="format-number($size div 1024, '0.##')"/> Kb</xsl:when>
      <xsl:otherwise><xsl:value-of select="$size"/> b</xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
