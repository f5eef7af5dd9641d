<?xml version="1.0" encoding="UTF-8"?>
<!-- The target type of one column: the user's mapping of the column
     (wherever the options list its table: the converter's own table list
     or the wizard's selection), a global user mapping of its type, else
     the default mapping. -->
<xslt:stylesheet id="GetTableColumnType.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform" xmlns:dbinfo="urn:DatabaseInfo" exclude-result-prefixes="dbinfo">
  <xslt:import href="TypeMapping.xslt"/>
  <xslt:param name="schemaNameIn"/>
  <xslt:param name="tableNameIn"/>
  <xslt:param name="columnNameIn"/>
  <xslt:param name="currentDataType"/>
  <xslt:template match="data_type">
    <xslt:variable name="user" select="$Options//DatabaseInfo//Tables/Table[dbinfo:NormalizeIdentifier(string(@schema)) = dbinfo:NormalizeIdentifier(string($schemaNameIn)) and dbinfo:NormalizeIdentifier(string(@name)) = dbinfo:NormalizeIdentifier(string($tableNameIn))]/Columns/Column[dbinfo:NormalizeIdentifier(string(@name)) = dbinfo:NormalizeIdentifier(string($columnNameIn))]/DataType/@target"/>
    <xslt:variable name="current" select="dbinfo:MakeUpper(dbinfo:NormalizeIdentifier(string($currentDataType)))"/>
    <xslt:variable name="global" select="$Options//ResolvedDataTypes/DataType[@type = $current and @name = $current]/@target"/>
    <xslt:choose>
      <xslt:when test="$user">
        <target_data_type><xslt:value-of select="$user"/></target_data_type>
        <target_data_type_mapping>user</target_data_type_mapping>
      </xslt:when>
      <xslt:when test="$global">
        <target_data_type><xslt:value-of select="$global"/></target_data_type>
        <target_data_type_mapping>global_user</target_data_type_mapping>
      </xslt:when>
      <xslt:otherwise>
        <target_data_type><xslt:call-template name="GetTargetColumnType"/></target_data_type>
        <target_data_type_mapping>default</target_data_type_mapping>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>
</xslt:stylesheet>
