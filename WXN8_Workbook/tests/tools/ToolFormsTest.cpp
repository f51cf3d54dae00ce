// The forecaster's and the cash pilot's dialogs: their buttons, keys, texts and how they look.
#include "../MasterTestSupport.h"

#include "WXN8_Workbook/tools/CashPilot.h"
#include "WXN8_Workbook/tools/Forecaster.h"
#include "WXN8_Workbook/tools/ToolHooks.h"
#include "WXN8_Workbook/tools/frmCashPilot.h"
#include "WXN8_Workbook/tools/frmForecaster.h"

#include "platform/com/VariantArray.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_Workbook::frmCashPilot;
using WXN8_Workbook::frmForecaster;
using WXN8_Workbook::ToolAnswer;
using WXN8_Workbook::ToolHooks;

namespace {

/** Where screenshots go: the build folder, never the repository. */
QString screenshot(const QString& name)
{
    // The folder is taken from the working directory of the process, so the place of the pictures
    // depends on where the tests are started. mkpath also succeeds when the folder already exists.
    const QString folder = QDir::current().filePath(u"screenshots"_s);
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

// Each way of pressing gets a fresh dialog, since three of the four close it. Button 0 is OK, 1 is
// Cancel and 2 is Help.
TEST(frmForecaster, ReportsOkAndCancelThenClosesAndEscapeIsCancel)
{
    struct Case
    {
        std::function<void(frmForecaster&)> press;
        QString tag;
        // The expected dialog result, or -1 for a press that must leave the dialog open.
        int result;
    };
    const Case cases[] = {
        {[](frmForecaster& d) { d.cmdButton(0)->click(); }, u"ok"_s, QDialog::Accepted},
        {[](frmForecaster& d) { d.cmdButton(1)->click(); }, u"cancel"_s, QDialog::Rejected},
        {[](frmForecaster& d) { QTest::keyClick(&d, Qt::Key_Escape); }, u"cancel"_s, QDialog::Rejected},
        {[](frmForecaster& d) { d.cmdButton(2)->click(); }, u"help_forecaster"_s, -1},
    };
    for (const Case& c : cases) {
        frmForecaster dialog;
        dialog.show();
        QStringList tags;
        // The flag is passed by reference, so the listener can object before the signal returns.
        // It always objects here, to show that OK and Cancel close this dialog all the same.
        QObject::connect(&dialog, &frmForecaster::ButtonClicked, [&](const QString& tag, bool& cancel) {
            tags << tag;
            cancel = true;
        });
        c.press(dialog);
        EXPECT_EQ(tags, QStringList{c.tag});
        EXPECT_EQ(dialog.isVisible(), c.result < 0) << c.tag.toStdString() << ": closes whatever Cancel says";
        if (c.result >= 0) {
            EXPECT_EQ(dialog.result(), c.result);
        }
    }
}

// A click made by code does not move the focus, so the box never gets the focus loss that would
// store its text. The dialog has to store the pending entry itself before it reports OK.
TEST(frmForecaster, AMonthStillBeingTypedIsStoredBeforeOkIsReported)
{
    frmForecaster dialog;
    com::VariantArray months({{1, 2}});
    months.at(1) = 10.0;
    months.at(2) = 20.0;
    dialog.Forecaster1()->setInitArray(QVariant::fromValue(months));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* box = nullptr;
    for (QLineEdit* edit : dialog.Forecaster1()->findChildren<QLineEdit*>(u"txtData"_s)) {
        // All month boxes share one name, and the Index property picks the second month.
        if (edit->property("Index").toInt() == 2)
            box = edit;
    }
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, u"75"_s);
    double seen = 0;
    // Reads the month inside the handler, because that is the moment an owner would fetch the
    // values. A look after the click would also pass if the month were stored too late.
    QObject::connect(
        &dialog, &frmForecaster::ButtonClicked, [&](const QString&, bool&) { seen = dialog.Forecaster1()->month(2); });
    dialog.cmdButton(0)->click(); // as its shortcut does: the focus stays in the box
    EXPECT_EQ(seen, 75);
}

TEST(frmForecaster, TakesItsTextsFromTheLibrarysResourcesAndLooksRight)
{
    frmForecaster dialog;
    EXPECT_EQ(dialog.LocaleID(), u"en-us"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Forecaster"_s);
    // The dialog has not been shown yet, so isVisible would be false for every button. isVisibleTo
    // tells whether this one is hidden in its own right.
    EXPECT_FALSE(dialog.cmdButton(2)->isVisibleTo(&dialog)) << "Help is not offered";
    EXPECT_TRUE(dialog.Forecaster1()->findChild<QPushButton*>(u"Command1"_s)->toolTip().contains(u"Grow"_s))
        << "the forecaster's own section of the library's resources";

    // These resources are deliberately incomplete. They give a title and the caption of button 1
    // only, and the OK button has to keep the text it had.
    platform::xml::XmlDocument resources;
    ASSERT_TRUE(resources.loadXML(u"<form type=\"frmForecaster\"><Caption>Prognose</Caption>"
                                  u"<control id=\"cmdButton\"><item id=\"1\"><caption>&amp;Abbrechen</caption></item>"
                                  u"</control></form>"_s));
    dialog.DeserializeResources(resources.documentElement());
    EXPECT_EQ(dialog.windowTitle(), u"Prognose"_s);
    EXPECT_EQ(dialog.cmdButton(1)->text(), u"&Abbrechen"_s);
    EXPECT_EQ(dialog.cmdButton(0)->text(), u"&OK"_s);

    // A bakery's loaves over a year, with the growth box and total filled in.
    frmForecaster shown;
    com::VariantArray months({{1, 12}});
    const double loaves[] = {900, 940, 980, 1020, 1060, 1100, 1140, 1180, 1220, 1260, 1300, 1340};
    // The array counts from 1 and the C array from 0, hence the shift by one.
    for (int i = 1; i <= 12; ++i)
        months.at(i) = loaves[i - 1];
    shown.Forecaster1()->setStartMonth(3);
    shown.Forecaster1()->setInitArray(QVariant::fromValue(months));
    shown.Forecaster1()->setGrowthPercent(4);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    const QRect forecaster = shown.Forecaster1()->geometry();
    EXPECT_LE(forecaster.bottom(), shown.cmdButton(0)->y()) << "the buttons lie under the month strip";
    EXPECT_LE(shown.cmdButton(0)->geometry().bottom(), shown.height());
    // save returns false when the picture cannot be written, so a folder that could not be created
    // fails the test here.
    EXPECT_TRUE(shown.grab().save(screenshot(u"forecaster-dialog.png"_s)));
}

/** The cash pilot's dialog over the seed workbook in new mode, with the answer its question gets. */
struct PilotDialog
{
    // The order matters: the pilot gets its workbook first, the question hook and the listener are
    // in place before the window appears, and the trial input comes last. Each test thus starts
    // with one changed input and with both lists still empty.
    PilotDialog()
    {
        dialog.CashPilot1()->Init3(&seed.master, 1);
        ToolHooks::current().message = [this](const WXN8_Workbook::ToolMessage& message) {
            // Title and prompt are joined with a bar, so one comparison can cover both.
            asked << message.title + u'|' + message.prompt;
            return answer;
        };
        QObject::connect(&dialog, &frmCashPilot::ButtonClicked, [this](const QString& tag, bool& cancel) {
            tags << tag;
            // Read when the signal arrives, so a test may still set hostCancels after the fixture
            // is built.
            cancel = hostCancels;
        });
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // A change tried out: collection days up to 45.
        dialog.CashPilot1()->input(0)->setText(u"45"_s);
    }
    // The hook captures this and outlives the fixture unless it is removed here.
    ~PilotDialog() { ToolHooks::reset(); }
    // Reads the workbook cell itself, not the input box, so it shows what was really written. The
    // tests use column 9, which holds 30 at first and 45 once the trial input has arrived.
    double collection(int col) { return seed.book().value(seed.sheet(u"Cash Pilot"_s), 7, col).number(); }

    // Declared before the dialog and therefore destroyed after it, because the pilot was given a
    // pointer into this workbook.
    mastertest::SampleMaster seed;
    frmCashPilot dialog;
    ToolAnswer answer = ToolAnswer::Yes;
    bool hostCancels = false;
    QStringList asked;
    QStringList tags;
};

struct OkCase
{
    const char* name;
    ToolAnswer answer;
    bool closes;
};

// Yes and No both close the dialog, and Cancel returns to it. The tried input stays in the
// workbook in all three cases, so the rows differ only in whether the window remains.
const OkCase kOks[] = {
    {"Yes", ToolAnswer::Yes, true},
    {"No", ToolAnswer::No, true},
    {"CancelKeepsItOpen", ToolAnswer::Cancel, false},
};

class frmCashPilotOk : public testing::TestWithParam<OkCase>
{
};

TEST_P(frmCashPilotOk, AsksToApplyTheBalancesAndKeepsTheNewInputs)
{
    PilotDialog f;
    f.answer = GetParam().answer;
    f.dialog.cmdButton(0)->click();
    EXPECT_EQ(f.tags, QStringList{u"ok"_s}) << "the owner hears of OK first";
    ASSERT_EQ(f.asked.size(), 1);
    // Only the beginning is compared, which ties the test to the title and the first words of the
    // prompt and leaves the rest of the text free.
    EXPECT_TRUE(f.asked.first().startsWith(u"Apply Cash Pilot Balances?|Select 'Yes'"_s));
    EXPECT_EQ(f.dialog.isVisible(), !GetParam().closes);
    EXPECT_EQ(f.collection(9), 45) << "new mode applies nothing and keeps what was tried";
}

INSTANTIATE_TEST_SUITE_P(Cases, frmCashPilotOk, testing::ValuesIn(kOks), testsupport::CaseName{});

// One way of leaving without OK, whether the owner objects, and the collection days expected in
// the workbook afterwards.
struct CancelCase
{
    const char* name;
    std::function<void(frmCashPilot&)> close;
    bool hostCancels;
    double collection;
};

// The first three rows must behave alike and bring back 30. In the last one the owner sets the
// cancel flag, which stops the restore but not the closing, so 45 stays.
const CancelCase kCancels[] = {
    {"CancelButton", [](frmCashPilot& d) { d.cmdButton(1)->click(); }, false, 30},
    {"EscapeKey", [](frmCashPilot& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false, 30},
    {"CloseBox", [](frmCashPilot& d) { d.close(); }, false, 30},
    {"OwnerCancelsTheRestore", [](frmCashPilot& d) { d.cmdButton(1)->click(); }, true, 45},
};

class frmCashPilotCancel : public testing::TestWithParam<CancelCase>
{
};

TEST_P(frmCashPilotCancel, TakesTheTriedInputsBackAndCloses)
{
    PilotDialog f;
    f.hostCancels = GetParam().hostCancels;
    // Makes sure the trial input reached the workbook. Without it, the rows that expect 30 would
    // pass even if there had been nothing to take back.
    ASSERT_EQ(f.collection(9), 45);
    GetParam().close(f.dialog);
    EXPECT_FALSE(f.dialog.isVisible());
    // Exactly one report is expected for each way of closing, so a button that reports and then
    // closes the window must not report twice.
    EXPECT_EQ(f.tags, QStringList{u"cancel"_s});
    EXPECT_EQ(f.collection(9), GetParam().collection);
    EXPECT_TRUE(f.asked.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, frmCashPilotCancel, testing::ValuesIn(kCancels), testsupport::CaseName{});

TEST(frmCashPilot, HelpIsOnlyReportedAndTheLayoutFollowsTheWindow)
{
    PilotDialog f;
    f.dialog.cmdButton(2)->click();
    EXPECT_EQ(f.tags, QStringList{u"help_cashpilot"_s});
    EXPECT_TRUE(f.dialog.isVisible());
    EXPECT_EQ(f.dialog.windowTitle(), u"Cash Pilot"_s);
    EXPECT_FALSE(f.dialog.windowIcon().isNull()) << "the icon beside the library";
    EXPECT_EQ(f.dialog.CashPilot1()->findChild<QLineEdit*>(u"txtInput"_s)->toolTip().isEmpty(), false)
        << "the pilot's own section of the library's resources";

    f.dialog.resize(760, 560);
    // Lets pending resize and layout events run before the positions are read.
    QApplication::processEvents();
    const QRect pilot = f.dialog.CashPilot1()->geometry();
    // The pilot takes the window's width less 4 pixels, 756 here.
    EXPECT_EQ(pilot.width(), 760 - 4);
    EXPECT_LT(pilot.bottom(), f.dialog.buttonStrip()->y());
    // The middle of 760 is 380. One pixel of tolerance covers the rounding when a strip cannot be
    // centred exactly.
    EXPECT_NEAR(f.dialog.buttonStrip()->geometry().center().x(), 380, 1) << "the buttons stay centred";
    EXPECT_GT(f.dialog.CashPilot1()->grid()->height(), 100);
    f.dialog.CashPilot1()->input(1)->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f.dialog.grab().save(screenshot(u"cash-pilot-dialog.png"_s)));

    const QRect before = f.dialog.CashPilot1()->geometry();
    // Qt does not let resize go below a widget's minimum size, so the minimum is lifted first.
    // Otherwise the window would never become too low for its contents.
    f.dialog.setMinimumSize(0, 0);
    f.dialog.resize(400, 30);
    QApplication::processEvents();
    // The width changed too, from 760 to 400, so an unchanged rectangle shows that the whole
    // layout step is skipped, not just its vertical part.
    EXPECT_EQ(f.dialog.CashPilot1()->geometry(), before) << "too low a window moves nothing";
}

} // namespace
