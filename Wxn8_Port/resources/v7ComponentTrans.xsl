<?xml version="1.0" encoding="UTF-8"?>
<!--
  Plan components of version 7 into the version-8 form: the four flags of each <importitem> become -1 and 0,
  each <edition> carries its id as an attribute, and the version becomes 8. Everything else is kept.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" indent="no"/>

  <xsl:template match="/importitems">
    <importitems EditionID="{@EditionID}" Version="8">
      <xsl:apply-templates select="node()"/>
    </importitems>
  </xsl:template>

  <xsl:template match="/importitems/importitem/@addasnew | /importitems/importitem/@allowmap |
                       /importitems/importitem/@allowadd | /importitems/importitem/@import">
    <xsl:attribute name="{local-name()}">
      <xsl:choose>
        <xsl:when test="translate(., 'TRUE', 'true') = 'true' or . = '-1'">-1</xsl:when>
        <xsl:otherwise>0</xsl:otherwise>
      </xsl:choose>
    </xsl:attribute>
  </xsl:template>

  <xsl:template match="/importitems/editions/edition">
    <edition id="{normalize-space(.)}"/>
  </xsl:template>

  <xsl:template match="@* | node()">
    <xsl:copy>
      <xsl:apply-templates select="@* | node()"/>
    </xsl:copy>
  </xsl:template>
</xsl:stylesheet>
