// A plan kept in a word-processor document: the workbook it opens with (its own, the one beside it, or the
// starting one, as the user is told and asked), the identity its part records, and the workbook each save carries.
#include "WXN8_Document/Document.h"

#include "WXN8_Document/DocumentHelpers.h"
#include "WXN8_Document/DocumentTexts.h"
#include "WXN8_Document/Library.h"
#include "WXN8_Document/PlanPages.h"
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"

#include "platform/com/Clock.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QScopeGuard>

using namespace Qt::StringLiterals;
using platform::sheet::io::FileError;
using platform::sheet::io::WorkbookFile;

namespace WXN8_Document {

using namespace detail;

namespace {

// Null means that there is no plan or that it is not kept in a word-processor document, and the
// methods below then leave the plan alone. The plan's data own the store, so the pointer must not
// be kept beyond them.
WXN8_PlanData::WordDocData* documentStore(WXN8_PlanData::PlanData* plan)
{
    return plan ? dynamic_cast<WXN8_PlanData::WordDocData*>(plan->Data().get()) : nullptr;
}

// A file that cannot be opened gives the same empty result as an empty one. That is enough for the
// quick comparison in chooseDocumentWorkbook, which goes on to compare the cells when the bytes
// differ.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** Why a workbook file cannot be read, as the messages say it; empty when it is read. */
QString unreadableBecause(const QString& path, std::shared_ptr<platform::sheet::Book>* book = nullptr)
{
    // The returned text is also the verdict: callers test whether it is empty. The book is handed
    // over only when the file was read, so it stays null in the other cases.
    try {
        auto read = WorkbookFile::load(path);
        if (book)
            *book = read;
        return {};
    } catch (const FileError& error) {
        if (error.kind() == FileError::Kind::TooLarge)
            return DocumentTexts::text(u"why_workbooktoolarge"_s, u"it is too large for this program to read"_s);
        if (error.kind() == FileError::Kind::Protected)
            return DocumentTexts::text(u"why_workbookprotected"_s, u"it is protected with a password"_s);
    } catch (const std::exception&) {
    }
    // Reached by file errors of other kinds and by any other standard exception.
    return DocumentTexts::text(u"why_workbookdamaged"_s, u"it is damaged or not a workbook"_s);
}

/** Whether two books hold the same sheets and the same entries in every cell. */
bool sameEntries(const platform::sheet::Book& one, const platform::sheet::Book& other)
{
    if (one.sheetCount() != other.sheetCount())
        return false;
    for (int sheet = 1; sheet <= one.sheetCount(); ++sheet) {
        if (one.sheetName(sheet) != other.sheetName(sheet))
            return false;
        // The larger of the two used ranges is taken, so that an entry beyond the end of the
        // shorter sheet counts as a difference: with 10 and 12 used rows, rows 11 and 12 are
        // compared too.
        const int rows = qMax(one.lastUsedRow(sheet), other.lastUsedRow(sheet));
        const int columns = qMax(one.lastUsedColumn(sheet), other.lastUsedColumn(sheet));
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= columns; ++column) {
                if (one.entry(sheet, row, column) != other.entry(sheet, row, column))
                    return false;
            }
        }
    }
    return true;
}

QString dateText(const QDateTime& when)
{
    return QLocale().toString(when, QLocale::ShortFormat);
}

/** A release such as "8.00.001" as its numbers, to be compared part by part. */
QList<int> releaseNumbers(const QString& release)
{
    // "8.00.001" becomes 8, 0, 1, and a part that is no number becomes 0. Compared as numbers,
    // "8.10" is newer than "8.9", where a comparison of the texts would say the opposite.
    QList<int> numbers;
    for (const QString& part : release.trimmed().split(u'.'))
        numbers << part.toInt();
    return numbers;
}

