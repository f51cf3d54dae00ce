/*
 * Drives the menu bar's progress display from start to finish and checks its numbers, its signals
 * and its Cancel button. A percentage is mapped onto the bar, through the current subtask if there
 * is one, and the widget may show it later than progressValue reports it. Cancel appears after a
 * delay, and pressing it sets a flag that the running task can read and that the next Start
 * clears. The tests that wait for the button or the widget therefore have to let the event loop
 * run.
 */
#include "MenuDoubles.h"

#include "WXN8_App/Helper/Xfer.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Interruption.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

using namespace menutest;

namespace {

/** One call on the progress display: "start", "finish", "percent N", "subtask N", "endsubtask". */
struct Step
{
    const char* call;
    double value; // the value shown afterwards
};

struct ProgressCase
{
    const char* name;
    std::vector<Step> steps;
};

// Failures name the case.
using testsupport::PrintTo;

// Words other than these five do nothing, so a misspelt step leaves the old value in place.
// "percent" and "subtask" need a number after one space, as words[1] is read without a check.
void run(WXN8_App::MenuBar::MenuBar& bar, const QString& call)
{
    const QStringList words = call.split(u' ');
    if (words[0] == u"start"_s)
        bar.Start();
    else if (words[0] == u"finish"_s)
        bar.Finish();
    else if (words[0] == u"percent"_s)
        bar.setPercentFinished(qint16(words[1].toInt()));
    else if (words[0] == u"subtask"_s)
        bar.StartSubTask(qint16(words[1].toInt()));
    else if (words[0] == u"endsubtask"_s)
        bar.EndSubTask();
}

} // namespace

class ProgressArithmetic : public ::testing::TestWithParam<ProgressCase>
{
};

// The steps of a case share one bar, so each value depends on the calls before it. Within a
// subtask the value is the base plus the percentage of the subtask's share: from 20 with a share
// of 50, "percent 50" gives 20 + 25 = 45.
TEST_P(ProgressArithmetic, MapsPercentagesOntoTheBar)
{
    WXN8_App::MenuBar::MenuBar bar;
    for (const Step& step : GetParam().steps) {
        run(bar, QString::fromLatin1(step.call));
        EXPECT_DOUBLE_EQ(bar.progressValue(), step.value) << step.call;
    }
}

