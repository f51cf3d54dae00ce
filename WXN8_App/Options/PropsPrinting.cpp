/*
 * Builds the tabbed page of print settings for a plan and moves its values between the plan's
 * options and the controls. The constant tables tie each option key to a control and a default,
 * and the constructor, Init and Save walk them. Switches say which parts the plan can print;
 * Refresh lays out the boxes and shows or hides tabs from them. Init reads the options with
 * repainting held back and ends with a clean page, user edits mark it dirty, and Save writes only
 * then. Margins are stored as inches but shown and typed in the locale's unit.
 */
#include "WXN8_App/Options/PropsPrinting.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Options/FontPage.h"
#include "WXN8_App/Options/OptionDialog.h"
#include "WXN8_App/Options/PropsDesktop.h"
#include "WXN8_App/Options/frmHeader.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "common/widgets/ResXMLMessageItem.h"
#include "platform/com/Variant.h"
#include "platform/print/PaperSize.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::Options {

namespace {

// Ties one check box to its stored option. The constructor creates a box per row, and Init and
// Save go through the same rows, so a new row gets a control and is written without further code;
// to be loaded it also needs its key in kInitOrder.
struct BoxOption
{
    const char16_t* key;
    // The object name, by which box() finds the control; Refresh and applyDependencies repeat
    // these names as literals, so a rename must be made there too.
    const char16_t* name;
    const char16_t* caption;
    // Used when the plan has no value stored under the key.
    bool defaultValue;
};

// In the order Save writes them; chartsbw and the borders live on other tabs.
const BoxOption kBoxes[] = {
    {u"includetoc", u"chkTOC", u"Table of Co&ntents", true},
    {u"includetocTablesCharts", u"chkTOCTablesCharts", u"Include Tables and Charts", false},
    {u"includelegal", u"ChkLegal", u"&Legal Page", true},
    {u"includecover", u"ChkCover", u"Co&ver Page", true},
    {u"includeappendix", u"ChkAppendix", u"A&ppendix", true},
    {u"includetables", u"ChkTables", u"&Tables", true},
    {u"includecharts", u"ChkCharts", u"Cha&rts", true},
    {u"includeorgcharts", u"ChkOrgCharts", u"Organizational Charts", true},
    {u"includeorgchartdesc", u"chkOrgChartContent", u"Include Chart Descriptions", false},
    {u"includepyramids", u"chkPyramids", u"Strategy Pyramids", true},
    {u"includepyramiddesc", u"chkPyramidContent", u"Include Pyramid Descriptions", false},
    {u"chartsbw", u"chkColor", u"&Print charts in black and white", false},
    {u"bordertop", u"chkBorderTop", u"Include Top of Page Border", true},
    {u"borderbottom", u"chkBorderBottom", u"Include Bottom of Page Border", true},
    {u"chapterpagebreaks", u"ChkChapterPageBreaks", u"Chapter Page Breaks", false},
};

// The order Init reads them.
const char16_t* const kInitOrder[] = {u"includetoc",
                                      u"includetocTablesCharts",
                                      u"includelegal",
                                      u"includecover",
                                      u"includetables",
                                      u"includecharts",
                                      u"chartsbw",
                                      u"bordertop",
                                      u"borderbottom",
                                      u"chapterpagebreaks",
                                      u"includeorgcharts",
                                      u"includeorgchartdesc",
                                      u"includepyramids",
                                      u"includepyramiddesc",
                                      u"includeappendix"};

// One tab of the font settings: where its font is stored, and the font name and size that
// GetInitFontXML turns into the starting value when nothing is stored.
struct FontOption
{
    const char16_t* key;
    const char16_t* tab;
    const char16_t* name;
    qint16 size;
};

// The position in this table is also the page's index in m_fonts and the tab's index in
// m_fontTabs. Refresh hides tabs by these numbers (2 for tables, 4 for the table of contents), so
// reordering the rows means changing Refresh.
const FontOption kFonts[] = {{u"fonttopicheadings", u"To&pic Headings", u"Arial", 12},
                             {u"fonttopicsubheadings", u"S&ub-Headings", u"Arial", 12},
                             {u"fonttables", u"&Tables", u"Arial", 8},
                             {u"fontappendix", u"&Appendix", u"Arial", 7},
                             {u"fonttoc", u"Table of Co&ntents", u"Times New Roman", 10}};

// One margin box. The default is in inches whatever the locale, because it goes through
// shownMargin like a stored value.
struct MarginOption
{
    const char16_t* key;
    const char16_t* label;
    const char16_t* defaultValue;
};

// Row i belongs to m_margins[i]. Row 4 must stay the topic indent, since the constructor keeps
// that label and Refresh hides that box when the plan has no topics.
const MarginOption kMargins[] = {{u"margintop", u"&Top:", u"1.0"},
                                 {u"marginbottom", u"&Bottom:", u"0.5"},
                                 {u"marginleft", u"&Left:", u"1.0"},
                                 {u"marginright", u"&Right:", u"0.5"},
                                 {u"marginindent", u"Topic I&ndent from Left margin:", u"0.5"}};

constexpr double kCentimetresPerInch = 2.54;
constexpr double kMillimetresPerInch = 25.4;

// The papers offered, by the keys a plan stores; a plan's other paper joins them.
const char16_t* const kPapers[] = {u"Letter", u"Legal", u"A4", u"A5", u"Executive"};

// Looks up a text of the printing options. Callers allow for an empty result: shownMargin trims
// the blank left by a missing unit, and initPaper falls back to the paper's own name.
QString printingText(const QString& id)
{
    return appText(u"options_printing"_s, id);
}

/** Inches in a text stored with up to four decimals (at least two) and the inch mark. */
QString inchesText(double inches)
{
    // Four decimals let a metric value survive the trip through inches: 25 mm is kept as 0.9843
    // and shows again as 2.50 cm, where two decimals (0.98) would show 2.49 cm.
    QString text = QString::number(inches, 'f', 4);
    // Drops trailing zeros but stops with two decimals left: "1.0000" becomes "1.000", then
    // "1.00", where the point at index 1 is no longer below size 4 minus 3.
    while (text.endsWith(u'0') && text.indexOf(u'.') < text.size() - 3)
        text.chop(1);
    return text + u'"';
}

// Finds the row for a key by linear search and returns null for an unknown one. Init uses the
// result unchecked, so each key in kInitOrder must also be in kBoxes.
const BoxOption* boxOption(const QString& key)
{
    for (const BoxOption& option : kBoxes) {
        if (QString::fromUtf16(option.key) == key)
            return &option;
    }
    return nullptr;
}

// Wraps the content in a page whose stretch takes the spare height, so the content stays at the
// top of its tab. The layout makes the content a child of the new page, which itself has no parent
// until a tab widget takes it.
QWidget* propsPrintingPadded(QWidget* content)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(content);
    layout->addStretch();
    return page;
}

} // namespace

