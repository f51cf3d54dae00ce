/*
 * Declares a keyed set of named strings with lookup, adding, removal and conversion to text and
 * back. Sync hands out a separate item through a shared pointer.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class SyncItem;
class ValueItem;

/** Declared for the type library; no class implements it. */
class IcolRegistryStrings
{
public:
    virtual ~IcolRegistryStrings() = default;

    virtual std::shared_ptr<ValueItem> Item(const QString& Key) = 0;
    virtual std::shared_ptr<ValueItem> ItemByIndex(qint32 Index) = 0;
    virtual qint32 Count() = 0;
    virtual bool Exists(const QString& Key) = 0;
    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
    // The value is a QString, not a variant as in the settings collections, so other types have to
    // be converted by the caller.
    virtual std::shared_ptr<ValueItem> Add(const QString& Key, const QString& Value) = 0;
    virtual void Remove(const QVariant& Key) = 0;
    virtual QVariant NewEnum() = 0;
    virtual std::shared_ptr<SyncItem> Sync() = 0;
};

} // namespace WXN8_PlanData
