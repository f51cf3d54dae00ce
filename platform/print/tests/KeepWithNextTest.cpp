// A paragraph kept with what follows it, a heading: it goes over to the next page with the first lines below it
// rather than stay alone at a page's foot, on the pages, in their tags and in the RTF file.
#include "PrintTestSupport.h"

#include "testsupport/CaseNames.h"

#include "platform/print/PrintControl.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace printtest;
using platform::print::PrintControl;

namespace {

using testsupport::PrintTo;

const QString kHeading = QStringLiteral("Projected Cash Flow");

/** Fills the first page with short paragraphs until only `room` lines fit below the last. */
void fillUntil(PrintControl& control, int room)
{
    const qint32 line = lineHeightOf(QStringLiteral("Arial"), 10);
    const qint32 bottom = control.pageHeight() - control.marginBottom();
    for (int i = 0; control.currentY() + (room + 1) * line <= bottom; ++i)
        control.addParagraph(QStringLiteral("filler %1").arg(i));
}

/** The page (1-based) holding a text, 0 when none does. */
int pageOf(const PrintControl& control, const QString& text)
{
    for (int page = 1; page <= control.pageCount(); ++page) {
        if (!textItem(control, page, text).text.isEmpty())
            return page;
    }
    return 0;
}

/** What follows the kept heading, printed as the program prints it. */
enum class Follows {
    Text,            // a paragraph of several lines
    Table,           // a table of rows
    RoomForATable,   // a page begun for a table that does not fit (then its first row)
    RoomForAPicture, // a page begun for a picture that does not fit, then the picture
    PageAskedFor,    // a page begun on purpose, then text
};

void follow(PrintControl& control, Follows what)
{
    switch (what) {
    case Follows::Text:
        control.addParagraph(QStringLiteral("first ") + words(40));
        break;
    case Follows::Table:
        control.startTable();
        for (int row = 0; row < 6; ++row)
            control.addTable(QStringLiteral("<3000|>2000"), QString(), QStringLiteral("first|%1").arg(row));
        control.endTable();
        break;
    case Follows::RoomForATable:
        control.newPageForRoom();
        control.addParagraph(QStringLiteral("first row"));
        break;
    case Follows::RoomForAPicture: {
        control.newPageForRoom();
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        control.setX1(1440);
        control.setY1(control.currentY());
        control.setX2(3440);
        control.setY2(control.currentY() + 2000);
        control.setPicture(picture);
        control.setCurrentY(control.y2());
        control.addParagraph(QStringLiteral("first after the picture"));
        break;
    }
    case Follows::PageAskedFor:
        control.newPage();
        control.addParagraph(QStringLiteral("first on a page of its own"));
        break;
    }
}

struct KeepCase
{
    const char* name;
    int room; // lines free below the filler when the heading comes
    Follows follows;
    int headingPage;
    int firstPage; // the page of what follows
};

const KeepCase kKeepCases[] = {
    {"HeadingOnTheLastLineGoesOverWithItsText", 1, Follows::Text, 2, 2},
    {"HeadingWithOneLineOfItsTextGoesOverWithBoth", 3, Follows::Text, 2, 2},
    {"HeadingWithRoomForItsLinesStays", 4, Follows::Text, 1, 1},
    {"HeadingGoesOverWithItsTablesRows", 2, Follows::Table, 2, 2},
    {"HeadingGoesOverWithATableThatNeedsANewPage", 6, Follows::RoomForATable, 2, 2},
    {"HeadingGoesOverWithAPictureThatNeedsANewPage", 6, Follows::RoomForAPicture, 2, 2},
    {"HeadingStaysBeforeAPageAskedFor", 6, Follows::PageAskedFor, 1, 2},
};

class KeepWithNext : public testing::TestWithParam<KeepCase>
{
};

TEST_P(KeepWithNext, KeepsTheHeadingOnThePageOfItsFirstLines)
{
    const KeepCase& c = GetParam();
    PrintControl control;
    control.startDoc();
    fillUntil(control, c.room);
    control.startTag(QStringLiteral("7.4|") + kHeading);
    control.keepWithNext(2);
    control.addParagraph(kHeading);
    control.endTag();
    control.addParagraph(QString());
    follow(control, c.follows);
    control.endDoc();

    EXPECT_EQ(pageOf(control, kHeading), c.headingPage);
    EXPECT_EQ(pageOf(control, QStringLiteral("first")), c.firstPage);
    EXPECT_EQ(control.findTag(QStringLiteral("7.4|")), c.headingPage) << "the contents give the heading's page";
    const auto heading = textItem(control, c.headingPage, kHeading);
    const auto first = textItem(control, c.firstPage, QStringLiteral("first"));
    if (c.headingPage == c.firstPage) {
        EXPECT_LT(heading.y2, first.y1) << "what follows stands below the heading";
        EXPECT_EQ(control.y1(), heading.y1) << "the tag's area is where the heading stands";
    }
    if (c.headingPage == 2) {
        EXPECT_EQ(heading.y1, control.marginTop()) << "the heading opens the page";
    }
    EXPECT_EQ(pageOf(control, QStringLiteral("filler 0")), 1);
}

INSTANTIATE_TEST_SUITE_P(Follows, KeepWithNext, testing::ValuesIn(kKeepCases), testsupport::CaseName{});

// A heading that already opens its page stays there: going over would only leave a page empty.
TEST(PrintControl, AKeptHeadingAtTheTopOfItsPageStays)
{
    PrintControl control;
    control.startDoc();
    control.keepWithNext(2);
    control.addParagraph(kHeading);
    control.newPageForRoom();
    control.addParagraph(QStringLiteral("first row"));
    control.endDoc();

    EXPECT_EQ(control.pageCount(), 2);
    EXPECT_EQ(pageOf(control, kHeading), 1);
    EXPECT_EQ(pageOf(control, QStringLiteral("first row")), 2);
}

// Two headings one under the other, the second kept with its text, go over together.
TEST(PrintControl, KeptHeadingsOneUnderTheOtherGoOverTogether)
{
    PrintControl control;
    control.startDoc();
    fillUntil(control, 3);
    control.keepWithNext(2);
    control.addParagraph(QStringLiteral("7.0 Financial Plan"));
    control.keepWithNext(2);
    control.addParagraph(QStringLiteral("7.1 Important Assumptions"));
    control.addParagraph(QStringLiteral("first ") + words(40));
    control.endDoc();

    EXPECT_EQ(pageOf(control, QStringLiteral("7.0 Financial Plan")), 2);
    EXPECT_EQ(pageOf(control, QStringLiteral("7.1 Important Assumptions")), 2);
    EXPECT_EQ(pageOf(control, QStringLiteral("first")), 2);
}

// In the RTF file the heading keeps with the next paragraph, and a page begun for a table starts before the heading.
TEST(PrintControl, TheRtfFileKeepsTheHeadingWithWhatFollowsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.rtf"));
    PrintControl control;
    control.setExportFormat(PrintControl::ExportRtf);
    control.setExportFile(path);
    control.startDoc();
    fillUntil(control, 6);
    control.keepWithNext(2);
    control.addParagraph(kHeading);
    control.addParagraph(QString());
    control.newPageForRoom();
    control.addParagraph(QStringLiteral("first row"));
    control.endDoc();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    const qsizetype heading = rtf.indexOf(kHeading.toLatin1());
    const qsizetype page = rtf.indexOf("\\page");
    ASSERT_GE(heading, 0);
    ASSERT_GE(page, 0);
    EXPECT_LT(page, heading) << "the page starts before the heading";
    EXPECT_LT(rtf.indexOf("filler 0"), page);
    const qsizetype start = rtf.lastIndexOf("\\pard", heading);
    EXPECT_TRUE(rtf.mid(start, heading - start).contains("\\keepn")) << rtf.mid(start, heading - start).constData();
    const qsizetype row = rtf.indexOf("first row");
    const qsizetype rowStart = rtf.lastIndexOf("\\pard", row);
    EXPECT_FALSE(rtf.mid(rowStart, row - rowStart).contains("\\keepn")) << "the text itself flows on";
}

} // namespace
