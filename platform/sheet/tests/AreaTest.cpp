/*
 * Checks how cell references are parsed and written back, how column numbers map to letters, and
 * when a sheet name needs quotes. The reference cases sit in a table that drives one parameterized
 * test, so a new case is only a new row.
 */
#include "platform/sheet/Area.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace platform::sheet;

namespace {

struct ParseCase
{
    const char* text;
    bool valid;
    const char* written; // areaText of the result
    int row1, col1, row2, col2;
};

void PrintTo(const ParseCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.text);
}

// Corners given in reverse are put in order, so C3:A1 becomes A1:C3, and A:C spans rows 1 to
// 65536. The numbers of invalid rows are not compared.
const ParseCase kParseCases[] = {
    {"A1", true, "A1", 1, 1, 1, 1},
    {"$B$3", true, "$B$3", 3, 2, 3, 2},
    {"b2:$C$10", true, "B2:$C$10", 2, 2, 10, 3},
    {"C3:A1", true, "A1:C3", 1, 1, 3, 3},
    {"IV65536", true, "IV65536", 65536, 256, 65536, 256},
    {"A:C", true, "A:C", 1, 1, 65536, 3},
    {"$3:5", true, "$3:5", 3, 1, 5, 256},
    {"IW1", false, "", 0, 0, 0, 0},
    {"A65537", false, "", 0, 0, 0, 0},
    {"A1B", false, "", 0, 0, 0, 0},
    {"dba_12", false, "", 0, 0, 0, 0},
    {"A0", false, "", 0, 0, 0, 0},
};

class AreaParsing : public testing::TestWithParam<ParseCase>
{
};

TEST_P(AreaParsing, ReadsAndWritesReferences)
{
    const ParseCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    qsizetype pos = 0;
    Area area;
    // The parser works from a position inside a longer text, so the whole text counts as a
    // reference only if pos reaches its end.
    const bool ok = parseAreaAt(text, pos, area) && pos == text.size();
    ASSERT_EQ(ok, c.valid);
    if (!ok)
        return;
    EXPECT_EQ(areaText(area), QString::fromLatin1(c.written));
    EXPECT_EQ(area.row1, c.row1);
    EXPECT_EQ(area.col1, c.col1);
    EXPECT_EQ(area.row2, c.row2);
    EXPECT_EQ(area.col2, c.col2);
}

using testsupport::PrintTo;
// GoogleTest needs a distinct name for each case, so no two rows may share a text.
INSTANTIATE_TEST_SUITE_P(Table, AreaParsing, testing::ValuesIn(kParseCases), testsupport::NameFrom<&ParseCase::text>{});

TEST(Area, ColumnNamesRoundTrip)
{
    EXPECT_EQ(columnName(1), "A");
    EXPECT_EQ(columnName(26), "Z");
    EXPECT_EQ(columnName(27), "AA");
    EXPECT_EQ(columnName(256), "IV");
    for (int c = 1; c <= kMaxColumn; ++c)
        EXPECT_EQ(columnFromName(columnName(c)), c);
    // IV is 9 * 26 + 22 = 256, the last column; IW would be 257 and gives 0.
    EXPECT_EQ(columnFromName(u"IW"), 0);
}

TEST(Area, SheetNamesAreQuotedWhenTheyCouldBeMisread)
{
    EXPECT_EQ(quotedSheetName("Data"), "Data");
    EXPECT_EQ(quotedSheetName("My Data"), "'My Data'");
    EXPECT_EQ(quotedSheetName("A1"), "'A1'");
    EXPECT_EQ(quotedSheetName("1Q"), "'1Q'");
    EXPECT_EQ(quotedSheetName("Bob's"), "'Bob''s'");
}

} // namespace
