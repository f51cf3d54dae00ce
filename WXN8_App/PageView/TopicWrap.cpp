/*
 * Hosts the topic editor in the workspace and keeps it in step with the open plan. Init comes
 * first: it attaches the host to the application, and onAfterOpen then fetches the document and
 * hands its plan to the binding. Menu keys run through DoAction and MapEditorCommand to the
 * editor, while edited text goes to the plan through the binding's Save. Focus loss, the
 * document's TestDirty, Insert and the save key each lead to that call. m_changed remembers an
 * edit apart from the editor's own dirty flag, until ShowItem is given the next item.
 */
#include "WXN8_App/PageView/TopicWrap.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/PageView/EditTextWrapper.h"
#include "WXN8_App/PageView/HostSupport.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_Document/Document.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "common/Resources.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemCollection.h"
#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QApplication>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_App::PageView {

namespace LateBound = Actions::LateBound;

namespace {

// Passed with "TopicID" when onBeforeSave stores the shown item's id; it is a plain number here,
// so it is cast to PreferencesEnum there.
constexpr qint32 kTopicWrapDesktopPreferences = 105;

} // namespace

TopicWrap::TopicWrap(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TopicWrap"_s);
    m_editor = new WXN8_EditText::EditText(this);
    m_editor->setObjectName(u"MyTopicEditor"_s);
    m_binding = new EditTextWrapper(this);
    m_binding->setEditTextControl(m_editor);

    connect(m_binding, &EditTextWrapper::ButtonClicked, this, [this](const QString& tag, bool&) {
        log(u"Topic.Click\t"_s + tag);
    });
    // A hidden host cancels the refresh. AvailableItems and ShowItem ask for one themselves, so
    // the title list is brought up to date when it is needed.
    connect(m_binding, &EditTextWrapper::AutoRefresh, this, [this](bool& cancel) { cancel = !isVisible(); });
    connect(m_binding,
            &EditTextWrapper::ItemChanged,
            this,
            [this](const QVariant& key, const QString& property, const QVariant&) {
                // The name is compared in lower case, so "Title" and "title" both count; a change
                // of another property leaves the outline alone.
                if (property.toLower() != u"title"_s)
                    return;
                if (m_document && m_document->Plandata())
                    m_document->Plandata()->Outline()->Refresh();
                log(u"Topic.Rename\t"_s + key.toString());
            });
    connect(m_binding, &EditTextWrapper::ProgressBarChange, this, [this](qint16 percent, const QString& text) {
        // The display is asked for at each report instead of being kept, so a report made while
        // there is none is simply dropped.
        Actions::IProgress* progress = m_progress ? m_progress() : nullptr;
        if (!progress)
            return;
        // The first report starts the display and -1 ends it: for 10, 60, -1 the display is
        // started at 10, updated at 60, then given -1 and finished.
        if (!progress->InProgress())
            progress->Start();
        progress->setPercentFinished(percent);
        progress->setStatus(text);
        if (percent == -1)
            progress->Finish();
    });
    connect(m_binding, &EditTextWrapper::SelectedItemChange, this, [this](const QVariant& key) {
        log(u"Topic.Navigate\t"_s + key.toString());
        // m_navigating goes along because ShowItem does nothing while it is set; otherwise the
        // navigation could come back and load the item a second time.
        host::navigateTo(m_application.data(), key, m_navigating);
    });
    connect(m_editor, &WXN8_EditText::EditText::ButtonClicked, this, [this](const QString& tag, bool&) {
        log(u"TopicEditor.Click\t"_s + tag);
        if (!m_help)
            return;
        if (tag == u"help_spellcheck"_s)
            m_help(kSpellingHelp);
        else if (tag == u"help_thesaurus"_s)
            m_help(kThesaurusHelp);
    });
    // This signal reports focus moves in the whole application, so focusChanged has to sort out
    // those that leave this editor.
    connect(qApp, &QApplication::focusChanged, this, &TopicWrap::focusChanged);
}

TopicWrap::~TopicWrap()
{
    // The application object outlives this widget, and destroying the child editor can still move
    // the focus. Without this, focusChanged could be called when the members it uses are already
    // gone.
    disconnect(qApp, nullptr, this, nullptr);
}

QObject* TopicWrap::editTextWrapObject() const
{
    return m_binding;
}

QObject* TopicWrap::topicEditorObject() const
{
    return m_editor;
}

