// The import-options document: loading it against its schema, the kind of an option, its filter, and which plans
// a plan option accepts.

#include "Wxn8_ImportWizard/ImportOptions.h"
#include "Wxn8_ImportWizard/steps/SheetToTable.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Wxn8_ImportWizard;

namespace {

// WXN8_SOURCE_DIR has to expand to a string literal, because the preprocessor joins it to the rest
// of the path. The schema is therefore read from the source tree, wherever the tests are run from.
QString schemaPath()
{
    return QStringLiteral(WXN8_SOURCE_DIR "/Wxn8_ImportWizard/resources/Import.xsd");
}

// Runs while kLoads is being initialised, before a test has started, so it cannot report a missing
// file through an assertion. It returns an empty text instead, and the case TheEditionsOwn then
// fails because its nine captions do not appear.
QString editionOptions()
{
    QFile file(QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/ImportWizard.xml"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One document text and the captions it must yield. An empty list stands for a document that gives
// no options, whatever the cause.
struct LoadCase
{
    const char* name;
    QString text;
    QStringList captions;
};

class OptionsLoading : public testing::TestWithParam<LoadCase>
{
};

TEST_P(OptionsLoading, GivesTheCaptionsOfAValidDocumentAndNothingOtherwise)
{
    // The result of load goes to captions unchecked, so captions has to accept what load returns
    // for a refused document and give an empty list for it.
    const auto document = ImportOptions::load(GetParam().text, schemaPath());
    EXPECT_EQ(ImportOptions::captions(document), GetParam().captions);
}

// TableWithoutItsColumns repeats SheetIntoATable without firstcolumn and columns, so its empty
// result comes down to those attributes. NoOptions would give an empty list whether or not the
// schema accepts it, so that case does not tell which of the two happens.
const LoadCase kLoads[] = {
    {"TheEditionsOwn",
     editionOptions(),
     {u"Another business plan"_s, u"Figures from a spreadsheet"_s, u"Unit sales from a spreadsheet"_s,
      u"Plan components from a file"_s,
      u"Your product list"_s,
      u"Your mini-plan"_s,
      u"Figures from your bookkeeping"_s,
      u"Figures from accounting data with payroll (ODBC)"_s,
      u"Figures from a nominal ledger (ODBC)"_s}},
    {"SheetIntoATable",
     u"<options><option><excel><table range=\"db_units\" firstcolumn=\"3\" columns=\"12\"/></excel>"
     "<caption>A</caption></option></options>"_s,
     {u"A"_s}},
    {"TableWithoutItsColumns",
     u"<options><option><excel><table range=\"db_units\"/></excel><caption>A</caption></option></options>"_s,
     {}},
    {"CaptionFirst",
     u"<options><option><caption>A</caption><excel/></option></options>"_s,
     {}}, // the schema wants the kind first
    {"NotXml", u"<options><option>"_s, {}},
    {"OtherRoot", u"<choices/>"_s, {}},
    {"NoOptions", u"<options/>"_s, {}},
    {"Empty", QString(), {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, OptionsLoading, testing::ValuesIn(kLoads), testsupport::CaseName{});

struct KindCase
{
    const char* name;
    QString option;
    ImportEnum kind;
};

class OptionKind : public testing::TestWithParam<KindCase>
{
};

// The option is parsed directly, without the schema, so kind can be asked about options that load
// would turn away. CaptionFirstIsAPlan is one: a caption before its kind gives no captions in the
// loading cases, yet here it still has a defined answer.
TEST_P(OptionKind, ComesFromTheFirstChild)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(u"<options>"_s + GetParam().option + u"</options>"_s));
    EXPECT_EQ(ImportOptions::kind(ImportOptions::option(document, 0)), GetParam().kind);
}

// EnumPlandata is also the fallback: a first child that is no known kind, or no child at all,
// counts as a plan. Names are compared with their case, so Excel with a capital falls through to
// the fallback while excel gives EnumExcel.
const KindCase kKinds[] = {
    {"Plan", u"<option><plandata/><caption>c</caption></option>"_s, EnumPlandata},
    {"Spreadsheet", u"<option><excel/></option>"_s, EnumExcel},
    {"Component", u"<option><deserialize/></option>"_s, EnumDeserialize},
    {"Transform", u"<option><transform/></option>"_s, EnumTransform},
    {"Custom", u"<option><custom/></option>"_s, EnumCustom},
    {"Accounting", u"<option><quickbooks/></option>"_s, EnumQuickBooks},
    {"DataSource", u"<option><dataexchange/></option>"_s, EnumDataExchange},
    {"CaptionFirstIsAPlan", u"<option><caption>c</caption><excel/></option>"_s, EnumPlandata},
    {"UnknownIsAPlan", u"<option><Excel/></option>"_s, EnumPlandata},
    {"EmptyIsAPlan", u"<option/>"_s, EnumPlandata},
};
INSTANTIATE_TEST_SUITE_P(Cases, OptionKind, testing::ValuesIn(kKinds), testsupport::CaseName{});

// In the first option the filter sits inside the caption while the excel element has none, and it
// is still found, so the search is not tied to the element that gives the kind. Asking for index 2
// of two options gives a null node rather than an error.
TEST(OptionFilter, IsTheFirstFilterUnderAnyChild)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(
        document.loadXML(u"<options><option><excel/><caption>c<filter>no</filter></caption><description/></option>"
                         "<option><plandata><filter>Plans|*.sbp</filter></plandata></option></options>"_s));
    EXPECT_EQ(ImportOptions::filter(ImportOptions::option(document, 0)), u"no"_s);
    EXPECT_EQ(ImportOptions::filter(ImportOptions::option(document, 1)), u"Plans|*.sbp"_s);
    EXPECT_TRUE(ImportOptions::option(document, 2).isNull());
}

// The templates are the inner XML of the plandata element, empty for an option that lists none. An
// empty refusal means that the plan is accepted; otherwise it is the id of the message to show.
struct AcceptCase
{
    const char* name;
    QString templates;
    QString editionId;
    qint32 version;
    qint32 targetVersion;
    QString refusal;
};

class PlanAcceptance : public testing::TestWithParam<AcceptCase>
{
};

TEST_P(PlanAcceptance, NamesTheMessageThatRefusesAPlan)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(u"<options><option><plandata>"_s + GetParam().templates +
                                 u"</plandata><caption>c</caption></option></options>"_s));
    const ImportOptions::PlanKey key{GetParam().editionId, GetParam().version};
    EXPECT_EQ(ImportOptions::refusal(ImportOptions::option(document, 0), key, GetParam().targetVersion),
              GetParam().refusal);
}

