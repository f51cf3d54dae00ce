// Plan Setup in the running program, its pages left as the user leaves them.
#include "PlanSetupInProgram.h"
#include "ProgramInProcess.h"
#include "../../Shell/tests/SavedWorkbook.h"
#include "../../Shell/tests/WordProcessorPlanSample.h"

#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_WizardFramework/NavBar.h"
#include "Wxn8_SettingRZK/pages/ColumnPage.h"
#include "Wxn8_SettingRZK/pages/InfoPages.h"
#include "Wxn8_SettingRZK/pages/ListPages.h"
#include "Wxn8_SettingRZK/pages/OptionPage.h"
#include "Wxn8_SettingRZK/wizard/StepSequence.h"
#include "Wxn8_TableWizard2/commonEditColumn.h"
#include "Wxn8_TableWizard2/commonList.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "platform/com/Variant.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebBrowser.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "testsupport/CaseNames.h"
#include "testsupport/EventLoop.h"
#include "testsupport/LoggedLines.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace plansetupinprogramtest {
namespace {

const bool kPlanSetupEnginePrepared = (platform::html::prepareWebEngine(), true);

QString setting(programtest::ProgramInProcess& program, const QString& id)
{
    const auto item = program.app->Document()->Plandata()->Data()->PlanSettings()->Item(id);
    return item ? item->Value().toString() : QString();
}

class PlanSetupInProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kPlanSetupEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.copySamplePlan(u"plan.sbp"_s);
        ASSERT_FALSE(plan.isEmpty());
        Wxn8_SettingRZK::SetupHooks::setQuestion(
            [](QWidget*, const QString&, const QString&, Wxn8_SettingRZK::SetupHooks::Buttons buttons) {
                return buttons == Wxn8_SettingRZK::SetupHooks::Buttons::OkCancel
                           ? Wxn8_SettingRZK::SetupHooks::Answer::Ok
                           : Wxn8_SettingRZK::SetupHooks::Answer::Yes;
            });
    }
    void TearDown() override { Wxn8_SettingRZK::SetupHooks::setQuestion({}); }

    /** Clicks the section bar's row that opens on that step. */
    static void clickSection(Wxn8_SettingRZK::frmWizard& form, const QString& id)
    {
        auto* wizard = form.body()->wizard();
        const auto steps = wizard->Steps();
        for (qsizetype i = 1; i <= steps->count(); ++i) {
            if (steps->at(i - 1)->ID() != id)
                continue;
            QLabel* row = wizard->navBar()->row(int(i));
            ASSERT_TRUE(row && row->isVisible() && row->isEnabled()) << id.toStdString();
            QTest::mouseClick(row, Qt::LeftButton);
            return;
        }
        FAIL() << id.toStdString();
    }

    shelltest::ShellMachine machine;
    QString plan;
};

// An answer clicked on a page stays when the user goes on through the section bar instead of Next.
TEST_F(PlanSetupInProgram, AnAnswerChangedOnAPageStaysWhenTheSectionBarLeavesIt)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    const QString before = setting(program, u"ProductsServices"_s);
    programtest::runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.body()->Navigate(u"stepSetServices1"_s);
        auto* page = qobject_cast<Wxn8_SettingRZK::OptionPage*>(form.body()->page(u"stepSetServices1"_s));
        ASSERT_NE(page, nullptr);
        const int other = page->body()->pOptionIndex() == 2 ? 1 : 2;
        QTest::mouseClick(page->body()->option(other), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(page->body()->pOptionIndex(), other);
        clickSection(form, u"stepSetStartdate1"_s);
        testsupport::saveScreenshot(form, u"plan-setup-left-by-section-bar"_s);
        EXPECT_EQ(form.body()->wizard()->CurrentStep()->ID(), u"stepSetStartdate1"_s);
        EXPECT_NE(setting(program, u"ProductsServices"_s), before) << "written on leaving the page";
        form.close();
    });
    EXPECT_NE(setting(program, u"ProductsServices"_s), before);
    EXPECT_EQ(setting(program, u"ProductsServices_IsModified"_s), u"true"_s);
}

/** Where the scroll bar's thumb reads as standing: the mean grey of its upper and lower half, between the arrows; the
 *  thumb is drawn darker than the groove it moves in. */
std::pair<int, int> barHalves(QScrollBar& bar)
{
    const QImage shown = bar.grab().toImage();
    const int arrow = bar.width();
    const int middle = shown.height() / 2;
    const auto mean = [&](int from, int to) {
        qint64 sum = 0;
        qint64 count = 0;
        for (int y = from; y < to; ++y) {
            for (int x = 3; x < shown.width() - 3; ++x) {
                sum += qGray(shown.pixel(x, y));
                ++count;
            }
        }
        return count ? int(sum / count) : 0;
    };
    return {mean(arrow, middle), mean(middle, shown.height() - arrow)};
}

// The Your Answers list opens at its top, and its scroll bar shows it so: the thumb reads as standing at the top of
// the bar, and at the bottom once the list is scrolled to its end.
TEST_F(PlanSetupInProgram, TheYourAnswersScrollBarShowsWhereTheListStands)
{
    const QString bakery = machine.copySample(u"HarbourStreetBakery"_s);
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(bakery));
    programtest::runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.body()->Navigate(u"stepSummaryIntro"_s);
        QWidget* page = form.body()->page(u"stepSummaryIntro"_s);
        auto* bar = page->findChild<QScrollBar*>(u"VScroll1"_s);
        auto* list = page->findChild<QWidget*>(u"Picture2"_s);
        ASSERT_TRUE(bar && list);
        ASSERT_TRUE(bar->isVisible()) << "the answers are more than the list shows";
        EXPECT_EQ(list->y(), 0) << "the list shows its top";
        const auto [top, bottom] = barHalves(*bar);
        EXPECT_LT(top, bottom - 20) << "the thumb stands at the top";
        testsupport::saveScreenshot(form, u"plan-setup-your-answers"_s);

        bar->setValue(bar->maximum());
        EXPECT_EQ(list->y(), -bar->maximum()) << "the list shows its end";
        const auto [topAtEnd, bottomAtEnd] = barHalves(*bar);
        EXPECT_LT(bottomAtEnd, topAtEnd - 20) << "the thumb stands at the bottom";
        form.close();
    });
}

// The window comes up with its welcome page's text in, never blank while the page loads.
TEST_F(PlanSetupInProgram, ItsWindowComesUpWithTheWelcomePageIn)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    QStringList shown;
    Wxn8_SettingRZK::SetupHooks::setModalRunner([&](QDialog& dialog) {
        for (auto* viewer : dialog.findChildren<WXN8_HTMLViewer::HTMLViewerBasic*>()) {
            if (!viewer->isVisibleTo(&dialog))
                continue;
            // Read as it stands when the window would show, before anything waits for the page.
            if (!viewer->isPageReady()) {
                shown << u"(loading)"_s;
                continue;
            }
            const auto body = viewer->browser()->document()->object(u"body"_s);
            shown << (body ? com::CStr(body->get(u"innerText"_s)) : QString());
        }
        dialog.close();
    });
    const auto wizard = com::ClassRegistry::create(u"Wxn8_SettingRZK.Wizard"_s);
    QVariantList args{QVariant::fromValue<QObject*>(program.app->Document().get())};
    com::Dispatch::call(wizard.get(), u"Init"_s, args);
    Wxn8_SettingRZK::SetupHooks::setModalRunner({});
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().contains(u"Welcome to Plan Setup"_s)) << shown.first().toStdString();
}

