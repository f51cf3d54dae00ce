#pragma once

#include "WXN8_AcctgTables/FiscalYear.h"
#include "WXN8_ODBCAcctg/AcctgWXNEnums.h"
#include "WXN8_ODBCAcctg/cSubtotals.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace WXN8_AcctgTables {
class PlanTables;
}

namespace WXN8_ODBCAcctg {

class AccountSource;
struct ExchangeData;

/**
 * Imports a company's accounts from an ODBC data source into the open plan's financial tables. The host sets the
 * plan, the options and the periods, calls Init (or Init2) with the data source, and then Go.
 */
class ODBCAcctgDataExchange : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant mAccountingDataExchangeObject READ mAccountingDataExchangeObject WRITE
                   setMAccountingDataExchangeObject)
    Q_PROPERTY(bool IncludeExpenseAccounts READ IncludeExpenseAccounts WRITE setIncludeExpenseAccounts)
    Q_PROPERTY(bool IncludeIncomeAccounts READ IncludeIncomeAccounts WRITE setIncludeIncomeAccounts)
    Q_PROPERTY(bool IncludePastPerformance READ IncludePastPerformance WRITE setIncludePastPerformance)
    Q_PROPERTY(bool IncludePersonnel READ IncludePersonnel WRITE setIncludePersonnel)
    Q_PROPERTY(qint16 GrowthRateCOGS READ GrowthRateCOGS WRITE setGrowthRateCOGS)
    Q_PROPERTY(qint16 GrowthRateIncome READ GrowthRateIncome WRITE setGrowthRateIncome)
    Q_PROPERTY(qint16 GrowthRateExpenses READ GrowthRateExpenses WRITE setGrowthRateExpenses)
    Q_PROPERTY(qint16 GrowthRatePersonnel READ GrowthRatePersonnel WRITE setGrowthRatePersonnel)
    Q_PROPERTY(QString AcctAppCompany READ AcctAppCompany)
    Q_PROPERTY(QVariant WXNPlanData READ WXNPlanData WRITE setWXNPlanData)
    Q_PROPERTY(QVariant AcctgAppExpenseAccounts READ AcctgAppExpenseAccounts)
    Q_PROPERTY(QVariant AcctgAppIncomeAccounts READ AcctgAppIncomeAccounts)
    Q_PROPERTY(qint32 ErrorNumber READ ErrorNumber WRITE setErrorNumber)
    Q_PROPERTY(QString ErrorDescription READ ErrorDescription WRITE setErrorDescription)
    Q_PROPERTY(qint16 WXNStartingMonth READ WXNStartingMonth WRITE setWXNStartingMonth)
    Q_PROPERTY(qint16 WXNStartingYear READ WXNStartingYear WRITE setWXNStartingYear)
    Q_PROPERTY(qint16 StartingMonth READ StartingMonth WRITE setStartingMonth)
    Q_PROPERTY(qint16 StartingYear READ StartingYear WRITE setStartingYear)
    Q_PROPERTY(qint16 StartingMonth2 READ StartingMonth2 WRITE setStartingMonth2)
    Q_PROPERTY(qint16 StartingYear2 READ StartingYear2 WRITE setStartingYear2)
    Q_PROPERTY(qint16 AcctgAppStartingMonth READ AcctgAppStartingMonth)
    Q_PROPERTY(qint16 AcctgAppCurrentFinancialYear READ AcctgAppCurrentFinancialYear)
    Q_PROPERTY(qint32 WXNProduct READ WXNProduct WRITE setWXNProduct)
    Q_PROPERTY(platform::xml::XmlNode SelectedExpenses READ SelectedExpenses WRITE setSelectedExpenses)
    Q_PROPERTY(qint16 AcctgAppMajorVersion READ AcctgAppMajorVersion)
    Q_PROPERTY(qint16 AcctgAppMinorVersion READ AcctgAppMinorVersion)
    Q_PROPERTY(qint32 BalancesImport READ BalancesImport WRITE setBalancesImport)
    Q_PROPERTY(bool UseAnnualColumnsUpdate READ UseAnnualColumnsUpdate WRITE setUseAnnualColumnsUpdate)
    Q_PROPERTY(qint32 AccountingApplication READ AccountingApplication)
    Q_PROPERTY(QString UserName READ UserName WRITE setUserName)
    Q_PROPERTY(QString Password READ Password WRITE setPassword)

