/*
 * Shows and saves the desktop options: the font of the instructions pane, the automatic backup and
 * its interval, and a button that clears the recent list. Init loads them from the program's
 * settings, the handlers log changes and set the dirty flag, and Save writes the settings back and
 * applies them to the running desktop. The interval box may briefly hold any text, so the last
 * acceptable interval is kept beside it and used whenever the text is negative.
 */
#include "WXN8_App/Options/PropsDesktop.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_App/Options/FontPage.h"
#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_Template/Template.h"
#include "common/AppGlobal.h"
#include "platform/html/SyncWait.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::Options {

namespace {

QString setting(const QString& name, const QString& defaultValue)
{
    return common::AppGlobal::GetSetting(true, QString(), name, defaultValue);
}

// Falls back to the built-in wording when the program's texts have no entry or an empty one.
QString textOr(const QString& group, const QString& id, const QString& fallback)
{
    const QString text = appText(group, id);
    return text.isEmpty() ? fallback : text;
}

} // namespace

// Reads the number at the start of a text and ignores what follows: "12 min" gives 12 and "-3.5x"
// gives -3.5. Text without a leading number gives 0.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    // Tracks whether a digit was seen on either side of the point, so a lone sign or point counts
    // as no number.
    bool digits = false;
    while (end < t.size() && t[end].isDigit()) {
        ++end;
        digits = true;
    }
    if (end < t.size() && t[end] == u'.') {
        ++end;
        while (end < t.size() && t[end].isDigit()) {
            ++end;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0;
}

PropsDesktop::PropsDesktop(QWidget* parent) : QWidget(parent)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SSTab1"_s);
    auto* instructions = new QWidget;
    m_font = new FontPage(instructions);
    m_font->setObjectName(u"Font_Instructions"_s);
    auto* instructionsLayout = new QVBoxLayout(instructions);
    instructionsLayout->addWidget(m_font);
    instructionsLayout->addStretch();
    auto* other = new QWidget;
    m_autoSave =
        new QCheckBox(textOr(u"options_desktop"_s, u"prompt_autobackup"_s, tr("Automatically backup plan every:")));
    m_autoSave->setObjectName(u"chkAutoSave"_s);
    m_interval = new QLineEdit;
    m_interval->setObjectName(u"txtInterval"_s);
    m_interval->setMaximumWidth(60);
    m_suffix = new QLabel(textOr(u"options_desktop"_s, u"prompt_autobackup_suffix"_s, tr("minutes")));
    m_suffix->setObjectName(u"lblAutoBackupSuffix"_s);
    m_clearMRU = new QPushButton(textOr(u"options_desktop"_s, u"clearmru"_s, tr("Clear most recently used list")));
    m_clearMRU->setObjectName(u"cmdClearMRU"_s);
    auto* otherLayout = new QGridLayout(other);
    otherLayout->addWidget(m_autoSave, 0, 0);
    otherLayout->addWidget(m_interval, 0, 1);
    otherLayout->addWidget(m_suffix, 0, 2);
    otherLayout->addWidget(m_clearMRU, 1, 0, 1, 3, Qt::AlignLeft);
    otherLayout->setColumnStretch(3, 1);
    otherLayout->setRowStretch(2, 1);
    m_tabs->addTab(instructions, textOr(u"options_desktop"_s, u"tab1"_s, tr("Instructions Display")));
    m_tabs->addTab(other, textOr(u"options_desktop"_s, u"tab2"_s, tr("Other")));
    m_tabs->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    // clicked and textEdited are not emitted when code calls setChecked or setText, so Init does
    // not run these handlers. applySetting has to trigger them itself.
    connect(m_autoSave, &QCheckBox::clicked, this, &PropsDesktop::autoSaveClicked);
    connect(m_interval, &QLineEdit::textEdited, this, &PropsDesktop::intervalEdited);
    connect(m_interval, &QLineEdit::editingFinished, this, &PropsDesktop::validateInterval);
    connect(m_clearMRU, &QPushButton::clicked, this, &PropsDesktop::clearMRU);
    connect(m_font, &FontPage::DirtyChanged, this, [this] { setDirty(true); });
    connect(m_font, &FontPage::FontChanged, this, [this] {
        AppCalls::log(u"DesktopOptions.FontChanged\t"_s + m_font->FontName() + u", "_s +
                      fontSizeText(m_font->FontSize()));
    });
}

