#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/com/KeyedCollection.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class ValueItem;

/** An item's extra named properties, keyed by name in any case, written as `otherproperties`/`prop`. */
class OtherProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 Count READ Count)
public:
    Q_INVOKABLE explicit OtherProperties(QObject* parent = nullptr);
    ~OtherProperties() override;

    /** A qualifier property; raises 457 when the name is held already (in any case). */
    std::shared_ptr<ValueItem> Add(const QString& Name, const QVariant& vntValue);
    /** By name (any case) or by position from 1; raises 5 or 9 when there is none. */
    std::shared_ptr<ValueItem> Item(const QVariant& Name) const;
    qint32 Count() const;
    void Remove(const QVariant& Key);
    /** The items in insertion order. */
    QList<std::shared_ptr<ValueItem>> items() const;
    /** Empty text without items; never raises (any failure gives empty text). */
    QString Serialize(qint32 SerializeOptions = sxmlDefault,
                      qint16 Level = 1,
                      const QString& RootTagName = QStringLiteral("otherproperties"));
    /** Adds the `prop` elements of an `otherproperties` element (or one `prop`); never raises. */
    DeserXMLStatus Deserialize(const QVariant& SerialData);

private:
    com::KeyedCollection<std::shared_ptr<ValueItem>> m_items;
};

} // namespace WXN8_PlanData
