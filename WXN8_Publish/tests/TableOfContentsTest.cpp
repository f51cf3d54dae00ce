/*
 * Checks the contents pages in two steps: first single lines, printed straight from an entry
 * string and measured on the page, then whole documents whose headings are tagged and listed by
 * CreateTOC. The headings have to be printed before CreateTOC, and in a kept document the contents
 * stay behind the body until EndDoc moves them to the front. Positions are in twips on a page
 * 12240 wide and 15840 high with margins of 1440.
 */
#include "PublishTestSupport.h"

#include "WXN8_Publish/engine/VSPrintExport.h"
#include "WXN8_Publish/tables/TableOfContents.h"

#include "testsupport/PrintQt.h"

#include "platform/print/PrintControl.h"

#include <gtest/gtest.h>

using namespace publishtest;
using platform::print::PageItem;
using WXN8_Publish::TableOfContents;
using WXN8_Publish::VSPrintExport;

namespace {

// The left margin of the body settings, from which the entry cases count their positions.
constexpr qint32 kLeft = 1440;

struct EntryCase
{
    const char* name;
    const char* entry;
    // The level returned for the line before, -1 for an unnumbered one. A chart line goes one
    // deeper than it: after -1 it is level 0, after 0 it is level 1.
    qint16 previous;
    qint16 level;
    const char* number; // "" when the line has no number column
    qint32 numberX;
    const char* text;
    qint32 textX;
    bool bold;
    bool blankBefore;
};

// Cells start 60 twips inside their column.
const EntryCase kEntries[] = {
    {"firstChapter",
     "H1|1|1.0 |Executive Summary",
     1,
     0,
     "1.0",
     kLeft + 60,
     "Executive Summary",
     kLeft + 550 + 60,
     true,
     false},
    {"laterChapter", "H1|2|2.0 |Market", 0, 0, "2.0", kLeft + 60, "Market", kLeft + 550 + 60, true, true},
    {"levelTwo",
     "H1|3|1.2.3 |Pricing",
     0,
     2,
     "1.2.3",
     kLeft + 1300 + 60,
     "Pricing",
     kLeft + 1300 + 750 + 60,
     false,
     false},
    {"deepIsLevelEight",
     "H1|4|1.2.3.4.5.6.7.8.9.10 |Deep",
     2,
     8,
     "1.2.3.4.5.6.7.8.9.10",
     kLeft + 5200 + 60,
     "Deep",
     kLeft + 5200 + 1350 + 60,
     false,
     false},
    {"numberingOff", "H1|4||Summary", 0, -1, "", 0, "Summary", kLeft + 60, true, false},
    {"chartAfterUnnumbered",
     "||3000000000000000000000000000001|Chart: Sales|2",
     -1,
     0,
     "",
     0,
     "Chart: Sales",
     kLeft + 60,
     true,
     false},
    {"chartAfterANumberedLine",
     "||3000000000000000000000000000001|Chart: Sales|2",
     0,
     1,
     "",
     0,
     "Chart: Sales",
     kLeft + 650 + 60,
     false,
     false},
    {"appendix", "H1|9|Appendix|Appendix|0", 1, -1, "", 0, "Appendix", kLeft + 60, true, true},
    {"titleWithABar",
     "H1|5|3.1 |Costs|and more",
     0,
     1,
     "3.1",
     kLeft + 650 + 60,
     "Costs",
     kLeft + 650 + 650 + 60,
     false,
     false},
};

// Indents grow by 650 a level, and the number column by 100 from 550. The number 1.2.3 is level 2,
// so it starts at 1440 + 1300 + 60 = 2800 and its text 750 further on, at 3550. Levels stop at 8:
// the number with ten parts is still indented by 8 x 650 = 5200.
class ContentsLine : public testing::TestWithParam<EntryCase>
{
};

} // namespace

