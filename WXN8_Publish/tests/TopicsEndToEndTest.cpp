/*
 * Runs whole HTML topics through the engine and checks what comes out: the texts and pictures on
 * the kept pages, the PDF or RTF file, and the message about pictures that could not be printed.
 * Each run fills a temporary folder, gives it to the engine as its temp path, starts a document on
 * a file there, prints and calls EndDoc, after which the pages and the file are read. Texts are
 * compared as phrases in order, so the layout may shift without failing them.
 */
#include "PublishTestSupport.h"

#include "WXN8_Publish/engine/VSPrintExport.h"

#include "platform/print/PrintControl.h"
#include "platform/wmf/WmfPaintDevice.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace publishtest;
using platform::print::PageItem;
using WXN8_Publish::VSPrintExport;

namespace {

const QString kTopics = QStringLiteral(WXN8_FIXTURES_DIR "/topics/");
const QString kSample = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/HarbourStreetBakery.sbp");

// A file that cannot be opened gives an empty string, so a missing fixture shows up later as
// missing text.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/** The plan's picture folder: the fixture pictures and a metafile of a floor plan drawn here. */
void fillPictureFolder(const QString& folder)
{
    for (const QString& name : {u"chart.png"_s, u"photo.jpg"_s, u"logo.gif"_s, u"badge.bmp"_s})
        QFile::copy(kTopics + name, folder + u'/' + name);
    platform::wmf::WmfPaintDevice device(QSize(2880, 1440));
    {
        // The painter lives in its own block because it has to finish before the device is saved.
        QPainter painter(&device);
        painter.setPen(QPen(Qt::black, 20));
        painter.drawRect(QRect(40, 40, 2800, 1360));
        painter.drawLine(QPoint(1400, 40), QPoint(1400, 1400));
        painter.fillRect(QRect(100, 100, 1200, 300), QColor(0x2a, 0x6f, 0x97));
    }
    device.save(folder + u"/box.wmf"_s);
}

/** All texts of the document in page order, joined by blanks. */
QString documentText(const platform::print::PrintControl& control)
{
    QStringList texts;
    for (int page = 1; page <= control.pageCount(); ++page)
        texts << pageText(control, page);
    return texts.join(u' ');
}

// Pictures come in page order and, within a page, in the order of its items. The tests rely on
// this when they take the first or the fifth.
std::vector<PageItem> pictures(const platform::print::PrintControl& control)
{
    std::vector<PageItem> found;
    for (const auto& page : control.document().pages())
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Picture)
                found.push_back(item);
    return found;
}

/** Each phrase is found after the one before it. */
::testing::AssertionResult inOrder(const QString& text, const QStringList& phrases)
{
    // The search goes on after the end of each match, so a phrase given twice needs two places:
    // "a", "a" in "a b a" match at 0 and 4.
    qsizetype from = 0;
    for (const QString& phrase : phrases) {
        const qsizetype at = text.indexOf(phrase, from);
        if (at < 0)
            return ::testing::AssertionFailure() << "\"" << phrase.toStdString() << "\" missing or out of order";
        from = at + phrase.size();
    }
    return ::testing::AssertionSuccess();
}

// One finished run of the four fixture topics: once the constructor is done, the pages can be read
// through control() and the file lies in dir.
struct Topics
{
    // Declared before the engine, so the folder is removed only after the engine is gone.
    QTemporaryDir dir;
    VSPrintExport engine;

    Topics(const QString& file, qint16 type)
    {
        fillPictureFolder(dir.path());
        // The engine has to know the folder just filled before the topics are printed, as their
        // pictures are to come from there.
        engine.setTempPath(dir.path());
        startKept(engine, dir.filePath(file), type);
        // The order matters: the phrases expected by the tests follow it, from lists.htm to
        // word.htm.
        for (const QString& topic : {u"lists.htm"_s, u"tables.htm"_s, u"pictures.htm"_s, u"word.htm"_s})
            engine.PrintHTML(readText(kTopics + topic));
        engine.EndDoc();
        keepSample(dir.filePath(file), file);
    }
    platform::print::PrintControl& control() { return engine.printer(); }
};

} // namespace

