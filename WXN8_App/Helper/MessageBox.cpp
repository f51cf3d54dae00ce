/*
 * Shows a modal message box described by one number and returns the code of the chosen answer. The
 * number is split by masks into a set of answers, an icon and a default button. Buttons are
 * created in the order of the answers, so the same index finds a button's code once the box has
 * closed.
 */
#include "WXN8_App/Helper/MessageBox.h"

#include "WXN8_App/Helper/AppTexts.h"

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

struct Answer
{
    const char16_t* textId;
    qint32 code;
    QMessageBox::ButtonRole role;
};

constexpr Answer kOK{u"ok", 1, QMessageBox::AcceptRole};
constexpr Answer kCancel{u"cancel", 2, QMessageBox::RejectRole};
constexpr Answer kAbort{u"abort", 3, QMessageBox::RejectRole};
constexpr Answer kRetry{u"retry", 4, QMessageBox::AcceptRole};
constexpr Answer kIgnore{u"ignore", 5, QMessageBox::AcceptRole};
constexpr Answer kYes{u"yes", 6, QMessageBox::YesRole};
constexpr Answer kNo{u"no", 7, QMessageBox::NoRole};

// The order counts, because the default button is chosen by its position in this list. The mask
// leaves 0 to 7, and the values without a case give a single OK.
QList<Answer> answersOf(qint32 buttons)
{
    switch (buttons & 0x7) {
    case 1: return {kOK, kCancel};
    case 2: return {kAbort, kRetry, kIgnore};
    case 3: return {kYes, kNo, kCancel};
    case 4: return {kYes, kNo};
    case 5: return {kRetry, kCancel};
    default: return {kOK};
    }
}

QMessageBox::Icon iconOf(qint32 buttons)
{
    switch (buttons & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

qint32 showMessageBox(QWidget* owner, const QString& prompt, qint32 buttons, const QString& title)
{
    QMessageBox box(iconOf(buttons), title, prompt, QMessageBox::NoButton, owner);
    box.setObjectName(u"MessageBox"_s);
    box.setTextFormat(Qt::PlainText);
    const QList<Answer> answers = answersOf(buttons);
    QList<QPushButton*> pushButtons;
    for (const Answer& answer : answers) {
        QPushButton* button = box.addButton(appText(u"misc"_s, QString::fromUtf16(answer.textId)), answer.role);
        button->setObjectName(QString::fromUtf16(answer.textId));
        pushButtons.append(button);
    }
    // Bits 8 and 9 hold the position, capped at the last button: 512 >> 8 is 2, the third button,
    // but with Yes/No the cap makes it 1, which is No.
    const int defaultIndex = qMin(int((buttons >> 8) & 0x3), int(pushButtons.size()) - 1);
    box.setDefaultButton(pushButtons.at(defaultIndex));
    // The close box answers Cancel when there is one, else the only button.
    if (answers.size() == 1)
        box.setEscapeButton(pushButtons.first());
    // Abort/Retry/Ignore and Yes/No find no match here; Qt then picks the escape button by role,
    // Abort as the sole RejectRole and No as the sole NoRole.
    for (int i = 0; i < answers.size(); ++i) {
        if (answers.at(i).code == kCancel.code)
            box.setEscapeButton(pushButtons.at(i));
    }
    box.exec();
    for (int i = 0; i < answers.size(); ++i) {
        if (box.clickedButton() == pushButtons.at(i))
            return answers.at(i).code;
    }
    // Reached when the box ended without a click on one of its buttons, for example when code
    // closed it. A lone OK still answers 1; every other set answers 2, even without a Cancel
    // button.
    return answers.size() == 1 ? answers.first().code : kCancel.code;
}

} // namespace WXN8_App
