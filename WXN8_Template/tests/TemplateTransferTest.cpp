/*
 * Checks that a template exported to a single XML file can be imported again into the common data
 * folder, and that refused imports leave no files behind. The shared fixture points the common
 * data folder at a temporary one, installs preset answers for the replace question and loads a
 * source template. Several tests edit the export text to form their case before a fresh Template
 * imports it. Results are judged by comparing folders, serialized descriptions and error codes.
 */
#include "WXN8_Template/Template.h"
#include "WXN8_Template/TemplateHooks.h"
#include "WXN8_Template/TemplateMode.h"

#include "WXN8_Template/tests/TemplateTestSupport.h"

#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Encodings.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDirIterator>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_Template;
using namespace templatetest;
using platform::xml::XmlDocument;

namespace {

// Records each id it is asked about and returns a preset answer, which declines unless a test
// changes it.
class Answers : public TemplateHooks
{
public:
    bool confirmReplaceTemplate(const QString& id) override
    {
        asked << id;
        return answer;
    }
    bool answer = false;
    QStringList asked;
};

/** Snapshot of a folder: relative path -> bytes. */
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Only files are recorded, hidden ones included, so an empty subfolder leaves no trace in the
    // result.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

// Installed templates go under m_common, while the source and export files stay under m_dir, so a
// test can check the two apart. The installed hook pointer refers to m_answers, which is why
// TearDown must put the old hooks back before the fixture is destroyed.
class Transfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment and the hooks outlive a single test, so the old values are kept for
        // TearDown.
        m_previousCommon = qgetenv("WXN8_COMMON_DATA");
        qputenv("WXN8_COMMON_DATA", m_common.path().toUtf8());
        m_previousHooks = TemplateHooks::install(&m_answers);

        m_source = m_dir.path() + "/source";
        writeFile(m_source + "/appdata.xml", readFile(testsupport::fixture("full-description.xml")));
        writeFile(m_source + "/menu.xml", "<menu/>");
        // The explicit length is needed because of the embedded zero; without it the array would
        // end after four bytes. 14 counts six leading bytes, the seven of " binary" and the
        // literal's closing zero.
        writeFile(m_source + "/instructions.xmlc", QByteArray("PK\x03\x04\x00\xff binary", 14));
        writeFile(m_source + "/empty.bin", "");
        // Differs from the real description only in case. This needs a case-sensitive file system;
        // elsewhere the write would replace appdata.xml itself.
        writeFile(m_source + "/APPDATA.XML", "<not exported/>");
        writeFile(m_source + "/sub/nested.txt", "not exported");
        ASSERT_TRUE(m_template.Init("vzt", m_source));
    }

    void TearDown() override
    {
        TemplateHooks::install(m_previousHooks);
        qputenv("WXN8_COMMON_DATA", m_previousCommon);
    }

    QString installed(const QString& id) const { return m_common.path() + "/Quendral Software/8.0/" + id; }

    /** Exports the source template, then lets `edit` change the export text. */
    QString exportFile(const std::function<void(QByteArray&)>& edit = {})
    {
        // The path is fixed, so a second call within one test overwrites the first export.
        const QString file = m_dir.path() + "/export.xml";
        m_template.Export(file);
        if (edit) {
            QByteArray text = readFile(file);
            edit(text);
            writeFile(file, text);
        }
        return file;
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_common;
    QByteArray m_previousCommon;
    TemplateHooks* m_previousHooks = nullptr;
    Answers m_answers;
    QString m_source;
    Template m_template;
};

} // namespace

TEST_F(Transfer, ExportThenImportGivesTheSameFilesAndDescription)
{
    const QString file = exportFile();
    XmlDocument exported;
    ASSERT_TRUE(exported.load(file));
    QStringList ids;
    for (const auto& element : exported.documentElement().selectNodes("appdata/file"))
        ids << element.attribute("id");
    // The order matters in this comparison: ids are expected sorted by name, with the description,
    // its upper-case twin and the nested file absent.
    EXPECT_EQ(ids, QStringList({"empty.bin", "instructions.xmlc", "menu.xml"}));

    Template imported;
    imported.Import(file);
    EXPECT_EQ(imported.Path(), installed("vzt"));
    EXPECT_EQ(imported.Serialize().xml(), m_template.Serialize().xml());
    ASSERT_TRUE(imported.Mode());
    EXPECT_EQ(imported.Mode()->ID(), "full");

    // These two files exist in the source but must not travel, so they leave the expected set.
    QMap<QString, QByteArray> expected = snapshot(m_source);
    expected.remove("APPDATA.XML");
    expected.remove("sub/nested.txt");
    QMap<QString, QByteArray> actual = snapshot(installed("vzt"));
    ASSERT_TRUE(actual.contains("appdata.xml"));
    XmlDocument description;
    ASSERT_TRUE(description.load(installed("vzt") + "/appdata.xml"));
    // The element that carried the files inside the export must not remain in the installed
    // description.
    EXPECT_TRUE(description.documentElement().selectSingleNode("appdata").isNull());
    EXPECT_TRUE(description.xml().contains("xmlns:dt=\"urn:schemas-microsoft-com:datatypes\""));
    // The description is checked through its content and its serialized form, so its bytes stay
    // out of the folder comparison.
    actual.remove("appdata.xml");
    expected.remove("appdata.xml");
    EXPECT_EQ(actual, expected);

    // Reading the installed folder afresh proves that the files on disk are enough, not just what
    // Import left in memory.
    Template reloaded;
    ASSERT_TRUE(reloaded.Init("vzt", installed("vzt")));
    EXPECT_EQ(reloaded.Serialize().xml(), m_template.Serialize().xml());
}

