// The sheet picker: listing a spreadsheet file's sheets and turning the ticked ones into tables of the plan.

#include "PortTestSupport.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/SelectionBox.h"
#include "Wxn8_Port/dialogs/frmSelectionBox.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Workbook/helper/WorkbookResources.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/io/ZipReader.h"
#include "platform/sheet/io/ZipWriter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using namespace porttest;
using namespace Wxn8_Port;

const QString kFixtures = QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/");

/** The sample plan bound to a copy of the seed workbook, as the program binds them, and the picker over both. */
struct Picker
{
    // The plan and the workbook are copied under the same base name into one folder, and the tests
    // change only these copies.
    Picker()
    {
        const QString edition = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/");
        const QString planPath = dir.filePath(QStringLiteral("plan.sbp"));
        const QString bookPath = dir.filePath(QStringLiteral("plan.xlsx"));
        EXPECT_TRUE(QFile::copy(edition + QStringLiteral("Samples/HarbourStreetBakery.sbp"), planPath));
        EXPECT_TRUE(QFile::copy(edition + QStringLiteral("default.xlsx"), bookPath));
        // The copies take over the permissions of their sources, so owner write access is set
        // before either one is opened.
        for (const QString& path : {planPath, bookPath})
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // True only when both steps succeed; when the plan does not open, the workbook is not
        // tried. Tests assert this before they use the picker.
        opened = plan->OpenPlan(planPath) && wrapper.InitBookviewMaster(bookPath, plan.get());
        plan->Outline()->Refresh();
        // Both connections are made after opening and the first refresh, so the events of the
        // setup itself are not recorded. Outline refreshes go into the same list as the forced
        // events, which lets a test check their order.
        QObject::connect(plan.get(),
                         &WXN8_PlanData::PlanData::forceEvent,
                         [this](const QString& action, std::shared_ptr<QObject>&) { events.append(action); });
        QObject::connect(plan->Outline().get(), &WXN8_PlanData::PlanOutline::afterRefresh, [this] {
            events.append(QStringLiteral("refresh"));
        });
    }
    std::unique_ptr<SelectionBox> open(const QString& file)
    {
        // The file, the workbook master, the plan and the language are set before Init, which
        // works from them. The box comes back even when the file could not be read, so callers ask
        // Success() and do not test for null.
        auto box = std::make_unique<SelectionBox>();
        box->setsFileName(file);
        box->setoBookview(wrapper.BookViewMaster());
        box->setPlanData(plan);
        box->setLocaleID(QStringLiteral("en-us"));
        box->Init();
        return box;
    }
    static QStringList listed(const SelectionBox& box)
    {
        QStringList names;
        for (int i = 0; i < box.list()->count(); ++i)
            names.append(box.list()->item(i)->text());
        return names;
    }
    QStringList titles() const
    {
        QStringList titles;
        const auto tables = plan->Data()->Tables();
        // The collection counts from 1, so the last index is Count() itself.
        for (qint32 i = 1; i <= tables->Count(); ++i)
            titles.append(tables->ItemByIndex(i)->Title());
        return titles;
    }
    /** The text of a cell on the workbook sheet of the plan's table titled `title`. */
    QString cell(const QString& title, int row, int col)
    {
        // A failed lookup gives a text in parentheses instead of an empty string, so that it
        // cannot pass for an empty cell.
        const auto table = plan->Data()->Tables()->ItemByPropertyValue(QStringLiteral("title"), title);
        if (!table)
            return QStringLiteral("(no table)");
        platform::sheet::Book& book = wrapper.BookViewMaster()->BookView()->book();
        for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
            // The table is tied to its sheet by name alone, without regard to case. Sheets, rows
            // and columns count from 1.
            if (book.sheetName(sheet).compare(title, Qt::CaseInsensitive) == 0)
                return book.value(sheet, row, col).toText();
        }
        return QStringLiteral("(no sheet)");
    }

    // Members go in reverse order, so the folder is removed after the wrapper and the picker's
    // hold on the plan are gone.
    QTemporaryDir dir;
    Wxn8_Port::PlanRef plan = std::make_shared<WXN8_PlanData::PlanData>();
    WXN8_Document::WorkbookWrapper wrapper;
    bool opened = false;
    QStringList events;
    // It exists before the constructor's body runs, so messages given while the plan opens are
    // recorded too. It has no answers, so a yes/no question gets No.
    ScriptedUser user;
};

