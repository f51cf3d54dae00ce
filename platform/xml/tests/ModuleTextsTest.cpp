/*
 * Checks the lookup of texts by id in an XML file beside the running program, and the fallback
 * that hands back the id itself when the file, the entry or its text is missing.
 */
#include "platform/xml/ModuleTexts.h"

#include "testsupport/Fixtures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using platform::xml::ModuleTexts;

namespace {

// Only its address is used: being linked into the test program, it makes the program's own folder
// the module folder.
const int anchor = 0;

// The fixture's path as the file name beside this program, which is where the texts are looked up.
QString besideProgram(const QString& fixture)
{
    return QDir(ModuleTexts::moduleFolder(&anchor)).relativeFilePath(testsupport::fixture(fixture));
}

TEST(ModuleTexts, TheModuleFolderIsTheProgramsFolder)
{
    // Canonical paths resolve symbolic links, so two spellings of one folder compare equal.
    EXPECT_EQ(QFileInfo(ModuleTexts::moduleFolder(&anchor)).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
}

TEST(ModuleTexts, ReadsTheResourcesById)
{
    const ModuleTexts texts(besideProgram("module-texts.xml"), &anchor);
    EXPECT_EQ(texts.text("ok"), "OK");
    EXPECT_EQ(texts.text("err_locked"), "Locked cells cannot be &changed.");
}

TEST(ModuleTexts, AMissingOrEmptyTextGivesItsId)
{
    const ModuleTexts texts(besideProgram("module-texts.xml"), &anchor);
    EXPECT_EQ(texts.text("blank"), "blank");
    EXPECT_EQ(texts.text("skipped"), "skipped");
    EXPECT_EQ(texts.text("nowhere"), "nowhere");
}

TEST(ModuleTexts, AMissingFileGivesEveryId)
{
    const ModuleTexts texts("no-such-texts.xml", &anchor);
    EXPECT_EQ(texts.text("ok"), "ok");
}

} // namespace