TEST(TopicsEndToEnd, FixtureTopicsPrintTheirTextInOrder)
{
    Topics topics(u"topics.pdf"_s, WXN8_Publish::docPDF);
    const QString text = documentText(topics.control());
    // List markers are phrases too, so a wrong or misplaced number fails just as a missing text
    // does.
    EXPECT_TRUE(inOrder(text,
                        {u"Milestones"_s,
                         u"1."_s,
                         u"Sign the lease"_s,
                         u"a."_s,
                         u"Order the ovens"_s,
                         u"b."_s,
                         u"3."_s,
                         u"Open the doors"_s,
                         u"IV."_s,
                         u"V."_s,
                         u"supermarket\u2019s"_s,
                         u"\u2022"_s,
                         u"Quality"_s,
                         u"H"_s,
                         u"2"_s,
                         u"O"_s,
                         u"\u00A9 \u20AC 1 < 2."_s,
                         u"Competition"_s,
                         u"Factor"_s,
                         u"Our bakery"_s,
                         u"Baked on the premises every morning"_s,
                         u"Sourdough"_s,
                         u"Weekdays"_s,
                         u"Review the comparison"_s,
                         u"Products"_s,
                         u"Sales by product line"_s,
                         u"The shop front"_s,
                         u"floor plan above"_s,
                         u"End of products."_s,
                         u"Market analysis pasted"_s,
                         u"Households within a mile"_s,
                         u"Offices on the quay"_s,
                         u"Visitors in summer"_s,
                         u"Growth"_s,
                         u"Target customers"_s,
                         u"Commuters"_s}));
    for (const QString& hidden : {u"Not printed."_s, u"MsoNormal"_s, u"Content-Type"_s, u"<o:p>"_s})
        EXPECT_FALSE(text.contains(hidden)) << hidden.toStdString();
    // The five pictures of the plan's folder; the file outside it is not taken.
    const auto drawn = pictures(topics.control());
    // Asserted rather than expected, because the lines below index up to the fifth picture.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(QSize(drawn.at(0).x2 - drawn.at(0).x1, drawn.at(0).y2 - drawn.at(0).y1), QSize(1800, 900));
    // The copied fixture pictures are bitmaps, so the vector one is the metafile drawn in
    // fillPictureFolder. It must not be turned into pixels on its way to the page.
    EXPECT_TRUE(drawn.at(4).picture->isVector());
    // A file that cannot be opened gives empty bytes, which then fail the signature check below.
    const QByteArray pdf = [&] {
        QFile file(topics.dir.filePath(u"topics.pdf"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
}

TEST(TopicsEndToEnd, FixtureTopicsGoToRtfWithTheirPictures)
{
    Topics topics(u"topics.rtf"_s, WXN8_Publish::docRTF);
    const QString rtf = readText(topics.dir.filePath(u"topics.rtf"_s));
    EXPECT_EQ(rtf.count(u"{\\pict"_s), 5);
    // The picture group between "Products" and "Market analysis" shows that pictures stand in
    // their place in the text and are not all gathered at the end.
    EXPECT_TRUE(inOrder(rtf, {u"Milestones"_s, u"Competition"_s, u"Products"_s, u"{\\pict"_s, u"Market analysis"_s}));
}

TEST(TopicsEndToEnd, SamplePlanTopicsPrint)
{
    // Each topic's HTML as the plan stores it, after its title.
    QFile file(kSample);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QList<std::pair<QString, QString>> topics;
    // Title and text elements count only inside a topicitem; elsewhere in the plan they are passed
    // over.
    bool inTopic = false;
    // Held until the text element comes, so a topic's title has to stand before its text in the
    // file.
    QString title;
    // atEnd is also true after a read error, so a file that breaks off early ends the loop and
    // leaves the count below to notice too few topics.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"topicitem"_s)
            inTopic = true;
        else if (xml.isEndElement() && xml.name() == u"topicitem"_s)
            inTopic = false;
        else if (inTopic && xml.isStartElement() && xml.name() == u"title"_s)
            title = xml.readElementText();
        else if (inTopic && xml.isStartElement() && xml.name() == u"text"_s)
            topics.append({title, xml.readElementText()});
    }
    ASSERT_GT(topics.size(), 10);
    QTemporaryDir dir;
    VSPrintExport engine;
    engine.setTempPath(dir.path());
    const QString pdf = dir.filePath(u"sample.pdf"_s);
    startKept(engine, pdf, WXN8_Publish::docPDF);
    QStringList expected;
    for (const auto& [topicTitle, html] : std::as_const(topics)) {
        engine.PrintHTML(u"<H2>"_s + topicTitle + u"</H2>"_s + html);
        expected << topicTitle;
    }
    engine.EndDoc();
    keepSample(pdf, u"sample.pdf"_s);
    EXPECT_TRUE(inOrder(documentText(engine.printer()), expected));
    EXPECT_GT(engine.PageCount(), 3);
}

TEST(TopicsEndToEnd, AReceivedTopicsScriptsAndStyleSheetsDoNotPrint)
{
    QTemporaryDir dir;
    fillPictureFolder(dir.path());
    VSPrintExport engine;
    engine.setTempPath(dir.path());
    startKept(engine, dir.filePath(u"received.pdf"_s), WXN8_Publish::docPDF);
    engine.PrintHTML(readText(kTopics + u"received.htm"_s));
    engine.EndDoc();
    const QString text = documentText(engine.printer());
    EXPECT_TRUE(inOrder(text, {u"Our shop opens in March."_s, u"We sell bread"_s, u"and cakes"_s}))
        << text.toStdString();
    for (const QString& hidden : {u"Sent to you"_s,
                                  u"@import"_s,
                                  u"color"_s,
                                  u"fetch"_s,
                                  u"cookie"_s,
                                  u"window.location"_s,
                                  u"Turn scripts on"_s,
                                  u"hidden"_s,
                                  u"template's"_s,
                                  u"form's"_s})
        EXPECT_FALSE(text.contains(hidden)) << hidden.toStdString() << ": " << text.toStdString();
    EXPECT_EQ(pictures(engine.printer()).size(), 1u);
}

namespace {

/** A PNG file that is only its header, of the size given: readers know its size without decoding anything. */
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    // PNG wants the highest byte first: 30000 is 0x7530 and gives 00 00 75 30.
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char((value >> (24 - 8 * i)) & 0xff);
        return bytes;
    };
    // The CRC-32 that PNG uses, worked bit by bit from the low end, starting from all ones and
    // inverted at the end. With a wrong value a reader could reject the chunk before it takes the
    // size from it.
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xffffffffu;
        for (const char b : bytes) {
            c ^= quint8(b);
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        return ~c;
    };
    // The length counts the data alone, while the checksum covers the type and the data.
    const auto chunk = [&](const QByteArray& type, const QByteArray& data) -> QByteArray {
        return bigEndian(quint32(data.size())) + type + data + bigEndian(crc(type + data));
    };
    // Eight-bit RGB, no interlace.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, '\0')) +
           chunk("IEND", QByteArray());
}

/** A BMP file whose header gives the size and that holds no pixels. */
QByteArray bmpHeaderOnly(qint32 width, qint32 height)
{
    // BMP wants the lowest byte first: 10000 is 0x2710 and gives 10 27 00 00 in four bytes.
    const auto little = [](quint32 value, int size) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char((value >> (8 * i)) & 0xff);
        return bytes;
    };
    // Three bytes a pixel without row padding, which is exact when three times the width is a
    // multiple of four. For 10000 by 10000 it is 300000000, which fits in 32 bits.
    const quint32 pixels = quint32(width) * 3u * quint32(height);
    // A 14-byte file header and a 40-byte info header make the pixel offset 54. The stated file
    // size includes the pixels, although only these 54 bytes are returned.
    return "BM" + little(54 + pixels, 4) + little(0, 4) + little(54, 4) + little(40, 4) + little(quint32(width), 4) +
           little(quint32(height), 4) + little(1, 2) + little(24, 2) + little(0, 4) + little(pixels, 4) +
           little(2835, 4) + little(2835, 4) + little(0, 4) + little(0, 4);
}