// Plan Setup on a plan of an earlier model, which keeps no answer to many questions and none to the fiscal year or
// the address lines: the Welcome page names the questions it leaves out, the section bar lists every part the
// Welcome page promises, and Next takes the user through each page offered to the end, none blank, without a box.
TEST_F(PlanSetupInProgram, OnAPlanOfAnEarlierModelItShowsEveryPartAndNamesWhatItLeavesOut)
{
    const QString old = machine.path("work") + u"/HarbourStreetBakery.sbp"_s;
    for (const QString& file : QStringList{old, old.chopped(4) + u".xlsx"_s})
        ASSERT_TRUE(shelltest::ShellMachine::copyWritable(
            testsupport::fixture(u"earlier-model/"_s + QFileInfo(file).fileName()), file));
    const testsupport::LoggedLines errors("wxn8.app.error");
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(old));
    // A box the program would show is noted and closed, as a user would.
    QStringList boxes;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->reject();
        }
    });
    user.start(20);

    QString welcome;
    QStringList sections;
    QStringList visited;
    QStringList blank;
    programtest::runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto* intro = qobject_cast<Wxn8_SettingRZK::IntroPage*>(form.body()->page(u"stepIntro"_s));
        ASSERT_NE(intro, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto body = intro->viewer()->view()->document()->object(u"body"_s);
                welcome = body ? com::CStr(body->get(u"innerText"_s)).simplified() : QString();
                return welcome.contains(u"Plan Setup takes"_s);
            },
            30000));
        auto* wizard = form.body()->wizard();
        for (int row = 1; QLabel* label = wizard->navBar()->row(row); ++row) {
            if (label->isVisibleTo(wizard->navBar()))
                sections << label->text();
        }
        testsupport::saveScreenshot(form, u"plan-setup-earlier-model"_s);
        auto* next = wizard->findChild<QPushButton*>(u"cmdNext"_s);
        for (int guard = 0; guard < 60 && !form.IsFinished; ++guard) {
            const auto step = wizard->CurrentStep();
            visited << step->ID();
            if (!step->Control() || !step->Control()->isVisible())
                blank << step->ID();
            QTest::mouseClick(next, Qt::LeftButton);
        }
        EXPECT_TRUE(form.IsFinished);
        form.close();
    });
    user.stop();

    EXPECT_TRUE(welcome.contains(u"leaves them out: Manufacturing, Retail, Customers, Non-profit, Sales channels, "
                                 u"Simple plan, Accounting program"_s))
        << welcome.toStdString();
    EXPECT_TRUE(welcome.contains(u"Sales groups"_s)) << welcome.toStdString();
    EXPECT_FALSE(welcome.contains(u"Sales tax,"_s)) << "the plan keeps its sales tax: " << welcome.toStdString();
    EXPECT_EQ(sections,
              (QStringList{u"Welcome"_s,
                           u"Your Company"_s,
                           u"Type of Business"_s,
                           u"Plan Outline"_s,
                           u"Financial Tables"_s,
                           u"Your Answers"_s,
                           u"Finished"_s}));
    for (const QString& page : {u"stepSetStartdate1"_s,
                                u"stepSetLocation1"_s,
                                u"stepSetVAT"_s,
                                u"stepSetReceivables1"_s,
                                u"stepSetInventory1"_s,
                                u"stepSummaryIntro"_s})
        EXPECT_TRUE(visited.contains(page)) << page.toStdString() << " in " << visited.join(u' ').toStdString();
    EXPECT_EQ(blank, QStringList());
    EXPECT_EQ(boxes, QStringList());
    EXPECT_EQ(errors.lines, QStringList());
}

/** The program on the seed plan with the bakery's figures, its set-up pages answered on the page as a user would. */
class SetUpPagesInProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kPlanSetupEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.path("work") + u"/bakery.sbp"_s;
        ASSERT_TRUE(shelltest::ShellMachine::copyWritable(machine.sampleEdition() + u"/default.xml"_s, plan));
        ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
        // Plan Setup's boxes: what they tell, and whether one came while a wait held the program's input back.
        Wxn8_SettingRZK::SetupHooks::setQuestion(
            [this](QWidget*, const QString&, const QString& text, Wxn8_SettingRZK::SetupHooks::Buttons buttons) {
                if (buttons == Wxn8_SettingRZK::SetupHooks::Buttons::Ok) {
                    told << text;
                    toldInWait = toldInWait || platform::html::SyncWait::isWaiting();
                }
                return buttons == Wxn8_SettingRZK::SetupHooks::Buttons::OkCancel
                           ? Wxn8_SettingRZK::SetupHooks::Answer::Ok
                           : Wxn8_SettingRZK::SetupHooks::Answer::Yes;
            });
    }
    void TearDown() override { Wxn8_SettingRZK::SetupHooks::setQuestion({}); }

    /** Shows a set-up page and waits until its field is there. */
    static WXN8_HTMLViewer::HTMLViewerBasic*
    show(programtest::ProgramInProcess& program, const QString& page, const QString& field)
    {
        auto* pages = program.window()->PageView();
        EXPECT_TRUE(pages->ShowItem(page, false)) << page.toStdString();
        auto* html = pages->GetWorkspace()->GetMiscEditor()->GetHTMLView()->view();
        EXPECT_TRUE(QTest::qWaitFor([&] { return html->element(field) != nullptr; }, 30000)) << field.toStdString();
        return html;
    }
    /** A list takes its next answer from the keyboard, as a user's arrow key gives it. */
    static void chooseNext(WXN8_HTMLViewer::HTMLViewerBasic* html, const QString& list)
    {
        html->browser()->view()->setFocus();
        html->element(list)->call(u"focus"_s);
        QTest::keyClick(html->browser()->view()->focusProxy(), Qt::Key_Down);
    }
    static void type(WXN8_HTMLViewer::HTMLViewerBasic* html, const QString& field, const QString& keys)
    {
        html->browser()->view()->setFocus();
        html->element(field)->call(u"focus"_s);
        html->element(field)->call(u"select"_s);
        QWidget* input = html->browser()->view()->focusProxy();
        QTest::keyClicks(input, keys);
        QTest::keyClick(input, Qt::Key_Tab);
    }
    /** The garden plan as the first release saved it, whose workbook keeps no sales tax; its path, empty on failure. */
    QString copyFirstReleaseGarden() const
    {
        const QString from = QStringLiteral(WXN8_FIXTURES_DIR "/../../../../WXN8_Document/tests/fixtures/release800/");
        const QString plan = machine.path("work") + u"/GreenLaneGardenServices"_s;
        for (const QString& extension : {u".sbp"_s, u".xlsx"_s}) {
            if (!shelltest::ShellMachine::copyWritable(from + u"GreenLaneGardenServices"_s + extension, plan + extension))
                return QString();
        }
        return plan + u".sbp"_s;
    }
    static QVariant named(programtest::ProgramInProcess& program, const QString& name)
    {
        return program.app->Document()->Workbook()->GetRangeValues(name, 1, 1);
    }
    /** The amount in a table's column on the row its label names (the months from column C, year 1 in O). */
    static double cell(programtest::ProgramInProcess& program, const QString& sheet, const QString& label, int col)
    {
        platform::sheet::Book& book = program.app->Document()->Workbook()->BookViewMaster()->BookView()->book();
        const int index = book.sheetIndex(sheet);
        for (int row = 1; row <= book.lastUsedRow(index); ++row) {
            if (book.value(index, row, 1).toText() == label)
                return book.value(index, row, col).number();
        }
        ADD_FAILURE() << sheet.toStdString() << " has no row " << label.toStdString();
        return qQNaN();
    }

    shelltest::ShellMachine machine;
    QString plan;
    QStringList told;
    bool toldInWait = false;
};

