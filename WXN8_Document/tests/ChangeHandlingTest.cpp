/*
 * Tests how a document handles changes: the question before a hand-written title is overwritten,
 * the dialog that puts it, and the passing on of actions, progress and dialog texts. The overwrite
 * cases replace the askSeries hook, so no dialog opens, while the dialog cases drive a real
 * frmAskSeries with timers and simulated input. The later cases open a copy of the default
 * template's plan where they need a real outline or workbook.
 */
#include "DocumentTestSupport.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/frmAskSeries.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Template/Template.h"
#include "platform/xml/XmlDocument.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/OpenWatch.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace documenttest;
using namespace WXN8_Document;

namespace {

// One answer with what must follow from it for two hand-written titles in a row. The kept fields
// are the expected cancel flag: true means the update is stopped and the old title stays.
struct AskCase
{
    const char* name;
    EnumOverwrite answer;
    bool firstKept;
    // False for the two "to All" answers, which must settle the second title without asking.
    bool secondAsks;
    bool secondKept;
};

class OverwriteQuestion : public testing::TestWithParam<AskCase>
{
};

// Traced for NoToAll: the first title asks once and is cancelled, the second is cancelled with the
// count still at 1, the third is not hand-written and passes, and after a new
// BeforePlanSettingChange the fourth asks again, making 2.
TEST_P(OverwriteQuestion, AnswersHoldForOneTitleOrForAllUntilTheNextSettingChange)
{
    const AskCase& c = GetParam();
    int asked = 0;
    QString question;
    // The hook is shared state and captures this test's locals by reference, so it has to be reset
    // before they go out of scope.
    DocumentHooks::current().askSeries = [&](const QString& text, const QString&) {
        ++asked;
        question = text;
        return c.answer;
    };
    Document document;
    document.BeforePlanSettingChange();
    bool cancel = false;
    document.BeforePropertyUpdate(QStringLiteral("title"), QStringLiteral("1"), true, QStringLiteral("My Sales"),
                                  QStringLiteral("Sales Forecast"), cancel);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(question.contains(QStringLiteral("My Sales")) && question.contains(QStringLiteral("Sales Forecast")));
    EXPECT_EQ(cancel, c.firstKept);
    // cancel is passed by reference and would carry the previous result into the next call, so it
    // is cleared each time.
    cancel = false;
    document.BeforePropertyUpdate(QStringLiteral("title"), QStringLiteral("2"), true, QStringLiteral("A"),
                                  QStringLiteral("B"), cancel);
    EXPECT_EQ(asked, c.secondAsks ? 2 : 1);
    EXPECT_EQ(cancel, c.secondKept);
    cancel = false;
    document.BeforePropertyUpdate(QStringLiteral("title"), QStringLiteral("3"), false, QStringLiteral("A"),
                                  QStringLiteral("B"), cancel);
    EXPECT_FALSE(cancel) << "a title that is not hand-written is updated without a question";
    document.BeforePlanSettingChange();
    // The count so far depends on the case, 1 or 2, so the check is relative to it.
    const int before = asked;
    document.BeforePropertyUpdate(QStringLiteral("title"), QStringLiteral("4"), true, QStringLiteral("A"),
                                  QStringLiteral("B"), cancel);
    EXPECT_EQ(asked, before + 1) << "a new setting change asks again";
    DocumentHooks::reset();
}

using testsupport::PrintTo;
// The Closed case feeds Overwrite_Unknown straight from the hook and expects the same as No: the
// title stays, and the next one asks again.
INSTANTIATE_TEST_SUITE_P(Document,
                         OverwriteQuestion,
                         testing::Values(AskCase{"Yes", Overwrite_Yes, false, true, false},
                                         AskCase{"No", Overwrite_No, true, true, true},
                                         AskCase{"YesToAll", Overwrite_YesToAll, false, false, false},
                                         AskCase{"NoToAll", Overwrite_NoToAll, true, false, true},
                                         AskCase{"Closed", Overwrite_Unknown, true, true, true}),
                         testsupport::CaseName{});

// Wraps the enum value in a type of its own, so that it can have its own PrintTo and be named
// through its member.
struct ButtonCase
{
    EnumOverwrite button;
};

void PrintTo(const ButtonCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.button);
}

