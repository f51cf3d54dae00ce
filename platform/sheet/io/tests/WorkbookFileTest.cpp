/*
 * Tests the way between a book and its file: saving, loading, what a load reports as lost, and
 * what a failure leaves behind. One builder fills a book with the cells, formats and names that a
 * round trip must keep; another packs hand-written sheet XML into an xlsx, for cases such as links
 * to other workbooks. Sheets of a book count from 1, those of a model from 0. A save writes
 * results as they stand, so whether a recalculation ran before it decides what the file holds.
 */
#include "platform/files/AtomicFile.h"
#include "platform/sheet/io/BookModel.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/ZipWriter.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace platform::sheet;
using namespace platform::sheet::io;
using platform::files::AtomicFile;

namespace {

/** A device that takes the first limit bytes and then fails. */
class FailDevice : public QIODevice
{
public:
    explicit FailDevice(qint64 limit)
        : m_limit(limit)
    {
        // The device opens itself, since QIODevice refuses to write while it is closed.
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Takes what still fits and returns the short count: with a limit of 4096, a write of 100000
    // bytes returns 4096 and the next one returns -1.
    qint64 writeData(const char*, qint64 size) override
    {
        if (m_written >= m_limit)
            return -1;
        const qint64 taken = qMin(size, m_limit - m_written);
        m_written += taken;
        return taken;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
};

// Builds the book that the round trip is measured against. Its contents stay within the first six
// rows and columns of three sheets, the range the round-trip test compares, so anything added
// outside it would go unchecked.
std::shared_ptr<Book> sampleBook()
{
    auto book = std::make_shared<Book>();
    book->setSheetCount(2);
    book->setSheetName(1, "Plan Data");
    book->setSheetName(2, "Sheet1");
    book->setValue(1, 1, 1, Value::fromNumber(1.25));
    // Leading spaces, markup characters and a line break are what a file would lose or misread
    // without escaping and space preservation.
    book->setValue(1, 1, 2, Value::fromText("  text with <markup> & \"quotes\"\n"));
    book->setValue(1, 1, 3, Value::fromBool(true));
    book->setValue(1, 1, 4, Value::fromError(ErrorCode::NA));
    book->setFormula(1, 2, 1, "A1*2");
    book->setFormula(1, 2, 2, "B1&\"!\"");
    book->setFormula(1, 2, 3, "1/0");
    book->setFormula(1, 2, 4, "A1>1");
    book->setFormula(2, 1, 1, "'Plan Data'!A1+Inputs");
    // A2 = A3 + 1 and A3 = A2 * 0.5 meet at A2 = 2 and A3 = 1. Getting there takes the iteration
    // that is switched on further down, before the recalculation.
    book->setFormula(2, 2, 1, "A3+1");  // a circular pair
    book->setFormula(2, 3, 1, "A2*0.5");
    book->setSheetVisibility(2, Book::SheetVisibility::Hidden);
    book->setSheetProtected(1, true);
    book->addSheet("Lists");
    book->setValue(3, 1, 1, Value::fromText("kept out of sight"));
    book->setSheetVisibility(3, Book::SheetVisibility::VeryHidden);
    CellFormat money;
    money.numberFormat = "$#,##0.00_);[Red]($#,##0.00)";
    money.fontName = "Courier New";
    money.fontSize = 11.5;
    money.fontColor = 0x0000FF;
    money.bold = true;
    money.italic = true;
    money.underline = true;
    money.strikeout = true;
    money.horizontal = HorizontalAlign::Right;
    money.vertical = VerticalAlign::Top;
    money.wrapText = true;
    // The four sides differ in style and in colour, so two sides swapped on the way would be
    // noticed.
    money.borders[BorderTop] = {BorderStyle::Thick, 0x00FF00};
    money.borders[BorderLeft] = {BorderStyle::Thin, 0};
    money.borders[BorderBottom] = {BorderStyle::Double, 0xFF0000};
    money.borders[BorderRight] = {BorderStyle::Hair, 0x123456};
    money.pattern = 1;
    money.patternForeground = 0xCCFFFF;
    // Both differ from the xlsx defaults, where a cell is locked and its formula shows, so a
    // writer that left them out would be noticed.
    money.locked = false;
    money.hidden = true;
    book->setFormat(1, Area::range(1, 1, 2, 1), money);
    CellFormat unit;
    unit.numberFormat = "0.0\" kg\"";
    unit.vertical = VerticalAlign::Center;
    unit.pattern = 9;
    unit.patternForeground = 0x808080;
    unit.patternBackground = 0x102030;
    // No value stands in this cell: a format on an empty cell has to reach the file too.
    book->setFormat(2, Area::cell(5, 5), unit);
    book->setColumnWidth(1, 2, 5000);
    // A size of 0 and the hidden flag are separate states: column 3 gets the one and column 4 the
    // other, as rows 5 and 3 do below.
    book->setColumnWidth(1, 3, 0);
    book->setColumnHidden(1, 4, true);
    book->setRowHeight(1, 2, 400);
    book->setRowHidden(1, 3, true);
    book->setRowHeight(1, 5, 0);
    book->defineName("Inputs", "'Plan Data'!$A$1:$B$2,'Plan Data'!$D$1");
    book->defineName("Other", "Sheet1!$A$1");
    book->setIteration(true, 321, 0.0025);
    book->setDefaultFont("Verdana", 10);
    // Comes last, after the names and the iteration setting that the formulas use, so that a saved
    // file holds their results.
    book->recalc();
    return book;
}

/** An xlsx package of the sheets given as (name, sheetData content), with an external link part for [1]. */
QByteArray workbookPackage(const std::vector<std::pair<QString, QByteArray>>& sheets, const QByteArray& names = {})
{
    const QByteArray ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray list;
    QByteArray relations;
    ZipWriter zip;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        // The name goes into the attribute as it is, so a caller must pass markup characters
        // already escaped.
        list += "<sheet name=\"" + sheets[i].first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relations += "<Relationship Id=\"rId" + n + "\" Type=\"" + ns + "/worksheet\" Target=\"worksheets/sheet" + n
                     + ".xml\"/>";
        zip.add("xl/worksheets/sheet" + QString::number(i + 1) + ".xml",
                "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                    + sheets[i].second + "</sheetData></worksheet>");
    }
    relations += "<Relationship Id=\"rIdLink\" Type=\"" + ns + "/externalLink\" Target=\"externalLinks/externalLink1.xml\"/>";
    zip.add("xl/workbook.xml",
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + ns
                + "\"><sheets>" + list + "</sheets>" + (names.isEmpty() ? QByteArray() : "<definedNames>" + names + "</definedNames>")
                + "<externalReferences><externalReference r:id=\"rIdLink\"/>"
                + "</externalReferences></workbook>");
    zip.add("xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relations
                + "</Relationships>");
    // This is the first and only entry among the external references, so formulas address it as
    // [1]. The path of the other workbook stands in the link's own relationships part, added next.
    zip.add("xl/externalLinks/externalLink1.xml",
            "<externalLink xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + ns
                + "\"><externalBook r:id=\"rId1\"><sheetNames><sheetName val=\"Sheet1\"/></sheetNames>"
                + "</externalBook></externalLink>");
    zip.add("xl/externalLinks/_rels/externalLink1.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" Type=\"" + ns + "/externalLinkPath\" Target=\"file:///home/user/prices.xlsx\" "
            "TargetMode=\"External\"/></Relationships>");
    return zip.finish();
}

// A file that cannot be opened gives the same empty array as an empty file, so callers assert that
// the result is not empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(WorkbookFile, BookWrittenAndReadBackKeepsWhatTheFileHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.xlsx");
    const auto book = sampleBook();
    WorkbookFile::save(*book, path);

    WorkbookFile::Type type{};
    QStringList warnings;
    const auto back = WorkbookFile::load(path, &type, &warnings);
    EXPECT_EQ(type, WorkbookFile::Type::Xlsx);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    ASSERT_EQ(back->sheetCount(), 3);
    // Rows and columns 1 to 6 reach one past the last that the sample uses, so a format or size
    // that spreads to neighbouring cells would show too.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(back->sheetName(s), book->sheetName(s));
        EXPECT_EQ(back->sheetVisibility(s), book->sheetVisibility(s)) << s;
        EXPECT_EQ(back->isSheetProtected(s), book->isSheetProtected(s)) << s;
        for (int row = 1; row <= 6; ++row) {
            for (int col = 1; col <= 6; ++col) {
                SCOPED_TRACE(QString("sheet %1 R%2C%3").arg(s).arg(row).arg(col).toStdString());
                EXPECT_TRUE(back->value(s, row, col) == book->value(s, row, col))
                    << back->value(s, row, col).toText().toStdString();
                EXPECT_EQ(back->formula(s, row, col), book->formula(s, row, col));
                EXPECT_TRUE(back->format(s, row, col) == book->format(s, row, col));
                EXPECT_EQ(back->rowHeight(s, row), book->rowHeight(s, row));
                EXPECT_EQ(back->isRowHidden(s, row), book->isRowHidden(s, row));
                EXPECT_EQ(back->columnWidth(s, col), book->columnWidth(s, col));
                EXPECT_EQ(back->isColumnHidden(s, col), book->isColumnHidden(s, col));
            }
        }
    }
    ASSERT_EQ(back->nameCount(), 2);
    EXPECT_EQ(back->nameAt(1), "Inputs");
    EXPECT_EQ(back->nameRefersTo("Inputs"), book->nameRefersTo("Inputs"));
    EXPECT_EQ(back->nameRefersTo("Other"), book->nameRefersTo("Other"));
    EXPECT_TRUE(back->isIterationEnabled());
    EXPECT_EQ(back->maxIterations(), 321);
    EXPECT_DOUBLE_EQ(back->maxChange(), 0.0025);
    EXPECT_FALSE(back->isModified());
    EXPECT_EQ(back->defaultFontName(), "Verdana");
    EXPECT_EQ(back->defaultFontSize(), 10);

