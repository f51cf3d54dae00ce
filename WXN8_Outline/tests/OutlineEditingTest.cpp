// Moves, rename, remove and insert of the outline tree, checked on the saved plan.
#include "OutlineTestSupport.h"

#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/frmInsert.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace outlinetest;

namespace {

// The tables of cases below copy these strings, so they must be defined first. In the test plan,
// topics 11 and 12 stand under 1, topic 21 under 2, table 1 under 11, and chart 1 and table 2
// under topic 3; table 3 is outside the outline.
const QString OutlineEditingT1 = topic(1), OutlineEditingT11 = topic(11), OutlineEditingT12 = topic(12),
              OutlineEditingT2 = topic(2), OutlineEditingT21 = topic(21), OutlineEditingT3 = topic(3),
              OutlineEditingS1 = table(1), OutlineEditingS2 = table(2), OutlineEditingS3 = table(3),
              OutlineEditingC1 = chart(1), OutlineEditingC2 = chart(2);
// The second node of table 2, beside the one under Market.
const QString kEntry = kAppendix + u'.' + table(2);

// Splits an expected outline of "level:title" parts at the commas, so no title in it may contain
// one.
QStringList titles(const char* text)
{
    return QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts);
}

// ---- tests of the commands -------------------------------------------------------------------------------------

struct CanCase
{
    const char* name;
    QString key;
    bool left, right, up, down, rename, remove;
};

// Executive Summary may not move up past the fixed page before it, nor go under it. Mission can be
// indented because the sibling before it is a topic, and cannot go down because it is the last
// child. Sales Forecast follows a chart, which takes no children, so it moves up but not right.
// Table 3 under its group is outside the outline, so it has no place to move in and nothing to be
// removed from. The same table 2 answers differently under its appendix key.
const CanCase kCanCases[] = {
    {"TopLevelTopicAfterFixedPage", OutlineEditingT1, false, false, false, true, true, true},
    {"FirstChild", OutlineEditingT11, true, false, false, true, true, true},
    {"SecondChildUnderTopic", OutlineEditingT12, true, true, true, false, true, true},
    {"TableUnderSubtopic", OutlineEditingS1, true, false, false, false, true, true},
    {"TableAfterChartMayNotIndentUnderIt", OutlineEditingS2, true, false, true, false, true, true},
    {"AppendixEntryStaysInTheAppendix", kEntry, false, false, false, false, true, true},
    {"TableUnderGroupNeitherMovesNorGoes", OutlineEditingS3, false, false, false, false, true, false},
    {"CoverPageIsFixed", kCover, false, false, false, false, true, false},
    {"PlanNodeOnlyRenames", QStringLiteral("plan"), false, false, false, false, true, false},
    {"GroupNodeDoesNothing", QStringLiteral("tables"), false, false, false, false, false, false},
};

class OutlineCan : public ::testing::TestWithParam<CanCase>
{
};

TEST_P(OutlineCan, FollowsTheItemTypeRules)
{
    // The fixture selects nothing here: the questions take a key and do not depend on the
    // selection.
    const CanCase& c = GetParam();
    TreeFixture f;
    EXPECT_EQ(f.tree.CanMoveLeft(c.key), c.left);
    EXPECT_EQ(f.tree.CanMoveRight(c.key), c.right);
    EXPECT_EQ(f.tree.CanMoveUp(c.key), c.up);
    EXPECT_EQ(f.tree.CanMoveDown(c.key), c.down);
    EXPECT_EQ(f.tree.CanRename(c.key), c.rename);
    EXPECT_EQ(f.tree.CanRemove(c.key), c.remove);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, OutlineCan, ::testing::ValuesIn(kCanCases), testsupport::CaseName{});

TEST(Outline, TestsRaiseForATypeWithoutRule)
{
    // An empty rules object is not the same as none: a lookup of the topic's type finds no rule
    // and raises an error.
    TreeFixture f(std::make_shared<WXN8_Template::ItemTypeRules>());
    EXPECT_THROW(f.tree.CanMoveDown(OutlineEditingT1), com::ComError);
}

// ---- moves -----------------------------------------------------------------------------------------------------

