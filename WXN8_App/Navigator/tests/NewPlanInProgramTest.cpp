// A new plan in the running program, made where the user lives: its currency and the address Plan Setup asks for
// follow the user's locale, set by the test.
#include "PlanSetupInProgram.h"
#include "ProgramInProcess.h"

#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "Wxn8_SettingRZK/pages/ColumnPage.h"
#include "Wxn8_SettingRZK/pages/InfoPages.h"
#include "Wxn8_SettingRZK/pages/LocationPage.h"
#include "Wxn8_SettingRZK/pages/OptionPage.h"
#include "Wxn8_TableWizard2/commonEditColumn.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QLocale>
#include <QtCore/QScopeGuard>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Walks the program through creating a plan once for each row of a country table. A run sets the
// process-wide locale, builds a machine with a sample edition and calls NewPlan, while a callback
// given each setup page by its id reads what the page shows or enters an answer. The callback only
// stores what it saw; the checks follow once NewPlan has returned, first on the pages, then on the
// plan's settings and workbook. The web engine is prepared while this constant is initialised, the
// comma operator turning that call into true.
const bool kNewPlanEnginePrepared = (platform::html::prepareWebEngine(), true);

struct CountryCase
{
    // Goes into the screenshot names, so two rows with the same name would write to the same
    // pictures.
    const char* name;
    const char* locale;
    // Both typed into the inventory box and expected back from the pages, the plan and the sheets.
    QString symbol;
    QString cityLabel;
};

// The last row uses the "C" locale, which stands for no country, and expects the same symbol and
// label as en_US.
const CountryCase kCountryCases[] = {
    {"TheUnitedKingdom", "en_GB", u"£"_s, u"Town and postcode:"_s},
    {"TheUnitedStates", "en_US", u"$"_s, u"City, state and ZIP:"_s},
    {"Ireland", "en_IE", u"€"_s, u"Town or city, region and postcode:"_s},
    {"NoCountryTakesTheEditions", "C", u"$"_s, u"City, state and ZIP:"_s},
};

class NewPlanInTheUsersCountry : public testing::TestWithParam<CountryCase>
{
};

// A new plan under the user's locale: the Plan Setup it opens with asks for the address as the country writes it, shows
// the opening inventory in the country's currency and lists what was typed in it; the plan and its tables keep that
// currency.
TEST_P(NewPlanInTheUsersCountry, TakesItsCurrencyAndAddressFromTheLocale)
{
    ASSERT_TRUE(kNewPlanEnginePrepared);
    const CountryCase& c = GetParam();
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    // Declared before the machine and the program, so the locale is put back only after both are
    // destroyed, also when an assertion ends the test early.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    QStringList told;
    programtest::answerSetupBoxes(told);
    // Declared after told, so the question is cleared while that list still exists.
    const auto noBoxes = qScopeGuard([] { Wxn8_SettingRZK::SetupHooks::setQuestion({}); });
    programtest::ProgramInProcess program(machine);

    QString cityLabel;
    QString inventoryShown;
    QStringList answers;
    programtest::answerPlanSetup(program, [&](const QString& id, QWidget* page) {
        if (id == u"stepSetLocation1") {
            cityLabel = qobject_cast<Wxn8_SettingRZK::LocationPage*>(page)->label(3)->text();
            testsupport::saveScreenshot(*page->window(), u"new-plan/address-"_s + QLatin1String(c.name));
        } else if (id == u"stepSetInventory1") {
            qobject_cast<Wxn8_SettingRZK::OptionPage*>(page)->body()->setPOptionIndex(1);
        } else if (id == u"stepSetInvenPurchase") {
            QLineEdit* box = qobject_cast<Wxn8_SettingRZK::ColumnPage*>(page)->body()->dataBox(1);
            // Read before anything is typed, to catch the amount the page opens with, such as
            // "£0".
            inventoryShown = box->text();
            box->setFocus();
            // With the old text selected, the typing replaces it; otherwise the new amount would
            // be mixed with the "£0" already there.
            box->selectAll();
            // The symbol travels as the event's text, so £ and € need no key code of their own.
            QKeyEvent symbol(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.symbol);
            QApplication::sendEvent(box, &symbol);
            QTest::keyClicks(box, u"6,000"_s);
            testsupport::saveScreenshot(*page->window(), u"new-plan/inventory-"_s + QLatin1String(c.name));
        } else if (id == u"stepSummaryIntro") {
            answers = qobject_cast<Wxn8_SettingRZK::SummaryPage*>(page)->lines();
        }
    }, [&] { EXPECT_TRUE(program.app->NewPlan(u"SBP"_s, false)); });

    // A page that never came up leaves its string or list empty, which fails these checks.
    EXPECT_EQ(cityLabel, c.cityLabel);
    EXPECT_EQ(inventoryShown, c.symbol + u"0"_s);
    EXPECT_TRUE(answers.contains(u"Opening inventory: "_s + c.symbol + u"6,000"_s))
        << answers.join(u" | ").toStdString();
    const auto symbol = program.app->Document()->Plandata()->Data()->OtherSettings()->Item(WXN8_PlanData::prefTables,
                                                                                           u"currencysymbol"_s);
    // A plan with no stored symbol counts as "$", so the dollar rows pass without the setting
    // while £ and € must be stored.
    EXPECT_EQ(symbol ? symbol->Value().toString() : u"$"_s, c.symbol) << "the plan's own currency";
    platform::sheet::Book& book = program.app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    const int sales = book.sheetIndex(u"Sales Forecast"_s);
    EXPECT_EQ(book.value(sales, 9, 2).toText(), c.symbol) << "the unit of the prices";
    const int startup = book.sheetIndex(u"Start-up"_s);
    // Compares the cell as displayed, for instance "€6,000", with any padding from the number
    // format trimmed off.
    EXPECT_EQ(book.formattedText(startup, 13, 2).trimmed(), c.symbol + u"6,000"_s) << "the opening inventory";
}

INSTANTIATE_TEST_SUITE_P(NewPlanInTheProgram,
                         NewPlanInTheUsersCountry,
                         testing::ValuesIn(kCountryCases),
                         testsupport::CaseName{});

} // namespace
