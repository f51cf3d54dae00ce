// The plan's workbook file as the running program meets it: what the file holds beyond the book, a circular
// reference across sheets, and a workbook it cannot read because of a password or its size.
#include "ShellMachine.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/ZipReader.h"
#include "platform/sheet/io/ZipWriter.h"

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>

using namespace shelltest;
using namespace Qt::StringLiterals;
using platform::sheet::io::WorkbookFile;

namespace {

// Sheets are addressed by their part in the package, not by name. The tests rely on the bakery's
// workbook keeping Logistics in sheet1.xml and Milestones in sheet11.xml; with another numbering
// the rows would land in other sheets.
const QString kLogistics = u"xl/worksheets/sheet1.xml"_s;
const QString kMilestones = u"xl/worksheets/sheet11.xml"_s;

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The digest covers the file's bytes, so even a rewrite with the same cells counts as a change if
// the package comes out different. That is what the tests need to show that a file was not
// touched.
QByteArray fileDigest(const QString& path)
{
    return QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex();
}

/** Rewrites the workbook with text put before the first marker of parts, by part. */
bool insertBefore(const QString& path, const QByteArray& marker, const QMap<QString, QByteArray>& texts)
{
    // The new package is built completely in memory before the file is opened for writing. If the
    // package cannot be read, or a named part lacks the marker, the result is false and the
    // workbook stays as it was.
    platform::sheet::io::ZipReader reader;
    if (!reader.open(readAll(path)))
        return false;
    platform::sheet::io::ZipWriter writer;
    for (const QString& entry : reader.entries()) {
        QByteArray bytes = reader.read(entry).value_or(QByteArray());
        if (texts.contains(entry)) {
            const qsizetype at = bytes.indexOf(marker);
            if (at < 0)
                return false;
            bytes.insert(at, texts.value(entry));
        }
        writer.add(entry, bytes);
    }
    const QByteArray package = writer.finish();
    QFile file(path);
    // The order of the conditions matters: opening with Truncate empties the file, so it happens
    // only once there is a package to write.
    return !package.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(package) == package.size();
}

/** Rewrites the workbook with rows added at the end of sheets' data, by sheet part. */
bool appendRows(const QString& path, const QMap<QString, QByteArray>& rows)
{
    // The rows land after those the sheet already has, so callers give them higher row numbers to
    // keep the sheet in ascending order.
    return insertBefore(path, "</sheetData>", rows);
}

/** The plan's title changed and the plan saved through the menu, as a user does. */
QString changeAndSave(const QString& title)
{
    // The title goes into the attribute as it is, so it must not hold quotes, ampersands or angle
    // brackets.
    return u"<actions><a type=\"updatesetting\" datatype=\"8\" id=\"PlanTitle\" value=\""_s + title +
           u"\"/><a type=\"invoke\">File_Save</a></actions>"_s;
}

/** A sample plan beside a copy of the bakery's workbook, on a machine of its own. */
struct PlanWithWorkbook
{
    // The ASSERT macros return from the function and cannot be used in a constructor, so the
    // outcome is kept in ready, which each test asserts before it goes on.
    PlanWithWorkbook()
    {
        machine.registerSampleEdition();
        plan = machine.copySamplePlan(u"plan.sbp"_s);
        book = machine.path("work") + u"/plan.xlsx"_s;
        ready = !plan.isEmpty() && machine.copyBakeryWorkbookBeside(plan);
    }
    // Loads the file anew at each call, so it shows what the latest run wrote. Rows and columns
    // count from 1, which makes column 26 Z.
    QString cell(const QString& sheet, int row, int col) const
    {
        const auto read = WorkbookFile::load(book);
        return read->value(read->sheetIndex(sheet), row, col).toText();
    }

