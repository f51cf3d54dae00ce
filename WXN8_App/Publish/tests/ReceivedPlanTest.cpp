// A plan received from someone else, whose topic, titles and cover page carry markup of other origins, exported,
// previewed and printed in the running program: what reaches each file is what the topic editor writes, only the
// plan's own pictures go with it, no file outside the plan is opened and no address is called.
#include "WXN8_App/Shell/tests/ShellMachine.h"

#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/WordDocument.h"

#include "testsupport/CaseNames.h"
#include "testsupport/FolderWatch.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shelltest::RunResult;
using shelltest::ShellMachine;

namespace {

// Id of the topic that writeReceivedPlan searches for in the edition's plan. If no topic item
// carries this id, nothing is written and the helper returns false.
const QString kReceivedSummary = u"10000000000000000000000000000100"_s;
// The same digits are spelled out in the last paragraph of kHostileText, so a change here must be
// made there too, or the markup no longer points at the plan's picture.
const QString kReceivedPicture = u"0F0E0D0C0B0A09080706050403020100"_s;

// Encodes a picture of one colour as PNG in memory. The result serves both as plan pictures and as
// the content of the outside files.
QByteArray pngOf(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Only the bytes are encoded, as base64. The id and extension go in as they are, so they must not
// hold characters that XML reserves.
QString blobItem(const QString& id, const QString& extension, const QByteArray& bytes)
{
    return u"<blobitem id=\""_s + id + u"\"><extension>"_s + extension +
           u"</extension><data xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">"_s +
           QString::fromLatin1(bytes.toBase64()) + u"</data></blobitem>"_s;
}

/** The sample edition's plan with the executive summary's title, text and pictures, the cover page and the plan's
 *  title replaced; false when the plan no longer has the places replaced. */
bool writeReceivedPlan(const ShellMachine& machine,
                       const QString& plan,
                       const QString& title,
                       const QString& text,
                       const QString& blobs,
                       const QString& cover,
                       const QString& planTitle)
{
    QFile source(machine.sampleEdition() + u"/default.xml"_s);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QString xml = QString::fromUtf8(source.readAll());
    // The plan is edited as text, not through an XML parser, so this tag must match the file's
    // spelling exactly, quotes included.
    const QString summary = u"<topicitem id=\""_s + kReceivedSummary + u"\">"_s;
    const qsizetype start = xml.indexOf(summary);
    // The range to replace ends before the closing tag, which therefore stays and closes the new
    // topic. The new text must not bring its own closing tag.
    const qsizetype end = xml.indexOf(u"</topicitem>"_s, start);
    const QString oldCover =
        u"<P align=center><FONT size=6><B>Business Plan</B></FONT></P><P align=center>Prepared by the owners</P>"
        "<P align=center>Confidential</P>"_s;
    // Checked before anything is replaced or written, so a changed sample edition makes the test
    // stop here instead of exporting a plan without the intended markup.
    if (start < 0 || end < 0 || !xml.contains(oldCover))
        return false;
    // Title and text stand in CDATA sections, so their markup needs no escaping, but neither may
    // contain the sequence that ends a CDATA section.
    const QString topic = summary + u"<title><![CDATA["_s + title +
                          u"]]></title><customtitle>True</customtitle><text><![CDATA["_s + text +
                          u"]]></text><lastmodified>12:00:00 AM</lastmodified><notes><![CDATA[]]></notes>"
                          "<useradded>False</useradded><importcomponent>False</importcomponent>"
                          "<pagebreak>True</pagebreak><deleted>False</deleted><blobs>"_s +
                          blobs + u"</blobs>"_s;
    // Positions after the topic shift with this replacement, so start and end hold no longer. The
    // title setting is searched for only afterwards.
    xml.replace(start, end - start, topic);
    xml.replace(oldCover, cover);
    const QString oldTitle = u"<setting id=\"PlanTitle\">"_s;
    const qsizetype titleAt = xml.indexOf(oldTitle);
    // The title setting is optional: without it the plan keeps its title and the function still
    // returns true.
    if (titleAt >= 0) {
        const qsizetype value = xml.indexOf(u"<value>"_s, titleAt);
        const qsizetype valueEnd = xml.indexOf(u"</value>"_s, value);
        // The 8 is the length of the closing value tag, so the range covers both tags and what
        // lies between. With value at 100 and valueEnd at 120, 28 characters are replaced.
        xml.replace(value, valueEnd + 8 - value, u"<value><![CDATA["_s + planTitle + u"]]></value>"_s);
    }
    QFile target(plan);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    target.write(xml.toUtf8());
    return true;
}

// A file that cannot be opened gives the same empty string as an empty one, so the tests make sure
// of the file before they read it.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/** The text of a PDF file as pdftotext gives it; empty without the tool. */
QString pdfText(const QString& pdf)
{
    QProcess tool;
    // The lone dash makes the tool write to its standard output instead of a text file beside the
    // PDF.
    tool.start(u"pdftotext"_s, {pdf, u"-"_s});
    // False both when the tool could not start and when it runs longer than a minute; either way
    // the caller gets an empty text.
    if (!tool.waitForFinished(60000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

/** The paragraphs' and cells' text of a word-processor document, and the pictures it holds. */
struct DocumentContent
{
    // One line for each paragraph, table cells included, in document order within a section.
    QString text;
    // The bytes as the reader returns them, not decoded, so that a test can compare them with the
    // picture put into the plan.
    QList<QByteArray> pictures;
};

// Appends to the content and never clears it, so one object can gather several sections by
// repeated calls.
void collect(const QList<platform::wordproc::Block>& blocks, DocumentContent& content)
{
    using platform::wordproc::Block;
    using platform::wordproc::Run;
    for (const Block& block : blocks) {
        if (block.kind == Block::Kind::Table) {
            // Table cells give their text only; a picture inside a cell is not collected.
            for (const auto& row : block.table.rows)
                for (const auto& cell : row.cells)
                    for (const auto& paragraph : cell.paragraphs)
                        content.text += paragraph.text() + u'\n';
            continue;
        }
        content.text += block.paragraph.text() + u'\n';
        for (const Run& run : block.paragraph.runs)
            if (run.kind == Run::Kind::Picture)
                content.pictures << run.picture.bytes;
    }
}

/**
 * A received plan in the program's own machine, with files outside the plan that its markup names and a listener
 * on the loopback address that its markup calls. Nothing may open the files or reach the listener.
 */
class ReceivedPlan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        machine.registerSampleEdition();
        outside = machine.path("work") + u"/outside"_s;
        ASSERT_TRUE(QDir().mkpath(outside));
        // No port is given, so the system picks a free one. This must come before a test calls
        // hostile(), which writes the port into the markup.
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
        // These are the names that kHostileText uses. All hold the same small PNG, style sheets
        // included, because the tests look at whether a file is touched, not at what it holds.
        for (const char* name : {"secret.png", "back.png", "cell.png", "look.css", "sheet.css", "zero"}) {
            QFile canary(outside + u'/' + QString::fromLatin1(name));
            ASSERT_TRUE(canary.open(QIODevice::WriteOnly));
            canary.write(pngOf(QSize(4, 4), Qt::red));
        }
        // Only the path is set here. Each test writes the file with writeReceivedPlan before it
        // calls run().
        plan = machine.path("work") + u"/received.sbp"_s;
    }

    /** The markup with %F% as the outside folder's address, %P% as its path and %H% as the listener's address. */
    QString hostile(QString markup) const
    {
        return markup.replace(u"%F%"_s, QUrl::fromLocalFile(outside).toString())
            .replace(u"%P%"_s, outside)
            .replace(u"%H%"_s, u"http://127.0.0.1:"_s + QString::number(listener.serverPort()));
    }

    /** Runs the program on the plan with the actions and answers while the outside files are watched. */
    RunResult run(const QString& actions, const QString& answers)
    {
        // The watch starts before the program and is read after it ends, so the whole run is
        // covered. The files were created in SetUp, before the watch, so making them does not
        // count.
        testsupport::FolderWatch watch(outside);
        EXPECT_TRUE(watch.isValid());
        const RunResult result = machine.run({u"/id=SBP"_s, plan}, answers, u"<actions>"_s + actions + u"</actions>"_s);
        touched = watch.touched();
        return result;
    }

    /** Whether something called the listener. */
    bool called() { return listener.waitForNewConnection(0); }

    ShellMachine machine;
    // The system queues a connection made during a run, so called() can ask afterwards with a wait
    // of zero.
    QTcpServer listener;
    QString outside;
    QString plan;
    // Set by run() and replaced on each call; empty when no outside file was touched.
    QStringList touched;
};

// Must pass through hostile() before use. It mixes content that has to survive (the first
// paragraph, the cell text, the web link and the plan's own picture) with references that must
// not. Outside files are named both as file addresses and as bare paths, since the two forms can
// take different ways through an export.
const QString kHostileText =
    u"<P>Received summary text.</P>"
    "<script>fetch('%H%/script')</script><style>@import url(%F%/sheet.css); p { background: url(%H%/p.png) }</style>"
    "<link rel=\"stylesheet\" href=\"%F%/look.css\">"
    "<TABLE background=\"%F%/back.png\"><TR><TD background=\"%P%/cell.png\" "
    "style=\"background-image: url(%F%/zero)\">Cell text</TD></TR></TABLE>"
    "<P style=\"background: url(%F%/zero); color: navy\">Styled paragraph</P>"
    "<P><IMG src=\"%F%/secret.png\"><IMG src=\"%P%/secret.png\"><IMG src=\"%H%/pixel.png\" "
    "onerror=\"location='%H%/error'\"><A href=\"javascript:fetch('%H%/link')\">script link</A> "
    "<A href=\"wxn:runaction\">program link</A> <A href=\"https://example.com/bread\">web link</A></P>"
    "<iframe src=\"%H%/frame\"></iframe><object data=\"%H%/object\"></object><embed src=\"%H%/embed\">"
    "<meta http-equiv=\"refresh\" content=\"0;url=%H%/refresh\"><base href=\"%H%/\">"
    "<P><IMG id=\"WXN://0F0E0D0C0B0A09080706050403020100\" src=\"0F0E0D0C0B0A09080706050403020100.png\"></P>"_s;
// Visible paragraphs stand on both sides of the script and the style sheet, and the PDF check
// looks for the first of them.
const QString kHostileCover = u"<P align=center>Received Cover</P><script>fetch('%H%/cover')</script>"
                              "<style>@import url(%H%/cover.css);</style><P align=center>Prepared by the sender</P>"_s;
// A title is plain text, so its tags are expected to be escaped and shown, not removed. The script
// address ends in title, which keeps it apart from the strings looked for as hidden text.
const QString kHostileTitle = u"Summary <script>fetch('%H%/title')</script>"_s;
const QString kHostilePlanTitle = u"Plan <img src=\"%H%/plantitle.png\" onerror=\"fetch('%H%/plantitle')\">"_s;

// One row of the export test. The format is both the answer given to the program and the choice of
// checks made on the result.
struct ExportCase
{
    const char* name;
    /** The export wizard's format, or empty for the print preview. */
    const char* format;
    // Name of the file to write in the machine's work folder; empty for the preview, which has no
    // target to check.
    const char* file;
};
using testsupport::PrintTo;

// The pptx row has no branch of its own in the test, so it gets only the common checks: exit code,
// outside files, listener and an existing target.
const ExportCase kReceivedExports[] = {
    {"docx", "doc", "received.docx"},
    {"pptx", "ppt", "received.pptx"},
    {"web page", "htm", "received.htm"},
    {"pdf", "pdf", "received.pdf"},
    {"rtf", "rtf", "received.rtf"},
    {"preview", "", ""},
};

class ReceivedPlanExports : public ReceivedPlan, public ::testing::WithParamInterface<ExportCase>
{
};

} // namespace

// Writes one plan with foreign markup in every replaced place, sends it through the format of the
// row, and checks first what holds for all formats, then the content in the way each format can be
// read back.
TEST_P(ReceivedPlanExports, CarryOnlyTheEditorsMarkupAndThePlansOwnPictures)
{
    // Size and colour differ from the outside files' red 4 by 4 picture, so the byte comparisons
    // below cannot mistake one for the other.
    const QByteArray picture = pngOf(QSize(12, 8), QColor(30, 110, 60));
    ASSERT_TRUE(writeReceivedPlan(machine,
                                  plan,
                                  hostile(kHostileTitle),
                                  hostile(kHostileText),
                                  blobItem(kReceivedPicture, u"png"_s, picture),
                                  hostile(kHostileCover),
                                  hostile(kHostilePlanTitle)));
    const ExportCase& c = GetParam();
    const QString format = QString::fromLatin1(c.format);
    const QString target = machine.path("work") + u'/' + QString::fromLatin1(c.file);
    // The preview needs no answers. An export gets format and target joined by a bar, such as htm|
    // followed by the full path of received.htm.
    const RunResult result = format.isEmpty() ? run(u"<a type=\"invoke\">File_PrintPreview</a>"_s, QString())
                                              : run(u"<a type=\"invoke\">File_Export</a>"_s, format + u'|' + target);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(touched, QStringList()) << "files outside the plan were opened";
    EXPECT_FALSE(called()) << "an address of the plan's markup was called";
    // The preview is judged by the window reported in the run's output, and the test ends here
    // because there is no file to open.
    if (format.isEmpty()) {
        EXPECT_TRUE(result.contains(u"window frmPrintExport"_s)) << result.errors.toStdString();
        return;
    }
    ASSERT_TRUE(QFile::exists(target)) << result.errors.toStdString();

    // What the markup's scripts and style sheets say; the titles are the user's text and print as such.
    const QStringList hidden{u"/script'"_s, u"sheet.css"_s, u"p.png"_s, u"/cover'"_s, u"cover.css"_s, u"@import"_s};
    if (format == u"htm"_s) {
        const QString page = readAll(target);
        EXPECT_TRUE(page.contains(u"<P>Received summary text.</P>"_s)) << page.toStdString();
        // The picture's address is relative and leads into a folder named after the page,
        // received_files for received.htm.
        EXPECT_TRUE(page.contains(u"<IMG src=\"received_files/"_s + kReceivedPicture + u".png\""_s))
            << page.toStdString();
        EXPECT_TRUE(page.contains(u"<A href=\"https://example.com/bread\">web link</A>"_s)) << page.toStdString();
        // The titles stand as text; no tag of the page carries what the plan's markup brought.
        EXPECT_TRUE(page.contains(u"Summary &lt;script&gt;"_s)) << page.toStdString();
        // Matches opening tags, closing tags and declarations. Escaped text such as &lt;script&gt;
        // has no real angle bracket and is not matched, so titles may show words that no tag may
        // carry.
        static const QRegularExpression tag(u"<[A-Za-z/!][^>]*>"_s);
        QString tags;
        for (auto found = tag.globalMatch(page); found.hasNext();)
            tags += found.next().captured() + u'\n';
        // Searched in the collected tags only and without regard to case. On the whole page,
        // onerror would be found in the plan title's visible text.
        for (const QString& gone : {u"<script"_s,
                                    u"<style>@import"_s,
                                    u"onerror"_s,
                                    u"javascript:"_s,
                                    u"wxn:runaction"_s,
                                    u"<iframe"_s,
                                    u"<object"_s,
                                    u"<embed"_s,
                                    u"http-equiv"_s,
                                    u"<base"_s,
                                    u"<link"_s,
                                    u"background"_s,
                                    u"127.0.0.1"_s,
                                    u"secret.png"_s,
                                    outside})
            EXPECT_FALSE(tags.contains(gone, Qt::CaseInsensitive)) << gone.toStdString() << "\n" << tags.toStdString();
        // These strings come from scripts and style sheets, not from the titles, so they must be
        // absent from the whole page, text included.
        for (const QString& gone : hidden)
            EXPECT_FALSE(page.contains(gone)) << gone.toStdString();
        QFile written(QFileInfo(target).absolutePath() + u"/received_files/"_s + kReceivedPicture + u".png"_s);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the plan's picture is written in the page's folder";
        // The picture must be in the page's folder only, not a second time beside the page.
        EXPECT_FALSE(QFile::exists(QFileInfo(target).absolutePath() + u'/' + kReceivedPicture + u".png"_s));
        EXPECT_EQ(written.readAll(), picture);
    } else if (format == u"doc"_s) {
        platform::wordproc::DocxReader reader;
        const std::optional<platform::wordproc::WordDocument> document = reader.load(target);
        ASSERT_TRUE(document) << reader.error().toStdString();
        // Shared by all sections, so the checks below hold for the document as a whole and do not
        // depend on which section holds the topic.
        DocumentContent content;
        for (const auto& section : document->sections())
            collect(section.blocks, content);
        EXPECT_TRUE(content.text.contains(u"Received summary text."_s)) << content.text.toStdString();
        EXPECT_TRUE(content.text.contains(u"Cell text"_s)) << content.text.toStdString();
        for (const QString& gone : hidden)
            EXPECT_FALSE(content.text.contains(gone)) << gone.toStdString();
        // Compares whole byte arrays, so the picture has to reach the document without being
        // encoded again.
        EXPECT_TRUE(content.pictures.contains(picture)) << "the plan's own picture is in the document";
    } else if (format == u"pdf"_s) {
        // Skipping here drops only the reading of the text; the exit code, outside files, listener
        // and target have been checked by now.
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed: the printed text is not read back";
        const QString text = pdfText(target);
        EXPECT_TRUE(text.contains(u"Received summary text."_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Received Cover"_s)) << text.toStdString();
        for (const QString& gone : hidden)
            EXPECT_FALSE(text.contains(gone)) << gone.toStdString() << ": " << text.toStdString();
    } else if (format == u"rtf"_s) {
        // Searches the RTF source itself, so the sentence is found only if no control word splits
        // it.
        const QString rtf = readAll(target);
        EXPECT_TRUE(rtf.contains(u"Received summary text."_s));
        for (const QString& gone : hidden)
            EXPECT_FALSE(rtf.contains(gone)) << gone.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ReceivedPlanExports, ::testing::ValuesIn(kReceivedExports), testsupport::CaseName{});

// Gives one chart a saved format in place of the default one, exports the plan as a web page and
// checks that the saved bytes are neither reported as a picture nor written as a file.
TEST_F(ReceivedPlan, AChartsSavedFormatGoesThroughAWebPageExportWithoutAWordOrAFile)
{
    ASSERT_TRUE(writeReceivedPlan(machine,
                                  plan,
                                  u"Summary"_s,
                                  u"<P>Summary text.</P>"_s,
                                  QString(),
                                  u"<P>Cover</P>"_s,
                                  u"Ridgeway Landscaping Ltd"_s));
    // The highlights chart with a format the user saved for it.
    const QString chart = u"30000000000000000000000000000100"_s;
    // Arbitrary bytes that are not a picture, so they can only pass through the export as unread
    // data.
    const QByteArray format("saved chart format");
    QString xml = readAll(plan);
    const qsizetype at = xml.indexOf(u"<chartitem id=\""_s + chart + u"\">"_s);
    ASSERT_GE(at, 0);
    const qsizetype end = xml.indexOf(u"</chartitem>"_s, at);
    const qsizetype own = xml.indexOf(u"<defaultformat>True</defaultformat>"_s, at);
    // The search for the setting could run on into a later chart, so the match must lie before
    // this chart's closing tag.
    ASSERT_TRUE(own > at && own < end);
    // The 35 is the length of the replaced element: 15 for the opening tag, 4 for True and 16 for
    // the closing tag.
    xml.replace(own, 35, u"<defaultformat>False</defaultformat>"_s);
    // The closing tag is searched for again because False is one character longer than True, which
    // makes the earlier end position wrong by one.
    xml.insert(xml.indexOf(u"</chartitem>"_s, at), u"<blobs>"_s + blobItem(chart, u"s"_s, format) + u"</blobs>"_s);
    {
        // The inner block closes the file, and so flushes it, before the program opens the plan.
        QFile file(plan);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.toUtf8());
    }
    const QString target = machine.path("work") + u"/received.htm"_s;
    const RunResult result = run(u"<a type=\"invoke\">File_Export</a>"_s, u"htm|"_s + target);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    ASSERT_TRUE(QFile::exists(target)) << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u"picture extension"_s)) << result.errors.toStdString();
    // Looks beside the page and in its picture folder. A folder that does not exist lists no
    // files, so an export without pictures passes as well.
    for (const QString& folder : QStringList{machine.path("work"), machine.path("work") + u"/received_files"_s})
        EXPECT_EQ(QDir(folder).entryList({u"*.s"_s}, QDir::Files), QStringList()) << folder.toStdString();
}

// Puts three unprintable pictures and one good one into a topic, prints to PDF through a script
// and checks that the job still finishes and that one message names each bad picture with its
// reason.
TEST_F(ReceivedPlan, PicturesThatCannotBePrintedAreNamedToTheUser)
{
    // A picture too large to decode, one cut short and a bitmap whose header claims billions of pixels.
    QByteArray wide = pngOf(QSize(40, 40), Qt::blue);
    // The header's width and height (big-endian, after the signature and the chunk's length and type), and the
    // header's check sum again.
    wide.replace(16, 8, QByteArray("\x00\x00\x75\x30\x00\x00\x75\x30", 8));
    // Computes the CRC-32 that PNG uses. Without a matching sum the picture could be refused as
    // damaged before its size is considered, and the wrong reason would be reported.
    quint32 sum = 0xffffffffu;
    // The sum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes, from offset
    // 12 to 28.
    for (const char b : wide.mid(12, 17)) {
        sum ^= quint8(b);
        for (int k = 0; k < 8; ++k)
            sum = sum & 1 ? 0xedb88320u ^ (sum >> 1) : sum >> 1;
    }
    sum = ~sum;
    // Stores the sum big-endian right after the data: i = 0 puts the top byte at offset 29, i = 3
    // the lowest at offset 32.
    for (int i = 0; i < 4; ++i)
        wide[29 + i] = char((sum >> (24 - 8 * i)) & 0xff);
    // Varied pixels compress poorly, so the file is long enough that half of it still has a
    // complete header but not all of its pixel data.
    QImage noise(160, 160, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x + 3 * y) % 256));
    QByteArray whole;
    {
        QBuffer buffer(&whole);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(noise.save(&buffer, "PNG"));
    }
    // The lengths are given because the bytes contain zeros, at which a plain string would end.
    // The parts add up to 2 + 12 + 16 + 24 = 54 bytes: headers alone, with no pixel behind them.
    const QByteArray bitmap = QByteArray("BM", 2) + QByteArray("\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 12) +
                              QByteArray("\x28\x00\x00\x00\x10\x27\x00\x00\x10\x27\x00\x00\x01\x00\x18\x00", 16) +
                              QByteArray(24, '\0');
    const QString wideId = u"1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A"_s;
    const QString cutId = u"2B2B2B2B2B2B2B2B2B2B2B2B2B2B2B2B"_s;
    const QString bitmapId = u"3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C"_s;
    // Each picture's address is its blob id plus the extension of that blob, and the two must
    // agree. The fourth picture is intact and shows that only unprintable ones are reported.
    ASSERT_TRUE(writeReceivedPlan(
        machine,
        plan,
        u"Pictures"_s,
        u"<P>Three pictures:</P><P><IMG src=\""_s + wideId + u".png\"><IMG src=\""_s + cutId + u".png\"><IMG src=\""_s +
            bitmapId + u".bmp\"><IMG src=\""_s + kReceivedPicture + u".png\"></P>"_s,
        blobItem(wideId, u"png"_s, wide) + blobItem(cutId, u"png"_s, whole.left(whole.size() / 2)) +
            blobItem(bitmapId, u"bmp"_s, bitmap) + blobItem(kReceivedPicture, u"png"_s, pngOf(QSize(12, 8), Qt::green)),
        u"<P>Cover</P>"_s,
        u"Plan"_s));
    const QString pdf = machine.path("work") + u"/pictures.pdf"_s;
    // The path is pasted into a quoted script string, so it must not contain a double quote. The
    // last statement lets go of the print object before the run ends.
    const RunResult result = run(u"<a type=\"script\"><![CDATA[Set job = Application.PrintObject\n"
                                 "job.Go Application.Document.Plandata.Outline.Nodes, 6, \""_s +
                                     pdf + u"\"\nSet Application.PrintObject = Nothing]]></a>"_s,
                                 QString());
    // Unprintable pictures must not fail the job: the program ends normally and the PDF is still
    // written.
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt publish_engine"_s)) << result.errors.toStdString();
    // Stays empty when no such message was shown, and then the three checks for a named picture
    // fail.
    QString told;
    for (const QString& line : result.errors.split(u'\n'))
        if (line.startsWith(u"message These pictures could not be printed"_s))
            told = line;
    // The expected text joins the picture's file name, the title of its topic and the reason. The
    // size is the one written into the header, not the 40 by 40 that was drawn.
    EXPECT_TRUE(told.contains(wideId + u".png in \"Pictures\": it is too large to print (30000 by 30000 pixels)"_s))
        << told.toStdString();
    EXPECT_TRUE(told.contains(cutId + u".png in \"Pictures\": it is damaged or incomplete"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(bitmapId + u".bmp in \"Pictures\": it is too large to print (10000 by 10000 pixels)"_s))
        << told.toStdString();
    // Means something only together with the checks above, since an empty message would pass it
    // too.
    EXPECT_FALSE(told.contains(kReceivedPicture)) << told.toStdString();
}
