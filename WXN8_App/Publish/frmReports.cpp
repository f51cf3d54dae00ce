/*
 * Lists the reports described in the template's "reports" resource and prints, previews or exports
 * the one picked. Init loads the resource into m_root and fills the panel; picking a report copies
 * its print job into m_job, adds generated items when the job has a type, and lists those the open
 * plan contains. A command then goes through output(), which has BuildReportPlan make a temporary
 * plan holding just the report's items and passes it to the publishing job or the export wizard.
 * Handlers run inside recordingSteps, which gathers failed steps in m_failedSteps to be told later
 * in one message.
 */
#include "WXN8_App/Publish/frmReports.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Publish/PublishSteps.h"
#include "WXN8_App/Publish/PublishWrapperEnums.h"
#include "WXN8_App/Shell/IPublisher.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_Outline/OutlineImages.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "common/TempFolder.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFile>
#include <QtCore/QMetaObject>
#include <QtCore/QUuid>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using namespace WXN8_PlanData;

namespace WXN8_App::Publish {

namespace {

constexpr int kGroupKind = 1100;
constexpr int kReportKind = 901;
// A panel entry carries two values: its kind, kGroupKind or kReportKind, under this role, and the
// id attribute of its group or report element under kKeyRole.
constexpr int kKindRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;
// Export hands the report's plan to the export wizard instead of a publishing job.
constexpr qint32 kExportWizard = -1;

QPushButton* commandButton(const QString& name, QWidget* parent)
{
    auto* made = new QPushButton(parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    made->setMinimumWidth(97);
    return made;
}

} // namespace

frmReports::frmReports(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmReports"_s);
    setWindowTitle(u"Reports"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(615, 281);
    m_panel = new QTreeWidget(this);
    m_panel->setObjectName(u"Panel"_s);
    m_panel->setHeaderHidden(true);
    m_panel->setRootIsDecorated(false);
    m_panel->setFixedWidth(190);
    m_title = new QLabel(this);
    m_title->setObjectName(u"lblTitle"_s);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(14.25);
    m_title->setFont(titleFont);
    m_items = new QListWidget(this);
    m_items->setObjectName(u"lstItems"_s);
    m_items->setIconSize(QSize(16, 16));
    m_items->setSelectionMode(QAbstractItemView::NoSelection);
    m_description = new QLabel(this);
    m_description->setObjectName(u"lblDescription"_s);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_print = commandButton(u"cmdPrint"_s, this);
    m_preview = commandButton(u"cmdPreview"_s, this);
    m_export = commandButton(u"cmdExport"_s, this);
    m_close = commandButton(u"cmdClose"_s, this);

    auto* left = new QVBoxLayout;
    left->addWidget(m_title);
    left->addWidget(m_items, 1);
    left->addWidget(m_description);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_print, m_preview, m_export, m_close})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* frame = new QHBoxLayout;
    frame->addLayout(left, 1);
    frame->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 8, 8);
    layout->addWidget(m_panel);
    layout->addLayout(frame, 1);

    // The signal also arrives with a null entry, for instance when LoadReportGroups clears a panel
    // that had a current one.
    connect(m_panel, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* entry) {
        if (entry)
            recordingSteps([&] { Panel_ItemClick(entry); });
    });
    connect(m_print, &QPushButton::clicked, this, [this] {
        recordingSteps([this] { output(pdtPrinter, u"Reports.Print"_s); });
    });
    connect(m_preview, &QPushButton::clicked, this, [this] {
        recordingSteps([this] { output(pdtPreview, u"Reports.Preview"_s); });
    });
    connect(m_export, &QPushButton::clicked, this, [this] {
        recordingSteps([this] { output(kExportWizard, u"Reports.Export"_s); });
    });
    connect(m_close, &QPushButton::clicked, this, [this] {
        log(u"Reports.Close"_s);
        reject();
    });

    log(u"Reports.Load"_s);
    const auto text = [](const QString& id) { return appText(u"reports"_s, id); };
    setWindowTitle(text(u"caption"_s));
    m_print->setText(text(u"print"_s));
    m_export->setText(text(u"export"_s));
    m_preview->setText(text(u"preview"_s));
    m_close->setText(text(u"close"_s));
}

