/*
 * Turns review elements into the text of a page. filteredText applies the plan's conditions,
 * replacePlaceholders swaps "#id#" marks for the values a callback returns, qualifiedTitle and
 * pageText can supply such values, and pageDocument wraps the result for the viewer. Missing plan
 * data or an unknown item raises an error in qualifiedTitle, while filteredText also works without
 * a plan.
 */
#include "WXN8_Review/ReviewText.h"

#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanConditions.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "common/plan/ConditionParser.h"
#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace WXN8_Review {

namespace {
const QString kSource = u"WXN8_Review"_s;
// Inserted values are scanned again; a value that names itself would be replaced for ever.
constexpr int kMostReplacements = 1000;
} // namespace

QString filteredText(const std::shared_ptr<WXN8_Document::Document>& document, const platform::xml::XmlNode& element)
{
    common::ConditionParser parser;
    std::shared_ptr<WXN8_PlanData::PlanData> plan;
    // The pointer made here refers to the plan data but shares ownership of the document, so the
    // document lives as long as the parser's settings may need the plan.
    if (document && document->Plandata())
        plan = std::shared_ptr<WXN8_PlanData::PlanData>(document, document->Plandata());
    parser.setSettings(WXN8_PlanData::conditionSettings(plan));
    return parser.FindAll(element);
}

// Accepts 32 hexadecimal digits in either case and ignores braces and dashes wherever they stand.
// "{20000000-0000-0000-0000-000000000400}" passes; an empty name fails on its length.
bool isItemId(const QString& name)
{
    QString id = name;
    id.remove(u'-').remove(u'{').remove(u'}');
    id = id.toUpper();
    if (id.size() != 32)
        return false;
    for (const QChar c : id) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

// For "A #x# B" the marks are at 2 and 4; the callback gets "x", and a value of "T" gives "A T B".
// "##" calls it with an empty name.
QString replacePlaceholders(const QString& text, const std::function<QString(const QString&)>& value)
{
    QString result = text;
    qsizetype position = 0;
    int replacements = 0;
    for (;;) {
        const qsizetype open = result.indexOf(u'#', position);
        if (open < 0)
            break;
        const qsizetype close = result.indexOf(u'#', open + 1);
        if (close < 0)
            com::raise(com::ComError::InvalidProcedureCall, kSource, u"A \"#\" of the text has no partner."_s);
        // The thousandth replacement still passes and the next one raises.
        if (++replacements > kMostReplacements)
            com::raise(com::ComError::InvalidProcedureCall, kSource, u"The text's placeholders never end."_s);
        const QString replacement = value(result.mid(open + 1, close - open - 1));
        result.replace(open, close - open + 1, replacement);
        // Scanning resumes at the start of the inserted value, so marks inside it are filled too.
        // A lone "#" in a value would pair with the next one in the text, or raise if there is
        // none.
        position = open;
    }
    // Runs after the loop so that line breaks in inserted values are converted as well. The text
    // must use a bare "\n", since an existing "\r\n" would gain a second "\r".
    result.replace(u"\n"_s, u"\r\n"_s);
    return result;
}

QString qualifiedTitle(const std::shared_ptr<WXN8_Document::Document>& document, const QString& id)
{
    if (!document || !document->Plandata())
        com::raise(com::ComError::ObjectVariableNotSet);
    const auto item = document->Plandata()->Outline()->QualifiedItems()->Item(id);
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet, kSource, u"No item of the plan has the id " + id + u'.');
    return item->Title();
}

// toHtmlEscaped writes named entities, which contain no "#".
QString pageText(const QString& value)
{
    // Inserted values are scanned again for "#": entities by number ("&#39;") would start a placeholder.
    return value.toHtmlEscaped();
}

platform::xml::XmlDocument pageDocument(const QString& text, const QString& heading)
{
    // The style hides this heading on screen, leaving it for print; an empty heading adds neither.
    const QString printed = heading.isEmpty() ? QString()
                                              : u"<style>@media screen { .printheading { display: none; } }</style>"
                                                u"<h2 class=\"printheading\">"_s +
                                                    heading.toHtmlEscaped() + u"</h2>"_s;
    platform::xml::XmlDocument page;
    // CDATA lets the HTML be something other than well-formed XML, but the text must not contain
    // "]]>", which would end the section early.
    page.loadXML(u"<html><html><![CDATA["_s + printed + text + u"]]></html></html>"_s);
    return page;
}

} // namespace WXN8_Review