// Gives the inch form with exactly two decimals and the inch mark: "1.0" becomes 1.00", and a text
// without a leading number becomes 0.00".
QString PropsPrinting::formatMargin(const QString& text)
{
    return QString::number(leadingNumber(text), 'f', 2) + u"\""_s;
}

// Turns a stored inch text into what the box shows. Outside inch locales "1.0" is multiplied to
// 2.54 and written with the locale's decimal sign and the unit text.
QString PropsPrinting::shownMargin(const QString& stored, bool inches)
{
    if (inches)
        return formatMargin(stored);
    const QString number = QLocale().toString(leadingNumber(stored) * kCentimetresPerInch, 'f', 2);
    return QString(number + u' ' + printingText(u"unit_cm"_s)).trimmed();
}

// The way back from a typed text to stored inches. The unit at the end of the text decides first;
// without one the locale's unit applies, so "2.54" means centimetres in a metric locale and gives
// 1.00", while "1" followed by the inch mark stays inches there.
QString PropsPrinting::storedMargin(const QString& typed, bool inches)
{
    QString text = typed.trimmed().toLower();
    // The locale's decimal sign becomes a point before the number is read, so that "2,5" typed
    // under a comma locale counts as 2.5 and not as 2.
    text.replace(QLocale().decimalPoint(), u"."_s);
    const double number = leadingNumber(text);
    if (text.endsWith(u"mm"_s))
        return inchesText(number / kMillimetresPerInch);
    if (text.endsWith(u"cm"_s) || (!inches && !text.endsWith(u'"')))
        return inchesText(number / kCentimetresPerInch);
    return formatMargin(text);
}

