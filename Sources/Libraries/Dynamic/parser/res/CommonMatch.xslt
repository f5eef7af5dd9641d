<?xml version="1.0" encoding="UTF-8"?>
<xslt:stylesheet id="CommonMatch.xslt" version="1.0" xmlns:xslt="http://www.w3.org/1999/XSL/Transform">
  <xslt:template match="@*">
    <xslt:copy/>
  </xslt:template>
  <!-- An element is copied unless it is named as its parent (an inner link
       of a list chain), whose children the built-in rule takes in its
       place. The test is made inside one template for every element: a
       predicate on "*" in a match pattern makes the processor count the
       element's position among its siblings on every test, which on a long
       flat list grows with the square of its length. -->
  <xslt:template match="*" priority="0.5">
    <xslt:choose>
      <xslt:when test="name() != name(..) or self::expression">
        <xslt:call-template name="copy_element"/>
      </xslt:when>
      <xslt:otherwise>
        <xslt:apply-templates/>
      </xslt:otherwise>
    </xslt:choose>
  </xslt:template>
  <xslt:template match="comment()">
    <xslt:copy/>
  </xslt:template>
</xslt:stylesheet>
