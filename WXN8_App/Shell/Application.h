#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <functional>
#include <memory>
#include <optional>

namespace WXN8_QB2004 {
class QBDataExchange;
}

namespace WXN8_Template {
class Template;
}

namespace WXN8_Document {
class Document;
}

namespace WXN8_SamplePlans {
class Browser;
}
namespace WXN8_Review {
class Wizard;
}

namespace Wxn8_Port {
class Import;
}

namespace WXN8_ExportWizard {
class Wizard;
}

namespace WXN8_App::Actions {
class ActionDispatcher;
class ActionHooks;
} // namespace WXN8_App::Actions

namespace WXN8_App {

class Helper;
class IDesktop;
class IPublisher;
class SessionValues;

/** How a plan comes to be opened: chosen by the user, made from the template's seed, or a sample. */
enum EnumOpenSource { Open_Normal = 0, Open_New = 1, Open_Sample = 2 };

/**
 * One running edition: its template, main window, session values, private temporary folder and the plan it has
 * open (its Document, whose progress and requests it answers).
 */
class Application : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID)
    Q_PROPERTY(bool Opening READ Opening WRITE setOpening)
    Q_PROPERTY(bool Exiting READ Exiting)
    Q_PROPERTY(QString TempFolder READ TempFolder)
    Q_PROPERTY(QObject* Helper READ helperObject)
    Q_PROPERTY(QObject* Session READ sessionObject)
    Q_PROPERTY(QObject* Template READ templateObject)
    Q_PROPERTY(QObject* Desktop READ desktopObject)
    Q_PROPERTY(QObject* Document READ documentObject)
    Q_PROPERTY(QVariant PrintObject READ printObjectValue WRITE setPrintObjectValue)
    Q_PROPERTY(QVariant PortEngine READ portEngineValue WRITE setPortEngineValue)

