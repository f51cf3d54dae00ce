/*
 * Free functions for file names, URL text, temporary files, folders, file access, opening
 * documents and GUIDs. They keep no state between calls beyond what they leave on disk, and
 * several build on each other: NewTempPath on NewTempFile, IsFileLocked on PathExists, and
 * PathExists on GetFileName. Questions about a path answer with true or false, while functions
 * that must deliver something, such as ReadFileBytes or MakePath, raise a com error when they
 * cannot.
 */
#include "WXN8_App/Library/Library.h"

#include "common/TempFolder.h"
#include "platform/files/AnsiCodePage.h"

#include "platform/com/ComError.h"

#include "platform/files/AtomicFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace WXN8_App::Library {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

qsizetype lastSeparator(const QString& path)
{
    // Gives -1 when there is no separator, so adding 1 makes GetFileName start at the beginning of
    // the text.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

bool isAsciiLetterOrDigit(QChar c)
{
    // Compared by range because QChar's own letter test would also accept letters outside ASCII.
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Matches a name against a pattern in which only "*" and "?" are special.
bool matchesWildcard(const QString& name, const QString& pattern)
{
    // The other characters are escaped, so a dot matches only a dot. The expression is anchored at
    // both ends: "a?.txt" fits "ab.txt" but not "abc.txt". Case matters.
    QString expression;
    for (QChar c : pattern) {
        if (c == u'*')
            expression += u".*"_s;
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression)).match(name).hasMatch();
}

} // namespace

QString GetFileName(const QString& path)
{
    QString trimmed = path;
    // Separators at the end are ignored, so "/a/b/" gives "b", and "/" alone gives an empty name.
    while (!trimmed.isEmpty() && isSeparator(trimmed.back()))
        trimmed.chop(1);
    const QString name = trimmed.mid(lastSeparator(trimmed) + 1);
    // A drive alone ("C:") has no file name.
    if (name.size() == 2 && name.at(1) == u':' && name.at(0).isLetter() && trimmed.size() == 2)
        return QString();
    return name;
}

QString GetExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // Text without a dot comes back whole, whereas FileExtension returns an empty string for it.
    return dot < 0 ? path : path.mid(dot + 1);
}

QString FileExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString StripExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A path without a dot is an error here, not a path that is already stripped.
    if (dot < 0)
        com::raise(com::ComError::InvalidProcedureCall);
    return path.left(dot);
}

QString SafeFileName(const QString& text)
{
    // Separators, colons and wildcards are not in the set. Characters outside it are dropped, not
    // replaced: "a/b:c" becomes "abc".
    static const QString kAllowed = u" _.^&'@{}[],$=!-#()%+~"_s;
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (isAsciiLetterOrDigit(c) || kAllowed.contains(c))
            result += c;
    }
    return result;
}

QString EncodeURL(const QString& text, bool plusForBlank)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString character(text.at(i));
        // The two halves of a surrogate pair are taken together, so that they are encoded as one
        // character.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            character += text.at(++i);
        if (character.size() == 1 && isAsciiLetterOrDigit(character.at(0))) {
            result += character;
        } else if (character == u" "_s) {
            result += plusForBlank ? u"+"_s : u"%20"_s;
        } else {
            // Everything but ASCII letters, digits and the blank is escaped, so "-" becomes "%2D".
            // The padding keeps two digits for small codes: a line feed becomes "%0A".
            const auto code = static_cast<unsigned char>(platform::files::AnsiCodePage::encode(character).at(0));
            result += u'%' + QString::number(code, 16).toUpper().rightJustified(2, u'0');
        }
    }
    return result;
}

QString DecodeURL(const QString& text)
{
    return platform::files::AnsiCodePage::decodeUrl(text);
}

QString NewTempFile()
{
    const QString folder = common::TempFolder::path();
    if (folder.isEmpty())
        com::raise(com::ComError::InvalidProcedureCall);
    QTemporaryFile file(folder + u"/wxnXXXXXX.tmp"_s);
    // The file must outlive this object, since the caller receives only its name. It exists,
    // empty, when the function returns.
    file.setAutoRemove(false);
    if (!file.open())
        com::raise(com::ComError::InvalidProcedureCall);
    return QDir::cleanPath(file.fileName());
}

