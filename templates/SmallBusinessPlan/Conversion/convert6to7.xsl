<?xml version="1.0" encoding="UTF-8"?>
<!-- Brings a version-6 plan to the version-7 form: the plan names its template, and the company setting has its
     version-7 name. Everything else is copied as it stands. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:output method="xml" encoding="UTF-8" indent="no"/>

	<xsl:template match="@*|node()">
		<xsl:copy>
			<xsl:apply-templates select="@*|node()"/>
		</xsl:copy>
	</xsl:template>

	<xsl:template match="/plandata/@ver">
		<xsl:attribute name="ver">7.00.00</xsl:attribute>
	</xsl:template>

	<xsl:template match="/plandata/plansettings/setting[@id='Company']/@id">
		<xsl:attribute name="id">CompanyName</xsl:attribute>
	</xsl:template>

	<xsl:template match="/plandata/othersettings/planinfo">
		<xsl:copy>
			<xsl:apply-templates select="@*|node()"/>
			<xsl:if test="not(setting[@id='TemplateID'])">
				<setting id="TemplateID"><type>8</type><value><xsl:value-of select="setting[@id='EditionID']/value"/></value></setting>
			</xsl:if>
		</xsl:copy>
	</xsl:template>
</xsl:stylesheet>
