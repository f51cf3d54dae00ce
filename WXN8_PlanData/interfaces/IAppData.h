#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_PlanData {

/** The plan's template data: rules that update items when plan settings change, and default titles. */
class IAppData
{
public:
    virtual ~IAppData() = default;

    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
    /** The held `appdata` element, or a null node. */
    virtual platform::xml::XmlNode XMLObject() const = 0;
    /** Raises a type mismatch (13) when the node is not an element. */
    virtual void setXMLObject(const platform::xml::XmlNode& value) = 0;
    virtual void TriggerConditionUpdate(const QString& Setting, QVariant& Value) = 0;
};

} // namespace WXN8_PlanData
