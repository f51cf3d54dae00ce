// The table definition property sheet and its range dialog on the seed workbook in builder mode.
#include "EditorTestSupport.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/dialogs/PropertyList.h"
#include "WXN8_Workbook/dialogs/frmBuilderRange.h"
#include "WXN8_Workbook/dialogs/frmGoToRange.h"
#include "WXN8_Workbook/dialogs/frmTableDefProps.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::EditorHooks;
using WXN8_Workbook::frmBuilderRange;
using WXN8_Workbook::frmTableDefProps;
using WXN8_Workbook::PropertyList;
using WXN8_Workbook::TableDefItem;

namespace {

/** The seed master in builder mode with a property sheet on a definition of it. */
struct Sheet
{
    explicit Sheet(const QString& id = kSales)
    {
        seed.master.setUseBuilder(true);
        definition = seed.master.builder()->tableDefinitions()->Item(id);
        EditorHooks::current().dialog = [this](QDialog& dialog) {
            dialogs << dialog.windowTitle();
            if (script)
                script(dialog);
        };
        form.BookViewObject = seed.master.BookView();
        form.BuilderObject = seed.master.builder();
    }
    ~Sheet() { EditorHooks::reset(); }

    void open() { form.setTableDefinition(definition); }
    PropertyList& list() { return *form.list(); }
    QString shown(const QString& key) { return list().value(key).toString(); }
    void pick(const QString& key, const QString& choice)
    {
        auto* combo = qobject_cast<QComboBox*>(list().editor(key));
        ASSERT_TRUE(combo) << key.toStdString();
        combo->setCurrentIndex(combo->findText(choice));
    }
    void type(const QString& key, const QString& text) { list().setValue(key, text); }
    void save() { form.saveButton()->click(); }

