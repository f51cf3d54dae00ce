#include "platform/sheet/io/WorkbookFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"
#include "platform/sheet/io/BookModel.h"
#include "platform/sheet/io/CsvReader.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/OdsReader.h"
#include "platform/sheet/io/XlsxReader.h"
#include "platform/sheet/io/XlsxWriter.h"
#include "platform/sheet/io/ZipReader.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/BookData.h"
#include "platform/sheet/Recalc.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cstring>

namespace platform::sheet::io {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kMaxFileSize = 512LL << 20;

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    switch (platform::files::RegularFile::openForReading(file)) {
    case platform::files::RegularFile::Open::Opened:
        break;
    case platform::files::RegularFile::Open::Missing:
        throw FileError(FileError::Kind::Missing, u"The file "_s + path + u" does not exist"_s);
    case platform::files::RegularFile::Open::NotRegular:
        throw FileError(FileError::Kind::UnknownFormat, u"The file "_s + path + u" is no file that can be read"_s);
    case platform::files::RegularFile::Open::Unreadable:
        throw FileError(FileError::Kind::Missing, u"The file "_s + path + u" cannot be opened"_s);
    }
    if (file.size() > kMaxFileSize)
        throw FileError(FileError::Kind::TooLarge, u"The file "_s + path + u" is too large for a workbook"_s);
    // The size was checked above; read(max) would reserve the whole maximum first.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(FileError::Kind::Damaged, u"The file "_s + path + u" cannot be read: "_s + file.errorString());
    return bytes;
}

// Directory entries of an OLE compound file lie on 128-byte boundaries after its 512-byte header: a UTF-16 name
// with its closing zero, at 0x40 the name's size in bytes, at 0x42 the entry's type (2: a stream).
bool holdsStream(const QByteArray& bytes, QStringView name)
{
    QByteArray entry;
    for (const QChar c : name) {
        entry.append(char(c.unicode() & 0xFF));
        entry.append(char(c.unicode() >> 8));
    }
    entry.append(2, '\0');
    for (qsizetype at = 512; at + 128 <= bytes.size(); at += 128) {
        const char* e = bytes.constData() + at;
        if (std::memcmp(e, entry.constData(), size_t(entry.size())) == 0 && quint8(e[0x40]) == entry.size()
            && e[0x41] == 0 && e[0x42] == 2)
            return true;
    }
    return false;
}

// An .xlsx workbook saved with a password: a compound file that holds the encrypted package.
bool isEncryptedPackage(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
           && holdsStream(bytes, u"EncryptionInfo") && holdsStream(bytes, u"EncryptedPackage");
}

// An OpenDocument package saved with a password: its manifest describes the encryption of its parts.
bool hasEncryptedParts(ZipReader& zip)
{
    if (!zip.contains(u"META-INF/manifest.xml"_s))
        return false;
    const auto manifest = zip.read(u"META-INF/manifest.xml"_s);
    return manifest && manifest->contains("encryption-data");
}

[[noreturn]] void failProtected(const QString& path)
{
    throw FileError(FileError::Kind::Protected, u"The file "_s + path + u" is protected with a password"_s);
}

WorkbookFile::Type typeOf(const QString& path, const QByteArray& bytes)
{
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06")) {
        ZipReader zip;
        if (!zip.open(bytes))
            return WorkbookFile::Type::Xlsx;
        if (zip.hasEncryptedEntries() || hasEncryptedParts(zip))
            failProtected(path);
        if (zip.contains(u"content.xml"_s) && !zip.contains(u"[Content_Types].xml"_s))
            return WorkbookFile::Type::Ods;
        return WorkbookFile::Type::Xlsx;
    }
    if (isEncryptedPackage(bytes))
        failProtected(path);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv" || suffix == u"txt")
        return WorkbookFile::Type::Csv;
    throw FileError(FileError::Kind::UnknownFormat, u"The file "_s + path + u" is no workbook this program reads"_s);
}

} // namespace

std::shared_ptr<Book> WorkbookFile::load(const QString& path, Type* type, QStringList* warnings, Losses* losses)
{
    const QByteArray bytes = readWhole(path);
    const Type found = typeOf(path, bytes);
    WorkbookModel model;
    QString error;
    bool overLimit = false;
    bool ok = false;
    switch (found) {
    case Type::Xlsx: ok = XlsxReader::read(bytes, model, &error, &overLimit); break;
    case Type::Ods: ok = OdsReader::read(bytes, model, &error, &overLimit); break;
    case Type::Csv: ok = CsvReader::read(bytes, QFileInfo(path).completeBaseName().left(31), model, &error); break;
    }
    if (!ok && overLimit)
        throw FileError(FileError::Kind::TooLarge, u"The file "_s + path + u" is too large: "_s + error);
    if (!ok)
        throw FileError(FileError::Kind::Damaged, u"The file "_s + path + u" is damaged: "_s + error);
    auto book = std::make_shared<Book>();
    QStringList notes = model.warnings;
    Losses lost;
    lost.cellsLeftOut = model.cellsLeftOut;
    for (const SheetModel& sheet : model.sheets) {
        if (sheet.cellsLeftOut > 0)
            lost.cutSheets.append(sheet.name);
    }
    BookModel::toBook(std::move(model), *book, &notes, &lost.formulasAsValues);
    model = {};
    // The dependency graph is built here, so that the first recalculation costs what any later one does.
    buildDependencies(book->data());
    // A file written without the results of its formulas (as scripts write them) gets them worked out here, so that
    // every reader sees the figures another spreadsheet program would show.
    const std::vector<Cell>& cells = book->data().cells;
    const auto withoutResult = [](const Cell& cell) { return cell.formula && cell.value.isEmpty(); };
    if (std::any_of(cells.cbegin(), cells.cend(), withoutResult))
        book->recalc();
    if (type)
        *type = found;
    if (warnings)
        *warnings = notes;
    if (losses)
        *losses = std::move(lost);
    return book;
}

void WorkbookFile::loadInto(const QString& path, Book& book, Type* type, QStringList* warnings, Losses* losses)
{
    const auto read = load(path, type, warnings, losses);
    book.swapContents(*read);
}

void WorkbookFile::save(const Book& book, const QString& path)
{
    save(BookModel::fromBook(book), path);
}

void WorkbookFile::save(const WorkbookModel& model, const QString& path)
{
    const QByteArray bytes = XlsxWriter::write(model);
    if (bytes.isEmpty())
        throw FileError(FileError::Kind::WriteFailed, u"The workbook could not be packed for "_s + path);
    QString error;
    if (!files::AtomicFile::save(path, bytes, &error))
        throw FileError(FileError::Kind::WriteFailed, u"The file "_s + path + u" could not be written: "_s + error);
}

} // namespace platform::sheet::io