// Emits the signal only when the flag really changes, unlike OptionPage::setDirty, which emits on
// each call.
void PropsDesktop::setDirty(bool dirty)
{
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    emit DirtyChanged();
}

qint16 PropsDesktop::intervalValue(const QString& text)
{
    // Under the default rounding mode halves go to the even neighbour, so "2.5" gives 2 and "3.5"
    // gives 4.
    const double rounded = std::nearbyint(leadingNumber(text));
    // Checked before the cast, because converting a floating-point value that does not fit the
    // integer type is undefined. "40000" therefore gives 0.
    if (rounded < -32768 || rounded > 32767)
        return 0;
    return qint16(rounded);
}

void PropsDesktop::Init(QObject* application)
{
    m_application = application;
    m_autoSave->setChecked(common::AppGlobal::GetBoolSetting(true, QString(), u"AutoSave"_s, true));
    m_interval->setText(setting(u"AutoSaveInterval"_s, u"10"_s));
    // Keeps the accepted interval free of negative values from the start: a stored "-5" is
    // replaced by "10" here, so there is a usable value to return to.
    m_acceptedInterval = intervalValue(m_interval->text()) < 0 ? u"10"_s : m_interval->text();
    // The page names the font the instructions are drawn in.
    const QString name = Library::InstalledFontFamily(setting(u"FontName"_s, u"Verdana"_s));
    // The size is rounded to whole points on loading, so a stored "9.6" appears as 10.
    const qint16 size = qint16(std::nearbyint(leadingNumber(setting(u"FontSize"_s, u"10"_s))));
    m_font->DeserializeFontFormat(FontPage::GetInitFontXML(name, size));
    m_font->setFontName(name);
    m_font->setFontSize(size);
    m_interval->setEnabled(m_autoSave->isChecked());
    // Comes last, to drop a dirty mark set while the font page was being filled.
    setDirty(false);
}

void PropsDesktop::autoSaveClicked()
{
    AppCalls::log(u"DesktopOptions.AutoBackup\t"_s + (m_autoSave->isChecked() ? u"-1"_s : u"0"_s));
    m_interval->setEnabled(m_autoSave->isChecked());
    setDirty(true);
}

void PropsDesktop::intervalEdited(const QString& text)
{
    AppCalls::log(u"DesktopOptions.AutoBackupInterval\t"_s + text);
    setDirty(true);
}

// Runs when editing ends and replaces the text with the number understood from it: "7.6 min"
// becomes "8", and text without a number becomes "0". The test follows the rounding, so "-0.4"
// counts as 0 and is accepted.
void PropsDesktop::validateInterval()
{
    const qint16 minutes = intervalValue(m_interval->text());
    // No backup can come before the last one: the box says so and keeps the interval it had.
    if (minutes < 0) {
        m_interval->setText(m_acceptedInterval);
        // The message is put off until the current event is done, so no modal box opens inside the
        // line edit's signal. The flag allows one message at a time; it is cleared after the
        // message call returns.
        if (!m_refusalPending) {
            m_refusalPending = true;
            platform::html::SyncWait::afterEvent(this, [this] { tellNegativeInterval(); });
        }
        return;
    }
    m_interval->setText(QString::number(minutes));
    m_acceptedInterval = m_interval->text();
}

void PropsDesktop::tellNegativeInterval()
{
    ShellPrompts::current().Message(u"prompt_negativeinterval"_s,
                                    appText(u"options_desktop"_s, u"prompt_negativeinterval"_s),
                                    ShellPrompts::Icon::Information);
    m_refusalPending = false;
}

