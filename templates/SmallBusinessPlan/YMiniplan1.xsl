<?xml version="1.0" encoding="UTF-8"?>
<!-- A mini-plan's answered sections as the topics of this edition's outline they belong to; unanswered and unknown
     sections are left out. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/">
    <topics>
      <xsl:apply-templates select="miniplan/section[normalize-space(.) != '']"/>
    </topics>
  </xsl:template>
  <xsl:template match="section">
    <xsl:variable name="number">
      <xsl:choose>
        <xsl:when test="@key = 'summary'">100</xsl:when>
        <xsl:when test="@key = 'objectives'">110</xsl:when>
        <xsl:when test="@key = 'mission'">120</xsl:when>
        <xsl:when test="@key = 'keys'">130</xsl:when>
        <xsl:when test="@key = 'company'">200</xsl:when>
        <xsl:when test="@key = 'products'">300</xsl:when>
        <xsl:when test="@key = 'market'">400</xsl:when>
        <xsl:when test="@key = 'strategy'">500</xsl:when>
        <xsl:when test="@key = 'management'">600</xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="$number != ''">
      <topic id="{concat('10000000000000000000000000000', $number)}">
        <xsl:for-each select="p[normalize-space(.) != '']">
          <p><xsl:value-of select="normalize-space(.)"/></p>
        </xsl:for-each>
      </topic>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