TEST_P(ContentsLine, TakesItsLevelIndentNumberColumnAndWeight)
{
    const EntryCase& c = GetParam();
    VSPrintExport engine;
    startKept(engine);
    TableOfContents contents(engine);
    platform::print::PrintControl& control = engine.printer();
    // A known start height lets the check below detect a blank line before the entry: without one,
    // the text begins within 100 twips of 3000.
    control.setCurrentY(3000);
    EXPECT_EQ(contents.PrintTOCEntry(QString::fromLatin1(c.entry), 7, c.previous), c.level);
    const PageItem text = textItem(control, 1, QString::fromLatin1(c.text));
    ASSERT_FALSE(text.text.isEmpty());
    EXPECT_EQ(text.x1, c.textX);
    EXPECT_TRUE(text.text.contains(QStringLiteral(". . . ."))); // the leader follows the text
    EXPECT_LE(text.x2, 12240 - 1440 - 500 - 60);                // and is cut at its column's edge
    EXPECT_EQ(control.document().font(text.font).bold, c.bold);
    EXPECT_EQ(text.y1 > 3000 + 100, c.blankBefore);
    QStringList others;
    // Collects what else stands on the same baseline as text@x, so that a missing, extra or
    // shifted column shows up in one comparison.
    for (const PageItem& item : textsOn(control, 1)) {
        if (item.baseline == text.baseline && item.x1 != text.x1)
            others << item.text + u'@' + QString::number(item.x1);
    }
    // The number (cut at its column's edge when it is long) and the page in its own column.
    QStringList expected;
    if (*c.number) {
        const QString number = QString::fromLatin1(c.number);
        // A long number may be cut, so the part shown is taken from the page and only has to be a
        // non-empty beginning of the full number. Its position is still checked exactly.
        const QString shown = others.isEmpty() ? QString() : others.first().section(u'@', 0, 0);
        EXPECT_TRUE(number.startsWith(shown) && !shown.isEmpty()) << shown.toStdString();
        expected << shown + u'@' + QString::number(c.numberX);
    }
    // The page column is the last 500 twips before the right margin, so its text starts at 12240 -
    // 1440 - 500 + 60 = 10360.
    expected << QStringLiteral("7@") + QString::number(12240 - 1440 - 500 + 60);
    EXPECT_EQ(others, expected);
}

// The name of a case becomes part of its test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ContentsLine,
                         testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(TableOfContents, AnEntryWithoutATextFieldPrintsNoLine)
{
    VSPrintExport engine;
    startKept(engine);
    TableOfContents contents(engine);
    const auto before = engine.printer().document().pages().at(0).items.size();
    EXPECT_EQ(contents.PrintTOCEntry(QStringLiteral("Orphan"), 2, 1), -1);
    EXPECT_EQ(engine.printer().document().pages().at(0).items.size(), before);
}

namespace {

/** Headings 1.0, 1.1 and 2.0 on pages 1, 1 and 2; the last one starts near the bottom of page 1. */
void buildHeadings(VSPrintExport& engine)
{
    engine.StartTag(QStringLiteral("1.0 |Executive Summary"));
    engine.PrintParagraph(QStringLiteral("Executive Summary"));
    engine.EndTag();
    engine.StartTag(QStringLiteral("1.1 |Objectives"));
    engine.PrintParagraph(QStringLiteral("Objectives"));
    engine.EndTag();
    // At 14300, 100 twips above the bottom margin, the tag still opens on page 1 but its paragraph
    // no longer fits and goes to page 2. This lets the tests tell the tag's page from the
    // heading's page.
    engine.setCurrentY(15840 - 1440 - 100);
    engine.StartTag(QStringLiteral("2.0 |Company Summary"));
    engine.PrintParagraph(QStringLiteral("Company Summary"));
    engine.EndTag();
}

QString contentsPage(const platform::print::PrintControl& control, int page, const QString& title)
{
    // The blank and dot after the title pick the contents line with its leader. The page number is
    // the text on that baseline to the right of 10300; an empty result means none was found.
    const PageItem line = textItem(control, page, title + QStringLiteral(" ."));
    for (const PageItem& item : textsOn(control, page)) {
        if (item.baseline == line.baseline && item.x1 > 12240 - 1440 - 500)
            return item.text;
    }
    return QString();
}

} // namespace

