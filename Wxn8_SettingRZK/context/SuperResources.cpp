/*
 * Cuts a resource tree down to what applies to the open plan, then fills in its texts. Evaluate()
 * works in a fixed order: elements with failing conditions go first, then region variants, then
 * product variants, and macros come last, so none is computed for an element already removed.
 * Filtering covers the whole tree, expansion just the given node. Expansion is a loop that takes
 * the first macro in the text, asks replacement() for its value and searches again from the start.
 * Answers come from PlanValues, formula results from the workbook.
 */
#include "Wxn8_SettingRZK/context/SuperResources.h"
#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/sheet/NumberFormat.h"

#include <QtCore/QList>

#include <functional>

using platform::xml::XmlNode;
using platform::xml::XmlNodeType;

namespace Wxn8_SettingRZK {

namespace {

// A text with a macro that keeps producing macros stops after this many expansions.
constexpr int kMaxExpansions = 1000;

const QString kSetting = QStringLiteral("setting");
const QString kRegion = QStringLiteral("region");
const QString kProduct = QStringLiteral("product");
const QString kId = QStringLiteral("id");

// A node without a parent is its own top, so a detached fragment can be filtered as well.
XmlNode topOf(const XmlNode& node)
{
    XmlNode top = node;
    for (XmlNode parent = top.parentNode(); !parent.isNull(); parent = parent.parentNode())
        top = parent;
    return top;
}

// Elements carrying the attribute, in document order, from the top of the tree that holds the node.
QList<XmlNode> elementsWith(const XmlNode& top, const QString& attribute)
{
    // The matches are collected before the callers remove anything, because removing nodes during
    // the walk would break the step to the next sibling. The price is that the list can hold
    // elements already cut off, which callers test with stillUnder().
    QList<XmlNode> found;
    std::function<void(const XmlNode&)> walk = [&](const XmlNode& node) {
        for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement())
                continue;
            if (child.hasAttribute(attribute))
                found.append(child);
            walk(child);
        }
    };
    // The walk looks only at children, so the top element needs its own test; putting it first
    // keeps document order.
    if (top.isElement() && top.hasAttribute(attribute))
        found.append(top);
    walk(top);
    return found;
}

bool stillUnder(const XmlNode& node, const XmlNode& top)
{
    XmlNode current = node;
    // For an element inside a branch that was cut off, the climb ends at null instead of the top,
    // and the answer is false.
    while (!current.isNull() && current != top)
        current = current.parentNode();
    return current == top;
}

void detach(const XmlNode& node)
{
    XmlNode parent = node.parentNode();
    // A node without a parent, such as the top of the tree, stays where it is.
    if (!parent.isNull())
        parent.removeChild(node);
}

// All conditions must hold: "A=1;B=2" needs setting A to read "1" and B to read "2", and the first
// mismatch ends the test.
bool conditionsHold(const QString& conditions)
{
    if (conditions.isEmpty())
        return true;
    // A document without its plan has no answers: every setting reads as unanswered.
    const bool answered = SettingSteps::document().Plandata() != nullptr;
    for (const QString& condition : conditions.split(u';')) {
        // An empty condition (a trailing ";") asks for nothing.
        if (condition.isEmpty())
            continue;
        const QStringList parts = condition.split(u'=');
        // A condition without "=" expects an empty text, so "A" alone holds while setting A reads
        // as empty. Text after a second "=" is ignored.
        const QString expected = parts.size() > 1 ? parts.at(1) : QString();
        if ((answered ? PlanValues::text(PlanValues::setting(parts.at(0))) : QString()) != expected)
            return false;
    }
    return true;
}

// Keeps the elements whose attribute equals the running value exactly, and lets each of them
// displace one general sibling: the first with the same id and without the attribute. A general
// element stays when no variant matches.
void filterVariants(const XmlNode& top, const QString& attribute, const QString& running)
{
    for (const XmlNode& element : elementsWith(top, attribute)) {
        // An earlier pass of this loop may have removed an ancestor of this element.
        if (!stillUnder(element, top))
            continue;
        if (element.attribute(attribute) != running) {
            detach(element);
            continue;
        }
        const XmlNode parent = element.parentNode();
        const QString id = element.attribute(kId);
        for (XmlNode sibling = parent.firstChild(); !sibling.isNull(); sibling = sibling.nextSibling()) {
            if (sibling.isElement() && !sibling.hasAttribute(attribute) && sibling.attribute(kId) == id) {
                detach(sibling);
                // Leaving at once matters: the sibling just detached can no longer lead to the
                // next one.
                break;
            }
        }
    }
}

