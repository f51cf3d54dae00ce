#include "WXN8_App/Shell/CommandLine.h"

using namespace Qt::StringLiterals;

namespace WXN8_App {

QString CommandLine::join(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.contains(u' ') || argument.contains(u'\t'))
            parts << u'"' + argument + u'"';
        else
            parts << argument;
    }
    return parts.join(u' ');
}

CommandLine CommandLine::parse(const QString& text)
{
    CommandLine result;
    if (text == u"-Embedding"_s) {
        result.m_embedding = true;
        return result;
    }

    QString rest = text;
    const qsizetype idAt = rest.indexOf(u"/id="_s, 0, Qt::CaseInsensitive);
    if (idAt >= 0) {
        result.m_editionId = rest.mid(idAt + 4);
        rest = rest.left(idAt);
        const qsizetype blank = result.m_editionId.indexOf(u' ');
        if (blank >= 0) {
            rest += result.m_editionId.mid(blank + 1);
            result.m_editionId.truncate(blank);
        }
    }

    if (rest.contains(u"/afterupdate"_s)) {
        result.m_afterUpdate = true;
        rest.remove(u"/afterupdate"_s);
    }

    result.m_file = rest;
    const qsizetype quote = rest.indexOf(u'"');
    if (quote >= 0) {
        const qsizetype closing = rest.indexOf(u'"', quote + 1);
        result.m_file = closing < 0 ? rest.mid(quote + 1) : rest.mid(quote + 1, closing - quote - 1);
    }
    return result;
}

} // namespace WXN8_App
