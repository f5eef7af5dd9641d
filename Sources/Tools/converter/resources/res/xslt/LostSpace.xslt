<?xml version="1.0" encoding="UTF-8"?>
<!-- IDs of the target tree's nodes with their kinds, then the neighbours
     of the spaces that carry a SPACEID. -->
<xslt:stylesheet id="LostSpace.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform">
  <xslt:param name="TargetXml" select="/"/>
  <xslt:param name="NODE"/>
  <xslt:param name="FIRST_NODE"/>
  <xslt:param name="SPACE"/>
  <xslt:template match="/">
    <ALL>
      <Present_Nodes>
        <xslt:for-each select="$TargetXml//*[@ID]">
          <xslt:if test="position() != 1">,</xslt:if>
          <xslt:value-of select="@ID"/><xslt:text> </xslt:text>
          <xslt:choose>
            <xslt:when test="self::full_pl_sql_statement">1</xslt:when>
            <xslt:when test="self::delimited_pl_sql_block_declaration">2</xslt:when>
            <xslt:otherwise>3</xslt:otherwise>
          </xslt:choose>
        </xslt:for-each>
      </Present_Nodes>
      <xslt:for-each select="//T__SPACE[@SPACEID]">
        <SPACE id="{@SPACEID}" before="{preceding-sibling::*[@ID][1]/@ID}" after="{following-sibling::*[@ID][1]/@ID}"/>
      </xslt:for-each>
    </ALL>
  </xslt:template>
</xslt:stylesheet>
