/*
 * Runs filter criteria over four in-memory rows and compares the Ids that pass, then checks that
 * malformed criteria are refused. RecordsetFilter::parse resolves field names through indexOf, and
 * the parsed filter reads each value through a callback that takes a column index, so no database
 * is needed. Both test suites are driven by tables, so a new rule needs just a new table row.
 */
#include "platform/odbc/RecordsetFilter.h"

#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtCore/QVariantList>

using platform::odbc::RecordsetFilter;

namespace {

const QStringList kColumns = {"Id", "Code", "Name", "Price", "Category"};

// The rows hold the awkward values the cases rely on: a category that differs in letter case,
// codes with leading zeros, a null price, a null code and a name with an apostrophe.
const QList<QVariantList> kRows = {
    {1, "0010", "Saddle", 45.5, "Parts"},
    {2, "0059", "Chain", 12.25, "parts"},
    {3, "0100", "Wheel truing", QVariant(), "Service"},
    {4, QVariant(), "O'Brien's kit", 9.0, "Parts"},
};

// Gives the position in kColumns, which is also the position in a row, or -1 for an unknown name.
// The UnknownField case relies on -1 making parse refuse the criteria.
int indexOf(const QString& name)
{
    for (int i = 0; i < kColumns.size(); ++i) {
        if (kColumns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QList<int> matchingIds(const QString& criteria)
{
    const RecordsetFilter filter = RecordsetFilter::parse(criteria, indexOf);
    QList<int> ids;
    for (const QVariantList& row : kRows) {
        if (filter.matches([&row](int column) { return row.value(column); }))
            ids.append(row[0].toInt());
    }
    return ids;
}

struct MatchCase
{
    const char* name;
    const char* criteria;
    QList<int> expected;
};
using testsupport::PrintTo;

// Nulls fail even a "not equal" test: Price <> 5 leaves out row 3. ParenthesesGroupOr shows
// grouping: with the parentheses row 3 fails on its category and 2 remains, while without them Id
// = 3 would pass by itself. Expected Ids stand in row order.
const MatchCase kMatchCases[] = {
    {"EmptyShowsEveryRow", "", {1, 2, 3, 4}},
    {"BlankShowsEveryRow", "   ", {1, 2, 3, 4}},
    {"RangeWithAnd", "Id >= 2 and Id <= 3", {2, 3}},
    {"LeadingZerosCompareAsNumbers", "Code >= 0010 and Code <= 0059", {1, 2}},
    {"TextIgnoresLetterCase", "Category = 'PARTS' and Price >= 10", {1, 2}},
    {"ChainOfParenthesisedOr", "(Id = 1) OR (Id = 4) OR (Id = 9)", {1, 4}},
    {"AndBindsTighterThanOr", "Id = 3 OR Id = 2 AND Category = 'Service'", {3}},
    {"ParenthesesGroupOr", "(Id = 3 OR Id = 2) AND Category = 'parts'", {2}},
    {"DoubledQuoteInText", "Name = 'O''Brien''s kit'", {4}},
    {"NullMatchesNothing", "Price <> 5", {1, 2, 4}},
    {"NullCodeMatchesNothing", "Code < 1000", {1, 2, 3}},
    {"FieldNamesIgnoreCaseAndMayBeBracketed", "[id] < 2 or CATEGORY = 'service'", {1, 3}},
    {"OperatorsWithoutBlanks", "Id<>1 and Id>1 and Id<4", {2, 3}},
    {"TextAgainstNumberComparesAsText", "Name > 'S'", {1, 3}},
};

class RecordsetFilterMatches : public testing::TestWithParam<MatchCase>
{
};

TEST_P(RecordsetFilterMatches, ShowsTheRowsThatMeetTheCriteria)
{
    EXPECT_EQ(matchingIds(QString::fromUtf8(GetParam().criteria)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordsetFilterMatches, testing::ValuesIn(kMatchCases), testsupport::CaseName{});

struct BadCase
{
    const char* name;
    const char* criteria;
};

// Each entry breaks at another point. TrailingWords begins with a complete comparison, so the
// parser must also insist that nothing is left over after it.
const BadCase kBadCases[] = {
    {"MissingValue", "Id = "},
    {"UnknownField", "Nope = 1"},
    {"UnclosedParenthesis", "(Id = 1"},
    {"DoubledOperator", "Id = = 1"},
    {"UnclosedText", "Category = 'open"},
    {"TrailingWords", "Id = 1 Name"},
    {"MissingField", "= 3"},
    {"DanglingAnd", "Id = 1 and"},
};

class RecordsetFilterRefuses : public testing::TestWithParam<BadCase>
{
};

TEST_P(RecordsetFilterRefuses, CriteriaThatDoNotParse)
{
    const QString criteria = QString::fromUtf8(GetParam().criteria);
    EXPECT_EQ(testsupport::errorOf([&] { RecordsetFilter::parse(criteria, indexOf); }), RecordsetFilter::BadCriteria);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordsetFilterRefuses, testing::ValuesIn(kBadCases), testsupport::CaseName{});

} // namespace
