/*
 * Opens a plan file for editing and pairs it with a workbook, working on private copies so the
 * user's files are not touched while the plan is read. OpenPlan guards openPlan, which checks the
 * file, converts it cycle by cycle until it matches the running template, copies plan and
 * workbook, loads the plan data and then calls OpenWorkbook. The steps share the template, the
 * master paths, the working copies and the workbook state, so their order matters. A template must
 * be set first. Questions go through show, which honours the silent flag; the last functions hand
 * the parts out as generic objects.
 */
#include "WXN8_Document/Document.h"

#include "WXN8_Document/DocumentHelpers.h"
#include "WXN8_Document/DocumentTexts.h"
#include "WXN8_Document/Library.h"
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Conversion.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Template/TemplateMode.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "common/TempFolder.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/files/SaveTemporary.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;
using platform::files::SaveTemporary;
using WXN8_PlanData::PlanData;

namespace WXN8_Document {

using namespace detail;

namespace {

// The oldest template format this program opens.
constexpr double kMinimumTemplateVersion = 2.0;

/** The major and minor parts of a release text; nullopt for a part that is no number. */
std::pair<std::optional<int>, std::optional<int>> releaseParts(const QString& text)
{
    // "8.05" gives 8 and 5, "8" gives 8 and no minor part, and an empty text gives neither. The
    // parts are whole numbers, not decimals, so "8.5" and "8.05" count as the same release.
    const QStringList parts = text.trimmed().split(u'.');
    auto number = [](const QString& part) -> std::optional<int> {
        bool ok = false;
        const int n = part.toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    // value(0) yields an empty string for an absent part instead of failing, and number turns that
    // into nullopt.
    return {number(parts.value(0)), parts.size() > 1 ? number(parts.value(1)) : std::nullopt};
}

} // namespace

Document::Document(QObject* parent)
    : QObject(parent)
{
    // A failure while the templates load is swallowed here, so a document can still be
    // constructed; openPlan reports later if no template is set.
    ignoringErrors([] { WXN8_Template::GlobalTemplates::instance().InitTemplates(); });
}

Document::~Document()
{
    UnlockMaster();
}

void Document::Init(const QString& localeID, const QString& helpfile)
{
    m_localeID = localeID;
    m_helpfile = helpfile;
}

// Central exit for messages: builds the request from the text table and passes it to the installed
// message hook. The suffix is appended after the fills are applied, so markers inside it are not
// replaced.
MessageAnswer Document::show(const QString& id,
                             const QString& english,
                             MessageRequest::Icon icon,
                             MessageRequest::Buttons buttons,
                             const QList<QPair<QString, QString>>& fills,
                             const QString& suffix,
                             bool productTitle)
{
    // The answer when nobody can be asked is the refusing one: No, Cancel, or plain Ok where there
    // is no choice. Callers that want a silent open to go on must therefore test m_silent
    // themselves, as continueWithSeed and the repair question do.
    const MessageAnswer quiet =
        buttons == MessageRequest::Buttons::YesNo ? MessageAnswer::No
        : buttons == MessageRequest::Buttons::OkCancel ? MessageAnswer::Cancel
                                                        : MessageAnswer::Ok;
    if (m_silent)
        return quiet;
    MessageRequest request;
    request.id = id;
    request.text = DocumentTexts::text(id, english, fills) + suffix;
    // An empty title is the application's own.
    request.title = productTitle && m_template ? m_template->ProductName() : QString();
    request.icon = icon;
    request.buttons = buttons;
    const auto& hook = DocumentHooks::current().message;
    // Without a hook the document behaves as in a silent open and returns the same refusing
    // answer.
    return hook ? hook(request) : quiet;
}

// Addresses can come from the text table with values filled in, so only strictly valid http and
// https ones reach the hook; anything else, such as a file address, is dropped without a message.
void Document::openUrl(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
        return;
    if (const auto& hook = DocumentHooks::current().openUrl)
        hook(url);
}

// Ends a failed open in one place and returns false so that callers can return its result
// directly. An empty id means the reason was already told, or the user declined, and only the
// progress is closed.
bool Document::failOpen(const QString& id,
                        const QString& english,
                        bool silent,
                        const QList<QPair<QString, QString>>& fills)
{
    // The silent flag is not needed here because show already reads m_silent.
    Q_UNUSED(silent);
    if (!id.isEmpty())
        show(id, english, MessageRequest::Icon::Critical, MessageRequest::Buttons::Ok, fills);
    m_inProgress = false;
    // A listener that throws while the progress closes must not replace the failure being
    // reported.
    ignoringErrors([&] { emit EndProgress(); });
    return false;
}

// Runs after each open that fails. Both paths are cleared even when the file is kept, so no later
// step can take them for live copies.
void Document::removeWorkingCopies()
{
    const QString folder = common::TempFolder::path() + u'/';
    for (QString* path : {&m_databaseFile, &m_spreadsheetFile}) {
        // Only copies this document made; a plan opened in place of its copy is never deleted.
        if (!path->isEmpty() && path->startsWith(folder) && *path != m_masterDatabase)
            QFile::remove(*path);
        path->clear();
    }
}

// Gives the path of the workbook that belongs to a plan: same folder and base name, with the
// template's workbook extension. Needs m_template to be set.
QString Document::workbookBeside(const QString& plan) const
{
    const QString name = u'.' + m_template->WorkbookExtension();
    const QString beside = stripExtension(plan) + name;
    const QFileInfo link(plan);
    // For a linked plan, a workbook next to the link wins over one next to the linked file. The
    // extra isSymLink test catches a dangling link, for which exists returns false, so it is still
    // reported as the plan's workbook.
    if (!link.isSymLink() || QFileInfo::exists(beside) || QFileInfo(beside).isSymLink())
        return beside;
    // A linked plan whose workbook stays beside the linked file.
    return stripExtension(SaveTemporary::finalTarget(plan)) + name;
}

// Asks whether to go on with the template's starting workbook. The document id replaces the plain
// one when the plan's storage is a word-processor document.
bool Document::continueWithSeed(const QString& id,
                                const QString& documentId,
                                const QString& english,
                                const QString& keptName)
{
    // A silent open goes on with the seed. This must be decided before show, whose silent answer
    // to a yes/no question is No.
    if (m_silent)
        return true;
    const bool document = m_planData && m_planData->PlanDataStorage() == u"WXNWordDoc"_s;
    const QList<QPair<QString, QString>> fills{{u"#filename#"_s, m_workbookSource},
                                               {u"#keptname#"_s, Library::GetFileName(keptName)}};
    return show(document ? documentId : id,
                english,
                MessageRequest::Icon::Question,
                MessageRequest::Buttons::YesNo,
                fills) == MessageAnswer::Yes;
}

bool Document::isTemplateSeed(const QString& filename) const
{
    // A template's seed plan without a workbook of its own starts from the workbook its parent templates hold.
    bool seed = false;
    ignoringErrors([&] {
        const QString own = QDir(m_template->Path()).filePath(u"default.xml"_s);
        // Canonical paths make a link or a relative spelling of the seed compare equal. A template
        // without its own default.xml yields an empty path, which differs from that of an existing
        // plan.
        seed = QFileInfo(own).canonicalFilePath() == QFileInfo(filename).canonicalFilePath();
    });
    return seed;
}

QString Document::seedWorkbook() const
{
    return m_template->ResourceFile(u"default."_s + m_template->WorkbookExtension(), true);
}

// Public entry that wraps openPlan with the clean-up. Lack of temporary space ends with a message
// and false; other exceptions that escape are passed on to the caller after the copies are removed
// and the progress is closed.
bool Document::OpenPlan(const QString& filename, bool extended, bool silent)
{
    m_silent = silent;
    // Used as a scope guard: the deleter frees nothing and only resets the flag on each way out,
    // including exceptions. It lives outside the try so that failOpen in the handler below still
    // sees the silent setting.
    const std::unique_ptr<bool, void (*)(bool*)> speakAgain(&m_silent, [](bool* flag) { *flag = false; });
    bool opened = false;
    try {
        // A plan named relative to the working folder keeps its place whatever that folder becomes.
        opened = openPlan(absolutePath(filename), extended, silent);
    } catch (const NoTemporarySpace&) {
        opened = failOpen(u"prompt_notempspace"_s,
                          u"There is not enough space in the temporary folder #folder# to open the plan."_s,
                          silent,
                          {{u"#folder#"_s, QDir::tempPath()}});
    } catch (const std::exception&) {
        removeWorkingCopies();
        m_inProgress = false;
        ignoringErrors([&] { emit EndProgress(); });
        throw;
    }
    // Covers the refusals and the handled lack of space alike; a successful open keeps its working
    // copies for the life of the plan.
    if (!opened)
        removeWorkingCopies();
    return opened;
}

// Does the actual opening in a fixed order: checks, conversion, copies, plan data, questions,
// workbook, identity. Once StartProgress has been emitted, each return must close the progress,
// which is why failures leave through failOpen or repeat its last steps.
bool Document::openPlan(const QString& filename, bool extended, bool silent)
{
    const QList<QPair<QString, QString>> name{{u"#filename#"_s, filename}};
    QString seedVersion;
    // Comes before the existence checks, so that they judge the file as this step leaves it. Its
    // errors do not stop the open.
    ignoringErrors([&] { finishCutSave(filename); });
    try {
        // Folders, pipes and devices are never read as plans: a pipe would wait for a writer for ever.
        if (QFileInfo::exists(filename) && !QFileInfo(filename).isFile()) {
            show(u"prompt_notaplanfile"_s, u"#filename# is not a plan file."_s, {}, {}, name);
            return false;
        }
        if (!Library::FileExists(filename)) {
            show(u"prompt_filenotfound"_s, u"The plan file #filename# cannot be found."_s, {}, {}, name);
            return false;
        }
        if (!QFileInfo(filename).isReadable()) {
            show(u"prompt_filelocked"_s, u"The plan file #filename# cannot be read."_s, {}, {}, name);
            return false;
        }
        // The refusals above return without EndProgress because the progress has not begun yet.
        m_inProgress = true;
        emit StartProgress();
        if (!m_template)
            throw com::ComError(91, kSource, u"No template is set."_s);
        // Read once, before the loop can replace m_template; the loop compares every cycle with
        // this value.
        seedVersion = GetPlanVersion(m_template->ResourceFile(u"default.xml"_s, true));
    } catch (const std::exception&) {
        return failOpen(u"prompt_erroropeningplan"_s, u"The plan cannot be opened."_s, silent);
    }

    const QString requested = filename;
    QString current = filename;
    m_seededSettings.clear();
    bool sameEdition = true;
    bool extendedConversion = false;
    // A plan kept in a word-processor document belongs to the running edition and has no conversions.
    const bool wordProcessorPlan = filename.endsWith(u".docx"_s) || filename.endsWith(u".doc"_s);
    // Each pass identifies the current file, picks its template and, if the version differs, lets
    // one conversion step move the plan on. The next pass then starts from the converted file in
    // current.
    for (int cycle = 0; !wordProcessorPlan; ++cycle) {
        QString key;
        try {
            key = GetTemplateID(current);
        } catch (const com::ComError& error) {
            // The error's description doubles as the message id, so the kind of failure is told by
            // comparing texts. The size error is recognised by its type instead, because it also
            // carries the line and column.
            const QString id = error.description();
            if (const auto* large = dynamic_cast<const PlanTooLarge*>(&error)) {
                show(id,
                     u"The plan file #filename# is too large for this program to open, at line #line#, column "
                     u"#column#."_s,
                     MessageRequest::Icon::Critical,
                     MessageRequest::Buttons::Ok,
                     {{u"#filename#"_s, requested}, {u"#line#"_s, large->line}, {u"#column#"_s, large->column}});
            } else if (id == u"prompt_ado_plandata"_s) {
                if (show(id,
                         u"This plan was written by an older version that kept plans in a database. Open the page "
                         u"that explains how to convert it?"_s,
                         MessageRequest::Icon::Question,
                         MessageRequest::Buttons::YesNo) == MessageAnswer::Yes)
                    openUrl(DocumentTexts::text(u"url_conversion"_s, u"https://www.example.com/v8/conversion.asp"_s));
            } else {
                show(id, u"The plan cannot be opened."_s);
            }
            m_inProgress = false;
            ignoringErrors([&] { emit EndProgress(); });
            return false;
        }
        // The template's own id is tried first and the edition's id second. key keeps whichever
        // one was looked up last, and the version comparison below depends on it.
        auto found = FindTemplate(key, m_template, true);
        if (!found) {
            key = GetEditionID(current);
            found = FindTemplate(key, m_template, true);
        }
        // No template fits, so the message is chosen from three cases: the edition is installed
        // but not the one running, the plan comes from a user's template, or the edition is absent
        // and its page is offered.
        if (!found) {
            QString edition;
            // Drops the last character of the key, the one that follows the edition's name: "abc8"
            // becomes "abc", the form in which the template list is searched.
            ignoringErrors([&] { edition = GetEditionID(current).chopped(1); });
            bool installed = false;
            ignoringErrors([&] {
                const auto all = WXN8_Template::GlobalTemplates::instance().Templates();
                installed = all && all->contains(edition);
            });
            QString templateID;
            ignoringErrors([&] {
                // A separate plan object is used just to read this one setting, leaving m_planData
                // alone. If it fails, templateID stays empty and the edition message is used.
                PlanData plan;
                plan.OpenPlan(current);
                templateID = otherSetting(plan, WXN8_PlanData::prefPlan, u"TemplateID"_s);
                plan.ClosePlan();
            });
            if (installed) {
                show(u"prompt_editionnotrunning"_s, u"This plan was written with another edition."_s);
            } else if (!templateID.isEmpty() && templateID.compare(edition, Qt::CaseInsensitive) != 0) {
                // A template made by a user, not an edition: no page offers it.
                show(u"prompt_templatenotfound"_s,
                     u"This plan was made from the template #TemplateID#, which is not installed."_s,
                     MessageRequest::Icon::Critical,
                     MessageRequest::Buttons::Ok,
                     {{u"#TemplateID#"_s, templateID}});
            } else if (show(u"prompt_editionnotfound"_s,
                            u"This plan was written with an edition that is not installed."_s,
                            MessageRequest::Icon::Critical,
                            MessageRequest::Buttons::OkCancel) == MessageAnswer::Ok) {
                // The edition comes from the plan file, so it is escaped before it enters the
                // address: "a&b" becomes "a%26b" and cannot add a parameter of its own.
                const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(edition));
                openUrl(DocumentTexts::text(u"url_editionnotfound"_s,
                                            u"https://www.example.com/editions?id=#EditionID#"_s,
                                            {{u"#EditionID#"_s, encoded}}));
            }
            m_inProgress = false;
            ignoringErrors([&] { emit EndProgress(); });
            return false;
        }
        m_template = found;
        const QString planVersion = key + u'.' + GetPlanVersion(current);
        // Both sides have the same shape: key "abc8" with plan version "05" gives "abc8.05", and
        // template ID "ABC" with seed version "05" gives "abc8.05" as well, which ends the loop.
        // The lower-casing matters because the comparison is case-sensitive.
        const QString running = m_template->ID().toLower() + u"8."_s + seedVersion;
        // The cap allows at most 16 conversion steps, in cycles 0 to 15, so conversions that lead
        // back to one another cannot loop for ever. The plan then opens as far as it got.
        if (planVersion == running || cycle >= 16)
            break;
        if (conversionCycle(key, requested, current, sameEdition, extendedConversion, extended, silent) ==
            CycleResult::NoConversion)
            break;
    }