public:
    Q_INVOKABLE explicit ODBCAcctgDataExchange(QObject* parent = nullptr);
    ~ODBCAcctgDataExchange() override;

    QVariant mAccountingDataExchangeObject() const { return m_parkedObject; }
    void setMAccountingDataExchangeObject(const QVariant& object) { m_parkedObject = object; }
    bool IncludeExpenseAccounts() const;
    void setIncludeExpenseAccounts(bool include);
    bool IncludeIncomeAccounts() const;
    void setIncludeIncomeAccounts(bool include);
    bool IncludePastPerformance() const;
    void setIncludePastPerformance(bool include);
    bool IncludePersonnel() const;
    void setIncludePersonnel(bool include);
    qint16 GrowthRateCOGS() const { return m_growthRateCOGS; }
    void setGrowthRateCOGS(qint16 rate) { m_growthRateCOGS = rate; }
    qint16 GrowthRateIncome() const { return m_growthRateIncome; }
    void setGrowthRateIncome(qint16 rate) { m_growthRateIncome = rate; }
    qint16 GrowthRateExpenses() const { return m_growthRateExpenses; }
    void setGrowthRateExpenses(qint16 rate) { m_growthRateExpenses = rate; }
    qint16 GrowthRatePersonnel() const { return m_growthRatePersonnel; }
    void setGrowthRatePersonnel(qint16 rate) { m_growthRatePersonnel = rate; }
    QString AcctAppCompany() const;
    QVariant WXNPlanData() const { return m_planData; }
    /** Raises ObjectRequired (424) when the value holds no object. */
    void setWXNPlanData(const QVariant& plan);
    /** The plan's tables as the writers reach them: the plan's own, set with the plan, or set directly. */
    WXN8_AcctgTables::PlanTables* planTables();
    void setPlanTables(std::shared_ptr<WXN8_AcctgTables::PlanTables> tables) { m_planTables = std::move(tables); }
    /** Opens `PlanFile` into the plan object; raises ObjectVariableNotSet (91) without one. */
    Q_INVOKABLE bool WXNOpenPlan(const QString& PlanFile);
    /** The table batch of the list's rows (by the list's kind); "" when anything in it fails. */
    QString WXNDeserialize(const SubtotalsList* colSubtotals);
    /** Connects to `DataSourceName` and reads the company row; false with ErrorNumber set on failure. */
    Q_INVOKABLE bool
    Init(qint32 AccountingApplication, const QString& DataSourceName, const QString& sLocaleID = QString());
    /**
     * Imports the company into the plan: rows for the accounts and employees the options ask for and, with
     * balances, a second pass that fills their months after the host recalculated the tables. A failure restores
     * the tables as they were and returns false.
     */
    Q_INVOKABLE bool Go();
    /** Shows "future implementation" and returns Empty. */
    Q_INVOKABLE QVariant SubmitCustomRequest(const QString& QBRequestXML);
    QVariant AcctgAppExpenseAccounts() const { return QVariant(); }
    QVariant AcctgAppIncomeAccounts() const { return QVariant(); }
    Q_INVOKABLE QVariant Execute(QString& Action, QVariant& Args);
    qint32 ErrorNumber() const { return m_errorNumber; }
    void setErrorNumber(qint32 number) { m_errorNumber = number; }
    QString ErrorDescription() const { return m_errorDescription; }
    void setErrorDescription(const QString& description) { m_errorDescription = description; }
    // Each getter whose value is 0 takes (and keeps) a stored value of its partner.
    qint16 WXNStartingMonth();
    void setWXNStartingMonth(qint16 month);
    qint16 WXNStartingYear();
    void setWXNStartingYear(qint16 year);
    qint16 StartingMonth();
    void setStartingMonth(qint16 month) { m_startingMonth = month; }
    qint16 StartingYear();
    void setStartingYear(qint16 year) { m_startingYear = year; }
    qint16 StartingMonth2();
    void setStartingMonth2(qint16 month) { m_startingMonth2 = month; }
    qint16 StartingYear2();
    void setStartingYear2(qint16 year) { m_startingYear2 = year; }
    qint16 AcctgAppStartingMonth() const;
    qint16 AcctgAppCurrentFinancialYear() const;
    qint32 WXNProduct() const { return m_product; }
    void setWXNProduct(qint32 product) { m_product = product; }
    platform::xml::XmlNode SelectedExpenses() const { return m_selectedExpenses; }
    void setSelectedExpenses(const platform::xml::XmlNode& element) { m_selectedExpenses = element; }
    /** The ids of the plan tables an import may rewrite, by product. */
    Q_INVOKABLE QStringList GetTablesAffected() const;
    qint16 AcctgAppMajorVersion() const { return 0; }
    qint16 AcctgAppMinorVersion() const { return 0; }
    qint32 BalancesImport() const { return m_balancesImport; }
    void setBalancesImport(qint32 bits);
    bool UseAnnualColumnsUpdate() const { return m_useAnnualColumnsUpdate; }
    void setUseAnnualColumnsUpdate(bool use) { m_useAnnualColumnsUpdate = use; }
    /** "en-us" writes growth formulas; "en-gb", "en-uk" and "en-ca" grown amounts; others change nothing. */
    void setLocaleID(const QString& locale);
    /** The let of LocaleID, which has no get. */
    Q_INVOKABLE void LocaleID(const QString& sLocaleID) { setLocaleID(sLocaleID); }
    /** A `dataSourceNames` element with one `dsn` child per data source. */
    Q_INVOKABLE platform::xml::XmlNode GetDSNsAndDrivers() const;
    qint32 AccountingApplication() const { return m_application; }
    /** Stores the log-in (an omitted part as "") and returns Init. */
    Q_INVOKABLE bool Init2(qint32 AccountingApplication,
                           const QString& DataSourceName,
                           const QString& sLocaleID = QString(),
                           const QString& sUserName = QString(),
                           const QString& sPassword = QString());
    QString UserName() const { return m_userName; }
    void setUserName(const QString& name) { m_userName = name; }
    QString Password() const { return m_password; }
    void setPassword(const QString& password);
    /** Sets slot `nBucket` of `oSubTotals` to the sum of the totals of `colSubtotals`. */
    void TotalTheMonthsandStore(qint16 nBucket, cSubtotals& oSubTotals, const SubtotalsList& colSubtotals);

    /** An element from XML text or a node, when its name is `rootName` (any name when empty); else null. */
    static platform::xml::XmlNode LoadElement(const QVariant& source, const QString& rootName);

    // The package behind the connection, its lists and their sums; null lists were never built.
    bool nonUSLocale() const { return m_nonUSLocale; }
    bool plannedBalances() const { return m_balancesImport & BalImport_Planned; }
    bool actualBalances() const { return m_balancesImport & BalImport_Actual; }
    bool isConnected() const;
    /** Rebuilds the lists the options ask for; `allGroups` builds all three account lists. Raises on failure. */
    void LoadAccountLists(bool allGroups = false);
    /**
     * Fills the lists' slots with the twelve months from `StartMonth` of `StartYear`; never raises. A query that
     * cannot run, or an amount beyond any business's books, is kept as the data's read failure.
     */
    void LoadMonthlySums(qint16 StartMonth, qint16 StartYear, bool AllGroups);
    /** The amounts of the last run's periods that were no numbers, as "account, month year: text"; they count as 0. */
    QStringList UnreadAmounts() const;
    /**
     * The amounts of the last run's periods past the twelfth, the year's closing entries, as "account, month year:
     * amount": they count in the month of the twelfth period.
     */
    QStringList YearEndAmounts() const;
    /**
     * The financial years the connected books keep, the latest first: each named by the year it starts in (in
     * AcctgAppStartingMonth), with whether it holds figures, that is amounts other than 0 of its income, cost of
     * sales, expense or wage accounts. Raises when the books cannot be read. The lists of the last build stay.
     */
    QList<WXN8_AcctgTables::BookYear> YearsHeld();
    std::shared_ptr<SubtotalsList> expenseList() const;
    std::shared_ptr<SubtotalsList> incomeList() const;
    std::shared_ptr<SubtotalsList> costOfSalesList() const;
    std::shared_ptr<SubtotalsList> employeeList() const;
    /**
     * The past performance table item with three past years written into it: from the ledger for Sage, nothing
     * ("") for MYOB.
     */
    QString WritePastPerformanceTable(const QString& TableXML);
    std::shared_ptr<SubtotalsList> accountTypeTotals() const { return m_accountTypeTotals; }
    /** The past performance years the last run left as they were, before the books begin, in words; "" if none. */
    QString PastYearsLeft() const { return m_pastYearsLeft; }
    /** Whether the books of `AccountingApplication` give the past performance table its years. */
    static bool readsPastPerformance(qint32 AccountingApplication);
    /** Whether the connected books keep employees and their wages, which the personnel table takes. */
    bool KeepsWages();

    /** Where SubmitCustomRequest's message goes; the program shows it in a message box. */
    using MessageHook = std::function<void(const QString& text)>;
    static void setMessageHook(MessageHook hook);

    /** ErrorNumber of a Go called while a run is going on. */
    static constexpr qint32 kRunning = qint32(0x80040101u);
    static constexpr qint32 kNoFigures = qint32(0x80040102u);
    /** ErrorNumber of a run whose books hold no figures for years of the past performance table. */
    static constexpr qint32 kNoPastFigures = WXN8_AcctgTables::kNoPastFigures;
    /** ErrorNumber of a run asked for personnel from books that keep no wages. */
    static constexpr qint32 kNoWages = qint32(0x80040105u);

