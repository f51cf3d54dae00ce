/*
 * Drives a WizardOutline over a real TaskTree by method calls, a mouse click, a key press and
 * properties set by name, then checks the current task, the finished marks and the signals sent.
 * The fixture plays the host: its ShowItem handler can cancel a move, UpdateStatus writes marks
 * into a table and GetStatus reads them back from it. Two identifiers run side by side: ShowItem
 * and SelectItem use a task's item id (item-a1), while marks and entry use its key (A1). They
 * coincide for a task without a taskid.
 */
#include "TaskWizardFixture.h"

#include "WXN8_TaskWizard/WizardOutline.h"

#include "platform/com/Dispatch.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace tasktests;
using namespace Qt::StringLiterals;
using WXN8_TaskWizard::OutlineEntry;
using WXN8_TaskWizard::TaskTree;
using WXN8_TaskWizard::WizardOutline;

namespace {

// Reads the caption by property name, so lines and steps both work; no task gives an empty string.
QString captionOf(const QObject* task)
{
    return task ? task->property("Caption").toString() : QString();
}

/** The outline over the small description, with a host that keeps statuses and may refuse to show an item. */
class WizardOutlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = std::make_shared<TaskTree>();
        host = std::make_unique<Host>(*tree);
        // B's caption and availability are computed, so their answers are in place before the tree
        // loads and the outline refreshes.
        host->answers.insert(u"caption-b"_s, u"Beta"_s);
        host->answers.insert(u"available-b"_s, u"1"_s);
        QObject::connect(&outline, &WizardOutline::ShowItem, [this](const QString& id, bool& cancel) {
            shown.append(id);
            // Written on every request, so emptying refused lets the same move succeed later in a
            // test.
            cancel = refused.contains(id);
        });
        QObject::connect(&outline, &WizardOutline::UpdateStatus, [this](const QString& id, bool complete) {
            updates.append(id + (complete ? u"+"_s : u"-"_s));
            stored.insert(id, complete);
        });
        QObject::connect(&outline, &WizardOutline::GetStatus, [this](const QString& id, bool& complete) {
            // An id that was never stored reads as false, so the tasks start out unfinished.
            complete = stored.value(id);
        });
        // The outline gets the tree before Deserialize, so that it can follow the loading signals;
        // marks and captions are read once the lines exist.
        outline.setWizard(tree);
        tree->Deserialize(parse(document, QString::fromUtf16(kSmallTree)));
        outline.InitStatus();
        outline.RefreshItems();
        outline.resize(300, 300);
        // Drops what loading ran, such as the root's start action, so tests see just the actions
        // they cause.
        host->ran.clear();
    }

    // The key of the current line, not its item id; empty when no task is current.
    QString current() const
    {
        const auto* entry = qobject_cast<const OutlineEntry*>(outline.CurrentTask());
        return entry ? entry->key : QString();
    }
    // The key must belong to a line, because entry returns nullptr for an unknown one.
    bool complete(const QString& key) const { return outline.entry(key)->complete; }

    XmlDocument document;
    std::shared_ptr<TaskTree> tree;
    std::unique_ptr<Host> host;
    WizardOutline outline;
    // Item ids the outline asked to show, in order, including those the host then refused.
    QStringList shown;
    QStringList refused;
    // Mark changes in the order sent: the key followed by + for finished or - for open.
    QStringList updates;
    QHash<QString, bool> stored;
};

} // namespace

TEST_F(WizardOutlineTest, ShowsEveryOfferedTaskWithItsCaption)
{
    QTreeWidget* view = outline.tree();
    // H is not offered but keeps its row, merely hidden, so B stays at index 2.
    ASSERT_EQ(view->topLevelItemCount(), 3);
    EXPECT_EQ(view->topLevelItem(0)->text(0), u"Alpha"_s);
    EXPECT_TRUE(view->topLevelItem(0)->font(0).bold());
    EXPECT_EQ(view->topLevelItem(0)->childCount(), 2);
    EXPECT_TRUE(view->topLevelItem(1)->isHidden());
    EXPECT_EQ(view->topLevelItem(2)->text(0), u"Beta"_s);
    EXPECT_EQ(outline.CurrentTask(), nullptr);
}