// Both sales tax questions, in Plan Setup and on the workspace's taxes page, say that prices and costs are typed
// without the tax, as the cash flow counts them.
TEST_F(SetUpPagesInProgram, TheSalesTaxQuestionsSayPricesAndCostsAreTypedWithoutTheTax)
{
    const QString said = u"Type your prices and costs without the tax"_s;
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    program.window()->resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
    auto* html = show(program, u"setup_finance"_s, u"vat_pp"_s);
    const auto body = html->browser()->document()->object(u"body"_s);
    ASSERT_TRUE(body);
    const QString page = com::CStr(body->get(u"innerText"_s));
    EXPECT_TRUE(page.contains(said)) << page.toStdString();

    QString vatHeader;
    QString rateHeader;
    // Plan Setup's pages as Next reaches them, with the tax charged.
    programtest::answerPlanSetup(program, [&](const QString& id, QWidget* page) {
        if (id == u"stepSetVAT") {
            auto* vat = qobject_cast<Wxn8_SettingRZK::VatPage*>(page);
            vatHeader = vat->body()->pHeader();
            vat->setPOptionIndex(2);
            testsupport::saveScreenshot(*page->window(), u"setup-in-program/stepSetVAT"_s);
        } else if (id == u"stepSetVATRate") {
            rateHeader = qobject_cast<Wxn8_SettingRZK::ColumnPage*>(page)->body()->pHeader();
        }
    });
    EXPECT_TRUE(vatHeader.contains(said)) << vatHeader.toStdString();
    EXPECT_TRUE(rateHeader.contains(u"Your prices and costs are typed without it."_s)) << rateHeader.toStdString();
}

// What each set-up page says an answer changes in the tables is what changes: the answers reach the workbook's
// plan settings, the formulas that switch on them follow, and they are there when the plan is opened again.
TEST_F(SetUpPagesInProgram, EachAnswerReachesTheCellsItsPageSaysItChanges)
{
    {
        programtest::ProgramInProcess program(machine);
        ASSERT_TRUE(program.open(plan));
        program.window()->resize(1100, 760);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
        const double sales = cell(program, u"Profit and Loss"_s, u"Sales"_s, 4);
        ASSERT_GT(sales, 0);
        ASSERT_EQ(cell(program, u"Cash Flow"_s, u"Cash sales"_s, 4), sales)
            << "before the answers, every sale is a cash sale";
        ASSERT_GT(cell(program, u"Balance Sheet"_s, u"Inventory"_s, 2), 0);
        ASSERT_EQ(cell(program, u"Balance Sheet"_s, u"Inventory"_s, 3), 0)
            << "no stock is kept: the opening stock is sold first";

        // What you sell: services, sold on credit, with goods kept in stock.
        auto* html = show(program, u"setup_sales"_s, u"Receivables"_s);
        html->element(u"2"_s)->call(u"click"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return setting(program, u"ProductsServices"_s) == u"1"_s; }, 30000));
        EXPECT_EQ(setting(program, u"ProductsServices_IsModified"_s), u"true"_s) << "Plan Setup shows it answered";
        chooseNext(html, u"Receivables"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return com::CBool(named(program, u"PS_Receivables"_s)); }, 30000));
        chooseNext(html, u"Inventory"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return com::CBool(named(program, u"PS_Inventory"_s)); }, 30000));
        EXPECT_EQ(cell(program, u"Cash Flow"_s, u"Cash sales"_s, 4), 0)
            << "every sale is invoiced until Plan Setup is told more";
        EXPECT_EQ(cell(program, u"Cash Flow"_s, u"Cash from receivables"_s, 4),
                  cell(program, u"Profit and Loss"_s, u"Sales"_s, 3))
            << "paid 30 days later";
        EXPECT_NEAR(cell(program, u"Balance Sheet"_s, u"Inventory"_s, 3),
                    0.5 * cell(program, u"Profit and Loss"_s, u"Direct cost of sales"_s, 14),
                    0.01)
            << "half a month of direct costs in stock until Plan Setup is told more";
        EXPECT_NEAR(cell(program, u"Balance Sheet"_s, u"Difference (always zero)"_s, 3), 0, 0.01);
        testsupport::saveScreenshot(*program.window(), u"setup-pages/what-you-sell"_s);

        // Taxes: sales tax paid over every month, at 20 per cent.
        html = show(program, u"setup_finance"_s, u"PS_SalesTaxRate"_s);
        chooseNext(html, u"vat_pp"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return com::CDbl(named(program, u"PS_vat_pp"_s)) == 1; }, 30000));
        type(html, u"PS_SalesTaxRate"_s, u"20"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return com::CDbl(named(program, u"PS_SalesTaxRate"_s)) == 20; }, 30000));
        const double received = cell(program, u"Cash Flow"_s, u"Cash sales"_s, 4) +
                                cell(program, u"Cash Flow"_s, u"Cash from receivables"_s, 4);
        EXPECT_NEAR(cell(program, u"Cash Flow"_s, u"Sales tax collected"_s, 4), 0.2 * received, 0.01)
            << "sales tax collected";
        ASSERT_GT(received, 0);
        // Every sale is paid for the month after: the tax first collected, in the second month, is paid in the third.
        EXPECT_NEAR(cell(program, u"Cash Flow"_s, u"Sales tax paid"_s, 5),
                    cell(program, u"Cash Flow"_s, u"Sales tax collected"_s, 4),
                    0.01)
            << "last month's tax paid over";
        EXPECT_NEAR(cell(program, u"Balance Sheet"_s, u"Difference (always zero)"_s, 3), 0, 0.01);
        // The rate of tax on profit, kept in the workbook itself (column P: the second year, the bakery's first
        // with a profit).
        const double taxes = cell(program, u"Profit and Loss"_s, u"Taxes incurred"_s, 16);
        ASSERT_GT(taxes, 0) << "the bakery pays tax on its profitable second year";
        type(html, u"PS_TaxRate"_s, u"30"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return com::CDbl(named(program, u"PS_TaxRate"_s)) == 0.3; }, 30000));
        EXPECT_GT(cell(program, u"Profit and Loss"_s, u"Taxes incurred"_s, 16), taxes)
            << "the year's taxes follow the rate";
        // A rate below zero is taken as none, and the General Assumptions table says so beside it.
        type(html, u"PS_TaxRate"_s, u"-25"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return com::CDbl(named(program, u"PS_TaxRate"_s)) == -0.25; }, 30000));
        for (int col = 15; col <= 17; ++col)
            EXPECT_EQ(cell(program, u"Profit and Loss"_s, u"Taxes incurred"_s, col), 0) << col;
        {
            const platform::sheet::Book& book = program.app->Document()->Workbook()->BookViewMaster()->BookView()->book();
            const int sheet = book.sheetIndex(u"General Assumptions"_s);
            EXPECT_EQ(book.value(sheet, 10, 4).toText(), u"Taken as 0 %: a rate below zero counts as none"_s);
        }
        type(html, u"PS_TaxRate"_s, u"30"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return com::CDbl(named(program, u"PS_TaxRate"_s)) == 0.3; }, 30000));
        // As the page says, the rate is charged on each year's profit: the first year, which loses money though
        // some of its months make a profit, pays none.
        const QString page =
            WXN8_App::PageView::templateItem(program.app.get(), u"workspace"_s, u"behavior.setup_finance"_s).text();
        EXPECT_TRUE(page.contains(u"each year's profit before tax"_s)) << page.toStdString();
        EXPECT_LT(cell(program, u"Profit and Loss"_s, u"Net profit"_s, 15), 0);
        EXPECT_GT(cell(program, u"Profit and Loss"_s, u"Profit before interest and taxes"_s, 14), 0);
        EXPECT_EQ(cell(program, u"Profit and Loss"_s, u"Taxes incurred"_s, 15), 0);
        testsupport::saveScreenshot(*program.window(), u"setup-pages/taxes"_s);

        // The company: an established business, under its own name.
        html = show(program, u"setup_company"_s, u"CompanyName"_s);
        html->element(u"2"_s)->call(u"click"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !com::CBool(named(program, u"PS_Startup"_s)); }, 30000));
        type(html, u"CompanyName"_s, u"Corner Bakery"_s);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return com::CStr(named(program, u"PS_CompanyName"_s)) == u"Corner Bakery"_s; }, 30000));

        // The start of the plan: a month later.
        const double month = com::CDbl(named(program, u"PS_StartingMonth"_s));
        html = show(program, u"setup_dates"_s, u"StartingMonth"_s);
        chooseNext(html, u"StartingMonth"_s);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return com::CDbl(named(program, u"PS_StartingMonth"_s)) == month + 1; }, 30000));
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }

    // Opened again: the answers are the plan's, in its settings and its workbook, and the pages show them.
    programtest::ProgramInProcess again(machine);
    ASSERT_TRUE(again.open(plan));
    for (const QString& yes : {u"PS_Receivables"_s, u"PS_Inventory"_s})
        EXPECT_TRUE(com::CBool(named(again, yes))) << yes.toStdString();
    EXPECT_EQ(com::CDbl(named(again, u"PS_vat_pp"_s)), 1);
    EXPECT_EQ(com::CDbl(named(again, u"PS_SalesTaxRate"_s)), 20);
    EXPECT_FALSE(com::CBool(named(again, u"PS_Startup"_s)));
    auto* html = show(again, u"setup_sales"_s, u"Receivables"_s);
    EXPECT_EQ(html->element(u"Receivables"_s)->get(u"value"_s).toString(), u"True"_s);
    EXPECT_EQ(html->element(u"Inventory"_s)->get(u"value"_s).toString(), u"True"_s);
    EXPECT_TRUE(com::CBool(html->element(u"2"_s)->get(u"checked"_s))) << "mainly services";
}

