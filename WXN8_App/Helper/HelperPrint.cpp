#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/Helper.h"

#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

// Printing and previewing the whole plan through a fresh publishing object of the application.

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App {

namespace {

constexpr qint32 documentPreview = 2;
constexpr qint32 dialogPrint = 1;

/** Runs `job` on a newly configured publishing object, which is let go afterwards whatever happens. */
template <class Job> void withPrintObject(QObject* application, Job job)
{
    QObject* printObject = AppCalls::objectMember(application, u"PrintObject"_s);
    if (!printObject)
        com::raise(com::ComError::ObjectVariableNotSet);
    auto release = [application] { com::Dispatch::set(application, u"PrintObject"_s, com::Nothing()); };
    try {
        job(printObject);
    } catch (...) {
        release();
        throw;
    }
    release();
}

} // namespace

void Helper::PrintPreviewPlan()
{
    const auto outline = m_app->planOutline();
    withPrintObject(m_application, [&](QObject* printObject) {
        QVariantList args{com::fromObject(outline->Nodes()), documentPreview, QString(), com::Missing(), false};
        com::Dispatch::call(printObject, u"Go"_s, args);
    });
}

void Helper::PrintPlan()
{
    withPrintObject(m_application, [&](QObject* printObject) {
        QVariantList args{dialogPrint, QVariant::fromValue(m_app->desktop())};
        com::Dispatch::call(printObject, u"ShowDialog"_s, args);
    });
}

} // namespace WXN8_App
