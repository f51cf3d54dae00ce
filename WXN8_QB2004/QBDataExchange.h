#pragma once

#include "WXN8_AcctgTables/FiscalYear.h"
#include "WXN8_AcctgTables/Subtotals.h"

#include "platform/acctg/RequestProcessor.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <array>
#include <memory>
#include <optional>

namespace WXN8_PlanData {
class PlanData;
}
namespace WXN8_AcctgTables {
class PlanTables;
}

namespace WXN8_QB2004 {

using WXN8_AcctgTables::SubtotalsSet;

/**
 * Brings an accounting company's accounts, employees and amounts into the financial tables of the open plan,
 * through the accounting package's request processor and qbXML messages. The workbook binding sets the product,
 * the plan and its first month and year; the import wizard sets the options and periods and calls Go.
 */
class QBDataExchange : public QObject
{
    Q_OBJECT
public:
    enum QBWXNproduct : qint16 { QBWXN_VZT = 1, QBWXN_RZK = 2, QBWXN_YOV = 3 };
    enum QBWXN_Dialogs : qint16 { dlg_WXNtoQB = 1, dlg_QBtoWXN = 2, dlg_SelectQBcompany = 3, dlg_SelectWXNplan = 4 };
    enum QBWXN_BalancesImport : qint16 {
        BalImport_None = 0,
        BalImport_Planned = 1,
        BalImport_Actual = 4,
        BalImport_2ndYear = 8
    };
    /** The request kinds; each is also its request's requestID. */
    enum RequestKind : qint16 {
        IncomeAccounts = 1,
        CostOfGoodsSoldAccounts = 2,
        ExpenseAccounts = 4,
        Employees = 5,
        Bills = 10,
        Checks = 11,
        CreditCardCharges = 12,
        Invoices = 20,
        SalesReceipts = 21,
        Items = 50,
        AllAccounts = 60,
        Host = 100,
        Company = 101,
        IncomeReport = 300,
        ExpenseReport = 310,
        CostOfSalesReport = 320,
        BalanceSheetReport = 330,
        PayrollReport = 400
    };
    static constexpr qint32 kFiscalMonthUnknown = qint32(0x80040064u);
    static constexpr qint32 kUnsupported = qint32(0x80040000u);
    static constexpr qint32 kNoCompanyOpen = qint32(0x80040416u);
    static constexpr qint32 kProcessorMissing = qint32(0x8007007Eu);
    static constexpr qint32 kRunning = qint32(0x80040001u);
    /** The company file's processor does not speak the request version the exchange writes. */
    static constexpr qint32 kVersionMissing = qint32(0x80040002u);
    /** The books hold no figures for a period the run was to read. */
    static constexpr qint32 kNoFigures = qint32(0x80040102u);
    /** The books hold no figures for years of the past performance table. */
    static constexpr qint32 kNoPastFigures = WXN8_AcctgTables::kNoPastFigures;

    explicit QBDataExchange(QObject* parent = nullptr);
    ~QBDataExchange() override;

    /** Where request processors come from (the company-file processor by default). */
    void setProcessorFactory(platform::acctg::RequestProcessorFactory factory) { m_factory = std::move(factory); }

