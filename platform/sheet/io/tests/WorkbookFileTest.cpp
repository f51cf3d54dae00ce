#include "platform/files/AtomicFile.h"
#include "platform/sheet/io/BookModel.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/WorkbookFile.h"

#include "platform/sheet/Book.h"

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
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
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

std::shared_ptr<Book> sampleBook()
{
    auto book = std::make_shared<Book>();
    book->setSheetCount(2);
    book->setSheetName(1, "Plan Data");
    book->setSheetName(2, "Sheet1");
    book->setValue(1, 1, 1, Value::fromNumber(1.25));
    book->setValue(1, 1, 2, Value::fromText("  text with <markup> & \"quotes\"\n"));
    book->setValue(1, 1, 3, Value::fromBool(true));
    book->setValue(1, 1, 4, Value::fromError(ErrorCode::NA));
    book->setFormula(1, 2, 1, "A1*2");
    book->setFormula(1, 2, 2, "B1&\"!\"");
    book->setFormula(1, 2, 3, "1/0");
    book->setFormula(1, 2, 4, "A1>1");
    book->setFormula(2, 1, 1, "'Plan Data'!A1+Inputs");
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
    money.borders[BorderTop] = {BorderStyle::Thick, 0x00FF00};
    money.borders[BorderLeft] = {BorderStyle::Thin, 0};
    money.borders[BorderBottom] = {BorderStyle::Double, 0xFF0000};
    money.borders[BorderRight] = {BorderStyle::Hair, 0x123456};
    money.pattern = 1;
    money.patternForeground = 0xCCFFFF;
    money.locked = false;
    money.hidden = true;
    book->setFormat(1, Area::range(1, 1, 2, 1), money);
    CellFormat unit;
    unit.numberFormat = "0.0\" kg\"";
    unit.vertical = VerticalAlign::Center;
    unit.pattern = 9;
    unit.patternForeground = 0x808080;
    unit.patternBackground = 0x102030;
    book->setFormat(2, Area::cell(5, 5), unit);
    book->setColumnWidth(1, 2, 5000);
    book->setColumnWidth(1, 3, 0);
    book->setColumnHidden(1, 4, true);
    book->setRowHeight(1, 2, 400);
    book->setRowHidden(1, 3, true);
    book->setRowHeight(1, 5, 0);
    book->defineName("Inputs", "'Plan Data'!$A$1:$B$2,'Plan Data'!$D$1");
    book->defineName("Other", "Sheet1!$A$1");
    book->setIteration(true, 321, 0.0025);
    book->setDefaultFont("Verdana", 10);
    book->recalc();
    return book;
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

TEST(WorkbookFile, LoadIntoReplacesTheBookOnlyWhenTheFileReads)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.xlsx");
    WorkbookFile::save(*sampleBook(), good);
    const QString damaged = dir.filePath("damaged.xlsx");
    {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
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
    BookModel::toBook(model, book, &warnings);
    EXPECT_EQ(book.sheetVisibility(1), Book::SheetVisibility::Visible);
    EXPECT_EQ(book.sheetVisibility(2), Book::SheetVisibility::Hidden);
    EXPECT_EQ(warnings.size(), 1);
}

TEST(WorkbookFile, MissingDamagedAndUnknownFilesGiveDifferentErrors)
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
    const Case cases[] = {
        {"truncated.xlsx", bytes.left(bytes.size() - 100), FileError::Kind::Damaged},
        {"half.xlsx", bytes.left(bytes.size() / 2), FileError::Kind::Damaged},
        {"notes.doc", "plain words", FileError::Kind::UnknownFormat},
    };
    for (const Case& c : cases) {
        QFile out(dir.filePath(c.file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        out.close();
        try {
            WorkbookFile::load(out.fileName());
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
    for (int row = 1; row <= 20000; ++row)
        big->setValue(1, row, 1, Value::fromText(QString("row %1 with some text to fill the file").arg(row)));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"plan.xlsx"}));
}
