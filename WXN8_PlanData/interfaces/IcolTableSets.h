/*
 * Declares the contract for adding, finding, saving and removing table sets and for turning them
 * into text and back. The collection also carries a link object, which can be read and replaced
 * through a shared pointer.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class LinkObject;
class TableSetItem;

/** The plan's table sets (the XML store has exactly one, id "1"). */
class IcolTableSets
{
public:
    virtual ~IcolTableSets() = default;

    // Key and order may both be left out; an implementation then receives empty strings and has to
    // accept them.
    virtual std::shared_ptr<TableSetItem> Add(const QVariant& Key = QString(), const QVariant& Order = QString()) = 0;
    virtual std::shared_ptr<TableSetItem> Item(const QVariant& Key) = 0;
    virtual std::shared_ptr<TableSetItem> ItemByIndex(qint32 Index) = 0;
    virtual std::shared_ptr<TableSetItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) = 0;
    virtual qint32 Count() = 0;
    virtual void Remove(const QVariant& Key) = 0;
    virtual QVariant NewEnum() = 0;
    virtual std::shared_ptr<LinkObject> Link() = 0;
    virtual void setLink(const std::shared_ptr<LinkObject>& value) = 0;
    virtual void Save(std::shared_ptr<TableSetItem>& Item) = 0;
    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
};

} // namespace WXN8_PlanData
