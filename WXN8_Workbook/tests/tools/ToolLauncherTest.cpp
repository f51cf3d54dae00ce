// The forecaster opened by the table editor on the seed workbook: a row's months go in and come back on OK, and
// months given as XML come back edited.
#include "../EditorTestSupport.h"

#include "WXN8_Workbook/tools/Forecaster.h"
#include "WXN8_Workbook/tools/ToolHooks.h"
#include "WXN8_Workbook/tools/ToolLauncher.h"
#include "WXN8_Workbook/tools/frmForecaster.h"

#include "platform/com/VariantArray.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_Workbook::Forecaster;
using WXN8_Workbook::frmForecaster;
using WXN8_Workbook::ToolHooks;

namespace {

const QString kSheet = u"Sales Forecast"_s;

/** The forecaster dialogs the editor shows, each handed to a script while it is open. */
struct DialogScript
{
    explicit DialogScript(std::function<void(frmForecaster&)> run)
    {
        ToolHooks::current().showModal = [this, run](QDialog& dialog) {
            auto* form = qobject_cast<frmForecaster*>(&dialog);
            ASSERT_NE(form, nullptr);
            ++shown;
            run(*form);
        };
    }
    ~DialogScript() { ToolHooks::reset(); }

    int shown = 0;
};

QList<double> monthsOf(const Forecaster& tool)
{
    QList<double> out;
    for (int i = 1; i <= tool.Columns(); ++i)
        out << tool.month(i);
    return out;
}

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
    QStringList tags;
    QString cancelTag;
};

TEST(ForecasterLaunch, TheRowsTwelveMonthsGoInAndTheEditedOnesComeBackOnOk)
{
    RowFixture f;
    auto& e = f.editor;
    ASSERT_TRUE(e.bound);
    e.select(5, 2);
    const double yearBefore = e.number(kSheet, 5, 15);
    QList<double> received;
    DialogScript script([&](frmForecaster& dialog) {
        Forecaster* tool = dialog.Forecaster1();
        received = monthsOf(*tool);
        EXPECT_TRUE(tool->UseAutoUpdate());
        EXPECT_EQ(tool->StartMonth(), 1) << "the plan's starting month";
        EXPECT_FALSE(tool->ShowPercent().toBool());
        EXPECT_FALSE(tool->ShowDecimal().toBool());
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
    DialogScript script([](frmForecaster&) {});
    f.editor.editor.DoAction(u"Edit_Forecaster"_s);
    EXPECT_EQ(script.shown, 0);
    ASSERT_EQ(f.editor.messages.shown.size(), 1);
    EXPECT_EQ(f.editor.messages.shown.first().id, u"forecaster_selectrow"_s);
    EXPECT_EQ(f.editor.messages.shown.first().title, u"Forecaster Information"_s);
    EXPECT_EQ(f.editor.messages.shown.first().icon, WXN8_Workbook::EditorMessage::Icon::Information);
}

struct DisplayCase
{
    const char* name;
    const char* format;
    bool percent;
    bool decimal;
    bool currency;
};

const DisplayCase kDisplays[] = {
    {"Percent", "0.0%", true, false, false},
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
    int columns = 0;
    DialogScript script([&](frmForecaster& dialog) {
        columns = dialog.Forecaster1()->Columns();
        dialog.cmdButton(1)->click();
    });
    f.editor.editor.DoAction(u"Edit_Forecaster"_s);
    EXPECT_EQ(columns, 3);
}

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
    bool currency = true;
    DialogScript script([&](frmForecaster& dialog) {
        currency = dialog.Forecaster1()->ShowCurrency().toBool();
        dialog.Forecaster1()->StoreNewValue(1, 10);
        dialog.cmdButton(0)->click();
    });
    const QVariant edited = e.editor.Execute(u"showforecaster"_s, QVariantList{QVariant::fromValue(root)});
    EXPECT_FALSE(currency);
    ASSERT_EQ(edited.typeId(), qMetaTypeId<platform::xml::XmlNode>());
    EXPECT_EQ(edited.value<platform::xml::XmlNode>(), root);
    EXPECT_EQ(root.selectSingleNode(u"r/c[1]"_s).text(), u"10"_s);
}

struct CurrencyCase
{
    const char* name;
    const char* symbol;
    const char* xml;
    bool has;
};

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

} // namespace