enum class Move { Left, Right, Up, Down };

struct MoveCase
{
    const char* name;
    QString key;
    Move move;
    const char* expected;
};

// A moved node takes its children along. Outdenting Objectives from 2 to 1 brings Start-up from 3
// to 2 and leaves Mission with Executive Summary; the node lands after its old parent's whole
// branch. Outdenting Start-up puts it between Objectives and Mission. Indenting Mission makes it
// the last child of Objectives, after Start-up. Moving Executive Summary down passes Company
// together with Owners, not just the Company line.
const MoveCase kMoveCases[] = {
    {"OutdentUnderTopLevelBecomesTopLevelAfterParent",
     OutlineEditingT11,
     Move::Left,
     "1:Cover Page,1:Table of Contents,1:Executive Summary,2:Mission,1:Objectives,2:Start-up,1:Company,2:Owners,"
     "1:Market,2:Sales Monthly,2:Sales Forecast,1:Appendix,2:Sales Forecast"},
    {"OutdentDeeperBecomesNextSiblingOfParent",
     OutlineEditingS1,
     Move::Left,
     "1:Cover Page,1:Table of Contents,1:Executive Summary,2:Objectives,2:Start-up,2:Mission,1:Company,2:Owners,"
     "1:Market,2:Sales Monthly,2:Sales Forecast,1:Appendix,2:Sales Forecast"},
    {"IndentBecomesLastChildOfPreviousSibling",
     OutlineEditingT12,
     Move::Right,
     "1:Cover Page,1:Table of Contents,1:Executive Summary,2:Objectives,3:Start-up,3:Mission,1:Company,2:Owners,"
     "1:Market,2:Sales Monthly,2:Sales Forecast,1:Appendix,2:Sales Forecast"},
    {"UpTakesThePreviousSiblingsPlace",
     OutlineEditingS2,
     Move::Up,
     "1:Cover Page,1:Table of Contents,1:Executive Summary,2:Objectives,3:Start-up,2:Mission,1:Company,2:Owners,"
     "1:Market,2:Sales Forecast,2:Sales Monthly,1:Appendix,2:Sales Forecast"},
    {"DownLandsRightAfterTheNextSibling",
     OutlineEditingT1,
     Move::Down,
     "1:Cover Page,1:Table of Contents,1:Company,2:Owners,1:Executive Summary,2:Objectives,3:Start-up,2:Mission,"
     "1:Market,2:Sales Monthly,2:Sales Forecast,1:Appendix,2:Sales Forecast"},
};

