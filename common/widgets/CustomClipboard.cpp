/*
 * Presents Qt's clipboard as numbered formats that are opened, read, written and closed. Numbers
 * turn into MIME types and back through one registry shared by the whole process, so a number
 * learnt through one object also works in another. Writing a format builds new clipboard data from
 * what was there plus the new bytes. Who has the clipboard open is kept in g_holder together with
 * the object's own m_open and m_owner, and reading or writing bytes checks these through
 * requireOpen. Counting formats and asking whether one is available work without opening.
 */
#include "common/widgets/CustomClipboard.h"

#include "platform/com/ComError.h"

#include <QtCore/QHash>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace common {

namespace {

constexpr qint32 kFirstRegistered = 0xC000;
constexpr qint32 kSubscriptOutOfRange = 9;
constexpr qint32 kOverflow = 6;

const char* const kPlainText = "text/plain";
const char* const kUriList = "text/uri-list";
const char* const kFileListFormat = "application/x-wxn8-file-list";

/** The registered formats of the process, by name and by number. */
struct Registry
{
    QHash<QString, qint32> ids;
    QHash<qint32, QString> names;
    qint32 add(const QString& name)
    {
        if (name.isEmpty())
            return 0;
        const auto found = ids.constFind(name);
        if (found != ids.constEnd())
            return *found;
        // Nothing is taken out of the registry, so its size only grows and no number is given
        // twice: the first name gets 0xC001, the second 0xC002.
        const qint32 id = kFirstRegistered + 1 + qint32(ids.size());
        ids.insert(name, id);
        names.insert(id, name);
        return id;
    }
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

/** The one owner that holds the clipboard open; 0 when none does. */
const void* g_holder = nullptr;

/** The MIME type that stands for a format number. */
QString mimeOf(qint32 id)
{
    if (id == CustomClipboard::kText || id == CustomClipboard::kUnicodeText)
        return QLatin1String(kPlainText);
    if (id == CustomClipboard::kFileList)
        return QLatin1String(kUriList);
    // Standard numbers without a case above, such as 2, find no name here and give an empty
    // string, which callers treat as a format they cannot serve.
    return registry().names.value(id);
}

/** The format number of a MIME type. */
qint32 idOf(const QString& mime)
{
    // Plain text comes back as 1, never as 13, although mimeOf accepts both numbers for it.
    if (mime == QLatin1String(kPlainText))
        return CustomClipboard::kText;
    if (mime == QLatin1String(kUriList))
        return CustomClipboard::kFileList;
    // A type met for the first time is registered here, so merely listing the clipboard can add
    // numbers.
    return registry().add(mime);
}

// The data belongs to the clipboard and can become invalid when its contents change, so it is used
// at once and not kept. Null when there is no clipboard or no data.
const QMimeData* current()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

/** The clipboard's formats, in its order, without the program's own file-list copy. */
QStringList formatsNow()
{
    const QMimeData* data = current();
    QStringList formats = data ? data->formats() : QStringList();
    // SetFileList stores its list in two forms; without this line one file list would count as two
    // formats.
    formats.removeAll(QLatin1String(kFileListFormat));
    return formats;
}

/** Puts one more format beside those the clipboard holds. */
void putFormat(const QString& mime, const QByteArray& bytes)
{
    // setMimeData replaces the whole contents and takes ownership of the object, so the old
    // formats are copied into a new one first.
    auto* data = new QMimeData;
    if (const QMimeData* now = current())
        for (const QString& format : now->formats())
            data->setData(format, now->data(format));
    // Set after the copying, so that the new bytes win over old ones of the same format.
    data->setData(mime, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray fileListBytes(const QStringList& files)
{
    // The header is 20 bytes: the first four hold, low byte first, the offset where the names
    // start, and the rest stay zero. The single name C:/a makes 26 bytes: the header, four letters
    // with their zero, and the zero that ends the list.
    QByteArray bytes(20, '\0');
    qToLittleEndian<quint32>(20, bytes.data());
    for (const QString& file : files)
        bytes += file.toLatin1() + '\0';
    bytes += '\0';
    return bytes;
}

} // namespace

CustomClipboard::CustomClipboard(const QString& module) : m_module(module) {}

CustomClipboard::~CustomClipboard()
{
    ClipboardClose();
}

void CustomClipboard::fail(qint32 number) const
{
    const QString description = number == kNotOpen
                                    ? QStringLiteral("Attempt to access the clipboard when clipboard not Open.")
                                    : QStringLiteral("Unable to Open Clipboard.");
    com::raise(number, m_module + QStringLiteral(".CustomClipboard"), description);
}

void CustomClipboard::requireOpen() const
{
    if (!isOpen())
        fail(kNotOpen);
}

qint32 CustomClipboard::AddFormat(const QString& sName)
{
    return registry().add(sName);
}

qint16 CustomClipboard::FormatCount() const
{
    return qint16(formatsNow().size());
}

qint32 CustomClipboard::GetCurrentFormats(quintptr hWndOwner)
{
    // Emptied before opening, so a refused open leaves no outdated list behind.
    m_ids.clear();
    m_names.clear();
    ClipboardOpen(hWndOwner);
    for (const QString& mime : formatsNow()) {
        const qint32 id = idOf(mime);
        // Both lists grow together, so one index serves both. For text/plain they receive 1 and
        // "Text"; for text/html, its registered number and the MIME type itself.
        m_ids << id;
        m_names << FormatName(id);
    }
    // This closes the clipboard even if the object had it open before the call; a caller that goes
    // on to read or write bytes must open it again.
    ClipboardClose();
    return qint32(m_ids.size());
}

QVariant CustomClipboard::GetCurrentFormatID(qint32 lIndex) const
{
    if (lIndex < 1 || lIndex > m_ids.size())
        com::raise(kSubscriptOutOfRange);
    return m_ids.at(lIndex - 1);
}

QVariant CustomClipboard::GetCurrentFormatName(qint32 lIndex) const
{
    if (lIndex < 1 || lIndex > m_names.size())
        com::raise(kSubscriptOutOfRange);
    return m_names.at(lIndex - 1);
}

bool CustomClipboard::HasCurrentFormat(qint32 lFormatId) const
{
    // Answers from the list taken last, whereas IsDataAvailableForFormat looks at the clipboard as
    // it is now.
    return m_ids.contains(lFormatId);
}

QString CustomClipboard::FormatName(qint32 lFormatId)
{
    static const char* const standard[] = {"Text",
                                           "Bitmap Picture",
                                           "Meta-File Picture",
                                           "Microsoft Symbolic Link (SYLK) data.",
                                           "Software Arts' Data Interchange information.",
                                           "Tagged Image File Format (TIFF) Picture",
                                           "Text (OEM)",
                                           "DIB Bitmap Picture",
                                           "Colour Palette",
                                           "Pen Data",
                                           "RIFF Audio data",
                                           "Wave File",
                                           "Text (Unicode)",
                                           "Enhanced Meta-File Picture",
                                           "File List",
                                           "",
                                           ""};
    // Number 1 sits at index 0 and 17 at index 16; 16 and 17 have empty names. Numbers outside
    // this range, 0 included, go to the registry.
    if (lFormatId >= 1 && lFormatId <= 17)
        return QString::fromUtf8(standard[lFormatId - 1]);
    return registry().names.value(lFormatId);
}

qint32 CustomClipboard::FormatIDForName(quintptr hWndOwner, const QString& sName)
{
    // Leaves the clipboard closed, as GetCurrentFormats does.
    GetCurrentFormats(hWndOwner);
    for (qsizetype at = 0; at < m_names.size(); ++at)
        if (m_names.at(at) == sName)
            return m_ids.at(at);
    return 0;
}

bool CustomClipboard::IsDataAvailableForFormatName(quintptr hWndOwner, const QString& sFormatName)
{
    const qint32 id = FormatIDForName(hWndOwner, sFormatName);
    return id >= 1 && IsDataAvailableForFormat(id).toBool();
}

QVariant CustomClipboard::IsDataAvailableForFormat(qint32 lFormatId) const
{
    const QString mime = mimeOf(lFormatId);
    return !mime.isEmpty() && formatsNow().contains(mime);
}

bool CustomClipboard::GetBinaryData(qint32 lFormatId, QByteArray& bData)
{
    bData.clear();
    requireOpen();
    const QMimeData* data = current();
    if (!data)
        return false;
    if (lFormatId == kFileList) {
        // The program's own copy is preferred; otherwise the same layout is built from the URLs,
        // so GetFileList has just one layout to read.
        if (data->hasFormat(QLatin1String(kFileListFormat))) {
            bData = data->data(QLatin1String(kFileListFormat));
        } else if (data->hasUrls()) {
            QStringList files;
            // Addresses that are not local files are left out. When none remain, the result is
            // false rather than a header without names.
            for (const QUrl& url : data->urls())
                if (url.isLocalFile())
                    files << url.toLocalFile();
            if (!files.isEmpty())
                bData = fileListBytes(files);
        }
        return !bData.isEmpty();
    }
    const QString mime = mimeOf(lFormatId);
    if (mime.isEmpty() || !data->hasFormat(mime))
        return false;
    // Format 13 gives two bytes for each UTF-16 unit and no closing zero, so "ab" makes 4 bytes.
    // QByteArray copies them before the temporary string is gone.
    bData = lFormatId == kUnicodeText
                ? QByteArray(reinterpret_cast<const char*>(data->text().utf16()), data->text().size() * 2)
                : data->data(mime);
    return !bData.isEmpty();
}

bool CustomClipboard::SetBinaryData(qint32 lFormatId, const QByteArray& bData)
{
    requireOpen();
    const QString mime = mimeOf(lFormatId);
    // A file list has to be stored in both of its forms, which is the work of SetFileList.
    if (mime.isEmpty() || lFormatId == kFileList)
        return false;
    putFormat(mime, bData);
    return true;
}

bool CustomClipboard::GetTextData(qint32 lFormatId, QString& sTextOut)
{
    if (lFormatId == kText || lFormatId == kUnicodeText) {
        // The simple text clipboard, whether this object holds the clipboard open or not.
        const quintptr owner = m_owner;
        const bool wasOpen = m_open;
        // Closing resets m_open and m_owner, which is why both were copied first.
        ClipboardClose();
        const QClipboard* clipboard = QGuiApplication::clipboard();
        sTextOut = clipboard ? clipboard->text() : QString();
        // An object opened with owner 0 stays closed after this.
        if (wasOpen && owner != 0)
            ClipboardOpen(owner);
        return true;
    }
    QByteArray bytes;
    if (!GetBinaryData(lFormatId, bytes))
        return false;
    sTextOut = QString::fromLatin1(bytes);
    return true;
}

bool CustomClipboard::SetTextData(qint32 lFormatId, const QString& sText)
{
    if (sText.isEmpty())
        return false;
    QByteArray bytes;
    bytes.reserve(sText.size() + 1);
    for (const QChar c : sText) {
        // Checked before anything is stored, so a refused character leaves the clipboard as it
        // was. Character 233 becomes the single byte 0xE9; 8364 raises the error.
        if (c.unicode() > 255)
            com::raise(kOverflow);
        bytes += char(c.unicode());
    }
    bytes += '\0';
    return SetBinaryData(lFormatId, bytes);
}

bool CustomClipboard::GetFileList(QStringList& sFiles, qint32& iFileCount)
{
    QByteArray bytes;
    iFileCount = 0;
    if (!GetBinaryData(kFileList, bytes) || bytes.size() < 20)
        return false;
    const quint32 offset = qFromLittleEndian<quint32>(bytes.constData());
    QStringList files;
    // The closing zeros yield empty pieces, which are dropped: a, 0, b, 0, 0 splits into four
    // pieces and leaves two names. An offset past the end leaves none.
    for (const QByteArray& name : bytes.mid(offset).split('\0'))
        if (!name.isEmpty())
            files << QString::fromLatin1(name);
    iFileCount = qint32(files.size());
    if (files.isEmpty())
        return false;
    // The caller's list changes only on success; on failure just the count is set, to 0.
    sFiles = files;
    return true;
}

bool CustomClipboard::SetFileList(const QStringList& sFiles)
{
    requireOpen();
    // Built here rather than by calling putFormat twice, so that both forms reach the clipboard in
    // one change.
    auto* data = new QMimeData;
    if (const QMimeData* now = current())
        for (const QString& format : now->formats())
            data->setData(format, now->data(format));
    QList<QUrl> urls;
    for (const QString& file : sFiles)
        urls << QUrl::fromLocalFile(file);
    data->setUrls(urls);
    data->setData(QLatin1String(kFileListFormat), fileListBytes(sFiles));
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

void CustomClipboard::ClearClipboard()
{
    requireOpen();
    QGuiApplication::clipboard()->clear();
}

bool CustomClipboard::ClipboardOpen(quintptr hWndOwner)
{
    // The holder itself may open again, which only replaces its owner window. A refused object is
    // marked closed before the error is raised.
    if (g_holder && g_holder != this) {
        m_open = false;
        m_owner = 0;
        fail(kCannotOpen);
    }
    g_holder = this;
    m_open = true;
    // Owner 0 still takes the hold and keeps other objects out, but isOpen stays false and
    // requireOpen raises.
    m_owner = hWndOwner;
    return true;
}

void CustomClipboard::ClipboardClose()
{
    // Without an open clipboard nothing happens, so the destructor can call this in any state.
    if (!m_open)
        return;
    if (g_holder == this)
        g_holder = nullptr;
    m_open = false;
    m_owner = 0;
}

} // namespace common
