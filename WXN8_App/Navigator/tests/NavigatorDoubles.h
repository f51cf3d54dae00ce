/*
 * Records what the navigator pane asks of its surroundings and answers from settable members, so a
 * test can drive both directions. FakeApplication is the root: its properties hand out the
 * template, desktop, document, helper, publisher and import engine by name. Its open() loads the
 * sample plan and then raises AfterOpen, so whatever listens for that signal must be connected
 * first. FakeWizardOutline moves a position through the flat step list that FakeTaskTree reads
 * from XML, and raises ShowItem on each move so that a handler can cancel it. The logs and flags
 * are public members that tests read, clear and preset.
 */
#pragma once

// Stand-ins for what the navigators reach by member name (the application, its main window and page view, the
// publishing object), and for the task-tree control and its trees, whose part of the program is not built yet.

#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Navigator/IWizardOutline.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "Wxn8_Port/engine/Import.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlNode.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace navigatortest {

using platform::xml::XmlNode;

// Climbs four levels from the fixtures folder: with fixtures in /a/b/c/d/e, "templates" gives
// /a/templates. cleanPath folds the ".." parts as text, so the result need not exist.
// WXN8_FIXTURES_DIR must be a string literal, because it is joined to the next literal at compile
// time.
inline QString sourceFolder(const QString& relative)
{
    return QDir::cleanPath(QStringLiteral(WXN8_FIXTURES_DIR "/../../../../") + relative);
}

// ---- The task tree and its control ------------------------------------------------------------------------------

struct Step
{
    // Finished states and StepCaption go by this id, while SelectItem, IsAvailable and ShowItem go
    // by itemId. The two often differ, so a lookup with the wrong one finds nothing.
    QString id;
    QString itemId;
    QString caption;
    bool hasSubSteps = false;
};

/** A tree that reads the `step` elements at any depth: id, `taskid` (the item id, else the step id) and caption. */
class FakeTaskTree : public WXN8_App::Navigator::ITaskTree
{
    Q_OBJECT
public:
    void Deserialize(const XmlNode& element) override
    {
        // A null element throws before source and steps are touched. One tree takes one element,
        // since read() only appends to steps.
        if (element.isNull())
            throw std::runtime_error("no element");
        source = element;
        read(element);
    }
    std::optional<QString> StepCaption(const QString& ID) const override
    {
        // Compares the step id, not the item id, and the first match wins. No match gives nullopt,
        // which a caller can tell from a step whose caption is empty.
        for (const Step& step : steps) {
            if (step.id == ID)
                return step.caption;
        }
        return std::nullopt;
    }
    void read(const XmlNode& parent)
    {
        for (XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.nodeName() != QStringLiteral("step"))
                continue;
            Step step;
            step.id = child.attribute(QStringLiteral("id"));
            step.caption = child.selectSingleNode(QStringLiteral("caption")).text();
            const XmlNode task = child.selectSingleNode(QStringLiteral("taskid"));
            step.itemId = task.isNull() ? step.id : task.text();
            step.hasSubSteps = !child.selectSingleNode(QStringLiteral("step")).isNull();
            // Appended before the recursion, so a parent stands directly ahead of its sub steps
            // and Nav_Next goes from the parent into its first sub step.
            steps.append(step);
            read(child);
        }
    }
    XmlNode source;
    QList<Step> steps;
};

class FakeTask : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
public:
    QString caption;
};

/** The control as the contract describes it, over a flat list of steps; records what the navigator asks. */
class FakeWizardOutline : public WXN8_App::Navigator::IWizardOutline
{
    Q_OBJECT
public:
    using IWizardOutline::IWizardOutline;

