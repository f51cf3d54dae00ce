// The table definition property sheet and its range dialog on the seed workbook in builder mode.
#include "EditorTestSupport.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/dialogs/PropertyList.h"
#include "WXN8_Workbook/dialogs/frmBuilderRange.h"
#include "WXN8_Workbook/dialogs/frmGoToRange.h"
#include "WXN8_Workbook/dialogs/frmInsertRules.h"
#include "WXN8_Workbook/dialogs/frmTableDefProps.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "platform/xml/XmlNodeList.h"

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
    // Fetches the definition but does not hand it to the form yet, so that a test can change it
    // before open() fills the sheet.
    explicit Sheet(const QString& id = kSales)
    {
        seed.master.setUseBuilder(true);
        definition = seed.master.builder()->tableDefinitions()->Item(id);
        // The hook logs the title of each dialog it receives and then plays the user through
        // script. It looks script up at call time, so a test can swap the script between two
        // button presses without installing the hook again.
        EditorHooks::current().dialog = [this](QDialog& dialog) {
            dialogs << dialog.windowTitle();
            if (script)
                script(dialog);
        };
        form.BookViewObject = seed.master.BookView();
        form.BuilderObject = seed.master.builder();
    }
    // The hook is shared by the whole process and holds a pointer to this Sheet. Left in place, it
    // would be called on a destroyed object by a later test.
    ~Sheet() { EditorHooks::reset(); }

    void open() { form.setTableDefinition(definition); }
    PropertyList& list() { return *form.list(); }
    QString shown(const QString& key) { return list().value(key).toString(); }
    // Goes through the combo box, as a user would, so that whatever listens to it reacts at once.
    // A choice that is not listed makes findText return -1, which clears the selection instead of
    // failing. The assertion leaves only this helper, not the calling test.
    void pick(const QString& key, const QString& choice)
    {
        auto* combo = qobject_cast<QComboBox*>(list().editor(key));
        ASSERT_TRUE(combo) << key.toStdString();
        combo->setCurrentIndex(combo->findText(choice));
    }
    void type(const QString& key, const QString& text) { list().setValue(key, text); }
    void save() { form.saveButton()->click(); }

    MessageLog messages;
    // Declared before the form, so it is destroyed after it: the form holds the book view and
    // builder of this master, and they must outlive it.
    SampleMaster seed;
    std::shared_ptr<TableDefItem> definition;
    frmTableDefProps form;
    std::function<void(QDialog&)> script;
    QStringList dialogs;
};

// One value carried through the sheet: set prepares the definition, shown is the text expected
// under key, and writtenBack inspects the definition after Save. The two can differ, because
// saving stores the normal form of a value.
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
    // Has to run before open(), which is when the sheet takes over the definition's values.
    c.set(*s.definition);
    s.open();
    EXPECT_EQ(s.shown(QString::fromLatin1(c.key)), QString::fromUtf8(c.shown));
    bool saved = false;
    // The slot runs directly inside click(), so saved already has its final value when it is
    // checked. Its bool argument is left as it came.
    QObject::connect(
        &s.form, &frmTableDefProps::ButtonClicked, [&](const QString& tag, bool&) { saved = tag == u"save"_s; });
    s.save();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(c.writtenBack(*s.definition));
}

