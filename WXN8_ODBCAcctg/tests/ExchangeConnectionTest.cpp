/*
 * Checks how an exchange lists data sources, connects to a company and reports failure. Init opens
 * the source and reads the company row into the exchange; when it fails it returns false and
 * leaves an error number and text behind. The tests build small databases where the fixture
 * companies cannot show a case, such as a missing row, a Null year or a given last month. Others
 * check that a log-in is replaced and that the password stays out of the error text.
 */
#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"

#include "WXN8_ODBCAcctg/tests/CompanySources.h"
#include "platform/com/ComError.h"
#include "platform/odbc/tests/TestDataSources.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_ODBCAcctg;

namespace {

// The top bit is set, so as a qint32 the code is negative; the cast makes it comparable with
// ErrorNumber.
constexpr qint32 kLoginRefused = qint32(0x80040E4Du);

QStringList dsnNames(const platform::xml::XmlNode& element)
{
    QStringList names;
    const platform::xml::XmlNodeList children = element.childNodes();
    for (int i = 0; i < children.length(); ++i)
        names.append(children.item(i).nodeName() + u'=' + children.item(i).text());
    return names;
}

class ExchangeConnection : public CompanySources
{
};

} // namespace

TEST_F(ExchangeConnection, ListsTheDataSourcesAsAnElementEvenWithMarkupInTheirNames)
{
    // A name put into markup unescaped would break the element or come back changed; the text has
    // to return exactly as it was added.
    sources.addRefusing("Fish & Chips <Leeds>");
    ODBCAcctgDataExchange exchange;
    const platform::xml::XmlNode element = exchange.GetDSNsAndDrivers();
    ASSERT_FALSE(element.isNull());
    EXPECT_EQ(element.nodeName(), "dataSourceNames");
    EXPECT_EQ(dsnNames(element),
              QStringList({QString("dsn=") + kWorkshop, QString("dsn=") + kCatering, "dsn=Fish & Chips <Leeds>"}));
}

TEST(ExchangeDataSources, WithoutDataSourcesTheElementIsEmpty)
{
    platform::odbc::testing::TestDataSources none;
    ODBCAcctgDataExchange exchange;
    const platform::xml::XmlNode element = exchange.GetDSNsAndDrivers();
    ASSERT_FALSE(element.isNull());
    EXPECT_EQ(element.nodeName(), "dataSourceNames");
    EXPECT_FALSE(element.hasChildNodes());
}

TEST_F(ExchangeConnection, InitReadsEachPackagesCompanyRow)
{
    ODBCAcctgDataExchange exchange;
    ASSERT_TRUE(exchange.Init(odbcApp_MYOB, kWorkshop)) << exchange.ErrorDescription().toStdString();
    EXPECT_TRUE(exchange.isConnected());
    EXPECT_EQ(exchange.AcctAppCompany(), "Riverbend Bicycle Workshop");
    EXPECT_EQ(exchange.AcctgAppStartingMonth(), 7);
    EXPECT_EQ(exchange.AcctgAppCurrentFinancialYear(), 2025);
    EXPECT_EQ(exchange.AccountingApplication(), odbcApp_MYOB);

    // The same exchange connects again, so each company field has to be replaced by the second
    // company's.
    ASSERT_TRUE(exchange.Init(odbcApp_Sage, kCatering)) << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(exchange.AcctAppCompany(), "Harbourside Catering Ltd");
    EXPECT_EQ(exchange.AcctgAppStartingMonth(), 4);
    EXPECT_EQ(exchange.AcctgAppCurrentFinancialYear(), 2024);
}

namespace {

struct LastMonthCase
{
    const char* name;
    int lastMonth;
    int startMonth;
};
using testsupport::PrintTo;

// The expected start is the month after the last one, as lastMonth % 12 + 1 gives it: 6 gives 7,
// 12 wraps to 1, and 0, no month at all, gives 1 too.
const LastMonthCase kLastMonthCases[] = {
    {"JuneEndStartsInJuly", 6, 7},
    {"DecemberEndStartsInJanuary", 12, 1},
    {"JanuaryEndStartsInFebruary", 1, 2},
    {"NoMonthStartsInJanuary", 0, 1},
};

class CompanyStartMonth : public CompanySources, public testing::WithParamInterface<LastMonthCase>
{
};

TEST_P(CompanyStartMonth, FollowsTheLastMonthOfTheFinancialYear)
{
    addSource("Books",
              "CREATE TABLE DataFileInformation (CompanyName TEXT, CurrentFinancialYear INTEGER, "
              "LastMonthInFinancialYear INTEGER);"
              "INSERT INTO DataFileInformation VALUES ('Books', 2024, " +
                  QString::number(GetParam().lastMonth) + ");");
    ODBCAcctgDataExchange exchange;
    ASSERT_TRUE(exchange.Init(odbcApp_MYOB, "Books")) << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(exchange.AcctgAppStartingMonth(), GetParam().startMonth);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompanyStartMonth, testing::ValuesIn(kLastMonthCases), testsupport::CaseName{});

} // namespace

