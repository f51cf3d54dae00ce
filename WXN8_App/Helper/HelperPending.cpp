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

QString Helper::FormatMyCurrency(const QString&) { notYet(); }
void Helper::ApplyTableOptions(const QVariant&) { notYet(); }
QVariant Helper::XMLToFont(const QString&) { notYet(); }
qint32 Helper::XMLToFColor(const QString&) { notYet(); }
void Helper::ApplyTextOptions(const QVariant&) { notYet(); }
QVariant Helper::GetMembers() { notYet(); }
void Helper::SetMembers(const QVariant&) { notYet(); }
bool Helper::ModifyMembers() { notYet(); }
QVariant Helper::GetPublishXML(const QString&) { notYet(); }
void Helper::PrintPreviewPlan() { notYet(); }
void Helper::PrintPlan() { notYet(); }
QVariant Helper::IsInOutline(const QString&) { notYet(); }
QVariant Helper::GetPlanActivities() { notYet(); }
void Helper::ShowPlanActivities() { notYet(); }
void Helper::CheckPlanActivities() { notYet(); }
QVariant Helper::IsAncestor(const QVariant&, const QVariant&) { notYet(); }
QVariant Helper::GetNodes(const QVariant&, const QVariant&, const QVariant&, const QVariant&) { notYet(); }
void Helper::ExportComponent() { notYet(); }
void Helper::SerializeAll(const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&)
{
    notYet();
}

} // namespace WXN8_App
