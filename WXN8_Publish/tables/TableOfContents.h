#pragma once

#include <QtCore/QString>

namespace WXN8_Publish {

class VSPrintExport;

/**
 * The table of contents: headings tagged while the document is built become lines with their outline number, the
 * text with a dotted leader and the page, printed on new pages at the end. In a kept document the pages come from
 * where the heading tags ended up, and each line links to its heading; otherwise from the page current when the
 * heading was tagged. The page numbers shown add the first page number, as the footers do.
 */
class TableOfContents
{
public:
    explicit TableOfContents(VSPrintExport& engine);

    void StartTag(const QString& Tag, bool forTOC);
    void EndTag();
    void CreateTOC();
    /** Prints one contents line and answers the level it used. */
    qint16 PrintTOCEntry(const QString& EntryText, qint16 Page, qint16 PreviousLevel);

    /** The leader after a contents line's text: 18 pairs of a blank and a full stop, 8 times. */
    static QString leader();

private:
    void SetupTOCPage();

    VSPrintExport& m_engine;
};

} // namespace WXN8_Publish
