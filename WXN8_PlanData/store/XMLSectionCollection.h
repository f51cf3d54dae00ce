#pragma once

#include "WXN8_PlanData/store/MovingCollectionXML.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>

namespace WXN8_PlanData {

class IData;
class PlanData;

/**
 * What every collection of the XML store shares: its store (borrowed; the store owns the collection), the plan
 * type it was bound under and the moving collection over its section element.
 */
class XMLSectionCollection
{
public:
    virtual ~XMLSectionCollection() = default;

    IData* store() const { return m_store; }
    qint32 planType() const { return m_planType; }
    /** The section element the collection works on (null when unbound). */
    platform::xml::XmlNode container() const { return m_items.XML(); }
    MovingCollectionXML& items() { return m_items; }
    /** Drops the back reference, so a collection that outlives its store reaches nothing. */
    void detachStore() { m_store = nullptr; }

protected:
    /** Binds to the section that `query` finds from the root element, appending `<sectionName/>` when missing. */
    void bindSection(IData* store,
                     const platform::xml::XmlNode& root,
                     qint32 planType,
                     const QString& query,
                     const QString& sectionName,
                     const QString& keyField);
    /** Marks the store changed, when there is one. */
    void markDirty();
    /** The plan that owns the store; null without a store or plan. */
    PlanData* ownerPlan() const;
    /** Removes every child node of the section, from the last to the first. */
    void removeAllChildren();
    /** `Level` tabs, the start tag, a line break, `Level` tabs and the end tag. */
    static QString emptySectionText(const QString& name, qint16 Level);

    IData* m_store = nullptr;
    qint32 m_planType = 0;
    QString m_sectionName;
    MovingCollectionXML m_items;
};

} // namespace WXN8_PlanData