QString tidied(QString text)
{
    // The order matters. Pairs become a single LF first, since otherwise "\r\n" would turn into
    // two line ends; then lone CRs follow, and last every LF becomes CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    text.remove(u'\t');
    return text;
}

// The value of attribute `name` in the macro: its first occurrence, the "=" after it, then the quoted text.
bool attributeValue(const QString& macro, const QString& name, QString& value)
{
    // The search is case-sensitive, so "setting" skips the "Setting" in the tag name: <SrSetting
    // setting="City"/> gives City. On failure the caller's value is left untouched.
    const qsizetype at = macro.indexOf(name);
    if (at < 0)
        return false;
    const qsizetype equals = macro.indexOf(u'=', at + name.size());
    if (equals < 0)
        return false;
    const qsizetype open = macro.indexOf(u'"', equals + 1);
    if (open < 0)
        return false;
    const qsizetype close = macro.indexOf(u'"', open + 1);
    if (close < 0)
        return false;
    value = macro.mid(open + 1, close - open - 1);
    return true;
}

QString formatted(const QVariant& value, const QString& mask)
{
    if (com::isEmpty(value) || com::isNull(value))
        return QString();
    const QString code = mask.isEmpty() ? QStringLiteral("General") : mask;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return PlanValues::text(value);
    case QMetaType::QString: {
        // The workbook gives its result as the scratch cell shows it: a number is read back before formatting.
        double number = 0;
        // The C locale reads "1234.5" with a decimal point whatever the user's own locale is. Text
        // that is no number goes through the mask's text formatting below.
        if (platform::sheet::parseNumericText(value.toString(), number, QLocale::c()))
            return platform::sheet::NumberFormat::format(number, code);
        return platform::sheet::NumberFormat(code).formatText(value.toString());
    }
    default:
        break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Types that do not convert to a number are shown as plain text, without the mask.
    return ok ? platform::sheet::NumberFormat::format(number, code) : PlanValues::text(value);
}

} // namespace

QString SuperResources::regionOf(const QString& locale)
{
    // "en-GB" gives "GB"; "ca-ES-valencia" has dashes at 2 and 5, so 5 - 2 - 1 = 2 characters are
    // taken, "ES"; "en" gives an empty region.
    const qsizetype dash = locale.indexOf(u'-');
    if (dash < 0)
        return QString();
    const qsizetype second = locale.indexOf(u'-', dash + 1);
    return second < 0 ? locale.mid(dash + 1) : locale.mid(dash + 1, second - dash - 1);
}

void SuperResources::Evaluate(XmlNode& node)
{
    const auto templ = SettingSteps::document().Template();
    if (!templ)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_region = regionOf(SettingSteps::regionalLocale());
    m_product = templ->EditionID().left(3);
    if (node.isNull())
        return;

    const XmlNode top = topOf(node);
    // This must run before the variants are chosen: a variant whose own condition fails would
    // otherwise remove its general element and then vanish too, leaving nothing.
    for (const XmlNode& element : elementsWith(top, kSetting)) {
        if (stillUnder(element, top) && !conditionsHold(element.attribute(kSetting)))
            detach(element);
    }
    filterVariants(top, kRegion, m_region);
    // Running after the region pass, a matching product variant also displaces a region variant of
    // the same id that has no product attribute. An element with both attributes must match both.
    filterVariants(top, kProduct, m_product);

    std::function<void(XmlNode)> expand = [&](XmlNode current) {
        // Plain text nodes and attributes are not expanded, only CDATA sections.
        if (current.nodeType() == XmlNodeType::CData)
            current.setNodeValue(expandedText(current.nodeValue()));
        for (XmlNode child = current.firstChild(); !child.isNull(); child = child.nextSibling())
            expand(child);
    };
    expand(node);
}