signals:
    void XMLprocessing(QVariant& oXML);
    void TableModified(const QString& sTableID);
    void AfterImport();
    void ProgressBarChange(qint16 PercentValue, const QString& Description);

private:
    void recordFailure(qint32 number, const QString& description);
    /** Says that the books hold no figures for `period` (in words). */
    static QString noFiguresText(const QString& period);
    /** Raises when the past performance totals just built lack years the table is to take. */
    void requirePastFigures() const;
    /** Whether the three years of the past performance table all come before the books begin. */
    bool pastYearsBeforeBooks();
    void handToPlan(const QString& batch);
    void progress(qint16 percent);
    QStringList tablesWritten() const;

    std::unique_ptr<ExchangeData> m_data;
    std::unique_ptr<AccountSource> m_source;
    std::shared_ptr<WXN8_AcctgTables::PlanTables> m_planTables;
    std::shared_ptr<SubtotalsList> m_accountTypeTotals;
    QVariant m_parkedObject;
    QVariant m_planData;
    platform::xml::XmlNode m_selectedExpenses;
    QString m_userName;
    QString m_password;
    QString m_errorDescription;
    QString m_pastYearsLeft;
    bool m_pastBeforeBooks = false;
    qint32 m_errorNumber = 0;
    qint32 m_application = 0;
    qint32 m_product = AcctgWXN_VZT;
    qint32 m_balancesImport = BalImport_None;
    qint16 m_growthRateCOGS = 0;
    qint16 m_growthRateIncome = 0;
    qint16 m_growthRateExpenses = 0;
    qint16 m_growthRatePersonnel = 0;
    qint16 m_startingMonth = 0;
    qint16 m_startingYear = 0;
    qint16 m_startingMonth2 = 0;
    qint16 m_startingYear2 = 0;
    bool m_nonUSLocale = false;
    bool m_useAnnualColumnsUpdate = false;
    bool m_running = false;
};

} // namespace WXN8_ODBCAcctg
