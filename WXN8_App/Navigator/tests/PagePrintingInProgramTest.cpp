// Pages of the running program printed from their own windows: the real application, main window and plan of the
// sample edition, the print dialog answered with a file.
#include "ProgramInProcess.h"

#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebBrowser.h"
#include "platform/html/WebEngineSetup.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrintDialog>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

using namespace Qt::StringLiterals;

namespace {

const bool kPagePrintingEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kPagePrintingMission = u"10000000000000000000000000000120"_s;
const QString kPagePrintingObjectives = u"10000000000000000000000000000110"_s;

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
    ASSERT_TRUE(instructions->browser()->waitWhileBusy());

    const QString path = machine.path("work") + u"/instructions.pdf"_s;
    int asked = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (auto* name = dialog->findChild<QLineEdit*>(u"filename"_s))
            name->setText(path);
        ++asked;
        dialog->accept();
    });
    user.start(20);
    instructions->toolbar()->click(instructions->popupItem(u"Print"_s));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(platform::html::SyncWait::waitUntil([&] { return isWholePrintedPdf(path); }, 60000));

    // The program goes on: another topic opens beside its instructions.
    program.click(kPagePrintingObjectives);
    EXPECT_EQ(program.window()->PageView()->CurrentID(), kPagePrintingObjectives);
}

} // namespace