QString NewTempPath()
{
    const QString path = NewTempFile();
    // The file was created only to obtain an unused name; callers get a path at which they create
    // the item themselves.
    QFile::remove(path);
    return path;
}

void MakePath(const QString& folder)
{
    // Without trailing separators the parent really is one level up, which the recursion relies
    // on. For "/a/b/c" it first makes sure of "/a/b", and before that of "/a".
    const QString path = QDir::cleanPath(folder);
    const QFileInfo info(path);
    if (info.isDir())
        return;
    if (path.isEmpty() || info.exists())
        com::raise(com::ComError::PathNotFound);
    const QString parent = QFileInfo(path).path();
    // The outermost part (a root or ".") ends the recursion.
    if (parent != path && !parent.isEmpty())
        MakePath(parent);
    if (!QDir().mkdir(path)) {
        // mkdir also fails when the folder has appeared since the test above, and that counts as
        // success.
        if (QFileInfo(path).isDir())
            return;
        com::raise(QFileInfo(parent).isWritable() ? com::ComError::PathNotFound : com::ComError::PermissionDenied);
    }
}

bool PathExists(const QString& path)
{
    const QString name = GetFileName(path);
    if (!name.contains(u'*') && !name.contains(u'?')) {
        // exists() follows links, so a link whose target is gone is found only through
        // isSymLink().
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    }
    QString folder = path.left(lastSeparator(path));
    if (folder.isEmpty())
        folder = lastSeparator(path) == 0 ? u"/"_s : u"."_s;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(
        entries.cbegin(), entries.cend(), [&](const QString& entry) { return matchesWildcard(entry, name); });
}

bool IsFileLocked(const QString& path)
{
    if (!PathExists(path))
        return false;
    // Without the owner's write bit the file is read-only, even for a user who could override it.
    const QFileInfo info(path);
    // A folder is reported as locked as well.
    if (info.isDir() || !(info.permissions() & QFileDevice::WriteOwner))
        return true;
    // Never waits: a pipe without a reader fails at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // Every failure to open for writing counts as locked, whatever its cause.
    if (fd < 0)
        return true;
    // Another holder's exclusive or shared lock; our own probe lock is released with the descriptor.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

bool IsFileReadOnly(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (!(info.permissions() & QFileDevice::WriteOwner))
        return true;
    // A file with its write bit set is still read-only on a file system mounted that way. If the
    // file system cannot be queried, the answer is false.
    struct statvfs fileSystem = {};
    return ::statvfs(QFile::encodeName(path).constData(), &fileSystem) == 0 && (fileSystem.f_flag & ST_RDONLY);
}

bool IsFolderWritable(const QString& folder)
{
    // Tries a real write instead of reading permission bits. When the write fails, the temporary
    // file is removed by its destructor; otherwise its removal is part of the test.
    QTemporaryFile file(QDir(folder).filePath(u"wxnXXXXXX.txt"_s));
    if (!file.open() || file.write("\r\n") != 2)
        return false;
    file.close();
    return file.remove();
}

QByteArray ReadFileBytes(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        com::raise(com::ComError::FileNotFound);
    // A folder passes the existence test, so it needs an error of its own before the open.
    if (info.isDir())
        com::raise(75);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        com::raise(com::ComError::PermissionDenied);
    return file.readAll();
}

QString WriteBytesToFile(const QByteArray& bytes, const QString& path)
{
    const QFileInfo info(path);
    // Missing folders are not created here; a caller that needs them calls MakePath first.
    if (!QFileInfo(info.path()).isDir())
        com::raise(com::ComError::PathNotFound);
    if (!platform::files::AtomicFile::save(path, bytes))
        com::raise(com::ComError::PermissionDenied);
    return path;
}

bool ShellOpen(const QString& target, const QString& parameters)
{
    const QFileInfo info(target);
    // An executable file is started on its own with its folder as the working directory. The
    // parameters are used only in this case.
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters), info.path());
    // Opening a document or address goes through QDesktopServices, which needs a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // An existing path becomes a file URL; any other text is read as a URL.
    const QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl(target);
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

QString NewGUID(bool withBraces)
{
    const QString digits = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // The form with braces keeps its hyphens and has 38 characters; the plain form is 32
    // hexadecimal digits.
    if (withBraces)
        return u'{' + digits + u'}';
    return QString(digits).remove(u'-');
}

} // namespace WXN8_App::Library
