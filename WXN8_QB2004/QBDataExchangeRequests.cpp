/*
 * Builds the QBXML request texts and turns some of the replies into XML lists for the host.
 * BuildRequest picks the message version from the region flags and the request kind, then
 * requestText sets the query between QbxmlHeader and QbxmlFooter; the period helpers give the ISO
 * dates such a query takes. The list methods send a text through QbSerialize and load the reply,
 * and answer with a null node or an empty document where it does not parse. SelectedExpenses
 * builds its list when m_selectedExpenses has no root and keeps it there until setSelectedExpenses
 * replaces it.
 */
#include "WXN8_QB2004/QBDataExchange.h"

#include "platform/acctg/AmountText.h"

#include "WXN8_QB2004/QB2004Texts.h"
#include "WXN8_QB2004/QBDataExchangeHelpers.h"

#include "WXN8_AcctgTables/PlanTables.h"

#include "common/RegAPI.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtWidgets/QMessageBox>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_AcctgTables::Subtotals;

namespace WXN8_QB2004 {

using namespace detail;

namespace {

// A name in a CDATA section, as the lists carry it; a name that would end the section goes in as plain text.
XmlNode nameNode(const XmlDocument& document, const QString& text)
{
    return text.contains(u"]]>"_s) ? document.createTextNode(text) : document.createCDATASection(text);
}

} // namespace

// ---- Messages --------------------------------------------------------------------------------------------------

QString QBDataExchange::QbxmlHeader(const QString& version)
{
    // Version 1.0 is declared by a DOCTYPE, later ones by a processing instruction, so "CA2.0"
    // goes out as <?qbxml version="CA2.0"?>.
    QString second = version == u"1.0"_s ? u"<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' >"_s
                                         : u"<?qbxml version=\""_s + version + u"\"?>"_s;
    // The text ends inside the open QBXMLMsgsRq element and without a line break: requestText adds
    // the break, and QbxmlFooter has to close both elements. continueOnError lets the requests
    // after a failed one in the same message still run.
    return u"<?xml version=\"1.0\"?>"_s + kCrLf + second + kCrLf + u"<QBXML>"_s + kCrLf +
           u"<QBXMLMsgsRq onError=\"continueOnError\">"_s;
}

QString QBDataExchange::QbxmlFooter()
{
    return u"</QBXMLMsgsRq>"_s + kCrLf + u"</QBXML>"_s;
}

// The filter is dropped only when both dates are empty. With one date given, the element of the
// other is still written, with no content.
QString QBDataExchange::BuildTxnDateFilter(const QString& fromDate, const QString& toDate)
{
    if (fromDate.isEmpty() && toDate.isEmpty())
        return QString();
    return u"<TxnDateRangeFilter><FromTxnDate>"_s + fromDate + u"</FromTxnDate><ToTxnDate>"_s + toDate +
           u"</ToTxnDate></TxnDateRangeFilter>"_s;
}

// The region flags win over the kind, and m_uk over m_nonUS, so a UK payroll request goes out as
// UK2.0 and not 3.0. Without them the choice rests on the numeric order of the kinds: those from
// IncomeReport on get 2.0, lower ones 1.0. PayrollReport has to be tested first if it is numbered
// above IncomeReport, and a new kind takes its version from where its number falls.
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

// Each case adds its lines, and the header and footer go round them at the end. A kind with no
// case gives a message set that holds no request. The list and transaction queries carry the kind
// as their requestID, so the number can be read back from a reply; the reports carry none.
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
        // With no dates the filter is an empty string, and the query then covers transactions of
        // all dates.
        lines << u"<"_s + element + u" requestID="_s + n + u">"_s + BuildTxnDateFilter(fromDate, toDate)
              << u"<IncludeLineItems>1</IncludeLineItems>"_s << u"</"_s + element + u">"_s;
        break;
    }
    case IncomeReport:
    case ExpenseReport:
    case CostOfSalesReport:
    case BalanceSheetReport: {
        // The balance sheet gets a marker instead of an account type. ReadBalanceSheetByType
        // replaces that marker with one type after another, so the text must stay the same in both
        // places.
        const QString filter = kind == IncomeReport        ? u"OrdinaryIncome"_s
                               : kind == ExpenseReport     ? u"OrdinaryExpense"_s
                               : kind == CostOfSalesReport ? u"CostOfSales"_s
                                                           : u"AccountTypeFilterValue"_s;
        // Columns are summarized by month, so a report over twelve months brings an amount for
        // each month, while one whose two dates are the same day has a single month to show.
        lines << u"<GeneralSummaryReportQueryRq>"_s
              << (kind == BalanceSheetReport
                      ? u"<GeneralSummaryReportType>BalanceSheetStandard</GeneralSummaryReportType>"_s
                      : u"<GeneralSummaryReportType>ProfitAndLossStandard</GeneralSummaryReportType>"_s)
              << u"<ReportPeriod><FromReportDate>"_s + fromDate + u"</FromReportDate><ToReportDate>"_s + toDate +
                     u"</ToReportDate></ReportPeriod>"_s
              << u"<ReportAccountFilter><AccountTypeFilter>"_s + filter +
                     u"</AccountTypeFilter></ReportAccountFilter>"_s
              << u"<SummarizeColumnsBy>Month</SummarizeColumnsBy>"_s << u"</GeneralSummaryReportQueryRq>"_s;
        break;
    }
    case PayrollReport:
        lines << u"<PayrollDetailReportQueryRq>"_s
              << u"<PayrollDetailReportType>PayrollItemDetail</PayrollDetailReportType>"_s
              << u"<ReportPeriod><FromReportDate>"_s + fromDate + u"</FromReportDate><ToReportDate>"_s + toDate +
                     u"</ToReportDate></ReportPeriod>"_s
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

