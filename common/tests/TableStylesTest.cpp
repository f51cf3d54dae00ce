/*
 * Builds table styles in code or from short XML texts, writes them out and compares the result
 * exactly, including tabs, line ends and spaces. A colTableStyles holds TableStyleItem objects;
 * the Format of an item can in turn hold formats for its first row and for lists of alternating
 * rows. Expected texts are kept as rows of "N|text" and expanded by lines() before the comparison.
 * The later tests cover merging by id, present and absent lists, special characters and the root
 * name.
 */
#include "common/tablestyles/FontObject.h"
#include "common/tablestyles/TableStyleFormat.h"
#include "common/tablestyles/TableStyleItem.h"
#include "common/tablestyles/colTableStyles.h"

#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

using namespace common;

namespace {

// Lines joined by CR LF, each "N|text" indented by N tabs.
QString lines(const QStringList& rows)
{
    QStringList out;
    for (const QString& row : rows) {
        // Only the first bar divides the row: "3|<firstRow>" becomes three tabs and "<firstRow>",
        // and a later bar would stay in the text.
        const qsizetype bar = row.indexOf('|');
        out << QString(row.left(bar).toInt(), '\t') + row.mid(bar + 1);
    }
    // Line ends stand only between rows, so the expected text has none after the last one.
    return out.join("\r\n");
}

// Sets only the background; the border and foreground stay at their defaults, as the inner formats
// of kExample show.
std::shared_ptr<TableStyleFormat> band(qint32 background)
{
    auto format = std::make_shared<TableStyleFormat>();
    format->ColorBackground = background;
    return format;
}

// The spacing before "/>" differs between the border and color elements and is part of the
// comparison.
const QStringList kExample = {
    "0|<tableStyles>",
    "1|<tableStyleItem id=\"100\">",
    "2|<description><![CDATA[Banded rows]]></description>",
    "2|<tableStyleFormat>",
    "3|<border color=\"0\" left=\"-1\" right=\"-1\" top=\"-1\" bottom=\"-1\" />",
    "3|<color crforeground=\"0\" crbackground=\"16777215\"/>",
    "3|<fontFormat bold=\"True\" italic=\"False\"/>",
    "3|<alternateRows>",
    "4|<tableStyleFormat>",
    "5|<border color=\"0\" left=\"0\" right=\"0\" top=\"0\" bottom=\"0\" />",
    "5|<color crforeground=\"0\" crbackground=\"12632256\"/>",
    "4|</tableStyleFormat>",
    "4|<tableStyleFormat>",
    "5|<border color=\"0\" left=\"0\" right=\"0\" top=\"0\" bottom=\"0\" />",
    "5|<color crforeground=\"0\" crbackground=\"16777215\"/>",
    "4|</tableStyleFormat>",
    "3|</alternateRows>",
    "3|<firstRow>",
    "4|<tableStyleFormat>",
    "5|<border color=\"0\" left=\"0\" right=\"0\" top=\"0\" bottom=\"0\" />",
    "5|<color crforeground=\"16777215\" crbackground=\"0\"/>",
    "4|</tableStyleFormat>",
    "3|</firstRow>",
    "2|</tableStyleFormat>",
    "1|</tableStyleItem>",
    "0|</tableStyles>",
};

TEST(TableStyles, WritesTheBandedExampleAndReadsItBack)
{
    auto style = std::make_shared<TableStyleItem>();
    style->ID = "100";
    style->Description = "Banded rows";
    TableStyleFormat& format = *style->Format;
    format.BorderLeft = format.BorderRight = format.BorderTop = format.BorderBottom = -1;
    format.Font = std::make_shared<FontObject>();
    format.Font->Bold = true;
    // The list order is the output order: 12632256 is written before 16777215.
    format.AlternateRows = std::make_shared<TableStyleFormatList>(TableStyleFormatList{band(12632256), band(16777215)});
    format.FirstRow = std::make_shared<TableStyleFormat>();
    format.FirstRow->ColorForeground = 16777215;
    format.FirstRow->ColorBackground = 0;
    colTableStyles styles;
    styles.Add(style, "100");

    const QString expected = lines(kExample);
    EXPECT_EQ(styles.Serialize(0, "tableStyles"), expected);
    // Rows 1 to 24 of the 26 are the item without the outer tableStyles tags. They keep their
    // indent because an item is written at level 1 by default.
    EXPECT_EQ(style->Serialize(), lines(kExample.mid(1, 24)));

    colTableStyles read;
    read.Deserialize(expected);
    // Writing again compares every value that was read, without looking at the fields one by one.
    EXPECT_EQ(read.Serialize(0, "tableStyles"), expected);
}

TEST(TableStyles, NewObjectsWriteTheirDefaults)
{
    EXPECT_EQ(TableStyleFormat().Serialize(0),
              lines({"0|<tableStyleFormat>", "1|<border color=\"0\" left=\"0\" right=\"0\" top=\"0\" bottom=\"0\" />",
                     "1|<color crforeground=\"0\" crbackground=\"16777215\"/>", "0|</tableStyleFormat>"}));
    // The default level 1 gives one tab before the item and two before its description, which is
    // written even when empty.
    EXPECT_TRUE(TableStyleItem().Serialize().startsWith("\t<tableStyleItem id=\"\">\r\n\t\t<description><![CDATA[]]>"));
}

struct TableStylesReadCase
{
    const char* name;
    const char* xml;
    QStringList written; // the format written again at level 0, between its start and end tags
};

const QString kDefaultBorder = "1|<border color=\"0\" left=\"0\" right=\"0\" top=\"0\" bottom=\"0\" />";
const QString kDefaultColor = "1|<color crforeground=\"0\" crbackground=\"16777215\"/>";

// Each row changes a new format. "abc" is no number and 40000 is above 32,767, the largest signed
// 16-bit value, so these two fields keep 0 while their valid neighbours are taken. Text that does
// not parse is refused as a whole: the top='-1' before the missing end tag has no effect.
const TableStylesReadCase kTableStylesReads[] = {
    {"NoChildrenKeepsDefaults", "<x/>", {kDefaultBorder, kDefaultColor}},
    {"OnlyTheAttributesGiven",
     "<x><border top='-1'/></x>",
     {"1|<border color=\"0\" left=\"0\" right=\"0\" top=\"-1\" bottom=\"0\" />", kDefaultColor}},
    {"BadOrTooLargeValuesLeaveTheirField",
     "<x><border color='abc' left='40000' right='-1'/><color crforeground='255'/></x>",
     {"1|<border color=\"0\" left=\"0\" right=\"-1\" top=\"0\" bottom=\"0\" />",
      "1|<color crforeground=\"255\" crbackground=\"16777215\"/>"}},
    {"LastElementWins",
     "<x><color crbackground='1'/><color crbackground='2'/></x>",
     {kDefaultBorder, "1|<color crforeground=\"0\" crbackground=\"2\"/>"}},
    {"EmptyFirstRowIsADefaultFormat",
     "<x><firstRow/></x>",
     {kDefaultBorder,
      kDefaultColor,
      "1|<firstRow>",
      "2|<tableStyleFormat>",
      "3|<border color=\"0\" left=\"0\" right=\"0\" top=\"0\" bottom=\"0\" />",
      "3|<color crforeground=\"0\" crbackground=\"16777215\"/>",
      "2|</tableStyleFormat>",
      "1|</firstRow>"}},
    {"EmptyListWritesNothing", "<x><alternateRows/></x>", {kDefaultBorder, kDefaultColor}},
    {"FontWithoutAttributesIsPlain",
     "<x><fontFormat/></x>",
     {kDefaultBorder, kDefaultColor, "1|<fontFormat bold=\"False\" italic=\"False\"/>"}},
    {"FontFlagsAsWordsOrNumbers",
     "<x><fontFormat bold='true' italic='1'/></x>",
     {kDefaultBorder, kDefaultColor, "1|<fontFormat bold=\"True\" italic=\"True\"/>"}},
    {"UnparsableTextChangesNothing", "<x><border top='-1'>", {kDefaultBorder, kDefaultColor}},
};

class FormatReads : public ::testing::TestWithParam<TableStylesReadCase>
{
};

TEST_P(FormatReads, WriteBackAsRead)
{
    TableStyleFormat format;
    format.Deserialize(QString(GetParam().xml));
    // The rows list only what lies between the outer tags, since those are the same for all; they
    // are added here.
    QStringList expected = GetParam().written;
    expected.prepend("0|<tableStyleFormat>");
    expected.append("0|</tableStyleFormat>");
    EXPECT_EQ(format.Serialize(0), lines(expected));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(, FormatReads, ::testing::ValuesIn(kTableStylesReads), testsupport::CaseName{});

TEST(TableStyles, ListsArePresentOrAbsent)
{
    TableStyleFormat format;
    // Null means that the element was absent, while an empty element gives a list with no entries.
    // Both write nothing, so only the pointers show the difference.
    EXPECT_EQ(format.AlternateRows, nullptr);
    format.Deserialize(QString("<x><alternateRows/><subtotalRows><other/><tableStyleFormat/></subtotalRows></x>"));
    ASSERT_NE(format.AlternateRows, nullptr);
    EXPECT_TRUE(format.AlternateRows->isEmpty());
    ASSERT_NE(format.SubtotalRows, nullptr);
    // The foreign element "other" is skipped and does not count as an entry.
    EXPECT_EQ(format.SubtotalRows->size(), 1);
    EXPECT_EQ(format.AlternateColumns, nullptr);
}

TEST(TableStyles, SetsMergeByIdIgnoringCase)
{
    colTableStyles styles;
    styles.Deserialize(QString("<any><tableStyleItem id='a1'><description>first</description></tableStyleItem>"
                               "<tableStyleItem id='100'><description>one</description></tableStyleItem>"
                               "<tableStyleItem id='100'><description>two</description></tableStyleItem></any>"));
    // Three items were read, but the second "100" replaced the first.
    ASSERT_EQ(styles.Count(), 2);
    EXPECT_EQ(styles.Item("100")->Description, "two");

    // A single item may be the root itself. "A1" matches "a1", which stood first; it is replaced
    // and moves behind "100", so it is found at position 2 and the count stays 2.
    styles.Deserialize(QString("<tableStyleItem id='A1'><description>again</description></tableStyleItem>"));
    ASSERT_EQ(styles.Count(), 2);
    EXPECT_EQ(styles.Item(2)->Description, "again");
    // The lookup ignores letter case, but the item keeps its id as last read.
    EXPECT_EQ(styles.Item("a1")->ID, "A1");

    EXPECT_FALSE(styles.ItemExists("nope"));
    EXPECT_NE(testsupport::errorOf([&] { styles.Item("nope"); }), 0);
    // The key decides, not the id of the item, which is empty here.
    EXPECT_NE(testsupport::errorOf([&] { styles.Add(std::make_shared<TableStyleItem>(), "100"); }), 0);
    styles.Remove("A1");
    EXPECT_EQ(styles.Count(), 1);
}

TEST(TableStyles, AnyIdAndDescriptionReadBack)
{
    TableStyleItem style;
    // The quote, "<" and "&" would break the attribute if written unescaped.
    style.ID = "a\"<&b";
    // "]]>" would end the CDATA section of the description early, so the writer has to treat it
    // specially for the text to read back whole.
    style.Description = "ends ]]> here";
    TableStyleItem read;
    read.Deserialize(style.Serialize());
    EXPECT_EQ(read.ID, style.ID);
    EXPECT_EQ(read.Description, style.Description);
}

TEST(TableStyles, ReaderIgnoresTheRootName)
{
    TableStyleItem style;
    // The names of the inner elements do matter; only that of the root is free.
    style.Deserialize(QString("<whatever id='7'><tableStyleFormat><border left='-1'/></tableStyleFormat></whatever>"));
    EXPECT_EQ(style.ID, "7");
    EXPECT_EQ(style.Format->BorderLeft, -1);
}

} // namespace
