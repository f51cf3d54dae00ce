/*
 * Puts content on the clipboard, or into drop events, hands it to the surface and compares the
 * text the surface then stores. execCommand leaves its result in the text at once, while Ctrl+V
 * and a drop give no sign of being finished, so their results are waited for. Three parameter
 * tables vary what is offered: the flavours of one text, the forms of one picture, and content too
 * large to take. The clipboard belongs to the whole application and outlives a test, so a test
 * that depends on its content fills or clears it first.
 */
#include "SurfaceFixture.h"

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtNetwork/QTcpServer>
#include <QtWidgets/QMessageBox>

using namespace surfacetest;

namespace {

// A server on this machine that every address of the hostile markup points at: it must never be called.
class Listener
{
public:
    // No port is given, so the system picks a free one, and url() has to ask the server which it
    // is.
    Listener() { server.listen(QHostAddress::LocalHost); }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(path);
    }
    bool wasCalled()
    {
        // The wait comes before the look, since a request set off by the markup needs time to
        // arrive. Nothing takes connections off the server, so one made earlier in the test still
        // counts.
        settle(400);
        return server.hasPendingConnections();
    }
    QTcpServer server;
};

class PasteTest : public SurfaceTest
{
public:
    // The three pieces of script each write a different word into data-ran, so a failed check
    // tells which one ran. One arg() call fills all four addresses; %3 and %4 stand twice in the
    // text and get the same address both times.
    QString hostile() const
    {
        return QStringLiteral("<p>Hi<script>document.body.setAttribute('data-ran', 'script')</script>"
                              "<img src=\"%1\" onerror=\"document.body.setAttribute('data-ran', 'onerror')\">"
                              "<a href=\"javascript:document.body.setAttribute('data-ran', 'link')\" id=link>link</a>"
                              "<span style=\"background-image: url(%2)\">bg</span>"
                              "<link rel=\"stylesheet\" href=\"%3\"><style>@import url(\"%3\");</style>"
                              "<iframe src=\"%4\"></iframe><object data=\"%4\"></object>"
                              "<img src=\"file:///etc/hosts\" id=outside></p>")
            .arg(listener.url("picture.png"),
                 listener.url("background.png"),
                 listener.url("sheet.css"),
                 listener.url("frame"));
    }

    // The test framework builds a new fixture for each test, so a connection made in one test
    // cannot count in another.
    Listener listener;
};

