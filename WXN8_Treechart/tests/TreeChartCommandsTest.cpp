/*
 * Drives the chart's editing commands (insert, rename, remove, move, drop) on a small five-node
 * chart and checks the document, the tree view and the dirty flag afterwards. Loaded supplies a
 * chart with a known XML and a clean flag, and order() reduces the outline to comparable text.
 * Commands that open a modal window need their answer set up first, because the command does not
 * return until the window is closed. Later tests cover the editor's commands, the captions and the
 * resource texts.
 */
#include "NodeText.h"

#include "WXN8_Treechart/Outline.h"
#include "WXN8_Treechart/TreeChartItem.h"
#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/control/ChartTreeView.h"
#include "WXN8_Treechart/control/EditNameDialog.h"
#include "WXN8_Treechart/control/NodeTextEditor.h"
#include "WXN8_Treechart/control/TreeChart.h"

#include "testsupport/Modal.h"

#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace WXN8_Treechart;
using namespace treecharttest;
using namespace Qt::StringLiterals;

namespace {

// T over A (with A1, A2 below it) and B.
const QString Family = QStringLiteral(
    "<?xml version=\"1.0\"?><treechart type=\"organizational\"><nodes>"
    "<node "
    "id=\"T\"><title><![CDATA[Ada]]></title><subtitle><![CDATA[Owner]]></subtitle><text><![CDATA[]]></text><nodes>"
    "<node id=\"A\"><title><![CDATA[Ben]]></title><subtitle><![CDATA[]]></subtitle><text><![CDATA[]]></text><nodes>"
    "<node id=\"A1\"><title><![CDATA[Dee]]></title><subtitle><![CDATA[]]></subtitle><text><![CDATA[]]></text></node>"
    "<node id=\"A2\"><title><![CDATA[Eve]]></title><subtitle><![CDATA[]]></subtitle><text><![CDATA[]]></text></node>"
    "</nodes></node>"
    "<node id=\"B\"><title><![CDATA[Cy]]></title><subtitle><![CDATA[Sales]]></subtitle><text><![CDATA[]]></text></node>"
    "</nodes></node></nodes></treechart>");

const QString TopOnly = QStringLiteral(
    "<?xml version=\"1.0\"?><treechart type=\"organizational\"><nodes>"
    "<node id=\"T\"><title><![CDATA[Ada]]></title><subtitle><![CDATA[Owner]]></subtitle><text><![CDATA[]]></text>"
    "</node></nodes></treechart>");

// Answers the next modal window: fills the name dialog and accepts it, or presses a message box button.
void answerNameDialog(bool accept,
                      const QString& title = QString(),
                      const QString& subtitle = QString(),
                      QString* caption = nullptr,
                      QString* label1 = nullptr)
{
    // The values are captured by copy because the answer runs after this function has returned.
    // The caption and label1 pointers are copied as pointers, so what they point to must live
    // until the command is done.
    testsupport::whenModal<EditNameDialog>([=](EditNameDialog* dialog) {
        ASSERT_TRUE(dialog);
        if (caption)
            *caption = dialog->windowTitle();
        if (label1)
            *label1 = dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        // The fields are filled even when the dialog is then rejected, so a cancel test also shows
        // that typed text is dropped.
        dialog->setTitle(title);
        dialog->setSubtitle(subtitle);
        accept ? dialog->accept() : dialog->reject();
    });
}

void answerMessageBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    // To be called before the command that asks the question. The button must be one the box
    // offers, since its pointer is used directly.
    testsupport::whenModal<QMessageBox>([=](QMessageBox* box) {
        ASSERT_TRUE(box);
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

// Gives the outline as "ID@Level" texts in document order, so one comparison covers both sequence
// and depth; A1 on the third level reads "A1@3".
QStringList order(const TreeChart& chart)
{
    QStringList ids;
    for (const auto& node : chart.ChartDocument().outline().Nodes())
        ids << QStringLiteral("%1@%2").arg(node->ID).arg(node->Level);
    return ids;
}

// A chart filled with the given XML. The dirty flag is cleared after loading so that a later true
// value comes from the command under test. select() goes through the tree view, so the chart
// follows the selection as it does for a user.
struct Loaded
{
    TreeChart chart;
    explicit Loaded(const QString& xml = Family)
    {
        chart.setTreeXML(xml);
        chart.setIsDirty(false);
    }
    void select(const QString& id) { chart.TreeView1()->setCurrentItem(chart.TreeView1()->nodeById(id)); }
};

struct EnableCase
{
    const char* name;
    const char* node;
    // The enabled keys joined by spaces, in the order in which the test asks for them.
    const char* enabled;
};

class CommandStates : public testing::TestWithParam<EnableCase>
{
};

} // namespace

TEST_P(CommandStates, FollowTheSelectedNodesPlace)
{
    Loaded loaded;
    loaded.select(GetParam().node);
    QStringList enabled;
    // The order of this list fixes the order of the words in the expected strings.
    for (const char* key : {"rename", "insert", "remove", "outdent", "indent", "down", "up"})
        if (loaded.chart.ActionEnabled(QString::fromLatin1(key)))
            enabled << QString::fromLatin1(key);
    EXPECT_EQ(enabled.join(u' '), QString::fromLatin1(GetParam().enabled));
    // The popup's actions carry their own object names, such as "PopupOutdent", and ActionEnabled
    // must give the same answer for those as the menu shows.
    for (QAction* action : loaded.chart.popupMenu()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_EQ(action->isEnabled(), loaded.chart.ActionEnabled(action->objectName()))
                << action->objectName().toStdString();
        }
    }
}

// The cases show the rules by place. The top node, once it has children, can just be renamed. A
// second-level node cannot move out, a first child can move neither in nor up, and a last child
// cannot move down. The lambda names the tests by case, and such names must be unique.
INSTANTIATE_TEST_SUITE_P(TreeChart,
                         CommandStates,
                         testing::Values(EnableCase{"Root", "T", "rename"},
                                         EnableCase{"FirstChildOfRoot", "A", "rename insert remove down"},
                                         EnableCase{"LastChildOfRoot", "B", "rename insert remove indent up"},
                                         EnableCase{"FirstThirdLevel", "A1", "rename insert remove outdent down"},
                                         EnableCase{"LastThirdLevel", "A2", "rename insert remove outdent indent up"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The top node normally refuses an insert because the new node goes beside the selected one. With
// no other node present, insert is allowed and adds a child instead.
TEST(TreeChartCommands, OnALoneTopNodeOnlyRenameAndInsertApplyAndInsertAddsAChild)
{
    Loaded loaded(TopOnly);
    EXPECT_TRUE(loaded.chart.ActionEnabled(QStringLiteral("PopupInsert")));
    EXPECT_FALSE(loaded.chart.ActionEnabled(QStringLiteral("remove")));
    answerNameDialog(true, QStringLiteral("Gus"), QStringLiteral("Operations"));
    loaded.chart.InsertTreeNode();
    ASSERT_EQ(loaded.chart.ChartDocument().outline().Nodes().size(), 2);
    const auto added = loaded.chart.ChartDocument().outline().Nodes().at(1);
    EXPECT_EQ(added->ParentID, QStringLiteral("T"));
    EXPECT_EQ(loaded.chart.CurrentItem()->ID, added->ID);
    // The tree shows title and subtitle joined by "/ ".
    EXPECT_EQ(loaded.chart.TreeView1()->currentItem()->text(0), QStringLiteral("Gus/ Operations"));
    EXPECT_TRUE(loaded.chart.IsDirty().toBool());
}

TEST(TreeChartCommands, InsertPlacesTheNewNodeBeforeTheSelectedOne)
{
    Loaded loaded;
    loaded.select(QStringLiteral("B"));
    QString caption;
    QString label;
    answerNameDialog(true, QStringLiteral("Fay"), QString(), &caption, &label);
    loaded.chart.InsertTreeNode();
    EXPECT_EQ(caption, QStringLiteral("Insert Name"));
    EXPECT_EQ(label, QStringLiteral("Name"));
    // The new node's id is made by the chart, so it is read from the selection, which has moved to
    // the new node.
    const QString id = loaded.chart.CurrentItem()->ID;
    EXPECT_EQ(order(loaded.chart), (QStringList{"T@1", "A@2", "A1@3", "A2@3", id + "@2", "B@2"}));

    // Cancelling adds nothing: the five loaded nodes and Fay remain.
    answerNameDialog(false);
    loaded.chart.InsertTreeNode();
    EXPECT_EQ(loaded.chart.ChartDocument().outline().Nodes().size(), 6);
}

// Text is typed before and after the rename, and the store happens late, when another node is
// selected. That store must write the description without bringing back the title and subtitle
// from before the rename.
TEST(TreeChartCommands, RenameChangesTheNodeAndALaterTextStoreKeepsTheNewName)
{
    Loaded loaded;
    // Page 1 holds the description editor, which the typing below needs.
    loaded.chart.SSTab1()->setCurrentIndex(1);
    loaded.select(QStringLiteral("B"));
    typeInto(loaded.chart, QStringLiteral("Runs sales"));
    answerNameDialog(true, QStringLiteral("Cyrus"), QStringLiteral("Sales Lead"));
    loaded.chart.RenameSelectedNode();
    EXPECT_EQ(loaded.chart.TreeView1()->currentItem()->text(0), QStringLiteral("Cyrus/ Sales Lead"));
    typeInto(loaded.chart, QStringLiteral(" well"));
    // Leaving B makes the chart store the editor's text in the document, so this has to come
    // before the item is read.
    loaded.select(QStringLiteral("T"));

    const auto item = loaded.chart.ChartDocument().GetTreeChartItem(QStringLiteral("B"));
    EXPECT_EQ(item->Title, QStringLiteral("Cyrus"));
    EXPECT_EQ(item->Subtitle, QStringLiteral("Sales Lead"));
    // The editor keeps a space typed at the end of a line as a no-break space.
    EXPECT_TRUE(item->Text.contains(QRegularExpression(u"Runs sales(&nbsp;| )well"_s))) << item->Text.toStdString();
}

// Both commands mark the chart dirty even when the user backs out, so the flag does not prove a
// change; the XML comparison does.
TEST(TreeChartCommands, CancelledRenameOrRemoveChangesNothingButMarksTheChartDirty)
{
    Loaded loaded;
    loaded.select(QStringLiteral("A"));
    const QString before = loaded.chart.TreeXML();
    answerNameDialog(false, QStringLiteral("ignored"));
    loaded.chart.RenameSelectedNode();
    QString prompt;
    answerMessageBox(QMessageBox::No, &prompt);
    loaded.chart.RemoveSelectedNode();
    EXPECT_EQ(prompt, QStringLiteral("Are you sure you want to remove \"Ben\"?"));
    EXPECT_EQ(loaded.chart.TreeXML(), before);
    EXPECT_TRUE(loaded.chart.IsDirty().toBool());
}

// The selection goes to the node that now has the removed node's position in document order. A is
// at index 1, and after its subtree is gone B stands there. B is at index 4 of five, past the end
// of the remaining four, so the last node A2 is taken.
TEST(TreeChartCommands, RemoveTakesTheSubtreeAndSelectsTheNodeNowAtThatPlace)
{
    struct Case
    {
        QString removed;
        QStringList left;
        QString selected;
    };
    const Case cases[] = {
        {"A", {"T@1", "B@2"}, "B"},
        {"B", {"T@1", "A@2", "A1@3", "A2@3"}, "A2"},
    };
    for (const Case& c : cases) {
        Loaded loaded;
        loaded.select(c.removed);
        answerMessageBox(QMessageBox::Yes);
        loaded.chart.RemoveSelectedNode();
        EXPECT_EQ(order(loaded.chart), c.left) << qPrintable(c.removed);
        // Stops the test before the next line uses a missing current item.
        ASSERT_TRUE(loaded.chart.CurrentItem());
        EXPECT_EQ(loaded.chart.CurrentItem()->ID, c.selected);
        EXPECT_EQ(ChartTreeView::nodeId(loaded.chart.TreeView1()->currentItem()), c.selected);
    }
}

// Moving out places A1 after its former parent's whole subtree, so it follows A2. Moving in makes
// B the last child of its previous sibling A. Up and down swap siblings, and a node takes its
// subtree along: A passes B together with A1 and A2. The moved node stays selected.
TEST(TreeChartCommands, MovesFollowTheDocumentsSteps)
{
    struct Case
    {
        const char* name;
        QString node;
        qint16 move;
        QStringList after;
    };
    const Case cases[] = {
        {"OutdentThirdLevel", "A1", MoveOut, {"T@1", "A@2", "A2@3", "A1@2", "B@2"}},
        {"IndentUnderPrevious", "B", MoveIn, {"T@1", "A@2", "A1@3", "A2@3", "B@3"}},
        {"Up", "A2", MoveUp, {"T@1", "A@2", "A2@3", "A1@3", "B@2"}},
        {"Down", "A", MoveDown, {"T@1", "B@2", "A@2", "A1@3", "A2@3"}},
    };
    for (const Case& c : cases) {
        // A fresh chart for each move, so one case does not build on another's order.
        Loaded loaded;
        loaded.select(c.node);
        loaded.chart.MoveSelectedNode(c.move);
        EXPECT_EQ(order(loaded.chart), c.after) << c.name;
        EXPECT_EQ(ChartTreeView::nodeId(loaded.chart.TreeView1()->currentItem()), c.node) << c.name;
        EXPECT_TRUE(loaded.chart.IsDirty().toBool());
    }
}

TEST(TreeChartCommands, DropMakesTheNodeTheTargetsLastChildButNeverIntoItsOwnSubtree)
{
    Loaded loaded;
    // The tree needs a size and must be shown so that its rows have real positions for the drop
    // points.
    loaded.chart.resize(800, 500);
    loaded.chart.show();
    ChartTreeView* tree = loaded.chart.TreeView1();
    // Enters, moves over the target and drops there, as a drag with the mouse does; answers whether the move
    // over the target was accepted.
    const auto dropOn = [&](const QString& dragged, const QString& target) {
        QMimeData data;
        // The dragged node's id travels as plain text followed by a null character.
        data.setText(dragged + QChar(0));
        const QPoint at = tree->visualItemRect(tree->nodeById(target)).center();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        // Sent even when the move was refused, so the first case also shows that the drop itself
        // changes nothing.
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &drop);
        return move.isAccepted();
    };
    EXPECT_FALSE(dropOn(QStringLiteral("A"), QStringLiteral("A1")));
    EXPECT_EQ(order(loaded.chart), (QStringList{"T@1", "A@2", "A1@3", "A2@3", "B@2"}));
    EXPECT_FALSE(loaded.chart.IsDirty().toBool());

    // The drops build on each other. B goes under A1 to level 4; then A1 is dropped on A, already
    // its parent, and moves behind A2 with B still below it.
    dropOn(QStringLiteral("B"), QStringLiteral("A1"));
    EXPECT_EQ(order(loaded.chart), (QStringList{"T@1", "A@2", "A1@3", "B@4", "A2@3"}));
    dropOn(QStringLiteral("A1"), QStringLiteral("A"));
    EXPECT_EQ(order(loaded.chart), (QStringList{"T@1", "A@2", "A2@3", "A1@3", "B@4"}));
    EXPECT_TRUE(loaded.chart.IsDirty().toBool());
    // Passing over nodes marks them without changing the node being edited.
    EXPECT_EQ(loaded.chart.CurrentItem()->ID, QStringLiteral("T"));
    EXPECT_EQ(ChartTreeView::nodeId(tree->currentItem()), QStringLiteral("T"));
}

TEST(TreeChartCommands, EditorCommandsPassOnlyWhileTheDescriptionIsShown)
{
    Loaded loaded;
    loaded.chart.SSTab1()->setCurrentIndex(1);
    typeInto(loaded.chart, QStringLiteral("hello"));
    // Cut needs a selection, so the text is selected before the command is asked for.
    loaded.chart.EditText()->DoAction(QStringLiteral("SelectAll"));
    EXPECT_TRUE(loaded.chart.ActionEnabled(QStringLiteral("Cut")));
    loaded.chart.SSTab1()->setCurrentIndex(0);
    EXPECT_FALSE(loaded.chart.ActionEnabled(QStringLiteral("Cut")));
    // With the first page in front, a tree command's key given to DoAction leaves no dialog open.
    loaded.chart.DoAction(QStringLiteral("rename"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The caption depends on mode, locale and the depth of the clicked node. In strategy mode the top
// and second level give "Insert Tactic" and the third gives "Insert Program", spelled "Programme"
// for en-uk.
TEST(TreeChartCommands, RightClickChoosesTheInsertCaption)
{
    struct Case
    {
        qint16 mode;
        QString locale;
        // Steps down from the top node through first children: 0 is the top, 2 is the third level.
        int depth;
        QString caption;
    };
    const Case cases[] = {
        {modeOrg, "en-us", 2, "Insert Name"},
        {modeStrategy, "en-us", 0, "Insert Tactic"},
        {modeStrategy, "en-us", 1, "Insert Tactic"},
        {modeStrategy, "en-us", 2, "Insert Program"},
        {modeStrategy, "en-uk", 2, "Insert Programme"},
    };
    for (const Case& c : cases) {
        TreeChart chart;
        // Locale and mode are set before the XML is loaded.
        chart.setLocaleID(c.locale);
        chart.setMode(c.mode);
        chart.setTreeXML(QString());
        QTreeWidgetItem* node = chart.TreeView1()->topLevelItem(0);
        for (int i = 0; i < c.depth; ++i)
            node = node->child(0);
        // Stands for the right click: it picks the insert caption for the clicked node, which
        // InsertTreeNode then uses as the dialog's title.
        chart.preparePopup(node);
        EXPECT_EQ(chart.InsertCaption(), c.caption);
        QString caption;
        // The dialog is cancelled because just its title matters here.
        answerNameDialog(false, QString(), QString(), &caption);
        chart.InsertTreeNode();
        EXPECT_EQ(caption, c.caption);
    }
}

TEST(TreeChartCommands, TheLocalesResourcesNameTheCommandsAndTheDialog)
{
    TreeChart chart;
    chart.setMode(modeStrategy);
    chart.setTreeXML(QString());
    const auto action = [](const QList<QAction*>& actions, const QString& key) {
        for (QAction* action : actions)
            if (action->objectName() == key)
                return action;
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires. Callers check for null before using the action.
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_TRUE(action(chart.ToolbarTreeView()->actions(), QStringLiteral("remove")));
    EXPECT_EQ(action(chart.ToolbarTreeView()->actions(), QStringLiteral("remove"))->toolTip(),
              QStringLiteral("Delete"));
    ASSERT_TRUE(action(chart.popupMenu()->actions(), QStringLiteral("PopupOutdent")));
    EXPECT_EQ(action(chart.popupMenu()->actions(), QStringLiteral("PopupOutdent"))->text(),
              QStringLiteral("Move Left"));

    QString label;
    QString ok;
    // Captured by reference, which works because RenameSelectedNode runs the dialog while label
    // and ok are still in scope.
    testsupport::whenModal<EditNameDialog>([&](EditNameDialog* dialog) {
        ASSERT_TRUE(dialog);
        label = dialog->findChild<QLabel*>(QStringLiteral("Label2"))->text();
        ok = dialog->findChild<QPushButton*>(QStringLiteral("cmdButton"))->text();
        dialog->reject();
    });
    chart.RenameSelectedNode();
    EXPECT_EQ(label, QStringLiteral("Subtitle:"));
    EXPECT_EQ(ok, QStringLiteral("&OK"));
}