// Leap years come from QDate: month 2 of 2004 gives 29. A month outside 1 to 12 makes the date
// invalid and gives 0.
qint16 QBDataExchange::DaysInMonth(qint16 month, qint16 year)
{
    const QDate first(year, month, 1);
    return first.isValid() ? qint16(first.daysInMonth()) : qint16(0);
}

// The period ends on the last day of the month before the starting month, a year on: month 4 of
// 2003 gives 2003-04-01 to 2004-03-31. January is the exception, as its twelve months end in the
// same year: month 1 of 2003 gives 2003-01-01 to 2003-12-31.
void QBDataExchange::TwelveMonthPeriod(qint16 month, qint16 year, QString& fromDate, QString& toDate)
{
    fromDate = QString::number(year) + u'-' + QStringLiteral("%1").arg(month, 2, 10, QChar(u'0')) + u"-01"_s;
    const qint16 lastMonth = month == 1 ? qint16(12) : qint16(month - 1);
    const qint16 lastYear = month == 1 ? year : qint16(year + 1);
    toDate = QString::number(lastYear) + u'-' + QStringLiteral("%1").arg(lastMonth, 2, 10, QChar(u'0')) + u'-' +
             QStringLiteral("%1").arg(DaysInMonth(lastMonth, lastYear), 2, 10, QChar(u'0'));
}

// Both dates lie in the same month: month 2 of 2004 gives 2004-02-01 to 2004-02-29. The zero
// padding keeps the dates in ISO form.
void QBDataExchange::MonthPeriod(qint16 month, qint16 year, QString& fromDate, QString& toDate)
{
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
    fromDate = QString::number(year) + u'-' + mm + u"-01"_s;
    toDate = QString::number(year) + u'-' + mm + u'-' +
             QStringLiteral("%1").arg(DaysInMonth(month, year), 2, 10, QChar(u'0'));
}

