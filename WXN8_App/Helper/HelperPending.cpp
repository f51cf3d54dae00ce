#include "WXN8_App/Helper/Helper.h"

#include "platform/com/ComError.h"

// Members whose services are built with the helper's plan-data, option and utility rooms; until then a call
// raises "Object doesn't support this action" so a script sees a clear error instead of a silent no-op.

namespace WXN8_App {

namespace {

[[noreturn]] void notYet()
{
    throw com::ComError(445, QStringLiteral("WXN8_App.Helper"), com::ComError::standardText(445));
}

} // namespace

void Helper::PrintPreviewPlan() { notYet(); }
void Helper::PrintPlan() { notYet(); }
void Helper::ExportComponent() { notYet(); }

} // namespace WXN8_App
