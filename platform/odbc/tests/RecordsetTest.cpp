/*
 * Exercises Recordset against a real SQLite database reached through ODBC: typed reading, text
 * columns, bound parameters, filters, closed objects and accented text. The fixture builds the
 * Shop data source and opens the connection before each test, and each test opens its own
 * Recordset on it. Walking the rows follows one pattern, moveFirst, then moveNext until eof, and
 * reading or moving again after eof is an error.
 */
#include "platform/odbc/Recordset.h"

#include "platform/com/Variant.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/tests/TestDataSources.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

using platform::odbc::OdbcConnection;
using platform::odbc::Recordset;
using platform::odbc::testing::TestDataSources;

namespace {

// Members are destroyed in reverse order, so the connection goes before the sources object that
// empties the data-source list. The path in database lets a test change the file without going
// through the connection.
class RecordsetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The data source has to exist before open, which looks it up by name.
        database = sources.addSqlite("Shop", testsupport::fixture("shop.sql"));
        connection.open("Shop", QString(), QString());
    }

    // Starts with moveFirst, so it can be called repeatedly on one recordset, and leaves it at
    // eof. Rows hidden by a filter are not in the result.
    QStringList names(Recordset& records)
    {
        QStringList result;
        for (records.moveFirst(); !records.eof(); records.moveNext())
            result.append(records.field("Name").toString());
        return result;
    }

    TestDataSources sources;
    QString database;
    OdbcConnection connection;
};

} // namespace

TEST_F(RecordsetTest, ReadsEveryRowWithTypedValuesAndNulls)
{
    Recordset records;
    records.open(connection, "SELECT Id, Code, Name, Price FROM Items ORDER BY Id");
    EXPECT_EQ(records.columnNames(), QStringList({"Id", "Code", "Name", "Price"}));
    // An assertion that stops the test, as the lines below step through four rows by position.
    ASSERT_EQ(records.recordCount(), 4);
    EXPECT_EQ(records.field("Id").toInt(), 1);
    EXPECT_EQ(records.field("Code").toString(), "0010");
    EXPECT_DOUBLE_EQ(records.field("Price").toDouble(), 45.5);
    // Two steps lead from row 1 to row 3, the one whose price is null.
    records.moveNext();
    records.moveNext();
    EXPECT_TRUE(com::isNull(records.field("Price")));
    records.moveNext();
    EXPECT_TRUE(com::isNull(records.field("code")));
    EXPECT_EQ(records.field("NAME").toString(), "O'Brien's kit");
    // Stepping off the last row is allowed and sets eof. A further moveNext is the error checked
    // at the end.
    records.moveNext();
    EXPECT_TRUE(records.eof());
    EXPECT_EQ(testsupport::errorOf([&] { records.field("Id"); }), Recordset::NoCurrentRecord);
    EXPECT_EQ(testsupport::errorOf([&] { records.moveNext(); }), Recordset::NoCurrentRecord);
}

TEST_F(RecordsetTest, ColumnsAskedForAsTextKeepTheTextTheSourceHolds)
{
    // A text the driver would read as a number ("1,234.56" as 1) in a column declared REAL.
    ASSERT_TRUE(platform::odbc::testing::executeSql(
        database, "INSERT INTO Items VALUES (5, '0200', 'Frame', '1,234.56', 'Parts')"));
    Recordset records;
    // The last argument names the columns to be read as text. It is given as "price" for the
    // column Price, so the match has to ignore letter case.
    records.open(connection, "SELECT Id, Price FROM Items ORDER BY Id", {}, {"price"});
    QStringList prices;
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        const QVariant price = records.field("Price");
        prices << (com::isNull(price) ? QString("(null)") : price.typeName() + QString(" ") + price.toString());
    }
    // "9.0" and "1,234.56" show that the text is not passed through a number, which would drop the
    // trailing zero or stop at the comma.
    EXPECT_EQ(prices, QStringList({"QString 45.5", "QString 12.25", "(null)", "QString 9.0", "QString 1,234.56"}));
    // The loop above ended at eof, where reading a field would be an error.
    records.moveFirst();
    EXPECT_EQ(records.field("Id").typeId(), QMetaType::LongLong) << "the other columns keep their types";
}