class AskSeriesForm : public testing::TestWithParam<ButtonCase>
{
};

TEST_P(AskSeriesForm, EachButtonGivesItsAnswer)
{
    frmAskSeries form;
    const EnumOverwrite button = GetParam().button;
    // ask() blocks in its modal loop, so the click is queued beforehand; the zero timer fires once
    // that loop runs.
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(form.button(button), Qt::LeftButton); });
    EXPECT_EQ(form.ask(QStringLiteral("Replace?"), QStringLiteral("Plan Writer")), button);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Plan Writer"));
}

INSTANTIATE_TEST_SUITE_P(Document,
                         AskSeriesForm,
                         testing::Values(ButtonCase{Overwrite_Yes},
                                         ButtonCase{Overwrite_No},
                                         ButtonCase{Overwrite_YesToAll},
                                         ButtonCase{Overwrite_NoToAll}),
                         testsupport::NameFrom<&ButtonCase::button>{});

// Both ways of leaving run on the same form, so the second call also shows that a dialog can be
// asked again after being closed.
TEST(AskSeriesForm, TheCloseBoxAndEscapeMeanNo)
{
    frmAskSeries form;
    QTimer::singleShot(0, &form, [&] { form.close(); });
    EXPECT_EQ(form.ask(QStringLiteral("Replace?"), QString()), Overwrite_No);
    QTimer::singleShot(0, &form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(form.ask(QStringLiteral("Replace?"), QString()), Overwrite_No);
}

// Uses prepare() and show() instead of ask(), so the test is not held in a modal loop and can
// inspect the laid-out form.
TEST(AskSeriesForm, ShowsTheQuestionWithItsFourButtons)
{
    frmAskSeries form;
    form.prepare(QStringLiteral("The title \"My Sales\" was written by hand. Replace it with \"Sales Forecast\"?"),
                 QStringLiteral("WXN8 Plan Writer"));
    form.show();
    // Lets the pending show and layout events run, so that the button positions compared below are
    // real.
    QApplication::processEvents();
    for (EnumOverwrite b : {Overwrite_YesToAll, Overwrite_Yes, Overwrite_NoToAll, Overwrite_No})
        ASSERT_NE(form.button(b), nullptr);
    // Compares the order within each pair, Yes to All before Yes and No to All before No.
    EXPECT_LT(form.button(Overwrite_YesToAll)->x(), form.button(Overwrite_Yes)->x());
    EXPECT_LT(form.button(Overwrite_NoToAll)->x(), form.button(Overwrite_No)->x());
    form.grab().save(testsupport::built(QStringLiteral("WXN8_Document/frmAskSeries.png")));
}

// A received plan's title written as markup for a picture beside it: the question names it as written.
TEST(AskSeriesForm, ShowsTitlesFromThePlanAsWrittenAndLoadsNothingTheyName)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("private.png"));
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(picture));
    // Starts watching after the picture has been written, so the test's own saving is not taken
    // for a load.
    testsupport::OpenWatch watch(picture);
    ASSERT_TRUE(watch.isWatching());
    // The path of a picture that really exists goes into the title, so a label reading it as
    // markup would have something to open.
    const QString question =
        QStringLiteral("The title \"Sales <img src=\"%1\">\" was written by hand. Replace it?").arg(picture);

    frmAskSeries form;
    form.prepare(question, QStringLiteral("WXN8 Plan Writer"));
    form.show();
    // Grabbing renders the form, so the label has really been painted by the time the watch is
    // asked.
    EXPECT_FALSE(form.grab().isNull());
    const auto* message = form.findChild<QLabel*>(QStringLiteral("lblMessage"));
    ASSERT_NE(message, nullptr);
    // The text must come back character for character, with the tag still in it.
    EXPECT_EQ(message->text(), question);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_FALSE(watch.opened()) << "the question loaded the picture a title names";
}

