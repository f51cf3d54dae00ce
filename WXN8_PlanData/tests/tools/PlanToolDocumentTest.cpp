#include "PlanTestSupport.h"

#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using plantest::plantool;
using plantest::ToolRun;
using testsupport::fixture;

namespace {

QString samplePlan()
{
    return fixture(u"../../../templates/SmallBusinessPlan/Samples/HarbourStreetBakery.sbp"_s);
}

/** The outline lines of one node type ("level<TAB>number<TAB>type<TAB>id<TAB>title"). */
QStringList linesOfType(const QString& outline, const QString& type)
{
    QStringList lines;
    for (const QString& line : outline.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.section(u'\t', 2, 2) == type)
            lines << line;
    }
    return lines;
}

struct ItemsCase
{
    const char* name;
    const char* type;
};

class PlanToolDocument : public ::testing::TestWithParam<ItemsCase>
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        const ToolRun run = plantool({u"todoc"_s, samplePlan(), document()});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static QString document() { return folder->filePath(u"bakery.docx"_s); }

    static inline QTemporaryDir* folder = nullptr;
};

// Items that the document keeps with their titles read back as the XML plan lists them.
TEST_P(PlanToolDocument, ItemsOfTheSamplePlanReadBackFromItsDocument)
{
    const ToolRun xml = plantool({u"items"_s, samplePlan(), QString::fromLatin1(GetParam().type)});
    const ToolRun doc = plantool({u"items"_s, document(), QString::fromLatin1(GetParam().type)});
    EXPECT_EQ(doc.status, 0);
    EXPECT_FALSE(xml.out.isEmpty());
    EXPECT_EQ(doc.out, xml.out);
}

const ItemsCase kItems[] = {
    {"Topics", "topics"},
    {"Charts", "charts"},
    {"OrgCharts", "orgcharts"},
    {"CoverPage", "coverpage"},
    {"Contents", "tableofcontents"},
    {"Appendix", "appendix"},
};

INSTANTIATE_TEST_SUITE_P(Collections, PlanToolDocument, ::testing::ValuesIn(kItems), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(PlanToolDocument, TheDocumentOpensAsAWordProcessorPlanWithTheSampleOutline)
{
    const ToolRun open = plantool({u"open"_s, document()});
    EXPECT_EQ(open.out,
              u"OpenPlan=True\nPlanType=103\nMajorVersion=8\nPlanProduct=2\nVersion=8.00.00\n"
              "PlanDataStorage=WXNWordDoc\nPlanLocaleID=\nErrorNumber=\nErrorDescription=\n"_s);

    const ToolRun xml = plantool({u"outline"_s, samplePlan()});
    const ToolRun doc = plantool({u"outline"_s, document()});
    ASSERT_EQ(doc.status, 0);
    // Topics keep level, number, id and title; the cover page keeps its place at the top.
    EXPECT_EQ(linesOfType(doc.out, u"topic"_s), linesOfType(xml.out, u"topic"_s));
    EXPECT_EQ(linesOfType(doc.out, u"topic"_s).size(), 30);
    EXPECT_TRUE(doc.out.startsWith(u"1\t\tcoverpage\t40000000000000000000000000000001\tCover Page\n"_s));
    // Tables and charts hang under the item before them, the appendix copies under the appendix.
    EXPECT_EQ(linesOfType(doc.out, u"chart"_s).size(), 4);
    EXPECT_TRUE(doc.out.contains(u"1\t\tappendix\t40000000000000000000000000000005\tAppendix\n"_s));
    EXPECT_TRUE(
        doc.out.contains(u"2\t\ttable\t40000000000000000000000000000005.20000000000000000000000000000400\tTable\n"_s));
}

TEST(PlanToolDocumentErrors, APlanThatDoesNotOpenOrATargetThatCannotBeWrittenFails)
{
    QTemporaryDir dir;
    EXPECT_NE(plantool({u"todoc"_s, fixture(u"no-plandata.xml"_s), dir.filePath(u"a.docx"_s)}).status, 0);
    EXPECT_NE(plantool({u"todoc"_s, samplePlan(), dir.filePath(u"no/such/a.docx"_s)}).status, 0);
    EXPECT_EQ(plantool({u"todoc"_s, samplePlan()}).status, 2);
}

} // namespace