// A new subtask takes the current value, rounded to a whole number, as its base, which "percent 0"
// makes visible. From 20 with a share of 50, 51 percent gives 45.5 and the next base is 46; 49
// percent gives 44.5 and the base is 44, as halves go to the even number. After "finish" the
// subtask is gone, so "percent 10" means 10 and not 60 + 2.
const ProgressCase kProgressCases[] = {
    {"percent_alone", {{"percent 40", 40}}},
    {"sub_task_of_half_from_twenty",
     {{"percent 20", 20},
      {"subtask 50", 20},
      {"percent 50", 45},
      {"percent 100", 70},
      {"endsubtask", 70},
      {"percent 80", 80}}},
    {"fractional_value_rounds_the_base",
     {{"percent 20", 20}, {"subtask 50", 20}, {"percent 51", 45.5}, {"subtask 10", 45.5}, {"percent 0", 46}}},
    {"half_rounds_to_even",
     {{"percent 20", 20}, {"subtask 50", 20}, {"percent 49", 44.5}, {"subtask 10", 44.5}, {"percent 0", 44}}},
    {"out_of_range_values_pass_unchanged", {{"percent 150", 150}, {"percent -1", -1}}},
    {"start_again_begins_at_zero", {{"percent 60", 60}, {"start", 0}}},
    {"finish_fills_the_bar", {{"percent 60", 60}, {"subtask 20", 60}, {"finish", 100}, {"percent 10", 10}}},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(MenuBar, ProgressArithmetic, ::testing::ValuesIn(kProgressCases), testsupport::CaseName{});

TEST(Progress, AFirstPercentageStartsTheProgressOnce)
{
    WXN8_App::MenuBar::MenuBar bar;
    QSignalSpy started(&bar, &WXN8_App::IMenuBar::ProgressStarted);
    EXPECT_FALSE(bar.InProgress());
    // No Start comes before this: the first percentage has to begin the progress itself, and the
    // second must not signal a start again.
    bar.setPercentFinished(40);
    bar.setPercentFinished(50);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(bar.InProgress());
    EXPECT_EQ(bar.menuStrip().item(u"Progress"_s).visibility(), 1);
}

TEST(Progress, FinishEndsBeforeFillingAndHidesTheItem)
{
    WXN8_App::MenuBar::MenuBar bar;
    bar.setPercentFinished(30);
    bar.StartSubTask(50);
    // A value the bar does not take here, so the check below also fails if the signal is never
    // sent.
    double valueWhenEnded = -5;
    // Reads the value while the signal is being sent. Listeners have to find the last real value,
    // 30, before Finish fills the bar.
    QObject::connect(&bar, &WXN8_App::IMenuBar::ProgressEnded, [&] { valueWhenEnded = bar.progressValue(); });
    bar.Finish();
    EXPECT_DOUBLE_EQ(valueWhenEnded, 30);
    EXPECT_FALSE(bar.InProgress());
    EXPECT_FALSE(bar.InSubTask());
    EXPECT_EQ(bar.menuStrip().item(u"Progress"_s).visibility(), 0);

    QSignalSpy ended(&bar, &WXN8_App::IMenuBar::ProgressEnded);
    // Finishing with no progress running still signals the end once. The spy is created after the
    // first Finish and so counts this one alone.
    bar.Finish();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(bar.InProgress());
}

TEST(Progress, QuickStepsKeepEveryValueAndTheBarCatchesUpWithTheLast)
{
    WXN8_App::MenuBar::MenuBar bar;
    auto* shown = bar.findChild<QProgressBar*>();
    ASSERT_NE(shown, nullptr);
    for (qint16 percent = 1; percent <= 60; ++percent) {
        bar.setPercentFinished(percent);
        EXPECT_DOUBLE_EQ(bar.progressValue(), percent);
    }
    QDeadlineTimer deadline(30000);
    // The widget catches up through events, so the loop runs them until it shows 60 or 30 seconds
    // have passed. Finish, in contrast, has to fill the widget at once, with no events in between.
    while (shown->value() != 60 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(shown->value(), 60);
    bar.Finish();
    EXPECT_EQ(shown->value(), 100);
}

/** Records each time a window named "ProgressCancel" shows. */
class CancelShows : public QObject
{
public:
    // A filter on the application object sees events for other objects too, so the Cancel window
    // need not exist yet.
    CancelShows() { qApp->installEventFilter(this); }
    ~CancelShows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"ProgressCancel"_s)
            ++count;
        // Returning false lets the event go on to its receiver.
        return false;
    }
    int count = 0;
};

TEST(Progress, AProgressThatEndsAtOnceShowsNothing)
{
    WXN8_App::MenuBar::MenuBar bar;
    bar.show();
    CancelShows shows;
    QSignalSpy shown(&bar, &WXN8_App::IMenuBar::ProgressShown);
    bar.Start();
    bar.setPercentFinished(40);
    bar.setPercentFinished(90);
    bar.Finish();
    // Gives a window whose showing was merely queued the chance to appear before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(shows.count, 0) << "no Cancel window comes and goes";
    EXPECT_EQ(shown.count(), 0);
}

