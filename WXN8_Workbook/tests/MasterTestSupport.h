/*
 * Gives the tests a ready BookviewMaster over a temporary copy of a sample workbook, together with
 * the ids of the plan tables and a helper that turns XML text into an element. Constructing a
 * SampleMaster copies the file, makes it writable and calls Init; the outcome is kept in ok, which
 * a test should assert before using the shortcuts to view, book and sheets.
 */
#pragma once

#include "WorkbookTestSupport.h"
#include "testsupport/PrintQt.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace mastertest {

inline const QString kStartup = QStringLiteral("20000000000000000000000000000100");
// The three sales ids share their tail and differ only in the second digit.
inline const QString kSales = QStringLiteral("20000000000000000000000000000400");
inline const QString kSalesActual = QStringLiteral("21000000000000000000000000000400");
inline const QString kSalesVariance = QStringLiteral("22000000000000000000000000000400");
inline const QString kPersonnel = QStringLiteral("20000000000000000000000000000500");
inline const QString kProfit = QStringLiteral("20000000000000000000000000001000");
inline const QString kCash = QStringLiteral("20000000000000000000000000001100");
inline const QString kBalance = QStringLiteral("20000000000000000000000000001200");
inline const QString kBreakEven = QStringLiteral("20000000000000000000000000001300");
inline const QString kMilestones = QStringLiteral("20000000000000000000000000000700");
inline const QString kPastPerformance = QStringLiteral("20000000000000000000000000000800");
inline const QString kAssumptions = QStringLiteral("20000000000000000000000000000900");

/** A master over a private copy of a sample's workbook (the bakery's unless named), the seed's model with figures. */
struct SampleMaster
{
    explicit SampleMaster(const QString& source = workbooktest::sampleBookPath())
    {
        path = dir.filePath(QStringLiteral("plan.xlsx"));
        QFile::copy(source, path);
        // QFile::copy takes over the permissions of the source, so a read-only sample would
        // otherwise give a copy that cannot be written.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ok = master.Init(path);
    }

    // Dereferences the master's view without a check, so it needs a successful Init.
    platform::sheet::View& view() { return *master.BookView(); }
    platform::sheet::Book& book() { return view().book(); }
    // Answers a position counted from 1, or 0 when there is no sheet of that name.
    int sheet(const QString& name) { return book().sheetIndex(name); }

    // Declared before the master so that it is destroyed after it: the folder is removed only once
    // the master is gone.
    QTemporaryDir dir;
    QString path;
    WXN8_Workbook::BookviewMaster master;
    bool ok = false;
};

/** The element of an XML text. */
inline platform::xml::XmlNode element(const QString& text)
{
    platform::xml::XmlDocument document;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(document.loadXML(text)) << text.toStdString();
    return document.documentElement();
}

} // namespace mastertest
