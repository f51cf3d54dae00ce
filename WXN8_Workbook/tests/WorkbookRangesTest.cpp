/*
 * Checks the helpers that work on a book's ranges and formats: the setup of added sheets, column
 * lists, repeated inserts, reading range values, and XML for formats and errors. The repeated
 * insert tests share RulesFixture, which builds a sheet with three named ranges and a table
 * definition owning the first. Targets come either from rules in XML or from a cell in the
 * definition's insert column, and both routes are run through DuplicateInsertTargets. Other tests
 * build a fresh View or FormatChange of their own.
 */
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/VariantArray.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using namespace WXN8_Workbook;

namespace {

TEST(WorkbookRanges, NewSheetsAreUnlockedInArialExceptTheUserTableList)
{
    platform::sheet::View view;
    const int plan = WorkbookHelper::SheetIndex(view, QStringLiteral("Plan"), QStringLiteral("Plan"));
    // A cell far from the corner shows that the format covers more than the first few cells of the
    // new sheet.
    const auto format = view.book().format(plan, 200, 200);
    EXPECT_FALSE(format.locked);
    EXPECT_EQ(format.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(format.fontSize, 10.0);
    EXPECT_EQ(view.Selection(), QStringLiteral("$A$1"));
    const int list =
        WorkbookHelper::SheetIndex(view, QStringLiteral("userdefinedinfo"), QStringLiteral("userdefinedinfo"));
    // The sheet listing user tables is the exception: its cells stay locked.
    EXPECT_TRUE(view.book().format(list, 1, 1).locked);
    EXPECT_EQ(WorkbookHelper::UserSheetName(QStringLiteral("AB")), QStringLiteral("UserAB"));
    // At most four characters of the id go into the name, so ABCDEF gives UserABCD.
    EXPECT_EQ(WorkbookHelper::UserSheetName(QStringLiteral("ABCDEF")), QStringLiteral("UserABCD"));
}

struct ListCase
{
    const char* list;
    QList<int> columns;
};

void PrintTo(const ListCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.list);
}

class ColumnLists : public testing::TestWithParam<ListCase>
{
};

TEST_P(ColumnLists, GiveTheColumnsOfPositiveWidth)
{
    platform::sheet::View view;
    // Width 0 hides column B, which is why A:C below yields 1 and 3 without 2.
    view.setColWidth(2, 0);
    EXPECT_EQ(WorkbookHelper::ColumnListNumbers(QString::fromLatin1(GetParam().list), view), GetParam().columns);
}

// The result starts with 0 even for an empty list. Repeated columns are kept, so "E,E," gives 5
// twice and its trailing comma adds nothing. A range written backwards, such as C:A, contributes
// no columns.
const ListCase kLists[] = {
    {"A:C,E", {0, 1, 3, 5}},
    {"C:A", {0}},
    {"AA:AB,DZ", {0, 27, 28, 130}},
    {"E,E,", {0, 5, 5}},
    {"", {0}},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, ColumnLists, testing::ValuesIn(kLists), testsupport::NameFrom<&ListCase::list>{});

// Sheet T has ra in rows 5 to 9, rb in rows 15 to 19 and rc in rows 25 to 29. The definition owns
// just ra, and its insert column 21 is column U.
struct RulesFixture
{
    RulesFixture()
    {
        auto& book = view.book();
        book.setSheetName(1, QStringLiteral("T"));
        book.defineName(QStringLiteral("ra"), QStringLiteral("T!$A$5:$C$9"));
        book.defineName(QStringLiteral("rb"), QStringLiteral("T!$A$15:$C$19"));
        book.defineName(QStringLiteral("rc"), QStringLiteral("T!$A$25:$C$29"));
        definition.DuplicateInsertCol = 21;
        definition.RangeNames = std::make_shared<StringCollection>();
        definition.RangeNames->add(QStringLiteral("ra"));
    }

    // Replaces the rules by the root of the given text. The document is a member so that it lives
    // as long as the definition whose rules point into it.
    void rules(const QString& text)
    {
        document.loadXML(text);
        definition.objInsertRules = document.documentElement();
    }