const QString kBoth = u"<template local=\"bp8\" product=\"sbp\" version=\"8\"/>"
                      "<template local=\"bp7\" product=\"sbp\" version=\"7\"/>"_s;

// The cases fit an id whose first three letters are the product and last three the region,
// compared without case: SBP8 gives sbp and bp8, SBPFRA has an unknown region, XYZBP8 an unknown
// product. KnownPartsNoTemplate finds bp8, sbp and version 7 each in some template, but no single
// template holds all three. With no templates the region is the reason given, so it is reported
// ahead of the product and the version.
const AcceptCase kAcceptance[] = {
    {"Matching", kBoth, u"SBP8"_s, 8, 8, QString()},
    {"OlderMatching", kBoth, u"SBP7"_s, 7, 8, QString()},
    {"OtherRegion", kBoth, u"SBPFRA"_s, 8, 8, u"cannot-open-region"_s},
    {"OtherProduct", kBoth, u"XYZBP8"_s, 8, 8, u"cannot-open-product"_s},
    {"NewerVersion", kBoth, u"SBP8"_s, 9, 8, u"cannot-newer-version"_s},
    {"OlderVersion", kBoth, u"SBP8"_s, 5, 8, u"cannot-older-version"_s},
    {"UnknownTypeIsOlder", kBoth, u"SBP8"_s, 0, 8, u"cannot-older-version"_s},
    {"KnownPartsNoTemplate", kBoth, u"SBP8"_s, 7, 8, u"cannot-open-plantype"_s},
    {"ThreeLettersAreBoth", u"<template local=\"sbp\" product=\"sbp\" version=\"8\"/>"_s, u"SbP"_s, 8, 8, QString()},
    {"NoTemplatesRefuseByRegion", QString(), u"SBP8"_s, 8, 8, u"cannot-open-region"_s},
    {"AQuoteIsJustText", kBoth, u"SBP'8"_s, 8, 8, u"cannot-open-region"_s},
};
INSTANTIATE_TEST_SUITE_P(Cases, PlanAcceptance, testing::ValuesIn(kAcceptance), testsupport::CaseName{});

