#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace platform::sheet::io {

/** Appends XML text fast, for the writers of the file parts. */
class XmlOut
{
public:
    explicit XmlOut(qsizetype expectedSize = 1 << 16);

    XmlOut& raw(const char* text);
    XmlOut& raw(QByteArrayView text);
    /** Character data: "&", "<", ">" escaped; characters XML cannot hold written as _xHHHH_. */
    XmlOut& text(QStringView text);
    /** An attribute with a leading blank: name="value". */
    XmlOut& attr(const char* name, QStringView value);
    XmlOut& attr(const char* name, qint64 value);
    XmlOut& attrNumber(const char* name, double value);
    XmlOut& number(double value);
    XmlOut& integer(qint64 value);

    QByteArray& bytes() { return m_out; }

private:
    void escape(QStringView text, bool attribute);

    QByteArray m_out;
};

/** Shortest text that reads back as the same double. */
QByteArray doubleText(double value);
/** Decodes _xHHHH_ escapes of stored texts. */
QString decodeEscapes(const QString& text);

} // namespace platform::sheet::io
