#pragma once

#include "platform/print/PrintFont.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace platform::print {
class PrintControl;
}

namespace WXN8_Publish {

/**
 * Prints the text runs of a paragraph. A left-aligned run goes out at once at the current position; the runs of a
 * centred or right-aligned paragraph are queued with their font and colour and laid out line by line when the
 * paragraph ends, each line placed as a whole.
 */
class TextRuns
{
public:
    struct Run
    {
        QString text;
        platform::print::FontSpec font;
        qint32 color = 0;
    };

    /** Called before anything is printed, so that the margins beside a floating picture are right. */
    std::function<void()> updateTextWrap;

    /** Prints the text at the current position, or queues it in a centred or right-aligned paragraph. */
    void PrintTextRun(platform::print::PrintControl& control, const QString& text);
    /** Ends the paragraph with the pending text and lays out the queued runs; an empty text with skipIfEmpty
     *  prints nothing. */
    void EndParagraph(platform::print::PrintControl& control, QString& pendingText, bool skipIfEmpty);
    /** Width in twips of the text in the font; the font stays set on the control. */
    static qint32
    MeasureRun(platform::print::PrintControl& control, const QString& text, const platform::print::FontSpec& font);

    /** The queued runs of the open paragraph, or none between paragraphs. */
    const std::optional<QList<Run>>& RunTexts() const { return m_runs; }

private:
    QString SplitRunToFit(platform::print::PrintControl& control, qsizetype run, qint32 available, qint32 used);
    void PrintAlignedLine(
        platform::print::PrintControl& control, qsizetype first, qsizetype last, bool centred, qint32 available);
    void layoutQueuedRuns(platform::print::PrintControl& control, bool centred);

    std::optional<QList<Run>> m_runs;
};

} // namespace WXN8_Publish