    WXN8_App::Navigator::ITaskTree* Wizard() const override { return tree.get(); }
    void setWizard(const std::shared_ptr<WXN8_App::Navigator::ITaskTree>& value) override
    {
        // A tree of another type becomes null here and the list is then empty. The load is counted
        // either way, and no step is current afterwards.
        tree = std::dynamic_pointer_cast<FakeTaskTree>(value);
        current = -1;
        ++loads;
    }
    void InitStatus() override
    {
        // Rebuilds the finished list from nothing by asking the GetStatus handler about each step.
        // The flag starts as false, so a step nobody answers for counts as unfinished.
        checked.clear();
        for (const Step& step : steps()) {
            bool complete = false;
            emit GetStatus(step.id, complete);
            if (complete)
                checked.append(step.id);
        }
    }
    void RefreshItems() override { ++refreshes; }
    bool SelectItem(const QString& ID) override
    {
        selectAsks.append(ID);
        // The result says whether the item exists, not whether the move was accepted: a cancelled
        // ShowItem still returns true and leaves the previous step current. An unknown item clears
        // the current step.
        const int found = indexOfItem(ID);
        if (found < 0) {
            current = -1;
            return false;
        }
        moveTo(found);
        return true;
    }
    bool IsAvailable(const QString& ID) const override
    {
        availabilityAsks.append(ID);
        return indexOfItem(ID) >= 0;
    }
    // With no current step, both IsFirst and IsLast answer true.
    bool IsFirst() const override { return current <= 0; }
    bool IsLast() const override { return current < 0 || current == steps().size() - 1; }
    void Nav_Back() override
    {
        if (current > 0)
            moveTo(current - 1);
    }
    void Nav_Next(bool IsDone) override
    {
        // Logged ahead of the range check and the move, so a test sees the flag even when the
        // position stays where it is.
        nextAsks.append(IsDone);
        // moveTo changes current, so the step being left has to be remembered first. At the end of
        // the list, or when the move is cancelled, the method returns with nothing marked.
        const int left = current;
        if (left < 0 || left + 1 >= steps().size() || !moveTo(left + 1))
            return;
        const Step& step = steps()[left];
        if (IsDone && !step.hasSubSteps && !checked.contains(step.id)) {
            checked.append(step.id);
            emit UpdateStatus(step.id, true);
        }
    }
    QObject* CurrentTask() const override
    {
        if (current < 0)
            return nullptr;
        // One task object serves every call, so a pointer taken earlier shows the new caption
        // after the next call.
        task.caption = steps()[current].caption;
        return &task;
    }
    void Destroy() override { tree.reset(); }

    /** Makes step `index` current, raising ShowItem; false when the handler cancels. */
    bool moveTo(int index)
    {
        // The position changes before the signal, so a handler that asks for the current task
        // already sees the new one; a cancel puts the old position back. The index is not checked
        // here and must be valid.
        const int previous = current;
        current = index;
        bool cancel = false;
        emit ShowItem(steps()[index].itemId, cancel);
        if (cancel)
            current = previous;
        return !cancel;
    }
    // The first step with the item id wins. Without a tree the list is empty and the answer is -1.
    int indexOfItem(const QString& ID) const
    {
        for (int i = 0; i < steps().size(); ++i) {
            if (steps()[i].itemId == ID)
                return i;
        }
        return -1;
    }
    QList<Step> steps() const { return tree ? tree->steps : QList<Step>(); }

    std::shared_ptr<FakeTaskTree> tree;
    int current = -1;
    int loads = 0;
    int refreshes = 0;
    QStringList checked;
    QStringList selectAsks;
    mutable QStringList availabilityAsks;
    QList<bool> nextAsks;
    mutable FakeTask task;
};

// ---- The main window, its page view and the application ---------------------------------------------------------

/** A workspace host: its change flag and its property dialog. */
class FakeHost : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool HasChanged() { return changed; }
    Q_INVOKABLE void EditProperties() { ++dialogs; }
    bool changed = false;
    int dialogs = 0;
};

// The five editor getters return the same host and differ only in the word they log. The active
// component is a separate host, so its change flag and the editor's dialog count don't mix.
class FakeWorkspace : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject* ActiveComponent() { return &shown; }
    Q_INVOKABLE QObject* GetChartEditor() { return host(QStringLiteral("chart")); }
    Q_INVOKABLE QObject* GetTableEditor() { return host(QStringLiteral("table")); }
    Q_INVOKABLE QObject* GetTopicEditor() { return host(QStringLiteral("topic")); }
    Q_INVOKABLE QObject* GetOrgchartEditor() { return host(QStringLiteral("orgchart")); }
    Q_INVOKABLE QObject* GetPyramidEditor() { return host(QStringLiteral("pyramid")); }
    QObject* host(const QString& kind)
    {
        asked.append(kind);
        return &editor;
    }
    FakeHost shown;
    FakeHost editor;
    QStringList asked;
};

class FakePageView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool BackEnabled MEMBER backEnabled)
    Q_PROPERTY(bool NextEnabled MEMBER nextEnabled)
public:
    Q_INVOKABLE bool ShowItem(const QString& ID, bool IgnorePrompts)
    {
        Q_UNUSED(IgnorePrompts);
        // The id is logged before onShow runs and before a refusal, so refused items appear in the
        // list too. onShow runs inside the call, which lets a test call back into the pane while
        // an item is still being shown.
        shown.append(ID);
        if (onShow)
            onShow(ID);
        return !refuse;
    }
    Q_INVOKABLE QObject* GetWorkspace() { return &workspace; }
    QStringList shown;
    bool refuse = false;
    // Both flags start as true, so a test that finds false knows that the pane wrote it.
    bool backEnabled = true;
    bool nextEnabled = true;
    std::function<void(const QString&)> onShow;
    FakeWorkspace workspace;
};

class FakeDesktop : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject* PageView READ PageView)
public:
    QObject* PageView() { return programPage ? programPage : &pageView; }
    FakePageView pageView;
    /** The program's page view, when a test uses it instead. */
    QObject* programPage = nullptr;
};

/** A host control whose property dialog is counted. */
class FakeEditor : public QWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE void EditProperties() { ++dialogs; }
    int dialogs = 0;
};

