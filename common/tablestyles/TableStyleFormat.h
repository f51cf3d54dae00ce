#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace common {

class FontObject;
class TableStyleFormat;

using TableStyleFormatList = QList<std::shared_ptr<TableStyleFormat>>;

/**
 * The rules of a table style: borders, colours, bold and italic, bands over rows and columns, and nested formats for
 * the heading row and the first and last columns. A list or nested format that is null is absent, which is not the
 * same as an empty list. Colours are 0x00BBGGRR values; border flags -1 drawn, 0 not.
 */
class TableStyleFormat : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 BorderColor MEMBER BorderColor)
    Q_PROPERTY(qint16 BorderLeft MEMBER BorderLeft)
    Q_PROPERTY(qint16 BorderTop MEMBER BorderTop)
    Q_PROPERTY(qint16 BorderRight MEMBER BorderRight)
    Q_PROPERTY(qint16 BorderBottom MEMBER BorderBottom)
    Q_PROPERTY(qint32 ColorForeground MEMBER ColorForeground)
    Q_PROPERTY(qint32 ColorBackground MEMBER ColorBackground)
public:
    Q_INVOKABLE explicit TableStyleFormat(QObject* parent = nullptr);
    ~TableStyleFormat() override;

    qint32 BorderColor = 0;
    qint16 BorderLeft = 0;
    qint16 BorderTop = 0;
    qint16 BorderRight = 0;
    qint16 BorderBottom = 0;
    qint32 ColorForeground = 0;
    qint32 ColorBackground = 0xFFFFFF;
    std::shared_ptr<TableStyleFormatList> SubtotalRows;
    std::shared_ptr<TableStyleFormatList> AlternateColumns;
    std::shared_ptr<TableStyleFormatList> AlternateRows;
    std::shared_ptr<TableStyleFormat> FirstRow;
    std::shared_ptr<TableStyleFormat> FirstColumn;
    std::shared_ptr<TableStyleFormat> LastColumn;
    /** Only its bold and italic flags are stored. */
    std::shared_ptr<FontObject> Font;

    /** The format element laid out with tabs and CR LF; never raises. */
    Q_INVOKABLE QString Serialize(qint16 Level = 1, const QString& RootTagName = QStringLiteral("tableStyleFormat")) const;
    /** Reads XML text or an element (any name); what does not read leaves its field as it was. Returns 0. */
    Q_INVOKABLE qint16 Deserialize(const QVariant& SerialData);
};

} // namespace common
