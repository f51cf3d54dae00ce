/*
 * Works on one page element by sending named operations, together with the element's handle, to
 * the page link and converting the answers. The operations go through call() and link(), so a
 * deleted link or a changed page generation is checked for before the page is asked. The link also
 * wraps elements found in an answer and translates elements given as arguments. Nothing read is
 * cached, so reading an attribute or markup again is another call.
 */
#include "platform/htmledit/WebEditElement.h"
#include "platform/htmledit/EditPageLink.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace platform::htmledit {

// Records the generation current at creation, which ties the handle to that page. The link must
// not be null here.
WebEditElement::WebEditElement(EditPageLink* link, qint64 handle)
    : m_link(link), m_handle(handle), m_generation(link->generation())
{
}

WebEditElement::~WebEditElement()
{
    // The handle goes back only while its own page generation is current. The test is made
    // directly, not through link(), because link() can raise and a destructor must not.
    if (m_link && m_link->generation() == m_generation)
        m_link->release(m_handle);
}

EditPageLink* WebEditElement::link() const
{
    if (!m_link)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_link->checkGeneration(m_generation);
    return m_link;
}

QVariant WebEditElement::call(const QString& op, const QVariantList& args) const
{
    return link()->call(op, m_handle, args);
}

QString WebEditElement::tagName() const
{
    return call(u"tag"_s).toString();
}

QString WebEditElement::id() const
{
    return attribute(u"id"_s);
}

void WebEditElement::setId(const QString& id)
{
    setAttribute(u"id"_s, id);
}

QString WebEditElement::attribute(const QString& name) const
{
    return call(u"attr"_s, {name}).toString();
}

bool WebEditElement::hasAttribute(const QString& name) const
{
    return call(u"hasAttr"_s, {name}).toBool();
}

void WebEditElement::setAttribute(const QString& name, const QString& value)
{
    call(u"setAttr"_s, {name, value});
}

void WebEditElement::removeAttribute(const QString& name)
{
    call(u"removeAttr"_s, {name});
}

QString WebEditElement::src() const
{
    // Uses the url operation rather than attr, so the answer need not equal the text that setSrc()
    // stored; attribute() asks for the attribute itself.
    return call(u"url"_s, {u"src"_s}).toString();
}

void WebEditElement::setSrc(const QString& src)
{
    setAttribute(u"src"_s, src);
}

QString WebEditElement::href() const
{
    return call(u"url"_s, {u"href"_s}).toString();
}

void WebEditElement::setHref(const QString& href)
{
    setAttribute(u"href"_s, href);
}

QString WebEditElement::innerHTML() const
{
    return call(u"inner"_s).toString();
}

void WebEditElement::setInnerHTML(const QString& html)
{
    call(u"setInner"_s, {html});
}

QString WebEditElement::outerHTML() const
{
    return call(u"outer"_s).toString();
}

void WebEditElement::setOuterHTML(const QString& html)
{
    call(u"setOuter"_s, {html});
}

QString WebEditElement::innerText() const
{
    return call(u"text"_s).toString();
}

std::shared_ptr<EditElement> WebEditElement::parentElement() const
{
    return link()->element(call(u"parent"_s));
}

QList<std::shared_ptr<EditElement>> WebEditElement::children() const
{
    return link()->elements(call(u"children"_s));
}

void WebEditElement::appendChild(const EditElement& child)
{
    call(u"append"_s, {link()->argument(child)});
}

bool WebEditElement::isSameElement(const EditElement& other) const
{
    // This test makes the static_cast below valid; an element of another implementation is never
    // the same.
    if (!dynamic_cast<const WebEditElement*>(&other))
        return false;
    const auto& web = static_cast<const WebEditElement&>(other);
    // Handles are comparable only within one link and one generation, so a mismatch is settled
    // without asking the page.
    if (!web.belongsTo(m_link) || web.generation() != m_generation)
        return false;
    // The page decides, not a comparison of handles. Two elements whose link was deleted pass the
    // test above when their generations match, and link() then raises.
    return call(u"same"_s, {link()->argument(other)}).toBool();
}

QString WebEditElement::styleProperty(const QString& name) const
{
    return call(u"style"_s, {name}).toString();
}

void WebEditElement::setStyleProperty(const QString& name, const QString& value)
{
    call(u"setStyle"_s, {name, value});
}

QList<std::shared_ptr<EditElement>> WebEditElement::rows() const
{
    return link()->elements(call(u"rows"_s));
}

QList<std::shared_ptr<EditElement>> WebEditElement::cells() const
{
    return link()->elements(call(u"cells"_s));
}

std::shared_ptr<EditElement> WebEditElement::insertRow(int index)
{
    // The index goes to the page unchanged; no range is checked on this side.
    return link()->element(call(u"insertRow"_s, {index}));
}

void WebEditElement::deleteRow(int index)
{
    call(u"deleteRow"_s, {index});
}

std::shared_ptr<EditElement> WebEditElement::insertCell(int index)
{
    return link()->element(call(u"insertCell"_s, {index}));
}

void WebEditElement::deleteCell(int index)
{
    call(u"deleteCell"_s, {index});
}

int WebEditElement::cellIndex() const
{
    return call(u"cellIndex"_s).toInt();
}

int WebEditElement::rowIndex() const
{
    return call(u"rowIndex"_s).toInt();
}

void WebEditElement::scrollIntoView(bool alignToTop)
{
    call(u"scrollElement"_s, {alignToTop});
}

} // namespace platform::htmledit
