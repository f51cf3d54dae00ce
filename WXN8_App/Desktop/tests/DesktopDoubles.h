/*
 * Lets tests drive the main window and look at what it did: the doubles log calls in public
 * fields, and other public fields set their answers. InstalledPanes registers factories for the
 * navigator and the menu bar, so it has to exist before the window is built, and its pointers then
 * lead to the panes the window created. TestApplication owns the template, document and helper and
 * offers them as properties, found by name. Its raise methods send the plan events a running
 * application would send.
 */
#pragma once

// Stand-ins for the panes and the application the main window holds: the navigator and the menu bar through their
// contracts, the application, its template, document and helper by member name.

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/Actions/tests/ActionDoubles.h"
#include "WXN8_App/Shell/DesktopPanes.h"

#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Template/TemplateMode.h"
#include "platform/com/Variant.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace desktoptest {

inline QString sourceFolder(const QString& relative)
{
    // Climbs four levels from the fixtures folder; cleanPath resolves the dots in the text alone,
    // without looking at the disk.
    return QDir::cleanPath(QStringLiteral(WXN8_FIXTURES_DIR "/../../../../") + relative);
}

/** A pane's command contract that records the keys it was given. */
class RecordingComponent : public WXN8_App::Actions::IComponent
{
public:
    explicit RecordingComponent(QString name) : name(std::move(name)) {}
    QVariant DoAction(const QString& key, const QVariant& = QVariant()) override
    {
        keys.append(key);
        return true;
    }
    bool ActionAvailable(const QString&) override { return true; }
    QString name;
    QStringList keys;
};

class TestNavigator : public WXN8_App::INavigator
{
    Q_OBJECT
public:
    using INavigator::INavigator;

    void Init(QObject* AppObject) override { inits.append(AppObject); }
    // Reports hidden as long as no visibility has been set.
    bool IsVisible() const override { return visible.value_or(false); }
    void setIsVisible(bool value) override
    {
        // An unset visible equals neither true nor false, so the first call always emits, even
        // setIsVisible(false) on a navigator that already reports hidden. After that only a real
        // change raises Show or Hide.
        if (visible == value)
            return;
        visible = value;
        value ? emit Show() : emit Hide();
    }
    int NavigationMode() const override { return mode; }
    void setNavigationMode(int value) override
    {
        // Unlike the visibility, the mode is announced even when the value stays the same.
        mode = value;
        emit NavigationModeChanged();
    }
    QString Navigate_Tasks() const override { return tasksCaption; }
    void setNavigate_Tasks(const QString& caption) override { tasksCaption = caption; }
    QString Navigate_Outline() const override { return outlineCaption; }
    void setNavigate_Outline(const QString& caption) override { outlineCaption = caption; }
    void ShowItem(const QString& ID) override { selected.append(ID); }
    bool IsAvailable(const QString& ID) override { return !unavailable.contains(ID); }
    QString GetTitle(const QString& ID = QString()) override
    {
        // Only myplan has a title of its own; any other ID comes back unchanged, and an empty one
        // stays empty.
        return ID == QStringLiteral("myplan") ? QStringLiteral("My Plan") : ID;
    }
    QObject* GetPlanOutline() const override { return nullptr; }
    QObject* GetPlanWizard() const override { return nullptr; }
    void MoveBack() override {}
    void MoveForward() override {}
    // Mode 1 selects the outline; any other value, including the initial -1, selects the tasks.
    WXN8_App::Actions::IComponent* ActiveComponent() const override { return mode == 1 ? &outline : &tasks; }

    std::optional<bool> visible;
    int mode = -1;
    QString tasksCaption;
    QString outlineCaption;
    QStringList selected;
    QStringList unavailable;
    QList<QObject*> inits;
    // Mutable because the const ActiveComponent hands out a non-const pointer to them.
    mutable RecordingComponent outline{QStringLiteral("outline")};
    mutable RecordingComponent tasks{QStringLiteral("tasks")};
};

/** The progress display of the menu bar: raises the bar's events as the real one does. */
class TestMenuBar : public WXN8_App::IMenuBar, public WXN8_App::Actions::IProgress
{
    Q_OBJECT
public:
    // The fixed height matters to the window, which reads the bar's height to decide where the
    // panes below it start.
    explicit TestMenuBar(QWidget* parent) : IMenuBar(parent) { setFixedHeight(24); }

    void Init(QObject* AppObject) override { inits.append(AppObject); }
    bool ShowToolbar() const override { return toolbar; }
    void setShowToolbar(bool value) override
    {
        toolbar = value;
        // The height changes before Resize is emitted, so a listener that lays the window out
        // again already reads the 52 or 24.
        setFixedHeight(toolbar ? 52 : 24);
        emit Resize();
    }
    // The bar is its own progress display, so the pointer is valid only as long as the bar.
    WXN8_App::Actions::IProgress* GetProgress() override { return this; }
    void NavigationModeChanged(bool NavigatorVisible, int NavigationMode) override
    {
        // Logs each call as one text, for example "visible 1" or "hidden -1", so a test can
        // compare the whole sequence.
        states.append(QStringLiteral("%1 %2")
                          .arg(NavigatorVisible ? QStringLiteral("visible") : QStringLiteral("hidden"))
                          .arg(NavigationMode));
    }
    void DoAction(const QString& key) override { keys.append(key); }

    bool InProgress() const override { return running; }
    void Start() override
    {
        // The flag is set before the signal, here and in Finish, so a handler that asks InProgress
        // gets the new state.
        running = true;
        emit ProgressStarted();
    }
    void Finish() override
    {
        running = false;
        emit ProgressEnded();
    }

