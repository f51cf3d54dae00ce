/*
 * Shows the installed editions in a list, checks and downloads their updates, and installs the
 * queue that a closing program handed over. RunCommandline drives it from outside: its first
 * successful call loads the editions, sets the locale and fills the list, and later calls reuse
 * that. A pass runs in TestAndDownload, reached from the minute timer or the button, while m_busy
 * and m_closing let clicks and close requests interrupt it. An install goes from RunCommandline
 * through the process wait to programEnded and installQueued, which starts the edition again.
 * Ending goes through endProgram, which emits ended once.
 */
#include "WXN8_Update/Manager/frmMain.h"

#include "WXN8_Update/Engine/InstallQueue.h"
#include "WXN8_Update/Engine/LogUpload.h"
#include "WXN8_Update/Engine/UpdateSettings.h"
#include "WXN8_Update/Engine/UpdateTexts.h"

#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "common/AppGlobal.h"
#include "common/Permissions.h"
#include "common/RegAPI.h"
#include "common/widgets/PlainMessageBox.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace WXN8_Update {

namespace {

constexpr int kMinuteMs = 60000;
// Ten ticks of 60000 ms make a pass due after 600000 ms of counted time.
constexpr int kTicksPerRun = 10;
// How long the program that handed updates over may take to end before nothing is installed.
constexpr int kProgramEndLimitMs = 120000;

// The order must match the header labels in ApplyTexts, and the number of entries the column count
// set in the constructor.
enum Column { ColProduct, ColYourVersion, ColLatestVersion, ColSize, ColStatus };

QString text(const QString& id)
{
    return UpdateTexts::text(id);
}

bool unattended()
{
    // Being set is enough, even to an empty value; the message boxes of this window are then left
    // out.
    return qEnvironmentVariableIsSet("WXN8_TEST_ANSWERS");
}

// The desktop starts programs at login from the autostart folders (the user's first).
bool startsAtLogin()
{
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (QFileInfo::exists(folder + u"/autostart/WXN8_Update.desktop"_s))
            return true;
    }
    return false;
}

// Gives null for an empty id, an unknown id or when no templates are loaded, so callers test the
// result before using the edition.
std::shared_ptr<WXN8_Template::Template> registered(const QString& id)
{
    const auto templates = WXN8_Template::GlobalTemplates::instance().Templates();
    if (!templates || id.isEmpty() || !templates->contains(id))
        return nullptr;
    return templates->item(id);
}

} // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"frmMain"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"ProductList"_s);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(5);
    m_list->header()->setStretchLastSection(true);
    m_help = new QLabel(this);
    m_help->setObjectName(u"lblHelp"_s);
    m_help->setWordWrap(true);
    m_auto = new QCheckBox(this);
    m_auto->setObjectName(u"chkAuto"_s);
    m_fmk = new QCheckBox(this);
    m_fmk->setObjectName(u"chkFMK"_s);
    m_logs = new QLabel(this);
    m_logs->setObjectName(u"lblLogContents"_s);
    m_logs->setWordWrap(true);
    m_logs->setContentsMargins(20, 0, 0, 0);
    m_download = new QPushButton(this);
    m_download->setObjectName(u"cmdDownload"_s);
    m_close = new QPushButton(this);
    m_close->setObjectName(u"cmdClose"_s);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_download);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_help);
    layout->addWidget(m_auto);
    layout->addWidget(m_fmk);
    layout->addWidget(m_logs);
    layout->addLayout(buttons);
    resize(640, 400);

    m_timer.setInterval(kMinuteMs);
    connect(&m_timer, &QTimer::timeout, this, &frmMain::tick);
    connect(&m_check, &UpdateCheck::rowChanged, this, &frmMain::showRow);
    connect(m_auto, &QCheckBox::clicked, this, &frmMain::autoClicked);
    // Listens to clicked, which setChecked does not emit, so loading the stored value below does
    // not write it back to the machine's settings.
    connect(m_fmk, &QCheckBox::clicked, this, [](bool checked) { UpdateSettings::setMachineFlag(u"FMK"_s, checked); });
    connect(m_download, &QPushButton::clicked, this, &frmMain::downloadClicked);
    connect(m_close, &QPushButton::clicked, this, &frmMain::RequestClose);
    m_programEndLimitMs = kProgramEndLimitMs;
    connect(&m_programEnd, &ProgramEndWait::finished, this, &frmMain::programEnded);

    // Automatic updates are a machine-wide choice: only an administrator changes them here.
    m_auto->setEnabled(common::Permissions::IsAdministrator());
    // setChecked emits no clicked signal, so the handler is called by hand to start the timer. The
    // window is still hidden here, which keeps setAutoEnabled from showing its message.
    if (AutoEnabled() && m_auto->isEnabled()) {
        m_auto->setChecked(true);
        autoClicked(true);
    }
    m_fmk->setVisible(UpdateSettings::machineValueExists(u"FMK"_s));
    // isVisibleTo asks whether the box would show together with its window; isVisible would be
    // false here because the window itself is not shown yet.
    m_logs->setVisible(m_fmk->isVisibleTo(this));
    m_fmk->setChecked(UpdateSettings::machineFlag(u"FMK"_s, false));
}