    // The cached values hold before any recalculation, and recalculating changes nothing.
    back->recalc();
    EXPECT_TRUE(back->value(2, 1, 1) == book->value(2, 1, 1));
}

// A print area is written as a name local to its sheet; read back, it is that sheet's own and no name of the book.
TEST(WorkbookFile, PrintAreasComeBackAsTheSheetsOwnAndAreWrittenBackLocalToTheirSheets)
{
    WorkbookModel model;
    model.sheets.resize(2);
    model.sheets[0].name = "Plan Data";
    model.sheets[0].cells = {CellRecord{1, 1, CellValue::fromNumber(1), {}, 0}};
    model.sheets[1].name = "Sheet 2";
    // The last field is the index in model.sheets that the name belongs to, from 0; -1 makes it a
    // name of the whole book. The book's printArea below counts sheets from 1.
    model.names = {{"Inputs", "'Plan Data'!$A$1", -1},
                   {DefinedName::PrintArea, "'Plan Data'!$A$1:$C$4", 0},
                   {DefinedName::PrintArea, "'Sheet 2'!$B$2:$D$9,'Sheet 2'!$F$1", 1}};
    QTemporaryDir dir;
    const QString path = dir.filePath("areas.xlsx");
    WorkbookFile::save(model, path);

    QStringList warnings;
    const auto book = WorkbookFile::load(path, nullptr, &warnings);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    // The two print areas are not counted among the book's names, though the model lists all
    // three.
    ASSERT_EQ(book->nameCount(), 1);
    EXPECT_EQ(book->nameAt(1), "Inputs");
    EXPECT_EQ(book->printArea(1), "'Plan Data'!$A$1:$C$4");
    EXPECT_EQ(book->printArea(2), "'Sheet 2'!$B$2:$D$9,'Sheet 2'!$F$1");

    const WorkbookModel again = BookModel::fromBook(*book);
    ASSERT_EQ(again.names.size(), model.names.size());
    for (size_t i = 0; i < model.names.size(); ++i) {
        EXPECT_EQ(again.names[i].name, model.names[i].name);
        EXPECT_EQ(again.names[i].refersTo, model.names[i].refersTo);
        EXPECT_EQ(again.names[i].localSheet, model.names[i].localSheet);
    }

    // The area follows its cells and its sheet's name, and goes when it is cleared.
    book->insertRows(1, 1, 2);
    book->setSheetName(1, "Plan");
    // Two rows put in at the top move rows 1 to 4 down to 3 to 6, and the quotes go because Plan
    // has no space.
    EXPECT_EQ(book->printArea(1), "Plan!$A$3:$C$6");
    book->setPrintArea(2, QString());
    EXPECT_EQ(book->printArea(2), QString());
    EXPECT_THROW(book->setPrintArea(2, "Plan!$A$1"), SheetError) << "an area of another sheet";
}

// A load that fails must leave the caller's book as it was, with its unsaved text and modified
// flag. A load that succeeds replaces the contents but not the object: its handle stays.
TEST(WorkbookFile, LoadIntoReplacesTheBookOnlyWhenTheFileReads)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.xlsx");
    WorkbookFile::save(*sampleBook(), good);
    const QString damaged = dir.filePath("damaged.xlsx");
    {
        // The enclosing block closes the file, which flushes it before the load reads it.
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The bytes begin with the signature of a zip entry but hold no zip directory.
        out.write("PK\x03\x04 cut short");
    }

