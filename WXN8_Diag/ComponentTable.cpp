/*
 * Builds the ordered list of what the diagnostics check, and holds the check of each kind. build()
 * takes program paths and the recorded version from the machine settings, follows the main
 * program's ELF needs to add a row per library, then appends the dictionaries, font, printing, PDF
 * viewer and mail program. No Test() runs while the list is built; a caller runs it later. Each
 * Test() returns true or leaves through fail(), which raises a com::ComError carrying the reason.
 */
#include "WXN8_Diag/ComponentTable.h"

#include "WXN8_Diag/DiagTexts.h"
#include "WXN8_Diag/ElfFile.h"

#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "platform/com/ComError.h"
#include "platform/draw/FontFamilies.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtPrintSupport/QPrinterInfo>

#include <dlfcn.h>
#include <link.h>

using namespace Qt::StringLiterals;

namespace WXN8_Diag {

namespace {

const QString kSource = u"WXN8_Diag"_s;

// Callers count on this never returning: they go straight on to return true, or to use a handle
// that would be null.
[[noreturn]] void fail(const QString& description)
{
    com::raise(com::ComError::ObjectErrorBase, kSource, description);
}

// The path sits in the key's unnamed value, so the value name is passed empty. "WXN8_App" leads to
// the key ending in App Paths\WXN8_App.exe.
QString appPath(const QString& program)
{
    return common::RegAPI::GetValue(common::RegAPI::Hive::Machine,
                                    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"_s + program +
                                        u".exe"_s,
                                    QString(),
                                    QString());
}

QString coreVersion()
{
    return common::RegAPI::GetValue(common::RegAPI::Hive::Machine, common::AppGlobal::ProductKey(), u"Version"_s, {});
}

// Where the loader finds a library of the system: it is loaded (it is one the program loads anyway) and asked.
QString systemLibraryPath(const QString& soname)
{
    // RTLD_LAZY puts off resolving functions, since only the path is wanted here;
    // LibraryComponent::Test() does the strict load. RTLD_LOCAL keeps the symbols out of the
    // global scope.
    void* handle = ::dlopen(QFile::encodeName(soname).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return QString();
    QString path;
    link_map* map = nullptr;
    // The link map belongs to the loader and lasts only as long as the handle, so the name is
    // copied into a QString before dlclose().
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        path = QFile::decodeName(map->l_name);
    ::dlclose(handle);
    return path;
}

QString find(const QString& soname, const QStringList& folders)
{
    // The first folder that has the file wins, so the order of the search path matters. Links are
    // not resolved here; LibraryComponent::Version() does that.
    for (const QString& folder : folders) {
        const QFileInfo candidate(folder + u'/' + soname);
        if (candidate.exists())
            return candidate.absoluteFilePath();
    }
    return QString();
}

// Walks breadth first with a queue of our own files. If the program needs A and libc, and A needs
// B and libc, the rows come out as A, libc, B.
void addLibraries(const QString& program, QList<std::shared_ptr<IComponent>>& table)
{
    QSet<QString> seen;
    QStringList ours{program};
    while (!ours.isEmpty()) {
        ElfFile elf;
        // A file that cannot be read as ELF adds no libraries and the walk goes on. With no
        // program path recorded the queue empties at once and no library is listed.
        if (!elf.read(ours.takeFirst()))
            continue;
        for (const QString& soname : elf.needed) {
            if (seen.contains(soname))
                continue;
            // Marked before it is looked up, so a name gets one row even when found nowhere, and
            // libraries that need each other cannot keep the loop running. The search path of the
            // first file to ask decides where it is found.
            seen.insert(soname);
            const QString own = find(soname, elf.searchPath);
            // A search path can also lead into the system's folders. What is found under /usr/ or
            // /lib gets a plain row: its needs are not followed and its version comes from its
            // file name.
            if (!own.isEmpty() && !own.startsWith(u"/usr/"_s) && !own.startsWith(u"/lib"_s)) {
                // A library of ours: its own needs are listed too, and it has the program's version.
                ours.append(own);
                table.append(std::make_shared<LibraryComponent>(
                    diagText(u"name_library"_s).replace(u"#name#"_s, soname), own, QStringLiteral(WXN8_VERSION)));
                continue;
            }
            // If the loader cannot find it either, the bare name takes the place of the path, so
            // the row still tells which library is missing.
            const QString system = own.isEmpty() ? systemLibraryPath(soname) : own;
            table.append(std::make_shared<LibraryComponent>(diagText(u"name_library"_s).replace(u"#name#"_s, soname),
                                                            system.isEmpty() ? soname : system));
        }
    }
}

} // namespace

ProgramComponent::ProgramComponent(QString name, QString path, QString version)
    : m_name(std::move(name)), m_path(std::move(path)), m_version(std::move(version))
{
}

QString ProgramComponent::Version() const
{
    // The version is not read from the file: it is the recorded one, shown only while the file
    // exists.
    return QFileInfo::exists(m_path) ? m_version : QString();
}

bool ProgramComponent::Test()
{
    const QFileInfo program(m_path);
    ElfFile elf;
    // The program is never started. The executable bit alone is not enough: a shell script that
    // has it still fails, because it is no ELF file.
    if (!program.isFile() || !program.isExecutable() || !elf.read(m_path))
        fail(diagText(u"why_notprogram"_s));
    return true;
}

LibraryComponent::LibraryComponent(QString name, QString path, QString version)
    : m_name(std::move(name)), m_path(std::move(path)), m_version(std::move(version))
{
}

QString LibraryComponent::Version() const
{
    // A version given to the constructor wins, but a missing file has none either way.
    if (!m_version.isEmpty() || !QFileInfo::exists(m_path))
        return QFileInfo::exists(m_path) ? m_version : QString();
    // The links are followed first, so a short link name gives the full number of its target. The
    // digits must come after ".so.": "libx.so.2" gives 2, "libx-1.2.so" gives an empty version.
    static const QRegularExpression numbers(u"\\.so\\.([0-9]+(\\.[0-9]+)*)$"_s);
    const auto match = numbers.match(QFileInfo(m_path).canonicalFilePath());
    return match.hasMatch() ? match.captured(1) : QString();
}

bool LibraryComponent::Test()
{
    // Loaded with everything it needs resolved now, as the program would need it.
    void* handle = ::dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_LOCAL);
    // dlerror() tells of the latest failure, so it is read before any other loader call.
    if (!handle)
        fail(QString::fromLocal8Bit(::dlerror()));
    ::dlclose(handle);
    return true;
}

FileComponent::FileComponent(QString name, QString path, QString pattern)
    : m_name(std::move(name)), m_path(std::move(path)), m_pattern(std::move(pattern))
{
}

bool FileComponent::Test()
{
    // Without a pattern nothing is tested here; the caller has to check that the path exists. A
    // folder that cannot be listed counts as one without a match.
    if (!m_pattern.isEmpty() && QDir(m_path).entryList({m_pattern}, QDir::Files).isEmpty())
        fail(diagText(u"why_nodictionary"_s));
    return true;
}

FontComponent::FontComponent(QString name, QString path, QString family)
    : m_name(std::move(name)), m_path(std::move(path)), m_family(std::move(family))
{
}

bool FontComponent::Test()
{
    // The font system is asked by family name, ignoring case; the font file itself is not opened.
    if (!platform::draw::installedFamilies().contains(m_family, Qt::CaseInsensitive))
        fail(diagText(u"why_nofont"_s).replace(u"#family#"_s, m_family));
    return true;
}

bool PrinterComponent::Test()
{
    // The library goes first: if it does not load, its error is raised and the printers are not
    // asked for.
    LibraryComponent::Test();
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        fail(diagText(u"why_noprinter"_s));
    return true;
}

QList<std::shared_ptr<IComponent>> ComponentTable::build()
{
    QList<std::shared_ptr<IComponent>> table;
    const QString version = coreVersion();
    // Used twice: as the first row and as the start of the library walk.
    const QString program = appPath(u"WXN8_App"_s);
    table.append(std::make_shared<ProgramComponent>(diagText(u"name_program"_s), program, version));
    table.append(std::make_shared<ProgramComponent>(diagText(u"name_update"_s), appPath(u"Wxn8_Update"_s), version));
    addLibraries(program, table);
    table.append(
        std::make_shared<FileComponent>(diagText(u"name_dictionaries"_s), u"/usr/share/hunspell"_s, u"*.dic"_s));
    const QString family = u"Liberation Sans"_s;
    table.append(std::make_shared<FontComponent>(diagText(u"name_fonts"_s).replace(u"#family#"_s, family),
                                                 u"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"_s,
                                                 family));
    // When a lookup fails, the row gets the bare name instead of a path, here and for the viewer
    // and the mail program below.
    const QString cups = systemLibraryPath(u"libcups.so.2"_s);
    table.append(
        std::make_shared<PrinterComponent>(diagText(u"name_printing"_s), cups.isEmpty() ? u"libcups.so.2"_s : cups));
    const QString viewer = pdfViewer();
    table.append(std::make_shared<FileComponent>(diagText(u"name_pdf"_s), viewer.isEmpty() ? u"evince"_s : viewer));
    const QString mail = QStandardPaths::findExecutable(u"xdg-email"_s);
    table.append(std::make_shared<FileComponent>(diagText(u"name_mail"_s), mail.isEmpty() ? u"xdg-email"_s : mail));
    return table;
}

QString ComponentTable::pdfViewer()
{
    // The order is the order of preference: the first name found on the PATH is returned.
    for (const char* name : {"evince", "okular", "atril", "xreader", "qpdfview", "zathura", "mupdf", "xpdf"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace WXN8_Diag
