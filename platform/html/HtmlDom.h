#pragma once

#include "platform/html/HtmlNode.h"

#include <QtCore/QString>

#include <memory>

namespace platform::html {

/**
 * An HTML document that is never shown: parsed and written by libxml2's HTML parser, without network access.
 * Serves the pages that code rewrites or reads as text; pages the user sees go to a WebBrowser.
 */
class HtmlDom
{
public:
    /** An empty page: html, head and an empty body. */
    HtmlDom();

    /** Replaces the page by `html` (a whole page or a fragment, which lands in the body). */
    void loadHtml(const QString& html);
    /** The whole page as HTML. */
    QString html() const;
    HtmlNode documentElement() const;
    HtmlNode body() const;
    HtmlNode elementById(const QString& id) const { return documentElement().elementById(id); }
    QList<HtmlNode> elementsByTagName(const QString& tag) const { return documentElement().elementsByTagName(tag); }
    /** The text of the body without tags. */
    QString text() const { return body().innerText(); }

private:
    std::shared_ptr<detail::DomData> m_dom;
};

} // namespace platform::html
