/*
 * Loads small pages into HtmlDom, then reads and edits them through HtmlNode handles. Edits made
 * through a handle show up in what the dom returns afterwards, whether as text or as serialised
 * HTML, and most checks compare those strings exactly.
 */
#include "platform/html/HtmlDom.h"

#include <gtest/gtest.h>

using platform::html::HtmlDom;
using platform::html::HtmlNode;

namespace {

const QString kHtmlDomPage =
    QStringLiteral("<html><head><title>T</title></head><body><p id=\"Intro\" class=\"lead\">Hello <b>plan</b></p>"
                   "<span class=\"substitute\">x</span><span>y</span></body></html>");

TEST(HtmlDom, FindsElementsByIdIgnoringCaseAndByTag)
{
    HtmlDom dom;
    dom.loadHtml(kHtmlDomPage);
    const HtmlNode intro = dom.elementById(QStringLiteral("intro"));
    ASSERT_FALSE(intro.isNull());
    // Tag names come back in upper case although the page writes them in lower case, so
    // comparisons must expect that.
    EXPECT_EQ(intro.tagName(), QStringLiteral("P"));
    EXPECT_EQ(intro.className(), QStringLiteral("lead"));
    EXPECT_EQ(dom.elementsByTagName(QStringLiteral("SPAN")).size(), 2);
    EXPECT_TRUE(dom.elementById(QStringLiteral("none")).isNull());
}

TEST(HtmlDom, ReplacesInnerAndOuterHtml)
{
    HtmlDom dom;
    dom.loadHtml(kHtmlDomPage);
    HtmlNode span = dom.elementsByTagName(QStringLiteral("span")).first();
    span.setOuterHTML(QStringLiteral("Acme &amp; Sons"));
    // Text runs join without separators: "Hello plan" from the paragraph, "Acme & Sons" with its
    // entity decoded, then "y" from the second span.
    EXPECT_EQ(dom.body().innerText(), QStringLiteral("Hello planAcme & Sonsy"));
    EXPECT_EQ(span.outerHTML(), QStringLiteral("<span class=\"substitute\">x</span>")); // still readable
    dom.body().setInnerHTML(QStringLiteral("<div id=a>one</div><div>two</div>"));
    EXPECT_EQ(dom.body().children().size(), 2);
    // The unquoted id comes back in quotes: the HTML is serialised from the tree, not echoed from
    // the input.
    EXPECT_EQ(dom.body().innerHTML(), QStringLiteral("<div id=\"a\">one</div><div>two</div>"));
}

TEST(HtmlDom, FragmentsLandInTheBodyAndTagsStripToText)
{
    HtmlDom dom;
    dom.loadHtml(QStringLiteral("<p>Market <i>size</i></p><p>and share</p>"));
    // Block boundaries add no space or line break, hence "sizeand".
    EXPECT_EQ(dom.text(), QStringLiteral("Market sizeand share"));
    EXPECT_TRUE(dom.html().contains(QStringLiteral("<body><p>Market <i>size</i></p>")));
}

TEST(HtmlDom, AttributesAreSetAndRemoved)
{
    HtmlDom dom;
    dom.loadHtml(kHtmlDomPage);
    HtmlNode intro = dom.elementById(QStringLiteral("Intro"));
    intro.setAttribute(QStringLiteral("style"), QStringLiteral("font-family: Verdana"));
    EXPECT_TRUE(dom.html().contains(QStringLiteral("style=\"font-family: Verdana\"")));
    intro.removeAttribute(QStringLiteral("class"));
    EXPECT_FALSE(intro.hasAttribute(QStringLiteral("class")));
}

} // namespace