public:
    /** Makes the id and the temporary folder and loads the registered templates. */
    Application();
    /** Removes the temporary folder with everything in it; errors are ignored. */
    ~Application() override;

    /** The helper handed to components; its application is this object. */
    std::shared_ptr<WXN8_App::Helper> Helper() const { return m_helper; }
    /** Values that template actions keep for the life of the application; keys ignore letter case. */
    SessionValues& Session() const { return *m_session; }
    std::shared_ptr<IDesktop> Desktop() const { return m_desktop; }
    /** The open plan; null while no plan is open. */
    std::shared_ptr<WXN8_Document::Document> Document() const { return m_document; }
    /** The application's one action dispatcher, made on first use with this object as its application. */
    Actions::ActionDispatcher& Dispatcher();

    /** Runs the action element and what it leads to; the element the chain ends with, or a null node. */
    platform::xml::XmlNode DoAction(const platform::xml::XmlNode& SourceXML, QObject* Request = nullptr);
    /** Runs each element in order; a failed one is reported and the next still runs. */
    void RunActions(const platform::xml::XmlNodeList& Nodes, QObject* Request = nullptr);
    /** DoAction by name: an element (or a document, its root) and a request object or Nothing. */
    Q_INVOKABLE QVariant DoAction(const QVariant& SourceXML, const QVariant& Request);
    Q_INVOKABLE void RunActions(const QVariant& Nodes, const QVariant& Request);
    QString ID() const { return m_id; }
    bool Opening() const { return m_opening; }
    void setOpening(bool value) { m_opening = value; }
    bool Exiting() const { return false; }
    QString TempFolder() const { return m_tempFolder; }

    /**
     * Opens the plan (a file dialog asks when Filename is empty) in place of the open one, which stays open when
     * this fails. Without UpdateMaster, or when another process holds the file, the plan opens untitled.
     */
    bool OpenPlan(const QString& Filename,
                  bool UpdateMaster,
                  bool PromptForClose,
                  const std::shared_ptr<WXN8_Template::Template>& DefaultTemplate,
                  int OpenSource);
    /** OpenPlan by name: the default template is a Template object or Nothing. */
    Q_INVOKABLE bool OpenPlan(const QString& Filename,
                              bool UpdateMaster,
                              bool PromptForClose,
                              const QVariant& DefaultTemplate,
                              int OpenSource);
    /** Closes the open plan. */
    Q_INVOKABLE void ClosePlan();
    /** Closes that document, or the open plan when it is null. */
    void ClosePlan(const std::shared_ptr<WXN8_Document::Document>& mydocument);
    /** Asks for a file name and saves there; false when the user cancels or the write fails. */
    Q_INVOKABLE bool SavePlanAs(bool UpdateMaster);
    /**
     * Saves to Filename, or to the plan's own file when empty; an untitled, read-only or locked target leads to
     * Save As. Without UpdateMaster a copy is written and the plan keeps its file, recent files and changes.
     */
    Q_INVOKABLE bool SavePlan(const QString& Filename, bool UpdateMaster);
    /** True when the open plan may be closed: saved, discarded or unchanged; false when the user cancels. */
    Q_INVOKABLE bool CanClose();
    /** Opens the template's seed plan untitled and runs its set-up. */
    Q_INVOKABLE bool NewPlan(const QString& TemplateID, bool PromptForClose);
    /** The edition's recent files, newest first, without the open plan. */
    Q_INVOKABLE QStringList GetMRUList() const;
    Q_INVOKABLE QString Helpfile() const;
    /** A new HTTP transfer that reports to the main window's progress display; the caller owns it. */
    Q_INVOKABLE QObject* Xfer();
    /** Shows the start dialog until a plan is created or opened, or the user cancels. */
    Q_INVOKABLE bool StartApp(const QString& TemplateID, bool DefaultNew);
    /**
     * A new publishing object bound to the open plan, its workbook and the workspace's editors; it becomes the one
     * whose events (item choice, progress, buttons, completion) the application answers. Raises without one.
     */
    std::shared_ptr<IPublisher> PrintObject();
    /** Makes `value` (usually nothing) the publishing object whose events the application answers. */
    void setPrintObject(const std::shared_ptr<IPublisher>& value);
    /**
     * Shows the sample plan browser for the running edition's samples ("Sampleplans": "local" in the edition's
     * folder, "remote" from its address), then the sample of that key when one is named.
     */
    Q_INVOKABLE void OpenSamplesBrowser(const QString& ViewSample);
    /** The sample browser the application holds; null when it holds none. */
    std::shared_ptr<WXN8_SamplePlans::Browser> SamplesBrowser() const { return m_samplesBrowser; }
    /** Opens the plan review of the open plan beside the main window; the filter has no effect. */
    Q_INVOKABLE void OpenPlanReview(const QString& Filter = QString());
    /** The plan review the application holds; null before the first review. */
    std::shared_ptr<WXN8_Review::Wizard> PlanReview() const { return m_review; }
    /**
     * The export wizard on the open plan (Plandata empty) or on a report's plan, then the export it asked for,
     * through a new publishing object.
     */
    Q_INVOKABLE void ExportWizard(const QVariant& Plandata);
    /** Lets the user pick a backup of the edition and opens it untitled. */
    Q_INVOKABLE void Restore();
    /** Makes the open plan a template of the user's own (File, Save As Template). */
    Q_INVOKABLE void SaveAsTemplate();
    /** True when the template's version compares equal to 2.00. */
    Q_INVOKABLE bool TemplateAccepted(const WXN8_Template::Template& Template) const;
    /** Starts the update manager for this edition, showing its window unless Silent. */
    Q_INVOKABLE void WebUpdate(bool Silent);
    /** Binds the first registered template (empty id) or the one of that edition; raises when there is none. */
    Q_INVOKABLE bool Init(const QString& EditionID);
    /** Brings the edition up; TemplateID becomes the id of the template settled on. Failures are raised. */
    void Launch(QString& TemplateID, const QString& Filename);
    Q_INVOKABLE void ShowDesktop();
    std::shared_ptr<WXN8_Template::Template> Template() const { return m_template; }
    /** Stores the template; a template (not nothing) also sets the locale, help file and program title. */
    void setTemplate(const std::shared_ptr<WXN8_Template::Template>& value);
    void ExitApp(bool& Cancel, bool CloseDesktop, bool PromptIfDirty);
    /** ExitApp for callers by name (the menu's Exit): true when the exit was cancelled. */
    Q_INVOKABLE bool ExitApp(const QVariant& Cancel, const QVariant& CloseDesktop, const QVariant& PromptIfDirty);
    /** Starts the program again with this process's command line and ends this application. */
    Q_INVOKABLE void RestartApp();

    /**
     * The import engine of the job in hand, made on first use with the program's locale and help file and with
     * its events answered here; each job sets it back to nothing when done, so the next job gets a new one.
     */
    std::shared_ptr<Wxn8_Port::Import> PortEngine();
    void setPortEngine(const std::shared_ptr<Wxn8_Port::Import>& engine) { m_portEngine = engine; }
    /** Applies the plan component held by the element (a received file's root) to the open plan. */
    void DoImport(const platform::xml::XmlNode& Data);
    Q_INVOKABLE void DoImport(const QVariant& Data);
    /** Runs the import wizard on the open plan; raises 429 while no wizard is installed. */
    Q_INVOKABLE void ImportWizard();
    /** Shows the collaboration dialog, then drops the port engine; raises 429 while no dialog is installed. */
    Q_INVOKABLE void Collaborate();
    /** The collaboration dialog, shown modally for an application; the program installs it. */
    using CollaborateDialog = std::function<void(QObject* application)>;
    static void installCollaborate(CollaborateDialog dialog);

