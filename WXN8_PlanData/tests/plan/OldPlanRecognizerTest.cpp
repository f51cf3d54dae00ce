/*
 * Checks how an old plan is identified from the tables found in its database, without a real
 * database file. A fake stands in for the database: each row of the case table loads it with an
 * open result, registry rows and a plan row, and the recognizer's answer is compared field by
 * field. After each run the fake also shows which path and password reached it and whether it was
 * left open.
 */
#include "WXN8_PlanData/plan/OldPlanRecognizer.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

/** A database whose tables are given; counts opens and closes. */
class FakeDatabase : public OldPlanDatabase
{
public:
    bool open(const QString& path, const QString& password) override
    {
        openedPath = path;
        givenPassword = password;
        // Follows the answer given, so a refused open does not count as open and needs no close.
        isOpen = opens;
        return opens;
    }
    std::optional<QList<QPair<QString, QString>>> registryStrings() override { return registry; }
    std::optional<PlanRow> firstPlanRow() override { return planRow; }
    void close() override { isOpen = false; }

    bool opens = true;
    std::optional<QList<QPair<QString, QString>>> registry;
    std::optional<PlanRow> planRow;
    // Stays true if the recognizer returns without closing after a successful open, which the
    // outcome test checks in each case.
    bool isOpen = false;
    QString openedPath;
    QString givenPassword;
};

using Rows = QList<QPair<QString, QString>>;

struct Case
{
    const char* name;
    bool opens;
    // No value means the table is absent. When rows are present the plan counts as version 5, even
    // if no row names a product or version. Keys and product texts match in either case, later
    // rows override earlier ones, and unfamiliar keys are ignored.
    std::optional<Rows> registry;
    // Used in the cases without registry rows, and makes the plan version 4. If its first member,
    // the version, has no value, the plan is an early version 4: type, storage and product are
    // still filled in, but an error is reported too.
    std::optional<OldPlanDatabase::PlanRow> planRow;
    qint32 planType;
    const char* storage;
    qint32 majorVersion;
    // The product text has to fit the version found: RZK4 in a version 5 registry gives unknown.
    // In version 4 an empty text gives wxnVZT, and a leading blank is enough to make QDX4 unknown.
    qint32 product;
    const char* version;
    // Expected in lower case. The text after the value tag is taken up to the closing tag, or to
    // the end if there is none; without a value tag the whole text is kept.
    const char* templateId;
    // The base 0x80040000 is negative as a signed number, -2147221504, so adding 2100 for a
    // database with neither table gives -2147219404. Zero means no error.
    qint32 errorNumber;
    const char* errorText;
};