    bool IncludeExpenseAccounts() const { return m_includeExpenses; }
    void setIncludeExpenseAccounts(bool value) { m_includeExpenses = value; }
    bool IncludeIncomeAccounts() const { return m_includeIncome; }
    void setIncludeIncomeAccounts(bool value) { m_includeIncome = value; }
    bool IncludePastPerformance() const { return m_includePast; }
    void setIncludePastPerformance(bool value) { m_includePast = value; }
    bool IncludePersonnel() const { return m_includePersonnel; }
    void setIncludePersonnel(bool value) { m_includePersonnel = value; }
    qint16 GrowthRateCOGS() const { return m_rateCogs; }
    void setGrowthRateCOGS(qint16 value) { m_rateCogs = value; }
    qint16 GrowthRateIncome() const { return m_rateIncome; }
    void setGrowthRateIncome(qint16 value) { m_rateIncome = value; }
    qint16 GrowthRateExpenses() const { return m_rateExpenses; }
    void setGrowthRateExpenses(qint16 value) { m_rateExpenses = value; }
    qint16 GrowthRatePersonnel() const { return m_ratePersonnel; }
    void setGrowthRatePersonnel(qint16 value) { m_ratePersonnel = value; }
    /** Whether the company file's processor speaks qbXML `version`; raises when the reply cannot be read. */
    bool IsSDKVersionSupported(const QString& version);
    /** Opens the session when needed and returns the open company file; empty after a failure. */
    QString QBCompany();
    void setQBCompany(const QString& path) { m_company = path; }
    /** Sends one request in the session; empty when no session can be opened; a refused request raises. */
    QString QbSerialize(const QString& request);
    WXN8_PlanData::PlanData* WXNPlanData() const { return m_plan; }
    void setWXNPlanData(WXN8_PlanData::PlanData* plan);
    /** The plan's tables as the writers reach them (set with the plan, or directly). */
    WXN8_AcctgTables::PlanTables* planTables() const { return m_tables.get(); }
    void setPlanTables(std::shared_ptr<WXN8_AcctgTables::PlanTables> tables) { m_tables = std::move(tables); }
    bool WXNOpenPlan(const QString& planFile);
    /** A list reply (text or element) routed to its table writer: a table batch, or empty. */
    QString WXNDeserialize(const QVariant& reply);
    QVariant WXNSerialize() const { return QVariant(); }
    static qint16 MonthsOfActivity(const SubtotalsSet* set) { return WXN8_AcctgTables::monthsOfActivity(set); }
    QVariant ShowDialog(qint16 option);
    bool Go();
    QVariant SubmitCustomRequest(const QString& request);
    platform::xml::XmlNode QBExpenseAccounts();
    platform::xml::XmlNode QBIncomeAccounts();
    platform::xml::XmlNode QBCompanies();
    qint32 ErrorNumber() const { return m_errorNumber; }
    void setErrorNumber(qint32 value) { m_errorNumber = value; }
    QString ErrorDescription() const { return m_errorDescription; }
    void setErrorDescription(const QString& value) { m_errorDescription = value; }
    qint16 WXNStartingMonth();
    void setWXNStartingMonth(qint16 value) { m_wxnMonth = value; }
    qint16 WXNStartingYear();
    void setWXNStartingYear(qint16 value) { m_wxnYear = value; }
    qint16 StartingMonth();
    void setStartingMonth(qint16 value) { m_month = value; }
    qint16 StartingYear();
    void setStartingYear(qint16 value) { m_year = value; }
    qint16 StartingMonth2();
    void setStartingMonth2(qint16 value) { m_month2 = value; }
    qint16 StartingYear2();
    void setStartingYear2(qint16 value) { m_year2 = value; }
    qint16 QBStartingMonth() const { return m_fiscalMonth; }
    void setQBStartingMonth(qint16 value) { m_fiscalMonth = value; }
    qint16 WXNProduct() const { return m_product; }
    void setWXNProduct(qint16 value) { m_product = value; }
    /** The top-level expense accounts, each marked selected when the contribution margin table names it. */
    platform::xml::XmlNode SelectedExpenses();
    void setSelectedExpenses(const platform::xml::XmlNode& list);
    QStringList GetTablesAffected() const;
    qint16 QBMajorVersion();
    void setQBMajorVersion(qint16) {}
    qint16 QBMinorVersion() const { return m_minor; }
    void setQBMinorVersion(qint16 value) { m_minor = value; }
    qint16 BalancesImport() const { return m_balances; }
    void setBalancesImport(qint16 value);
    bool UseAnnualColumnsUpdate() const { return m_annualColumns; }
    void setUseAnnualColumnsUpdate(bool value) { m_annualColumns = value; }

