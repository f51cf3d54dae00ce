/*
 * Edits one reminder in a modal form. setActivity copies the reminder into the controls,
 * applyRules keeps the repetition controls consistent with each other, and OK runs acceptable,
 * then save, then accept. Until save the reminder is not touched, so Cancel needs no undo. The
 * pointer to the reminder is not owned and must stay valid while the window is open.
 */
#include "WXN8_PlanActivities/frmProperties.h"

#include "WXN8_PlanActivities/Activity.h"
#include "WXN8_PlanActivities/ActivityTexts.h"

#include "common/Resources.h"
#include "platform/com/Date.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_PlanActivities {

namespace {

QDateEdit* newDatePicker(const QString& name, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    // Follows the user's system format; the locale passed to the window only chooses the texts.
    picker->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    return picker;
}

} // namespace

frmProperties::frmProperties(const QString& localeId, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmProperties"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const auto all = ActivityTexts::load(localeId);
    // The labels of this window come from the "edit" group of the library's texts.
    const auto texts = all->resources(u"edit"_s);
    setWindowTitle(texts->ItemValue(u"caption"_s));
    // Both messages are kept as members because acceptable needs them after the texts object has
    // gone.
    m_noTitle = texts->ItemValue(u"prompt_notitle"_s);
    m_endBeforeStart = texts->ItemValue(u"prompt_endbeforestart"_s);

    m_title = new QLineEdit(this);
    m_title->setObjectName(u"txtTitle"_s);
    m_start = newDatePicker(u"dtpStart"_s, this);
    m_active = new QCheckBox(texts->ItemValue(u"prompt_active"_s), this);
    m_active->setObjectName(u"chkActive"_s);
    m_reminder = new QPlainTextEdit(this);
    m_reminder->setObjectName(u"txtReminder"_s);
    m_reminder->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(u"fraRepeat"_s);
    m_repeat = new QCheckBox(texts->ItemValue(u"prompt_repeat"_s), m_frame);
    m_repeat->setObjectName(u"chkRepeat"_s);
    m_daily = new QRadioButton(texts->ItemValue(u"prompt_daily"_s), m_frame);
    m_daily->setObjectName(u"optDaily"_s);
    m_weekly = new QRadioButton(texts->ItemValue(u"prompt_weekly"_s), m_frame);
    m_weekly->setObjectName(u"optWeekly"_s);
    m_monthly = new QRadioButton(texts->ItemValue(u"prompt_monthly"_s), m_frame);
    m_monthly->setObjectName(u"optMonthly"_s);
    m_patterns = new QButtonGroup(this);
    // The button ids are the values of EnumRepeatPattern, 1 daily, 2 weekly and 3 monthly;
    // setActivity and save turn one into the other without a table, so the numbers must stay in
    // step.
    m_patterns->addButton(m_daily, 1);
    m_patterns->addButton(m_weekly, 2);
    m_patterns->addButton(m_monthly, 3);
    m_useEnd = new QCheckBox(texts->ItemValue(u"prompt_enddate"_s), m_frame);
    m_useEnd->setObjectName(u"chkEndDate"_s);
    m_end = newDatePicker(u"dtpEnd"_s, m_frame);

    auto* frameLayout = new QGridLayout(m_frame);
    frameLayout->addWidget(m_repeat, 0, 0, 1, 3);
    frameLayout->addWidget(m_daily, 1, 0);
    frameLayout->addWidget(m_weekly, 1, 1);
    frameLayout->addWidget(m_monthly, 1, 2);
    frameLayout->addWidget(m_useEnd, 2, 0);
    frameLayout->addWidget(m_end, 2, 1, 1, 2);

    auto* ok = new QPushButton(texts->ItemValue(u"ok"_s), this);
    ok->setObjectName(u"cmdOK"_s);
    ok->setDefault(true);
    auto* cancel = new QPushButton(texts->ItemValue(u"cancel"_s), this);
    cancel->setObjectName(u"cmdCancel"_s);
    // A refused input returns before anything is saved and leaves the window open for correction.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!acceptable())
            return;
        save();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both boxes decide which controls are enabled, so a change of either runs the rules again.
    connect(m_repeat, &QCheckBox::toggled, this, &frmProperties::applyRules);
    connect(m_useEnd, &QCheckBox::toggled, this, &frmProperties::applyRules);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(texts->ItemValue(u"prompt_title"_s), this), 0, 0);
    fields->addWidget(m_title, 0, 1, 1, 2);
    fields->addWidget(new QLabel(texts->ItemValue(u"prompt_date"_s), this), 1, 0);
    fields->addWidget(m_start, 1, 1);
    fields->addWidget(m_active, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(texts->ItemValue(u"prompt_reminder"_s), this));
    layout->addWidget(m_reminder, 1);
    layout->addWidget(m_frame);
    layout->addLayout(buttons);
    resize(400, 360);
    setFixedSize(size());
}