    const QString version = m_template->Version();
    // Takes one major digit, skips the separator and reads up to two minor digits as hundredths:
    // "8.05" gives 8 + 5/100 = 8.05, and "1.99" falls below the minimum of 2.0.
    const double number = version.left(1).toDouble() + version.mid(2, 2).toDouble() / 100.0;
    if (number < kMinimumTemplateVersion)
        return failOpen(u"prompt_updateproduct"_s, u"This plan needs a newer version of the program."_s, silent);

    const QString extension = u"."_s + m_template->WorkbookExtension();
    m_convertedPlan = current != requested;
    // A converted plan already is a working file and needs no copy. Within the same edition it
    // still belongs to the requested file; after a change of edition both master paths stay empty,
    // so the plan has no file of its own and starts from the seed workbook.
    if (current != requested) {
        m_masterDatabase = sameEdition ? requested : QString();
        m_masterSpreadsheet = sameEdition ? stripExtension(requested) + extension : QString();
        m_databaseFile = current;
    } else {
        m_masterDatabase = filename;
        m_masterSpreadsheet = workbookBeside(filename);
        m_databaseFile = newTempFile();
        if (wordProcessorPlan) {
            // The plan reads its copy by the document's extension.
            const QString named = m_databaseFile + filename.mid(filename.lastIndexOf(u'.'));
            // The temporary file was created under a name without the document's extension; it is
            // removed so that only the renamed copy remains.
            QFile::remove(m_databaseFile);
            m_databaseFile = named;
        }
        copyFile(filename, m_databaseFile);
    }
    // The workbook's file: a link that leaves the plan's folder is never followed.
    const QString bookTarget = workbookTarget(m_masterSpreadsheet, m_masterDatabase);
    // Temporaries of the user's files that a save ended by a crash left behind.
    for (const QString& file :
         {m_masterDatabase.isEmpty() ? QString() : SaveTemporary::finalTarget(m_masterDatabase), bookTarget}) {
        if (!file.isEmpty())
            SaveTemporary::removeStale(file);
    }
    // A plan another holder keeps locked opens without its own files: it is saved under a new name.
    m_openedReadOnly = !m_masterDatabase.isEmpty() && lockedByOther(m_masterDatabase);
    m_spreadsheetFile = newTempFile();
    // Only a regular file is read as the workbook; anything else in its place, a link out of the plan's folder
    // too, counts as damaged.
    const QFileInfo book(m_masterSpreadsheet);
    // workbookTarget leaves a link unresolved when it points out of the plan's folder, so a target
    // that is still a link means exactly that case.
    m_workbookLinkedOut = !m_masterSpreadsheet.isEmpty() && QFileInfo(bookTarget).isSymLink();
    m_workbookFromMaster = !m_masterSpreadsheet.isEmpty() && !m_workbookLinkedOut && book.isFile();
    // Read covers a usable workbook and the cases where none is expected: no master path, a
    // converted plan, or a template's seed. Damaged means something other than a usable file
    // stands there, a dangling link included. Missing means an unconverted plan has nothing beside
    // it.
    m_workbookState = m_masterSpreadsheet.isEmpty() || m_workbookFromMaster ? WorkbookState::Read
                      : book.exists() || book.isSymLink()                   ? WorkbookState::Damaged
                      : current == requested && !isTemplateSeed(filename)   ? WorkbookState::Missing
                                                                            : WorkbookState::Read;
    // Kept apart from the master path, which is cleared below for a locked plan, because later
    // messages still name this file.
    m_workbookSource = m_masterSpreadsheet;
    m_missingWorkbook.clear();
    copyFile(m_workbookFromMaster ? m_masterSpreadsheet : seedWorkbook(), m_spreadsheetFile);
    // Must follow the copying and the state decision, which both read the master paths. From here
    // on, empty paths mean there is no file to save back to.
    if (m_openedReadOnly) {
        m_masterDatabase.clear();
        m_masterSpreadsheet.clear();
    }
    emit ProgressUpdated(30);