// A plan of the first release, whose workbook keeps no sales tax: its taxes page asks what the plan keeps (how the
// tax is paid over, the tax on profit) and leaves out the rate its workbook has no place for, without an error.
TEST_F(SetUpPagesInProgram, AFirstReleasePlansTaxesPageLeavesOutTheRateItsWorkbookHasNoPlaceFor)
{
    const QString plan = copyFirstReleaseGarden();
    ASSERT_FALSE(plan.isEmpty());
    const testsupport::LoggedLines errors("wxn8.app.error");
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    ASSERT_FALSE(program.app->Document()->Workbook()->BookViewMaster()->BookView()->book().hasName(
        u"PS_SalesTaxRate"_s));
    auto* html = show(program, u"setup_finance"_s, u"PS_TaxRate"_s);
    EXPECT_EQ(html->element(u"PS_SalesTaxRate"_s), nullptr);
    EXPECT_NE(html->element(u"vat_pp"_s), nullptr);
    EXPECT_EQ(errors.lines, QStringList());
    EXPECT_EQ(program.prompts.messages, QStringList());
}

// Plan Setup on the same plan opens and goes through its pages to the end without an error.
TEST_F(SetUpPagesInProgram, PlanSetupGoesThroughAFirstReleasePlanWithoutAnError)
{
    const QString plan = copyFirstReleaseGarden();
    ASSERT_FALSE(plan.isEmpty());
    const testsupport::LoggedLines errors("wxn8.app.error");
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    bool opened = false;
    programtest::runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        opened = true;
        for (int guard = 0; guard < 80 && !form.IsFinished; ++guard)
            form.body()->wizard()->Nav_Next();
        EXPECT_TRUE(form.IsFinished);
        form.close();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(errors.lines, QStringList());
    EXPECT_EQ(program.prompts.messages, QStringList());
}

// The start answered on the workspace's set-up page, a month later: the bakery's typed months follow, each under its
// own month, the first month's figures are no longer in the plan's first year, and the new last month takes the
// inputs of the month before it. Once the page's event is over, a box says so, as Plan Setup's does for the same move
// (without Plan Setup's way back through its No).
TEST_F(SetUpPagesInProgram, TheStartAnsweredOnItsPageTakesTheFiguresAlongWithTheirMonthsAndSaysSo)
{
    // Plan Setup first, on a copy of the same plan.
    const QString copy = machine.path("work") + u"/copy.sbp"_s;
    ASSERT_TRUE(QFile::copy(plan, copy));
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(copy));
    {
        programtest::ProgramInProcess program(machine);
        ASSERT_TRUE(program.open(copy));
        const int month = setting(program, u"StartingMonth"_s).toInt();
        programtest::runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
            auto* body = form.body();
            body->Navigate(u"stepSetStartdate1"_s);
            auto* months = body->page(u"stepSetStartdate1"_s)->findChild<QComboBox*>(u"drpStartMonth"_s);
            ASSERT_NE(months, nullptr);
            months->setCurrentIndex(month);
            body->wizard()->Nav_Next();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
            form.close();
        });
    }
    ASSERT_EQ(told.size(), 1);
    const QString planSetup = told.takeFirst();

    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    program.window()->resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
    platform::sheet::Book& book = program.app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    const int sheet = book.sheetIndex(u"Sales Forecast"_s);
    // The first product's units, January to December (columns C to N).
    const auto units = [&] {
        QList<double> months;
        for (int col = 3; col <= 14; ++col)
            months << book.value(sheet, 5, col).number();
        return months;
    };
    const QList<double> before = units();
    ASSERT_NE(before.value(0), before.value(1)) << "the test needs months that differ";
    const double month = com::CDbl(named(program, u"PS_StartingMonth"_s));
    auto* html = show(program, u"setup_dates"_s, u"StartingMonth"_s);
    chooseNext(html, u"StartingMonth"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return com::CDbl(named(program, u"PS_StartingMonth"_s)) == month + 1; }, 30000));
    EXPECT_EQ(units(), before.mid(1) + QList<double>{before.last()});
    ASSERT_TRUE(testsupport::loopUntil([&] { return !told.isEmpty(); }));
    const QString file = machine.path("work") + u"/moved-start.sbp"_s;
    ASSERT_TRUE(program.app->SavePlan(file, true));
    EXPECT_TRUE(shelltest::balances(file.chopped(4) + u".xlsx"_s))
        << shelltest::imbalances(file.chopped(4) + u".xlsx"_s).join(u'\n').toStdString();
    ASSERT_EQ(told.size(), 1) << told.join(u"\n---\n").toStdString();
    EXPECT_FALSE(toldInWait);
    EXPECT_TRUE(told.first().contains(u"came into your plan's first year and took the figures of"_s))
        << told.first().toStdString();
    EXPECT_TRUE(planSetup.startsWith(told.first() + u"\n\n"_s)) << planSetup.toStdString() << "\n---\n"
                                                                << told.first().toStdString();
    EXPECT_FALSE(planSetup.mid(told.first().size() + 2).contains(u"\n\n"_s)) << "only Plan Setup's way back more";
}

struct SampleCase
{
    const char* name;
    const char* plan;  // under the edition's Samples folder, with its workbook beside it
    const char* sells; // the radio button of what the business sells
};

const SampleCase kSampleCases[] = {
    {"Bakery", "HarbourStreetBakery", "1"},
    {"GardenServices", "GreenLaneGardenServices", "2"},
};

