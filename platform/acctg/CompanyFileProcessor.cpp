/*
 * Answers accounting requests from a company file in XML, standing behind the RequestProcessor
 * interface. A caller opens a connection, begins a session and passes its ticket with each
 * request; beginning the session loads the file and turns its transactions into postings and pay
 * lines. ProcessRequest then parses a message and lets answer() pick the method that builds each
 * reply, either by copying elements of the file or by summing postings into a report. Problems
 * with the session or with the message as a whole are raised as COM errors, while those of a
 * single request go into the status of its reply.
 */
#include "platform/acctg/CompanyFileProcessor.h"

#include "platform/acctg/AmountText.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

#include <cmath>
#include <map>

namespace platform::acctg {

namespace {

// These codes have their top bit set, so they don't fit a positive qint32; the casts keep the bits
// and make them negative.
constexpr qint32 kNoCompanyOpen = qint32(0x80040416u);
constexpr qint32 kCannotOpenFile = qint32(0x80040408u);
constexpr qint32 kBadTicket = qint32(0x80040402u);
constexpr qint32 kBadRequest = qint32(0x80040400u);
constexpr qint32 kNotConnected = qint32(0x80040410u);
const QString kSource = QStringLiteral("RequestProcessor");

// At this size an amount can no longer be kept to the cent.
constexpr double kLargestAmount = 1e15;

// Counts unreadable or empty text as 0 and keeps no record of it; amounts of transaction lines go
// through lineAmount instead, which does.
double number(const QString& text)
{
    double value = 0;
    return readAmount(text, value) ? value : 0.0;
}

// Fixed notation with two decimals, so 1234.5 gives "1234.50" and a large sum never turns into an
// exponent.
QString money(double value)
{
    return QString::number(value, 'f', 2);
}

// A child that is absent and one that is empty both give an empty string, so callers can't tell
// them apart.
QString childText(const xml::XmlNode& node, const QString& path)
{
    const xml::XmlNode found = node.selectSingleNode(path);
    return found.isNull() ? QString() : found.text();
}

// Builds a start tag without its end: the caller adds "/>" for a reply without content, or ">"
// with the body and the closing tag. Leaving the end off here lets both forms share the code. An
// empty request id leaves the attribute out.
QString status(const QString& name, const QString& requestId, int code, const QString& message)
{
    QString text = u'<' + name;
    if (!requestId.isEmpty())
        text += QStringLiteral(" requestID=\"%1\"").arg(xml::escapeAttribute(requestId));
    // The placeholders belong to this literal alone, and the message goes in last, so a percent
    // sign in the request id or in the message isn't taken for a placeholder. Codes 0 and 1 count
    // as information, as finding nothing is no error.
    return text + QStringLiteral(" statusCode=\"%1\" statusSeverity=\"%2\" statusMessage=\"%3\"")
                      .arg(code)
                      .arg(code == 0 || code == 1 ? QStringLiteral("Info") : QStringLiteral("Error"))
                      .arg(xml::escapeAttribute(message));
}

const QString kOk = QStringLiteral("Status OK");

} // namespace

std::shared_ptr<RequestProcessor> createRequestProcessor()
{
    return std::make_shared<CompanyFileProcessor>();
}

// Only sets the state that BeginSession asks for; no file is touched yet.
void CompanyFileProcessor::OpenConnection(const QString& appId, const QString& appName)
{
    Q_UNUSED(appId);
    m_appName = appName;
    m_connected = true;
}

// Loads into a local document first, so a file that can't be opened leaves the current company,
// its index and its ticket as they were. On success the new ticket replaces the old one, which is
// refused from then on.
QString CompanyFileProcessor::BeginSession(const QString& companyFile, qint32 fileMode)
{
    Q_UNUSED(fileMode);
    if (!m_connected)
        com::raiseError(kNotConnected, kSource, QStringLiteral("OpenConnection must be called before BeginSession."));
    if (companyFile.isEmpty())
        com::raiseError(kNoCompanyOpen, kSource, QStringLiteral("No company file is open."));
    xml::XmlDocument company;
    if (!company.load(companyFile) || company.documentElement().nodeName() != QStringLiteral("CompanyFile"))
        com::raiseError(kCannotOpenFile, kSource, QStringLiteral("The company file could not be opened."));
    m_company = company;
    m_path = companyFile;
    // Reads m_company, so it has to follow the assignment above.
    indexCompany();
    m_requests = 0;
    m_ticket = QUuid::createUuid().toString();
    return m_ticket;
}

// Clears the ticket only. The document and its index stay loaded, so the version numbers can still
// be read afterwards.
void CompanyFileProcessor::endSession()
{
    m_ticket.clear();
}

void CompanyFileProcessor::checkTicket(const QString& ticket) const
{
    // Without the test for an empty ticket, a caller passing an empty string would match once the
    // session has ended.
    if (m_ticket.isEmpty() || ticket != m_ticket)
        com::raiseError(kBadTicket, kSource, QStringLiteral("The session ticket is not valid."));
}

QStringList CompanyFileProcessor::QBXMLVersionsForSession(const QString& ticket)
{
    checkTicket(ticket);
    // Files of edition CA or UK get a fixed pair of versions with the edition as prefix, such as
    // "CA2.0" and "CA1.1"; the list in the file isn't read for them.
    const QString edition = m_company.documentElement().attribute(QStringLiteral("edition")).toUpper();
    if (edition == QStringLiteral("CA") || edition == QStringLiteral("UK"))
        return {edition + QStringLiteral("2.0"), edition + QStringLiteral("1.1")};
    QStringList versions;
    const xml::XmlNodeList supported =
        m_company.selectNodes(QStringLiteral("/CompanyFile/HostRet/SupportedQBXMLVersion"));
    // Goes through the file's list backwards, so the version listed last comes first, in line with
    // the pairs above that put the higher one first.
    for (int i = supported.length() - 1; i >= 0; --i)
        versions << supported.item(i).text();
    return versions;
}

QString CompanyFileProcessor::GetCurrentCompanyFileName(const QString& ticket)
{
    // Makes the same test as checkTicket but answers with an empty name where the other methods
    // raise an error.
    if (m_ticket.isEmpty() || ticket != m_ticket)
        return QString();
    return m_path;
}

// Needs no ticket. A missing or unreadable attribute gives 0.
qint16 CompanyFileProcessor::MajorVersion()
{
    return qint16(m_company.documentElement().attribute(QStringLiteral("majorVersion")).toInt());
}

qint16 CompanyFileProcessor::MinorVersion()
{
    return qint16(m_company.documentElement().attribute(QStringLiteral("minorVersion")).toInt());
}

// Rebuilds everything derived from the company file. The order matters: post() looks accounts up
// in m_accounts and itemAccount() looks items up in m_items, so both maps must be full before the
// first transaction is read. All containers are emptied first, or a second session would add its
// postings to those of the first.
void CompanyFileProcessor::indexCompany()
{
    m_accounts.clear();
    m_items.clear();
    m_postings.clear();
    m_payLines.clear();
    m_unread.clear();
    m_refusal.clear();
    const xml::XmlNode root = m_company.documentElement();
    const xml::XmlNode failure = root.selectSingleNode(QStringLiteral("ProcessorFailure"));
    // -1 stands for no planned failure, since 0 is a real setting that makes the very first
    // request fail.
    m_failAfter = failure.isNull() ? -1 : failure.attribute(QStringLiteral("afterRequests")).toInt();
    // Read as 64 bits and then cut to 32, so a code may be written as a signed or as an unsigned
    // number: 4294967295 and -1 give the same code.
    m_failNumber = failure.isNull() ? 0 : qint32(failure.attribute(QStringLiteral("number")).toLongLong());
    m_failText = failure.isNull() ? QString() : failure.attribute(QStringLiteral("description"));

    const xml::XmlNodeList accounts = root.selectNodes(QStringLiteral("AccountRet"));
    for (int i = 0; i < accounts.length(); ++i)
        m_accounts.insert(childText(accounts.item(i), QStringLiteral("ListID")), accounts.item(i));
    // Takes each child of the root whose name begins with Item, so all kinds of items share one
    // map by their id.
    const xml::XmlNodeList items = root.selectNodes(QStringLiteral("*[starts-with(local-name(), 'Item')]"));
    for (int i = 0; i < items.length(); ++i)
        m_items.insert(childText(items.item(i), QStringLiteral("ListID")), items.item(i));

    // Drops postings without an account, to an account the file doesn't list, or of 0. Callers
    // work out the amount before calling, so lineAmount still notes an unreadable one even when
    // the posting is dropped.
    auto post = [this](const QString& account, const QDate& date, double amount) {
        if (!account.isEmpty() && m_accounts.contains(account) && amount != 0)
            m_postings.append({account, date, amount});
    };
    // The order is the priority: itemAccount takes the first path that holds an id. The middle
    // path is the same for income and expense, so such an item books both to one account.
    const QStringList incomePaths = {QStringLiteral("SalesAndPurchase/IncomeAccountRef/ListID"),
                                     QStringLiteral("SalesOrPurchase/AccountRef/ListID"),
                                     QStringLiteral("IncomeAccountRef/ListID")};
    const QStringList expensePaths = {QStringLiteral("SalesAndPurchase/ExpenseAccountRef/ListID"),
                                      QStringLiteral("SalesOrPurchase/AccountRef/ListID"),
                                      QStringLiteral("ExpenseAccountRef/ListID")};
    // Sales book their amount to the item's income account and, for stock items, quantity times average cost
    // to its cost-of-goods-sold account.
    const xml::XmlNodeList sales =
        root.selectNodes(QStringLiteral("InvoiceRet//InvoiceLineRet | SalesReceiptRet//SalesReceiptLineRet"));
    for (int i = 0; i < sales.length(); ++i) {
        const xml::XmlNode line = sales.item(i);
        // A line may sit inside a group, so the date comes from the nearest element above it that
        // has a TxnDate, not simply from the parent.
        const QDate date = QDate::fromString(
            childText(line.selectSingleNode(QStringLiteral("ancestor::*[TxnDate][1]")), QStringLiteral("TxnDate")),
            Qt::ISODate);
        const QString item = childText(line, QStringLiteral("ItemRef/ListID"));
        const QString income = itemAccount(item, incomePaths);
        post(income, date, lineAmount(line, date, income));
        const xml::XmlNode stock = m_items.value(item);
        // Only items that name a cost-of-goods-sold account get the second posting.
        if (!stock.isNull() && !stock.selectSingleNode(QStringLiteral("COGSAccountRef/ListID")).isNull()) {
            const QString quantityText = childText(line, QStringLiteral("Quantity"));
            // A quantity that is missing, unreadable or 0 counts as 1. At an average cost of 4.50,
            // a quantity of 3 posts 13.50 and a missing one posts 4.50.
            const double quantity = quantityText.isEmpty() || number(quantityText) == 0 ? 1 : number(quantityText);
            post(childText(stock, QStringLiteral("COGSAccountRef/ListID")),
                 date,
                 quantity * number(childText(stock, QStringLiteral("AverageCost"))));
        }
    }
    // Purchases book expense lines to their account and item lines to the item's expense account.
    const xml::XmlNodeList purchases = root.selectNodes(QStringLiteral("BillRet | CheckRet | CreditCardChargeRet"));
    for (int i = 0; i < purchases.length(); ++i) {
        const xml::XmlNode txn = purchases.item(i);
        const QDate date = QDate::fromString(childText(txn, QStringLiteral("TxnDate")), Qt::ISODate);
        const xml::XmlNodeList lines = txn.selectNodes(QStringLiteral("ExpenseLineRet | ItemLineRet"));
        for (int j = 0; j < lines.length(); ++j) {
            const xml::XmlNode line = lines.item(j);
            // An expense line names its account itself; an item line has only the item, whose
            // expense account has to be looked up.
            const QString account = line.nodeName() == QStringLiteral("ExpenseLineRet")
                                        ? childText(line, QStringLiteral("AccountRef/ListID"))
                                        : itemAccount(childText(line, QStringLiteral("ItemRef/ListID")), expensePaths);
            post(account, date, lineAmount(line, date, account));
        }
    }
    const xml::XmlNodeList paychecks = root.selectNodes(QStringLiteral("PaycheckRet"));
    for (int i = 0; i < paychecks.length(); ++i) {
        const xml::XmlNode check = paychecks.item(i);
        const QDate date = QDate::fromString(childText(check, QStringLiteral("TxnDate")), Qt::ISODate);
        const QString employee = childText(check, QStringLiteral("EmployeeRef/FullName"));
        const xml::XmlNodeList lines = check.selectNodes(QStringLiteral("EarningsLine"));
        for (int j = 0; j < lines.length(); ++j) {
            const xml::XmlNode line = lines.item(j);
            const QString account = childText(line, QStringLiteral("AccountRef/ListID"));
            const double amount = lineAmount(line, date, account);
            post(account, date, amount);
            // Kept for each earnings line, also where post() dropped the amount, so the payroll
            // report can list lines that appear in no account's sum.
            m_payLines.append({date, employee, childText(line, QStringLiteral("PayrollItemName")), amount});
        }
    }
}

// Gives the amount of a line, or 0 when it can't be used. Unreadable text is noted in m_unread and
// reading goes on; an amount of 1e15 or more, of either sign, sets m_refusal, which makes each
// later ProcessRequest of the session fail. The account serves only to name the place, and without
// a known account the element's name is used.
double CompanyFileProcessor::lineAmount(const xml::XmlNode& line, const QDate& date, const QString& account)
{
    const QString text = childText(line, QStringLiteral("Amount")).trimmed();
    const QString name = childText(m_accounts.value(account), QStringLiteral("FullName"));
    const QString where = name.isEmpty() ? line.nodeName() : name;
    double value = 0;
    if (!readAmount(text, value)) {
        m_unread.append({date, where, text});
        return 0;
    }
    if (std::fabs(value) >= kLargestAmount) {
        // Only the first such amount is reported; later ones don't overwrite it.
        if (m_refusal.isEmpty())
            m_refusal = QStringLiteral("The amount %1 of %2 on %3 is beyond any business's books; correct it in the "
                                       "company file.")
                            .arg(text, where, date.toString(Qt::ISODate));
        return 0;
    }
    return value;
}

// Gives an empty string for an unknown item or one without an account on these paths, which post()
// then drops.
QString CompanyFileProcessor::itemAccount(const QString& itemId, const QStringList& paths) const
{
    const xml::XmlNode item = m_items.value(itemId);
    if (item.isNull())
        return QString();
    for (const QString& path : paths) {
        const QString account = childText(item, path);
        if (!account.isEmpty())
            return account;
    }
    return QString();
}

// Checks run in a fixed order: the ticket, the planned failure, the refused amount and last the
// message itself. A call with a wrong ticket isn't counted, while one whose message can't be
// parsed is.
QString CompanyFileProcessor::ProcessRequest(const QString& ticket, const QString& request)
{
    checkTicket(ticket);
    ++m_requests;
    // With m_failAfter at 2, the first two requests pass and the third and later ones raise the
    // error from the file.
    if (m_failAfter >= 0 && m_requests > m_failAfter)
        com::raiseError(m_failNumber, kSource, m_failText);
    // Sums of such an amount are no figures any longer.
    if (!m_refusal.isEmpty())
        com::raiseError(kAmountBeyondBooks, kSource, m_refusal);
    // The version-1.0 form names its document type by public id alone, which no XML parser accepts: the
    // declaration only tells the version, so it is taken out before the message is read.
    static const QRegularExpression kDoctype(QStringLiteral("<!DOCTYPE\\s+QBXML\\s+PUBLIC\\s+'[^'<>]*'\\s*>"));
    QString text = request;
    text.remove(kDoctype);
    xml::XmlDocument message;
    if (!message.loadXML(text))
        com::raiseError(kBadRequest, kSource, QStringLiteral("The request message could not be parsed."));
    const xml::XmlNode requests = message.selectSingleNode(QStringLiteral("/QBXML/QBXMLMsgsRq"));
    if (requests.isNull())
        com::raiseError(kBadRequest, kSource, QStringLiteral("The request message has no QBXMLMsgsRq element."));
    QString reply = QStringLiteral("<?xml version=\"1.0\" ?>\r\n<QBXML>\r\n<QBXMLMsgsRs>\r\n");
    // Replies come in the order of the requests. Text and comments between them are skipped, and a
    // request that gets an error status doesn't stop the ones after it.
    for (xml::XmlNode child = requests.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            reply += answer(child) + QStringLiteral("\r\n");
    }
    return reply + QStringLiteral("</QBXMLMsgsRs>\r\n</QBXML>\r\n");
}

// Chooses the reply by the request's element name. None of the branches changes the session, so
// the requests of one message don't affect each other.
QString CompanyFileProcessor::answer(const xml::XmlNode& request) const
{
    const QString name = request.nodeName();
    const QString requestId = request.attribute(QStringLiteral("requestID"));
    // Swaps the last two letters, so HostQueryRq is answered by HostQueryRs.
    const QString reply = name.left(name.size() - 2) + QStringLiteral("Rs");
    const xml::XmlNode root = m_company.documentElement();
    if (name == QStringLiteral("HostQueryRq") || name == QStringLiteral("CompanyQueryRq")) {
        const xml::XmlNode ret = root.selectSingleNode(
            name == QStringLiteral("HostQueryRq") ? QStringLiteral("HostRet") : QStringLiteral("CompanyRet"));
        if (ret.isNull())
            return status(reply, requestId, 1, QStringLiteral("A query request did not find a matching object")) +
                   QStringLiteral("/>");
        return status(reply, requestId, 0, kOk) + u'>' + ret.xml() + QStringLiteral("</") + reply + u'>';
    }
    if (name == QStringLiteral("AccountQueryRq"))
        return accountReply(request);
    if (name == QStringLiteral("EmployeeQueryRq"))
        return listReply(request, QStringLiteral("EmployeeRet"));
    if (name == QStringLiteral("ItemQueryRq"))
        return listReply(request, QString());
    // Cutting the seven letters of QueryRq leaves the kind of transaction: BillQueryRq becomes
    // Bill and then BillRet, the element looked for in the file.
    if (name == QStringLiteral("BillQueryRq") || name == QStringLiteral("CheckQueryRq") ||
        name == QStringLiteral("CreditCardChargeQueryRq") || name == QStringLiteral("InvoiceQueryRq") ||
        name == QStringLiteral("SalesReceiptQueryRq"))
        return transactionReply(request, name.left(name.size() - 7) + QStringLiteral("Ret"));
    if (name == QStringLiteral("GeneralSummaryReportQueryRq"))
        return summaryReport(request);
    if (name == QStringLiteral("PayrollDetailReportQueryRq"))
        return payrollReport(request);
    // An unknown request gets a status of its own instead of a raised error, so the rest of the
    // message is still answered.
    return status(reply, requestId, 3, QStringLiteral("The request is not supported by this company file")) +
           QStringLiteral("/>");
}

// Copies all matching children of the root; an empty element name stands for all kinds of items.
// With nothing found the reply has status 1 and an empty body, but still its start and end tags.
QString CompanyFileProcessor::listReply(const xml::XmlNode& request, const QString& element) const
{
    const QString name = request.nodeName();
    const QString reply = name.left(name.size() - 2) + QStringLiteral("Rs");
    const xml::XmlNodeList found = m_company.documentElement().selectNodes(
        element.isEmpty() ? QStringLiteral("*[starts-with(local-name(), 'Item')]") : element);
    QString body;
    for (int i = 0; i < found.length(); ++i)
        body += found.item(i).xml();
    const bool none = found.length() == 0;
    return status(reply,
                  request.attribute(QStringLiteral("requestID")),
                  none ? 1 : 0,
                  none ? QStringLiteral("A query request did not find a matching object") : kOk) +
           u'>' + body + QStringLiteral("</") + reply + u'>';
}

QString CompanyFileProcessor::accountReply(const xml::XmlNode& request) const
{
    const QString type = childText(request, QStringLiteral("AccountType"));
    QString body;
    int count = 0;
    const xml::XmlNodeList accounts = m_company.documentElement().selectNodes(QStringLiteral("AccountRet"));
    for (int i = 0; i < accounts.length(); ++i) {
        // Without a type in the request all accounts are returned; with one, the text must match
        // exactly, including case.
        if (!type.isEmpty() && childText(accounts.item(i), QStringLiteral("AccountType")) != type)
            continue;
        body += accounts.item(i).xml();
        ++count;
    }
    return status(QStringLiteral("AccountQueryRs"),
                  request.attribute(QStringLiteral("requestID")),
                  count ? 0 : 1,
                  count ? kOk : QStringLiteral("A query request did not find a matching object")) +
           u'>' + body + QStringLiteral("</AccountQueryRs>");
}

// Copies the transactions of one kind whose date lies in the range, both ends included. The lines
// of each are left out unless the request asks for them.
QString CompanyFileProcessor::transactionReply(const xml::XmlNode& request, const QString& kind) const
{
    const QString name = request.nodeName();
    const QString reply = name.left(name.size() - 2) + QStringLiteral("Rs");
    const QDate from =
        QDate::fromString(childText(request, QStringLiteral("TxnDateRangeFilter/FromTxnDate")), Qt::ISODate);
    const QDate to = QDate::fromString(childText(request, QStringLiteral("TxnDateRangeFilter/ToTxnDate")), Qt::ISODate);
    const bool withLines = childText(request, QStringLiteral("IncludeLineItems")).trimmed() == QStringLiteral("1") ||
                           childText(request, QStringLiteral("IncludeLineItems")).trimmed() == QStringLiteral("true");
    QString body;
    int count = 0;
    const xml::XmlNodeList found = m_company.documentElement().selectNodes(kind);
    for (int i = 0; i < found.length(); ++i) {
        const xml::XmlNode txn = found.item(i);
        const QDate date = QDate::fromString(childText(txn, QStringLiteral("TxnDate")), Qt::ISODate);
        // A bound that is missing or unreadable is no bound, so a request without a date filter
        // gets all transactions.
        if ((from.isValid() && date < from) || (to.isValid() && date > to))
            continue;
        ++count;
        if (withLines) {
            body += txn.xml();
            continue;
        }
        // Works on a copy, since removing the lines from the node itself would take them out of
        // the loaded company for all later requests.
        xml::XmlNode copy = txn.cloneNode(true);
        // Matches by a part of the name, so single lines and groups of lines both go, whatever the
        // kind of transaction.
        const xml::XmlNodeList lines = copy.selectNodes(QStringLiteral("*[contains(local-name(), 'Line')]"));
        for (int j = 0; j < lines.length(); ++j)
            copy.removeChild(lines.item(j));
        body += copy.xml();
    }
    return status(reply,
                  request.attribute(QStringLiteral("requestID")),
                  count ? 0 : 1,
                  count ? kOk : QStringLiteral("A query request did not find a matching object")) +
           u'>' + body + QStringLiteral("</") + reply + u'>';
}

// Builds a profit and loss by month from the postings, or a balance sheet from the balances stored
// with the accounts. Both use one layout: a label, one or more amount columns and a total, with
// one row for each account of the type asked for.
QString CompanyFileProcessor::summaryReport(const xml::XmlNode& request) const
{
    const QString reportType = childText(request, QStringLiteral("GeneralSummaryReportType"));
    const QString filter = childText(request, QStringLiteral("ReportAccountFilter/AccountTypeFilter"));
    const QDate from =
        QDate::fromString(childText(request, QStringLiteral("ReportPeriod/FromReportDate")), Qt::ISODate);
    const QDate to = QDate::fromString(childText(request, QStringLiteral("ReportPeriod/ToReportDate")), Qt::ISODate);
    const QString reply = QStringLiteral("GeneralSummaryReportQueryRs");
    // The profit and loss filter uses other words than the accounts do, so it is translated here;
    // for the balance sheet the two agree and the list only says which ones are allowed.
    static const std::map<QString, QString> kProfitTypes = {
        {QStringLiteral("OrdinaryIncome"), QStringLiteral("Income")},
        {QStringLiteral("OrdinaryExpense"), QStringLiteral("Expense")},
        {QStringLiteral("CostOfSales"), QStringLiteral("CostOfGoodsSold")}};
    static const QStringList kBalanceTypes = {QStringLiteral("Bank"),
                                              QStringLiteral("AccountsReceivable"),
                                              QStringLiteral("OtherAsset"),
                                              QStringLiteral("OtherCurrentAsset"),
                                              QStringLiteral("FixedAsset"),
                                              QStringLiteral("AccountsPayable"),
                                              QStringLiteral("CreditCard"),
                                              QStringLiteral("OtherCurrentLiability"),
                                              QStringLiteral("LongTermLiability"),
                                              QStringLiteral("Equity")};
    const bool profit = reportType == QStringLiteral("ProfitAndLossStandard");
    // Both dates are required and must be in order, and the filter must belong to the chosen
    // report. A report type other than the two is refused by the same test.
    if (!from.isValid() || !to.isValid() || from > to ||
        (profit ? kProfitTypes.count(filter) == 0
                : reportType != QStringLiteral("BalanceSheetStandard") || !kBalanceTypes.contains(filter)))
        return status(
                   reply, QString(), 3020, QStringLiteral("There was an error when converting the value of a field")) +
               QStringLiteral("/>");

    // Columns: the label, one per month (profit and loss by month) or one (balance sheet), and the total.
    QList<QDate> months;
    if (profit) {
        // Starting on the first of the month keeps each step on a first, so a short month can't
        // shift the date and the last month isn't missed: 15 January to 3 March gives January,
        // February and March.
        for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
            months.append(m);
    }
    const int columns = profit ? int(months.size()) : 1;
    const QString type = profit ? kProfitTypes.at(filter) : filter;

    QString rows;
    int rowNumber = 0;
    const xml::XmlNodeList accounts = m_company.documentElement().selectNodes(QStringLiteral("AccountRet"));
    for (int i = 0; i < accounts.length(); ++i) {
        const xml::XmlNode account = accounts.item(i);
        if (childText(account, QStringLiteral("AccountType")) != type)
            continue;
        const QString id = childText(account, QStringLiteral("ListID"));
        // A row holds its account's own amounts and those of every account below it.
        QList<double> amounts(columns, 0.0);
        double total = 0;
        if (profit) {
            for (const Posting& posting : m_postings) {
                // The period is exact to the day, so the first and last columns may hold only part
                // of a month.
                if (posting.date < from || posting.date > to)
                    continue;
                QString up = posting.account;
                bool below = up == id;
                // Climbs from the posting's account through its parents until it meets this row's
                // account. The limit of 32 steps ends the climb when parents refer to each other
                // in a circle. A posting thus counts in its own row and in those of the accounts
                // above it, so adding up the rows would count it more than once.
                for (int depth = 0; !below && depth < 32; ++depth) {
                    up = childText(m_accounts.value(up), QStringLiteral("ParentRef/ListID"));
                    if (up.isEmpty())
                        break;
                    below = up == id;
                }
                if (!below)
                    continue;
                // Months since the start of the period: from November 2003, a posting of February
                // 2004 gives 12 + 2 - 11 = 3, the fourth column. The date test above keeps the
                // index within the list.
                const int column = (posting.date.year() - from.year()) * 12 + posting.date.month() - from.month();
                amounts[column] += posting.amount;
                total += posting.amount;
            }
        } else {
            // Taken from the file as it stands; the dates of the request don't change it, and the
            // end date only heads the column.
            amounts[0] = number(childText(account, QStringLiteral("TotalBalance")));
            total = amounts[0];
        }
        QString row = QStringLiteral("<DataRow rowNumber=\"%1\"><RowData rowType=\"account\" value=\"%2\"/>")
                          .arg(++rowNumber)
                          .arg(xml::escapeAttribute(childText(account, QStringLiteral("FullName"))));
        row += QStringLiteral("<ColData colID=\"1\" value=\"%1\"/>")
                   .arg(xml::escapeAttribute(childText(account, QStringLiteral("Name"))));
        // Column 1 is the label, so amounts start at 2 and the total follows them: three months
        // take 2 to 4 and the total takes 5. The headings below must use the same numbers.
        for (int c = 0; c < columns; ++c)
            row += QStringLiteral("<ColData colID=\"%1\" value=\"%2\"/>").arg(c + 2).arg(money(amounts[c]));
        row += QStringLiteral("<ColData colID=\"%1\" value=\"%2\"/></DataRow>").arg(columns + 2).arg(money(total));
        rows += row;
    }
    // Put together after the rows, because it states their number. The title goes into the markup
    // as it is, so its ampersand is already written as an entity.
    QString head = QStringLiteral("<ReportRet><ReportTitle>%1</ReportTitle><ReportBasis>Accrual</ReportBasis>"
                                  "<NumRows>%2</NumRows><NumColumns>%3</NumColumns>")
                       .arg(profit ? QStringLiteral("Profit &amp; Loss") : QStringLiteral("Balance Sheet"))
                       .arg(rowNumber)
                       .arg(columns + 2);
    head += QStringLiteral("<ColDesc colID=\"1\"><ColTitle titleRow=\"1\"/><ColType>Label</ColType></ColDesc>");
    for (int c = 0; c < columns; ++c) {
        head += QStringLiteral("<ColDesc colID=\"%1\"><ColTitle titleRow=\"1\" value=\"%2\"/><ColType>Amount</ColType>"
                               "</ColDesc>")
                    .arg(c + 2)
                    .arg(profit ? months[c].toString(QStringLiteral("MMM yy")) : to.toString(Qt::ISODate));
    }
    head += QStringLiteral("<ColDesc colID=\"%1\"><ColTitle titleRow=\"1\" value=\"TOTAL\"/><ColType>Amount</ColType>"
                           "</ColDesc>")
                .arg(columns + 2);
    return status(reply, QString(), 0, kOk) + u'>' + head + QStringLiteral("<ReportData>") + rows +
           QStringLiteral("</ReportData></ReportRet></") + reply + u'>';
}

// Lists the pay lines of a period one by one, without sums. It uses m_payLines as gathered at the
// start of the session and doesn't read the paychecks again.
QString CompanyFileProcessor::payrollReport(const xml::XmlNode& request) const
{
    const QString reply = QStringLiteral("PayrollDetailReportQueryRs");
    const QDate from =
        QDate::fromString(childText(request, QStringLiteral("ReportPeriod/FromReportDate")), Qt::ISODate);
    const QDate to = QDate::fromString(childText(request, QStringLiteral("ReportPeriod/ToReportDate")), Qt::ISODate);
    // Tested before the dates, so a file below version 3 or without paychecks gives 3250 even when
    // the period is wrong too.
    if (m_company.documentElement().attribute(QStringLiteral("majorVersion")).toInt() < 3 ||
        m_company.documentElement().selectSingleNode(QStringLiteral("PaycheckRet")).isNull())
        return status(reply,
                      QString(),
                      3250,
                      QStringLiteral("This feature is not enabled or not available in this company file")) +
               QStringLiteral("/>");
    if (!from.isValid() || !to.isValid())
        return status(
                   reply, QString(), 3020, QStringLiteral("There was an error when converting the value of a field")) +
               QStringLiteral("/>");
    QString rows;
    int rowNumber = 0;
    for (const PayLine& line : m_payLines) {
        if (line.date < from || line.date > to)
            continue;
        // The item name fills two places, as %2 occurs twice. The four texts are put in by a
        // single call, so a percent sign in an employee's name isn't taken for a placeholder.
        // Column ids go from 4 to 8, so a reader has to go by colID and not by position.
        rows += QStringLiteral("<DataRow rowNumber=\"%1\"><RowData rowType=\"payrollItem\" value=\"%2\"/>"
                               "<ColData colID=\"1\" value=\"%2\"/><ColData colID=\"2\" value=\"%3\"/>"
                               "<ColData colID=\"3\" value=\"Paycheck\"/><ColData colID=\"4\" value=\"%4\"/>"
                               "<ColData colID=\"8\" value=\"%5\"/></DataRow>")
                    .arg(++rowNumber)
                    .arg(xml::escapeAttribute(line.item),
                         line.date.toString(Qt::ISODate),
                         xml::escapeAttribute(line.employee),
                         money(line.amount));
    }
    // A period without pay lines still gives status 0 with NumRows 0, unlike the list queries,
    // which answer 1 when they find nothing.
    return status(reply, QString(), 0, kOk) +
           QStringLiteral("><ReportRet><ReportTitle>Payroll Item Detail</ReportTitle><NumRows>%1</NumRows>"
                          "<ReportData>")
               .arg(rowNumber) +
           rows + QStringLiteral("</ReportData></ReportRet></") + reply + u'>';
}

} // namespace platform::acctg