frmReports::~frmReports()
{
    // output() deletes the temporary plan and clears the path itself, so a file is removed here
    // only if that cleanup was not reached.
    if (!m_tempPlan.isEmpty())
        QFile::remove(m_tempPlan);
}

void frmReports::log(const QString& line) const
{
    AppCalls::log(line);
}

void frmReports::closeEvent(QCloseEvent* event)
{
    log(u"Reports.Unload"_s);
    QDialog::closeEvent(event);
}

void frmReports::Init(QObject* Application, const QString& ReportToSelect)
{
    m_application = Application;
    AppCalls app(Application);
    const auto resources = need(app.templ()).Resources(u"reports"_s);
    // m_root must be in place before the groups are loaded. Later clicks read their report from it
    // again, so it is kept for the window's lifetime and not modified.
    m_root = need(resources).DomDocument().documentElement();
    // The window is normally not visible yet, so steps that fail here are kept and not announced.
    // They are told with the first message after it opens, or by Show once it has closed.
    recordingSteps([&] { LoadReportGroups(ReportToSelect); });
}

void frmReports::Show(qint32 /*Modal*/)
{
    ShellPrompts::current().ShowDialog(objectName(), *this);
    // What failed while the window was open and was not said yet is said once it has closed.
    tellFailedSteps();
}

void frmReports::recordingSteps(const std::function<void()>& body)
{
    QStringList failed;
    {
        // The recorder lives only in this inner block, so it is gone before the lines are merged
        // and the message is queued.
        StepFailures failures;
        body();
        failed = failures.lines();
    }
    for (const QString& line : std::as_const(failed)) {
        // A step that fails again on each click is listed once, not once per click.
        if (!m_failedSteps.contains(line))
            m_failedSteps << line;
    }
    // Said after the click or choice that led to it has been handled, not from inside it.
    if (!m_failedSteps.isEmpty() && isVisible())
        QMetaObject::invokeMethod(this, &frmReports::tellFailedSteps, Qt::QueuedConnection);
}

void frmReports::tellFailedSteps()
{
    if (m_failedSteps.isEmpty())
        return;
    // The list is emptied before the message is shown. Several queued calls can be waiting, and
    // one that is handled while the message is open, or after it, finds nothing left and returns.
    const QStringList lines = std::exchange(m_failedSteps, {});
    ShellPrompts::current().Message(u"publish_stepsfailed"_s,
                                    appText(u"publish"_s, u"stepsfailed"_s).replace(u"#steps#"_s, lines.join(u"\r\n"_s)),
                                    ShellPrompts::Icon::Critical);
}

void frmReports::applyAnswer(const QString& answer)
{
    // The last colon separates the report from the action, so an id may contain colons itself:
    // "a:b:print" gives report "a:b" and action "print". A plain "print" gives an empty report and
    // acts on the one already current.
    const QString report = answer.section(u':', 0, -2).trimmed();
    const QString action = answer.section(u':', -1).trimmed().toLower();
    if (!report.isEmpty()) {
        for (QTreeWidgetItemIterator it(m_panel); *it; ++it) {
            // The kind is compared as well, since a group may have the same id as a report. Making
            // the entry current loads the report through the panel's signal.
            if ((*it)->data(0, kKeyRole).toString() == report && (*it)->data(0, kKindRole).toInt() == kReportKind)
                m_panel->setCurrentItem(*it);
        }
    }
    const QList<std::pair<QString, QPushButton*>> buttons{
        {u"print"_s, m_print}, {u"preview"_s, m_preview}, {u"export"_s, m_export}};
    for (const auto& [name, button] : buttons) {
        // A report without items has its buttons disabled, and the answer then does nothing but
        // close the window.
        if (action == name && button->isEnabled()) {
            button->click();
            break;
        }
    }
    // click() runs output() to its end before returning, so the window closes after the job was
    // handed over, whatever the answer was.
    m_close->click();
}

QVariant frmReports::evaluate(const XmlNode& element) const
{
    // A resource element can hold plain text or an action. The first child element is run as the
    // action and later ones are ignored; without a child element the trimmed text is the value. A
    // missing element, or an action without an answer, gives an empty variant.
    if (element.isNull())
        return QVariant();
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        // An action inside: the action engine's answer counts.
        const XmlNode answer = AppCalls(m_application).doAction(child);
        return answer.isNull() ? QVariant() : answer.nodeTypedValue();
    }
    return element.text().trimmed();
}

