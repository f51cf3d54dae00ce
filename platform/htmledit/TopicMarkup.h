#pragma once

#include <QtCore/QString>

#include <functional>

namespace platform::htmledit {

/**
 * The markup a topic's text may hold: what the topic editor itself writes. Markup from elsewhere (a received plan,
 * the clipboard) is reduced to it before it is shown, printed, exported or pasted: the editor's elements with their
 * formatting attributes, text escaped, links to web and mail addresses only, style declarations that load nothing,
 * and pictures whose source the caller's rule keeps. Scripts, style sheets, frames, objects, form controls and a
 * document's head go with their content; elements of other kinds give up their tags and keep their text.
 */
class TopicMarkup
{
public:
    /** The source a picture keeps, or empty text to leave the picture out. */
    using PictureRule = std::function<QString(const QString& source)>;

    /** The markup reduced, its pictures kept only where they name one of the plan's own (planPictureName). */
    static QString clean(const QString& html);
    static QString clean(const QString& html, const PictureRule& pictures);

    /**
     * The bare file name ("<id>.png") of the plan's own picture that a source names, or empty text. A path or
     * address counts by its last part only, so that it can never reach beyond the plan's pictures.
     */
    static QString planPictureName(const QString& source);
    /** Whether a link may keep its address: a web (http, https) or mail address. */
    static bool isAllowedLink(const QString& address);
    /** The declarations of a style attribute that load nothing, or empty text when none is left. */
    static QString cleanStyle(const QString& style);
};

} // namespace platform::htmledit
