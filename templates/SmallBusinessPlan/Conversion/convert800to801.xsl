<?xml version="1.0" encoding="UTF-8"?>
<!-- Brings a plan of release 8.00.000 to 8.00.001. The start-up answer of the workspace page (IsStartup) becomes the
     one Plan Setup and the outline read (Startup) when Plan Setup's was never given. Company History takes its place
     after the Start-up Summary in the full outline, with Past Performance under it; the Start-up table and Past
     Performance also stand under the Company chapter of the brief outline. Entries already there keep their places, and everything else is copied
     as it stands; the items themselves come from the seed plan the result is read into. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:output method="xml" encoding="UTF-8" indent="no"/>

	<xsl:variable name="company">10000000000000000000000000000200</xsl:variable>
	<xsl:variable name="startupSummary">10000000000000000000000000000220</xsl:variable>
	<xsl:variable name="history">10000000000000000000000000000240</xsl:variable>
	<xsl:variable name="pastPerformance">20000000000000000000000000000800</xsl:variable>
	<xsl:variable name="startupTable">20000000000000000000000000000100</xsl:variable>

	<xsl:variable name="settings" select="/plandata/plansettings"/>
	<xsl:variable name="pageAnswer" select="$settings/setting[@id='IsStartup']"/>
	<xsl:variable name="setupAnswered"
		select="$settings/setting[@id='Startup_IsModified']/value = 'True' or $settings/setting[@id='Startup_IsModified']/value = '-1'"/>
	<xsl:variable name="takePageAnswer" select="boolean($pageAnswer) and not($setupAnswered)"/>
	<xsl:variable name="pageModified"
		select="$settings/setting[@id='IsStartup_IsModified']/value = 'True' or $settings/setting[@id='IsStartup_IsModified']/value = '-1'"/>

	<xsl:template match="@*|node()">
		<xsl:copy>
			<xsl:apply-templates select="@*|node()"/>
		</xsl:copy>
	</xsl:template>

	<xsl:template match="/plandata/othersettings/planinfo/setting[@id='Version']/value">
		<value>8.00.001</value>
	</xsl:template>

	<!-- The workspace page's answer, read once. -->
	<xsl:template match="/plandata/plansettings/setting[@id='IsStartup']">
		<xsl:if test="$takePageAnswer">
			<setting id="Startup"><xsl:copy-of select="type"/><xsl:copy-of select="value"/></setting>
			<xsl:if test="not($settings/setting[@id='Startup_IsReady'])">
				<setting id="Startup_IsReady"><type>11</type><value>True</value></setting>
			</xsl:if>
			<xsl:if test="not($settings/setting[@id='Startup_IsModified'])">
				<setting id="Startup_IsModified"><type>11</type><value>
					<xsl:choose><xsl:when test="$pageModified">True</xsl:when><xsl:otherwise>False</xsl:otherwise></xsl:choose>
				</value></setting>
			</xsl:if>
		</xsl:if>
	</xsl:template>
	<xsl:template match="/plandata/plansettings/setting[@id='IsStartup_IsReady' or @id='IsStartup_IsModified']"/>
	<xsl:template match="/plandata/plansettings/setting[@id='Startup']">
		<xsl:if test="not($takePageAnswer)">
			<xsl:copy-of select="."/>
		</xsl:if>
	</xsl:template>
	<xsl:template match="/plandata/plansettings/setting[@id='Startup_IsModified']/value">
		<xsl:choose>
			<xsl:when test="$takePageAnswer and $pageModified"><value>True</value></xsl:when>
			<xsl:otherwise><xsl:copy-of select="."/></xsl:otherwise>
		</xsl:choose>
	</xsl:template>

	<!-- The full outline: Company History right after the Start-up Summary, its later siblings one place down. -->
	<xsl:template match="relationships[@id='main']">
		<xsl:variable name="anchor" select="parentchild[@id=$startupSummary]"/>
		<xsl:variable name="addHistory" select="not(parentchild[@id=$history]) and boolean($anchor)"/>
		<xsl:copy>
			<xsl:apply-templates select="@*"/>
			<xsl:for-each select="node()">
				<xsl:choose>
					<xsl:when test="$addHistory and self::parentchild and @parentid = $anchor/@parentid and number(@order) &gt; number($anchor/@order)">
						<xsl:copy>
							<xsl:apply-templates select="@*"/>
							<xsl:attribute name="order"><xsl:value-of select="number(@order) + 1"/></xsl:attribute>
						</xsl:copy>
					</xsl:when>
					<xsl:otherwise>
						<xsl:apply-templates select="."/>
					</xsl:otherwise>
				</xsl:choose>
				<xsl:if test="$addHistory and self::parentchild and @id = $startupSummary">
					<parentchild id="{$history}" type="topic" parentid="{@parentid}" order="{number(@order) + 1}"/>
				</xsl:if>
			</xsl:for-each>
			<xsl:if test="not(parentchild[@id=$pastPerformance]) and (parentchild[@id=$history] or $addHistory)">
				<xsl:call-template name="lastChild">
					<xsl:with-param name="id" select="$pastPerformance"/>
					<xsl:with-param name="parent" select="$history"/>
				</xsl:call-template>
			</xsl:if>
		</xsl:copy>
	</xsl:template>

	<!-- The brief outline: the Start-up table, then Past Performance, after whatever the Company chapter holds. -->
	<xsl:template match="relationships[@id='brief']">
		<xsl:variable name="addStartup" select="not(parentchild[@id=$startupTable]) and boolean(parentchild[@id=$company])"/>
		<xsl:copy>
			<xsl:apply-templates select="@*|node()"/>
			<xsl:if test="$addStartup">
				<xsl:call-template name="lastChild">
					<xsl:with-param name="id" select="$startupTable"/>
					<xsl:with-param name="parent" select="$company"/>
				</xsl:call-template>
			</xsl:if>
			<xsl:if test="not(parentchild[@id=$pastPerformance]) and parentchild[@id=$company]">
				<xsl:call-template name="lastChild">
					<xsl:with-param name="id" select="$pastPerformance"/>
					<xsl:with-param name="parent" select="$company"/>
					<xsl:with-param name="after" select="number($addStartup)"/>
				</xsl:call-template>
			</xsl:if>
		</xsl:copy>
	</xsl:template>

	<!-- A table entry placed after the parent's children in this group. -->
	<xsl:template name="lastChild">
		<xsl:param name="id"/>
		<xsl:param name="parent"/>
		<!-- entries added before this one, under the same parent -->
		<xsl:param name="after" select="0"/>
		<xsl:variable name="last">
			<xsl:for-each select="parentchild[@parentid = $parent]">
				<xsl:sort select="@order" data-type="number" order="descending"/>
				<xsl:if test="position() = 1"><xsl:value-of select="@order"/></xsl:if>
			</xsl:for-each>
		</xsl:variable>
		<parentchild id="{$id}" type="table" parentid="{$parent}">
			<xsl:attribute name="order">
				<xsl:choose>
					<xsl:when test="string($last) = ''"><xsl:value-of select="1 + $after"/></xsl:when>
					<xsl:otherwise><xsl:value-of select="number($last) + 1 + $after"/></xsl:otherwise>
				</xsl:choose>
			</xsl:attribute>
		</parentchild>
	</xsl:template>
</xsl:stylesheet>