// The application is attached before the binding is set up. Each later step has its own
// ignoringErrors, so a failure in the texts or the help file does not keep the locale from being
// set.
void TopicWrap::Init(Actions::ActionDispatcher* dispatcher, std::shared_ptr<common::Resources> edittext)
{
    m_dispatcher = dispatcher;
    QObject* application = dispatcher ? dispatcher->application() : nullptr;
    connectApplication(application);
    m_binding->setApplication(application);
    if (edittext)
        host::ignoringErrors([&] { m_binding->DeserializeResources(edittext->Root()); });
    host::ignoringErrors([&] { m_binding->setHelpfile(com::CStr(LateBound::call(application, u"Helpfile"_s))); });
    host::ignoringErrors([&] { m_binding->setLocaleID(templateLocale(application)); });
}

void TopicWrap::connectApplication(QObject* application)
{
    host::follow(m_application, application, this);
}

void TopicWrap::onAfterOpen()
{
    m_document = host::openDocument(m_application.data());
    // Old connections go before the null check: a second open would otherwise save twice for one
    // TestDirty, and a failed one would leave handlers of the previous document.
    host::dropConnections(m_documentConnections);
    if (!m_document)
        return;
    m_documentConnections << connect(
        m_document, &WXN8_Document::Document::TestDirty, this, [this] { m_binding->Save(); });
    m_documentConnections << connect(
        m_document, &WXN8_Document::Document::ResetDirty, this, [this] { m_editor->setIsDirty(false); });
    WXN8_PlanData::PlanData* plan = m_document->Plandata();
    // Must be read before the binding's Init, which can make the plan dirty itself. A plan that
    // already had changes keeps its flag.
    const bool wasDirty = plan && plan->Data() && plan->Data()->IsDirty();
    m_binding->Init(plan, m_editor);
    // Setting the editor up writes the default font into a plan that has none: no change the user made.
    if (plan && plan->Data() && !wasDirty)
        host::ignoringErrors([&] { plan->Data()->setIsDirty(false); });
}

void TopicWrap::onAfterClose()
{
    // An editor that never showed an item of this plan holds nothing to save or empty.
    if (m_binding->item() || m_editor->IsDirty())
        host::ignoringErrors([&] { m_binding->setItem(nullptr); });
    host::dropConnections(m_documentConnections);
    m_document = nullptr;
}

// Puts the shown item's id into the plan's settings before the plan is written, so that it goes
// out with it. With no item or no plan nothing is stored.
void TopicWrap::onBeforeSave()
{
    const std::shared_ptr<QObject> item = m_binding->item();
    if (!item || !m_document || !m_document->Plandata())
        return;
    host::ignoringErrors([&] {
        m_document->Plandata()->Data()->OtherSettings()->Add(
            WXN8_PlanData::PreferencesEnum(kTopicWrapDesktopPreferences),
            u"TopicID"_s,
            com::Dispatch::get(item.get(), u"ID"_s));
    });
}

// The two names handled here are tested before the shared mapping is asked, so they take
// precedence: "Format_Font" gives "Font" without reaching host::editorCommand.
QString TopicWrap::MapEditorCommand(const QString& key)
{
    if (key == u"Format_Style"_s)
        return u"applystyle"_s;
    if (key == u"Format_Font"_s)
        return u"Font"_s;
    return host::editorCommand(key);
}

// Lower case is used for the host's own two commands, so "Save" and "SAVE" both save. The mapping
// gets the key as it came, because it compares exactly. The result is true whatever the editor
// made of the command.
QVariant TopicWrap::DoAction(const QString& key, const QVariant& info)
{
    const QString lower = key.toLower();
    if (lower == u"save"_s)
        m_binding->Save();
    else if (lower == u"edit_properties"_s)
        EditProperties();
    else
        m_editor->DoAction(MapEditorCommand(key), info);
    return true;
}

bool TopicWrap::ActionAvailable(const QString& key)
{
    return m_editor->ActionEnabled(MapEditorCommand(key));
}

void TopicWrap::Insert(const QString& html)
{
    m_editor->setSelTextHTML(html);
    m_editor->setIsDirty(true);
    // Taken after the dirty flag is set and before Save, so the insertion stays on record even if
    // saving leaves the editor clean.
    m_changed = HasChanged();
    m_binding->Save();
}