bool frmMain::AutoEnabled()
{
    return UpdateSettings::machineFlag(u"WebUpdate"_s, true);
}

void frmMain::setAutoEnabled(bool enabled)
{
    UpdateSettings::setMachineFlag(u"WebUpdate"_s, enabled);
    // Without an autostart entry the manager would not come back at the next login, so a user who
    // has the window open is told. The flag is stored either way.
    if (enabled && isVisible() && !startsAtLogin() && !unattended())
        common::PlainMessageBox::information(this, windowTitle(), text(u"shortcutnotfound"_s));
}

void frmMain::RunCommandline(const QStringList& Commandline)
{
    // Shutdown wins over whatever else the line holds and is handled before any editions are
    // loaded.
    if (Commandline.contains(u"/shutdown"_s)) {
        endProgram();
        return;
    }
    QString id;
    qint64 pid = 0;
    for (const QString& argument : Commandline) {
        if (argument.startsWith(u"/id="_s))
            id = argument.mid(4);
        else if (argument.startsWith(u"/pid="_s))
            pid = argument.mid(5).toLongLong();
    }
    // Runs until one command line has succeeded in naming an edition. Without "/id=" the first
    // registered edition supplies the locale; an unknown id, or no editions at all, ends the
    // program. Later lines do not change the locale.
    if (!m_initialised) {
        auto& global = WXN8_Template::GlobalTemplates::instance();
        global.InitTemplates();
        const auto templates = global.Templates();
        if (id.isEmpty() && templates && templates->count() > 0)
            id = templates->items().first()->ID();
        const auto edition = registered(id);
        if (!edition) {
            endProgram();
            return;
        }
        InitWindow(edition->Locale(), true);
    }
    // While one wait is running, a second "/installupdates" is ignored, so the edition and process
    // of the first stay in force. A missing or malformed "/pid=" leaves pid at 0.
    if (Commandline.contains(u"/installupdates"_s) && !m_programEnd.isWaiting()) {
        // The program that handed the updates over is still closing: its files are installed once it has ended.
        m_installEdition = id;
        m_installMessage.clear();
        m_programEnd.start(pid, m_programEndLimitMs);
    }
    m_initialised = true;
    if (Commandline.contains(u"/show"_s)) {
        show();
        raise();
        activateWindow();
    } else if (!AutoEnabled()) {
        // Ending now would stop the wait and leave the queue uninstalled, so the end is put off
        // until programEnded.
        if (m_programEnd.isWaiting())
            m_endAfterInstall = true;
        else
            endProgram();
    }
}

void frmMain::setProgramEndLimit(int limitMs)
{
    m_programEndLimitMs = limitMs;
}

// Receives the result of the process wait: true installs the queue, false leaves it alone and
// records the reason in m_installMessage.
void frmMain::programEnded(bool ended)
{
    if (ended) {
        installQueued(m_installEdition);
    } else {
        // Adding 999 rounds up to whole seconds: 120000 ms gives 120, and 1500 ms gives 2 instead
        // of 1.
        m_installMessage =
            text(u"programrunning"_s).replace(u"#seconds#"_s, QString::number((m_programEndLimitMs + 999) / 1000));
        std::fprintf(stderr, "update: %s\n", qPrintable(m_installMessage));
        if (!unattended())
            common::PlainMessageBox::warning(this, windowTitle(), m_installMessage);
    }
    // A "/show" that arrived during the wait has made the window visible, and then the program
    // stays for the user.
    if (m_endAfterInstall && !isVisible())
        endProgram();
    m_endAfterInstall = false;
}