/** Whether a document shows anything: a paragraph with text, a picture or a table. */
bool holdsText(const platform::wordproc::WordDocument& document)
{
    for (const platform::wordproc::Section& section : document.sections()) {
        for (const platform::wordproc::Block& block : section.blocks) {
            // Any block other than a paragraph counts as content, even if it is empty.
            if (block.kind != platform::wordproc::Block::Kind::Paragraph)
                return true;
            for (const platform::wordproc::Run& run : block.paragraph.runs) {
                // A run of nothing but spaces does not count as text.
                if (run.kind == platform::wordproc::Run::Kind::Picture || !run.text.trimmed().isEmpty())
                    return true;
            }
        }
    }
    return false;
}

} // namespace

// Returns false only when the user declines to open the plan. At most one question is asked:
// another plan's id goes before another product, and that before a newer release. In silent mode,
// and for plans kept elsewhere, everything is accepted.
bool Document::acceptDocumentPart(const QString& filename)
{
    auto* store = documentStore(m_planData.get());
    if (!store || m_silent)
        return true;
    // A document written elsewhere: its text is not the plan's, and the user is told what becomes of it.
    if (!store->holdsPlan() && store->document() && holdsText(*store->document())) {
        // This is only a notice, and the plan opens whatever the user does with it. The checks
        // below are left out, as a document without a plan has no identity to compare.
        show(u"prompt_wordnoplan"_s,
             u"#filename# holds no plan: none of its text stands in the topics and tables of a plan, so the program "
             u"shows and prints none of it, and the plan's outline starts empty. The text stays in the document as it "
             u"is, and saving the plan keeps it; what you add to the plan goes after it."_s,
             MessageRequest::Icon::Information,
             MessageRequest::Buttons::Ok,
             {{u"#filename#"_s, Library::GetFileName(filename)}});
        return true;
    }
    const QString templateID = store->planInfo(u"templateid"_s);
    const QString version = store->planInfo(u"version"_s);
    const QString partPlan = store->planInfo(u"planid"_s);
    const QString documentPlan = store->documentPlanID();
    QString id;
    QString english;
    QList<QPair<QString, QString>> fills{{u"#filename#"_s, Library::GetFileName(filename)}};
    QString running;
    // The program's own release is taken from the template's default.xml. If that cannot be read,
    // running stays empty and the check for a newer release is skipped.
    ignoringErrors([&] { running = GetPlanVersion(m_template->ResourceFile(u"default.xml"_s, true)); });
    // An id missing on either side proves nothing, so only two ids that are both present and
    // differ lead to the question.
    if (!partPlan.isEmpty() && !documentPlan.isEmpty() && partPlan.compare(documentPlan, Qt::CaseInsensitive) != 0) {
        id = u"prompt_wordpartotherplan"_s;
        english = u"The plan settings and the workbook that #filename# holds belong to another plan. Open the plan "
                  u"with them?"_s;
    } else if (!templateID.isEmpty() && templateID.compare(m_template->ID(), Qt::CaseInsensitive) != 0) {
        id = u"prompt_wordpartotherproduct"_s;
        english = u"The plan settings and the workbook that #filename# holds were written for #product#, not for "
                  u"this edition. Open the plan with them?"_s;
        fills << qMakePair(u"#product#"_s, templateID);
    } else if (!version.isEmpty() && !running.isEmpty() && releaseNumbers(version) > releaseNumbers(running)) {
        // With 8.00.000 running, a part of release 8.01.000 leads here, while one of 8.00.000 or
        // older opens without a question.
        id = u"prompt_wordpartnewer"_s;
        english = u"The plan settings and the workbook that #filename# holds were written by release #version#, "
                  u"newer than this program. Open the plan with them?"_s;
        fills << qMakePair(u"#version#"_s, version);
    }
    if (id.isEmpty())
        return true;
    // Any answer other than Yes counts as a refusal.
    return show(id, english, MessageRequest::Icon::Question, MessageRequest::Buttons::YesNo, fills) ==
           MessageAnswer::Yes;
}

