#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace editiontest {

inline const QString kSource = QStringLiteral(WXN8_EDITION_SOURCE);
inline const QString kStaged = QStringLiteral(WXN8_EDITION_STAGED);
inline const QString kAppResources = QStringLiteral(WXN8_APP_RESOURCES);
inline const QString kInstaller = QStringLiteral(WXN8_INSTALLEDITION);

/** The edition's own resource document `name` (a file of the source folder). */
inline platform::xml::XmlDocument editionDocument(const QString& name)
{
    platform::xml::XmlDocument document;
    document.load(kSource + u'/' + name);
    return document;
}

/** Paths relative to `folder` of its files whose names end in one of `suffixes`, sorted. */
inline QStringList filesUnder(const QString& folder, const QStringList& suffixes)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (const QString& suffix : suffixes) {
            if (path.endsWith(suffix, Qt::CaseInsensitive)) {
                found.append(QDir(folder).relativeFilePath(path));
                break;
            }
        }
    }
    found.sort();
    return found;
}

/** Ids of every item placed in any outline group of the seed plan. */
inline QSet<QString> outlineItemIds()
{
    QSet<QString> ids;
    const auto plan = editionDocument(QStringLiteral("default.xml"));
    for (const auto& row :
         plan.documentElement().selectNodes(QStringLiteral("relationshipGroups/relationships/parentchild"))) {
        // A row under an appendix page is keyed "page.item".
        const QString key = row.attribute(QStringLiteral("id"));
        ids.insert(key.mid(key.indexOf(u'.') + 1));
    }
    return ids;
}

/** Ids of the workspace's page behaviours: items that the workspace shows without a plan item. */
inline QSet<QString> workspacePageIds()
{
    QSet<QString> ids;
    for (const auto& page :
         editionDocument(QStringLiteral("workspace.xml")).documentElement().selectNodes(QStringLiteral("behavior")))
        ids.insert(page.attribute(QStringLiteral("id")));
    return ids;
}

/** Context ids of the edition's help map. */
inline QSet<QString> helpContextIds()
{
    QSet<QString> ids;
    for (const auto& entry : editionDocument(QStringLiteral("help/contextmap.xml"))
                                 .documentElement()
                                 .selectNodes(QStringLiteral("context")))
        ids.insert(entry.attribute(QStringLiteral("id")));
    return ids;
}

} // namespace editiontest
