/*
 * Reads an import-options document and decides whether a plan may be imported through one of its
 * options. load parses and checks the text; the other functions take the resulting document, or an
 * option node picked from it, and walk its child elements on each call, keeping no state between
 * calls. Missing parts come back as empty strings, empty lists or null nodes, and an unrecognised
 * kind falls back to plan data.
 */
#include "Wxn8_ImportWizard/ImportOptions.h"

#include "platform/xml/XmlNodeList.h"
#include "platform/xml/XmlSchema.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace Wxn8_ImportWizard::ImportOptions {

namespace {

// Skips text and comments between the tags, so the layout of the document does not affect which
// child counts as first.
XmlNode firstElement(const XmlNode& parent)
{
    for (XmlNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            return node;
    }
    return {};
}

// Looks at direct children only, with an exact, case-sensitive name, and keeps document order.
QList<XmlNode> children(const XmlNode& parent, const QString& name)
{
    QList<XmlNode> found;
    for (XmlNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            found << node;
    }
    return found;
}

} // namespace

XmlDocument load(const QString& text, const QString& schemaPath)
{
    XmlDocument document;
    if (!document.loadXML(text))
        return {};
    if (!schemaPath.isEmpty()) {
        platform::xml::XmlSchema schema;
        // A schema that cannot be loaded refuses the document too; it does not switch the check
        // off.
        if (!schema.load(schemaPath) || document.validate(schema).isError())
            return {};
    }
    // Checked even without a schema, so a loaded document has the root the other functions start
    // from.
    if (document.documentElement().isNull() || document.documentElement().nodeName() != u"options"_s)
        return {};
    return document;
}

QStringList captions(const XmlDocument& options)
{
    QStringList result;
    const XmlNode root = options.documentElement();
    if (root.isNull())
        return result;
    // An option without a caption still adds an empty string, which keeps the list rows in step
    // with the indexes option() takes.
    for (const XmlNode& entry : children(root, u"option"_s))
        result << childText(entry, u"caption"_s);
    return result;
}

XmlNode option(const XmlDocument& options, qint32 index)
{
    const XmlNode root = options.documentElement();
    if (root.isNull() || index < 0)
        return {};
    const QList<XmlNode> all = children(root, u"option"_s);
    return index < all.size() ? all[index] : XmlNode();
}

ImportEnum kind(const XmlNode& option)
{
    // The order must match ImportEnum, because the position becomes the value: "transform" at
    // position 3 gives EnumTransform.
    static const std::array<QString, 7> names{
        u"plandata"_s, u"excel"_s, u"deserialize"_s, u"transform"_s, u"custom"_s, u"quickbooks"_s, u"dataexchange"_s};
    const XmlNode first = firstElement(option);
    if (first.isNull())
        return EnumPlandata;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (first.nodeName() == names[i])
            return ImportEnum(i);
    }
    return EnumPlandata;
}

QString childText(const XmlNode& option, const QString& name)
{
    const QList<XmlNode> found = children(option, name);
    return found.isEmpty() ? QString() : found.first().text();
}

// Searches one level below the option's children, so a "filter" directly under the option is not
// found. The first one found ends the search even if it is empty.
QString filter(const XmlNode& option)
{
    for (XmlNode child = option.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QList<XmlNode> found = children(child, u"filter"_s);
        if (!found.isEmpty())
            return found.first().text();
    }
    return {};
}

// One template must match all three values. Otherwise the first value that no template has names
// the refusal, in the order region, product, version. With templates for usa/pro/7 and can/std/8,
// a plan usa/pro/8 finds each value somewhere but never together, and gets "cannot-open-plantype".
// Without templates the answer is "cannot-open-region".
QString refusal(const XmlNode& option, const PlanKey& plan, qint32 targetVersion)
{
    // The first three characters are the product and the last three the region. Only the plan's
    // side is lowered, so the templates must be written in lower case to match.
    const QString product = plan.editionId.left(3).toLower();
    const QString region = plan.editionId.right(3).toLower();
    const QString version = QString::number(plan.version);
    const QList<XmlNode> plandata = children(option, u"plandata"_s);
    const QList<XmlNode> templates = plandata.isEmpty() ? QList<XmlNode>() : children(plandata.first(), u"template"_s);
    // The values are compared here rather than put into a query: they come from the plan file.
    const auto any = [&](const auto& test) { return std::any_of(templates.begin(), templates.end(), test); };
    const auto is = [](const XmlNode& node, const QString& name, const QString& value) {
        return node.attribute(name) == value;
    };
    if (any([&](const XmlNode& t) {
            return is(t, u"local"_s, region) && is(t, u"product"_s, product) && is(t, u"version"_s, version);
        }))
        return {};
    if (!any([&](const XmlNode& t) { return is(t, u"local"_s, region); }))
        return u"cannot-open-region"_s;
    if (!any([&](const XmlNode& t) { return is(t, u"product"_s, product); }))
        return u"cannot-open-product"_s;
    if (!any([&](const XmlNode& t) { return is(t, u"version"_s, version); }))
        return plan.version > targetVersion ? u"cannot-newer-version"_s : u"cannot-older-version"_s;
    return u"cannot-open-plantype"_s;
}

// The 0 for an unknown type takes part in refusal like any version, compared as the text "0".
qint32 planVersion(qint32 planType)
{
    return planType >= 99 && planType <= 103 ? planType - 95 : 0;
}

} // namespace Wxn8_ImportWizard::ImportOptions