    auto book = std::make_shared<Book>();
    book->setValue(1, 1, 1, Value::fromText("unsaved work"));
    const qint64 handle = book->handle();
    EXPECT_THROW(WorkbookFile::loadInto(damaged, *book), FileError);
    EXPECT_THROW(WorkbookFile::loadInto(dir.filePath("absent.xlsx"), *book), FileError);
    ASSERT_EQ(book->sheetCount(), 1);
    EXPECT_EQ(book->value(1, 1, 1).text(), "unsaved work");
    EXPECT_TRUE(book->isModified());

    WorkbookFile::loadInto(good, *book);
    EXPECT_EQ(book->handle(), handle);
    ASSERT_EQ(book->sheetCount(), 3);
    EXPECT_EQ(book->sheetName(1), "Plan Data");
    EXPECT_EQ(book->value(1, 1, 1).number(), 1.25);
    EXPECT_FALSE(book->isModified());
}

// A loaded book comes with its dependency graph built; the first recalculation after the load still recomputes
// every formula (the file's cached results may be stale) and edits reach what depends on them.
TEST(WorkbookFile, LoadedBookRecalculatesWhatTheFileLeftStale)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chain.xlsx");
    {
        Book book;
        book.setValue(1, 1, 1, Value::fromNumber(2));
        book.setFormula(1, 2, 1, "A1*10");
        book.setFormula(1, 3, 1, "SUM(A1:A2)+B1");
        book.recalc();
        book.setValue(1, 1, 1, Value::fromNumber(3)); // saved without recalculating: A2 and A3 are stale
        WorkbookFile::save(book, path);
    }
    struct Case
    {
        const char* name;
        std::function<void(Book&)> steps;
        double a2, a3, b1;
    };
    // The file holds A1 = 3 with results made from 2. Worked out anew, A2 is 30 and A3 is 3 + 30 +
    // 0 = 33; with A1 = 4 they are 40 and 44. In the last case B1 = 30 / 3 = 10 raises A3 to 43,
    // so the formula added after the load must reach A3 as well.
    const Case cases[] = {
        {"first recalculation", [](Book& b) { b.recalc(); }, 30, 33, 0},
        {"edit before it", [](Book& b) { b.setValue(1, 1, 1, Value::fromNumber(4)); b.recalc(); }, 40, 44, 0},
        {"edit after it",
         [](Book& b) {
             b.recalc();
             b.setValue(1, 1, 1, Value::fromNumber(4));
             b.recalc();
         },
         40, 44, 0},
        {"new formula, full recalculation",
         [](Book& b) {
             b.recalc();
             b.setFormula(1, 1, 2, "A2/3");
             b.recalcAll();
         },
         30, 43, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto book = WorkbookFile::load(path);
        EXPECT_EQ(book->value(1, 2, 1).number(), 20); // the cached result, until a recalculation
        c.steps(*book);
        EXPECT_EQ(book->value(1, 2, 1).number(), c.a2);
        EXPECT_EQ(book->value(1, 3, 1).number(), c.a3);
        EXPECT_EQ(book->value(1, 1, 2).number(), c.b1);
    }
}