TEST_F(WizardOutlineTest, SelectsAndOffersTasksByTheirItemId)
{
    struct Case
    {
        QString id;
        bool selected;
        QString current;
    };
    const Case cases[] = {
        {u"item-a1"_s, true, u"A1"_s}, // the item id the task names
        {u"A21"_s, true, u"A21"_s},    // no item id: the task's own id
        {u"H"_s, false, QString()},    // not offered
        {u"unknown"_s, false, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outline.SelectItem(c.id), c.selected) << c.id.toStdString();
        // A failed selection also clears the current task: A21 is current before H is tried, and
        // nothing is afterwards.
        EXPECT_EQ(current(), c.current) << c.id.toStdString();
        EXPECT_EQ(outline.IsAvailable(c.id), c.selected) << c.id.toStdString();
    }
    // H and the unknown id were turned down without asking the host.
    EXPECT_EQ(shown, (QStringList{u"item-a1"_s, u"A21"_s}));
    EXPECT_EQ(captionOf(outline.CurrentTask()), QString());
    outline.SelectItem(u"item-a1"_s);
    EXPECT_EQ(captionOf(outline.CurrentTask()), u"Alpha one"_s);
    // Selecting the nested A1 opened its parent, so the line can be seen.
    EXPECT_TRUE(outline.tree()->topLevelItem(0)->isExpanded());
}

TEST_F(WizardOutlineTest, NextChecksOffLeafTasksLeftDoneAndTheParentsTheyComplete)
{
    // With no current task the outline is not at the first one; the next move goes there and has
    // nothing to check off.
    EXPECT_FALSE(outline.IsFirst());
    outline.Nav_Next(true);
    EXPECT_EQ(current(), u"A"_s);
    EXPECT_TRUE(outline.IsFirst());
    outline.Nav_Next(true);  // A has sub-tasks: not checked
    outline.Nav_Next(false); // A1 left unchanged: not checked
    outline.Nav_Next(true);  // A2 has a sub-task
    EXPECT_EQ(current(), u"A21"_s);
    EXPECT_TRUE(updates.isEmpty());
    outline.Nav_Next(true); // past the task not offered; A stays open while A1 is
    EXPECT_EQ(current(), u"B"_s);
    EXPECT_TRUE(outline.IsLast());
    // A21 is the single sub-task of A2, so finishing it finishes A2 as well, and the leaf is
    // reported before its parent.
    EXPECT_EQ(updates, (QStringList{u"A21+"_s, u"A2+"_s}));
    EXPECT_FALSE(complete(u"A"_s));

    // The last task is checked off even though there is nowhere to go.
    outline.Nav_Next(true);
    EXPECT_EQ(current(), u"B"_s);
    EXPECT_TRUE(complete(u"B"_s));

    // Back skips the task not offered and never changes a mark.
    updates.clear();
    outline.Nav_Back();
    EXPECT_EQ(current(), u"A21"_s);
    // Two steps back from A21: first to its parent A2, then to A1.
    outline.Nav_Back();
    outline.Nav_Back();
    EXPECT_EQ(current(), u"A1"_s);
    outline.Nav_Next(true);
    // A2 kept its mark from the way forward, so A1 was the last open sub-task and A closes too.
    EXPECT_EQ(updates, (QStringList{u"A1+"_s, u"A+"_s}));
}

