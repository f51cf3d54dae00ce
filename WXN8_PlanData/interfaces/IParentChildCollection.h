/*
 * Declares how relationship groups are added, found, removed and turned into text and back. Groups
 * are handed out as shared pointers to their interface, so callers can change links without
 * knowing the class behind them.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class IParentChild;

/** The plan's relationship groups, keyed by group id. */
class IParentChildCollection
{
public:
    virtual ~IParentChildCollection() = default;

    virtual std::shared_ptr<IParentChild> Add(const QString& Key) = 0;
    virtual std::shared_ptr<IParentChild> Item(const QVariant& Key) = 0;
    virtual std::shared_ptr<IParentChild> ItemByIndex(qint32 Index) = 0;
    virtual qint32 Count() = 0;
    // Takes one key, while RemoveAllData takes none and covers the whole collection.
    virtual void Remove(const QVariant& Key) = 0;
    virtual void RemoveAllData() = 0;
    virtual QVariant NewEnum() = 0;
    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
};

} // namespace WXN8_PlanData
