/*
 * Holds a name and a variant value with a few descriptive fields, all plain storage: setters
 * neither check nor convert, and no change signal is emitted.
 */
#pragma once

#include "WXN8_PlanData/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_PlanData {

/** A named, typed value: one plan setting, other setting or item property. */
class ValueItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
    Q_PROPERTY(qint16 TypeID READ TypeID WRITE setTypeID)
    Q_PROPERTY(bool UseToQualify READ UseToQualify WRITE setUseToQualify)
public:
    Q_INVOKABLE explicit ValueItem(QObject* parent = nullptr);

    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QVariant Value() const { return m_value; }
    // Stored whatever its type; TypeID is not consulted, so keeping the two in step is up to the
    // caller.
    void setValue(const QVariant& value) { m_value = value; }
    /** Stored only: never written to or read from XML. */
    qint16 TypeID() const { return m_typeId; }
    void setTypeID(qint16 value) { m_typeId = value; }
    bool UseToQualify() const { return m_useToQualify; }
    void setUseToQualify(bool value) { m_useToQualify = value; }
    // Not a Q_PROPERTY, unlike the four above, so it is reached through these methods and not by
    // property name.
    ValueItemRootType RootType() const { return m_rootType; }
    void setRootType(ValueItemRootType value) { m_rootType = value; }

private:
    QString m_name;
    QVariant m_value;
    qint16 m_typeId = 0;
    bool m_useToQualify = false;
    // Applies until setRootType is called.
    ValueItemRootType m_rootType = vitemSetting;
};

} // namespace WXN8_PlanData
