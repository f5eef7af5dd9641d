<?xml version="1.0" encoding="UTF-8"?>
<!--
  The selection of a conversion, walked once per kind of object. Each pass
  records the chosen target names of its kind in the source model and lists
  the objects of that kind to convert: TABLE, SCRIPT or FORM items, each
  ended by "| ", inside OUT. The extension calls are made for their effect;
  their results are never used.
-->
<xslt:stylesheet id="objectlist.xslt" version="1.0"
    xmlns:xslt="http://www.w3.org/1999/XSL/Transform"
    xmlns:dbinfo="urn:DatabaseInfo"
    exclude-result-prefixes="dbinfo">

  <xslt:output method="xml" encoding="UTF-8" indent="no"/>
  <xslt:param name="Options" select="/"/>
  <xslt:param name="obj_type" select="''"/>

  <!-- The element kind that the pass handles; empty for the script and
       row-search passes, which have rules of their own. -->
  <xslt:variable name="passKind">
    <xslt:choose>
      <xslt:when test="$obj_type = 'table'">Table</xslt:when>
      <xslt:when test="$obj_type = 'view'">View</xslt:when>
      <xslt:when test="$obj_type = 'stored procedure'">StoredProcedure</xslt:when>
      <xslt:when test="$obj_type = 'function'">Function</xslt:when>
      <xslt:when test="$obj_type = 'trigger'">Trigger</xslt:when>
      <xslt:when test="$obj_type = 'package'">Package</xslt:when>
      <xslt:when test="$obj_type = 'sequence'">Sequence</xslt:when>
      <xslt:when test="$obj_type = 'synonym'">Synonym</xslt:when>
      <xslt:when test="$obj_type = 'user account'">UserAccount</xslt:when>
      <xslt:when test="$obj_type = 'user defined type'">UserDefinedType</xslt:when>
      <xslt:when test="$obj_type = 'exception'">Exception</xslt:when>
      <xslt:when test="$obj_type = 'event'">Event</xslt:when>
      <xslt:when test="$obj_type = 'macro'">Macro</xslt:when>
    </xslt:choose>
  </xslt:variable>

  <!-- ==== document walk ==== -->

  <xslt:template match="SelectedObjects">
    <OUT><xslt:apply-templates select="*"/></OUT>
  </xslt:template>

  <!-- Forms come after every other script. -->
  <xslt:template match="Scripts">
    <OUT>
      <xslt:apply-templates select="*[not(self::Form)]"/>
      <xslt:apply-templates select="Form"/>
    </OUT>
  </xslt:template>

  <!-- Grouping elements: their objects may sit at any depth. -->
  <xslt:template match="*">
    <xslt:apply-templates select="*"/>
  </xslt:template>

  <xslt:template match="text()"/>

  <!-- ==== database objects ==== -->

  <xslt:template match="Table|View|StoredProcedure|Function|Trigger|Package|Sequence|Synonym|UserAccount|UserDefinedType|Exception|Events/Event|Macro">
    <xslt:variable name="kind" select="local-name()"/>
    <xslt:variable name="excluded" select="@Exclude = '1' or ../@Exclude = '1'"/>
    <xslt:if test="$kind = $passKind">
      <xslt:if test="string(@name) != ''">
        <xslt:call-template name="RecordNames">
          <xslt:with-param name="type" select="$kind"/>
        </xslt:call-template>
      </xslt:if>
      <xslt:if test="not($excluded)">
        <TABLE><xslt:call-template name="ItemText"/>| </TABLE>
      </xslt:if>
    </xslt:if>
    <xslt:if test="$obj_type = 'rows_search' and $kind = 'Table' and not($excluded)">
      <xslt:call-template name="RowsSearch"/>
    </xslt:if>
  </xslt:template>

  <!-- The names of one object (the current element) under identifier type
       $type: target under the full and the schema-less key, the type of the
       name, the schema of the name, and the id; tables first record their
       target table, tables and views then their sub-objects. -->
  <xslt:template name="RecordNames">
    <xslt:param name="type"/>
    <xslt:variable name="S" select="string(@schema)"/>
    <xslt:variable name="N" select="string(@name)"/>
    <xslt:variable name="X" select="string(@target)"/>
    <xslt:if test="self::Table">
      <xslt:if test="dbinfo:AddTableTarget($S, $N, $X) and false()"/>
    </xslt:if>
    <xslt:if test="dbinfo:AddIdentifierTarget($type, '', $S, $N, '', $X) and false()"/>
    <xslt:if test="dbinfo:AddIdentifierTarget($type, '', '', $N, '', $X) and false()"/>
    <xslt:if test="dbinfo:AddIdentifierType($N, $type) and false()"/>
    <xslt:if test="dbinfo:AddIdentifierTarget('', 'GET_SCHEMA', 'GET_SCHEMA', $N, 'GET_SCHEMA', $S) and false()"/>
    <xslt:if test="dbinfo:AddIdentifierTarget($type, 'GET_SCHEMA', 'GET_SCHEMA', $N, 'GET_SCHEMA', $S) and false()"/>
    <xslt:if test="string(@id) != ''">
      <xslt:if test="dbinfo:AddIdentifierTarget($type, '', '', string(@id), '', $S) and false()"/>
    </xslt:if>
    <xslt:if test="self::Table">
      <xslt:for-each select="Columns/Column|Constraints/PrimaryKey|Constraints/ReferencesConstraint|Indexes/Index">
        <xslt:call-template name="RecordSubObject">
          <xslt:with-param name="S" select="$S"/>
          <xslt:with-param name="N" select="$N"/>
        </xslt:call-template>
      </xslt:for-each>
    </xslt:if>
    <xslt:if test="self::View">
      <xslt:for-each select="Columns/Column">
        <xslt:call-template name="RecordSubObject">
          <xslt:with-param name="S" select="$S"/>
          <xslt:with-param name="N" select="$N"/>
        </xslt:call-template>
      </xslt:for-each>
    </xslt:if>
  </xslt:template>

  <xslt:template name="RecordSubObject">
    <xslt:param name="S"/>
    <xslt:param name="N"/>
    <xslt:variable name="kind" select="local-name()"/>
    <xslt:variable name="n" select="string(@name)"/>
    <xslt:variable name="x" select="string(@target)"/>
    <xslt:if test="dbinfo:AddIdentifierTarget($kind, '', $S, $N, $n, $x) and false()"/>
    <xslt:if test="dbinfo:AddIdentifierTarget($kind, '', '', $N, $n, $x) and false()"/>
    <xslt:if test="dbinfo:AddIdentifierTarget('', 'GET_SCHEMA', 'GET_SCHEMA', $n, 'GET_SCHEMA', $S) and false()"/>
    <xslt:if test="string(@id) != ''">
      <xslt:if test="dbinfo:AddIdentifierTarget($kind, '', '', string(@id), '', $S) and false()"/>
    </xslt:if>
  </xslt:template>

  <!-- schema "." name, a trigger's table, a DB2 procedure's specific name. -->
  <xslt:template name="ItemText">
    <xslt:if test="string(@schema) != ''">
      <xslt:call-template name="Quoted">
        <xslt:with-param name="text" select="string(@schema)"/>
      </xslt:call-template>
      <xslt:text>.</xslt:text>
    </xslt:if>
    <xslt:call-template name="Quoted">
      <xslt:with-param name="text" select="string(@name)"/>
      <xslt:with-param name="noBrackets" select="boolean(self::Table)"/>
    </xslt:call-template>
    <xslt:if test="self::Trigger and string(@table) != ''">
      <xslt:text>.</xslt:text><xslt:value-of select="@table"/>
    </xslt:if>
    <xslt:if test="self::StoredProcedure and string(@specific_name) != ''">
      <xslt:if test="dbinfo:GetSourceDatabase() = 'DB2' and dbinfo:GetSourceDatabaseSubType() = 2">
        <xslt:text>.</xslt:text><xslt:value-of select="@specific_name"/>
      </xslt:if>
    </xslt:if>
  </xslt:template>

  <!-- A name holding a dot is enclosed as the source writes such names:
       brackets for SQL Server (never for a table's own name there), double
       quotes for Oracle. -->
  <xslt:template name="Quoted">
    <xslt:param name="text"/>
    <xslt:param name="noBrackets" select="false()"/>
    <xslt:choose>
      <xslt:when test="contains($text, '.')">
        <xslt:variable name="db" select="string(dbinfo:GetSourceDatabase())"/>
        <xslt:choose>
          <xslt:when test="$db = 'MSSQL' and not($noBrackets)">[<xslt:value-of select="$text"/>]</xslt:when>
          <xslt:when test="$db = 'ORA'">"<xslt:value-of select="$text"/>"</xslt:when>
          <xslt:otherwise><xslt:value-of select="$text"/></xslt:otherwise>
        </xslt:choose>
      </xslt:when>
      <xslt:otherwise><xslt:value-of select="$text"/></xslt:otherwise>
    </xslt:choose>
  </xslt:template>

  <!-- Row-search settings of a table known to the object cache. -->
  <xslt:template name="RowsSearch">
    <xslt:variable name="id" select="dbinfo:GetObjectFromCache('Table', string(@schema), string(@name))"/>
    <xslt:if test="number($id) != -1">
      <xslt:if test="dbinfo:SetTableOption($id, 'RowsSearchUsing', string(@rows_search_using)) and false()"/>
      <xslt:if test="dbinfo:SetTableOption($id, 'RowsSearch', string(@rows_search)) and false()"/>
      <xslt:if test="dbinfo:SetTableOption($id, 'RowsSearchDirection', string(@rows_search_direction)) and false()"/>
    </xslt:if>
  </xslt:template>

  <!-- ==== script files ==== -->

  <xslt:template match="Script">
    <xslt:if test="$obj_type = 'script'">
      <xslt:if test="string(@name) != ''">
        <xslt:call-template name="RecordNames">
          <xslt:with-param name="type" select="'Script'"/>
        </xslt:call-template>
      </xslt:if>
      <xslt:if test="not(@Exclude = '1' or ../@Exclude = '1')">
        <xslt:variable name="id" select="dbinfo:CreateScriptObject('Script')"/>
        <xslt:if test="dbinfo:AddAtribute($id, 'name', string(@name)) and false()"/>
        <xslt:if test="dbinfo:AddAtribute($id, 'file', string(@file)) and false()"/>
        <xslt:if test="dbinfo:SetOption($id, 'DDLFile', string(@DDLFile)) and false()"/>
        <xslt:if test="dbinfo:AddToCache($id, '', string(@file)) and false()"/>
        <xslt:variable name="content" select="dbinfo:GetFileContent(string(@file))"/>
        <xslt:for-each select="dbinfo:RegExp2Nodeset($content, '^function[\s]+([\w]+)[\s]*\(.*end function', '\i\s')/descendant-or-self::Item">
          <xslt:variable name="method" select="dbinfo:CreateScriptObject('Method')"/>
          <xslt:if test="dbinfo:AddAtribute($method, 'name', string(@res1)) and false()"/>
          <xslt:if test="dbinfo:AddAtribute($method, 'body', string(@res0)) and false()"/>
          <xslt:if test="dbinfo:AddToCache($method, '', string(@res1)) and false()"/>
        </xslt:for-each>
        <SCRIPT><xslt:value-of select="@file"/>| </SCRIPT>
      </xslt:if>
    </xslt:if>
  </xslt:template>

  <!-- Forms are listed whether excluded or not. -->
  <xslt:template match="Form">
    <xslt:if test="$obj_type = 'script'">
      <xslt:if test="string(@name) != ''">
        <xslt:call-template name="RecordNames">
          <xslt:with-param name="type" select="'Form'"/>
        </xslt:call-template>
      </xslt:if>
      <xslt:variable name="id" select="dbinfo:CreateScriptObject('Script')"/>
      <xslt:if test="dbinfo:AddAtribute($id, 'name', string(@name)) and false()"/>
      <xslt:if test="dbinfo:AddAtribute($id, 'file', string(@file)) and false()"/>
      <xslt:if test="dbinfo:AddToCache($id, '', string(@file)) and false()"/>
      <FORM><xslt:value-of select="@file"/>| </FORM>
    </xslt:if>
  </xslt:template>

  <!-- ==== aliases, recorded in every pass ==== -->

  <xslt:template match="Aliases/Alias">
    <xslt:if test="dbinfo:AddIdentifierTarget('Alias', '', '', string(@name), '', string(@target)) and false()"/>
  </xslt:template>

</xslt:stylesheet>
