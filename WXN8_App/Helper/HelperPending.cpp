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
bool Helper::FileExists(const QString&) { notYet(); }
QVariant Helper::ByteArrayToPicture(const QVariant&) { notYet(); }
QString Helper::GetFolder(qint16) { notYet(); }
QVariant Helper::GetKeys(bool, const QString&) { notYet(); }
void Helper::DeleteKey(bool, const QString&) { notYet(); }
QVariant Helper::GetPublishXML(const QString&) { notYet(); }
void Helper::PrintPreviewPlan() { notYet(); }
void Helper::PrintPlan() { notYet(); }
QVariant Helper::IsInOutline(const QString&) { notYet(); }
QString Helper::GetPresentDir() { notYet(); }
QString Helper::GetFilename(const QString&) { notYet(); }
QVariant Helper::GetPlanActivities() { notYet(); }
void Helper::ShowPlanActivities() { notYet(); }
void Helper::CheckPlanActivities() { notYet(); }
QVariant Helper::IsAncestor(const QVariant&, const QVariant&) { notYet(); }
QVariant Helper::GetNodes(const QVariant&, const QVariant&, const QVariant&, const QVariant&) { notYet(); }
QVariant Helper::ArrayToCollection(const QVariant&) { notYet(); }
QString Helper::InstallFolder(const QVariant&) { notYet(); }
QString Helper::TempFolder() const { notYet(); }
void Helper::CreateDirectory(const QString&) { notYet(); }
QVariant Helper::GetCollection() { notYet(); }
QVariant Helper::AssembleURL(const QVariant&, const QVariant&) { notYet(); }
QVariant Helper::XMLToDictionary(const QVariant&, const QVariant&) { notYet(); }
qint32 Helper::GetExportType(const QString&) { notYet(); }
QString Helper::SaveAs(const QString&, const QString&, const QString&, const QString&, const QString&) { notYet(); }
QString Helper::OpenFile(const QString&, const QString&, const QString&) { notYet(); }
void Helper::DeleteFile(const QString&) { notYet(); }
QString Helper::AppDataFolder(const QVariant&) { notYet(); }
QString Helper::GetSharedFolder() { notYet(); }
QString Helper::CommonFilesFolder() { notYet(); }
QString Helper::GetTempFileName(const QVariant&, const QVariant&) { notYet(); }
QString Helper::ByteArray2File(const QVariant&, const QVariant&) { notYet(); }
QString Helper::StringToFile(const QVariant&, const QVariant&) { notYet(); }
void Helper::ExportComponent() { notYet(); }
void Helper::SerializeAll(const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&)
{
    notYet();
}
QString Helper::URLToURN(const QString&) { notYet(); }
QVariant Helper::StringToDictionary(const QString&) { notYet(); }
QString Helper::URLDecode(const QString&) { notYet(); }
QVariant Helper::CData(const QVariant&, const QVariant&) { notYet(); }
QString Helper::GetNewGUID() { notYet(); }
QVariant Helper::File2ByteArray(const QString&) { notYet(); }

} // namespace WXN8_App
