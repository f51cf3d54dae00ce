/*
 * Ties a collection to its section element and its store, so that derived collections share one
 * way to find their element, report changes and reach the owning plan. Binding comes first;
 * without a store the change report does nothing and the plan is null.
 */
#include "WXN8_PlanData/store/XMLSectionCollection.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/Helper.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

void XMLSectionCollection::bindSection(IData* store,
                                       const platform::xml::XmlNode& root,
                                       qint32 planType,
                                       const QString& query,
                                       const QString& sectionName,
                                       const QString& keyField)
{
    m_store = store;
    m_planType = planType;
    m_sectionName = sectionName;
    m_items.InitCollection(root, query, keyField, nullptr, sectionName);
}

void XMLSectionCollection::markDirty()
{
    if (m_store)
        m_store->setIsDirty(true);
}

PlanData* XMLSectionCollection::ownerPlan() const
{
    return m_store ? m_store->Parent() : nullptr;
}

void XMLSectionCollection::removeAllChildren()
{
    platform::xml::XmlNode section = container();
    if (section.isNull())
        return;
    // The last child is looked up afresh each time, so no iterator or index can go stale while the
    // list shrinks.
    while (section.hasChildNodes())
        section.removeChild(section.lastChild());
}

QString XMLSectionCollection::emptySectionText(const QString& name, qint16 Level)
{
    // No line break follows the end tag, so the caller adds its own separator.
    return Helper::Indent(Level) + u"<"_s + name + u">\r\n"_s + Helper::Indent(Level) + u"</"_s + name + u">"_s;
}

} // namespace WXN8_PlanData
