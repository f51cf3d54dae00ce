/*
 * Lists the backup files of the running edition and hands the chosen one's path to the caller; the
 * file isn't opened here. Init() binds the application and fills the list through RefreshList(),
 * which stores each file's absolute path in its row. restoreSelected() copies that path into
 * m_fileToRestore and ends with Accepted, while the other ways out end with Rejected. The Restore
 * and Delete buttons follow the list's current row.
 */
#include "WXN8_App/Shell/frmRestore.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/Twips.h"

#include "WXN8_Template/Template.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

QString restoreText(const QString& id)
{
    return appText(u"restore"_s, id);
}

/** The locale's short date and time, with the seconds: two backups of one minute stay apart. */
QString backupTime(const QDateTime& time)
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // The seconds go in behind the minutes: "HH:mm" becomes "HH:mm:ss" and "h:mm AP" becomes
    // "h:mm:ss AP". A format that already has an s is left alone.
    if (!timeFormat.contains(u's'))
        timeFormat.replace(u"mm"_s, u"mm:ss"_s);
    return locale.toString(time, locale.dateFormat(QLocale::ShortFormat) + u' ' + timeFormat);
}

} // namespace

frmRestore::frmRestore(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmRestore"_s);
    setFixedSize(6150 / 15, 3750 / 15);
    AppCalls::log(u"Restore.Load"_s);
    setWindowTitle(restoreText(u"caption"_s));

    m_header = new QLabel(restoreText(u"header"_s), this);
    m_header->setObjectName(u"lblHeader"_s);
    m_header->setWordWrap(true);
    m_header->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The header's text is longer than one line: it takes the height above the list it needs.
    m_header->setGeometry(twips(120, 60, 4215, 420));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"ListView"_s);
    m_list->setGeometry(twips(120, 480, 4215, 3135));
    m_list->setHeaderLabels({restoreText(u"colname"_s), restoreText(u"collastbackup"_s)});
    m_list->setRootIsDecorated(false);
    m_list->setIconSize(QSize(16, 16));
    // Names of one plan differ only at their end: the name gives way in its middle, the time shows whole.
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &frmRestore::updateButtons);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &frmRestore::restoreSelected);

    const auto button = [this](const QString& name, const QString& id, const QRect& place) {
        auto* widget = new QPushButton(restoreText(id), this);
        widget->setObjectName(name);
        widget->setGeometry(place);
        return widget;
    };
    m_cmdRestore = button(u"cmdRestore"_s, u"restore"_s, twips(4440, 120, 1575, 375));
    m_cmdRestore->setDefault(true);
    m_cmdClose = button(u"cmdClose"_s, u"close"_s, twips(4440, 600, 1575, 375));
    m_cmdDelete = button(u"cmdDelete"_s, u"delete"_s, twips(4440, 1080, 1575, 375));
    // Hidden, so the user has no button for it; deleteSelected() is still reached through
    // applyAnswer().
    m_cmdDelete->hide();
    connect(m_cmdRestore, &QPushButton::clicked, this, &frmRestore::restoreSelected);
    connect(m_cmdClose, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Restore.Close"_s);
        done(Rejected);
    });
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmRestore::deleteSelected);
    updateButtons();
}

// The icon has to be loaded before RefreshList(), which puts it into each row. Without a template
// no icon is loaded and the list stays empty.
void frmRestore::Init(Application* AppObject)
{
    m_application = AppObject;
    const auto templ = m_application ? m_application->Template() : nullptr;
    if (templ) {
        const QString icon = templ->ResourceFile(u"icon.ico"_s, true);
        m_icon = QIcon(icon.isEmpty() ? QPixmap() : Library::ShellIconPicture(icon, 0));
    }
    RefreshList();
}

QString frmRestore::backupFolder() const
{
    const auto templ = m_application ? m_application->Template() : nullptr;
    return templ ? templ->GetBackupFolder() : QString();
}

void frmRestore::RefreshList()
{
    m_list->clear();
    const auto templ = m_application ? m_application->Template() : nullptr;
    const QString folder = backupFolder();
    // An empty folder name must not reach QDir, which would take it for the current directory.
    if (templ && !folder.isEmpty()) {
        const QString extension = templ->Extension();
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
        for (const QFileInfo& file : files) {
            // suffix() gives the text after the last dot without the dot, so Extension() has to
            // come without one too. Upper and lower case count as equal.
            if (file.suffix().compare(extension, Qt::CaseInsensitive) != 0)
                continue;
            auto* row = new QTreeWidgetItem(m_list, {file.fileName(), backupTime(file.lastModified())});
            row->setToolTip(0, file.fileName());
            row->setIcon(0, m_icon);
            row->setData(0, Qt::UserRole, file.absoluteFilePath());
        }
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Called directly as well, because an empty list has no row whose selection would bring the
    // signal.
    updateButtons();
}

void frmRestore::updateButtons()
{
    const bool selected = m_list->currentItem() != nullptr;
    m_cmdRestore->setEnabled(selected);
    m_cmdDelete->setEnabled(selected);
}

// Without a current row it does nothing and the dialog stays open. The path is stored before
// done(), so that it is there as soon as the dialog ends.
void frmRestore::restoreSelected()
{
    const QTreeWidgetItem* row = m_list->currentItem();
    if (!row)
        return;
    AppCalls::log(u"Restore"_s);
    m_fileToRestore = row->data(0, Qt::UserRole).toString();
    done(Accepted);
}

void frmRestore::deleteSelected()
{
    const QTreeWidgetItem* row = m_list->currentItem();
    if (!row)
        return;
    const QString name = row->text(0);
    const QString question = restoreText(u"confirm_delete"_s).replace(u"#filename#"_s, name);
    if (!ShellPrompts::current().Question(u"confirm_delete"_s, question))
        return;
    AppCalls::log(u"Restore.Delete"_s);
    // Only a file of the backup folder itself goes: the name is the row's, never a path.
    QFile::remove(QDir(backupFolder()).filePath(QFileInfo(name).fileName()));
    // Reads the folder again instead of dropping the row, so a file that could not be removed
    // shows up again.
    RefreshList();
}

// Reached by Escape and from applyAnswer(); the title bar's close button goes through closeEvent()
// instead and logs a different entry.
void frmRestore::reject()
{
    AppCalls::log(u"Restore.Close"_s);
    done(Rejected);
}

// Ignores the event and ends through done() like the other ways out, so that the result is set to
// Rejected.
void frmRestore::closeEvent(QCloseEvent* event)
{
    AppCalls::log(u"Restore.Unload"_s);
    event->ignore();
    done(Rejected);
}

void frmRestore::applyAnswer(const QString& answer)
{
    const QString verb = answer.section(u':', 0, 0).trimmed().toLower();
    const QString name = answer.section(u':', 1);
    if (verb == u"restore"_s) {
        if (!name.isEmpty()) {
            // Compares whole names without regard to case. If none fits, the current row stays
            // selected and is the one restored.
            const auto rows = m_list->findItems(name, Qt::MatchFixedString);
            if (!rows.isEmpty())
                m_list->setCurrentItem(rows.first());
        }
        restoreSelected();
    } else if (verb == u"delete"_s) {
        deleteSelected();
    }
    // The result is Accepted only after restoreSelected() found a row. In the other cases, a
    // deletion included, the dialog is closed here.
    if (result() != Accepted)
        reject();
}

} // namespace WXN8_App
