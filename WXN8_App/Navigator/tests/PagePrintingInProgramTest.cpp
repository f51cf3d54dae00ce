// Pages of the running program printed from their own windows: the real application, main window and plan of the
// sample edition, the print dialog answered with a file.
#include "ProgramInProcess.h"

#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/frmHelp.h"
#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_Document/Document.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebBrowser.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/print/tests/PrintedPages.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Drives a complete running program: each test opens a copy of the sample plan, brings up an HTML
// page and picks Print from that page's own popup menu. The click blocks in a modal print dialog,
// so a 20 ms timer plays the user, naming the output file and accepting. The PDF is written after
// the dialog has closed, so the tests poll the file until it is complete. The engine is prepared
// here during static initialisation, ahead of any test body.
const bool kPagePrintingEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kPagePrintingMission = u"10000000000000000000000000000120"_s;
const QString kPagePrintingObjectives = u"10000000000000000000000000000110"_s;

// A file that exists may still be half written, so both ends are checked: the header at the start
// and the end marker at the close. Trimming allows for a line break after the marker. A missing or
// unopenable file counts as not ready, which lets callers poll this.
bool isWholePrintedPdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

// The instructions beside a topic, printed from the menu of a right click in them: the page is written once the
// engine has made it, and the program goes on.
TEST(PagePrintingInTheProgram, TheInstructionsPrintedFromTheirMenuAreWrittenAndTheProgramGoesOn)
{
    ASSERT_TRUE(kPagePrintingEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    program.click(kPagePrintingMission);
    WXN8_HTMLViewer::HTMLViewerBasic* instructions =
        program.window()->PageView()->GetInstructions()->GetHTMLView()->view();
    ASSERT_NE(instructions, nullptr);
    // Printing starts only once the page has finished loading.
    ASSERT_TRUE(instructions->browser()->waitWhileBusy());

    const QString path = machine.path("work") + u"/instructions.pdf"_s;
    int asked = 0;
    QTimer user;
    // Ticks arrive inside the dialog's own event loop while the click below is still waiting.
    // Those before the dialog is visible do nothing.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (auto* name = dialog->findChild<QLineEdit*>(u"filename"_s))
            name->setText(path);
        // Counts dialogs answered, not ticks, so exactly one is expected after the click.
        ++asked;
        dialog->accept();
    });
    user.start(20);
    instructions->toolbar()->click(instructions->popupItem(u"Print"_s));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(platform::html::SyncWait::waitUntil([&] { return isWholePrintedPdf(path); }, 60000));

    // The program goes on: another topic opens beside its instructions.
    program.click(kPagePrintingObjectives);
    // A topic change after the job shows that the pane still responds once printing is over.
    EXPECT_EQ(program.window()->PageView()->CurrentID(), kPagePrintingObjectives);
}

// A page printed from its own window starts the print dialog on the plan's paper, not on the print system's own
// (A4 here), and its PDF is on that paper.
struct PagePaperCase
{
    const char* name;
    // A function, not a viewer, because the table is built before any program or window exists.
    WXN8_HTMLViewer::HTMLViewerBasic* (*viewer)(programtest::ProgramInProcess& program);
    const char* paper; // the plan's paper setting
    QPageSize::PageSizeId id;
    // Points are 1/72 inch: Letter is 8.5 × 11 in, so 612 × 792; Legal is 14 in long, so 1008.
    QSize points;
};

WXN8_HTMLViewer::HTMLViewerBasic* instructionsBesideATopic(programtest::ProgramInProcess& program)
{
    program.click(kPagePrintingMission);
    return program.window()->PageView()->GetInstructions()->GetHTMLView()->view();
}

// Help opens in a window of its own, so the program is not needed; the parameter only matches the
// case's function type.
WXN8_HTMLViewer::HTMLViewerBasic* helpWindow(programtest::ProgramInProcess&)
{
    return WXN8_App::HelpLib::ShowContext(1046, QString())->viewer();
}

const PagePaperCase kPagePaperCases[] = {
    {"InstructionsOnLetter", instructionsBesideATopic, "Letter", QPageSize::Letter, QSize(612, 792)},
    {"HelpOnLegal", helpWindow, "Legal", QPageSize::Legal, QSize(612, 1008)},
};

class PagePrintedFromItsWindow : public testing::TestWithParam<PagePaperCase>
{
};

TEST_P(PagePrintedFromItsWindow, IsOnThePlansPaper)
{
    const PagePaperCase& c = GetParam();
    ASSERT_TRUE(kPagePrintingEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    // Set after the plan is open, as the setting lives in its data, and before the page is shown
    // and printed.
    program.app->Document()->Plandata()->Data()->OtherSettings()->Add(
        WXN8_PlanData::prefPrinting, u"papersize"_s, QString::fromLatin1(c.paper));
    WXN8_HTMLViewer::HTMLViewerBasic* viewer = c.viewer(program);
    ASSERT_NE(viewer, nullptr);
    // Declared after the program, so the help windows close before it is destroyed, also when a
    // later assertion ends the test.
    const auto closeWindows = qScopeGuard([] { WXN8_App::HelpLib::CloseAll(); });
    ASSERT_TRUE(viewer->browser()->waitWhileBusy());

    const QString path = machine.path("work") + u"/page.pdf"_s;
    QList<QPageSize::PageSizeId> offered;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Read before accepting, so this is the paper the dialog started with. A list also reveals
        // a second dialog, which a single value would hide.
        offered << dialog->printer()->pageLayout().pageSize().id();
        if (auto* name = dialog->findChild<QLineEdit*>(u"filename"_s))
            name->setText(path);
        dialog->accept();
    });
    user.start(20);
    viewer->toolbar()->click(viewer->popupItem(u"Print"_s));
    user.stop();
    EXPECT_EQ(offered, QList<QPageSize::PageSizeId>{c.id}) << "the dialog starts from the plan's paper";
    ASSERT_TRUE(platform::html::SyncWait::waitUntil([&] { return isWholePrintedPdf(path); }, 60000));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const printtest::PrintedPages pages(file.readAll());
    // Without this check a PDF with no pages would pass the loop below unexamined.
    ASSERT_FALSE(pages.sizes.isEmpty());
    for (const QSize& size : pages.sizes)
        EXPECT_EQ(size, c.points);
}

INSTANTIATE_TEST_SUITE_P(Windows,
                         PagePrintedFromItsWindow,
                         testing::ValuesIn(kPagePaperCases),
                         testsupport::CaseName{});

} // namespace
