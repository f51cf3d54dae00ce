/*
 * Runs the import of accounting figures into a plan and holds the settings the host makes for it.
 * Init chooses the source for the accounting application, opens the connection and reads the
 * company; the source works on the same exchange data as this class, so options, lists and read
 * failures are shared through it. Go needs a plan from setWXNPlanData and a source from Init. It
 * loads the lists, turns them into rows of text, adds the monthly sums and hands the result to the
 * plan's tables. Init and Go answer false on a caught failure and keep its number and text.
 */
#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"

#include "WXN8_AcctgTables/FiscalYear.h"
#include "WXN8_AcctgTables/PlanDataTables.h"
#include "WXN8_ODBCAcctg/AccountTables.h"
#include "WXN8_ODBCAcctg/ExchangeData.h"
#include "WXN8_ODBCAcctg/MyobSource.h"
#include "WXN8_ODBCAcctg/ODBCAcctgTexts.h"
#include "WXN8_ODBCAcctg/SagePastPerformance.h"
#include "WXN8_ODBCAcctg/SageSource.h"
#include "WXN8_ODBCAcctg/SubtotalsLists.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/odbc/DataSources.h"
#include "platform/odbc/detail/Diagnostics.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>

#include <array>

namespace WXN8_ODBCAcctg {

namespace {

// Constructed during static initialisation, so the class is registered under this name without a
// call from elsewhere.
const com::ClassRegistry::TypedRegistrar<ODBCAcctgDataExchange> registered("WXN8_ODBCAcctg.ODBCAcctgDataExchange");

// The hook is created on first use, so it does not depend on the order in which static objects are
// initialised. One hook serves all instances.
ODBCAcctgDataExchange::MessageHook& messageHook()
{
    static ODBCAcctgDataExchange::MessageHook hook;
    return hook;
}

} // namespace

// The exchange data exists from here on, so the accessors below use it without a null test.
ODBCAcctgDataExchange::ODBCAcctgDataExchange(QObject* parent)
    : QObject(parent), m_data(std::make_unique<ExchangeData>())
{
}

// Runs before the members are destroyed, while the password's text can still be wiped.
ODBCAcctgDataExchange::~ODBCAcctgDataExchange()
{
    platform::odbc::detail::wipe(m_password);
}

bool ODBCAcctgDataExchange::IncludeExpenseAccounts() const
{
    return m_data->includeExpenseAccounts;
}

void ODBCAcctgDataExchange::setIncludeExpenseAccounts(bool include)
{
    m_data->includeExpenseAccounts = include;
}

bool ODBCAcctgDataExchange::IncludeIncomeAccounts() const
{
    return m_data->includeIncomeAccounts;
}

// This option also covers the cost of sales, which Go writes together with the income.
void ODBCAcctgDataExchange::setIncludeIncomeAccounts(bool include)
{
    m_data->includeIncomeAccounts = include;
}

bool ODBCAcctgDataExchange::IncludePastPerformance() const
{
    return m_data->includePastPerformance;
}

void ODBCAcctgDataExchange::setIncludePastPerformance(bool include)
{
    m_data->includePastPerformance = include;
}

bool ODBCAcctgDataExchange::IncludePersonnel() const
{
    return m_data->includePersonnel;
}

void ODBCAcctgDataExchange::setIncludePersonnel(bool include)
{
    m_data->includePersonnel = include;
}

QString ODBCAcctgDataExchange::AcctAppCompany() const
{
    return m_data->companyName;
}

// The check comes before the assignment, so a refused value leaves the former plan in place. The
// cached tables belong to the former plan and are dropped; planTables makes new ones when next
// asked.
void ODBCAcctgDataExchange::setWXNPlanData(const QVariant& plan)
{
    if (!com::isObject(plan) || com::isNothing(plan))
        com::raise(com::ComError::ObjectRequired);
    m_planData = plan;
    m_planTables.reset();
}

// Builds the table access on first use and keeps it until another plan is set. Null means that no
// plan of the expected type is set; this is not remembered, so the next call tries again.
WXN8_AcctgTables::PlanTables* ODBCAcctgDataExchange::planTables()
{
    if (!m_planTables) {
        auto* plan = qobject_cast<WXN8_PlanData::PlanData*>(com::objectOf(m_planData));
        if (!plan)
            return nullptr;
        m_planTables = std::make_shared<WXN8_AcctgTables::PlanDataTables>(plan);
    }
    return m_planTables.get();
}

// Having no plan is an error here, while the snapshot in Go simply goes without one.
void ODBCAcctgDataExchange::handToPlan(const QString& batch)
{
    WXN8_AcctgTables::PlanTables* tables = planTables();
    if (!tables)
        com::raise(com::ComError::ObjectVariableNotSet);
    tables->deserialize(batch);
}

// Directly connected handlers run inside this call, in the middle of a run. With balances
// imported, the two passes take the bar from 33 to 100 twice.
void ODBCAcctgDataExchange::progress(qint16 percent)
{
    emit ProgressBarChange(percent, odbcAcctgText(QStringLiteral("Processing")));
}

// Gives eight identifiers: three pairs and two single ones. The second of a pair has the leading
// 20 replaced by 21, so the one ending in 0400 is followed by its twin starting with 21 and ending
// in 0400 too. A table that Go starts to write must be named here, or a failed run cannot put it
// back.
QStringList ODBCAcctgDataExchange::tablesWritten() const
{
    QStringList ids;
    for (const QString& id : {QStringLiteral("20000000000000000000000000000400"),
                              QStringLiteral("20000000000000000000000000000500"),
                              QStringLiteral("20000000000000000000000000000600")}) {
        ids << id << QStringLiteral("21") + id.mid(2);
    }
    ids << QStringLiteral("20000000000000000000000000003500") << QStringLiteral("20000000000000000000000000000800");
    return ids;
}

// Returns the rows of a list as text, whatever the name suggests; Go passes that text on through
// handToPlan.
QString ODBCAcctgDataExchange::WXNDeserialize(const SubtotalsList* colSubtotals)
{
    AccountTables::Settings settings;
    settings.product = m_product;
    settings.nonUSLocale = m_nonUSLocale;
    settings.balances = m_balancesImport;
    settings.rateIncome = m_growthRateIncome;
    settings.rateCOGS = m_growthRateCOGS;
    settings.rateExpenses = m_growthRateExpenses;
    settings.ratePersonnel = m_growthRatePersonnel;
    // A selection counts as made when the member is not null; what it holds is not looked at.
    settings.expensesSelected = !m_selectedExpenses.isNull();
    // Only the exchange's own lists write rows; a copy of one, or a list never built, writes nothing.
    const bool own =
        colSubtotals && (colSubtotals == m_data->expenses.get() || colSubtotals == m_data->income.get() ||
                         colSubtotals == m_data->costOfSales.get() || colSubtotals == m_data->employees.get());
    return AccountTables(planTables(), settings).writeRows(own ? colSubtotals : nullptr);
}

// When balances are planned, the figures are read once before rows are written, so books without
// figures are refused early. The first pass writes rows and lets the host process them. A second
// pass, run when balances are imported, builds the rows again and fills in the amounts. An
// exception after the snapshot puts the saved tables back and is recorded.
bool ODBCAcctgDataExchange::Go()
{
    // The host's messages run once during a run: a second call then is refused, not nested.
    if (m_running) {
        recordFailure(kRunning, odbcAcctgText(QStringLiteral("Running")));
        return false;
    }
    m_running = true;
    // Clears the flag on each way out, exceptions included; otherwise one failed run would block
    // those after it.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_running};
    m_pastYearsLeft.clear();

    // Local copies, so that both passes write the same groups even if a handler changes an option
    // during the run.
    const bool expenses = m_data->includeExpenseAccounts;
    const bool income = m_data->includeIncomeAccounts;
    const bool personnel = m_data->includePersonnel;
    // With nothing to import the run succeeds at once and AfterImport is not emitted.
    if (!expenses && !income && !personnel && !m_data->includePastPerformance)
        return true;
    // Payroll books without wages give no personnel: said in words before anything is written. (A ledger keeps
    // no employees at all, and its runs write none.)
    if (personnel && m_application == odbcApp_MYOB && !KeepsWages()) {
        recordFailure(kNoWages, odbcAcctgText(QStringLiteral("NoWages")));
        return false;
    }

    // What the run may rewrite, kept so that a failure leaves the plan as it was.
    QStringList snapshot;
    // A table whose text cannot be read is left out of the snapshot and so is not put back.
    // Without a plan the snapshot stays empty and restoring does nothing.
    if (WXN8_AcctgTables::PlanTables* tables = planTables()) {
        for (const QString& id : tablesWritten()) {
            try {
                snapshot << tables->tableText(id);
            } catch (const std::exception&) {
            }
        }
    }
    auto restore = [&] {
        if (WXN8_AcctgTables::PlanTables* tables = planTables(); tables && !snapshot.isEmpty())
            tables->deserialize(QStringLiteral("<tables>") + snapshot.join(QString()) + QStringLiteral("</tables>"));
    };

    QString expenseText;
    QString incomeText;
    QString personnelText;
    try {
        // Books that hold nothing for the period change nothing: their zeros are no figures.
        if ((expenses || income || personnel) && plannedBalances()) {
            LoadAccountLists();
            // The reading before must not count here: a leftover failure would stop this run, and
            // a leftover amount would hide that the books are empty.
            m_data->readFailure.reset();
            m_data->amountsRead = 0;
            m_data->unreadAmounts.clear();
            m_data->yearEndAmounts.clear();
            LoadMonthlySums(StartingMonth(), StartingYear(), false);
            // LoadMonthlySums can note a failure without throwing it, so it is thrown here to
            // reach the handler below.
            if (m_data->readFailure)
                throw *m_data->readFailure;
            // A list never built is null, which counts the same as an empty one.
            const auto holds = [](const std::shared_ptr<SubtotalsList>& list) { return list && !list->isEmpty(); };
            const bool accounts = (expenses && holds(m_data->expenses)) ||
                                  (income && (holds(m_data->income) || holds(m_data->costOfSales))) ||
                                  (personnel && holds(m_data->employees));
            // Accounts without a single amount are refused. With no accounts at all the run goes
            // on, as there was nothing to find figures for.
            if (accounts && m_data->amountsRead == 0) {
                // Returns without restoring, because no rows have been handed to the plan at this
                // point.
                recordFailure(kNoFigures,
                              noFiguresText(WXN8_AcctgTables::fiscalYearText(StartingMonth(), StartingYear())));
                return false;
            }
        }
        // So are books that lack years of past performance, before the first pass writes rows the workbook takes.
        if (m_product == AcctgWXN_VZT && m_data->includePastPerformance && readsPastPerformance(m_application) &&
            plannedBalances()) {
            WXN8_AcctgTables::PlanTables* tables = planTables();
            if (!tables)
                com::raise(com::ComError::ObjectVariableNotSet);
            // Called here for the totals and flags it sets, which requirePastFigures tests; the
            // text it returns is dropped.
            WritePastPerformanceTable(tables->tableText(QStringLiteral("20000000000000000000000000000800")));
            requirePastFigures();
        }
        for (const bool secondPass : {false, true}) {
            progress(33);
            progress(50);
            // Each pass loads the lists again, so the second must read the monthly sums after
            // this, even though the check above has read them once.
            LoadAccountLists();
            progress(67);
            if (expenses)
                expenseText = WXNDeserialize(m_data->expenses.get());
            progress(83);
            if (income) {
                incomeText = WXNDeserialize(m_data->income.get());
                // The variable is used again for the cost of sales, so the income rows are handed
                // over first. Without a cost-of-sales list it keeps the income text.
                handToPlan(incomeText);
                if (m_data->costOfSales)
                    incomeText = WXNDeserialize(m_data->costOfSales.get());
            }
            progress(100);
            if (personnel) {
                personnelText = WXNDeserialize(m_data->employees.get());
                handToPlan(personnelText);
            }
            // Rows without balances need one pass; their texts are handed over after the loop.
            if (m_balancesImport == 0)
                break;
            if (!secondPass) {
                if (expenses)
                    handToPlan(expenseText);
                if (income)
                    handToPlan(incomeText);
                QVariant none;
                emit XMLprocessing(none);
                // Lets queued work, including what the handlers of XMLprocessing have posted, run
                // between the writing of the rows and the reading of the figures.
                QCoreApplication::processEvents();
                continue;
            }
            // Cleared again so that entries found by the check before the passes are not reported
            // twice.
            m_data->readFailure.reset();
            m_data->unreadAmounts.clear();
            m_data->yearEndAmounts.clear();
            LoadMonthlySums(StartingMonth(), StartingYear(), false);
            // A source that stopped answering must not leave months of zeros in the plan.
            if (m_data->readFailure)
                throw *m_data->readFailure;
            AccountTables::Settings settings;
            settings.product = m_product;
            settings.nonUSLocale = m_nonUSLocale;
            settings.balances = m_balancesImport;
            settings.rateIncome = m_growthRateIncome;
            settings.rateCOGS = m_growthRateCOGS;
            settings.rateExpenses = m_growthRateExpenses;
            settings.ratePersonnel = m_growthRatePersonnel;
            const AccountTables writer(planTables(), settings);
            if (plannedBalances()) {
                if (expenses)
                    expenseText = writer.fillExpenseValues(expenseText, m_data->expenses.get());
                if (income) {
                    // Both fills work on the same text, each taking the result of the one before,
                    // so neither may start from the unfilled rows.
                    incomeText = writer.fillSalesValues(incomeText, m_data->income.get());
                    incomeText = writer.fillCostOfSalesValues(incomeText, m_data->costOfSales.get());
                }
                if (personnel)
                    personnelText = writer.fillPersonnelValues(personnelText, m_data->employees.get());
            }
            if (m_product == AcctgWXN_VZT && m_data->includePastPerformance) {
                WXN8_AcctgTables::PlanTables* tables = planTables();
                if (!tables)
                    com::raise(com::ComError::ObjectVariableNotSet);
                const QString past =
                    WritePastPerformanceTable(tables->tableText(QStringLiteral("20000000000000000000000000000800")));
                // Tested before the hand-over: if a year lacks figures, this raises and the new
                // past performance text does not reach the plan.
                requirePastFigures();
                handToPlan(past);
            }
        }
        // Hands over the filled rows of the second pass, or the plain rows of the first when no
        // balances are imported.
        if (expenses)
            handToPlan(expenseText);
        if (income)
            handToPlan(incomeText);
        if (personnel)
            handToPlan(personnelText);
    } catch (const com::ComError& error) {
        restore();
        recordFailure(error.number(), error.description());
        return false;
    } catch (const std::exception&) {
        // An exception that is no ComError is recorded under the out-of-memory number, whatever
        // its cause.
        restore();
        recordFailure(com::ComError::OutOfMemory, com::ComError::standardText(com::ComError::OutOfMemory));
        return false;
    }
    // The running flag is still set while handlers of this signal run, so a direct call of Go from
    // one of them is refused.
    emit AfterImport();
    return true;
}

// Calls the plan by method name, so an object of another type with an OpenPlan method would do as
// well; planTables is stricter.
bool ODBCAcctgDataExchange::WXNOpenPlan(const QString& PlanFile)
{
    QObject* plan = com::objectOf(m_planData);
    if (!plan)
        com::raise(com::ComError::ObjectVariableNotSet);
    QVariantList args{PlanFile};
    return com::CBool(com::Dispatch::call(plan, QStringLiteral("OpenPlan"), args));
}

// Closes the former connection and drops its source before opening another. The application is
// stored first and stays stored if the opening fails.
bool ODBCAcctgDataExchange::Init(qint32 AccountingApplication, const QString& DataSourceName, const QString& sLocaleID)
{
    try {
        m_application = AccountingApplication;
        setLocaleID(sLocaleID);
        m_data->connection.close();
        m_source.reset();
        if (AccountingApplication == odbcApp_MYOB) {
            m_source = std::make_unique<MyobSource>(*m_data);
            m_data->connection.open(DataSourceName, QString(), QString());
        } else if (AccountingApplication == odbcApp_Sage) {
            m_source = std::make_unique<SageSource>(*m_data);
            m_data->connection.open(DataSourceName, m_userName, m_password);
        } else {
            // Another application is accepted without a source: the loading calls then do nothing
            // and KeepsWages answers false.
            return true;
        }
        // A company row that cannot be read fails the connection: the periods depend on it.
        m_source->readCompany();
        return true;
    } catch (const com::ComError& error) {
        recordFailure(error.number(), error.description());
        // Closed so that a company whose row could not be read does not remain connected.
        m_data->connection.close();
    } catch (const std::exception&) {
        m_data->connection.close();
        recordFailure(com::ComError::OutOfMemory, com::ComError::standardText(com::ComError::OutOfMemory));
    }
    return false;
}

// The request is not looked at. The hook, if one is set, gets a fixed text, and the result is an
// invalid variant.
QVariant ODBCAcctgDataExchange::SubmitCustomRequest(const QString&)
{
    if (messageHook())
        messageHook()(odbcAcctgText(QStringLiteral("FutureImplementation")));
    return QVariant();
}

// Does nothing: both arguments stay as they are and the result is an invalid variant.
QVariant ODBCAcctgDataExchange::Execute(QString&, QVariant&)
{
    return QVariant();
}

// Zero stands for not set. The month is then taken from the exchange's own starting month and
// stored, so the getter can change state. StartingMonth falls back the other way, from the plan to
// the exchange.
qint16 ODBCAcctgDataExchange::WXNStartingMonth()
{
    if (m_data->planStartingMonth == 0)
        m_data->planStartingMonth = m_startingMonth;
    return m_data->planStartingMonth;
}

void ODBCAcctgDataExchange::setWXNStartingMonth(qint16 month)
{
    m_data->planStartingMonth = month;
}

qint16 ODBCAcctgDataExchange::WXNStartingYear()
{
    if (m_data->planStartingYear == 0)
        m_data->planStartingYear = m_startingYear;
    return m_data->planStartingYear;
}

void ODBCAcctgDataExchange::setWXNStartingYear(qint16 year)
{
    m_data->planStartingYear = year;
}

// Once taken from the plan the month is kept, so a plan month set after the first call no longer
// changes it.
qint16 ODBCAcctgDataExchange::StartingMonth()
{
    if (m_startingMonth == 0)
        m_startingMonth = m_data->planStartingMonth;
    return m_startingMonth;
}

// Defaults to the year before the plan's, so a plan starting in 2025 reads the books from 2024.
// Like the month, it is kept once taken, so the plan's year must be set before this is first
// called.
qint16 ODBCAcctgDataExchange::StartingYear()
{
    if (m_startingYear == 0)
        m_startingYear = qint16(m_data->planStartingYear - 1);
    return m_startingYear;
}

qint16 ODBCAcctgDataExchange::StartingMonth2()
{
    if (m_startingMonth2 == 0)
        m_startingMonth2 = m_data->planStartingMonth;
    return m_startingMonth2;
}

// Has the same default as StartingYear but its own member, so the two years can differ.
qint16 ODBCAcctgDataExchange::StartingYear2()
{
    if (m_startingYear2 == 0)
        m_startingYear2 = qint16(m_data->planStartingYear - 1);
    return m_startingYear2;
}

qint16 ODBCAcctgDataExchange::AcctgAppStartingMonth() const
{
    return m_data->companyStartMonth;
}

qint16 ODBCAcctgDataExchange::AcctgAppCurrentFinancialYear() const
{
    return m_data->companyFinancialYear;
}

// Depends on the product alone, not on the groups included; a product not named here gives an
// empty list. The snapshot in Go does not use this list but tablesWritten.
QStringList ODBCAcctgDataExchange::GetTablesAffected() const
{
    switch (m_product) {
    case AcctgWXN_VZT:
    case AcctgWXN_YOV:
        return {QStringLiteral("20000000000000000000000000000400"),
                QStringLiteral("20000000000000000000000000000600"),
                QStringLiteral("20000000000000000000000000000800"),
                QStringLiteral("20000000000000000000000000000500")};
    case AcctgWXN_RZK:
        return {QStringLiteral("20000000000000000000000000002090"),
                QStringLiteral("20000000000000000000000000003500"),
                QStringLiteral("20000000000000000000000000000400")};
    default:
        return {};
    }
}

// Zero makes Go write rows without figures in a single pass; another value adds the second pass.
void ODBCAcctgDataExchange::setBalancesImport(qint32 bits)
{
    m_balancesImport = bits;
}

// Case does not matter. A locale not named here, such as en-AU, leaves the setting as it was, also
// when it comes through Init.
void ODBCAcctgDataExchange::setLocaleID(const QString& locale)
{
    const QString lower = locale.toLower();
    if (lower == u"en-us")
        m_nonUSLocale = false;
    else if (lower == u"en-uk" || lower == u"en-gb" || lower == u"en-ca")
        m_nonUSLocale = true;
}

// Returns one dsn element for each data source name and no entries for drivers. Without data
// sources the root element is empty.
platform::xml::XmlNode ODBCAcctgDataExchange::GetDSNsAndDrivers() const
{
    // Built as a document, so that a name holding "<" or "&" is kept as it is.
    platform::xml::XmlDocument document;
    platform::xml::XmlNode root = document.createElement(QStringLiteral("dataSourceNames"));
    document.appendChild(root);
    for (const QString& name : platform::odbc::DataSources::names()) {
        platform::xml::XmlNode dsn = document.createElement(QStringLiteral("dsn"));
        dsn.setText(name);
        root.appendChild(dsn);
    }
    return root;
}

// The name and password must be stored before Init, which passes them on when it opens a Sage
// source. They stay for later calls of Init; a MYOB source does not use them.
bool ODBCAcctgDataExchange::Init2(qint32 AccountingApplication,
                                  const QString& DataSourceName,
                                  const QString& sLocaleID,
                                  const QString& sUserName,
                                  const QString& sPassword)
{
    setPassword(sPassword);
    m_userName = sUserName;
    return Init(AccountingApplication, DataSourceName, sLocaleID);
}

void ODBCAcctgDataExchange::setPassword(const QString& password)
{
    // Assigning alone would release the old text without clearing it, so it is wiped first.
    platform::odbc::detail::wipe(m_password);
    m_password = password;
}

// A ComError ends here and is not recorded, so the error number does not tell of it.
void ODBCAcctgDataExchange::TotalTheMonthsandStore(qint16 nBucket,
                                                   cSubtotals& oSubTotals,
                                                   const SubtotalsList& colSubtotals)
{
    try {
        SubtotalsLists::totalTheMonthsAndStore(nBucket, oSubTotals, colSubtotals);
    } catch (const com::ComError&) {
    }
}

// Accepts an element or a text holding a whole document. Another type, a text that does not parse,
// a node that is no element or a root of the wrong name gives a null node.
platform::xml::XmlNode ODBCAcctgDataExchange::LoadElement(const QVariant& source, const QString& rootName)
{
    platform::xml::XmlNode element;
    // The exact type is tested too, because canConvert also accepts types that merely have a
    // conversion.
    if (source.canConvert<platform::xml::XmlNode>() && source.typeId() == qMetaTypeId<platform::xml::XmlNode>()) {
        element = source.value<platform::xml::XmlNode>();
    } else if (source.typeId() == QMetaType::QString) {
        platform::xml::XmlDocument document;
        if (!document.loadXML(source.toString()))
            return {};
        element = document.documentElement();
    } else {
        return {};
    }
    if (element.isNull() || !element.isElement())
        return {};
    // An empty name accepts whatever root there is.
    if (!rootName.isEmpty() && element.nodeName() != rootName)
        return {};
    return element;
}

bool ODBCAcctgDataExchange::isConnected() const
{
    return m_data->connection.isOpen();
}

// Without a source nothing happens and the lists stay as they were.
void ODBCAcctgDataExchange::LoadAccountLists(bool allGroups)
{
    if (m_source)
        m_source->loadAccountLists(allGroups);
}

// The lists must be loaded before this, as the sums go into their records. A failure may be left
// in the exchange data without being thrown, so a caller has to clear it before and test it after,
// as Go does.
void ODBCAcctgDataExchange::LoadMonthlySums(qint16 StartMonth, qint16 StartYear, bool AllGroups)
{
    if (m_source)
        m_source->readMonthlySums(StartMonth, StartYear, AllGroups);
}

QStringList ODBCAcctgDataExchange::UnreadAmounts() const
{
    return m_data->unreadAmounts;
}

// These closing amounts are already part of the twelfth month's sums; the list tells the host
// which ones were added.
QStringList ODBCAcctgDataExchange::YearEndAmounts() const
{
    return m_data->yearEndAmounts;
}

// The caller shares the list and keeps it alive after a reload has replaced it, but WXNDeserialize
// then writes no rows for it.
std::shared_ptr<SubtotalsList> ODBCAcctgDataExchange::expenseList() const
{
    return m_data->expenses;
}

std::shared_ptr<SubtotalsList> ODBCAcctgDataExchange::incomeList() const
{
    return m_data->income;
}

std::shared_ptr<SubtotalsList> ODBCAcctgDataExchange::costOfSalesList() const
{
    return m_data->costOfSales;
}

std::shared_ptr<SubtotalsList> ODBCAcctgDataExchange::employeeList() const
{
    return m_data->employees;
}

// Returns the given table with past figures filled in from the totals by account type. New totals
// are read only when balances and past performance are both wanted; otherwise those of an earlier
// call serve, if there are any. It also sets the flags that requirePastFigures relies on, so it
// has to run first.
QString ODBCAcctgDataExchange::WritePastPerformanceTable(const QString& TableXML)
{
    std::array<QStringList, SagePastPerformance::kPeriods> unread;
    if (m_balancesImport != 0 && m_data->includePastPerformance) {
        if (!readsPastPerformance(m_application))
            return QString();
        if (m_source) {
            auto* ledger = dynamic_cast<SageSource*>(m_source.get());
            // A null result leaves the totals of an earlier call in place.
            if (auto totals = ledger ? SagePastPerformance::buildTypeTotals(*m_data, *ledger, &unread) : nullptr)
                m_accountTypeTotals = std::move(totals);
        }
    }
    // Years before the books begin have no figures to give: what the table holds for them stays.
    int first = 1;
    m_pastYearsLeft.clear();
    m_pastBeforeBooks = false;
    if (m_accountTypeTotals) {
        const auto typeTotal = [this](const QString& type) -> const WXN8_AcctgTables::Subtotals* {
            return m_accountTypeTotals->find(type).get();
        };
        first = WXN8_AcctgTables::firstPastYearHeld(SagePastPerformance::kPeriods, typeTotal);
        // Zero means that no past year was found to be held. Finding out where the books begin
        // reads each year they keep, so it is asked in this case alone.
        if (first == 0 && pastYearsBeforeBooks()) {
            m_pastBeforeBooks = true;
            first = WXN8_AcctgTables::firstPastYearHeld(SagePastPerformance::kPeriods, typeTotal, true);
        }
        m_pastYearsLeft = WXN8_AcctgTables::pastYearsBefore(m_data->planStartingMonth, m_data->planStartingYear, first);
    }
    // Only the years written count their amounts that are no numbers.
    for (int p = qMax(first, 1); p <= SagePastPerformance::kPeriods; ++p) {
        // Period p has its entries at index p - 1. If the first year held is 2, reading starts at
        // index 1 and the entries of period 1 are left out. An entry already listed is not added
        // again.
        for (const QString& entry : unread[size_t(p - 1)]) {
            if (!m_data->unreadAmounts.contains(entry))
                m_data->unreadAmounts << entry;
        }
    }
    return SagePastPerformance::writeTable(TableXML, m_accountTypeTotals.get(), first);
}

// Reads the sums of each year the books keep and tells whether the year holds amounts. A year's
// reading overwrites the sums of the one before, so the lists are loaded just once.
QList<WXN8_AcctgTables::BookYear> ODBCAcctgDataExchange::YearsHeld()
{
    QList<WXN8_AcctgTables::BookYear> years;
    if (!m_source)
        return years;
    // Every group is read, and what a run keeps in the data is put back afterwards.
    ExchangeData& data = *m_data;
    // The values are copied when the guard is made and put back on leaving, also when a reading
    // throws. Holding the old lists here keeps them alive while the loading replaces them.
    const auto restore = qScopeGuard(
        [&data,
         options = std::array{data.includeExpenseAccounts, data.includeIncomeAccounts, data.includePersonnel},
         lists = std::array{data.expenses, data.income, data.costOfSales, data.employees},
         amounts = data.amountsRead,
         unread = data.unreadAmounts,
         yearEnd = data.yearEndAmounts,
         failure = data.readFailure] {
            data.includeExpenseAccounts = options[0];
            data.includeIncomeAccounts = options[1];
            data.includePersonnel = options[2];
            data.expenses = lists[0];
            data.income = lists[1];
            data.costOfSales = lists[2];
            data.employees = lists[3];
            data.amountsRead = amounts;
            data.unreadAmounts = unread;
            data.yearEndAmounts = yearEnd;
            data.readFailure = failure;
        });
    m_data->includeExpenseAccounts = true;
    m_data->includeIncomeAccounts = true;
    // Books without wages hold their years in their activities alone.
    m_data->includePersonnel = m_source->keepsWages();
    m_source->loadAccountLists(true);
    // A start month outside 1 to 12 is read as 1, as MyobSource::yearsKept does, so the years and
    // the month agree.
    const qint16 month =
        m_data->companyStartMonth >= 1 && m_data->companyStartMonth <= 12 ? m_data->companyStartMonth : qint16(1);
    const QList<qint16> kept = m_source->yearsKept();
    // Walks the years from the back, so the result starts with the latest year when the source
    // lists the oldest first.
    for (auto year = kept.crbegin(); year != kept.crend(); ++year) {
        m_data->amountsRead = 0;
        m_data->readFailure.reset();
        m_source->readMonthlySums(month, *year, true);
        // An amount beyond any books is a figure the run then refuses, naming it.
        if (m_data->readFailure && m_data->readFailure->number() != SubtotalsLists::kAmountBeyondBooks)
            throw *m_data->readFailure;
        // A failure still noted here can only be an amount beyond the books, which counts as a
        // figure.
        years.append({*year, m_data->amountsRead > 0 || m_data->readFailure.has_value()});
    }
    return years;
}

// Costly, as YearsHeld reads the books year by year; a failure of that reading is thrown on to the
// caller.
bool ODBCAcctgDataExchange::pastYearsBeforeBooks()
{
    const QDate begin = WXN8_AcctgTables::booksBegin(YearsHeld(), m_data->companyStartMonth);
    return WXN8_AcctgTables::pastYearsBeforeBooks(m_data->planStartingMonth, m_data->planStartingYear, begin);
}

bool ODBCAcctgDataExchange::KeepsWages()
{
    return m_source && m_source->keepsWages();
}

bool ODBCAcctgDataExchange::readsPastPerformance(qint32 AccountingApplication)
{
    return AccountingApplication == odbcApp_Sage;
}

// Replaces the hook for all instances; an empty one makes SubmitCustomRequest silent.
void ODBCAcctgDataExchange::setMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

QString ODBCAcctgDataExchange::noFiguresText(const QString& period)
{
    return odbcAcctgText(QStringLiteral("NoFigures")).replace(QStringLiteral("#Period#"), period);
}

void ODBCAcctgDataExchange::requirePastFigures() const
{
    // Only a ledger's totals are written into the table.
    if (!readsPastPerformance(m_application) || !m_accountTypeTotals)
        return;
    // Asks which past years have no figures, taking into account whether they lie before the books
    // begin. An empty answer lets the run go on; otherwise the years are named in the error, which
    // Go catches to put the plan back.
    const QString lacking = WXN8_AcctgTables::pastYearsLacking(
        m_data->planStartingMonth,
        m_data->planStartingYear,
        SagePastPerformance::kPeriods,
        [this](const QString& type) -> const WXN8_AcctgTables::Subtotals* {
            return m_accountTypeTotals->find(type).get();
        },
        m_pastBeforeBooks);
    if (!lacking.isEmpty())
        com::raise(kNoPastFigures, QString(), noFiguresText(lacking));
}

// Keeps the last failure only. Init and Go do not clear it when they succeed, so it has meaning
// after an answer of false.
void ODBCAcctgDataExchange::recordFailure(qint32 number, const QString& description)
{
    m_errorNumber = number;
    m_errorDescription = description;
}

} // namespace WXN8_ODBCAcctg
