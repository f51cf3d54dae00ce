#include "WXN8_Document/Document.h"

#include "WXN8_Document/DocumentTexts.h"
#include "WXN8_Document/Library.h"
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLData.h"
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
#include "platform/xml/XsltTransform.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::files::SaveTemporary;
using WXN8_PlanData::PlanData;

namespace WXN8_Document {

namespace {

constexpr qint32 kObjectErrorBase = qint32(0x80040000u);
const QString kSource = u"WXN8_Document.Document"_s;
// The oldest template format this program opens.
constexpr double kMinimumTemplateVersion = 2.0;

/** An identification failure: its description is the id of the message that explains it. */
[[noreturn]] void raiseMessage(const QString& id)
{
    throw com::ComError(kObjectErrorBase, kSource, id);
}

template<typename Step>
void ignoringErrors(Step step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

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

/** The plan's path without its extension. */
QString stripExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > path.lastIndexOf(u'/') ? path.left(dot) : path;
}

/** Raised when the temporary folder has no room left: the open says so instead of failing blindly. */
struct NoTemporarySpace : com::ComError
{
    NoTemporarySpace() : com::ComError(61, u"WXN8_Document.Document"_s, u"Not enough space in the temporary folder."_s)
    {
    }
};

bool isOutOfSpace(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

/** A new empty file in the process's private temporary folder. */
QString newTempFile()
{
    const QString folder = common::TempFolder::path();
    if (folder.isEmpty())
        throw NoTemporarySpace();
    QTemporaryFile file(folder + u"/wxnXXXXXX.tmp"_s);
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

/** Copies over an existing target; a copy into the temporary folder that runs out of room says so. */
void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    QFile source(from);
    QFile target(to);
    const auto failed = [&](const QString& reason) {
        const int error = errno;
        target.close();
        QFile::remove(to);
        if (isOutOfSpace(error) && to.startsWith(common::TempFolder::path() + u'/'))
            throw NoTemporarySpace();
        throw com::ComError(75, kSource, u"%1 cannot be copied to %2: %3"_s.arg(from, to, reason));
    };
    if (!source.open(QIODevice::ReadOnly))
        failed(source.errorString());
    errno = 0;
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failed(target.errorString());
    target.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    for (QByteArray chunk; !(chunk = source.read(1 << 20)).isEmpty();) {
        errno = 0;
        if (target.write(chunk) != chunk.size())
            failed(target.errorString());
    }
    errno = 0;
    if (source.error() != QFileDevice::NoError)
        failed(source.errorString());
    if (!target.flush())
        failed(target.errorString());
    target.close();
}

/** A path made absolute against the working folder, without "." and ".." parts. */
QString absolutePath(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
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

/** The major and minor parts of a release text; nullopt for a part that is no number. */
std::pair<std::optional<int>, std::optional<int>> releaseParts(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    auto number = [](const QString& part) -> std::optional<int> {
        bool ok = false;
        const int n = part.toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    return {number(parts.value(0)), parts.size() > 1 ? number(parts.value(1)) : std::nullopt};
}

/**
 * Whether the template takes plans of the key: its own edition key or one of its conversions, compared whole and
 * ignoring case (a conversion id may carry a version after a dot).
 */
bool supports(const WXN8_Template::Template& templ, const QString& key, bool extended)
{
    if (key.isEmpty())
        return false;
    if (key.compare(templ.EditionID() + u'8', Qt::CaseInsensitive) == 0)
        return true;
    for (const auto& conversion : templ.SupportingTemplates()) {
        if (conversion->MustBeExtended() && !extended)
            continue;
        const QString id = conversion->ID();
        if (key.compare(id, Qt::CaseInsensitive) == 0 || key.compare(id.section(u'.', 0, 0), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

Document::Document(QObject* parent)
    : QObject(parent)
{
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

MessageAnswer Document::show(const QString& id,
                             const QString& english,
                             MessageRequest::Icon icon,
                             MessageRequest::Buttons buttons,
                             const QList<QPair<QString, QString>>& fills,
                             const QString& suffix,
                             bool productTitle)
{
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
    return hook ? hook(request) : quiet;
}

void Document::openUrl(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
        return;
    if (const auto& hook = DocumentHooks::current().openUrl)
        hook(url);
}

bool Document::failOpen(const QString& id,
                        const QString& english,
                        bool silent,
                        const QList<QPair<QString, QString>>& fills)
{
    Q_UNUSED(silent);
    if (!id.isEmpty())
        show(id, english, MessageRequest::Icon::Critical, MessageRequest::Buttons::Ok, fills);
    m_inProgress = false;
    ignoringErrors([&] { emit EndProgress(); });
    return false;
}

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

QString Document::workbookBeside(const QString& plan) const
{
    const QString name = u'.' + m_template->WorkbookExtension();
    const QString beside = stripExtension(plan) + name;
    const QFileInfo link(plan);
    if (!link.isSymLink() || QFileInfo::exists(beside) || QFileInfo(beside).isSymLink())
        return beside;
    // A linked plan whose workbook stays beside the linked file.
    return stripExtension(SaveTemporary::finalTarget(plan)) + name;
}

bool Document::continueWithSeed(const QString& id, const QString& english, const QString& keptName)
{
    if (m_silent)
        return true;
    const QList<QPair<QString, QString>> fills{{u"#filename#"_s, m_workbookSource},
                                               {u"#keptname#"_s, Library::GetFileName(keptName)}};
    return show(id, english, MessageRequest::Icon::Question, MessageRequest::Buttons::YesNo, fills) ==
           MessageAnswer::Yes;
}

bool Document::isTemplateSeed(const QString& filename) const
{
    // A template's seed plan without a workbook of its own starts from the workbook its parent templates hold.
    bool seed = false;
    ignoringErrors([&] {
        const QString own = QDir(m_template->Path()).filePath(u"default.xml"_s);
        seed = QFileInfo(own).canonicalFilePath() == QFileInfo(filename).canonicalFilePath();
    });
    return seed;
}

QString Document::seedWorkbook() const
{
    return m_template->ResourceFile(u"default."_s + m_template->WorkbookExtension(), true);
}

bool Document::OpenPlan(const QString& filename, bool extended, bool silent)
{
    m_silent = silent;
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
    if (!opened)
        removeWorkingCopies();
    return opened;
}

bool Document::openPlan(const QString& filename, bool extended, bool silent)
{
    const QList<QPair<QString, QString>> name{{u"#filename#"_s, filename}};
    QString seedVersion;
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
        m_inProgress = true;
        emit StartProgress();
        if (!m_template)
            throw com::ComError(91, kSource, u"No template is set."_s);
        seedVersion = GetPlanVersion(m_template->ResourceFile(u"default.xml"_s, true));
    } catch (const std::exception&) {
        return failOpen(u"prompt_erroropeningplan"_s, u"The plan cannot be opened."_s, silent);
    }

    const QString requested = filename;
    QString current = filename;
    bool sameEdition = true;
    bool extendedConversion = false;
    // A plan kept in a word-processor document belongs to the running edition and has no conversions.
    const bool wordProcessorPlan = filename.endsWith(u".docx"_s) || filename.endsWith(u".doc"_s);
    for (int cycle = 0; !wordProcessorPlan; ++cycle) {
        QString key;
        try {
            key = GetTemplateID(current);
        } catch (const com::ComError& error) {
            const QString id = error.description();
            if (id == u"prompt_ado_plandata"_s) {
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
        auto found = FindTemplate(key, m_template, true);
        if (!found) {
            key = GetEditionID(current);
            found = FindTemplate(key, m_template, true);
        }
        if (!found) {
            QString edition;
            ignoringErrors([&] { edition = GetEditionID(current).chopped(1); });
            bool installed = false;
            ignoringErrors([&] {
                const auto all = WXN8_Template::GlobalTemplates::instance().Templates();
                installed = all && all->contains(edition);
            });
            QString templateID;
            ignoringErrors([&] {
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
        const QString running = m_template->ID().toLower() + u"8."_s + seedVersion;
        if (planVersion == running || cycle >= 16)
            break;
        if (conversionCycle(key, requested, current, sameEdition, extendedConversion, extended, silent) ==
            CycleResult::NoConversion)
            break;
    }

    const QString version = m_template->Version();
    const double number = version.left(1).toDouble() + version.mid(2, 2).toDouble() / 100.0;
    if (number < kMinimumTemplateVersion)
        return failOpen(u"prompt_updateproduct"_s, u"This plan needs a newer version of the program."_s, silent);

    const QString extension = u"."_s + m_template->WorkbookExtension();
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
            QFile::remove(m_databaseFile);
            m_databaseFile = named;
        }
        copyFile(filename, m_databaseFile);
    }
    // Temporaries of the user's files that a save ended by a crash left behind.
    for (const QString& file : {m_masterDatabase, m_masterSpreadsheet}) {
        if (!file.isEmpty())
            SaveTemporary::removeStale(SaveTemporary::finalTarget(file));
    }
    // A plan another holder keeps locked opens without its own files: it is saved under a new name.
    m_openedReadOnly = !m_masterDatabase.isEmpty() && lockedByOther(m_masterDatabase);
    m_spreadsheetFile = newTempFile();
    // Only a regular file is read as the workbook; anything else in its place counts as damaged.
    const QFileInfo book(m_masterSpreadsheet);
    m_workbookFromMaster = !m_masterSpreadsheet.isEmpty() && book.isFile();
    m_workbookState = m_masterSpreadsheet.isEmpty() || m_workbookFromMaster ? WorkbookState::Read
                      : book.exists() || book.isSymLink()                   ? WorkbookState::Damaged
                      : current == requested && !isTemplateSeed(filename)   ? WorkbookState::Missing
                                                                            : WorkbookState::Read;
    m_workbookSource = m_masterSpreadsheet;
    copyFile(m_workbookFromMaster ? m_masterSpreadsheet : seedWorkbook(), m_spreadsheetFile);
    if (m_openedReadOnly) {
        m_masterDatabase.clear();
        m_masterSpreadsheet.clear();
    }
    emit ProgressUpdated(30);

    m_planData = std::make_unique<PlanData>();
    if (!m_planData->OpenPlan(m_databaseFile)) {
        if (wordProcessorPlan) {
            // The plan says why its document cannot be read (markup, a damaged package).
            const auto error = m_planData->Error();
            const QString why = error.isNull() ? QString() : error.selectSingleNode(u"description"_s).text();
            show(u"prompt_erroropeningplan"_s,
                 u"The plan cannot be opened."_s,
                 MessageRequest::Icon::Critical,
                 MessageRequest::Buttons::Ok,
                 {},
                 why.isEmpty() ? QString() : u"\r\n\r\n"_s + why);
            return failOpen(QString(), QString(), silent);
        }
        return failOpen(u"prompt_erroropeningplan"_s, u"The plan cannot be opened."_s, silent);
    }
    // What the reading of the plan had to correct is said before the corrected plan can replace the file.
    const QStringList repairs = m_planData->Repairs();
    if (!repairs.isEmpty() && !m_silent &&
        show(u"prompt_planrepaired"_s,
             u"The plan file #filename# holds errors:#list#Open it anyway?"_s,
             MessageRequest::Icon::Question,
             MessageRequest::Buttons::OkCancel,
             {{u"#filename#"_s, filename}, {u"#list#"_s, u"\r\n\r\n"_s + repairs.join(u"\r\n"_s) + u"\r\n\r\n"_s}}) !=
            MessageAnswer::Ok)
        return failOpen(QString(), QString(), silent);
    if (m_workbookState == WorkbookState::Damaged || (m_workbookState == WorkbookState::Missing && hasSaveStamps())) {
        const bool damaged = m_workbookState == WorkbookState::Damaged;
        const bool agreed =
            damaged ? continueWithSeed(u"prompt_damagedworkbook"_s,
                                       u"The workbook #filename# of this plan cannot be read. Open the plan with the "
                                       u"starting workbook?"_s,
                                       keptWorkbookName(m_workbookSource))
                    : continueWithSeed(u"prompt_workbookmissing"_s,
                                       u"The workbook #filename# of this plan cannot be found. Open the plan with the "
                                       u"starting workbook?"_s,
                                       QString());
        if (!agreed)
            return failOpen(QString(), QString(), silent);
        if (damaged && !m_openedReadOnly)
            m_damagedWorkbook = SaveTemporary::finalTarget(m_workbookSource);
    }
    if (extendedConversion) {
        const QString symbol = GetTemplateCurrencySymbol(*m_template);
        ignoringErrors([&] {
            m_planData->Data()->OtherSettings()->Add(WXN8_PlanData::prefTables, u"currencysymbol"_s, symbol);
        });
    }
    emit ProgressUpdated(30);
    if (!OpenWorkbook(true)) {
        if (m_openDeclined)
            return failOpen(QString(), QString(), silent);
        return failOpen(u"prompt_erroropeningplan"_s, u"The plan cannot be opened."_s, silent);
    }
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
    setIsDirty(false);
    emit ProgressUpdated(100);
    emit EndProgress();
    m_inProgress = false;
    return true;
}

void Document::writeIdentity()
{
    const auto data = m_planData->Data();
    ignoringErrors([&] {
        data->PlanSettings()->Add(u"appdataversion"_s, QString(u'9' + m_template->Version().mid(2, 2)));
    });
    const auto addOnce = [&](const QString& key, const QString& value) {
        ignoringErrors([&] {
            if (otherSetting(*m_planData, WXN8_PlanData::prefPlan, key).isEmpty())
                data->OtherSettings()->Add(WXN8_PlanData::prefPlan, key, value);
        });
    };
    addOnce(u"PlanID"_s, newGuid());
    addOnce(u"TemplateID"_s, m_template->ID());
    addOnce(u"EditionID"_s, m_template->EditionID());
    ignoringErrors([&] {
        if (!data->PlanSettings()->Exists(u"StartingMonth"_s)) {
            const QDate today = QDate::currentDate();
            data->PlanSettings()->Add(u"StartingMonth"_s, today.month());
            data->PlanSettings()->Add(u"StartingYear"_s, today.year());
        }
    });
}

namespace {

/** What `read` gives of the plan file, opened for the reading and closed again. */
template<typename Read>
QString readPlan(const QString& filename, Read read)
{
    PlanData plan;
    plan.OpenPlan(filename);
    const QString value = read(plan);
    plan.ClosePlan();
    return value;
}

} // namespace

QString Document::GetTemplateID(const QString& filename)
{
    return readPlan(filename, [this](PlanData& plan) { return GetTemplateIDFromPlandata(plan); });
}

QString Document::GetEditionID(const QString& filename)
{
    return readPlan(filename, [this](PlanData& plan) { return GetEditionIDFromPlandata(plan); });
}

namespace {

/** Raises the message of a plan that cannot be identified; returns for the XML plan types. */
void checkPlanType(PlanData& plan)
{
    switch (plan.PlanType()) {
    case 10:
    case 99:
    case 100:
        raiseMessage(u"prompt_ado_plandata"_s);
    case 11: {
        const qint64 number = plan.Error().isNull()
                                  ? 0
                                  : plan.Error().selectSingleNode(u"number"_s).text().toLongLong() - kObjectErrorBase;
        if (number == 1000) {
            // Only a version above those this program reads is a newer one; any other version is a damaged file.
            bool isNumber = false;
            const int major = plan.Version().section(u'.', 0, 0).trimmed().toInt(&isNumber);
            raiseMessage(isNumber && major > 8 ? u"prompt_forceupdate_software"_s : u"prompt_badplanversion"_s);
        }
        if (number == 5000)
            raiseMessage(u"prompt_xml_notplandata"_s);
        if (number == 2100)
            raiseMessage(u"prompt_ado_notplandata"_s);
        raiseMessage(u"prompt_erroropeningplan"_s);
    }
    case 101:
    case 102:
    case 103:
        // A plan element without any content is no plan of any edition.
        if (!plan.HasContent())
            raiseMessage(u"prompt_emptyplan"_s);
        return;
    default:
        raiseMessage(u"prompt_erroropeningplan"_s);
    }
}

} // namespace

QString Document::GetTemplateIDFromPlandata(PlanData& plan)
{
    checkPlanType(plan);
    QString id;
    if (plan.PlanType() == 101) {
        id = otherSetting(plan, WXN8_PlanData::prefPlan, u"EditionID"_s);
    } else {
        id = otherSetting(plan, WXN8_PlanData::prefPlan, u"TemplateID"_s);
        if (id.isEmpty() && m_template)
            id = m_template->ID();
    }
    return id.toLower() + QString::number(plan.MajorVersion());
}

QString Document::GetEditionIDFromPlandata(PlanData& plan)
{
    checkPlanType(plan);
    QString id = otherSetting(plan, WXN8_PlanData::prefPlan, u"EditionID"_s);
    if (id.isEmpty() && plan.PlanType() != 101 && m_template)
        id = m_template->ID();
    return id.toLower() + QString::number(plan.MajorVersion());
}

std::shared_ptr<WXN8_Template::Template> Document::FindTemplate(const QString& templateID,
                                                 const std::shared_ptr<WXN8_Template::Template>& defaultTemplate,
                                                 bool extended)
{
    auto& global = WXN8_Template::GlobalTemplates::instance();
    WXN8_Template::TemplateCollection candidates;
    ignoringErrors([&] {
        if (defaultTemplate)
            candidates = global.GetFamily(*defaultTemplate);
        else if (const auto all = global.Templates())
            candidates = *all;
    });
    if (templateID.endsWith(u'8')) {
        const QString id = templateID.chopped(1);
        if (candidates.contains(id))
            return candidates.item(id);
    }
    if (defaultTemplate) {
        const QString edition = defaultTemplate->EditionID();
        if (candidates.contains(edition) && supports(*candidates.item(edition), templateID, extended))
            return candidates.item(edition);
        if (supports(*defaultTemplate, templateID, extended))
            return defaultTemplate;
    }
    for (qsizetype i = 1; i <= candidates.count(); ++i) {
        if (supports(*candidates.item(qint32(i)), templateID, extended))
            return candidates.item(qint32(i));
    }
    return nullptr;
}

QString Document::GetPlanVersion(const QString& filename)
{
    return readPlan(filename, [this](PlanData& plan) { return GetPlanVersionFromPlandata(plan); });
}

QString Document::GetPlanVersionFromPlandata(PlanData& plan)
{
    const QString version = otherSetting(plan, WXN8_PlanData::prefPlan, u"Version"_s);
    bool hasBreakEvenActual = false;
    if (version == u"8.00.000"_s) {
        ignoringErrors([&] {
            hasBreakEvenActual = plan.Data()->Tables()->Item(u"21000000000000000000000000001300"_s) != nullptr;
        });
    }
    return hasBreakEvenActual ? u"8.01.000"_s : version;
}

QString Document::GetTemplateCurrencySymbol(const WXN8_Template::Template& templ)
{
    return readPlan(templ.ResourceFile(u"default.xml"_s, true), [](PlanData& plan) {
        return otherSetting(plan, WXN8_PlanData::prefTables, u"currencysymbol"_s);
    });
}

Document::CycleResult Document::conversionCycle(const QString& key,
                                                const QString& requested,
                                                QString& current,
                                                bool& sameEdition,
                                                bool& extendedConversion,
                                                bool extended,
                                                bool silent)
{
    WXN8_Template::Conversion entry;
    entry.setSeedDatabase(m_template->ResourceFile(u"default.xml"_s, true));
    const auto& supported = m_template->SupportingTemplates();
    const QString withVersion = key + u'.' + GetPlanVersion(current);
    std::shared_ptr<WXN8_Template::Conversion> found;
    ignoringErrors([&] {
        if (supported.contains(withVersion))
            found = supported.item(withVersion);
        else if (supported.contains(key))
            found = supported.item(key);
    });
    if (!found)
        return CycleResult::NoConversion;
    if (key != m_template->ID().toLower() + u'8')
        sameEdition = false;
    entry.Deserialize(found->Serialize());
    const QString previous = current;
    current = newTempFile();
    const auto full = [&](const QString& name) { return name.isEmpty() ? name : m_template->ResourceFile(name, true); };
    entry.setConversionXSL(full(entry.ConversionXSL()));
    entry.setDefaultDatabase(full(entry.DefaultDatabase()));
    entry.setDefaultWorkbook(full(entry.DefaultWorkbook()));
    Convert(entry, previous, current);
    if (!silent) {
        const QString edition = GetEditionID(current);
        if (edition == m_template->ID() + u'8' || edition == m_template->ID().toLower() + u'8')
            conversionMessage(entry, key, edition, extended);
    }
    if (entry.MustBeExtended() && extended)
        extendedConversion = true;
    if (previous != requested)
        QFile::remove(previous);
    return CycleResult::Converted;
}

void Document::conversionMessage(const WXN8_Template::Conversion& entry,
                                 const QString& key,
                                 const QString& edition,
                                 bool extended)
{
    const auto info = MessageRequest::Icon::Information;
    if (m_template->CustomConversionPrompts()) {
        // The template names the message; one the library does not hold shows nothing.
        const QString id = extended ? entry.Prompt_Extended() : entry.Prompt();
        if (!id.isEmpty() && !DocumentTexts::text(id, QString()).isEmpty())
            show(id, QString(), info, MessageRequest::Buttons::Ok, {}, QString(), false);
    } else if (!extended) {
        if (edition.chopped(1) == key.chopped(1))
            show(u"prompt_conversion_version"_s,
                 u"The plan was written with an older version and has been converted."_s,
                 info);
        else
            show(u"prompt_conversion_edition"_s,
                 u"The plan was written with another edition and has been converted."_s,
                 info);
    } else if (edition == key) {
        show(u"prompt_opensample"_s,
             u"This is a sample plan. Save it under a new name to keep your changes."_s,
             info,
             MessageRequest::Buttons::Ok,
             {},
             QString(),
             false);
    } else {
        show(u"prompt_opensample_converted"_s,
             u"This sample plan was written for another edition and has been converted."_s,
             info,
             MessageRequest::Buttons::Ok,
             {},
             QString(),
             false);
    }
}

bool Document::Convert(const WXN8_Template::Conversion& conversion,
                       const QString& filename,
                       const QString& newFilename)
{
    auto oldPlan = std::make_unique<PlanData>();
    if (!oldPlan->OpenPlan(filename))
        throw com::ComError(kObjectErrorBase, kSource, u"prompt_erroropeningplan"_s);
    emit LogEntry(u"Convert\t"_s + conversion.ID());
    if (!conversion.DefaultWorkbook().isEmpty()) {
        if (auto outline = oldPlan->Outline())
            outline->Refresh();
        // The table data pass through a copy: the template's own workbook is never written.
        const QString copy = newTempFile();
        copyFile(conversion.DefaultWorkbook(), copy);
        WorkbookWrapper wrapper;
        if (!wrapper.InitBookviewMaster(copy, oldPlan.get()))
            throw com::ComError(kObjectErrorBase, kSource, u"prompt_erroropeningplan"_s);
        wrapper.InitUserDefinedTables();
        wrapper.LoadTableData();
        wrapper.setUseLoadSaveOptimization(false);
        wrapper.SaveTableData();
        wrapper.CloseWorkbook();
        QFile::remove(copy);
    }
    platform::xml::XmlDocument planXml;
    const QVariant document = oldPlan->Document();
    if (!planXml.loadXML(document.value<platform::xml::XmlDocument>().xml()))
        throw com::ComError(kObjectErrorBase, kSource, u"prompt_erroropeningplan"_s);
    oldPlan->ClosePlan();
    oldPlan.reset();
    if (!conversion.ConversionXSL().isEmpty()) {
        platform::xml::XsltTransform sheet;
        if (!sheet.load(conversion.ConversionXSL()))
            throw com::ComError(kObjectErrorBase, kSource, u"The conversion style sheet cannot be read."_s);
        platform::xml::XmlDocument converted = sheet.transformToDocument(planXml);
        if (converted.documentElement().isNull())
            throw com::ComError(kObjectErrorBase, kSource, u"The conversion style sheet failed."_s);
        planXml = converted;
    }
    const QString seed =
        conversion.DefaultDatabase().isEmpty() ? conversion.SeedDatabase() : conversion.DefaultDatabase();
    if (seed.isEmpty()) {
        QString message;
        if (!planXml.save(newFilename, &message))
            throw com::ComError(75, kSource, message);
        return true;
    }
    copyFile(seed, newFilename);
    PlanData plan;
    if (!plan.OpenPlan(newFilename))
        throw com::ComError(kObjectErrorBase, kSource, u"prompt_erroropeningplan"_s);
    const auto data = plan.Data();
    data->ParentChild()->RemoveAllRelationships();
    data->PlanSettings()->setUseAutoContentUpdate(false);
    data->setUsePreventDuplicateTitles(false);
    data->Deserialize(QVariant::fromValue(planXml.documentElement()));
    data->PlanSettings()->setUseAutoContentUpdate(true);
    data->setUsePreventDuplicateTitles(true);
    data->OtherSettings()->Add(WXN8_PlanData::prefPlan, u"PlanID"_s, newGuid());
    plan.SavePlan(newFilename);
    plan.ClosePlan();
    return true;
}

QString Document::GetTemplateWorkbookRelease(const WXN8_Template::Template& templ)
{
    WXN8_Workbook::BookviewMaster master;
    if (!master.Init(templ.ResourceFile(u"default."_s + templ.WorkbookExtension(), true)))
        throw com::ComError(kObjectErrorBase, kSource, u"prompt_erroropeningplan"_s);
    return master.GetRangeValues(u"release"_s, 1, 1, false).toString();
}

bool Document::OpenWorkbook(bool retrySeed)
{
    bool result = true;
    bool bound = false;
    try {
        m_workbook = std::make_unique<WorkbookWrapper>();
        m_workbook->DeserializeResources(DocumentTexts::node(u"workbook"_s));
        m_workbook->setLocaleID(m_localeID);
        m_workbook->setHelpfile(m_helpfile);
        bound = m_workbook->InitBookviewMaster(m_spreadsheetFile, m_planData.get());
    } catch (const std::exception&) {
        bound = false;
    }
    if (!bound) {
        result = false;
        // The user's own workbook that cannot be read is replaced only when the user agrees, and kept aside.
        if (retrySeed && m_workbookFromMaster) {
            m_workbookFromMaster = false;
            if (!continueWithSeed(u"prompt_damagedworkbook"_s,
                                  u"The workbook #filename# of this plan cannot be read. Open the plan with the "
                                  u"starting workbook?"_s,
                                  keptWorkbookName(m_workbookSource))) {
                m_openDeclined = true;
                return false;
            }
            if (!m_openedReadOnly)
                m_damagedWorkbook = SaveTemporary::finalTarget(m_workbookSource);
        }
    } else {
        bool replace = false;
        if (retrySeed) {
            QString seed;
            QString plan;
            ignoringErrors([&] { seed = GetTemplateWorkbookRelease(*m_template); });
            ignoringErrors([&] {
                plan = m_workbook->BookViewMaster()->GetRangeValues(u"release"_s, 1, 1, false).toString();
            });
            const auto [seedMajor, seedMinor] = releaseParts(seed);
            const auto [planMajor, planMinor] = releaseParts(plan);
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
    if (m_workbook)
        m_workbook->CloseWorkbook();
    copyFile(seedWorkbook(), m_spreadsheetFile);
    return OpenWorkbook(false);
}

bool Document::SaveTo(const QString& target, const QString& spreadFilename, bool performBackup, bool silent)
{
    m_inProgress = true;
    emit StartProgress();
    const QString filename = absolutePath(target);
    const QString spread = spreadFilename.isEmpty() ? workbookBeside(filename) : absolutePath(spreadFilename);
    // Writes reach the files that links point to; the links stay.
    const QString planTarget = SaveTemporary::finalTarget(filename);
    const QString bookTarget = SaveTemporary::finalTarget(spread);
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
    for (const QString& file : {filename, spread}) {
        if (lockedByOther(file))
            return fail(DocumentTexts::text(
                u"prompt_filelocked"_s, u"The plan file #filename# cannot be read."_s, {{u"#filename#"_s, file}}));
    }
    if (!m_workbook || !m_planData || !m_planData->Data())
        return fail(QString());
    bool wasDirty = false;
    try {
        emit StartProgressSubtask(20);
        if (!m_workbook->SaveTableData())
            throw com::ComError(kObjectErrorBase, kSource, QString());
        emit ProgressUpdated(40);
        wasDirty = m_planData->Data()->IsDirty();
    } catch (const std::exception&) {
        return fail(QString());
    }
    for (const QString& file : {planTarget, bookTarget})
        SaveTemporary::removeStale(file);
    // New files take the mode of the plan's own file, so that a copy of a private plan stays private.
    const std::optional<uint> planMode =
        SaveTemporary::modeOf(m_masterDatabase.isEmpty() ? QString() : SaveTemporary::finalTarget(m_masterDatabase));
    const std::optional<uint> newMode = m_forcedMode ? m_forcedMode : planMode;
    QString planTemp;
    QString bookTemp;
    const auto removeTemps = [&] {
        if (!planTemp.isEmpty())
            QFile::remove(planTemp);
        if (!bookTemp.isEmpty())
            QFile::remove(bookTemp);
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
        m_planData->SavePlan(planTemp);
        emit ProgressUpdated(80);
        bookTemp = temporaryBeside(bookTarget);
        m_workbook->Save(bookTemp);
        keepDamagedWorkbook(bookTarget);
        // Both are written: only now do they take the place of the old pair.
        for (const auto& [from, to] : {std::pair{bookTemp, bookTarget}, std::pair{planTemp, planTarget}}) {
            QString error;
            if (!SaveTemporary::replace(from, to, newMode, &error))
                throw com::ComError(75, kSource, error);
            if (m_forcedMode)
                ::chmod(QFile::encodeName(to).constData(), mode_t(*m_forcedMode));
        }
        m_planData->Data()->setIsDirty(wasDirty);
    } catch (const com::ComError& error) {
        removeTemps();
        return fail(error.description());
    } catch (const std::exception& error) {
        removeTemps();
        return fail(QString::fromUtf8(error.what()));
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

bool Document::lockedByOther(const QString& path) const
{
    if (!Library::FileExists(path))
        return false;
    const bool ours = (path == m_masterDatabase && m_masterLock >= 0) ||
                      (path == m_masterSpreadsheet && m_spreadsheetLock >= 0);
    return !ours && Library::IsFileLocked(path);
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
    // Only a workbook that is a file: a damaged one in its place is moved aside by the next save.
    if (!m_masterSpreadsheet.isEmpty() && QFileInfo(m_masterSpreadsheet).isFile())
        m_spreadsheetLock = lock(m_masterSpreadsheet);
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

bool Document::IsDirty()
{
    emit TestDirty();
    return m_planData && m_planData->Data() && m_planData->Data()->IsDirty();
}

void Document::setIsDirty(bool dirty)
{
    if (m_planData && m_planData->Data())
        m_planData->Data()->setIsDirty(dirty);
    if (!dirty)
        emit ResetDirty();
}

void Document::bindPlanEvents()
{
    using WXN8_PlanData::XMLData;
    connect(m_planData.get(), &PlanData::progressBarChange, this, [this](qint16 p, const QString&) {
        relayProgress(p);
    });
    connect(m_workbook.get(), &WorkbookWrapper::ProgressBarChange, this, [this](qint16 p, const QString&) {
        relayProgress(p);
    });
    // The outline's progress is relayed too, from whichever outline is current.
    const auto followOutline = [this](const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline) {
        disconnect(m_outlineProgress);
        if (outline)
            m_outlineProgress = connect(outline.get(),
                                        &WXN8_PlanData::PlanOutline::progressBarChange,
                                        this,
                                        [this](qint16 p, const QString&) { relayProgress(p); });
    };
    ignoringErrors([&] { followOutline(m_planData->Outline()); });
    connect(m_planData.get(),
            &PlanData::forceEvent,
            this,
            [followOutline](const QString& actionID, std::shared_ptr<QObject>& args) {
                if (actionID == u"CurrOutlineChange"_s)
                    followOutline(std::dynamic_pointer_cast<WXN8_PlanData::PlanOutline>(args));
            });
    auto* store = dynamic_cast<XMLData*>(m_planData->Data().get());
    if (!store)
        return;
    connect(store, &XMLData::progressBarChange, this, [this](qint16 p, const QString&) { relayProgress(p); });
    connect(store, &XMLData::beforePlanSettingChange, this, [this](const QString&, QVariant&, bool&) {
        BeforePlanSettingChange();
    });
    connect(store,
            &XMLData::beforePropertyUpdate,
            this,
            [this](const QString& property,
                   const QString& id,
                   bool isCustom,
                   const QVariant& oldValue,
                   QVariant& newValue,
                   bool& cancel) { BeforePropertyUpdate(property, id, isCustom, oldValue, newValue, cancel); });
}

void Document::relayProgress(qint16 percent)
{
    if (m_inProgress)
        return;
    if (percent == -1)
        emit EndProgress();
    else
        emit ProgressUpdated(percent);
}

void Document::BeforePlanSettingChange()
{
    m_overwriteAnswer = Overwrite_Unknown;
}

void Document::BeforePropertyUpdate(const QString& property,
                                    const QString& id,
                                    bool isCustomContent,
                                    const QVariant& oldValue,
                                    const QVariant& newValue,
                                    bool& cancel)
{
    if (property == u"workbook"_s) {
        if (!m_skipWorkbookUpdates && m_workbook)
            m_workbook->SetRangeValues(newValue, id, 1, 1);
        return;
    }
    if (property != u"title"_s)
        return;
    if (m_reasserting) {
        cancel = isCustomContent;
        return;
    }
    if (!isCustomContent)
        return;
    if (m_overwriteAnswer == Overwrite_Unknown || m_overwriteAnswer == Overwrite_No ||
        m_overwriteAnswer == Overwrite_Yes) {
        const QString question = DocumentTexts::text(
            u"overwrite_title_message"_s,
            u"The title \"#OldValue#\" was written by hand. Replace it with \"#NewValue#\"?"_s,
            {{u"#OldValue#"_s, oldValue.toString()}, {u"#NewValue#"_s, newValue.toString()}});
        const QString caption = m_template ? m_template->ProductName() : QString();
        const auto& ask = DocumentHooks::current().askSeries;
        m_overwriteAnswer = ask ? ask(question, caption) : Overwrite_No;
        // Closing the question without an answer keeps the title.
        if (m_overwriteAnswer == Overwrite_Unknown)
            m_overwriteAnswer = Overwrite_No;
    }
    if (m_overwriteAnswer == Overwrite_No || m_overwriteAnswer == Overwrite_NoToAll)
        cancel = true;
}

void Document::ReassertTitles()
{
    if (!m_planData || !m_planData->Data())
        return;
    m_reasserting = true;
    m_skipWorkbookUpdates = true;
    const auto data = m_planData->Data();
    ignoringErrors([&] {
        data->setUseAutoLastModified(false);
        data->Deserialize(data->PlanSettings()->Serialize(0, 1));
    });
    ignoringErrors([&] { data->setUseAutoLastModified(true); });
    m_reasserting = false;
    m_skipWorkbookUpdates = false;
}

void Document::RefreshTemplates()
{
    auto& global = WXN8_Template::GlobalTemplates::instance();
    global.setTemplates(nullptr);
    global.InitTemplates();
}

QString Document::InstallTemplate(const QString& Filename)
{
    auto installed = std::make_shared<WXN8_Template::Template>();
    installed->Import(Filename);
    auto& global = WXN8_Template::GlobalTemplates::instance();
    if (!global.Templates())
        global.InitTemplates();
    const auto templates = global.Templates();
    ignoringErrors([&] { templates->remove(installed->ID()); });
    templates->add(installed, installed->ID());
    if (!installed->ParentID().isEmpty())
        installed->setParent(templates->item(installed->ParentID()));
    installed->Register();
    return installed->ID();
}

QVariant Document::DoAction(const QString& actionID, const QVariant& actionRequest)
{
    QVariant response;
    emit DoActionEvent(actionID, actionRequest, response);
    return response;
}

} // namespace WXN8_Document

namespace WXN8_Document {

QObject* Document::plandataObject() const
{
    return m_planData.get();
}

QVariant Document::templateValue() const
{
    return m_template ? com::fromObject(m_template) : com::Nothing();
}

void Document::setTemplateValue(const QVariant& value)
{
    if (com::isNothing(value) || com::isEmpty(value)) {
        m_template.reset();
        return;
    }
    if (m_template && com::objectOf(value) == m_template.get())
        return;
    auto templ = std::dynamic_pointer_cast<WXN8_Template::Template>(com::objectRefOf(value));
    if (!templ)
        com::raise(com::ComError::TypeMismatch);
    m_template = std::move(templ);
}

QObject* Document::workbookObject() const
{
    return m_workbook.get();
}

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
