<?xml version="1.0" encoding="UTF-8"?>
<!-- Brings a plan of release 8.00.000 to 8.00.001. The workspace page's answers become the ones Plan Setup, the
     outline and the tables read, each when Plan Setup's own was never given: the start-up answer (IsStartup) becomes
     Startup; what the business sells (SellsProducts, SellsServices) becomes ProductsServices (0 products, 1 services,
     2 both), sales on credit (SellsOnCredit) becomes Receivables and stock (HasInventory) becomes Inventory when the
     page's answer was marked given or Plan Setup's answer is missing. The page's start-up answer shared its default
     with Plan Setup's; its other answers did not, and the tables went by Plan Setup's, so an unmarked one beside
     Plan Setup's leaves Plan Setup's as it stands.
     Company History takes its place after the Start-up Summary in the full outline, with Past Performance under it;
     the Start-up table and Past Performance also stand under the Company chapter of the brief outline. Entries
     already there keep their places, and everything else is copied as it stands; the items themselves come from the
     seed plan the result is read into. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:output method="xml" encoding="UTF-8" indent="no"/>

	<xsl:variable name="company">10000000000000000000000000000200</xsl:variable>
	<xsl:variable name="startupSummary">10000000000000000000000000000220</xsl:variable>
	<xsl:variable name="history">10000000000000000000000000000240</xsl:variable>
	<xsl:variable name="pastPerformance">20000000000000000000000000000800</xsl:variable>
	<xsl:variable name="startupTable">20000000000000000000000000000100</xsl:variable>

	<xsl:variable name="settings" select="/plandata/plansettings"/>

	<!-- Each answer of the workspace page, and whether Plan Setup's own answer to the same question was given. -->
	<xsl:variable name="startupAnswer" select="$settings/setting[@id='IsStartup']"/>
	<xsl:variable name="takeStartup" select="boolean($startupAnswer) and
		not($settings/setting[@id='Startup_IsModified']/value = 'True' or $settings/setting[@id='Startup_IsModified']/value = '-1')"/>
	<xsl:variable name="creditAnswer" select="$settings/setting[@id='SellsOnCredit']"/>
	<xsl:variable name="takeCredit" select="boolean($creditAnswer) and
		not($settings/setting[@id='Receivables_IsModified']/value = 'True' or $settings/setting[@id='Receivables_IsModified']/value = '-1') and
		($settings/setting[@id='SellsOnCredit_IsModified']/value = 'True' or $settings/setting[@id='SellsOnCredit_IsModified']/value = '-1' or
		 not($settings/setting[@id='Receivables']))"/>
	<xsl:variable name="stockAnswer" select="$settings/setting[@id='HasInventory']"/>
	<xsl:variable name="takeStock" select="boolean($stockAnswer) and
		not($settings/setting[@id='Inventory_IsModified']/value = 'True' or $settings/setting[@id='Inventory_IsModified']/value = '-1') and
		($settings/setting[@id='HasInventory_IsModified']/value = 'True' or $settings/setting[@id='HasInventory_IsModified']/value = '-1' or
		 not($settings/setting[@id='Inventory']))"/>
	<xsl:variable name="products" select="$settings/setting[@id='SellsProducts']/value = 'True' or $settings/setting[@id='SellsProducts']/value = '-1'"/>
	<xsl:variable name="services" select="$settings/setting[@id='SellsServices']/value = 'True' or $settings/setting[@id='SellsServices']/value = '-1'"/>
	<xsl:variable name="takeSales" select="($products or $services) and
		not($settings/setting[@id='ProductsServices_IsModified']/value = 'True' or $settings/setting[@id='ProductsServices_IsModified']/value = '-1') and
		($settings/setting[@id='SellsProducts_IsModified' or @id='SellsServices_IsModified'][value = 'True' or value = '-1'] or
		 not($settings/setting[@id='ProductsServices']))"/>

	<xsl:template match="@*|node()">
		<xsl:copy>
			<xsl:apply-templates select="@*|node()"/>
		</xsl:copy>
	</xsl:template>

	<xsl:template match="/plandata/othersettings/planinfo/setting[@id='Version']/value">
		<value>8.00.001</value>
	</xsl:template>

	<!-- The workspace page's answers, each read once under the name Plan Setup gives it. -->
	<xsl:template match="/plandata/plansettings/setting[@id='IsStartup']">
		<xsl:if test="$takeStartup">
			<xsl:call-template name="answer">
				<xsl:with-param name="id">Startup</xsl:with-param>
				<xsl:with-param name="from" select="."/>
			</xsl:call-template>
		</xsl:if>
	</xsl:template>
	<xsl:template match="/plandata/plansettings/setting[@id='SellsOnCredit']">
		<xsl:if test="$takeCredit">
			<xsl:call-template name="answer">
				<xsl:with-param name="id">Receivables</xsl:with-param>
				<xsl:with-param name="from" select="."/>
			</xsl:call-template>
		</xsl:if>
	</xsl:template>
	<xsl:template match="/plandata/plansettings/setting[@id='HasInventory']">
		<xsl:if test="$takeStock">
			<xsl:call-template name="answer">
				<xsl:with-param name="id">Inventory</xsl:with-param>
				<xsl:with-param name="from" select="."/>
			</xsl:call-template>
		</xsl:if>
	</xsl:template>
	<!-- The two answers on what the business sells become one, where the first of them stood. -->
	<xsl:template match="/plandata/plansettings/setting[@id='SellsProducts' or @id='SellsServices']">
		<xsl:if test="$takeSales and not(preceding-sibling::setting[@id='SellsProducts' or @id='SellsServices'])">
			<xsl:call-template name="answer">
				<xsl:with-param name="id">ProductsServices</xsl:with-param>
				<xsl:with-param name="from" select="$settings/setting[@id='SellsProducts' or @id='SellsServices']"/>
				<xsl:with-param name="type">3</xsl:with-param>
				<xsl:with-param name="value">
					<xsl:choose>
						<xsl:when test="$products and $services">2</xsl:when>
						<xsl:when test="$services">1</xsl:when>
						<xsl:otherwise>0</xsl:otherwise>
					</xsl:choose>
				</xsl:with-param>
			</xsl:call-template>
		</xsl:if>
	</xsl:template>
	<xsl:template match="/plandata/plansettings/setting[@id='IsStartup_IsReady' or @id='IsStartup_IsModified' or
		@id='SellsOnCredit_IsReady' or @id='SellsOnCredit_IsModified' or @id='HasInventory_IsReady' or
		@id='HasInventory_IsModified' or @id='SellsProducts_IsReady' or @id='SellsProducts_IsModified' or
		@id='SellsServices_IsReady' or @id='SellsServices_IsModified']"/>

	<!-- Plan Setup's own answer gives way to the page's, which then marks it answered when the page's was. -->
	<xsl:template match="/plandata/plansettings/setting[@id='Startup' or @id='Receivables' or @id='Inventory' or @id='ProductsServices']">
		<xsl:if test="not(($takeStartup and @id='Startup') or ($takeCredit and @id='Receivables') or
			($takeStock and @id='Inventory') or ($takeSales and @id='ProductsServices'))">
			<xsl:copy-of select="."/>
		</xsl:if>
	</xsl:template>
	<xsl:template match="/plandata/plansettings/setting[@id='Startup_IsModified']/value">
		<xsl:call-template name="modified">
			<xsl:with-param name="take" select="$takeStartup"/>
			<xsl:with-param name="from" select="$startupAnswer"/>
		</xsl:call-template>
	</xsl:template>
	<xsl:template match="/plandata/plansettings/setting[@id='Receivables_IsModified']/value">
		<xsl:call-template name="modified">
			<xsl:with-param name="take" select="$takeCredit"/>
			<xsl:with-param name="from" select="$creditAnswer"/>
		</xsl:call-template>
	</xsl:template>
	<xsl:template match="/plandata/plansettings/setting[@id='Inventory_IsModified']/value">
		<xsl:call-template name="modified">
			<xsl:with-param name="take" select="$takeStock"/>
			<xsl:with-param name="from" select="$stockAnswer"/>
		</xsl:call-template>
	</xsl:template>
	<xsl:template match="/plandata/plansettings/setting[@id='ProductsServices_IsModified']/value">
		<xsl:call-template name="modified">
			<xsl:with-param name="take" select="$takeSales"/>
			<xsl:with-param name="from" select="$settings/setting[@id='SellsProducts' or @id='SellsServices']"/>
		</xsl:call-template>
	</xsl:template>

	<!-- Whether any of the page's answers in `from` was marked modified. -->
	<xsl:template name="pageModified">
		<xsl:param name="from"/>
		<xsl:value-of select="boolean($settings/setting[value = 'True' or value = '-1'][$from/@id = substring-before(@id, '_IsModified')])"/>
	</xsl:template>

	<!-- Plan Setup's answer `id` made from the page's (`from`): its value, or `type` and `value` given, and the two
	     marks the plan lacks, ready and as modified as the page's answer was. -->
	<xsl:template name="answer">
		<xsl:param name="id"/>
		<xsl:param name="from"/>
		<xsl:param name="type" select="$from/type"/>
		<xsl:param name="value" select="$from/value"/>
		<xsl:variable name="modified">
			<xsl:call-template name="pageModified"><xsl:with-param name="from" select="$from"/></xsl:call-template>
		</xsl:variable>
		<setting id="{$id}"><type><xsl:value-of select="$type"/></type><value><xsl:value-of select="$value"/></value></setting>
		<xsl:if test="not($settings/setting[@id=concat($id, '_IsReady')])">
			<setting id="{$id}_IsReady"><type>11</type><value>True</value></setting>
		</xsl:if>
		<xsl:if test="not($settings/setting[@id=concat($id, '_IsModified')])">
			<setting id="{$id}_IsModified"><type>11</type><value>
				<xsl:choose><xsl:when test="$modified = 'true'">True</xsl:when><xsl:otherwise>False</xsl:otherwise></xsl:choose>
			</value></setting>
		</xsl:if>
	</xsl:template>

	<!-- The value of Plan Setup's modified mark: True when the page's answer is taken and was modified. -->
	<xsl:template name="modified">
		<xsl:param name="take"/>
		<xsl:param name="from"/>
		<xsl:variable name="pageModified">
			<xsl:call-template name="pageModified"><xsl:with-param name="from" select="$from"/></xsl:call-template>
		</xsl:variable>
		<xsl:choose>
			<xsl:when test="$take and $pageModified = 'true'"><value>True</value></xsl:when>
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
