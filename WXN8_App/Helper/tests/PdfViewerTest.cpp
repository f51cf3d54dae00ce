/*
 * Checks how a PDF is opened at a named destination and how the start-up checks judge the PDF
 * viewer and the HTML engine. The command line for a viewer is first tested as plain data;
 * PdfDesktop then lets OpenPDF start recording programs, with FAKE_PDF choosing the default
 * viewer. The remaining tests cover HtmlEngineCheck, which reports a fault of the temporary folder
 * apart from its yes-or-no result, so that the start-up error can name the right cause.
 */
#include "HelperFakes.h"

#include "WXN8_App/Helper/PdfViewer.h"
#include "WXN8_App/Helper/Prerequisites.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace helpertest;
namespace PdfViewer = WXN8_App::PdfViewer;
namespace Prerequisites = WXN8_App::Prerequisites;

namespace {

struct DestinationCase
{
    const char* name;
    const char* program;
    QStringList expected; // empty: the viewer takes no destination
};

// The viewer is recognised by its file name, so "/usr/bin/evince" gives the same arguments as
// "evince". The forms differ: Evince and Atril take an option before the file, Okular a file URL
// with the destination after "#", and Xpdf the file followed by "+cash".
const DestinationCase kDestinationCases[] = {
    {"Evince", "evince", {"--named-dest=cash", "/plans/guide.pdf"}},
    {"EvinceByPath", "/usr/bin/evince", {"--named-dest=cash", "/plans/guide.pdf"}},
    {"Atril", "atril", {"--named-dest=cash", "/plans/guide.pdf"}},
    {"Okular", "okular", {"file:///plans/guide.pdf#cash"}},
    {"Xpdf", "xpdf", {"/plans/guide.pdf", "+cash"}},
    {"OtherViewer", "zathura", {}},
    {"NoViewer", "", {}},
};

class NamedDestination : public ::testing::TestWithParam<DestinationCase>
{
};

TEST_P(NamedDestination, GoesOnTheViewersCommandLine)
{
    const auto command = PdfViewer::namedDestinationCommand(
        QString::fromLatin1(GetParam().program), QStringLiteral("/plans/guide.pdf"), QStringLiteral("cash"));
    EXPECT_EQ(command.arguments, GetParam().expected);
    // Program and arguments must be empty together, so that an empty program is enough to tell
    // that the viewer has no known way to take a destination.
    EXPECT_EQ(command.program.isEmpty(), GetParam().expected.isEmpty());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, NamedDestination, ::testing::ValuesIn(kDestinationCases), testsupport::CaseName{});

/** A desktop whose default PDF viewer is chosen by the test; the viewers only record how they were started. */
class PdfDesktop : public ::testing::Test
{
protected:
    // Desktop entries are looked up under XDG_DATA_HOME, so pointing it at the fixtures makes the
    // test's own entries count. PATH is extended in front for the same reason: the recording
    // programs are found before installed ones.
    void SetUp() override
    {
        useProgramTexts();
        m_path = qgetenv("PATH");
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("PATH", QByteArray(WXN8_FIXTURES_DIR "/bin:") + m_path);
        qputenv("XDG_DATA_HOME", WXN8_FIXTURES_DIR "/share");
        qputenv("WXN8_CAPTURE", capture().toUtf8());
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        // If the variable was unset before, it comes back empty, which the XDG standard treats the
        // same as unset.
        qputenv("XDG_DATA_HOME", m_dataHome);
        qunsetenv("FAKE_PDF");
    }

    QString capture() const { return m_dir.path() + QStringLiteral("/args"); }
    // The first captured item is the program as it was started, possibly with a path that depends
    // on where the fixtures lie. It is cut down to the file name so that tests can compare plain
    // names. At least one item must have been captured, as first() needs a list that is not empty.
    QStringList captured() const
    {
        QStringList args = readCapture(capture());
        args.first() = QFileInfo(args.first()).fileName();
        return args;
    }