// ASSERT_TRUE leaves only this helper: the calling test is marked as failed but goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(TopicsEndToEnd, PicturesTooLargeOrCutShortAreNamedOnceTheDocumentIsDone)
{
    QTemporaryDir dir;
    fillPictureFolder(dir.path());
    writeBytes(dir.filePath(u"wide.png"_s), pngHeaderOnly(30000, 30000));
    writeBytes(dir.filePath(u"huge.bmp"_s), bmpHeaderOnly(10000, 10000));
    QImage noise(200, 200, QImage::Format_RGB32);
    // Noise compresses badly, so a cut at half the file falls within the pixel data.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x + 3 * y) % 256));
    QByteArray whole;
    {
        QBuffer buffer(&whole);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(noise.save(&buffer, "PNG"));
    }
    // The first half keeps the PNG header with its 200 by 200 size, so this picture is not too
    // large and has to be reported as damaged.
    writeBytes(dir.filePath(u"cut.png"_s), whole.left(whole.size() / 2));

    // Made before the engine and so destroyed after it, which keeps the hook in place for the
    // engine's whole life.
    Messages messages;
    VSPrintExport engine;
    engine.setTempPath(dir.path());
    startKept(engine, dir.filePath(u"pictures.pdf"_s), WXN8_Publish::docPDF);
    // The message names each picture with the heading it stands under, so a heading is tagged
    // first. Its text is used there without the number 2.1.
    engine.StartTag(u"2.1|Products"_s, true, 0, 0, 0, 0);
    engine.PrintParagraph(u"Products"_s);
    engine.EndTag();
    engine.PrintHTML(
        u"<P><IMG src=\"wide.png\"><IMG src=\"chart.png\"><IMG src=\"cut.png\"><IMG src=\"huge.bmp\"></P>"_s);
    // A picture that was never made (a chart not drawn) leaves nothing to name.
    engine.PrintImage(QString(), false);
    EXPECT_TRUE(messages.shown.isEmpty()) << "nothing is said before the document is done";
    engine.EndDoc();
    // Only chart.png is drawn; the other three leave no picture on the page.
    EXPECT_EQ(pictures(engine.printer()).size(), 1u);
    // One message covers all three pictures, named in the order they have in the topic.
    ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(u'\n').toStdString();
    const QString message = messages.shown.first();
    EXPECT_TRUE(inOrder(message,
                        {u"wide.png in \"Products\": it is too large to print (30000 by 30000 pixels)"_s,
                         u"cut.png in \"Products\": it is damaged or incomplete"_s,
                         u"huge.bmp in \"Products\": it is too large to print (10000 by 10000 pixels)"_s}))
        << message.toStdString();
    EXPECT_FALSE(message.contains(u"chart.png"_s));
    // The one is cut.png; a second would mean that the picture never made had been reported as
    // well.
    EXPECT_EQ(message.count(u"it is damaged or incomplete"_s), 1) << message.toStdString();
}
