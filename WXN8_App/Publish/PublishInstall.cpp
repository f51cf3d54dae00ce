#include "WXN8_App/Publish/PublishInstall.h"

#include "WXN8_App/Publish/PublishWrapper.h"
#include "WXN8_App/Publish/frmOutlineSelect.h"
#include "WXN8_App/Publish/frmPrintPlanDialog.h"
#include "WXN8_App/Publish/frmReports.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Publish/engine/PublishLibrary.h"
#include "platform/com/ClassRegistry.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::Publish {

void install()
{
    IPublisher::install([] { return std::make_shared<PublishWrapper>(); });
    // The windows the job and the helper create by name.
    com::ClassRegistry::registerClass(u"WXN8_App.frmPrintPlanDialog"_s,
                                      [] { return std::make_shared<frmPrintPlanDialog>(); });
    com::ClassRegistry::registerClass(u"WXN8_App.frmOutlineSelect"_s,
                                      [] { return std::make_shared<frmOutlineSelect>(); });
    com::ClassRegistry::registerClass(u"WXN8_App.frmReports"_s, [] { return std::make_shared<frmReports>(); });
    // The print engine's messages reach the user the way the program's own do.
    WXN8_Publish::PublishLibrary::setMessageHook([](const QString& text, const QString&) {
        ShellPrompts::current().Message(QStringLiteral("publish_engine"), text, ShellPrompts::Icon::Information);
    });
}

} // namespace WXN8_App::Publish
