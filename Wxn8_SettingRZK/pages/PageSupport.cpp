/*
 * Gives the setup pages their common access to resources. A page asks for its item by name,
 * evaluated or as stored, may make that item the context of the wizard, and then reads captions
 * and setting names from it. The other helpers work on the nodes below such an item: they pick
 * element children, reduce option lists to the template's region and pack texts into the array
 * form that the step bodies take. Anything missing is raised as a COM error, so callers need not
 * check for null.
 */
#include "Wxn8_SettingRZK/pages/PageSupport.h"

#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/context/SuperResources.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Template/Template.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/com/VariantArray.h"

using platform::xml::XmlNode;

namespace Wxn8_SettingRZK::PageSupport {

// The order matters: the context is refreshed before the item is looked up, since the lookup
// depends on it. Evaluation is applied to the item's own root, and that same item is returned.
std::shared_ptr<common::Resources> evaluatedItem(const QString& page, bool refreshContext)
{
    if (refreshContext)
        SettingSteps::refreshResourceContext();
    auto item = SettingSteps::pageItem(page);
    XmlNode root = item->Root();
    if (root.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    SuperResources().Evaluate(root);
    return item;
}

std::shared_ptr<common::Resources> storedItem(const QString& page)
{
    auto item = SettingSteps::pageItem(page);
    if (item->Root().isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    return item;
}

void enter(const std::shared_ptr<common::Resources>& item)
{
    SettingSteps::setContextNodes(item->Root());
}

// Skips white space and comments between elements, so positions count elements alone.
QList<XmlNode> elements(const XmlNode& node)
{
    QList<XmlNode> list;
    for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            list.append(child);
    }
    return list;
}

QString childText(const XmlNode& node, int index)
{
    const QList<XmlNode> children = elements(node);
    if (index < 0 || index >= children.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    return children.at(index).text();
}

// "en-GB" gives "gb". Lower case on both sides makes the comparison in regionalTexts independent
// of spelling.
QString templateRegion()
{
    return SettingSteps::regionalLocale().right(2).toLower();
}

QStringList regionalTexts(const XmlNode& options)
{
    if (options.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    const QString region = templateRegion();
    const QList<XmlNode> children = elements(options);
    QStringList texts;
    QStringList seen;
    for (const XmlNode& child : children) {
        // A child without an id has no variants to choose between and is taken as it stands.
        if (!child.hasAttribute(QStringLiteral("id"))) {
            texts.append(child.text());
            continue;
        }
        const QString id = child.attribute(QStringLiteral("id"));
        if (seen.contains(id))
            continue;
        // The id is settled at its first appearance, which also fixes its place in the result;
        // later children with the same id are skipped.
        seen.append(id);
        XmlNode kept;
        for (const XmlNode& other : children) {
            if (other.attribute(QStringLiteral("id")) != id)
                continue;
            const QString otherRegion = other.attribute(QStringLiteral("region")).toLower();
            // A match with the region ends the search, even when a plain variant was kept before
            // it. With region "gb", the children "color" and "colour" (region gb) under one id
            // give "colour"; with "au" they give "color".
            if (!otherRegion.isEmpty() && otherRegion == region) {
                kept = other;
                break;
            }
            // Of several plain variants the first is kept.
            if (!other.hasAttribute(QStringLiteral("region")) && kept.isNull())
                kept = other;
        }
        // An id that has variants for other regions alone adds nothing.
        if (!kept.isNull())
            texts.append(kept.text());
    }
    if (texts.isEmpty())
        com::raise(com::ComError::SubscriptOutOfRange);
    return texts;
}

QVariant textArray(const QStringList& texts)
{
    // The bounds run from 0 to n, so three texts make four elements: element 0 stays unset and the
    // texts stand at 1 to 3.
    com::VariantArray array({{0, qint32(texts.size())}}, 8);
    for (qsizetype i = 0; i < texts.size(); ++i)
        array.at(qint32(i + 1)) = texts.at(i);
    return QVariant::fromValue(array);
}

} // namespace Wxn8_SettingRZK::PageSupport