const Case kOldPlanRecognizerCases[] = {
    {"Version5",
     true,
     Rows{{"PRODUCTID", "VZT5"}, {"Version", "5.0.1"}, {"other", "x"}},
     std::nullopt,
     wxnDEDE5,
     "ADOJET",
     5,
     wxnVZT,
     "5.0.1",
     "",
     0,
     ""},
    {"Version5ProductAnyCaseInText",
     true,
     Rows{{"productid", "rzk5 pro"}},
     std::nullopt,
     wxnDEDE5,
     "ADOJET",
     5,
     wxnRZK,
     "",
     "",
     0,
     ""},
    {"Version5Version4ProductIsUnknown",
     true,
     Rows{{"PRODUCTID", "RZK4"}},
     std::nullopt,
     wxnDEDE5,
     "ADOJET",
     5,
     wxnUnknown,
     "",
     "",
     0,
     ""},
    {"Version5LaterRowWins",
     true,
     Rows{{"PRODUCTID", "KVR5"}, {"PRODUCTID", "VZT5"}},
     std::nullopt,
     wxnDEDE5,
     "ADOJET",
     5,
     wxnVZT,
     "",
     "",
     0,
     ""},
    {"TemplateAfterValueTag",
     true,
     Rows{{"TEMPLATE", "<T><VALUE>VZTenu</VALUE></T>"}},
     std::nullopt,
     wxnDEDE5,
     "ADOJET",
     5,
     wxnUnknown,
     "",
     "vztenu",
     0,
     ""},
    {"TemplateToTheEnd",
     true,
     Rows{{"TEMPLATE", "<value>abcENU"}},
     std::nullopt,
     wxnDEDE5,
     "ADOJET",
     5,
     wxnUnknown,
     "",
     "abcenu",
     0,
     ""},
    {"TemplateWithoutValueTagKeptWhole",
     true,
     Rows{{"TEMPLATE", "Plain ID"}},
     std::nullopt,
     wxnDEDE5,
     "ADOJET",
     5,
     wxnUnknown,
     "",
     "plain id",
     0,
     ""},
    {"Version4EmptyProduct",
     true,
     std::nullopt,
     OldPlanDatabase::PlanRow{QString("4.1"), ""},
     wxnZURO4,
     "ADOJET",
     4,
     wxnVZT,
     "4.1",
     "",
     0,
     ""},
    {"Version4Qdx",
     true,
     std::nullopt,
     OldPlanDatabase::PlanRow{QString("4.2"), "qdx4"},
     wxnZURO4,
     "ADOJET",
     4,
     wxnVZT,
     "4.2",
     "",
     0,
     ""},
    {"Version4Kvr",
     true,
     std::nullopt,
     OldPlanDatabase::PlanRow{QString("4"), "KVR4"},
     wxnZURO4,
     "ADOJET",
     4,
     wxnKVR,
     "4",
     "",
     0,
     ""},
    {"Version4LeadingBlankIsUnknown",
     true,
     std::nullopt,
     OldPlanDatabase::PlanRow{QString("4"), " QDX4"},
     wxnZURO4,
     "ADOJET",
     4,
     wxnUnknown,
     "4",
     "",
     0,
     ""},
    {"EarlyVersion4",
     true,
     std::nullopt,
     OldPlanDatabase::PlanRow{std::nullopt, "RZK4"},
     wxnEarly4,
     "ADOJET",
     4,
     wxnVZT,
     "",
     "",
     qint32(0x80040000u),
     "Early version 4 product not supported"},
    {"NeitherTable",
     true,
     std::nullopt,
     std::nullopt,
     wxnUnknownType,
     "",
     0,
     wxnUnknown,
     "",
     "",
     qint32(0x80040000u) + 2100,
     "Unknown ADO file"},
    {"NoDatabase",
     false,
     std::nullopt,
     std::nullopt,
     wxnUnknownType,
     "",
     0,
     wxnUnknown,
     "",
     "",
     qint32(0x80040000u) + 2000,
     "CreateObject(\"ADODB.Connection\") Failed"},
};

class OldPlanOutcome : public ::testing::TestWithParam<Case>
{
};

TEST_P(OldPlanOutcome, FollowsTheTablesFound)
{
    const Case& c = GetParam();
    FakeDatabase database;
    database.opens = c.opens;
    database.registry = c.registry;
    database.planRow = c.planRow;
    const OldPlanInfo info = OldPlanRecognizer::recognize(database, "/plans/old.mdb", "secret");
    EXPECT_EQ(info.planType, c.planType);
    EXPECT_EQ(info.storage, c.storage);
    EXPECT_EQ(info.majorVersion, c.majorVersion);
    EXPECT_EQ(info.product, c.product);
    EXPECT_EQ(info.version, c.version);
    EXPECT_EQ(info.templateId, c.templateId);
    EXPECT_EQ(info.errorNumber, c.errorNumber);
    EXPECT_EQ(info.errorText, c.errorText);
    // Has to hold on the error paths as well, such as an early version 4 plan or a database with
    // neither table.
    EXPECT_FALSE(database.isOpen);
    EXPECT_EQ(database.openedPath, "/plans/old.mdb");
    EXPECT_EQ(database.givenPassword, "secret");
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, OldPlanOutcome, ::testing::ValuesIn(kOldPlanRecognizerCases), testsupport::CaseName{});

TEST(OldPlanRecognizer, DefaultPasswordIsTheFixedOne)
{
    // Checks the length alone, so the password itself is not repeated in the tests.
    EXPECT_EQ(OldPlanRecognizer::defaultPassword().size(), 8);
}

} // namespace
