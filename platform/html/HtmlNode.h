#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace platform::html {

namespace detail {
struct DomData;
}

/**
 * An element of a headless HTML document (HtmlDom). Copies share the element; a handle to an element that an
 * edit took out of the page stays readable until the document ends.
 */
class HtmlNode
{
public:
    HtmlNode() = default;
    HtmlNode(std::shared_ptr<detail::DomData> dom, void* node);

    bool isNull() const { return m_node == nullptr; }
    /** The element's name in capitals, as pages' scripts see it ("SPAN"). */
    QString tagName() const;
    QString attribute(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    QString id() const { return attribute(QStringLiteral("id")); }
    QString className() const { return attribute(QStringLiteral("class")); }

    QString innerHTML() const;
    void setInnerHTML(const QString& html);
    QString outerHTML() const;
    /** Replaces the element by the parsed HTML. */
    void setOuterHTML(const QString& html);
    /** The text of the element and its descendants, without tags. */
    QString innerText() const;

    /** Child elements in document order. */
    QList<HtmlNode> children() const;
    /** Descendant elements of that tag (any letter case; "*" for all) in document order. */
    QList<HtmlNode> elementsByTagName(const QString& tag) const;
    /** The first descendant whose id equals `id`, letter case ignored. */
    HtmlNode elementById(const QString& id) const;

    bool operator==(const HtmlNode& other) const { return m_node == other.m_node; }

private:
    std::shared_ptr<detail::DomData> m_dom;
    void* m_node = nullptr;
};

} // namespace platform::html