PropsPrinting::PropsPrinting(QWidget* parent) : OptionPage(WXN8_PlanData::prefPrinting, parent)
{
    // Until setItemSwitches has asked the template, everything counts as available except the
    // pyramids.
    m_switches.fill(true);
    m_switches[IncludePyramids] = false;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SSTab1"_s);

    auto* include = new QWidget;
    m_include = new QGridLayout(include);
    m_include->setColumnMinimumWidth(0, 220);
    // The boxes are children of the page from the start, so box() can find them before any layout
    // holds them; Refresh decides their cells later.
    for (const BoxOption& option : kBoxes) {
        auto* check = new QCheckBox(QString::fromUtf16(option.caption), this);
        check->setObjectName(QString::fromUtf16(option.name));
        // clicked is emitted for the user's clicks but not for setChecked, so loading values in
        // Init does not mark the page dirty through the boxes.
        connect(check, &QCheckBox::clicked, this, [this] {
            MarkDirty();
            applyDependencies();
        });
    }
    m_appendix = new QComboBox(this);
    m_appendix->setObjectName(u"cboAppendixOptions"_s);
    // The order is fixed by index: selectAppendix picks 0, 1 or 2, and Save turns the index back
    // into the years and quarters options.
    m_appendix->addItems({tr("Print Months and Years"), tr("Print Months Only"), tr("Print Quarters and Years")});
    connect(m_appendix, &QComboBox::activated, this, [this] { MarkDirty(); });
    box(u"chkColor"_s)->hide();

    auto* borders = new QWidget;
    auto* bordersLayout = new QVBoxLayout(borders);
    bordersLayout->addWidget(box(u"chkBorderTop"_s));
    bordersLayout->addWidget(box(u"chkBorderBottom"_s));
    auto* modify = new QPushButton(tr("&Modify Headers and Footers..."));
    modify->setObjectName(u"Command1"_s);
    bordersLayout->addWidget(modify, 0, Qt::AlignLeft);
    bordersLayout->addStretch();
    connect(modify, &QPushButton::clicked, this, &PropsPrinting::openHeadersAndFooters);

    m_fontTabs = new QTabWidget;
    m_fontTabs->setObjectName(u"SSTab2"_s);
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        m_fonts[i] = new FontPage;
        m_fonts[i]->setObjectName(u"PropsFont"_s + QString::number(i));
        m_fontTabPages[i] = propsPrintingPadded(m_fonts[i]);
        m_fontTabs->addTab(m_fontTabPages[i], QString::fromUtf16(kFonts[i].tab));
        connect(m_fonts[i], &FontPage::DirtyChanged, this, &PropsPrinting::MarkDirty);
    }

    auto* margins = new QWidget;
    auto* marginLayout = new QGridLayout(margins);
    m_paper = new QComboBox;
    m_paper->setObjectName(u"cboPaperSize"_s);
    auto* paperLabel = new QLabel(printingText(u"lblPaperSize"_s));
    paperLabel->setObjectName(u"lblPaperSize"_s);
    paperLabel->setBuddy(m_paper);
    marginLayout->addWidget(paperLabel, 0, 0);
    marginLayout->addWidget(m_paper, 0, 1, 1, 2, Qt::AlignLeft);
    connect(m_paper, &QComboBox::activated, this, [this] { MarkDirty(); });
    for (size_t i = 0; i < m_margins.size(); ++i) {
        m_margins[i] = new QLineEdit;
        m_margins[i]->setObjectName(u"txtMargin"_s + QString::number(i));
        m_margins[i]->setMaximumWidth(80);
        // Sends the box's key and focus events through eventFilter, which limits what can be typed
        // and handles Enter.
        m_margins[i]->installEventFilter(this);
        auto* label = new QLabel(QString::fromUtf16(kMargins[i].label));
        label->setBuddy(m_margins[i]);
        marginLayout->addWidget(label, int(i) + 1, 0);
        marginLayout->addWidget(m_margins[i], int(i) + 1, 1);
        if (i == 4)
            m_indentLabel = label;
        // Leaving the box rewrites the text in its normal form by converting to stored inches and
        // back. In a metric locale "25 mm" becomes 0.9843" and then reads 2.50 with the centimetre
        // unit.
        connect(m_margins[i], &QLineEdit::editingFinished, this, [this, edit = m_margins[i]] {
            edit->setText(shownMargin(storedMargin(edit->text(), m_inches), m_inches));
        });
    }
    marginLayout->setColumnStretch(2, 1);
    // Row 0 holds the paper and rows 1 to 5 the margins, so the empty row 6 takes the spare
    // height.
    marginLayout->setRowStretch(6, 1);

    auto* styles = new QWidget;
    auto* stylesLayout = new QGridLayout(styles);
    m_styles = new QComboBox;
    m_styles->setObjectName(u"cboTableStyles"_s);
    for (const char16_t* name : {u"Table Classic 1",
                                 u"Table Colorful 1",
                                 u"Table Columns 5",
                                 u"Table Simple 1",
                                 u"Table List 6",
                                 u"Table Normal",
                                 u"Table Wysiwig"})
        m_styles->addItem(QString::fromUtf16(name), 0);
    auto* explanation = new QLabel(
        tr("The table style defined here affects the way your tables look when you print or export your plan.  "
           "The style does not affect the way your tables are displayed.  Select the \"Font Settings\" tab to "
           "change the font used for printing your tables."));
    explanation->setObjectName(u"lblTableStyle"_s);
    explanation->setWordWrap(true);
    m_preview = new QTextBrowser;
    m_preview->setObjectName(u"WebBrowser1"_s);
    m_preview->setMinimumHeight(120);
    stylesLayout->addWidget(new QLabel(tr("Table Style")), 0, 0);
    stylesLayout->addWidget(m_styles, 0, 1);
    stylesLayout->addWidget(explanation, 1, 0, 1, 2);
    stylesLayout->addWidget(m_preview, 2, 0, 1, 2);
    // Unlike the signals used for the other combo boxes, currentIndexChanged also fires when code
    // changes the selection. It is connected after the entries are added, and Init clears the
    // dirty flag at its end, so neither filling nor loading leaves the page dirty.
    connect(m_styles, &QComboBox::currentIndexChanged, this, [this] {
        MarkDirty();
        showPreview();
    });

    // The order must match the captions below and the indexes used elsewhere: Refresh and SetView
    // take 4 as the table settings, and Refresh takes 5 as the chart settings.
    m_tabPages = {
        include, borders, propsPrintingPadded(m_fontTabs), margins, styles, propsPrintingPadded(box(u"chkColor"_s))};
    const char16_t* captions[] = {u"&Include in Plan",
                                  u"Headers and &Footers",
                                  u"Font &Settings",
                                  u"&Margins",
                                  u"Table Settings",
                                  u"Chart Settings"};
    for (size_t i = 0; i < m_tabPages.size(); ++i)
        m_tabs->addTab(m_tabPages[i], QString::fromUtf16(captions[i]));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    setMinimumWidth(600);
    Refresh();
}