void frmReports::LoadReportGroups(const QString& reportToSelect)
{
    m_panel->clear();
    QList<QTreeWidgetItem*> added;
    for (const XmlNode& group : m_root.selectNodes(u"group"_s)) {
        const XmlNode available = group.selectSingleNode(u"available"_s);
        // A group without an "available" element is offered; one that has it is offered only if it
        // evaluates to true. Skipping a group skips its reports too, and the same test is repeated
        // for each report below.
        if (!available.isNull() && !com::CBool(evaluate(available)))
            continue;
        auto* entry = new QTreeWidgetItem(m_panel, {com::CStr(evaluate(group.selectSingleNode(u"title"_s)))});
        entry->setData(0, kKindRole, kGroupKind);
        entry->setData(0, kKeyRole, group.attribute(u"id"_s));
        // Enabled but not selectable: the entry serves as a heading, and Panel_ItemClick ignores
        // it as well.
        entry->setFlags(Qt::ItemIsEnabled);
        QFont bold = entry->font(0);
        bold.setBold(true);
        entry->setFont(0, bold);
        entry->setExpanded(true);
        added << entry;
        for (const XmlNode& report : group.selectNodes(u"report"_s)) {
            const XmlNode reportAvailable = report.selectSingleNode(u"available"_s);
            if (!reportAvailable.isNull() && !com::CBool(evaluate(reportAvailable)))
                continue;
            auto* item = new QTreeWidgetItem(entry, {com::CStr(evaluate(report.selectSingleNode(u"title"_s)))});
            item->setData(0, kKindRole, kReportKind);
            item->setData(0, kKeyRole, report.attribute(u"id"_s));
            item->setIcon(0, WXN8_Outline::OutlineImages::icon(u"topics"_s));
            added << item;
        }
        entry->setExpanded(true);
    }
    QTreeWidgetItem* chosen = nullptr;
    // A requested id has to be among the entries added above. One that is unknown, or was left out
    // as not available, raises an error rather than opening another report.
    if (!reportToSelect.isEmpty()) {
        for (QTreeWidgetItem* entry : std::as_const(added)) {
            if (entry->data(0, kKeyRole).toString() == reportToSelect)
                chosen = entry;
        }
        if (!chosen)
            com::raise(com::ComError::InvalidProcedureCall);
    } else if (added.size() > 1) {
        // Entry 0 is the first group's heading, so entry 1 is that group's first report when it
        // has one.
        chosen = added.at(1);
    }
    if (chosen) {
        m_panel->setCurrentItem(chosen);
        // Making the entry current has normally run this already through the signal. Running it
        // again does no harm: the job is rebuilt from m_root, so items are not doubled, and the
        // click is logged once because m_job carries the key by then.
        Panel_ItemClick(chosen);
    }
}

