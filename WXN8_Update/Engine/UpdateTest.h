#pragma once

#include "WXN8_Update/Engine/TestResult.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace WXN8_Update {

class HttpStop;

/** One installed edition to check: its check address and its installed content version. */
struct UpdateTest
{
    /** The edition's template id, the key of the product in every list. */
    QString id;
    QString EditionID;
    /** The check address with the version and edition put in; the query is completed by DoTest. */
    QString URL;
    QString ProductName;
    QString Version;
    /** When the last check succeeded; null until then. Held in memory only. */
    QDateTime LastTest;

    /**
     * One check: a GET of URL with the edition's last use (ISO 8601), the main program's version and
     * `AdditionalParams`, every value percent-encoded, ended at the machine's time limit or when `stop` stops it.
     * Raises com::ComError when the service cannot be reached, does not answer in time, answers with a status that
     * is no answer, the address is not allowed, or the answer cannot be read; its description says why.
     */
    TestResult DoTest(const QList<std::pair<QString, QString>>& AdditionalParams, const HttpStop* stop = nullptr);
};

} // namespace WXN8_Update
