// libFuzzer target for the paste cleaner: whatever comes in, no tag or attribute that runs or loads comes out, links
// lead only to web and mail addresses, and cleaning the result again keeps it so.
#include "platform/htmledit/HtmlPasteCleaner.h"

#include <QtCore/QRegularExpression>

#include <cstdint>

using platform::htmledit::HtmlPasteCleaner;

namespace {

// Takes each tag in turn, then each attribute inside it, and returns false at the first one that
// breaks a rule. The patterns match the form the cleaner writes: upper-case tag names, lower-case
// attribute names and values in double quotes.
bool isInert(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<([A-Z][A-Z0-9:_-]*)([^>]*)>"));
    static const QRegularExpression attribute(QStringLiteral("\\s([a-z][a-z0-9:_.-]*)=\"([^\"]*)\""));
    static const QRegularExpression banned(
        QStringLiteral("^(SCRIPT|STYLE|IFRAME|FRAME|FRAMESET|OBJECT|EMBED|APPLET|LINK|META|BASE|SVG|MATH|TEMPLATE)$"));
    static const QRegularExpression scriptAddress(QStringLiteral("^\\s*((javascript|vbscript):|data:text)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression loads(QStringLiteral("url\\s*\\(|expression\\s*\\("),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto tags = tag.globalMatch(html); tags.hasNext();) {
        const QRegularExpressionMatch t = tags.next();
        if (banned.match(t.captured(1)).hasMatch())
            return false;
        for (auto attributes = attribute.globalMatch(t.captured(2)); attributes.hasNext();) {
            const QRegularExpressionMatch a = attributes.next();
            const QString name = a.captured(1);
            const QString value = a.captured(2);
            if (name.startsWith(QStringLiteral("on")) || name == QStringLiteral("srcdoc") ||
                name == QStringLiteral("background"))
                return false;
            static const QRegularExpression webOrMail(QStringLiteral("^(https?|mailto):"),
                                                      QRegularExpression::CaseInsensitiveOption);
            // An empty or relative href fails here too, since the value has to begin with a
            // scheme, so the cleaner has to drop a refused href as a whole.
            if (name == QStringLiteral("href") && !webOrMail.match(value).hasMatch())
                return false;
            if ((name == QStringLiteral("href") || name == QStringLiteral("src")) &&
                scriptAddress.match(value).hasMatch())
                return false;
            // The prefix is the folder handed to clean() below. A relative source such as pic.png
            // has no "://" and passes.
            if (name == QStringLiteral("src") && value.contains(QStringLiteral("://")) &&
                !value.startsWith(QStringLiteral("file:///tmp/pictures/")))
                return false;
            if (name == QStringLiteral("style") && loads.match(value).hasMatch())
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size > (1 << 20))
        return 0;
    // fromUtf8 puts replacement characters where the bytes are not valid UTF-8, so every input
    // gives a usable string.
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const QString clean = HtmlPasteCleaner::clean(html, QStringLiteral("/tmp/pictures"));
    // The trap ends the process, which libFuzzer records as a crash together with the input that
    // led to it.
    if (!isInert(clean))
        __builtin_trap();
    // Markup can parse differently once it has been written out, so the second pass starts from
    // the first one's result.
    if (!isInert(HtmlPasteCleaner::clean(clean, QStringLiteral("/tmp/pictures"))))
        __builtin_trap();
    return 0;
}
