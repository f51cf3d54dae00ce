#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class QWidget;

namespace WXN8_App {

class AppCalls;
class MailLib;
class frmExamples;
class frmHTMLView;

/**
 * The program's service object: one per running application, handed out as Application.Helper. Its windows
 * (resources, examples, a message box that can be turned off), navigation to a plan item, the plan set-up entry
 * points, and the utilities scripts and components call by name. The application is reached by member name
 * only (DoAction, Template, Desktop, Document...), so any object with those members can own a Helper.
 */
class Helper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Application READ application WRITE setApplication)
    Q_PROPERTY(QString TempFolder READ TempFolder)
public:
    explicit Helper(QObject* parent = nullptr);
    ~Helper() override;

    // The members in their slot order.
    QObject* application() const;
    /** Binds the helper to its application and follows its AfterClose event. */
    void setApplication(QObject* application);
    Q_INVOKABLE void ShowResources(const QString& Filename = QString(),
        double Width = 750,
        double Height = 550,
        const QString& ID = QStringLiteral("resources"),
        bool ShowModal = false);
    Q_INVOKABLE void ShowExample(const QVariant& ExamplesXML);
    Q_INVOKABLE void LaunchURL(const QString& URL);
    Q_INVOKABLE QString FormatMyCurrency(const QString& Value);
    Q_INVOKABLE void ApplyTableOptions(const QVariant& NewData);
    Q_INVOKABLE QVariant XMLToFont(const QString& sXML);
    Q_INVOKABLE qint32 XMLToFColor(const QString& sXML);
    Q_INVOKABLE void ApplyTextOptions(const QVariant& NewData);
    Q_INVOKABLE QVariant GetSelectedItems(const QVariant& SelectedItems = QVariant(), const QString& Caption = QString());
    Q_INVOKABLE void ShowWizard(const QString& key);
    Q_INVOKABLE QVariant TopicToBehavior(const QVariant& TopicItem);
    Q_INVOKABLE QVariant GetMembers();
    Q_INVOKABLE void SetMembers(const QVariant& Members);
    Q_INVOKABLE bool ModifyMembers();
    Q_INVOKABLE bool ShowItem(const QString& ID, bool IgnorePrompts = false);
    Q_INVOKABLE bool FileExists(const QString& Filename);
    Q_INVOKABLE QVariant ByteArrayToPicture(const QVariant& ByteArray);
    Q_INVOKABLE QString GetFolder(qint16 FolderID);
    Q_INVOKABLE QVariant GetKeys(bool PerUser, const QString& Path);
    Q_INVOKABLE void DeleteKey(bool PerUser, const QString& Path);
    Q_INVOKABLE QVariant GetPublishXML(const QString& ID);
    Q_INVOKABLE void PrintPreviewPlan();
    Q_INVOKABLE void PrintPlan();
    Q_INVOKABLE QVariant IsInOutline(const QString& key);
    Q_INVOKABLE QString GetPresentDir();
    Q_INVOKABLE QString GetFilename(const QString& FullPath);
    Q_INVOKABLE QVariant GetPlanActivities();
    Q_INVOKABLE void ShowPlanActivities();
    Q_INVOKABLE void CheckPlanActivities();
    Q_INVOKABLE QVariant IsAncestor(const QVariant& item, const QVariant& TestItem);
    Q_INVOKABLE QVariant GetNodes(const QVariant& NodeType,
        const QVariant& ViewType,
        const QVariant& OutlineOnly = QVariant(),
        const QVariant& AppendixOnly = QVariant());
    Q_INVOKABLE QVariant ArrayToCollection(const QVariant& myArray);
    Q_INVOKABLE void ReportWriter();
    Q_INVOKABLE QString InstallFolder(const QVariant& Template = QVariant());
    /** A message box titled with the program's title; bit 1024 adds a "don't show again" box (answer + 1024). */
    Q_INVOKABLE qint32 MsgBoxEx(const QString& prompt, qint32 Buttons = 0);
    QString TempFolder() const;
    Q_INVOKABLE void CreateDirectory(const QString& Path);
    Q_INVOKABLE QVariant GetCollection();
    Q_INVOKABLE QVariant AssembleURL(const QVariant& URL, const QVariant& Data);
    Q_INVOKABLE QVariant XMLToDictionary(const QVariant& xml, const QVariant& KeyAsAttrib = QVariant());
    Q_INVOKABLE qint32 GetExportType(const QString& Filename);
    Q_INVOKABLE QString SaveAs(const QString& Filter,
        const QString& DialogTitle = QString(),
        const QString& DefaultFilename = QString(),
        const QString& DefaultExt = QString(),
        const QVariant& FullPath = QVariant());
    Q_INVOKABLE QString OpenFile(const QString& Filter,
        const QString& DialogTitle = QString(),
        const QString& Filename = QString());
    Q_INVOKABLE void DeleteFile(const QString& Filename);
    Q_INVOKABLE QString AppDataFolder(const QVariant& PerUser = QVariant());
    Q_INVOKABLE QString GetSharedFolder();
    Q_INVOKABLE QString CommonFilesFolder();
    Q_INVOKABLE QString GetTempFileName(const QVariant& Suffix = QVariant(), const QVariant& GenerateTempName = QVariant());
    Q_INVOKABLE QString ByteArray2File(const QVariant& Data, const QVariant& Filename = QVariant());
    Q_INVOKABLE QString StringToFile(const QVariant& Data, const QVariant& Filename = QVariant());
    /** A new message in the user's mail program; only attachments hand the files over as documents. */
    Q_INVOKABLE void LaunchEmail(const QString& SendTo = QString(),
        const QString& Subject = QString(),
        const QString& Body = QString(),
        const QString& FileAttachments = QString());
    Q_INVOKABLE void ExportComponent();
    Q_INVOKABLE void SerializeAll(const QVariant& DataItem,
        const QVariant& IntoElement,
        const QVariant& IncludeParentID = QVariant(),
        const QVariant& SerializeOptions = QVariant(),
        const QVariant& IncludeChildren = QVariant());
    Q_INVOKABLE QString URLToURN(const QString& URL);
    Q_INVOKABLE QVariant StringToDictionary(const QString& mystring);
    Q_INVOKABLE QString URLEncode(const QString& StringToEncode, bool UsePlusRatherThanHexForSpace = false);
    Q_INVOKABLE QString URLDecode(const QString& StringToDecode);
    Q_INVOKABLE QVariant CData(const QVariant& Value, const QVariant& DataType);
    Q_INVOKABLE QString GetNewGUID();
    Q_INVOKABLE void UpdateExample(const QString& ID);
    Q_INVOKABLE void PlanSetup();
    Q_INVOKABLE void PlanSetup_Samples();
    Q_INVOKABLE QVariant File2ByteArray(const QString& Filename);

    /** The windows the helper keeps (null when there is none); for the shell and tests. */
    frmHTMLView* resourcesWindow() const;
    frmExamples* examplesWindow() const;

private slots:
    void afterClose();
    void wizardExecute(const platform::xml::XmlNode& SourceXML, platform::xml::XmlNode& ResultXML);
    void wizardShowHelp(int HelpID);

private:
    platform::xml::XmlNode applicationResource(const QString& item) const;
    void prepareResourcesWindow(double width, double height, const QString& id);
    QWidget* ownerWindow() const;
    QString title() const;
    void showMailFailure(const QString& message);
    /** Shows or checks the plan's reminders, holding the component while its events may come. */
    void runPlanActivities(bool check);

    QPointer<QObject> m_application;
    std::unique_ptr<AppCalls> m_app;
    MailLib* m_mail = nullptr;
    QPointer<frmHTMLView> m_resourcesWindow;
    QPointer<frmExamples> m_examplesWindow;
    std::shared_ptr<QObject> m_myWizard;
    std::shared_ptr<QObject> m_planActivities;
    QMetaObject::Connection m_afterClose;
    QString m_wizardHelpFile;
};

} // namespace WXN8_App