namespace {

struct ImportVersionCase
{
    const char* name;
    const char* version;
    // The code Import must fail with, or 0 when it must succeed.
    qint32 error;
};

class ImportVersions : public Transfer, public ::testing::WithParamInterface<ImportVersionCase>
{
};

TEST_P(ImportVersions, AreCheckedByTheFirstCharacter)
{
    const QString file = exportFile([](QByteArray& text) {
        // This takes effect only if the export holds exactly version 4.0; otherwise the row would
        // import the unedited text.
        text.replace("<version>4.0</version>", QByteArray("<version>" + QByteArray(GetParam().version) + "</version>"));
    });
    Template imported;
    EXPECT_EQ(errorOf([&] { imported.Import(file); }), GetParam().error);
    // A refused version must not even create the template folder.
    EXPECT_EQ(QDir(installed("vzt")).exists(), GetParam().error == 0);
}

// Only a leading 4 passes, so 4.10 is accepted although it is not 4.0. A higher first digit has
// its own error code, while lower ones and an empty version share another.
const ImportVersionCase kImportVersions[] = {
    {"Five", "5.0", qint32(0x80040001)},
    {"Three", "3.9", qint32(0x80040003)},
    {"Empty", "", qint32(0x80040003)},
    {"FourTen", "4.10", 0},
    {"TheProgramsOwnGenerationAsAPackage", "2.00", qint32(0x80040003)},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Table, ImportVersions, ::testing::ValuesIn(kImportVersions), testsupport::CaseName{});

} // namespace

