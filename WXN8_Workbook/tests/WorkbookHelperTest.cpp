/*
 * Checks WorkbookHelper's conversions between columns, formulas, lists, XML and sheet names on one
 * side and plain values on the other. Column and formula cases are tables run through
 * parameterized tests; the remaining tests call the helpers directly. Tests that need sheets
 * create their own View, so nothing carries over from one to the next. String collections are
 * turned into a QStringList by items() before they are compared.
 */
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

#include "WorkbookTestSupport.h"

#include <gtest/gtest.h>

using namespace WXN8_Workbook;
using workbooktest::items;

namespace {

struct WorkbookHelperColumnCase
{
    QString letters;
    int number;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// type.
void PrintTo(const WorkbookHelperColumnCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.letters);
}

class ColumnLettersAndNumbers : public testing::TestWithParam<WorkbookHelperColumnCase>
{
};

// Reads each pair in both directions, so the two conversions must be exact inverses for the listed
// columns.
TEST_P(ColumnLettersAndNumbers, MatchBothWays)
{
    const WorkbookHelperColumnCase& c = GetParam();
    EXPECT_EQ(WorkbookHelper::ColumnNumber(c.letters), c.number);
    EXPECT_EQ(WorkbookHelper::ColumnLetters(c.number), c.letters);
}

using testsupport::PrintTo;
// Letters count in base 26 without a zero digit: AA is 1*26+1 = 27 and DZ is 4*26+26 = 130, the
// last column that has letters. Number 0 is written as "(None)".
INSTANTIATE_TEST_SUITE_P(Cases,
                         ColumnLettersAndNumbers,
                         testing::Values(WorkbookHelperColumnCase{QStringLiteral("(None)"), 0},
                                         WorkbookHelperColumnCase{QStringLiteral("A"), 1},
                                         WorkbookHelperColumnCase{QStringLiteral("Z"), 26},
                                         WorkbookHelperColumnCase{QStringLiteral("AA"), 27},
                                         WorkbookHelperColumnCase{QStringLiteral("U"), 21},
                                         WorkbookHelperColumnCase{QStringLiteral("AI"), 35},
                                         WorkbookHelperColumnCase{QStringLiteral("AZ"), 52},
                                         WorkbookHelperColumnCase{QStringLiteral("BA"), 53},
                                         WorkbookHelperColumnCase{QStringLiteral("DZ"), 130}),
                         testsupport::NameFrom<&WorkbookHelperColumnCase::letters>{});

TEST(WorkbookHelper, ColumnsOutsideTheRangeHaveNoLetters)
{
    // 131 is one past DZ. Numbers outside 0 to 130 give an empty text, not "(None)", which belongs
    // to 0 alone.
    EXPECT_EQ(WorkbookHelper::ColumnLetters(131), QString());
    EXPECT_EQ(WorkbookHelper::ColumnLetters(-1), QString());
    EXPECT_EQ(WorkbookHelper::ColumnNumber(QString()), 0);
    // The word for no column is matched in other letter case too, and an empty text likewise
    // counts as column 0.
    EXPECT_EQ(WorkbookHelper::ColumnNumber(QStringLiteral("(NONE)")), 0);
}

struct NamesCase
{
    const char* name;
    QString formula;
    QStringList names;
};

class FormulaNames : public testing::TestWithParam<NamesCase>
{
};

TEST_P(FormulaNames, TakesNameTokensOnce)
{
    const NamesCase& c = GetParam();
    EXPECT_EQ(items(WorkbookHelper::FormulaNames(c.formula)), c.names);
}

// Logical words and numbers are dropped, but a function such as SUM is kept like a name. Repeats
// are found regardless of letter case and the first spelling stays, so x+X+y gives x and y. A
// colon parts two names, whereas a blank inside quotes does not.
const NamesCase kNamesCases[] = {
    {"KeywordsAndNumbersLeftOut",
     QStringLiteral("IF(a,colhide_jan,rowhide_tot)+other*2.5"),
     {"a", "colhide_jan", "rowhide_tot", "other"}},
    {"EachOnce", QStringLiteral("x+X+y"), {"x", "y"}},
    {"QuotedSheetKeepsItsBlanks", QStringLiteral("SUM('My Sales'!$A$1:B2)"), {"SUM", "'My Sales'!$A$1", "B2"}},
    {"LeadingAmpersandSkipped", QStringLiteral("a & &b"), {"a", "b"}},
    {"LogicalWords", QStringLiteral("NOT(TRUE) and FALSE or then else"), {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormulaNames, testing::ValuesIn(kNamesCases), testsupport::CaseName{});

TEST(WorkbookHelper, FormulaNamesWithAViewKeepOnlyRanges)
{
    platform::sheet::View view;
    // With a view given, a token must stand for a range in its book: "known" is defined here and
    // B3 is a cell address, while "unknown" is neither and falls out.
    view.book().defineName(QStringLiteral("known"), QStringLiteral("Sheet1!$A$1"));
    EXPECT_EQ(items(WorkbookHelper::FormulaNames(QStringLiteral("known+unknown+B3"), &view)),
              (QStringList{"known", "B3"}));
}

TEST(WorkbookHelper, SheetIndexFindsAddsOrRaises)
{
    platform::sheet::View view;
    EXPECT_EQ(WorkbookHelper::SheetIndex(view, QStringLiteral("SHEET1")), 1);
    // Without the third argument a missing sheet is an error; with it, as below, the sheet is
    // added and its index returned.
    EXPECT_EQ(testsupport::errorOf([&] { WorkbookHelper::SheetIndex(view, QStringLiteral("Missing")); }),
              qint32(0x80040000u));
    EXPECT_EQ(WorkbookHelper::SheetIndex(view, QStringLiteral("Plan"), QStringLiteral("Plan")), 2);
    EXPECT_EQ(view.CurrentSheet(), 2);
    // This sheet is added as the third but does not become the current one, unlike "Plan" before
    // it, so the view stays on sheet 2.
    EXPECT_EQ(WorkbookHelper::SheetIndex(view, QStringLiteral("userdefinedinfo"), QStringLiteral("userdefinedinfo")),
              3);
    EXPECT_EQ(view.CurrentSheet(), 2);
}

TEST(WorkbookHelper, UsedExtentEndsAtTheLastShownText)
{
    platform::sheet::View view;
    int row = 0;
    int col = 0;
    // An empty sheet answers 3 by 3. That is no lower bound: once a text stands in row 7, column
    // 2, the extent is 7 by 2.
    WorkbookHelper::UsedExtent(view, row, col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 3);
    view.setTextRC(7, 2, QStringLiteral("x"));
    WorkbookHelper::UsedExtent(view, row, col);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 2);
    platform::sheet::View small;
    small.setTextRC(1, 1, QStringLiteral("x"));
    // The formula yields an empty text, so it widens the used area to row 10 without showing
    // anything. The assertion below makes sure of that, since otherwise the 1 by 1 extent would
    // prove nothing.
    small.setFormulaRC(10, 5, QStringLiteral("\"\""));
    small.Recalc();
    ASSERT_EQ(small.LastUsedRow(), 10);
    WorkbookHelper::UsedExtent(small, row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
}

TEST(WorkbookHelper, SmallConversions)
{
    EXPECT_TRUE(WorkbookHelper::TextToBool(QStringLiteral("tRuE")));
    EXPECT_FALSE(WorkbookHelper::TextToBool(QStringLiteral("yes")));
    EXPECT_EQ(WorkbookHelper::BoolToText(true), QStringLiteral("True"));
    EXPECT_EQ(WorkbookHelper::Indent(2), QStringLiteral("\t\t"));
    EXPECT_EQ(WorkbookHelper::Indent(-1), QString());
    EXPECT_EQ(WorkbookHelper::TrimNull(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));
    // Splitting keeps blanks and empty parts. A text that starts with "=" stays one item, so the
    // commas of a formula do not cut it up.
    EXPECT_EQ(items(WorkbookHelper::ListToCollection(QStringLiteral("a, b,,c"))), (QStringList{"a", " b", "", "c"}));
    EXPECT_EQ(items(WorkbookHelper::ListToCollection(QStringLiteral("=x,y"))), QStringList{"=x,y"});
    EXPECT_EQ(WorkbookHelper::CollectionToList(WorkbookHelper::ListToCollection(QStringLiteral("a,b"))),
              QStringLiteral("a,b"));
    EXPECT_EQ(WorkbookHelper::CollectionToList(nullptr), QString());
    EXPECT_EQ(WorkbookHelper::NewItemID().size(), 32);
}

TEST(WorkbookHelper, ElementsAreTakenByTheirExactName)
{
    // The name is compared with the root in exact letter case. An empty name accepts the root
    // whatever it is called, and text that does not parse gives a null element.
    EXPECT_FALSE(WorkbookHelper::GetXMLElement(QStringLiteral("<a><b/></a>"), QStringLiteral("a")).isNull());
    EXPECT_TRUE(WorkbookHelper::GetXMLElement(QStringLiteral("<a><b/></a>"), QStringLiteral("A")).isNull());
    EXPECT_FALSE(WorkbookHelper::GetXMLElement(QStringLiteral("<a/>"), QString()).isNull());
    EXPECT_TRUE(WorkbookHelper::GetXMLElement(QStringLiteral("<a>"), QString()).isNull());
}

TEST(WorkbookHelper, SheetReferencesQuoteWhereNeeded)
{
    // A plain name goes without quotes, a blank or an apostrophe calls for them, and an apostrophe
    // inside is doubled: Owner's becomes 'Owner''s'.
    EXPECT_EQ(WorkbookHelper::SheetReference(QStringLiteral("Sheet9"), QStringLiteral("$A$1")),
              QStringLiteral("Sheet9!$A$1"));
    EXPECT_EQ(WorkbookHelper::SheetReference(QStringLiteral("My Sales"), QStringLiteral("$A$1:$D$3")),
              QStringLiteral("'My Sales'!$A$1:$D$3"));
    EXPECT_EQ(WorkbookHelper::SheetReference(QStringLiteral("Owner's"), QStringLiteral("$A$1")),
              QStringLiteral("'Owner''s'!$A$1"));
}

} // namespace