TEST_F(PasteTest, AHostileTextLoadsInert)
{
    load(hostile());
    // The click comes before the checks, so that whatever it sets off still shows in data-ran or
    // at the listener.
    QTest::mouseClick(surface().editorWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 20));
    // This check also waits, which gives scripts the same time to run before data-ran is read.
    EXPECT_FALSE(listener.wasCalled());
    EXPECT_EQ(body->attribute("data-ran"), "");
    const QString text = stored();
    // Ignoring case, this matches the script tag as well as an address that begins with
    // javascript.
    EXPECT_FALSE(text.contains("SCRIPT", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains("onerror", Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains("javascript", Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains("IFRAME"));
    EXPECT_FALSE(text.contains("sheet.css"));
    // The page is still the surface's own.
    EXPECT_EQ(doc->designMode(), "on");
    // The link itself has to survive: only its address goes, and its text and id stay.
    EXPECT_TRUE(doc->elementById("link"));
}

// Of the hostile markup only words and harmless structure are left: the link keeps its id but no
// address, the span gives up its background and leaves the bare text bg, and both pictures are
// gone.
TEST_F(PasteTest, AHostilePasteGoesInCleanAndInert)
{
    load("<P>x</P>");
    selectAll();
    // The plain flavour holds only Hi, so the longer result below shows that the HTML was the one
    // taken.
    putClipboard("text/html", hostile().toUtf8(), "Hi");
    EXPECT_TRUE(doc->execCommand("Paste"));
    EXPECT_FALSE(listener.wasCalled());
    EXPECT_EQ(body->attribute("data-ran"), "");
    EXPECT_EQ(stored(), "<P>Hi<A id=\"link\">link</A>bg</P>");
}

TEST_F(PasteTest, TheUsersOwnPasteGoesThroughTheCleanerToo)
{
    load("<P>x</P>");
    selectAll();
    surface().setFocus();
    settle();
    // Two things have to go here, the onclick attribute and the whole script element with its
    // content, while the bold tag around the word stays.
    putClipboard("text/html", "<b onclick=\"x()\">bold</b><script>bad()</script>", "bold");
    QTest::keyClick(surface().editorWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(storedBecomes("<P><B>bold</B></P>"));
}

// The three flags choose which flavours are offered together. Each flavour has words and
// formatting of its own, so the stored text alone tells which one was used.
struct FlavourCase
{
    const char* name;
    bool html;
    bool rtf;
    bool text;
    QString stored;
};

// The fixture already brings the test base class with it, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class PasteFlavours : public PasteTest, public ::testing::WithParamInterface<FlavourCase>
{
};

// Each row offers one flavour less than the row before, taking away the one that won there: first
// HTML, then RTF, until plain text is left.
const FlavourCase kFlavours[] = {
    {"HtmlFirst", true, true, true, "<P><I>from html</I></P>"},
    {"ThenRichText", false, true, true, "<P><U>from rtf</U></P>"},
    {"ThenPlainText", false, false, true, "<P>from &lt;text&gt;</P>"},
};

TEST_P(PasteFlavours, TheRichestFlavourIsTaken)
{
    load("<P>x</P>");
    selectAll();
    // Made with new because the clipboard takes ownership in setMimeData; an object on the stack
    // would be deleted twice.
    auto* data = new QMimeData;
    if (GetParam().html)
        data->setHtml("<i>from html</i>");
    if (GetParam().rtf)
        data->setData("text/rtf", "{\\rtf1\\ansi \\ul from rtf\\ul0\\par}");
    // The angle brackets show that plain text goes in as characters: they have to come out escaped
    // and not as a tag.
    if (GetParam().text)
        data->setText("from <text>");
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(doc->queryCommandEnabled("Paste"));
    doc->execCommand("Paste");
    EXPECT_EQ(stored(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Clipboard, PasteFlavours, ::testing::ValuesIn(kFlavours), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(PasteTest, WhatIsDroppedFromOutsideIsCleanedLikeAPaste)
{
    load("<P>first</P><P>second</P>");
    // On the stack, unlike the data for the clipboard: the drag events only point to it, so it has
    // to outlive them and stays owned by the test.
    QMimeData data;
    data.setHtml("<b onclick=\"x()\">dropped</b><script>bad()</script>");
    data.setText("dropped");
    QWidget* target = surface().editorWidget();
    const QPoint at(12, 14);
    // Enter, move and drop follow in the order of a real drag, all at the same point and with the
    // same data, as a widget expects a drop only after it has been entered.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    // Gives the target time to take in the move before the drop arrives.
    settle(200);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // The positive check has to come first: the two below would also hold on a text that the drop
    // had not reached yet.
    EXPECT_TRUE(eventually([&] { return stored().contains("<B>dropped</B>"); })) << stored().toStdString();
    EXPECT_FALSE(stored().contains("onclick"));
    EXPECT_FALSE(stored().contains("SCRIPT"));
}

TEST_F(PasteTest, NothingToPasteIsNotOffered)
{
    // Earlier tests may have left something on the clipboard, which would make Paste available.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(doc->queryCommandEnabled("Paste"));
}

TEST_F(PasteTest, CopyAndCutGoThroughTheClipboard)
{
    load("<P>keep <B>this</B> text</P>");
    select("this");
    EXPECT_TRUE(doc->queryCommandEnabled("Copy"));
    EXPECT_TRUE(doc->execCommand("Copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "this");
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->html(), "<B>this</B>");
    EXPECT_TRUE(doc->execCommand("Cut"));
    // The blanks before and after the cut word meet, and the stored text keeps one of them.
    EXPECT_EQ(stored(), "<P>keep text</P>");
    // A caret without a selection leaves nothing to cut.
    caret("text");
    EXPECT_FALSE(doc->queryCommandEnabled("Cut"));
    doc->execCommand("Paste");
    // The one blank left stands before the caret, so the word comes back with a blank before it
    // and none after.
    EXPECT_EQ(stored(), "<P>keep <B>this</B>text</P>");
}

TEST_F(PasteTest, AWordProcessorsPictureComesAsAFileOfThePictureFolder)
{
    load("<P>x</P>");
    selectAll();
    // A one-pixel PNG as a word processor writes it.
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
    // The goal sizes are in twips, 1440 to the inch. At 96 pixels to the inch that is 15 to a
    // pixel, so 300 by 150 becomes the 20 by 10 checked below, whatever the size of the PNG
    // itself.
    putClipboard("text/rtf", "{\\rtf1{\\pict\\pngblip\\picwgoal300\\pichgoal150 " + png.toHex() + "}\\par}");
    doc->execCommand("Paste");
    const auto pictures = doc->elementsByTagName("IMG");
    ASSERT_EQ(pictures.size(), 1);
    const QString path = QUrl(pictures[0]->src()).toLocalFile();
    // The folder's path is resolved through symbolic links before comparing, as a temporary folder
    // may be reached through one.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder()).canonicalFilePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds exactly the bytes of the RTF, so the picture is not encoded anew on its way.
    EXPECT_EQ(file.readAll(), png);
    EXPECT_EQ(pictures[0]->attribute("width"), "20");
    EXPECT_EQ(pictures[0]->attribute("height"), "10");
}

// A row brings its own way of filling the clipboard data. A plain function pointer is enough,
// because the lambdas in the table capture nothing.
struct PictureCase
{
    const char* name;
    void (*offer)(QMimeData& data, const QImage& picture);
};

QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

const PictureCase kPictures[] = {
    // What screenshot tools and image editors offer.
    {"PngAlone", [](QMimeData& data, const QImage& picture) { data.setData("image/png", encoded(picture, "PNG")); }},
    {"ImageOfTheToolkit", [](QMimeData& data, const QImage& picture) { data.setImageData(picture); }},
    // A browser's "Copy Image": markup naming the picture on its server, which the cleaning drops, and the picture.
    {"WebPictureWithMarkupNamingItElsewhere",
     [](QMimeData& data, const QImage& picture) {
         data.setHtml("<meta charset=\"utf-8\"><img src=\"https://example.com/roaster.png\" alt=\"\">");
         data.setData("image/png", encoded(picture, "PNG"));
     }},
};

// The last row also offers HTML, the flavour that otherwise comes first, so the picture has to be
// used when cleaning leaves nothing of the markup.
class PastedPicture : public PasteTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(PastedPicture, ComesAsAFileOfThePictureFolderWithCtrlV)
{
    load("<P>Our roaster:</P>");
    caret("roaster:", true);
    surface().setFocus();
    settle();
    QImage picture(6, 4, QImage::Format_RGB32);
    // PNG loses nothing, so after saving and reading back the very same colour can be expected at
    // a pixel.
    picture.fill(QColor(120, 60, 20));
    auto* data = new QMimeData;
    GetParam().offer(*data, picture);
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(doc->queryCommandEnabled("Paste"));
    QTest::keyClick(surface().editorWidget(), Qt::Key_V, Qt::ControlModifier);
    // Stops the test if no picture comes, since the next line takes the first element of the list.
    ASSERT_TRUE(eventually([&] { return doc->elementsByTagName("IMG").size() == 1; })) << stored().toStdString();
    const auto pasted = doc->elementsByTagName("IMG").at(0);
    const QString path = QUrl(pasted->src()).toLocalFile();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder()).canonicalFilePath());
    const QImage read(path);
    EXPECT_EQ(read.size(), picture.size());
    EXPECT_EQ(read.pixelColor(2, 2), QColor(120, 60, 20));
    EXPECT_TRUE(stored().startsWith("<P>Our roaster:<IMG")) << stored().toStdString();
    EXPECT_FALSE(stored().contains("example.com"));
}

INSTANTIATE_TEST_SUITE_P(Clipboard, PastedPicture, ::testing::ValuesIn(kPictures), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(PasteTest, BytesThatAreNoPictureAreNotPasted)
{
    load("<P>x</P>");
    selectAll();
    // The clipboard only claims the type. The selected x has to stay, so the old text may not be
    // removed before the bytes have proved to be a picture.
    putClipboard("image/png", "not a picture at all");
    doc->execCommand("Paste");
    EXPECT_EQ(stored(), "<P>x</P>");
}

// What users have pasted from long reports: every word in a format of its own.
QByteArray pasteOfRuns(int count, const char* start, const char* end)
{
    QByteArray content;
    for (int i = 0; i < count; ++i)
        content += start + QByteArray::number(i) + end;
    return content;
}

QByteArray pasteOfRtfRuns(int count)
{
    // The bold group closes before the number, so the format changes twice in each pass: 15000
    // passes give 15000 bold words with 15000 plain numbers between them.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + pasteOfRuns(count, "{\\b bold} ", " ") + "\\par}";
}

// The content is given as a function and not as bytes, so the megabytes of a row are built only
// when its test runs and not when the program starts.
struct HugePasteCase
{
    const char* name;
    const char* format;
    QByteArray (*content)();
};

class HugePaste : public PasteTest, public ::testing::WithParamInterface<HugePasteCase>
{
};

// The last three rows come to about 380 KB, 230 KB and 3.5 MB, far below the first two, so it is
// the number of runs or lines that has to get them refused.
const HugePasteCase kHugePastes[] = {
    // 11 MB and 12 MB: refused before they are read.
    {"HtmlOfManyFonts",
     "text/html",
     [] { return pasteOfRuns(200000, "<font color=\"#c00000\" face=\"Arial\">word ", " </font>"); }},
    {"RichTextOfManyBoldRuns", "text/rtf", [] { return pasteOfRtfRuns(700000); }},
    // Small enough to read, too many parts for the page.
    {"HtmlOfManyShortFormats", "text/html", [] { return pasteOfRuns(30000, "<b>", "</b> "); }},
    {"RichTextOfManyShortRuns", "text/rtf", [] { return pasteOfRtfRuns(15000); }},
    {"PlainTextOfManyLines", "text/plain", [] { return pasteOfRuns(300000, "line ", "\n"); }},
};

TEST_P(HugePaste, IsRefusedWithAMessageAndNothingPasted)
{
    load("<P>x</P>");
    selectAll();
    putClipboard(GetParam().format, GetParam().content());
    doc->execCommand("Paste");
    // A QPointer turns null when the box is deleted. The wait after close() relies on this to see
    // that the box is gone and not merely hidden.
    QPointer<QMessageBox> box;
    ASSERT_TRUE(eventually([&] {
        box = surface().findChild<QMessageBox*>("msgPasteTooLarge");
        return box && box->isVisible();
    }));
    EXPECT_TRUE(box->text().contains("too much to paste")) << box->text().toStdString();
    box->close();
    EXPECT_TRUE(eventually([&] { return !box; }));
    EXPECT_EQ(stored(), "<P>x</P>");
    // The surface goes on taking what it can.
    putClipboard("text/html", "<b>small</b>");
    // The refused paste left x selected, so the small text takes its place instead of being added
    // to it.
    doc->execCommand("Paste");
    EXPECT_EQ(stored(), "<P><B>small</B></P>");
}

INSTANTIATE_TEST_SUITE_P(Clipboard, HugePaste, ::testing::ValuesIn(kHugePastes), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
