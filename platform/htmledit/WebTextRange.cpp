/*
 * Carries out text range operations by sending the page an operation name, the range's handle and
 * any arguments, then reading the reply as a Qt value. The text and the range's position stay in
 * the page, so a call here is a request to it. Requests pass through link(), which first checks
 * that the link still exists and that its generation fits the handle.
 */
#include "platform/htmledit/WebTextRange.h"
#include "platform/htmledit/EditPageLink.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace platform::htmledit {

// The link must not be null here, since its current generation is read at once and kept to judge
// the handle later.
WebTextRange::WebTextRange(EditPageLink* link, qint64 handle)
    : m_link(link), m_handle(handle), m_generation(link->generation())
{
}

WebTextRange::~WebTextRange()
{
    // Tests the link directly instead of through link(), because an exception leaving a destructor
    // would end the program. Once the generation has changed, the handle is dropped without a
    // release.
    if (m_link && m_link->generation() == m_generation)
        m_link->release(m_handle);
}

EditPageLink* WebTextRange::link() const
{
    // The pointer turns null when the link object is destroyed. Raising must leave the function,
    // as the next statement dereferences it.
    if (!m_link)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_link->checkGeneration(m_generation);
    return m_link;
}

QVariant WebTextRange::call(const QString& op, const QVariantList& args) const
{
    return link()->call(op, m_handle, args);
}

QString WebTextRange::text() const
{
    return call(u"rText"_s).toString();
}

void WebTextRange::setText(const QString& text)
{
    call(u"rSetText"_s, {text});
}

QString WebTextRange::htmlText() const
{
    return call(u"rHtml"_s).toString();
}

void WebTextRange::pasteHTML(const QString& html)
{
    call(u"rPaste"_s, {html});
}

void WebTextRange::collapse(bool toStart)
{
    call(u"rCollapse"_s, {toStart});
}

bool WebTextRange::expand(const QString& unit)
{
    return call(u"rExpand"_s, {unit}).toBool();
}

int WebTextRange::move(const QString& unit, int count)
{
    return call(u"rMove"_s, {unit, count}).toInt();
}

int WebTextRange::moveStart(const QString& unit, int count)
{
    return call(u"rMoveStart"_s, {unit, count}).toInt();
}

int WebTextRange::moveEnd(const QString& unit, int count)
{
    return call(u"rMoveEnd"_s, {unit, count}).toInt();
}

void WebTextRange::moveToElementText(const EditElement& element)
{
    call(u"rToElement"_s, {link()->argument(element)});
}

bool WebTextRange::findText(const QString& text, int count, int flags)
{
    return call(u"rFind"_s, {text, count, flags}).toBool();
}

int WebTextRange::compareEndPoints(const QString& how, const TextRange& other) const
{
    return call(u"rCompare"_s, {how, link()->argument(other)}).toInt();
}

bool WebTextRange::inRange(const TextRange& other) const
{
    return call(u"rInRange"_s, {link()->argument(other)}).toBool();
}

bool WebTextRange::isEqual(const TextRange& other) const
{
    return call(u"rIsEqual"_s, {link()->argument(other)}).toBool();
}

void WebTextRange::setEndPoint(const QString& how, const TextRange& other)
{
    call(u"rSetEndPoint"_s, {how, link()->argument(other)});
}

std::shared_ptr<EditElement> WebTextRange::parentElement() const
{
    return link()->element(call(u"rParent"_s));
}

QList<TextRange::Word> WebTextRange::words() const
{
    QList<Word> found;
    for (const QVariant& entry : call(u"rWords"_s).toList()) {
        const QVariantList word = entry.toList();
        // An entry counts only with exactly three values: [0, 5, "bread"] becomes Word{0, 5,
        // "bread"}, while one of two values is skipped.
        if (word.size() == 3)
            found.append({word.at(0).toInt(), word.at(1).toInt(), word.at(2).toString()});
    }
    return found;
}

std::shared_ptr<TextRange> WebTextRange::duplicate() const
{
    return link()->range(call(u"rDup"_s));
}

void WebTextRange::select()
{
    call(u"rSelect"_s);
}

void WebTextRange::scrollIntoView(bool alignToTop)
{
    call(u"rScroll"_s, {alignToTop});
}

QRect WebTextRange::boundingRect() const
{
    const QVariantList box = call(u"rRect"_s).toList();
    // A reply without four numbers gives a null rectangle. The last two are width and height, not
    // a corner: [10, 20, 100, 16] spans x from 10 to 109.
    if (box.size() != 4)
        return QRect();
    return QRect(box.at(0).toInt(), box.at(1).toInt(), box.at(2).toInt(), box.at(3).toInt());
}

bool WebTextRange::execCommand(const QString& command, bool, const QVariant& value)
{
    return call(u"rExec"_s, {command, value}).toBool();
}

} // namespace platform::htmledit