    ShellMachine machine;
    QString plan;
    QString book;
    bool ready = false;
};

// Plants links and far-off cells in the workbook, then saves three times: cancelled, which must
// leave both files alone; agreed, which writes the workbook without them; and once more, which has
// nothing left to ask about.
TEST(WorkbookEndToEnd, CellsBeyondTheBookAndLinksAreSaidBeforeASaveWritesTheWorkbookWithoutThem)
{
    PlanWithWorkbook p;
    ASSERT_TRUE(p.ready);
    // Four ways for a cell to depend on something outside the workbook: a numbered link, a file
    // path, a link to another program's data, and a name that is itself a link. Each has a stored
    // value in its v element, which is what can remain once the formula goes.
    QByteArray rows = "<row r=\"500\"><c r=\"Z500\"><f>[1]Sheet1!A1</f><v>150</v></c>"
                      "<c r=\"AA500\"><f>'file:///home/user/[prices.xlsx]Sheet1'!A1</f><v>3</v></c>"
                      "<c r=\"AB500\"><f>prices|'Sheet1'!R1C1</f><v>7</v></c>"
                      "<c r=\"AC500\"><f>PriceList*2</f><v>44</v></c></row>";
    // These 464 rows, 65537 to 66000, begin just past row 65536, the row checked for emptiness
    // after the save. XFD1048576 below is the last cell an xlsx sheet can have.
    for (int row = 65537; row <= 66000; ++row)
        rows += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"A" + QByteArray::number(row) + "\"><v>" +
                QByteArray::number(row) + "</v></c></row>";
    rows += "<row r=\"1048576\"><c r=\"XFD1048576\"><v>42</v></c></row>";
    ASSERT_TRUE(appendRows(p.book, {{kLogistics, rows}}));
    // Gives AC500 its meaning: the formula PriceList*2 mentions no other workbook, and only this
    // name makes it depend on one.
    ASSERT_TRUE(insertBefore(p.book, "</definedNames>",
                             {{u"xl/workbook.xml"_s, "<definedName name=\"PriceList\">[1]Sheet1!$A$1</definedName>"}}));
    // Taken after the edits and before the first run, so later differences come from the program
    // alone.
    const QByteArray book = fileDigest(p.book);
    const QByteArray plan = fileDigest(p.plan);

    // Cancelled: nothing is written.
    const RunResult cancelled = p.machine.run({u"/id=SBP"_s, p.plan}, u"cancel"_s, changeAndSave(u"Corner Cafe"_s));
    EXPECT_EQ(cancelled.exitCode, 0) << cancelled.errors.toStdString();
    // The prompt has to be seen, or unchanged files could just mean that the run never came to
    // save.
    EXPECT_TRUE(cancelled.contains(u"prompt prompt_workbooklosses"_s)) << cancelled.errors.toStdString();
    EXPECT_EQ(fileDigest(p.book), book);
    EXPECT_EQ(fileDigest(p.plan), plan);

    // Agreed: the workbook keeps the links' values and what a book holds; the next save asks nothing.
    const RunResult agreed = p.machine.run({u"/id=SBP"_s, p.plan}, u"ok"_s, changeAndSave(u"Corner Cafe"_s));
    EXPECT_TRUE(agreed.contains(u"prompt prompt_workbooklosses"_s)) << agreed.errors.toStdString();
    // The cancelled run left the old title on disk, so the same new title is still a change here.
    EXPECT_NE(fileDigest(p.plan), plan);
    WorkbookFile::Losses losses;
    // Loading with a loss report shows that the written workbook holds nothing the book would have
    // to leave out.
    const auto written = WorkbookFile::load(p.book, nullptr, nullptr, &losses);
    EXPECT_TRUE(losses.isEmpty());
    const int logistics = written->sheetIndex(u"Logistics"_s);
    // Column 26 is Z and column 29 is AC. The link in Z500 is gone, with its stored 150 left as a
    // plain value, and AC500 keeps its 44 in the same way.
    EXPECT_EQ(written->value(logistics, 500, 26).toText(), u"150"_s);
    EXPECT_EQ(written->formula(logistics, 500, 26), QString());
    EXPECT_EQ(written->value(logistics, 500, 29).toText(), u"44"_s) << "a cell reading a linked name keeps its value";
    // The rows past the end were dropped and not pushed onto the last row.
    EXPECT_EQ(written->value(logistics, 65536, 1).toText(), QString());

    const RunResult again = p.machine.run({u"/id=SBP"_s, p.plan}, QString(), changeAndSave(u"Corner Cafe Two"_s));
    EXPECT_FALSE(again.contains(u"prompt_workbooklosses"_s)) << again.errors.toStdString();
    EXPECT_FALSE(again.contains(u"error"_s)) << again.errors.toStdString();
}

TEST(WorkbookEndToEnd, ACircularReferenceAcrossTwoSheetsIsSaidAndItsValuesStayTheSameRunAfterRun)
{
    PlanWithWorkbook p;
    ASSERT_TRUE(p.ready);
    // The two cells feed each other. One pass from the stored 300 would give 301 in Logistics and
    // 602 in Milestones, and each further pass would climb, so values that stay equal show that
    // the loop is not worked through again and again.
    ASSERT_TRUE(appendRows(p.book,
                           {{kLogistics, "<row r=\"600\"><c r=\"Z600\"><f>Milestones!Z600+1</f><v>150</v></c></row>"},
                            {kMilestones, "<row r=\"600\"><c r=\"Z600\"><f>Logistics!Z600*2</f><v>300</v></c></row>"}}));
    QStringList values;
    // Each run starts from the files the one before saved, and its own title gives it a change to
    // save.
    for (int run = 1; run <= 3; ++run) {
        const RunResult result =
            p.machine.run({u"/id=SBP"_s, p.plan}, QString(), changeAndSave(u"Run %1"_s.arg(run)));
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(result.contains(u"prompt prompt_circularreference"_s)) << result.errors.toStdString();
        EXPECT_TRUE(result.contains(u"Logistics!$Z$600"_s)) << result.errors.toStdString();
        values << p.cell(u"Logistics"_s, 600, 26) + u' ' + p.cell(u"Milestones"_s, 600, 26);
    }
    EXPECT_EQ(values, QStringList({u"0 0"_s, u"0 0"_s, u"0 0"_s}));
}

// As a spreadsheet program writes a workbook saved with a password.
bool passwordProtected(const QString& book)
{
    // QFile::copy() does not overwrite, so the bakery's workbook has to go first.
    QFile::remove(book);
    return QFile::copy(u"" WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/password-protected.xlsx"_s, book);
}

// A sheet of long texts whose part inflates to over 300 MB, past what the reader takes from one part.
bool sheetOverThePartLimit(const QString& book)
{
    // The text is 20 bytes repeated 1600 times, or 32,000 bytes. With 1072 rows of 10 cells that
    // makes about 343 million bytes, above the 314,572,800 of 300 << 20 and within the reserve.
    // Such repetition compresses well, so the file itself stays small.
    const QByteArray text = QByteArray("Notes on the month. ").repeated(1600);
    QByteArray rows;
    rows.reserve(330 << 20);
    for (int row = 29; row <= 1100; ++row) {
        const QByteArray r = QByteArray::number(row);
        rows += "<row r=\"" + r + "\">";
        for (const char* col : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
            rows += QByteArray("<c r=\"") + col + r + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
        rows += "</row>";
    }
    return rows.size() > (300 << 20) && appendRows(book, {{kLogistics, rows}});
}

// make turns the workbook at the given path into one the program cannot read, and returns false
// when it could not prepare it; prompt is the name of the message expected for it.
struct UnreadableBookCase
{
    const char* name;
    bool (*make)(const QString& book);
    const char* prompt;
};

const UnreadableBookCase kUnreadable[] = {
    {"PasswordProtected", passwordProtected, "prompt_protectedworkbook"},
    {"SheetOverThePartLimit", sheetOverThePartLimit, "prompt_workbooktoolarge"},
};

class UnreadableWorkbook : public ::testing::TestWithParam<UnreadableBookCase>
{
};

TEST_P(UnreadableWorkbook, IsSaidForWhatItIsAndLeftAsItWas)
{
    const UnreadableBookCase& c = GetParam();
    PlanWithWorkbook p;
    ASSERT_TRUE(p.ready);
    ASSERT_TRUE(c.make(p.book));
    // Taken after make has changed the workbook, so the last check compares with the unreadable
    // file and not with the bakery's.
    const QByteArray book = fileDigest(p.book);
    const RunResult result = p.machine.run({u"/id=SBP"_s, p.plan}, u"no"_s);
    EXPECT_TRUE(result.contains(u"prompt "_s + QString::fromLatin1(c.prompt))) << result.errors.toStdString();
    // The general message for a damaged workbook must not appear, as each of these has a cause the
    // program can name.
    EXPECT_FALSE(result.contains(u"prompt_damagedworkbook"_s)) << result.errors.toStdString();
    EXPECT_EQ(fileDigest(p.book), book);
}

INSTANTIATE_TEST_SUITE_P(WorkbookEndToEnd, UnreadableWorkbook, ::testing::ValuesIn(kUnreadable), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
