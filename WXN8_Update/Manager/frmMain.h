#pragma once

#include "WXN8_Update/Engine/Download.h"
#include "WXN8_Update/Engine/ProgramEndWait.h"
#include "WXN8_Update/Engine/UpdateCheck.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace WXN8_Update {

/**
 * The update manager's window: the installed editions with their versions and status, automatic updates and the
 * usage-log upload, Check and Download, Close. With automatic updates on the program stays, hidden, and checks
 * every ten minutes (each edition at most once a day).
 */
class frmMain : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);

    /**
     * Handles a command line: "/shutdown", "/installupdates", "/show", "/id=EDITION" and "/pid=PROCESS". The queued
     * updates are installed once the process "/pid" names has ended; when it still runs at the time limit nothing
     * is installed and a message says why.
     */
    void RunCommandline(const QStringList& Commandline);
    void InitWindow(const QString& locale, bool noShow);
    void Populate(const QList<UpdateTest>& ProductInfo);
    void TestAndDownload(bool ForceTest);
    /** The timer's minute: every tenth runs a check pass once the main program has asked its first questions. */
    void tick();
    bool RequestClose();
    bool CloseOrHide();

    /** Automatic updates ("WebUpdate", on when missing). */
    static bool AutoEnabled();
    void setAutoEnabled(bool enabled);
    UpdateCheck& check() { return m_check; }
    Download& downloader() { return m_downloader; }
    bool isBusy() const { return m_busy; }
    int tickCount() const { return m_tickCount; }
    /** True while the updates wait for the program that handed them over to end. */
    bool isWaitingForProgram() const { return m_programEnd.isWaiting(); }
    /** How long that program may take to end. */
    void setProgramEndLimit(int limitMs);
    /** What the last install said to the user: why updates were not installed, or empty. */
    QString installMessage() const { return m_installMessage; }
    bool isTimerRunning() const { return m_timer.isActive(); }

signals:
    /** The program should end. */
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyTexts();
    void showRow(const QString& id);
    void autoClicked(bool checked);
    void StartSilentMode();
    void EndSilentMode();
    void downloadClicked();
    /** Installs the queue, then starts the edition again through its launcher with "/afterupdate". */
    void installQueued(const QString& editionId);
    void programEnded(bool ended);
    void endProgram();

    QTreeWidget* m_list = nullptr;
    QCheckBox* m_auto = nullptr;
    QCheckBox* m_fmk = nullptr;
    QLabel* m_logs = nullptr;
    QLabel* m_help = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_close = nullptr;
    UpdateCheck m_check;
    Download m_downloader;
    QTimer m_timer;
    ProgramEndWait m_programEnd;
    QString m_installEdition;
    QString m_installMessage;
    int m_programEndLimitMs = 0;
    bool m_endAfterInstall = false;
    bool m_busy = false;
    bool m_closing = false;
    bool m_initialised = false;
    bool m_ending = false;
    int m_tickCount = 0;
};

} // namespace WXN8_Update
