/*
 * Inspects a plan's XML without changing it, for two questions: which ids stand more than once,
 * and whether the plan holds anything at all. The duplicate check walks the settings first, then
 * topics, tables and charts, and turns each surplus copy into one line of text fetched through
 * PlanTexts. Nothing is kept between calls.
 */
#include "WXN8_PlanData/plan/PlanRepairs.h"

#include "WXN8_PlanData/plan/PlanTexts.h"

#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QSet>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData::PlanRepairs {

namespace {

// Looks at direct children only, so the title of a nested element is not taken for the item's own;
// without one the message shows an empty title.
QString titleOf(const XmlNode& item)
{
    for (XmlNode child = item.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == u"title"_s)
            return child.text().trimmed();
    }
    return QString();
}

} // namespace

QStringList repeatedEntries(const XmlNode& plan)
{
    QStringList lines;
    if (plan.isNull())
        return lines;
    // Settings are told apart by their id as written, as the settings store reads them.
    const XmlNode settings = plan.selectSingleNode(u"//plansettings"_s);
    QSet<QString> seen;
    // A missing settings element becomes a null node, which ends the loop before its first pass.
    for (XmlNode setting = settings.isNull() ? XmlNode() : settings.firstChild(); !setting.isNull();
         setting = setting.nextSibling()) {
        if (!setting.isElement() || setting.nodeName() != u"setting"_s)
            continue;
        const QString id = setting.attribute(u"id"_s);
        const qsizetype before = seen.size();
        seen.insert(id);
        // A set that did not grow already held the id. Three copies of one setting therefore give
        // two lines, one for each copy after the first.
        if (seen.size() == before)
            lines << PlanTexts::text(
                u"repeatedsetting"_s, u"Plan setting %1 appears more than once; the first one is kept."_s, {id});
    }
    for (const QString& query : {u"//topics/topicitem"_s, u"//tables/tableitem"_s, u"//charts/chartitem"_s}) {
        const platform::xml::XmlNodeList items = plan.selectNodes(query);
        // A fresh set for each query: a topic and a table may share an id without being reported.
        QSet<QString> ids;
        ids.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            const XmlNode item = items.item(i);
            const QString id = item.attribute(u"id"_s);
            const qsizetype before = ids.size();
            ids.insert(id);
            if (ids.size() == before)
                lines << PlanTexts::text(
                    u"repeateditem"_s,
                    u"The item \"%2\" (id %1) appears more than once; only its first copy is kept."_s,
                    {id, titleOf(item)});
        }
    }
    return lines;
}

bool hasContent(const XmlNode& root)
{
    // A null root passes through unchanged and ends as false below, as does a document in which no
    // plan element is found.
    const XmlNode plan =
        root.isNull() || root.nodeName() == u"plandata"_s ? root : root.selectSingleNode(u"//plandata"_s);
    for (XmlNode child = plan.isNull() ? XmlNode() : plan.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Text and comments between the tags do not count as content.
        if (child.isElement())
            return true;
    }
    return false;
}

} // namespace WXN8_PlanData::PlanRepairs