    QTemporaryDir m_dir;
    QByteArray m_path;
    QByteArray m_dataHome;
};

TEST_F(PdfDesktop, EvinceOpensTheFileAtTheDestination)
{
    qputenv("FAKE_PDF", "org.gnome.Evince.desktop");
    // Confirms the way from desktop entry to program name first, because that name decides which
    // form of destination is used.
    EXPECT_EQ(PdfViewer::entryProgram(PdfViewer::defaultEntry()), QStringLiteral("evince"));
    EXPECT_TRUE(PdfViewer::OpenPDF(QStringLiteral("/plans/guide.pdf"), QStringLiteral("loans")));
    EXPECT_EQ(captured(), QStringList({QStringLiteral("evince"), QStringLiteral("--named-dest=loans"),
                              QStringLiteral("/plans/guide.pdf")}));
}

TEST_F(PdfDesktop, AViewerWithoutDestinationsOpensTheFile)
{
    qputenv("FAKE_PDF", "fakereader.desktop");
    EXPECT_TRUE(PdfViewer::OpenPDF(QStringLiteral("/plans/guide.pdf"), QStringLiteral("loans")));
    // The destination "loans" is dropped and the file goes to xdg-open, so the user still gets the
    // document, though not at the wanted place.
    EXPECT_EQ(captured(), QStringList({QStringLiteral("xdg-open"), QStringLiteral("/plans/guide.pdf")}));
}

// Evince could take a destination, but without one there is no reason to start it directly, so
// xdg-open is expected here as well.
TEST_F(PdfDesktop, NoDestinationOpensTheFileWithTheDesktop)
{
    qputenv("FAKE_PDF", "org.gnome.Evince.desktop");
    EXPECT_TRUE(PdfViewer::OpenPDF(QStringLiteral("/plans/guide.pdf"), QString()));
    EXPECT_EQ(captured(), QStringList({QStringLiteral("xdg-open"), QStringLiteral("/plans/guide.pdf")}));
}

TEST_F(PdfDesktop, PrerequisitesAskForAPdfViewerAndAWorkingHtmlEngine)
{
    qputenv("FAKE_PDF", "org.gnome.Evince.desktop");
    EXPECT_TRUE(Prerequisites::IsPDFReaderInstalled());
    EXPECT_TRUE(Prerequisites::HtmlEngineOK());
    EXPECT_EQ(testsupport::errorOf([] { Prerequisites::Check(); }), 0);

    // Removed in the middle of the test on purpose: the viewer has to be looked up afresh at each
    // call, and an answer kept from the checks above would fail here.
    qunsetenv("FAKE_PDF");
    EXPECT_FALSE(Prerequisites::IsPDFReaderInstalled());
    try {
        Prerequisites::Check();
        FAIL() << "no PDF viewer must stop the start";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), com::ComError::ObjectErrorBase);
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("No program for viewing PDF files")));
    }
}

// The engine's test runs beside the caller's work: started first, asked later, the same answer every time.
TEST(HtmlEngineCheck, AnswersOnceItsPageHasLoadedAndKeepsTheAnswer)
{
    Prerequisites::HtmlEngineCheck check;
    // One pass of the event loop takes the place of the caller's own work between starting the
    // check and asking for its result.
    QCoreApplication::processEvents();
    EXPECT_TRUE(check.result());
    EXPECT_TRUE(check.result());
    EXPECT_EQ(check.tempFolderFault(), QString());
}

TEST(HtmlEngineCheck, FailsWhenItsProbePageCannotBeWritten)
{
    useProgramTexts();
    const QByteArray saved = qgetenv("TMPDIR");
    // A file where the temporary folder should be: nothing can be made inside it.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString notAFolder = root.filePath(QStringLiteral("plain"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Changed only after root exists, because QTemporaryDir makes its own folder inside the
    // temporary folder.
    qputenv("TMPDIR", notAFolder.toUtf8());
    Prerequisites::HtmlEngineCheck check;
    QString started;
    try {
        // The error is caught and its text kept for later, so that TMPDIR is restored before any
        // expectation is checked.
        Prerequisites::Check();
    } catch (const com::ComError& error) {
        started = error.description();
    }
    if (saved.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", saved);
    // TMPDIR is valid again by now, so the failure has to come from the time when the check was
    // built. The second call must repeat that answer and not try again.
    EXPECT_FALSE(check.result());
    EXPECT_FALSE(check.result());
    // The start names the folder at fault, not the engine.
    EXPECT_EQ(check.tempFolderFault(), notAFolder);
    EXPECT_TRUE(Prerequisites::htmlEngineMessage(check).contains(notAFolder));
    EXPECT_TRUE(started.contains(notAFolder)) << started.toStdString();
    EXPECT_FALSE(started.contains(QStringLiteral("Reinstall"))) << started.toStdString();
}

} // namespace
