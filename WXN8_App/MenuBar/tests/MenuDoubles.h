/*
 * Gives the menu bar tests a complete surrounding in which a real MenuBar can run. MenuFixture
 * owns the recording application, the panes, the hooks and the bar, and ties them together in its
 * constructor. Commands leave the bar by two routes: through the MenuTargets and MenuHooks
 * interfaces, and by member name on plain QObjects such as the application and its helper. The
 * doubles share the application's Journal by reference, so it has to outlive them, and most
 * answers they give are public fields that a test sets first. The hooks are installed for the
 * whole program, so only one fixture should be alive at a time.
 */
#pragma once

#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/MenuBar/MenuHooks.h"
#include "WXN8_App/MenuBar/MenuTargets.h"

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Stand-ins for the application, its helper, its plan and the main window's panes. Every call they receive is
// written to one journal as "target.Member(arguments)", so a test reads where a command went and with what.
namespace menutest {

using namespace Qt::Literals::StringLiterals;

using platform::commandbar::Item;

// Climbs four levels from the fixtures folder given at build time and tidies the result. With
// /src/a/b/c/d as that folder, "templates" becomes /src/templates. The macro must expand to a
// string literal, because it is joined to the text behind it by the compiler.
inline QString sourceFolder(const QString& relative)
{
    return QDir::cleanPath(QStringLiteral(WXN8_FIXTURES_DIR "/../../../../") + relative);
}

// Turns one argument into journal text. An absent object is tested first so that it reads as
// "Nothing" and not as an empty string. Numbers lose a needless fraction, so a width of 750.0 is
// written as 750, and an empty string leaves nothing between the commas.
inline QString argText(const QVariant& value)
{
    if (com::isNothing(value))
        return QStringLiteral("Nothing");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

// The shared record of calls, in the order in which they arrive across all the doubles.
class Journal
{
public:
    // Builds one line from its parts: target "app", member "SavePlan" and the arguments empty text
    // and true give "app.SavePlan(,true)". Arguments are not quoted, so a single empty one looks
    // the same as none at all.
    void add(const QString& target, const QString& member, const QVariantList& args = {})
    {
        QStringList texts;
        for (const QVariant& arg : args)
            texts.append(argText(arg));
        lines.append(target + u'.' + member + u'(' + texts.join(u',') + u')');
    }
    // Public so that a test can compare it directly, or clear it between two steps of the same
    // test.
    QStringList lines;
};

// The application hands this object out as a plain QObject, so the bar reaches its members by name
// through the meta-object. Names and parameter lists are therefore part of the contract, and a
// renamed member fails at run time and not while compiling.
class RecordingHelper : public QObject
{
    Q_OBJECT
public:
    explicit RecordingHelper(Journal& journal) : m_journal(journal) {}
    Q_INVOKABLE void PrintPreviewPlan() { m_journal.add(u"helper"_s, u"PrintPreviewPlan"_s); }
    Q_INVOKABLE void PrintPlan() { m_journal.add(u"helper"_s, u"PrintPlan"_s); }
    Q_INVOKABLE void ReportWriter() { m_journal.add(u"helper"_s, u"ReportWriter"_s); }
    Q_INVOKABLE void ShowPlanActivities() { m_journal.add(u"helper"_s, u"ShowPlanActivities"_s); }
    Q_INVOKABLE void PlanSetup() { m_journal.add(u"helper"_s, u"PlanSetup"_s); }
    Q_INVOKABLE void ShowWizard(const QString& key) { m_journal.add(u"helper"_s, u"ShowWizard"_s, {key}); }
    Q_INVOKABLE void
    ShowResources(const QString& Filename, double Width, double Height, const QString& ID, bool ShowModal)
    {
        // The parameters are written in declaration order, and the dispatch table of the command
        // tests relies on that order.
        m_journal.add(u"helper"_s, u"ShowResources"_s, {Filename, Width, Height, ID, ShowModal});
    }
    Q_INVOKABLE void LaunchURL(const QString& URL) { m_journal.add(u"helper"_s, u"LaunchURL"_s, {URL}); }
    Q_INVOKABLE void
    LaunchEmail(const QString& SendTo, const QString& Subject, const QString& Body, const QString& FileAttachments)
    {
        m_journal.add(u"helper"_s, u"LaunchEmail"_s, {SendTo, Subject, Body, FileAttachments});
    }
    Q_INVOKABLE bool ShowItem(const QString& ID, bool IgnorePrompts)
    {
        m_journal.add(u"helper"_s, u"ShowItem"_s, {ID, IgnorePrompts});
        // Reports that the item was shown, whatever id was asked for.
        return true;
    }
    Q_INVOKABLE QString SaveAs(const QString& Filter,
                               const QString& DialogTitle,
                               const QString& DefaultFilename,
                               const QString& DefaultExt,
                               const QVariant& FullPath)
    {
        m_journal.add(u"helper"_s, u"SaveAs"_s, {Filter, DialogTitle, DefaultFilename, DefaultExt, FullPath});
        // An empty answer, the default, makes the publish command stop after the dialog.
        return saveAsAnswer;
    }
    // The path the file dialog pretends to return; a test sets it before running the command.
    QString saveAsAnswer;

private:
    Journal& m_journal;
};

// Stands for the open document. It holds real plan data, while saving a backup is only recorded.
class FakeDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Plandata READ Plandata)
    Q_PROPERTY(QString DefaultFilename MEMBER defaultFilename)
    Q_PROPERTY(QString MasterDatabase MEMBER masterDatabase)
public:
    explicit FakeDocument(Journal& journal) : m_journal(journal) {}
    // Hands out a bare pointer; the shared pointer below keeps the ownership, so the result is
    // valid only as long as the plan is not replaced.
    QObject* Plandata() { return plan.get(); }
    // Writes no file. The answer comes from backupWritten, which lets a test play a backup that
    // did not succeed.
    Q_INVOKABLE bool Backup()
    {
        m_journal.add(u"document"_s, u"Backup"_s);
        return backupWritten;
    }
    // Also tells whether a plan is open at all: while it is empty, the application returns no
    // document.
    std::shared_ptr<WXN8_PlanData::PlanData> plan;
    // The source of the name for the mailed copy and, without its extension, of the name proposed
    // for the published XML.
    QString defaultFilename = u"My Plan.sbp"_s;
    QString masterDatabase = u"/home/user/Plans/My Plan.sbp"_s;
    bool backupWritten = true;

private:
    Journal& m_journal;
};

