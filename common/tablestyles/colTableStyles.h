#pragma once

#include "platform/com/KeyedCollection.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace common {

class TableStyleItem;

/** A set of table styles keyed by id (letter case ignored), in insertion order. */
class colTableStyles : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("Enumerator", "NewEnum")
public:
    Q_INVOKABLE explicit colTableStyles(QObject* parent = nullptr);
    ~colTableStyles() override;

    /** Raises the collection's error for a key already present. */
    void Add(const std::shared_ptr<TableStyleItem>& oStyle, const QVariant& Key = QVariant());
    /** By key or 1-based position; raises for an unknown one. */
    std::shared_ptr<TableStyleItem> Item(const QVariant& Key) const;
    Q_INVOKABLE bool ItemExists(const QVariant& Key) const;
    Q_INVOKABLE qint32 Count() const { return qint32(m_styles.count()); }
    Q_INVOKABLE void Remove(const QVariant& Key);
    Q_INVOKABLE QVariantList NewEnum() const;
    Q_INVOKABLE QString Serialize(qint16 Level = 1, const QString& RootTagName = QStringLiteral("tableStyles")) const;
    /** Merges the styles of a set (or of one style's text): a style of the same id is replaced and moves to the
     *  end. Returns false always; never raises. */
    Q_INVOKABLE bool Deserialize(const QVariant& SerialData);

private:
    com::KeyedCollection<std::shared_ptr<TableStyleItem>> m_styles;
};

} // namespace common
