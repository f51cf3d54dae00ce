#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace common {

class TableStyleFormat;

/** One named table style. A new item has an empty id and description and a default format. */
class TableStyleItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID MEMBER ID)
    Q_PROPERTY(QString Description MEMBER Description)
public:
    Q_INVOKABLE explicit TableStyleItem(QObject* parent = nullptr);
    ~TableStyleItem() override;

    QString ID;
    QString Description;
    std::shared_ptr<TableStyleFormat> Format;

    Q_INVOKABLE QString Serialize(qint16 Level = 1, const QString& RootTagName = QStringLiteral("tableStyleItem")) const;
    /** Reads the id, description and format of XML text or an element (any name). Returns 0; never raises. */
    Q_INVOKABLE qint16 Deserialize(const QVariant& SerialData);
};

} // namespace common