// A file whose formulas come without their results, as scripts write them: every reader sees them worked out, on
// this sheet and across sheets, and the book read is as the file left it.
TEST(WorkbookFile, FormulasWithoutStoredResultsAreWorkedOutWhenTheFileIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scripted.xlsx");
    {
        Book book;
        book.addSheet("Other");
        book.setValue(2, 1, 1, Value::fromNumber(7));
        book.setValue(1, 1, 1, Value::fromNumber(2));
        book.setFormula(1, 2, 1, "A1*10");
        book.setFormula(1, 3, 1, "Other!A1+A2");
        WorkbookFile::save(book, path); // never recalculated: the file holds no results
    }
    // A2 is 2 * 10 = 20, and A3 adds it to the 7 of the other sheet, giving 27, so A2 has to be
    // worked out before A3.
    const auto book = WorkbookFile::load(path);
    EXPECT_EQ(book->value(1, 2, 1).number(), 20);
    EXPECT_EQ(book->value(1, 3, 1).number(), 27);
    EXPECT_FALSE(book->isModified());
}

TEST(WorkbookFile, FileThatHidesEverySheetShowsItsFirst)
{
    WorkbookModel model;
    for (const char* name : {"One", "Two"}) {
        SheetModel sheet;
        sheet.name = name;
        sheet.visibility = SheetModel::Visibility::Hidden;
        model.sheets.push_back(sheet);
    }
    Book book;
    QStringList warnings;
    // One sheet has to be in view, so the first is shown, with a warning, and the second keeps its
    // hidden state.
    BookModel::toBook(model, book, &warnings);
    EXPECT_EQ(book.sheetVisibility(1), Book::SheetVisibility::Visible);
    EXPECT_EQ(book.sheetVisibility(2), Book::SheetVisibility::Hidden);
    EXPECT_EQ(warnings.size(), 1);
}