void frmReports::Panel_ItemClick(QTreeWidgetItem* entry)
{
    if (entry->data(0, kKindRole).toInt() == kGroupKind)
        return;
    const QString key = entry->data(0, kKeyRole).toString();
    if (m_job.isNull() || m_job.attribute(u"wxn8-report"_s) != key)
        log(u"Reports.Click\t"_s + key);
    // The id is passed as a variable instead of being pasted into the path, so quotes in it cannot
    // break the expression.
    const XmlNode report = m_root.selectSingleNode(u"group/report[@id=$key]"_s, {{u"key"_s, key}});
    m_title->setText(entry->text(0));
    // The print job is copied into a document of its own because items may be added to it below.
    // Added to m_root instead, they would pile up each time the report was picked.
    XmlDocument copy;
    copy.loadXML(need(report.isNull() ? nullptr : &report).selectSingleNode(u"printjob"_s).xml());
    m_job = copy.documentElement();
    // The key is kept on the job itself, where the test above finds it at the next click.
    m_job.setAttribute(u"wxn8-report"_s, key);
    m_items->clear();
    // A job with a type gets its items from the open plan at the moment of the click; one without
    // a type keeps the items listed in the resource.
    const QString type = m_job.attribute(u"type"_s);
    if (!type.isEmpty()) {
        PlanData* plan = openPlan();
        const auto nodes = plan ? plan->Outline()->Nodes() : nullptr;
        const auto qualified = plan ? plan->Outline()->QualifiedItems() : nullptr;
        const QString appendix = appendixID();
        // Gives -1 for a node whose parent is not found and for one that names itself as parent,
        // so neither counts as lying under anything.
        const auto parentType = [&nodes](const OutlineNodeItem& node) -> qint32 {
            const auto parent = nodes ? nodes->Item(node.ParentID()) : nullptr;
            return parent && node.ParentID() != node.ID() ? parent->NodeType() : -1;
        };
        QList<std::pair<QString, bool>> generated;
        // Without an open plan both lists are null. Treating them as empty lets the job get an
        // empty body, which ShowReportItems then shows as an empty report.
        const auto all = [](const std::shared_ptr<OutlineNodes>& list) {
            return list ? list->items() : QList<std::shared_ptr<OutlineNodeItem>>();
        };
        for (const auto& node : all(nodes)) {
            const bool underAppendix = parentType(*node) == nodeAppendix;
            const bool table = node->NodeType() == nodeTable;
            // A table under the appendix is named by its own id (a document's outline names it after the appendix).
            const QString id = underAppendix ? node->ID().section(u'.', -1) : node->ID();
            // These types follow the outline's order. The flag kept with each id says whether the
            // item belongs in the appendix: for a table "A.T1" under appendix "A",
            // "appendixtables" adds T1 with the flag set, while "outlinetables" takes only tables
            // whose parent is found and is not the appendix.
            if (type == u"outline"_s)
                generated.append({id, underAppendix});
            else if (type == u"appendixtables"_s && table && underAppendix)
                generated.append({id, true});
            else if (type == u"outlinetables"_s && table && parentType(*node) >= 0 && !underAppendix)
                generated.append({id, false});
            else if (type == u"outlineappendixtables"_s && table)
                generated.append({id, underAppendix});
            else if (type == u"outlinecharts"_s && node->NodeType() == nodeChart)
                generated.append({node->ID(), false});
        }
        // These two types go by the plan's qualified items instead, so tables and charts that the
        // outline does not contain are included.
        if (type == u"alltables"_s || type == u"allcharts"_s) {
            const qint32 wanted = type == u"alltables"_s ? nodeTable : nodeChart;
            for (const auto& node : all(qualified)) {
                if (node->NodeType() == wanted)
                    generated.append({node->ID(), false});
            }
            // A second pass adds the tables the outline also has under the appendix, after all the
            // plain ones. With appendix "A" and an outline node "A.T1", table T1 is listed twice:
            // once plain and once in appendix style.
            for (const auto& node : all(qualified)) {
                if (type == u"alltables"_s && node->NodeType() == nodeTable && nodes &&
                    nodes->Item(QString(appendix + u'.' + node->ID())))
                    generated.append({node->ID(), true});
            }
        }
        XmlDocument owner = m_job.ownerDocument();
        // The items sit in a printjob inside the printjob, since ShowReportItems and
        // BuildReportPlan both look for printjob/body/item below m_job.
        XmlNode inner = m_job.appendChild(owner.createElement(u"printjob"_s));
        XmlNode body = inner.appendChild(owner.createElement(u"body"_s));
        for (const auto& [id, inAppendix] : std::as_const(generated)) {
            XmlNode item = body.appendChild(owner.createElement(u"item"_s));
            item.setAttribute(u"id"_s, id);
            if (inAppendix)
                item.setAttribute(u"style"_s, u"appendix"_s);
        }
    }
    // Reads m_job, so it has to follow the generated items.
    ShowReportItems();
    m_description->setText(com::CStr(evaluate(report.selectSingleNode(u"description"_s))));
}