// Searches all descendants by object name, so a box is found whichever tab page it has moved to.
// An unknown name gives null, and the callers here use the result without a check.
QCheckBox* PropsPrinting::box(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

// Records whether a part can be printed. The monthly views only affect the appendix combo box, so
// they toggle it directly; other switches can move boxes and tabs, which takes a full Refresh
// unless repainting is held back.
void PropsPrinting::setInclude(Switch which, bool on)
{
    m_switches[size_t(which)] = on;
    if (which == IncludeMonthlyViews)
        m_appendix->setVisible(on);
    else if (m_repaint)
        Refresh();
}

// Sets all switches from the application's template, plan and workbook. Whatever can't be reached,
// or throws a standard exception when asked, counts as not available, so a missing application
// leaves each of these parts hidden.
void PropsPrinting::setItemSwitches(QObject* application)
{
    auto* app = qobject_cast<WXN8_App::Application*>(application);
    const auto templ = app ? app->Template() : nullptr;
    const auto available = [&](qint32 type) {
        try {
            return templ && templ->ItemTypeRules()->IsAvailable(type);
        } catch (const std::exception&) {
            return false;
        }
    };
    // Holds back the Refresh in setInclude, so that the switches below lead to one repaint at the
    // end and no half-updated layout is shown.
    m_repaint = false;
    setInclude(IncludeOrgCharts, available(15));
    setInclude(IncludePyramids, available(16));
    setInclude(IncludeTables, available(13));
    // The appendix also needs the tables, and include() reads the switch set on the line before,
    // so this must stay after IncludeTables.
    setInclude(IncludeAppendix, available(7) && include(IncludeTables));
    setInclude(IncludeCharts, available(10));
    setInclude(IncludeTopics, available(12));
    setInclude(IncludeCoverPage, available(9));
    setInclude(IncludeLegalPage, available(8));
    bool toc = false;
    try {
        // A table of contents with no entries counts as none; if the call throws, toc keeps its
        // false.
        toc = AppCalls(application).planStore()->TableOfContents()->Count() > 0;
    } catch (const std::exception&) {
    }
    setInclude(IncludeTOC, toc);
    bool monthly = false;
    try {
        auto* workbook = app && app->Document() ? app->Document()->Workbook() : nullptr;
        if (workbook && workbook->BookViewMaster())
            monthly = optionTruth(workbook->BookViewMaster()->Execute(u"Includemonthlyviews"_s, {}));
    } catch (const std::exception&) {
    }
    setInclude(IncludeMonthlyViews, monthly);
    // From here on single setInclude calls repaint again. The Refresh that follows also settles
    // the appendix combo box, which needs both the appendix and the monthly views.
    m_repaint = true;
    Refresh();
}

// Hides the tab instead of removing it, so the other tabs keep their indexes and the fixed numbers
// in Refresh and SetView stay valid.
void PropsPrinting::setTabShown(QTabWidget* tabs, int index, bool shown)
{
    tabs->setTabVisible(index, shown);
}

// Gives the grid row of a control on the include tab, or -1 when it is unknown, hidden or not in
// that grid. isHidden tests the control's own state, so the answer does not depend on which tab is
// in front.
int PropsPrinting::rowOf(const QString& name) const
{
    QWidget* control = findChild<QWidget*>(name);
    if (!control || control->isHidden())
        return -1;
    const int index = m_include->indexOf(control);
    if (index < 0)
        return -1;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    m_include->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return row;
}

// Lays out the include tab anew from the switches and shows the tabs that go with them. It touches
// neither the checked states nor the stored options, so a hidden box keeps its value and Save
// still writes it. During Init it does nothing, as Init calls it once loading is over.
void PropsPrinting::Refresh()
{
    if (m_loading)
        return;
    // All boxes leave the grid first, so that no box keeps an old cell another one now needs. For
    // boxes on other tabs, such as the borders, removeWidget has no effect because this grid does
    // not hold them.
    for (const BoxOption& option : kBoxes) {
        QWidget* control = box(QString::fromUtf16(option.name));
        m_include->removeWidget(control);
    }
    m_include->removeWidget(m_appendix);
    const auto place = [this](QWidget* control, bool visible, int row, int column, bool indent) {
        control->setVisible(visible);
        if (!visible)
            return;
        m_include->addWidget(control, row, column);
        if (indent)
            control->setStyleSheet(u"margin-left: 18px"_s);
    };
    const bool toc = include(IncludeTOC);
    const bool tables = include(IncludeTables);
    place(box(u"chkTOC"_s), toc, 0, 0, false);
    place(box(u"chkTOCTablesCharts"_s), toc && tables, 1, 0, true);
    // First free row in the left column: 2 after the contents box and its indented companion, 1
    // after the contents box alone, 0 without a table of contents.
    int next = toc && tables ? 2 : (toc ? 1 : 0);
    const std::pair<const char16_t*, Switch> firstColumn[] = {{u"ChkLegal", IncludeLegalPage},
                                                              {u"ChkCover", IncludeCoverPage},
                                                              {u"ChkTables", IncludeTables},
                                                              {u"ChkCharts", IncludeCharts},
                                                              {u"ChkChapterPageBreaks", IncludeTopics}};
    // Only available parts use up a row, which keeps the column free of gaps. Starting at 2 with
    // all five on, they take rows 2 to 6; without the legal page the cover moves up to row 2.
    for (const auto& [name, which] : firstColumn) {
        place(box(QString::fromUtf16(name)), include(which), next, 0, false);
        if (include(which))
            ++next;
    }
    const bool appendix = include(IncludeAppendix);
    place(box(u"ChkAppendix"_s), appendix, 0, 1, false);
    if (appendix)
        m_include->addWidget(m_appendix, 1, 1);
    // Being placed in the grid is not enough: the combo box shows only if the workbook also has
    // monthly views. Its row stays reserved either way.
    m_appendix->setVisible(appendix && include(IncludeMonthlyViews));
    // The right column counts its own rows. With the appendix at 0 and 1, the organizational
    // charts take 2 and 3 and the pyramids 4 and 5; without the charts the pyramids start at 2.
    next = appendix ? 2 : 0;
    const bool org = include(IncludeOrgCharts);
    place(box(u"ChkOrgCharts"_s), org, next, 1, false);
    place(box(u"chkOrgChartContent"_s), org, next + 1, 1, true);
    if (org)
        next += 2;
    const bool pyramids = include(IncludePyramids);
    place(box(u"chkPyramids"_s), pyramids, next, 1, false);
    place(box(u"chkPyramidContent"_s), pyramids, next + 1, 1, true);
    // The row after the last one takes the spare height, which keeps the boxes together at the
    // top.
    m_include->setRowStretch(m_include->rowCount(), 1);

    setTabShown(m_fontTabs, 4, toc);
    setTabShown(m_tabs, 4, tables);
    setTabShown(m_fontTabs, 2, tables);
    setTabShown(m_fontTabs, 0, include(IncludeTopics));
    setTabShown(m_fontTabs, 1, include(IncludeTopics));
    setTabShown(m_fontTabs, 3, appendix);
    // The chart settings tab stays hidden whatever the switches say; its box is still loaded and
    // saved.
    setTabShown(m_tabs, 5, false);
    m_margins[4]->setVisible(include(IncludeTopics));
    m_indentLabel->setVisible(include(IncludeTopics));
}

// Enables each detail control only while its main box is checked. The detail's own value is left
// alone, so it comes back unchanged when the main box is checked again, and Save writes it even
// while disabled.
void PropsPrinting::applyDependencies()
{
    box(u"chkTOCTablesCharts"_s)->setEnabled(box(u"chkTOC"_s)->isChecked());
    m_appendix->setEnabled(box(u"ChkAppendix"_s)->isChecked());
    box(u"chkOrgChartContent"_s)->setEnabled(box(u"ChkOrgCharts"_s)->isChecked());
    box(u"chkPyramidContent"_s)->setEnabled(box(u"chkPyramids"_s)->isChecked());
}

// Maps the two stored flags to an entry: both give 2, years alone 0, anything else 1. Quarters
// without years has no entry of its own and shows as months only, which Save then writes as two
// false values.
void PropsPrinting::selectAppendix(bool years, bool quarters)
{
    if (years && quarters)
        m_appendix->setCurrentIndex(2);
    else if (years)
        m_appendix->setCurrentIndex(0);
    else
        m_appendix->setCurrentIndex(1);
}

// Shows the sample for the selected style. The entry's data, not its caption, is the message id;
// with no messages loaded, no selection or an unknown id the old content stays.
void PropsPrinting::showPreview()
{
    if (!m_previews || m_styles->currentIndex() < 0)
        return;
    const QString id = m_styles->currentData().toString();
    if (!m_previews->contains(id))
        return;
    m_preview->setHtml(com::CStr(m_previews->item(id)->prompt()));
}

// Applies the resource texts to the controls and keeps the messages that showPreview draws on. Run
// it before Init if the preview of the stored style is to appear on loading.
void PropsPrinting::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    if (!resourceData.isNull()) {
        common::ResXMLDeserialize deserializer;
        deserializer.Init(this, resourceData, true);
        deserializer.Go();
        m_previews = deserializer.Messages();
    }
    // selectAppendix may need index 2, so a list of only two entries gets the third before the
    // choice is made again.
    if (m_appendix->count() == 2)
        m_appendix->addItem(tr("Print Quarters and Years"));
    selectAppendix(m_years, m_quarters);
}