// Both file formats must give the same sheets, order and values. Each pass makes a new Picker, so
// tables imported from one file are not there for the other.
TEST(SelectionBox, TickedSheetsBecomeTablesWithTheirValuesInListOrder)
{
    for (const QString& file : {QStringLiteral("libreoffice-made.xlsx"), QStringLiteral("libreoffice-made.ods")}) {
        SCOPED_TRACE(file.toStdString());
        Picker p;
        ASSERT_TRUE(p.opened);
        const QStringList before = p.titles();
        auto box = p.open(kFixtures + file);
        ASSERT_TRUE(box->Success());
        EXPECT_EQ(Picker::listed(*box), (QStringList{QStringLiteral("Inputs"), QStringLiteral("Model Data")}));
        box->list()->item(0)->setCheckState(Qt::Checked);
        box->list()->item(1)->setCheckState(Qt::Checked);
        // Only the events of the import itself are to be counted below.
        p.events.clear();
        box->Import();
        EXPECT_TRUE(box->Success());
        EXPECT_EQ(p.titles(), before + QStringList({QStringLiteral("Inputs"), QStringLiteral("Model Data")}));
        // Two ticked sheets give two change events, and the last event of the import is one of
        // them, so no outline refresh may follow it.
        EXPECT_EQ(p.events.count(QStringLiteral("TableItemChanged")), 2);
        EXPECT_EQ(p.events.last(), QStringLiteral("TableItemChanged"));
        EXPECT_EQ(p.cell(QStringLiteral("Inputs"), 1, 1), QStringLiteral("Price"));
        EXPECT_EQ(p.cell(QStringLiteral("Inputs"), 2, 2), QStringLiteral("40"));
        EXPECT_EQ(p.cell(QStringLiteral("Model Data"), 1, 3), QStringLiteral("1025"));
        EXPECT_TRUE(p.user.messages.isEmpty()) << p.user.messages.join(u'|').toStdString();
    }
}