class SampleSetUpPage : public SetUpPagesInProgram, public testing::WithParamInterface<SampleCase>
{
};

// A sample plan answers the set-up questions its page asks, as its workbook's switches stand.
TEST_P(SampleSetUpPage, ShowsTheSamplesAnswersToWhatItSells)
{
    const SampleCase& c = GetParam();
    const QString sample = machine.copySample(QString::fromLatin1(c.plan));
    ASSERT_FALSE(sample.isEmpty()) << c.plan;
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(sample));
    auto* html = show(program, u"setup_sales"_s, u"Receivables"_s);
    EXPECT_TRUE(com::CBool(html->element(QString::fromLatin1(c.sells))->get(u"checked"_s)));
    EXPECT_EQ(html->element(u"Receivables"_s)->get(u"value"_s).toString(),
              com::CBool(named(program, u"PS_Receivables"_s)) ? u"True"_s : u"False"_s);
    EXPECT_EQ(html->element(u"Inventory"_s)->get(u"value"_s).toString(),
              com::CBool(named(program, u"PS_Inventory"_s)) ? u"True"_s : u"False"_s);
    EXPECT_TRUE(program.prompts.asked.isEmpty()) << program.prompts.asked.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSetUpPage, testing::ValuesIn(kSampleCases), testsupport::CaseName{});

// Each sample plan, opened with its own workbook, goes through Plan Setup from its Welcome page to Finish on the
// answers it holds: every page shows the sample's own answer, none offers "help me decide" as if the question were
// open, and no page meets a setting the sample lacks.
class SamplePlanSetup : public PlanSetupInProgram, public testing::WithParamInterface<const char*>
{
};

TEST_P(SamplePlanSetup, GoesFromWelcomeToFinishOnItsOwnAnswers)
{
    const QString name = QString::fromLatin1(GetParam());
    const QString sample = machine.copySample(name);
    ASSERT_FALSE(sample.isEmpty()) << name.toStdString();
    QStringList said;
    Wxn8_SettingRZK::SetupHooks::setQuestion(
        [&](QWidget*, const QString&, const QString& text, Wxn8_SettingRZK::SetupHooks::Buttons) {
            said << text;
            return Wxn8_SettingRZK::SetupHooks::Answer::Ok;
        });
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(sample));
    // The sample's answers are the ones its tables were built on: going through them changes no figure.
    const auto figures = [&] {
        WXN8_Document::WorkbookWrapper* workbook = program.app->Document()->Workbook();
        QStringList values;
        for (const QString& setting : {u"PS_Inventory"_s,
                                       u"PS_Receivables"_s,
                                       u"PS_Accrual"_s,
                                       u"PS_Startup"_s,
                                       u"PS_SalesBreakdown1"_s,
                                       u"PS_SalesBreakdown2"_s})
            values << setting + u'=' + workbook->GetRangeValues(setting, 1, 1).toString();
        // December of the first year.
        for (const QString& months : {u"Sales"_s, u"NetProfit"_s, u"CashBalance"_s})
            values << months + u'=' + QString::number(workbook->GetRangeValues(months, 1, 12).toDouble(), 'f', 2);
        return values;
    };
    const QStringList before = figures();
    // The questions the sample holds: those that apply to it, with their answers.
    const auto answers = [&] {
        QStringList values;
        for (const Wxn8_SettingRZK::StepEntry& step : Wxn8_SettingRZK::stepSequence()) {
            const QString question = Wxn8_SettingRZK::questionOf(step.id);
            if (!question.isEmpty() && setting(program, question + u"_IsReady"_s) == u"true"_s)
                values << question + u'=' + setting(program, question);
        }
        values.removeDuplicates();
        return values;
    };
    const QStringList held = answers();
    ASSERT_GT(held.size(), 10);
    QStringList visited;
    QStringList closed;
    QStringList unanswered;
    QStringList listed;
    QStringList unasked;
    Wxn8_SettingRZK::SetupPage* left = nullptr;
    programtest::runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        auto* body = form.body();
        auto* wizard = body->wizard();
        // Every question answered: each section opens from the Welcome page.
        for (const QString& opens : {u"stepSetServices1"_s, u"stepSetOutlineType1"_s, u"stepSetQuickbooks1"_s,
                                     u"stepSummaryIntro"_s, u"stepConcludeIntro"_s}) {
            if (!wizard->Steps()->item(opens)->CanSelect())
                closed << opens;
        }
        for (int guard = 0; guard < 80 && !form.IsFinished; ++guard) {
            const QString id = wizard->CurrentStep()->ID();
            // The page Next left handed back the answer it showed; "help me decide" hands back none.
            if (left && !left->wroteAnswer())
                unanswered << visited.last();
            auto* page = body->page(id);
            left = Wxn8_SettingRZK::questionOf(id).isEmpty() ? nullptr : page;
            if (auto* summary = qobject_cast<Wxn8_SettingRZK::SummaryPage*>(page)) {
                listed = summary->lineSteps();
                // Each answer listed leads back to the page that asks it.
                for (const QString& line : listed) {
                    if (line.startsWith(u"step"_s) && !wizard->Steps()->contains(line))
                        unasked << line;
                }
            }
            visited << id;
            wizard->Nav_Next();
        }
        EXPECT_TRUE(form.IsFinished);
        form.close();
    });
    EXPECT_GT(visited.size(), 5);
    EXPECT_EQ(closed, QStringList());
    EXPECT_EQ(unanswered, QStringList()) << visited.join(u' ').toStdString();
    // "Your Answers" lists the answer of every question the walk showed.
    QStringList unlisted;
    for (const QString& id : visited) {
        if (!Wxn8_SettingRZK::questionOf(id).isEmpty() && !listed.contains(id))
            unlisted << id;
    }
    EXPECT_EQ(unlisted, QStringList()) << listed.join(u' ').toStdString();
    EXPECT_EQ(unasked, QStringList());
    EXPECT_EQ(said, QStringList()) << visited.join(u' ').toStdString();
    EXPECT_EQ(program.prompts.asked, QStringList());
    EXPECT_EQ(answers(), held);
    EXPECT_EQ(figures(), before);
}

INSTANTIATE_TEST_SUITE_P(Samples,
                         SamplePlanSetup,
                         testing::Values("HarbourStreetBakery", "GreenLaneGardenServices"),
                         [](const auto& info) { return std::string(info.param); });

// The garden sample starts in 2027, with its past performance of 2024 to 2026 (sales 118,000, 152,000 and 180,000)
// and a first year of typed months. Plan Setup moves its start to 2026: each figure follows its month and year, and
// what no longer fits the tables is said, and so are the months that came in with the first month's inputs. Kept,
// the saved plan holds them so; dropped with No, as they were.
class GardenStartMoved : public PlanSetupInProgram, public testing::WithParamInterface<bool>
{
protected:
    QStringList saved(programtest::ProgramInProcess& program, const QString& name)
    {
        const QString file = machine.path("work") + u'/' + name + u".sbp"_s;
        EXPECT_TRUE(program.app->SavePlan(file, true));
        const QString workbook = file.chopped(4) + u".xlsx"_s;
        EXPECT_TRUE(shelltest::balances(workbook)) << shelltest::imbalances(workbook).join(u'\n').toStdString();
        return shelltest::savedPastPerformance(workbook) + shelltest::savedRows(workbook, u"db_sales_units"_s);
    }
};

