/*
 * Finds the library's texts and applies them in the wanted language. Lookups by locale go from the
 * exact tag to its language and, for English, to the general file, all in the folder held by one
 * shared settings object. ApplyLocaleResources runs that search, loads the file found and lets an
 * applier write it to the target. The help file path is a separate value shared by the whole
 * process.
 */
#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "common/widgets/ResXMLDeserialize.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace WXN8_Workbook {

common::ResourcesGlobal& resourcesGlobal()
{
    // Built once, on the first call; later calls share the same object.
    static common::ResourcesGlobal global(
        QStringLiteral("Workbook"),
        common::ResourcesGlobal::moduleFolder(reinterpret_cast<const void*>(&resourcesGlobal)));
    return global;
}

QString workbookText(const QString& id, const QString& english)
{
    // The resources are loaded anew on each call. A failed load and an empty text both end in the
    // English fallback.
    try {
        common::Resources resources;
        resources.Load(resourcesGlobal(), QStringLiteral("Workbook"));
        const QString text = resources.ItemValue(id);
        if (!text.isEmpty())
            return text;
    } catch (const std::exception&) {
    }
    return english;
}

QString localeFilePath(const QString& locale)
{
    // The locale becomes part of a file name: only a language tag is taken.
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$"));
    // A separator or a point fails the match, so "../x" gives no path, and neither does "en_us".
    if (!tag.match(locale).hasMatch())
        return QString();
    return QDir(resourcesGlobal().LibraryFolder()).filePath(u"Workbook-" + locale + u".xml");
}

QString localeResourceFile(const QString& locale)
{
    const QString path = localeFilePath(locale);
    if (path.isEmpty())
        return QString();
    if (QFileInfo::exists(path))
        return path;
    // Only the fallback is lowercased: "DE-at" is tried as written first, then as "de".
    const QString language = locale.section(u'-', 0, 0).toLower();
    const QString languageFile = localeFilePath(language);
    if (QFileInfo::exists(languageFile))
        return languageFile;
    const QString english = QDir(resourcesGlobal().LibraryFolder()).filePath(QStringLiteral("Workbook.xml"));
    return language == u"en" && QFileInfo::exists(english) ? english : QString();
}

namespace {
// A static inside a function exists from its first use, whatever the start-up order of other
// statics.
QString& helpFile()
{
    static QString file;
    return file;
}
} // namespace

QString LibraryHelpFile()
{
    return helpFile();
}

void setLibraryHelpFile(const QString& file)
{
    helpFile() = file;
}

std::unique_ptr<common::ResXMLDeserialize>
ApplyLocaleResources(QObject* target, const QString& locale, bool keepUnclaimed)
{
    const QString path = localeResourceFile(locale);
    if (path.isEmpty())
        return nullptr;
    platform::xml::XmlDocument document;
    // Nothing has touched target up to here, so a null answer means it is unchanged.
    if (!document.load(path))
        return nullptr;
    auto applier = std::make_unique<common::ResXMLDeserialize>();
    applier->Init(target, document.documentElement(), keepUnclaimed);
    applier->Go();
    return applier;
}

} // namespace WXN8_Workbook
