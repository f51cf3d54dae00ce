// Plans going back and forth between a plan file and a word-processor document through the running program (File,
// Export and File, Save As), and a document saved again by LibreOffice Writer: every item keeps its parent, its text
// and its place, and every cell of the workbook stays as it was.
#include "PlanEntries.h"
#include "ShellMachine.h"
#include "WordProcessorPlanPackage.h"
#include "WordProcessorPlanSample.h"

#include <QtCore/QProcess>
#include <QtPdf/QPdfDocument>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

/** What plantool's outline says on its error stream of the plan file: an item whose parent is missing shows there. */
QString outlineWarnings(const QString& plan)
{
    QProcess tool;
    tool.start(testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s), {u"outline"_s, plan});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardError());
}

class RoundTrip : public testing::TestWithParam<const char*>
{
};

} // namespace

// Sample plan → File, Export a document → File, Save As a plan file → File, Export a document again: each step keeps
// every item under its parent with its title and text, the appendix and the contents page, and every cell.
TEST_P(RoundTrip, KeepsEveryItemWithItsParentTextAndEveryCell)
{
    ShellMachine machine;
    const QString sample = QString::fromLatin1(GetParam());
    const QString work = machine.path("work") + u'/';
    const QString first = exportedWordProcessorPlan(machine, sample, u"first.docx"_s);
    ASSERT_FALSE(first.isEmpty());
    const RunResult saveAs = machine.run({u"/id=SBP"_s, first},
                                         u"file:"_s + work + u"again.sbp"_s,
                                         u"<actions><a type=\"invoke\">File_SaveAs</a></actions>"_s);
    ASSERT_EQ(saveAs.exitCode, 0) << saveAs.errors.toStdString();
    const RunResult exportAgain = machine.run({u"/id=SBP"_s, work + u"again.sbp"_s},
                                              u"doc|"_s + work + u"second.docx"_s,
                                              u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    ASSERT_EQ(exportAgain.exitCode, 0) << exportAgain.errors.toStdString();

    const QList<PlanEntry> original = planEntries(work + sample + u".sbp"_s);
    ASSERT_GT(original.size(), 40);
    expectSameEntries(original, planEntries(first), "the exported document");
    expectSameEntries(original, planEntries(work + u"again.sbp"_s), "the plan file saved from it");
    expectSameEntries(original, planEntries(work + u"second.docx"_s), "the document exported from that");
    EXPECT_FALSE(outlineWarnings(work + u"again.sbp"_s).contains(u"missing"_s));

    const QStringList cells = workbookCells(work + sample + u".xlsx"_s);
    ASSERT_GT(cells.size(), 1000);
    ASSERT_TRUE(writeCarriedWorkbook(first, machine.path("tmp") + u"/first.xlsx"_s));
    ASSERT_TRUE(writeCarriedWorkbook(work + u"second.docx"_s, machine.path("tmp") + u"/second.xlsx"_s));
    for (const QString& book :
         QStringList{machine.path("tmp") + u"/first.xlsx"_s, work + u"again.xlsx"_s, machine.path("tmp") + u"/second.xlsx"_s})
        EXPECT_EQ(cellDifferences(cells, workbookCells(book)).join(u"\n"_s).toStdString(), std::string()) << book.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Samples,
                         RoundTrip,
                         testing::Values("HarbourStreetBakery", "GreenLaneGardenServices"),
                         [](const auto& info) { return std::string(info.param); });

// A document of the program's export that LibreOffice Writer saved again, which dropped the bookmarks of two topics and
// of the organisation chart that follow tables: the outline shows them, the printed plan holds them under their own
// numbers, and Save As a plan file keeps them.
TEST(WordProcessorPlanRoundTrip, ADocumentSavedByLibreOfficeKeepsItsTopics)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString work = machine.path("work") + u'/';
    const QString plan = work + u"plan.docx"_s;
    ASSERT_TRUE(
        shelltest::ShellMachine::copyWritable(testsupport::fixture(u"wordplan/resaved-by-libreoffice.docx"_s), plan));
    const QString pdf = work + u"plan.pdf"_s;
    const RunResult printed = machine.run({u"/id=SBP"_s, plan},
                                          u"pdf|"_s + pdf + u",ok"_s,
                                          u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    ASSERT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
    const RunResult saved = machine.run({u"/id=SBP"_s, plan},
                                        u"file:"_s + work + u"plan.sbp"_s,
                                        u"<actions><a type=\"invoke\">File_SaveAs</a></actions>"_s);
    ASSERT_EQ(saved.exitCode, 0) << saved.errors.toStdString();

    for (const QString& file : QStringList{plan, work + u"plan.sbp"_s}) {
        const QList<PlanEntry> entries = planEntries(file);
        QStringList titles;
        for (const PlanEntry& entry : entries)
            titles << entry.title;
        for (const QString& title : {u"Locations and Facilities"_s, u"Projected Profit and Loss"_s,
                                     u"Organizational Chart"_s, u"Projected Cash Flow"_s}) {
            EXPECT_EQ(titles.count(title), 1) << file.toStdString() << ": " << title.toStdString();
        }
        const auto orgChart = std::find_if(entries.begin(), entries.end(), [](const PlanEntry& entry) {
            return entry.type == WXN8_PlanData::nodeOrgChart;
        });
        ASSERT_NE(orgChart, entries.end()) << file.toStdString();
        EXPECT_EQ(orgChart->parent, u"10000000000000000000000000000600"_s) << "under the Management Summary";
    }

    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None) << printed.errors.toStdString();
    QString text;
    for (int page = 0; page < document.pageCount(); ++page)
        text += document.getAllText(page).text() + u'\n';
    text = text.simplified();
    for (const QString& heading :
         {u"1.3 Locations and Facilities"_s, u"3.2 Projected Profit and Loss"_s, u"3.3 Projected Cash Flow"_s})
        EXPECT_TRUE(text.contains(heading)) << heading.toStdString();
    EXPECT_FALSE(text.contains(u"3.2 3.3"_s));
}