TEST_P(GardenStartMoved, EachFigureFollowsItsMonthAndYearAndNoPutsThemBack)
{
    const bool kept = GetParam();
    const QString name = u"GreenLaneGardenServices"_s;
    const QString sample = machine.copySample(name);
    ASSERT_FALSE(sample.isEmpty()) << name.toStdString();
    QStringList told;
    Wxn8_SettingRZK::SetupHooks::setQuestion(
        [&](QWidget*, const QString&, const QString& text, Wxn8_SettingRZK::SetupHooks::Buttons buttons) {
            if (buttons == Wxn8_SettingRZK::SetupHooks::Buttons::Ok)
                told << text;
            return buttons == Wxn8_SettingRZK::SetupHooks::Buttons::YesNoCancel
                       ? (kept ? Wxn8_SettingRZK::SetupHooks::Answer::Yes : Wxn8_SettingRZK::SetupHooks::Answer::No)
                       : Wxn8_SettingRZK::SetupHooks::Answer::Ok;
        });
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(sample));
    // A plan set up before: closing Plan Setup asks whether to keep the changed answers.
    program.app->Document()->Plandata()->Data()->PlanSettings()->Add(u"PSComplete"_s, true);
    const QStringList before = saved(program, u"before"_s);
    ASSERT_TRUE(before.contains(u"Years: 2024 2025 2026"_s)) << before.join(u'\n').toStdString();
    ASSERT_TRUE(before.contains(u"Sales: 118000 152000 180000"_s)) << before.join(u'\n').toStdString();
    const QStringList units = before.filter(u"Maintenance contracts: "_s);
    ASSERT_EQ(units.size(), 1);
    ASSERT_NE(units.first(), u"Maintenance contracts: 0 0 0 0 0 0 0 0 0 0 0 0"_s);
    programtest::runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        auto* body = form.body();
        body->Navigate(u"stepSetStartdate1"_s);
        auto* year = body->page(u"stepSetStartdate1"_s)->findChild<QComboBox*>(u"drpStartYear"_s);
        ASSERT_NE(year, nullptr);
        year->setCurrentText(u"2026"_s);
        body->wizard()->Nav_Next();
        // The box comes once the page has been left.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
        form.close();
    });
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(u"Maintenance contracts"_s)) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(u"2026"_s)) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(u"January 2026 to December 2026 came into your plan's first year and took the "
                                      u"figures of January 2027"_s))
        << told.first().toStdString();
    const QStringList after = saved(program, u"after"_s);
    if (!kept) {
        EXPECT_EQ(after, before);
        return;
    }
    EXPECT_EQ(setting(program, u"StartingYear"_s), u"2026"_s);
    // The owner's 2024 and 2025 stay under their years; 2026 is now the plan's own first year.
    EXPECT_TRUE(after.contains(u"Years: 2023 2024 2025"_s)) << after.join(u'\n').toStdString();
    EXPECT_TRUE(after.contains(u"Sales: 0 118000 152000"_s)) << after.join(u'\n').toStdString();
    // The months of 2027 are past the plan's first year now; those of 2026 take January 2027's inputs.
    const QString january = units.first().section(u": "_s, 1).section(u' ', 0, 0);
    EXPECT_TRUE(after.contains(u"Maintenance contracts: "_s + QStringList(12, january).join(u' ')))
        << after.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, GardenStartMoved, testing::Values(true, false), [](const auto& info) {
    return std::string(info.param ? "Kept" : "DroppedWithNo");
});

// The garden sample borrows 25,000 in January and buys its van for 34,000 in February. A start moved past them takes
// them out of the plan: the box says so in money and where to type them again, and the plan repays no loan it no
// longer holds.
struct PastTheLoan
{
    const char* name;
    int month;        // the new start, in 2027
    const char* said; // what the box says of the money that left
};

using testsupport::PrintTo;

const PastTheLoan kPastTheLoan[] = {
    {"February",
     2,
     "The loan of 25,000 received in January 2027 is before the new start; type it in the Start-up table or in the "
     "first month if the business still has it."},
    {"March",
     3,
     "The loan of 25,000 received in January 2027 and the equipment of 34,000 bought in February 2027 are before the "
     "new start; type them in the Start-up table or in the first month if the business still has them."},
};

class GardenStartMovedPastItsLoan : public PlanSetupInProgram, public testing::WithParamInterface<PastTheLoan>
{
};

TEST_P(GardenStartMovedPastItsLoan, SaysInMoneyWhatLeftAndRepaysNoLoanItNoLongerHolds)
{
    const PastTheLoan& move = GetParam();
    const QString sample = machine.copySample(u"GreenLaneGardenServices"_s);
    ASSERT_FALSE(sample.isEmpty());
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(sample));
    QStringList told;
    programtest::moveStartMonth(program, move.month, told);
    ASSERT_EQ(setting(program, u"StartingMonth"_s), QString::number(move.month));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QString::fromUtf8(move.said))) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(u"New loans received"_s)) << "the rows that lost figures are still named";
    const QString file = machine.path("work") + u"/moved.sbp"_s;
    ASSERT_TRUE(program.app->SavePlan(file, true));
    const QString workbook = file.chopped(4) + u".xlsx"_s;
    EXPECT_TRUE(shelltest::balances(workbook)) << shelltest::imbalances(workbook).join(u'\n').toStdString();
    // The repayments agreed stay as typed, to repay the loan once it is typed again; none is paid meanwhile.
    const QStringList cash = shelltest::savedRows(workbook, u"table_cash"_s, 2, 15);
    const QString none = QStringList(15, u"0"_s).join(u' ');
    for (const QString& row : {u"New loans received"_s, u"Loan repayment"_s, u"Loan balance"_s})
        EXPECT_TRUE(cash.contains(row + u": "_s + none)) << row.toStdString() << "\n" << cash.join(u'\n').toStdString();
    EXPECT_EQ(cash.filter(QRegularExpression(u"^Loan repayments due: 520( 520){11} "_s)).size(), 1)
        << cash.join(u'\n').toStdString();
    EXPECT_TRUE(shelltest::savedRows(workbook, u"table_profit"_s, 2, 15).contains(u"Interest expense: "_s + none));
}

INSTANTIATE_TEST_SUITE_P(Starts, GardenStartMovedPastItsLoan, testing::ValuesIn(kPastTheLoan), testsupport::CaseName{});

// The months that come in take the inputs of the first or the last month held. A figure the month beside it does not
// hold may be for its month alone, a one-off: the box names its row among those filled, so that the user can clear it;
// a row that holds the same figure on goes unnamed.
struct OneOffCase
{
    const char* name;
    const char* sample;
    QList<std::pair<int, int>> starts; // month and year of each Plan Setup run in turn
    const char* copied;                // the month whose figures the last run copied
    QStringList named;
    QStringList unnamed;
};

const OneOffCase kOneOffs[] = {
    // January's launch marketing of 1,700 (then 400 a month), and the loaves' first month of a growing trade.
    {"BakeryAMonthEarlier",
     "HarbourStreetBakery",
     {{12, 2026}},
     "January 2027",
     {u"Marketing"_s, u"Loaves and cakes"_s, u"Catering orders"_s},
     {u"Rent"_s, u"Utilities"_s, u"Owner"_s, u"Baker"_s}},
    // December's clearances (2, after 3 in November) go on into the new January; the contracts stay at 212.
    {"GardenAMonthLater",
     "GreenLaneGardenServices",
     {{2, 2027}},
     "December 2027",
     {u"Clearances and planting"_s},
     {u"Maintenance contracts"_s, u"Rent"_s, u"Owner"_s}},
    // Moved to March, then back: January and February take March's sales, the spring's.
    {"GardenBackFromMarch",
     "GreenLaneGardenServices",
     {{3, 2027}, {1, 2027}},
     "March 2027",
     {u"Maintenance contracts"_s, u"Clearances and planting"_s},
     {u"Rent"_s, u"Owner"_s, u"Utilities"_s}},
};