TEST(WorkbookFile, ASheetNameNoBookHoldsIsMadeOneAndTheOtherSheetsKeepTheirs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("names.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray one = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    file.write(workbookPackage({{"Costs", one},
                                {"&lt;i&gt;Q1/Q2&lt;/i&gt;", "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>"},
                                {"'Notes'", one}}));
    file.close();

    QStringList warnings;
    const auto book = WorkbookFile::load(path, nullptr, &warnings);
    ASSERT_EQ(book->sheetCount(), 3);
    QStringList names;
    for (int sheet = 1; sheet <= 3; ++sheet)
        names << book->sheetName(sheet);
    // The slashes become underscores, the angle brackets stay, and the apostrophes around Notes
    // are dropped.
    EXPECT_EQ(names, QStringList({"Costs", "<i>Q1_Q2<_i>", "Notes"}));
    // The 2 tells the renamed sheet from its neighbours, which hold 1: its cells stay with it.
    EXPECT_EQ(book->value(2, 1, 1).number(), 2);
    EXPECT_TRUE(warnings.contains("The sheet named <i>Q1/Q2</i> is read as <i>Q1_Q2<_i>"))
        << warnings.join('\n').toStdString();
}

TEST(WorkbookFile, WhatTheBookCannotHoldIsListedAsLost)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wide and long.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Column IW is number 257, one past the last column, and row 65537 is one past the last row.
    // B1, C1 and D1 point at another source in three ways: by link index, by file path, and by a
    // link written with a bar.
    file.write(workbookPackage({
        {"Inputs",
         "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f>[1]Sheet1!A1</f><v>150</v></c>"
         "<c r=\"C1\"><f>'file:///home/user/[prices.xlsx]Sheet1'!A1*2</f><v>300</v></c>"
         "<c r=\"D1\"><f>prices|'Sheet1'!R1C1</f><v>7</v></c><c r=\"E1\"><f>A1*2</f><v>2</v></c>"
         "<c r=\"IW1\"><v>4</v></c><c r=\"XFD1\"/></row>"
         "<row r=\"1048576\"><c r=\"XFD1048576\"><v>42</v></c></row>"},
        {"Notes", "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>kept</t></is></c></row>"},
        {"Long", "<row r=\"65536\"><c r=\"A65536\"><v>1</v></c></row><row r=\"65537\"><c r=\"A65537\">"
                 "<v>2</v></c><c r=\"B65537\"><f>A65537</f><v>2</v></c></row>"},
    }));
    file.close();

    WorkbookFile::Losses losses;
    const auto book = WorkbookFile::load(path, nullptr, nullptr, &losses);
    // The empty cell element beyond the last column holds nothing and is no loss.
    EXPECT_EQ(losses.cellsLeftOut, 4);
    // The four cells left out are IW1 and XFD1048576 on Inputs, and A65537 and B65537 on Long.
    // A65536 is on the last row and stays.
    EXPECT_EQ(losses.cutSheets, QStringList({"Inputs", "Long"}));
    // A formula that reads another source gives way to its stored value; E1 points inside its own
    // sheet and keeps its formula.
    EXPECT_EQ(losses.formulasAsValues, QStringList({"Inputs!B1", "Inputs!C1", "Inputs!D1"}));
    EXPECT_FALSE(losses.isEmpty());
    EXPECT_EQ(book->value(1, 1, 2).number(), 150);
    EXPECT_EQ(book->formula(1, 1, 5), "A1*2");

    // Saved over the file it came from, the book has already shed the distant cells and turned the
    // links into values, so a second load has nothing left to lose.
    WorkbookFile::save(*book, path);
    WorkbookFile::Losses again;
    WorkbookFile::load(path, nullptr, nullptr, &again);
    EXPECT_TRUE(again.isEmpty()) << "a book saved once holds all the file holds";
}

