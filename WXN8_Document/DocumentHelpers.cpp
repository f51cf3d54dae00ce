/*
 * Supplies the path, temporary file, copy and setting helpers the document builds on. File
 * failures are raised as com::ComError, or as NoTemporarySpace when the temporary folder is full,
 * whereas otherSetting answers with empty text. Files from newTempFile stay on disk until someone
 * removes them.
 */
#include "WXN8_Document/DocumentHelpers.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "common/TempFolder.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/files/SaveTemporary.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUuid>
#include <cerrno>

using namespace Qt::StringLiterals;
using WXN8_PlanData::PlanData;

namespace WXN8_Document::detail {

namespace {

bool isOutOfSpace(int error)
{
    // A used-up quota and the file size limit count as lack of room, just like a full disk.
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

/** The folder a file lies in, with its links resolved; empty when the folder does not exist. */
QString realFolderOf(const QString& path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
}

} // namespace

QString otherSetting(PlanData& plan, WXN8_PlanData::PreferencesEnum group, const QString& key)
{
    QString value;
    ignoringErrors([&] {
        const auto data = plan.Data();
        if (!data || !data->OtherSettings())
            return;
        if (const auto item = data->OtherSettings()->Item(group, key))
            value = item->Value().toString();
    });
    return value;
}

QString stripExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot in a folder name is not an extension: "/plans.v2/budget" stays whole, while
    // "/plans/a.b.xml" becomes "/plans/a.b".
    return dot > path.lastIndexOf(u'/') ? path.left(dot) : path;
}

QString newTempFile()
{
    const QString folder = common::TempFolder::path();
    if (folder.isEmpty())
        throw NoTemporarySpace();
    QTemporaryFile file(folder + u"/wxnXXXXXX.tmp"_s);
    // Otherwise the file would be deleted when this object goes out of scope, before the caller
    // could use the name.
    file.setAutoRemove(false);
    if (!file.open()) {
        if (isOutOfSpace(errno))
            throw NoTemporarySpace();
        throw com::ComError(75, kSource, u"A temporary file cannot be created: "_s + file.errorString());
    }
    return file.fileName();
}

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-').toUpper();
}

void copyFile(const QString& from, const QString& to)
{
    // Removing the target first replaces a link instead of writing through it. The two paths must
    // name different files, or the source is lost here.
    QFile::remove(to);
    QFile source(from);
    QFile target(to);
    const auto failed = [&](const QString& reason) {
        // Read before close and remove, since either can change errno.
        const int error = errno;
        target.close();
        QFile::remove(to);
        if (isOutOfSpace(error) && to.startsWith(common::TempFolder::path() + u'/'))
            throw NoTemporarySpace();
        throw com::ComError(75, kSource, u"%1 cannot be copied to %2: %3"_s.arg(from, to, reason));
    };
    if (!source.open(QIODevice::ReadOnly))
        failed(source.errorString());
    // Cleared so that an older error is not mistaken for lack of room if the open fails.
    errno = 0;
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failed(target.errorString());
    // Access is narrowed to the owner before any content is written.
    target.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Reads up to 1 MiB at a time. An empty chunk means the end or a read error, which
    // source.error() tells apart afterwards.
    for (QByteArray chunk; !(chunk = source.read(1 << 20)).isEmpty();) {
        errno = 0;
        if (target.write(chunk) != chunk.size())
            failed(target.errorString());
    }
    errno = 0;
    if (source.error() != QFileDevice::NoError)
        failed(source.errorString());
    // Pushes out buffered bytes so that a late write error is noticed here; the close below is not
    // checked.
    if (!target.flush())
        failed(target.errorString());
    target.close();
}

QString absolutePath(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString workbookTarget(const QString& book, const QString& plan)
{
    using platform::files::SaveTemporary;
    if (book.isEmpty() || !QFileInfo(book).isSymLink())
        return book;
    const QString target = SaveTemporary::finalTarget(book);
    const QString folder = realFolderOf(target);
    // Without a plan or an existing target folder, the link cannot be shown to stay beside the
    // plan, so it is returned itself.
    if (plan.isEmpty() || folder.isEmpty())
        return book;
    // For plan "/p/a.xml", a workbook link ending in "/q" is followed only if the plan is itself a
    // link to a file in "/q".
    for (const QString& planFile : {plan, SaveTemporary::finalTarget(plan)}) {
        if (realFolderOf(planFile) == folder)
            return target;
    }
    return book;
}

} // namespace WXN8_Document::detail