signals:
    void BeforeClose();
    void AfterClose();
    void BeforeOpen();
    void AfterOpen();
    void BeforeSave();
    void AfterSave();

private:
    /** Writes what the export wizard chose; false when the target was not written. */
    bool exportChosen(IPublisher& publisher, WXN8_ExportWizard::Wizard& wizard);
    void exportCharts(IPublisher& publisher, WXN8_ExportWizard::Wizard& wizard);
    /** Writes the chosen items as a plan component; false when the file could not be written (the user was told). */
    bool exportPlanComponent(WXN8_ExportWizard::Wizard& wizard);
    QObject* helperObject() const;
    QObject* sessionObject() const;
    QObject* templateObject() const;
    QObject* desktopObject() const;
    QObject* documentObject() const;
    QVariant printObjectValue();
    void setPrintObjectValue(const QVariant& value);
    bool PrepareTemplate();
    void askFirstRunQuestions(bool takesPart, bool ranOnce, bool& updateChoice);
    /** The pending update: true when the launch handed over to the update manager and must end. */
    bool handOverPendingUpdate();
    void openFileOrStart(QString& TemplateID, const QString& Filename);
    void connectDocument(WXN8_Document::Document& document);
    void onDocumentAction(const QString& actionID, const QVariant& actionRequest, QVariant& actionResponse);
    void saveEditedTopic();
    void insertRecentFile(const QString& path);
    /** True when `path` names the file of the plan that is open. */
    bool isOpenPlan(const QString& path) const;
    QString installTemplatePackage(const QString& Filename);
    void connectSamplesBrowser(WXN8_SamplePlans::Browser& browser);
    void OpenSample(const QString& Filename, bool& Cancel);
    void ImportSample(const QString& Filename, bool& Cancel);
    void ShowReviewedItem(const QString& ID);
    QVariant portEngineValue();
    void setPortEngineValue(const QVariant& value);
    void connectPortEngine(Wxn8_Port::Import& engine);
    void showCompanyProgress(WXN8_QB2004::QBDataExchange& exchange);
    void showProgress(qint16 percent);
    void endProgress();

    QString m_id;
    QString m_tempFolder;
    bool m_opening = false;
    bool m_progressPaused = false;
    std::shared_ptr<WXN8_App::Helper> m_helper;
    std::unique_ptr<SessionValues> m_session;
    std::shared_ptr<IDesktop> m_desktop;
    std::shared_ptr<WXN8_Document::Document> m_document;
    std::shared_ptr<IPublisher> m_printObj;
    std::unique_ptr<Actions::ActionHooks> m_hooks;
    qint64 m_failureTeller = 0;
    std::unique_ptr<Actions::ActionDispatcher> m_dispatcher;
    std::shared_ptr<WXN8_Template::Template> m_template;
    std::shared_ptr<WXN8_SamplePlans::Browser> m_samplesBrowser;
    std::shared_ptr<WXN8_Review::Wizard> m_review;
    std::shared_ptr<Wxn8_Port::Import> m_portEngine;
    std::optional<bool> m_dirtyBeforeSerialize;
};

} // namespace WXN8_App
