// A plan kept in a word-processor document (the bakery sample as the word-processor export writes it), exported
// through File, Export in the running program: every format is written, and the PDF numbers each heading once.
#include "ProgramExportChecks.h"
#include "PublishTestSupport.h"

#include "WXN8_App/Shell/tests/ShellMachine.h"
#include "WXN8_App/Shell/tests/WordProcessorPlanSample.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

/** The exported bakery sample opened as a plan in the running program and exported through File, Export. */
RunResult exportWordProcessorPlan(ShellMachine& machine, const QString& answers)
{
    const QString plan = bakeryWordProcessorPlan(machine);
    return machine.run({u"/id=SBP"_s, plan}, answers, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
}

const publishtest::ExportFormatCase kWordPlanExports[] = {
    {"WebPage", "htm", "plan.htm", "<"},
    {"WordProcessorDocument", "doc", "plan.docx", "PK"},
    {"Presentation", "ppt", "plan.pptx", "PK"},
    {"Pdf", "pdf", "plan.pdf", "%PDF"},
};

class WordProcessorPlanExport : public testing::TestWithParam<publishtest::ExportFormatCase>
{
};

} // namespace

TEST_P(WordProcessorPlanExport, WritesTheWholePlan)
{
    ShellMachine machine;
    const QString target = machine.path("work") + u'/' + QString::fromLatin1(GetParam().file);
    const RunResult run = exportWordProcessorPlan(machine, QString::fromLatin1(GetParam().format) + u'|' + target);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    publishtest::expectExported(target, run, GetParam().magic, 10000);
}

INSTANTIATE_TEST_SUITE_P(Formats,
                         WordProcessorPlanExport,
                         testing::ValuesIn(kWordPlanExports),
                         testsupport::CaseName{});

// The document's headings carry the numbers the export wrote: the printed plan shows each number once.
TEST(WordProcessorPlanPdf, NumbersEachHeadingOnce)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: the PDF is not read back";
    ShellMachine machine;
    const QString target = machine.path("work") + u"/numbered.pdf"_s;
    const RunResult run = exportWordProcessorPlan(machine, u"pdf|"_s + target);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QProcess tool;
    tool.start(u"pdftotext"_s, {target, u"-"_s});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput()).simplified();
    for (const QString& heading : {u"1.0 Executive Summary"_s, u"1.2 Mission"_s, u"4.1 Market Segmentation"_s}) {
        EXPECT_TRUE(text.contains(heading)) << heading.toStdString();
        const QString number = heading.section(u' ', 0, 0);
        EXPECT_FALSE(text.contains(number + u' ' + heading)) << heading.toStdString();
    }
}