class FakeWorkbook : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void SaveTableData() {}
};

class FakeDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Plandata READ Plandata)
    Q_PROPERTY(QObject* Workbook READ Workbook)
public:
    QObject* Plandata() { return plan.get(); }
    QObject* Workbook() { return &workbook; }
    // Null means that no plan is open, and FakeApplication then hands out no document at all.
    std::shared_ptr<WXN8_PlanData::PlanData> plan;
    FakeWorkbook workbook;
};

/** A publishing object: records each Go as "type|file|argument count" with the job's first item. */
class FakePublisher : public QObject
{
    Q_OBJECT
public:
    // The list is borrowed, not owned, and has to outlive every call of Go.
    explicit FakePublisher(QStringList* log) : m_log(log) {}
    Q_INVOKABLE void Go(const QVariant& Job,
                        const QVariant& DocType,
                        const QVariant& ExportFile = QVariant(),
                        const QVariant& IncludeOutlineNumber = QVariant(),
                        const QVariant& Silent = QVariant())
    {
        Q_UNUSED(IncludeOutlineNumber);
        // Logs the first item only, as in "Go 20000000000000000000000000000100 1 [] silent=False".
        // A job without items leaves the id blank. The four values are filled in together, so a
        // percent sign in a file name is not taken for a placeholder.
        const XmlNode item = Job.value<XmlNode>().selectSingleNode(QStringLiteral("body/item"));
        m_log->append(QStringLiteral("Go %1 %2 [%3] silent=%4")
                          .arg(item.attribute(QStringLiteral("id")),
                               com::CStr(DocType),
                               com::CStr(ExportFile),
                               com::CStr(Silent)));
    }

private:
    QStringList* m_log;
};

/** The running application: the sample edition's template, an open plan, a real helper and a fresh publisher
 *  per PrintObject read. */
class FakeApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Template READ Template)
    Q_PROPERTY(QObject* Desktop READ Desktop)
    Q_PROPERTY(QObject* Document READ Document)
    Q_PROPERTY(QObject* Helper READ Helper)
    Q_PROPERTY(QString TempFolder READ TempFolder)
    Q_PROPERTY(QVariant PrintObject READ PrintObject WRITE setPrintObject)
    Q_PROPERTY(QVariant PortEngine READ PortEngine WRITE setPortEngine)
public:
    FakeApplication() { helper.setApplication(this); }
    QObject* Template() { return templ.get(); }
    QObject* Desktop() { return &desktop; }
    QObject* Document() { return document.plan ? &document : nullptr; }
    QObject* Helper() { return &helper; }
    QString TempFolder() { return temp.path(); }
    QVariant PrintObject()
    {
        // Each read replaces held with a new publisher that writes to the same published list, so
        // the log outlives a released publisher. Writing Nothing to the property empties held,
        // which is how tests see the release.
        held = std::make_shared<FakePublisher>(&published);
        return com::fromObject(held);
    }
    void setPrintObject(const QVariant& value)
    {
        if (com::isNothing(value))
            held.reset();
    }
    /** The real import engine, made on first use; setting it to Nothing drops it. */
    QVariant PortEngine()
    {
        // engines counts the engines created, so a test can tell that one was used even after it
        // has been dropped.
        if (!engine) {
            engine = std::make_shared<Wxn8_Port::Import>();
            engine->setLocaleID(QStringLiteral("en-us"));
            ++engines;
        }
        return com::fromObject(std::static_pointer_cast<QObject>(engine));
    }
    void setPortEngine(const QVariant& value)
    {
        if (com::isNothing(value))
            engine.reset();
    }
    Q_INVOKABLE QVariant DoAction(const QVariant& SourceXML, const QVariant& Request)
    {
        Q_UNUSED(Request);
        actions.append(SourceXML.value<XmlNode>().attribute(QStringLiteral("type")));
        return com::Nothing();
    }
    void open()
    {
        document.plan = std::make_shared<WXN8_PlanData::PlanData>();
        // A failed assertion leaves only this method, so AfterOpen is not raised and the caller
        // carries on. The outline is refreshed before the signal, so that handlers find it built.
        ASSERT_TRUE(document.plan->OpenPlan(sourceFolder(QStringLiteral("templates/SmallBusinessPlan/default.xml"))));
        document.plan->Outline()->Refresh();
        emit AfterOpen();
    }

signals:
    void AfterOpen();

public:
    std::shared_ptr<WXN8_Template::Template> templ = std::make_shared<WXN8_Template::Template>();
    FakeDesktop desktop;
    FakeDocument document;
    WXN8_App::Helper helper;
    // The folder and its contents are removed together with the application object.
    QTemporaryDir temp;
    std::shared_ptr<FakePublisher> held;
    std::shared_ptr<Wxn8_Port::Import> engine;
    int engines = 0;
    QStringList published;
    QStringList actions;
};

} // namespace navigatortest
