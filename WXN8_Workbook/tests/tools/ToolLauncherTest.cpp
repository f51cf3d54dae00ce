// The forecaster opened by the table editor on the seed workbook: a row's months go in and come back on OK, and
// months given as XML come back edited.
#include "../EditorTestSupport.h"

#include "WXN8_Workbook/tools/CashPilot.h"
#include "WXN8_Workbook/tools/Forecaster.h"
#include "WXN8_Workbook/tools/ToolHooks.h"
#include "WXN8_Workbook/tools/ToolLauncher.h"
#include "WXN8_Workbook/tools/frmCashPilot.h"
#include "WXN8_Workbook/tools/frmForecaster.h"

#include "platform/com/VariantArray.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_Workbook::CashPilot;
using WXN8_Workbook::Forecaster;
using WXN8_Workbook::frmCashPilot;
using WXN8_Workbook::frmForecaster;
using WXN8_Workbook::ToolHooks;

namespace {

const QString kSheet = u"Sales Forecast"_s;

/** The forecaster dialogs the editor shows, each handed to a script while it is open. */
struct DialogScript
{
    // Installing the hook replaces the modal wait: the code under test calls the lambda and
    // carries on when the script returns, so DoAction and Execute finish within the test. The
    // lambda holds this object's address, so the script must stay in scope, unmoved, until the
    // last launch.
    explicit DialogScript(std::function<void(frmForecaster&)> run)
    {
        ToolHooks::current().showModal = [this, run](QDialog& dialog) {
            auto* form = qobject_cast<frmForecaster*>(&dialog);
            ASSERT_NE(form, nullptr);
            ++shown;
            run(*form);
        };
    }
    // The installed lambda captures this object, so the hooks are reset before it goes; otherwise
    // a later launch would call into a dead script.
    ~DialogScript() { ToolHooks::reset(); }

    // Counted only after the cast succeeds, so a dialog of another class fails the test and leaves
    // the count as it was.
    int shown = 0;
};

// Months are numbered from 1 in the tool but from 0 in the list returned, so month 3 is found at
// index 2.
QList<double> monthsOf(const Forecaster& tool)
{
    QList<double> out;
    for (int i = 1; i <= tool.Columns(); ++i)
        out << tool.month(i);
    return out;
}

// Shows the sales table first and connects the listener afterwards, so tags holds only what is
// clicked from then on. The slot writes its answer through the cancel reference, which works
// because the connection is direct and the sender reads the flag after the emit.
struct RowFixture
{
    RowFixture()
    {
        editor.editor.Display(editortest::kSales);
        QObject::connect(
            &editor.editor, &WXN8_Workbook::Spreadsheet::ButtonClicked, [this](const QString& tag, bool& cancel) {
                tags << tag;
                if (tag == cancelTag)
                    cancel = true;
            });
    }

