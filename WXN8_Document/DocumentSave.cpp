#include "WXN8_Document/Document.h"

#include "WXN8_Document/DocumentHelpers.h"
#include "WXN8_Document/DocumentTexts.h"
#include "WXN8_Document/Library.h"
#include "WXN8_Document/SaveNote.h"
#include "WXN8_Document/SaveRecord.h"
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/docstore/WordDocConversion.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/files/SaveTemporary.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::files::SaveTemporary;
using WXN8_PlanData::PlanData;

namespace WXN8_Document {

using namespace detail;

namespace {

/** Keeps letters, digits, blanks and the characters a file name may safely hold. */
QString safeFileName(const QString& text)
{
    static const QString allowed = u" _.^&'@{}[],$=!-#()%+~"_s;
    QString out;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || allowed.contains(c))
            out += c;
    }
    return out;
}

/** Whether the file's name is that of a word-processor document. */
bool isWordProcessorName(const QString& file)
{
    const QString extension = QFileInfo(file).suffix().toLower();
    return extension == u"docx"_s || extension == u"doc"_s;
}

/** True when the file system of `folder` has less room left than `needed` bytes. */
bool lacksRoom(const QString& folder, qint64 needed)
{
    struct statvfs fileSystem = {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fileSystem) != 0)
        return false;
    return qint64(fileSystem.f_bavail) * qint64(fileSystem.f_frsize) < needed;
}

/** True when a write's cause is the system's word for a full disk or an exhausted quota. */
bool saysDiskFull(const QString& cause)
{
    for (const int full : {ENOSPC, EDQUOT}) {
        if (cause.contains(QString::fromLocal8Bit(std::strerror(full))))
            return true;
    }
    return false;
}

/** Cuts `base` (by whole characters) until each name made of it and one of `suffixes` fits a file name. */
QString fitName(QString base, const QStringList& suffixes)
{
    constexpr qsizetype limit = 255;
    const auto longest = [&] {
        qsizetype most = 0;
        for (const QString& suffix : suffixes)
            most = qMax(most, QFile::encodeName(base + suffix).size());
        return most;
    };
    while (!base.isEmpty() && longest() > limit) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base;
}

} // namespace

