#include "WXN8_App/Helper/InternalError.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_Log/Logger.h"

#include "platform/com/ComError.h"

#include <QtCore/QLoggingCategory>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

Q_LOGGING_CATEGORY(lcInternalError, "wxn8.app.error")

} // namespace

bool isInternalError(const com::ComError& error)
{
    const QString& description = error.description();
    return description.isEmpty() || description == com::ComError::standardText(error.number());
}

void logInternalError(const QString& what, const QString& details)
{
    qCWarning(lcInternalError).noquote() << what << "failed:" << details;
    WXN8_Log::Logger::instance().LogEntry(u"Error\t"_s + what + u'\t' + QString(details).replace(u'\n', u' '));
}

QString internalErrorText()
{
    return appText(u"misc"_s, u"internal_error"_s);
}

QString failureText(const QString& what, const com::ComError& error)
{
    if (!isInternalError(error))
        return error.description();
    logInternalError(
        what,
        u"error "_s + QString::number(error.number()) + u" (" + error.source() + u"): " +
            (error.description().isEmpty() ? com::ComError::standardText(error.number()) : error.description()));
    return internalErrorText();
}

} // namespace WXN8_App