// Save may run while the box still holds a negative text. With "-5" in the box and "10" accepted,
// this gives 10.
qint16 PropsDesktop::savedInterval() const
{
    const qint16 minutes = intervalValue(m_interval->text());
    return minutes < 0 ? intervalValue(m_acceptedInterval) : minutes;
}

// Takes effect at once and does not touch the dirty flag, so Cancel does not bring the list back.
void PropsDesktop::clearMRU()
{
    AppCalls::log(u"DesktopOptions.ClearMRU"_s);
    if (auto* app = qobject_cast<WXN8_App::Application*>(m_application); app && app->Template())
        app->Template()->ClearMRUList();
}

// The settings are stored even when there is no application or desktop; only the live update below
// needs them. Each object on the way to a view is tested, since the pane or the workspace may not
// exist.
void PropsDesktop::Save()
{
    if (!m_dirty)
        return;
    const QString name = m_font->exampleFont().family();
    const double size = m_font->exampleFont().pointSizeF();
    common::AppGlobal::SaveSetting(true, QString(), u"AutoSave"_s, m_autoSave->isChecked());
    common::AppGlobal::SaveSetting(
        true, QString(), u"AutoSaveInterval"_s, QString::number(savedInterval()));
    common::AppGlobal::SaveSetting(true, QString(), u"FontName"_s, name);
    common::AppGlobal::SaveSetting(true, QString(), u"FontSize"_s, fontSizeText(size));
    auto* app = qobject_cast<WXN8_App::Application*>(m_application);
    if (const auto desktop = app ? app->Desktop() : nullptr) {
        // The desktop gets 0 while the backup is switched off, but the setting saved above keeps
        // the interval, so it is there again when the box is next ticked.
        desktop->AutoSave(m_autoSave->isChecked() ? savedInterval() : qint16(0));
        if (PageView::Instructions* pane = desktop->Instructions()) {
            if (WXN8_HTMLViewer::HTMLViewer* viewer = pane->GetHTMLView()) {
                viewer->setDefaultFontName(name);
                viewer->setDefaultFontSize(fontSizeText(size) + u"pt"_s);
                viewer->DoRefresh();
            }
        }
        // The workspace's own pages read in the same face.
        if (PageView::PageView* page = desktop->PageView()) {
            if (PageView::MiscWrap* pages = page->GetWorkspace() ? page->GetWorkspace()->GetMiscEditor() : nullptr)
                pages->GetHTMLView()->setDefaultFontName(name);
        }
    }
    setDirty(false);
}

bool PropsDesktop::applySetting(const QString& name, const QString& value)
{
    // setText does not emit textEdited or editingFinished, so both handlers are called in the
    // order a user's typing would cause: log and mark dirty, then validate.
    if (name == u"txtInterval"_s) {
        m_interval->setText(value);
        intervalEdited(value);
        validateInterval();
        return true;
    }
    if (name == u"chkAutoSave"_s) {
        // Accepts "-1" or "true" in any case; any other value means off. The click below runs
        // autoSaveClicked, which setChecked would not.
        const bool on = value == u"-1"_s || value.compare(u"true"_s, Qt::CaseInsensitive) == 0;
        if (m_autoSave->isChecked() != on)
            m_autoSave->click();
        return true;
    }
    if (name == u"cmdClearMRU"_s) {
        m_clearMRU->click();
        return true;
    }
    // The value is family and size separated by a colon: "Verdana:10" selects Verdana at 10
    // points.
    if (name == u"font"_s) {
        QFont font;
        font.setFamily(value.section(u':', 0, 0));
        font.setPointSizeF(leadingNumber(value.section(u':', 1, 1)));
        m_font->chooseFont(font);
        return true;
    }
    return false;
}

} // namespace WXN8_App::Options