    m_planData = std::make_unique<PlanData>();
    if (!m_planData->OpenPlan(m_databaseFile)) {
        if (wordProcessorPlan) {
            // The plan says why its document cannot be read; it read the private copy, the user knows the file.
            const auto error = m_planData->Error();
            QString why = error.isNull() ? QString() : error.selectSingleNode(u"description"_s).text();
            if (m_databaseFile != filename) {
                // The full path is replaced before the bare name. The other way round, the name
                // inside the path would change first and the full path would no longer match.
                why.replace(m_databaseFile, filename);
                why.replace(QFileInfo(m_databaseFile).fileName(), QFileInfo(filename).fileName());
            }
            show(u"prompt_wordplannotread"_s,
                 u"The plan #filename# cannot be opened."_s,
                 MessageRequest::Icon::Critical,
                 MessageRequest::Buttons::Ok,
                 name,
                 why.isEmpty() ? QString() : u"\r\n\r\n"_s + why);
            return failOpen(QString(), QString(), silent);
        }
        return failOpen(u"prompt_erroropeningplan"_s, u"The plan cannot be opened."_s, silent);
    }
    // A document an earlier release wrote keeps only the outline it shows: it takes its edition's others.
    if (auto* store = dynamic_cast<WXN8_PlanData::WordDocData*>(m_planData->Data().get());
        store && !store->keptOutlines() && m_template) {
        ignoringErrors([&] {
            PlanData seed;
            if (seed.OpenPlan(m_template->ResourceFile(u"default.xml"_s, true)))
                m_planData->adoptDocumentOutlines(seed);
        });
    }
    // A plan kept in a word-processor document opens on the workbook it carries: its figures are the plan's own.
    m_workbookInDocument.clear();
    // Order matters: the workbook is chosen only after the document part has been accepted. Either
    // refusal ends the open with no further message from here.
    if (wordProcessorPlan && (!acceptDocumentPart(filename) || !chooseDocumentWorkbook(filename, bookTarget)))
        return failOpen(QString(), QString(), silent);
    // What the reading of the plan had to correct is said before the corrected plan can replace the file.
    QStringList repairs = m_planData->Repairs();
    const QList<std::pair<QString, QVariant>> settingsRepaired = settingRepairs(repairs);
    // A silent open accepts the repairs without asking; going through show would return Cancel and
    // refuse the plan.
    if (!repairs.isEmpty() && !m_silent &&
        show(u"prompt_planrepaired"_s,
             u"The plan file #filename# holds errors:#list#Open it anyway?"_s,
             MessageRequest::Icon::Question,
             MessageRequest::Buttons::OkCancel,
             {{u"#filename#"_s, filename}, {u"#list#"_s, u"\r\n\r\n"_s + repairs.join(u"\r\n"_s) + u"\r\n\r\n"_s}}) !=
            MessageAnswer::Ok)
        return failOpen(QString(), QString(), silent);
    // Applied only after the user agreed to the repairs. Each setting has its own error guard, so
    // one that cannot be written does not hold back the rest.
    for (const auto& [setting, value] : settingsRepaired) {
        ignoringErrors([&] {
            // A setting whose value cannot be read is written anew.
            const auto settings = m_planData->Data()->PlanSettings();
            if (!settings->Item(setting))
                settings->Remove(setting);
            settings->Add(setting, value);
        });
    }
    // A missing workbook is worth a question only if the plan carries save stamps; without them it
    // silently starts from the seed. A damaged one is always asked about, unless the open is
    // silent.
    if (m_workbookState == WorkbookState::Damaged || (m_workbookState == WorkbookState::Missing && hasSaveStamps())) {
        const bool damaged = m_workbookState == WorkbookState::Damaged;
        const bool agreed =
            m_workbookLinkedOut
                ? continueWithSeed(u"prompt_linkedworkbook"_s,
                                   u"prompt_documentlinkedworkbook"_s,
                                   u"The workbook #filename# of this plan is a link to a file outside the plan's "
                                   u"folder, which is not followed. Open the plan with the starting workbook?"_s,
                                   keptWorkbookName(m_workbookSource))
            : damaged
                ? continueWithSeed(u"prompt_damagedworkbook"_s,
                                   u"prompt_documentdamagedworkbook"_s,
                                   u"The workbook #filename# of this plan cannot be read. Open the plan with the "
                                   u"starting workbook?"_s,
                                   keptWorkbookName(m_workbookSource))
                : continueWithSeed(u"prompt_workbookmissing"_s,
                                   u"prompt_workbookmissing"_s,
                                   u"The workbook #filename# of this plan cannot be found. Open the plan with the "
                                   u"starting workbook?"_s,
                                   QString());
        if (!agreed)
            return failOpen(QString(), QString(), silent);
        // Remembers the user's file that the seed stands in for. A plan opened read-only will not
        // be saved over its own files, so nothing is noted for it.
        if (damaged && !m_openedReadOnly)
            m_damagedWorkbook = bookTarget;
    }
    tellContradictedAnswers();
    takeWorkbookSettings();
    // A plan that was kept with a workbook names the one it lacks; a word-processor plan's tables were published
    // from one.
    if (m_workbookState == WorkbookState::Missing && (wordProcessorPlan || hasSaveStamps()))
        m_missingWorkbook = m_workbookSource;
    if (extendedConversion) {
        const QString symbol = GetTemplateCurrencySymbol(*m_template);
        ignoringErrors([&] {
            m_planData->Data()->OtherSettings()->Add(WXN8_PlanData::prefTables, u"currencysymbol"_s, symbol);
        });
    }
    emit ProgressUpdated(30);
    if (!OpenWorkbook(true)) {
        // The user has just refused the replacement workbook, so no second error message follows.
        if (m_openDeclined)
            return failOpen(QString(), QString(), silent);
        return failOpen(u"prompt_erroropeningplan"_s, u"The plan cannot be opened."_s, silent);
    }
    reportCircularReference();
    if (wordProcessorPlan)
        keepDocumentPages();
    // Placed after the workbook has opened, so a plan whose open fails or is declined does not get
    // this far.
    writeIdentity();

