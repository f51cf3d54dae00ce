#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>

namespace WXN8_Template {

/** One mode of a template: product name, start-up picture and feature switches by id. */
class TemplateMode : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString ProductName READ ProductName WRITE setProductName)
    Q_PROPERTY(QString Splash READ Splash WRITE setSplash)

public:
    /** Feature switches in the order read; ids compare exactly. */
    using FieldList = QList<QPair<QString, bool>>;

    explicit TemplateMode(QObject* parent = nullptr);

    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    QString ProductName() const { return m_productName; }
    void setProductName(const QString& value) { m_productName = value; }
    QString Splash() const { return m_splash; }
    void setSplash(const QString& value) { m_splash = value; }
    const FieldList& Fields() const { return m_fields; }
    void setFields(const FieldList& fields) { m_fields = fields; }
    bool Deserialize(const platform::xml::XmlNode& xmlValue);
    platform::xml::XmlNode Serialize() const;

    /** The switch of that id; false when the mode has none. */
    Q_INVOKABLE bool Field(const QString& id) const;

private:
    QString m_id;
    QString m_productName;
    QString m_splash;
    FieldList m_fields;
};

} // namespace WXN8_Template
