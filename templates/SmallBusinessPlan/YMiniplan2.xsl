<?xml version="1.0" encoding="UTF-8"?>
<!-- Topics of the outline as plan components that replace those topics' text, each asked about first. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/">
    <importitems EditionID="SBP8" Version="8">
      <xsl:for-each select="topics/topic">
        <importitem sourceid="{@id}" targetid="{@id}" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12">
          <planitem id="{@id}">
            <text>
              <xsl:for-each select="p">
                <xsl:text>&lt;P&gt;</xsl:text>
                <xsl:call-template name="escaped"><xsl:with-param name="text" select="."/></xsl:call-template>
                <xsl:text>&lt;/P&gt;</xsl:text>
              </xsl:for-each>
            </text>
          </planitem>
        </importitem>
      </xsl:for-each>
      <editions><edition id="SBP"/></editions>
    </importitems>
  </xsl:template>
  <!-- The text as it reads inside HTML: the markup characters written as entities. -->
  <xsl:template name="escaped">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '&amp;')">
        <xsl:call-template name="escaped"><xsl:with-param name="text" select="substring-before($text, '&amp;')"/></xsl:call-template>
        <xsl:text>&amp;amp;</xsl:text>
        <xsl:call-template name="escaped"><xsl:with-param name="text" select="substring-after($text, '&amp;')"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="contains($text, '&lt;')">
        <xsl:call-template name="escaped"><xsl:with-param name="text" select="substring-before($text, '&lt;')"/></xsl:call-template>
        <xsl:text>&amp;lt;</xsl:text>
        <xsl:call-template name="escaped"><xsl:with-param name="text" select="substring-after($text, '&lt;')"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="contains($text, '&gt;')">
        <xsl:call-template name="escaped"><xsl:with-param name="text" select="substring-before($text, '&gt;')"/></xsl:call-template>
        <xsl:text>&amp;gt;</xsl:text>
        <xsl:call-template name="escaped"><xsl:with-param name="text" select="substring-after($text, '&gt;')"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
