#pragma once

#include "WXN8_Document/DocumentHooks.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

namespace WXN8_PlanData {
class PlanData;
}

namespace WXN8_Template {
class Conversion;
class Template;
} // namespace WXN8_Template

namespace WXN8_Document {

class WorkbookWrapper;

/**
 * One open plan: finds the template it was written for, converts older plans, works on copies of the plan file
 * and its workbook, saves them back safely and keeps the user's files locked while the plan is open.
 */
class Document : public QObject
{
    Q_OBJECT
    // The open plan as scripts and by-name callers reach it.
    Q_PROPERTY(QObject* Plandata READ plandataObject)
    Q_PROPERTY(QString DatabaseFile READ DatabaseFile WRITE setDatabaseFile)
    Q_PROPERTY(QString SpreadsheetFile READ SpreadsheetFile WRITE setSpreadsheetFile)
    Q_PROPERTY(QString MasterDatabase READ MasterDatabase WRITE setMasterDatabase)
    Q_PROPERTY(QString MasterSpreadsheet READ MasterSpreadsheet WRITE setMasterSpreadsheet)
    Q_PROPERTY(QString DefaultCurrency READ DefaultCurrency WRITE setDefaultCurrency)
    Q_PROPERTY(QVariant Template READ templateValue WRITE setTemplateValue)
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)
    Q_PROPERTY(QObject* Workbook READ workbookObject)

public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    QString DatabaseFile() const { return m_databaseFile; }
    void setDatabaseFile(const QString& path) { m_databaseFile = path; }
    QString SpreadsheetFile() const { return m_spreadsheetFile; }
    void setSpreadsheetFile(const QString& path) { m_spreadsheetFile = path; }
    QString MasterDatabase() const { return m_masterDatabase; }
    void setMasterDatabase(const QString& path) { m_masterDatabase = path; }
    QString MasterSpreadsheet() const { return m_masterSpreadsheet; }
    void setMasterSpreadsheet(const QString& path) { m_masterSpreadsheet = path; }
    std::shared_ptr<WXN8_Template::Template> Template() const { return m_template; }
    void setTemplate(std::shared_ptr<WXN8_Template::Template> value) { m_template = std::move(value); }
    QString DefaultCurrency() const { return m_defaultCurrency; }
    void setDefaultCurrency(const QString& value) { m_defaultCurrency = value; }
    /** True when another holder keeps the user's plan file locked: the plan opened without its own files. */
    bool OpenedReadOnly() const { return m_openedReadOnly; }
    /**
     * The workbook file of its own that the plan was opened without, because it was not found: the starting
     * workbook stands in for it until the plan is saved. Empty when the plan has its own or never had one.
     */
    QString MissingWorkbook() const { return m_missingWorkbook; }

    Q_INVOKABLE void Init(const QString& localeID, const QString& helpfile);
    /** Opens the plan; false after telling the user why (nothing is told when `silent`). */
    Q_INVOKABLE bool OpenPlan(const QString& filename, bool extended = false, bool silent = false);
    /** The plan's template key: the id its settings name, lower case, and its major version. */
    Q_INVOKABLE QString GetTemplateID(const QString& filename);
    QString GetTemplateIDFromPlandata(WXN8_PlanData::PlanData& plan);
    /** For callers by name: the plan object given; a type error for anything else. */
    Q_INVOKABLE QString GetTemplateIDFromPlandata(QObject* plandata);
    Q_INVOKABLE QString GetEditionID(const QString& filename);
    QString GetEditionIDFromPlandata(WXN8_PlanData::PlanData& plan);
    Q_INVOKABLE QString GetEditionIDFromPlandata(QObject* plandata);
    std::shared_ptr<WXN8_Template::Template> FindTemplate(const QString& templateID,
                                                          const std::shared_ptr<WXN8_Template::Template>& defaultTemplate,
                                                          bool extended);
    /** For callers by name: the template found, or Nothing. */
    Q_INVOKABLE QVariant FindTemplate(const QString& templateID, const QVariant& defaultTemplate, bool extended);
    /** Converts `filename` into `newFilename` as the entry says; raises what fails. */
    bool Convert(const WXN8_Template::Conversion& conversion, const QString& filename, const QString& newFilename);

