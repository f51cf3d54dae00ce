#include "WXN8_App/Helper/Helper.h"

#include "platform/com/ComError.h"

namespace WXN8_App {

class AppCalls
{
};
class frmHTMLView : public QObject
{
};
class frmExamples : public QObject
{
};

namespace {

[[noreturn]] void notYet()
{
    throw com::ComError(445, QStringLiteral("WXN8_App.Helper"), com::ComError::standardText(445));
}

} // namespace

Helper::Helper(QObject* parent)
    : QObject(parent)
{
}

Helper::~Helper() = default;

QObject* Helper::application() const { return m_application; }
void Helper::setApplication(QObject* application) { m_application = application; }
void Helper::ShowResources(const QString&, double, double, const QString&, bool) { notYet(); }
void Helper::ShowExample(const QVariant&) { notYet(); }
void Helper::LaunchURL(const QString&) { notYet(); }
QVariant Helper::GetSelectedItems(const QVariant&, const QString&) { notYet(); }
void Helper::ShowWizard(const QString&) { notYet(); }
QVariant Helper::TopicToBehavior(const QVariant&) { notYet(); }
bool Helper::ShowItem(const QString&, bool) { notYet(); }
void Helper::ReportWriter() { notYet(); }
qint32 Helper::MsgBoxEx(const QString&, qint32) { notYet(); }
void Helper::LaunchEmail(const QString&, const QString&, const QString&, const QString&) { notYet(); }
QString Helper::URLEncode(const QString&, bool) { notYet(); }
void Helper::UpdateExample(const QString&) { notYet(); }
void Helper::PlanSetup() { notYet(); }
void Helper::PlanSetup_Samples() { notYet(); }
frmHTMLView* Helper::resourcesWindow() const { return nullptr; }
frmExamples* Helper::examplesWindow() const { return nullptr; }
void Helper::afterClose() {}
void Helper::showExampleElement(const platform::xml::XmlNode&) {}
platform::xml::XmlNode Helper::applicationResource(const QString&) const { return {}; }

} // namespace WXN8_App