TEST_F(ExchangeConnection, ACompanyRowThatCannotBeReadFailsInitAndKeepsTheCompanyFields)
{
    // The table exists but holds no row, so the source can be opened and there is just no company
    // to read.
    addSource("No company",
              "CREATE TABLE DataFileInformation (CompanyName TEXT, CurrentFinancialYear INTEGER, "
              "LastMonthInFinancialYear INTEGER);");
    addSource("No ledger year",
              "CREATE TABLE Company (Name TEXT, Start_Month INTEGER, Financial_Year INTEGER);"
              "INSERT INTO Company VALUES ('Loose Ends', 4, NULL);");
    ODBCAcctgDataExchange exchange;
    connect(exchange, odbcApp_MYOB);
    EXPECT_FALSE(exchange.Init(odbcApp_MYOB, "No company"));
    EXPECT_NE(exchange.ErrorNumber(), 0);
    EXPECT_FALSE(exchange.isConnected());
    EXPECT_EQ(exchange.AcctAppCompany(), "Riverbend Bicycle Workshop");
    EXPECT_EQ(exchange.AcctgAppStartingMonth(), 7);

    // Cleared so that the number checked next can come from the second failure alone.
    exchange.setErrorNumber(0);
    EXPECT_FALSE(exchange.Init(odbcApp_Sage, "No ledger year"));
    EXPECT_EQ(exchange.ErrorNumber(), com::ComError::InvalidUseOfNull);
    // readCompany converts name, month and year before storing any of them, so the Null year keeps
    // "Loose Ends" out of the company name.
    EXPECT_EQ(exchange.AcctAppCompany(), "Riverbend Bicycle Workshop");
}

TEST_F(ExchangeConnection, AFailureIsKeptUntilTheNextAndItsLocaleStillApplies)
{
    ODBCAcctgDataExchange exchange;
    EXPECT_FALSE(exchange.Init(odbcApp_MYOB, "Nowhere", "en-gb"));
    EXPECT_TRUE(exchange.nonUSLocale());
    const qint32 failure = exchange.ErrorNumber();
    EXPECT_NE(failure, 0);
    EXPECT_TRUE(exchange.ErrorDescription().contains("IM002")) << exchange.ErrorDescription().toStdString();
    EXPECT_TRUE(exchange.Init(odbcApp_MYOB, kWorkshop));
    // A successful Init does not clear the earlier error, so its return value tells whether it
    // worked, not ErrorNumber.
    EXPECT_EQ(exchange.ErrorNumber(), failure);
}

TEST_F(ExchangeConnection, ARefusedLogInGivesTheDriversRefusalWithoutThePassword)
{
    sources.addRefusing("Catering Server");
    ODBCAcctgDataExchange exchange;
    // The semicolon in the password would end a connection string value and start another PWD
    // entry; the checks below look for the password both by itself and inside such a string.
    EXPECT_FALSE(exchange.Init2(odbcApp_Sage, "Catering Server", "en-gb", "manager", "h4rb0ur;PWD=x"));
    EXPECT_EQ(exchange.ErrorNumber(), kLoginRefused);
    const QString text = exchange.ErrorDescription();
    EXPECT_TRUE(text.startsWith("[28000]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Login failed for user 'manager'")) << text.toStdString();
    EXPECT_FALSE(text.contains("h4rb0ur")) << text.toStdString();
    EXPECT_FALSE(text.contains("DSN=Catering Server;UID=manager;PWD=h")) << text.toStdString();
    EXPECT_EQ(exchange.UserName(), "manager");
}

TEST_F(ExchangeConnection, Init2WithoutALogInClearsTheOneBefore)
{
    ODBCAcctgDataExchange exchange;
    // A log-in left from before, which a call that gives none has to wipe and not carry over to
    // the new source.
    exchange.setUserName("manager");
    exchange.setPassword("h4rb0ur");
    EXPECT_TRUE(exchange.Init2(odbcApp_Sage, kCatering));
    EXPECT_EQ(exchange.UserName(), "");
    EXPECT_EQ(exchange.Password(), "");
}