void frmProperties::setActivity(Activity* activity)
{
    m_activity = activity;
    if (!activity)
        return;
    m_title->setText(activity->Title());
    QString reminder = activity->Reminder();
    // Plain "\n" for the editor; save turns the line ends back into "\r\n".
    m_reminder->setPlainText(reminder.replace(u"\r\n"_s, u"\n"_s));
    m_start->setDate(activity->StartDate().date());
    m_useEnd->setChecked(activity->UseEndDate());
    m_active->setChecked(activity->Active());
    m_end->setDate(activity->EndDate().date());
    const int pattern = activity->RepeatPattern();
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are set. Pattern 0 can then leave all three clear, and pattern 2 ticks
    // only Weekly.
    m_patterns->setExclusive(false);
    for (QAbstractButton* button : m_patterns->buttons())
        button->setChecked(m_patterns->id(button) == pattern);
    m_patterns->setExclusive(true);
    m_repeat->setChecked(pattern != 0);
    // The toggled signals come only when a box really changes, so the rules are run once more for
    // a reminder whose values match the boxes' present state.
    applyRules();
}

void frmProperties::applyRules()
{
    const bool repeat = m_repeat->isChecked();
    for (QAbstractButton* button : m_patterns->buttons())
        button->setEnabled(repeat);
    m_useEnd->setEnabled(repeat);
    // Repetition needs a pattern: if neither Weekly nor Monthly is chosen, Daily is ticked. A
    // choice made earlier survives switching Repeat off and on again, because the buttons are only
    // disabled, not cleared.
    if (repeat && !m_weekly->isChecked() && !m_monthly->isChecked())
        m_daily->setChecked(true);
    // The end date needs both boxes. With Repeat off it is disabled even while its own box is
    // ticked, and acceptable relies on this state.
    m_end->setEnabled(repeat && m_useEnd->isChecked());
}

bool frmProperties::acceptable()
{
    QWidget* wrong = nullptr;
    QString message;
    // The title is tested first, and only one complaint is shown at a time. A title of blanks
    // counts as empty, though save stores the text untrimmed. Equal start and end dates pass.
    if (m_title->text().trimmed().isEmpty()) {
        wrong = m_title;
        message = m_noTitle;
    } else if (m_end->isEnabled() && m_end->date() < m_start->date()) {
        // Only an end date the user can change is checked: one that Repeat has switched off is not used.
        wrong = m_end;
        message = m_endBeforeStart;
    }
    if (!wrong)
        return true;
    QMessageBox::warning(this, windowTitle(), message);
    // The focus moves after the message has closed, so the user lands in the field to correct.
    wrong->setFocus();
    return false;
}

void frmProperties::save()
{
    if (!m_activity)
        return;
    // The pickers hold days only, so the dates are stored without a time of day.
    m_activity->setStartDate(com::Date::fromDate(m_start->date()));
    // The end date and its box are stored even while Repeat is off, so they are there again when
    // repetition is switched on later.
    m_activity->setEndDate(com::Date::fromDate(m_end->date()));
    m_activity->setUseEndDate(m_useEnd->isChecked());
    m_activity->setTitle(m_title->text());
    QString reminder = m_reminder->toPlainText();
    // The editor gives plain "\n" line ends; each becomes "\r\n", the form that the windows
    // convert back for display.
    m_activity->setReminder(reminder.replace(u'\n', u"\r\n"_s));
    // checkedId is -1 when no button is ticked, and qMax turns that into 0. With Repeat off the
    // result is 0 whatever button is still ticked: Weekly ticked gives 2 with Repeat on and 0 with
    // it off.
    m_activity->setRepeatPattern(m_repeat->isChecked() ? qMax(0, m_patterns->checkedId()) : 0);
    m_activity->setActive(m_active->isChecked());
    m_activity->setDirty(true);
}

} // namespace WXN8_PlanActivities