    MessageLog messages;
    SeedMaster seed;
    std::shared_ptr<TableDefItem> definition;
    frmTableDefProps form;
    std::function<void(QDialog&)> script;
    QStringList dialogs;
};

struct FormCase
{
    const char* name;
    std::function<void(TableDefItem&)> set;
    const char* key;
    const char* shown;
    std::function<bool(const TableDefItem&)> writtenBack;
};

class TableDefPropsForms : public testing::TestWithParam<FormCase>
{
};

TEST_P(TableDefPropsForms, ShowAndWriteBackTheNormalForm)
{
    const FormCase& c = GetParam();
    Sheet s;
    ASSERT_TRUE(s.definition);
    c.set(*s.definition);
    s.open();
    EXPECT_EQ(s.shown(QString::fromLatin1(c.key)), QString::fromUtf8(c.shown));
    bool saved = false;
    QObject::connect(&s.form, &frmTableDefProps::ButtonClicked, [&](const QString& tag, bool&) {
        saved = tag == u"save"_s;
    });
    s.save();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(c.writtenBack(*s.definition));
}

INSTANTIATE_TEST_SUITE_P(
    Builder, TableDefPropsForms,
    testing::Values(
        FormCase{"SecondYearPlanned", [](TableDefItem& d) { d.PAVNumber = 100; }, "PAVNumber", "2nd Year Planned",
                 [](const TableDefItem& d) { return d.PAVNumber == 100; }},
        FormCase{"ZeroIsPlanned", [](TableDefItem& d) { d.PAVNumber = 0; }, "PAVNumber", "Planned",
                 [](const TableDefItem& d) { return d.PAVNumber == 1; }},
        FormCase{"NoDuplicateColumn", [](TableDefItem& d) { d.DuplicateInsertCol = 0; }, "DupInsertsCol", "(None)",
                 [](const TableDefItem& d) { return d.DuplicateInsertCol == 0; }},
        FormCase{"ColumnBeyondTheChoices", [](TableDefItem& d) { d.RowHelpCol = 105; }, "RowHelpCol", "DA",
                 [](const TableDefItem& d) { return d.RowHelpCol == 105; }},
        FormCase{"FormulaDisplayRange",
                 [](TableDefItem& d) {
                     d.RangeNames = WXN8_Workbook::WorkbookHelper::ListToCollection(u"=OFFSET(table_sales,0,0),x"_s);
                 },
                 "DisplayRange", "=OFFSET(table_sales,0,0),x",
                 [](const TableDefItem& d) { return d.RangeNames->count() == 1; }},
        FormCase{"Views", [](TableDefItem& d) { d.Views = true; }, "Views", "True",
                 [](const TableDefItem& d) { return d.Views; }},
        FormCase{"FixedColumns", [](TableDefItem& d) { d.FixedCols2 = 2; }, "FixedColumns", "2",
                 [](const TableDefItem& d) { return d.FixedCols2 == 2; }}),
    [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST(TableDefProps, ABadNumberKeepsItsPropertyAndTheOtherEntriesAreWritten)
{
    Sheet s;
    const qint16 fixed = s.definition->FixedRows;
    s.open();
    s.type(u"FixedRows"_s, u"three"_s);
    s.type(u"Title"_s, u"Sales forecast by month"_s);
    s.type(u"PrintCols"_s, u"A:P"_s);
    s.pick(u"InsertRulesCol"_s, u"U"_s);
    s.save();
    EXPECT_EQ(s.definition->FixedRows, fixed);
    EXPECT_EQ(s.definition->Title(), u"Sales forecast by month"_s);
    EXPECT_EQ(s.definition->PrintCols, u"A:P"_s);
    EXPECT_EQ(s.definition->InsertRulesCol, 21);
}

TEST(TableDefProps, CancelWritesNothing)
{
    Sheet s;
    const QString title = s.definition->Title();
    s.open();
    bool raised = false;
    QObject::connect(&s.form, &frmTableDefProps::ButtonClicked, [&](const QString&, bool&) { raised = true; });
    s.type(u"Title"_s, u"Changed"_s);
    s.form.cancelButton()->click();
    EXPECT_EQ(s.definition->Title(), title);
    EXPECT_FALSE(raised);
}

TEST(TableDefProps, TheDuplicateColumnEnablesTheDuplicateRules)
{
    Sheet s;
    s.definition->DuplicateInsertCol = 0;
    s.open();
    EXPECT_FALSE(s.list().isEntryEnabled(u"DupInsertRules"_s));
    s.pick(u"DupInsertsCol"_s, u"U"_s);
    EXPECT_TRUE(s.list().isEntryEnabled(u"DupInsertRules"_s));
    s.pick(u"DupInsertsCol"_s, u"(None)"_s);
    EXPECT_FALSE(s.list().isEntryEnabled(u"DupInsertRules"_s));
}

TEST(TableDefProps, TheDisplayRangeDialogSetsTheRangeAndItsWorksheet)
{
    Sheet s;
    s.open();
    const QString worksheet = s.shown(u"Worksheet"_s);
    QString typed = u"table_cash"_s;
    s.script = [&typed](QDialog& dialog) {
        auto& range = static_cast<frmBuilderRange&>(dialog);
        EXPECT_FALSE(range.list()->isEnabled()) << "the typed value is active";
        const QString prefix = range.windowTitle().contains(u"'DB'"_s) ? u"db_"_s : u"table_"_s;
        ASSERT_GT(range.list()->count(), 0);
        for (int i = 0; i < range.list()->count(); ++i)
            EXPECT_TRUE(range.list()->item(i)->text().contains(prefix, Qt::CaseInsensitive));
        range.textBox()->setPlainText(typed);
        range.saveButton()->click();
    };
    s.list().pressButton(u"DisplayRange"_s);
    EXPECT_EQ(s.dialogs, QStringList{u"Set 'Display' Range"_s});
    EXPECT_EQ(s.shown(u"DisplayRange"_s), u"table_cash"_s);
    EXPECT_EQ(s.shown(u"Worksheet"_s), u"Cash Flow"_s);

    // A name the workbook lacks sets the entry but not the worksheet; the DB ranges never touch it.
    typed = u"table_nowhere"_s;
    s.list().pressButton(u"DisplayRange"_s);
    EXPECT_EQ(s.shown(u"DisplayRange"_s), u"table_nowhere"_s);
    EXPECT_EQ(s.shown(u"Worksheet"_s), u"Cash Flow"_s);
    typed = u"db_sales_units"_s;
    s.list().pressButton(u"DBRanges"_s);
    EXPECT_EQ(s.shown(u"DBRanges"_s), u"db_sales_units"_s);
    EXPECT_EQ(s.shown(u"Worksheet"_s), u"Cash Flow"_s);
    EXPECT_NE(worksheet, u"Cash Flow"_s);
}

TEST(TableDefProps, TheGroupComesFromAChosenPlannedTable)
{
    Sheet s(kSalesActual);
    s.open();
    const QString before = s.shown(u"GroupID"_s);
    s.script = [](QDialog& dialog) { static_cast<WXN8_Workbook::frmGoToRange&>(dialog).okButton()->click(); };
    s.list().pressButton(u"GroupID"_s);
    EXPECT_EQ(s.shown(u"GroupID"_s), before) << "nothing chosen, nothing changed";
    s.script = [](QDialog& dialog) {
        auto& form = static_cast<WXN8_Workbook::frmGoToRange&>(dialog);
        auto* entry = form.list()->findItems(u"Cash Flow"_s, Qt::MatchExactly).value(0);
        ASSERT_TRUE(entry);
        form.list()->setCurrentItem(entry);
        form.okButton()->click();
    };
    s.list().pressButton(u"GroupID"_s);
    EXPECT_EQ(s.shown(u"GroupID"_s), kCash);
}

TEST(TableDefProps, TheEditorsPropertiesCommandStoresTheSavedDefinition)
{
    SeedEditor e;
    e.editor.setUseBuilder(true);
    e.editor.Display(kSales);
    EditorHooks::current().dialog = [](QDialog& dialog) {
        auto& form = static_cast<frmTableDefProps&>(dialog);
        form.list()->setValue(u"Title"_s, u"Sales, units and prices"_s);
        form.list()->setValue(u"AppCols"_s, u"A:B,O:Q"_s);
        form.saveButton()->click();
    };
    e.editor.DoAction(u"TableProperties"_s);
    EditorHooks::current().dialog = nullptr;
    // Read again from the definition sheet of the workbook.
    auto fresh = std::make_shared<WXN8_Workbook::TableDefinitions>();
    fresh->Init(*e.seed.master.builder());
    const auto stored = fresh->Item(kSales);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Title(), u"Sales, units and prices"_s);
    EXPECT_EQ(stored->AppCols, u"A:B,O:Q"_s);
}

TEST(BuilderRangeDialog, ListsBothPrefixesOnceAndJoinsTheChosenNames)
{
    SeedEditor e;
    auto& view = *e.seed.master.BookView();
    view.setDefinedName(u"xROWHIDE_extra"_s, u"'Sales Forecast'!$A$30"_s);
    view.setDefinedName(u"rowhide_colhide_both"_s, u"'Sales Forecast'!$A$31"_s);
    frmBuilderRange dialog;
    dialog.RangePrefix2 = u"colhide_"_s;
    dialog.Init(&view, u"rowhide_"_s, u"rowhide_sales_detail"_s, WXN8_Workbook::RangeEntryEdit);
    QStringList listed;
    for (int i = 0; i < dialog.list()->count(); ++i)
        listed << dialog.list()->item(i)->text();
    EXPECT_TRUE(listed.contains(u"xROWHIDE_extra"_s));
    EXPECT_TRUE(listed.contains(u"colhide_pl_year"_s));
    EXPECT_EQ(listed.count(u"rowhide_colhide_both"_s), 1);
    EXPECT_FALSE(listed.contains(u"table_sales"_s));
    EXPECT_EQ(dialog.Value().toString(), u"rowhide_sales_detail"_s);

    dialog.selectOption()->click();
    EXPECT_TRUE(dialog.list()->isEnabled());
    EXPECT_EQ(dialog.Value().toString(), QString()) << "nothing picked";
    ASSERT_GE(dialog.list()->count(), 3);
    dialog.list()->item(0)->setSelected(true);
    dialog.list()->item(2)->setSelected(true);
    EXPECT_EQ(dialog.Value().toString(), dialog.list()->item(0)->text() + u","_s + dialog.list()->item(2)->text());

    bool raised = false;
    QObject::connect(&dialog, &frmBuilderRange::ButtonClicked, [&](const QString&, bool&) { raised = true; });
    dialog.cancelButton()->click();
    EXPECT_FALSE(raised);
}

TEST(TableDefProps, Screenshots)
{
    Sheet s;
    s.open();
    s.form.show();
    EXPECT_TRUE(s.form.grab().save(screenshot(u"table-definition-properties.png"_s)));
    frmBuilderRange range;
    range.setWindowTitle(u"Set 'Hide' Ranges"_s);
    range.RangePrefix2 = u"colhide_"_s;
    range.Init(s.seed.master.BookView(), u"rowhide_"_s, u"rowhide_sales_detail"_s, WXN8_Workbook::RangeEntrySelect);
    range.show();
    EXPECT_TRUE(range.grab().save(screenshot(u"builder-range.png"_s)));
}

} // namespace