// Answers with a fixed piece of XML, so a test can recognise the text again in the file the
// command writes.
class FakePublisher : public QObject
{
    Q_OBJECT
public:
    explicit FakePublisher(Journal& journal) : m_journal(journal) {}
    Q_INVOKABLE QString GetPublishXML(int SerializeOptions, const QVariant& ItemsToPrint)
    {
        m_journal.add(u"publisher"_s, u"GetPublishXML"_s, {SerializeOptions, ItemsToPrint});
        return u"<publishplan><item id=\"a\"/></publishplan>"_s;
    }

private:
    Journal& m_journal;
};

/** The application with the members the menu commands call by name. */
class RecordingApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Template READ Template)
    Q_PROPERTY(QObject* Document READ Document)
    Q_PROPERTY(QObject* Helper READ Helper)
    Q_PROPERTY(QObject* Desktop READ Desktop)
    Q_PROPERTY(QString TempFolder READ TempFolder)
    Q_PROPERTY(QObject* PrintObject READ PrintObject WRITE setPrintObject)
public:
    // The doubles receive a reference to the journal, which is already built at this point because
    // members are initialised in the order of their declaration.
    RecordingApplication() : helper(journal), document(journal), publisher(journal) {}

    // Read again at each call, so a test can put another template into templ and bind the bar to
    // it with a further Init.
    QObject* Template() { return templ.get(); }
    // Null until openSeedPlan has run, and this is how the bar meets the state without a plan.
    QObject* Document() { return document.plan ? &document : nullptr; }
    QObject* Helper() { return &helper; }
    // There is no desktop object in these tests, so code that asks for one gets null.
    QObject* Desktop() { return nullptr; }
    QString TempFolder() { return temp.path(); }
    // The publisher is offered from the start and disappears once the property has been set to
    // nothing.
    QObject* PrintObject() { return printObjectSet ? &publisher : nullptr; }
    // Only the fact that an object was set or cleared is kept, not the object. Setting any object
    // again makes the property return the built-in publisher.
    void setPrintObject(QObject* value)
    {
        journal.add(u"app"_s, u"setPrintObject"_s, {value ? u"object"_s : u"Nothing"_s});
        printObjectSet = value != nullptr;
    }

    Q_INVOKABLE void Restore() { journal.add(u"app"_s, u"Restore"_s); }
    Q_INVOKABLE void ExitApp(bool Cancel, bool CloseDesktop, bool PromptIfDirty)
    {
        journal.add(u"app"_s, u"ExitApp"_s, {Cancel, CloseDesktop, PromptIfDirty});
    }
    Q_INVOKABLE void ImportWizard() { journal.add(u"app"_s, u"ImportWizard"_s); }
    // Without plan data the argument arrives as an empty object and is recorded as "Nothing".
    Q_INVOKABLE void ExportWizard(const QVariant& Plandata) { journal.add(u"app"_s, u"ExportWizard"_s, {Plandata}); }
    // Records the request and reports success but opens nothing; tests that need a plan call
    // openSeedPlan instead.
    Q_INVOKABLE bool OpenPlan(const QString& Filename,
                              bool UpdateMaster,
                              bool PromptForClose,
                              const QVariant& DefaultTemplate,
                              int OpenSource)
    {
        journal.add(u"app"_s, u"OpenPlan"_s, {Filename, UpdateMaster, PromptForClose, DefaultTemplate, OpenSource});
        return true;
    }
    Q_INVOKABLE bool StartApp(const QString& TemplateID, bool DefaultNew)
    {
        journal.add(u"app"_s, u"StartApp"_s, {TemplateID, DefaultNew});
        return true;
    }
    // The table expects an empty sample name, and that is why the recorded line shows empty
    // brackets.
    Q_INVOKABLE void OpenSamplesBrowser(const QString& ViewSample)
    {
        journal.add(u"app"_s, u"OpenSamplesBrowser"_s, {ViewSample});
    }
    // No file is written, so tests can check the requested path but must not look for the copy on
    // disk.
    Q_INVOKABLE bool SavePlan(const QString& Filename, bool UpdateMaster)
    {
        journal.add(u"app"_s, u"SavePlan"_s, {Filename, UpdateMaster});
        return true;
    }
    Q_INVOKABLE bool SavePlanAs(bool UpdateMaster)
    {
        journal.add(u"app"_s, u"SavePlanAs"_s, {UpdateMaster});
        return true;
    }
    Q_INVOKABLE void SaveAsTemplate() { journal.add(u"app"_s, u"SaveAsTemplate"_s); }
    Q_INVOKABLE void OpenPlanReview() { journal.add(u"app"_s, u"OpenPlanReview"_s); }
    Q_INVOKABLE void WebUpdate(bool Silent) { journal.add(u"app"_s, u"WebUpdate"_s, {Silent}); }
    Q_INVOKABLE void Collaborate() { journal.add(u"app"_s, u"Collaborate"_s); }
    // Not recorded, because it is a question and not a command; a journal line here would disturb
    // comparisons of the whole journal.
    Q_INVOKABLE QStringList GetMRUList() { return recentFiles; }

    /** Opens the sample edition's seed plan as the document and raises AfterOpen. */
    void openSeedPlan()
    {
        document.plan = std::make_shared<WXN8_PlanData::PlanData>();
        // A failed assertion leaves only this function, not the calling test. The signal is then
        // not raised, and the test goes on with a plan that was not loaded.
        ASSERT_TRUE(document.plan->OpenPlan(sourceFolder(u"templates/SmallBusinessPlan/default.xml"_s)));
        // The outline is refreshed before the signal goes out, so whoever listens to AfterOpen
        // finds it up to date.
        document.plan->Outline()->Refresh();
        emit AfterOpen();
    }

