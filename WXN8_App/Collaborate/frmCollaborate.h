#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace WXN8_Outline {
class Outline;
}

namespace WXN8_App::Collaborate {

class frmCollaborateAdvanced;

/**
 * Sharing plan data with team members and receiving theirs. Share: the ticked items of the plan's outline and
 * the ticked kinds of plan-wide data go as one plan-component file, mailed to a team member (or all of them) or
 * saved where the user chooses. Receive: a file from a team member is handed to the application's import. The
 * dialog reaches the application by member name.
 */
class frmCollaborate : public QDialog
{
    Q_OBJECT
public:
    explicit frmCollaborate(QWidget* parent = nullptr);
    ~frmCollaborate() override;

    /** Binds the dialog to the application and its open plan. */
    void Init(QObject* application);
    /** Installs this dialog as the application's collaboration dialog and the team dialogs as the helper's. */
    static void install();

    WXN8_Outline::Outline* outline() const { return m_outline; }
    /** The advanced list, made on first use. */
    frmCollaborateAdvanced& advanced();
    QComboBox* recipients() const { return m_sendTo; }

private:
    void loadTexts();
    void fillRecipients();
    void chooseReceive();
    void chooseShare();
    void chooseMail();
    void chooseFile();
    void modifyMembers();
    void showAdvanced();
    void ok();
    bool share();
    /** The document to share; raises when it cannot be written. */
    QString shareDocument();
    QObject* helper() const;
    QObject* templ() const;

    QPointer<QObject> m_application;
    QString m_allMembers, m_errorNoFile, m_errorSaving, m_saveSuccess;
    std::unique_ptr<frmCollaborateAdvanced> m_advanced;

    QRadioButton* m_optImport;
    QRadioButton* m_optExport;
    QGroupBox* m_frameImport;
    QGroupBox* m_frameExport;
    QLineEdit* m_importFile;
    QRadioButton* m_optEmail;
    QRadioButton* m_optSave;
    QComboBox* m_sendTo;
    QPushButton* m_modifyMembers;
    QLineEdit* m_exportFile;
    QPushButton* m_exportBrowse;
    WXN8_Outline::Outline* m_outline;
};

} // namespace WXN8_App::Collaborate
