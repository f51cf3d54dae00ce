// A sheet of a spreadsheet file imported as a new table: the plan shows the new table as soon as it is added, still
// empty, and the table editor then shows the sheet's cells without the plan being opened again.
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;

namespace {

const QString kImportedFixtures = QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/");
const QString kImportedTable = u"AAAA0000000000000000000000000001"_s;

TEST(ImportedSheet, TheNewTableShowsTheSheetsCellsAtOnce)
{
    SeedEditor host;
    ASSERT_TRUE(host.bound);
    host.show();
    // As the plan answers: a table titled by the sheet, registered and shown.
    QObject::connect(&host.seed.master, &WXN8_Workbook::BookviewMaster::NewSheet, [&](QString& name) {
        host.seed.master.AddToDBRangesCollection(kImportedTable, u"Inputs"_s, QString());
        auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
        titles->add(WXN8_Workbook::TableTitle{kImportedTable, u"Inputs"_s, true, QString()}, kImportedTable);
        host.editor.LoadTitles(titles);
        name = u"<tableitem id=\""_s + kImportedTable + u"\"><title>Inputs</title></tableitem>"_s;
        host.editor.Display(kImportedTable);
    });
    ASSERT_TRUE(host.seed.master.Execute(u"open_excel_workbook"_s, {QString(kImportedFixtures + u"libreoffice-made.xlsx"_s)})
                    .toBool());
    EXPECT_EQ(host.seed.master.Execute(u"import_excel_sheet"_s, {u"Inputs"_s}).toString(), kImportedTable);
    ASSERT_NE(host.editor.currentTable(), nullptr);
    EXPECT_EQ(host.editor.currentTable()->ID(), kImportedTable);

    const int sheet = host.seed.sheet(u"Inputs"_s);
    ASSERT_GT(sheet, 0);
    platform::sheet::View& shown = host.gridView();
    EXPECT_EQ(shown.CurrentSheet(), sheet);
    EXPECT_GE(shown.MaxRow(), host.book().lastUsedRow(sheet));
    EXPECT_GE(shown.MaxCol(), host.book().lastUsedColumn(sheet));
    EXPECT_EQ(shown.FormattedTextRC(1, 2), host.shown(u"Inputs"_s, 1, 2));
    EXPECT_EQ(shown.FormattedTextRC(2, 2), u"40"_s);
    for (int col = 1; col <= host.book().lastUsedColumn(sheet); ++col)
        EXPECT_FALSE(shown.ColHidden(col)) << col;
    for (int row = 1; row <= host.book().lastUsedRow(sheet); ++row)
        EXPECT_FALSE(shown.RowHidden(row)) << row;
}

} // namespace