signals:
    // Raised by openSeedPlan alone; OpenPlan above does not raise it.
    void AfterOpen();

public:
    // Must stay declared before the helper, the document and the publisher, which hold references
    // to it.
    Journal journal;
    std::shared_ptr<WXN8_Template::Template> templ = std::make_shared<WXN8_Template::Template>();
    RecordingHelper helper;
    FakeDocument document;
    FakePublisher publisher;
    bool printObjectSet = true;
    QStringList recentFiles;
    // Removed from disk together with the application, so files a command writes there do not
    // outlast the test.
    QTemporaryDir temp;
};

/** A pane that receives command keys: records them and answers ActionAvailable from a set of keys. */
class RecordingPane : public WXN8_App::Actions::IComponent
{
public:
    // The name is the target shown in the journal, and it is what separates the lines of several
    // panes of this class.
    RecordingPane(Journal& journal, QString name) : m_journal(journal), m_name(std::move(name)) {}
    QVariant DoAction(const QString& key, const QVariant& info = QVariant()) override
    {
        // An invalid argument counts as not given and is left out. This yields
        // "pane.DoAction(Edit_Copy)" for a plain key and "pane.DoAction(ApplyStyle,H1)" for a key
        // with an argument.
        m_journal.add(m_name, u"DoAction"_s, info.isValid() ? QVariantList{key, info} : QVariantList{key});
        return true;
    }
    // Unknown keys are unavailable, so a pane with an untouched set offers nothing. The questions
    // go to their own list and stay out of the journal.
    bool ActionAvailable(const QString& key) override
    {
        asked.append(key);
        return available.contains(key);
    }
    QSet<QString> available;
    QStringList asked;

private:
    Journal& m_journal;
    QString m_name;
};