class OneOffsCopied : public PlanSetupInProgram, public testing::WithParamInterface<OneOffCase>
{
};

TEST_P(OneOffsCopied, AreNamedInTheBoxAmongTheMonthsFilled)
{
    const OneOffCase& c = GetParam();
    const QString sample = machine.copySample(QString::fromLatin1(c.sample));
    ASSERT_FALSE(sample.isEmpty());
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(sample));
    QStringList told;
    for (const auto& [month, year] : c.starts)
        programtest::moveStartMonth(program, month, told, year);
    ASSERT_EQ(told.size(), c.starts.size());
    const QString head = u"What these rows held for "_s + QString::fromLatin1(c.copied) +
                         u" is not what they held in the month beside it"_s;
    const QStringList paragraphs = told.last().split(u"\n\n"_s).filter(head);
    ASSERT_EQ(paragraphs.size(), 1) << told.last().toStdString();
    const QStringList rows = paragraphs.first().section(u": "_s, -1).chopped(1).split(u", "_s);
    for (const QString& row : c.named)
        EXPECT_TRUE(rows.contains(row)) << row.toStdString() << ": " << rows.join(u'|').toStdString();
    for (const QString& row : c.unnamed)
        EXPECT_FALSE(rows.contains(row)) << row.toStdString() << ": " << rows.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Moves, OneOffsCopied, testing::ValuesIn(kOneOffs), testsupport::CaseName{});

// The bakery sample, its plan a month later in Plan Setup: the month that comes into the plan's first year takes the
// inputs of the last month it held, so the pay, rent, utilities, marketing and the books' rows go on as they were,
// the later years' payroll (twelve times the last month) stays, and the box names the month filled so.
TEST_F(PlanSetupInProgram, AMonthThatComesInTakesTheLastMonthsInputsAndTheLaterYearsKeepTheirPayroll)
{
    const QString sample = machine.copySample(u"HarbourStreetBakery"_s);
    ASSERT_FALSE(sample.isEmpty());
    QStringList told;
    programtest::answerSetupBoxes(told);
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(sample));
    program.app->Document()->Plandata()->Data()->PlanSettings()->Add(u"PSComplete"_s, true);
    // A row of the books as an import writes it, each month grown by the row's rate, and one typed.
    platform::sheet::Book& book = program.app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    const int books = book.sheetIndex(u"Bookkeeping Expenses"_s);
    const int sales = book.sheetIndex(u"Sales Forecast"_s);
    book.setEntry(books, 5, 1, u"Flour"_s);
    book.setEntry(books, 5, 2, u"0"_s);
    for (int month = 1; month <= 12; ++month) {
        book.setEntry(books, 5, month + 2, u"=%1* (1 + B5)"_s.arg(300 + month));
        book.setEntry(sales, 26, month + 2, QString::number(40 + month));
    }
    book.recalc();
    const auto saved = [&](const QString& name) {
        const QString file = machine.path("work") + u'/' + name + u".sbp"_s;
        EXPECT_TRUE(program.app->SavePlan(file, true));
        const QString book = file.chopped(4) + u".xlsx"_s;
        EXPECT_TRUE(shelltest::balances(book)) << shelltest::imbalances(book).join(u'\n').toStdString();
        return shelltest::savedRows(book, u"table_personnel"_s, 2, 15) +
               shelltest::savedRows(book, u"db_profit_expenses"_s) +
               shelltest::savedRows(book, u"db_income_range_cat3"_s) +
               shelltest::savedRows(book, u"db_sales_values_sales"_s);
    };
    const QStringList before = saved(u"before"_s);
    ASSERT_TRUE(before.contains(
        u"Total payroll: 4600 4600 4600 5500 5500 5500 5800 5800 5800 5800 5800 5800 65100 71688 73838.64"_s))
        << before.join(u'\n').toStdString();
    programtest::runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        auto* body = form.body();
        body->Navigate(u"stepSetStartdate1"_s);
        auto* month = body->page(u"stepSetStartdate1"_s)->findChild<QComboBox*>(u"drpStartMonth"_s);
        ASSERT_NE(month, nullptr);
        month->setCurrentIndex(1);
        body->wizard()->Nav_Next();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
        form.close();
    });
    EXPECT_EQ(setting(program, u"StartingMonth"_s), u"2"_s);
    const QStringList after = saved(u"after"_s);
    // Each row's months one column on, the last one the same as the month before it.
    ASSERT_EQ(after.size(), before.size()) << after.join(u'\n').toStdString();
    for (qsizetype row = 0; row < before.size(); ++row) {
        const QString name = before.at(row).section(u": "_s, 0, 0);
        const QStringList figures = before.at(row).section(u": "_s, 1).split(u' ').mid(0, 12);
        if (name.isEmpty() || name.startsWith(u"Total"_s) || figures == QStringList(12, u"0"_s))
            continue;
        EXPECT_EQ(after.at(row).section(u": "_s, 0, 0), name);
        EXPECT_EQ(after.at(row).section(u": "_s, 1).split(u' ').mid(0, 12),
                  figures.mid(1) + QStringList{figures.last()})
            << name.toStdString();
    }
    const QStringList payroll = after.filter(u"Total payroll: "_s);
    ASSERT_EQ(payroll.size(), 1);
    EXPECT_TRUE(payroll.first().endsWith(u" 71688 73838.64"_s)) << payroll.first().toStdString();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(
        told.first().contains(u"January 2028 came into your plan's first year and took the figures of December 2027"_s))
        << told.first().toStdString();
}

// The bakery sample as a plan file and as the word-processor document File, Export writes of it: Plan Setup moves
// its start from January to April in both alike, each figure under its own month and the months that come in filled,
// says so in the same words, and the saved plan opens again with its figures so.
TEST_F(PlanSetupInProgram, APlanKeptInADocumentMovesItsFiguresWithTheStartAsAPlanFileDoes)
{
    const QString sample = machine.copySample(u"HarbourStreetBakery"_s);
    const QString document = shelltest::exportedWordProcessorPlan(machine, u"HarbourStreetBakery"_s, u"plan.docx"_s);
    ASSERT_FALSE(sample.isEmpty());
    ASSERT_FALSE(document.isEmpty());
    struct Outcome
    {
        QStringList told;
        QStringList units; // the first product's twelve months, after the move
        QStringList reopened;
    };
    const auto units = [](programtest::ProgramInProcess& program) {
        platform::sheet::Book& book = program.app->Document()->Workbook()->BookViewMaster()->BookView()->book();
        const int sheet = book.sheetIndex(u"Sales Forecast"_s);
        QStringList months;
        for (int col = 3; col <= 14; ++col)
            months << book.value(sheet, 5, col).toText();
        return months;
    };
    QStringList before;
    const auto moved = [&](const QString& plan) {
        Outcome outcome;
        {
            programtest::ProgramInProcess program(machine);
            EXPECT_TRUE(program.open(plan)) << plan.toStdString();
            before = units(program);
            programtest::moveStartMonth(program, 4, outcome.told);
            EXPECT_EQ(setting(program, u"StartingMonth"_s), u"4"_s);
            outcome.units = units(program);
            EXPECT_TRUE(program.app->SavePlan(QString(), true));
        }
        programtest::ProgramInProcess again(machine);
        EXPECT_TRUE(again.open(plan));
        outcome.reopened = units(again);
        return outcome;
    };
    const Outcome file = moved(sample);
    const Outcome word = moved(document);
    ASSERT_EQ(before.size(), 12);
    const QStringList expected = before.mid(3) + QStringList(3, before.last());
    EXPECT_EQ(file.units, expected);
    EXPECT_EQ(file.reopened, expected);
    EXPECT_EQ(word.units, expected) << "January's figures stay under January";
    EXPECT_EQ(word.reopened, expected);
    ASSERT_EQ(file.told.size(), 1);
    EXPECT_TRUE(file.told.first().contains(u"Loaves and cakes"_s)) << file.told.first().toStdString();
    EXPECT_EQ(word.told, file.told);
}

