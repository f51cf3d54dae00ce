// The organisation chart editor in the running program: the real application, main window, navigator and plan
// document on the sample edition, driven as a user would.
#include "TreeChartInProgram.h"
#include "ProgramInProcess.h"

#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/TreeChartWrap.h"
#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/Spelling.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_Treechart/control/ChartTreeView.h"
#include "WXN8_Treechart/control/EditNameDialog.h"
#include "WXN8_Treechart/control/NodeTextEditor.h"
#include "WXN8_Treechart/control/TreeChart.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include "testsupport/Modal.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

// Runs while the process starts, ahead of the test bodies, so the engine is prepared before a test
// builds the program. The comma operator drops the call's result and makes the value true;
// asserting it at the top of each test also ties the test to this initialiser.
const bool kTreeChartInProgramEnginePrepared = (platform::html::prepareWebEngine(), true);
// Must stay equal to the id showChart opens by default, since the first test looks up that chart's
// title under it.
const QString kOrgChart = u"50000000000000000000000000000100"_s;
/** The chart's Production department. */
const QString kProduction = u"5C000000000000000000000000000002"_s;

using TreeChartInProgramProgram = programtest::TreeChartProgram;

/** The boxes' titles in the organisation chart the plan file holds. */
QStringList savedBoxes(const QString& plan)
{
    // Reads the file on disk, not the open editor, so it proves what a save wrote. Only the first
    // chart item is read, and a file or chart that doesn't parse gives an empty list, which fails
    // the caller's comparison.
    platform::xml::XmlDocument saved;
    if (!saved.load(plan))
        return {};
    const auto value = saved.documentElement().selectSingleNode(u"//treechartitem/value"_s);
    platform::xml::XmlDocument chart;
    // The chart is an XML document kept as text inside the plan's XML. Its "]]>" sequences are
    // stored as "]]&gt;", because "]]>" would end a CDATA section, and they are turned back before
    // the inner document is parsed.
    if (!chart.loadXML(value.text().replace(u"]]&gt;"_s, u"]]>"_s)))
        return {};
    QStringList titles;
    // Titles come in document order, so comparing the lists checks where a box stands as well as
    // its name. Subtitles are left out, unlike in the tree's labels.
    for (const auto& node : chart.documentElement().selectNodes(u"//node/title"_s))
        titles << node.text();
    return titles;
}

/** A copy of the sample edition's plan in the machine's work folder under `fileName`, the edition registered. */
QString samplePlan(shelltest::ShellMachine& machine, const QString& fileName)
{
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    return machine.copySamplePlan(fileName);
}
} // namespace

