#pragma once

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

/**
 * A named, typed value: one plan setting, other setting or item property. Numbers and dates are written in the
 * en-US form and read in the en-US form first, the user's regional form second.
 */
class ValueItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<ValueItem>
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
    Q_PROPERTY(qint16 TypeID READ TypeID WRITE setTypeID)
    Q_PROPERTY(bool UseToQualify READ UseToQualify WRITE setUseToQualify)
    Q_PROPERTY(qint32 RootType READ rootTypeCode WRITE setRootTypeCode)
public:
    /** Type number of an XML element value. */
    static constexpr qint16 XmlValueType = 500;

    Q_INVOKABLE explicit ValueItem(QObject* parent = nullptr);

    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QVariant Value() const { return m_value; }
    /** A new value of its own type; a decimal read from an element stays a decimal only until replaced. */
    void setValue(const QVariant& value)
    {
        m_value = value;
        m_decimal = false;
    }
    /** Takes the other item's value with its type number. */
    void setValueOf(const ValueItem& other)
    {
        m_value = other.m_value;
        m_decimal = other.m_decimal;
    }
    /** Stored only: never written to or read from XML. */
    qint16 TypeID() const { return m_typeId; }
    void setTypeID(qint16 value) { m_typeId = value; }
    /** Reads a `setting` (or, for RootName "prop", a `prop`) element, or scans text; raises on bad data. */
    DeserXMLStatus Deserialize(const QVariant& SerialData, const QString& RootName);
    /** The element text; an empty tag picks "prop" or "setting" by RootType. Raises when the value has no text. */
    QString Serialize(qint32 SerializeOptions, qint16 Level = 1, const QString& RootTagName = QString());
    Q_INVOKABLE qint16 GetVarType() const;
    bool UseToQualify() const { return m_useToQualify; }
    void setUseToQualify(bool value) { m_useToQualify = value; }
    ValueItemRootType RootType() const { return m_rootType; }
    void setRootType(ValueItemRootType value) { m_rootType = value; }

    // IXMLObjectLoad
    void Deserialize(const QVariant& vXML) override;
    QString Serialize() override;
    std::shared_ptr<QObject> Myself() override;
    QString Title() const override { return m_name; }
    void setTitle(const QString& value) override { m_name = value; }
    QString ID() const override { return m_name; }
    void setID(const QString& value) override { m_name = value; }
    QString Basename() const override { return m_basename; }
    void setBasename(const QString& value) override { m_basename = value; }
    QString Body() const override { return QString(); }
    void setBody(const QString&) override {}
    void setBlobs(const std::shared_ptr<IcolBlobs>&) override {}
    std::shared_ptr<IcolBlobs> Blobs() override { return nullptr; }

    /** The text a value is written as (Booleans "True"/"False", elements their markup); raises without one. */
    static QString valueText(const QVariant& value, qint16 varType);
    /** As valueText, with text unescaped: what a reader of the value sees. */
    static QString plainValueText(const QVariant& value, qint16 varType);
    /** The value that a text of the given type number stands for; raises when the text is no such value. */
    static QVariant valueFromText(const QString& text, qint16 varType);

private:
    qint32 rootTypeCode() const { return m_rootType; }
    void setRootTypeCode(qint32 value) { m_rootType = ValueItemRootType(value); }
    void readValueText(const QString& text);

    QString m_name;
    QVariant m_value;
    qint16 m_typeId = 0;
    bool m_useToQualify = false;
    ValueItemRootType m_rootType = vitemSetting;
    qint16 m_storedVarType = 0;
    // A decimal is held as a double; the flag keeps its type number.
    bool m_decimal = false;
    QString m_basename;
};

} // namespace WXN8_PlanData