// Decides which workbook m_spreadsheetFile holds: the document's own, the one beside it or the
// starting one. On entry the file must already hold the copy of the workbook beside the document
// if m_workbookFromMaster is set, because keeping that one only means leaving the file as it is.
// Returns false only when the user refuses to open a plan whose own workbook cannot be read.
bool Document::chooseDocumentWorkbook(const QString& filename, const QString& bookTarget)
{
    auto* store = documentStore(m_planData.get());
    if (!store)
        return true;
    const QString partProblem = store->planPartProblem();
    bool encoded = true;
    // The flag is needed beside the bytes: an empty result with encoded still true means that no
    // workbook is carried, while encoded false means that something is there but cannot be
    // decoded.
    const QByteArray carried = partProblem.isEmpty() ? store->CarriedWorkbook(&encoded) : QByteArray();
    // A document that carries no workbook opens on the one beside it, else on the starting one, as a plan file does.
    if (partProblem.isEmpty() && encoded && carried.isEmpty())
        return true;

    const QString copy = newTempFile();
    // Removes the copy on every way out, including exceptions. On some paths it was never written.
    const auto removeCopy = qScopeGuard([&] { QFile::remove(copy); });
    QString carriedWhy;
    std::shared_ptr<platform::sheet::Book> carriedBook;
    // From here on an empty carriedWhy means that the document's workbook is readable and
    // carriedBook is set.
    if (partProblem == u"damaged"_s) {
        carriedWhy = DocumentTexts::text(u"why_partdamaged"_s, u"the part of the document that holds them is damaged"_s);
    } else if (partProblem == u"outside"_s) {
        carriedWhy = DocumentTexts::text(u"why_partoutside"_s,
                                         u"the document names a part for them that it does not hold"_s);
    } else if (!encoded) {
        carriedWhy = DocumentTexts::text(u"why_workbooknotencoded"_s, u"it is not written as the document keeps files"_s);
    } else {
        QFile file(copy);
        // A short write is treated like a failed opening: the temporary folder has no room for the
        // workbook.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(carried) != carried.size())
            throw NoTemporarySpace();
        // Closed before the copy is read back, so that buffered bytes have reached the file.
        file.close();
        carriedWhy = unreadableBecause(copy, &carriedBook);
    }

    // The workbook beside the document: read, damaged (in its place stands what is no workbook), or none.
    std::shared_ptr<platform::sheet::Book> besideBook;
    // The check also loads besideBook. A workbook from beside the document that is not damaged has
    // therefore been loaded, and the comparison below can use it without a test for null.
    const bool besideDamaged = m_workbookState == WorkbookState::Damaged ||
                               (m_workbookFromMaster && !unreadableBecause(m_spreadsheetFile, &besideBook).isEmpty());
    const bool besideRead = m_workbookFromMaster && !besideDamaged;
    const QString besideName = Library::GetFileName(m_masterSpreadsheet);
    const QString kept = keptWorkbookName(m_workbookSource);
    const auto setAsideBeside = [&] {
        // Recorded so that the next save can keep the unreadable file under another name, as the
        // message to the user announces. Nothing is recorded for a plan opened read-only.
        if (besideDamaged && !m_openedReadOnly)
            m_damagedWorkbook = bookTarget;
    };
    // Once the document's workbook has overwritten m_spreadsheetFile, the file is no longer a copy
    // of the one beside the document, so m_workbookFromMaster has to be cleared.
    // m_workbookInDocument notes the document the workbook came from.
    const auto openOnCarried = [&] {
        copyFile(copy, m_spreadsheetFile);
        m_workbookFromMaster = false;
        m_workbookState = WorkbookState::Read;
        m_workbookInDocument = filename;
    };
    // Leaves the same state as openOnCarried, except that no document is noted as the source.
    const auto openOnSeed = [&] {
        copyFile(seedWorkbook(), m_spreadsheetFile);
        m_workbookFromMaster = false;
        m_workbookState = WorkbookState::Read;
    };

    if (carriedWhy.isEmpty()) {
        // The cheap comparison of bytes comes first, and the cells are compared only when the
        // bytes differ. Two files saved differently but with equal entries are no reason to ask:
        // the code then goes on to open the document's own.
        if (besideRead && fileBytes(copy) != fileBytes(m_spreadsheetFile) && !sameEntries(*carriedBook, *besideBook)) {
            // Two different workbooks: the user keeps one, knowing when each was saved.
            QDateTime carriedSaved = store->carriedWorkbookSaved();
            // A document that records no time for its workbook is judged by its file's own date.
            if (!carriedSaved.isValid())
                carriedSaved = QFileInfo(filename).lastModified();
            // Taken from the original beside the document, since m_spreadsheetFile is a working
            // copy with a date of its own.
            const QDateTime besideSaved = QFileInfo(m_masterSpreadsheet).lastModified();
            // Compared to the second, as the question shows them: the part keeps no finer time than that.
            const qint64 carriedSecond = carriedSaved.toSecsSinceEpoch();
            // Saved at 10:00:05.700 and 10:00:05.200, the two count as saved at the same time.
            const qint64 besideSecond = besideSaved.toSecsSinceEpoch();
            const QString newer =
                carriedSecond > besideSecond
                    ? DocumentTexts::text(u"newer_documentworkbook"_s, u"The document's own workbook is the newer."_s)
                : carriedSecond < besideSecond
                    ? DocumentTexts::text(
                          u"newer_besideworkbook"_s, u"#beside# is the newer."_s, {{u"#beside#"_s, besideName}})
                    : DocumentTexts::text(u"newer_neitherworkbook"_s, u"Both were saved at the same time."_s);
            // In silent mode the document's own workbook wins, whichever is the newer.
            const MessageAnswer answer = m_silent
                                             ? MessageAnswer::Yes
                                             : show(u"prompt_wordworkbookchoice"_s,
                                                    u"#document# holds its own workbook, saved #documentdate#. Beside "
                                                    u"it stands a different workbook, #beside#, saved #besidedate#. "
                                                    u"#newer# Open the plan with the document's own workbook? Click "
                                                    u"No to open it with #beside#."_s,
                                                    MessageRequest::Icon::Question,
                                                    MessageRequest::Buttons::YesNo,
                                                    {{u"#document#"_s, Library::GetFileName(filename)},
                                                     {u"#documentdate#"_s, dateText(carriedSaved)},
                                                     {u"#beside#"_s, besideName},
                                                     {u"#besidedate#"_s, dateText(besideSaved)},
                                                     {u"#newer#"_s, newer}});
            // On No the working file already holds the workbook from beside the document, so only
            // the state is set.
            if (answer == MessageAnswer::Yes)
                openOnCarried();
            else
                m_workbookState = WorkbookState::Read;
            return true;
        }
        if (besideDamaged)
            show(m_workbookLinkedOut ? u"prompt_wordworkbookbesidelinked"_s : u"prompt_wordworkbookbesidedamaged"_s,
                 u"The workbook #beside# beside the plan cannot be read. The plan opens with the workbook #document# "
                 u"holds, and the next save keeps #beside# as #keptname#."_s,
                 MessageRequest::Icon::Information,
                 MessageRequest::Buttons::Ok,
                 {{u"#beside#"_s, besideName},
                  {u"#document#"_s, Library::GetFileName(filename)},
                  {u"#keptname#"_s, Library::GetFileName(kept)}});
        // Called without a condition, as it does nothing unless the workbook beside the document
        // is damaged.
        setAsideBeside();
        openOnCarried();
        return true;
    }

    // What the document holds cannot be read: the user is told, and saving replaces it.
    const bool settingsToo = !partProblem.isEmpty();
    // A problem with the part affects the plan settings and the workbook together, while a bad
    // encoding or an unreadable file affects the workbook alone. The question names what is lost,
    // and also which workbook would take its place, hence four wordings.
    const QList<QPair<QString, QString>> fills{{u"#filename#"_s, Library::GetFileName(filename)},
                                               {u"#why#"_s, carriedWhy},
                                               {u"#beside#"_s, besideName}};
    QString id;
    QString english;
    if (besideRead) {
        id = settingsToo ? u"prompt_wordpartunreadbeside"_s : u"prompt_wordworkbookunreadbeside"_s;
        english = settingsToo ? u"The plan settings and the workbook that #filename# holds cannot be read: #why#. "
                                u"Open the plan with the edition's starting settings and the workbook #beside# beside "
                                u"it? Saving the plan replaces what the document held."_s
                              : u"The workbook that #filename# holds cannot be read: #why#. Open the plan with the "
                                u"workbook #beside# beside it? Saving the plan replaces the workbook in the "
                                u"document."_s;
    } else {
        id = settingsToo ? u"prompt_wordpartunread"_s : u"prompt_wordworkbookunread"_s;
        english = settingsToo ? u"The plan settings and the workbook that #filename# holds cannot be read: #why#. "
                                u"Open the plan with the edition's starting settings and workbook? Saving the plan "
                                u"replaces what the document held."_s
                              : u"The workbook that #filename# holds cannot be read: #why#. Open the plan with the "
                                u"edition's starting workbook? Saving the plan replaces the workbook in the "
                                u"document."_s;
    }
    // Silent mode goes on without asking. A refusal returns before any of the workbook fields has
    // been changed.
    if (!m_silent &&
        show(id, english, MessageRequest::Icon::Question, MessageRequest::Buttons::YesNo, fills) != MessageAnswer::Yes)
        return false;
    if (besideRead) {
        m_workbookState = WorkbookState::Read;
        return true;
    }
    // Here the workbook beside the document is either damaged or not there. Only a damaged one is
    // recorded, and the plan then opens on the starting workbook in both cases.
    setAsideBeside();
    openOnSeed();
    return true;
}

