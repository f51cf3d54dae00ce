#pragma once

// What the running program's File, Export writes, checked the same way for each plan and format.
#include "WXN8_App/Shell/tests/ShellMachine.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <gtest/gtest.h>

namespace publishtest {

/** A format the export wizard writes: its answer to the wizard ("pdf", "doc"), the file and its first bytes. */
struct ExportFormatCase
{
    const char* name;
    const char* format;
    const char* file;
    QByteArray magic;
};

/** The run wrote `target`: a file longer than `atLeast` bytes that starts with `magic`. */
inline void
expectExported(const QString& target, const shelltest::RunResult& run, const QByteArray& magic, qint64 atLeast)
{
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << run.errors.toStdString();
    EXPECT_TRUE(file.read(8).startsWith(magic));
    EXPECT_GT(file.size(), atLeast);
}

} // namespace publishtest
