/*
 * Declares the contract for linking items to parents, looking the links up and turning them into
 * text and back. Items and parents are named by variant keys, and a parent key or order that is
 * left out arrives as an empty string, not as an invalid variant. Results are shared pointers to
 * types that are only forward-declared here, so code that uses a result has to include the full
 * type.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace com {
template <class T> class KeyedCollection;
}

namespace WXN8_PlanData {

class AttachedItem;
class MyChildren;

/** One relationship group: the rows that place items under parents at an order. */
class IParentChild
{
public:
    virtual ~IParentChild() = default;

    virtual bool DisableSetRelationship() const = 0;
    virtual void setDisableSetRelationship(bool value) = 0;
    /** Top-level rows, each a three-value list: key, node type (32-bit), order (16-bit). */
    virtual std::shared_ptr<com::KeyedCollection<QVariantList>>
    GetRootOutline(const QString& SelectionCriteria = QString()) = 0;
    virtual void RemoveRelationship(const QVariant& Key, const QVariant& ParentKey = QString()) = 0;
    // Descendants go too unless the caller passes false.
    virtual void RemoveChildRelationships(const QVariant& ParentKey, bool IncludeDescendants = true) = 0;
    virtual void RemoveAllRelationships() = 0;
    /** `ParentKey` becomes "" when it equals `Key`. */
    virtual void SetRelationship(NodeTypeEnum NodeType,
                                 const QVariant& Key,
                                 QVariant& ParentKey,
                                 const QVariant& Order = QString(),
                                 bool RemoveRelationships = false) = 0;
    // The item is a non-const reference to a `shared_ptr<QObject>`, so a pointer to a derived
    // class has to be copied into a variable of that type first.
    virtual void SetRelationship2(std::shared_ptr<QObject>& Item,
                                  const QVariant& ParentKey = QString(),
                                  const QVariant& Order = QString(),
                                  bool RemoveRelationships = false) = 0;
    virtual std::shared_ptr<AttachedItem> Item(const QVariant& ChildKey) = 0;
    virtual void SaveChildren(const QVariant& Key, std::shared_ptr<MyChildren>& Children) = 0;
    virtual std::shared_ptr<MyChildren> GetChildren(const QVariant& Key) = 0;
    virtual NodeTypeEnum GetNodeType(const QVariant& Key) = 0;
    virtual void Refresh() = 0;
    // Default arguments follow the type a call is made through, so an override should repeat these
    // values.
    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
    virtual qint32 Count() = 0;
    virtual void SetFormatting(NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey) = 0;
};

} // namespace WXN8_PlanData
