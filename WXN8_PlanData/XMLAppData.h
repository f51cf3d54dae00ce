#pragma once

#include "WXN8_PlanData/IAppData.h"

#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

class IData;

/** The plan's template data over its `appdata` element. */
class XMLAppData : public IAppData
{
public:
    void Init(IData* oData);

    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    /** Each child of the given `appdata` root replaces the held element's first child of its name, or is appended. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    platform::xml::XmlNode XMLObject() const override;
    void setXMLObject(const platform::xml::XmlNode& value) override;
    void TriggerConditionUpdate(const QString& Setting, QVariant& Value) override;

    /** "dispose" (any case) drops the element and the store. */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    IData* store() const { return m_store; }

private:
    IData* m_store = nullptr;
    platform::xml::XmlNode m_element;
};

} // namespace WXN8_PlanData
