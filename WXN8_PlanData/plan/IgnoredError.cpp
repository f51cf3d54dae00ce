/*
 * Writes an error that its caller chose to survive as one info-level log entry, naming the step,
 * the error number and the description.
 */
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "WXN8_PlanData/plan/PlanTexts.h"

#include "platform/com/ComError.h"

#include <QtCore/QLoggingCategory>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

Q_LOGGING_CATEGORY(lcIgnored, "wxn8.plandata")

} // namespace

void logIgnoredError(const com::ComError& error, const QString& step)
{
    // noquote() keeps the stream from wrapping the finished text in quotation marks and escaping
    // it.
    qCInfo(lcIgnored).noquote() << PlanTexts::text(u"ignorederror"_s,
                                                   u"%1 went on after error %2: %3"_s,
                                                   {step, QString::number(error.number()), error.description()});
}

} // namespace WXN8_PlanData
