#pragma once

#include "WXN8_App/Publish/StepFailures.h"

#include "platform/com/ComError.h"

#include <QtCore/QLoggingCategory>

#include <exception>

namespace WXN8_App::Publish {

Q_DECLARE_LOGGING_CATEGORY(lcPublishJob)

/** The print engine's command that keeps the next paragraph, a title line, on one page with what comes below it. */
inline const QString kKeepWithNext = QStringLiteral("keepwithnext");
/** The lines of text or table rows a title line keeps with it. */
constexpr qint16 kKeptLines = 2;

/** Runs one step of a job whose failure is skipped, logged and recorded for the user; false when it failed. */
template <class Step> bool skipping(Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        qCDebug(lcPublishJob) << "A publishing step was skipped:" << error.what();
        StepFailures::record(QString::fromUtf8(error.what()));
        return false;
    }
}

/** The object a step works on; raises 91 (object not set) when there is none. */
template <class Pointer> auto& need(const Pointer& pointer)
{
    if (!pointer)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *pointer;
}

} // namespace WXN8_App::Publish