    platform::sheet::View view;
    platform::xml::XmlDocument document;
    TableDefItem definition;
};

TEST(WorkbookRanges, DuplicateInsertRulesNameTheRangesAnInsertIsRepeatedIn)
{
    RulesFixture f;
    f.rules(QStringLiteral("<duplicateInsertRules><duplicateInsertRule id=\"missing\">rz</duplicateInsertRule>"
                           "<duplicateInsertRule id=\"ra\">rb,rc</duplicateInsertRule></duplicateInsertRules>"));
    QStringList targets;
    // Row 7 lies in ra, so the rule with that id applies: the range itself comes first, then the
    // rb and rc it lists. The rule for "missing" matches no range of the definition and is passed
    // over.
    EXPECT_TRUE(WorkbookHelper::DuplicateInsertTargets(7, f.definition, f.view, targets));
    EXPECT_EQ(targets, (QStringList{QStringLiteral("ra"), QStringLiteral("rb"), QStringLiteral("rc")}));
    targets.clear();
    // Row 12 lies below ra, which ends at row 9, so there is nothing to repeat.
    EXPECT_FALSE(WorkbookHelper::DuplicateInsertTargets(12, f.definition, f.view, targets));
    f.rules(QStringLiteral("<duplicateInsertRules><duplicateInsertRule id=\"ra\"></duplicateInsertRule>"
                           "</duplicateInsertRules>"));
    // A rule without text still counts as a match and names the range itself as the one target.
    EXPECT_TRUE(WorkbookHelper::DuplicateInsertTargets(5, f.definition, f.view, targets));
    EXPECT_EQ(targets, QStringList{QStringLiteral("ra")});
    // Column 0 switches repeated inserts off. The rule for ra is still loaded and row 5 lies in
    // it, yet the answer is false and the caller's list is left as it was.
    f.definition.DuplicateInsertCol = 0;
    targets = QStringList{QStringLiteral("untouched")};
    EXPECT_FALSE(WorkbookHelper::DuplicateInsertTargets(5, f.definition, f.view, targets));
    EXPECT_EQ(targets, QStringList{QStringLiteral("untouched")});
}

TEST(WorkbookRanges, WithoutRulesTheGroupInColumnUNamesTheTargets)
{
    RulesFixture f;
    auto& book = f.view.book();
    // Cell U6 holds the name of a range, and the cells of that range, A40 and A41, hold the target
    // names. On this route ra itself is not added to the targets.
    book.setEntry(1, 6, 21, QStringLiteral("group"));
    book.setEntry(1, 40, 1, QStringLiteral("rb"));
    book.setEntry(1, 41, 1, QStringLiteral("rc"));
    book.defineName(QStringLiteral("group"), QStringLiteral("T!$A$40:$A$41"));
    QStringList targets;
    EXPECT_TRUE(WorkbookHelper::DuplicateInsertTargets(6, f.definition, f.view, targets));
    EXPECT_EQ(targets, (QStringList{QStringLiteral("rb"), QStringLiteral("rc")}));
    // Row 7 is in ra as well, but its cell in column U is empty, so no group is named.
    EXPECT_FALSE(WorkbookHelper::DuplicateInsertTargets(7, f.definition, f.view, targets));
}

TEST(WorkbookRanges, RangeValuesReadNumbersAsNumbers)
{
    platform::sheet::View view;
    // The value is stored from text, yet "12" has to come back as a double while "word" stays a
    // text.
    view.book().setValue(1, 1, 1, platform::sheet::Value::fromText(QStringLiteral("12")));
    view.book().setValue(1, 1, 2, platform::sheet::Value::fromText(QStringLiteral("word")));
    view.book().defineName(QStringLiteral("pair"), QStringLiteral("Sheet1!$A$1:$B$1"));
    const QVariant first = WorkbookHelper::RangeValues(view, QStringLiteral("pair"), 1, 1);
    EXPECT_EQ(first.typeId(), QMetaType::Double);
    EXPECT_EQ(first.toDouble(), 12.0);
    EXPECT_EQ(WorkbookHelper::RangeValues(view, QStringLiteral("pair"), 1, 2).toString(), QStringLiteral("word"));
    // Column -1 asks for the whole row. The answer is an array whose second dimension ends at 2,
    // one place for each column of A1:B1.
    const auto row = WorkbookHelper::RangeValues(view, QStringLiteral("pair"), 1, -1, true).value<com::VariantArray>();
    EXPECT_EQ(row.ubound(2), 2);
}

TEST(WorkbookRanges, FormatElementsSetFontBorderAndPattern)
{
    platform::sheet::FormatChange format;
    format.setFontSize(14);
    // "TRUE" is read regardless of letter case and "no" counts as false. Border numbers 1 and 2
    // become thin and medium, "x" is no number and leaves the top border unset, and the unknown
    // element is ignored.
    WorkbookHelper::ApplyFormatXML(
        QStringLiteral("<format><font name=\"Arial\" color=\"255\" bold=\"TRUE\" italic=\"no\"/>"
                       "<border left=\"1\" right=\"2\" top=\"x\" bottom=\"6\" crleft=\"255\"/>"
                       "<pattern crbackground=\"65280\" crforeground=\"123\" fill=\"0\"/><other/></format>"),
        format);
    const auto& v = format.values();
    EXPECT_EQ(v.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(v.fontSize, 14.0) << "a font without size keeps the size";
    EXPECT_TRUE(v.bold);
    EXPECT_FALSE(v.italic);
    EXPECT_EQ(v.borders[platform::sheet::BorderLeft].style, platform::sheet::BorderStyle::Thin);
    EXPECT_EQ(v.borders[platform::sheet::BorderLeft].color, 255u);
    EXPECT_EQ(v.borders[platform::sheet::BorderRight].style, platform::sheet::BorderStyle::Medium);
    EXPECT_FALSE(format.isSet(platform::sheet::FormatChange::BorderTop)) << "an unreadable attribute is skipped";
    EXPECT_EQ(v.patternBackground, 65280u);
    // The foreground given as 123 is overridden because fill is "0"; the background keeps its own
    // value.
    EXPECT_EQ(v.patternForeground, 0xFFFFFFu) << "no fill makes the foreground white";
}

TEST(WorkbookRanges, ErrorXMLKeepsNumberAndDescriptionOnOneLine)
{
    // The number is passed as text and written unchanged. The description goes into a CDATA
    // section, so markup characters in it need no escaping.
    EXPECT_EQ(WorkbookHelper::ExcelErrorXML(QStringLiteral("-2147219504"),
                                            QStringLiteral("The workbook could not be opened")),
              QStringLiteral("<excelError><number>-2147219504</number><description><![CDATA[The workbook could not "
                             "be opened]]></description></excelError>"));
}

} // namespace