bool Document::SaveTo(const QString& target, const QString& spreadFilename, bool performBackup, bool silent)
{
    m_inProgress = true;
    emit StartProgress();
    const QString filename = absolutePath(target);
    const QString spread = spreadFilename.isEmpty() ? workbookBeside(filename) : absolutePath(spreadFilename);
    // Writes reach the files that links point to, and the links stay; a workbook link that leaves the plan's
    // folder is replaced instead.
    const QString planTarget = SaveTemporary::finalTarget(filename);
    const QString bookTarget = workbookTarget(spread, filename);
    m_lastSaveError.clear();
    const auto fail = [&](const QString& detail) {
        m_lastSaveError = detail;
        if (!silent)
            show(u"prompt_errorsavingplan"_s,
                 u"The plan could not be saved."_s,
                 MessageRequest::Icon::Critical,
                 MessageRequest::Buttons::Ok,
                 {},
                 detail.isEmpty() ? QString() : u"\r\n\r\n"_s + detail);
        m_inProgress = false;
        emit EndProgress();
        return false;
    };
    try {
        Library::MakePath(Library::GetFolderName(planTarget));
    } catch (const std::exception&) {
        m_inProgress = false;
        emit EndProgress();
        throw;
    }
    for (const auto& [file, reached] : {std::pair{filename, planTarget}, std::pair{spread, bookTarget}}) {
        if (lockedByOther(file, reached))
            return fail(DocumentTexts::text(
                u"prompt_filelocked"_s, u"The plan file #filename# cannot be read."_s, {{u"#filename#"_s, file}}));
    }
    if (!m_workbook || !m_planData || !m_planData->Data())
        return fail(QString());
    if (!silent && !confirmWorkbookLosses()) {
        m_inProgress = false;
        emit EndProgress();
        return false;
    }
    // A figure still being typed goes into its table's blocks too; its edit is open again after the save.
    const bool editing = m_workbook->commitEdit();
    const auto resumeEdit = qScopeGuard([&] {
        if (editing)
            m_workbook->resumeEdit();
    });
    bool wasDirty = false;
    try {
        emit StartProgressSubtask(20);
        // A chart's change not kept yet (its own format, the chart left for another item) goes into the plan too.
        m_workbook->SaveChart();
        if (!m_workbook->SaveTableData())
            throw com::ComError(kObjectErrorBase, kSource, QString());
        // A plan kept in a word-processor document shows its figures there too: each table and chart picture whose
        // figures changed is written again, once its pages follow its paper and margins, so that a table fits them.
        if (m_planData->PlanDataStorage() == u"WXNWordDoc"_s && isWordProcessorName(filename)) {
            layOutDocumentPages();
            m_workbook->writeChangedDocumentFigures();
        }
        emit ProgressUpdated(40);
        wasDirty = m_planData->Data()->IsDirty();
    } catch (const std::exception&) {
        return fail(QString());
    }
    for (const QString& file : {planTarget, bookTarget})
        SaveTemporary::removeStale(file);
    // Until the pair is in place, a note in the user's folder lets the next start settle what a kill leaves here.
    std::optional<SaveNote> note;
    note.emplace(planTarget, bookTarget, silent);
    // New files take the mode of the plan's own file, so that a copy of a private plan stays private.
    const std::optional<uint> planMode =
        SaveTemporary::modeOf(m_masterDatabase.isEmpty() ? QString() : SaveTemporary::finalTarget(m_masterDatabase));
    const std::optional<uint> newMode = m_forcedMode ? m_forcedMode : planMode;
    QString planTemp;
    QString bookTemp;
    // Once the workbook is in place, only the plan's temporary and the record make the pair whole again: they stay
    // for the next open to finish the save.
    bool bookPlaced = false;
    const auto removeTemps = [&] {
        if (bookPlaced) {
            note->keep();
            return;
        }
        if (!planTemp.isEmpty())
            QFile::remove(planTemp);
        if (!bookTemp.isEmpty())
            QFile::remove(bookTemp);
        SaveRecord::remove(planTarget);
    };
    // A write that failed for want of room says so and names the plan's folder; no message names a temporary file.
    const auto failWrite = [&](const QString& cause) {
        // What the pair takes at least: the plan as written or as it stands, and the workbook as last read.
        qint64 planBytes = planTemp.isEmpty() ? 0 : QFileInfo(planTemp).size();
        ignoringErrors([&] {
            planBytes =
                qMax(planBytes, qint64(m_planData->Document().value<platform::xml::XmlDocument>().toBytes().size()));
        });
        const qint64 needed = planBytes + QFileInfo(m_spreadsheetFile).size();
        removeTemps();
        const QString detail = SaveTemporary::namingTarget(SaveTemporary::namingTarget(cause, planTarget), bookTarget);
        if (!saysDiskFull(detail) && !lacksRoom(Library::GetFolderName(planTarget), needed))
            return fail(detail);
        const QList<QPair<QString, QString>> folder{{u"#folder#"_s, Library::GetFolderName(filename)}};
        const QString english = u"There is not enough space on the disk to save the plan in #folder#."_s;
        m_lastSaveError = DocumentTexts::text(u"prompt_diskfull"_s, english, folder);
        if (!silent)
            show(u"prompt_diskfull"_s, english, MessageRequest::Icon::Critical, MessageRequest::Buttons::Ok, folder);
        m_inProgress = false;
        emit EndProgress();
        return false;
    };
    const auto temporaryBeside = [](const QString& file) {
        QString error;
        const QString made = SaveTemporary::create(file, &error);
        if (made.isEmpty())
            throw com::ComError(75, kSource, error);
        return made;
    };
    try {
        emit ProgressUpdated(60);
        planTemp = temporaryBeside(planTarget);
        // A plan kept in a word-processor document becomes a plan file of its edition under another kind of name.
        if (m_planData->PlanDataStorage() == u"WXNWordDoc"_s && !isWordProcessorName(filename)) {
            WXN8_PlanData::WordDocConversion::savePlanFile(
                *m_planData, m_template->ResourceFile(u"default.xml"_s, true), planTemp);
        } else {
            // A plan kept in a word-processor document carries its workbook as it is saved.
            if (m_planData->PlanDataStorage() == u"WXNWordDoc"_s)
                carryWorkbook();
            m_planData->SavePlan(planTemp);
        }
        emit ProgressUpdated(80);
        bookTemp = temporaryBeside(bookTarget);
        m_workbook->Save(bookTemp);
        keepDamagedWorkbook(bookTarget);
        // Both are written: only now do they take the place of the old pair, under a record that lets the next
        // open finish a save cut off between the two.
        QString error;
        if (!SaveRecord::write(planTarget,
                               {{bookTemp, bookTarget, QFileInfo(bookTemp).size()},
                                {planTemp, planTarget, QFileInfo(planTemp).size()}},
                               &error))
            throw com::ComError(75, kSource, error);
        for (const auto& [from, to] : {std::pair{bookTemp, bookTarget}, std::pair{planTemp, planTarget}}) {
            if (!SaveTemporary::replace(from, to, newMode, &error))
                throw com::ComError(75, kSource, error);
            bookPlaced = true;
            if (m_forcedMode)
                ::chmod(QFile::encodeName(to).constData(), mode_t(*m_forcedMode));
        }
        bookPlaced = false;
        SaveRecord::remove(planTarget);
        note.reset();
        m_planData->Data()->setIsDirty(wasDirty);
    } catch (const com::ComError& error) {
        return failWrite(error.description());
    } catch (const std::exception& error) {
        return failWrite(QString::fromUtf8(error.what()));
    }
    if (performBackup) {
        emit PauseProgress();
        ignoringErrors([&] { Backup(); });
        emit ResumeProgress();
    }
    m_inProgress = false;
    emit EndProgress();
    return true;
}