// The list is held while it moves to the next task: a list that had the keys has them again after the move.
TEST_F(WizardOutlineTest, NextKeepsTheKeysInTheList)
{
    outline.show();
    // Keyboard focus is granted in an active window, hence the wait before the list takes it.
    outline.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outline));
    auto* list = outline.findChild<QTreeWidget*>(u"TaskOutline"_s);
    ASSERT_NE(list, nullptr);
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    // Nothing is current yet, so this is empty and the move goes to A.
    const QString before = current();
    outline.Nav_Next(true);
    EXPECT_NE(current(), before);
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(WizardOutlineTest, RefusedMoveKeepsTheTaskAndItsMark)
{
    outline.SelectItem(u"item-a1"_s);
    refused.append(u"A2"_s);
    // The move is asked for with the task done, but the host is asked first, and its refusal
    // leaves A1 unmarked.
    outline.Nav_Next(true);
    EXPECT_EQ(current(), u"A1"_s);
    EXPECT_FALSE(complete(u"A1"_s));
    EXPECT_TRUE(updates.isEmpty());
    // The task's own actions run only for moves the host took.
    EXPECT_EQ(host->ran, QStringList{u"in-a1"_s});
}

TEST_F(WizardOutlineTest, MarksComeFromTheStoredStatuses)
{
    stored = {{u"A1"_s, true}, {u"B"_s, true}};
    // Reads the marks again from the replaced table. Nothing is sent back through UpdateStatus, as
    // the host already holds these values.
    outline.InitStatus();
    EXPECT_TRUE(complete(u"A1"_s));
    EXPECT_TRUE(complete(u"B"_s));
    EXPECT_FALSE(complete(u"A"_s));
    EXPECT_EQ(outline.tree()->topLevelItem(0)->child(0)->checkState(0), Qt::Checked);
    EXPECT_TRUE(updates.isEmpty());
}

TEST_F(WizardOutlineTest, UnofferedSubTasksDoNotHoldTheirParentBack)
{
    XmlDocument other;
    // Loading the same tree again replaces the outline's lines without another setWizard.
    tree->Deserialize(parse(other, uR"(<wizard><step id="P"><caption>Parent</caption>
        <step id="C1"><caption>One</caption></step>
        <step id="C2"><caption>Two</caption><available>0</available></step></step></wizard>)"_s));
    outline.SelectItem(u"C1"_s);
    // C1 is the last reachable task, since C2 is not offered: there is no move, yet C1 is checked
    // off and P with it.
    outline.Nav_Next(true);
    EXPECT_EQ(updates, (QStringList{u"C1+"_s, u"P+"_s}));
}

TEST_F(WizardOutlineTest, ClickShowsTheTaskAndCancelBringsThePreviousBack)
{
    outline.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outline));
    outline.SelectItem(u"B"_s);
    QTreeWidget* view = outline.tree();
    QTreeWidgetItem* alpha = view->topLevelItem(0);

    refused.append(u"A"_s);
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the tree widget itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(alpha).center());
    EXPECT_EQ(shown.last(), u"A"_s);
    EXPECT_EQ(current(), u"B"_s);
    // The view moves its own highlight on a click, so a refusal has to put it back on B.
    EXPECT_EQ(view->currentItem(), view->topLevelItem(2));

    refused.clear();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(alpha).center());
    EXPECT_EQ(current(), u"A"_s);
    EXPECT_EQ(view->currentItem(), alpha);

    // The space bar flips the mark of the current task and of its sub-tasks.
    QTest::keyClick(view, Qt::Key_Space);
    // The task comes first, then its sub-tasks depth first.
    EXPECT_EQ(updates, (QStringList{u"A+"_s, u"A1+"_s, u"A2+"_s, u"A21+"_s}));
}

TEST_F(WizardOutlineTest, DestroyRunsTheTreesEndAndLetsItGo)
{
    outline.SelectItem(u"item-a1"_s);
    outline.Destroy();
    EXPECT_EQ(outline.Wizard(), nullptr);
    // The current task's terminate runs before the tree's own. The start action is missing because
    // SetUp cleared the log.
    EXPECT_EQ(host->ran, (QStringList{u"in-a1"_s, u"out-a1"_s, u"stop"_s}));
}

