#pragma once

#include <QtCore/QPointer>
#include <QtGui/QIcon>
#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace WXN8_App {

class Application;

/** The backups of the running edition, newest saves of each plan, to open one of them as an untitled plan. */
class frmRestore : public QDialog
{
    Q_OBJECT

public:
    explicit frmRestore(QWidget* parent = nullptr);

    /** Binds the dialog to the application and lists its edition's backups. */
    void Init(Application* AppObject);
    /** Lists the backup folder's plan files again. */
    void RefreshList();
    /** The chosen backup's full path; empty when none was chosen. */
    QString FileToRestore() const { return m_fileToRestore; }

public slots:
    /** An unattended answer: "restore" (the selected row), "restore:NAME", "delete", or anything else for Close. */
    void applyAnswer(const QString& answer);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void updateButtons();
    void restoreSelected();
    void deleteSelected();
    QString backupFolder() const;

    QPointer<Application> m_application;
    QString m_fileToRestore;
    QIcon m_icon;
    QLabel* m_header = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_cmdRestore = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QPushButton* m_cmdDelete = nullptr;
};

} // namespace WXN8_App