// Loads the controls from the plan's options, using the table defaults for values not stored.
// Order matters at the end: the dependencies need the checked states, Refresh needs m_loading to
// be off, and clearDirty must come last because selecting a table style marks the page dirty.
void PropsPrinting::Init()
{
    m_loading = true;
    for (const char16_t* key : kInitOrder) {
        const BoxOption* option = boxOption(QString::fromUtf16(key));
        box(QString::fromUtf16(option->name))
            ->setChecked(optionTruth(ReadOption(QString::fromUtf16(key), option->defaultValue)));
    }
    m_years = optionTruth(ReadOption(u"includeyears"_s, true));
    m_quarters = optionTruth(ReadOption(u"includequarters"_s, false));
    selectAppendix(m_years, m_quarters);
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const QString initial = FontPage::GetInitFontXML(QString::fromUtf16(kFonts[i].name), kFonts[i].size);
        m_fonts[i]->DeserializeFontFormat(com::CStr(ReadOption(QString::fromUtf16(kFonts[i].key), initial)));
    }
    m_inches = platform::print::PaperSize::usesInches(QLocale());
    for (size_t i = 0; i < m_margins.size(); ++i) {
        m_storedMargins[i] =
            com::CStr(ReadOption(QString::fromUtf16(kMargins[i].key), QString::fromUtf16(kMargins[i].defaultValue)));
        m_margins[i]->setText(shownMargin(m_storedMargins[i], m_inches));
        // Remembers the text as the box holds it, so Save can tell an untouched margin from an
        // edited one.
        m_shownMargins[i] = m_margins[i]->text();
    }
    initPaper();
    const QString style = com::CStr(ReadOption(u"defaultTableStyle"_s, QString()));
    // An empty stored style selects the first entry; one that matches no entry leaves the current
    // selection as it is.
    int selected = m_styles->currentIndex() < 0 ? 0 : m_styles->currentIndex();
    if (!style.isEmpty()) {
        for (int i = 0; i < m_styles->count(); ++i) {
            if (m_styles->itemData(i).toString().compare(style, Qt::CaseInsensitive) == 0) {
                selected = i;
                break;
            }
        }
    } else {
        selected = 0;
    }
    m_styles->setCurrentIndex(selected);
    // Called directly because setCurrentIndex sends no signal when the index does not change.
    showPreview();
    applyDependencies();
    m_loading = false;
    Refresh();
    clearDirty();
}