void frmMain::InitWindow(const QString& locale, bool noShow)
{
    // The locale has to be set first, because ApplyTexts looks its texts up at once and does not
    // follow later changes.
    UpdateTexts::setLocale(locale);
    ApplyTexts();
    Populate(UpdateCheck::BuildUpdateTests());
    if (!noShow)
        show();
}

void frmMain::ApplyTexts()
{
    setWindowTitle(text(u"caption"_s));
    m_auto->setText(text(u"autoupdate"_s));
    m_fmk->setText(text(u"uploadlogs"_s));
    m_logs->setText(text(u"logcontents"_s));
    m_help->setText(text(u"help"_s));
    // The caption depends on m_busy, so applying the texts during a pass keeps the button reading
    // as cancel.
    m_download->setText(text(m_busy ? u"canceldownload"_s : u"downloadupdates"_s));
    m_close->setText(text(u"close"_s));
    m_list->setHeaderLabels({text(u"col_product"_s),
                             text(u"col_yourversion"_s),
                             text(u"col_latestversion"_s),
                             text(u"col_size"_s),
                             text(u"col_status"_s)});
}

void frmMain::Populate(const QList<UpdateTest>& ProductInfo)
{
    // The check takes the new products before the list is rebuilt, since both the loop and showRow
    // read its rows.
    m_check.Populate(ProductInfo);
    m_list->clear();
    for (const ProductRow& row : m_check.rows()) {
        auto* item = new QTreeWidgetItem(m_list);
        // The row id stored here is the key showRow searches by, so it must be set before showRow
        // is called.
        item->setData(ColProduct, Qt::UserRole, row.id);
        showRow(row.id);
    }
    m_list->header()->resizeSection(ColProduct, 180);
}

// Copies one row of the check into the list item with the same id. It matches by id, not by
// position, and an id found in neither place changes nothing.
void frmMain::showRow(const QString& id)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->data(ColProduct, Qt::UserRole).toString() != id)
            continue;
        for (const ProductRow& row : m_check.rows()) {
            if (row.id != id)
                continue;
            item->setText(ColProduct, row.Product);
            item->setText(ColYourVersion, row.YourVersion);
            item->setText(ColLatestVersion, row.LatestVersion);
            item->setText(ColSize, row.Size);
            item->setText(ColStatus, row.Status);
            item->setToolTip(ColStatus, row.Status);
        }
    }
}

// Automatic and manual downloading exclude each other: a checked box disables the button and
// starts the timer, an unchecked one does the reverse. The choice is stored last.
void frmMain::autoClicked(bool checked)
{
    m_download->setEnabled(!checked);
    if (checked)
        StartSilentMode();
    else
        EndSilentMode();
    setAutoEnabled(checked);
}

void frmMain::StartSilentMode()
{
    m_download->setEnabled(false);
    m_timer.start();
}

void frmMain::EndSilentMode()
{
    m_download->setEnabled(true);
    m_timer.stop();
    // Dropping the count means that switching automatic updates on again waits for ten fresh
    // ticks.
    m_tickCount = 0;
}

void frmMain::tick()
{
    // Minutes before "RanOnce" is set are not counted, so the first pass comes on the tenth tick
    // that finds it set.
    if (!UpdateSettings::machineFlag(u"RanOnce"_s, false))
        return;
    if (++m_tickCount < kTicksPerRun)
        return;
    m_tickCount = 0;
    TestAndDownload(false);
}

