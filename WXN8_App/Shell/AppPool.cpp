/*
 * Starts applications and holds them in one pool for the process. Launch stamps the time of use,
 * pools a new Application under its ID and then brings it up. When that raises a ComError, an
 * edition file that could not be parsed is reported in its place.
 */
#include "WXN8_App/Shell/AppPool.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellLog.h"

#include "WXN8_Log/Logger.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "platform/com/Clock.h"
#include "platform/com/ComError.h"

#include <QtCore/QDir>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

// Only a registered template's key gets the stamp, so a command-line id never creates settings keys.
bool isRegistered(const QString& templateId)
{
    const auto templates = WXN8_Template::GlobalTemplates::instance().Templates();
    return templates && WXN8_Template::Template::isSafeTemplateId(templateId) && templates->contains(templateId);
}

void stampLastUse(const QString& templateId)
{
    using common::RegAPI::Hive;
    // Taken once, so that the product's value and the template's carry the same time.
    const QString stamp = WXN8_Log::Logger::oleDateText(WXN8_Log::Logger::toOleDate(com::Clock::now()));
    const QString productKey = common::AppGlobal::ProductKey();
    common::RegAPI::SetValue(Hive::User, productKey, u"LastUse"_s, stamp, common::RegAPI::String);
    if (isRegistered(templateId))
        common::RegAPI::SetValue(
            Hive::User, productKey + u'\\' + templateId, u"LastUse"_s, stamp, common::RegAPI::String);
}

// A start that failed on an edition file that does not read names that file rather than the error it led to.
void raiseIfEditionUnreadable(const QString& templateId)
{
    // Returns quietly when the file reads well, which lets the caller rethrow its own error.
    const platform::xml::XmlParseError error = WXN8_Template::GlobalTemplates::instance().UnreadableFile(templateId);
    if (!error.isError())
        return;
    qCWarning(lcShell).noquote() << "Unreadable" << error.url() << "line" << error.line() << error.reason().trimmed();
    throw com::ComError::object(
        0,
        u"WXN8_App.Application"_s,
        appText(u"misc"_s, u"prompt_unreadablefile"_s).replace(u"#filename#"_s, QDir::toNativeSeparators(error.url())));
}

} // namespace

void AppPool::Launch(QString& TemplateID, const QString& Filename)
{
    stampLastUse(TemplateID);
    auto application = std::make_shared<Application>();
    // Pooled before the launch, so that code running during the start already finds it by its ID.
    // The constructor above stands outside the try: its errors reach the caller as they are.
    Items().add(application, application->ID());
    try {
        application->Launch(TemplateID, Filename);
    } catch (const com::ComError&) {
        // Launch may have changed TemplateID by now, so the check uses the id it holds at this
        // point.
        raiseIfEditionUnreadable(TemplateID);
        throw;
    }
}

ApplicationCollection& AppPool::Items()
{
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static ApplicationCollection pool;
    return pool;
}

} // namespace WXN8_App
