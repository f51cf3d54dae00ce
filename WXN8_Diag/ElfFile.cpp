/*
 * Reads what a 64-bit ELF file asks of the loader from its bytes alone, without loading or running
 * it. read() goes from the file header to the program headers, then to the dynamic entries, and
 * last turns string offsets into names and folders. The headers and entries are copied out through
 * readAt(), which refuses to go past the end of the file. Both result lists are cleared first, so
 * one object can read several files in turn.
 */
#include "WXN8_Diag/ElfFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstring>
#include <elf.h>

using namespace Qt::StringLiterals;

namespace WXN8_Diag {

namespace {

template <class T> bool readAt(const QByteArray& bytes, quint64 offset, T& value)
{
    // The offset is compared first so that the subtraction cannot wrap. In 100 bytes, a 16-byte
    // value at offset 90 is refused because only 10 bytes are left.
    if (offset > quint64(bytes.size()) || quint64(bytes.size()) - offset < sizeof(T))
        return false;
    // Copied rather than cast, since the offset need not be aligned for T.
    std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    return true;
}

} // namespace

bool ElfFile::read(const QString& path)
{
    needed.clear();
    searchPath.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    Elf64_Ehdr header;
    if (!readAt(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return false;

    QList<Elf64_Phdr> loads;
    Elf64_Phdr dynamic{};
    bool hasDynamic = false;
    for (quint16 i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        // The step is the entry size the file states, not the size of our struct.
        if (!readAt(bytes, header.e_phoff + quint64(i) * header.e_phentsize, segment))
            return false;
        if (segment.p_type == PT_LOAD)
            loads.append(segment);
        if (segment.p_type == PT_DYNAMIC) {
            dynamic = segment;
            hasDynamic = true;
        }
    }
    if (!hasDynamic)
        return false;
    // Turns a memory address into a file offset. With a segment at address 0x2000 and file offset
    // 0x1000, address 0x2100 gives 0x1100. An address that no segment fills from the file gives
    // -1.
    const auto fileOffset = [&loads](quint64 address) -> qint64 {
        for (const Elf64_Phdr& load : loads) {
            if (address >= load.p_vaddr && address < load.p_vaddr + load.p_filesz)
                return qint64(address - load.p_vaddr + load.p_offset);
        }
        return -1;
    };

    quint64 strings = 0;
    // Offsets are only collected here, because the string table's entry may come after the entries
    // that refer to it.
    QList<quint64> neededAt;
    // -1 stands for absent, as 0 is a possible offset.
    qint64 runPathAt = -1;
    qint64 rPathAt = -1;
    for (quint64 at = dynamic.p_offset; at + sizeof(Elf64_Dyn) <= dynamic.p_offset + dynamic.p_filesz;
         at += sizeof(Elf64_Dyn)) {
        Elf64_Dyn entry;
        if (!readAt(bytes, at, entry) || entry.d_tag == DT_NULL)
            break;
        if (entry.d_tag == DT_STRTAB)
            strings = entry.d_un.d_ptr;
        else if (entry.d_tag == DT_NEEDED)
            neededAt.append(entry.d_un.d_val);
        else if (entry.d_tag == DT_RUNPATH)
            runPathAt = qint64(entry.d_un.d_val);
        else if (entry.d_tag == DT_RPATH)
            rPathAt = qint64(entry.d_un.d_val);
    }
    // DT_STRTAB holds a memory address and must be mapped; the other values kept are offsets
    // within that table.
    const qint64 table = fileOffset(strings);
    if (table < 0)
        return false;
    const auto text = [&bytes, table](quint64 offset) {
        const qint64 start = table + qint64(offset);
        if (start >= bytes.size())
            return QString();
        return QString::fromUtf8(bytes.constData() + start, qstrnlen(bytes.constData() + start, bytes.size() - start));
    };
    for (quint64 offset : neededAt)
        needed.append(text(offset));
    const qint64 pathAt = runPathAt >= 0 ? runPathAt : rPathAt;
    if (pathAt >= 0) {
        // $ORIGIN is the folder of the file being read: for /opt/a/bin/p, "$ORIGIN/../lib" becomes
        // "/opt/a/bin/../lib".
        const QString origin = QFileInfo(path).absolutePath();
        for (QString folder : text(quint64(pathAt)).split(u':', Qt::SkipEmptyParts))
            searchPath.append(folder.replace(u"$ORIGIN"_s, origin).replace(u"${ORIGIN}"_s, origin));
    }
    return true;
}

} // namespace WXN8_Diag