void frmReports::ShowReportItems()
{
    PlanData* plan = openPlan();
    const bool outlineOnly = m_job.attribute(u"outlineonly"_s) == u"-1"_s;
    const QString appendix = appendixID();
    bool any = false;
    for (const XmlNode& item : m_job.selectNodes(u"printjob/body/item"_s)) {
        const QString id = item.attribute(u"id"_s);
        const bool inAppendix = item.attribute(u"style"_s) == u"appendix"_s;
        std::shared_ptr<OutlineNodeItem> node;
        // An item that cannot be looked up leaves node null, and AddReportListItem then leaves it
        // out. With outlineonly set to "-1" the item must be in the outline itself, where an
        // appendix table is found under the appendix id, a dot and its own id.
        skipping([&] {
            if (outlineOnly)
                node = need(plan).Outline()->Nodes()->Item(inAppendix ? QString(appendix + u'.' + id) : id);
            else
                node = need(plan).Outline()->QualifiedItems()->Item(id);
        });
        if (AddReportListItem(node.get(), inAppendix))
            any = true;
    }
    // The commands depend on items actually found, not on items named by the job, so a report that
    // would come out empty cannot be started.
    for (QPushButton* button : {m_print, m_preview, m_export})
        button->setEnabled(any);
    if (!any)
        m_items->addItem(appText(u"reports"_s, u"emptyreport"_s));
}

bool frmReports::AddReportListItem(const OutlineNodeItem* node, bool appendix)
{
    if (!node)
        return false;
    QString title = node->Title();
    // The appendix's own title is added in brackets, so that a table listed twice can be told
    // apart: "Sales" and "Sales (Appendix)" if the appendix has that title.
    if (appendix) {
        skipping([&] {
            if (const auto node = appendixNode())
                title += u" ("_s + node->Title() + u")"_s;
        });
    }
    m_items->addItem(new QListWidgetItem(WXN8_Outline::OutlineImages::icon(GetImageKey(node->NodeType())), title));
    return true;
}

QString frmReports::GetImageKey(qint32 nodeType)
{
    switch (nodeType) {
    case nodeTOC:
        return u"toc"_s;
    case nodeAppendix:
        return u"appendix"_s;
    case nodeLegalPage:
        return u"legalpage"_s;
    case nodeCoverPage:
        return u"coverpage"_s;
    case nodeChart:
        return u"chart"_s;
    case nodeTopic:
        return u"topic"_s;
    case nodeTable:
        return u"table"_s;
    case nodeOrgChart:
        return u"orgchart"_s;
    case nodeStrategyPyramid:
        return u"pyramid"_s;
    default:
        return u"other"_s;
    }
}

PlanData* frmReports::openPlan() const
{
    // Stays null when the plan cannot be had, so callers either test the pointer or pass it
    // through need(). The plan is not owned here.
    PlanData* plan = nullptr;
    skipping([&] { plan = AppCalls(m_application).plan().get(); });
    return plan;
}

std::shared_ptr<OutlineNodeItem> frmReports::appendixNode() const
{
    // The appendix as the plan's outline holds it: a plan kept in a document names it in its own way.
    std::shared_ptr<OutlineNodeItem> found;
    skipping([&] {
        for (const auto& node : need(need(openPlan()).Outline()->Nodes()).items()) {
            if (node->NodeType() == nodeAppendix) {
                found = node;
                // Leaves the lambda at the first appendix; found already holds it, so it outlives
                // the step.
                return;
            }
        }
    });
    return found;
}

QString frmReports::appendixID() const
{
    const auto node = appendixNode();
    return node ? node->ID() : QString();
}

