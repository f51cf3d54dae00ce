/*
 * Shows one due reminder with its text and a box to switch it off. The window is built first and
 * filled by setActivity, which keeps a plain pointer, so the reminder must live until the window
 * has closed. Nothing is written to the reminder before done, the one place where the box is
 * evaluated.
 */
#include "WXN8_PlanActivities/frmFire.h"

#include "WXN8_PlanActivities/Activity.h"
#include "WXN8_PlanActivities/ActivityTexts.h"
#include "WXN8_PlanActivities/ReminderIcons.h"

#include "common/Resources.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_PlanActivities {

frmFire::frmFire(const QString& localeId, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmFire"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const auto texts = ActivityTexts::load(localeId);

    m_picture = new QLabel(this);
    m_picture->setObjectName(u"imgIcon"_s);
    m_picture->setPixmap(reminderIcon(u"bell"_s, 32).pixmap(32, 32));
    m_picture->setAlignment(Qt::AlignTop);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"txtReminder"_s);
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setBackgroundRole(QPalette::Button);
    QPalette palette = m_text->palette();
    // The text area takes the button colour as its base, so that the read-only text looks like
    // part of the window and not like an input field.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_text->setPalette(palette);

    m_dontShow = new QCheckBox(texts->ItemValue(u"dontshowagain"_s), this);
    m_dontShow->setObjectName(u"chkDontShow"_s);
    m_ok = new QPushButton(texts->ItemValue(u"ok"_s), this);
    m_ok->setObjectName(u"cmdOK"_s);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(m_picture);
    top->addWidget(m_text, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_dontShow);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(360, 200);
    // Fixes the size just set, so the user cannot resize the window.
    setFixedSize(size());
}

void frmFire::setActivity(Activity* activity)
{
    m_activity = activity;
    // With nullptr the window keeps its texts, and done then writes nothing.
    if (!activity)
        return;
    setWindowTitle(activity->Title());
    // Works on a copy: the line ends are changed for display only and the reminder keeps its own.
    QString text = activity->Reminder();
    m_text->setPlainText(text.replace(u"\r\n"_s, u"\n"_s));
}

void frmFire::done(int result)
{
    // QDialog sends accept and reject through done, so the box counts however the window is
    // closed. An unticked box leaves the reminder untouched and does not mark it as changed.
    if (m_activity && m_dontShow->isChecked()) {
        m_activity->setActive(false);
        m_activity->setDirty(true);
    }
    QDialog::done(result);
}

} // namespace WXN8_PlanActivities
