/*
 * Leads the user through an accounting import page by page and, on the last page, writes the
 * books' figures into the plan's tables. Each call of Steps makes one pass: it obtains the
 * exchange, replays the page sequence from the start, shows the page whose place matches the
 * wizard's current number, and releases the exchange again. The user's answers travel between
 * passes in the store, where later pages and the import look them up by key and choice id. Places
 * are counted as the pass goes along, so the same answers and data source must lead through the
 * same conditions each time.
 */
#include "Wxn8_ImportWizard/accounting/DataExchange.h"

#include "Wxn8_ImportWizard/ImportOptions.h"
#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/accounting/AccountingSteps.h"
#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"
#include "Wxn8_ImportWizard/steps/GradeBox.h"
#include "Wxn8_ImportWizard/steps/MenuSteps.h"

#include "WXN8_AcctgTables/PlanTables.h"
#include "WXN8_AcctgTables/TableEdits.h"
#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"
#include "WXN8_ODBCAcctg/SubtotalsLists.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "Wxn8_Port/PortLibrary.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <functional>

using namespace Qt::StringLiterals;
using WXN8_ODBCAcctg::ODBCAcctgDataExchange;

namespace Wxn8_ImportWizard {

namespace {

// The data source refused a connection without a log-in.
constexpr qint32 kLoginRefused = qint32(0x80040E4Du);
// The import kind that has no employees: personnel is neither offered nor switched on for it, and
// its data source list preselects an entry named SageLine50.
constexpr qint16 kSage = 2;
const QString kPastPerformance = u"20000000000000000000000000000800"_s;
// The two tables whose units readyTables takes out when imported sales replace units and prices. A
// plan may lack either of them, and readyTables then passes over it.
const QString kSalesForecast = u"20000000000000000000000000000400"_s;
const QString kSalesForecast2 = u"21000000000000000000000000000400"_s;
// What the plan keeps of the year a past-figures import made the plan start with.
const QString kPastFiguresYear = u"PastFiguresYear"_s;

} // namespace

DataExchange::DataExchange(QObject* parent) : QObject(parent) {}

// Lets go of the exchange before asking for its destruction, in the same order as the end of
// Steps.
DataExchange::~DataExchange()
{
    m_exchange.reset();
    emit DestroyODBC();
}

// Numbers past 12 are handed on as they are: showFiscalYearNote asks for month + 11, which is 18
// for the end of a year from July, so GetMonth has to accept them.
QString DataExchange::monthName(int month)
{
    qint16 m = qint16(month);
    return ImportWizard::GetMonth(m);
}

// Reads from the driver's options which import this is: the text group comes from the name of the
// option's first child, the kind from its dataexchange/inittype. Raises when the driver, the store
// or the option is missing. m_initialised is set last, so a call that raised can be repeated,
// while a call after a successful one changes nothing.
void DataExchange::Init()
{
    if (m_initialised)
        return;
    if (!m_driver || !m_store)
        com::raise(com::ComError::ObjectVariableNotSet);
    const platform::xml::XmlNode option =
        ImportOptions::option(m_driver->ImportOptions(), m_store->item(ImportType).toInt());
    if (option.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    m_group = u"steps-"_s + option.firstChild().nodeName();
    const platform::xml::XmlNode kind = option.selectSingleNode(u"dataexchange/inittype"_s);
    bool number = false;
    // `number` stays false for a missing node as well as for text that is no integer, so both
    // raise TypeMismatch instead of passing as kind 0.
    const int value = kind.isNull() ? 0 : kind.text().trimmed().toInt(&number);
    if (!number)
        com::raise(com::ComError::TypeMismatch);
    m_kind = qint16(value);
    m_initialised = true;
}

QString DataExchange::text(const QString& page, const QString& id) const
{
    return WizardTexts::text(m_group, page, id);
}

QString DataExchange::pageTitle() const
{
    return WizardTexts::text(m_group, u"title"_s, QString::number(m_kind));
}

// Counts one place in the sequence and answers whether the page that asks is the one to show.
// Places start at 2, and a page that is not due still uses up its place. With m_currentId 5, a
// fresh count answers false at 2, 3 and 4, then true at 5 with m_previous 4. A page must call it
// exactly once, before it builds anything.
bool DataExchange::turn()
{
    ++m_counter;
    if (m_counter == 1)
        m_counter = 2;
    if (m_shown)
        return false;
    m_previous = qint16(m_currentId - 1);
    if (m_currentId <= 2) {
        // On the first page m_previous equals the counter, and that is what makes enter switch
        // Back off there.
        m_previous = 2;
        m_currentId = 2;
    }
    return m_counter == m_currentId;
}

// Brings up the page for the place that turn has just matched and leaves it hidden, so that the
// caller can fill it before showControl. A step that exists under this key is used again rather
// than added, so callers must set its texts and lists anew. Raises when the wizard has no current
// page.
QWidget* DataExchange::enter(const QString& control)
{
    const QString id = ImportWizard::StepKey(m_counter);
    if (!m_wizard->StepExists(id))
        m_wizard->AddControl(u"Wxn8_ImportWizard."_s + control, pageTitle(), id, false);
    QWidget* page = m_wizard->currentPage();
    if (!page)
        com::raise(com::ComError::ObjectRequired);
    page->setVisible(false);
    // Set once the page is in place: adding a page enables Back of its own accord.
    m_wizard->setBackEnabled(m_previous < m_counter);
    const auto step = m_wizard->CurrentStep();
    m_currentId = step ? ImportWizard::StepNumber(step->ID()) : m_counter;
    m_shown = true;
    return page;
}

void DataExchange::showControl() const
{
    if (QWidget* page = m_wizard->currentPage())
        page->setVisible(true);
}

bool DataExchange::setting(const QString& name) const
{
    return AccountingSteps::planSetting(m_plan, name);
}

qint16 DataExchange::startingYear() const
{
    return AccountingSteps::startingYear(m_plan);
}

// Picks the year a past-figures import reads, which runImport then also makes the plan's starting
// year. The year kept by an earlier import counts only while it equals the plan's StartingYear;
// once that setting has changed, the year is worked out afresh.
qint16 DataExchange::pastYear() const
{
    // A second past-figures import reads the year the first one gave the plan, instead of walking the plan back
    // again and leaving the first one's figures a year out of place.
    const QString given = AccountingSteps::keptValue(m_plan, kPastFiguresYear);
    // With books from July, a first import moves a plan of January 2027 to July 2025. A second one
    // finds 2025 kept and stays there, where the calculation below would give 2024.
    if (!given.isEmpty() && given.toInt() == startingYear())
        return startingYear();
    // The last financial year of the books that ends before the plan's first month: for a year from July, a plan of
    // January 2027 reads July 2025 to June 2026.
    const WXN8_AcctgTables::PlanStart plan = AccountingSteps::planStart(m_plan);
    const int first = m_exchange->AcctgAppStartingMonth();
    // Works in months: the year read must begin at least 12 months before the plan does, and
    // taking off first - 1 lets the division round down to the year in which it begins. January
    // 2027 with books from July gives 24324 - 12 - 6 = 24306, and 24306 / 12 is 2025. A starting
    // month outside 1 to 12 counts as January.
    const int months = plan.year * 12 + plan.month - 1 - 12 - (first >= 1 && first <= 12 ? first - 1 : 0);
    return qint16(months / 12);
}

bool DataExchange::chosen(UserSetEnum key, const QString& choice) const
{
    return AccountingSteps::chosen(*m_store, key, choice);
}

bool DataExchange::offersPersonnel() const
{
    // A ledger keeps no employees, and payroll books without wages have none to give.
    return m_kind != kSage && m_exchange->KeepsWages();
}

// Sales go ahead when the store holds no answer to the units question, as in a plan that does not
// forecast by units. Once there is an answer, it has to be salego.
bool DataExchange::salesGo() const
{
    return !m_store->Exists(DESalesPrompt) || chosen(DESalesPrompt, u"salego"_s);
}

// The order matters: the data source page stores only the chosen position, and dataSourceName
// looks it up in a list fetched anew.
QStringList DataExchange::dataSources() const
{
    QStringList names;
    const platform::xml::XmlNode list = m_exchange->GetDSNsAndDrivers();
    const platform::xml::XmlNodeList children = list.childNodes();
    for (int i = 0; i < children.length(); ++i)
        names << children.item(i).text();
    return names;
}

QString DataExchange::dataSourceName() const
{
    const QStringList names = dataSources();
    const qint32 position = m_store->item(DEDNS).toInt();
    // The machine's data sources changed between two presses of Next.
    if (position < 0 || position >= names.size())
        com::raise(com::ComError::SubscriptOutOfRange, QString(), text(u"odbc"_s, u"sources-changed"_s));
    return names.at(position);
}

QString DataExchange::locale() const
{
    return m_driver ? m_driver->LocaleID() : WizardTexts::locale();
}

// Shows a page of plain text, or answers false when it is not due. A null caption takes the page's
// own instruction text, while an empty caption that is not null is shown as it is. With `atEnd`
// the wizard treats the page as its last.
bool DataExchange::showInstruction(const QString& page, const QString& caption, bool atEnd)
{
    if (!turn())
        return false;
    auto* step = qobject_cast<InstructionStep*>(enter(u"Instruction"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    step->Instruction()->setText(caption.isNull() ? text(page, u"instruction"_s) : caption);
    if (atEnd)
        m_wizard->setAtEnd(true);
    showControl();
    return true;
}

bool DataExchange::showIntroduction()
{
    return showInstruction(u"introduction"_s, text(u"introduction"_s, QString::number(m_kind)));
}

bool DataExchange::showDataSources()
{
    if (!turn())
        return false;
    const QString page = u"odbc"_s;
    auto* step = qobject_cast<MenuDropdown*>(enter(u"MenuDropdown"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    // Drops the earlier choice, so that DEDNS exists on a later pass only if the page stored one;
    // pass tests for that before it opens a source.
    if (m_store->Exists(DEDNS))
        m_store->Remove(DEDNS);
    step->setUserSet(m_store);
    step->setUserSetID(DEDNS);
    step->Dropdown()->clear();
    step->Dropdown()->setProperty("WhatsThisHelpID", m_helpBase + 401);
    step->Instruction()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    for (const QString& name : dataSources()) {
        step->Dropdown()->addItem(name);
        // Each match moves the selection to the entry just added, so the last name that begins
        // with these ten characters wins.
        if (m_kind == kSage && name.left(10) == u"SageLine50"_s)
            step->Dropdown()->setCurrentIndex(step->Dropdown()->count() - 1);
    }
    showControl();
    return true;
}

bool DataExchange::showLogin()
{
    if (!turn())
        return false;
    const QString page = u"login"_s;
    auto* step = qobject_cast<Login*>(enter(u"Login"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    step->setUserSet(m_store);
    if (m_store->Exists(DEUsername))
        step->Username()->setText(m_store->item(DEUsername).toString());
    if (m_store->Exists(DEPassword))
        step->Password()->setText(m_store->item(DEPassword).toString());
    step->Username()->setProperty("WhatsThisHelpID", m_helpBase + 401);
    step->Password()->setProperty("WhatsThisHelpID", m_helpBase + 401);
    step->Instruction()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    showControl();
    return true;
}

// The caption is built before showInstruction checks the turn, so the exchange must be connected
// on every call, even when another page is due.
bool DataExchange::showFiscalYearNote()
{
    const qint16 month = m_exchange->AcctgAppStartingMonth();
    const QString caption = text(u"fiscalyear"_s, u"instruction"_s)
                                .replace(u"#DEStartMonth#"_s, monthName(month))
                                .replace(u"#DEEndMonth#"_s, monthName(month + 11));
    return showInstruction(u"fiscalyear"_s, caption);
}

bool DataExchange::showHistorical()
{
    if (!turn())
        return false;
    const QString page = u"historical"_s;
    auto* step = qobject_cast<MultiRadio*>(enter(u"MultiRadio"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    step->setUserSet(m_store);
    step->setUserSetID(DEHistorical);
    step->Title()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    // The choice ids here are the ones pass and runImport look up in the store, so an id changed
    // here must change there too.
    step->AddChoice(u"optionforecast"_s, text(page, u"optionforecast"_s), m_helpBase + 611);
    step->AddChoice(u"optionpast"_s, text(page, u"optionpast"_s), m_helpBase + 612);
    step->Init();
    showControl();
    return true;
}

bool DataExchange::showForecastType()
{
    if (!turn())
        return false;
    const QString page = u"forecast-type"_s;
    auto* step = qobject_cast<MultiCheckBox*>(enter(u"MultiCheckBox"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    step->setUserSet(m_store);
    step->setUserSetID(DEForecastType);
    step->Title()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    // Both branches store the same id under different wording, so the code that reads the answer
    // needs no case of its own for a nonprofit plan.
    if (setting(u"NonProfit"_s))
        step->AddChoice(u"sales_forecast"_s, text(page, u"funding_forecast"_s), m_helpBase + 502);
    else
        step->AddChoice(u"sales_forecast"_s, text(page, u"sales_forecast"_s), m_helpBase + 501);
    step->AddChoice(u"expense_forecast"_s, text(page, u"expense_forecast"_s), m_helpBase + 503);
    if (offersPersonnel())
        step->AddChoice(u"personnel_expense_forecast"_s, text(page, u"personnel_expense_forecast"_s), m_helpBase + 504);
    step->Init();
    showControl();
    return true;
}

bool DataExchange::showSalesPrompt()
{
    if (!turn())
        return false;
    const QString page = u"salesprompt"_s;
    auto* step = qobject_cast<MultiRadio*>(enter(u"MultiRadio"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    const QString kind = setting(u"NonProfit"_s) ? u"nonprofit"_s : u"profit"_s;
    step->setUserSet(m_store);
    step->setUserSetID(DESalesPrompt);
    step->Title()->setText(text(page, u"sub-title-"_s + kind));
    step->Footer()->setText(text(page, u"footer"_s));
    step->AddChoice(u"saleend"_s, text(page, u"saleend-"_s + kind), m_helpBase + 611);
    step->AddChoice(u"salego"_s, text(page, u"salego-"_s + kind), m_helpBase + 612);
    step->Init();
    showControl();
    return true;
}

// Offers the books' years and has the chosen index stored under `key`. runImport turns that index
// back into a year with a fresh YearsHeld, so the list shown here must keep the order of `years`.
bool DataExchange::showFiscalList(const QString& page, UserSetEnum key)
{
    if (!turn())
        return false;
    auto* step = qobject_cast<MenuDropdown*>(enter(u"MenuDropdown"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    // The years the books keep, whatever year the plan starts in.
    const auto years = m_exchange->YearsHeld();
    AccountingSteps::fillFiscalYears(*step,
                                     m_store,
                                     key,
                                     AccountingSteps::fiscalYears(m_exchange->AcctgAppStartingMonth(), years),
                                     AccountingSteps::latestWithFigures(years),
                                     m_helpBase + 401,
                                     text(page, u"sub-title"_s),
                                     text(page, u"footer"_s));
    showControl();
    return true;
}

bool DataExchange::showForecast2nd()
{
    if (!turn())
        return false;
    const QString page = u"forecast-2nd"_s;
    auto* step = qobject_cast<MultiRadio*>(enter(u"MultiRadio"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    step->setUserSet(m_store);
    step->setUserSetID(DEForecast2nd);
    step->Title()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    step->AddChoice(u"optionyes"_s, text(page, u"optionyes"_s), m_helpBase + 601);
    step->AddChoice(u"optionno"_s, text(page, u"optionno"_s), m_helpBase + 602);
    step->Init();
    showControl();
    return true;
}

// Asks for the growth rates and hides the fields of figures the user has not chosen to import.
// Personnel stays hidden for kSage whatever the store holds.
bool DataExchange::showGrowth()
{
    if (!turn())
        return false;
    const QString page = u"forecast-growth"_s;
    auto* step = qobject_cast<GradeBox*>(enter(u"GradeBox"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    step->Instruction()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    step->GrowthSales()->setText(text(page, u"growth-sales"_s));
    step->GrowthCogs()->setText(text(page, u"growth-cogs"_s));
    step->GrowthExpenses()->setText(text(page, u"growth-expenses"_s));
    if (m_store->Exists(DEForecastType)) {
        const bool sales = chosen(DEForecastType, u"sales_forecast"_s);
        step->GrowthSales()->setVisible(sales);
        step->GrowthCogs()->setVisible(sales);
        step->GrowthExpenses()->setVisible(chosen(DEForecastType, u"expense_forecast"_s));
        if (m_kind != kSage)
            step->GrowthPersonnel()->setVisible(chosen(DEForecastType, u"personnel_expense_forecast"_s));
    }
    if (m_kind == kSage)
        step->GrowthPersonnel()->setVisible(false);
    else
        step->GrowthPersonnel()->setText(text(page, u"growth-personnel"_s));
    step->setUserSet(m_store);
    step->Init();
    showControl();
    return true;
}

bool DataExchange::showPastType()
{
    if (!turn())
        return false;
    const QString page = u"past-type"_s;
    auto* step = qobject_cast<MultiCheckBox*>(enter(u"MultiCheckBox"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    step->setUserSet(m_store);
    step->setUserSetID(DEPastType);
    step->Title()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    if (setting(u"NonProfit"_s))
        step->AddChoice(u"sales_cos"_s, text(page, u"funding_cos"_s), m_helpBase + 512);
    else
        step->AddChoice(u"sales_cos"_s, text(page, u"sales_cos"_s), m_helpBase + 511);
    step->AddChoice(u"expense"_s, text(page, u"expense"_s), m_helpBase + 513);
    if (offersPersonnel())
        step->AddChoice(u"personnel"_s, text(page, u"personnel"_s), m_helpBase + 514);
    // The past results' totals and balances need books that give them and the past performance table the plan
    // shows.
    if (ODBCAcctgDataExchange::readsPastPerformance(m_kind) && AccountingSteps::planHolds(m_plan, kPastPerformance))
        step->AddChoice(u"past"_s, text(page, u"past"_s), m_helpBase + 515);
    step->Init();
    showControl();
    return true;
}

// Tries the source without a user name or password to learn whether it wants a log-in. The stored
// log-in must stay out of this try: with it, the source would stop refusing once the user had
// answered, the log-in page would lose its place, and every later page would move up by one.
bool DataExchange::loginNeeded()
{
    m_exchange->setUserName(QString());
    m_exchange->setPassword(QString());
    // Cleared so that a refusal from an earlier attempt cannot be read as the outcome of this one.
    m_exchange->setErrorNumber(0);
    m_exchange->Init(m_kind, dataSourceName(), locale());
    return m_exchange->ErrorNumber() == kLoginRefused;
}

// Opens the source with the log-in the user gave. It has to follow loginNeeded, which leaves the
// exchange's user name and password empty; what the store does not hold stays empty.
bool DataExchange::connectSource()
{
    if (m_store->Exists(DEUsername))
        m_exchange->setUserName(m_store->item(DEUsername).toString());
    if (m_store->Exists(DEPassword))
        m_exchange->setPassword(m_store->item(DEPassword).toString());
    return m_exchange->Init(m_kind, dataSourceName(), locale());
}

// Turns the stored answers into settings of the exchange, readies the tables, runs the exchange
// and then gives the plan its new start. It answers false when the user will not part with typed
// figures, with the reason in m_refusal, or when Go fails, with the reason in the exchange. Both
// ways put the tables back and clear m_moved. The plan's settings change only after Go has
// succeeded.
bool DataExchange::runImport()
{
    m_exchange->Init(m_kind, dataSourceName(), locale());
    const bool forecast = chosen(DEHistorical, u"optionforecast"_s);
    qint16 year = 0;
    bool sales = false;
    if (forecast) {
        const auto years = m_exchange->YearsHeld();
        year = AccountingSteps::chosenYear(*m_store, DEForecast1stFiscal, years);
        sales = chosen(DEForecastType, u"sales_forecast"_s) && salesGo();
        if (sales)
            m_exchange->setIncludeIncomeAccounts(true);
        m_exchange->setIncludeExpenseAccounts(chosen(DEForecastType, u"expense_forecast"_s));
        if (m_kind != kSage)
            m_exchange->setIncludePersonnel(chosen(DEForecastType, u"personnel_expense_forecast"_s));
        // A stored yes to the second year counts only while the plan has annual detail.
        if (setting(u"AnnualDetail"_s) && chosen(DEForecast2nd, u"optionyes"_s))
            m_exchange->setStartingYear2(AccountingSteps::chosenYear(*m_store, DEForecast2ndFiscal, years));
        // A rate the store does not hold counts as 0.
        const auto rate = [this](UserSetEnum key) {
            return m_store->Exists(key) ? qint16(m_store->item(key).toInt()) : qint16(0);
        };
        m_exchange->setGrowthRateCOGS(rate(DEGrowthCogs));
        m_exchange->setGrowthRateExpenses(rate(DEGrowthExpenses));
        m_exchange->setGrowthRateIncome(rate(DEGrowthSales));
        m_exchange->setGrowthRatePersonnel(rate(DEGrowthPersonnel));
    } else {
        year = pastYear();
        sales = chosen(DEPastType, u"sales_cos"_s) && salesGo();
        if (sales)
            m_exchange->setIncludeIncomeAccounts(true);
        m_exchange->setIncludeExpenseAccounts(chosen(DEPastType, u"expense"_s));
        if (m_kind != kSage)
            m_exchange->setIncludePersonnel(chosen(DEPastType, u"personnel"_s));
        m_exchange->setIncludePastPerformance(ODBCAcctgDataExchange::readsPastPerformance(m_kind) &&
                                              chosen(DEPastType, u"past"_s));
    }
    const qint16 month = m_exchange->AcctgAppStartingMonth();
    WXN8_AcctgTables::PlanTables& tables = AccountingSteps::tablesOf(m_exchange->planTables());
    // The tables change here, before the books are read, so `before` is needed until Go has
    // succeeded: both failing ways hand it to putBack.
    const QStringList before = readyTables(sales && setting(u"SalesByUnits"_s), {month, year});
    m_refusal.clear();
    m_typedLeft.clear();
    // What the user typed leaves the plan with an import only when the user says so; else the run stops before it
    // reads the books.
    if (!m_moved.typedLeft.isEmpty()) {
        const QString figures = AccountingSteps::typedFiguresLeft(m_moved);
        const auto said = [&](const QString& id) {
            return text(u"import-complete"_s, id)
                .replace(u"#DEStartMonth#"_s, monthName(month))
                .replace(u"#DEStartYear#"_s, QString::number(year))
                .replace(u"#Figures#"_s, figures);
        };
        if (!Wxn8_Port::PortLibrary::AskYesNo(said(u"typed-figures-question"_s))) {
            m_refusal = said(u"typed-figures-left"_s);
            AccountingSteps::putBack(m_plan, tables, before);
            m_moved = {};
            return false;
        }
        m_typedLeft = figures;
    }
    // Taken after the figures have moved and before Go writes, so that recordImported gets the
    // rows as the run found them. Taken earlier, it would hold them at their old months.
    const QMap<QString, QString> unwritten = AccountingSteps::rowsFromBooks(tables);
    m_exchange->setStartingYear(year);
    m_exchange->setStartingMonth(month);
    m_exchange->setStartingMonth2(month);
    // The plan starts with the year read once the run is done: the past performance table's columns are labelled
    // with the three years before that start, so its figures are read for those years too.
    m_exchange->setWXNStartingMonth(month);
    m_exchange->setWXNStartingYear(year);
    m_exchange->setBalancesImport(WXN8_ODBCAcctg::BalImport_Planned);
    if (!m_exchange->Go()) {
        AccountingSteps::putBack(m_plan, tables, before);
        m_moved = {};
        return false;
    }
    const auto settings = m_plan->Data()->PlanSettings();
    // The new start must be in the settings before recordImported, which keeps the imported
    // figures at the start the plan has at that moment.
    settings->Add(u"StartingYear"_s, year);
    settings->Add(u"StartingMonth"_s, month);
    AccountingSteps::recordImported(m_plan, tables, unwritten);
    // The sales now stand as amounts, so the plan must no longer work them out from units.
    if (sales)
        settings->Add(u"SalesByUnits"_s, false);
    // A forecast import drops the kept year, so that the next past-figures import works its year
    // out from the plan's start.
    AccountingSteps::keepValue(m_plan, kPastFiguresYear, forecast ? QVariant() : QVariant(year));
    if (const auto outline = m_plan->Outline())
        outline->Refresh();
    return true;
}

// Changes the plan's tables to suit the new start and answers the texts to hand to putBack. Units
// come out first, then the figures move; what moved stays in m_moved for the question about typed
// figures and for the last page's notes. When no text was kept, the workbook is not told to read
// its tables again.
QStringList DataExchange::readyTables(bool unitsReplaced, const WXN8_AcctgTables::PlanStart& to)
{
    WXN8_AcctgTables::PlanTables& tables = AccountingSteps::tablesOf(m_exchange->planTables());
    QStringList before;
    // Switched to amounts, the forecast's sales are the books': the units and prices no longer add to them.
    for (const QString& id : {kSalesForecast, kSalesForecast2}) {
        QString text;
        try {
            text = unitsReplaced ? tables.tableText(id) : QString();
        } catch (const com::ComError&) {
            continue; // the plan has no such table
        }
        const QString changed = WXN8_AcctgTables::TableEdits::withoutUnits(text);
        // An empty result means there is nothing to take out, so the table is neither rewritten
        // nor kept for putBack.
        if (changed.isEmpty())
            continue;
        before << text;
        tables.deserialize(changed);
    }
    // The columns are labelled by the plan's start: the figures move with their months and years.
    m_moved = AccountingSteps::moveWithStart(m_plan, tables, to);
    before += m_moved.before;
    if (!before.isEmpty())
        AccountingSteps::tablesChanged(m_plan);
    return before;
}

// Words the failure of a run from what the exchange reports. showImportComplete uses it only when
// m_refusal is empty.
QString DataExchange::runFailure() const
{
    const qint32 number = m_exchange->ErrorNumber();
    const QString said = m_exchange->ErrorDescription();
    // The exchange's own refusals say in words what is wrong; anything else is the data source's or the plan's
    // raw detail, which follows words that say what it stopped.
    if (number == ODBCAcctgDataExchange::kNoFigures || number == ODBCAcctgDataExchange::kNoPastFigures ||
        number == ODBCAcctgDataExchange::kRunning || number == ODBCAcctgDataExchange::kNoWages ||
        number == WXN8_ODBCAcctg::SubtotalsLists::kAmountBeyondBooks)
        return said;
    return text(u"import-complete"_s, u"not-read"_s) + u"\n\n"_s + said;
}

QString DataExchange::connectionFailure() const
{
    const bool refused = m_exchange->ErrorNumber() == kLoginRefused;
    return text(u"import-complete"_s, refused ? u"login-refused"_s : u"not-opened"_s);
}

// The import runs while its page is being built, so the turn check guards the import as well: a
// pass that goes beyond this page does not import again. The page stays hidden during the run,
// because showControl comes after the caption is set.
bool DataExchange::showImportComplete()
{
    if (!turn())
        return false;
    const QString page = u"import-complete"_s;
    auto* step = qobject_cast<InstructionStep*>(enter(u"Instruction"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    const bool forecast = chosen(DEHistorical, u"optionforecast"_s);
    if (runImport()) {
        QString caption = text(page, u"success"_s)
                              .replace(u"#DEStartMonth#"_s, monthName(m_exchange->StartingMonth()))
                              .replace(u"#DEStartYear#"_s, QString::number(m_exchange->StartingYear()));
        caption += AccountingSteps::importNotes(
            m_moved,
            m_typedLeft,
            m_exchange->UnreadAmounts(),
            m_exchange->PastYearsLeft(),
            [&](const QString& id) { return text(page, id); },
            m_exchange->YearEndAmounts());
        // Past Performance heads a financial year with one calendar year, which a year from January is all of.
        const qint16 month = m_exchange->StartingMonth();
        if (m_exchange->IncludePastPerformance() && month != 1) {
            // The earliest of the three past years. A plan that now starts in July 2025 gives
            // 2022, and the note explains the label 2022 by the financial year that begins in July
            // 2022.
            const qint16 first = qint16(m_exchange->StartingYear() - 3);
            caption += u"\n\n"_s + text(page, u"past-years-labelled"_s)
                                       .replace(u"#Label#"_s, QString::number(first))
                                       .replace(u"#Period#"_s, WXN8_AcctgTables::fiscalYearText(month, first));
        }
        step->Instruction()->setText(caption);
        AccountingSteps::importDone(*m_wizard);
    } else {
        QString caption = text(page, u"failed"_s) + (m_refusal.isEmpty() ? runFailure() : m_refusal);
        // Each path says where its years come from, and how to choose others.
        const qint32 error = m_refusal.isEmpty() ? m_exchange->ErrorNumber() : 0;
        if (error == ODBCAcctgDataExchange::kNoFigures)
            caption += u' ' + text(page, forecast ? u"no-figures-forecast"_s : u"no-figures-past"_s);
        else if (error == ODBCAcctgDataExchange::kNoPastFigures)
            caption += u' ' + text(page, u"no-figures-past-performance"_s);
        step->Instruction()->setText(caption);
        // Only Next is switched off: unlike after importDone, Back stays as enter set it, so the
        // user can change an answer and try again.
        m_wizard->setNextEnabled(false);
    }
    showControl();
    m_wizard->setAtEnd(true);
    emit LogEvent(u"Import.Success"_s);
    return true;
}

// Takes the place the fiscal year note would have, so once the connection works that note appears
// under the same number.
bool DataExchange::showConnectionFailed()
{
    if (!turn())
        return false;
    auto* step = qobject_cast<InstructionStep*>(enter(u"Instruction"_s));
    if (!step)
        com::raise(com::ComError::TypeMismatch);
    step->Instruction()->setText(text(u"import-complete"_s, u"failed"_s) + connectionFailure() + u"\r\nError:"_s +
                                 m_exchange->ErrorDescription() + u"\r\nNumber:"_s +
                                 QString::number(m_exchange->ErrorNumber()));
    showControl();
    m_wizard->setNextEnabled(false);
    return true;
}

// Asks the pages in order until one is due. A page left out by a condition uses no place: the
// introduction is 2 and the data sources 3, but the fiscal year note is 5 after a log-in page and
// 4 without one. Answers Shown for a page, Finished when the sequence has run out, and Stopped
// when the source could not be opened.
DataExchange::Pass DataExchange::pass()
{
    // The receiver has to fill m_exchange before emit returns, as a direct connection does,
    // because the next check raises when it is still empty.
    emit RequestODBCDAtaExchange(m_exchange);
    if (!m_exchange)
        com::raise(com::ComError::ObjectVariableNotSet);
    if (showIntroduction())
        return Pass::Shown;
    if (dataSources().isEmpty()) {
        if (showInstruction(u"no-odbc"_s, QString(), true))
            return Pass::Shown;
        return Pass::Finished;
    }
    if (showDataSources())
        return Pass::Shown;
    if (!m_store->Exists(DEDNS)) {
        if (showInstruction(u"odbc-required"_s, QString(), true))
            return Pass::Shown;
        return Pass::Finished;
    }
    // showLogin uses up a place as soon as it is called, so it must not be called for a source
    // that needs no log-in.
    if (loginNeeded() && showLogin())
        return Pass::Shown;
    if (!connectSource()) {
        // Past the page that reports it, the user still learns why Next does nothing.
        if (!showConnectionFailed()) {
            QString caption = WizardTexts::title();
            Wxn8_Port::PortLibrary::ShowMessage(text(u"import-complete"_s, u"failed"_s) + connectionFailure() +
                                                    u"\n\n"_s + m_exchange->ErrorDescription(),
                                                Wxn8_Port::PortLibrary::Information,
                                                caption);
        }
        return Pass::Stopped;
    }
    if (showFiscalYearNote() || showHistorical())
        return Pass::Shown;
    if (chosen(DEHistorical, u"optionforecast"_s)) {
        if (showForecastType())
            return Pass::Shown;
        const bool sales = chosen(DEForecastType, u"sales_forecast"_s);
        if (setting(u"SalesByUnits"_s) && sales && showSalesPrompt())
            return Pass::Shown;
        // Tested after the sales question because its answer can empty the import: with sales as
        // the one choice and saleend as the answer, nothing is left, and the user hears so before
        // being asked for years.
        const bool something = (sales && salesGo()) || chosen(DEForecastType, u"expense_forecast"_s) ||
                               (m_kind != kSage && chosen(DEForecastType, u"personnel_expense_forecast"_s));
        if (!something) {
            if (showInstruction(u"nothingimport"_s, QString(), true))
                return Pass::Shown;
            return Pass::Finished;
        }
        if (showFiscalList(u"forecast-1st-fiscal"_s, DEForecast1stFiscal))
            return Pass::Shown;
        if (setting(u"AnnualDetail"_s)) {
            if (showForecast2nd())
                return Pass::Shown;
            // The second list has a place only after a yes; otherwise the growth page takes that
            // number.
            if (chosen(DEForecast2nd, u"optionyes"_s) && showFiscalList(u"forecast-2nd-fiscal"_s, DEForecast2ndFiscal))
                return Pass::Shown;
        }
        if (showGrowth())
            return Pass::Shown;
    } else if (chosen(DEHistorical, u"optionpast"_s)) {
        if (showPastType())
            return Pass::Shown;
        const bool sales = chosen(DEPastType, u"sales_cos"_s);
        if (setting(u"SalesByUnits"_s) && sales && showSalesPrompt())
            return Pass::Shown;
        // The past results need no test of the kind here, since chosen is false for a choice the
        // page did not offer.
        const bool something = (sales && salesGo()) || chosen(DEPastType, u"expense"_s) ||
                               (m_kind != kSage && chosen(DEPastType, u"personnel"_s)) || chosen(DEPastType, u"past"_s);
        if (!something) {
            if (showInstruction(u"nothingimport"_s, QString(), true))
                return Pass::Shown;
            return Pass::Finished;
        }
    }
    // While the ready page is due, the second call is not made, so the import starts only once the
    // user goes on from it.
    if (showInstruction(u"ready-to-import"_s, QString()) || showImportComplete())
        return Pass::Shown;
    return Pass::Finished;
}

// The wizard is finished only when the sequence has run out; a page on show or a failed connection
// leaves it open. The exchange is released after every pass, so the next one has to ask for it and
// connect again.
void DataExchange::Steps()
{
    const Pass outcome = pass();
    if (outcome == Pass::Finished)
        m_wizard->Finish();
    m_exchange.reset();
    emit DestroyODBC();
}

} // namespace Wxn8_ImportWizard
