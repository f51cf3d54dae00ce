/*
 * Hosts the plan outline control and turns what the user does there into work on the selected
 * entry. Init ties it to an application, and afterOpen passes the open plan to the control.
 * Printing and exporting meet in publish, while SendTo writes a plan-component file with the
 * import engine and hands it to the mail call. Both borrow an object through a property of the
 * application and set that property to nothing on leaving, after an error too. Most calls to the
 * application go by name, so a renamed member there shows up only at run time.
 */
#include "WXN8_App/Navigator/Navigator_Outline.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Navigator/OutlineMembers.h"
#include "WXN8_App/Navigator/PageAccess.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/relationships/MyChildren.h"
#include "WXN8_Template/Template.h"
#include "Wxn8_Port/engine/Import.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/KeyedCollection.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QScopeGuard>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_App::Navigator {

namespace {

// The property dialogs by the selected entry's item type: the workspace host that shows that kind of item.
QString hostGetter(qint32 itemType)
{
    // Item types without a case give an empty name, which EditProperties takes as having no dialog
    // to open.
    switch (itemType) {
    case WXN8_PlanData::nodeChart:
        return u"GetChartEditor"_s;
    case WXN8_PlanData::nodeTable:
        return u"GetTableEditor"_s;
    case WXN8_PlanData::nodeTopic:
    case WXN8_PlanData::nodeLegalPage:
    case WXN8_PlanData::nodeCoverPage:
        return u"GetTopicEditor"_s;
    case WXN8_PlanData::nodeOrgChart:
        return u"GetOrgchartEditor"_s;
    case WXN8_PlanData::nodeStrategyPyramid:
        return u"GetPyramidEditor"_s;
    default:
        return {};
    }
}

QString exportFilterId(const QString& selected, qint32 itemType)
{
    // The group ids are tested before the type and in any letter case, so "Tables" gives the topic
    // filter whatever item type comes with it. The type decides only for the remaining entries.
    const QString key = selected.toLower();
    if (key == u"plan"_s)
        return u"filter_exportplan"_s;
    if (key == u"tables"_s || key == u"charts"_s)
        return u"filter_exporttopic"_s;
    switch (itemType) {
    case WXN8_PlanData::nodeChart:
        return u"filter_exportchart"_s;
    case WXN8_PlanData::nodeTable:
        return u"filter_exporttable"_s;
    case WXN8_PlanData::nodeOrgChart:
    case WXN8_PlanData::nodeStrategyPyramid:
        return u"filter_exporttreechart"_s;
    default:
        return u"filter_exporttopic"_s;
    }
}

} // namespace

Navigator_Outline::Navigator_Outline(QWidget* parent)
    : QWidget(parent), m_outline(new WXN8_Outline::SuperOutline(this)), m_members(new OutlineMembers(m_outline, this))
{
    setObjectName(u"Navigator_Outline"_s);
    m_outline->setObjectName(u"SuperOutline"_s);
    m_outline->setBorderStyle(0);
    connect(m_outline, &WXN8_Outline::SuperOutline::showItem, this, [this](const QString& ID, bool& Cancel) {
        AppCalls::log(u"Outline.Click\t"_s + ID);
        // The selection moves to the entry even when its page cannot be shown; only a page that refuses to be
        // left keeps it where it was.
        if (com::CBool(callHelper(m_app.application(), u"ShowItem"_s, {ID, false})))
            return;
        // Reached only when ShowItem answered false. A ComError while asking the page counts as a
        // refusal to leave, so the selection stays; other exceptions pass through.
        try {
            Cancel = pageKeptItsItem(pageView(m_app.application()));
        } catch (const com::ComError&) {
            Cancel = true;
        }
    });
    connect(m_outline, &WXN8_Outline::SuperOutline::editProperties, this, [this](const QString&) { EditProperties(); });
    connect(m_outline, &WXN8_Outline::SuperOutline::printItem, this, [this](const QString&, bool PreviewOnly) {
        PrintCurrentItem(PreviewOnly);
    });
    connect(m_outline, &WXN8_Outline::SuperOutline::doAction, this, [](const QString& text) {
        AppCalls::log(u"Outline."_s + text);
    });
}

Navigator_Outline::~Navigator_Outline()
{
    disconnect(m_appConnection);
}

QObject* Navigator_Outline::Outline() const
{
    return m_members;
}

void Navigator_Outline::Init(QObject* AppObject)
{
    // Drops the link to an earlier application first, so that a second Init does not leave
    // afterOpen connected twice. The new application must already hold a template, because the
    // locale, help file and item rules are taken from it.
    disconnect(m_appConnection);
    m_app.setApplication(AppObject);
    m_appConnection = followAfterOpen(AppObject, this);
    WXN8_Template::Template* templ = m_app.templ();
    m_outline->Init(templ->Locale(), templ->Helpfile());
    m_outline->InitRulesFromObject(templ->ItemTypeRules());
    // A plan opened before this call has already been announced, so the follow-up is run by hand.
    if (planIsOpen(AppObject))
        afterOpen();
}