std::unique_ptr<PlanData> frmReports::BuildReportPlan()
{
    // The report is made as a separate plan so that the open one keeps its outline. A copy of the
    // template's default plan receives all the open plan's data, loses its rows, and then gets one
    // row per report item in the job's order.
    AppCalls app(m_application);
    if (!m_tempPlan.isEmpty())
        QFile::remove(m_tempPlan);
    // A fresh id in the name keeps windows or programs that share the temporary folder from
    // overwriting each other's plan.
    m_tempPlan = common::TempFolder::path() + u"/report-"_s + QUuid::createUuid().toString(QUuid::Id128) + u".xml"_s;
    const QString seed = need(app.templ()).ResourceFile(u"default.xml"_s, true);
    if (!QFile::copy(seed, m_tempPlan))
        com::raise(com::ComError::FileNotFound);
    auto plan = std::make_unique<PlanData>();
    if (!plan->OpenPlan(m_tempPlan))
        com::raise(com::ComError::FileNotFound);
    PlanData& open = need(openPlan());
    plan->Data()->Deserialize(open.Data()->Serialize(0, 0));
    const std::shared_ptr<IParentChild> rows = plan->Data()->ParentChild();
    // The copied data brings the open plan's rows with it. They are removed while the data stays,
    // so items can still be fetched by id below.
    need(rows).RemoveAllRelationships();
    const bool outlineOnly = m_job.attribute(u"outlineonly"_s) == u"-1"_s;
    const auto openNodes = open.Outline()->Nodes();
    const QString appendix = appendixID();
    // The open plan's appendix, copied with its data; the seed plan's own comes only when it has none.
    QString newAppendix = appendix;
    if (newAppendix.isEmpty() || !plan->Data()->Item(newAppendix, nodeAppendix))
        skipping([&] { newAppendix = need(need(plan->Data()->Appendix()).ItemByIndex(1)).ID(); });
    bool appendixPlaced = false;
    for (const XmlNode& item : m_job.selectNodes(u"printjob/body/item"_s)) {
        const QString id = item.attribute(u"id"_s);
        // Every item is a step of its own, and a return inside it passes over that item alone.
        skipping([&] {
            if (item.attribute(u"style"_s) != u"appendix"_s) {
                if (outlineOnly && !openNodes->Item(id))
                    return;
                // The copy has no rows yet: the item's type comes from the open plan.
                NodeTypeEnum type = nodePlansetting;
                // The outline is asked first and the qualified items second, so a table or chart
                // that is not in the outline still gets its proper type. nodePlansetting remains
                // if neither knows the id.
                if (const auto node = openNodes->Item(id))
                    type = NodeTypeEnum(node->NodeType());
                else if (const auto qualified = open.Outline()->QualifiedItems()->Item(id))
                    type = NodeTypeEnum(qualified->NodeType());
                std::shared_ptr<QObject> data = plan->Data()->Item(id, type);
                if (!data)
                    return;
                rows->SetRelationship2(data, QString());
                return;
            }
            if (outlineOnly && !openNodes->Item(QString(appendix + u'.' + id)))
                return;
            // The appendix row is added once, just before the first appendix table, because the
            // table's row names it as parent. A report without appendix items therefore gets no
            // appendix.
            if (!appendixPlaced && !rows->Item(newAppendix)) {
                std::shared_ptr<QObject> element = plan->Data()->Item(newAppendix, nodeAppendix);
                if (element)
                    rows->SetRelationship2(element, QString());
            }
            appendixPlaced = true;
            QVariant parent = newAppendix;
            // The row's key has the same form the outline uses: appendix "A" and table "T1" give
            // "A.T1".
            rows->SetRelationship(nodeTable, QString(newAppendix + u'.' + id), parent);
        });
    }
    // The outline is rebuilt from the new rows here; output() hands its nodes to the publishing
    // job.
    plan->Outline()->Refresh();
    return plan;
}

void frmReports::output(qint32 docType, const QString& logName)
{
    // Keeps the user from starting a second job or picking another report, which would replace
    // m_job and the temporary plan, should events be handled while this one runs.
    setEnabled(false);
    skipping([&] {
        // The plan lives until the end of this step. The wizard or the job gets it, or its nodes,
        // by reference and must be done with them when the call returns; the file is deleted after
        // the plan is gone.
        const std::unique_ptr<PlanData> plan = BuildReportPlan();
        if (docType == kExportWizard) {
            QVariantList args{QVariant::fromValue<QObject*>(plan.get())};
            com::Dispatch::call(m_application, u"ExportWizard"_s, args);
            return;
        }
        const QVariant nodes = com::fromObject(plan->Outline()->Nodes());
        QObject* job = com::objectOf(com::Dispatch::get(m_application, u"PrintObject"_s));
        QVariantList args{nodes, docType, QString(), false, false};
        com::Dispatch::call(&need(job), u"Go"_s, args);
        // The application's print object is let go after the job, in a step of its own.
        skipping([&] { com::Dispatch::set(m_application, u"PrintObject"_s, com::Nothing()); });
    });
    setEnabled(true);
    if (!m_tempPlan.isEmpty())
        QFile::remove(m_tempPlan);
    // An empty path tells the destructor and the next BuildReportPlan that no file is left to
    // delete.
    m_tempPlan.clear();
    // The log line is the command's name, a tab and the report's id, with nothing after the tab
    // when no entry is current.
    const QTreeWidgetItem* current = m_panel->currentItem();
    log(logName + u'\t' + (current ? current->data(0, kKeyRole).toString() : QString()));
}

} // namespace WXN8_App::Publish
