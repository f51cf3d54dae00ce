/*
 * Records headings while a document is printed and later prints the table of contents from them.
 * StartTag numbers each contents heading and stores its tag and page in the job state shared
 * through the engine, so the headings have to be printed before CreateTOC runs. CreateTOC starts a
 * new page, sets it up and passes the entries in order to PrintTOCEntry, taking them from the tags
 * on the preview pages or from the stored list. Each entry's level is handed to the next one,
 * which may inherit it.
 */
#include "WXN8_Publish/tables/TableOfContents.h"

#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/PublishLibrary.h"
#include "WXN8_Publish/engine/VSPrintExport.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/print/PrintControl.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::print::PrintControl;

namespace WXN8_Publish {

namespace {

template <class F> void tableOfContentsStep(F&& f)
{
    try {
        f();
    } catch (const std::exception& error) {
        qCDebug(lcPublish) << "A contents step was skipped:" << error.what();
    }
}

constexpr qint32 kPageColumn = 500;

/** The bookmark of the n-th contents entry's heading in a word-processor file. */
QString bookmarkName(qint32 entry)
{
    return u"_Toc"_s + QString::number(entry);
}

/** A cell text as a table row's body carries it: "\\" and "|" escaped. */
QString cellText(QString text)
{
    // Backslashes are doubled first; the other way round, the ones added for "|" would be doubled
    // too. "a|b" becomes "a\|b".
    return text.replace(u"\\"_s, u"\\\\"_s).replace(u"|"_s, u"\\|"_s);
}

} // namespace

TableOfContents::TableOfContents(VSPrintExport& engine) : m_engine(engine) {}

QString TableOfContents::leader()
{
    // Gives 144 pairs, 288 characters, whatever the entry's length: nothing here works out how
    // many dots fit the column.
    return u" ."_s.repeated(18).repeated(8);
}

void TableOfContents::StartTag(const QString& Tag, bool forTOC)
{
    PrintControl& control = m_engine.printer();
    PrintJobState& state = m_engine.state();
    if (!forTOC) {
        control.startTag(Tag);
        return;
    }
    // Checked before the count changes, so a refused heading leaves no trace in the state. The
    // bookmark, the tag and the position in TOCEntries share this number, and they match up as
    // long as all three are written together.
    if (state.TOCEntryCount == 32767)
        com::raise(com::ComError::Overflow);
    ++state.TOCEntryCount;
    control.addBookmark(bookmarkName(state.TOCEntryCount));
    // A Tag of "1.2|Scope" as fifth entry becomes "H1|5|1.2|Scope", the form PrintTOCEntry splits:
    // number in field 2, text in field 3 and an optional level in field 4.
    control.startTag(u"H1|"_s + QString::number(state.TOCEntryCount) + u'|' + Tag);
    state.TOCEntries << std::pair(Tag, QString::number(qint16(control.currentPage())));
}

void TableOfContents::EndTag()
{
    m_engine.printer().endTag();
}

void TableOfContents::SetupTOCPage()
{
    PrintControl& control = m_engine.printer();
    const std::shared_ptr<PrintSettings> settings = m_engine.DocPrintSettings();
    tableOfContentsStep([&] {
        if (settings && settings->HeaderFont)
            control.setHeaderFont(*settings->HeaderFont);
        control.headerFont()->Bold = true;
    });
    tableOfContentsStep(
        [&] { control.setHeader(settings ? com::CStr(settings->TOCHeader) : u"|Table of Contents|"_s); });
    tableOfContentsStep([&] { control.setFooter(QString()); });
    tableOfContentsStep([&] { control.setPageBorder(0); });
    tableOfContentsStep([&] {
        control.setSpaceAfter(0);
        control.setIndentLeft(0);
    });
    tableOfContentsStep([&] {
        if (settings && settings->MarginLeft.isValid())
            control.setMarginLeft(com::CLng(settings->MarginLeft));
        if (settings && settings->MarginRight.isValid())
            control.setMarginRight(com::CLng(settings->MarginRight));
    });
    tableOfContentsStep([&] { control.setTableBorder(0); });
}

void TableOfContents::CreateTOC()
{
    PrintControl& control = m_engine.printer();
    PrintJobState& state = m_engine.state();
    m_engine.NewPage();
    if (state.TOCOnly)
        state.PrintRangeFrom = qint16(control.currentPage());
    control.addParagraph(QString());
    SetupTOCPage();
    state.TOCFirstPage = qint16(control.pageCount());
    qint16 previous = 1;
    if (control.isPreview() && !state.PrintAfterRangeBuild) {
        for (qint32 n = 1; n <= state.TOCEntryCount; ++n) {
            // The closing "|" keeps entry 1 from matching entry 10. tagAt and the link in
            // PrintTOCEntry read the position of the tag found here, so the entry must be printed
            // before the next search.
            const qint16 page = qint16(control.findTag(u"H1|"_s + QString::number(n) + u'|'));
            if (page < 1)
                break;
            const QString text = control.tagAt(control.x1(), control.y1(), control.x2(), control.y2(), page);
            previous = PrintTOCEntry(text, page, previous);
        }
    } else {
        // The stored tags get the same "H1|n|" prefix as the printed ones, so PrintTOCEntry reads
        // both sources alike.
        qint32 entry = 0;
        for (const auto& [tag, page] : std::as_const(state.TOCEntries))
            previous = PrintTOCEntry(u"H1|"_s + QString::number(++entry) + u'|' + tag, page.toShort(), previous);
    }
    state.TOCLastPage = qint16(control.currentPage());
    if (state.TOCOnly)
        state.PrintRangeTo = qint16(control.currentPage());
}

qint16 TableOfContents::PrintTOCEntry(const QString& EntryText, qint16 Page, qint16 PreviousLevel)
{
    PrintControl& control = m_engine.printer();
    const PrintJobState& state = m_engine.state();
    const QStringList fields = EntryText.split(u'|');
    QString number = fields.value(2);
    const QString text = fields.value(3);
    const bool hasLevelField = fields.size() > 4;
    qint16 level = PreviousLevel;
    qint32 indent = 0;
    qint32 numberWidth = 550;

    tableOfContentsStep([&] {
        // A number such as "2.0" is a chapter: level 0, bold, with an empty paragraph before it
        // except for "1.0".
        if (number.trimmed().endsWith(u".0"_s)) {
            if (number.trimmed() != u"1.0"_s)
                control.addParagraph(QString());
            indent = 0;
            numberWidth = 550;
            control.setFontBold(true);
            level = 0;
            return;
        }
        // The dots give the level: "1.2" is 1, "1.2.3" is 2, and a blank number is -1.
        level = number.trimmed().isEmpty() ? qint16(-1) : qint16(number.count(u'.'));
        if (level == 0) {
            // A number without dots, such as "Appendix", takes its level from field 4 less 1, or
            // else from the previous entry. After an entry with level -1 it becomes 0 even when
            // field 4 is given. The number itself is then cleared and not printed.
            level = hasLevelField ? qint16(com::roundHalfEven(com::CDbl(fields.value(4)) - 1)) : PreviousLevel;
            if (PreviousLevel < 0)
                level = 0;
            if (number.toLower().trimmed() == u"appendix"_s)
                control.addParagraph(QString());
            number.clear();
        } else if (level > 8) {
            level = 8;
        }
        numberWidth = 550 + 100 * level;
        indent = level >= 1 ? 650 * level : 0;
        control.setFontBold(indent == 0 && number.isEmpty());
    });

    const bool linked = control.isPreview() && !state.PrintAfterRangeBuild;
    tableOfContentsStep([&] {
        // The text gets what the other columns leave: with 9360 between the margins and no left
        // indent, "1.2.3" has indent 1300 and number width 750, so the text gets 9360 - 1300 - 750
        // - 500 = 6810.
        qint32 textWidth = control.pageWidth() - control.marginLeft() - control.marginRight() - control.indentLeft() -
                           indent - numberWidth - kPageColumn;
        // The link carries the page as counted by the control, without the offset added to the
        // page shown.
        if (linked) {
            control.startTag(u"TOC|"_s + QString::number(Page) + u'|' + QString::number(control.y1()) + u'|' +
                             QString::number(control.y2()));
        }
        if (number.isEmpty()) {
            textWidth += numberWidth;
            numberWidth = 0;
        }
        // Building the line and adding it are one step: an entry without a text field prints no line.
        try {
            if (fields.size() < 4)
                com::raise(com::ComError::SubscriptOutOfRange);
            // The page shown adds the first page number, as the footers do.
            const QString shownPage = QString::number(Page + state.FirstPageOffset);
            const QString format = QString::number(indent) + u"|<~"_s + QString::number(numberWidth) + u"|~"_s +
                                   QString::number(textWidth) + u"|<"_s + QString::number(kPageColumn);
            const QString body =
                u'|' + cellText(number.trimmed()) + u'|' + cellText(text) + leader() + u'|' + shownPage;
            // A word-processor file gets the line with a tab leader and the heading's page worked out by the reader.
            control.holdFlow(true);
            // The hold is released on any exception before it is passed on; otherwise it would
            // stay on for whatever is printed next.
            try {
                control.addTable(format, QString(), body);
            } catch (...) {
                control.holdFlow(false);
                throw;
            }
            control.holdFlow(false);
            // A first field other than "H1", or a number that can't be read, gives 0 and so a line
            // without a bookmark.
            const qint32 entry = fields.value(0) == u"H1"_s ? fields.value(1).toInt() : 0;
            control.addContentsLine(indent,
                                    numberWidth,
                                    indent + numberWidth + textWidth + kPageColumn,
                                    number.trimmed(),
                                    text,
                                    entry > 0 ? bookmarkName(entry) : QString(),
                                    shownPage);
        } catch (const std::exception& error) {
            qCDebug(lcPublish) << "A contents line was left out:" << error.what();
        }
        // Reached even when the line was left out, because the handler above has caught the
        // failure; the tag opened before it is closed either way.
        if (linked)
            control.endTag();
    });
    return level;
}

} // namespace WXN8_Publish
