/*
 * Turns a chart id into a drawn chart, with its title box, view tabs and previous and next buttons
 * set to match. Definitions come from the master's builder into m_definitions;
 * BuildDefinitionTitles makes the title list from them and LoadTitles puts it in the title box.
 * Display looks ids up in both, so they have to be filled first. Tabs, title box and stepping draw
 * nothing themselves: they emit SelectedItemChange with the chosen id. m_isDisplaying blocks
 * nested drawing, and m_isUpdatingTabs keeps tab changes made by the code from counting as clicks.
 */
#include "WXN8_Workbook/chart/Chart.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/ChartDefinitions.h"
#include "WXN8_Workbook/definitions/ChartDefItem.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/chart/ChartControl.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QTabBar>

namespace WXN8_Workbook {

using platform::commandbar::Item;
using platform::commandbar::ItemKind;

namespace {

// Runs one step and turns a std::exception into false, so that a failing step does not stop the
// ones after it. What the step did before it threw stays done.
template <class F> bool chartDisplayStep(F&& f)
{
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Replaces the second character, which tells the views of one chart apart: "A10" with the digit 0
// becomes "A00". A key shorter than two characters comes back unchanged.
QString withViewDigit(QString key, QChar digit)
{
    if (key.size() >= 2)
        key[1] = digit;
    return key;
}

} // namespace

Item* Chart::titleBox() const
{
    return m_upper->find(QStringLiteral("Title"));
}

// Checks that the id is there before asking for it, so an empty or unknown id, or a list not read
// yet, gives null instead of an exception.
std::shared_ptr<ChartDefItem> Chart::definition(const QString& id) const
{
    if (!m_definitions || id.isEmpty() || !m_definitions->contains(id))
        return nullptr;
    return m_definitions->item(id);
}

QString Chart::titleOf(const QString& id) const
{
    if (!m_titles || id.isEmpty() || !m_titles->contains(id))
        return QString();
    return com::CStr(m_titles->item(id).value(1));
}

// The definitions are read through the builder, so the master is switched to builder mode for the
// read and switched back afterwards if it was not in it. If no definitions can be had, the list
// read earlier stays in use.
void Chart::LoadDefinitions()
{
    if (!m_master)
        return;
    const bool usedBuilder = m_master->UseBuilder();
    if (!usedBuilder)
        m_master->setUseBuilder(true);
    Builder* builder = m_master->builder();
    std::shared_ptr<ChartDefinitions> charts;
    chartDisplayStep([&] { charts = builder ? builder->chartDefinitions() : nullptr; });
    if (charts) {
        const bool formulas = charts->UseLoadFormulas();
        // Loading formulas is turned off while the items are fetched; the setting found is kept in
        // formulas to be put back below.
        charts->setUseLoadFormulas(false);
        auto definitions = std::make_shared<com::KeyedCollection<std::shared_ptr<ChartDefItem>>>();
        const int count = charts->Count();
        for (int i = 1; i <= count; ++i) {
            chartDisplayStep([&] {
                // The index counts from 1. An item that fails to load is skipped alone, and of two
                // items with the same ID the first is kept.
                const auto item = charts->ItemByIndex(i);
                if (item && !definitions->contains(item->ID()))
                    definitions->add(item, item->ID());
            });
        }
        m_definitions = definitions;
        m_definitionsRead = true;
        if (!usedBuilder)
            m_master->setUseBuilder(false);
        // Leaving builder mode can take the builder away, so the setting is put back only while
        // the master still has one.
        if (m_master->builder())
            charts->setUseLoadFormulas(formulas);
        return;
    }
    if (!usedBuilder)
        m_master->setUseBuilder(false);
}

// The titles are built from m_definitions, so the definitions have to be read first.
void Chart::RefreshChartTitles()
{
    LoadDefinitions();
    LoadTitles(BuildDefinitionTitles());
}

// The third value, false, is the flag that LoadTitles reads to tell titles added by the user from
// those of the definitions. Without definitions the list is empty, not null.
ChartTitleListPtr Chart::BuildDefinitionTitles() const
{
    auto titles = std::make_shared<ChartTitleList>();
    if (!m_definitions)
        return titles;
    for (const auto& item : *m_definitions)
        chartDisplayStep([&] { titles->add(QVariantList{item->ID(), item->Title(), false, QString()}, item->ID()); });
    return titles;
}

// Replaces one definition and its title with freshly read ones, and draws the chart again if it is
// the one shown. The redraw also happens when reading fails; Display then uses the definition
// still in the list.
void Chart::RefreshChartDefinition(const QString& chartID)
{
    bool redraw = false;
    if (m_current && m_current->ID() == chartID) {
        redraw = true;
        m_current.reset();
    }
    chartDisplayStep([&] {
        Builder* builder = m_master ? m_master->builder() : nullptr;
        const auto charts = builder ? builder->chartDefinitions() : nullptr;
        if (!charts)
            return;
        const bool formulas = charts->UseLoadFormulas();
        charts->setUseLoadFormulas(false);
        const auto item = charts->Item(chartID);
        charts->setUseLoadFormulas(formulas);
        if (!item)
            return;
        if (!m_definitions)
            m_definitions = std::make_shared<com::KeyedCollection<std::shared_ptr<ChartDefItem>>>();
        if (m_definitions->contains(chartID))
            m_definitions->item(chartID) = item;
        else
            m_definitions->add(item, chartID);
        if (m_titles) {
            // The new entry has only two values. LoadTitles treats an entry without the flag as
            // one to offer, whatever its definition says.
            if (m_titles->contains(chartID))
                m_titles->item(chartID) = QVariantList{chartID, item->Title()};
            else
                m_titles->add(QVariantList{chartID, item->Title()}, chartID);
        }
    });
    if (redraw)
        Display(chartID);
}

// Keeps the shared list itself and refills the title box from it; a null list leaves the box
// empty.
void Chart::LoadTitles(const ChartTitleListPtr& titles)
{
    m_titles = titles;
    Item* box = titleBox();
    if (!box)
        return;
    box->subItems().clear();
    if (!titles)
        return;
    for (const QVariantList& entry : *titles) {
        chartDisplayStep([&] {
            const QString id = com::CStr(entry.value(0));
            // In builder mode each title is offered. Otherwise a definition's title is offered
            // only if the chart has no views or is the first of them: with PAVObject set,
            // PAVNumber 1 is listed and PAVNumber 2 is reached through the tabs.
            bool offered = m_useBuilder;
            if (!offered) {
                bool added = false;
                if (entry.size() <= 2 || !chartDisplayStep([&] { added = com::CBool(entry.value(2)); })) {
                    offered = true; // no readable flag: offered
                } else if (added) {
                    offered = true;
                } else {
                    const auto found = definition(id);
                    offered = found && (!found->PAVObject || found->PAVNumber == 1);
                }
            }
            if (offered)
                box->subItems().add(id, com::CStr(entry.value(1)), ItemKind::ListEntry);
        });
    }
    // A new title of the chart shown is drawn over it as well, and its own format is saved again with it.
    if (m_current && !m_isDisplaying && titles->contains(m_current->ID())) {
        const QString title = titleOf(m_current->ID());
        if (title != m_currentTitle) {
            m_currentTitle = title;
            chartDisplayStep([&] { box->setValue(title); });
            chartDisplayStep([&] {
                m_chart->SetTitleText(title);
                // Read back from the control, so that the text kept is the one the control reports
                // and not the one passed in.
                m_shownTitleText = m_chart->GetTitleText();
            });
            m_dirty = true;
        }
    }
}

// An empty id only drops the current definition; the drawing in the control stays as it is.
void Chart::setCurrentID(const QVariant& id)
{
    const QString key = com::isEmpty(id) ? QString() : com::CStr(id);
    if (key.isEmpty())
        m_current.reset();
    else
        Display(key);
}

QVariant Chart::CurrentID() const
{
    return m_current ? QVariant(m_current->ID()) : QVariant(QString());
}

void Chart::Display(const QVariant& keyValue)
{
    // The signals below run host code that may call Display again; such a nested call is ignored.
    if (m_isDisplaying)
        return;
    m_isDisplaying = true;
    m_isEditingTitle = false;
    chartDisplayStep([&] { m_chart->SetChartEnabled(false); });
    const QString key = com::isEmpty(keyValue) ? QString() : com::CStr(keyValue);

    // 2-4. What the host keeps for the item.
    bool customFormat = false;
    emit CheckForCustomFormat(customFormat, QVariant(QString()));
    setUseDefaultFormat(!customFormat);
    if (m_titles && m_titles->contains(key))
        m_currentTitle = titleOf(key);
    bool userDefined = false;
    bool initData = false;
    // The host is asked about user-defined data only when a custom format is in use, so in default
    // format the chart is drawn from a definition.
    if (customFormat)
        emit CheckForUserDefined(QVariant(QString()), userDefined, initData);
    // 5-6. The definition to draw.
    const QString lookupID = userDefined ? key : withViewDigit(key, u'0');
    if (userDefined) {
        // A user-defined chart has no stored definition. This bare item carries its id and title,
        // so that code relying on m_current works for it too.
        auto made = std::make_shared<ChartDefItem>();
        made->setID(key);
        made->setTitle(m_currentTitle);
        m_current = made;
        if (initData)
            ApplyStockChartFormat();
    } else {
        const auto found = definition(key);
        if (!found) {
            // This early return has to undo the start of the method: with the flag left set, later
            // calls would return at once, and the control would stay disabled.
            m_isDisplaying = false;
            chartDisplayStep([&] { m_chart->SetChartEnabled(true); });
            return;
        }
        m_current = found;
    }
    // 7-8. Title box, previous and next, view tabs.
    chartDisplayStep([&] {
        Item* box = titleBox();
        box->setValue(m_currentTitle);
        // The box lists the base view, so the entry is sought with the view digit 0: for "A10" it
        // is "A00", while the definition drawn is still that of "A10". An id not listed leaves the
        // two buttons as they were.
        if (Item* entry = box->subItems().find(lookupID))
            UpdatePreviousNext(entry->caption());
    });
    chartDisplayStep([&] { SetViewTabs(key, m_current->PAVObject, m_current->PAVNumber); });
    // 9. The format: the definition's, or the host's custom file.
    bool render = true;
    if (m_useDefaultFormat) {
        ChartRendering::AdjustTypeFor3D(*m_current, m_useChart3D);
    } else {
        // The host gets the chance to place the file before it is read; for the key "A00" that is
        // "A00.s" in the temporary folder. If it cannot be read, render stays true and the
        // definition's format is drawn instead.
        emit LoadCustomChart(QVariant(key), TempPath());
        if (ReadCustomFormat(TempPath() + key + QStringLiteral(".s"), *m_chart))
            render = false;
        chartDisplayStep([&] { m_shownTitleText = m_chart->GetTitleText(); });
    }
    // 10-13. Draw, fill, end the build and draw the format again over the data.
    chartDisplayStep([&] { DrawChart(render, userDefined); });
    chartDisplayStep([&] { FillChart(initData, userDefined); });
    chartDisplayStep([&] { m_chart->SetBuildMode(0); });
    chartDisplayStep([&] { m_chart->SetRepaint(true); });
    chartDisplayStep([&] { m_chart->SetChartEnabled(true); });
    chartDisplayStep([&] { DrawChart(render, userDefined); });
    chartDisplayStep([&] { m_chart->SetBuildMode(0); });
    // A format drawn from the definition has its final title only after the second drawing; for a
    // format file the title was taken right after reading.
    if (render)
        chartDisplayStep([&] { m_shownTitleText = m_chart->GetTitleText(); });
    m_isDisplaying = false;
    m_isEditingTitle = false;
    // Cleared last, so that a change flagged while drawing does not count as an edit by the user.
    m_dirty = false;
}

// Applies the definition only when no format file was read and the data is not user-defined;
// otherwise the format already in the control is left alone and the user may change it.
void Chart::DrawChart(bool render, bool userDefined)
{
    if (render && !userDefined && m_current) {
        ChartRendering::ApplyChartDefinition(*m_current, *m_chart, true, renderContext());
        chartDisplayStep([&] { m_chart->SetAllowUserChanges(!m_useDefaultFormat); });
        chartDisplayStep([&] { m_chart->SetAllowUserSelection(!m_useDefaultFormat); });
        ChartRendering::ApplySeriesFormats(*m_current, *m_chart);
    } else {
        chartDisplayStep([&] { m_chart->SetAllowUserChanges(true); });
        chartDisplayStep([&] { m_chart->SetAllowUserSelection(true); });
    }
    chartDisplayStep([&] { m_chart->SetDataEditFlag(1, userDefined); });
    setItemState(QStringLiteral("Default"), [&](Item& item) { item.setEnabled(!userDefined); });
    setItemState(QStringLiteral("EditData"), [&](Item& item) { item.setEnabled(userDefined); });
}

// Data of a user-defined chart is requested from the host only when initData is set; otherwise
// what the control holds is kept.
void Chart::FillChart(bool initData, bool userDefined)
{
    if (!m_current)
        return;
    if (!userDefined) {
        ChartRendering::FillChartData(*m_current, *m_chart, renderContext());
    } else if (initData) {
        QVariant values;
        emit GetInitData(QVariant(m_current->ID()), values);
        chartDisplayStep([&] { ChartRendering::FillTableData(nullptr, *m_chart, values, renderContext()); });
    }
}

// Builder mode lists the titles of all definitions and needs no view tabs. Otherwise only the tab
// for planned figures is shown here, and SetViewTabs adds the others for each chart.
void Chart::RebuildTabs()
{
    if (m_useBuilder) {
        LoadTitles(BuildDefinitionTitles());
        setShowTabs(false);
        m_lower->setVisible(false);
        layOut();
        return;
    }
    setShowTabs(true);
    // Set around the changes because setCurrentIndex would otherwise reach tabClicked like a click
    // by the user.
    m_isUpdatingTabs = true;
    m_tabs->setEnabled(false);
    for (int i = 0; i < m_tabs->count(); ++i) {
        m_tabs->setTabVisible(i, false);
        m_tabs->setTabEnabled(i, true);
    }
    const bool yearBase = m_viewMode == tcvDefault || (m_viewMode & tcvYear2);
    m_tabs->setTabVisible(yearBase ? tc1stYearplanned : tcPlanned, true);
    m_tabs->setCurrentIndex(yearBase ? tc1stYearplanned : tcPlanned);
    m_tabs->setEnabled(true);
    m_isUpdatingTabs = false;
}

// The host is asked only when the condition holds. The answer starts as true, so a view counts as
// qualified if nobody replies or the reply cannot be read as a Boolean.
bool Chart::IsViewQualified(bool condition, const QString& key, int tab)
{
    if (!condition)
        return false;
    QVariant qualified = true;
    emit ChartQualified(ViewChartID(key, tab), qualified);
    bool answer = true;
    chartDisplayStep([&] { answer = com::CBool(qualified); });
    return answer;
}

// Shows the views the mode allows and the host accepts. With tcvActual and tcvYear2 set, a chart
// with views can show the first year's actual and the second year's planned tab, while tcActual
// stays hidden. The planned tabs are left as RebuildTabs set them.
void Chart::SetViewTabs(const QString& key, bool pavObject, qint32 pavNumber)
{
    if (!m_showTabs)
        return;
    m_isUpdatingTabs = true;
    const bool actual = m_viewMode == tcvDefault ? false : (m_viewMode & tcvActual) != 0;
    const bool variance = m_viewMode == tcvDefault ? false : (m_viewMode & tcvVariance) != 0;
    const bool year2 = m_viewMode == tcvDefault ? true : (m_viewMode & tcvYear2) != 0;
    m_tabs->setTabVisible(tcActual, IsViewQualified(pavObject && actual && !year2, key, tcActual));
    m_tabs->setTabVisible(tcVariance, IsViewQualified(pavObject && variance && !year2, key, tcVariance));
    m_tabs->setTabVisible(tc2ndYearPlanned, IsViewQualified(pavObject && year2, key, tc2ndYearPlanned));
    m_tabs->setTabVisible(tc1stYearActual, IsViewQualified(pavObject && actual && year2, key, tc1stYearActual));
    m_tabs->setTabVisible(tc1stYearvariance, IsViewQualified(pavObject && variance && year2, key, tc1stYearvariance));
    // Each view has a one-year and a two-year tab; the first is selected if visible, otherwise its
    // two-year counterpart.
    auto pick = [&](int first, int second) {
        m_tabs->setCurrentIndex(m_tabs->isTabVisible(first) ? first : second);
    };
    switch (pavNumber) {
    case 0:
    case 1:
        pick(tcPlanned, tc1stYearplanned);
        break;
    case 2:
        pick(tcActual, tc1stYearActual);
        break;
    case 3:
        pick(tcVariance, tc1stYearvariance);
        break;
    case 100:
        m_tabs->setCurrentIndex(tc2ndYearPlanned);
        break;
    default:
        break;
    }
    m_isUpdatingTabs = false;
}

QString Chart::ViewChartID(const QString& key, int tab) const
{
    const auto found = definition(key);
    if (!found)
        return key;
    if (!found->GroupID.isEmpty()) {
        // In a group the view is found by number, not by the key's digit: tab index 1 looks for
        // PAVNumber 2. Without a match the id is empty, which tabClicked ignores. The list cannot
        // be null here, since definition() found the key in it.
        for (const auto& item : *m_definitions) {
            if (item->GroupID == found->GroupID && item->PAVNumber == tab + 1)
                return item->ID();
        }
        return QString();
    }
    switch (tab) {
    case tcPlanned:
    case tc1stYearplanned:
        return withViewDigit(key, u'0');
    case tcActual:
    case tc1stYearActual:
        return withViewDigit(key, u'1');
    case tcVariance:
    case tc1stYearvariance:
        return withViewDigit(key, u'2');
    case tc2ndYearPlanned:
        return withViewDigit(key, u'4');
    default:
        return key;
    }
}

void Chart::tabClicked(int index)
{
    if (m_isUpdatingTabs || !m_definitionsRead || !m_current || index < 0)
        return;
    chartDisplayStep([&] {
        const QString id = ViewChartID(m_current->ID(), index);
        if (id.isEmpty())
            return;
        emit SelectedItemChange(QVariant(id));
        // Lets pending events run first, so that the chart takes the focus after the work they
        // bring.
        QCoreApplication::processEvents();
        m_chart->setFocus();
    });
}

// The current title is ignored, which also covers the value Display itself puts in the box.
void Chart::titleBoxValueEdited(const QVariant& value)
{
    const QString text = value.toString();
    if (text != m_currentTitle)
        SelectChartByTitle(text);
}

// A listed title selects its chart; other text counts as a new title for the current chart, and is
// reported only if an edit was under way.
void Chart::titleBoxCommitted(const QVariant& value)
{
    const QString text = value.toString();
    if (text != m_currentTitle && SelectChartByTitle(text))
        return;
    if (m_isEditingTitle && !m_isDisplaying)
        ReportTitleChange(text);
}

// Compares the whole caption, including case. If two charts share a title, the first in the list
// is chosen.
bool Chart::SelectChartByTitle(const QString& value)
{
    Item* box = titleBox();
    if (!box)
        return false;
    for (const auto& entry : box->subItems().items()) {
        if (entry->caption() == value) {
            emit SelectedItemChange(QVariant(entry->key()));
            m_isEditingTitle = false;
            return true;
        }
    }
    return false;
}

void Chart::ReportTitleChange(const QString& value)
{
    const QVariant id = m_current ? QVariant(m_current->ID()) : QVariant();
    // Cleared before the signal, so that a call coming back from the host does not report the same
    // edit again.
    m_isEditingTitle = false;
    emit ItemChanged(id, QStringLiteral("title"), value);
}

// Works by caption: a list with one entry disables both buttons for it, and an empty list leaves
// both enabled.
void Chart::UpdatePreviousNext(const QString& caption)
{
    Item* box = titleBox();
    const auto& entries = box->subItems().items();
    const bool first = !entries.isEmpty() && entries.first()->caption() == caption;
    const bool last = !entries.isEmpty() && entries.last()->caption() == caption;
    setItemState(QStringLiteral("Previous"), [&](Item& item) { item.setEnabled(!first); });
    setItemState(QStringLiteral("Next"), [&](Item& item) { item.setEnabled(!last); });
}

void Chart::StepChart(int direction)
{
    Item* box = titleBox();
    if (!box)
        return;
    // A title still being edited is reported first, because the box is overwritten below.
    if (m_isEditingTitle && !m_isDisplaying)
        ReportTitleChange(box->value().toString());
    if (!m_current)
        return;
    QString key = m_current->ID();
    // Outside builder mode the box lists only the base view, so stepping starts from there
    // whichever view is shown.
    if (m_current->PAVObject && !m_useBuilder)
        key = withViewDigit(key, u'0');
    const QString title = titleOf(key);
    const auto& entries = box->subItems().items();
    const int n = int(entries.size());
    for (int p = 1; p <= n; ++p) {
        if (entries.at(p - 1)->caption() != title)
            continue;
        // Positions count from 1. Of three entries, stepping forward from 2 selects 3; from 3 the
        // target stays 3, and the same chart is selected again.
        int target = p;
        if (direction < 0 && p > 1)
            target = p - 1;
        else if (direction > 0 && p < n)
            target = p + 1;
        Item* chosen = entries.at(target - 1).get();
        box->setValue(chosen->caption());
        emit SelectedItemChange(QVariant(chosen->key()));
        m_isEditingTitle = false;
        return;
    }
}

} // namespace WXN8_Workbook
