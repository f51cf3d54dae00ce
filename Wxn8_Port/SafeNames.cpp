/*
 * Checks names taken from received files against fixed patterns, reduces free text to a plain file
 * base name, and writes text files.
 */
#include "Wxn8_Port/SafeNames.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

using namespace Qt::StringLiterals;

namespace Wxn8_Port::SafeNames {

bool isItemId(const QString& id)
{
    static const QRegularExpression pattern(u"^[0-9A-Fa-f]{32}$"_s);
    return pattern.match(id).hasMatch();
}

bool isEditionId(const QString& id)
{
    static const QRegularExpression pattern(u"^[A-Za-z0-9]{1,16}$"_s);
    return pattern.match(id).hasMatch();
}

bool isPictureExtension(const QString& extension)
{
    static const QStringList pictures{u"png"_s, u"jpg"_s, u"jpeg"_s, u"gif"_s, u"bmp"_s};
    return pictures.contains(extension.toLower());
}

QString safeBaseName(const QString& name, const QString& fallback)
{
    // Compares ASCII ranges, so accented letters, dots and slashes drop out: "My plan.xml" gives
    // "Myplanxml". The fallback is returned unfiltered.
    QString base;
    for (const QChar c : name) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_')
            base.append(c);
    }
    base.truncate(64);
    return base.isEmpty() ? fallback : base;
}

bool StringToFile(const QString& path, const QString& text, bool NoOverwrite)
{
    if (NoOverwrite && QFileInfo::exists(path))
        return false;
    // QSaveFile writes beside the target and replaces it on commit, which also returns false after
    // a failed write, so an old file survives a failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace Wxn8_Port::SafeNames
