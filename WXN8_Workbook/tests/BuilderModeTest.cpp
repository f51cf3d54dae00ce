// Builder mode of the table editor on the seed workbook: names for display and database ranges, column lists,
// table templates defined, applied, renamed and deleted, and the go-to list dialog's modes.
#include "EditorTestSupport.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/ChartDefinitions.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/definitions/TableTemplates.h"
#include "WXN8_Workbook/dialogs/frmDefineRange.h"
#include "WXN8_Workbook/dialogs/frmGoToRange.h"
#include "WXN8_Workbook/dialogs/frmSelectTemplate.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/sheet/Book.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::EditorAnswer;
using WXN8_Workbook::EditorHooks;
using WXN8_Workbook::frmGoToRange;

namespace {

/** The seed editor in builder mode on the sales table; each builder dialog runs `script` instead of waiting. */
struct BuilderEditor : SeedEditor
{
    // The mode is switched on before the sales table is displayed, and the dialog hook goes in
    // last, so nothing opened while the table is shown for the first time reaches `script`.
    BuilderEditor()
    {
        editor.setUseBuilder(true);
        editor.Display(kSales);
        // The define questions go on with OK.
        messages.answers = QList<EditorAnswer>(4, EditorAnswer::Ok);
        // The hook holds `this` and reads `script` only when a dialog opens, so a test may swap
        // the script between two actions. With no script set, the dialog is recorded by its object
        // name and left as it is.
        EditorHooks::current().dialog = [this](QDialog& dialog) {
            dialogs << dialog.objectName();
            if (script)
                script(dialog);
        };
    }
    // The hook captured `this`, so it must go before the object does. This body runs ahead of the
    // base destructor, so a dialog opened while the base is torn down no longer reaches the
    // script.
    ~BuilderEditor() { EditorHooks::current().dialog = nullptr; }

    // The pointer is dereferenced unchecked, so the master must already have its builder.
    WXN8_Workbook::Builder& builder() { return *seed.master.builder(); }
    // Asked of the editor at each call, so an expectation after a command reads the definition as
    // it stands then, not one kept from before.
    std::shared_ptr<WXN8_Workbook::TableDefItem> sales() { return editor.definition(kSales); }
    // A null collection reads as an empty list, so a definition without names fails a comparison
    // instead of crashing the test.
    QStringList names(const WXN8_Workbook::StringCollectionPtr& list)
    {
        QStringList out;
        if (!list)
            return out;
        for (const QString& name : *list)
            out << name;
        return out;
    }
    /** Selects areas given as row1, col1, row2, col2 each. */
    void selectAreas(const QList<std::array<int, 4>>& areas)
    {
        // Only the first area replaces the old selection; the others join it in the order given,
        // which the numbered range names follow. {30, 2, 31, 3} stands for $B$30:$C$31. An empty
        // list would leave the selection alone.
        for (qsizetype i = 0; i < areas.size(); ++i) {
            const auto& a = areas[i];
            if (i == 0)
                gridView().SetSelection(a[0], a[1], a[2], a[3]);
            else
                gridView().AddSelection(a[0], a[1], a[2], a[3]);
        }
    }