// The csv file is named after a table the plan already has, so its sheet arrives with a taken
// name. The old table must keep its title and its first cell, and the new one must turn up under
// some other title.
TEST(SelectionBox, ASheetNamedLikeATableOfThePlanBecomesANewTableAndLeavesThatTableAlone)
{
    Picker p;
    ASSERT_TRUE(p.opened);
    const QStringList before = p.titles();
    const QString personnel = p.cell(QStringLiteral("Personnel"), 1, 1);
    // Without this check a failed lookup would give the same parenthesised text before and after
    // the import, and the comparison below would pass without proving anything.
    ASSERT_FALSE(personnel.startsWith(u'(')) << personnel.toStdString();
    const QString csv = p.dir.filePath(QStringLiteral("Personnel.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Role,Pay\nBaker,2400\n");
    // Closing writes out what is still buffered; the picker reads the file by its path right
    // after.
    file.close();
    auto box = p.open(csv);
    ASSERT_TRUE(box->Success());
    box->list()->item(0)->setCheckState(Qt::Checked);
    box->Import();
    EXPECT_TRUE(box->Success());
    EXPECT_EQ(p.titles().count(QStringLiteral("Personnel")), 1);
    EXPECT_EQ(p.cell(QStringLiteral("Personnel"), 1, 1), personnel) << personnel.toStdString();
    // New tables come after the old ones, so whatever lies past the old count was added. The new
    // title is not known in advance, which is why the table is found by its place.
    const QStringList added = p.titles().mid(before.size());
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(p.cell(added.first(), 2, 1), QStringLiteral("Baker")) << added.first().toStdString();
}

// An import with nothing ticked counts as a success, but it may raise no event at all, not even an
// outline refresh.
TEST(SelectionBox, NothingTickedImportsNothing)
{
    Picker p;
    ASSERT_TRUE(p.opened);
    const QStringList before = p.titles();
    auto box = p.open(kFixtures + QStringLiteral("libreoffice-made.xlsx"));
    p.events.clear();
    box->Import();
    EXPECT_TRUE(box->Success());
    EXPECT_TRUE(p.events.isEmpty());
    EXPECT_EQ(p.titles(), before);
}

struct Oversized
{
    const char* name;
    int rows;
    int columns;
    qint64 leftOut; // cells beyond the sheet's last row or column
};

// The sheet holds 65536 rows and 256 columns. 65540 rows of 2 columns leave out 4 * 2 = 8 cells, 3
// rows of 300 columns leave out 3 * 44 = 132, and exactly 65536 rows leave out none.
const Oversized kOversized[] = {
    {"RowsBeyondTheLastRow", 65540, 2, 8},
    {"ColumnsBeyondTheLastColumn", 3, 300, 132},
    {"AsManyRowsAsTheSheetHolds", 65536, 1, 0},
};

class SelectionBoxOversized : public testing::TestWithParam<Oversized>
{
};

TEST_P(SelectionBoxOversized, SaysHowManyCellsBeyondTheSheetAreLeftOutAndImportsTheRest)
{
    const Oversized& c = GetParam();
    Picker p;
    ASSERT_TRUE(p.opened);
    const QString csv = p.dir.filePath(QStringLiteral("Big sales.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each row starts with its own number, followed by a 7 for each further column: row 5 of a
        // two-column file is "5,7". A cell in column 1 therefore tells which row of the file it
        // came from.
        QByteArray line;
        for (int col = 2; col <= c.columns; ++col)
            line += ",7";
        line += '\n';
        for (int row = 1; row <= c.rows; ++row)
            file.write(QByteArray::number(row) + line);
    }
    const QStringList before = p.titles();
    auto box = p.open(csv);
    ASSERT_TRUE(box->Success());
    if (c.leftOut == 0) {
        EXPECT_TRUE(p.user.messages.isEmpty()) << p.user.messages.join(u'|').toStdString();
    } else {
        // The message comes when the file is opened, before anything is ticked, so the user knows
        // of the loss before importing.
        ASSERT_EQ(p.user.messages.size(), 1);
        EXPECT_EQ(p.user.messages.first(),
                  portText(QStringLiteral("selectionbox"), QStringLiteral("left-out"))
                      .replace(QStringLiteral("#COUNT#"), QString::number(c.leftOut))
                      .replace(QStringLiteral("#FILE#"), QStringLiteral("Big sales.csv")));
        // If the text had no #COUNT# mark, the comparison above would still hold, because both
        // sides would lack the number. This makes sure that the number is shown.
        EXPECT_TRUE(p.user.messages.first().contains(QString::number(c.leftOut)));
    }
    box->list()->item(0)->setCheckState(Qt::Checked);
    box->Import();
    EXPECT_TRUE(box->Success());
    const QStringList added = p.titles().mid(before.size());
    ASSERT_EQ(added.size(), 1);
    // The last row that fits: 65536 for the file of 65540 rows, and 3 for the file of 3 rows. Its
    // first cell must hold that same number.
    const int last = qMin(c.rows, 65536);
    EXPECT_EQ(p.cell(added.first(), last, 1), QString::number(last));
    // The last column that fits in row 1 is 2, 256 or 1 for the three cases. With a single column
    // that cell is the row number, 1, and not a 7.
    EXPECT_EQ(p.cell(added.first(), 1, qMin(c.columns, 256)),
              c.columns > 1 ? QStringLiteral("7") : QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionBoxOversized, testing::ValuesIn(kOversized), testsupport::CaseName{});

struct OpenFailure
{
    const char* name;
    QByteArray content; // written as the file; null: no file at all
    QString reason;     // what the message says after the library's error text
};

// A null content stands for a file that is not there. The other case begins with the signature of
// a zip archive but has no archive behind it, so it looks like a package until it is read.
const OpenFailure kOpenFailures[] = {
    {"AMissingFile", QByteArray(), QStringLiteral("The workbook could not be opened: ")},
    {"ADamagedWorkbook", QByteArray("PK\x03\x04 not a workbook"), QStringLiteral("The workbook could not be opened: ")},
};

class SelectionBoxOpening : public testing::TestWithParam<OpenFailure>
{
};

TEST_P(SelectionBoxOpening, FailsWithTheMastersReasonAndAnEmptyList)
{
    Picker p;
    ASSERT_TRUE(p.opened);
    const QString path = p.dir.filePath(QStringLiteral("bakery.xlsx"));
    // isNull and not isEmpty: a QByteArray made from "" is empty but not null, so a file of no
    // bytes could be added as a case.
    if (!GetParam().content.isNull()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().content);
    }
    auto box = p.open(path);
    EXPECT_FALSE(box->Success());
    EXPECT_EQ(box->list()->count(), 0);
    ASSERT_EQ(p.user.messages.size(), 1);
    // Only the beginning is compared; what follows the reason is left open.
    EXPECT_TRUE(p.user.messages.first().startsWith(portText(QStringLiteral("selectionbox"), QStringLiteral("error")) +
                                                   GetParam().reason))
        << p.user.messages.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionBoxOpening, testing::ValuesIn(kOpenFailures), testsupport::CaseName{});

/** An .xlsx package of one sheet with a number in column A of each of `rows` rows. */
QByteArray selectionBoxTallBook(int rows)
{
    QByteArray sheet = "<?xml version=\"1.0\"?><worksheet "
                       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    // Only a starting size, as the array grows when needed. A row takes 36 bytes plus three times
    // the digits of its number: 39 bytes for row 1, 48 for row 1000 and 54 for row 100000.
    sheet.reserve(qsizetype(rows) * 48);
    for (int row = 1; row <= rows; ++row) {
        const QByteArray n = QByteArray::number(row);
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    platform::sheet::io::ZipWriter zip;
    zip.add(QStringLiteral("[Content_Types].xml"),
            "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>");
    zip.add(QStringLiteral("xl/workbook.xml"),
            "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
            "<sheet name=\"Sales\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    // The id rId1 joins the sheet named Sales in the workbook part to its worksheet part. The
    // target is relative to the xl folder, so it means xl/worksheets/sheet1.xml, the name under
    // which the sheet is added below.
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
            "<?xml version=\"1.0\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet1.xml\"/></Relationships>");
    zip.add(QStringLiteral("xl/worksheets/sheet1.xml"), sheet);
    return zip.finish();
}

/** Readers' limits for one test, put back when it ends. */
struct SelectionBoxZipLimits
{
    explicit SelectionBoxZipLimits(qint64 maxEntrySize)
    {
        // Starts from the limits in force, so that only the entry size changes.
        auto limits = saved;
        limits.maxEntrySize = maxEntrySize;
        platform::sheet::io::ZipReader::setDefaultLimits(limits);
    }
    ~SelectionBoxZipLimits() { platform::sheet::io::ZipReader::setDefaultLimits(saved); }
    // The initializer runs before the constructor's body, so this holds the limits as they were
    // before the change. The destructor puts them back even when a failed assertion leaves the
    // test early.
    const platform::sheet::io::ZipReader::Limits saved = platform::sheet::io::ZipReader::defaultLimits();
};

// The part limit is lowered so that a sheet of a million short rows is over it, as many columns are at the real one.
TEST(SelectionBox, AMillionRowWorkbookOverTheReadersLimitIsCalledTooLargeNotDamaged)
{
    Picker p;
    ASSERT_TRUE(p.opened);
    const QString path = p.dir.filePath(QStringLiteral("Every sale.xlsx"));
    {
        const QByteArray package = selectionBoxTallBook(1000000);
        // An empty package, or one cut short while writing, would be refused for another reason
        // than its size, so the test stops at either.
        ASSERT_FALSE(package.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(package), package.size());
    }
    std::unique_ptr<SelectionBox> box;
    {
        // 16 << 20 is 16777216 bytes, while the sheet's part unpacks to more than 50 million. The
        // lower limit covers only the opening, since it applies to readers throughout the process.
        const SelectionBoxZipLimits limits(16 << 20);
        box = p.open(path);
    }
    EXPECT_FALSE(box->Success());
    EXPECT_EQ(box->list()->count(), 0);
    const QString tooLarge = WXN8_Workbook::workbookText(QStringLiteral("excel_toolarge"), QString());
    // Makes sure the text was found and has a place for the file name; with an empty text the
    // comparison below would say nothing about the reason.
    ASSERT_TRUE(tooLarge.contains(QStringLiteral("#FILE#")));
    ASSERT_EQ(p.user.messages.size(), 1);
    EXPECT_EQ(p.user.messages.first(),
              portText(QStringLiteral("selectionbox"), QStringLiteral("error")) +
                  QString(tooLarge).replace(QStringLiteral("#FILE#"), QStringLiteral("Every sale.xlsx")));
    EXPECT_FALSE(p.user.messages.first().contains(QStringLiteral("damaged")));
}

TEST(SelectionBox, TheSheetWindowListsTheSheets)
{
    Picker p;
    ASSERT_TRUE(p.opened);
    QStringList listed;
    // The runner gets the dialog that OpenFile brings up. It reads the list, keeps a picture of
    // the window and closes it, so that nobody has to be at the screen.
    PortLibrary::setModalRunner([&](QDialog& dialog) {
        // The cast is not checked: it relies on OpenFile showing no other kind of dialog while
        // this runner is set.
        auto& window = static_cast<frmSelectionBox&>(dialog);
        dialog.show();
        // Lets pending events run, so that the window is laid out and painted before it is
        // grabbed.
        QTest::qWait(10);
        for (int i = 0; i < window.selectionBox()->list()->count(); ++i)
            listed.append(window.selectionBox()->list()->item(i)->text());
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/port-sheet-picker.png")));
        dialog.close();
    });
    ImportXLS::OpenFile(kFixtures + QStringLiteral("libreoffice-made.xlsx"), p.wrapper.BookViewMaster());
    // The runner refers to local variables of this test, so it must not stay set after the test
    // ends.
    PortLibrary::setModalRunner({});
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Inputs"), QStringLiteral("Model Data")}));
    // The window closes the file behind it.
    EXPECT_EQ(p.wrapper.BookViewMaster()->Execute(QStringLiteral("get_excel_sheetnames"), {}).toStringList(),
              QStringList());
}

} // namespace

