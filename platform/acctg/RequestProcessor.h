#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace platform::acctg {

/** The error of every request while the books hold an amount beyond any business's; its text names the amount. */
constexpr qint32 kAmountBeyondBooks = qint32(0x80040420u);

/** An amount of the books that is no number: the transaction's date, where it stands, and its text. */
struct UnreadAmount
{
    QDate date;
    QString where;
    QString text;
};

/**
 * The accounting package's request processor as the exchange sees it: one connection, one session on one company
 * file, qbXML request messages in and reply messages out. Failures are raised as com::ComError with the
 * processor's number and description. Releasing the object ends its session and connection.
 */
class RequestProcessor
{
public:
    virtual ~RequestProcessor() = default;

    virtual void OpenConnection(const QString& appId, const QString& appName) = 0;
    /** Opens `companyFile` (empty: the file open in the package) and returns the session ticket. */
    virtual QString BeginSession(const QString& companyFile, qint32 fileMode) = 0;
    virtual QStringList QBXMLVersionsForSession(const QString& ticket) = 0;
    virtual QString ProcessRequest(const QString& ticket, const QString& request) = 0;
    /** The open company file's path; empty once the session is gone. */
    virtual QString GetCurrentCompanyFileName(const QString& ticket) = 0;
    virtual qint16 MajorVersion() = 0;
    virtual qint16 MinorVersion() = 0;
    /** The amounts of the session's company that are no numbers; they count as nothing in the replies. */
    virtual QList<UnreadAmount> unreadAmounts() const { return {}; }
};

/** Makes a request processor, or raises 429 when none can be created. */
using RequestProcessorFactory = std::function<std::shared_ptr<RequestProcessor>()>;

/** The processor this build ships: a company served from a company file (CompanyFileProcessor). */
std::shared_ptr<RequestProcessor> createRequestProcessor();

} // namespace platform::acctg
