/*
 * Supplies the update manager's texts from one shared resource set and builds the two kinds of
 * failure text around a "#reason#" marker. Callers tell those kinds apart by their opening words,
 * so a text must be tested under the same locale it was made in.
 */
#include "WXN8_Update/Engine/UpdateTexts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

using namespace Qt::StringLiterals;

namespace WXN8_Update::UpdateTexts {

namespace {

common::ResourcesGlobal& global()
{
    // Only the address of this static matters: it is what moduleFolder is given to find the
    // folder.
    static const int anchor = 0;
    static common::ResourcesGlobal resources(u"Update"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    return resources;
}

} // namespace

QString text(const QString& id)
{
    // Read afresh each time, so that a changed locale or folder takes effect at once.
    return global().GetResources()->ItemValue(id);
}

void setLocale(const QString& locale)
{
    global().setLocaleID(locale);
}

void setFolder(const QString& folder)
{
    global().setResourceFolder(folder);
}

QString refusal(const QString& whyId, const QList<std::pair<QString, QString>>& values)
{
    QString reason = text(whyId);
    for (const auto& [name, value] : values)
        reason.replace(u'#' + name + u'#', value);
    return text(u"notinstalled"_s).replace(u"#reason#"_s, reason);
}

namespace {

bool startsAsText(const QString& text, const QString& id)
{
    // The part before the marker identifies the text: "Not installed: #reason#" gives "Not
    // installed: ". An empty lead is rejected, because every string starts with an empty one.
    const QString lead = UpdateTexts::text(id).section(u"#reason#"_s, 0, 0);
    return !lead.isEmpty() && text.startsWith(lead);
}

} // namespace

bool isRefusal(const QString& text)
{
    return startsAsText(text, u"notinstalled"_s);
}

bool isCheckFailure(const QString& text)
{
    return startsAsText(text, u"couldnotcheck"_s);
}

} // namespace WXN8_Update::UpdateTexts
