<?xml version="1.0" encoding="utf-8"?>
<xslt:stylesheet id="CreateObject/ForeignKey.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:db="urn:DatabaseInfo">
  <!-- Foreign keys of a table from the catalogue's foreign-key rows (one
       row per column, or one row per key with the column lists in it). -->
  <xslt:output method="text" encoding="utf-8"/>
  <xslt:param name="object" select="false()"/>
  <xslt:param name="tr_schema" select="''"/>
  <xslt:param name="tr_object" select="''"/>

  <xslt:template name="RuleName">
    <xslt:param name="code"/>
    <xslt:choose>
      <xslt:when test="$code = '0'">CASCADE</xslt:when>
      <xslt:when test="$code = '1'">RESTRICT</xslt:when>
      <xslt:when test="$code = '2'">SET NULL</xslt:when>
      <xslt:when test="$code = '3'">NO ACTION</xslt:when>
      <xslt:when test="$code = '4'">SET DEFAULT</xslt:when>
    </xslt:choose>
  </xslt:template>

  <xslt:template name="Reference">
    <xslt:param name="key"/>
    <xslt:param name="column"/>
    <xslt:param name="refColumn"/>
    <xslt:variable name="ref" select="db:CreateScriptObject('REFERENCE')"/>
    <xslt:value-of select="db:AddAtribute($ref, 'column', string($column))"/>
    <xslt:value-of select="db:AddAtribute($ref, 'ref_column', string($refColumn))"/>
    <xslt:value-of select="db:AddChildObject($key, $ref)"/>
  </xslt:template>

  <xslt:template match="/">
    <!-- The rows name the table as the catalogue stores it, which is the
         table's own name: normalised as a name written in SQL, a name in
         mixed case would fold (PostgreSQL's "Abc" to abc) and lose its keys. -->
    <xslt:variable name="table" select="db:NormalizeIdentifier(string($tr_object))"/>
    <xslt:for-each select="//Row">
      <xslt:variable name="row" select="."/>
      <!-- A key without a name (SQLite's driver names none) is one run of
           rows: its first has key_seq 1 and the rest follow it in order.
           Grouped by name and parent table alone, two keys of a table to
           one parent would merge into one key of both columns twice over,
           which no target takes. -->
      <xslt:variable name="unnamed" select="string(@fk_name) = ''"/>
      <xslt:if test="(@fktable_name = $tr_object or @fktable_name = $table)
                     and ($unnamed and not(number(@key_seq) &gt; 1)
                          or not($unnamed) and not(preceding::Row[@fk_name = $row/@fk_name and @pktable_name = $row/@pktable_name]))">
        <xslt:variable name="id" select="db:CreateScriptObject('ForeignKey')"/>
        <xslt:value-of select="db:AddAtribute($id, 'schema', $tr_schema)"/>
        <xslt:value-of select="db:AddAtribute($id, 'object', $tr_object)"/>
        <xslt:value-of select="db:AddAtribute($id, 'fk_name', string(@fk_name))"/>
        <xslt:value-of select="db:AddAtribute($id, 'pk_name', string(@pk_name))"/>
        <xslt:value-of select="db:AddAtribute($id, 'fk_schema', string(@fktable_schem))"/>
        <xslt:value-of select="db:AddAtribute($id, 'fk_table', string(@fktable_name))"/>
        <xslt:value-of select="db:AddAtribute($id, 'ref_schema', string(@pktable_schem))"/>
        <xslt:value-of select="db:AddAtribute($id, 'ref_table', string(@pktable_name))"/>
        <xslt:variable name="delete"><xslt:call-template name="RuleName"><xslt:with-param name="code" select="string(@delete_rule)"/></xslt:call-template></xslt:variable>
        <xslt:variable name="update"><xslt:call-template name="RuleName"><xslt:with-param name="code" select="string(@update_rule)"/></xslt:call-template></xslt:variable>
        <xslt:value-of select="db:AddAtribute($id, 'delete', string($delete))"/>
        <xslt:value-of select="db:AddAtribute($id, 'update', string($update))"/>
        <xslt:choose>
          <xslt:when test="string(@multi_pkcolumn_name) != ''">
            <xslt:variable name="fks" select="db:RegExp2Nodeset(string(@multi_fkcolumn_name), '[A-Z][A-Z0-9_]*', 'i')//Item"/>
            <xslt:variable name="pks" select="db:RegExp2Nodeset(string(@multi_pkcolumn_name), '[A-Z][A-Z0-9_]*', 'i')//Item"/>
            <xslt:for-each select="$fks">
              <xslt:variable name="position" select="position()"/>
              <xslt:call-template name="Reference">
                <xslt:with-param name="key" select="$id"/>
                <xslt:with-param name="column" select="@res0"/>
                <xslt:with-param name="refColumn" select="$pks[$position]/@res0"/>
              </xslt:call-template>
            </xslt:for-each>
          </xslt:when>
          <xslt:when test="$unnamed">
            <xslt:variable name="start" select="generate-id($row)"/>
            <xslt:for-each select="$row | $row/following-sibling::Row[number(@key_seq) &gt; 1]
                                   [generate-id(preceding-sibling::Row[not(number(@key_seq) &gt; 1)][1]) = $start]
                                   [string(@fkcolumn_name) != '']">
              <xslt:call-template name="Reference">
                <xslt:with-param name="key" select="$id"/>
                <xslt:with-param name="column" select="@fkcolumn_name"/>
                <xslt:with-param name="refColumn" select="@pkcolumn_name"/>
              </xslt:call-template>
            </xslt:for-each>
          </xslt:when>
          <xslt:otherwise>
            <xslt:for-each select="//Row[@fk_name = $row/@fk_name and @pktable_name = $row/@pktable_name and @fktable_name = $row/@fktable_name
                                         and string(@pktable_schem) = string($row/@pktable_schem) and string(@fktable_schem) = string($row/@fktable_schem)
                                         and string(@fkcolumn_name) != '']">
              <xslt:call-template name="Reference">
                <xslt:with-param name="key" select="$id"/>
                <xslt:with-param name="column" select="@fkcolumn_name"/>
                <xslt:with-param name="refColumn" select="@pkcolumn_name"/>
              </xslt:call-template>
            </xslt:for-each>
          </xslt:otherwise>
        </xslt:choose>
        <xslt:value-of select="db:AddAtribute($id, 'no_check_option', string(@no_check_option))"/>
        <xslt:value-of select="db:AddAtribute($id, 'enforced', string(@enforced))"/>
        <xslt:value-of select="db:AddAtribute($id, 'deferrability', string(@deferrability))"/>
        <xslt:value-of select="db:AddAtribute($id, 'match_option', string(@match_option))"/>
        <xslt:value-of select="db:AddAtribute($id, 'not_valid', string(@not_valid))"/>
        <xslt:value-of select="db:AddAtribute($id, 'delete_set_columns', normalize-space(@delete_set_columns))"/>
        <xslt:value-of select="db:AddScriptToTable($object, $id)"/>
      </xslt:if>
      <xslt:value-of select="db:ClearRefOjectsInfo()"/>
    </xslt:for-each>
  </xslt:template>
</xslt:stylesheet>
