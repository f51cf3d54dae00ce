/*
 * Drives OdbcConnection against throwaway data sources: a SQLite one that opens, a driver that
 * refuses the log-in and a name that is not configured. A failed open is turned into a returned
 * error by openError, so tests can check its number and text and then the state of the connection.
 * The last test checks the table from state codes to error numbers without a connection.
 */
#include "platform/odbc/OdbcConnection.h"

#include "platform/com/ComError.h"
#include "platform/odbc/detail/Diagnostics.h"
#include "platform/odbc/tests/TestDataSources.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using platform::odbc::OdbcConnection;
using platform::odbc::testing::TestDataSources;
namespace detail = platform::odbc::detail;

namespace {

com::ComError openError(OdbcConnection& connection, const QString& name, const QString& user, const QString& password)
{
    try {
        connection.open(name, user, password);
    } catch (const com::ComError& error) {
        return error;
    }
    // Reached when open succeeds. Number 0 equals none of the expected failure numbers, so a test
    // that compares the number then fails.
    return com::ComError(0, QString(), QString());
}

} // namespace

TEST(OdbcConnection, OpensAndClosesADataSource)
{
    TestDataSources sources;
    sources.addSqlite("Shop", testsupport::fixture("shop.sql"));
    OdbcConnection connection;
    EXPECT_EQ(connection.state(), 0);
    connection.open("Shop", QString(), QString());
    EXPECT_EQ(connection.state(), 1);
    EXPECT_EQ(connection.dataSourceName(), "Shop");
    connection.close();
    EXPECT_EQ(connection.state(), 0);
}

TEST(OdbcConnection, AnUnknownDataSourceIsAFailureAndLeavesItClosed)
{
    // No entry is added, so the driver manager itself rejects the name, with its state IM002,
    // before a driver is involved.
    TestDataSources sources;
    OdbcConnection connection;
    const com::ComError error = openError(connection, "Nowhere", QString(), QString());
    EXPECT_EQ(error.number(), detail::GeneralFailure);
    EXPECT_TRUE(error.description().contains("IM002")) << error.description().toStdString();
    EXPECT_FALSE(connection.isOpen());
}

TEST(OdbcConnection, ARefusedLogInGivesTheDriversRefusalWithoutTheCredentials)
{
    TestDataSources sources;
    sources.addRefusing("Ledger");
    OdbcConnection connection;
    const com::ComError error = openError(connection, "Ledger", "accounts", "Tr0ub4dor&3");
    EXPECT_EQ(error.number(), detail::LoginRefused);
    const QString text = error.description();
    EXPECT_TRUE(text.startsWith("[28000]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Login failed for user 'accounts'")) << text.toStdString();
    // The driver repeats the password twice, in its sentence and after PWD=, so both places are
    // checked. The user name may stay in the sentence but not as UID=accounts.
    EXPECT_FALSE(text.contains("Tr0ub4dor")) << text.toStdString();
    EXPECT_FALSE(text.contains("PWD=Tr")) << text.toStdString();
    EXPECT_FALSE(text.contains("UID=accounts")) << "no part of the connection string is repeated";
    EXPECT_FALSE(connection.isOpen());
}

TEST(OdbcConnection, AFailedOpenClosesTheConnectionItReplaces)
{
    TestDataSources sources;
    sources.addSqlite("Shop", testsupport::fixture("shop.sql"));
    OdbcConnection connection;
    connection.open("Shop", QString(), QString());
    // The error is dropped here on purpose: the test is about the Shop connection, which must not
    // stay open behind the failed one.
    openError(connection, "Nowhere", QString(), QString());
    EXPECT_FALSE(connection.isOpen());
}

struct StateCase
{
    const char* state;
    qint32 number;
};

TEST(OdbcConnection, StateCodesMapToTheNumbersCallersTest)
{
    // 42S02 and 42000 share the class 42 yet give different numbers, so the first two characters
    // alone cannot decide. 08001 and HY000 both end at the general number.
    const StateCase cases[] = {{"28000", detail::LoginRefused},
                               {"28P01", detail::LoginRefused},
                               {"08001", detail::GeneralFailure},
                               {"42S02", detail::TableNotFound},
                               {"42000", detail::SyntaxOrAccess},
                               {"HYT00", detail::QueryTimeout},
                               {"HY000", detail::GeneralFailure}};
    for (const StateCase& c : cases)
        EXPECT_EQ(detail::numberOfState(QString::fromLatin1(c.state)), c.number) << c.state;
}