TEST(Progress, CancelIsOfferedOnceTheProgressHasRunAMomentAndHonouredUntilTheNextStart)
{
    WXN8_App::MenuBar::MenuBar bar;
    QSignalSpy shown(&bar, &WXN8_App::IMenuBar::ProgressShown);
    bar.Start();
    auto* cancel = qobject_cast<QPushButton*>(bar.cancelButton());
    ASSERT_NE(cancel, nullptr);
    // The button exists right after Start but becomes visible later. The 30 seconds are an upper
    // limit, not the expected delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cancel->isVisible(); }, 30000));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_FALSE(bar.Canceled());
    cancel->click();
    EXPECT_TRUE(bar.Canceled());
    EXPECT_TRUE(com::CBool(com::Dispatch::get(&bar, u"Canceled"_s)));
    bar.Finish();
    EXPECT_FALSE(cancel->isVisible());
    bar.Start();
    EXPECT_FALSE(bar.Canceled());
    bar.Finish();
}

TEST(Progress, CancelCanBePressedWhileAModalDialogRunsTheTaskAndStopsALongRead)
{
    WXN8_App::MenuBar::MenuBar bar;
    bar.show();
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    bar.Start();
    auto* cancel = qobject_cast<QPushButton*>(bar.cancelButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancel->isVisible(); }, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cancel->window()));
    // Sends real mouse events, since click() would press the button without testing whether the
    // modal dialog blocks them. The button's window has to be exposed first.
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(bar.Canceled()) << "the dialog does not block the press";
    EXPECT_TRUE(com::Interruption::requested());
    bar.Finish();
    EXPECT_FALSE(cancel->isVisible());

    // The next task starts with no stop asked for, and its Cancel outlives the dialog.
    dialog.hide();
    bar.Start();
    EXPECT_FALSE(com::Interruption::requested());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.cancelButton()->isVisible(); }, 30000));
    bar.Finish();
}

TEST(Progress, MembersAreReachableByName)
{
    WXN8_App::MenuBar::MenuBar bar;
    com::Dispatch::call(&bar, u"Start"_s);
    com::Dispatch::set(&bar, u"PercentFinished"_s, 25);
    com::Dispatch::set(&bar, u"Status"_s, u"Saving the plan"_s);
    EXPECT_TRUE(com::CBool(com::Dispatch::get(&bar, u"InProgress"_s)));
    EXPECT_DOUBLE_EQ(bar.progressValue(), 25);
    // Setting Status by name is accepted, but reading it is expected to give an empty text.
    EXPECT_EQ(com::CStr(com::Dispatch::get(&bar, u"Status"_s)), QString());
    com::Dispatch::call(&bar, u"Finish"_s);
    EXPECT_FALSE(com::CBool(com::Dispatch::get(&bar, u"InProgress"_s)));
    // The cast yields the address of the bar's IProgress base, which is what GetProgress has to
    // return.
    EXPECT_EQ(bar.GetProgress(), static_cast<WXN8_App::Actions::IProgress*>(&bar));
}

TEST(Progress, CancelStopsARequestThatWaitsForItsAnswer)
{
    // A server that takes the connection and never answers.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    WXN8_App::MenuBar::MenuBar bar;
    WXN8_App::Xfer xfer;
    xfer.setProgress(&bar);
    // Far longer than the test should take, so that the cancel and not the timeout ends the
    // request.
    xfer.setTimeoutMs(120000);
    QTimer press;
    // Runs inside Go2, which has to process events while it waits. Both conditions are needed to
    // press at the right moment, with the progress started and the connection made. The timer
    // stops first, so there is a single press.
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (bar.InProgress() && server.hasPendingConnections()) {
            press.stop();
            qobject_cast<QPushButton*>(bar.cancelButton())->click();
        }
    });
    press.start(20);
    const QVariant answer = xfer.Go2(u"http://127.0.0.1:"_s + QString::number(server.serverPort()) + u"/plan.xml"_s);
    EXPECT_FALSE(answer.isValid());
    EXPECT_TRUE(bar.Canceled());
    // Nothing here calls Finish, so Go2 has to end the progress itself, while the canceled flag
    // stays readable.
    EXPECT_FALSE(bar.InProgress());
}