class OutlineMove : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(OutlineMove, ChangesTheSavedRelationshipsAndKeepsTheSelection)
{
    const MoveCase& c = GetParam();
    TreeFixture f;
    // The moves take no key and act on the selected node.
    f.select(c.key);
    switch (c.move) {
    case Move::Left:
        f.tree.MoveLeft();
        break;
    case Move::Right:
        f.tree.MoveRight();
        break;
    case Move::Up:
        f.tree.MoveUp();
        break;
    case Move::Down:
        f.tree.MoveDown();
        break;
    }
    // The whole list is compared, so a further event, such as a click from selecting the node
    // again after the rebuild, would fail the test.
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("before_move"), QStringLiteral("after_move")}));
    EXPECT_EQ(f.tree.SelectedItem(), c.key);
    // Read from the saved plan, so a move made in the tree alone would not pass.
    EXPECT_EQ(f.copy.savedTitles(), titles(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutlineMove, ::testing::ValuesIn(kMoveCases), testsupport::CaseName{});

// Cover Page and Table of Contents hold the first two places, so Company moved up gets 3,
// Executive Summary 4 and Market 5. Positions have to stay unique and without gaps among siblings.
TEST(Outline, MovingUpRenumbersEveryLaterSibling)
{
    TreeFixture f;
    f.select(OutlineEditingT2);
    f.tree.MoveUp();
    const QStringList rows = f.copy.savedRows();
    EXPECT_TRUE(rows.contains(OutlineEditingT2 + QStringLiteral("  3")));
    EXPECT_TRUE(rows.contains(OutlineEditingT1 + QStringLiteral("  4")));
    EXPECT_TRUE(rows.contains(OutlineEditingT3 + QStringLiteral("  5")));
}

// ---- remove ----------------------------------------------------------------------------------------------------

struct RemoveCase
{
    // answer is the reply to a prompt, prompts how many are expected, and dataKept whether the
    // item itself stays in the plan after leaving the outline.
    const char* name;
    QString key;
    bool answer;
    QString selectedFirst;
    int prompts;
    bool dataKept;
    const char* expected;
};

// Owners is an only child, so its parent is selected; Mission and Sales Forecast hand the
// selection to the sibling before them. Owners was added by the user and is deleted, while the
// template's items keep their data. The prompt comes just for table 2, because it also stands in
// the appendix: on no, the entry stays, and on yes it goes too, leaving the Appendix without
// children.
const RemoveCase kRemoveCases[] = {
    {"OnlyChildSelectsParentAndDeletesUserItem",
     OutlineEditingT21,
     true,
     OutlineEditingT2,
     0,
     false,
     "1:Cover Page,1:Table of Contents,1:Executive Summary,2:Objectives,3:Start-up,2:Mission,1:Company,"
     "1:Market,2:Sales Monthly,2:Sales Forecast,1:Appendix,2:Sales Forecast"},
    {"LastOfSeveralSelectsPreviousSibling",
     OutlineEditingT12,
     true,
     OutlineEditingT11,
     0,
     true,
     "1:Cover Page,1:Table of Contents,1:Executive Summary,2:Objectives,3:Start-up,1:Company,2:Owners,"
     "1:Market,2:Sales Monthly,2:Sales Forecast,1:Appendix,2:Sales Forecast"},
    {"TemplateTableKeepsItsAppendixEntryOnNo",
     OutlineEditingS2,
     false,
     OutlineEditingC1,
     1,
     true,
     "1:Cover Page,1:Table of Contents,1:Executive Summary,2:Objectives,3:Start-up,2:Mission,1:Company,2:Owners,"
     "1:Market,2:Sales Monthly,1:Appendix,2:Sales Forecast"},
    {"TemplateTableLeavesTheAppendixOnYes",
     OutlineEditingS2,
     true,
     OutlineEditingC1,
     1,
     true,
     "1:Cover Page,1:Table of Contents,1:Executive Summary,2:Objectives,3:Start-up,2:Mission,1:Company,2:Owners,"
     "1:Market,2:Sales Monthly,1:Appendix"},
};

class OutlineRemove : public ::testing::TestWithParam<RemoveCase>
{
};

TEST_P(OutlineRemove, SelectsFirstThenTakesTheItemOut)
{
    const RemoveCase& c = GetParam();
    TreeFixture f;
    // Must exist before Remove runs, since it replies to the prompt raised in there.
    Answers answers(c.answer);
    f.select(c.key);
    f.tree.Remove();
    // The new selection is reported first, while the removed node still exists, so a host can
    // leave the item before it goes.
    EXPECT_EQ(f.events.value(0), QStringLiteral("click ") + c.selectedFirst);
    EXPECT_EQ(answers.prompts.size(), c.prompts);
    // The outline and the item data are separate: a null item here means that the data was deleted
    // as well.
    EXPECT_EQ(f.copy.plan.Data()->Item(c.key) != nullptr, c.dataKept);
    EXPECT_EQ(f.copy.savedTitles(), titles(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutlineRemove, ::testing::ValuesIn(kRemoveCases), testsupport::CaseName{});

TEST(Outline, RemovePromptNamesTheAppendixEntry)
{
    TreeFixture f;
    Answers answers(false);
    f.select(OutlineEditingS2);
    f.tree.Remove();
    ASSERT_EQ(answers.prompts.size(), 1);
    // The quotes are part of the prompt, so the title has to be filled in and not just mentioned.
    EXPECT_TRUE(answers.prompts.first().contains(QStringLiteral("\"Sales Forecast\"")));
}

// ---- rename ----------------------------------------------------------------------------------------------------

struct RenameCase
{
    // shown is the node's text after the rename, number included, while savedTitle is the level
    // and the bare title in the plan.
    const char* name;
    QString key;
    QString typed;
    QString shown;
    const char* savedTitle;
};

// A node's text is its number, a blank and the title. Typing "1.2 Vision" over "1.2 Mission"
// therefore stores "Vision", and the number is put in front again for display. "Our Vision" does
// not start with the number and is stored whole, giving "1.2 Our Vision". Tables carry no number,
// so text and title are the same.
const RenameCase kRenameCases[] = {
    {"NumberAndBlankAreStripped",
     OutlineEditingT12,
     QStringLiteral("1.2 Vision"),
     QStringLiteral("1.2 Vision"),
     "2:Vision"},
    {"OtherTextIsTheWholeTitle",
     OutlineEditingT12,
     QStringLiteral("Our Vision"),
     QStringLiteral("1.2 Our Vision"),
     "2:Our Vision"},
    {"TableTitleShowsNoNumber",
     OutlineEditingS1,
     QStringLiteral("Start-up Costs"),
     QStringLiteral("Start-up Costs"),
     "3:Start-up Costs"},
};

class OutlineRename : public ::testing::TestWithParam<RenameCase>
{
};

TEST_P(OutlineRename, KeyboardRenameStoresTheTitleInThePlan)
{
    const RenameCase& c = GetParam();
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    f.select(c.key);
    auto* view = f.tree.treeView();
    // F2 opens the editor on the current node, which needs the view to have the focus.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor starts with the old text, so it is selected for the typing to replace it.
    editor->selectAll();
    QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets work that was posted when the editor closed finish before the results are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.text(c.key), c.shown);
    EXPECT_TRUE(f.copy.savedTitles().contains(QString::fromUtf8(c.savedTitle)));
    // The plan's item and the tree must agree on the title without its number.
    EXPECT_TRUE(f.copy.plan.Data()->Item(c.key)->property("Title").toString() == f.tree.GetTitle(c.key));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutlineRename, ::testing::ValuesIn(kRenameCases), testsupport::CaseName{});

TEST(Outline, RenamingThePlanNodeStoresThePlanTitle)
{
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    // The plan node is no plan item, so its new name goes to the "PlanTitle" setting. The key is
    // passed in, so nothing needs to be selected.
    f.tree.Rename(QStringLiteral("plan"));
    auto* editor = f.tree.treeView()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Riverside Bakery 2027"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.copy.plan.Data()->PlanSettings()->Item(QStringLiteral("PlanTitle"))->Value().toString(),
              QStringLiteral("Riverside Bakery 2027"));
    EXPECT_EQ(f.text(QStringLiteral("plan")), QStringLiteral("Riverside Bakery 2027"));
}

// ---- insert ----------------------------------------------------------------------------------------------------

/** Answers the insert dialog: a new item with a title, an existing one by list row, or cancel. */
struct InsertAnswer
{
    // The fields before offered are set by the test ahead of the insert; offered and newEnabled
    // are filled in while the dialog runs.
    enum Kind { New, Existing, Cancel } kind = New;
    QString title;
    int row = 0;
    QStringList offered;
    bool newEnabled = false;

    InsertAnswer()
    {
        // The runner is shared by all outlines and keeps a pointer to this object, so the object
        // must stay in place and alive for as long as an insert can happen.
        WXN8_Outline::Outline::setInsertDialogRunner([this](WXN8_Outline::frmInsert& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstExisting"));
            // Adds to what earlier dialogs offered, so a test that compares the list for equality
            // may open one dialog only.
            for (int i = 0; i < list->count(); ++i)
                offered.append(list->item(i)->text());
            auto* optNew = dialog.findChild<QRadioButton*>(QStringLiteral("optChoice0"));
            newEnabled = optNew->isEnabled();
            // The offer has been recorded by now, so a cancelled dialog still tells what it would
            // have allowed.
            if (kind == Cancel) {
                dialog.reject();
                return;
            }
            if (kind == New) {
                optNew->setChecked(true);
                dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(title);
            } else {
                dialog.findChild<QRadioButton*>(QStringLiteral("optChoice1"))->setChecked(true);
                // The row is set after the choice, and it is the position in the offered list.
                list->setCurrentRow(row);
            }
            dialog.accept();
        });
    }
    // Takes the runner back; otherwise the next insert would call into a destroyed object.
    ~InsertAnswer() { WXN8_Outline::Outline::setInsertDialogRunner({}); }
};

struct OfferCase
{
    const char* name;
    QString target;
    qint32 type;
    QStringList offered;
};

// What is offered depends on the target. The plan and a topic offer items of the type that stand
// outside the outline. The appendix offers tables without an entry, so Start-up is there although
// it is placed, and Sales Forecast is missing. A group works the other way round and offers what
// is in the outline, because inserting there takes the item out. Type 13 is tables, 10 is charts.
const OfferCase kOfferCases[] = {
    {"PlanOffersItemsOutsideTheOutline", QStringLiteral("plan"), 13, {QStringLiteral("Unplaced Table")}},
    {"AppendixOffersTablesNotYetInIt", kAppendix, 13, {QStringLiteral("Start-up"), QStringLiteral("Unplaced Table")}},
    {"GroupOffersItemsInTheOutline",
     QStringLiteral("tables"),
     13,
     {QStringLiteral("Start-up"), QStringLiteral("Sales Forecast")}},
    {"ChartsUnderATopic", OutlineEditingT3, 10, {QStringLiteral("Unplaced Chart")}},
};

class OutlineInsertOffer : public ::testing::TestWithParam<OfferCase>
{
};

TEST_P(OutlineInsertOffer, ListsOnlyWhatMayGoThere)
{
    const OfferCase& c = GetParam();
    TreeFixture f;
    InsertAnswer answer;
    // Cancelling leaves the plan alone, so the events can be checked as well as the offer.
    answer.kind = InsertAnswer::Cancel;
    qint32 type = c.type;
    f.tree.InsertNode(type, c.target);
    EXPECT_EQ(answer.offered, c.offered);
    // A cancelled dialog changes nothing.
    EXPECT_TRUE(f.events.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OutlineInsertOffer, ::testing::ValuesIn(kOfferCases), testsupport::CaseName{});

/** The warnings the plan outline logs while alive. */
struct OutlineWarnings
{
    OutlineWarnings()
    {
        current = this;
        // Qt takes a plain function as handler, so the lambda cannot capture and finds its object
        // through the static pointer. Two of these objects must not be alive at once.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            // Messages of other kinds or categories are dropped while this object lives; they are
            // not passed on to the previous handler.
            if (current && type == QtWarningMsg && QByteArray(context.category) == "wxn8.plandata.outline")
                current->lines << text;
        });
    }
    ~OutlineWarnings()
    {
        // The old handler returns before the pointer is cleared.
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    QStringList lines;
    static inline OutlineWarnings* current = nullptr;
    static inline QtMessageHandler previous = nullptr;
};

TEST(Outline, ARemovedChapterTakesItsSubtopicsOutWithItAndBackWhenPlacedAgain)
{
    // allowothers gives the tree the group in which the removed chapter is looked for below.
    TreeFixture f(rules({{QStringLiteral("allowothers"), QStringLiteral("-1")}}));
    OutlineWarnings warnings;
    Answers answers(false);
    f.select(OutlineEditingT1);
    f.tree.Remove();
    // The plan keeps its other chapters; the chapter stands outside the outline with its subtopics beneath it.
    EXPECT_EQ(f.copy.savedTitles(),
              QStringList({"1:Cover Page",
                           "1:Table of Contents",
                           "1:Company",
                           "2:Owners",
                           "1:Market",
                           "2:Sales Monthly",
                           "2:Sales Forecast",
                           "1:Appendix",
                           "2:Sales Forecast"}));
    const QStringList shape = f.shape();
    const qsizetype others = shape.indexOf(QStringLiteral("others Items Outside the Outline"));
    ASSERT_GE(others, 0) << shape.join(u'\n').toStdString();
    // Everything from the group's line to the end. The shape indents by two blanks a level, so the
    // chapter is expected with two and its subtopic with four.
    const QStringList outside = shape.mid(others);
    EXPECT_TRUE(outside.contains(u"  " + OutlineEditingT1 + u" Executive Summary")) << shape.join(u'\n').toStdString();
    EXPECT_TRUE(outside.contains(u"    " + OutlineEditingT11 + u" Objectives")) << shape.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.join(u'\n').toStdString();

    // Placed again, the chapter brings its subtopics back.
    InsertAnswer answer;
    // row stays 0, so the first topic offered is the one placed. Objectives back at level 2 shows
    // that it was the chapter and that its children came with it.
    answer.kind = InsertAnswer::Existing;
    qint32 type = 12;
    f.tree.InsertNode(type, QStringLiteral("plan"));
    ASSERT_TRUE(answer.offered.contains(QStringLiteral("Executive Summary")))
        << answer.offered.join(u',').toStdString();
    EXPECT_TRUE(f.copy.savedTitles().contains(QStringLiteral("2:Objectives")));
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.join(u'\n').toStdString();
}

TEST(Outline, ADeletedTopicOfTheUsersTakesWhatStoodUnderItOutOfTheOutline)
{
    TreeFixture f;
    OutlineWarnings warnings;
    InsertAnswer answer;
    answer.title = QStringLiteral("Suppliers");
    qint32 type = 12;
    f.tree.InsertNode(type, QStringLiteral("plan"));
    // An insert selects the new item, which is how the test learns the ID.
    const QString suppliers = f.tree.SelectedItem();
    answer.title = QStringLiteral("Flour");
    // Placed under the topic just made, so that removing the parent leaves a child to deal with.
    f.tree.InsertNode(type, suppliers);
    const QString flour = f.tree.SelectedItem();
    ASSERT_TRUE(f.copy.savedTitles().contains(QStringLiteral("2:Flour")));

    Answers answers(false);
    f.select(suppliers);
    f.tree.Remove();
    EXPECT_FALSE(f.copy.plan.Data()->Item(suppliers)) << "the user's own topic is deleted";
    EXPECT_TRUE(f.copy.plan.Data()->Item(flour)) << "what stood under it stays in the plan";
    EXPECT_FALSE(f.copy.savedTitles().contains(QStringLiteral("1:Flour"))) << "not at the top of the outline";
    // Looks for the ID in the raw rows as well, because a row whose parent is gone might not show
    // up among the titles.
    EXPECT_FALSE(f.copy.savedRows().join(u' ').contains(flour)) << "no row is left under the deleted topic";
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.join(u'\n').toStdString();
    answer.kind = InsertAnswer::Cancel;
    f.tree.InsertNode(type, QStringLiteral("plan"));
    // The list also holds the offers of the first two dialogs, but Flour did not exist until the
    // second was accepted, so it must come from this one.
    EXPECT_TRUE(answer.offered.contains(QStringLiteral("Flour"))) << "it can be placed again";
}

TEST(Outline, NewTableUnderThePlanGoesLastAndQualifiesByItsMark)
{
    TreeFixture f;
    InsertAnswer answer;
    answer.title = QStringLiteral("Loan Schedule");
    qint32 type = 13;
    f.tree.InsertNode(type, QStringLiteral("plan"));
    // Compares the first two events and leaves what follows them open.
    EXPECT_EQ(f.events.mid(0, 2), (QStringList{QStringLiteral("before_move"), QStringLiteral("after_move")}));
    const QString id = f.tree.SelectedItem();
    // The cast gives null both for a missing item and for one of another class, so it also proves
    // that type 13 made a table.
    const auto item = std::dynamic_pointer_cast<WXN8_PlanData::TableItem>(f.copy.plan.Data()->Item(id));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Title(), QStringLiteral("Loan Schedule"));
    EXPECT_TRUE(item->IsAddedByUser());
    // A new item carries this property set to true and marked for qualifying, besides the flag
    // that the user added it.
    const auto mark = item->OtherProperty()->Item(QStringLiteral("Tessaly"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->Value().toBool());
    EXPECT_TRUE(mark->UseToQualify());
    // The table lands at level 1 after the Appendix and its entry, not among the chapters before
    // it.
    EXPECT_EQ(f.copy.savedTitles().last(), QStringLiteral("1:Loan Schedule"));
}

TEST(Outline, NewTopicUnderATopicBecomesItsLastChild)
{
    TreeFixture f;
    InsertAnswer answer;
    answer.title = QStringLiteral("Competition");
    qint32 type = 12;
    f.tree.InsertNode(type, OutlineEditingT3);
    // Without a key, GetParentID answers for the selected node, here the new topic.
    EXPECT_EQ(f.tree.GetParentID(), OutlineEditingT3);
    // Market's chart and table come first but have no number, so the new topic is 3.1 although it
    // is the third child.
    EXPECT_EQ(f.text(f.tree.SelectedItem()), QStringLiteral("3.1 Competition"));
    EXPECT_TRUE(f.copy.savedTitles().contains(QStringLiteral("2:Competition")));
}

TEST(Outline, NewTableInTheAppendixIsSelectedUnderItsEntryKey)
{
    TreeFixture f;
    InsertAnswer answer;
    answer.title = QStringLiteral("Monthly Detail");
    qint32 type = 13;
    f.tree.InsertNode(type, kAppendix);
    // The selected node is the appendix entry, so its key has the appendix key and a dot in front.
    // The entry is also the last line saved, one level below the Appendix.
    EXPECT_TRUE(f.tree.GetNodeKey().startsWith(kAppendix + u'.'));
    EXPECT_EQ(f.copy.savedTitles().last(), QStringLiteral("2:Monthly Detail"));
}

TEST(Outline, ExistingTableAttachedUnderATopicOffersTheAppendix)
{
    // Both answers start from a fresh plan, since the first insert already places the table.
    for (const bool yes : {false, true}) {
        TreeFixture f;
        InsertAnswer answer;
        answer.kind = InsertAnswer::Existing;
        Answers answers(yes);
        qint32 type = 13;
        f.tree.InsertNode(type, OutlineEditingT2);
        EXPECT_EQ(answer.offered, QStringList{QStringLiteral("Unplaced Table")});
        // The question comes once with either answer; the table goes under the topic in both
        // cases, and the answer decides just whether an appendix entry is added.
        EXPECT_EQ(answers.prompts.size(), 1);
        EXPECT_EQ(f.tree.SelectedItem(), OutlineEditingS3);
        EXPECT_EQ(f.tree.GetParentID(OutlineEditingS3), OutlineEditingT2);
        EXPECT_EQ(f.tree.IsAvailable(kAppendix + u'.' + OutlineEditingS3), yes);
    }
}

TEST(Outline, ExistingItemInsertedIntoAGroupLeavesTheOutlineAndKeepsItsData)
{
    TreeFixture f;
    InsertAnswer answer;
    answer.kind = InsertAnswer::Existing;
    qint32 type = 13;
    // Row 0 of this group's offer is Start-up, which is table 1, so that is the item leaving its
    // place under Objectives.
    f.tree.InsertNode(type, QStringLiteral("tables"));
    // An empty parent ID means that the item is outside the outline, although its node hangs under
    // the group in the tree.
    EXPECT_EQ(f.tree.GetParentID(OutlineEditingS1), QString());
    EXPECT_EQ(f.tree.nodeItem(OutlineEditingS1)->parent(), f.tree.nodeItem(QStringLiteral("tables")));
    // Moving an item into a group is no deletion: its data has to survive.
    EXPECT_NE(f.copy.plan.Data()->Item(OutlineEditingS1), nullptr);
    EXPECT_FALSE(f.copy.savedTitles().contains(QStringLiteral("3:Start-up")));
}

TEST(Outline, ChartsAreOfferedWithoutTheNewChoiceWhenTheHostSaysSo)
{
    TreeFixture f;
    InsertAnswer answer;
    answer.kind = InsertAnswer::Cancel;
    qint32 type = 10;
    // The last argument tells whether a new item may be made. The target and type are those of the
    // chart case above, so an existing chart is still on offer.
    f.tree.InsertNode(type, OutlineEditingT3, false);
    EXPECT_FALSE(answer.newEnabled);
}

} // namespace
