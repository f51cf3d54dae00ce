/*
 * Combines an Outline tree with a toolbar and a context menu, and keeps both bars in step with the
 * selected item and the item type rules. Clicks on either bar arrive in OnCommand, which announces
 * them through doAction and then calls the outline or emits a signal for the host. A new plan, a
 * changed plan outline or a refresh leads to afterRefresh, which updates the tree first and the
 * command states second. The toolbar holds the enabled states that the menu copies when it opens.
 * The flags m_selecting and m_showing keep a selection made by the host and one made by the user
 * from triggering each other.
 */
#include "WXN8_Outline/SuperOutline.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineImages.h"
#include "WXN8_Outline/OutlineLibrary.h"
#include "WXN8_Outline/OutlineTreeView.h"

#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/ItemTypeRule.h"
#include "WXN8_Template/ItemTypeRules.h"

#include "platform/com/ComError.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/PopupMenu.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include "common/Resources.h"

#include <functional>

using platform::commandbar::CommandBar;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;

namespace WXN8_Outline {

namespace {

// Ties the key of an insert command to the item type it inserts. The keys are the same in the
// toolbar's pulldown and in the context menu, so one table serves both.
struct InsertCommand
{
    const char16_t* key;
    qint32 type;
};

// The order in which the first available type becomes the Insert button's type.
constexpr InsertCommand kInsertCommands[] = {
    {u"InsertTopic", 12},
    {u"InsertTable", 13},
    {u"InsertChart", 10},
    {u"InsertOrgChart", 15},
    {u"InsertPyramid", 16},
};

QString str(const char16_t* text)
{
    return QString::fromUtf16(text);
}

/** A predicate whose rule lookup fails counts as false for the command states. */
bool safely(const std::function<bool()>& test)
{
    try {
        return test();
    } catch (const com::ComError&) {
        return false;
    }
}

} // namespace

// The images are filled and the bars built before the toolbar view is created from them. Both bars
// share OnCommand, so equal keys act alike wherever they are clicked. A drag in the tree is passed
// on as one tab-separated action, for example "Drag", the source key and the destination key.
SuperOutline::SuperOutline(QWidget* parent)
    : QWidget(parent), m_outline(new WXN8_Outline::Outline(this)),
      m_toolbar(new CommandBar(QStringLiteral("Toolbar"), CommandBar::Style::ToolBar, this)),
      m_popBar(new CommandBar(QStringLiteral("PopBar"), CommandBar::Style::PopupBand, this)),
      m_images(std::make_unique<platform::commandbar::ImageList>())
{
    setObjectName(QStringLiteral("SuperOutline"));
    m_outline->setObjectName(QStringLiteral("MyOutline"));
    m_outline->setBorderStyle(0);
    m_outline->setCheckboxes(false);
    for (const QString& key : OutlineImages::keys())
        m_images->add(key, OutlineImages::icon(key));
    buildBars();
    m_toolbarView = new platform::commandbar::ToolBarView(m_toolbar, m_images.get(), this);
    m_toolbarView->setObjectName(QStringLiteral("Toolbar"));
    m_toolbarView->setIconSize(QSize(16, 16));

    connect(m_toolbar, &CommandBar::itemClicked, this, &SuperOutline::OnCommand);
    connect(m_popBar, &CommandBar::itemClicked, this, &SuperOutline::OnCommand);
    connect(m_popBar, &CommandBar::aboutToOpen, this, [this](Item*) { OnMenuOpen(); });
    connect(m_outline, &Outline::itemClick, this, &SuperOutline::treeClick);
    connect(m_outline, &Outline::onContextMenu, this, &SuperOutline::showContextMenu);
    // The answer goes back through the reference argument; here each request for an appendix view
    // is answered with yes.
    connect(m_outline, &Outline::hasAppendixView, this, [](const QString&, bool& result) { result = true; });
    connect(m_outline, &Outline::dragItem, this, [this](const QString& source, const QString& dest) {
        emit doAction(QStringLiteral("Drag\t") + source + u'\t' + dest);
    });
}

SuperOutline::~SuperOutline()
{
    // Dropping the outline ends its events.
    disconnect(m_outlineConnection);
    // Both connections are cut before the outline is released, so no refresh can reach a control
    // that is being torn down.
    disconnect(m_planConnection);
    m_planOutline.reset();
}

// Creates the items with their keys, which the rest of the class uses to look them up; a renamed
// key must be changed in each of those places too. The English texts hold until
// LoadCommandCaptions replaces them, and items added with an empty text get theirs there.
void SuperOutline::buildBars()
{
    auto& tools = m_toolbar->items();
    Item* properties =
        tools.add(QStringLiteral("Properties"), QString(), ItemKind::Button, QStringLiteral("properties"));
    properties->setToolTip(QStringLiteral("Properties..."));
    // Visibility 0 hides an item and 1 shows it. The toolbar button starts hidden while the menu
    // entry stays visible, until setPropertiesEnabled sets both alike.
    properties->setVisibility(0);
    tools.add(QStringLiteral("Print"), QString(), ItemKind::Button, QStringLiteral("print"))
        ->setToolTip(QStringLiteral("Print"));
    tools.add(QStringLiteral("Outline_Sep1"), QString(), ItemKind::ToolSeparator);
    tools.add(QStringLiteral("Insert"), QString(), ItemKind::Button, QStringLiteral("topic"));
    Item* pulldown = tools.add(QStringLiteral("insertpulldown"), QString(), ItemKind::DropDownButton);
    pulldown->subItems().add(
        QStringLiteral("InsertTopic"), QStringLiteral("Insert &Topic..."), ItemKind::Command, QStringLiteral("topic"));
    pulldown->subItems().add(
        QStringLiteral("InsertTable"), QStringLiteral("Insert T&able..."), ItemKind::Command, QStringLiteral("table"));
    pulldown->subItems().add(
        QStringLiteral("InsertChart"), QStringLiteral("Insert &Chart..."), ItemKind::Command, QStringLiteral("chart"));
    pulldown->subItems().add(
        QStringLiteral("InsertOrgChart"), QString(), ItemKind::Command, QStringLiteral("orgchart"));
    pulldown->subItems().add(QStringLiteral("InsertPyramid"), QString(), ItemKind::Command, QStringLiteral("pyramid"));
    tools.add(QStringLiteral("Remove"), QString(), ItemKind::Button, QStringLiteral("remove"))
        ->setToolTip(QStringLiteral("Remove"));
    tools.add(QStringLiteral("Rename"), QString(), ItemKind::Button, QStringLiteral("rename"))
        ->setToolTip(QStringLiteral("Rename"));

    // The menu's entries hang below this single top-level item, which showContextMenu hands to the
    // PopupMenu.
    Item* popup = m_popBar->items().add(QStringLiteral("Popup"), QString(), ItemKind::Menu);
    auto& menu = popup->subItems();
    menu.add(QStringLiteral("Print"), QStringLiteral("Prin&t"), ItemKind::Command, QStringLiteral("print"));
    menu.add(QStringLiteral("Preview"), QString(), ItemKind::Command, QStringLiteral("preview"));
    menu.add(QStringLiteral("Outline_Popup_Sep1"), QString(), ItemKind::Separator);
    Item* insert = menu.add(QStringLiteral("Insert"), QStringLiteral("&Insert"), ItemKind::SubMenu);
    insert->subItems().add(
        QStringLiteral("InsertTopic"), QStringLiteral("Insert &Topic..."), ItemKind::Command, QStringLiteral("topic"));
    insert->subItems().add(
        QStringLiteral("InsertTable"), QStringLiteral("Insert T&able..."), ItemKind::Command, QStringLiteral("table"));
    insert->subItems().add(
        QStringLiteral("InsertChart"), QStringLiteral("Insert &Chart..."), ItemKind::Command, QStringLiteral("chart"));
    insert->subItems().add(QStringLiteral("InsertOrgChart"), QString(), ItemKind::Command, QStringLiteral("orgchart"));
    insert->subItems().add(QStringLiteral("InsertPyramid"), QString(), ItemKind::Command, QStringLiteral("pyramid"));
    menu.add(QStringLiteral("Remove"), QStringLiteral("&Remove"), ItemKind::Command, QStringLiteral("remove"));
    menu.add(QStringLiteral("Rename"), QStringLiteral("Re&name"), ItemKind::Command, QStringLiteral("rename"));
    menu.add(QStringLiteral("sep_Collaborate"), QString(), ItemKind::Separator);
    menu.add(QStringLiteral("MoveLeft"), QStringLiteral("Move &Left"), ItemKind::Command, QStringLiteral("moveleft"));
    menu.add(
        QStringLiteral("MoveRight"), QStringLiteral("Move &Right"), ItemKind::Command, QStringLiteral("moveright"));
    menu.add(QStringLiteral("MoveUp"), QStringLiteral("Move &Up"), ItemKind::Command, QStringLiteral("moveup"));
    menu.add(QStringLiteral("MoveDown"), QStringLiteral("Move &Down"), ItemKind::Command, QStringLiteral("movedown"));
    menu.add(QStringLiteral("sep_Properties"), QString(), ItemKind::Separator);
    menu.add(QStringLiteral("Properties"),
             QStringLiteral("&Properties..."),
             ItemKind::Command,
             QStringLiteral("properties"));
}

// ---- rules and texts -------------------------------------------------------------------------------------------

void SuperOutline::InitRulesFromFile(const QString& Filename)
{
    platform::xml::XmlDocument document;
    document.load(Filename);
    InitRulesFromXML(document.documentElement());
}

void SuperOutline::InitRulesFromXML(const platform::xml::XmlNode& XMLElement)
{
    auto rules = std::make_shared<WXN8_Template::ItemTypeRules>();
    rules->Deserialize(XMLElement);
    InitRulesFromObject(rules);
}

// Gives the outline its rules, then shows just the insert commands whose type is available. The
// Insert button takes the first available type in table order: with 12 unavailable but 13 and 10
// available it becomes 13. If none is available, m_insertType stays 0. Rules must not be null, as
// it is used directly.
void SuperOutline::InitRulesFromObject(const std::shared_ptr<WXN8_Template::ItemTypeRules>& Rules)
{
    m_outline->setRules(Rules);
    m_insertType = 0;
    for (const InsertCommand& command : kInsertCommands) {
        const bool available = Rules->IsAvailable(command.type);
        m_popBar->item(str(command.key)).setVisibility(available ? 1 : 0);
        if (available && m_insertType == 0)
            m_insertType = command.type;
    }
    // The toolbar copies the visibility just set on the menu, so the two never offer different
    // insert types after this call.
    for (const char16_t* key : {u"InsertChart", u"InsertTable", u"InsertTopic", u"InsertOrgChart", u"InsertPyramid"})
        m_toolbar->item(str(key)).setVisibility(m_popBar->item(str(key)).visibility());
    m_toolbar->item(QStringLiteral("Insert")).setImageKey(Outline::GetImageKey(m_insertType));
}

// The outline is initialised before the captions are read.
void SuperOutline::Init(const QString& LocaleID, const QString& Helpfile)
{
    m_outline->Init(LocaleID, Helpfile);
    LoadCommandCaptions();
}

// Sets the toolbar's tool tips first, because several menu captions are then copied from them;
// moving the menu part up would copy the old texts. The insert entries use separate text ids for
// the two bars, such as insert_chart for the toolbar and insertchart for the menu.
void SuperOutline::LoadCommandCaptions()
{
    const auto texts = OutlineLibrary::resources()->resources(QStringLiteral("outline"));
    const auto text = [&](const char16_t* id) { return texts->ItemValue(str(id)); };
    Item& tip = m_toolbar->item(QStringLiteral("Properties"));
    tip.setToolTip(text(u"properties"));
    m_toolbar->item(QStringLiteral("Print")).setToolTip(text(u"print"));
    m_toolbar->item(QStringLiteral("Remove")).setToolTip(text(u"remove"));
    m_toolbar->item(QStringLiteral("Rename")).setToolTip(text(u"rename"));
    m_toolbar->item(QStringLiteral("Insert")).setToolTip(text(u"insert"));
    m_toolbar->item(QStringLiteral("insertpulldown")).setToolTip(m_toolbar->item(QStringLiteral("Insert")).toolTip());
    for (const auto& [key, id] : {std::pair{u"InsertChart", u"insert_chart"},
                                  {u"InsertTable", u"insert_table"},
                                  {u"InsertTopic", u"insert_topic"},
                                  {u"InsertOrgChart", u"insert_orgchart"},
                                  {u"InsertPyramid", u"insert_pyramid"}})
        m_toolbar->item(str(key)).setCaption(text(id));
    const auto toolTip = [&](const char16_t* key) { return m_toolbar->item(str(key)).toolTip(); };
    m_popBar->item(QStringLiteral("Properties")).setCaption(toolTip(u"Properties"));
    m_popBar->item(QStringLiteral("Print")).setCaption(toolTip(u"Print"));
    m_popBar->item(QStringLiteral("Preview")).setCaption(text(u"preview"));
    m_popBar->item(QStringLiteral("Remove")).setCaption(toolTip(u"Remove"));
    m_popBar->item(QStringLiteral("Rename")).setCaption(toolTip(u"Rename"));
    for (const auto& [key, id] : {std::pair{u"InsertChart", u"insertchart"},
                                  {u"InsertTable", u"inserttable"},
                                  {u"InsertTopic", u"inserttopic"},
                                  {u"InsertOrgChart", u"insertorgchart"},
                                  {u"InsertPyramid", u"insertpyramid"}})
        m_popBar->item(str(key)).setCaption(text(id));
    m_popBar->item(QStringLiteral("Insert")).setCaption(toolTip(u"Insert"));
    for (const auto& [key, id] : {std::pair{u"MoveLeft", u"moveleft"},
                                  {u"MoveRight", u"moveright"},
                                  {u"MoveDown", u"movedown"},
                                  {u"MoveUp", u"moveup"}})
        m_popBar->item(str(key)).setCaption(text(id));
}

// ---- plan ------------------------------------------------------------------------------------------------------

void SuperOutline::setPlandata(WXN8_PlanData::PlanData* plan)
{
    disconnect(m_planConnection);
    m_plan = plan;
    m_outline->setPlandata(plan);
    if (!plan) {
        setPlanOutline(nullptr);
        afterRefresh();
        return;
    }
    m_planConnection = connect(plan,
                               &WXN8_PlanData::PlanData::forceEvent,
                               this,
                               [this](const QString& action, std::shared_ptr<QObject>& args) {
                                   // forceEvent carries various actions; only a change of the
                                   // current outline matters here.
                                   if (action != QStringLiteral("CurrOutlineChange"))
                                       return;
                                   // If the argument is not a PlanOutline the cast gives null, and
                                   // setPlanOutline then just detaches from the former outline.
                                   setPlanOutline(std::dynamic_pointer_cast<WXN8_PlanData::PlanOutline>(args));
                                   afterRefresh();
                               });
    setPlanOutline(plan->Outline());
    afterRefresh();
}

// Keeps one refresh connection at a time. Without the disconnect, the former outline would go on
// refreshing the tree for as long as something else kept it alive. The shared pointer keeps the
// current one alive while it is connected.
void SuperOutline::setPlanOutline(const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline)
{
    disconnect(m_outlineConnection);
    m_planOutline = outline;
    if (outline)
        m_outlineConnection =
            connect(outline.get(), &WXN8_PlanData::PlanOutline::afterRefresh, this, &SuperOutline::afterRefresh);
}

// The tree comes first, since the command states depend on the selection and item type it holds
// after the update.
void SuperOutline::afterRefresh()
{
    m_outline->Update();
    UpdateCommandStates();
}

// ---- commands --------------------------------------------------------------------------------------------------

void SuperOutline::UpdateCommandStates()
{
    m_toolbar->item(QStringLiteral("Properties")).setEnabled(CanShowProperties());
    m_toolbar->item(QStringLiteral("Remove")).setEnabled(safely([this] { return CanRemove(); }));
    m_toolbar->item(QStringLiteral("Insert")).setEnabled(CanInsert(m_insertType));
    m_toolbar->item(QStringLiteral("Rename")).setEnabled(CanRename());
    m_toolbar->item(QStringLiteral("Print")).setEnabled(CanPrint());
    for (const auto& [key, type] : {std::pair{u"InsertTable", 13},
                                    {u"InsertChart", 10},
                                    {u"InsertOrgChart", 15},
                                    {u"InsertPyramid", 16},
                                    {u"InsertTopic", 12}}) {
        Item& item = m_toolbar->item(str(key));
        // Hidden insert types are skipped and keep their last enabled state, as the rules have
        // already ruled them out.
        if (item.visibility() == 1)
            item.setEnabled(CanInsert(type));
    }
}

// The move commands exist only in the menu, so they are tested here at the moment of opening. The
// others take their state from the toolbar items with the same key, as last set by
// UpdateCommandStates.
void SuperOutline::OnMenuOpen()
{
    m_popBar->item(QStringLiteral("MoveUp")).setEnabled(safely([this] { return CanMoveUp(); }));
    m_popBar->item(QStringLiteral("MoveDown")).setEnabled(safely([this] { return CanMoveDown(); }));
    m_popBar->item(QStringLiteral("MoveRight")).setEnabled(safely([this] { return CanMoveRight(); }));
    m_popBar->item(QStringLiteral("MoveLeft")).setEnabled(safely([this] { return CanMoveLeft(); }));
    for (const char16_t* key : {u"Properties",
                                u"InsertTable",
                                u"InsertChart",
                                u"InsertTopic",
                                u"InsertPyramid",
                                u"InsertOrgChart",
                                u"Remove",
                                u"Rename"})
        m_popBar->item(str(key)).setEnabled(m_toolbar->item(str(key)).isEnabled());
}

// The coordinates are relative to the tree's viewport and are mapped to the screen. The signal is
// sent even when the built-in menu is switched off, which lets a host show its own menu at that
// point.
void SuperOutline::showContextMenu(float x, float y)
{
    const QPoint point = m_outline->treeView()->viewport()->mapToGlobal(QPoint(int(x), int(y)));
    emit contextMenuRequested(point);
    if (!m_showsContextMenu)
        return;
    platform::commandbar::PopupMenu menu(m_popBar, m_popBar->items().item(1), m_images.get(), this);
    // Brings the entries up to date before the menu is shown.
    OnMenuOpen();
    menu.popupAt(point);
}

void SuperOutline::OnCommand(Item* item)
{
    if (!item)
        return;
    const QString key = item->key();
    // Sent before the command runs, so it carries the item selected at the click: Remove on item X
    // gives "Remove", a tab and X, even though X may be gone afterwards. It is also sent for
    // commands that are then declined or fail.
    emit doAction(key + u'\t' + m_outline->SelectedItem());
    try {
        if (key == QStringLiteral("MoveLeft"))
            m_outline->MoveLeft();
        else if (key == QStringLiteral("MoveRight"))
            m_outline->MoveRight();
        else if (key == QStringLiteral("MoveUp"))
            m_outline->MoveUp();
        else if (key == QStringLiteral("MoveDown"))
            m_outline->MoveDown();
        else if (key == QStringLiteral("Remove"))
            RemoveItem();
        else if (key == QStringLiteral("Rename"))
            Rename();
        else if (key == QStringLiteral("Properties"))
            emit editProperties(m_outline->SelectedItem());
        else if (key == QStringLiteral("Insert"))
            InsertNode(m_insertType);
        else if (key == QStringLiteral("Print"))
            emit printItem(m_outline->SelectedItem(), false);
        else if (key == QStringLiteral("Preview"))
            emit printItem(m_outline->SelectedItem(), true);
        else {
            // Reached by the typed insert commands. A key that is not in the table, such as
            // insertpulldown, does nothing beyond the doAction above.
            for (const InsertCommand& command : kInsertCommands) {
                if (key == str(command.key))
                    InsertNode(command.type);
            }
        }
    } catch (const com::ComError& error) {
        // A command runs from a click: its failure goes no further than a warning.
        qWarning("outline command %s failed: %s", qPrintable(key), error.what());
    }
}

// The type is passed in a local and read back after the call, so whatever value it holds then
// becomes the type of the Insert button. Choosing a table from the pulldown thus makes the next
// plain Insert add a table as well. Charts, type 10, are the only type passed with false as the
// last argument.
void SuperOutline::InsertNode(qint32 NodeType)
{
    qint32 type = NodeType;
    m_outline->InsertNode(type, QVariant(), NodeType != 10);
    m_insertType = type;
    m_toolbar->item(QStringLiteral("Insert")).setImageKey(Outline::GetImageKey(m_insertType));
}

// Removal passes three gates in turn: the outline must have no reason against it, the user must
// answer yes, and no receiver of removeItem may set cancel. Only then is the outline changed, so
// receivers still find the item in place when they are asked.
void SuperOutline::RemoveItem()
{
    // What the plan cannot take out is said, rather than asked and left as it was.
    if (const QString reason = m_outline->CannotRemoveBecause(); !reason.isEmpty()) {
        OutlineLibrary::tell(reason, QString());
        return;
    }
    QString prompt = OutlineLibrary::commandText(QStringLiteral("prompt_removeitem"));
    // The prompt text carries the placeholder #title#, which is filled with the title of the
    // selected item.
    prompt.replace(QStringLiteral("#title#"), m_outline->GetTitle());
    if (!OutlineLibrary::askYesNo(prompt, QString()))
        return;
    const QString id = m_outline->SelectedItem();
    bool cancel = false;
    emit removeItem(id, cancel);
    if (!cancel)
        m_outline->Remove();
}

// Lets the host select an item without getting showItem back. A call made while showItem is being
// handled is ignored, since the tree already stands on the item the user clicked.
void SuperOutline::SelectItem(const QString& ID)
{
    if (m_showing)
        return;
    QString selected = m_outline->SelectedItem();
    // Only the part after the last dot is compared, so a selected key "a.b.12" matches the ID "12"
    // and nothing is selected again. A key without a dot is compared whole.
    const qsizetype dot = selected.lastIndexOf(u'.');
    if (dot >= 0)
        selected = selected.mid(dot + 1);
    if (selected == ID)
        return;
    // Set around the selection so that treeClick, if the change triggers it, updates the commands
    // but does not emit showItem.
    m_selecting = true;
    m_outline->setSelectedItem(ID);
    UpdateCommandStates();
    m_selecting = false;
}

// For a click by the user, showItem is emitted with m_showing set, so a host that answers by
// calling SelectItem causes no second selection. A receiver can refuse through cancel, which goes
// back to the outline by reference. The commands are updated in either case.
void SuperOutline::treeClick(const QString& key, bool& cancel)
{
    if (!m_selecting) {
        m_showing = true;
        emit showItem(key, cancel);
        m_showing = false;
    }
    UpdateCommandStates();
}

// ---- predicates ------------------------------------------------------------------------------------------------

bool SuperOutline::CanPrint() const
{
    return !m_outline->SelectedItem().isEmpty();
}

// An empty selection is ruled out first, so the outline is only asked about an item that exists.
// CanRename follows the same pattern.
bool SuperOutline::CanRemove() const
{
    return !m_outline->SelectedItem().isEmpty() && m_outline->CanRemove();
}

bool SuperOutline::CanRename() const
{
    return !m_outline->SelectedItem().isEmpty() && m_outline->CanRename();
}

// Item types 6 and 7 and groups have no properties to show here, nor does an empty selection.
bool SuperOutline::CanShowProperties() const
{
    if (m_outline->SelectedItem().isEmpty())
        return false;
    const qint32 type = m_outline->ItemType();
    return type != 6 && type != 7 && !m_outline->IsItemGroup();
}

// Decides in two steps whether an item of NodeType may go in at the selection: first whether the
// selected place accepts it, then whether the type's own rule allows new items.
bool SuperOutline::CanInsert(qint32 NodeType) const
{
    if (m_outline->SelectedItem().isEmpty())
        return false;
    const auto rules = m_outline->Rules();
    const qint32 selectedType = m_outline->ItemType();
    bool allowed = false;
    if (selectedType != 0) {
        const auto rule = rules->Item(selectedType);
        // A selected item accepts children if its rule marks it as a potential parent; besides
        // that, type 7 accepts type 13. Either way its level must be below 6, so an item on level
        // 5 can still take a child and one on level 6 cannot.
        allowed = (rule && rule->PotentialParent()) || (NodeType == 13 && selectedType == 7);
        if (allowed)
            allowed = m_outline->ItemLevel() < 6;
    } else {
        // Type 0 is not covered by a rule, so the node key decides: "charts" takes only type 10,
        // "tables" only type 13, and "plan" takes each type the later checks let through. Type 10
        // on "tables" is therefore refused.
        const QString key = m_outline->GetNodeKey();
        allowed = (key == QStringLiteral("charts") && NodeType == 10) ||
                  (key == QStringLiteral("tables") && NodeType == 13) || key == QStringLiteral("plan");
    }
    // A type without a rule cannot be added.
    const auto rule = rules->Item(NodeType);
    if (!allowed || !rule || !rule->AllowAddNew())
        return false;
    // Charts are never made new here, only placed: without a chart to place there is nothing to insert.
    return NodeType != 10 || m_outline->HasInsertOffers(NodeType);
}

// Answers for action names given by the host, in any letter case. The insert names go through the
// same CanInsert test as the toolbar, deleting depends only on the AllowDelete rule of the
// selected type, and an unknown name gives false.
bool SuperOutline::ActionAvailable(const QString& Key) const
{
    const QString key = Key.toLower();
    if (key == QStringLiteral("edit_properties"))
        return m_outline->ItemType() != 0;
    for (const auto& [name, type] : {std::pair{u"insert_topic", 12},
                                     {u"insert_table", 13},
                                     {u"insert_chart", 10},
                                     {u"insert_orgchart", 15},
                                     {u"insert_pyramid", 16}}) {
        if (key == str(name))
            return CanInsert(type);
    }
    if (key == QStringLiteral("delete_currentitem")) {
        const auto rule = m_outline->Rules()->Item(m_outline->ItemType());
        return rule && rule->AllowDelete();
    }
    return false;
}

bool SuperOutline::IsAvailable(const QString& ID) const
{
    return m_outline->IsAvailable(ID);
}

void SuperOutline::MoveBack()
{
    m_outline->MoveBack();
}

void SuperOutline::MoveNext()
{
    m_outline->MoveNext();
}

QString SuperOutline::GetTitle() const
{
    return m_outline->GetTitle();
}

QString SuperOutline::SelectedItem() const
{
    return m_outline->SelectedItem();
}

void SuperOutline::Rename()
{
    m_outline->Rename();
}

// The rule lookup behind the move tests can throw a ComError; OnMenuOpen catches it, while other
// callers get it passed on.
bool SuperOutline::CanMoveUp() const
{
    return m_outline->CanMoveUp();
}

bool SuperOutline::CanMoveDown() const
{
    return m_outline->CanMoveDown();
}

bool SuperOutline::CanMoveRight() const
{
    return m_outline->CanMoveRight();
}

bool SuperOutline::CanMoveLeft() const
{
    return m_outline->CanMoveLeft();
}

bool SuperOutline::IsParentAppendix() const
{
    return m_outline->IsParentAppendix();
}

qint32 SuperOutline::BorderStyle() const
{
    return m_outline->BorderStyle();
}

// Style 1 also draws a line below the toolbar, and other values remove it. propertyChanged is sent
// on each call, even when the value stays the same.
void SuperOutline::setBorderStyle(qint32 style)
{
    m_outline->setBorderStyle(style);
    m_toolbarView->setStyleSheet(style == 1 ? QStringLiteral("QToolBar { border-bottom: 1px solid palette(mid); }")
                                            : QString());
    emit propertyChanged(QStringLiteral("BorderStyle"));
}

void SuperOutline::setShown(CommandBar* bar, const QString& key, bool shown)
{
    bar->item(key).setVisibility(shown ? 1 : 0);
}

bool SuperOutline::PrintEnabled() const
{
    return m_toolbar->item(QStringLiteral("Print")).visibility() == 1;
}

// Hides or shows printing in both bars at once, together with the separators next to it, so that
// no stray separator is left behind. Preview has no toolbar button and follows in the menu only.
// PrintEnabled reads the state back from the toolbar item.
void SuperOutline::setPrintEnabled(bool on)
{
    setShown(m_toolbar, QStringLiteral("Print"), on);
    setShown(m_toolbar, QStringLiteral("Outline_Sep1"), on);
    setShown(m_popBar, QStringLiteral("Print"), on);
    setShown(m_popBar, QStringLiteral("Preview"), on);
    setShown(m_popBar, QStringLiteral("Outline_Popup_Sep1"), on);
}

bool SuperOutline::PropertiesEnabled() const
{
    return m_toolbar->item(QStringLiteral("Properties")).visibility() == 1;
}

// The menu separator goes with the entry, as Properties is the only item below it.
void SuperOutline::setPropertiesEnabled(bool on)
{
    setShown(m_toolbar, QStringLiteral("Properties"), on);
    setShown(m_popBar, QStringLiteral("Properties"), on);
    setShown(m_popBar, QStringLiteral("sep_Properties"), on);
}

// A bag without the key leaves the style as it is, since the current value serves as the default.
void SuperOutline::ReadProperties(const QVariantMap& bag)
{
    setBorderStyle(bag.value(QStringLiteral("BorderStyle"), BorderStyle()).toInt());
}

QVariantMap SuperOutline::WriteProperties() const
{
    QVariantMap bag;
    if (BorderStyle() != 1)
        bag.insert(QStringLiteral("BorderStyle"), BorderStyle());
    return bag;
}

// The toolbar takes its preferred height at the top and the outline gets the rest. The lower bound
// of 0 matters when the control is shorter than the toolbar: a height of 20 with a toolbar of 26
// would otherwise give the outline -6.
void SuperOutline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int toolbarHeight = m_toolbarView->sizeHint().height();
    m_toolbarView->setGeometry(0, 0, width(), toolbarHeight);
    m_outline->setGeometry(0, toolbarHeight, width(), qMax(0, height() - toolbarHeight));
}

} // namespace WXN8_Outline
