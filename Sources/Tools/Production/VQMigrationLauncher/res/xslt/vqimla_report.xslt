<?xml version="1.0" encoding="UTF-8"?>
<!-- Import report pages: the summary page ("main") and one page per object
     type, as HTML fragments, from an import summary document. -->
<xsl:stylesheet version="1.0" id="vqimla_report.xslt" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:param name="REPORT_TYPE" select="''"/>
  <xsl:param name="REPORT_NAME" select="''"/>
  <xsl:param name="COMPANY_NAME" select="''"/>
  <xsl:param name="VERSION_INFO" select="''"/>
  <xsl:param name="END_TIME" select="''"/>

  <!-- The object types that have pages of their own, in report order. -->
  <xsl:variable name="kTypes" select="'|Table|View|Synonym|UserAccount|Sequence|StoredProcedure|Function|Trigger|Package|UserDefinedType|Event|AdditionalObject|'"/>

  <xsl:template name="typeCaption">
    <xsl:param name="type"/>
    <xsl:choose>
      <xsl:when test="$type = 'AdditionalObject'">Additional Objects</xsl:when>
      <xsl:otherwise><xsl:value-of select="$type"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="typeHeading">
    <xsl:param name="type"/>
    <xsl:choose>
      <xsl:when test="$type = 'Table'">Tables Import Summary Information</xsl:when>
      <xsl:when test="$type = 'UserAccount'">User Accounts Import Summary Information</xsl:when>
      <xsl:when test="$type = 'StoredProcedure'">Stored Procedures Import Summary Information</xsl:when>
      <xsl:when test="$type = 'UserDefinedType'">User Defined Types Import Summary Information</xsl:when>
      <xsl:when test="$type = 'Event'">Event Import Summary Information</xsl:when>
      <xsl:when test="$type = 'AdditionalObject'">Additional Objects Import Summary Information</xsl:when>
      <xsl:otherwise><xsl:value-of select="concat($type, 's Import Summary Information')"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="/root">
    <xsl:apply-templates select="node()"/>
    <xsl:if test="$REPORT_TYPE != 'main'">
      <br/><a href="{concat('./', $REPORT_TYPE, '.html')}">Back to Top</a>
    </xsl:if>
    <br/><center>
      <xsl:value-of select="$COMPANY_NAME"/><xsl:text> </xsl:text><xsl:value-of select="$VERSION_INFO"/>
      <br/><xsl:text>Timestamp: </xsl:text><xsl:value-of select="$END_TIME"/>
    </center>
  </xsl:template>

  <xsl:template match="ExecInfo">
    <center><strong>
      <xsl:choose>
        <xsl:when test="$REPORT_TYPE = 'main'"><xsl:value-of select="$REPORT_NAME"/></xsl:when>
        <xsl:otherwise><a href="./import_report.html"><xsl:value-of select="$REPORT_NAME"/></a></xsl:otherwise>
      </xsl:choose>
    </strong></center>
    <br/><center>
      <strong>Import Database: </strong><xsl:value-of select="@importDB"/>
      <xsl:text> </xsl:text>
      <strong>Service: </strong><xsl:value-of select="@importHost"/>
    </center>
  </xsl:template>

  <xsl:template match="ObjectsSummaryInformation">
    <xsl:if test="$REPORT_TYPE = 'main' and Total and Objects/Object[@type != 'Script']">
      <h3>Objects Import Summary Information</h3>
      <table class="summary">
        <tr>
          <th>Object Type</th><th>Total Number</th><th>Succeeded</th><th>Failed</th><th>Warnings</th><th>Time (sec)</th>
        </tr>
        <xsl:for-each select="Objects/Object[@type != 'Script']">
          <tr>
            <td>
              <xsl:choose>
                <xsl:when test="contains($kTypes, concat('|', @type, '|'))">
                  <a href="{concat('./', @type, '.html')}">
                    <xsl:call-template name="typeCaption"><xsl:with-param name="type" select="@type"/></xsl:call-template>
                  </a>
                </xsl:when>
                <xsl:otherwise><xsl:value-of select="@type"/></xsl:otherwise>
              </xsl:choose>
            </td>
            <td><xsl:value-of select="@total"/></td>
            <td><xsl:value-of select="@succeeded"/></td>
            <td><xsl:value-of select="@failed"/></td>
            <td><xsl:value-of select="@warnings"/></td>
            <td><xsl:value-of select="@time"/></td>
          </tr>
        </xsl:for-each>
        <tr class="total">
          <td>Total</td>
          <td><xsl:value-of select="Total/@objects"/></td>
          <td><xsl:value-of select="Total/@ok"/></td>
          <td><xsl:value-of select="Total/@failed"/></td>
          <td><xsl:value-of select="Total/@warnings"/></td>
          <td><xsl:value-of select="Total/@seconds"/></td>
        </tr>
      </table>
      <br/><a href="./import_log.html">View Import Log</a>
    </xsl:if>
  </xsl:template>

  <xsl:template match="ConversionSummary">
    <xsl:for-each select="*[local-name() = $REPORT_TYPE and contains($kTypes, concat('|', local-name(), '|'))]">
      <h3><xsl:call-template name="typeHeading"><xsl:with-param name="type" select="local-name()"/></xsl:call-template></h3>
      <table class="summary">
        <tr><th>Object Name</th><th>Import Status</th><th>Warnings</th><th>Import Time (sec)</th></tr>
        <xsl:for-each select="Object">
          <tr>
            <td><xsl:value-of select="@name"/></td>
            <td>
              <xsl:choose>
                <xsl:when test="@status = 'Succeeded'"><xsl:value-of select="@status"/></xsl:when>
                <xsl:otherwise>
                  <a href="{concat('./import_log.html#', @error_line)}"><xsl:value-of select="@status"/></a>
                </xsl:otherwise>
              </xsl:choose>
            </td>
            <td><xsl:value-of select="@warnings"/></td>
            <td><xsl:value-of select="@import_time"/></td>
          </tr>
        </xsl:for-each>
        <tr class="total">
          <td>Total</td>
          <td><xsl:value-of select="concat(Total/@ok, ' Ok, ', Total/@failed, ' Failed')"/></td>
          <td><xsl:value-of select="Total/@warnings"/></td>
          <td><xsl:value-of select="Total/@import_time"/></td>
        </tr>
      </table>
    </xsl:for-each>
  </xsl:template>

  <!-- Anything else is copied unchanged. -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>
</xsl:stylesheet>