TEST_F(Transfer, AnExportFileInEbcdicImportsAsATemplateThatReadsBack)
{
    const QString file = exportFile([](QByteArray& text) {
        // Cuts any XML declaration before recoding, since an encoding named there would no longer
        // match the bytes. Without a declaration the cut starts at 0 and removes nothing.
        const qsizetype declarationEnd = text.startsWith("<?xml") ? text.indexOf("?>") + 2 : 0;
        text = testsupport::ebcdic(text.mid(declarationEnd).trimmed());
    });
    ASSERT_FALSE(readFile(file).isEmpty());
    Template imported;
    imported.Import(file);
    // Whatever encoding the export used, the installed description must be written as UTF-8.
    EXPECT_TRUE(readFile(installed("vzt") + "/appdata.xml").startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    Template reloaded;
    ASSERT_TRUE(reloaded.Init("vzt", installed("vzt")));
    EXPECT_EQ(reloaded.Serialize().xml(), m_template.Serialize().xml());
}

TEST_F(Transfer, UnreadableFileIsAnUnknownFormat)
{
    // The text breaks off after a leading 4, so the failure must come from the malformed XML
    // rather than from a refused version. A missing file must give the same code.
    writeFile(m_dir.path() + "/broken.xml", "<template><version>4");
    Template imported;
    EXPECT_EQ(errorOf([&] { imported.Import(m_dir.path() + "/broken.xml"); }), qint32(0x80040002));
    EXPECT_EQ(errorOf([&] { imported.Import(m_dir.path() + "/missing.xml"); }), qint32(0x80040002));
}

namespace {

struct UnsafeCase
{
    const char* name;
    const char* from;
    const char* to;
};

class UnsafeImports : public Transfer, public ::testing::WithParamInterface<UnsafeCase>
{
};

TEST_P(UnsafeImports, AreRefusedWithNothingWritten)
{
    const QString file = exportFile([](QByteArray& text) {
        // If a row's text no longer matched the export, the import would go through unedited and
        // the error check would fail, so a stale row shows up.
        text.replace(GetParam().from, GetParam().to);
    });
    Template imported;
    EXPECT_EQ(errorOf([&] { imported.Import(file); }), qint32(0x80040002));
    EXPECT_TRUE(snapshot(m_common.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/evil"));
}

// The climbing paths are chosen to land where the test looks. From the vzt folder, "../../../evil"
// goes up past 8.0 and the folder above it, ending directly in the common data folder that the
// snapshot covers.
const UnsafeCase kUnsafe[] = {
    {"IdClimbsOut", " id=\"vzt\">", " id=\"../../evil\">"},
    {"IdWithSlash", " id=\"vzt\">", " id=\"a/b\">"},
    {"IdTooLong", " id=\"vzt\">", " id=\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"},
    {"FileClimbsOut", "id=\"menu.xml\"", "id=\"../../../evil\""},
    {"FileAbsolute", "id=\"menu.xml\"", "id=\"/tmp/evil\""},
    {"FileInSubfolder", "id=\"menu.xml\"", "id=\"sub/evil\""},
    {"FileDotDot", "id=\"menu.xml\"", "id=\"..\""},
    {"FileBackslash", "id=\"menu.xml\"", "id=\"..\\evil\""},
};

INSTANTIATE_TEST_SUITE_P(Table, UnsafeImports, ::testing::ValuesIn(kUnsafe), testsupport::CaseName{});

} // namespace

TEST_F(Transfer, ReplacingAnInstalledTemplateAsksFirst)
{
    const QString file = exportFile();
    // Creating this file also creates the vzt folder, which is enough for the id to count as
    // installed.
    writeFile(installed("vzt") + "/old-only.txt", "old");

    Template declined;
    m_answers.answer = false;
    EXPECT_NE(errorOf([&] { declined.Import(file); }), 0);
    EXPECT_EQ(m_answers.asked, QStringList({"vzt"}));
    // Declining must leave the old folder as it was, with nothing of the new template mixed in.
    EXPECT_TRUE(QFile::exists(installed("vzt") + "/old-only.txt"));
    EXPECT_FALSE(QFile::exists(installed("vzt") + "/menu.xml"));

    Template accepted;
    m_answers.answer = true;
    accepted.Import(file);
    // Accepting replaces the folder as a whole instead of merging, so a file found only in the old
    // one disappears.
    EXPECT_FALSE(QFile::exists(installed("vzt") + "/old-only.txt"));
    EXPECT_TRUE(QFile::exists(installed("vzt") + "/menu.xml"));
    // Exactly one entry may remain, so any temporary or backup folder left by the replacement
    // would fail here.
    EXPECT_EQ(QDir(m_common.path() + "/Quendral Software/8.0").entryList(QDir::AllEntries | QDir::Hidden |
                                                                          QDir::NoDotAndDotDot),
              QStringList({"vzt"}));
}

TEST_F(Transfer, ReplacingALinkedFolderRemovesOnlyTheLink)
{
    const QString file = exportFile();
    const QString outside = m_dir.path() + "/outside";
    writeFile(outside + "/precious.txt", "keep");
    // Only the parent is created, because the vzt entry itself has to be the link.
    QDir().mkpath(m_common.path() + "/Quendral Software/8.0");
    ASSERT_TRUE(QFile::link(outside, installed("vzt")));
    m_answers.answer = true;
    Template imported;
    imported.Import(file);
    // Clearing the old template must not follow the link and delete files in the folder it points
    // to.
    EXPECT_EQ(readFile(outside + "/precious.txt"), "keep");
    EXPECT_FALSE(QFileInfo(installed("vzt")).isSymLink());
    EXPECT_TRUE(QFile::exists(installed("vzt") + "/menu.xml"));
}

TEST_F(Transfer, AnIdInOtherLettersReplacesTheInstalledTemplate)
{
    const QString file = exportFile([](QByteArray& text) { text.replace("id=\"vzt\"", "id=\"VZT\""); });
    writeFile(installed("vzt") + "/old-only.txt", "old");
    m_answers.answer = true;
    Template imported;
    imported.Import(file);
    // The question quotes the id as the import file spells it, while the folder keeps its
    // installed spelling, as the next checks show.
    EXPECT_EQ(m_answers.asked, QStringList({"VZT"}));
    EXPECT_EQ(QDir(m_common.path() + "/Quendral Software/8.0").entryList(QDir::AllEntries | QDir::Hidden |
                                                                          QDir::NoDotAndDotDot),
              QStringList({"vzt"}));
    EXPECT_EQ(imported.Path(), installed("vzt"));
    EXPECT_FALSE(QFile::exists(installed("vzt") + "/old-only.txt"));
    EXPECT_TRUE(QFile::exists(installed("vzt") + "/menu.xml"));
}

TEST_F(Transfer, ExportCarriesNoLinkedFile)
{
    writeFile(m_dir.path() + "/outside/secret.txt", "private");
    ASSERT_TRUE(QFile::link(m_dir.path() + "/outside/secret.txt", m_source + "/secret.txt"));
    // This link points to a file that is itself exported, so being a link is enough to be left
    // out, wherever the target lies.
    ASSERT_TRUE(QFile::link(m_source + "/menu.xml", m_source + "/menu-link.xml"));
    XmlDocument exported;
    ASSERT_TRUE(exported.load(exportFile()));
    QStringList ids;
    for (const auto& element : exported.documentElement().selectNodes("appdata/file"))
        ids << element.attribute("id");
    EXPECT_EQ(ids, QStringList({"empty.bin", "instructions.xmlc", "menu.xml"}));
}