void Document::finishCutSave(const QString& filename)
{
    if (!m_template)
        return;
    const QString planTarget = SaveTemporary::finalTarget(filename);
    const QString bookTarget = workbookTarget(workbookBeside(filename), filename);
    QString detail;
    const SaveRecord::Outcome outcome = SaveRecord::finish(planTarget, {planTarget, bookTarget}, &detail);
    const QList<QPair<QString, QString>> fills{{u"#filename#"_s, filename}, {u"#detail#"_s, detail}};
    if (outcome == SaveRecord::Outcome::Finished) {
        emit LogEntry(u"Save.Finished\t"_s + planTarget);
        show(u"prompt_savefinished"_s,
             u"The last save of #filename# was cut off before it ended. It has now been completed."_s,
             MessageRequest::Icon::Information,
             MessageRequest::Buttons::Ok,
             fills);
    } else if (outcome == SaveRecord::Outcome::Unfinishable) {
        emit LogEntry(u"Save.NotFinished\t"_s + planTarget);
        show(u"prompt_savenotfinished"_s,
             u"The last save of #filename# was cut off before it ended, and it cannot be completed."_s,
             MessageRequest::Icon::Critical,
             MessageRequest::Buttons::Ok,
             fills);
    }
}

void Document::keepDamagedWorkbook(const QString& bookTarget)
{
    if (m_damagedWorkbook.isEmpty() || bookTarget != m_damagedWorkbook)
        return;
    const QFileInfo damaged(m_damagedWorkbook);
    if (damaged.exists() || damaged.isSymLink()) {
        const QString kept = keptWorkbookName(m_damagedWorkbook);
        if (std::rename(QFile::encodeName(m_damagedWorkbook).constData(), QFile::encodeName(kept).constData()) != 0)
            throw com::ComError(
                75, kSource, u"%1: %2"_s.arg(m_damagedWorkbook, QString::fromLocal8Bit(std::strerror(errno))));
        emit LogEntry(u"Workbook.KeptDamaged\t"_s + kept);
    }
    m_damagedWorkbook.clear();
}

QString Document::keptWorkbookName(const QString& workbook) const
{
    const QString stem = stripExtension(workbook);
    const QString extension = workbook.mid(stem.size());
    QString kept = stem + u".damaged"_s + extension;
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = stem + u".damaged-"_s + QString::number(n) + extension;
    return kept;
}

bool Document::hasSaveStamps() const
{
    bool found = false;
    ignoringErrors([&] {
        const auto document = m_planData->Document().value<platform::xml::XmlDocument>();
        const auto root = document.documentElement();
        found = !root.isNull() &&
                !root.selectSingleNode(u"//tables/tableitem/lastsavedid[normalize-space(.) != '']"_s).isNull();
    });
    return found;
}

