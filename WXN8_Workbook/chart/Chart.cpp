/*
 * Shows one workbook chart in a widget with two toolbars, a title box, view tabs and a scrolling
 * picture, and turns user input into commands and signals. Toolbar clicks and DoAction both end in
 * RunCommand, which lets a listener cancel before it acts. Edits in the chart control go through
 * SaveChartChanges, which reports title and format by signal and leaves the storing to the
 * listener. The current definition, the dirty flag and the displaying flag are shared by nearly
 * all of these paths. Toolbars must exist before layout, and their items need tags before clicks
 * mean anything.
 */
#include "WXN8_Workbook/chart/Chart.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/ChartDefItem.h"
#include "WXN8_Workbook/definitions/ChartDefinitions.h"
#include "WXN8_Workbook/dialogs/frmChartDefProps.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"
#include "WXN8_Workbook/helper/WorkbookResources.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/GridOperations.h"

#include "common/ResourcesGlobal.h"
#include "common/TempFolder.h"
#include "platform/chart/ChartControl.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/ToolBarView.h"

#include <QtCore/QDir>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabBar>

namespace WXN8_Workbook {

using platform::commandbar::CommandBar;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;

namespace {

// With the height below, the smallest size layOut gives the picture: 9072 / 15 = 604 pixels by
// 5232 / 15 = 348 after truncation.
constexpr int kChartWidthTwips = 9072;
constexpr int kChartHeightTwips = 5232;

// There are 1440 twips to an inch, so 15 to a pixel at 96 dpi. Integer division drops the
// remainder.
int pixels(int twips)
{
    return twips / 15;
}

QString text(const char* id, const char* english)
{
    return workbookText(QString::fromLatin1(id), QString::fromLatin1(english));
}

// One handler serves all Chart objects. While it is empty, ShowDefinitionProperties opens its own
// form instead. The function-local static is built on first use, so callers do not depend on the
// order of static initialisation.
Chart::PropertiesDialog& propertiesDialog()
{
    static Chart::PropertiesDialog dialog;
    return dialog;
}

// Shared by all Chart objects: setHelpFile on one chart changes what HelpFile returns on the
// others.
QString& sharedHelpFile()
{
    static QString file;
    return file;
}

} // namespace

void Chart::setPropertiesDialog(PropertiesDialog dialog)
{
    propertiesDialog() = std::move(dialog);
}

// The order matters: layOut reads the toolbar views, the tab bar and the picture, so it runs last,
// and InitToolItems needs the items that buildToolBars adds.
Chart::Chart(QWidget* parent) : QWidget(parent), m_images(std::make_unique<platform::commandbar::ImageList>())
{
    setObjectName(QStringLiteral("Chart"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Qt holds back the resize event of a hidden widget until it is shown, so layOut does not run
    // here, before the views it needs exist.
    resize(pixels(9456), pixels(4920));

    buildToolBars();
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setDrawBase(false);
    const char* tabs[][2] = {{"tab_planned", "Planned"},
                             {"tab_actual", "Actual"},
                             {"tab_variance", "Variance"},
                             {"tab_year1planned", "1st Year Planned"},
                             {"tab_year2planned", "2nd Year Planned"},
                             {"tab_year1actual", "1st Year Actual"},
                             {"tab_year2actual", "2nd Year Actual"},
                             {"tab_year1variance", "1st Year Variance"},
                             {"tab_year2variance", "2nd Year Variance"}};
    for (const auto& tab : tabs)
        m_tabs->addTab(text(tab[0], tab[1]));
    // tabBarClicked comes from the mouse and not from setCurrentIndex, so selecting a tab in code
    // does not call tabClicked.
    connect(m_tabs, &QTabBar::tabBarClicked, this, &Chart::tabClicked);

    m_viewPort = new QScrollArea(this);
    m_viewPort->setObjectName(QStringLiteral("VSViewPort1"));
    m_viewPort->setFrameShape(QFrame::NoFrame);
    // The picture keeps the size layOut gives it, and the area scrolls when that is larger than
    // the view port.
    m_viewPort->setWidgetResizable(false);
    auto* picture = new QFrame;
    picture->setObjectName(QStringLiteral("picVTChart1"));
    picture->setAutoFillBackground(true);
    picture->setBackgroundRole(QPalette::Base);
    picture->resize(pixels(kChartWidthTwips), pixels(kChartHeightTwips));
    m_picture = picture;
    // The scroll area takes ownership of the picture, which was created without a parent, and so
    // of the chart control inside it.
    m_viewPort->setWidget(picture);
    m_chart = new platform::chart::ChartControl(picture);
    m_chart->setObjectName(QStringLiteral("VtChart1"));
    // Installed after the chart control exists, because the filter sets the control's geometry on
    // each resize of the picture.
    picture->installEventFilter(this);
    connect(m_chart, &platform::chart::ChartControl::ChartChanged, this, &Chart::chartChangedByUser);
    // When the chart does not allow selection, a click on it moves the keyboard focus to the lower
    // toolbar, provided that bar is showing.
    connect(m_chart, &platform::chart::ChartControl::MouseUp, this, [this] {
        if (!m_chart->GetAllowUserSelection() && m_lower->isVisible() && m_lowerView)
            m_lowerView->setFocus();
    });

    // Creation, each step on its own.
    step([&] { m_chart->SetStartOption(0); });
    SetCurrencySymbol(QStringLiteral("$"));
    m_useBuilder = false;
    m_viewMode = tcvDefault;
    m_useChart3D = true;
    step([&] { InitToolItems(); });
    step([&] { BuildHowDoIMenu(); });
    for (QFont* font : {&m_fontX, &m_fontY, &m_fontLegend, &m_fontTitle})
        *font = QFont(QStringLiteral("Arial"));
    setLocaleID(QStringLiteral("en-us"));
    setViewMode(tcvDefault);
    setUseDefaultFormat(false);
    layOut();
}

// QObject would drop these connections itself, but only after the members of Chart are gone.
// Disconnecting here keeps a refresh signal from reaching a half-destroyed chart.
Chart::~Chart()
{
    for (const QMetaObject::Connection& connection : m_masterConnections)
        disconnect(connection);
}

// Adds the items first and then the views and connections. Clicks pass on the item's tag, which is
// not set here, so InitToolItems has to follow.
void Chart::buildToolBars()
{
    const QString folder = resourcesGlobal().LibraryFolder();
    for (const char* name : {"chart-previous", "chart-next", "chart-properties", "chart-wizard"}) {
        // "chart-next", for example, is looked up as chart-next-16.png. A missing file is skipped,
        // and its button then has no image registered under that name.
        const QString file = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral("-16.png"));
        if (QFile::exists(file))
            m_images->add(QString::fromLatin1(name), QIcon(file));
    }
    m_upper = new CommandBar(QStringLiteral("SmartUI1"), CommandBar::Style::ToolBar, this);
    m_lower = new CommandBar(QStringLiteral("SmartUI2"), CommandBar::Style::ToolBar, this);
    auto& upper = m_upper->items();
    Item* title = upper.add(QStringLiteral("Title"), text("item_title", "Title"), ItemKind::DropDownList);
    title->setSize(292);
    title->setToolTip(text("tip_title", "Chart Title"));
    upper.add(QStringLiteral("sep1"), QString(), ItemKind::ToolSeparator)->setVisibility(0);
    upper.add(QStringLiteral("Previous"), QString(), ItemKind::Button, QStringLiteral("chart-previous"));
    upper.add(QStringLiteral("Next"), QString(), ItemKind::Button, QStringLiteral("chart-next"));
    upper.add(QStringLiteral("properties"), QString(), ItemKind::Button, QStringLiteral("chart-properties"));
    upper.add(QStringLiteral("wizard"), QString(), ItemKind::Button, QStringLiteral("chart-wizard"))->setVisibility(0);
    upper.add(QStringLiteral("sep2"), QString(), ItemKind::ToolSeparator)->setVisibility(0);
    upper.add(QStringLiteral("howdoi"), text("item_howdoi", "How Do I"), ItemKind::DropDownButton)->setVisibility(0);
    auto& lower = m_lower->items();
    lower.add(QStringLiteral("Default"), text("item_default", "Default Format"), ItemKind::ToggleButton);
    // Starts checked to agree with the constructor, which ends by turning the default format off.
    lower.add(QStringLiteral("Custom"), text("item_custom", "Custom Format"), ItemKind::ToggleButton)->setChecked(true);
    lower.add(QStringLiteral("sep1"), QString(), ItemKind::ToolSeparator);
    lower.add(QStringLiteral("Designer"), text("item_designer", "Chart Designer"), ItemKind::Button)->setEnabled(false);
    lower.add(QStringLiteral("Format"), text("item_format", "Chart Wizard"), ItemKind::Button)->setEnabled(false);
    lower.add(QStringLiteral("Reset"), text("item_reset", "Reset"), ItemKind::Button)->setEnabled(false);
    lower.add(QStringLiteral("sep2"), QString(), ItemKind::ToolSeparator)->setVisibility(0);
    lower.add(QStringLiteral("EditData"), text("item_editdata", "Edit Data"), ItemKind::Button)->setVisibility(0);

    m_upperView = new platform::commandbar::ToolBarView(m_upper, m_images.get(), this);
    m_lowerView = new platform::commandbar::ToolBarView(m_lower, m_images.get(), this);
    for (auto* view : {m_upperView, m_lowerView}) {
        view->setIconSize(QSize(16, 16));
        view->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    if (auto* box = qobject_cast<QComboBox*>(m_upperView->widgetOf(QStringLiteral("Title")))) {
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        // Focus can land on the combo box or on its line edit, so both are watched. eventFilter
        // takes either as the start of a title edit.
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }
    // Both bars share one handler. The title box is left out because it reports through
    // valueEdited and valueCommitted below, and its clicks are not commands.
    for (CommandBar* bar : {m_upper, m_lower}) {
        connect(bar, &CommandBar::itemClicked, this, [this](Item* item) {
            if (item->key().compare(u"Title", Qt::CaseInsensitive) != 0)
                RunCommand(item->tag());
        });
    }
    connect(m_upper, &CommandBar::valueEdited, this, [this](Item* item) {
        if (item == titleBox())
            titleBoxValueEdited(item->value());
    });
    connect(m_upper, &CommandBar::valueCommitted, this, [this](Item* item) {
        if (item == titleBox())
            titleBoxCommitted(item->value());
    });
}

// Gives the items the tags that RunCommand switches on, along with their tool tips. The
// constructor runs it after buildToolBars.
void Chart::InitToolItems()
{
    titleBox()->setCaption(text("item_chart", "Chart"));
    struct Tagged
    {
        CommandBar* bar;
        const char* key;
        const char* tag;
        const char* tipId;
        const char* tip;
    };
    const Tagged items[] = {
        {m_upper, "properties", "properties", "tip_properties", "Chart Properties"},
        {m_upper, "chartproperties", "properties", "tip_properties", "Chart Properties"},
        {m_upper, "wizard", "wizard", "tip_wizard", "Instructions and Examples"},
        {m_upper, "previous", "previous", "tip_previous", "Previous Chart"},
        {m_upper, "next", "next", "tip_next", "Next Chart"},
        {m_lower, "editdata", "editdata", "tip_editdata", "Edit Data"},
        {m_lower, "default", "default", "tip_default", "Use default format"},
        {m_lower, "custom", "custom", "tip_custom", "Use custom format"},
        {m_lower, "format", "format", "tip_format", "Chart Wizard"},
        {m_lower, "designer", "designer", "tip_designer", "Chart Designer"},
        {m_lower, "reset", "reset", "tip_reset", "Reset chart format settings"},
    };
    for (const Tagged& tagged : items) {
        const auto& collection = tagged.bar->items().items();
        for (const auto& item : collection) {
            // The item's key is lowered but the table's is not, so keys in the table must be lower
            // case: the item "EditData" matches "editdata".
            if (item->key().toLower() == QLatin1StringView(tagged.key)) {
                item->setTag(QString::fromLatin1(tagged.tag));
                item->setToolTip(text(tagged.tipId, tagged.tip));
            }
        }
    }
}

void Chart::BuildHowDoIMenu()
{
    Item* menu = m_upper->find(QStringLiteral("howdoi"));
    if (!menu)
        return;
    // Clearing first lets the menu be built again without doubling its entries.
    menu->subItems().clear();
    const char* entries[][3] = {
        {"hdi_printchart", "Print this chart", "HDI_646"},
        {"hdi_printall", "Print all my charts", "HDI_647"},
        {"hdi_export", "Export this chart", "HDI_648"},
        {"hdi_format", "Format the chart", "HDI_649"},
        {"hdi_axes", "Format the x and y axis", "HDI_650"},
        {"hdi_colors", "Change colors", "HDI_651"},
        {"hdi_title", "Change the chart title", "HDI_660"},
        {"hdi_rename", "Rename this chart", "HDI_661"},
        {"hdi_background", "Change the chart background", "HDI_653"},
        {"hdi_move", "Move this chart in my plan outline", "HDI_654"},
        {"hdi_remove", "Remove this chart from my plan outline", "HDI_655"},
        {"hdi_import", "Import a chart  ", "HDI_658"},
    };
    for (const auto& entry : entries) {
        Item* item = menu->subItems().add(QString::fromLatin1(entry[2]), text(entry[0], entry[1]), ItemKind::Command);
        // RunCommand has no branch for these tags, so choosing such an entry takes effect through
        // whoever listens to ButtonClicked.
        item->setTag(QString::fromLatin1(entry[2]));
    }
    menu->subItems().add(QString(), QString(), ItemKind::Separator);
    Item* search =
        menu->subItems().add(QStringLiteral("Help_Search"), text("hdi_search", "Search Help"), ItemKind::Command);
    search->setTag(QStringLiteral("Help_Search"));
}

// Keeps two forms of the symbol: the plain one, and one for number formats, where letters could be
// read as format codes and so are escaped with a backslash. "HK$" becomes \H\K$, while a symbol
// outside the listed cases, such as "€", is used unchanged. The match is case-sensitive.
void Chart::SetCurrencySymbol(const QString& symbol)
{
    m_currencySymbol = symbol;
    if (symbol == u"HK$")
        m_currencyFormatSymbol = QStringLiteral("\\H\\K$");
    else if (symbol == u"NZ$")
        m_currencyFormatSymbol = QStringLiteral("\\N\\Z$");
    else if (symbol == u"R")
        m_currencyFormatSymbol = QStringLiteral("\\R");
    else if (symbol == u"$A")
        m_currencyFormatSymbol = QStringLiteral("$\\A");
    else
        m_currencyFormatSymbol = symbol;
}

// Drops the old connections before making new ones. Otherwise a former master would go on
// refreshing this chart, and setting the same master twice would deliver each signal twice. Null
// detaches the chart, which Dispose relies on.
void Chart::setBookviewMaster(BookviewMaster* master)
{
    for (const QMetaObject::Connection& connection : m_masterConnections)
        disconnect(connection);
    m_masterConnections.clear();
    m_master = master;
    if (!master)
        return;
    m_masterConnections.append(
        connect(master, &BookviewMaster::RefreshChartTitlesEvent, this, &Chart::RefreshChartTitles));
    m_masterConnections.append(
        connect(master, &BookviewMaster::RefreshChartDefinitionEvent, this, &Chart::RefreshChartDefinition));
}

// Tries the path set on this chart, then the common temp folder, then the workbook helper's. The
// result ends in a slash, so a file name can be appended directly: "/tmp" gives "/tmp/".
QString Chart::TempPath() const
{
    QString path = m_tempPath;
    if (path.isEmpty())
        path = common::TempFolder::path();
    if (path.isEmpty())
        path = WorkbookHelper::GetTempFolder();
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// Takes the same route as a toolbar click, including the listener's right to cancel. The value is
// ignored and the result is an empty QVariant.
QVariant Chart::DoAction(const QString& key, const QVariant& value)
{
    Q_UNUSED(value);
    RunCommand(key);
    return QVariant();
}

// Answers for the properties command alone, under the same m_useBuilder condition that RunCommand
// checks. Other keys give false.
bool Chart::ActionEnabled(const QString& key) const
{
    const QString lower = key.toLower();
    return m_useBuilder && (lower == u"properties" || lower == u"chartproperties");
}

// A null master keeps the one already set, so this can also be called just to load the definitions
// again.
void Chart::Init(BookviewMaster* master)
{
    if (master)
        setBookviewMaster(master);
    LoadDefinitions();
}

void Chart::setIsDirty(const QVariant& dirty)
{
    bool flag = false;
    // The flag starts as false, so that is what gets stored unless the conversion yields true.
    step([&] { flag = com::CBool(dirty); });
    m_dirty = flag;
}

QList<CommandBar*> Chart::Toolbars() const
{
    return {m_upper, m_lower};
}

bool Chart::Repaint() const
{
    return m_chart->GetRepaint();
}

void Chart::setRepaint(bool on)
{
    m_chart->SetRepaint(on);
}

// Action names must match exactly in lower case, unlike the commands in RunCommand. An unknown
// action returns an empty QVariant, and so does one that throws a std::exception. A missing
// argument is read as an empty QVariant, because QList::value does not fail past the end.
QVariant Chart::Execute(const QString& action, const QVariantList& args)
{
    try {
        if (action == u"initcurrencysymbols") {
            SetCurrencySymbol(com::CStr(args.value(0)));
        } else if (action == u"refreshchart") {
            if (m_current)
                Display(m_current->ID());
        } else if (action == u"savecustomchart") {
            SaveChartChanges();
        } else if (action == u"publishbw") {
            // Just sets a flag, whereas turnchartblackandwhite below changes the chart control at
            // once.
            m_publishBlackAndWhite = true;
        } else if (action == u"turnchartblackandwhite") {
            ChartRendering::TurnBlackAndWhite(*m_chart);
        } else if (action == u"serializechartformat") {
            return SerializeChartFormatText(com::CStr(args.value(0)));
        } else if (action == u"serializechartdata") {
            return SerializeChartDataText(com::CStr(args.value(0)));
        }
    } catch (const std::exception&) {
    }
    return QVariant();
}

// Ignores commands raised while a chart is being displayed, then offers the command to listeners,
// who can cancel it before anything has changed. Listeners see the original spelling, while the
// branches compare in lower case.
void Chart::RunCommand(const QString& command)
{
    if (m_isDisplaying)
        return;
    bool cancel = false;
    emit ButtonClicked(command, cancel);
    if (cancel)
        return;
    const QString key = command.toLower();
    // Read before any branch runs, so the signals name the chart the command was given for. It is
    // an invalid QVariant when there is no current chart.
    const QVariant id = m_current ? QVariant(m_current->ID()) : QVariant();
    if (key == u"editdata") {
        step([&] { m_chart->EditChartData(); });
        step([&] { m_chart->SetDataEditFlag(1, true); });
        m_dirty = true;
    } else if (key == u"previous") {
        StepChart(-1);
    } else if (key == u"next") {
        StepChart(+1);
    } else if (key == u"default") {
        // Saves first, because Display redraws the chart and custom changes still in the control
        // would be lost. The listener is told of the new setting before the redraw.
        SaveChartChanges();
        emit ItemChanged(id, QStringLiteral("usedefaultformat"), true);
        setUseDefaultFormat(true);
        if (m_current)
            Display(m_current->ID());
        m_dirty = true;
    } else if (key == u"custom") {
        emit ItemChanged(id, QStringLiteral("usedefaultformat"), false);
        setUseDefaultFormat(false);
        if (m_current)
            Display(m_current->ID());
        m_dirty = true;
    } else if (key == u"format") {
        step([&] { m_chart->OpenChartWizard(); });
        m_dirty = true;
    } else if (key == u"designer") {
        step([&] { m_chart->OpenChartDesigner(); });
        m_dirty = true;
    } else if (key == u"reset") {
        // A chart with a range name has its stored custom version removed by the listener and is
        // then displayed afresh. Without a range name, the stock format is applied to the control
        // directly.
        if (m_current && !m_current->RangeName.isEmpty()) {
            emit RemoveCustomChart(id);
            Display(m_current->ID());
        } else {
            ApplyStockChartFormat();
        }
        m_dirty = true;
    } else if (key == u"properties" || key == u"chartproperties") {
        if (m_useBuilder)
            ShowDefinitionProperties();
    }
}

void Chart::chartChangedByUser()
{
    SaveChartChanges();
    m_dirty = true;
}

// Reports a title only if it differs from the last one seen: changing "Sales" to "Revenue" emits
// one ItemChanged, and a second call emits none. The format file is announced only when
// SaveChartFormat reports success.
void Chart::SaveChartChanges()
{
    const QVariant id = m_current ? QVariant(m_current->ID()) : QVariant();
    QString shown;
    step([&] { shown = m_chart->GetTitleText(); });
    if (shown != m_shownTitleText) {
        // Stored before the signal goes out, so a listener that calls back into this method does
        // not cause a second report.
        m_shownTitleText = shown;
        m_isEditingTitle = false;
        emit ItemChanged(id, QStringLiteral("title"), shown);
    }
    QString file;
    if (SaveChartFormat(file))
        emit SaveCustomChart(id, file);
}

// Parses the stock format into the current definition itself, so the definition changes as well as
// the picture. Build mode and repaint are set after the format has been applied.
void Chart::ApplyStockChartFormat()
{
    if (!m_current)
        return;
    step([&] { m_current->ParseChartFormatXML(ChartRendering::kStockChartFormat); });
    ChartRendering::ApplyChartDefinition(*m_current, *m_chart, true, renderContext());
    step([&] { m_chart->SetBuildMode(0); });
    step([&] { m_chart->SetRepaint(true); });
}

// Needs a current chart and a master. The definition to edit is looked up by ID in the builder, so
// that is the object the dialog changes, not m_current.
void Chart::ShowDefinitionProperties()
{
    if (!m_current || !m_master)
        return;
    step([&] {
        Builder* builder = m_master->builder();
        if (!builder || !builder->chartDefinitions())
            return;
        const auto definitions = builder->chartDefinitions();
        const auto definition = definitions->Item(m_current->ID());
        if (!definition)
            return;
        if (propertiesDialog()) {
            propertiesDialog()(*this, *definition);
            return;
        }
        frmChartDefProps dialog(this);
        dialog.BuilderObject = builder;
        // The form gets a raw pointer. The local definition holds the object until the modal
        // dialog has closed, which also keeps the references captured below valid.
        dialog.setChartDefinition(definition.get());
        dialog.BookViewObject = m_master->BookView();
        connect(&dialog, &frmChartDefProps::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
            if (tag == u"save")
                definitions->Save(definition);
        });
        EditorHooks::exec(dialog);
    });
}

// Collects what the rendering code needs, so that it does not have to know this widget. Fonts and
// symbols are copied, so later changes show only in a new context.
RenderContext Chart::renderContext() const
{
    RenderContext context;
    context.titleFont = m_fontTitle;
    context.legendFont = m_fontLegend;
    context.xLabelsFont = m_fontX;
    context.yLabelsFont = m_fontY;
    context.useChart3D = m_useChart3D;
    context.currencySymbol = m_currencySymbol;
    context.currencyFormatSymbol = m_currencyFormatSymbol;
    const ChartTitleListPtr titles = m_titles;
    // An unknown id gives nullopt, which lets the caller tell "no title stored" from a title that
    // is empty.
    context.titleOf = [titles](const QString& id) -> std::optional<QString> {
        if (!titles || !titles->contains(id))
            return std::nullopt;
        return com::CStr(titles->item(id).value(1));
    };
    // QPointer turns null when the master is destroyed, so a context that outlives it raises an
    // error here and does not touch a dead object.
    QPointer<BookviewMaster> master = m_master;
    context.rangeValues = [master](const QString& rangeName) {
        if (!master)
            com::raise(com::ComError::ObjectVariableNotSet);
        return master->GetRangeValues(rangeName, -1, -1, false);
    };
    return context;
}

// Options go in before Init and results are read after Go, since the messages and type resources
// come out of that run. setLocaleID calls this with the locale file's root element.
void Chart::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    common::ResXMLDeserialize applier;
    applier.setStopAtNonElement(true);
    applier.Init(this, resourceData, false);
    applier.Go();
    m_messages = applier.Messages();
    m_typeResources = applier.TypeResourceXML();
}

// The picture has a sunken frame only while the tabs are hidden. layOut then hands the tab band to
// the view port or takes it back.
void Chart::setShowTabs(bool show)
{
    m_showTabs = show;
    m_tabs->setVisible(show);
    if (auto* frame = qobject_cast<QFrame*>(m_picture))
        frame->setFrameStyle(show ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken);
    layOut();
}

// Rebuilds the tabs, as setViewMode does. The flag also opens the properties command in RunCommand
// and ActionEnabled.
void Chart::setUseBuilder(bool on)
{
    m_useBuilder = on;
    RebuildTabs();
}

void Chart::setViewMode(qint32 mode)
{
    m_viewMode = mode;
    RebuildTabs();
}

void Chart::setLocaleID(const QString& locale)
{
    if (locale.isEmpty() || locale == m_localeID)
        return;
    // Stored before the file is looked up, so a locale without a usable file leaves the present
    // texts in place, and asking for it again returns at once.
    m_localeID = locale;
    const QString path = localeFilePath(locale);
    if (path.isEmpty())
        return;
    const QString content = WorkbookHelper::ReadTextFile(path);
    if (content.isEmpty())
        return;
    const platform::xml::XmlNode element = WorkbookHelper::GetXMLElement(content, QString());
    if (!element.isNull())
        DeserializeResources(element);
}

QString Chart::HelpFile() const
{
    return sharedHelpFile();
}

void Chart::setHelpFile(const QString& file)
{
    sharedHelpFile() = file;
}

// The master goes first, so that no refresh signal arrives while the definitions are being
// released. The widgets themselves stay.
void Chart::Dispose()
{
    step([&] { setBookviewMaster(nullptr); });
    step([&] { m_current.reset(); });
    step([&] { m_definitions.reset(); });
    step([&] { m_messages.reset(); });
    step([&] { m_typeResources.reset(); });
}

// Changes the first item whose key matches, ignoring case, with the upper bar searched first.
// "sep1" and "sep2" exist on both bars, so those keys reach the upper one. An unknown key does
// nothing.
void Chart::setItemState(const QString& key, const std::function<void(Item&)>& change)
{
    for (CommandBar* bar : {m_upper, m_lower}) {
        for (const auto& item : bar->items().items()) {
            if (item->key().compare(key, Qt::CaseInsensitive) == 0) {
                change(*item);
                return;
            }
        }
    }
}

void Chart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void Chart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_isFirstShow = false;
}

// Stacks upper bar, lower bar, view port and tabs from top to bottom. With bars of 30, a tab band
// of 25 and a height of 328, the view port starts at 60 and is 328 - 60 - 25 = 243 high, and the
// tabs sit at 303. In a very low window the height stops at 0 and the tabs do not rise above the
// lower bar.
void Chart::layOut()
{
    const int width = this->width();
    const int height = this->height();
    const int upperHeight = m_upperView->sizeHint().height();
    const int lowerHeight = m_lowerView->sizeHint().height();
    // Until the first showEvent clears m_isFirstShow, room is kept for the upper bar even if it
    // does not count as visible yet.
    const int top = m_upper->isVisible() || m_isFirstShow ? upperHeight : 0;
    m_upperView->setGeometry(0, 0, width, upperHeight);
    m_upperView->setVisible(m_upper->isVisible());
    m_lowerView->setGeometry(0, top, width, lowerHeight);
    m_lowerView->setVisible(m_lower->isVisible());
    if (m_showTabs) {
        const int t = top + lowerHeight;
        const int band = m_tabs->sizeHint().height();
        m_tabs->setGeometry(0, qMax(t, height - band), width, band);
        m_viewPort->setGeometry(0, t, width, qMax(0, height - t - band));
    } else if (m_lower->isVisible()) {
        m_viewPort->setGeometry(0, top + lowerHeight, width, qMax(0, height - top - lowerHeight));
    } else {
        m_viewPort->setGeometry(0, top, width, qMax(0, height - top));
    }
    // The picture fills the view port but does not shrink below the base chart size. A view port
    // of 630 by 243 gives a picture of 630 by 348, which scrolls vertically.
    m_picture->resize(qMax(m_viewPort->width(), pixels(kChartWidthTwips)),
                      qMax(m_viewPort->height(), pixels(kChartHeightTwips)));
}

// Keeps the chart control inside the picture's frame and notices when the title box gains focus.
// Events are passed on to the base class, so nothing is swallowed here.
bool Chart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture && event->type() == QEvent::Resize) {
        m_chart->setGeometry(m_picture->contentsRect());
    } else if (event->type() == QEvent::FocusIn && watched != m_picture) {
        // The title box became the active item.
        if (!m_isDisplaying)
            m_isEditingTitle = true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace WXN8_Workbook
