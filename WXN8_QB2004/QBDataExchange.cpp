#include "WXN8_QB2004/QBDataExchange.h"

#include "WXN8_QB2004/QB2004Texts.h"

#include "WXN8_AcctgTables/BlockRows.h"
#include "WXN8_AcctgTables/PlanDataTables.h"
#include "WXN8_AcctgTables/TableWriter.h"

#include "WXN8_PlanData/plan/PlanData.h"

#include "common/RegAPI.h"
#include "platform/com/Clock.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_AcctgTables::Subtotals;

namespace WXN8_QB2004 {

namespace BlockRows = WXN8_AcctgTables::BlockRows;

namespace {

const QString kCrLf = u"\r\n"_s;
const QString kMarginTable = u"20000000000000000000000000002090"_s;

QString errorText(const QString& id)
{
    return QB2004Texts::text(u"errors"_s, id);
}

QString childText(const XmlNode& node, const QString& path)
{
    if (node.isNull())
        return QString();
    const XmlNode found = node.selectSingleNode(path);
    return found.isNull() ? QString() : found.text();
}

bool readsTrue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        com::raiseError(com::ComError::TypeMismatch);
    return value != 0;
}

// The names of a list reply's entries that get rows: top-level accounts, or every employee.
QStringList rowNames(const XmlNode& reply, bool everyEntry)
{
    QStringList names;
    for (const XmlNode& entry : BlockRows::elementChildren(reply)) {
        if (!everyEntry && childText(entry, u"Sublevel"_s) != u"0"_s)
            continue;
        const XmlNode name = entry.selectSingleNode(u"Name"_s);
        if (!name.isNull())
            names << name.text();
    }
    return names;
}

qint16 englishMonth(const QString& name)
{
    static const QStringList kMonths = {u"january"_s, u"february"_s, u"march"_s,     u"april"_s,
                                        u"may"_s,     u"june"_s,     u"july"_s,      u"august"_s,
                                        u"september"_s, u"october"_s, u"november"_s, u"december"_s};
    const QString key = name.trimmed().toLower();
    for (int i = 0; i < kMonths.size(); ++i) {
        if (key == kMonths.at(i) || (key.size() >= 3 && kMonths.at(i).startsWith(key)))
            return qint16(i + 1);
    }
    return 0;
}

} // namespace

QBDataExchange::QBDataExchange(QObject* parent) : QObject(parent), m_factory(&platform::acctg::createRequestProcessor)
{
    setBalancesImport(BalImport_None);
}

QBDataExchange::~QBDataExchange() = default;

void QBDataExchange::setWXNPlanData(WXN8_PlanData::PlanData* plan)
{
    m_plan = plan;
    m_tables = plan ? std::make_shared<WXN8_AcctgTables::PlanDataTables>(plan) : nullptr;
}

bool QBDataExchange::WXNOpenPlan(const QString& planFile)
{
    if (!m_plan)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return m_plan->OpenPlan(planFile);
}

void QBDataExchange::setBalancesImport(qint16 value)
{
    m_balances = value;
    m_planned = value & BalImport_Planned;
    m_actual = value & BalImport_Actual;
    m_secondYear = value & BalImport_2ndYear;
}

// ---- Period settings -------------------------------------------------------------------------------------------

qint16 QBDataExchange::WXNStartingMonth()
{
    if (m_wxnMonth == 0)
        m_wxnMonth = m_month;
    return m_wxnMonth;
}

qint16 QBDataExchange::WXNStartingYear()
{
    if (m_wxnYear == 0)
        m_wxnYear = m_year;
    return m_wxnYear;
}

qint16 QBDataExchange::StartingMonth()
{
    if (!IsSessionOpen())
        EnsureSession();
    if (m_month == 0)
        m_month = m_wxnMonth;
    return m_month;
}

qint16 QBDataExchange::StartingYear()
{
    if (m_year == 0)
        m_year = qint16(m_wxnYear - 1);
    return m_year;
}

qint16 QBDataExchange::StartingMonth2()
{
    if (!IsSessionOpen())
        EnsureSession();
    if (m_month2 == 0)
        m_month2 = m_wxnMonth;
    return m_month2;
}

qint16 QBDataExchange::StartingYear2()
{
    if (m_year2 == 0)
        m_year2 = qint16(m_wxnYear - 1);
    return m_year2;
}

qint16 QBDataExchange::QBMajorVersion()
{
    if (EnsureSession()) {
        try {
            m_major = m_processor->MajorVersion();
            m_minor = m_processor->MinorVersion();
        } catch (const com::ComError&) {
        }
    }
    return m_major;
}

QStringList QBDataExchange::GetTablesAffected() const
{
    if (m_product == QBWXN_VZT || m_product == QBWXN_YOV)
        return {u"20000000000000000000000000000400"_s, u"21000000000000000000000000000400"_s,
                u"20000000000000000000000000000600"_s, u"21000000000000000000000000000600"_s,
                u"20000000000000000000000000000800"_s, u"20000000000000000000000000000500"_s};
    if (m_product == QBWXN_RZK)
        return {kMarginTable, u"20000000000000000000000000003500"_s, u"21000000000000000000000000003500"_s,
                u"20000000000000000000000000000400"_s, u"21000000000000000000000000000400"_s};
    return {};
}

// ---- Session ---------------------------------------------------------------------------------------------------

bool QBDataExchange::IsSessionOpen()
{
    if (!m_processor)
        return false;
    try {
        return !m_processor->GetCurrentCompanyFileName(m_ticket).isEmpty();
    } catch (const com::ComError&) {
        return false;
    }
}