    // Session and messages.
    bool EnsureSession();
    bool IsSessionOpen();
    void ReleaseSession();
    /** Keeps what the processor could not read of the run's periods, before the session goes. */
    void keepUnreadAmounts();
    bool isNonUSEdition() const { return m_nonUS; }
    bool isUKEdition() const { return m_uk; }
    QString BuildRequest(qint16 kind, const QString& fromDate = QString(), const QString& toDate = QString()) const;
    /** The request text of `kind` in qbXML `version`. */
    static QString requestText(qint16 kind, const QString& version, const QString& fromDate, const QString& toDate);
    static QString QbxmlHeader(const QString& version);
    static QString QbxmlFooter();
    static QString BuildTxnDateFilter(const QString& fromDate, const QString& toDate);
    static void TwelveMonthPeriod(qint16 month, qint16 year, QString& fromDate, QString& toDate);
    static void MonthPeriod(qint16 month, qint16 year, QString& fromDate, QString& toDate);
    static qint16 DaysInMonth(qint16 month, qint16 year);
    /** The leading number of a report or reply text, read with a point ("12.5x" gives 12.5, "x" 0). */
    static double leadingNumber(const QString& text);

    // Monthly sums.
    void StepMonth(qint16 index, qint16& month, qint16& year, qint16 startMonth, qint16 startYear);
    void LoadAccountLists();
    void SetAnnualAvailability();
    const std::array<bool, 4>& annualAvailable() const { return m_annualAvailable; }
    void ReadAccountReport(const QString& request, SubtotalsSet* sums, qint16 slot = 0);
    QString TopLevelAccountName(const QString& listId, qint16 listKind) const;
    void ImportPersonnelBalances(SubtotalsSet* target, qint16 startMonth, qint16 startYear);
    void ImportExpenseBalances(qint16 startMonth, qint16 startYear);
    void ImportIncomeBalances(qint16 startMonth, qint16 startYear);
    bool payrollAvailable() const { return m_payrollAvailable; }
    /** The ids of the tables whose account rows the last run wrote (none when the plan has no such table). */
    QStringList tablesWritten() const { return m_written; }
    /** The amounts of the last run's periods that were no numbers, as "date, account: text"; they counted as 0. */
    QStringList UnreadAmounts() const { return m_unread; }
    /** The past performance years the last run left as they were, before the books begin, in words; "" if none. */
    QString PastYearsLeft() const { return m_pastYearsLeft; }
    /**
     * The fiscal years the company file's transactions fall in, from the first to the last, the latest first: each
     * named by the year it starts in (in QBStartingMonth), with whether a transaction falls in it; read once a
     * session. Raises when the processor refuses a request; empty when no session opens or the books hold no
     * transaction.
     */
    QList<WXN8_AcctgTables::BookYear> YearsHeld();

    // Past performance.
    /** The past performance table's item text with its blocks filled; "" when it does not load. */
    QString WritePastPerformanceTable(const QString& tableXml);
    std::unique_ptr<SubtotalsSet> BuildAccountTypeTotals();
    void ReadBalanceSheetByType(qint16 period, const QString& request, SubtotalsSet* totals, bool showProgress);
    const SubtotalsSet* accountTypeTotals() const { return m_typeTotals.get(); }

