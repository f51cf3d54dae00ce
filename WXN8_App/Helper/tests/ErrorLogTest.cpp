#include "WXN8_App/Helper/ErrorLog.h"

#include "platform/com/FakeClock.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList linesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                          : QStringList();
}

// Each error is one line: its time, the routine that broke off and what went wrong, the breaks in it made blanks.
TEST(ErrorLog, WritesOneLineAnErrorWithTheRoutineInTheUsersDataFolder)
{
    QTemporaryDir folder;
    com::FakeClock clock{2027, 3, 14, 9, 30};
    WXN8_App::ErrorLog log(folder.filePath(u"Quendral Software/8.0/Errors.txt"_s));
    log.append(u"Wizard.Next stepSetVAT"_s, u"error 91 (): Object variable not set"_s);
    log.append(u"Action.script Tally"_s, u"2: Type mismatch\r\n\r\n<a type=\"script\"/>"_s);

    EXPECT_EQ(linesOf(log.path()),
              (QStringList{u"2027-03-14T09:30:00\tWizard.Next stepSetVAT\terror 91 (): Object variable not set"_s,
                           u"2027-03-14T09:30:00\tAction.script Tally\t2: Type mismatch  <a type=\"script\"/>"_s}));
}

// The log never grows past twice its size: once full it becomes the older half and a new file begins.
TEST(ErrorLog, StaysBoundedByKeepingTheOlderHalfAside)
{
    QTemporaryDir folder;
    WXN8_App::ErrorLog log(folder.filePath(u"Errors.txt"_s), 1000);
    for (int i = 0; i < 100; ++i)
        log.append(u"Routine"_s, u"failure %1 with some words about it"_s.arg(i));

    EXPECT_LE(QFileInfo(log.path()).size(), 1000);
    EXPECT_LE(QFileInfo(log.olderPath()).size(), 1000);
    EXPECT_EQ(log.olderPath(), folder.filePath(u"Errors.old.txt"_s));
    const QStringList latest = linesOf(log.path());
    ASSERT_FALSE(latest.isEmpty());
    EXPECT_TRUE(latest.last().endsWith(u"failure 99 with some words about it"_s)) << latest.last().toStdString();
    const QStringList older = linesOf(log.olderPath());
    ASSERT_FALSE(older.isEmpty());
    EXPECT_EQ(older.last().section(u'\t', 2).section(u' ', 1, 1).toInt() + 1,
              latest.first().section(u'\t', 2).section(u' ', 1, 1).toInt())
        << "the older half ends where the newer begins";
}

} // namespace