double QBDataExchange::leadingNumber(const QString& text)
{
    // An amount as books write it first ("-5,000.00", "(200.00)"), else the number the text starts with.
    double amount = 0;
    if (platform::acctg::readAmount(text, amount))
        return amount;
    // Reached when readAmount declines the text. The pattern is anchored at the start, so "12.5
    // hrs" gives 12.5 and "hrs 12.5" gives 0, which a caller cannot tell from a real zero.
    static const QRegularExpression kNumber(u"^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"_s);
    const QRegularExpressionMatch match = kNumber.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

QVariant QBDataExchange::SubmitCustomRequest(const QString& request)
{
    Q_UNUSED(request);
    QMessageBox::information(
        nullptr, QB2004Texts::text(QString(), u"title"_s), QB2004Texts::text(u"dialogs"_s, u"future"_s));
    return QVariant();
}

// ---- Lists -----------------------------------------------------------------------------------------------------

XmlDocument QBDataExchange::fetchList(qint16 kind)
{
    XmlDocument list;
    // A reply that does not parse gives a fresh empty document, so callers see a null root rather
    // than a half-loaded one. A ComError raised by QbSerialize passes through to the caller.
    if (!list.loadXML(QbSerialize(BuildRequest(kind))))
        return XmlDocument();
    return list;
}

// An empty reply is not parsed at all and gives a null node. The result is the root of a local
// document, so the node has to keep that document alive by itself.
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
                                    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\qbw32.exe"_s,
                                    QString(),
                                    program))
        return XmlNode();
    // Both slash forms are made one so that the last separator is found. The folder keeps its
    // backslashes for the fullpath texts and is turned to forward slashes just for QDir:
    // C:\Books\qbw32.exe gives the folder C:\Books and paths such as C:\Books\a.qbw.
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
    // Files directly in the program's folder are listed, sorted by name; subfolders are not
    // searched. A folder without such files gives a root with no children, unlike the null node
    // for a program that is not found.
    for (const QString& file : dir.entryList({u"*.qbw"_s}, QDir::Files, QDir::Name)) {
        XmlNode company = root.appendChild(list.createElement(u"company"_s));
        company.appendChild(list.createElement(u"name"_s)).appendChild(nameNode(list, file));
        company.appendChild(list.createElement(u"fullpath"_s)).appendChild(nameNode(list, folder + u'\\' + file));
    }
    return root;
}

XmlNode QBDataExchange::SelectedExpenses()
{
    // A build that yields nothing leaves the stored list without a root, so the next call tries
    // again.
    if (m_selectedExpenses.documentElement().isNull() && EnsureSession())
        m_selectedExpenses = XmlDocument(buildExpenseAccountList().ownerDocument());
    return m_selectedExpenses.documentElement();
}

void QBDataExchange::setSelectedExpenses(const XmlNode& list)
{
    // The list is copied by way of its text, so later changes to the caller's nodes do not reach
    // the stored one. A null list clears the store, and the next SelectedExpenses builds a new
    // one.
    XmlDocument copy;
    if (!list.isNull())
        copy.loadXML(list.xml());
    m_selectedExpenses = copy;
}

// Lists the top-level expense accounts and marks those whose name already stands in a cell of the
// margin table. Other products than QBWXN_RZK, or a run without tables, give a null node.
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
    // Cell texts are kept in lower case, and the account names are lowered too before the lookup,
    // so case makes no difference.
    QSet<QString> cells;
    for (const XmlNode& cell : tableBlocks.selectNodes(u".//c"_s))
        cells.insert(cell.text().toLower());
    // When the request raises, m_expenseAccounts keeps what it held and the list is built from
    // that. A reply that does not parse replaces it with an empty document.
    try {
        m_expenseAccounts = fetchList(ExpenseAccounts);
    } catch (const com::ComError&) {
    }
    XmlDocument list;
    list.loadXML(u"<expenseAccounts/>"_s);
    XmlNode root = list.documentElement();
    for (const XmlNode& account : m_expenseAccounts.selectNodes(u"//AccountRet"_s)) {
        // An account without a Sublevel element counts as top level here; those with a level other
        // than 0 are subaccounts and are left out.
        const XmlNode sublevel = account.selectSingleNode(u"Sublevel"_s);
        if (!sublevel.isNull() && sublevel.text() != u"0"_s)
            continue;
        const QString name = childText(account, u"Name"_s);
        XmlNode entry = root.appendChild(list.createElement(u"account"_s));
        entry.setAttribute(u"id"_s, childText(account, u"ListID"_s));
        // Compared in code, so a name with an apostrophe is matched like any other.
        entry.setAttribute(u"selected"_s, cells.contains(name.toLower()) ? u"True"_s : u"False"_s);
        entry.appendChild(list.createElement(u"name"_s)).appendChild(nameNode(list, name));
    }
    return root;
}

} // namespace WXN8_QB2004
