#pragma once

#include "platform/com/ComError.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>

/** Small helpers that the plan data tests share. */
namespace plantest {

/** How a plantool run ended and what it printed. */
struct ToolRun
{
    int status = -1;
    QString out;
    QString err;
};

/** Runs the built plantool with the arguments and waits for it to end. */
inline ToolRun plantool(const QStringList& arguments)
{
    QProcess process;
    process.start(testsupport::built("WXN8_PlanData/tests/tools/plantool/plantool"), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

/** The number of the error the call raises, 0 when it raises none. */
inline qint32 errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const com::ComError& error) {
        return error.number();
    }
    return 0;
}

/** The bytes of the file; a file that does not open fails the test. */
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

/** The file read as UTF-8 text; a file that does not open fails the test. */
inline QString fileText(const QString& path)
{
    return QString::fromUtf8(fileBytes(path));
}

} // namespace plantest
