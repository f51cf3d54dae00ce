/*
 * Declares the item that the "Logistics" sheet's collection creates for a row. Name serves as both
 * key and title, and the shared interface reaches the same fields that the Qt properties expose by
 * name. Value and DataType are separate fields, so code that assigns Value has to bring DataType
 * into line itself.
 */
#pragma once

#include "WXN8_Workbook/definitions/IDefinitionObjectLoad.h"

#include <QtCore/QObject>

namespace WXN8_Workbook {

/** One named value of the sheet "Logistics": its name, its value and the value's type code. */
class LogisticItem : public QObject, public IDefinitionObjectLoad
{
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(QVariant Value MEMBER Value)
    Q_PROPERTY(qint16 DataType MEMBER DataType)

public:
    explicit LogisticItem(QObject* parent = nullptr);
    ~LogisticItem() override;

    QString Name;
    QVariant Value;
    /** The variant type code: 8 text, 11 Boolean, 4 or 5 numbers. */
    qint16 DataType = 0;

    int DeserializeElement(const QVariant& serialData);
    QString Serialize(int serializeOptions, int level) const;
    // Reports the type of what Value holds now, which can differ from DataType: a formula under a
    // number type is held as text.
    qint16 GetVarType() const;

    // IDefinitionObjectLoad
    void Deserialize(const QVariant& vXML) override { DeserializeElement(vXML); }
    QString Serialize() override { return Serialize(0, 1); }
    QString SerializeAt(int serializeOptions, int level) override { return Serialize(serializeOptions, level); }
    QObject* Myself() override { return this; }
    QString Title() const override { return Name; }
    // Title and ID share Name, so whichever is set last wins.
    void setTitle(const QString& title) override { Name = title; }
    QString ID() const override { return Name; }
    void setID(const QString& id) override { Name = id; }
    QVariantList DefinitionArray() const override;
    void setDefinitionArray(const QVariantList& values) override;
    QString WorksheetName() const override { return m_worksheetName; }
    void setWorksheetName(const QString& name) override { m_worksheetName = name; }

    static QString TypeWord(int dataType);
    static qint16 TypeCode(const QString& word);

private:
    QString m_worksheetName = QStringLiteral("Logistics");
};

} // namespace WXN8_Workbook