void TopicWrap::EditProperties()
{
    m_binding->ShowPropertiesDialog(m_binding->item());
}

// Reads the entries under "Title" on the editor's first toolbar. If the refresh fails the present
// entries are returned. The map sorts by id, so the order of the list is not kept.
QVariantMap TopicWrap::AvailableItems()
{
    host::ignoringErrors([&] { m_binding->RefreshEditTextCtl(false); });
    QVariantMap items;
    const auto bars = m_editor->Toolbars();
    if (bars.isEmpty())
        return items;
    for (const auto& entry : bars.first()->item(u"Title"_s).subItems().items())
        items.insert(entry->key(), entry->caption());
    return items;
}

XmlNode TopicWrap::DefaultBehavior()
{
    return templateItem(m_application.data(), u"instructions"_s, u"instruction.topic"_s);
}

// Gives an invalid variant when there is no item, when it is not a TopicItem, when the property is
// missing or when reading it throws; callers need to test only isValid.
QVariant TopicWrap::itemProperty(const QString& name) const
{
    auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(m_binding->item().get());
    if (!topic)
        return QVariant();
    try {
        const auto property = topic->OtherProperty()->Item(name);
        return property ? property->Value() : QVariant();
    } catch (const std::exception&) {
        return QVariant();
    }
}

XmlNode TopicWrap::CustomBehavior()
{
    const QVariant value = itemProperty(u"instructionsandexamples"_s);
    if (!value.isValid())
        return {};
    // The property may hold a node or XML text. A node is returned as it is; other values are
    // parsed as text, and text that does not parse gives a null node.
    if (value.canConvert<XmlNode>() && !value.value<XmlNode>().isNull())
        return value.value<XmlNode>();
    platform::xml::XmlDocument document;
    if (!document.loadXML(com::CStr(value)))
        return {};
    return document.documentElement();
}

// Returns true even when nothing is done, as for a value that is no object or during a navigation
// started here.
bool TopicWrap::ShowItem(const QVariant& item)
{
    const com::ObjectRef object = item.isValid() && com::isObject(item) ? com::objectRefOf(item) : nullptr;
    if (m_navigating || !object)
        return true;
    host::ignoringErrors([&] { m_binding->RefreshEditTextCtl(false); });
    host::ignoringErrors([&] {
        const std::shared_ptr<QObject> shown = m_binding->item();
        const QString id = com::CStr(com::Dispatch::get(object.get(), u"ID"_s));
        // Ids are compared as text, and an item already shown is not set again, so its editor
        // contents are not loaded anew.
        if (!shown || com::CStr(com::Dispatch::get(shown.get(), u"ID"_s)) != id)
            m_binding->setItem(object);
    });
    m_changed = false;
    return true;
}

XmlNode TopicWrap::HowDoI()
{
    return templateItem(m_application.data(), u"howdoi"_s, u"topics"_s);
}

// A topic's own "helpid" property wins: a value of 1300 returns 1300, and a topic without one
// returns 1204.
qint32 TopicWrap::HelpID()
{
    const QVariant value = itemProperty(u"helpid"_s);
    return value.isValid() ? com::CLng(value) : kDefaultHelpID;
}

bool TopicWrap::HasChanged()
{
    return m_editor->IsDirty() || m_changed;
}

void TopicWrap::focusChanged(QWidget* old, QWidget* now)
{
    // The editor's Validate: the focus moves from the editor to a control outside it.
    const auto inside = [this](QWidget* widget) {
        // isAncestorOf does not count the widget itself, so the editor is compared separately. A
        // null widget is outside.
        return widget && (widget == m_editor || m_editor->isAncestorOf(widget));
    };
    if (!inside(old) || inside(now))
        return;
    // A dialog the editor opens takes the focus into a window of its own: the editor's change comes after it.
    if (!now || now->window() != m_editor->window())
        return;
    // Recorded before Save, which may clear the editor's dirty flag that HasChanged reads.
    m_changed = HasChanged();
    host::ignoringErrors([&] { m_binding->Save(); });
}

void TopicWrap::log(const QString& line) const
{
    if (m_dispatcher)
        m_dispatcher->log(line);
}

void TopicWrap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // There is no layout, so the editor keeps filling the host only because its geometry is set at
    // each resize.
    m_editor->setGeometry(rect());
}

} // namespace WXN8_App::PageView
