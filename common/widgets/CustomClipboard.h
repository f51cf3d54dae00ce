#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVector>

namespace common {

/**
 * The clipboard by formats: the formats on it with their names, the text or bytes of any format, file lists, and
 * the open, close and empty rules of a clipboard that one owner holds at a time. Formats are numbered as the
 * program's files expect: 1 text, 13 Unicode text, 15 a file list, other formats (a MIME type such as "text/html")
 * registered by name with numbers above 0xC000. Operations that need the clipboard open raise 0x80040622 when it
 * is not; ClipboardOpen raises 0x80040623 while another owner holds it.
 */
class CustomClipboard
{
public:
    static constexpr qint32 kNotOpen = qint32(0x80040622);
    static constexpr qint32 kCannotOpen = qint32(0x80040623);
    static constexpr qint32 kText = 1;
    static constexpr qint32 kUnicodeText = 13;
    static constexpr qint32 kFileList = 15;

    /** `module` names the library in the source of raised errors ("<module>.CustomClipboard"). */
    explicit CustomClipboard(const QString& module = QStringLiteral("WXN8_EditText"));
    ~CustomClipboard();
    CustomClipboard(const CustomClipboard&) = delete;
    CustomClipboard& operator=(const CustomClipboard&) = delete;

    /** Registers a format name; its number, above 0xC000, or 0 when the name is empty. */
    qint32 AddFormat(const QString& sName);
    /** The number of formats on the clipboard now. */
    qint16 FormatCount() const;
    /** Takes a new list of the formats on the clipboard; their number. */
    qint32 GetCurrentFormats(quintptr hWndOwner);
    /** The listed format `lIndex` (from 1); raises error 9 outside the list. */
    QVariant GetCurrentFormatID(qint32 lIndex) const;
    QVariant GetCurrentFormatName(qint32 lIndex) const;
    bool HasCurrentFormat(qint32 lFormatId) const;
    /** The fixed name of a standard format, else the registered name; empty when unknown. */
    static QString FormatName(qint32 lFormatId);
    /** Lists the formats anew; the number of the first whose name equals `sName` (letter case counts), else 0. */
    qint32 FormatIDForName(quintptr hWndOwner, const QString& sName);
    bool IsDataAvailableForFormatName(quintptr hWndOwner, const QString& sFormatName);
    QVariant IsDataAvailableForFormat(qint32 lFormatId) const;
    /** The bytes of a format; false (and `bData` empty) when there are none. Needs the clipboard open. */
    bool GetBinaryData(qint32 lFormatId, QByteArray& bData);
    /** Puts the bytes under the format, beside what the clipboard holds. Needs the clipboard open. */
    bool SetBinaryData(qint32 lFormatId, const QByteArray& bData);
    /** Formats 1 and 13: the clipboard's text; others: the bytes, one character each. */
    bool GetTextData(qint32 lFormatId, QString& sTextOut);
    /** The text as one byte a character and a closing 0; false for empty text; raises error 6 for a character
     *  above 255. Needs the clipboard open. */
    bool SetTextData(qint32 lFormatId, const QString& sText);
    /** The files of the clipboard's file list. Needs the clipboard open. */
    bool GetFileList(QStringList& sFiles, qint32& iFileCount);
    /** Puts a file list: for this program the header and zero-ended names, for others their file addresses. */
    bool SetFileList(const QStringList& sFiles);
    /** Empties the clipboard. Needs the clipboard open. */
    void ClearClipboard();
    bool ClipboardOpen(quintptr hWndOwner);
    void ClipboardClose();
    /** Whether this object holds the clipboard open for a window. */
    bool isOpen() const { return m_open && m_owner != 0; }

private:
    void requireOpen() const;
    [[noreturn]] void fail(qint32 number) const;

    QString m_module;
    QVector<qint32> m_ids;
    QStringList m_names;
    bool m_open = false;
    quintptr m_owner = 0;
};

} // namespace common