    editortest::SeedEditor editor;
    // Holds the tags in the order they arrive, including the one that is then cancelled.
    QStringList tags;
    QString cancelTag;
};

TEST(ForecasterLaunch, TheRowsTwelveMonthsGoInAndTheEditedOnesComeBackOnOk)
{
    RowFixture f;
    auto& e = f.editor;
    ASSERT_TRUE(e.bound);
    // Column 2 lies left of the months, so the launch itself has to move the selection to columns
    // 3 to 14, which is checked below.
    e.select(5, 2);
    // Read before the launch so that the total can be checked by its change: March goes from 980
    // to 1500, and the year must rise by 520.
    const double yearBefore = e.number(kSheet, 5, 15);
    QList<double> received;
    DialogScript script([&](frmForecaster& dialog) {
        Forecaster* tool = dialog.Forecaster1();
        received = monthsOf(*tool);
        EXPECT_TRUE(tool->UseAutoUpdate());
        EXPECT_EQ(tool->StartMonth(), 1) << "the plan's starting month";
        EXPECT_FALSE(tool->ShowPercent().toBool());
        EXPECT_FALSE(tool->ShowDecimal().toBool());
        // Month 1 sits in sheet column 3, so month 3 lands in column 5, where 1500 is looked for
        // after OK.
        tool->StoreNewValue(3, 1500);
        dialog.cmdButton(0)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    e.editor.DoAction(u"Edit_Forecaster"_s);
    ASSERT_EQ(script.shown, 1);
    ASSERT_EQ(received.size(), 12) << "the selection became the row's month columns";
    EXPECT_EQ(received.first(), 900);
    EXPECT_EQ(received[2], 980);
    EXPECT_EQ(e.gridView().SelStartCol(), 3);
    EXPECT_EQ(e.gridView().SelEndCol(), 14);
    EXPECT_EQ(e.number(kSheet, 5, 5), 1500) << "March written back";
    EXPECT_EQ(e.number(kSheet, 5, 4), 940) << "the other months keep their numbers";
    EXPECT_EQ(e.number(kSheet, 5, 15), yearBefore + 1500 - 980) << "the book recalculated";
    EXPECT_EQ(f.tags, QStringList({u"Edit_Forecaster"_s, u"ok"_s}));
    EXPECT_TRUE(e.editor.IsDirty());
}

// One way of leaving the dialog without a write: the button to press, and the tag the host refuses
// while it closes.
struct CloseCase
{
    const char* name;
    int button;
    const char* cancelTag;
};

const CloseCase kCloses[] = {
    {"CancelButton", 1, ""},
    {"HostCancelsOk", 0, "ok"},
};

class ForecasterClose : public testing::TestWithParam<CloseCase>
{
};

// The new figure goes to month 1, which is column 3 of the row, although column 6 was selected.
// That cell must still hold 900 after Cancel, and also after an OK that the host turned down; in
// both cases the dialog has to close.
TEST_P(ForecasterClose, WritesNothingYetClosesTheDialog)
{
    RowFixture f;
    f.cancelTag = QString::fromUtf8(GetParam().cancelTag);
    f.editor.select(5, 6);
    DialogScript script([&](frmForecaster& dialog) {
        dialog.Forecaster1()->StoreNewValue(1, 5);
        dialog.cmdButton(GetParam().button)->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    f.editor.editor.DoAction(u"Edit_Forecaster"_s);
    EXPECT_EQ(script.shown, 1);
    EXPECT_EQ(f.editor.number(kSheet, 5, 3), 900);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForecasterClose, testing::ValuesIn(kCloses), testsupport::CaseName{});

TEST(ForecasterLaunch, ALockedRowIsRefusedWithAMessage)
{
    RowFixture f;
    f.editor.select(7, 4); // total units: a formula row
    // An empty script is enough, because the count staying at 0 is the proof that no dialog was
    // opened.
    DialogScript script([](frmForecaster&) {});
    f.editor.editor.DoAction(u"Edit_Forecaster"_s);
    EXPECT_EQ(script.shown, 0);
    // An assertion rather than an expectation: first() on an empty list is undefined, so the test
    // has to stop here when no message came.
    ASSERT_EQ(f.editor.messages.shown.size(), 1);
    EXPECT_EQ(f.editor.messages.shown.first().id, u"forecaster_selectrow"_s);
    EXPECT_EQ(f.editor.messages.shown.first().title, u"Forecaster Information"_s);
    EXPECT_EQ(f.editor.messages.shown.first().icon, WXN8_Workbook::EditorMessage::Icon::Information);
}

// A number format for the first month and the three display flags the tool must derive from it; at
// most one flag is set in a row of the table.
struct DisplayCase
{
    const char* name;
    const char* format;
    bool percent;
    bool decimal;
    bool currency;
};

// In a number format an unquoted % scales the figure by 100, while a quoted one is plain text. So
// "0.0%" must give the percent display, and the quoted sign after 0.00 must give the decimal one,
// although both show a percent sign.
const DisplayCase kDisplays[] = {
    {"Percent", "0.0%", true, false, false},
    {"AFigureInPerCentShowingItsSign", "0.00\"%\"", false, true, false},
    {"Decimals", "#,##0.00", false, true, false},
    {"Currency", "$#,##0", false, false, true},
    {"Plain", "#,##0", false, false, false},
};

class ForecasterDisplay : public testing::TestWithParam<DisplayCase>
{
};

TEST_P(ForecasterDisplay, TheFirstMonthsShownTextChoosesTheDisplay)
{
    RowFixture f;
    auto& view = f.editor.gridView();
    // The format is given to the selection, so the first month's cell is selected before the
    // format is set, and both are done before the launch reads the cell.
    view.SetSelection(5, 3, 5, 3);
    view.setCellNumberFormat(QString::fromUtf8(GetParam().format));
    f.editor.select(5, 3);
    DialogScript script([&](frmForecaster& dialog) {
        Forecaster* tool = dialog.Forecaster1();
        EXPECT_EQ(tool->ShowPercent().toBool(), GetParam().percent);
        EXPECT_EQ(tool->ShowDecimal().toBool(), GetParam().decimal);
        EXPECT_EQ(tool->ShowCurrency().toBool(), GetParam().currency);
        dialog.cmdButton(1)->click();
    });
    f.editor.editor.DoAction(u"Edit_Forecaster"_s);
    EXPECT_EQ(script.shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForecasterDisplay, testing::ValuesIn(kDisplays), testsupport::CaseName{});

TEST(ForecasterLaunch, AVarianceTableHandsOverTheCellsSelected)
{
    RowFixture f;
    // Variance cells are formulas, locked in the seed; three of them are opened for the test.
    auto& book = f.editor.seed.view();
    book.setCurrentSheet(f.editor.seed.sheet(u"Sales Variance"_s));
    book.SetSelection(5, 4, 5, 6);
    book.setSelectionLocked(false);
    f.editor.editor.Display(editortest::kSalesVariance);
    f.editor.gridView().SetSelection(5, 4, 5, 6);
    // Starts at 0, a count the selected cells cannot give, so a script that did not run fails the
    // check. Columns 4 to 6 make 6 - 4 + 1 = 3 months, not the whole row of twelve.
    int columns = 0;
    DialogScript script([&](frmForecaster& dialog) {
        columns = dialog.Forecaster1()->Columns();
        dialog.cmdButton(1)->click();
    });
    f.editor.editor.DoAction(u"Edit_Forecaster"_s);
    EXPECT_EQ(columns, 3);
}

// With data handed in there are no cells to follow: auto update is off, and the result is the
// returned text. Only the changed month is rewritten, so the untouched one keeps its "$100" with
// the symbol.
TEST(ForecasterLaunch, DataGivenAsTextComesBackEditedAfterOkAndAsGivenAfterCancel)
{
    editortest::SeedEditor e;
    const QString data = u"<r><c>$100</c><c>200</c></r>"_s;
    bool currency = false;
    DialogScript script([&](frmForecaster& dialog) {
        currency = dialog.Forecaster1()->ShowCurrency().toBool();
        EXPECT_FALSE(dialog.Forecaster1()->UseAutoUpdate());
        dialog.Forecaster1()->StoreNewValue(2, 250);
        dialog.cmdButton(0)->click();
    });
    const QVariant edited = e.editor.Execute(u"ShowForecaster"_s, QVariantList{data});
    EXPECT_TRUE(currency) << "a month holds the currency symbol";
    EXPECT_EQ(edited.toString(), u"<r><c>$100</c><c>250</c></r>"_s);

    // This script takes over the hook while the first one is still in scope, so from here on the
    // first one's count stands still. The command name is now in lower case and must reach the
    // same tool.
    DialogScript cancelled([](frmForecaster& dialog) {
        dialog.Forecaster1()->StoreNewValue(2, 999);
        dialog.cmdButton(1)->click();
    });
    EXPECT_EQ(e.editor.Execute(u"showforecaster"_s, QVariantList{data, true}).toString(), data);
}

TEST(ForecasterLaunch, DataGivenAsAnElementIsChangedInPlace)
{
    editortest::SeedEditor e;
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(u"<forecast><r><c>1</c><c>2</c><c>3</c></r></forecast>"_s));
    const auto root = document.documentElement();
    // Starts as the opposite of what is expected, so the check below also shows that the script
    // ran.
    bool currency = true;
    DialogScript script([&](frmForecaster& dialog) {
        currency = dialog.Forecaster1()->ShowCurrency().toBool();
        dialog.Forecaster1()->StoreNewValue(1, 10);
        dialog.cmdButton(0)->click();
    });
    const QVariant edited = e.editor.Execute(u"showforecaster"_s, QVariantList{QVariant::fromValue(root)});
    EXPECT_FALSE(currency);
    // The type is checked first because value() on a QVariant of another type gives a default
    // node, and the comparison would then fail for a less clear reason.
    ASSERT_EQ(edited.typeId(), qMetaTypeId<platform::xml::XmlNode>());
    EXPECT_EQ(edited.value<platform::xml::XmlNode>(), root);
    // XPath counts from 1, so c[1] is month 1, the one set to 10. Reading it through the caller's
    // own root shows that the edit went into that document and not into a copy.
    EXPECT_EQ(root.selectSingleNode(u"r/c[1]"_s).text(), u"10"_s);
}

struct CurrencyCase
{
    const char* name;
    const char* symbol;
    const char* xml;
    bool has;
};

// The last row holds the symbol in plain sight but does not parse as XML, and the answer must then
// be false rather than a match on the raw text. The second row finds "eur" in "2 EUR".
const CurrencyCase kCurrencies[] = {
    {"SymbolInAChild", "$", "<r><c>1</c><c>$2</c></r>", true},
    {"LetterCaseIgnored", "eur", "<r><c>2 EUR</c></r>", true},
    {"NoSymbol", "$", "<r><c>1</c></r>", false},
    {"EmptySymbolInAnyText", "", "<r><c>1</c></r>", true},
    {"NotXml", "$", "$ <r>", false},
};

class DataCurrency : public testing::TestWithParam<CurrencyCase>
{
};

TEST_P(DataCurrency, IsFoundInTheTextsOfTheRootsChildren)
{
    EXPECT_EQ(WXN8_Workbook::ToolLauncher::DataHasCurrency(QString::fromUtf8(GetParam().symbol),
                                                           QString::fromUtf8(GetParam().xml)),
              GetParam().has);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataCurrency, testing::ValuesIn(kCurrencies), testsupport::CaseName{});

/** The cash pilot dialogs the editor shows, each handed to a script while it is open. */
struct PilotScript
{
    explicit PilotScript(std::function<void(frmCashPilot&)> run)
    {
        ToolHooks::current().showModal = [this, run](QDialog& dialog) {
            auto* form = qobject_cast<frmCashPilot*>(&dialog);
            ASSERT_NE(form, nullptr);
            ++shown;
            run(*form);
        };
        // Questions are answered No without a window, so pressing OK in the pilot runs through to
        // its end in the test.
        ToolHooks::current().message = [](const WXN8_Workbook::ToolMessage&) { return WXN8_Workbook::ToolAnswer::No; };
    }
    ~PilotScript() { ToolHooks::reset(); }

    int shown = 0;
};

// A table number and whether the action is given a value, with the collection range that shows
// which year's names the pilot took.
struct PilotYearCase
{
    const char* name;
    qint32 pavNumber;
    bool withValue;
    const char* collectionRange;
};

// The second year needs both conditions: number 100 with a value opens range 2, while number 100
// without a value, or number 1 with one, opens range 1.
const PilotYearCase kPilotYears[] = {
    {"PlannedTable", 1, true, "CP_CollectionDays1"},
    {"SecondYearTableWithAValue", 100, true, "CP_CollectionDays2"},
    {"SecondYearTableWithoutAValue", 100, false, "CP_CollectionDays1"},
};

class CashPilotLaunch : public testing::TestWithParam<PilotYearCase>
{
};

TEST_P(CashPilotLaunch, OpensInNewModeForThePlanYearAndKeepsWhatOkKeeps)
{
    RowFixture f;
    f.editor.editor.currentTable()->PAVNumber = GetParam().pavNumber;
    // A table on the pilot's sheet would be set up again when next shown.
    const auto balance = f.editor.editor.definition(editortest::kBalance);
    // The upper-case name must match the sheet "Cash Pilot" regardless of case. The flag is set to
    // true first, so that finding it false afterwards shows the launch cleared it.
    balance->Worksheet = u"CASH PILOT"_s;
    balance->IsDisplayInitialized = true;
    QString range;
    PilotScript script([&](frmCashPilot& dialog) {
        CashPilot* pilot = dialog.CashPilot1();
        EXPECT_FALSE(pilot->IsOldMode());
        range = pilot->inputRangeName(0);
        pilot->input(0)->setText(u"45"_s);
        dialog.cmdButton(0)->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    // The variant without a value is an invalid QVariant, which is distinct from one holding
    // false.
    f.editor.editor.DoAction(u"Edit_CashPilot"_s, GetParam().withValue ? QVariant(true) : QVariant());
    ASSERT_EQ(script.shown, 1);
    EXPECT_EQ(range, QString::fromUtf8(GetParam().collectionRange));
    // The sheet follows from the range's last character: CP_CollectionDays2 is looked for on "Cash
    // Pilot Year 2", the other on "Cash Pilot".
    const QString sheet = range.endsWith(u'2') ? u"Cash Pilot Year 2"_s : u"Cash Pilot"_s;
    EXPECT_EQ(f.editor.number(sheet, 7, 14), 45) << "OK answered No keeps the inputs tried";
    EXPECT_FALSE(balance->IsDisplayInitialized);
    EXPECT_EQ(f.tags, QStringList{u"Edit_CashPilot"_s}) << "new mode passes no dialog button on";
}

INSTANTIATE_TEST_SUITE_P(Cases, CashPilotLaunch, testing::ValuesIn(kPilotYears), testsupport::CaseName{});

/** A seed workbook without the new-mode ranges, with old-mode input cells on the pilot's sheet. */
struct OldModeFixture : RowFixture
{
    // With this term name deleted and the three cp_ names defined, the launch opens the pilot in
    // old mode. The names point at P7, P8 and P9 in the order collection, payment, inventory, the
    // order of the boxes.
    OldModeFixture()
    {
        auto& book = editor.seed.view();
        book.DeleteDefinedName(u"CP_CollectionDays_Variable1"_s);
        book.setDefinedName(u"cp_CollectionDays"_s, u"'Cash Pilot'!$P$7"_s);
        book.setDefinedName(u"cp_PaymentDays"_s, u"'Cash Pilot'!$P$8"_s);
        book.setDefinedName(u"cp_InventoryTurns"_s, u"'Cash Pilot'!$P$9"_s);
    }
    // Column 16 is P, where the constructor placed the three input cells.
    double input(int row) { return editor.number(u"Cash Pilot"_s, row, 16); }
};

// CashPilot::CancelChanges returns at once in old mode, so the restore checked here is the work of
// the code around the control. Both changed inputs must return, 60 to 30 and 2 to 0.5, and the
// months must be recalculated from them.
TEST(CashPilotOldMode, CancelPutsTheInputCellsBack)
{
    OldModeFixture f;
    PilotScript script([&](frmCashPilot& dialog) {
        CashPilot* pilot = dialog.CashPilot1();
        EXPECT_TRUE(pilot->IsOldMode());
        EXPECT_EQ(pilot->input(0)->text(), u"30"_s);
        pilot->input(0)->setText(u"60"_s);
        pilot->input(2)->setText(u"2"_s);
        EXPECT_EQ(f.input(7), 60);
        EXPECT_EQ(f.editor.number(u"Cash Pilot"_s, 7, 5), 60) << "the months follow the cell";
        dialog.cmdButton(1)->click();
    });
    f.editor.editor.DoAction(u"Edit_CashPilot"_s);
    ASSERT_EQ(script.shown, 1);
    EXPECT_EQ(f.tags, QStringList({u"Edit_CashPilot"_s, u"cancel"_s}));
    EXPECT_EQ(f.input(7), 30);
    EXPECT_EQ(f.input(9), 0.5);
    EXPECT_EQ(f.editor.number(u"Cash Pilot"_s, 7, 5), 30);
}

TEST(CashPilotOldMode, TheHostCanKeepTheInputsAndHearsHelpTwice)
{
    OldModeFixture f;
    f.cancelTag = u"cancel"_s;
    PilotScript script([&](frmCashPilot& dialog) {
        dialog.CashPilot1()->input(1)->setText(u"5"_s);
        // Button 2 asks for help and leaves the dialog open, so the next click can still cancel
        // it. The single click reaches the host as two help tags, which the expected list fixes.
        dialog.cmdButton(2)->click();
        dialog.cmdButton(1)->click();
    });
    f.editor.editor.DoAction(u"Edit_CashPilot"_s);
    EXPECT_EQ(f.tags, QStringList({u"Edit_CashPilot"_s, u"help_cashpilot"_s, u"help_cashpilot"_s, u"cancel"_s}));
    EXPECT_EQ(f.input(8), 5) << "the host cancelled the restore";
}

} // namespace