TEST(TableOfContents, KeptDocumentsTakeTheHeadingsPagesAndLinkToThem)
{
    VSPrintExport engine;
    // Numbering from 5 shows page 1 as 5 and page 2 as 2 + 5 - 1 = 6.
    engine.Execute(QStringLiteral("setfirstpagenumber"), 5);
    startKept(engine);
    buildHeadings(engine);
    engine.CreateTOC();
    const platform::print::PrintControl& control = engine.printer();
    ASSERT_EQ(engine.state().TOCFirstPage, 3);
    EXPECT_EQ(engine.state().TOCLastPage, 3);
    // Shown with the first page number, as the footers show them.
    EXPECT_EQ(contentsPage(control, 3, QStringLiteral("Executive Summary")), QStringLiteral("5"));
    EXPECT_EQ(contentsPage(control, 3, QStringLiteral("Company Summary")), QStringLiteral("6"));
    // The link keeps the page as built and the heading's area.
    engine.printer().findTag(QStringLiteral("H1|3|"));
    // findTag leaves the found area in the control, so its top has to be read before the next
    // search.
    const qint32 top = engine.printer().y1();
    EXPECT_EQ(engine.printer().findTag(QStringLiteral("TOC|2|") + QString::number(top)), 3);
    engine.EndDoc();
    // EndDoc has moved the contents from page 3 to page 1. The middle of the title has to lie at
    // 12240 / 2 = 6120.
    const PageItem header = textItem(control, 1, QStringLiteral("Table of Contents"));
    EXPECT_NEAR((header.x1 + header.x2) / 2, 6120, 1);
    EXPECT_TRUE(control.document().font(header.font).bold);
}

TEST(TableOfContents, ContentsPagesMovedToTheFrontShowNoBodyPageNumber)
{
    VSPrintExport engine;
    startKept(engine);
    buildHeadings(engine);
    engine.CreateTOC();
    engine.EndDoc();
    const platform::print::PrintControl& control = engine.printer();
    ASSERT_EQ(control.pageCount(), 3);
    EXPECT_TRUE(pageText(control, 1).contains(QStringLiteral("Table of Contents")));
    EXPECT_FALSE(pageText(control, 1).contains(QStringLiteral("Page"))) << pageText(control, 1).toStdString();
    // The body keeps the numbers its contents lines give.
    EXPECT_TRUE(pageText(control, 2).contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(pageText(control, 3).contains(QStringLiteral("Page 2")));
}

TEST(TableOfContents, PagesPrintedAtOnceTakeThePageCurrentAtTheTag)
{
    VSPrintExport engine;
    engine.Init(false);
    engine.setDocPrintSettings(bodySettings());
    engine.StartDoc();
    buildHeadings(engine);
    engine.CreateTOC();
    const platform::print::PrintControl& control = engine.printer();
    // Page 1 is where the tag was opened, although the paragraph went to page 2; in a kept
    // document the same line gives 2.
    EXPECT_EQ(contentsPage(control, 3, QStringLiteral("Company Summary")), QStringLiteral("1"));
    EXPECT_EQ(engine.printer().findTag(QStringLiteral("TOC|")), 0); // no links on paper
}

TEST(TableOfContents, ALostHeadingTagEndsTheContents)
{
    VSPrintExport engine;
    startKept(engine);
    buildHeadings(engine);
    engine.state().TOCEntryCount = 5; // two more entries than tags
    engine.CreateTOC();
    EXPECT_EQ(contentsPage(engine.printer(), 3, QStringLiteral("Company Summary")), QStringLiteral("2"));
    EXPECT_EQ(engine.printer().findTag(QStringLiteral("TOC|")), 3);
}

TEST(TableOfContents, WithoutHeadingsAPageIsStillStarted)
{
    VSPrintExport engine;
    startKept(engine);
    engine.PrintParagraph(QStringLiteral("Body"));
    engine.CreateTOC();
    EXPECT_EQ(engine.PageCount(), 2);
    EXPECT_EQ(engine.state().TOCFirstPage, 2);
    EXPECT_EQ(engine.printer().pageBorder(), 0);
    EXPECT_EQ(engine.printer().header(), QStringLiteral("|Table of Contents|"));
}

TEST(TableOfContents, ContentsOnlyMakesTheRangeTheContentsPages)
{
    VSPrintExport engine;
    engine.Execute(QStringLiteral("tableofcontentsonly"), true);
    startKept(engine);
    buildHeadings(engine);
    engine.CreateTOC();
    // The range names the contents page as built, page 3 after two body pages, since EndDoc has
    // not run.
    EXPECT_EQ(engine.state().PrintRangeFrom, 3);
    EXPECT_EQ(engine.state().PrintRangeTo, 3);
}
