#pragma once

#include <QtCore/QString>

namespace WXN8_AppData {

/** The element path of a streamed search: "/"-separated segments in a fixed buffer of 255 characters. */
class pathStack
{
public:
    pathStack();

    /** Pushes NodeName, or NodeName + "." + ID when ID is not empty. Characters past the buffer are dropped. */
    void AddPath(const QString& NodeName, const QString& ID);
    void RemovePath();
    /** The segments joined by "/", without a leading "/". */
    QString Path() const;

private:
    static constexpr qsizetype kSize = 255;
    QString m_buffer;
    qsizetype m_used = 0;
};

} // namespace WXN8_AppData