TEST(WorkbookFile, CellsReadingANameTheBookCannotDefineKeepTheirValuesAndAreListedAsLost)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("names.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Prices and Price both point at another workbook, one by link index and one by path, while
    // Local points at A1 of the same sheet.
    file.write(workbookPackage(
        {{"Inputs",
          "<row r=\"1\"><c r=\"A1\"><v>4</v></c><c r=\"B1\"><f>Prices*2</f><v>300</v></c>"
          "<c r=\"C1\"><f>SUM(Local)+1</f><v>5</v></c><c r=\"D1\"><f>Price+A1</f><v>9</v></c></row>"}},
        "<definedName name=\"Prices\">[1]Sheet1!$A$1</definedName>"
        "<definedName name=\"Local\">Inputs!$A$1</definedName>"
        "<definedName name=\"Price\">'file:///home/user/[prices.xlsx]Sheet1'!$A$1</definedName>"));
    file.close();

    WorkbookFile::Losses losses;
    auto book = WorkbookFile::load(path, nullptr, nullptr, &losses);
    EXPECT_EQ(losses.formulasAsValues, QStringList({"Inputs!B1", "Inputs!D1"}));
    // The recalculation shows that B1 and D1 are plain values now: a formula left behind would be
    // worked out again without its name.
    book->recalc();
    EXPECT_EQ(book->value(1, 1, 2).toText(), "300");
    EXPECT_EQ(book->formula(1, 1, 2), "");
    EXPECT_EQ(book->value(1, 1, 4).toText(), "9");
    EXPECT_EQ(book->value(1, 1, 3).toText(), "5") << "a name the book defines keeps its formula working";
    EXPECT_EQ(book->formula(1, 1, 3), "SUM(Local)+1");
}

