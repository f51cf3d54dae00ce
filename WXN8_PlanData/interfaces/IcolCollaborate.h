/*
 * Declares a keyed collection of collaborate items with lookup by key, number or property value,
 * and with conversion to text and back. Items are handed out as shared pointers, and a changed
 * item is given back through Save.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class CollaborateItem;

/** Declared for the type library; no store implements it. */
class IcolCollaborate
{
public:
    virtual ~IcolCollaborate() = default;

    virtual std::shared_ptr<CollaborateItem> Add(const QVariant& Key) = 0;
    virtual std::shared_ptr<CollaborateItem> Item(const QVariant& vntIndexKey) = 0;
    virtual std::shared_ptr<CollaborateItem> ItemByIndex(qint32 Index) = 0;
    virtual std::shared_ptr<CollaborateItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) = 0;
    virtual qint32 Count() = 0;
    // The pointer is passed as const, so an implementation can change the item but cannot make the
    // caller's pointer refer to another one.
    virtual void Save(const std::shared_ptr<CollaborateItem>& Item) = 0;
    virtual void Remove(const QVariant& Key) = 0;
    virtual QVariant NewEnum() = 0;
    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
};

} // namespace WXN8_PlanData