bool Document::Save(const QString& target)
{
    const QString filename = absolutePath(target);
    const bool same = !m_masterDatabase.isEmpty() && filename == m_masterDatabase;
    const QString spread = same && !m_masterSpreadsheet.isEmpty() ? m_masterSpreadsheet : workbookBeside(filename);
    if (!SaveTo(filename, spread, true, false))
        return false;
    m_masterDatabase = filename;
    m_masterSpreadsheet = spread;
    m_openedReadOnly = false;
    // The plan has a workbook of its own from now on.
    m_missingWorkbook.clear();
    setIsDirty(false);
    return true;
}

bool Document::Backup()
{
    const QString planID = m_planData ? otherSetting(*m_planData, WXN8_PlanData::prefPlan, u"PlanID"_s) : QString();
    const QString name = DefaultFilename();
    const QString stem = stripExtension(name);
    const QString planExtension = name.mid(stem.size());
    // The plan id keeps two plans of the same name apart; a long title is cut so that both names fit.
    const QString id = planID.isEmpty() ? QString() : u'-' + planID;
    const QString base = fitName(stem, {id + planExtension, id + u'.' + m_template->WorkbookExtension()});
    const QString folder = m_template->GetBackupFolder();
    const QString path = folder + u'/' + base + id + planExtension;
    // A backup is as private as the plan it copies.
    m_forcedMode =
        SaveTemporary::modeOf(m_masterDatabase.isEmpty() ? QString() : SaveTemporary::finalTarget(m_masterDatabase));
    bool saved = false;
    try {
        saved = SaveTo(path, QString(), false, true);
    } catch (const std::exception& error) {
        m_lastSaveError = QString::fromUtf8(error.what());
        m_inProgress = false;
        emit EndProgress();
    }
    m_forcedMode.reset();
    if (!saved) {
        show(u"prompt_errorbackup"_s,
             u"The backup copy of the plan could not be written in #folder#."_s,
             MessageRequest::Icon::Critical,
             MessageRequest::Buttons::Ok,
             {{u"#folder#"_s, folder}},
             m_lastSaveError.isEmpty() ? QString() : u"\r\n\r\n"_s + m_lastSaveError);
        return false;
    }
    m_template->SetSetting(true, u"AutoRecover"_s, path);
    return true;
}

QString Document::DefaultFilename()
{
    if (!m_masterDatabase.isEmpty())
        return Library::GetFileName(m_masterDatabase);
    QString title;
    ignoringErrors([&] {
        if (const auto setting = m_planData->Data()->PlanSettings()->Item(u"PlanTitle"_s))
            title = setting->Value().toString();
    });
    return safeFileName(title + u'.' + m_template->Extension());
}

bool Document::lockedByOther(const QString& path, const QString& reached) const
{
    // A link that a write does not follow is replaced, never opened.
    if (!reached.isEmpty() && QFileInfo(reached).isSymLink())
        return false;
    const QString file = reached.isEmpty() ? path : reached;
    if (!Library::FileExists(file))
        return false;
    const bool ours =
        (path == m_masterDatabase && m_masterLock >= 0) || (path == m_masterSpreadsheet && m_spreadsheetLock >= 0);
    return !ours && Library::IsFileLocked(file);
}

void Document::LockMaster()
{
    const auto lock = [](const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            throw com::ComError(53, kSource, u"%1 cannot be opened."_s.arg(path));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            throw com::ComError(70, kSource, u"%1 is in use by another program."_s.arg(path));
        }
        return fd;
    };
    if (!m_masterDatabase.isEmpty())
        m_masterLock = lock(m_masterDatabase);
    // Only a workbook that is a file of the plan's folder: a damaged one in its place, or a link that leaves the
    // folder, is moved aside by the next save.
    const QString book = workbookTarget(m_masterSpreadsheet, m_masterDatabase);
    if (!book.isEmpty() && !QFileInfo(book).isSymLink() && QFileInfo(book).isFile())
        m_spreadsheetLock = lock(book);
}

void Document::UnlockMaster()
{
    for (int* fd : {&m_masterLock, &m_spreadsheetLock}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void Document::ClosePlan()
{
    if (m_planData)
        ignoringErrors([&] { m_planData->ClosePlan(); });
    if (m_workbook)
        m_workbook->CloseWorkbook();
    if (m_template)
        ignoringErrors([&] { m_template->RemoveSetting(true, u"AutoRecover"_s); });
    QFile::remove(m_databaseFile);
    QFile::remove(m_spreadsheetFile);
}

} // namespace WXN8_Document