// Puts the current state of the open workbook into the document's store. It does nothing for a
// plan kept elsewhere or while no workbook is open.
void Document::carryWorkbook()
{
    auto* store = documentStore(m_planData.get());
    if (!store || !m_workbook)
        return;
    const QString copy = newTempFile();
    const auto removeCopy = qScopeGuard([&] { QFile::remove(copy); });
    // The workbook is saved to a path, while the store takes bytes, so the content goes through a
    // temporary file that the guard removes again.
    m_workbook->Save(copy);
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        throw com::ComError(75, kSource, file.errorString());
    // The time stored here is the one chooseDocumentWorkbook later sets against the date of the
    // workbook beside the document.
    store->setCarriedWorkbook(file.readAll(), com::Clock::now());
}

void Document::keepDocumentPages()
{
    // A document keeps the paper it lies on, where the plan names none; one written elsewhere its margins too, where a
    // document the program wrote takes its plan's.
    auto* store = documentStore(m_planData.get());
    // The last argument is true for a document without a plan, whose margins are then kept as
    // well. A failure here is ignored, because the page settings must not stop the plan from being
    // used.
    if (store && store->document())
        ignoringErrors([&] { PlanPages::keepFrom(*store, *store->document(), !store->holdsPlan()); });
}

// Applies the plan's page settings to the document. layOut stands before the test of m_workbook,
// so the pages are laid out even when no workbook is open. The workbook forgets its document
// figures only when layOut returns true.
void Document::layOutDocumentPages()
{
    auto* store = documentStore(m_planData.get());
    if (store && store->document() && PlanPages::of(*store).layOut(*store->document()) && m_workbook)
        m_workbook->forgetDocumentFigures();
}

// Returns the id written, or an empty string for a plan that is not kept in a word-processor
// document. The id the document itself records goes before the one in its part, and a new one is
// made only when both are empty, so repeated saves keep the same id.
QString Document::writeDocumentIdentity()
{
    auto* store = documentStore(m_planData.get());
    if (!store)
        return QString();
    // The document records the plan's id of itself and in its part, which records what wrote it too.
    QString id = store->documentPlanID();
    if (id.isEmpty())
        id = store->planInfo(u"planid"_s);
    if (id.isEmpty())
        id = newGuid();
    // Both places get the same id. If they differed, acceptDocumentPart would ask at the next
    // opening whether the part belongs to another plan.
    store->setDocumentPlanID(id);
    store->setPlanInfo(u"planid"_s, id);
    store->setPlanInfo(u"templateid"_s, m_template->ID());
    store->setPlanInfo(u"editionid"_s, m_template->EditionID());
    // Only the release may be left unwritten: if it cannot be read from default.xml, the ids above
    // are still recorded and the save goes on.
    ignoringErrors(
        [&] { store->setPlanInfo(u"version"_s, GetPlanVersion(m_template->ResourceFile(u"default.xml"_s, true))); });
    return id;
}

} // namespace WXN8_Document
