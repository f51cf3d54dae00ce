// A plan kept in a word-processor document (the bakery sample as the word-processor export writes it), opened and
// saved by the running program.
#include "ShellMachine.h"

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

/** The exported bakery sample in the work folder with the sample's workbook beside it. */
QString exportedSample(ShellMachine& machine)
{
    machine.registerSampleEdition();
    const QString plan = machine.sampleWordProcessorPlan({u"--publish"_s}, u"bakery.docx"_s);
    EXPECT_FALSE(plan.isEmpty());
    EXPECT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    return plan;
}

} // namespace

// Such a plan keeps no settings: the task list's checks of them find nothing and say nothing.
TEST(WordProcessorPlan, OpensWithoutAMessage)
{
    ShellMachine machine;
    const QString plan = exportedSample(machine);
    const RunResult run = machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions/>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"window frmMain"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt "_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"DoAction error"_s)) << run.errors.toStdString();
}
