#pragma once

#include "WXN8_PlanData/outline/OutlineNodeItem.h"

#include "platform/com/ComError.h"
#include "testsupport/ComErrors.h"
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

using testsupport::errorOf;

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

/** A node read back carries the written node's type, title, place in the outline, view and group. */
inline void expectSameNodeFields(const WXN8_PlanData::OutlineNodeItem& read,
                                 const WXN8_PlanData::OutlineNodeItem& written)
{
    SCOPED_TRACE(written.ID().toStdString());
    EXPECT_EQ(read.NodeType(), written.NodeType());
    EXPECT_EQ(read.Title(), written.Title());
    EXPECT_EQ(read.ParentID(), written.ParentID());
    EXPECT_EQ(read.Level(), written.Level());
    EXPECT_EQ(read.OutlineNumber(), written.OutlineNumber());
    EXPECT_EQ(read.IsChapter(), written.IsChapter());
    EXPECT_EQ(read.View(), written.View());
    EXPECT_EQ(read.GroupID().toString(), written.GroupID().toString());
}

} // namespace plantest
