#pragma once

#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"
#include "platform/odbc/tests/TestDataSources.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

/** The two fixture companies, each behind a data source of its own on the SQLite driver. */
class CompanySources : public testing::Test
{
protected:
    static constexpr const char* kWorkshop = "Riverbend Workshop Books";
    static constexpr const char* kCatering = "Harbourside Catering Ledger";

    void SetUp() override
    {
        workshopDatabase = sources.addSqlite(kWorkshop, testsupport::fixture("myob-company.sql"));
        cateringDatabase = sources.addSqlite(kCatering, testsupport::fixture("sage-company.sql"));
    }

    /** A data source on a database built from `sql`. */
    void addSource(const QString& name, const QString& sql)
    {
        const QString script = QDir(sources.folder()).filePath(name + ".sql");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sql.toUtf8());
        file.close();
        sources.addSqlite(name, script);
    }

    /** An exchange connected to one of the companies, with the options given. */
    void connect(WXN8_ODBCAcctg::ODBCAcctgDataExchange& exchange, WXN8_ODBCAcctg::AccountingApp application)
    {
        const char* name = application == WXN8_ODBCAcctg::odbcApp_MYOB ? kWorkshop : kCatering;
        ASSERT_TRUE(exchange.Init(application, name)) << exchange.ErrorDescription().toStdString();
    }

    platform::odbc::testing::TestDataSources sources;
    QString workshopDatabase;
    QString cateringDatabase;
};