    bool toolbar = false;
    bool running = false;
    QStringList states;
    QStringList keys;
    QList<QObject*> inits;
};

/** Installs the two panes for the life of the object; without it the window has neither. */
class InstalledPanes
{
public:
    InstalledPanes()
    {
        // Both factories capture this object, which is why the destructor takes them out again.
        // The parent passed in owns the created pane; a second window would replace the pointer to
        // the first one's pane.
        WXN8_App::DesktopPanes::installNavigator(
            [this](QWidget* parent) { return navigator = new TestNavigator(parent); });
        WXN8_App::DesktopPanes::installMenuBar([this](QWidget* parent) { return menuBar = new TestMenuBar(parent); });
    }
    ~InstalledPanes()
    {
        WXN8_App::DesktopPanes::installNavigator(nullptr);
        WXN8_App::DesktopPanes::installMenuBar(nullptr);
    }
    // QPointer becomes null when the window deletes its pane, so a test can check for that instead
    // of holding a dangling pointer.
    QPointer<TestNavigator> navigator;
    QPointer<TestMenuBar> menuBar;
};

/** The sample edition's template, with its resources also reachable by member name as the page view reads them. */
class TestTemplate : public WXN8_Template::Template
{
    Q_OBJECT
public:
    TestTemplate() { Init(QStringLiteral("SBP"), sourceFolder(QStringLiteral("templates/SmallBusinessPlan"))); }

    // Reads the key's XML file on the first request and answers later ones from the map. A file
    // that cannot be opened gives null and is not remembered, so the next request tries again. The
    // map owns the returned object, which lives as long as the template.
    Q_INVOKABLE QObject* Resources(const QString& key)
    {
        auto it = resources.find(key);
        if (it == resources.end()) {
            QFile file(sourceFolder(QStringLiteral("templates/SmallBusinessPlan/") + key + QStringLiteral(".xml")));
            if (!file.open(QIODevice::ReadOnly))
                return nullptr;
            it = resources
                     .emplace(key,
                              std::make_unique<WXN8_App::Actions::tests::FakeResourceCollection>(
                                  QString::fromUtf8(file.readAll())))
                     .first;
        }
        return it->second.get();
    }
    std::map<QString, std::unique_ptr<WXN8_App::Actions::tests::FakeResourceCollection>> resources;
};

class TestDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString MasterDatabase MEMBER master)
public:
    // Hands out the shared plan wrapped in a variant, the form in which callers by member name
    // receive it.
    Q_INVOKABLE QVariant Plandata() { return com::fromObject(plan); }
    Q_INVOKABLE bool Backup()
    {
        // Nothing is written; the counter is the only trace of a backup, and it always reports
        // success.
        ++backups;
        return true;
    }
    std::shared_ptr<WXN8_PlanData::PlanData> plan;
    QString master;
    int backups = 0;
};

/** Shows items through the page view it is given, as the real helper does, and records every call. */
class TestHelper : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool ShowItem(const QString& ID, bool IgnorePrompts)
    {
        // The call is logged before it is answered, so failed requests appear too, as in "ShowItem
        // myplan true".
        calls.append(
            QStringLiteral("ShowItem %1 %2").arg(ID, IgnorePrompts ? QStringLiteral("true") : QStringLiteral("false")));
        // A showItem function set by the test decides the result and is given only the ID. Without
        // one, every item not listed in missing counts as shown.
        if (showItem)
            return showItem(ID);
        return !missing.contains(ID);
    }
    Q_INVOKABLE void UpdateExample(const QString& ID) { calls.append(QStringLiteral("UpdateExample ") + ID); }
    QStringList calls;
    QStringList missing;
    std::function<bool(const QString&)> showItem;
};

class TestApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Template READ Template)
    Q_PROPERTY(QObject* Document READ Document)
    Q_PROPERTY(QObject* Helper READ Helper)
    Q_PROPERTY(QObject* Desktop MEMBER desktop)
public:
    QObject* Template() { return &templ; }
    // Null until a plan is set, so the window first meets an application with no open document.
    QObject* Document() { return document.plan ? &document : nullptr; }
    QObject* Helper() { return &helper; }
    Q_INVOKABLE void ExitApp(bool& Cancel, bool CloseDesktop, bool PromptIfDirty)
    {
        // The two flags are logged as digits: true and false give "1 0".
        exits.append(QStringLiteral("%1 %2").arg(CloseDesktop).arg(PromptIfDirty));
        // Cancel is the caller's variable, so setting cancelExit beforehand makes the application
        // refuse to close.
        Cancel = cancelExit;
    }

    /** Opens the sample edition's seed plan as the document. */
    void openSeedPlan()
    {
        // A new plan object replaces any earlier one, and its outline is refreshed once the file
        // is loaded. None of the application's own events are raised here; a test that needs them
        // calls the raise methods around this one.
        document.plan = std::make_shared<WXN8_PlanData::PlanData>();
        document.plan->OpenPlan(sourceFolder(QStringLiteral("templates/SmallBusinessPlan/default.xml")));
        document.plan->Outline()->Refresh();
    }

    void raiseBeforeOpen() { emit BeforeOpen(); }
    void raiseAfterOpen() { emit AfterOpen(); }
    void raiseBeforeSave() { emit BeforeSave(); }
    void raiseAfterSave() { emit AfterSave(); }

signals:
    void BeforeOpen();
    void AfterOpen();
    void BeforeSave();
    void AfterSave();

public:
    // Held by value, so the pointers given out by the properties end with the application, which
    // has to outlive whatever still uses them.
    TestTemplate templ;
    TestDocument document;
    TestHelper helper;
    QObject* desktop = nullptr;
    QStringList exits;
    bool cancelExit = false;
};

} // namespace desktoptest
