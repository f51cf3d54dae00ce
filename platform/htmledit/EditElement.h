#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace platform::htmledit {

/**
 * An element of the editing surface's document. Markup read from it (innerHTML, outerHTML) is the stored-text
 * form; markup written to it is parsed leniently and made inert, and can be undone, as can changes of rows and
 * cells; attributes and styles set through it cannot. An element taken out of the document stays readable.
 * Failures raise com::ComError.
 */
class EditElement
{
public:
    virtual ~EditElement() = default;

    /** The tag name in capitals ("P", "IMG"). */
    virtual QString tagName() const = 0;
    virtual QString id() const = 0;
    virtual void setId(const QString& id) = 0;
    /** The attribute as written, or an empty text when it is absent (names in any letter case). */
    virtual QString attribute(const QString& name) const = 0;
    virtual bool hasAttribute(const QString& name) const = 0;
    virtual void setAttribute(const QString& name, const QString& value) = 0;
    virtual void removeAttribute(const QString& name) = 0;
    /** A picture's or link's address resolved against the document ("file:///.../pic.png"). */
    virtual QString src() const = 0;
    virtual void setSrc(const QString& src) = 0;
    virtual QString href() const = 0;
    virtual void setHref(const QString& href) = 0;

    virtual QString innerHTML() const = 0;
    /** Replaces the content. On the body this loads a new text: the undo history starts afresh. */
    virtual void setInnerHTML(const QString& html) = 0;
    virtual QString outerHTML() const = 0;
    virtual void setOuterHTML(const QString& html) = 0;
    /** The text without markup, line breaks as CR LF. */
    virtual QString innerText() const = 0;

    virtual std::shared_ptr<EditElement> parentElement() const = 0;
    /** Child elements in document order. */
    virtual QList<std::shared_ptr<EditElement>> children() const = 0;
    virtual void appendChild(const EditElement& child) = 0;
    /** Whether both stand for the same element. */
    virtual bool isSameElement(const EditElement& other) const = 0;

    /** An inline style property by its CSS or script name ("font-family" or "fontFamily"); empty when unset. */
    virtual QString styleProperty(const QString& name) const = 0;
    /** Sets an inline style property; an empty value removes it. */
    virtual void setStyleProperty(const QString& name, const QString& value) = 0;

    // Tables, rows and cells. Indexes count from 0; -1 means the end. An index out of range raises.
    virtual QList<std::shared_ptr<EditElement>> rows() const = 0;
    virtual QList<std::shared_ptr<EditElement>> cells() const = 0;
    virtual std::shared_ptr<EditElement> insertRow(int index = -1) = 0;
    virtual void deleteRow(int index = -1) = 0;
    virtual std::shared_ptr<EditElement> insertCell(int index = -1) = 0;
    virtual void deleteCell(int index = -1) = 0;
    virtual int cellIndex() const = 0;
    virtual int rowIndex() const = 0;

    virtual void scrollIntoView(bool alignToTop = true) = 0;
};

} // namespace platform::htmledit
