#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_Diag {

/** What the dynamic section of a 64-bit ELF program or library asks of the loader. */
struct ElfFile
{
    /** The libraries it needs (DT_NEEDED), in order. */
    QStringList needed;
    /** Its library search folders (DT_RUNPATH, else DT_RPATH) with $ORIGIN put in. */
    QStringList searchPath;

    /** Reads the file; false when it is no 64-bit ELF file with a dynamic section. */
    bool read(const QString& path);
};

} // namespace WXN8_Diag
