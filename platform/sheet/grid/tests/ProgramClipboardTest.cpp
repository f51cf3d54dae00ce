// Blocks of cells that LibreOffice and gnumeric put on the clipboard, read from the payloads they offered.
#include "platform/sheet/grid/ProgramClipboard.h"

#include "platform/sheet/Book.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>

#include <gtest/gtest.h>

using namespace platform::sheet;
using namespace Qt::StringLiterals;
using platform::sheet::grid::ProgramClipboard;

namespace {

// A file that cannot be opened fails the test under its name but does not stop it, as EXPECT_TRUE
// carries on; the caller then works with an empty array.
QByteArray payload(const QString& name)
{
    QFile file(testsupport::fixture(u"clipboard/"_s + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

/** Orders!A1:E4 as copied: Bread 120 x 2.50, Cake 30 x 12.00, sales, a tax from another sheet, totals. */
struct ReadCase
{
    // Becomes the last part of the test's name, so it must be unique in kReads and made of
    // letters, digits or underscores.
    const char* name;
    ProgramClipboard::Block (*read)(const QByteArray&);
    const char* file;
    bool formulas;      // the program's formulas arrive
    bool numberFormats; // and its number formats
};

class ReadingPayloads : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadingPayloads, GiveTheBlockAndTheProgramsValues)
{
    const ReadCase& c = GetParam();
    const ProgramClipboard::Block block = c.read(payload(QString::fromLatin1(c.file)));
    // Must stop the test here on failure, since the lines below dereference block.book.
    ASSERT_FALSE(block.isEmpty());
    EXPECT_EQ(block.rows, 4);
    EXPECT_EQ(block.columns, 5);
    const Book& book = *block.book;
    EXPECT_EQ(book.value(1, 2, 1), Value::fromText(u"Bread"_s));
    EXPECT_EQ(book.value(1, 3, 3), Value::fromNumber(12));
    // Sheet 1 of the block's book is checked for cells and formulas, sheet 2 for the results the
    // program computed: E2 is 60, and D4 is 120 x 2.50 + 30 x 12.00 = 300 + 360 = 660.
    EXPECT_EQ(book.value(2, 2, 5), Value::fromNumber(60)) << "the tax the program computed";
    EXPECT_EQ(book.value(2, 4, 4), Value::fromNumber(660));
    // C4 lies between two totals; it must come as an empty cell, so that 660 keeps its column.
    EXPECT_TRUE(book.value(1, 4, 3).isEmpty());
    if (c.formulas) {
        EXPECT_EQ(book.formula(1, 2, 4), u"B2*C2"_s);
        EXPECT_EQ(book.formula(1, 3, 4), u"B3*C3"_s);
        // Letter case is levelled, so a reader may give the function name in either case.
        EXPECT_EQ(book.formula(1, 4, 2).toUpper(), u"SUM(B2:B3)"_s);
    } else {
        // With no formula to read, D2 on sheet 1 itself holds the result, 120 x 2.50 = 300.
        EXPECT_EQ(book.value(1, 2, 4), Value::fromNumber(300));
    }
    if (c.numberFormats) {
        EXPECT_EQ(book.format(1, 2, 3).numberFormat, u"#,##0.00"_s);
    }
}

const ReadCase kReads[] = {
    {"GnumericCells", &ProgramClipboard::readGnumeric, "gnumeric/clipboard.xml", true, true},
    {"LibreOfficeSpreadsheet", &ProgramClipboard::readOpenDocument, "libreoffice/embed-source.ods", true, false},
    {"LibreOfficeHtml", &ProgramClipboard::readHtml, "libreoffice/table.html", false, true},
    {"GnumericHtml", &ProgramClipboard::readHtml, "gnumeric/table.html", false, false},
};

INSTANTIATE_TEST_SUITE_P(Programs, ReadingPayloads, testing::ValuesIn(kReads), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(ProgramClipboard, RecognisesTheProgramsTypesAndNotOurOwnCopyOrText)
{
    QMimeData gnumeric;
    gnumeric.setData(u"application/x-gnumeric"_s, payload(u"gnumeric/clipboard.xml"_s));
    gnumeric.setText(QString::fromUtf8(payload(u"gnumeric/text.txt"_s)));
    EXPECT_TRUE(ProgramClipboard::holdsProgramBlock(&gnumeric));
    EXPECT_EQ(ProgramClipboard::read(gnumeric).rows, 4);

    QMimeData libreOffice;
    libreOffice.setData(u"application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed Source (XML)\""_s,
                        payload(u"libreoffice/embed-source.ods"_s));
    libreOffice.setHtml(QString::fromUtf8(payload(u"libreoffice/table.html"_s)));
    EXPECT_TRUE(ProgramClipboard::holdsProgramBlock(&libreOffice));
    // The HTML alone brings no formulas, as its row in kReads says, so finding one here proves
    // that the spreadsheet was read.
    EXPECT_EQ(ProgramClipboard::read(libreOffice).book->formula(1, 2, 4), u"B2*C2"_s) << "the richest type wins";

    QMimeData damaged;
    damaged.setData(u"application/x-gnumeric"_s, "<not a block/>");
    damaged.setHtml(QString::fromUtf8(payload(u"gnumeric/table.html"_s)));
    EXPECT_EQ(ProgramClipboard::read(damaged).columns, 5) << "the table when the cells cannot be read";

    QMimeData text;
    text.setText(u"1\t2\n"_s);
    EXPECT_FALSE(ProgramClipboard::holdsProgramBlock(&text));
    // Our own type outweighs the gnumeric one beside it: the answer is false although a program's
    // type is present.
    QMimeData own;
    own.setData(u"application/x-wxn8-grid-cells"_s, "1:1");
    own.setData(u"application/x-gnumeric"_s, "x");
    EXPECT_FALSE(ProgramClipboard::holdsProgramBlock(&own));
}

} // namespace