bool QBDataExchange::EnsureSession()
{
    if (IsSessionOpen())
        return true;
    try {
        m_processor = m_factory ? m_factory() : nullptr;
        if (!m_processor)
            com::raiseError(com::ComError::CannotCreateObject);
        m_processor->OpenConnection(QB2004Texts::text(QString(), u"app-id"_s),
                                    QB2004Texts::text(QString(), u"app-name"_s));
        m_ticket = m_processor->BeginSession(m_company, 2);
    } catch (const com::ComError& error) {
        m_processor.reset();
        m_errorNumber = error.number();
        if (error.number() == com::ComError::CannotCreateObject || error.number() == kProcessorMissing)
            m_errorDescription = errorText(u"not-installed-1"_s) + kCrLf + kCrLf + errorText(u"not-installed-2"_s)
                                 + kCrLf + kCrLf + errorText(u"not-installed-3"_s);
        else if (error.number() == kNoCompanyOpen)
            m_errorDescription = errorText(u"company-not-open"_s);
        else
            m_errorDescription = errorText(u"numbered"_s).arg(error.number()).arg(error.description());
        return false;
    }
    m_nonUS = false;
    m_uk = false;
    try {
        const QString first = m_processor->QBXMLVersionsForSession(m_ticket).value(0).left(2).toUpper();
        if (first == u"CA"_s)
            m_nonUS = true;
        else if (first == u"UK"_s)
            m_nonUS = m_uk = true;
    } catch (const com::ComError&) {
    }
    bool result = true;
    if (m_fiscalMonth == 0) {
        XmlDocument reply;
        try {
            reply.loadXML(m_processor->ProcessRequest(m_ticket, BuildRequest(Company)));
        } catch (const com::ComError&) {
        }
        if (reply.selectSingleNode(u"//CompanyRet"_s).isNull()) {
            m_errorNumber = kFiscalMonthUnknown;
            m_errorDescription = errorText(u"fiscal-month"_s);
            result = false;
        } else {
            // The month name is read as English, whatever the user's regional settings.
            m_fiscalMonth = englishMonth(childText(reply.documentElement(), u"//FirstMonthFiscalYear"_s));
            if (m_fiscalMonth == 0) {
                m_errorNumber = kUnsupported;
                m_errorDescription = errorText(u"english-required"_s);
                result = false;
            }
        }
    }
    return result;
}

void QBDataExchange::ReleaseSession()
{
    m_processor.reset();
    m_ticket.clear();
    m_company.clear();
}

QString QBDataExchange::QBCompany()
{
    if (!EnsureSession())
        return m_company;
    if (!m_nonUS && !IsSDKVersionSupported(u"1.1"_s)) {
        m_errorNumber = kUnsupported;
        m_errorDescription = errorText(u"update-r2"_s);
        return QString();
    }
    m_company = m_processor->GetCurrentCompanyFileName(m_ticket);
    m_major = m_processor->MajorVersion();
    m_minor = m_processor->MinorVersion();
    return m_company;
}

bool QBDataExchange::IsSDKVersionSupported(const QString& version)
{
    if (m_nonUS)
        return true;
    XmlDocument reply;
    if (!reply.loadXML(QbSerialize(BuildRequest(Host))))
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return !reply.documentElement().selectSingleNode(u"//SupportedQBXMLVersion[text() = $version]"_s, {{u"version"_s, version}}).isNull();
}

QString QBDataExchange::QbSerialize(const QString& request)
{
    if (!EnsureSession())
        return QString();
    return m_processor->ProcessRequest(m_ticket, request);
}

// ---- Messages --------------------------------------------------------------------------------------------------

QString QBDataExchange::QbxmlHeader(const QString& version)
{
    QString second = version == u"1.0"_s ? u"<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' >"_s
                                         : u"<?qbxml version=\""_s + version + u"\"?>"_s;
    return u"<?xml version=\"1.0\"?>"_s + kCrLf + second + kCrLf + u"<QBXML>"_s + kCrLf
           + u"<QBXMLMsgsRq onError=\"continueOnError\">"_s;
}

QString QBDataExchange::QbxmlFooter()
{
    return u"</QBXMLMsgsRq>"_s + kCrLf + u"</QBXML>"_s;
}

QString QBDataExchange::BuildTxnDateFilter(const QString& fromDate, const QString& toDate)
{
    if (fromDate.isEmpty() && toDate.isEmpty())
        return QString();
    return u"<TxnDateRangeFilter><FromTxnDate>"_s + fromDate + u"</FromTxnDate><ToTxnDate>"_s + toDate
           + u"</ToTxnDate></TxnDateRangeFilter>"_s;
}

QString QBDataExchange::BuildRequest(qint16 kind, const QString& fromDate, const QString& toDate) const
{
    QString version;
    if (m_uk)
        version = u"UK2.0"_s;
    else if (m_nonUS)
        version = u"CA2.0"_s;
    else if (kind == PayrollReport)
        version = u"3.0"_s;
    else if (kind >= IncomeReport)
        version = u"2.0"_s;
    else
        version = u"1.0"_s;
    return requestText(kind, version, fromDate, toDate);
}