    Q_INVOKABLE bool OpenWorkbook(bool retrySeed);
    /** A new plan takes the currency of the user's locale for its amounts, where the locale has one. */
    void takeUserCurrency(const QLocale& user = QLocale());
    /** Saves the plan and its workbook as `filename`, which becomes the plan's file. */
    Q_INVOKABLE bool Save(const QString& filename);
    /**
     * Writes the plan and its workbook to temporaries beside the targets and puts both in place only when both
     * were written: a failure leaves the files that were there before.
     */
    Q_INVOKABLE bool SaveTo(const QString& filename,
                            const QString& spreadFilename = QString(),
                            bool performBackup = false,
                            bool silent = false);
    /** A copy in the edition's backup folder, recorded for recovery when it was written. */
    Q_INVOKABLE bool Backup();
    Q_INVOKABLE QString DefaultFilename();
    /** Holds the user's two files with exclusive advisory locks; raises when another holder has one. */
    Q_INVOKABLE void LockMaster();
    Q_INVOKABLE void UnlockMaster();
    Q_INVOKABLE void ClosePlan();
    bool IsDirty();
    void setIsDirty(bool dirty);
    WorkbookWrapper* Workbook() const { return m_workbook.get(); }
    WXN8_PlanData::PlanData* Plandata() const { return m_planData.get(); }
    QObject* plandataObject() const;
    /** The template as a shared object, or Nothing. */
    QVariant templateValue() const;
    /** Takes a template object held by a shared reference (or the one held already); a type error otherwise. */
    void setTemplateValue(const QVariant& value);
    QObject* workbookObject() const;
    /** The major.minor text of the "release" cell of the template's seed workbook. */
    QString GetTemplateWorkbookRelease(const WXN8_Template::Template& templ);
    /** The version text of a plan file ("" when it has none). */
    QString GetPlanVersion(const QString& filename);
    QString GetPlanVersionFromPlandata(WXN8_PlanData::PlanData& plan);
    QString GetTemplateCurrencySymbol(const WXN8_Template::Template& templ);

    /** A plan-setting change starts a new round of overwrite questions. */
    void BeforePlanSettingChange();
    /**
     * A content update of the plan: "workbook" values go into the workbook, a "title" the user wrote by hand is
     * overwritten only when the user agrees.
     */
    void BeforePropertyUpdate(const QString& property,
                              const QString& id,
                              bool isCustomContent,
                              const QVariant& oldValue,
                              const QVariant& newValue,
                              bool& cancel);
    /** Applies the plan settings again, keeping titles the user wrote by hand. */
    Q_INVOKABLE void ReassertTitles();
    Q_INVOKABLE void RefreshTemplates();
    /**
     * Installs a template from an export file, replaces a registered template of the same id with it, links it to
     * its parent and registers it; returns its id. Errors of the import and an unknown parent reach the caller.
     */
    Q_INVOKABLE QString InstallTemplate(const QString& Filename);
    Q_INVOKABLE void LogEvent(const QString& message) { emit LogEntry(message); }
    /** The holder's answer to the action, or an empty value. */
    Q_INVOKABLE QVariant DoAction(const QString& actionID, const QVariant& actionRequest);
    EnumOverwrite overwriteAnswer() const { return m_overwriteAnswer; }

signals:
    void ResetDirty();
    void TestDirty();
    void StartProgress();
    void StartProgressSubtask(qint16 percentFinished);
    void EndProgress();
    void EndProgressSubtask();
    void ProgressUpdated(qint16 percentFinished);
    void PauseProgress();
    void ResumeProgress();
    void LogEntry(const QString& entry);
    void DoActionEvent(const QString& actionID, const QVariant& actionRequest, QVariant& actionResponse);

private:
    enum class CycleResult { Converted, NoConversion };
    enum class WorkbookState { Read, Missing, Damaged };
    CycleResult conversionCycle(const QString& key,
                                const QString& requested,
                                QString& current,
                                bool& sameEdition,
                                bool& extendedConversion,
                                bool extended,
                                bool silent);
    MessageAnswer show(const QString& id,
                       const QString& english,
                       MessageRequest::Icon icon = MessageRequest::Icon::Critical,
                       MessageRequest::Buttons buttons = MessageRequest::Buttons::Ok,
                       const QList<QPair<QString, QString>>& fills = {},
                       const QString& suffix = QString(),
                       bool productTitle = true);
    /** The message shown after a cycle converted a plan into one of the running template. */
    void conversionMessage(const WXN8_Template::Conversion& entry,
                           const QString& key,
                           const QString& edition,
                           bool extended);
    bool openPlan(const QString& filename, bool extended, bool silent);
    bool failOpen(const QString& id,
                  const QString& english,
                  bool silent,
                  const QList<QPair<QString, QString>>& fills = {});
    void removeWorkingCopies();
    /** The workbook of a plan file: beside it, or beside the file a linked plan points to. */
    QString workbookBeside(const QString& plan) const;
    /**
     * Asks whether the plan opens with the starting workbook in place of its own: `id` for a plan file, `documentId`
     * for a word-processor plan, whose tables hold no figures of their own to load into it.
     */
    bool
    continueWithSeed(const QString& id, const QString& documentId, const QString& english, const QString& keptName);
    /** The same for a workbook file that could not be read, saying why: protected, too large, or damaged. */
    bool continueWithoutUnreadableWorkbook();
    /** Before the first save writes the workbook without what its file held beyond the book, asks; true to save. */
    bool confirmWorkbookLosses();
    /** Says where the workbook holds a circular reference that recalculation leaves unresolved. */
    void reportCircularReference();
    /** Completes a save of the plan that was cut off after its workbook was put in place, and says so. */
    void finishCutSave(const QString& filename);
    /** Moves a damaged workbook aside before a save puts a new one in its place. */
    void keepDamagedWorkbook(const QString& bookTarget);
    QString keptWorkbookName(const QString& workbook) const;
    /** True when the plan's tables were saved with a workbook. */
    bool hasSaveStamps() const;
    void openUrl(const QString& address);
    bool isTemplateSeed(const QString& filename) const;
    QString seedWorkbook() const;
    /**
     * The plan's start month and year that cannot be read or lie beyond the months the workbook dates, and its yes/no
     * settings that are neither, each with the value that replaces it; a line for the repair message each.
     */
    QList<std::pair<QString, QVariant>> settingRepairs(QStringList& lines) const;
    /** The values the plan's own workbook holds for plan settings, by setting id; none without such a workbook. */
    QHash<QString, QVariant> workbookSettingValues(const QStringList& ids) const;
    /** Gives the settings a conversion took from its seed plan the values the plan's own workbook holds. */
    void takeWorkbookSettings();
    /** Says which yes/no answers of a converted plan its workbook's switches contradict; the answers stand. */
    void tellContradictedAnswers();
    /**
     * A plan kept in a word-processor document whose part was written for another plan, product or a newer release
     * opens with it only when the user agrees; true to go on.
     */
    bool acceptDocumentPart(const QString& filename);
    /**
     * Puts the workbook a plan kept in a word-processor document opens with in place: its own, or the different one
     * beside it as the user chooses, or, when its own cannot be read, the one beside it or the starting one once the
     * user agrees; a damaged one beside it is set aside. False when the user leaves the plan closed.
     */
    bool chooseDocumentWorkbook(const QString& filename, const QString& bookTarget);
    /** Lets a plan kept in a word-processor document carry the workbook as it stands. */
    void carryWorkbook();
    /** A document takes the paper of its own pages as its plan's where the plan names none (written elsewhere, the
     *  margins too). */
    void keepDocumentPages();
    /** Lays the pages of a plan kept in a word-processor document out on the paper and margins of its options. */
    void layOutDocumentPages();
    void writeIdentity();
    /**
     * The plan id a word-processor document records of itself and in its part, and what wrote the part; the id, empty
     * for a plan file.
     */
    QString writeDocumentIdentity();
    /** True when another holder locks the file `reached` (by default `path`) that a write to `path` reaches. */
    bool lockedByOther(const QString& path, const QString& reached = QString()) const;
    void relayProgress(qint16 percent);
    void bindPlanEvents();