TEST(TreeChartInTheProgram, APersonAddedUnderTheOwnerAndRenamedIsInTheChartAfterSavingAndOpeningAgain)
{
    ASSERT_TRUE(kTreeChartInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    const QString plan = samplePlan(machine, u"bakery.sbp"_s);
    // Labels are listed from the top of the tree down, the owner first. A box with a subtitle
    // reads as title, "/ " and subtitle, so "Rosa Vale" with "Head Baker" gives "Rosa Vale/ Head
    // Baker".
    const QStringList before{u"Managing Director"_s, u"Production"_s, u"Sales and Service"_s};
    const QStringList after{
        u"Managing Director"_s, u"Rosa Vale/ Head Baker"_s, u"Production"_s, u"Sales and Service"_s};
    {
        // The first program lives only in this block. It is gone before the second one opens the
        // plan, so what that one shows can only come from the file.
        TreeChartInProgramProgram program(machine);
        ASSERT_TRUE(program.showChart(plan));
        EXPECT_TRUE(program.host()->isVisible());
        EXPECT_GT(program.editor()->height(), 300) << "the editor fills the workspace";
        EXPECT_EQ(program.labels(), before);
        EXPECT_EQ(program.editor()->Title(), u"Organizational Chart"_s);
        EXPECT_EQ(program.host()->AvailableItems().value(kOrgChart).toString(), u"Organizational Chart"_s);

        // A new person placed before the first department, under the owner, then renamed.
        auto* tree = program.editor()->TreeView1();
        // The commands act on the current box, so this choice decides where the new one goes:
        // before Production, on the same level.
        tree->setCurrentItem(tree->nodeById(kProduction));
        program.nameCommand(u"insert"_s, u"Rosa"_s, u"Baker"_s);
        // No box is chosen in between: the rename relies on the insert leaving the new box
        // current.
        program.nameCommand(u"rename"_s, u"Rosa Vale"_s, u"Head Baker"_s);
        EXPECT_EQ(program.labels(), after);
        // Checked before the description is typed, so the name commands alone must have marked the
        // chart as changed.
        EXPECT_TRUE(program.host()->HasChanged());

        // Her description, written on the description page in the embedded topic editor.
        program.editor()->SSTab1()->setCurrentIndex(1);
        WXN8_EditText::EditText* text = program.editor()->EditText()->editor();
        auto range = text->Document()->bodyRange();
        // Collapsing to the end leaves an empty selection there, so setSelText adds the sentence
        // after any existing text instead of replacing it.
        range->collapse(false);
        range->select();
        text->setSelText(u"Runs the ovens from five each morning."_s);
        // Saving an image doesn't create missing folders, so the folder is made first.
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(program.window()->grab().save(
            QStringLiteral(WXN8_BINARY_DIR "/screenshots/org-chart-description-in-main-window.png")));
        program.editor()->SSTab1()->setCurrentIndex(0);
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(
            program.window()->grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/org-chart-in-main-window.png")));

        // With an empty file name the plan is saved to the file it was opened from, which is the
        // one read again below.
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        EXPECT_TRUE(program.prompts.asked.isEmpty()) << program.prompts.asked.join(u'|').toStdString();
        program.app->ClosePlan();
    }

    TreeChartInProgramProgram again(machine);
    ASSERT_TRUE(again.showChart(plan));
    EXPECT_EQ(again.labels(), after);
    platform::xml::XmlDocument saved;
    ASSERT_TRUE(saved.load(plan));
    const auto charts = saved.documentElement().selectNodes(u"//treechartitem"_s);
    ASSERT_EQ(charts.size(), 1);
    platform::xml::XmlDocument chart;
    ASSERT_TRUE(chart.loadXML(charts.item(0).selectSingleNode(u"./value"_s).text().replace(u"]]&gt;"_s, u"]]>"_s)));
    // The owner, the new person and the two departments make four nodes.
    EXPECT_EQ(chart.documentElement().selectNodes(u"//node"_s).size(), 4);
    EXPECT_TRUE(charts.item(0).xml().contains(u"Runs the ovens from five each morning."_s));
}

TEST(TreeChartInTheProgram, EachEditIsInThePlanAtTheSaveThatFollowsItThoughItsDialogTookTheFocus)
{
    ASSERT_TRUE(kTreeChartInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    const QString plan = samplePlan(machine, u"cafe.sbp"_s);
    TreeChartInProgramProgram program(machine);
    ASSERT_TRUE(program.showChart(plan));
    auto* tree = program.editor()->TreeView1();
    QApplication::setActiveWindow(program.window());
    // The tree holds the focus first, so that the dialog has something to take it from when
    // nameCommand is called with `typed`.
    tree->setFocus();
    tree->setCurrentItem(tree->nodeById(kProduction));

    program.nameCommand(u"insert"_s, u"Cafe team"_s, QString(), true);
    // Saved straight after the dialog, with no click back into the editor that could hand the edit
    // over.
    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    EXPECT_EQ(savedBoxes(plan),
              (QStringList{u"Managing Director"_s, u"Cafe team"_s, u"Production"_s, u"Sales and Service"_s}));

    // Production is chosen again because the inserted box is the current one after the insert;
    // without this the rename would hit "Cafe team".
    tree->setCurrentItem(tree->nodeById(kProduction));
    program.nameCommand(u"rename"_s, u"Bakehouse"_s, QString(), true);
    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    EXPECT_EQ(savedBoxes(plan),
              (QStringList{u"Managing Director"_s, u"Cafe team"_s, u"Bakehouse"_s, u"Sales and Service"_s}));
    program.app->ClosePlan();
}

TEST(TreeChartInTheProgram, TheSpellCheckButtonOfTheDescriptionFindsAMisspeltNodeText)
{
    ASSERT_TRUE(kTreeChartInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    const QString plan = samplePlan(machine, u"spelling.sbp"_s);
    TreeChartInProgramProgram program(machine);
    ASSERT_TRUE(program.showChart(plan));

    // A department's description gets a misspelt word, typed on the description page.
    auto* tree = program.editor()->TreeView1();
    tree->setCurrentItem(tree->nodeById(kProduction));
    program.editor()->SSTab1()->setCurrentIndex(1);
    WXN8_EditText::EditText* text = program.editor()->EditText()->editor();
    auto range = text->Document()->bodyRange();
    range->collapse(false);
    range->select();
    text->setSelText(u" Our bakry opens early."_s);
    QStringList asked;
    // Stands in for showing the dialog: each call answers one reported word and returns the
    // dialog's result. Only "bakry" is changed; other words are ignored, so the sample's own text
    // stays as it is. Any other kind of dialog is rejected.
    text->setDialogRunner([&](QDialog* dialog) {
        auto* spelling = qobject_cast<WXN8_EditText::SpellDialog*>(dialog);
        if (!spelling)
            return int(QDialog::Rejected);
        asked << spelling->findChild<QLineEdit*>(u"notFound"_s)->text();
        if (asked.last() == u"bakry"_s) {
            spelling->changeTo()->setText(u"bakery"_s);
            spelling->press(WXN8_EditText::SpellDialog::Change);
        } else {
            spelling->press(WXN8_EditText::SpellDialog::Ignore);
        }
        return spelling->result();
    });
    // Drops the prompts recorded so far, so the exact comparison below sees only those of the
    // spelling check.
    program.prompts.asked.clear();

    // The spell-check button of the description's tool bar, answered Yes: every chart of the plan is checked.
    text->DoAction(u"Spellcheck"_s);

    // Looks for the one word and not an exact list, as the check may also stop at names in the
    // sample's charts.
    EXPECT_TRUE(asked.contains(u"bakry"_s)) << asked.join(u',').toStdString();
    EXPECT_EQ(program.prompts.asked, (QStringList{u"Spellcheck"_s, u"Spellcheck"_s}))
        << "the question, then the end of the check";
    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    platform::xml::XmlDocument saved;
    ASSERT_TRUE(saved.load(plan));
    // Searches the whole plan file, so the corrected word must have gone from the editor through
    // the chart into the save.
    EXPECT_TRUE(saved.xml().contains(u"Our bakery opens early."_s)) << "the correction is saved";
    program.app->ClosePlan();
}
