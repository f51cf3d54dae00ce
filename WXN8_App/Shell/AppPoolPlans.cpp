#include "WXN8_App/Shell/AppPoolPlans.h"

#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/Application.h"

#include "WXN8_Document/Document.h"

namespace WXN8_App {

qint32 AppPoolPlans::Count() const
{
    return qint32(AppPool::Items().count());
}

std::shared_ptr<WXN8_PlanData::PlanData> AppPoolPlans::PlanData(qint32 position) const
{
    if (position < 1 || position > AppPool::Items().count())
        return nullptr;
    const auto document = AppPool::Items().at(position - 1)->Document();
    if (!document || !document->Plandata())
        return nullptr;
    // The plan lives as long as its document: the pointer shares the document's ownership.
    return std::shared_ptr<WXN8_PlanData::PlanData>(document, document->Plandata());
}

} // namespace WXN8_App