// The inner of the two outline objects. It takes the moves, while inserting, renaming and removing
// go to the control around it, and the journal names keep the two apart.
class FakeInnerOutline : public QObject
{
    Q_OBJECT
public:
    explicit FakeInnerOutline(Journal& journal) : m_journal(journal) {}
    Q_INVOKABLE void MoveLeft() { m_journal.add(u"outline"_s, u"MoveLeft"_s); }
    Q_INVOKABLE void MoveRight() { m_journal.add(u"outline"_s, u"MoveRight"_s); }
    Q_INVOKABLE void MoveUp() { m_journal.add(u"outline"_s, u"MoveUp"_s); }
    Q_INVOKABLE void MoveDown() { m_journal.add(u"outline"_s, u"MoveDown"_s); }

private:
    Journal& m_journal;
};

/** The outline control with its answers set by the test. */
class FakeSuperOutline : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Outline READ Outline)
    Q_PROPERTY(QVariant SelectedItem MEMBER selectedItem)
public:
    explicit FakeSuperOutline(Journal& journal) : inner(journal), m_journal(journal) {}
    QObject* Outline() { return &inner; }
    Q_INVOKABLE void RemoveItem() { m_journal.add(u"superoutline"_s, u"RemoveItem"_s); }
    Q_INVOKABLE void Rename() { m_journal.add(u"superoutline"_s, u"Rename"_s); }
    Q_INVOKABLE void InsertNode(int NodeType) { m_journal.add(u"superoutline"_s, u"InsertNode"_s, {NodeType}); }
    Q_INVOKABLE QString GetTitle() { return title; }
    // Allows only the node types a test has put into the set, so with the empty default nothing
    // can be inserted.
    Q_INVOKABLE bool CanInsert(int NodeType) { return insertable.contains(NodeType); }
    // The permissions share one set and are looked up by name without the leading "Can", for
    // example "Remove" or "MoveLeft". Everything is refused until a test adds the name.
    Q_INVOKABLE bool CanRemove() { return can.contains(u"Remove"_s); }
    Q_INVOKABLE bool CanRename() { return can.contains(u"Rename"_s); }
    Q_INVOKABLE bool CanShowProperties() { return can.contains(u"ShowProperties"_s); }
    Q_INVOKABLE bool CanMoveLeft() { return can.contains(u"MoveLeft"_s); }
    Q_INVOKABLE bool CanMoveRight() { return can.contains(u"MoveRight"_s); }
    Q_INVOKABLE bool CanMoveUp() { return can.contains(u"MoveUp"_s); }
    Q_INVOKABLE bool CanMoveDown() { return can.contains(u"MoveDown"_s); }

    FakeInnerOutline inner;
    // Invalid by default, which means that nothing is selected.
    QVariant selectedItem;
    QString title;
    QSet<QString> can;
    QSet<int> insertable;

private:
    Journal& m_journal;
};

/** The navigator's plan outline: a pane of its own, with the outline control inside. */
class FakeOutlineNavigator : public QObject, public RecordingPane
{
    Q_OBJECT
    Q_PROPERTY(QObject* Outline READ Outline)
public:
    // QObject has to remain the first base class, as Qt's meta-object compiler demands with
    // multiple inheritance.
    explicit FakeOutlineNavigator(Journal& journal)
        : RecordingPane(journal, u"outlinepane"_s), control(journal), m_journal(journal)
    {
    }
    // Returns the outline control, which has an Outline property of its own. The move commands
    // therefore pass through two levels before they reach the inner object.
    QObject* Outline() { return &control; }
    Q_INVOKABLE void EditProperties() { m_journal.add(u"outlinepane"_s, u"EditProperties"_s); }
    Q_INVOKABLE void PrintCurrentItem() { m_journal.add(u"outlinepane"_s, u"PrintCurrentItem"_s); }
    FakeSuperOutline control;

private:
    // A second reference to the same journal, needed because the one in RecordingPane is private.
    Journal& m_journal;
};

