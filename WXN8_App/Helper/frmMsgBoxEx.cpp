/*
 * Asks for one of two answers and reduces the outcome to a number. setArgs chooses picture and
 * captions from the style bits, and the buttons, Escape and the close box all end in answer(),
 * which stores m_result before it finishes the dialog.
 */
#include "WXN8_App/Helper/frmMsgBoxEx.h"

#include "WXN8_App/Helper/AppTexts.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

// The icon is a value within these bits, not a single flag, so the whole field is compared. Args
// 36 gives 36 & 0x70 = 32, the question picture; 52 gives 48, the exclamation picture, although
// bit 32 is set in it.
constexpr qint32 kIconMask = 0x70;
constexpr qint32 kQuestionIcon = 32;
constexpr qint32 kYesNo = 4;
constexpr qint32 kFrmMsgBoxExNoPromptBit = 1024;

QLabel* iconLabel(QWidget* parent, QStyle::StandardPixmap pixmap, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    const int size = parent->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, parent);
    label->setPixmap(parent->style()->standardIcon(pixmap, nullptr, parent).pixmap(size, size));
    label->setAlignment(Qt::AlignTop);
    return label;
}

} // namespace

frmMsgBoxEx::frmMsgBoxEx(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmMsgBoxEx"_s);
    m_pctQuestion = iconLabel(this, QStyle::SP_MessageBoxQuestion, u"pctQuestion"_s);
    m_pctExclamation = iconLabel(this, QStyle::SP_MessageBoxWarning, u"pctExclamation"_s);
    m_lblPrompt = new QLabel(this);
    m_lblPrompt->setObjectName(u"lblPrompt"_s);
    m_lblPrompt->setWordWrap(true);
    // Characters such as < in a prompt are shown as they are, not read as markup.
    m_lblPrompt->setTextFormat(Qt::PlainText);
    m_lblPrompt->setMinimumWidth(280);
    m_chkNoPrompt = new QCheckBox(appText(u"misc"_s, u"noprompt"_s), this);
    m_chkNoPrompt->setObjectName(u"chkNoPrompt"_s);
    m_cmdOK = new QPushButton(this);
    m_cmdOK->setObjectName(u"cmdOK"_s);
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(this);
    m_cmdCancel->setObjectName(u"cmdCancel"_s);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(12);
    // Both pictures share one cell; setArgs shows one and hides the other.
    grid->addWidget(m_pctQuestion, 0, 0);
    grid->addWidget(m_pctExclamation, 0, 0);
    grid->addWidget(m_lblPrompt, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_chkNoPrompt);
    bottom->addStretch(1);
    bottom->addWidget(m_cmdOK);
    bottom->addWidget(m_cmdCancel);
    grid->addLayout(bottom, 1, 0, 1, 2);
    // The dialog keeps to its size hint, so it adapts to the prompt and cannot be resized by hand.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdOK, &QPushButton::clicked, this, [this] { answer(1); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { answer(2); });
    // Gives the buttons captions and hides one picture even if the caller sets no style.
    setArgs(0);
}

void frmMsgBoxEx::setArgs(qint32 args)
{
    m_args = args;
    const bool question = (args & kIconMask) == kQuestionIcon;
    m_pctQuestion->setVisible(question);
    m_pctExclamation->setVisible(!question);
    const bool yesNo = args & kYesNo;
    m_cmdOK->setText(appText(u"misc"_s, yesNo ? u"yes"_s : u"ok"_s));
    m_cmdCancel->setText(appText(u"misc"_s, yesNo ? u"no"_s : u"cancel"_s));
}

void frmMsgBoxEx::setPrompt(const QString& prompt)
{
    m_lblPrompt->setText(prompt);
}

// The second button with the box ticked gives 2 + 1024 = 1026. done() receives only the 2, so the
// tick can be read from result() alone, which is set before done() tells anyone that the dialog
// has finished.
void frmMsgBoxEx::answer(qint32 button)
{
    m_result = button + (m_chkNoPrompt->isChecked() ? kFrmMsgBoxExNoPromptBit : 0);
    hide();
    done(button);
}

// The close box and Escape answer as the second button.
void frmMsgBoxEx::closeEvent(QCloseEvent* event)
{
    // The event is refused because answer() does the closing itself.
    event->ignore();
    answer(2);
}

void frmMsgBoxEx::reject()
{
    // The base class would finish with 0 and leave m_result without an answer.
    answer(2);
}

} // namespace WXN8_App

