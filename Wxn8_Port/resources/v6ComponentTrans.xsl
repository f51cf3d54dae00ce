<?xml version="1.0" encoding="UTF-8"?>
<!--
  Plan components of version 6 into the version-7 form.
  Version 6 wrote <items editionid="..."> with one <item id="..." [nodetype="..."]> per plan item, holding the
  item's own element and its task status. Version 7 writes <importitems Version="7"> with one <importitem> per
  item, its flags as True/False and the edition ids as element text.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" indent="no"/>

  <xsl:template match="/items">
    <importitems EditionID="{@editionid}" Version="7">
      <xsl:apply-templates select="item"/>
      <editions>
        <xsl:for-each select="editions/edition">
          <edition><xsl:value-of select="normalize-space(.)"/></edition>
        </xsl:for-each>
      </editions>
    </importitems>
  </xsl:template>

  <xsl:template match="item">
    <xsl:variable name="element" select="*[local-name() != 'taskstatus'][1]"/>
    <importitem sourceid="{@id}" targetid="{@id}" addasnew="False" allowmap="False" allowadd="True" import="True">
      <xsl:attribute name="nodetype">
        <xsl:choose>
          <xsl:when test="@nodetype"><xsl:value-of select="@nodetype"/></xsl:when>
          <xsl:when test="local-name($element) = 'topicitem' or local-name($element) = 'planitem'">12</xsl:when>
          <xsl:when test="local-name($element) = 'tableitem'">13</xsl:when>
          <xsl:when test="local-name($element) = 'chartitem'">10</xsl:when>
          <xsl:when test="local-name($element) = 'treechartitem'">15</xsl:when>
          <xsl:when test="local-name($element) = 'planstringitem'">9</xsl:when>
          <xsl:otherwise>20</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:copy-of select="$element"/>
    </importitem>
  </xsl:template>
</xsl:stylesheet>
