/*
 * Splits errors into those that already carry text for the user and failures inside the program.
 * failureText returns the first kind's own description; for the second it logs the details and
 * then answers with a fixed text naming the log file, so the user is never shown the details
 * themselves.
 */
#include "WXN8_App/Helper/InternalError.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/ErrorLog.h"
#include "WXN8_Log/Logger.h"

#include "common/ActionFailures.h"
#include "platform/com/ComError.h"

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

Q_LOGGING_CATEGORY(lcInternalError, "wxn8.app.error")

} // namespace

bool isInternalError(const com::ComError& error)
{
    return common::ActionFailures::isInternal(error);
}

void logInternalError(const QString& what, const QString& details)
{
    qCWarning(lcInternalError).noquote() << what << "failed:" << details;
    ErrorLog::program().append(what, details);
    // The entry is tab-separated and must stay on one line, so line breaks in the details become
    // blanks here, while the error log above receives them unchanged.
    WXN8_Log::Logger::instance().LogEntry(u"Error\t"_s + what + u'\t' + QString(details).replace(u'\n', u' '));
}

QString internalErrorText()
{
    return appText(u"misc"_s, u"internal_error"_s)
        .replace(u"#file#"_s, QDir::toNativeSeparators(ErrorLog::program().path()));
}

QString failureText(const QString& what, const com::ComError& error)
{
    if (!isInternalError(error))
        return error.description();
    logInternalError(what, common::ActionFailures::detailsOf(error));
    return internalErrorText();
}

} // namespace WXN8_App
