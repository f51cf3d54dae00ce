#include "PublishTestSupport.h"

#include "WXN8_Publish/engine/VSPrintExport.h"

#include "platform/print/PrintControl.h"
#include "platform/wmf/WmfPaintDevice.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace publishtest;
using platform::print::PageItem;
using WXN8_Publish::VSPrintExport;

namespace {

const QString kTopics = QStringLiteral(WXN8_FIXTURES_DIR "/topics/");
const QString kSample = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/HarbourStreetBakery.sbp");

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
    qsizetype from = 0;
    for (const QString& phrase : phrases) {
        const qsizetype at = text.indexOf(phrase, from);
        if (at < 0)
            return ::testing::AssertionFailure() << "\"" << phrase.toStdString() << "\" missing or out of order";
        from = at + phrase.size();
    }
    return ::testing::AssertionSuccess();
}

struct Topics
{
    QTemporaryDir dir;
    VSPrintExport engine;

    Topics(const QString& file, qint16 type)
    {
        fillPictureFolder(dir.path());
        engine.setTempPath(dir.path());
        startKept(engine, dir.filePath(file), type);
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
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(QSize(drawn.at(0).x2 - drawn.at(0).x1, drawn.at(0).y2 - drawn.at(0).y1), QSize(1800, 900));
    EXPECT_TRUE(drawn.at(4).picture->isVector());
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
    EXPECT_TRUE(inOrder(rtf, {u"Milestones"_s, u"Competition"_s, u"Products"_s, u"{\\pict"_s, u"Market analysis"_s}));
}

TEST(TopicsEndToEnd, SamplePlanTopicsPrint)
{
    // Each topic's HTML as the plan stores it, after its title.
    QFile file(kSample);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QList<std::pair<QString, QString>> topics;
    bool inTopic = false;
    QString title;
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
