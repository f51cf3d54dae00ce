#pragma once

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

/** One attachment (a picture) of a plan item: its bytes, or the name of the file holding them, as base64 XML. */
class BlobItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<BlobItem>
{
    Q_OBJECT
    Q_PROPERTY(QVariant ID READ id WRITE setId)
    Q_PROPERTY(QVariant Value READ value WRITE setValue)
    Q_PROPERTY(qint16 GroupID READ groupId WRITE setGroupId)
    Q_PROPERTY(QVariant MiscID READ miscId WRITE setMiscId)
    Q_PROPERTY(QString Extension READ extension WRITE setExtension)
public:
    Q_INVOKABLE explicit BlobItem(QObject* parent = nullptr);

    QVariant id() const { return m_id; }
    void setId(const QVariant& value) { m_id = value; }
    /**
     * A QByteArray (the picture) or a QString naming the file that holds it; "" for none. Content read from an
     * element that is not base64 bytes is plain text and never names a file (isTextFromData()).
     */
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value)
    {
        m_value = value;
        m_textFromData = false;
    }
    bool isTextFromData() const { return m_textFromData; }
    /** The picture's bytes: the array itself or the named file's content; raises when there are none. */
    QByteArray pictureBytes() const;
    qint16 groupId() const { return m_groupId; }
    void setGroupId(qint16 value) { m_groupId = value; }
    QVariant miscId() const { return m_miscId; }
    void setMiscId(const QVariant& value) { m_miscId = value; }
    QString extension() const { return m_extension; }
    void setExtension(const QString& value) { m_extension = value; }
    /** The extension of a chart's saved format: bytes kept in the plan, never written out as a picture. */
    static QString chartFormatExtension() { return QStringLiteral("s"); }
    /** The element text; no option changes it. */
    QString Serialize(qint32 SerializeOptions, qint16 Level = 1, const QString& RootTagName = QStringLiteral("blobitem"));

    // Item-load interface.
    /** Reads a `blobitem` element (node or text) and raises ByteArrayToFile for the bytes read. */
    void Deserialize(const QVariant& vXML) override;
    QString Serialize() override;
    std::shared_ptr<QObject> Myself() override;
    QString Title() const override { return QString(); }
    void setTitle(const QString&) override {}
    QString ID() const override { return m_id.toString(); }
    void setID(const QString& value) override { m_id = value; }
    QString Basename() const override { return m_basename; }
    void setBasename(const QString& value) override { m_basename = value; }
    QString Body() const override { return QString(); }
    void setBody(const QString&) override {}
    void setBlobs(const std::shared_ptr<IcolBlobs>&) override {}
    std::shared_ptr<IcolBlobs> Blobs() override { return nullptr; }

signals:
    /** Bytes read from an element, and the file name `ID.Extension` they belong under. */
    void ByteArrayToFile(const QVariant& arrByte, const QString& NewFileName);

private:
    QString dataElementText() const;
    void setValueFromData(const QVariant& value);
    void raiseFile();

    QVariant m_id;
    QVariant m_value = QString();
    bool m_textFromData = false;
    qint16 m_groupId = 0;
    QVariant m_miscId;
    QString m_extension;
    QString m_basename;
};

} // namespace WXN8_PlanData
