/*
 * Turns a page name into a new page object. A table of families pairs groups of names with a
 * creator, a small function object holding whatever that page class needs besides name and parent,
 * such as a rule, a mode or a setting name. createPage scans the table in order and runs the first
 * creator whose family lists the name, and falls back to a plain SetupPage. While the program
 * loads, the file also registers page names with the class registry, and those entries come back
 * through createPage, so both routes give the same class for a name.
 */
#include "Wxn8_SettingRZK/pages/PageFactory.h"
#include "Wxn8_SettingRZK/pages/ColumnPage.h"
#include "Wxn8_SettingRZK/pages/InfoPages.h"
#include "Wxn8_SettingRZK/pages/ListPages.h"
#include "Wxn8_SettingRZK/pages/LocationPage.h"
#include "Wxn8_SettingRZK/pages/OptionPage.h"
#include "Wxn8_SettingRZK/pages/SetupPage.h"
#include "Wxn8_SettingRZK/pages/StartDatePage.h"
#include "Wxn8_SettingRZK/pages/TextPage.h"
#include "Wxn8_SettingRZK/wizard/StepSequence.h"

#include "platform/com/ClassRegistry.h"

#include <functional>

namespace Wxn8_SettingRZK {

namespace {

using Creator = std::function<SetupPage*(const QString& name, QWidget* parent)>;

// The creator for a page class that needs nothing beyond name and parent. Page must derive from
// SetupPage and have a constructor taking exactly those two, otherwise the table entry does not
// compile.
template <class Page> Creator make()
{
    return [](const QString& name, QWidget* parent) -> SetupPage* { return new Page(name, parent); };
}

// One table row. A creator serves all the names in its row, so pages listed together share class,
// rule and setting and differ by the name they are given, under which they look up their
// resources.
struct Family
{
    QStringList names;
    Creator create;
};

// The creator for an option page. The setting name becomes a QString here and is captured by
// value, so the creator owns its copy and can run long after this call has returned. Two rows may
// name the same setting under different rules, as stepSetInventory1 and stepSetInventory2 do.
Creator option(OptionPage::Rule rule, const char* setting)
{
    const QString name = QString::fromLatin1(setting);
    return [rule, name](const QString& page, QWidget* parent) -> SetupPage* {
        return new OptionPage(page, rule, name, parent);
    };
}

// TextPage takes its mode before the parent, so make() does not fit it; the mode is bound here
// instead.
Creator text(TextPage::Mode mode)
{
    return [mode](const QString& page, QWidget* parent) -> SetupPage* { return new TextPage(page, mode, parent); };
}

Creator column(ColumnPage::Mode mode)
{
    return [mode](const QString& page, QWidget* parent) -> SetupPage* { return new ColumnPage(page, mode, parent); };
}

// Latin-1 is enough because the step names are plain ASCII.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* name : list)
        result.append(QString::fromLatin1(name));
    return result;
}

// The table is built on the first call, not while the program loads, so a page can be created from
// other start-up code without depending on the order in which source files are initialised. To add
// a page, list its name in one row; a name listed twice would take the earlier row.
const QList<Family>& families()
{
    using Rule = OptionPage::Rule;
    static const QList<Family> list = {
        {names({"stepIntro"}), make<IntroPage>()},
        {names({"stepConcludeIntro", "stepSettingIntro"}), make<HeaderPage>()},
        {names({"stepSummaryIntro"}), make<SummaryPage>()},
        {names({"stepSetStartdate1"}), make<StartDatePage>()},
        {names({"stepSetTitle1"}), text(TextPage::Mode::LoadOnce)},
        {names({"stepSetSalesB1",
                "stepSetSalesB2",
                "stepSetSalesB3",
                "stepSetExpenseB1",
                "stepSetExpenseB2",
                "stepSetExpenseB3"}),
         text(TextPage::Mode::Reload)},
        {names({"stepSetLocation1"}), make<LocationPage>()},
        {names({"stepSetLocation2"}), option(Rule::Cover, "")},
        {names({"stepSetServices1"}), option(Rule::Services, "ProductsServices")},
        {names({"stepSetNonprofit1"}), option(Rule::YesUnlessAnswered, "NonProfit")},
        {names({"stepSetSimplePlan1"}), option(Rule::YesUnlessAnswered, "SimplePlan")},
        {names({"stepSetFinancials1"}), option(Rule::YesUnlessAnswered, "SimpleFinancials")},
        {names({"stepSetQuickbooks1"}), option(Rule::YesUnlessAnswered, "QuickBooks")},
        {names({"stepSetAnnualDetail1"}), option(Rule::YesUnlessAnswered, "AnnualDetail")},
        {names({"stepSetStartup1"}), option(Rule::StartupYes, "Startup")},
        {names({"stepSetLongterm1"}), option(Rule::InvertedTerm, "StandardTerm")},
        {names({"stepSetSbUnits1"}), option(Rule::SalesByUnits1, "SalesByUnits")},
        {names({"stepSetSbUnits2"}), option(Rule::SalesByUnits2, "SalesByUnits")},
        {names({"stepSetSbUnits3"}), option(Rule::SalesByUnits3, "SalesByUnits")},
        {names({"stepManufacturer1"}), option(Rule::Stored, "Manufacture")},
        {names({"stepRetail1"}), option(Rule::Stored, "Retail")},
        {names({"stepSetB2B"}), option(Rule::YesUnlessAnswered, "ConsumerOrCompany")},
        {names({"stepSetChannels"}), option(Rule::YesUnlessAnswered, "Channels")},
        {names({"stepFinancialSection"}), option(Rule::FinancialSection, "")},
        {names({"stepSetInventory1"}), option(Rule::FirstPage, "Inventory")},
        {names({"stepSetInventory2"}), option(Rule::FollowUp, "Inventory")},
        {names({"stepSetReceivables1"}), option(Rule::FirstPageAll, "Receivables")},
        {names({"stepSetReceivables2"}), option(Rule::FollowUp, "Receivables")},
        {names({"stepSetFunctional1"}), option(Rule::FirstPage, "ExpenseCategories")},
        {names({"stepSetFunctional2"}), option(Rule::FollowUp, "ExpenseCategories")},
        {names({"stepSetbyPeople1"}), option(Rule::PeopleFirst, "PersonnelbyPeople")},
        {names({"stepSetbyPeople2"}), option(Rule::PeopleSecond, "PersonnelbyPeople")},
        {names({"stepSetbyPeople3"}), option(Rule::FollowUp, "PersonnelbyPeople")},
        {names({"stepSetOtherIncome1"}), option(Rule::FirstPage, "NetOtherIncome")},
        {names({"stepSetOtherIncome2"}), option(Rule::FollowUp, "NetOtherIncome")},
        {names({"stepSetAccrual1"}), option(Rule::FirstPage, "Accrual")},
        {names({"stepSetAccrual2", "stepSetAccrual3"}), option(Rule::GuardedFirst, "Accrual")},
        {names({"stepSetAccrual4"}), option(Rule::GuardedYes, "Accrual")},
        {names({"stepReviewSetting"}), option(Rule::Review, "")},
        {names({"stepSetFuncLabel1", "stepSetFuncLabel2", "stepSetFuncLabel3", "stepSetFuncLabel4"}),
         text(TextPage::Mode::Reload)},
        {names({"stepSetPaymentDelay", "stepSetInvenOnhand", "stepSetReceivCollect"}), column(ColumnPage::Mode::Once)},
        {names({"stepSetReceivPercent", "stepSetVATRate"}), column(ColumnPage::Mode::OnceWithSuffix)},
        {names({"stepSetInvenPurchase"}), column(ColumnPage::Mode::EveryTime)},
        {names({"stepSetVAT"}), make<VatPage>()},
        {names({"stepSetOutlineType1"}), make<OutlineTypePage>()},
        {names({"stepSetAddSettings1"}), make<AddSectionsPage>()},
        {names({"stepSetSalesBreakdown", "stepSetExpenseBreakdown"}), make<BreakdownPage>()},
    };
    return list;
}

// Each page is creatable by class name, as "Wxn8_SettingRZK." and its name.
const bool registered = [] {
    // Runs once during static initialisation. It stores creators and builds no page, since widgets
    // cannot exist before the application object does. Each closure keeps its own copy of the
    // name. The page is made without a parent, so the shared pointer is its owner.
    // stepReviewSetting is appended to what bodyPages() returns.
    QStringList classes = bodyPages();
    classes.append(QStringLiteral("stepReviewSetting"));
    for (const QString& name : classes)
        com::ClassRegistry::registerClass(QStringLiteral("Wxn8_SettingRZK.") + name,
                                          [name] { return std::shared_ptr<QObject>(createPage(name)); });
    return true;
}();

} // namespace

SetupPage* createPage(const QString& name, QWidget* parent)
{
    // The constant exists for the side effect of its initialiser; naming it here keeps the
    // compiler from reporting it as unused.
    Q_UNUSED(registered);
    for (const Family& family : families()) {
        // Case is ignored, so "STEPINTRO" finds the row of "stepIntro". The page still gets the
        // name as the caller spelled it, and that spelling becomes its object name and its
        // resource id.
        if (family.names.contains(name, Qt::CaseInsensitive))
            return family.create(name, parent);
    }
    // A name without a row is not an error: the caller gets a page that asks nothing, never null.
    return new SetupPage(name, parent);
}

} // namespace Wxn8_SettingRZK