// One whole pass: check, send the logs, download. m_busy stays true throughout, which turns a
// click on the button into a cancel and makes RequestClose defer the end when automatic updates
// are off.
void frmMain::TestAndDownload(bool ForceTest)
{
    m_busy = true;
    // Stopped so that a tick cannot start a second pass inside this one.
    m_timer.stop();
    m_download->setEnabled(false);
    m_check.Check(ForceTest, AutoEnabled());
    // Close during the check ends it and the program at once: nothing is sent or fetched after it.
    if (m_closing) {
        // Cleared before closing, so that endProgram does not try to stop a check that has already
        // returned.
        m_busy = false;
        CloseOrHide();
        return;
    }
    LogUpload::UploadLogs();
    m_download->setText(text(u"canceldownload"_s));
    // The button now cancels the download, but it stays disabled while the automatic box is
    // checked.
    m_download->setEnabled(!m_auto->isChecked());
    m_check.DownloadAll(m_downloader, [this] { return m_closing; });
    if (m_closing) {
        m_busy = false;
        CloseOrHide();
        return;
    }
    m_download->setText(text(u"downloadupdates"_s));
    m_download->setEnabled(!m_auto->isChecked());
    m_timer.start();
    m_busy = false;
}

void frmMain::downloadClicked()
{
    if (m_busy)
        m_downloader.Cancel();
    else
        TestAndDownload(true);
}

// False means the window was only hidden; true means the program is ending or will end once the
// running pass returns. In that deferred case the check and the download are told to stop, and
// TestAndDownload sees m_closing and calls CloseOrHide itself.
bool frmMain::RequestClose()
{
    if (AutoEnabled() || !m_busy)
        return CloseOrHide();
    m_closing = true;
    m_check.Stop();
    m_downloader.Cancel();
    return true;
}

bool frmMain::CloseOrHide()
{
    if (AutoEnabled()) {
        hide();
        return false;
    }
    endProgram();
    return true;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Only a close from the window system may be turned into a hide. The close made by endProgram
    // passes, since m_ending is already set.
    if (!m_ending && event->spontaneous() && !RequestClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmMain::installQueued(const QString& editionId)
{
    const QString folder = UpdateSettings::updatesFolder();
    // With no updates folder there are no outcomes, but the list is still refreshed and the
    // edition still started again.
    const QList<InstallOutcome> outcomes =
        folder.isEmpty() ? QList<InstallOutcome>() : InstallQueue::installAll(folder);
    QStringList refused;
    for (const InstallOutcome& outcome : outcomes) {
        std::fprintf(stderr,
                     "update %s %s: %s\n",
                     qPrintable(outcome.id),
                     qPrintable(outcome.version),
                     qPrintable(outcome.message));
        if (!outcome.installed)
            refused.append(outcome.id + u' ' + outcome.version + u": "_s + outcome.message);
    }
    // Installing may have changed the installed versions, so the rows are built anew.
    Populate(UpdateCheck::BuildUpdateTests());
    // One line for each refused update, its id, version and reason; empty when none was refused.
    m_installMessage = refused.join(u'\n');
    if (!refused.isEmpty() && !unattended())
        common::PlainMessageBox::warning(this, windowTitle(), m_installMessage);

    // The edition that handed over starts again; "/afterupdate" tells it to empty the updates folder.
    const auto edition = registered(editionId);
    if (!edition)
        return;
    const QFileInfo launcher(edition->Path() + u"/Launcher"_s);
    if (launcher.isFile() && launcher.isExecutable()) {
        // The launcher puts its own "/id=" in front of what it passes on, so it gets just
        // "/afterupdate". Started directly below, the main program needs the edition spelled out.
        QProcess::startDetached(launcher.absoluteFilePath(), {u"/afterupdate"_s}, launcher.path());
        return;
    }
    const QString program = common::RegAPI::GetValue(
        common::RegAPI::Hive::Machine, UpdateSettings::appPathKey(u"WXN8_App"_s), QString(), QString());
    if (QFileInfo(program).isExecutable())
        QProcess::startDetached(program, {u"/id="_s + editionId, u"/afterupdate"_s});
}

void frmMain::endProgram()
{
    if (m_ending)
        return;
    // Set before close, which would otherwise reach closeEvent unmarked, and before ended, so
    // repeated calls return early and the signal goes out once.
    m_ending = true;
    m_timer.stop();
    // Drops a pending wait, so an install that has not begun will not start while the program
    // ends.
    m_programEnd.stop();
    if (m_busy) {
        m_check.Stop();
        m_downloader.Cancel();
    }
    close();
    // This can happen before the event loop runs; main connects it to quit through a queued
    // connection, so the request is still waiting when the loop starts.
    emit ended();
}

} // namespace WXN8_Update