// Writes every option of the page once anything is dirty, including those on hidden tabs, and
// returns at once otherwise.
void PropsPrinting::Save()
{
    if (!Dirty())
        return;
    for (const BoxOption& option : kBoxes) {
        const QString key = QString::fromUtf16(option.key);
        WriteOption(key, box(QString::fromUtf16(option.name))->isChecked());
        // The appendix choice is written right after the charts option. Entry 0 stores years only,
        // 1 neither, 2 both, which must stay the reverse of selectAppendix.
        if (key == u"includecharts"_s && m_appendix->currentIndex() >= 0) {
            const int entry = m_appendix->currentIndex();
            WriteOption(u"includeyears"_s, entry == 0 || entry == 2);
            WriteOption(u"includequarters"_s, entry == 2);
        }
    }
    for (size_t i = 0; i < m_fonts.size(); ++i)
        WriteOption(QString::fromUtf16(kFonts[i].key), m_fonts[i]->SerializeFontFormat());
    for (size_t i = 0; i < m_margins.size(); ++i) {
        // A margin left as it was shown keeps the value it had, not one rounded to what the box shows.
        const QString text = m_margins[i]->text();
        // For example, a stored 0.3 shows as 0.76 in centimetres; converting that back would give
        // 0.2992, so the untouched box writes 0.30" from the stored text instead.
        WriteOption(QString::fromUtf16(kMargins[i].key),
                    text == m_shownMargins[i] && !m_inches ? inchesText(leadingNumber(m_storedMargins[i]))
                                                           : storedMargin(text, m_inches));
    }
    if (m_paper->currentIndex() >= 0)
        WriteOption(u"papersize"_s, m_paper->currentData().toString());
    if (m_styles->currentIndex() >= 0)
        WriteOption(u"defaultTableStyle"_s, m_styles->currentData().toString());
}