void Navigator_Outline::afterOpen()
{
    // The smart pointer is kept in m_plan because the control receives just the raw one.
    m_plan = m_app.plan();
    m_outline->setPlandata(m_plan.get());
}

QString Navigator_Outline::selectedItem() const
{
    return m_outline->outline()->SelectedItem();
}

void Navigator_Outline::EditProperties()
{
    // The item type gives the getter's name, the getter gives the editor host in the current page,
    // and the host opens the dialog. If there is no name or no host, nothing happens.
    const QString getter = hostGetter(m_outline->outline()->ItemType());
    if (getter.isEmpty())
        return;
    if (QObject* host = workspaceHost(pageView(m_app.application()), getter))
        com::Dispatch::call(host, u"EditProperties"_s);
}

void Navigator_Outline::publish(const QVariant& DocType, const QString& ExportFile, bool printing)
{
    QObject* application = m_app.application();
    // The job is built before the publisher is fetched, so a failure here leaves PrintObject
    // untouched.
    const QVariant job = callHelper(application, u"GetPublishXML"_s, {selectedItem()});
    const QVariant publisher = com::Dispatch::get(application, u"PrintObject"_s);
    // Runs on every way out, including the raise below and an exception from Go.
    const auto release =
        qScopeGuard([application] { com::Dispatch::set(application, u"PrintObject"_s, com::Nothing()); });
    // An export passes three arguments. Printing passes five: the same three, one marked as
    // missing to hold its position, and false.
    QVariantList args{job, DocType, ExportFile};
    if (printing)
        args << com::Missing() << false;
    QObject* target = com::objectOf(publisher);
    if (!target)
        com::raise(com::ComError::ObjectVariableNotSet);
    com::Dispatch::call(target, u"Go"_s, args);
}

void Navigator_Outline::PrintCurrentItem(bool PreviewOnly)
{
    // The document type is 2 for a preview and 1 for real printing; no file name is needed for
    // either.
    publish(PreviewOnly ? 2 : 1, QString(), true);
}

void Navigator_Outline::ExportCurrentItem()
{
    const QString selected = selectedItem();
    const QString filter = appText(u"misc"_s, exportFilterId(selected, m_outline->outline()->ItemType()));
    const QString file = com::CStr(callHelper(
        m_app.application(),
        u"SaveAs"_s,
        {filter, appText(u"misc"_s, u"caption_export"_s), m_outline->outline()->GetTitle(), QString(), false}));
    // An empty name means no file was chosen, so nothing is published.
    if (file.isEmpty())
        return;
    // The export type follows from the file name that came back, not from the filter that was
    // offered.
    const QVariant type = callHelper(m_app.application(), u"GetExportType"_s, {file});
    publish(type, file, false);
}

QString Navigator_Outline::sendToPath(const QString& tempFolder, const QString& title, const QString& fallback)
{
    QString folder;
    // Draws a number from 0 to 0xFFFFF and writes it in upper-case hex without padding, so 0xABC
    // gives "radABC.tmp". It draws again while that name exists. The folder is only named here;
    // SendTo creates it.
    do {
        folder = QDir(tempFolder)
                     .filePath(u"rad"_s + QString::number(QRandomGenerator::global()->bounded(0x100000), 16).toUpper() +
                               u".tmp"_s);
    } while (QFileInfo::exists(folder));
    // A title that cleans up to nothing, or to a name starting with a dot, gives way to the
    // fallback, for which SendTo passes the selected id.
    QString name = Library::SafeFileName(title).trimmed();
    if (name.isEmpty() || name.startsWith(u'.'))
        name = Library::SafeFileName(fallback).trimmed();
    return QDir(folder).filePath(name + u".pdc"_s);
}

