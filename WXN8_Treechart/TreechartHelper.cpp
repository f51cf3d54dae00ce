/*
 * Thin wrappers that give the tree chart its item ids, temporary folder and whole-file reads and
 * writes, plus the check a picture's name must pass before it is used as a file name.
 */
#include "WXN8_Treechart/TreechartHelper.h"

#include "common/FileAPI.h"
#include "common/TempFolder.h"
#include "platform/com/ItemId.h"

#include <QtCore/QRegularExpression>

namespace WXN8_Treechart::TreechartHelper {

QString NewItemID()
{
    return com::NewItemID();
}

QString GetTempFolder()
{
    const QString folder = common::TempFolder::path();
    // An empty folder stays empty: adding the slash regardless would turn a failure into the root
    // path.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/');
}

QByteArray ReadFileBytes(const QString& path)
{
    return common::FileAPI::File2ByteArray(path);
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    return common::FileAPI::ByteArray2File(path, bytes, false);
}

QString pictureFileName(const QString& id, const QString& extension)
{
    static const QRegularExpression idPattern(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    static const QRegularExpression extensionPattern(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
    if (!idPattern.match(id).hasMatch() || !extensionPattern.match(extension).hasMatch())
        return {};
    return id + QLatin1Char('.') + extension;
}

} // namespace WXN8_Treechart::TreechartHelper