// Each way to fail has its own kind, so a caller can tell a damaged file from a protected, an
// unknown or an absent one. The inputs are a good save cut short, fixtures with a password, an
// altered copy of one of them, plain words, and an ods package built here.
TEST(WorkbookFile, MissingDamagedProtectedAndUnknownFilesGiveDifferentErrors)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.xlsx");
    WorkbookFile::save(*sampleBook(), good);
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();

    struct Case
    {
        const char* file;
        QByteArray content;
        FileError::Kind kind;
    };
    // A workbook saved with a password by a spreadsheet program; the same compound file without its encrypted
    // package is some other file.
    const QByteArray encrypted = bytesOf(testsupport::fixture("password-protected.xlsx"));
    ASSERT_FALSE(encrypted.isEmpty());
    // The same workbook packed by an archiver with a password.
    const QByteArray zipEncrypted = bytesOf(testsupport::fixture("zipcrypto-protected.xlsx"));
    ASSERT_FALSE(zipEncrypted.isEmpty());
    QByteArray compound = encrypted;
    // Names inside a compound file are little-endian UTF-16, so the 16 letters take 32 bytes, and
    // the literal matches on a machine of that byte order. fromRawData wraps it without a copy,
    // which holds because a literal lives as long as the program. The replacement has the same
    // length, so no offset in the file moves.
    const QByteArray streamName = QByteArray::fromRawData(reinterpret_cast<const char*>(u"EncryptedPackage"), 32);
    ASSERT_GT(compound.indexOf(streamName), 0);
    compound.replace(streamName, QByteArray::fromRawData(reinterpret_cast<const char*>(u"PlainOldContents"), 32));
    ZipWriter ods;
    ods.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet", false);
    // The content need not be XML: the encryption entry in the manifest marks the file as
    // protected.
    ods.add("content.xml", QByteArray(400, '\x5a'), false);
    ods.add("META-INF/manifest.xml",
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
            "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">"
            "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"AA==\"/>"
            "</manifest:file-entry></manifest:manifest>");
    // A zip keeps its directory at the end, so both cuts damage it. The last case shows that the
    // contents decide: the extension is that of a workbook, but the encrypted package is gone.
    const Case cases[] = {
        {"truncated.xlsx", bytes.left(bytes.size() - 100), FileError::Kind::Damaged},
        {"half.xlsx", bytes.left(bytes.size() / 2), FileError::Kind::Damaged},
        {"notes.doc", "plain words", FileError::Kind::UnknownFormat},
        {"protected.xlsx", encrypted, FileError::Kind::Protected},
        {"zip-protected.xlsx", zipEncrypted, FileError::Kind::Protected},
        {"protected.ods", ods.finish(), FileError::Kind::Protected},
        {"compound.xlsx", compound, FileError::Kind::UnknownFormat},
    };
    for (const Case& c : cases) {
        QFile out(dir.filePath(c.file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        out.close();
        try {
            WorkbookFile::load(out.fileName());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const FileError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.file;
            EXPECT_TRUE(error.message().contains(c.file)) << error.message().toStdString();
        }
    }
    try {
        WorkbookFile::load(dir.filePath("absent.xlsx"));
        ADD_FAILURE() << "a missing file loaded";
    } catch (const FileError& error) {
        EXPECT_EQ(error.kind(), FileError::Kind::Missing);
    }
}

TEST(WorkbookFile, WriteStopsAtTheFirstFailedByte)
{
    const QByteArray data(100000, 'x');
    // writeFully has to go on after a short write and stop at an error. This device refuses after
    // 4096 of the 100000 bytes; the next has room for exactly all of them, so reaching the limit
    // is no failure in itself.
    FailDevice failing(4096);
    EXPECT_FALSE(AtomicFile::writeFully(failing, data));
    FailDevice roomy(data.size());
    EXPECT_TRUE(AtomicFile::writeFully(roomy, data));
}

TEST(WorkbookFile, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.xlsx");
    WorkbookFile::save(*sampleBook(), path);
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    // A file-size limit makes the write fail part way, as a full disk does.
    auto big = std::make_shared<Book>();
    // The texts all differ, so neither shared strings nor compression brings the file under the 16
    // KiB set below.
    for (int row = 1; row <= 20000; ++row)
        big->setValue(1, row, 1, Value::fromText(QString("row %1 with some text to fill the file").arg(row)));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The soft limit alone is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 16 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    // Noted here and checked after the limit and the handler are restored, because both apply to
    // the whole process and the test's own report may go to a file as well.
    bool failed = false;
    try {
        WorkbookFile::save(*big, path);
    } catch (const FileError& error) {
        failed = error.kind() == FileError::Kind::WriteFailed;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(failed);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    // A part-written file listed beside the old one would show here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"plan.xlsx"}));
}
