#include "WXN8_App/Shell/CommandLine.h"

using namespace Qt::StringLiterals;

namespace WXN8_App {

QString CommandLine::join(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.contains(u' ') || argument.contains(u'\t') || argument.contains(u'"')) {
            // A quote inside a quoted argument is written three times, as the splitting of a command reads it.
            parts << u'"' + QString(argument).replace(u"\""_s, u"\"\"\""_s) + u'"';
        } else {
            parts << argument;
        }
    }
    return parts.join(u' ');
}

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine result;
    if (arguments == QStringList{u"-Embedding"_s}) {
        result.m_embedding = true;
        return result;
    }
    // A switch is a whole argument: "/id=" or "/afterupdate" inside a path is part of that path.
    QStringList file;
    for (const QString& argument : arguments) {
        if (argument.startsWith(u"/id="_s, Qt::CaseInsensitive)) {
            // An id and a path handed over as one argument: the text after the first blank is the path.
            const qsizetype blank = argument.indexOf(u' ');
            result.m_editionId = argument.mid(4, blank < 0 ? -1 : blank - 4);
            if (blank >= 0)
                file << argument.mid(blank + 1);
        } else if (argument == u"/afterupdate"_s) {
            result.m_afterUpdate = true;
        } else {
            file << argument;
        }
    }
    // A path that a shell split at its blanks is taken whole again.
    result.m_file = file.join(u' ');
    return result;
}

} // namespace WXN8_App
