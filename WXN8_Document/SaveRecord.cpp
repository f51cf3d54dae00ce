#include "WXN8_Document/SaveRecord.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/SaveTemporary.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::files::SaveTemporary;

namespace WXN8_Document {

namespace {

Q_LOGGING_CATEGORY(lcSaveRecord, "wxn8.document.save")

const QByteArray kHeader = "wxn8-save 1";
// A record names two files; anything longer is not one.
constexpr qint64 kLongestRecord = 64 * 1024;

void setText(QString* text, const QString& value)
{
    if (text)
        *text = value;
}

/** Puts the bytes of a written file on the disk before the record that names it. */
bool syncFile(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 || ::fdatasync(fd) != 0) {
        setText(error, u"%1: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

/** The size of a regular file (links not followed); -1 when there is none. */
qint64 regularFileSize(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return qint64(info.st_size);
}

std::optional<QList<SaveRecord::Step>> readSteps(const QString& record)
{
    QFile file(record);
    if (QFileInfo(record).isSymLink() || !file.open(QIODevice::ReadOnly) || file.size() > kLongestRecord)
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.value(0) != kHeader)
        return std::nullopt;
    QList<SaveRecord::Step> steps;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const QList<QByteArray> fields = lines.at(i).split('\t');
        bool number = false;
        const qint64 size = fields.value(0).toLongLong(&number);
        if (fields.size() != 3 || !number || size < 0)
            return std::nullopt;
        steps.append({QString::fromUtf8(fields.at(1)), QString::fromUtf8(fields.at(2)), size});
    }
    if (steps.isEmpty())
        return std::nullopt;
    return steps;
}

} // namespace

QString SaveRecord::pathFor(const QString& planTarget)
{
    // Hidden, and cut by whole characters to leave room in a name of 255 bytes for the tail and for the temporary
    // that replaces the record whole.
    const QFileInfo plan(planTarget);
    QString stem = u'.' + plan.fileName();
    while (QFile::encodeName(stem).size() > 200) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return plan.absolutePath() + u'/' + stem + u".wxn8-save"_s;
}

bool SaveRecord::write(const QString& planTarget, const QList<Step>& steps, QString* error)
{
    QByteArray text = kHeader + '\n';
    for (const Step& step : steps) {
        if (!syncFile(step.temporary, error))
            return false;
        text += QByteArray::number(step.size) + '\t' + QFileInfo(step.temporary).fileName().toUtf8() + '\t' +
                step.target.toUtf8() + '\n';
    }
    return platform::files::AtomicFile::save(pathFor(planTarget), text, error);
}

void SaveRecord::remove(const QString& planTarget)
{
    QFile::remove(pathFor(planTarget));
}

SaveRecord::Outcome SaveRecord::finish(const QString& planTarget, const QStringList& targets, QString* detail)
{
    const QString record = pathFor(planTarget);
    if (!QFileInfo::exists(record) && !QFileInfo(record).isSymLink())
        return Outcome::Nothing;
    const auto steps = readSteps(record);
    if (!steps) {
        // Not a record this program wrote: it is left as it is and finishes nothing.
        qCWarning(lcSaveRecord).noquote() << "A save record that cannot be read is ignored:" << record;
        return Outcome::Nothing;
    }
    const auto unfinishable = [&](const QString& why) {
        setText(detail, why);
        QFile::remove(record);
        return Outcome::Unfinishable;
    };
    QList<Step> pending;
    for (const Step& step : *steps) {
        // A record of other files (a plan whose long name starts the same) is not this plan's.
        if (!targets.contains(step.target))
            return Outcome::Nothing;
        // Only temporaries that a save of the file makes beside it.
        if (step.temporary.contains(u'/') || !SaveTemporary::isTemporaryOf(step.temporary, step.target))
            return unfinishable(step.target);
        const QString temporary = QFileInfo(step.target).absolutePath() + u'/' + step.temporary;
        const qint64 size = regularFileSize(temporary);
        if (size < 0) {
            // Already in place: the target is the file the save wrote.
            if (regularFileSize(step.target) != step.size)
                return unfinishable(step.target);
            continue;
        }
        if (!SaveTemporary::isLeftOver(step.temporary, step.target))
            return Outcome::Busy;
        if (size != step.size)
            return unfinishable(temporary);
        pending.append({temporary, step.target, size});
    }
    for (const Step& step : std::as_const(pending)) {
        QString error;
        if (!SaveTemporary::replace(step.temporary, step.target, std::nullopt, &error))
            return unfinishable(error);
        qCInfo(lcSaveRecord).noquote() << "Finished a cut-off save:" << step.target;
    }
    QFile::remove(record);
    return pending.isEmpty() ? Outcome::Nothing : Outcome::Finished;
}

} // namespace WXN8_Document
