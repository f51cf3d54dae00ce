#pragma once

#include <QtCore/QString>
#include <QtGui/QIcon>

namespace WXN8_Outline {

/** The library's own 16 x 16 pictures by key: item types, groups and commands. An unknown key gives a null icon. */
class OutlineImages
{
public:
    static QIcon icon(const QString& key);
    /** Every key the library draws. */
    static QStringList keys();
};

} // namespace WXN8_Outline