TEST(DocumentChanges, WorkbookUpdatesGoIntoTheirRange)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    Document document;
    // A document without a workbook ignores the update; the wrapper test covers the range write itself.
    bool cancel = false;
    // An update of a workbook range that is not hand-written must leave cancel false, even with no
    // workbook to write to.
    document.BeforePropertyUpdate(QStringLiteral("workbook"), QStringLiteral("IS_CompanyName"), false, QVariant(),
                                  QStringLiteral("Quay"), cancel);
    EXPECT_FALSE(cancel);
    // The lambda fills answer by reference, and the direct connection runs it within DoAction,
    // which can therefore return the text.
    QObject::connect(&document, &Document::DoActionEvent, [](const QString& id, const QVariant&, QVariant& answer) {
        answer = QString(id + QStringLiteral(" done"));
    });
    EXPECT_EQ(document.DoAction(QStringLiteral("showhelp"), QVariant()).toString(), QStringLiteral("showhelp done"));
}

// Checks that progress still arrives after the plan has switched to another outline, when a
// connection to the first one would no longer do.
TEST(DocumentChanges, TheOutlinesProgressReachesTheHolderFromWhicheverOutlineIsCurrent)
{
    QTemporaryDir dir;
    const QString path = copyInto(dir, kTemplateFolder + QStringLiteral("/default.xml"), QStringLiteral("plan.sbp"));
    Document document;
    document.setTemplate(sampleEdition());
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    QSignalSpy updated(&document, &Document::ProgressUpdated);
    QSignalSpy ended(&document, &Document::EndProgress);
    // The value 40 must come out as one ProgressUpdated, and -1 as EndProgress instead of a second
    // update.
    document.Plandata()->Outline()->ProgressBarChange(40, 0, QStringLiteral("outline"));
    document.Plandata()->Outline()->ProgressBarChange(-1, 0, QStringLiteral("outline"));
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.first().first().value<qint16>(), 40);
    EXPECT_EQ(ended.count(), 1);

    // Changing the OutlineType setting makes another outline current, so it is fetched again below
    // and its ID checked before it reports.
    document.Plandata()->Data()->PlanSettings()->Add(QStringLiteral("OutlineType"), QStringLiteral("brief"));
    const auto brief = document.Plandata()->Outline();
    ASSERT_EQ(brief->ID(), QStringLiteral("brief"));
    brief->ProgressBarChange(70, 0, QStringLiteral("outline"));
    // Reads the last signal rather than the count, so progress reported during the switch does not
    // matter.
    EXPECT_EQ(updated.last().first().value<qint16>(), 70);
    document.ClosePlan();
}

// Covers both sides: an opened plan supplies the captions of the table and chart dialogs, and a
// bare wrapper takes over just what its resource data contains.
TEST(DocumentChanges, TheWorkbookGetsTheTextsOfItsPropertyDialogs)
{
    QTemporaryDir dir;
    const QString path = copyInto(dir, kTemplateFolder + QStringLiteral("/default.xml"), QStringLiteral("plan.sbp"));
    Document document;
    document.setTemplate(sampleEdition());
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    EXPECT_EQ(document.Workbook()->tableDialogResources().selectSingleNode(QStringLiteral("caption")).text(),
              QStringLiteral("Table Properties and Notes"));
    EXPECT_EQ(document.Workbook()->chartDialogResources().selectSingleNode(QStringLiteral("caption")).text(),
              QStringLiteral("Chart Properties and Notes"));
    document.ClosePlan();

    // Data with the table dialog's texts alone leaves the chart dialog without any.
    platform::xml::XmlDocument data;
    // The data holds one item, of type frmPropsTableItem, so the table dialog's node must be found
    // and the chart dialog's must stay null.
    ASSERT_TRUE(data.loadXML(QStringLiteral("<resource><item type=\"frmPropsTableItem\"><caption>T</caption></item>"
                                            "</resource>")));
    WorkbookWrapper wrapper;
    wrapper.DeserializeResources(data.documentElement());
    EXPECT_FALSE(wrapper.tableDialogResources().isNull());
    EXPECT_TRUE(wrapper.chartDialogResources().isNull());
}

} // namespace