// Tests both ends of the known range, 99 for version 4 and 103 for version 8, and the numbers just
// outside it. These give 0, which the acceptance case UnknownTypeIsOlder then refuses as an older
// version.
TEST(PlanVersion, ComesFromThePlanType)
{
    EXPECT_EQ(ImportOptions::planVersion(99), 4);
    EXPECT_EQ(ImportOptions::planVersion(103), 8);
    EXPECT_EQ(ImportOptions::planVersion(98), 0);
    EXPECT_EQ(ImportOptions::planVersion(104), 0);
}

// Where the sheet does not go into a table, the remaining fields hold the defaults of a target: no
// range, first column 1, no columns and no growth name.
struct TargetCase
{
    const char* name;
    QString option;
    bool intoATable;
    QString range;
    int firstColumn;
    int columns;
    QString growth;
};

class SheetTarget : public testing::TestWithParam<TargetCase>
{
};

TEST_P(SheetTarget, DecidesWhetherASheetGoesIntoATableAndWhere)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(
        document.loadXML(u"<options><option>"_s + GetParam().option + u"<caption>c</caption></option></options>"_s));
    const auto option = ImportOptions::option(document, 0);
    EXPECT_EQ(SheetToTable::applies(option), GetParam().intoATable);
    // The target is asked for even when applies has said no, so target must cope with an option
    // without a usable table and hand back its defaults.
    const SheetToTable::Target target = SheetToTable::target(option);
    EXPECT_EQ(target.range, GetParam().range);
    EXPECT_EQ(target.firstColumn, GetParam().firstColumn);
    EXPECT_EQ(target.columns, GetParam().columns);
    EXPECT_EQ(target.growth, GetParam().growth);
}

// A missing firstcolumn counts as 1. The last case has a complete table element under plandata,
// and it is ignored: only a table under excel makes a target.
const TargetCase kTargets[] = {
    {"SheetsAsNewTables", u"<excel><filter>x|*.xlsx</filter></excel>"_s, false, QString(), 1, 0, QString()},
    {"IntoTheForecast",
     u"<excel><table range=\"db_sales_units\" firstcolumn=\"3\" columns=\"12\" growth=\"PS_SalesGrowth\"/></excel>"_s,
     true,
     u"db_sales_units"_s,
     3,
     12,
     u"PS_SalesGrowth"_s},
    {"FromTheFirstColumnWithoutGrowth",
     u"<excel><table range=\"db_a\" columns=\"4\"/></excel>"_s,
     true,
     u"db_a"_s,
     1,
     4,
     QString()},
    {"TableUnderAnotherKind",
     u"<plandata><table range=\"db_a\" columns=\"4\"/></plandata>"_s,
     false,
     QString(),
     1,
     0,
     QString()},
};
INSTANTIATE_TEST_SUITE_P(Cases, SheetTarget, testing::ValuesIn(kTargets), testsupport::CaseName{});

} // namespace