void Navigator_Outline::SendTo(const QString& Address)
{
    const QString selected = selectedItem();
    if (selected.isEmpty())
        return;
    QObject* application = m_app.application();
    const auto plan = m_app.plan();
    const auto data = m_app.planStore();
    const auto outline = m_app.planOutline();

    // The items go as a plan-component document that the receiving plan imports: each with its children, under
    // the running edition, each to replace its own copy there.
    QStringList ids;
    // Lists a parent ahead of its children, depth first, with the child index counting from 1. It
    // is a std::function because the lambda has to call itself by name. Its captures are
    // references to locals, so it must not outlive this call.
    const std::function<void(const QString&)> withChildren = [&](const QString& id) {
        ids.append(id);
        const auto children = data->ParentChild() ? data->ParentChild()->GetChildren(id) : nullptr;
        const qint32 count = children ? children->Count() : 0;
        for (qint32 i = 1; i <= count; ++i)
            withChildren(com::CStr(children->ItemByIndex(i)->IDValue()));
    };
    const bool group = m_outline->outline()->IsItemGroup();
    // The whole plan is sent by walking down from each root row, whose first column holds the id.
    if (group && selected == u"plan"_s) {
        const auto rows = data->ParentChild()->GetRootOutline();
        for (qsizetype i = 0; rows && i < rows->count(); ++i)
            withChildren(com::CStr(rows->at(i).value(0)));
    } else if (group && (selected == u"tables"_s || selected == u"charts"_s)) {
        // These groups send only the tables or charts that have no place in the outline. With T1,
        // T2 and T3 qualified and T2 placed, the list becomes T1 and T3. Their children are not
        // followed.
        const qint32 wanted = selected == u"tables"_s ? WXN8_PlanData::nodeTable : WXN8_PlanData::nodeChart;
        const auto placed = outline->Nodes();
        const auto qualified = outline->QualifiedItems();
        for (const auto& node :
             qualified ? qualified->items() : QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>>()) {
            if (node->NodeType() == wanted && !(placed && placed->Item(node->ID())))
                ids.append(node->ID());
        }
    } else if (!group) {
        withChildren(selected);
    }

    const QVariant engineValue = com::Dispatch::get(application, u"PortEngine"_s);
    // Set up before the engine is checked, so the property is cleared even when the cast below
    // yields null and raises.
    const auto release =
        qScopeGuard([application] { com::Dispatch::set(application, u"PortEngine"_s, com::Nothing()); });
    auto* engine = qobject_cast<Wxn8_Port::Import*>(com::objectOf(engineValue));
    if (!engine)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The open plan stands at both ends, which lets each entry below take its own source item as
    // its target.
    engine->setSourcePlandata(plan);
    engine->setTargetPlandata(plan);
    engine->Init();
    engine->Items()->editions().Add(m_app.templ()->EditionID());
    const auto qualified = outline->QualifiedItems();
    const auto all = outline->GetNodeItems(WXN8_PlanData::nodeAll);
    for (const QString& id : ids) {
        // Qualified items are searched first, then all outline nodes. An id found in neither is
        // skipped, and so is one the engine already lists, so an item reached twice is added once.
        std::shared_ptr<WXN8_PlanData::OutlineNodeItem> node = qualified ? qualified->Item(id) : nullptr;
        if (!node && all && all->contains(id))
            node = all->item(id);
        if (!node || engine->Items()->Items().contains(id))
            continue;
        const auto entry = engine->Items()->Add(node, nullptr, false, true);
        entry->setTargetItem(entry->SourceItem());
        entry->setImport(true);
    }
    XmlDocument document;
    // The text is parsed before any folder is made, so a document that does not load raises
    // without leaving anything on disk.
    if (!document.loadXML(engine->Serialize(WXN8_PlanData::sxmlDefault, 1, u"planitem"_s)))
        com::raise(com::ComError::ObjectVariableNotSet);

    const QString path = sendToPath(
        com::CStr(com::Dispatch::get(application, u"TempFolder"_s)), m_outline->outline()->GetTitle(), selected);
    // sendToPath only picked a free name, so the folder has to be created before the file can be
    // saved in it.
    callHelper(application, u"CreateDirectory"_s, {QFileInfo(path).path()});
    QString error;
    // A failed save raises with the writer's own message, and the mail call below is not reached.
    if (!document.save(path, &error))
        com::raise(com::ComError::PermissionDenied, u"Navigator_Outline.SendTo"_s, error);
    callHelper(application, u"LaunchEmail"_s, {Address, QString(), QString(), path});
}

QVariant Navigator_Outline::DoAction(const QString& key, const QVariant& info)
{
    // True means the key was recognised, not that something changed: Edit_Properties answers true
    // even for an entry without a dialog. Keys not listed return false.
    Q_UNUSED(info);
    if (key == u"File_Print"_s || key == u"Print_CurrentItem"_s) {
        PrintCurrentItem(false);
        return true;
    }
    if (key == u"Edit_Properties"_s) {
        EditProperties();
        return true;
    }
    if (key == u"Delete_CurrentItem"_s || key == u"Edit_Delete"_s) {
        m_outline->RemoveItem();
        return true;
    }
    return false;
}

bool Navigator_Outline::ActionAvailable(const QString& key)
{
    // The control alone decides this; the keys handled in DoAction are not consulted.
    return m_outline->ActionAvailable(key);
}

void Navigator_Outline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->setGeometry(0, 0, width(), height());
}

} // namespace WXN8_App::Navigator