// The sheet shows texts for stored numbers and turns them back on Save. A PAVNumber of 0 is shown
// as Planned and comes back as 1, so an untouched entry can still change the stored value. Column
// 105 is DA, from 4 * 26 + 1, and has to survive although it lies beyond the offered choices.
INSTANTIATE_TEST_SUITE_P(Builder,
                         TableDefPropsForms,
                         testing::Values(FormCase{"SecondYearPlanned",
                                                  [](TableDefItem& d) { d.PAVNumber = 100; },
                                                  "PAVNumber",
                                                  "2nd Year Planned",
                                                  [](const TableDefItem& d) { return d.PAVNumber == 100; }},
                                         FormCase{"ZeroIsPlanned",
                                                  [](TableDefItem& d) { d.PAVNumber = 0; },
                                                  "PAVNumber",
                                                  "Planned",
                                                  [](const TableDefItem& d) { return d.PAVNumber == 1; }},
                                         FormCase{"NoDuplicateColumn",
                                                  [](TableDefItem& d) { d.DuplicateInsertCol = 0; },
                                                  "DupInsertsCol",
                                                  "(None)",
                                                  [](const TableDefItem& d) { return d.DuplicateInsertCol == 0; }},
                                         FormCase{"ColumnBeyondTheChoices",
                                                  [](TableDefItem& d) { d.RowHelpCol = 105; },
                                                  "RowHelpCol",
                                                  "DA",
                                                  [](const TableDefItem& d) { return d.RowHelpCol == 105; }},
                                         FormCase{"FormulaDisplayRange",
                                                  [](TableDefItem& d) {
                                                      // The leading equals sign keeps this text as one
                                                      // entry in spite of its commas. The check for a
                                                      // count of 1 would fail if saving split it at them.
                                                      d.RangeNames = WXN8_Workbook::WorkbookHelper::ListToCollection(
                                                          u"=OFFSET(table_sales,0,0),x"_s);
                                                  },
                                                  "DisplayRange",
                                                  "=OFFSET(table_sales,0,0),x",
                                                  [](const TableDefItem& d) { return d.RangeNames->count() == 1; }},
                                         FormCase{"Views",
                                                  [](TableDefItem& d) { d.Views = true; },
                                                  "Views",
                                                  "True",
                                                  [](const TableDefItem& d) { return d.Views; }},
                                         FormCase{"FixedColumns",
                                                  [](TableDefItem& d) { d.FixedCols2 = 2; },
                                                  "FixedColumns",
                                                  "2",
                                                  [](const TableDefItem& d) { return d.FixedCols2 == 2; }}),
                         [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// Entries are written one by one: text that is no number leaves FixedRows as it was and does not
// hold back the others. The letter U is stored as column 21.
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
    // Cancel must neither write the typed title nor raise ButtonClicked, since a listener could
    // take that signal for a save.
    QObject::connect(&s.form, &frmTableDefProps::ButtonClicked, [&](const QString&, bool&) { raised = true; });
    s.type(u"Title"_s, u"Changed"_s);
    s.form.cancelButton()->click();
    EXPECT_EQ(s.definition->Title(), title);
    EXPECT_FALSE(raised);
}

// The rules entry follows the column choice at once, in both directions and without a save. With
// no duplicate column there is nothing for the rules to apply to.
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
    // Captured by reference, so the one script below types a new name on each press once this
    // variable is changed.
    QString typed = u"table_cash"_s;
    s.script = [&typed](QDialog& dialog) {
        auto& range = static_cast<frmBuilderRange&>(dialog);
        EXPECT_FALSE(range.list()->isEnabled()) << "the typed value is active";
        // The same dialog class serves both entries, and its title tells which prefix the offered
        // names should contain. The count is checked first because an empty list would let the
        // loop pass without testing anything.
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
    // The worksheet entry follows the sheet on which the chosen name lies, although the dialog
    // returned only the name.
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
    // Makes sure that the sheet began on another worksheet; otherwise the checks above would pass
    // even if the entry had never changed.
    EXPECT_NE(worksheet, u"Cash Flow"_s);
}

TEST(TableDefProps, TheGroupComesFromAChosenPlannedTable)
{
    Sheet s(kSalesActual);
    s.open();
    const QString before = s.shown(u"GroupID"_s);
    // Presses OK with no entry chosen, which must leave the group as it was and not clear it.
    s.script = [](QDialog& dialog) { static_cast<WXN8_Workbook::frmGoToRange&>(dialog).okButton()->click(); };
    s.list().pressButton(u"GroupID"_s);
    EXPECT_EQ(s.shown(u"GroupID"_s), before) << "nothing chosen, nothing changed";
    s.script = [](QDialog& dialog) {
        auto& form = static_cast<WXN8_Workbook::frmGoToRange&>(dialog);
        // value(0) gives null when the title is not listed, and the assertion catches that before
        // the entry is used. The list shows titles, while the group entry receives the identifier
        // of the chosen table.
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
    // This test has no Sheet, so it installs its own hook. The editor creates the form itself, and
    // the hook is the place where the test can reach it.
    EditorHooks::current().dialog = [](QDialog& dialog) {
        auto& form = static_cast<frmTableDefProps&>(dialog);
        form.list()->setValue(u"Title"_s, u"Sales, units and prices"_s);
        form.list()->setValue(u"AppCols"_s, u"A:B,O:Q"_s);
        form.saveButton()->click();
    };
    e.editor.DoAction(u"TableProperties"_s);
    // Clears the shared hook, so that a dialog opened later does not run this script and get cast
    // to the wrong form.
    EditorHooks::current().dialog = nullptr;
    // Read again from the definition sheet of the workbook.
    auto fresh = std::make_shared<WXN8_Workbook::TableDefinitions>();
    // A new collection filled from the builder holds none of the objects that the editor changed
    // in memory, so the new title can only come from what was stored.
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
    // The prefix sits inside this name and in capitals, so listing it takes a search anywhere in
    // the name without regard to case. The next name contains both prefixes and must still be
    // listed once.
    view.setDefinedName(u"xROWHIDE_extra"_s, u"'Sales Forecast'!$A$30"_s);
    view.setDefinedName(u"rowhide_colhide_both"_s, u"'Sales Forecast'!$A$31"_s);
    frmBuilderRange dialog;
    // Set before Init, which receives only the first prefix as an argument.
    dialog.RangePrefix2 = u"colhide_"_s;
    // In edit mode the dialog starts with the typed value active, so Value() returns the given
    // text before anything is picked.
    dialog.Init(&view, u"rowhide_"_s, u"rowhide_sales_detail"_s, WXN8_Workbook::RangeEntryEdit);
    QStringList listed;
    for (int i = 0; i < dialog.list()->count(); ++i)
        listed << dialog.list()->item(i)->text();
    EXPECT_TRUE(listed.contains(u"xROWHIDE_extra"_s));
    EXPECT_TRUE(listed.contains(u"colhide_pl_year"_s));
    EXPECT_EQ(listed.count(u"rowhide_colhide_both"_s), 1);
    EXPECT_FALSE(listed.contains(u"table_sales"_s));
    EXPECT_EQ(dialog.Value().toString(), u"rowhide_sales_detail"_s);

    // Switching to the list changes where Value() reads from. The earlier text is not carried over
    // as a selection, so the result is empty until an item is picked.
    dialog.selectOption()->click();
    EXPECT_TRUE(dialog.list()->isEnabled());
    EXPECT_EQ(dialog.Value().toString(), QString()) << "nothing picked";
    // Items 0 and 2 are used next, and item(2) would be null in a shorter list.
    ASSERT_GE(dialog.list()->count(), 3);
    dialog.list()->item(0)->setSelected(true);
    // Skips item 1 to show that separate items can be selected together. Their names are joined in
    // list order by a comma without a space.
    dialog.list()->item(2)->setSelected(true);
    EXPECT_EQ(dialog.Value().toString(), dialog.list()->item(0)->text() + u","_s + dialog.list()->item(2)->text());

    bool raised = false;
    QObject::connect(&dialog, &frmBuilderRange::ButtonClicked, [&](const QString&, bool&) { raised = true; });
    dialog.cancelButton()->click();
    EXPECT_FALSE(raised);
}

TEST(InsertRulesDialog, EditsItsOwnCopyOfTheRules)
{
    // The sheet is never opened here; the test uses this object for its dialog hook, which the
    // script below relies on.
    Sheet s;
    // The data covers three special cases: two rules with one id, a rule with no text, and an id
    // that equals the key of the list's header row.
    const auto rules = WXN8_Workbook::WorkbookHelper::GetXMLElement(
        u"<duplicateInsertRules><duplicateInsertRule id=\"db_a\">db_b</duplicateInsertRule>"
        "<duplicateInsertRule id=\"db_a\">db_c</duplicateInsertRule><duplicateInsertRule id=\"db_b\"/>"
        "<duplicateInsertRule id=\"Rules\">x</duplicateInsertRule></duplicateInsertRules>"_s,
        QString());
    ASSERT_FALSE(rules.isNull());
    // Kept as text, because a copy of the node could refer to the same element and change along
    // with it.
    const QString before = rules.xml();
    WXN8_Workbook::frmInsertRules dialog;
    dialog.setInsertRules(rules);
    dialog.colDataRanges = WXN8_Workbook::WorkbookHelper::ListToCollection(u"db_a,db_b,db_c,db_d"_s);
    auto& list = *dialog.list();
    EXPECT_EQ(list.keys(), (QStringList{u"db_a"_s, u"db_b"_s})) << "one entry per id, none for the header's key";
    EXPECT_EQ(list.value(u"db_a"_s).toString(), u"db_b"_s);

    // Deleting removes the first rule of the id; the second shows.
    list.setCurrentKey(u"db_a"_s);
    dialog.deleteButton()->click();
    EXPECT_EQ(list.value(u"db_a"_s).toString(), u"db_c"_s);

    // Inserting offers the ranges without a rule.
    s.script = [](QDialog& d) {
        auto& form = static_cast<WXN8_Workbook::frmGoToRange&>(d);
        EXPECT_EQ(form.windowTitle(), u"Select Range"_s);
        // The four data ranges less db_a and db_b, which still have rules after the deletion,
        // leave db_c and db_d.
        EXPECT_EQ(form.entries(), (QStringList{u"db_c"_s, u"db_d"_s}));
        // Types the name into the box instead of choosing it in the list; OK accepts this as well.
        form.referenceBox()->setText(u"db_d"_s);
        form.okButton()->click();
    };
    dialog.insertButton()->click();
    EXPECT_TRUE(list.contains(u"db_d"_s));
    EXPECT_EQ(list.value(u"db_d"_s).toString(), QString());

    // Editing picks the other ranges; two chosen are joined by a comma.
    s.script = [](QDialog& d) {
        auto& range = static_cast<frmBuilderRange&>(d);
        EXPECT_EQ(range.windowTitle(), u"Duplicate inserts for range 'db_d'"_s);
        QStringList offered;
        for (int i = 0; i < range.list()->count(); ++i)
            offered << range.list()->item(i)->text();
        // The range being edited is left out, so db_d cannot be chosen as its own duplicate. The
        // other three are offered whether or not they have a rule, and items 0 and 2 give
        // "db_a,db_c".
        EXPECT_EQ(offered, (QStringList{u"db_a"_s, u"db_b"_s, u"db_c"_s}));
        range.selectOption()->click();
        range.list()->item(0)->setSelected(true);
        range.list()->item(2)->setSelected(true);
        range.saveButton()->click();
    };
    list.pressButton(u"db_d"_s);
    EXPECT_EQ(list.value(u"db_d"_s).toString(), u"db_a,db_c"_s);
    // Reads the rule from the dialog's own element, to show that the edit reached the XML and not
    // just the displayed list.
    const auto added = dialog.InsertRules().selectSingleNode(u"./duplicateInsertRule[@id=\"db_d\"]"_s);
    ASSERT_FALSE(added.isNull());
    EXPECT_EQ(added.text(), u"db_a,db_c"_s);
    EXPECT_EQ(rules.xml(), before) << "the owner's element stays as it was";
}

TEST(FormulaResetsDialog, EditsTheOwnersCollectionInPlace)
{
    Sheet s;
    auto resets = std::make_shared<WXN8_Workbook::FormulaResetCollection>();
    auto first = std::make_shared<WXN8_Workbook::FormulaResetItem>();
    first->TargetRange = u"profit_payroll"_s;
    first->FormulaResetRange = u"fr_profit_payroll"_s;
    // The collection is keyed by target range, and the dialog's list shows these keys.
    resets->add(first, first->TargetRange);
    WXN8_Workbook::frmFormulaResets dialog;
    // The dialog shares this collection and makes no copy, unlike the insert rules dialog, so each
    // edit is visible to the owner at once.
    dialog.setFormulaResets(resets);
    dialog.colDataRanges =
        WXN8_Workbook::WorkbookHelper::ListToCollection(u"profit_payroll,fr_profit_payroll,FR_upper,db_x,fr_other"_s);
    EXPECT_EQ(dialog.list()->keys(), QStringList{u"profit_payroll"_s});

    s.script = [](QDialog& d) {
        auto& form = static_cast<WXN8_Workbook::frmGoToRange&>(d);
        // Names starting with lower case fr_ are sources and are left out of the targets; FR_upper
        // does not count as one. The order ignores case, or FR_upper would come before db_x. A
        // target that already has a reset is still offered.
        EXPECT_EQ(form.entries(), (QStringList{u"db_x"_s, u"FR_upper"_s, u"profit_payroll"_s}));
        auto* entry = form.list()->findItems(u"db_x"_s, Qt::MatchExactly).value(0);
        form.list()->setCurrentItem(entry);
        // Setting the current item in code does not emit itemClicked, so the test emits it for the
        // form's click handling to run.
        emit form.list()->itemClicked(entry);
        form.okButton()->click();
    };
    dialog.insertButton()->click();
    ASSERT_TRUE(resets->contains(u"db_x"_s));
    // A new reset starts without a source, which has to be chosen in a separate step.
    EXPECT_EQ(resets->item(u"db_x"_s)->FormulaResetRange, QString());

    // The source list holds only "fr_" names; OK without a choice keeps the source.
    s.script = [](QDialog& d) {
        auto& form = static_cast<WXN8_Workbook::frmGoToRange&>(d);
        EXPECT_EQ(form.entries(), (QStringList{u"fr_other"_s, u"fr_profit_payroll"_s}));
        form.okButton()->click();
    };
    dialog.list()->pressButton(u"profit_payroll"_s);
    // The collection still holds the object that first points to, so the edited item can be
    // checked through it.
    EXPECT_EQ(first->FormulaResetRange, u"fr_profit_payroll"_s);

    dialog.list()->setCurrentKey(u"profit_payroll"_s);
    dialog.deleteButton()->click();
    // Cancel cannot take back the deletion, because it was already made in the shared collection.
    // Only the added db_x remains, which gives the count of 1.
    dialog.cancelButton()->click();
    EXPECT_FALSE(resets->contains(u"profit_payroll"_s)) << "the changes stay after Cancel";
    EXPECT_EQ(resets->count(), 1);
}

TEST(TableDefProps, SavedDuplicateRulesReachTheDefinitionOnlyOnSave)
{
    Sheet s;
    // A duplicate column has to be set before open(), since without one the sheet disables the
    // rules entry whose button is pressed below.
    s.definition->DuplicateInsertCol = 21;
    s.definition->objInsertRules = WXN8_Workbook::WorkbookHelper::GetXMLElement(
        u"<duplicateInsertRules><duplicateInsertRule id=\"db_sales_units\"/></duplicateInsertRules>"_s, QString());
    s.open();
    s.script = [](QDialog& d) {
        auto& dialog = static_cast<WXN8_Workbook::frmInsertRules&>(d);
        dialog.list()->setCurrentKey(u"db_sales_units"_s);
        dialog.deleteButton()->click();
        // Saving the inner dialog hands the changed rules to the sheet only. The definition still
        // has its one rule until the sheet itself is saved, so cancelling the sheet can still drop
        // them.
        dialog.saveButton()->click();
    };
    s.list().pressButton(u"DupInsertRules"_s);
    EXPECT_EQ(s.definition->objInsertRules.childNodes().length(), 1) << "not before Save";
    s.save();
    EXPECT_EQ(s.definition->objInsertRules.childNodes().length(), 0);
}

TEST(TableDefProps, Screenshots)
{
    Sheet s;
    s.open();
    s.form.show();
    // Fails if the image cannot be written, for example when the target folder is missing. The
    // picture itself is not compared with anything.
    EXPECT_TRUE(s.form.grab().save(screenshot(u"table-definition-properties.png"_s)));
    frmBuilderRange range;
    range.setWindowTitle(u"Set 'Hide' Ranges"_s);
    range.RangePrefix2 = u"colhide_"_s;
    // Opens with the list active, where the other range dialog test starts with the typed text.
    range.Init(s.seed.master.BookView(), u"rowhide_"_s, u"rowhide_sales_detail"_s, WXN8_Workbook::RangeEntrySelect);
    range.show();
    EXPECT_TRUE(range.grab().save(screenshot(u"builder-range.png"_s)));
    WXN8_Workbook::frmInsertRules rules;
    rules.setInsertRules(WXN8_Workbook::WorkbookHelper::GetXMLElement(
        u"<duplicateInsertRules><duplicateInsertRule id=\"db_personnel_pay\">db_personnel_count</duplicateInsertRule>"
        "</duplicateInsertRules>"_s,
        QString()));
    rules.show();
    EXPECT_TRUE(rules.grab().save(screenshot(u"insert-rules.png"_s)));
}

} // namespace