class FakeNavigator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool IsVisible READ IsVisible WRITE setIsVisible)
    Q_PROPERTY(int NavigationMode READ NavigationMode WRITE setNavigationMode)
public:
    explicit FakeNavigator(Journal& journal) : m_journal(journal) {}
    bool IsVisible() const { return visible; }
    // Records the change and applies it as well, because the navigation commands read the current
    // state to decide between toggling and switching.
    void setIsVisible(bool value)
    {
        m_journal.add(u"navigator"_s, u"setIsVisible"_s, {value});
        visible = value;
    }
    int NavigationMode() const { return mode; }
    void setNavigationMode(int value)
    {
        m_journal.add(u"navigator"_s, u"setNavigationMode"_s, {value});
        mode = value;
    }
    Q_INVOKABLE void MoveBack() { m_journal.add(u"navigator"_s, u"MoveBack"_s); }
    Q_INVOKABLE void MoveForward() { m_journal.add(u"navigator"_s, u"MoveForward"_s); }
    // The starting state, visible and in mode 1, is the one the navigation test assumes for its
    // first step.
    bool visible = true;
    int mode = 1;

private:
    Journal& m_journal;
};

class FakeTopicEditor : public QObject
{
    Q_OBJECT
public:
    explicit FakeTopicEditor(Journal& journal) : m_journal(journal) {}
    Q_INVOKABLE void DoAction(const QString& key) { m_journal.add(u"topiceditor"_s, u"DoAction"_s, {key}); }

private:
    Journal& m_journal;
};

// Supplies the How-do-I node of the current workspace. A test fills the public field and points
// the targets' workspace at this object.
class FakeWorkspaceComponent : public WXN8_App::Actions::IWorkspaceComponent
{
public:
    platform::xml::XmlNode HowDoI() override { return howDoI; }
    platform::xml::XmlNode howDoI;
};

/** The main window's panes as the menu bar reaches them. */
class RecordingTargets : public WXN8_App::MenuBar::MenuTargets
{
public:
    explicit RecordingTargets(Journal& journal)
        : pane(journal, u"pane"_s), table(journal, u"table"_s), outlinePane(journal), navigatorPane(journal),
          topic(journal), m_journal(journal)
    {
        // The ordinary pane has the focus unless a test says otherwise; this replaces the null
        // given at the declaration.
        active = &pane;
    }
    WXN8_App::Actions::IComponent* activeComponent() const override { return active; }
    // The interface asks for a changeable object from a const method, so the cast removes the
    // const from a member that is not const itself.
    QObject* navigator() const override { return const_cast<FakeNavigator*>(&navigatorPane); }
    QObject* planOutline() const override { return const_cast<FakeOutlineNavigator*>(&outlinePane); }
    bool instructionsVisible() const override { return instructionsShown; }
    // The interface declares this setter const, and that is why instructionsShown has to be
    // mutable.
    void setInstructionsVisible(bool visible) const override
    {
        m_journal.add(u"instructions"_s, u"setIsVisible"_s, {visible});
        instructionsShown = visible;
    }
    QString currentItemId() const override { return currentId; }
    void contextHelp() const override { m_journal.add(u"pageview"_s, u"F1"_s); }
    QObject* topicEditor() const override { return const_cast<FakeTopicEditor*>(&topic); }
    WXN8_App::Actions::IComponent* tableEditor() const override { return const_cast<RecordingPane*>(&table); }
    // Null unless a test supplies one, so by default the bar runs without a workspace component.
    WXN8_App::Actions::IWorkspaceComponent* workspaceComponent() const override { return workspace; }

    RecordingPane pane;
    RecordingPane table;
    FakeOutlineNavigator outlinePane;
    FakeNavigator navigatorPane;
    mutable bool instructionsShown = true;
    FakeTopicEditor topic;
    // Not owned. A test may point it at a pane of its own or set it to null for the case without
    // focus.
    WXN8_App::Actions::IComponent* active = nullptr;
    WXN8_App::Actions::IWorkspaceComponent* workspace = nullptr;
    QString currentId;

private:
    Journal& m_journal;
};