QString SuperResources::expandedText(const QString& text) const
{
    return tidied(expandMacros(text));
}

QString SuperResources::expandMacros(QString text) const
{
    static const QString kOpen = QStringLiteral("<Sr");
    static const QString kSelfClose = QStringLiteral("/>");
    static const QString kCloseTag = QStringLiteral("</Sr");
    static const QStringList kNames = {QStringLiteral("SrSetting"),
                                       QStringLiteral("SrOtherSetting"),
                                       QStringLiteral("SrIf"),
                                       QStringLiteral("SrExcel")};

    for (int round = 0; round < kMaxExpansions; ++round) {
        const qsizetype start = text.indexOf(kOpen);
        if (start < 0)
            break;
        const qsizetype selfClose = text.indexOf(kSelfClose, start);
        const qsizetype closeTag = text.indexOf(kCloseTag, start);
        qsizetype end = -1;
        // The nearer ending wins: "/>" closes a macro without a body, "</Sr" one with a body,
        // which then runs to the next ">".
        if (selfClose >= 0 && (closeTag < 0 || selfClose < closeTag)) {
            end = selfClose + kSelfClose.size();
        } else if (closeTag >= 0) {
            const qsizetype greater = text.indexOf(u'>', closeTag);
            if (greater < 0)
                break;
            end = greater + 1;
        } else {
            break;
        }
        const QString macro = text.mid(start, end - start);
        const qsizetype space = macro.indexOf(u' ');
        if (space < 0)
            break;
        const QString name = macro.mid(1, space - 1);
        if (!kNames.contains(name))
            break;
        bool readable = false;
        const QString value = replacement(name, macro, readable);
        // Each round starts from the beginning, so an unreadable macro would be met again. The
        // loop stops instead, and this macro and the text after it stay as written.
        if (!readable)
            break;
        // Replaces all identical copies at once, so a macro repeated in the text takes one round.
        text.replace(macro, value);
    }
    return text;
}

QString SuperResources::replacement(const QString& name, const QString& macro, bool& readable) const
{
    // Tells a macro that cannot be read from one whose proper value is empty: only the first stops
    // the expansion.
    readable = false;
    QString first;
    QString second;
    if (name == u"SrSetting") {
        if (!attributeValue(macro, kSetting, first))
            return {};
        readable = true;
        // Escaping turns "<" into "&lt;", so the next round's search for "<Sr" cannot match inside
        // an answer.
        return PlanValues::text(PlanValues::setting(first)).toHtmlEscaped();
    }
    if (name == u"SrOtherSetting") {
        if (!attributeValue(macro, kSetting, first) || !attributeValue(macro, QStringLiteral("type"), second))
            return {};
        bool number = false;
        const qint32 type = second.toInt(&number);
        readable = true;
        // A group that is no number holds nothing.
        return number ? PlanValues::text(PlanValues::otherSetting(type, first)).toHtmlEscaped() : QString();
    }
    if (name == u"SrIf") {
        if (!attributeValue(macro, kSetting, first) || !attributeValue(macro, QStringLiteral("value"), second))
            return {};
        const qsizetype greater = macro.indexOf(u'>');
        const qsizetype closing = greater < 0 ? -1 : macro.indexOf(QStringLiteral("</"), greater);
        if (closing < 0)
            return {};
        readable = true;
        // The body is the resource's own text and goes in unescaped, so its markup works: <SrIf
        // setting="A" value="1">Yes</SrIf> gives "Yes" when A reads "1", otherwise nothing.
        return PlanValues::text(PlanValues::setting(first)) == second ? macro.mid(greater + 1, closing - greater - 1)
                                                                      : QString();
    }
    // Only SrExcel is left here, because expandMacros() lets no name through but the four it
    // lists.
    if (!attributeValue(macro, QStringLiteral("formula"), first) ||
        !attributeValue(macro, QStringLiteral("mask"), second))
        return {};
    readable = true;
    auto* workbook = SettingSteps::document().Workbook();
    const QVariant value = workbook ? workbook->Evaluate(first) : QVariant();
    return formatted(value, second).toHtmlEscaped();
}

} // namespace Wxn8_SettingRZK
