// xmlc: packs an XML document into a compressed resource file (".xmlc") and back.
//   xmlc pack IN.xml OUT.xmlc
//   xmlc unpack IN.xmlc OUT.xml

#include "WXN8_AppData/Compression.h"

#include "platform/files/AtomicFile.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <cstdio>

namespace {

// Returns 1 so that main can report and leave in one statement.
int fail(const QString& message)
{
    std::fprintf(stderr, "xmlc: %s\n", qPrintable(message));
    return 1;
}

// False means the file didn't open, and bytes is then unchanged; an empty file still gives true.
bool readFile(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return platform::files::AtomicFile::save(path, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program, so a full call has 4 entries. The size test comes first and keeps
    // args[1] from being read when it doesn't exist.
    if (args.size() != 4 || (args[1] != QLatin1String("pack") && args[1] != QLatin1String("unpack"))) {
        std::fprintf(stderr, "usage: xmlc pack IN.xml OUT.xmlc | xmlc unpack IN.xmlc OUT.xml\n");
        return 2;
    }
    QByteArray input;
    if (!readFile(args[2], &input))
        return fail(QStringLiteral("cannot read %1").arg(args[2]));

    QByteArray output;
    if (args[1] == QLatin1String("pack")) {
        // Only well-formed documents are packed: a broken resource would fail silently at run time.
        platform::xml::XmlDocument document;
        if (!document.loadBytes(input, args[2]))
            return fail(QStringLiteral("%1: %2").arg(args[2], document.parseError().reason().trimmed()));
        // Packs the bytes as read, not the parsed document, so unpacking can give back the same
        // bytes, whitespace and declaration included.
        output = WXN8_AppData::Compression::pack(input);
        if (output.isEmpty())
            return fail(QStringLiteral("cannot pack %1").arg(args[2]));
    } else {
        // As with pack, an empty result counts as failure.
        output = WXN8_AppData::Compression::unpack(input);
        if (output.isEmpty())
            return fail(QStringLiteral("%1 is damaged or was packed with another password").arg(args[2]));
    }
    // Reached only after every check has passed, so refused input returns 1 before the output path
    // is touched.
    if (!writeFile(args[3], output))
        return fail(QStringLiteral("cannot write %1").arg(args[3]));
    return 0;
}
