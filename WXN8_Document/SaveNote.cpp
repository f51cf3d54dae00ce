/*
 * Keeps a small file on disk for as long as a save runs, so that a later start can find and settle
 * a save whose process ended early. The constructor writes the note and the destructor removes it,
 * unless keep() was called in between. At a later start settleEnded() goes through the notes left
 * behind, has SaveRecord finish what each one names, clears the temporaries and then deletes the
 * note. Failing to write a note is logged but does not stop the save.
 */
#include "WXN8_Document/SaveNote.h"

#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/DocumentTexts.h"
#include "WXN8_Document/SaveRecord.h"

#include "common/SpecialFolder.h"
#include "platform/files/SaveTemporary.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QUrl>

#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::files::SaveTemporary;

namespace WXN8_Document {

namespace {

Q_LOGGING_CATEGORY(lcSaveNote, "wxn8.document.save")

const QByteArray kNoteHeader = "wxn8-save-note 1";
// Written as an optional fourth line; a note without it is settled with a message to the user.
const QByteArray kQuiet = "quiet";
// A note names two paths; anything longer is not one.
constexpr qint64 kLongestNote = 64 * 1024;

/** Every note is named as a temporary of this file of the notes' folder, by the process that saves. */
QString noteTarget(const QString& folder)
{
    // Nothing here writes a file of this exact name. It is the target from which SaveTemporary
    // makes a note's name, and by which settleEnded() later recognises it.
    return folder + u"/save"_s;
}

// Paths may hold any byte but the separator and NUL: each is kept percent-encoded on a line of its own.
QByteArray encodedPath(const QString& path)
{
    // A line break inside a file name becomes "%0A", so it cannot split the note in the wrong
    // place when it is read.
    return QFile::encodeName(path).toPercentEncoding();
}

QString decodedPath(const QByteArray& line)
{
    return QFile::decodeName(QByteArray::fromPercentEncoding(line));
}

struct Note
{
    QString plan;
    QString book;
    bool quiet = false;
};

std::optional<Note> readNote(const QString& path)
{
    QFile file(path);
    // The size is tested before anything is read, so an oversized file is never loaded into
    // memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLongestNote)
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 3 || lines.at(0) != kNoteHeader)
        return std::nullopt;
    Note note{decodedPath(lines.at(1)), decodedPath(lines.at(2)), lines.value(3) == kQuiet};
    // A relative path would be looked up from wherever the program happens to be started, not from
    // where the save took place.
    if (!QDir::isAbsolutePath(note.plan) || !QDir::isAbsolutePath(note.book))
        return std::nullopt;
    return note;
}

void tell(const QString& id, const QString& english, const QList<QPair<QString, QString>>& fills, bool critical)
{
    const auto& hook = DocumentHooks::current().message;
    if (!hook)
        return;
    MessageRequest request;
    request.id = id;
    request.text = DocumentTexts::text(id, english, fills);
    request.icon = critical ? MessageRequest::Icon::Critical : MessageRequest::Icon::Information;
    request.buttons = MessageRequest::Buttons::Ok;
    hook(request);
}

void settle(const Note& note)
{
    QString detail;
    // Must come before the clean-up below: finish() moves the temporaries named by the record into
    // place, and clearing first could delete the very files it needs.
    const SaveRecord::Outcome outcome = SaveRecord::finish(note.plan, {note.plan, note.book}, &detail);
    // What the ended save left that no record puts in place.
    for (const QString& file : {note.plan, note.book})
        SaveTemporary::removeStale(file);
    const QList<QPair<QString, QString>> fills{{u"#filename#"_s, note.plan}, {u"#detail#"_s, detail}};
    // The outcomes Nothing and Busy pass without a message, as no save was completed or given up.
    if (outcome == SaveRecord::Outcome::Finished) {
        qCInfo(lcSaveNote).noquote() << "Finished the cut-off save of" << note.plan;
        if (!note.quiet)
            tell(u"prompt_savefinished"_s,
                 u"The last save of #filename# was cut off before it ended. It has now been completed."_s,
                 fills,
                 false);
    } else if (outcome == SaveRecord::Outcome::Unfinishable) {
        qCWarning(lcSaveNote).noquote() << "The cut-off save of" << note.plan << "cannot be completed:" << detail;
        if (!note.quiet)
            tell(u"prompt_savenotfinished"_s,
                 u"The last save of #filename# was cut off before it ended, and it cannot be completed."_s,
                 fills,
                 true);
    }
}

} // namespace

QString SaveNote::folder()
{
    QString data;
    // An empty text stands for "no folder", so callers test for that and need not handle an
    // exception.
    try {
        data = common::SpecialFolder::FolderPath(common::SpecialFolder::AppData);
    } catch (const std::exception&) {
        return QString();
    }
    return data + u"/Quendral Software/8.0/Saves"_s;
}

SaveNote::SaveNote(const QString& planTarget, const QString& bookTarget, bool quiet)
{
    // A save goes on without its note: only what a later start can settle is lost.
    const QString notes = folder();
    if (notes.isEmpty() || !QDir().mkpath(notes)) {
        qCWarning(lcSaveNote).noquote() << "No note of the save can be kept in" << notes;
        return;
    }
    // Only the owner may enter or list the folder, because the notes name the user's files.
    QFile::setPermissions(notes, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString error;
    m_path = SaveTemporary::create(noteTarget(notes), &error);
    if (m_path.isEmpty()) {
        qCWarning(lcSaveNote).noquote() << "No note of the save can be kept:" << error;
        return;
    }
    QByteArray text = kNoteHeader + '\n' + encodedPath(planTarget) + '\n' + encodedPath(bookTarget) + '\n';
    if (quiet)
        text += kQuiet + '\n';
    QFile file(m_path);
    // On the disk before the first temporary that it tells of.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() ||
        ::fdatasync(file.handle()) != 0) {
        qCWarning(lcSaveNote).noquote() << "No note of the save can be kept:" << file.errorString();
        file.close();
        QFile::remove(m_path);
        // An empty path marks the object as having no note, so the destructor does not try to
        // remove the file again.
        m_path.clear();
    }
}

SaveNote::~SaveNote()
{
    if (!m_path.isEmpty() && !m_keep)
        QFile::remove(m_path);
}

void SaveNote::keep()
{
    m_keep = true;
}

void SaveNote::settleEnded()
{
    const QString notes = folder();
    if (notes.isEmpty())
        return;
    const QString target = noteTarget(notes);
    // QDir leaves out names that begin with a dot unless Hidden is given, and those are the names
    // looked for here.
    const QStringList entries = QDir(notes).entryList({u".*"_s}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (!SaveTemporary::isLeftOver(entry, target))
            continue;
        const QString path = notes + u'/' + entry;
        if (const std::optional<Note> note = readNote(path))
            settle(*note);
        // A note that could not be read goes as well, or every later start would meet it again.
        QFile::remove(path);
    }
}

} // namespace WXN8_Document