TEST_F(RecordsetTest, AnUnknownFieldIsAnError)
{
    Recordset records;
    records.open(connection, "SELECT Id FROM Items");
    EXPECT_EQ(testsupport::errorOf([&] { records.field("Price"); }), Recordset::ItemNotFound);
}

TEST_F(RecordsetTest, ValuesAreBoundAsParametersNeverPastedIntoTheQuery)
{
    Recordset records;
    records.open(
        connection, "SELECT Name FROM Items WHERE Category = ? AND Id >= ? ORDER BY Id", {QString("Parts"), 2});
    // Chain has the category in other letter case. The query's own comparison is case sensitive
    // and skips it, unlike setFilter in the filter test.
    EXPECT_EQ(names(records), QStringList({"O'Brien's kit"}));
    // Pasted into the query text, this value would close the quote and add a condition that is
    // true for every row. Bound as a parameter it is an ordinary text that no category equals, so
    // no row comes back.
    records.open(connection, "SELECT Name FROM Items WHERE Category = ?", {QString("x' OR '1'='1")});
    EXPECT_EQ(records.recordCount(), 0);
    records.open(connection, "SELECT Name FROM Items WHERE Name = ?", {QString("O'Brien's kit")});
    EXPECT_EQ(records.recordCount(), 1);
}

TEST_F(RecordsetTest, EachFilterReplacesTheLastAndTheRowsCanBeScannedAgain)
{
    Recordset records;
    records.open(connection, "SELECT * FROM Items ORDER BY Id");
    records.setFilter("Category = 'parts'");
    EXPECT_EQ(names(records), QStringList({"Saddle", "Chain", "O'Brien's kit"}));
    // The first scan left the recordset at eof, so the same result again shows that a scan can
    // restart under the same filter.
    EXPECT_EQ(names(records), QStringList({"Saddle", "Chain", "O'Brien's kit"}));
    records.setFilter("Id >= 3");
    // Wheel truing is not in the category of the first filter. Its presence shows that the second
    // filter replaces the first and is not combined with it.
    EXPECT_EQ(names(records), QStringList({"Wheel truing", "O'Brien's kit"}));
    EXPECT_EQ(records.filter(), "Id >= 3");
    records.setFilter("");
    EXPECT_EQ(records.recordCount(), 4);
}

TEST_F(RecordsetTest, AQueryTheSourceCannotRunIsAnErrorWithTheDriversText)
{
    Recordset records;
    try {
        records.open(connection, "SELECT * FROM NoSuchTable");
        // FAIL returns from the test, so the check after the catch block runs just when the query
        // was refused.
        FAIL() << "the query ran";
    } catch (const com::ComError& error) {
        EXPECT_NE(error.number(), 0);
        EXPECT_TRUE(error.description().contains("no such table")) << error.description().toStdString();
    }
    EXPECT_FALSE(records.isOpen());
}

TEST_F(RecordsetTest, AClosedRecordsetOrConnectionIsAnError)
{
    Recordset records;
    // A recordset that was never opened counts as closed. Opening one on a closed connection gives
    // the same error number.
    EXPECT_EQ(testsupport::errorOf([&] { records.moveFirst(); }), Recordset::ObjectClosed);
    connection.close();
    EXPECT_EQ(testsupport::errorOf([&] { records.open(connection, "SELECT 1"); }), Recordset::ObjectClosed);
}

TEST_F(RecordsetTest, TextsKeepTheirAccentsBothWays)
{
    const QString script = sources.folder() + "/accents.sql";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString("CREATE TABLE Cards (Name TEXT); INSERT INTO Cards VALUES ('Café Crème Ltd');"
                       "INSERT INTO Cards VALUES ('Zoë Müller');")
                   .toUtf8());
    // Closing flushes the buffered text to disk, which must happen before addSqlite reads the
    // script.
    file.close();
    sources.addSqlite("Cards", script);
    OdbcConnection cards;
    cards.open("Cards", QString(), QString());
    Recordset records;
    // The accented name travels into the source as a parameter and back as a value, so a wrong
    // encoding in either direction fails here.
    records.open(cards, "SELECT Name FROM Cards WHERE Name = ?", {QString("Zoë Müller")});
    EXPECT_EQ(names(records), QStringList({"Zoë Müller"}));
    records.open(cards, "SELECT Name FROM Cards");
    records.setFilter("Name = 'café crème ltd'");
    EXPECT_EQ(names(records), QStringList({"Café Crème Ltd"}));
}
