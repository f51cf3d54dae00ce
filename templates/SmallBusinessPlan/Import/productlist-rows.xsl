<?xml version="1.0" encoding="UTF-8"?>
<!-- A product list as rows: each product with a name, its description and price (as child elements or
     attributes), sorted by name; products without a name are left out. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/">
    <rows>
      <xsl:for-each select="productlist/product[normalize-space(name | @name) != '']">
        <xsl:sort select="normalize-space(name | @name)"/>
        <row name="{normalize-space(name | @name)}"
             description="{normalize-space(description | @description)}"
             price="{normalize-space(price | @price)}"/>
      </xsl:for-each>
    </rows>
  </xsl:template>
</xsl:stylesheet>