// Fills the paper list and selects the stored paper, or the default paper if none is stored. The
// stored key is read into a PaperSize and written out again, so findData compares it in the form
// PaperSize itself uses.
void PropsPrinting::initPaper()
{
    using platform::print::PaperSize;
    const QString stored = PaperSize::key(
        PaperSize::fromKey(com::CStr(ReadOption(u"papersize"_s, PaperSize::key(PaperSize::defaultPaper())))));
    m_paper->clear();
    for (const char16_t* key : kPapers) {
        const QString name = printingText(u"paper_"_s + QString::fromUtf16(key));
        m_paper->addItem(name.isEmpty() ? PaperSize::fromKey(QString::fromUtf16(key)).name() : name,
                         QString::fromUtf16(key));
    }
    // A paper of the plan's own (one a printer offered) is offered as well.
    if (!stored.isEmpty() && m_paper->findData(stored) < 0)
        m_paper->addItem(PaperSize::fromKey(stored).name(), stored);
    // findData returns -1 for a paper not in the list; qMax then selects the first entry, Letter.
    m_paper->setCurrentIndex(qMax(0, m_paper->findData(stored)));
}

void PropsPrinting::SetView(const QString& view)
{
    if (view.toLower() == u"table settings"_s)
        m_tabs->setCurrentIndex(4);
}

