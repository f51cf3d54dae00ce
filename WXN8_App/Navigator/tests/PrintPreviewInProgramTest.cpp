// The print preview of the whole plan in the running program, closed by the user while its document is built (in the
// middle of a chart's picture too) or once it is: the program's log tells of no step skipped over an error; and the
// window it covers.
#include "BakeryWithPublishing.h"
#include "ProgramInProcess.h"

#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Publish/frmPrintPlanDialog.h"
#include "WXN8_App/Shell/IPublisher.h"
#include "WXN8_Publish/windows/ctlVSPrintExport.h"
#include "WXN8_Publish/windows/frmPrintExport.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "platform/chart/ChartControl.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/print/PrintControl.h"
#include "testsupport/CaseNames.h"
#include "testsupport/SkippedSteps.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct PreviewClose
{
    const char* name;
    bool whileBuilt;                 // closed as soon as it shows, its document still being built
    bool whileAChartIsDrawn = false; // closed while the build draws a chart's picture
};

const PreviewClose kPreviewCloses[] = {
    {"WhileItsDocumentIsBuilt", true},
    {"WhileAChartIsDrawn", true, true},
    {"OnceItsDocumentIsBuilt", false},
};

/** The preview's Close clicked; false when no preview shows. */
bool closePreview()
{
    QWidget* preview = QApplication::activeModalWidget();
    if (!preview || !preview->isVisible() || preview->objectName() != u"frmPrintExport"_s)
        return false;
    QTest::mouseClick(preview->findChild<QPushButton*>(u"cmdClose"_s), Qt::LeftButton);
    return true;
}

class PrintPreviewClosed : public programtest::BakeryWithPublishing, public testing::WithParamInterface<PreviewClose>
{
};

TEST_P(PrintPreviewClosed, LogsNoSkippedStep)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    const PreviewClose& c = GetParam();

    testsupport::SkippedSteps log("wxn8.");
    bool closed = false;
    bool builtWhenClosed = false;
    // The click comes in the middle of a chart's picture, as the build lets the user's events in.
    WXN8_Workbook::Chart::setPublishObserver([&](platform::chart::ChartControl&) {
        if (c.whileAChartIsDrawn && !closed)
            closed = closePreview();
    });
    const auto noObserver = qScopeGuard([] { WXN8_Workbook::Chart::setPublishObserver(nullptr); });
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (closed || !preview || !preview->isVisible() || preview->objectName() != u"frmPrintExport"_s)
            return;
        const auto* host = preview->findChild<WXN8_Publish::ctlVSPrintExport*>();
        const auto pages = host ? host->vsPrinterObject() : nullptr;
        const bool built = pages && pages->engineState() == 0 && pages->pageCount() > 0;
        if ((!c.whileBuilt && !built) || c.whileAChartIsDrawn)
            return;
        builtWhenClosed = built;
        closed = closePreview();
    });
    user.start(20);
    program.app->Helper()->PrintPreviewPlan();
    user.stop();

    ASSERT_TRUE(closed);
    EXPECT_EQ(builtWhenClosed, !c.whileBuilt);
    EXPECT_EQ(log.lines, QStringList());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the preview is gone";
}

INSTANTIATE_TEST_SUITE_P(Closes, PrintPreviewClosed, testing::ValuesIn(kPreviewCloses), testsupport::CaseName{});

/** The program's questions answered as QuietPrompts does; its dialogs are shown, and once one has closed no window
 *  of the program is active, as on a desktop without a window manager. */
class ShownDialogs : public programtest::QuietPrompts
{
public:
    void ShowDialog(const QString& id, QDialog& dialog) override
    {
        asked << id;
        dialog.exec();
        QApplication::setActiveWindow(nullptr);
    }
};

// The preview asked for in the print dialog covers the program's window, although the dialog it was asked in has
// gone and no window of the program is active any more.
TEST_F(PrintPreviewClosed, FromThePrintDialogCoversTheProgramWindow)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    program.window()->setGeometry(60, 40, 1000, 700);
    program.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));

    ShownDialogs prompts;
    WXN8_App::ShellPrompts::install(&prompts);
    const auto restore = qScopeGuard([&] { WXN8_App::ShellPrompts::install(&program.prompts); });
    QRect shown;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* print = qobject_cast<WXN8_App::Publish::frmPrintPlanDialog*>(modal); print && print->isVisible()) {
            print->button(WXN8_App::Publish::frmPrintPlanDialog::Preview)->click();
            return;
        }
        auto* preview = qobject_cast<WXN8_Publish::frmPrintExport*>(modal);
        if (!preview || !preview->isVisible() || !shown.isNull())
            return;
        shown = preview->geometry();
        preview->closeButton()->click();
    });
    user.start(20);
    program.app->Helper()->PrintPlan();
    user.stop();

    EXPECT_EQ(prompts.asked, QStringList{u"frmPrintPlanDialog"_s});
    EXPECT_EQ(shown, program.window()->geometry());
}

} // namespace