    emit StartProgressSubtask(30);
    if (auto outline = m_planData->Outline())
        outline->Refresh();
    bindPlanEvents();
    if (const auto mode = m_template->Mode()) {
        for (const auto& [field, value] : mode->Fields())
            m_planData->Data()->PlanSettings()->Add(field, value);
    }
    ReassertTitles();
    // A document opened on the workbook it carries shows what that workbook publishes: a save writes again only the
    // tables and charts whose figures change from now on.
    if (wordProcessorPlan)
        ignoringErrors([&] { m_workbook->rememberDocumentFigures(!m_workbookInDocument.isEmpty()); });
    // The identity, mode fields and titles written above are changes made by the open itself; the
    // flag is reset after them so that a freshly opened plan does not count as edited.
    setIsDirty(false);
    emit ProgressUpdated(100);
    emit EndProgress();
    m_inProgress = false;
    return true;
}

// Stamps the plan with its ids, data version and start date. The steps are guarded one by one, so
// a setting that fails does not keep the following ones from being written.
void Document::writeIdentity()
{
    const QString documentID = writeDocumentIdentity();
    const auto data = m_planData->Data();
    // The options of a plan kept in a document name the plan by the id the document records.
    if (!documentID.isEmpty())
        ignoringErrors([&] { data->OtherSettings()->Add(WXN8_PlanData::prefPlan, u"PlanID"_s, documentID); });
    ignoringErrors([&] {
        // Rewritten on each open, unlike the ids below. Template version "8.05" gives "905": the
        // digit 9 followed by the two characters after the separator.
        data->PlanSettings()->Add(u"appdataversion"_s, QString(u'9' + m_template->Version().mid(2, 2)));
    });
    const auto addOnce = [&](const QString& key, const QString& value) {
        ignoringErrors([&] {
            if (otherSetting(*m_planData, WXN8_PlanData::prefPlan, key).isEmpty())
                data->OtherSettings()->Add(WXN8_PlanData::prefPlan, key, value);
        });
    };
    // An existing id is kept, so the plan stays recognisable across opens; only an empty one is
    // filled in.
    addOnce(u"PlanID"_s, newGuid());
    addOnce(u"TemplateID"_s, m_template->ID());
    addOnce(u"EditionID"_s, m_template->EditionID());
    ignoringErrors([&] {
        // Month and year are set together and only when the month is absent, so an existing start
        // is not moved to today.
        if (!data->PlanSettings()->Exists(u"StartingMonth"_s)) {
            const QDate today = QDate::currentDate();
            data->PlanSettings()->Add(u"StartingMonth"_s, today.month());
            data->PlanSettings()->Add(u"StartingYear"_s, today.year());
        }
    });
}

// Binds the working workbook to the plan and loads its tables. With retrySeed set, a failure or an
// outdated workbook leads to a second and last attempt on the template's workbook; that attempt
// neither compares releases nor retries.
bool Document::OpenWorkbook(bool retrySeed)
{
    bool result = true;
    bool bound = false;
    m_workbookLossesAccepted = false;
    try {
        m_workbook = std::make_unique<WorkbookWrapper>();
        m_workbook->DeserializeResources(DocumentTexts::node(u"workbook"_s));
        m_workbook->setLocaleID(m_localeID);
        m_workbook->setHelpfile(m_helpfile);
        // Resources, locale and help file are set before this call. An exception from any of these
        // steps counts the same as a workbook that would not bind.
        bound = m_workbook->InitBookviewMaster(m_spreadsheetFile, m_planData.get());
    } catch (const std::exception&) {
        bound = false;
    }
    if (!bound) {
        result = false;
        // The user's own workbook that cannot be read is replaced only when the user agrees, and kept aside.
        if (retrySeed && m_workbookFromMaster) {
            // Cleared first, since from here on the working copy no longer stands for the user's
            // own workbook. If the seed was already in use, no question is asked and it is simply
            // copied afresh.
            m_workbookFromMaster = false;
            if (!continueWithoutUnreadableWorkbook()) {
                m_openDeclined = true;
                return false;
            }
            if (!m_openedReadOnly)
                m_damagedWorkbook = workbookTarget(m_workbookSource, m_masterDatabase);
        }
    } else {
        bool replace = false;
        if (retrySeed) {
            QString seed;
            QString plan;
            // If either release cannot be read, its text stays empty, yields no major number and
            // so leads to the forced replacement.
            ignoringErrors([&] { seed = GetTemplateWorkbookRelease(*m_template); });
            ignoringErrors([&] {
                plan = m_workbook->BookViewMaster()->GetRangeValues(u"release"_s, 1, 1, false).toString();
            });
            const auto [seedMajor, seedMinor] = releaseParts(seed);
            const auto [planMajor, planMinor] = releaseParts(plan);
            // With seed "8.05", a workbook "7.9" has major 7 < 8 and is replaced with just a
            // notice, while "8.3" has minor 3 < 5 and the user may choose. In a silent open the
            // choice comes out as No, so the plan's workbook stays.
            if (!seedMajor || !planMajor || *planMajor < *seedMajor) {
                show(u"prompt_forceupdate_workbook"_s,
                     u"The plan's workbook is out of date and is replaced by the template's workbook."_s,
                     MessageRequest::Icon::Information);
                replace = true;
            } else if (!seedMinor || !planMinor || *planMinor < *seedMinor) {
                replace = show(u"prompt_suggestupdate_workbook"_s,
                               u"A newer workbook is available for this plan. Use it?"_s,
                               MessageRequest::Icon::Information,
                               MessageRequest::Buttons::YesNo) == MessageAnswer::Yes;
            }
        }
        if (replace) {
            result = false;
        } else {
            // Tables are loaded only when the workbook is kept; for one about to be replaced the
            // work would be lost.
            try {
                m_workbook->InitUserDefinedTables();
                result = m_workbook->LoadTableData();
            } catch (const std::exception&) {
                result = false;
            }
        }
    }
    if (result || !retrySeed)
        return result;
    // Closed before its file is overwritten with the seed, so the copy does not run against a
    // workbook that is still open.
    if (m_workbook)
        m_workbook->CloseWorkbook();
    copyFile(seedWorkbook(), m_spreadsheetFile);
    return OpenWorkbook(false);
}

// The document keeps ownership; the pointer is null before the first open and stops being valid
// once another open replaces the plan data.
QObject* Document::plandataObject() const
{
    return m_planData.get();
}

QVariant Document::templateValue() const
{
    return m_template ? com::fromObject(m_template) : com::Nothing();
}

// Accepts a template, or Nothing or Empty to clear it. A value of another type raises a type
// mismatch and leaves the current template in place.
void Document::setTemplateValue(const QVariant& value)
{
    if (com::isNothing(value) || com::isEmpty(value)) {
        m_template.reset();
        return;
    }
    // Assigning the template already held is a no-op and needs no cast.
    if (m_template && com::objectOf(value) == m_template.get())
        return;
    auto templ = std::dynamic_pointer_cast<WXN8_Template::Template>(com::objectRefOf(value));
    if (!templ)
        com::raise(com::ComError::TypeMismatch);
    m_template = std::move(templ);
}

// Owned by the document. OpenWorkbook builds a new wrapper on each attempt, so a pointer fetched
// earlier must not be kept across an open.
QObject* Document::workbookObject() const
{
    return m_workbook.get();
}

// Object-typed front for the overload that takes a PlanData. A null pointer fails the cast just
// like a foreign object and raises the type mismatch.
QString Document::GetTemplateIDFromPlandata(QObject* plandata)
{
    auto* plan = qobject_cast<PlanData*>(plandata);
    if (!plan)
        com::raise(com::ComError::TypeMismatch);
    return GetTemplateIDFromPlandata(*plan);
}

QString Document::GetEditionIDFromPlandata(QObject* plandata)
{
    auto* plan = qobject_cast<PlanData*>(plandata);
    if (!plan)
        com::raise(com::ComError::TypeMismatch);
    return GetEditionIDFromPlandata(*plan);
}

// Variant front for the typed overload used by openPlan. Nothing, Empty and an omitted argument
// all mean no default template, whereas an object of the wrong type is an error. A search without
// a result returns Nothing rather than raising.
QVariant Document::FindTemplate(const QString& templateID, const QVariant& defaultTemplate, bool extended)
{
    std::shared_ptr<WXN8_Template::Template> given;
    if (!com::isNothing(defaultTemplate) && !com::isEmpty(defaultTemplate) && !com::isMissing(defaultTemplate)) {
        given = std::dynamic_pointer_cast<WXN8_Template::Template>(com::objectRefOf(defaultTemplate));
        if (!given)
            com::raise(com::ComError::TypeMismatch);
    }
    const auto found = FindTemplate(templateID, given, extended);
    return found ? com::fromObject(found) : com::Nothing();
}

} // namespace WXN8_Document