// Handles the margin boxes, the only ones it is installed on here. Returning true swallows the
// event, and returning false lets the box process it as usual.
bool PropsPrinting::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return OptionPage::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Queued so that it runs after the current event: a mouse click that gives the focus goes
        // on to place the cursor, which would undo a selection made right away.
        QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter finishes the margin as leaving the box would and moves on to the next control.
    // Swallowing the key keeps it from also reaching a default button of the dialog.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        edit->setText(shownMargin(storedMargin(edit->text(), m_inches), m_inches));
        focusNextChild();
        return true;
    }
    const QString text = key->text();
    // A number, in the locale's unit or followed by the inch mark, "cm" or "mm".
    const bool allowed = key->matches(QKeySequence::SelectAll) || key->key() == Qt::Key_Backspace ||
                         key->key() == Qt::Key_Tab || text == u"\""_s || text == u"."_s ||
                         text == QLocale().decimalPoint() || text == u" "_s || text == u"c"_s || text == u"m"_s ||
                         (text.size() == 1 && text.at(0).isDigit());
    // Keys not listed are dropped before the box sees them. A minus sign is among them, so a
    // negative margin can't be typed.
    if (!allowed)
        return true;
    // Tab only moves the focus; any other accepted key counts as an edit.
    if (key->key() != Qt::Key_Tab)
        MarkDirty();
    return false;
}

// Reached from the button and from applySetting. The dialog works on the same plan data as this
// page and lives only until this method returns.
void PropsPrinting::openHeadersAndFooters()
{
    frmHeader dialog(this);
    dialog.Init(Data());
    ShellPrompts::current().ShowDialog(u"frmHeader"_s, dialog);
}

// Sets a control by its object name. Margins go through the same conversion as typed text, so "25
// mm" shows as 0.98" in an inch locale; this relies on Init having set the unit. Names not handled
// here, including a txtMargin name with no matching box, go to the base class.
bool PropsPrinting::applySetting(const QString& name, const QString& value)
{
    if (name.startsWith(u"txtMargin"_s)) {
        if (QLineEdit* edit = findChild<QLineEdit*>(name)) {
            edit->setText(shownMargin(storedMargin(value, m_inches), m_inches));
            MarkDirty();
            return true;
        }
    }
    if (name == u"Command1"_s) {
        openHeadersAndFooters();
        return true;
    }
    return OptionPage::applySetting(name, value);
}

} // namespace WXN8_App::Options
