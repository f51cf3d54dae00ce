#pragma once

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace platform::htmledit {

class EditElement;

/**
 * A stretch of the editing surface's text between two positions. Positions count characters of the text as the
 * reader sees it: a paragraph or line break counts as one. Units are "character", "word" (a word and the blanks
 * after it; a punctuation mark is a word of its own), "sentence" and "textedit" (the whole text), in any letter
 * case. A range follows the edits made around it. Failures raise com::ComError.
 */
class TextRange
{
public:
    enum FindFlag : int {
        FindWholeWord = 2,
        FindMatchCase = 4,
    };

    /** A word as `expand` and `move` by "word" find it: where it starts and ends, in positions of the text as `move` by
     *  "character" counts them from its start, and its text with the blanks after it. */
    struct Word
    {
        int start = 0;
        int end = 0;
        QString text;
    };

    virtual ~TextRange() = default;

    /** The plain text; paragraph and line breaks read as CR LF. */
    virtual QString text() const = 0;
    /** Replaces the content by literal text (CR LF and LF become line breaks); the range ends up collapsed after it. */
    virtual void setText(const QString& text) = 0;
    /** The content in the stored-text form, with the elements that hold it partly and the blocks it covers whole. */
    virtual QString htmlText() const = 0;
    /** Replaces the content by the markup, splitting paragraphs where blocks go in; collapsed after it. */
    virtual void pasteHTML(const QString& html) = 0;

    virtual void collapse(bool toStart = true) = 0;
    /** Widens the range to whole units; true when it changed. */
    virtual bool expand(const QString& unit) = 0;
    /** Collapses to the start and moves by `count` units; the number actually moved. */
    virtual int move(const QString& unit, int count = 1) = 0;
    virtual int moveStart(const QString& unit, int count = 1) = 0;
    virtual int moveEnd(const QString& unit, int count = 1) = 0;
    /** Spans exactly the text of the element. */
    virtual void moveToElementText(const EditElement& element) = 0;
    /** Searches forward from the start over at most `count` characters; on a match the range covers it. */
    virtual bool findText(const QString& text, int count = 1073741823, int flags = 0) = 0;
    /** The words that start at or after this range's start, up to the end of the text, read at once. */
    virtual QList<Word> words() const = 0;

    /** "StartToStart", "StartToEnd", "EndToStart" or "EndToEnd": this range's point against the other's: -1, 0, 1. */
    virtual int compareEndPoints(const QString& how, const TextRange& other) const = 0;
    /** Whether the other range lies wholly within this one. */
    virtual bool inRange(const TextRange& other) const = 0;
    virtual bool isEqual(const TextRange& other) const = 0;
    /** Moves one of this range's points ("StartToEnd": this start to the other's end...) onto the other's. */
    virtual void setEndPoint(const QString& how, const TextRange& other) = 0;
    /** The innermost element that holds the whole range. */
    virtual std::shared_ptr<EditElement> parentElement() const = 0;
    virtual std::shared_ptr<TextRange> duplicate() const = 0;

    /** Makes the range the visible selection. */
    virtual void select() = 0;
    virtual void scrollIntoView(bool alignToTop = true) = 0;
    /** Where the range shows, in pixels from the top left corner of the page's visible area (as EditEvent's clientX
     *  and clientY); empty when it shows nowhere. */
    virtual QRect boundingRect() const = 0;
    /** Runs an editing command on this range ("Delete", "Bold"...) without touching the selection. */
    virtual bool
    execCommand(const QString& command, bool showUserInterface = false, const QVariant& value = QVariant()) = 0;
};

} // namespace platform::htmledit
