#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_Treechart {

/** One picture of a chart node: its id, extension and bytes (or the path of a file holding them). */
class TreechartBlobitem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant ID READ ID WRITE setID)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
    Q_PROPERTY(QString Extension READ Extension WRITE setExtension)

public:
    explicit TreechartBlobitem(QObject* parent = nullptr);

    QVariant ID() const { return m_id; }
    void setID(const QVariant& id) { m_id = id; }
    /** Bytes (QByteArray), or a String naming the file whose bytes are the picture; "" when created. */
    QVariant Value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }
    QString Extension() const { return m_extension; }
    void setExtension(const QString& extension) { m_extension = extension; }
    /** Reads id, extension and data from a blobitem element or its text; raises ByteArrayToFile. Always false. */
    Q_INVOKABLE bool Deserialize(const QVariant& SerialData);
    Q_INVOKABLE QString Serialize(qint16 Level, const QString& RootTagName) const;
    /** The data element text: "<data/>" without bytes, else the bytes in a typed base64 element. */
    QString DataXML() const;

signals:
    void ByteArrayToFile(const QByteArray& arrByte, const QString& NewFileName);

private:
    QVariant m_id;
    QVariant m_value = QString();
    QString m_extension;
};

} // namespace WXN8_Treechart