TEST_F(WizardOutlineTest, SkipMovesPastTheSubTasksToTheNextOfferedTaskNoDeeper)
{
    struct Case
    {
        QString from; // an item id
        QString to;
    };
    const Case cases[] = {
        {u"A"_s, u"B"_s},        // past A's sub-tasks and the task not offered
        {u"item-a1"_s, u"A2"_s}, // a sibling
        {u"A21"_s, u"B"_s},      // up and out of two levels
        {u"B"_s, u"B"_s},        // nothing after the last
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(outline.SelectItem(c.from)) << c.from.toStdString();
        // On B there is nothing to skip to: the outline stays there and raises no error, unlike
        // the call without a current task below.
        outline.Nav_Skip();
        EXPECT_EQ(current(), c.to) << c.from.toStdString();
    }
    EXPECT_TRUE(updates.isEmpty()) << "skipping checks nothing off";
    outline.SelectItem(u"unknown"_s);
    EXPECT_EQ(testsupport::errorOf([&] { outline.Nav_Skip(); }), com::ComError::ObjectVariableNotSet);
}

TEST_F(WizardOutlineTest, MoveFirstStartsAtTheTopOrAfterTheTaskLeftForAnotherItem)
{
    outline.SelectItem(u"A21"_s);
    outline.MoveFirst();
    EXPECT_EQ(current(), u"A"_s);
    EXPECT_EQ(shown.last(), u"A"_s);

    outline.SelectItem(u"item-a1"_s);
    // This leaves no current task, but the outline remembers that A1 was left, so MoveFirst goes
    // on to A2 rather than back to A.
    outline.SelectItem(u"a-topic-that-is-no-task"_s);
    outline.MoveFirst();
    EXPECT_EQ(current(), u"A2"_s) << "on from the task left";
}

TEST_F(WizardOutlineTest, TheTopLevelTaskAboveATask)
{
    // The lookup is by key in either letter case: a1 finds A1, but its item id item-a1 finds
    // nothing.
    const std::pair<QString, QString> cases[] = {
        {u"A21"_s, u"A"_s}, {u"a1"_s, u"A"_s}, {u"B"_s, u"B"_s}, {u"item-a1"_s, QString()}, {u"none"_s, QString()}};
    for (const auto& [id, top] : cases)
        EXPECT_EQ(outline.GetTopLevelID(id), top) << id.toStdString();
}

TEST_F(WizardOutlineTest, MarksAreSetAndRecheckedByKeyPositionOrLine)
{
    outline.SetStatus(QVariant(u"A2"_s), true, true);
    // A is not reported, because A1 is still open.
    EXPECT_EQ(updates, (QStringList{u"A2+"_s, u"A21+"_s}));
    // Positions count lines depth first from 1, so 1 is A and 2 is A1.
    outline.SetStatus(QVariant(2), true, true); // A1, the last open sub-task of A
    EXPECT_TRUE(complete(u"A"_s));
    outline.SetStatus(QVariant::fromValue<QObject*>(outline.entry(u"A21"_s)), false, true);
    EXPECT_FALSE(complete(u"A2"_s));
    EXPECT_FALSE(complete(u"A"_s)) << "unchecking reaches every checked parent";
    EXPECT_EQ(testsupport::errorOf([&] { outline.SetStatus(QVariant(u"none"_s), true, true); }),
              com::ComError::InvalidProcedureCall);
    // The outline has six lines, the hidden H included, so 7 is one past the end.
    EXPECT_EQ(testsupport::errorOf([&] { outline.SetStatus(QVariant(7), true, true); }),
              com::ComError::InvalidProcedureCall);

    // A leaf counts as done when rechecked; a key with no task changes nothing.
    updates.clear();
    outline.RefreshStatus(QVariant(u"B"_s));
    outline.RefreshStatus(QVariant(u"none"_s));
    // Position 0 lies before the first line. RefreshStatus ignores an item that names no line,
    // where SetStatus raises an error.
    outline.RefreshStatus(QVariant(0));
    EXPECT_EQ(updates, QStringList{u"B+"_s});
}

