#include "WXN8_PlanData/docstore/BodyHtml.h"

#include "WXN8_PlanData/docstore/WordDocHelper.h"

#include "platform/wordproc/WordDocument.h"

using namespace Qt::StringLiterals;
using namespace platform::wordproc;

namespace WXN8_PlanData {

namespace {

QString runsHtml(const QList<Run>& runs)
{
    QString html;
    for (const Run& run : runs) {
        QString text;
        switch (run.kind) {
        case Run::Kind::Text:
            text = run.text.toHtmlEscaped();
            break;
        case Run::Kind::Tab:
            text = u"\t"_s;
            break;
        case Run::Kind::LineBreak:
            text = u"<br>"_s;
            break;
        case Run::Kind::Field:
            text = run.result.toHtmlEscaped();
            break;
        default:
            break;
        }
        if (text.isEmpty())
            continue;
        if (run.format.underline)
            text = u"<u>"_s + text + u"</u>"_s;
        if (run.format.italic)
            text = u"<i>"_s + text + u"</i>"_s;
        if (run.format.bold)
            text = u"<b>"_s + text + u"</b>"_s;
        html += text;
    }
    return html;
}

QString paragraphHtml(const WordDocument& document, const Paragraph& paragraph)
{
    const int level = WordDocHelper::OutlineLevel(document, paragraph);
    const QString tag = level > 0 ? u"h"_s + QString::number(qMin(level, 6)) : u"p"_s;
    return u'<' + tag + u'>' + runsHtml(paragraph.runs) + u"</"_s + tag + u'>';
}

QString tableHtml(const WordDocument& document, const Table& table)
{
    QString html = u"<table>"_s;
    for (const TableRow& row : table.rows) {
        html += u"<tr>"_s;
        for (const TableCell& cell : row.cells) {
            QString attributes;
            if (cell.columnSpan > 1)
                attributes += u" colspan=\"%1\""_s.arg(cell.columnSpan);
            if (cell.rowSpan > 1)
                attributes += u" rowspan=\"%1\""_s.arg(cell.rowSpan);
            const QString tag = row.header ? u"th"_s : u"td"_s;
            html += u'<' + tag + attributes + u'>';
            for (const Paragraph& paragraph : cell.paragraphs)
                html += paragraphHtml(document, paragraph);
            html += u"</"_s + tag + u'>';
        }
        html += u"</tr>"_s;
    }
    return html + u"</table>"_s;
}

} // namespace

QString BodyHtml(const WordDocument& document, const QList<Block>& blocks)
{
    QString html;
    int openList = 0;
    const auto closeList = [&] {
        if (openList == 0)
            return;
        const bool ordered = openList <= document.lists().size() && document.lists()[openList - 1].ordered;
        html += ordered ? u"</ol>"_s : u"</ul>"_s;
        openList = 0;
    };
    for (const Block& block : blocks) {
        if (block.kind == Block::Kind::Table) {
            closeList();
            html += tableHtml(document, block.table);
            continue;
        }
        const Paragraph& paragraph = block.paragraph;
        if (paragraph.list == 0) {
            closeList();
            html += paragraphHtml(document, paragraph);
            continue;
        }
        if (paragraph.list != openList) {
            closeList();
            openList = paragraph.list;
            const bool ordered = openList <= document.lists().size() && document.lists()[openList - 1].ordered;
            html += ordered ? u"<ol>"_s : u"<ul>"_s;
        }
        html += u"<li>"_s + runsHtml(paragraph.runs) + u"</li>"_s;
    }
    closeList();
    return html;
}

} // namespace WXN8_PlanData
