/*
 * Checks the list of data-source names against the files TestDataSources writes: names come back
 * in file order with blanks, an ampersand and angle brackets intact, a missing driver does not
 * hide an entry, and no entries give an empty list.
 */
#include "platform/odbc/DataSources.h"

#include "platform/odbc/tests/TestDataSources.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using platform::odbc::DataSources;
using platform::odbc::testing::TestDataSources;

TEST(DataSources, ListsEveryDataSourceInTheOrderOfItsFile)
{
    TestDataSources sources;
    sources.addSqlite("Ledger 2024", testsupport::fixture("shop.sql"));
    sources.addRefusing("Bistro & Bar <main>");
    sources.addMissingDriver("Archive");
    EXPECT_EQ(DataSources::names(), QStringList({"Ledger 2024", "Bistro & Bar <main>", "Archive"}));
}

TEST(DataSources, NoDataSourceGivesAnEmptyList)
{
    TestDataSources sources;
    EXPECT_TRUE(DataSources::names().isEmpty());
}