    /** The month-sum sets of the last run (null when the run did not build them). */
    enum class SumSet { Expense, Expense2, Personnel, Personnel2, Income, Income2, COGS, COGS2 };
    SubtotalsSet* sums(SumSet set) const;

Q_SIGNALS:
    void XMLprocessing(QVariant& oXML);
    void TableModified(const QString& sTableID);
    void AfterImport();
    void ProgressBarChange(qint16 PercentValue, const QString& Description);

private:
    QString dispatchReply(const platform::xml::XmlNode& element);
    QString routeExpenseReply(const platform::xml::XmlNode& reply);
    platform::xml::XmlNode buildExpenseAccountList();
    platform::xml::XmlDocument fetchList(qint16 kind);
    void importPayrollMonth(const QString& request, SubtotalsSet* target, qint16 monthIndex);
    void importTransactions(const QString& request, qint16 monthIndex, qint16 kind);
    void importSales(const QString& request, qint16 monthIndex, qint16 kind);
    QString accountOfItem(const QString& itemId, qint16 kind) const;
    void spreadAccountBalances();
    void progress(qint16 percent, const QString& text);
    void handToPlan(const QString& text);
    /** Reads the month sums of the run's periods; raises when the books hold no figure for a period to fill. */
    void readAmounts();
    void runAmounts(QString& expenseText, QString& salesText, QString& personnelText);
    /**
     * Reads what the run is to write and raises its refusals (no figures, years of past performance lacking)
     * before anything is written, without progress: a refused run leaves the workbook as it was, hidden cells too.
     */
    void refuseBeforeWriting();
    /** Raises when the month sums just read hold no figure for a period the run is to fill. */
    void requireFigures();
    /** Raises when the account-type totals just built lack years the past performance table is to take. */
    void requirePastFigures();
    void snapshotTables();
    void restoreTables();
    /** The request versions the company file's processor speaks; raises when its reply cannot be read. */
    QStringList hostVersions();
    /** Whether the processor speaks the request version the exchange writes; when not, the refusal in words. */
    bool requireRequestVersion();

    platform::acctg::RequestProcessorFactory m_factory;
    std::shared_ptr<platform::acctg::RequestProcessor> m_processor;
    QString m_ticket;
    bool m_nonUS = false;
    bool m_uk = false;
    bool m_running = false;

    bool m_includeExpenses = false;
    bool m_includeIncome = false;
    bool m_includePast = false;
    bool m_includePersonnel = false;
    qint16 m_rateCogs = 0;
    qint16 m_rateIncome = 0;
    qint16 m_rateExpenses = 0;
    qint16 m_ratePersonnel = 0;
    QString m_company;
    WXN8_PlanData::PlanData* m_plan = nullptr;
    std::shared_ptr<WXN8_AcctgTables::PlanTables> m_tables;
    qint32 m_errorNumber = 0;
    QString m_errorDescription;
    qint16 m_wxnMonth = 0;
    qint16 m_wxnYear = 0;
    qint16 m_month = 0;
    qint16 m_year = 0;
    qint16 m_month2 = 0;
    qint16 m_year2 = 0;
    qint16 m_fiscalMonth = 0;
    qint16 m_product = 0;
    qint16 m_major = 0;
    qint16 m_minor = 0;
    qint16 m_balances = 0;
    bool m_planned = false;
    bool m_actual = false;
    bool m_secondYear = false;
    QStringList m_unread;
    QString m_pastYearsLeft;
    bool m_pastBeforeBooks = false;
    bool m_silent = false;
    std::optional<QList<WXN8_AcctgTables::BookYear>> m_yearsHeld;
    qint16 m_yearsHeldMonth = 0;
    bool m_annualColumns = false;
    std::array<bool, 4> m_annualAvailable{};
    bool m_payrollAvailable = false;

    platform::xml::XmlDocument m_selectedExpenses;
    platform::xml::XmlDocument m_expenseAccounts;
    platform::xml::XmlDocument m_incomeAccounts;
    platform::xml::XmlDocument m_cogsAccounts;
    platform::xml::XmlDocument m_employees;
    platform::xml::XmlDocument m_items;
    std::array<std::unique_ptr<SubtotalsSet>, 8> m_sums;
    QHash<QString, QString> m_billableLines;
    QStringList m_snapshot;
    QStringList m_written;
    std::unique_ptr<SubtotalsSet> m_typeTotals;
};

} // namespace WXN8_QB2004