    // Runs inside the action that opens the dialog, so it has to end the dialog itself by a
    // button, accept or reject.
    std::function<void(QDialog&)> script;
    // Object names in the order of opening, each added before its script runs, so a dialog whose
    // script fails is still listed.
    QStringList dialogs;
};

// One selection and the names it must give. `suffixes` and `references` are read by the same index
// and so need the same length.
struct RangeCase
{
    const char* name;
    // The action to run. It also decides the prefix, the definition field and the question the
    // test expects.
    const char* key;
    QList<std::array<int, 4>> areas;
    // A single area takes the bare name, written here as an empty suffix; several areas are
    // numbered from _1.
    QStringList suffixes;
    QStringList references;
};

class BuilderRanges : public testing::TestWithParam<RangeCase>
{
};

// Defines ranges twice, so each case also shows that a second definition takes the place of the
// first.
TEST_P(BuilderRanges, NameEachAreaOfTheSelection)
{
    const RangeCase& c = GetParam();
    BuilderEditor e;
    const bool database = QString::fromLatin1(c.key) == u"BuilderSetDBRanges"_s;
    // The name is the prefix followed by the table's ID, and then the suffix of the area.
    const QString base = (database ? u"db_"_s : u"table_"_s) + kSales;
    // A first definition that the second replaces.
    e.selectAreas({{30, 2, 31, 3}, {33, 2, 34, 3}});
    // Two areas are named here, so a name ending in _2 exists before the selection of the case is
    // defined.
    e.editor.DoAction(QString::fromLatin1(c.key));
    e.selectAreas(c.areas);
    e.editor.DoAction(QString::fromLatin1(c.key));

    QStringList expected;
    for (const QString& suffix : c.suffixes)
        expected << base + suffix;
    const auto table = e.sales();
    // The two commands write to different fields of the definition. The whole list is compared, so
    // a name left over from the first definition or a changed order fails.
    EXPECT_EQ(e.names(database ? table->colDataRanges : table->RangeNames), expected);
    // The defined name must hold the absolute address with the sheet name in quotes: {3, 1, 23,
    // 18} ends in column 18, which is R, and gives $A$3:$R$23.
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(e.seed.view().DefinedName(expected[i]), u"'Sales Forecast'!"_s + c.references[i]);
    // Checked for one area only, because the cases with more areas define _2 again and it rightly
    // exists there.
    if (c.suffixes.size() == 1) {
        EXPECT_TRUE(e.seed.view().DefinedName(base + u"_2"_s).isEmpty()) << "the old names are gone";
    }
    // Both runs of the command ask the same question, so the first prompt is enough.
    EXPECT_EQ(e.messages.prompts().value(0),
              database ? u"Do you want to define the 'DB Range' for this table using the current selection?"_s
                       : u"Do you want to define the 'Display Range' for this table using the current selection?"_s);
}

// The last argument turns each case's `name` into the test's name, so names must be unique and
// hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Builder,
    BuilderRanges,
    testing::Values(RangeCase{"DisplayOneArea", "BuilderSetRange", {{3, 1, 23, 18}}, {u""_s}, {u"$A$3:$R$23"_s}},
                    RangeCase{"DisplayThreeAreas",
                              "BuilderSetRange",
                              {{3, 1, 7, 18}, {9, 1, 12, 18}, {14, 1, 16, 18}},
                              {u"_1"_s, u"_2"_s, u"_3"_s},
                              {u"$A$3:$R$7"_s, u"$A$9:$R$12"_s, u"$A$14:$R$16"_s}},
                    RangeCase{"DatabaseOneArea", "BuilderSetDBRanges", {{5, 3, 6, 14}}, {u""_s}, {u"$C$5:$N$6"_s}},
                    RangeCase{"DatabaseTwoAreas",
                              "BuilderSetDBRanges",
                              {{5, 3, 6, 14}, {9, 3, 10, 14}},
                              {u"_1"_s, u"_2"_s},
                              {u"$C$5:$N$6"_s, u"$C$9:$N$10"_s}}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// Follows column lists from a selection to the definition and back to a selection. Only the
// columns count: {1, 2, 20, 4} spans columns 2 to 4 and gives B:D, and a single column is still
// written as a pair, A:A.
TEST(BuilderColumns, PrintAndAppendixColumnsKeepTheSelectionsColumnLetters)
{
    BuilderEditor e;
    e.selectAreas({{1, 2, 20, 4}});
    e.editor.DoAction(u"BuilderSetPrintCols"_s);
    EXPECT_EQ(e.sales()->PrintCols, u"B:D"_s) << "row numbers are dropped";
    e.selectAreas({{1, 1, 5, 1}, {2, 15, 9, 17}});
    e.editor.DoAction(u"BuilderSetAppCols"_s);
    EXPECT_EQ(e.sales()->AppCols, u"A:A,O:Q"_s) << "each area stays an item of the list";

    // Takes the place of the OK answers still waiting, so the next question is cancelled.
    e.messages.answers = {EditorAnswer::Cancel};
    // Column F alone, which would have given F:F and so shows up if Cancel were ignored.
    e.selectAreas({{1, 6, 1, 6}});
    e.editor.DoAction(u"BuilderSetPrintCols"_s);
    EXPECT_EQ(e.sales()->PrintCols, u"B:D"_s) << "Cancel leaves the definition";
    EXPECT_EQ(e.messages.prompts().last(),
              u"Do you want to define the 'Print Range' for this table using the current selection?"_s);

    // Shown again: rows 1 to 256 of each listed column.
    e.select(40, 1);
    // The selection was moved to row 40 first, so the columns found next can only come from the
    // command.
    e.editor.DoAction(u"BuilderDisplayPrintCols"_s);
    // B:D comes back as three areas, one for each column, and not as one block.
    EXPECT_EQ(e.gridView().Selection(), u"$B$1:$B$256,$C$1:$C$256,$D$1:$D$256"_s);
    // A list whose columns are all hidden selects nothing and says nothing.
    for (int col : {2, 3, 4})
        e.book().setColumnWidth(e.gridView().CurrentSheet(), col, 0);
    // A40 lies outside the hidden columns B to D, so finding it still selected shows that the
    // command left the selection alone.
    e.select(40, 1);
    e.editor.DoAction(u"BuilderDisplayPrintCols"_s);
    EXPECT_EQ(e.gridView().Selection(), u"$A$40"_s);
    // Three questions in all: print columns, appendix columns and the cancelled print columns.
    // Neither display command added a message.
    EXPECT_EQ(e.messages.shown.size(), 3);
}

// Action keys are matched with their case. One that differs only in case is not run as the
// command, and its own text comes up as the message.
TEST(BuilderCommands, AKeyInAnotherCaseShowsItselfAndTheKeysNeedBuilderMode)
{
    BuilderEditor e;
    e.editor.DoAction(u"buildersetrange"_s);
    EXPECT_EQ(e.messages.prompts(), QStringList{u"buildersetrange"_s});
    e.editor.setUseBuilder(false);
    EXPECT_FALSE(e.editor.ActionEnabled(u"BuilderSetRange"_s));
    EXPECT_FALSE(e.editor.ActionEnabled(u"BuilderTemplatesDefine"_s));
}

// The order is the point here: the mode is set while the editor has no master, and `Init` must
// then still offer the definitions.
TEST(BuilderCommands, BuilderModeSwitchedOnBeforeAWorkbookIsBoundOffersItsDefinitionsOnceBound)
{
    MessageLog messages;
    // Declared before the editor and so destroyed after it, which keeps the master alive as long
    // as the editor that was given its address.
    SampleMaster seed;
    WXN8_Workbook::Spreadsheet editor;
    editor.setUseBuilder(true);
    ASSERT_TRUE(editor.Init(&seed.master));
    const auto definitions = seed.master.builder()->tableDefinitions();
    const auto& titles = editor.Toolbars()->item(u"Title"_s).subItems();
    EXPECT_EQ(titles.count(), definitions->Count()) << "every definition, the actual and variance members too";
    EXPECT_TRUE(titles.item(kSalesActual));
}

// Takes one template through its whole life. Each step swaps in a new script, and the later steps
// find the template by the title the earlier ones gave it, so their order matters.
TEST(BuilderTemplates, AreDefinedAppliedRenamedAndDeleted)
{
    BuilderEditor e;
    QStringList confirmed;
    // Answers yes to each of the master's questions and keeps its text, so the test can count and
    // read them.
    e.seed.master.setConfirm([&](const QString&, const QString& question) {
        confirmed << question;
        return true;
    });
    const auto templates = e.builder().tableTemplates();
    // The counts below are relative to this one, so the test does not depend on how many templates
    // the seed holds.
    const int before = templates->Count();

    // Closed without a title: nothing is made.
    e.script = [](QDialog& dialog) { static_cast<frmGoToRange&>(dialog).cancelButton()->click(); };
    // The script presses Cancel, so the command has to stop before it adds anything to the
    // collection.
    e.editor.DoAction(u"BuilderTemplatesDefine"_s);
    EXPECT_EQ(templates->Count(), before);

    e.selectAreas({{3, 1, 23, 18}});
    e.script = [](QDialog& dialog) {
        // The cast is unchecked and relies on the action opening this form; the list of dialog
        // names at the end of the test confirms the order.
        auto& form = static_cast<frmGoToRange&>(dialog);
        EXPECT_EQ(form.windowTitle(), u"Define new table template"_s);
        form.referenceBox()->setText(u"Bakery sales"_s);
        form.okButton()->click();
    };
    e.editor.DoAction(u"BuilderTemplatesDefine"_s);
    ASSERT_EQ(templates->Count(), before + 1);
    // Positions start at 1, so the count is also the position of the last item, where the new
    // template is expected.
    const auto made = templates->ItemByIndex(templates->Count());
    EXPECT_EQ(made->Title(), u"Bakery sales"_s);
    EXPECT_FALSE(made->TableBlocks().isNull()) << "the selection's blocks are kept";
    // No range name made of temp_ and the template's ID may be left in the workbook once the
    // template is defined.
    EXPECT_TRUE(e.seed.view().DefinedName(u"temp_"_s + made->ID().toString()).isEmpty());

    // Applied to the shown table after the master's question.
    e.script = [](QDialog& dialog) {
        auto& form = static_cast<WXN8_Workbook::frmSelectTemplate&>(dialog);
        auto* list = form.findChild<QListWidget*>(u"List1"_s);
        const auto found = list->findItems(u"Bakery sales"_s, Qt::MatchExactly);
        // A failed ASSERT leaves only this script, not the test; the form would then return
        // without OK being pressed.
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.first());
        form.findChild<QPushButton*>(u"cmdOK"_s)->click();
    };
    e.editor.DoAction(u"ApplyTableTemplate"_s);
    // One question in all, so defining the template asked the master nothing and only applying it
    // did.
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_TRUE(confirmed[0].contains(u"'Bakery sales'"_s));
    // The table's content may change with the template, but the editor must still show the same
    // table.
    EXPECT_EQ(e.editor.CurrentID(), kSales);

    // Renamed, then deleted, in the edit dialog.
    e.messages.inputs = {std::optional<QString>(u"Bakery and catering sales"_s)};
    e.script = [](QDialog& dialog) {
        auto& form = static_cast<frmGoToRange&>(dialog);
        // `isVisibleTo` tells whether the box would be seen if the form were, so it works on a
        // form that was never shown.
        EXPECT_FALSE(form.referenceBox()->isVisibleTo(&form));
        auto* list = form.list();
        auto* entry = list->findItems(u"Bakery sales"_s, Qt::MatchExactly).value(0);
        ASSERT_TRUE(entry);
        list->setCurrentItem(entry);
        // Making an item current does not send a click, so the signal the form listens to is sent
        // by hand.
        emit list->itemClicked(entry);
        form.renameButton()->click();
        // The entry is read from the list again after the rename, and the old pointer is not used
        // any more, since a refilled list would have deleted its item.
        ASSERT_TRUE(list->currentItem());
        EXPECT_EQ(list->currentItem()->text(), u"Bakery and catering sales"_s) << "the renamed template stays chosen";
        emit list->itemClicked(list->currentItem());
        form.deleteButton()->click();
        // With the template gone nothing is chosen, so the button must be off until another entry
        // is clicked.
        EXPECT_FALSE(form.deleteButton()->isEnabled());
        EXPECT_FALSE(form.entries().contains(u"Bakery and catering sales"_s));
        form.closeButton()->click();
    };
    e.editor.DoAction(u"BuilderTemplatesEdit"_s);
    // The rename question came up once and offered the old title as its starting text.
    EXPECT_EQ(e.messages.offered, QStringList{u"Bakery sales"_s});
    // One template was added and one deleted, so the count is back where it began.
    EXPECT_EQ(templates->Count(), before);
    EXPECT_EQ(e.dialogs,
              (QStringList{u"frmGoToRange"_s, u"frmGoToRange"_s, u"frmSelectTemplate"_s, u"frmGoToRange"_s}));
}

// Walks through one open dialog, so each step starts from the name, reference and list the step
// before it left.
TEST(BuilderDefineRange, ListsThePrefixedNamesAndAddsShowsAndDeletesThem)
{
    BuilderEditor e;
    e.selectAreas({{5, 3, 6, 14}});
    e.script = [&e](QDialog& dialog) {
        auto& form = static_cast<WXN8_Workbook::frmDefineRange&>(dialog);
        EXPECT_EQ(form.windowTitle(), u"Define Range"_s);
        EXPECT_EQ(form.RangeName(), u"db_"_s);
        EXPECT_EQ(form.RefersTo(), u"Sales Forecast!$C$5:$N$6"_s) << "the selection, the sheet unquoted";
        const QStringList listed = form.entries();
        // Stops here on an empty list, for which the loop below would pass without checking a
        // name.
        ASSERT_FALSE(listed.isEmpty());
        for (const QString& name : listed)
            EXPECT_TRUE(name.contains(u"db_"_s, Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_TRUE(listed.contains(u"db_sales_units"_s));

        // A click shows where a name refers to.
        auto* units = form.list()->findItems(u"db_sales_units"_s, Qt::MatchExactly).value(0);
        ASSERT_TRUE(units);
        emit form.list()->itemClicked(units);
        EXPECT_EQ(form.RangeName(), u"db_sales_units"_s);
        EXPECT_TRUE(form.RefersTo().startsWith(u"Sales Forecast!"_s)) << form.RefersTo().toStdString();

        // Added under the prefix: listed, chosen and shown; then deleted.
        form.setRangeName(u"db_sales_extra"_s);
        // Entered with the sheet in quotes; after Add the box shows the same reference without
        // them.
        form.setRefersTo(u"'Sales Forecast'!$C$9:$N$9"_s);
        form.addButton()->click();
        EXPECT_TRUE(form.entries().contains(u"db_sales_extra"_s));
        ASSERT_TRUE(form.list()->currentItem());
        EXPECT_EQ(form.list()->currentItem()->text(), u"db_sales_extra"_s);
        EXPECT_EQ(form.RefersTo(), u"Sales Forecast!$C$9:$N$9"_s);
        // No click is needed first, because Add left the new name chosen and Delete acts on the
        // chosen one.
        form.deleteButton()->click();
        EXPECT_FALSE(form.entries().contains(u"db_sales_extra"_s));
        EXPECT_TRUE(e.seed.view().DefinedName(u"db_sales_extra"_s).isEmpty());

        // A name without the prefix is defined but not listed.
        form.setRangeName(u"sales_note"_s);
        form.setRefersTo(u"'Sales Forecast'!$B$2"_s);
        form.addButton()->click();
        EXPECT_FALSE(form.entries().contains(u"sales_note"_s));
        // A current item is allowed as long as it is not selected, since a Qt list may keep one
        // without highlighting it.
        EXPECT_FALSE(form.list()->currentItem() && form.list()->currentItem()->isSelected());

        // A name that refers nowhere.
        auto* entry = new QListWidgetItem(u"db_gone"_s);
        // Put into the list only, so there is an entry with no defined name behind it. The list
        // takes ownership of the item.
        form.list()->addItem(entry);
        emit form.list()->itemClicked(entry);
        EXPECT_EQ(form.RefersTo(), u"Range not defined"_s);
        form.closeButton()->click();
    };
    e.editor.DoAction(u"insert_definerange_db"_s);
    EXPECT_EQ(e.dialogs, QStringList{u"frmDefineRange"_s});
    // Names are written by Add itself, so this one is still there after the dialog was left with
    // Close.
    EXPECT_FALSE(e.seed.view().DefinedName(u"sales_note"_s).isEmpty());
}

// Shows that the plain go-to offers names of more than one prefix, and that the reference need not
// be one of the listed entries: an address typed into the box works too.
TEST(BuilderGoTo, ListsEveryRangeNameAndGoesToTheChoice)
{
    BuilderEditor e;
    e.script = [](QDialog& dialog) {
        auto& form = static_cast<frmGoToRange&>(dialog);
        EXPECT_EQ(form.windowTitle(), u"Go To"_s);
        EXPECT_TRUE(form.entries().contains(u"table_sales"_s));
        EXPECT_TRUE(form.entries().contains(u"PS_TaxRate"_s));
        form.referenceBox()->setText(u"$B$30:$C$31"_s);
        form.okButton()->click();
    };
    e.editor.DoAction(u"Edit_GoTo"_s);
    EXPECT_EQ(e.dialogs, QStringList{u"frmGoToRange"_s});
    EXPECT_EQ(e.gridView().Selection(), u"$B$30:$C$31"_s);

    // The chart go-to lists only chart ranges; Cancel leaves the selection.
    e.script = [](QDialog& dialog) {
        auto& form = static_cast<frmGoToRange&>(dialog);
        for (const QString& name : form.entries())
            EXPECT_TRUE(name.contains(u"chart_"_s, Qt::CaseInsensitive)) << name.toStdString();
        form.cancelButton()->click();
    };
    e.editor.DoAction(u"BuilderChartGoTo"_s);
    // Still the range the first dialog went to, so a cancelled go-to moves nothing.
    EXPECT_EQ(e.gridView().Selection(), u"$B$30:$C$31"_s);
}

// One mode of the dialog and what it must show. `listed` and `absent` name samples only; other
// entries do not matter.
struct ModeCase
{
    const char* name;
    const char* mode;
    const char* caption;
    QStringList listed;
    QStringList absent;
    // True only if the reference box is both enabled and visible; a mode that hides or disables it
    // counts as not editable.
    bool editable;
    // The tag sent by the button that ends the mode. For edittemplates that is Close, whose tag is
    // cancel.
    const char* okTag;
};

class GoToModes : public testing::TestWithParam<ModeCase>
{
};

// Uses the dialog directly, without an action or the dialog hook, so a mode can be tried that no
// command here opens.
TEST_P(GoToModes, ListTheItemsOfTheirMode)
{
    const ModeCase& c = GetParam();
    SeedEditor e;
    e.seed.master.setUseBuilder(true);
    auto& builder = *e.seed.master.builder();
    const auto templates = builder.tableTemplates();
    // Gives the template modes something to list. The titles are added against their alphabetical
    // order, so the sort check below means something for them.
    for (const QString& title : {u"Quarterly budget"_s, u"Loan schedule"_s}) {
        const auto item = templates->Add(WXN8_Workbook::WorkbookHelper::NewItemID());
        item->setTitle(title);
        templates->Save(item);
    }
    frmGoToRange dialog;
    // Set ahead of `Init`, which fills the list and needs the builder for the modes that list
    // definitions or templates.
    dialog.BuilderObject = &builder;
    dialog.Init(e.seed.master.BookView(), QString::fromLatin1(c.mode));
    const QStringList listed = dialog.entries();
    for (const QString& entry : c.listed)
        EXPECT_TRUE(listed.contains(entry)) << entry.toStdString() << " in " << listed.join(u", "_s).toStdString();
    for (const QString& entry : c.absent)
        EXPECT_FALSE(listed.contains(entry)) << entry.toStdString();
    QStringList sorted = listed;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    // Compared with a copy sorted by the locale's rules, the order a user expects, and not by
    // character codes.
    EXPECT_EQ(listed, sorted) << "the list is sorted";
    EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption));
    const QLineEdit* box = dialog.referenceBox();
    EXPECT_EQ(box->isEnabled() && box->isVisibleTo(&dialog), c.editable);

    QStringList tags;
    QObject::connect(&dialog, &frmGoToRange::ButtonClicked, [&](const QString& tag, bool&) { tags << tag; });
    if (QString::fromLatin1(c.mode) == u"edittemplates"_s)
        dialog.closeButton()->click();
    else
        dialog.okButton()->click();
    // The whole list is compared, so a button that sent its signal twice would fail as well.
    EXPECT_EQ(tags, QStringList{QString::fromLatin1(c.okTag)});
}

// The last two cases mark the edges: an empty mode lists the range names, and "Worksheet" with a
// capital is not the worksheet mode, so it gets the plain Go To caption and no sheet titles.
INSTANTIATE_TEST_SUITE_P(
    Builder,
    GoToModes,
    testing::Values(
        ModeCase{"Worksheet", "worksheet", "New table worksheet name?", {u"Sales Forecast"_s}, {}, true, "ok"},
        ModeCase{"PlannedTables",
                 "selectgroupidtable",
                 "Select Table for GroupID",
                 {u"Sales Forecast"_s},
                 {u"Sales Forecast (Actual)"_s},
                 false,
                 "ok"},
        ModeCase{
            "PlannedCharts", "selectgroupidchart", "Select Chart for GroupID", {u"Sales Monthly"_s}, {}, false, "ok"},
        ModeCase{"FormulaResetTargets", "formularesettarget", "Go To", {}, {u"PS_StartingMonth"_s}, false, "ok"},
        ModeCase{"NewTemplate",
                 "newtemplate",
                 "Define new table template",
                 {u"Loan schedule"_s, u"Quarterly budget"_s},
                 {},
                 true,
                 "ok_newtemplate"},
        ModeCase{"EditTemplates",
                 "edittemplates",
                 "Edit Table Templates",
                 {u"Loan schedule"_s, u"Quarterly budget"_s},
                 {},
                 false,
                 "cancel"},
        ModeCase{"RangeNames", "", "Go To", {u"PS_StartingMonth"_s}, {u"Sales Forecast"_s}, true, "ok"},
        ModeCase{"CaseSensitiveMode", "Worksheet", "Go To", {}, {u"Sales Forecast"_s}, true, "ok"}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// The list is sorted and leaves definitions out, so an entry's row says nothing about its place in
// the collection. Each entry carries that place as its number, and looking it up must lead back to
// the same title.
TEST(GoToRangeDialog, DefinitionsCarryTheirCollectionPositions)
{
    SeedEditor e;
    e.seed.master.setUseBuilder(true);
    auto& builder = *e.seed.master.builder();
    frmGoToRange dialog;
    dialog.BuilderObject = &builder;
    dialog.Init(e.seed.master.BookView(), u"selectgroupidtable"_s);
    const auto definitions = builder.tableDefinitions();
    ASSERT_GT(dialog.list()->count(), 1);
    for (int i = 0; i < dialog.list()->count(); ++i) {
        const auto* entry = dialog.list()->item(i);
        const auto definition = definitions->ItemByIndex(frmGoToRange::itemNumber(entry));
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->Title(), entry->text());
        // The group table mode offers only definitions of this kind, which is why the actual table
        // is missing from it.
        EXPECT_EQ(definition->PAVNumber, 1);
    }
    // OK with nothing chosen leaves the box empty and no entry selected.
    EXPECT_EQ(dialog.selectedNumber(), 0);
    EXPECT_TRUE(dialog.GoToReference().isEmpty());
}

TEST(GoToRangeDialog, Screenshots)
{
    SeedEditor e;
    e.seed.master.setUseBuilder(true);
    {
        WXN8_Workbook::frmDefineRange dialog;
        dialog.Init(e.seed.master.BookView(), u"chart_"_s, u"Sales Forecast!$A$3:$R$23"_s);
        dialog.show();
        // Lets the events queued by `show` run first, so the caret is checked where the user would
        // find it.
        QApplication::processEvents();
        EXPECT_FALSE(dialog.nameBox()->hasSelectedText());
        // The prefix chart_ has six characters, so typing goes on right after it instead of
        // replacing it.
        EXPECT_EQ(dialog.nameBox()->cursorPosition(), 6) << "the caret after the prefix";
        EXPECT_TRUE(dialog.grab().save(screenshot(u"define-range.png"_s)));
    }
    for (const QString& mode : {u"worksheet"_s, u"edittemplates"_s, u"chart_"_s}) {
        frmGoToRange dialog;
        dialog.BuilderObject = e.seed.master.builder();
        dialog.Init(e.seed.master.BookView(), mode);
        dialog.show();
        // The mode becomes part of the file name, as in goto-range-worksheet.png, so the pictures
        // do not overwrite each other.
        EXPECT_TRUE(
            dialog.grab().save(screenshot(u"goto-range-"_s + (mode.isEmpty() ? u"names"_s : mode) + u".png"_s)));
    }
}

} // namespace
