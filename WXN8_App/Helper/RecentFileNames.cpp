/*
 * Builds a label for each path, in the order given. A file name that occurs once is its own label;
 * paths sharing a name, compared without regard to case, also show folders from the end of their
 * parent path. That folder part grows by one level at a time, for the whole group together, until
 * all its members differ.
 */
#include "WXN8_App/Helper/RecentFileNames.h"

#include "WXN8_App/Helper/AppTexts.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

/** The folders of a path's parent, outermost first. */
QStringList foldersOf(const QString& path)
{
    return QFileInfo(QDir::cleanPath(path)).path().split(u'/', Qt::SkipEmptyParts);
}

} // namespace

QStringList recentFileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    QStringList labels = names;
    const QString format = appText(u"misc"_s, u"recentfile_samename"_s);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QList<qsizetype> same;
        for (qsizetype j = 0; j < paths.size(); ++j) {
            if (names[j].compare(names[i], Qt::CaseInsensitive) == 0)
                same.append(j);
        }
        if (same.size() < 2)
            continue;
        // The longest parent path bounds the search, so it also ends for identical paths, whose
        // tails never differ.
        qsizetype deepest = 0;
        for (qsizetype j : same)
            deepest = std::max(deepest, foldersOf(paths[j]).size());
        const auto tail = [&](qsizetype j, qsizetype count) {
            const QStringList folders = foldersOf(paths[j]);
            return folders.mid(std::max<qsizetype>(0, folders.size() - count)).join(u'/');
        };
        // With /a/x/p and /a/y/p one folder is enough, x and y. With /a/x/p and /b/x/p one gives x
        // twice, so the count becomes 2 and the folders read /a/x and /b/x.
        qsizetype count = 1;
        for (; count < deepest; ++count) {
            QStringList tails;
            for (qsizetype j : same)
                tails.append(tail(j, count));
            tails.removeDuplicates();
            if (tails.size() == same.size())
                break;
        }
        // A path shown whole starts at the root.
        const QString folder = count >= foldersOf(paths[i]).size() ? u'/' + tail(i, count) : tail(i, count);
        labels[i] = QString(format).replace(u"#name#"_s, names[i]).replace(u"#folder#"_s, folder);
    }
    return labels;
}

} // namespace WXN8_App
