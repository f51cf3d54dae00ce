#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace platform::print {
class PrintControl;
}

namespace WXN8_Publish {

class MsoStyle;
class PrintSettings;
struct PrintJobState;
class TextRuns;

/**
 * Lays one HTML fragment (a topic's body, or a word processor's HTML) out on the page surface. The text is scanned
 * once, left to right; a fixed set of tags is recognised by their opening characters and every other tag is
 * skipped. Characters between tags are collected and handed on as an inline run when the format changes, or as a
 * paragraph when a paragraph ends. A step that fails is skipped and the scan goes on.
 */
class HtmlRenderer
{
public:
    HtmlRenderer(platform::print::PrintControl& control, PrintJobState& state, TextRuns& runs);
    ~HtmlRenderer();

    /** Lays out a table given from "<TABLE" to its "</TABLE>" (the table printer unless replaced); the alignment
     *  is read and left by reference. */
    std::function<void(const QString& table, qint16& align)> printTable;
    /** Draws a rule for an HR tag text at the current position. */
    std::function<void(const QString& tag)> printRule;
    /** Prints the picture of an IMG tag text. */
    std::function<void(const QString& tag)> printImage;

    void RenderHTML(const QString& html, const PrintSettings& settings);

private:
    struct FontState
    {
        QString name;
        qint32 size = 0;
        qint32 color = 0;
    };
    struct ListLevel
    {
        QChar kind;
        qint32 counter = 0;
        QString numberType;
        qint32 start = 1;
    };

    /** Result of one step: the next scan position, or the end of the scan. */
    static constexpr qsizetype End = -1;

    qsizetype tagStep(qsizetype pos);
    qsizetype entityStep(qsizetype pos);
    void textStep(QChar c);
    qsizetype inlineTag(qsizetype pos, bool& handled);
    qsizetype listTag(qsizetype pos, bool& handled);
    void endSteps();

    void breakWith(bool skipIfEmpty);
    void emitRun();
    void endParagraph(bool skipIfEmpty);
    void paragraph(const QString& text);
    void pushFont();
    void popFont();
    bool at(qsizetype pos, QStringView text) const;
    qsizetype find(QStringView text, qsizetype from) const;
    bool leftAligned() const;

    platform::print::PrintControl& m_control;
    PrintJobState& m_state;
    TextRuns& m_runs;

    QString m_html;
    const PrintSettings* m_settings = nullptr;
    /** The word-processor style of the open paragraph or list item; resetting it puts the format back. */
    std::unique_ptr<MsoStyle> m_paragraphStyle;
    qint32 m_baseIndent = 0;
    qint32 m_baseMargin = 0;
    QString m_pending;
    bool m_lineHasContent = false;
    bool m_inListItem = false;
    QList<ListLevel> m_listLevels;
    QList<FontState> m_fontStack;
    QList<FontState> m_spanStack;
    qint32 m_quoteDepth = 0;
    qint16 m_tableAlign = 0;
};

} // namespace WXN8_Publish
