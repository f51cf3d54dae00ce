/*
 * Builds three wizard pages whose controls write the user's choice into a shared store as soon as
 * it changes: a drop-down, a list and a pair of login boxes. A page gets its store after
 * construction and writes nothing while it has none, so the store, and for the two menu pages the
 * key too, must be set before a choice counts. The list page hands over an object that it goes on
 * refilling rather than a plain value. Positions are given in the units of the StepLayout helpers,
 * which px and tw convert to and from pixels.
 */
#include "Wxn8_ImportWizard/steps/MenuSteps.h"

#include "Wxn8_ImportWizard/steps/StepLayout.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Variant.h"

#include <QtCore/QEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

using namespace Qt::StringLiterals;

namespace Wxn8_ImportWizard {

WXN8_REGISTER_CLASS("Wxn8_ImportWizard.MenuDropdown", MenuDropdown);
WXN8_REGISTER_CLASS("Wxn8_ImportWizard.MenuListbox", MenuListbox);
WXN8_REGISTER_CLASS("Wxn8_ImportWizard.Login", Login);

using namespace StepLayout;

// Both lists are rebuilt in the same pass and stay in step, so one index serves List and Selected
// alike.
void ListSelection::take(const QListWidget& list)
{
    m_entries.clear();
    m_selected.clear();
    for (int row = 0; row < list.count(); ++row) {
        m_entries << list.item(row)->text();
        m_selected << list.item(row)->isSelected();
    }
}

MenuDropdown::MenuDropdown(QWidget* parent)
    : QWidget(parent), m_instruction(label(this, "lblInstruction")), m_dropdown(new QComboBox(this)),
      m_footer(label(this, "lblFooter"))
{
    m_dropdown->setObjectName(u"cboDropdown"_s);
    m_dropdown->setEditable(false);
    // With a placeholder the list stays unchosen while the holder fills it: only a real choice is written.
    m_dropdown->setPlaceholderText(u" "_s);
    place(m_instruction, 0, 0, 4800, 195);
    place(m_dropdown, 240, 1200, 3735, 315);
    place(m_footer, 0, 3000, 4575, 375);
    m_instruction->setFocusPolicy(Qt::NoFocus);
    m_footer->setFocusPolicy(Qt::NoFocus);
    // Index -1 means that nothing is chosen, as after the list is cleared, and is not written. The
    // stored position counts from 0 and is held as a 16-bit integer.
    connect(m_dropdown, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && m_store)
            m_store->replace(QVariant::fromValue(qint16(index)), m_key);
    });
    resize(px(4800), px(3600));
}

bool MenuDropdown::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A label whose text changes posts LayoutRequest to a visible parent that has no layout, so
    // the page is arranged anew then and not just on a resize.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        layOut();
    return handled;
}

void MenuDropdown::layOut()
{
    m_instruction->resize(width(), m_instruction->height());
    fitHeight(m_instruction, 195);
    m_footer->resize(width(), m_footer->height());
    fitHeight(m_footer, 375);
    // With the instruction at 0 and 195 high, the drop-down goes to 0 + 195 + 200 = 395; a taller
    // instruction pushes it down.
    m_dropdown->move(m_dropdown->x(), px(topOf(m_instruction) + heightOf(m_instruction) + 200));
}

MenuListbox::MenuListbox(QWidget* parent)
    : QWidget(parent), m_instruction(label(this, "lblInstruction")), m_list(new QListWidget(this)),
      m_footer(label(this, "lblFooter")), m_selection(std::make_shared<ListSelection>())
{
    m_list->setObjectName(u"lstList"_s);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    place(m_instruction, 0, 0, 4800, 195);
    place(m_list, 120, 360, 3735, 1425);
    place(m_footer, 0, 3000, 4575, 375);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &MenuListbox::write);
    // A click on an entry that is already the only selected one changes no selection, so
    // itemClicked is what gets it written.
    connect(m_list, &QListWidget::itemClicked, this, &MenuListbox::write);
    resize(px(4800), px(3600));
}

void MenuListbox::write()
{
    // The same object is refilled and stored again, so a holder of the earlier pointer sees the
    // new selection too.
    m_selection->take(*m_list);
    if (m_store)
        m_store->replace(com::fromObject(std::static_pointer_cast<QObject>(m_selection)), m_key);
}

void MenuListbox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int W = tw(width());
    const int H = tw(height());
    const int L = tw(m_list->x());
    place(m_list, L, 300, W - L, H - 700);
    // At H = 3600 the list runs from 300 to 3200 and the footer from 3300 to 3600.
    const int footerTop = topOf(m_list) + heightOf(m_list) + 100;
    place(m_footer, L, footerTop, tw(m_list->width()), H - footerTop);
    place(m_instruction, L, 0, tw(m_list->width()), topOf(m_list) - 100);
}

Login::Login(QWidget* parent)
    : QWidget(parent), m_instruction(label(this, "lblInstruction")), m_userLabel(label(this, "lblUsername")),
      m_user(new QLineEdit(this)), m_passwordLabel(label(this, "lblPassword")), m_password(new QLineEdit(this)),
      m_footer(label(this, "lblFooter"))
{
    m_userLabel->setText(tr("Username:"));
    m_passwordLabel->setText(tr("Password:"));
    for (QLabel* caption : {m_userLabel, m_passwordLabel}) {
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setWordWrap(false);
    }
    m_user->setObjectName(u"txtUsername"_s);
    m_password->setObjectName(u"txtPassword"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_userLabel->setBuddy(m_user);
    m_passwordLabel->setBuddy(m_password);
    place(m_instruction, 0, 0, 480, 195);
    place(m_userLabel, 120, 840, 1455, 255);
    place(m_user, 1680, 840, 2655, 285);
    place(m_passwordLabel, 120, 1320, 1455, 255);
    place(m_password, 1680, 1320, 2655, 285);
    place(m_footer, 0, 2880, 4575, 495);
    setTabOrder(m_user, m_password);
    connect(m_user, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_store)
            m_store->replace(text, DEUsername);
    });
    connect(m_password, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_store)
            m_store->replace(text, DEPassword);
    });
    resize(px(4800), px(3600));
}

bool Login::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        layOut();
    return handled;
}

void Login::layOut()
{
    m_instruction->resize(width(), m_instruction->height());
    m_footer->resize(width(), m_footer->height());
    // The rows sit below the instruction once it has a caption, however many lines it takes.
    if (m_instruction->text().isEmpty())
        return;
    fitHeight(m_instruction, 195);
    // An instruction 195 high at the top puts the user row at 195 + 300 = 495; a user box 285 high
    // then puts the password row at 495 + 285 + 200 = 980.
    const int userTop = topOf(m_instruction) + heightOf(m_instruction) + 300;
    m_user->move(m_user->x(), px(userTop));
    m_userLabel->move(m_userLabel->x(), px(userTop));
    const int passwordTop = userTop + heightOf(m_user) + 200;
    m_password->move(m_password->x(), px(passwordTop));
    m_passwordLabel->move(m_passwordLabel->x(), px(passwordTop));
}

} // namespace Wxn8_ImportWizard
