// The whole plan printed in the running program through File, Print and its dialog, on printers of the test's own
// that keep what each job sends them: the pages a printer receives, in their order and on their paper.
#include "BakeryWithPublishing.h"
#include "ProgramInProcess.h"

#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Publish/frmPrintPlanDialog.h"
#include "WXN8_Document/Document.h"
#include "platform/print/tests/PdfPrinters.h"
#include "platform/print/tests/PrintedPages.h"

#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_App::Publish::frmPrintPlanDialog;

namespace {

/** The program's questions answered as QuietPrompts does, its print dialog with a press of one of its buttons. */
class PrintDialogPrompts : public programtest::QuietPrompts
{
public:
    explicit PrintDialogPrompts(frmPrintPlanDialog::Button button) : m_button(button) {}
    void ShowDialog(const QString& id, QDialog& dialog) override
    {
        asked << id;
        if (auto* print = qobject_cast<frmPrintPlanDialog*>(&dialog))
            print->button(m_button)->click();
    }

private:
    frmPrintPlanDialog::Button m_button;
};

class PlanPrintedInTheProgram : public programtest::BakeryWithPublishing
{
protected:
    /** File, Print on the open plan, the dialog's Print pressed. */
    static void printThroughTheDialog(programtest::ProgramInProcess& program)
    {
        PrintDialogPrompts prompts(frmPrintPlanDialog::Print);
        WXN8_App::ShellPrompts::install(&prompts);
        program.app->Helper()->PrintPlan();
        WXN8_App::ShellPrompts::install(&program.prompts);
        EXPECT_EQ(prompts.asked, QStringList{u"frmPrintPlanDialog"_s});
    }
};

TEST_F(PlanPrintedInTheProgram, APrinterReceivesTheCoverTheLegalPageAndTheContentsFirst)
{
    printtest::PdfPrinters printers;
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    printThroughTheDialog(program);

    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs.front().printer, u"Office Laser"_s);
    const printtest::PrintedPages pages(printers.jobs.front().pdf);
    ASSERT_GT(pages.texts.size(), 12);
    EXPECT_TRUE(pages.texts.at(0).startsWith(u"Business Plan Prepared by the owners"_s)) << pages.texts.at(0).toStdString();
    EXPECT_TRUE(pages.texts.at(1).contains(u"The undersigned reader acknowledges"_s)) << pages.texts.at(1).toStdString();
    EXPECT_TRUE(pages.texts.at(2).contains(u"Table of Contents"_s)) << pages.texts.at(2).toStdString();
    EXPECT_TRUE(pages.texts.at(3).contains(u"1.0 Executive Summary"_s)) << pages.texts.at(3).toStdString();
    EXPECT_FALSE(pages.texts.last().contains(u"The undersigned reader acknowledges"_s)) << pages.texts.last().toStdString();
}

} // namespace