QString QBDataExchange::requestText(qint16 kind, const QString& version, const QString& fromDate, const QString& toDate)
{
    const QString n = u"\""_s + QString::number(kind) + u"\""_s;
    QStringList lines;
    switch (kind) {
    case IncomeAccounts:
    case CostOfGoodsSoldAccounts:
    case ExpenseAccounts:
        lines << u"<AccountQueryRq requestID="_s + n + u">"_s
              << (kind == IncomeAccounts            ? u"<AccountType>Income</AccountType>"_s
                  : kind == CostOfGoodsSoldAccounts ? u"<AccountType>CostOfGoodsSold</AccountType>"_s
                                                    : u"<AccountType>Expense</AccountType>"_s)
              << u"</AccountQueryRq>"_s;
        break;
    case Employees:
        lines << u"<EmployeeQueryRq  requestID="_s + n + u"/>"_s;
        break;
    case Host:
        lines << u"<HostQueryRq requestID="_s + n + u"/>"_s;
        break;
    case Company:
        lines << u"<CompanyQueryRq requestID="_s + n + u"/>"_s;
        break;
    case Items:
        lines << u"<ItemQueryRq requestID="_s + n + u">"_s << u"</ItemQueryRq>"_s;
        break;
    case AllAccounts:
        lines << u"<AccountQueryRq requestID="_s + n + u">"_s << u"</AccountQueryRq>"_s;
        break;
    case Bills:
    case Checks:
    case CreditCardCharges:
    case Invoices:
    case SalesReceipts: {
        const QString element = kind == Bills               ? u"BillQueryRq"_s
                                : kind == Checks            ? u"CheckQueryRq"_s
                                : kind == CreditCardCharges ? u"CreditCardChargeQueryRq"_s
                                : kind == Invoices          ? u"InvoiceQueryRq"_s
                                                            : u"SalesReceiptQueryRq"_s;
        lines << u"<"_s + element + u" requestID="_s + n + u">"_s + BuildTxnDateFilter(fromDate, toDate)
              << u"<IncludeLineItems>1</IncludeLineItems>"_s << u"</"_s + element + u">"_s;
        break;
    }
    case IncomeReport:
    case ExpenseReport:
    case CostOfSalesReport:
    case BalanceSheetReport: {
        const QString filter = kind == IncomeReport        ? u"OrdinaryIncome"_s
                               : kind == ExpenseReport     ? u"OrdinaryExpense"_s
                               : kind == CostOfSalesReport ? u"CostOfSales"_s
                                                           : u"AccountTypeFilterValue"_s;
        lines << u"<GeneralSummaryReportQueryRq>"_s
              << (kind == BalanceSheetReport
                      ? u"<GeneralSummaryReportType>BalanceSheetStandard</GeneralSummaryReportType>"_s
                      : u"<GeneralSummaryReportType>ProfitAndLossStandard</GeneralSummaryReportType>"_s)
              << u"<ReportPeriod><FromReportDate>"_s + fromDate + u"</FromReportDate><ToReportDate>"_s + toDate
                     + u"</ToReportDate></ReportPeriod>"_s
              << u"<ReportAccountFilter><AccountTypeFilter>"_s + filter
                     + u"</AccountTypeFilter></ReportAccountFilter>"_s
              << u"<SummarizeColumnsBy>Month</SummarizeColumnsBy>"_s << u"</GeneralSummaryReportQueryRq>"_s;
        break;
    }
    case PayrollReport:
        lines << u"<PayrollDetailReportQueryRq>"_s
              << u"<PayrollDetailReportType>PayrollItemDetail</PayrollDetailReportType>"_s
              << u"<ReportPeriod><FromReportDate>"_s + fromDate + u"</FromReportDate><ToReportDate>"_s + toDate
                     + u"</ToReportDate></ReportPeriod>"_s
              << u"</PayrollDetailReportQueryRq>"_s;
        break;
    default:
        break;
    }
    QString text = QbxmlHeader(version) + kCrLf;
    for (const QString& line : lines)
        text += line + kCrLf;
    return text + QbxmlFooter();
}

qint16 QBDataExchange::DaysInMonth(qint16 month, qint16 year)
{
    const QDate first(year, month, 1);
    return first.isValid() ? qint16(first.daysInMonth()) : qint16(0);
}

void QBDataExchange::TwelveMonthPeriod(qint16 month, qint16 year, QString& fromDate, QString& toDate)
{
    fromDate = QString::number(year) + u'-' + QStringLiteral("%1").arg(month, 2, 10, QChar(u'0')) + u"-01"_s;
    const qint16 lastMonth = month == 1 ? qint16(12) : qint16(month - 1);
    const qint16 lastYear = month == 1 ? year : qint16(year + 1);
    toDate = QString::number(lastYear) + u'-' + QStringLiteral("%1").arg(lastMonth, 2, 10, QChar(u'0')) + u'-'
             + QStringLiteral("%1").arg(DaysInMonth(lastMonth, lastYear), 2, 10, QChar(u'0'));
}

void QBDataExchange::MonthPeriod(qint16 month, qint16 year, QString& fromDate, QString& toDate)
{
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
    fromDate = QString::number(year) + u'-' + mm + u"-01"_s;
    toDate = QString::number(year) + u'-' + mm + u'-' + QStringLiteral("%1").arg(DaysInMonth(month, year), 2, 10, QChar(u'0'));
}

