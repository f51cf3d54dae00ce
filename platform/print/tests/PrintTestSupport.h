#pragma once

#include "platform/print/PrintControl.h"
#include "platform/print/TextMetrics.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace printtest {

/** The texts on a page (1-based), in the order they were placed. */
inline std::vector<platform::print::PageItem> textsOn(const platform::print::PrintControl& control, int page)
{
    std::vector<platform::print::PageItem> texts;
    for (const platform::print::PageItem& item : control.document().pages().at(page - 1).items) {
        if (item.kind == platform::print::PageItem::Text)
            texts.push_back(item);
    }
    return texts;
}

/** The first text on a page that holds the given text. */
inline platform::print::PageItem textItem(const platform::print::PrintControl& control, int page, const QString& part)
{
    for (const platform::print::PageItem& item : textsOn(control, page)) {
        if (item.text.contains(part))
            return item;
    }
    return {};
}

/** All text of a page joined by blanks. */
inline QString pageText(const platform::print::PrintControl& control, int page)
{
    QStringList parts;
    for (const platform::print::PageItem& item : textsOn(control, page))
        parts << item.text;
    return parts.join(u' ');
}

inline qint32 lineHeightOf(const QString& face, double size, bool bold = false)
{
    platform::print::FontSpec font;
    font.name = face;
    font.size = size;
    font.bold = bold;
    return platform::print::TextMetrics::of(font).lineHeight();
}

inline QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("word%1").arg(i);
    return list.join(u' ');
}

/** Copies a written file into the folder the check scripts read, when they asked for one. */
inline void keepSample(const QString& path, const QString& name)
{
    const QString folder = qEnvironmentVariable("WXN8_PRINT_SAMPLES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile::remove(folder + u'/' + name);
    QFile::copy(path, folder + u'/' + name);
}

} // namespace printtest