TEST_F(WizardOutlineTest, TheCurrentTaskAndTaskAreSetByName)
{
    // Taking a QObject* wraps lines, steps and nullptr in the same variant type before the
    // property is set by name.
    const auto put = [this](const char* member, QObject* value) {
        com::Dispatch::set(&outline, QString::fromLatin1(member), QVariant::fromValue(value));
    };
    const auto get = [this](const char* member) {
        return com::Dispatch::get(&outline, QString::fromLatin1(member)).template value<QObject*>();
    };

    // A line set as the current task is shown first and then started, as a click would.
    put("CurrentTask", outline.entry(u"A1"_s));
    EXPECT_EQ(current(), u"A1"_s);
    EXPECT_EQ(shown, QStringList{u"item-a1"_s});
    EXPECT_EQ(captionOf(get("CurrentStep")), u"Alpha one"_s);
    EXPECT_EQ(host->ran, QStringList{u"in-a1"_s});

    // Setting the task runs the task change only: the outline stays and the host is not asked.
    put("CurrentStep", tree->step(u"B"_s));
    // Checked before B's caption is read, because that read goes through the host and would add to
    // the log. B has no initialize, so out-a1 is the last entry.
    EXPECT_EQ(host->ran, (QStringList{u"in-a1"_s, u"out-a1"_s}));
    EXPECT_EQ(captionOf(get("CurrentStep")), u"Beta"_s);
    EXPECT_EQ(current(), u"A1"_s);
    EXPECT_EQ(shown.size(), 1);

    put("CurrentTask", nullptr);
    EXPECT_EQ(current(), QString());
    // Clearing the line clears the task being worked on as well, although that one had been set
    // separately.
    EXPECT_EQ(get("CurrentStep"), nullptr);
    EXPECT_EQ(shown.size(), 1) << "clearing asks nothing";

    // Only a line of this outline or a task of its tree will do.
    QObject stranger;
    TaskTree other;
    EXPECT_EQ(testsupport::errorOf([&] { put("CurrentTask", &stranger); }), com::ComError::InvalidProcedureCall);
    // A TaskTree is a QObject but no step, so it is refused like the stranger.
    EXPECT_EQ(testsupport::errorOf([&] { put("CurrentStep", &other); }), com::ComError::InvalidProcedureCall);
    EXPECT_EQ(current(), QString());
}

TEST(WizardOutlineSample, ShowsTheSampleTasks)
{
    XmlDocument document;
    const QString path =
        QDir::cleanPath(testsupport::fixture(u"../../../templates/SmallBusinessPlan/taskwizard.xml"_s));
    ASSERT_TRUE(document.load(path));
    auto tree = std::make_shared<TaskTree>();
    WizardOutline outline;
    QHash<QString, bool> stored{{u"setup_company"_s, true}, {u"setup_dates"_s, true}};
    QObject::connect(
        &outline, &WizardOutline::GetStatus, [&](const QString& id, bool& complete) { complete = stored.value(id); });
    outline.setWizard(tree);
    tree->Deserialize(document.documentElement().findChildById(u"main"_s, u"wizard"_s));
    outline.InitStatus();
    outline.RefreshItems();

    EXPECT_TRUE(outline.IsAvailable(u"setup_company"_s));
    // Found by the item id from the task's taskid element; setup_company above has none and goes
    // by its own id.
    EXPECT_TRUE(outline.IsAvailable(u"10000000000000000000000000000110"_s));
    ASSERT_TRUE(outline.SelectItem(u"setup_sales"_s));
    EXPECT_EQ(outline.CurrentTask()->property("Caption").toString(), u"Say what you sell"_s);

    outline.resize(340, 560);
    outline.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outline));
    outline.tree()->expandItem(outline.tree()->topLevelItem(1));
    const QString shot = testsupport::built(u"WXN8_TaskWizard/tests/taskwizard.png"_s);
    // Saves a picture of the outline among the build output; the test fails if it cannot be
    // written.
    ASSERT_TRUE(outline.grab().save(shot));
}
