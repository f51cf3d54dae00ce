<?xml version="1.0" encoding="UTF-8"?>
<!-- Rows of products as a new topic "Product List": a short lead and a table of name, description and price. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/">
    <xsl:variable name="id" select="'F0000000000000000000000000000300'"/>
    <importitems EditionID="SBP8" Version="8">
      <xsl:if test="rows/row">
        <importitem sourceid="{$id}" addasnew="-1" allowmap="0" allowadd="-1" import="-1" nodetype="12">
          <planitem id="{$id}">
            <title>Product List</title>
            <text>
              <xsl:text>&lt;P&gt;What we sell, with today's prices. Describe each product in your own words in the topics about your products and services.&lt;/P&gt;</xsl:text>
              <xsl:text>&lt;TABLE border="1" cellpadding="4"&gt;&lt;TR&gt;&lt;TH&gt;Product&lt;/TH&gt;&lt;TH&gt;Description&lt;/TH&gt;&lt;TH&gt;Price&lt;/TH&gt;&lt;/TR&gt;</xsl:text>
              <xsl:for-each select="rows/row">
                <xsl:text>&lt;TR&gt;&lt;TD&gt;</xsl:text>
                <xsl:call-template name="escaped"><xsl:with-param name="text" select="@name"/></xsl:call-template>
                <xsl:text>&lt;/TD&gt;&lt;TD&gt;</xsl:text>
                <xsl:call-template name="escaped"><xsl:with-param name="text" select="@description"/></xsl:call-template>
                <xsl:text>&lt;/TD&gt;&lt;TD align="right"&gt;</xsl:text>
                <xsl:call-template name="escaped"><xsl:with-param name="text" select="@price"/></xsl:call-template>
                <xsl:text>&lt;/TD&gt;&lt;/TR&gt;</xsl:text>
              </xsl:for-each>
              <xsl:text>&lt;/TABLE&gt;</xsl:text>
            </text>
          </planitem>
        </importitem>
      </xsl:if>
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
