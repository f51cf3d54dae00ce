#pragma once

#include "platform/acctg/RequestProcessor.h"

#include "platform/xml/XmlDocument.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>

namespace platform::acctg {

/**
 * A request processor over a company file: an XML file whose root `CompanyFile` holds the company's list and
 * transaction elements as qbXML replies carry them (`AccountRet`, `EmployeeRet`, `Item...Ret`, `InvoiceRet`,
 * `SalesReceiptRet`, `BillRet`, `CheckRet`, `CreditCardChargeRet`, `PaycheckRet`, `CompanyRet`, `HostRet`).
 * The root's attributes give the edition (`edition` US, CA or UK) and the processor's version (`majorVersion`,
 * `minorVersion`). Lists and transactions are answered as stored (transactions filtered by date); the monthly
 * profit-and-loss, balance-sheet and payroll reports are computed from the transactions.
 *
 * Amounts are read as books write them (grouped, in parentheses for negatives); one that is no number counts as
 * nothing and is listed (`unreadAmounts`), and one beyond any business's books makes every report request fail,
 * naming it.
 *
 * An optional `ProcessorFailure` element (`afterRequests`, `number`, `description`) makes every request after
 * the first `afterRequests` ones fail, as a processor that stops answering mid-run does.
 */
class CompanyFileProcessor : public RequestProcessor
{
public:
    CompanyFileProcessor() = default;

    void OpenConnection(const QString& appId, const QString& appName) override;
    QString BeginSession(const QString& companyFile, qint32 fileMode) override;
    QStringList QBXMLVersionsForSession(const QString& ticket) override;
    QString ProcessRequest(const QString& ticket, const QString& request) override;
    QString GetCurrentCompanyFileName(const QString& ticket) override;
    qint16 MajorVersion() override;
    qint16 MinorVersion() override;
    QList<UnreadAmount> unreadAmounts() const override { return m_unread; }

    /** Drops the session, as the package does when its company file is closed. */
    void endSession();
    const QString& appName() const { return m_appName; }
    int requestCount() const { return m_requests; }

private:
    struct Posting
    {
        QString account; // ListID
        QDate date;
        double amount = 0;
    };
    struct PayLine
    {
        QDate date;
        QString employee;
        QString item;
        double amount = 0;
    };

    void checkTicket(const QString& ticket) const;
    void indexCompany();
    QString answer(const xml::XmlNode& request) const;
    QString listReply(const xml::XmlNode& request, const QString& element) const;
    QString accountReply(const xml::XmlNode& request) const;
    QString transactionReply(const xml::XmlNode& request, const QString& kind) const;
    QString summaryReport(const xml::XmlNode& request) const;
    QString payrollReport(const xml::XmlNode& request) const;
    QString itemAccount(const QString& itemId, const QStringList& paths) const;
    /** A line's amount; one that is no number gives 0 and is listed, one beyond any books is kept as refusal. */
    double lineAmount(const xml::XmlNode& line, const QDate& date, const QString& account);

    QString m_appName;
    QString m_path;
    QString m_ticket;
    bool m_connected = false;
    xml::XmlDocument m_company;
    QHash<QString, xml::XmlNode> m_accounts; // by ListID
    QHash<QString, xml::XmlNode> m_items;
    QList<Posting> m_postings;
    QList<PayLine> m_payLines;
    QList<UnreadAmount> m_unread;
    QString m_refusal; // an amount beyond any business's books, named
    int m_requests = 0;
    int m_failAfter = -1;
    qint32 m_failNumber = 0;
    QString m_failText;
};

} // namespace platform::acctg