double QBDataExchange::leadingNumber(const QString& text)
{
    static const QRegularExpression kNumber(u"^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"_s);
    const QRegularExpressionMatch match = kNumber.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

QVariant QBDataExchange::SubmitCustomRequest(const QString& request)
{
    Q_UNUSED(request);
    return QVariant();
}

// ---- Lists -----------------------------------------------------------------------------------------------------

XmlDocument QBDataExchange::fetchList(qint16 kind)
{
    XmlDocument list;
    if (!list.loadXML(QbSerialize(BuildRequest(kind))))
        return XmlDocument();
    return list;
}

XmlNode QBDataExchange::QBExpenseAccounts()
{
    XmlDocument list;
    const QString reply = QbSerialize(BuildRequest(ExpenseAccounts));
    return !reply.isEmpty() && list.loadXML(reply) ? list.documentElement() : XmlNode();
}

XmlNode QBDataExchange::QBIncomeAccounts()
{
    XmlDocument list;
    const QString reply = QbSerialize(BuildRequest(IncomeAccounts));
    return !reply.isEmpty() && list.loadXML(reply) ? list.documentElement() : XmlNode();
}

XmlNode QBDataExchange::QBCompanies()
{
    QString program;
    if (!common::RegAPI::QueryValue(common::RegAPI::Hive::Machine,
                                    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\qbw32.exe"_s, QString(),
                                    program))
        return XmlNode();
    program.replace(u'/', u'\\');
    const qsizetype cut = program.lastIndexOf(u'\\');
    if (cut < 0)
        return XmlNode();
    const QString folder = program.left(cut);
    const QDir dir(QString(folder).replace(u'\\', u'/'));
    if (!dir.exists())
        return XmlNode();
    XmlDocument list;
    list.loadXML(u"<qbcompanies/>"_s);
    XmlNode root = list.documentElement();
    for (const QString& file : dir.entryList({u"*.qbw"_s}, QDir::Files, QDir::Name)) {
        XmlNode company = root.appendChild(list.createElement(u"company"_s));
        company.appendChild(list.createElement(u"name"_s)).appendChild(list.createCDATASection(file));
        company.appendChild(list.createElement(u"fullpath"_s))
            .appendChild(list.createCDATASection(folder + u'\\' + file));
    }
    return root;
}

XmlNode QBDataExchange::SelectedExpenses()
{
    if (m_selectedExpenses.documentElement().isNull() && EnsureSession())
        m_selectedExpenses = XmlDocument(buildExpenseAccountList().ownerDocument());
    return m_selectedExpenses.documentElement();
}

void QBDataExchange::setSelectedExpenses(const XmlNode& list)
{
    XmlDocument copy;
    if (!list.isNull())
        copy.loadXML(list.xml());
    m_selectedExpenses = copy;
}

XmlNode QBDataExchange::buildExpenseAccountList()
{
    if (m_product != QBWXN_RZK || !m_tables)
        return XmlNode();
    XmlDocument margin;
    try {
        margin.loadXML(m_tables->tableText(kMarginTable));
    } catch (const com::ComError&) {
        return XmlNode();
    }
    const XmlNode tableBlocks = margin.documentElement().selectSingleNode(u"tableblocks"_s);
    if (tableBlocks.isNull())
        return XmlNode();
    QSet<QString> cells;
    for (const XmlNode& cell : tableBlocks.selectNodes(u".//c"_s))
        cells.insert(cell.text().toLower());
    try {
        m_expenseAccounts = fetchList(ExpenseAccounts);
    } catch (const com::ComError&) {
    }
    XmlDocument list;
    list.loadXML(u"<expenseAccounts/>"_s);
    XmlNode root = list.documentElement();
    for (const XmlNode& account : m_expenseAccounts.selectNodes(u"//AccountRet"_s)) {
        const XmlNode sublevel = account.selectSingleNode(u"Sublevel"_s);
        if (!sublevel.isNull() && sublevel.text() != u"0"_s)
            continue;
        const QString name = childText(account, u"Name"_s);
        XmlNode entry = root.appendChild(list.createElement(u"account"_s));
        entry.setAttribute(u"id"_s, childText(account, u"ListID"_s));
        // Compared in code, so a name with an apostrophe is matched like any other.
        entry.setAttribute(u"selected"_s, cells.contains(name.toLower()) ? u"True"_s : u"False"_s);
        entry.appendChild(list.createElement(u"name"_s)).appendChild(list.createCDATASection(name));
    }
    return root;
}

// ---- Reply dispatch --------------------------------------------------------------------------------------------

QString QBDataExchange::WXNDeserialize(const QVariant& reply)
{
    XmlDocument loaded;
    XmlNode element;
    if (reply.canConvert<XmlNode>() && reply.userType() == qMetaTypeId<XmlNode>()) {
        element = reply.value<XmlNode>();
    } else if (reply.userType() == qMetaTypeId<XmlDocument>()) {
        element = reply.value<XmlDocument>().documentElement();
    } else if (loaded.loadXML(reply.toString())) {
        element = loaded.documentElement();
    }
    if (element.isNull())
        return QString();
    try {
        return dispatchReply(element);
    } catch (const std::exception&) {
        return QString();
    }
}

QString QBDataExchange::dispatchReply(const XmlNode& element)
{
    XmlNode reply = element.ownerDocument().selectSingleNode(u"//AccountQueryRs"_s);
    if (reply.isNull())
        reply = element.ownerDocument().selectSingleNode(u"//EmployeeQueryRs"_s);
    if (reply.isNull() || !reply.hasAttribute(u"requestID"_s))
        com::raiseError(com::ComError::ObjectVariableNotSet);
    static const QRegularExpression kDigits(u"^\\d+"_s);
    const qint32 id = kDigits.match(reply.attribute(u"requestID"_s)).captured(0).toInt();
    if (!m_tables)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    const QDateTime now = com::Clock::now();
    QString items;
    if (id == IncomeAccounts)
        items = WXN8_AcctgTables::writeRows(*m_tables, WXN8_AcctgTables::Writers::sales(), rowNames(reply, false), now);
    else if (id == ExpenseAccounts)
        items = routeExpenseReply(reply);
    else if (id == Employees)
        items = WXN8_AcctgTables::writeRows(*m_tables, WXN8_AcctgTables::Writers::personnel(), rowNames(reply, true), now);
    else if (id == CostOfGoodsSoldAccounts)
        items = WXN8_AcctgTables::writeRows(*m_tables, WXN8_AcctgTables::Writers::costOfSales(), rowNames(reply, false),
                                            now);
    return WXN8_AcctgTables::tableBatch(items);
}

QString QBDataExchange::routeExpenseReply(const XmlNode& reply)
{
    const QDateTime now = com::Clock::now();
    if (m_product == QBWXN_VZT || m_product == QBWXN_YOV)
        return WXN8_AcctgTables::writeRows(*m_tables, WXN8_AcctgTables::Writers::expenses(), rowNames(reply, false), now);
    if (m_product != QBWXN_RZK)
        return QString();
    // Only the accounts the user left selected, and only top-level ones.
    QSet<QString> dropped;
    const XmlNode selected = SelectedExpenses();
    if (selected.isNull())
        return QString();
    QSet<QString> ids;
    for (const XmlNode& account : reply.selectNodes(u"AccountRet/ListID"_s))
        ids.insert(account.text());
    for (const XmlNode& account : selected.selectNodes(u"account"_s)) {
        if (!account.hasAttribute(u"selected"_s))
            com::raiseError(com::ComError::InvalidUseOfNull);
        if (readsTrue(account.attribute(u"selected"_s)))
            continue;
        if (!ids.contains(account.attribute(u"id"_s)))
            com::raiseError(com::ComError::ObjectVariableNotSet);
        dropped.insert(account.attribute(u"id"_s));
    }
    QStringList names;
    for (const XmlNode& entry : BlockRows::elementChildren(reply)) {
        if (dropped.contains(childText(entry, u"ListID"_s)) || childText(entry, u"Sublevel"_s) != u"0"_s)
            continue;
        names << childText(entry, u"Name"_s);
    }
    return WXN8_AcctgTables::writeRows(*m_tables, WXN8_AcctgTables::Writers::contributionMargin(), names, now);
}

// ---- Monthly sums ----------------------------------------------------------------------------------------------

SubtotalsSet* QBDataExchange::sums(SumSet set) const
{
    return m_sums[size_t(set)].get();
}

namespace {

std::unique_ptr<SubtotalsSet> buildSubtotalsList(const XmlDocument& list, bool employees)
{
    auto set = std::make_unique<SubtotalsSet>();
    const XmlNode root = list.documentElement();
    if (root.isNull())
        return set;
    for (const XmlNode& entry : root.selectNodes(employees ? u"//EmployeeRet"_s : u"//AccountRet"_s)) {
        const XmlNode sublevel = entry.selectSingleNode(u"Sublevel"_s);
        const XmlNode name = entry.selectSingleNode(u"Name"_s);
        if ((sublevel.isNull() || sublevel.text() == u"0"_s) && !name.isNull())
            set->add(name.text());
    }
    return set;
}

} // namespace

void QBDataExchange::LoadAccountLists()
{
    for (auto& set : m_sums)
        set.reset();
    auto build = [this](SumSet set, const XmlDocument& list, bool employees) {
        m_sums[size_t(set)] = buildSubtotalsList(list, employees);
    };
    const bool amounts = m_balances != 0;
    if (m_includeExpenses || m_includePersonnel || m_includePast) {
        m_expenseAccounts = fetchList(ExpenseAccounts);
        if (amounts) {
            build(SumSet::Expense, m_expenseAccounts, false);
            if (m_secondYear)
                build(SumSet::Expense2, m_expenseAccounts, false);
        }
    }
    if (m_includePersonnel) {
        m_employees = fetchList(Employees);
        if (amounts)
            build(SumSet::Personnel, m_employees, true);
    }
    if (m_includeIncome || m_includePast) {
        m_incomeAccounts = fetchList(IncomeAccounts);
        if (amounts) {
            build(SumSet::Income, m_incomeAccounts, false);
            m_cogsAccounts = fetchList(CostOfGoodsSoldAccounts);
            build(SumSet::COGS, m_cogsAccounts, false);
            if (m_secondYear) {
                build(SumSet::Income2, m_incomeAccounts, false);
                build(SumSet::Personnel2, m_employees, true);
                build(SumSet::COGS2, m_cogsAccounts, false);
            }
        } else {
            m_cogsAccounts = XmlDocument();
        }
    }
    if (amounts)
        m_items = fetchList(Items);
}

void QBDataExchange::StepMonth(qint16 index, qint16& month, qint16& year, qint16 startMonth, qint16 startYear)
{
    if (index == 1) {
        month = startMonth != 0 ? startMonth : m_wxnMonth;
        year = startYear != 0 ? startYear : m_wxnYear;
        return;
    }
    if (month == 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

void QBDataExchange::SetAnnualAvailability()
{
    const QDate today = com::Clock::today();
    const int start = m_month;
    for (int k = 1; k <= 4; ++k) {
        const int y = m_year + k;
        bool ended = false;
        if (start == 1)
            ended = y < today.year() || (y == today.year() && today.month() == 12);
        else
            ended = y < today.year() - 1 || (y == today.year() - 1 && today.month() >= start - 1);
        m_annualAvailable[size_t(k - 1)] = ended;
    }
}

void QBDataExchange::ReadAccountReport(const QString& request, SubtotalsSet* sums, qint16 slot)
{
    if (!sums)
        return;
    XmlDocument reply;
    try {
        if (!reply.loadXML(QbSerialize(request)))
            return;
    } catch (const com::ComError&) {
        return;
    }
    static const QString kDot = u" \u00b7 "_s;
    for (const XmlNode& row : reply.selectNodes(u"//RowData[@rowType=\"account\"]"_s)) {
        if (!row.hasAttribute(u"value"_s))
            continue;
        QString name = row.attribute(u"value"_s);
        if (name.contains(u':'))
            continue;
        if (name.contains(kDot))
            name = name.mid(name.indexOf(kDot) + kDot.size()).trimmed();
        Subtotals* record = sums->find(name);
        if (!record)
            continue;
        QList<XmlNode> cols;
        for (const XmlNode& child : BlockRows::elementChildren(row.parentNode())) {
            if (child.nodeName() == u"ColData"_s)
                cols.append(child);
        }
        if (slot != 0) {
            if (cols.size() > 13 && slot >= 1 && slot <= 16)
                record->setSubTotal(slot, leadingNumber(cols.at(13).attribute(u"value"_s)));
            continue;
        }
        // The label comes first and the total last: only the month columns between them count, so a report of
        // fewer than twelve months does not add its total as a month.
        const qsizetype months = std::min<qsizetype>(12, cols.size() - 2);
        for (qint16 k = 1; k <= months; ++k)
            record->addSubTotal(k, leadingNumber(cols.at(k).attribute(u"value"_s)));
    }
}

QString QBDataExchange::TopLevelAccountName(const QString& listId, qint16 listKind) const
{
    const XmlDocument* list = listKind == ExpenseAccounts          ? &m_expenseAccounts
                              : listKind == IncomeAccounts          ? &m_incomeAccounts
                              : listKind == CostOfGoodsSoldAccounts ? &m_cogsAccounts
                                                                    : nullptr;
    if (!list || list->documentElement().isNull())
        return QString();
    XmlNode account = list->documentElement().selectSingleNode(u"//ListID[. = $id]"_s, {{u"id"_s, listId}}).parentNode();
    for (int depth = 0; depth < 64 && !account.isNull(); ++depth) {
        if (childText(account, u"Sublevel"_s) == u"0"_s)
            return childText(account, u"Name"_s);
        const QString parent = childText(account, u"ParentRef/ListID"_s);
        account = list->documentElement().selectSingleNode(u"//ListID[. = $id]"_s, {{u"id"_s, parent}}).parentNode();
    }
    return QString();
}

// ---- Balances from transactions and payroll --------------------------------------------------------------------

void QBDataExchange::ImportPersonnelBalances(SubtotalsSet* target, qint16 startMonth, qint16 startYear)
{
    qint16 month = 0;
    qint16 year = 0;
    for (qint16 i = 1; i <= 12; ++i) {
        progress(qint16(std::nearbyint(i / 12.0 * 100)), QB2004Texts::text(u"progress"_s, u"personnel"_s));
        StepMonth(i, month, year, startMonth, startYear);
        QString from;
        QString to;
        MonthPeriod(month, year, from, to);
        importPayrollMonth(BuildRequest(PayrollReport, from, to), target, i);
        if (!m_payrollAvailable)
            break;
    }
}

void QBDataExchange::importPayrollMonth(const QString& request, SubtotalsSet* target, qint16 monthIndex)
{
    XmlDocument reply;
    bool loaded = false;
    try {
        loaded = reply.loadXML(QbSerialize(request));
    } catch (const com::ComError&) {
    }
    m_payrollAvailable = false;
    if (loaded) {
        const XmlNode rs = reply.selectSingleNode(u"//PayrollDetailReportQueryRs"_s);
        m_payrollAvailable = !rs.isNull() && rs.attribute(u"statusCode"_s) == u"0"_s;
    }
    if (!m_payrollAvailable)
        return;
    Subtotals* record = nullptr;
    QString name;
    for (const XmlNode& row : reply.selectNodes(u"//DataRow"_s)) {
        QList<XmlNode> cols;
        for (const XmlNode& child : BlockRows::elementChildren(row)) {
            if (child.nodeName() == u"ColData"_s)
                cols.append(child);
        }
        if (cols.size() < 2)
            continue;
        // A row without an amount column adds nothing (rather than the amount of the row before it).
        double amount = 0;
        for (const XmlNode& col : cols) {
            if (col.attribute(u"colID"_s) == u"4"_s)
                name = col.attribute(u"value"_s);
            else if (col.attribute(u"colID"_s) == u"8"_s)
                amount = leadingNumber(col.attribute(u"value"_s));
        }
        if (target) {
            if (Subtotals* found = target->find(name))
                record = found;
        }
        if (record && monthIndex >= 1)
            record->addSubTotal(monthIndex, amount);
    }
}

QString QBDataExchange::accountOfItem(const QString& itemId, qint16 kind) const
{
    const QString reference = kind == IncomeAccounts ? u"IncomeAccountRef"_s
                              : kind == ExpenseAccounts ? u"ExpenseAccountRef"_s
                                                        : QString();
    if (reference.isEmpty() || m_items.documentElement().isNull())
        return QString();
    const XmlNode item = m_items.documentElement().selectSingleNode(u"//ListID[. = $id]"_s, {{u"id"_s, itemId}}).parentNode();
    if (item.isNull())
        return QString();
    QString account = childText(item, u"SalesAndPurchase/"_s + reference + u"/ListID"_s);
    if (account.isEmpty())
        account = childText(item, u"SalesOrPurchase/AccountRef/ListID"_s);
    if (account.isEmpty())
        account = childText(item, reference + u"/ListID"_s);
    if (kind == IncomeAccounts && !account.isEmpty()) {
        const QString cogs = childText(item, u"COGSAccountRef/ListID"_s);
        const XmlNode cost = item.selectSingleNode(u"AverageCost"_s);
        if (!cogs.isEmpty() && !cost.isNull()) {
            XmlDocument descriptor;
            descriptor.loadXML(u"<COGS/>"_s);
            XmlNode root = descriptor.documentElement();
            root.setAttribute(u"cogsid"_s, cogs);
            root.setAttribute(u"workid"_s, account);
            root.setAttribute(u"averagecost"_s, cost.text());
            return root.xml();
        }
    }
    return account;
}

void QBDataExchange::importTransactions(const QString& request, qint16 monthIndex, qint16 kind)
{
    const QString replyName = kind == Bills ? u"BillQueryRs"_s : kind == Checks ? u"CheckQueryRs"_s : u"CreditCardChargeQueryRs"_s;
    XmlDocument reply;
    try {
        if (!reply.loadXML(QbSerialize(request)))
            return;
    } catch (const com::ComError&) {
        return;
    }
    SubtotalsSet* expenses = sums(SumSet::Expense);
    SubtotalsSet* income = sums(SumSet::Income);
    const XmlNode rs = reply.selectSingleNode(u"//"_s + replyName);
    for (const XmlNode& txn : BlockRows::elementChildren(rs)) {
        for (const XmlNode& line : txn.selectNodes(u"./ExpenseLineRet|./ItemLineRet"_s)) {
            const QString amountText = childText(line, u"Amount"_s);
            const double amount = leadingNumber(amountText);
            const bool expenseLine = line.nodeName() == u"ExpenseLineRet"_s;
            if (amount != 0) {
                const QString account = expenseLine ? childText(line, u"AccountRef/ListID"_s)
                                                    : accountOfItem(childText(line, u"ItemRef/ListID"_s), ExpenseAccounts);
                if (!account.isEmpty()) {
                    const QString expenseName = TopLevelAccountName(account, ExpenseAccounts);
                    if (!expenseName.isEmpty() && expenses && expenses->find(expenseName)) {
                        expenses->find(expenseName)->addSubTotal(monthIndex, amount);
                    } else {
                        const QString incomeName = TopLevelAccountName(account, IncomeAccounts);
                        if (!incomeName.isEmpty() && income && income->find(incomeName))
                            income->find(incomeName)->addSubTotal(monthIndex, -amount);
                    }
                }
            }
            const QString customer = childText(line, u"CustomerRef/ListID"_s);
            if (!customer.isEmpty()) {
                // A billable line records its expense account, so the re-billing on a sale can find it.
                QString account = childText(line, u"AccountRef/ListID"_s);
                if (account.isEmpty())
                    account = accountOfItem(childText(line, u"ItemRef/ListID"_s), ExpenseAccounts);
                const QString key = customer + u',' + amountText;
                if (!account.isEmpty() && !m_billableLines.contains(key))
                    m_billableLines.insert(key, account);
            }
        }
    }
}

void QBDataExchange::spreadAccountBalances()
{
    SubtotalsSet* expenses = sums(SumSet::Expense);
    if (!expenses)
        return;
    qint16 n = MonthsOfActivity(expenses);
    if (n == 0)
        n = 12;
    for (const XmlNode& account : m_expenseAccounts.selectNodes(u"//AccountRet[AccountType = \"Expense\" and Sublevel = \"0\"]"_s)) {
        const double balance = leadingNumber(childText(account, u"Balance"_s));
        Subtotals* record = expenses->find(childText(account, u"Name"_s));
        if (balance == 0 || !record || record->Total() != 0)
            continue;
        for (qint16 m = 1; m <= n; ++m)
            record->setSubTotal(m, balance / n);
    }
}

void QBDataExchange::ImportExpenseBalances(qint16 startMonth, qint16 startYear)
{
    m_billableLines.clear();
    qint16 month = 0;
    qint16 year = 0;
    for (qint16 i = 1; i <= 12; ++i) {
        progress(qint16(std::nearbyint(i / 12.0 * 100)), QB2004Texts::text(u"progress"_s, u"expense"_s));
        StepMonth(i, month, year, startMonth, startYear);
        QString from;
        QString to;
        MonthPeriod(month, year, from, to);
        for (qint16 kind : {Bills, Checks, CreditCardCharges})
            importTransactions(BuildRequest(kind, from, to), i, kind);
    }
    spreadAccountBalances();
}

void QBDataExchange::importSales(const QString& request, qint16 monthIndex, qint16 kind)
{
    const QString replyName = kind == Invoices ? u"InvoiceQueryRs"_s : u"SalesReceiptQueryRs"_s;
    const QString lineName = kind == Invoices ? u"InvoiceLineRet"_s : u"SalesReceiptLineRet"_s;
    XmlDocument reply;
    try {
        if (!reply.loadXML(QbSerialize(request)))
            return;
    } catch (const com::ComError&) {
        return;
    }
    if (reply.selectSingleNode(u"//"_s + replyName).isNull())
        return;
    SubtotalsSet* expenses = sums(SumSet::Expense);
    SubtotalsSet* income = sums(SumSet::Income);
    SubtotalsSet* cogs = sums(SumSet::COGS);
    for (const XmlNode& line : reply.selectNodes(u"//"_s + lineName)) {
        const QString amountText = childText(line, u"Amount"_s);
        const double amount = leadingNumber(amountText);
        QString item = childText(line, u"ItemRef/ListID"_s);
        if (item.isEmpty())
            item = childText(line, u"ItemGroupRef/ListID"_s);
        if (item.isEmpty())
            item = childText(line.parentNode(), u"ItemGroupRef/ListID"_s);
        if (item.isEmpty() || amount == 0)
            continue;
        QString account = accountOfItem(item, IncomeAccounts);
        if (account.isEmpty()) {
            // A re-billed expense comes off the expense account it was booked to.
            QString customer = childText(line.parentNode(), u"CustomerRef/ListID"_s);
            if (customer.isEmpty())
                customer = childText(line.parentNode().parentNode(), u"CustomerRef/ListID"_s);
            const QString billed = m_billableLines.value(customer + u',' + amountText);
            const QString name = billed.isEmpty() ? QString() : TopLevelAccountName(billed, ExpenseAccounts);
            if (!name.isEmpty() && expenses && expenses->find(name))
                expenses->find(name)->addSubTotal(monthIndex, -amount);
            continue;
        }
        if (account.startsWith(u"<COGS"_s)) {
            XmlDocument descriptor;
            descriptor.loadXML(account);
            const XmlNode root = descriptor.documentElement();
            float quantity = float(leadingNumber(childText(line, u"Quantity"_s)));
            if (quantity == 0)
                quantity = 1;
            const QString name = TopLevelAccountName(root.attribute(u"cogsid"_s), CostOfGoodsSoldAccounts);
            if (!name.isEmpty() && cogs && cogs->find(name))
                cogs->find(name)->addSubTotal(monthIndex, double(quantity) * leadingNumber(root.attribute(u"averagecost"_s)));
            account = root.attribute(u"workid"_s);
        }
        const QString incomeName = TopLevelAccountName(account, IncomeAccounts);
        if (!incomeName.isEmpty() && income && income->find(incomeName)) {
            income->find(incomeName)->addSubTotal(monthIndex, amount);
        } else {
            const QString expenseName = TopLevelAccountName(account, ExpenseAccounts);
            if (!expenseName.isEmpty() && expenses && expenses->find(expenseName))
                expenses->find(expenseName)->addSubTotal(monthIndex, -amount);
        }
    }
}

void QBDataExchange::ImportIncomeBalances(qint16 startMonth, qint16 startYear)
{
    qint16 month = 0;
    qint16 year = 0;
    for (qint16 i = 1; i <= 12; ++i) {
        progress(qint16(std::nearbyint(i / 12.0 * 100)), QB2004Texts::text(u"progress"_s, u"income"_s));
        StepMonth(i, month, year, startMonth, startYear);
        QString from;
        QString to;
        MonthPeriod(month, year, from, to);
        importSales(BuildRequest(Invoices, from, to), i, Invoices);
        importSales(BuildRequest(SalesReceipts, from, to), i, SalesReceipts);
    }
}

// ---- The import run --------------------------------------------------------------------------------------------

void QBDataExchange::progress(qint16 percent, const QString& text)
{
    emit ProgressBarChange(percent, text);
}

void QBDataExchange::handToPlan(const QString& text)
{
    if (m_tables)
        m_tables->deserialize(text);
}

void QBDataExchange::snapshotTables()
{
    m_snapshot.clear();
    if (!m_tables)
        return;
    for (const QString& id : GetTablesAffected()) {
        try {
            m_snapshot << m_tables->tableText(id);
        } catch (const std::exception&) {
        }
    }
}

void QBDataExchange::restoreTables()
{
    if (m_tables && !m_snapshot.isEmpty())
        m_tables->deserialize(u"<tables>"_s + m_snapshot.join(QString()) + u"</tables>"_s);
    m_snapshot.clear();
}

void QBDataExchange::runAmounts(QString& expenseText, QString& salesText, QString& personnelText)
{
    namespace T = WXN8_AcctgTables;
    const bool first = m_planned || m_actual;
    if (m_major != 1) {
        QString from1;
        QString to1;
        QString from2;
        QString to2;
        TwelveMonthPeriod(StartingMonth(), StartingYear(), from1, to1);
        TwelveMonthPeriod(StartingMonth2(), StartingYear2(), from2, to2);
        if (m_annualColumns)
            SetAnnualAvailability();
        auto laterYears = [&](qint16 kind, SubtotalsSet* set) {
            if (!m_annualColumns)
                return;
            for (qint16 k = 1; k <= 4; ++k) {
                if (!m_annualAvailable[size_t(k - 1)])
                    continue;
                QString from;
                QString to;
                TwelveMonthPeriod(m_month, qint16(m_year + k), from, to);
                ReadAccountReport(BuildRequest(kind, from, to), set, qint16(12 + k));
            }
        };
        if (m_includeIncome) {
            if (first) {
                ReadAccountReport(BuildRequest(IncomeReport, from1, to1), sums(SumSet::Income));
                laterYears(IncomeReport, sums(SumSet::Income));
                if (m_major >= 3)
                    ImportPersonnelBalances(sums(SumSet::Personnel), StartingMonth(), StartingYear());
                ReadAccountReport(BuildRequest(CostOfSalesReport, from1, to1), sums(SumSet::COGS));
                laterYears(CostOfSalesReport, sums(SumSet::COGS));
            }
            if (m_secondYear) {
                ReadAccountReport(BuildRequest(IncomeReport, from2, to2), sums(SumSet::Income2));
                if (m_major >= 3)
                    ImportPersonnelBalances(sums(SumSet::Personnel2), StartingMonth2(), StartingYear2());
                ReadAccountReport(BuildRequest(CostOfSalesReport, from2, to2), sums(SumSet::COGS2));
            }
        }
        if (m_includeExpenses || m_includePersonnel) {
            if (first) {
                ReadAccountReport(BuildRequest(ExpenseReport, from1, to1), sums(SumSet::Expense));
                laterYears(ExpenseReport, sums(SumSet::Expense));
            }
            if (m_secondYear)
                ReadAccountReport(BuildRequest(ExpenseReport, from2, to2), sums(SumSet::Expense2));
        }
    } else if (m_includeExpenses || m_includeIncome) {
        ImportExpenseBalances(StartingMonth(), StartingYear());
        ImportIncomeBalances(StartingMonth(), StartingYear());
    }

    T::FillOptions options;
    options.balances = m_balances;
    options.valueMode = m_nonUS;
    options.annualColumns = m_annualColumns;
    options.annualAvailable = m_annualAvailable;
    if (m_includeExpenses) {
        const T::ValueFiller filler = m_product == QBWXN_RZK ? T::Fillers::contributionMargin() : T::Fillers::expenses();
        const bool known = m_product == QBWXN_RZK || m_product == QBWXN_VZT || m_product == QBWXN_YOV;
        if (known && first)
            expenseText = T::fillValues(expenseText, filler, sums(SumSet::Expense), T::Period::First, m_rateExpenses, options);
        if (known && m_secondYear)
            expenseText = T::fillValues(expenseText, filler, sums(SumSet::Expense2), T::Period::Second, m_rateExpenses, options);
    }
    if (m_includeIncome) {
        if (first) {
            salesText = T::fillValues(salesText, T::Fillers::sales(), sums(SumSet::Income), T::Period::First, m_rateIncome, options);
            salesText = T::fillValues(salesText, T::Fillers::costOfSales(), sums(SumSet::COGS), T::Period::First, m_rateCogs, options);
        }
        if (m_secondYear) {
            salesText = T::fillValues(salesText, T::Fillers::sales(), sums(SumSet::Income2), T::Period::Second, m_rateIncome, options);
            salesText = T::fillValues(salesText, T::Fillers::costOfSales(), sums(SumSet::COGS2), T::Period::Second, m_rateCogs, options);
        }
    }
    if (m_includePersonnel) {
        const bool payroll = m_major >= 3 && m_payrollAvailable;
        if (m_planned)
            personnelText = T::fillPersonnelValues(personnelText, sums(payroll ? SumSet::Personnel : SumSet::Expense), payroll,
                                                   T::Period::First, m_ratePersonnel, options);
        if (m_secondYear)
            personnelText = T::fillPersonnelValues(personnelText, sums(payroll ? SumSet::Personnel2 : SumSet::Expense2),
                                                   payroll, T::Period::Second, m_ratePersonnel, options);
    }
}

bool QBDataExchange::Go()
{
    // The host's messages run once during a run: a second call then is refused, not nested.
    if (m_running) {
        m_errorNumber = kRunning;
        m_errorDescription = errorText(u"running"_s);
        return false;
    }
    m_running = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_running};

    if (!m_includeExpenses && !m_includeIncome && !m_includePersonnel && !m_includePast) {
        ReleaseSession();
        return true;
    }
    QString expenseText;
    QString salesText;
    QString personnelText;
    bool sessionChecked = false;
    try {
        snapshotTables();
        for (bool secondPass : {false, true}) {
            const QString processing = QB2004Texts::text(u"progress"_s, u"processing"_s);
            progress(17, processing);
            if (QBCompany().isEmpty()) {
                if (sessionChecked)
                    restoreTables();
                return false;
            }
            progress(33, processing);
            if (!IsSDKVersionSupported(u"1.1"_s)) {
                m_errorNumber = kUnsupported;
                m_errorDescription = errorText(u"update-r2"_s);
                if (sessionChecked)
                    restoreTables();
                return false;
            }
            sessionChecked = true;
            progress(50, processing);
            LoadAccountLists();
            progress(67, processing);
            if (m_includeExpenses)
                expenseText = WXNDeserialize(QVariant::fromValue(m_expenseAccounts.documentElement()));
            progress(83, processing);
            if (m_includeIncome) {
                salesText = WXNDeserialize(QVariant::fromValue(m_incomeAccounts.documentElement()));
                handToPlan(salesText);
                if (!m_cogsAccounts.documentElement().isNull())
                    salesText = WXNDeserialize(QVariant::fromValue(m_cogsAccounts.documentElement()));
            }
            progress(100, processing);
            if (m_includePersonnel) {
                personnelText = WXNDeserialize(QVariant::fromValue(m_employees.documentElement()));
                handToPlan(personnelText);
            }
            if (m_balances == 0)
                break;
            if (!secondPass) {
                if (m_includeExpenses)
                    handToPlan(expenseText);
                if (m_includeIncome)
                    handToPlan(salesText);
                QVariant none;
                emit XMLprocessing(none);
                QCoreApplication::processEvents();
                continue;
            }
            runAmounts(expenseText, salesText, personnelText);
        }
        if (m_includeExpenses)
            handToPlan(expenseText);
        if (m_includeIncome)
            handToPlan(salesText);
        if (m_includePersonnel)
            handToPlan(personnelText);
        m_snapshot.clear();
        emit AfterImport();
        ReleaseSession();
        return true;
    } catch (const com::ComError& error) {
        // A failed run leaves the plan's tables as they were before it.
        restoreTables();
        ReleaseSession();
        m_errorNumber = error.number();
        m_errorDescription = error.description();
        return false;
    } catch (const std::exception& error) {
        restoreTables();
        ReleaseSession();
        m_errorNumber = com::ComError::ObjectErrorBase;
        m_errorDescription = QString::fromUtf8(error.what());
        return false;
    }
}

} // namespace WXN8_QB2004