// Every block of months a row may be typed or imported into, with how its later years run: from the last month
// (pay, headcount, prices, unit costs) or from the year's total (units, expenses), or none of their own (the rows from
// the bookkeeping, whose totals grow).
struct MonthBlock
{
    const char* range;
    bool imported; // a block an import writes, each month grown by the rate in column B
    enum Years { LastMonth, YearTotal, None } years;
};

const MonthBlock kMonthBlocks[] = {
    {"db_sales_units", false, MonthBlock::YearTotal},
    {"db_sales_prices", false, MonthBlock::LastMonth},
    {"db_sales_costs", false, MonthBlock::LastMonth},
    {"db_sales_values_sales", true, MonthBlock::None},
    {"db_sales_values_costs", true, MonthBlock::None},
    {"db_personnel_pay", false, MonthBlock::LastMonth},
    {"db_personnel_count", false, MonthBlock::LastMonth},
    {"db_personnel_medium", true, MonthBlock::None},
    {"db_income_range_cat3", true, MonthBlock::None},
    {"db_profit_expenses", false, MonthBlock::YearTotal},
};

struct StartMove
{
    const char* name;
    int months;         // later when above 0
    const char* filled; // what the box says of the months that came in
};

void PrintTo(const StartMove& move, std::ostream* out)
{
    *out << move.name;
}

const StartMove kStartMoves[] = {
    {"AMonthLater", 1, "January 2028 came into your plan's first year and took the figures of December 2027"},
    {"AMonthEarlier", -1, "December 2026 came into your plan's first year and took the figures of January 2027"},
    {"AYearLater",
     12,
     "January 2028 to December 2028 came into your plan's first year and took the figures of December 2027"},
    {"AYearEarlier",
     -12,
     "January 2026 to December 2026 came into your plan's first year and took the figures of January 2027"},
};

// The partner of the rows inserted into every block: each sample, its start moved by a month and by a year, later and
// earlier, in Plan Setup, with a row of every block typed and imported month by month. No figure is lost, doubled or
// left empty: each stands under its own month, and the months that come in take the inputs of the month next to
// them; the later years follow the new months.
class StartMovedInEveryBlock : public PlanSetupInProgram,
                               public testing::WithParamInterface<std::tuple<StartMove, const char*>>
{
};

TEST_P(StartMovedInEveryBlock, KeepsEveryFigureUnderItsMonthFillsTheMonthsThatComeInAndTheLaterYearsFollow)
{
    const auto& [move, name] = GetParam();
    const QString sample = machine.copySample(QString::fromLatin1(name));
    ASSERT_FALSE(sample.isEmpty());
    QStringList told;
    programtest::answerSetupBoxes(told);
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(sample));
    ASSERT_EQ(setting(program, u"StartingMonth"_s), u"1"_s);
    ASSERT_EQ(setting(program, u"StartingYear"_s), u"2027"_s);
    platform::sheet::Book& book = program.app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    // The first row of each block: month m holds base + m, typed, and every other month of an imported block as the
    // import writes it.
    QMap<QString, QStringList> typed;
    for (int b = 0; b < int(std::size(kMonthBlocks)); ++b) {
        const MonthBlock& block = kMonthBlocks[b];
        const QString range = QString::fromLatin1(block.range);
        ASSERT_TRUE(book.hasName(range)) << block.range;
        const int sheet = book.sheetIndex(book.nameRefersTo(range).section(u'!', 0, 0).remove(u'\''));
        const platform::sheet::Area area = book.nameAreas(range).front();
        if (block.imported)
            book.setEntry(sheet, area.row1, 2, u"0"_s);
        QStringList months;
        for (int month = 1; month <= 12; ++month) {
            const QString figure = QString::number(100 * (b + 1) + month);
            months << figure;
            book.setEntry(sheet,
                          area.row1,
                          2 + month,
                          block.imported && month % 2 == 0 ? u"=%1* (1 + B%2)"_s.arg(figure).arg(area.row1) : figure);
        }
        typed.insert(range, months);
    }
    book.recalc();
    const auto saved = [&](const QString& file) {
        const QString path = machine.path("work") + u'/' + file + u".sbp"_s;
        EXPECT_TRUE(program.app->SavePlan(path, true));
        const QString workbook = path.chopped(4) + u".xlsx"_s;
        EXPECT_TRUE(shelltest::balances(workbook)) << shelltest::imbalances(workbook).join(u'\n').toStdString();
        QMap<QString, QStringList> rows;
        for (const MonthBlock& block : kMonthBlocks) {
            const QString range = QString::fromLatin1(block.range);
            rows.insert(range, shelltest::savedRows(workbook, range, 2, 15).value(0).section(u": "_s, 1).split(u' '));
        }
        return rows;
    };
    const QMap<QString, QStringList> before = saved(u"before"_s);
    // The new start, from January 2027.
    const int start = 2027 * 12 + move.months;
    const int month = start % 12 + 1;
    const int year = start / 12;
    programtest::runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        auto* body = form.body();
        body->Navigate(u"stepSetStartdate1"_s);
        auto* page = body->page(u"stepSetStartdate1"_s);
        page->findChild<QComboBox*>(u"drpStartMonth"_s)->setCurrentIndex(month - 1);
        page->findChild<QComboBox*>(u"drpStartYear"_s)->setCurrentText(QString::number(year));
        body->wizard()->Nav_Next();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
        form.close();
    });
    ASSERT_EQ(setting(program, u"StartingMonth"_s), QString::number(month));
    ASSERT_EQ(setting(program, u"StartingYear"_s), QString::number(year));
    const QMap<QString, QStringList> after = saved(u"after"_s);
    for (const MonthBlock& block : kMonthBlocks) {
        const QString range = QString::fromLatin1(block.range);
        const QStringList& was = typed.value(range);
        QStringList months;
        for (int m = 0; m < 12; ++m) {
            const int from = m + move.months;
            months << (from < 0 ? was.first() : from >= 12 ? was.last() : was.at(from));
        }
        const QStringList now = after.value(range);
        ASSERT_EQ(before.value(range).mid(0, 12), was) << block.range;
        EXPECT_EQ(now.mid(0, 12), months) << block.range;
        if (block.years == MonthBlock::None)
            continue;
        // Year 2 from the new last month or the new year's total, year 3 from year 2, as before the move.
        const int base = block.years == MonthBlock::LastMonth ? 11 : 12;
        const double ratio = now.value(base).toDouble() / before.value(range).value(base).toDouble();
        EXPECT_NEAR(now.value(13).toDouble(), before.value(range).value(13).toDouble() * ratio, 1e-6) << block.range;
        EXPECT_NEAR(now.value(14).toDouble(), before.value(range).value(14).toDouble() * ratio, 1e-6) << block.range;
        EXPECT_NE(now.value(13).toDouble(), 0) << block.range;
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QString::fromUtf8(move.filled))) << told.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Samples,
                         StartMovedInEveryBlock,
                         testing::Combine(testing::ValuesIn(kStartMoves),
                                          testing::Values("HarbourStreetBakery", "GreenLaneGardenServices")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::string(std::get<1>(info.param)) == "HarbourStreetBakery" ? "Bakery"
                                                                                                   : "Garden");
                         });

} // namespace
} // namespace plansetupinprogramtest
