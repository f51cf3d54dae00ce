/*
 * Frames the cash pilot in a resizable modal dialog and decides what happens to its changes on
 * closing. OK reports the button, asks whether to apply the balances and then closes or stays
 * open. Cancel, Esc and the close box all end in cancelled, which reports the button and has the
 * pilot take its changes back unless the owner objects. The m_closing flag links these paths to
 * closeEvent, so that the changes are not taken back twice.
 */
#include "WXN8_Workbook/tools/frmCashPilot.h"

#include "WXN8_Workbook/helper/WorkbookResources.h"
#include "WXN8_Workbook/tools/CashPilot.h"
#include "WXN8_Workbook/tools/ToolHooks.h"

#include "common/ResourcesGlobal.h"
#include "common/widgets/ResXMLDeserialize.h"
#include "platform/com/Variant.h"

#include <QtCore/QDir>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_Workbook {

namespace {

// Turns twips into pixels at 15 twips each, rounded: 120 gives 8 and 9012 gives 601.
int frmCashPilotPx(int twips)
{
    return qRound(twips / 15.0);
}

} // namespace

frmCashPilot::frmCashPilot(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                  Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmCashPilot"_s);
    setWindowTitle(u"Cash Pilot"_s);
    const QDir icons(QDir(resourcesGlobal().LibraryFolder()).filePath(u"icons"_s));
    QIcon icon(icons.filePath(u"cashpilot.png"_s));
    icon.addFile(icons.filePath(u"cashpilot-32.png"_s));
    setWindowIcon(icon);
    setModal(true);
    setSizeGripEnabled(true);
    m_pilot = new CashPilot(this);
    m_pilot->setObjectName(u"CashPilot1"_s);
    m_pilot->setGeometry(frmCashPilotPx(120), frmCashPilotPx(120), frmCashPilotPx(9012), frmCashPilotPx(6252));
    m_strip = new QWidget(this);
    m_strip->setObjectName(u"Picture1"_s);
    m_strip->setGeometry(frmCashPilotPx(2280), frmCashPilotPx(6480), frmCashPilotPx(4272), frmCashPilotPx(540));
    // The order fixes the indexes that cmdButton and buttonClicked use, while left places the
    // buttons on screen, with Help leftmost.
    const struct
    {
        const char16_t* caption;
        int left;
    } buttons[] = {{u"&OK", 1860}, {u"&Cancel", 3060}, {u"&Help", 180}};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromUtf16(buttons[i].caption), m_strip);
        button->setObjectName(u"cmdButton"_s);
        button->setProperty("Index", i);
        button->setGeometry(
            frmCashPilotPx(buttons[i].left), frmCashPilotPx(120), frmCashPilotPx(1032), frmCashPilotPx(312));
        // Without auto-default, a focused Cancel or Help does not take over the Enter key, which
        // stays with OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        m_buttons << button;
    }
    m_buttons[0]->setDefault(true);
    // Comes after the pilot and the strip are created, because resizeEvent uses both.
    resize(frmCashPilotPx(9300), frmCashPilotPx(7068));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmCashPilot::~frmCashPilot() = default;

QPushButton* frmCashPilot::cmdButton(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void frmCashPilot::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    common::ResXMLDeserialize applier;
    applier.Init(this, resourceData, true);
    applier.Go();
    m_messages = applier.Messages();
}

// Help leaves the dialog open and Cancel goes to cancelled. The rest is OK, where the owner's
// cancel flag is not read: only the answer to the question can keep the dialog open.
void frmCashPilot::buttonClicked(int index)
{
    bool cancel = false;
    if (index == 2) {
        emit ButtonClicked(u"help_cashpilot"_s, cancel);
        return;
    }
    if (index == 1) {
        cancelled();
        return;
    }
    emit ButtonClicked(u"ok"_s, cancel);
    ToolMessage question;
    question.title = u"Apply Cash Pilot Balances?"_s;
    question.prompt = u"Select 'Yes' to apply the Cash Pilot balances for Accounts Receivable, Accounts Payable, and "
                      u"Inventory to your Balance Sheet table."_s;
    // The texts above remain when there are no resources or the message cannot be read.
    try {
        if (m_messages && m_messages->contains(u"apply_balances"_s)) {
            const auto& message = m_messages->item(u"apply_balances"_s);
            question.title = com::CStr(message->Title());
            question.prompt = com::CStr(message->prompt());
        }
    } catch (const std::exception&) {
    }
    question.buttons = ToolMessage::Buttons::YesNoCancel;
    question.owner = this;
    const ToolAnswer answer = ToolHooks::ask(question);
    // Back to the open dialog, with the pilot's changes untouched. The owner has already been told
    // of ok by then.
    if (answer == ToolAnswer::Cancel)
        return;
    // Yes and No both close the dialog; No merely skips applying the balances.
    if (answer == ToolAnswer::Yes) {
        try {
            m_pilot->ApplyToPlan();
        } catch (const std::exception&) {
        }
    }
    m_closing = true;
    accept();
}

// The owner is told first; in old mode the launcher writes the saved inputs back during this
// signal. Setting cancel keeps the pilot's changes but does not keep the dialog open.
void frmCashPilot::cancelled()
{
    bool cancel = false;
    emit ButtonClicked(u"cancel"_s, cancel);
    if (!cancel) {
        try {
            m_pilot->CancelChanges();
        } catch (const std::exception&) {
        }
    }
    m_closing = true;
    reject();
}

void frmCashPilot::closeEvent(QCloseEvent* event)
{
    // The close box takes the changes back as Cancel does, so that what was only tried stays out of the plan.
    if (!m_closing)
        cancelled();
    // Cleared so that a dialog shown again treats its close box as Cancel once more.
    m_closing = false;
    event->accept();
}

void frmCashPilot::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Esc with a plain reject, which neither reports the button nor takes the
    // changes back.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        buttonClicked(1);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCashPilot::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int strip = m_strip->height();
    // A dialog too low for the strip keeps its last layout, since the pilot would otherwise get no
    // height.
    if (height() - frmCashPilotPx(30) - strip <= 0)
        return;
    // At the initial 620 by 471 pixels the pilot becomes 616 by 433 and the strip, 285 wide, moves
    // to 167, 436.
    m_pilot->setGeometry(
        frmCashPilotPx(30), frmCashPilotPx(30), width() - frmCashPilotPx(60), height() - frmCashPilotPx(30) - strip);
    m_strip->move((width() - m_strip->width()) / 2, m_pilot->height() + frmCashPilotPx(45));
}

} // namespace WXN8_Workbook