// Replaces what would otherwise reach the user, such as message boxes, help windows and dialogs,
// so the tests run without waiting for anyone.
class RecordingHooks : public WXN8_App::MenuBar::MenuHooks
{
public:
    explicit RecordingHooks(Journal& journal) : m_journal(journal) {}
    // Log lines are kept apart from the journal, so tests can compare calls and logging
    // independently.
    void log(const QString& line) override { logLines.append(line); }
    void showHelp(Help kind, const QString& helpFile, qint32 contextId) override
    {
        // The names are indexed by the value of the enumeration, so they must follow its order and
        // grow with it.
        static const char16_t* names[] = {u"Contents", u"Index", u"Search", u"Context"};
        // Only the file name is recorded, which keeps the line free of folders that differ between
        // machines: /any/place/help.chm becomes help.chm.
        m_journal.add(u"help"_s, QString::fromUtf16(names[int(kind)]), {QFileInfo(helpFile).fileName(), contextId});
    }
    void inform(const QString& text) override { m_journal.add(u"box"_s, u"inform"_s, {text}); }
    void showError(const QString& text) override { m_journal.add(u"box"_s, u"error"_s, {text}); }
    bool confirm(const QString& text) override
    {
        m_journal.add(u"box"_s, u"confirm"_s, {text});
        // The answer is set in advance through answerYes and is "yes" by default.
        return answerYes;
    }
    void showForm(const QString& form, QObject*, qint32 itemType) override
    {
        // An item type of 0 means that the form takes none and is left out. The table thus shows
        // form.frmPropsCharts() but form.frmPropsTreeCharts(15). The object passed along is not
        // recorded.
        m_journal.add(u"form"_s, form, itemType ? QVariantList{itemType} : QVariantList{});
    }
    QStringList logLines;
    bool answerYes = true;

private:
    Journal& m_journal;
};

/** The program's texts and icons from the source folder. */
inline void useProgramResources()
{
    // Both settings apply to the whole program and are not restored afterwards. Repeating the call
    // is harmless, as it sets the same folders again.
    WXN8_App::appResources().setResourceFolder(sourceFolder(u"WXN8_App/resources"_s));
    WXN8_App::MenuBar::MenuBar::setIconFolder(sourceFolder(u"WXN8_App/resources/icons"_s));
}

/** A menu bar bound to the recording application and panes, for an edition folder. */
struct MenuFixture
{
    /** `init` binds the bar to the application, as the main window does after building it. */
    explicit MenuFixture(const QString& editionFolder = sourceFolder(u"templates/SmallBusinessPlan"_s),
                         const QString& editionId = u"SBP"_s,
                         bool init = true)
        : targets(std::make_shared<RecordingTargets>(app.journal)), hooks(std::make_shared<RecordingHooks>(app.journal))
    {
        useProgramResources();
        // From here on log lines, boxes and forms go to the recording hooks, including those
        // caused by Init below.
        WXN8_App::MenuBar::MenuHooks::install(hooks);
        // The template must be loaded before the bar is bound, because Init reads the edition from
        // it. A failure is reported, but construction goes on.
        EXPECT_TRUE(app.templ->Init(editionId, editionFolder));
        // The panes are in place before Init, so the bar can already ask for them while it is
        // being bound.
        bar.setTargets(targets);
        bar.resize(800, 100);
        if (init)
            bar.Init(&app);
    }
    // Takes the recording hooks out again so that the next test starts without them. This runs
    // before the members are destroyed.
    ~MenuFixture() { WXN8_App::MenuBar::MenuHooks::install(nullptr); }

    // Looks the item up anew on each call and returns a reference into the bar, so changes made
    // through it act on the real menu.
    Item& menu(const QString& key) { return bar.menuStrip().item(key); }
    Item& tool(const QString& key) { return bar.toolBar().item(key); }
    /** Clicks the menu item as the user does. */
    void click(const QString& key) { bar.OnCommand(&menu(key), true); }

    // The order of these members matters. The application comes first because the targets and
    // hooks refer to its journal, and the bar comes last so that it is destroyed while everything
    // it uses still exists.
    RecordingApplication app;
    std::shared_ptr<RecordingTargets> targets;
    std::shared_ptr<RecordingHooks> hooks;
    WXN8_App::MenuBar::MenuBar bar;
};

} // namespace menutest
