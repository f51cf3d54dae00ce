// File, Export in the running program onto a disk with no room left: the export says why, and leaves no cut file and
// no picture behind.
#include "PublishTestSupport.h"

#include "WXN8_App/Shell/tests/ShellMachine.h"

#include "testsupport/SmallDisk.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

struct FullDiskCase
{
    const char* name;
    const char* format; // the export wizard's answer for the format
    const char* file;
    /** Room left on the disk: for a picture or two of the plan, not for the whole export. */
    qint64 room = 16 * 1024;
};

const FullDiskCase kFullDiskExports[] = {
    {"Pdf", "pdf", "plan.pdf"},
    {"Workbook", "xls", "plan.xlsx"},
    {"WebPage", "htm", "plan.htm"},
    {"WebPageWithRoomForSomePictures", "htm", "plan.htm", 60 * 1024},
    {"ChartPictures", "charts", "pictures"},
    {"ChartPicturesWithRoomForSome", "charts", "pictures", 60 * 1024},
};

class FullDiskExport : public ::testing::TestWithParam<FullDiskCase>
{
};

TEST_P(FullDiskExport, SaysThatTheDiskIsFullAndLeavesNothingOnIt)
{
    const FullDiskCase& c = GetParam();
    testsupport::SmallDisk disk(2 * 1024 * 1024);
    if (!disk.isValid())
        GTEST_SKIP() << "a file system cannot be mounted here";
    ASSERT_TRUE(disk.fill(c.room));
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.path("work") + u"/bakery.sbp"_s;
    publishtest::copySamplePlan(machine.sampleEdition(), plan);

    const RunResult run = machine.run({u"/id=SBP"_s, plan},
                                      QString::fromLatin1(c.format) + u'|' + disk.filePath(QString::fromLatin1(c.file)),
                                      u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt frmExportWizard"_s)) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"No space left on device"_s)) << run.errors.toStdString();
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"filler"_s});
}

INSTANTIATE_TEST_SUITE_P(Formats, FullDiskExport, ::testing::ValuesIn(kFullDiskExports), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
