/*
 * Declares the range that stands for one held by the page, tied to it by a link, a handle and the
 * generation in which the handle was obtained. The first use after the link is gone or its
 * generation has moved on fails in link(), before any request is sent.
 */
#pragma once

#include "platform/htmledit/TextRange.h"

#include <QtCore/QPointer>

namespace platform::htmledit {

class EditPageLink;

/** A text range of the page of a WebEditSurface, reached through its handle. */
class WebTextRange : public TextRange
{
public:
    WebTextRange(EditPageLink* link, qint64 handle);
    ~WebTextRange() override;

    qint64 handle() const { return m_handle; }
    int generation() const { return m_generation; }
    // Compares the link's identity only; the generation has to be checked separately.
    bool belongsTo(const EditPageLink* link) const { return m_link == link; }

    QString text() const override;
    void setText(const QString& text) override;
    QString htmlText() const override;
    void pasteHTML(const QString& html) override;
    void collapse(bool toStart) override;
    bool expand(const QString& unit) override;
    int move(const QString& unit, int count) override;
    int moveStart(const QString& unit, int count) override;
    int moveEnd(const QString& unit, int count) override;
    void moveToElementText(const EditElement& element) override;
    bool findText(const QString& text, int count, int flags) override;
    QList<Word> words() const override;
    int compareEndPoints(const QString& how, const TextRange& other) const override;
    bool inRange(const TextRange& other) const override;
    bool isEqual(const TextRange& other) const override;
    void setEndPoint(const QString& how, const TextRange& other) override;
    std::shared_ptr<EditElement> parentElement() const override;
    std::shared_ptr<TextRange> duplicate() const override;
    void select() override;
    void scrollIntoView(bool alignToTop) override;
    QRect boundingRect() const override;
    bool execCommand(const QString& command, bool showUserInterface, const QVariant& value) override;

private:
    // Const even for operations that change the page, because the fields of this object stay as
    // they are.
    QVariant call(const QString& op, const QVariantList& args = {}) const;
    EditPageLink* link() const;

    // Does not own the link, which may be destroyed before the range.
    QPointer<EditPageLink> m_link;
    // Given back by the destructor, so two objects must not hold the same handle; duplicate() asks
    // the page for another range instead.
    qint64 m_handle;
    int m_generation;
};

} // namespace platform::htmledit