    QString m_databaseFile;
    QString m_spreadsheetFile;
    QString m_masterDatabase;
    QString m_masterSpreadsheet;
    std::shared_ptr<WXN8_Template::Template> m_template;
    QString m_defaultCurrency;
    QString m_localeID = QStringLiteral("en-us");
    QString m_helpfile;
    EnumOverwrite m_overwriteAnswer = Overwrite_Unknown;
    int m_masterLock = -1;
    int m_spreadsheetLock = -1;
    bool m_inProgress = false;
    bool m_silent = false;
    bool m_openedReadOnly = false;
    bool m_reasserting = false;
    bool m_skipWorkbookUpdates = false;
    bool m_workbookFromMaster = false;
    /** The workbook beside the plan is a link out of the plan's folder, which is never followed. */
    bool m_workbookLinkedOut = false;
    bool m_openDeclined = false;
    bool m_workbookLossesAccepted = false;
    WorkbookState m_workbookState = WorkbookState::Read;
    QString m_workbookSource;
    /** The word-processor document whose own workbook the plan opened with; empty for any other workbook. */
    QString m_workbookInDocument;
    QString m_missingWorkbook;
    QString m_damagedWorkbook;
    QString m_lastSaveError;
    std::optional<uint> m_forcedMode;
    /** The plan settings the conversions of the plan being opened took from their seed plans. */
    QSet<QString> m_seededSettings;
    /** Whether the plan being opened was converted from an older release. */
    bool m_convertedPlan = false;
    std::unique_ptr<WorkbookWrapper> m_workbook;
    QMetaObject::Connection m_outlineProgress;
    std::unique_ptr<WXN8_PlanData::PlanData> m_planData;
};

} // namespace WXN8_Document
