#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace WXN8_Treechart::TreechartHelper {

/** 32 upper-case hex digits of a new GUID. */
QString NewItemID();
/** The private temporary folder with a trailing "/"; empty when it cannot be made. */
QString GetTempFolder();
QByteArray ReadFileBytes(const QString& path);
bool WriteFileBytes(const QString& path, const QByteArray& bytes);
/** `id.extension` when the id is 32 hex digits and the extension 1..5 letters or digits; empty otherwise, so a
 *  picture named by chart data never leaves its folder. */
QString pictureFileName(const QString& id, const QString& extension);

} // namespace WXN8_Treechart::TreechartHelper
