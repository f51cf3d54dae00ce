// The print dialog's choices carried into the job: the dialog itself is still to come, so a stand-in registered
// under its class name answers with what a user would choose.
#include "PublishTestSupport.h"
#include "StandInPrintDialog.h"

#include "WXN8_App/ByName/MemberTables.h"
#include "platform/com/ClassRegistry.h"

using namespace publishtest;
using namespace Qt::StringLiterals;
using namespace WXN8_App::Publish;

namespace {

const QString kDialogClass = u"WXN8_App.frmPrintPlanDialog"_s;

/** Registers the stand-in for one test; `choose` fills the control and names the button pressed. */
struct DialogChoice
{
    explicit DialogChoice(RecordedJob& job, std::function<QString(StandInPrintDialogControl&)> choose)
    {
        com::ClassRegistry::registerClass(kDialogClass, [] { return std::make_shared<StandInPrintDialog>(); });
        job.prompts.onDialog = [this, choose](QDialog& window) {
            auto& dialog = static_cast<StandInPrintDialog&>(window);
            shown = &dialog;
            exportName = dialog.ExportFileName;
            mode = dialog.Mode;
            emit dialog.dialogControl().ButtonClick(choose(dialog.dialogControl()));
        };
    }
    ~DialogChoice() { com::ClassRegistry::unregisterClass(kDialogClass); }

    StandInPrintDialog* shown = nullptr;
    QString exportName;
    qint32 mode = 0;
};

TEST(PrintDialog, TheStandInOffersOnlyWhatTheJobReads)
{
    EXPECT_TRUE(WXN8_App::ByName::printDialogToCome()
                    .beyond(StandInPrintDialog::staticMetaObject, &QDialog::staticMetaObject)
                    .isEmpty());
    EXPECT_TRUE(
        WXN8_App::ByName::printDialogControlToCome().beyond(StandInPrintDialogControl::staticMetaObject).isEmpty());
}

TEST(PrintDialog, PrintingWithoutCopiesPrintsOnceOnTheChosenPrinterFromPageOne)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan); // the dialog is for a plan with its workbook
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    DialogChoice choice(job, [](StandInPrintDialogControl& control) {
        control.Device = u"Office Laser"_s;
        control.Copies = 0;
        return u"print"_s;
    });
    job.job.ShowDialog(pdmPrint);
    EXPECT_EQ(choice.mode, pdmPrint);
    EXPECT_EQ(choice.exportName, u"Harbour Street Bakery"_s) << "the plan's title is the proposed file name";
    const QStringList calls = job.calls();
    ASSERT_GE(calls.size(), 8);
    EXPECT_EQ(calls.mid(0, 8),
              (QStringList{u"Init 0||0"_s,
                           u"AbortWindow 1"_s,
                           u"Device Office Laser"_s,
                           u"Execute setcopies 1"_s,
                           u"Execute setfirstpagenumber 1"_s,
                           u"Execute setuseprintrange False"_s,
                           u"Execute setprintrangefrom -1"_s,
                           u"Execute setprintrangeto -1"_s}));
    EXPECT_TRUE(calls.contains(u"PrintParagraph 7.5 Projected Balance Sheet"_s)) << "the entire plan";
}

TEST(PrintDialog, AnExportOfChosenItemsGoesToTheFileTheDialogNames)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    const QString file = job.plan.dir.filePath(u"chosen.pdf"_s);
    DialogChoice choice(job, [&file](StandInPrintDialogControl& control) {
        control.PrintEntirePlan = false;
        control.SelectedItems = QVariantList{u"10000000000000000000000000000110"_s, u"no such item"_s};
        control.ExportFormat = pdtPDF;
        static_cast<StandInPrintDialog*>(control.parent())->ExportFileName = file;
        return u"export"_s;
    });
    job.job.ShowDialog(pdmExport);
    const QStringList calls = job.calls();
    EXPECT_EQ(calls.value(0), u"Init 1|"_s + file + u"|6"_s);
    EXPECT_TRUE(calls.contains(u"PrintParagraph 1.1 Objectives"_s));
    EXPECT_FALSE(calls.contains(u"PrintParagraph 1.0 Executive Summary"_s));
}

TEST(PrintDialog, CancellingPrintsNothing)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    DialogChoice choice(job, [](StandInPrintDialogControl&) { return u"cancel"_s; });
    job.job.ShowDialog(pdmPrint);
    EXPECT_TRUE(job.calls().isEmpty());
    EXPECT_EQ(job.prompts.messages, QStringList{u"frmPrintPlanDialog"_s});
}

TEST(PrintDialog, WithoutADialogTheUserIsToldAndNothingPrints)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    job.job.ShowDialog(pdmPrint);
    EXPECT_EQ(job.prompts.messages, QStringList{u"publish_nodialog"_s});
    EXPECT_TRUE(job.calls().isEmpty());
}

} // namespace
