/*
 * Runs the built xmlc tool as a child process on files in a temporary folder and judges it by exit
 * code, output bytes and the files it leaves. The fixture writes a small XML document before each
 * of its tests, which then pack it and unpack, unzip or load the result. The last test stands
 * apart from the fixture and reads a resource from the build tree through AppData.
 */
#include "WXN8_AppData/AppData.h"
#include "WXN8_AppData/ResourceCollection.h"

#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The built-in default of the resource password setting; tests alone spell it out.
const char* kDefaultPassword = "Vumo Brex Yardwork, Ltd. R.1987";

// Gives the exit code, or -1 when the program can't start, runs past 30 seconds or crashes; on the
// first two, out stays untouched.
int run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return -1;
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// An unreadable file gives an empty array, which can't equal the non-empty m_document.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Xmlc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // source closes when SetUp returns, so the bytes are on disk before a test starts the
        // tool.
        m_xmlc = testsupport::built("tools/xmlc");
        QFile source(m_dir.filePath("in.xml"));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(m_document);
    }

    QString m_xmlc;
    QTemporaryDir m_dir;
    // The literal is split before "e" because a hex escape takes every hex digit after it: \x9fe
    // would be one escape.
    const QByteArray m_document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><word id=\"w\">Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac</word></r>\n";
};

} // namespace

TEST_F(Xmlc, PackThenUnpackGivesTheSameBytes)
{
    ASSERT_EQ(run(m_xmlc, {"pack", m_dir.filePath("in.xml"), m_dir.filePath("out.xmlc")}), 0);
    EXPECT_TRUE(readAll(m_dir.filePath("out.xmlc")).startsWith("PK"));
    ASSERT_EQ(run(m_xmlc, {"unpack", m_dir.filePath("out.xmlc"), m_dir.filePath("back.xml")}), 0);
    EXPECT_EQ(readAll(m_dir.filePath("back.xml")), m_document);
}

TEST_F(Xmlc, StandardUnzipOpensItWithTheDefaultPassword)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    ASSERT_EQ(run(m_xmlc, {"pack", m_dir.filePath("in.xml"), m_dir.filePath("out.xmlc")}), 0);
    QByteArray out;
    ASSERT_EQ(run(unzip, {"-P", kDefaultPassword, "-p", m_dir.filePath("out.xmlc")}, &out), 0);
    EXPECT_EQ(out, m_document);
    EXPECT_NE(run(unzip, {"-P", "wrong", "-p", m_dir.filePath("out.xmlc")}, &out), 0);
}

TEST_F(Xmlc, RefusesBrokenInputAndWritesNothing)
{
    QFile broken(m_dir.filePath("broken.xml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<r><unclosed></r>");
    // Closed by hand, since the tool reads the file while broken is still in scope.
    broken.close();
    EXPECT_NE(run(m_xmlc, {"pack", m_dir.filePath("broken.xml"), m_dir.filePath("b.xmlc")}), 0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("b.xmlc")));
    EXPECT_NE(run(m_xmlc, {"unpack", m_dir.filePath("in.xml"), m_dir.filePath("c.xml")}), 0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("c.xml")));
    // Too few arguments give the usage code 2, distinct from 1 for failed work.
    EXPECT_EQ(run(m_xmlc, {"pack"}), 2);
}

TEST_F(Xmlc, PackedTextReadsTheSameThroughTheDocumentAndTheStreamedSearch)
{
    ASSERT_EQ(run(m_xmlc, {"pack", m_dir.filePath("in.xml"), m_dir.filePath("words.xmlc")}), 0);
    WXN8_AppData::AppData store;
    store.setPath(m_dir.path());
    const auto words = store.Resources("words");
    ASSERT_TRUE(words);
    const QString expected = QString::fromUtf8("Gr\u00fc\u00dfe \u20ac");
    // The root holds nothing but the one word element, so its whole text equals that item's text.
    EXPECT_EQ(words->DomDocument().documentElement().text(), expected);
    EXPECT_EQ(words->Item("word.w").text(), expected);
}

TEST(XmlcBuildStep, PacksResourcesThatTheStoreReads)
{
    WXN8_AppData::AppData store;
    store.setPath(testsupport::built("tools/tests/packed"));
    const auto packed = store.Resources("sample-resource");
    ASSERT_TRUE(packed);
    // The suffix shows that the text below came from a packed file.
    EXPECT_TRUE(packed->Filename().endsWith(".xmlc"));
    EXPECT_EQ(packed->Item("instruction.welcome/title").text(), QString::fromUtf8("Willkommen, Gr\u00fc\u00dfe"));
}
