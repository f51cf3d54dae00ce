// The print preview of the whole plan in the running program, closed by the user while its document is built or
// once it is: the program's log tells of no step skipped over an error.
#include "ProgramInProcess.h"

#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Shell/IPublisher.h"
#include "WXN8_Publish/windows/ctlVSPrintExport.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/print/PrintControl.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const bool kPreviewEnginePrepared = (platform::html::prepareWebEngine(), true);

/** The log lines of the publishing job and the print engine that tell of a skipped step, while it lives. */
class SkippedStepLog
{
public:
    SkippedStepLog()
    {
        current = this;
        previousFilter = QLoggingCategory::installFilter([](QLoggingCategory* category) {
            if (previousFilter)
                previousFilter(category);
            if (QByteArray(category->categoryName()).startsWith("wxn8."))
                category->setEnabled(QtDebugMsg, true);
        });
        previousHandler =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (current && text.contains(u"step was skipped"_s))
                    current->lines << QString::fromLatin1(context.category) + u": "_s + text;
                if (previousHandler)
                    previousHandler(type, context, text);
            });
    }
    ~SkippedStepLog()
    {
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::installFilter(previousFilter);
        current = nullptr;
    }
    QStringList lines;

private:
    static inline SkippedStepLog* current = nullptr;
    static inline QLoggingCategory::CategoryFilter previousFilter = nullptr;
    static inline QtMessageHandler previousHandler = nullptr;
};

struct PreviewClose
{
    const char* name;
    bool whileBuilt; // closed as soon as it shows, its document still being built
};

const PreviewClose kPreviewCloses[] = {
    {"WhileItsDocumentIsBuilt", true},
    {"OnceItsDocumentIsBuilt", false},
};

class PrintPreviewClosed : public testing::TestWithParam<PreviewClose>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kPreviewEnginePrepared);
        WXN8_App::Publish::install();
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.copySamplePlan(u"bakery.sbp"_s);
        ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    }
    void TearDown() override { WXN8_App::IPublisher::install(nullptr); }

    shelltest::ShellMachine machine;
    QString plan;
};

TEST_P(PrintPreviewClosed, LogsNoSkippedStep)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    const PreviewClose& c = GetParam();

    SkippedStepLog log;
    bool closed = false;
    bool builtWhenClosed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (closed || !preview || !preview->isVisible() || preview->objectName() != u"frmPrintExport"_s)
            return;
        const auto* host = preview->findChild<WXN8_Publish::ctlVSPrintExport*>();
        const auto pages = host ? host->vsPrinterObject() : nullptr;
        const bool built = pages && pages->engineState() == 0 && pages->pageCount() > 0;
        if (!c.whileBuilt && !built)
            return;
        closed = true;
        builtWhenClosed = built;
        QTest::mouseClick(preview->findChild<QPushButton*>(u"cmdClose"_s), Qt::LeftButton);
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

} // namespace
