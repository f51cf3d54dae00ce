/*
 * Loads id and text pairs from an XML file beside the module that holds a given address, then
 * answers lookups from memory.
 */
#include "platform/xml/ModuleTexts.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <dlfcn.h>

namespace platform::xml {

ModuleTexts::ModuleTexts(const QString& fileName, const void* moduleAddress)
{
    const QString folder = moduleFolder(moduleAddress);
    // On an unknown folder or a failed load the table stays empty, and text() then gives back each
    // id.
    if (folder.isEmpty())
        return;
    XmlDocument document;
    if (!document.load(QDir(folder).filePath(fileName)))
        return;
    for (XmlNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        // If an id occurs twice, the later text replaces the earlier one.
        if (node.isElement() && node.nodeName() == QLatin1StringView("resource"))
            m_texts.insert(node.attribute(QStringLiteral("id")), node.text());
    }
}

QString ModuleTexts::text(const QString& id) const
{
    const QString found = m_texts.value(id);
    // An entry with empty text counts as missing.
    return found.isEmpty() ? id : found;
}

QString ModuleTexts::moduleFolder(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace platform::xml
