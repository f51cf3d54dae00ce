/*
 * Keeps one XML element and merges other data into it child by child. Merging needs an element to
 * be set first through setXMLObject; the store pointer from Init is only held and handed out.
 */
#include "WXN8_PlanData/XMLAppData.h"

#include "WXN8_PlanData/Helper.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

void XMLAppData::Init(IData* oData)
{
    // Not owned: dispose clears the pointer without deleting the store, which must outlive its use
    // here.
    m_store = oData;
}

QString XMLAppData::Serialize(qint32 /*SerializeOptions*/, qint16 /*Level*/)
{
    return m_element.isNull() ? QString() : m_element.xml();
}

DeserXMLStatus XMLAppData::Deserialize(const QVariant& SerialData)
{
    XmlNode source = Helper::GetXMLElement(SerialData, u"appdata"_s);
    // There must be both something to merge and an element to merge into; otherwise nothing is
    // changed.
    if (source.isNull() || m_element.isNull())
        return dxmlFailed;
    // Collected first, because adding a node elsewhere can take it out of the source and end the
    // nextSibling walk early.
    QList<XmlNode> children;
    for (XmlNode child = source.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            children.append(child);
    }
    for (const XmlNode& child : children) {
        // Searched anew for each child, so repeated names meet: if the source has two "x" and the
        // element none, the first is appended and the second replaces it.
        XmlNode old;
        for (XmlNode held = m_element.firstChild(); !held.isNull(); held = held.nextSibling()) {
            if (held.isElement() && held.nodeName() == child.nodeName()) {
                old = held;
                break;
            }
        }
        if (old.isNull())
            m_element.appendChild(child);
        else
            m_element.replaceChild(child, old);
    }
    return dxmlOK;
}

XmlNode XMLAppData::XMLObject() const
{
    return m_element;
}

void XMLAppData::setXMLObject(const XmlNode& value)
{
    // Null is accepted and clears the element; another kind of node raises before the held one is
    // touched.
    if (!value.isNull() && !value.isElement())
        com::raise(com::ComError::TypeMismatch);
    m_element = value;
}

void XMLAppData::TriggerConditionUpdate(const QString& /*Setting*/, QVariant& /*Value*/)
{
    // The rules are applied by the content-update engine; nothing runs until it is built.
}

QVariant XMLAppData::Execute(const QString& Action, const QVariant& /*Args*/)
{
    if (Action.compare(u"dispose"_s, Qt::CaseInsensitive) == 0) {
        m_element = XmlNode();
        m_store = nullptr;
    }
    return QVariant();
}

} // namespace WXN8_PlanData
