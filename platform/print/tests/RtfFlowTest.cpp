#include "PrintTestSupport.h"

#include "testsupport/ComErrors.h"
#include "testsupport/PrintQt.h"

#include "platform/print/PrintControl.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace printtest;
using platform::print::CellSetting;
using platform::print::PrintControl;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** Braces opened and closed, escaped ones left out; 0 for a well-formed group structure. */
int braceBalance(const QByteArray& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf.at(i) == '\\') {
            ++i;
            continue;
        }
        depth += rtf.at(i) == '{' ? 1 : rtf.at(i) == '}' ? -1 : 0;
        if (depth < 0)
            return depth;
    }
    return depth;
}

void startRtf(PrintControl& control, const QString& path)
{
    control.setExportFormat(PrintControl::ExportRtf);
    control.setExportFile(path);
    control.setHeader(QStringLiteral("|Business Plan|"));
    control.setFooter(QStringLiteral("||Page %d"));
    control.setPageBorder(3);
    control.startDoc();
}

} // namespace

TEST(RtfFlow, TheSameCallsGiveTextTablesSectionsAndPageBreaks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flow.rtf"));
    PrintControl control;
    startRtf(control, path);
    control.setFontBold(true);
    control.addText(QStringLiteral("Opening "));
    control.setFontBold(false);
    control.addParagraph(QStringLiteral("paragraph: rent is 950 \u20ac a month {fixed}."));
    for (int i = 0; i < 80; ++i)
        control.addParagraph(QStringLiteral("Filler paragraph %1 runs over the page by itself.").arg(i));
    control.newPage();
    control.setTableBorder(4);
    control.startTable();
    control.addTable(QStringLiteral("<3000|>2000|>2000"), QString(), QStringLiteral("Sales forecast||"));
    control.addTable(QStringLiteral("<3000|>2000|>2000"), QString(), QStringLiteral("Units|1,200|1,450"));
    control.setTableCell(CellSetting::ColumnSpan, 3, 1, 1);
    control.setTableCell(CellSetting::BackColor, 0xE0E0E0, 1, 1);
    control.setTableCell(CellSetting::BorderBottom, 20, 2, 1, 2, 3);
    control.endTable();
    control.addRtf(QStringLiteral(" {\\pard\\qc\\i Raw fragment\\par} "));
    control.setOrientation(1);
    control.newPage();
    control.addParagraph(QStringLiteral("Wide appendix page"));
    control.endDoc();

    const QByteArray rtf = readAll(path);
    keepSample(path, QStringLiteral("flow.rtf"));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(braceBalance(rtf), 0);
    EXPECT_TRUE(rtf.contains("{\\f0\\fs20\\b\\cf1 Opening }"));
    EXPECT_TRUE(rtf.contains("950 \\u8364? a month \\{fixed\\}."));
    EXPECT_TRUE(rtf.contains("Filler paragraph 79"));
    // One page break asked for; the pages the flow ran over are the word processor's to make.
    EXPECT_EQ(rtf.count("\\page\r\n"), 1);
    EXPECT_EQ(rtf.count("\\sect\r\n"), 1);
    EXPECT_TRUE(rtf.contains("\\lndscpsxn"));
    EXPECT_EQ(rtf.count("\\trowd"), 2);
    EXPECT_TRUE(rtf.contains("\\cellx7000\r\n")); // the joined heading spans the three columns
    EXPECT_TRUE(rtf.contains("\\clbrdrb\\brdrs\\brdrw20"));
    EXPECT_TRUE(rtf.contains("\\clcbpat"));
    EXPECT_TRUE(rtf.contains("{\\pard\\qc\\i Raw fragment\\par}"));
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst PAGE }"));
    EXPECT_TRUE(rtf.contains("Business Plan"));
}

TEST(RtfFlow, MovedPagesRewriteTheFileInTheirNewOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("moved.rtf"));
    PrintControl control;
    startRtf(control, path);
    control.addParagraph(QStringLiteral("Body text"));
    control.newPage();
    control.addParagraph(QStringLiteral("Table of Contents"));
    control.newPage();
    control.addParagraph(QStringLiteral("Cover page"));
    control.endDoc();
    control.movePages(2, 2);
    control.movePages(3, 3);
    const QByteArray rtf = readAll(path);
    keepSample(path, QStringLiteral("moved.rtf"));
    const qsizetype cover = rtf.indexOf("Cover page");
    const qsizetype contents = rtf.indexOf("Table of Contents");
    const qsizetype body = rtf.indexOf("Body text");
    EXPECT_LT(cover, contents);
    EXPECT_LT(contents, body);
    EXPECT_EQ(rtf.count("\\page\r\n"), 2);
    EXPECT_LT(rtf.indexOf("\\page\r\n"), contents); // no break before the new first page
    EXPECT_GT(rtf.indexOf("\\page\r\n"), cover);
}

TEST(RtfFlow, OutputOfPageEventsStaysOffTheFlow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.rtf"));
    PrintControl control;
    QObject::connect(&control, &PrintControl::pageStarted, [&] {
        control.addText(QStringLiteral("Watermark"));
        control.textLineReset();
    });
    QObject::connect(&control, &PrintControl::footerStarting, [&] { control.setFooter(QStringLiteral("||Page 7")); });
    startRtf(control, path);
    control.addParagraph(QStringLiteral("Body"));
    control.endDoc();
    const QByteArray rtf = readAll(path);
    EXPECT_FALSE(rtf.contains("Watermark"));
    EXPECT_FALSE(rtf.contains("Page 7"));
    EXPECT_TRUE(rtf.contains("Body"));
}

TEST(RtfFlow, ALockedTargetFailsTheEndAndIsLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.rtf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    QFile::setPermissions(path, QFile::ReadOwner);
    PrintControl control;
    startRtf(control, path);
    control.addParagraph(QStringLiteral("Body"));
    EXPECT_EQ(testsupport::errorOf([&] { control.endDoc(); }), 75);
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_EQ(control.pageCount(), 1); // the pages stay for the preview
}
