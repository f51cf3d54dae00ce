/*
 * Provides the wizard pages that show a block of text or a run-time list of choices, and the set
 * that records the answers. AddChoice on a page makes a button and passes it to addButton, which
 * enters its key in the shared ChoiceSet and ties the button's toggled signal to that entry. Init
 * then puts the same set into the choice store, so later clicks show up there without another call
 * and the answers outlive the page. Sizes are reckoned in twips and turned into pixels when
 * widgets are placed, and layOut runs again whenever the page is resized or a label asks for it.
 */
#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"

#include "Wxn8_ImportWizard/steps/StepLayout.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace Wxn8_ImportWizard {

WXN8_REGISTER_CLASS("Wxn8_ImportWizard.Instruction", InstructionStep);
WXN8_REGISTER_CLASS("Wxn8_ImportWizard.MultiCheckBox", MultiCheckBox);
WXN8_REGISTER_CLASS("Wxn8_ImportWizard.MultiRadio", MultiRadio);

using namespace StepLayout;

namespace {

const QString kChoiceStepsSource = u"Wxn8_ImportWizard.ChoiceStep"_s;
constexpr int kDesignWidth = 4800;

} // namespace

// Returns the position of the key, or -1, by a linear search; the other lookups by key rest on
// this.
qsizetype ChoiceSet::find(const QString& key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == key)
            return i;
    }
    return -1;
}

QString ChoiceSet::Key(qint32 index) const
{
    if (index < 0 || index >= m_entries.size())
        com::raise(com::ComError::SubscriptOutOfRange, kChoiceStepsSource, QString());
    return m_entries[index].first;
}

// The type of the answer depends on the page: a ticked check box gives the number 1, a chosen
// option button gives true. An unknown key raises here, whereas chosen answers false.
QVariant ChoiceSet::Value(const QString& key) const
{
    const qsizetype at = find(key);
    if (at < 0)
        com::raise(com::ComError::InvalidProcedureCall, kChoiceStepsSource, QString());
    const bool on = m_entries[at].second;
    return m_options ? QVariant(on) : QVariant(qint16(on ? 1 : 0));
}

bool ChoiceSet::chosen(const QString& key) const
{
    const qsizetype at = find(key);
    return at >= 0 && m_entries[at].second;
}

QStringList ChoiceSet::chosenKeys() const
{
    QStringList keys;
    for (const auto& [key, on] : m_entries) {
        if (on)
            keys << key;
    }
    return keys;
}

// Doesn't look for duplicates; addButton refuses a repeated key before it gets here. A new entry
// starts as not chosen.
void ChoiceSet::add(const QString& key)
{
    m_entries.append({key, false});
}

void ChoiceSet::set(const QString& key, bool on)
{
    const qsizetype at = find(key);
    if (at >= 0)
        m_entries[at].second = on;
}

InstructionStep::InstructionStep(QWidget* parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)), m_text(label(this, "Label1"))
{
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_text);
    // Must follow setWidget, which turns the label's background filling on; set earlier, it would
    // be undone and the label would paint over the page.
    m_text->setAutoFillBackground(false);
    place(m_scroll, 0, 120, 4575, 2775);
    resize(px(kDesignWidth), px(3600));
}

void InstructionStep::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The area keeps its place and stretches to the page's right and bottom edges.
    m_scroll->setGeometry(m_scroll->x(), m_scroll->y(), width(), height() - m_scroll->y());
}

ChoiceStep::ChoiceStep(bool options, QWidget* parent)
    : QWidget(parent), m_title(label(this, "Label1")), m_footer(label(this, "Label2")),
      m_set(std::make_shared<ChoiceSet>(options))
{
}

QAbstractButton* ChoiceStep::choice(const QString& key) const
{
    for (QAbstractButton* button : m_buttons) {
        if (button->objectName() == key)
            return button;
    }
    return nullptr;
}

QAbstractButton*
ChoiceStep::addButton(QAbstractButton* button, const QString& key, const QString& caption, qint32 WTHID)
{
    ++m_count;
    if (choice(key)) {
        // The button is already a child of the page, so without the delete a refused one would
        // stay behind as a stray widget.
        delete button;
        com::raise(com::ComError::KeyAlreadyAssociated, kChoiceStepsSource, key);
    }
    button->setObjectName(key);
    button->setText(caption);
    button->setProperty("WhatsThisHelpID", WTHID);
    m_buttons << button;
    m_set->add(key);
    // The entry exists before the connection, and callers check the button only afterwards, so a
    // preset choice reaches the set through this signal. The lambda shares ownership of the set
    // and holds its own copy of the key.
    connect(button, &QAbstractButton::toggled, this, [set = m_set, key](bool on) { set->set(key, on); });
    // Tab order follows the order the choices were added.
    if (m_buttons.size() > 1)
        setTabOrder(m_buttons[m_buttons.size() - 2], button);
    return button;
}

void ChoiceStep::Init()
{
    if (!m_store)
        com::raise(com::ComError::ObjectVariableNotSet, kChoiceStepsSource, QString());
    // The store gets a share in the live set, not a snapshot, so choices added or toggled after
    // this call are seen there too.
    m_store->replace(com::fromObject(std::static_pointer_cast<QObject>(m_set)), m_key);
    layOut();
}

bool ChoiceStep::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A caption set on a label asks for a new layout: a wrapped title may have grown.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        layOut();
    return handled;
}

MultiCheckBox::MultiCheckBox(QWidget* parent) : ChoiceStep(false, parent)
{
    place(m_title, 120, 120, 4575, 375);
    place(m_footer, 120, 3120, 4575, 375);
    // Nominally 120 + 375 + 200 = 695 twips for the first box; each further one sits 350 lower.
    m_nextTop = topOf(m_title) + heightOf(m_title) + 200;
    resize(px(kDesignWidth), px(3600));
}

void MultiCheckBox::AddChoice(const QString& Key, const QString& Caption, qint32 WTHID, bool Selected)
{
    auto* box = static_cast<QCheckBox*>(addButton(new QCheckBox(this), Key, Caption, WTHID));
    place(box, 300, m_nextTop, tw(width()) - 600, 250);
    // Qt keeps a child hidden when it is added to a page already on screen, so it has to be shown
    // explicitly.
    box->setVisible(true);
    box->setChecked(Selected);
    m_nextTop += 250 + 100;
}

// Only widths follow the page here. The boxes keep their tops, so m_nextTop stays right for the
// next AddChoice.
void MultiCheckBox::layOut()
{
    if (!m_title)
        return;
    m_title->resize(width(), m_title->height());
    m_footer->resize(width(), m_footer->height());
    fitHeight(m_footer, 375);
    for (QAbstractButton* box : m_buttons)
        box->resize(px(tw(width()) - 600), box->height());
}

MultiRadio::MultiRadio(QWidget* parent) : ChoiceStep(true, parent)
{
    place(m_title, 0, 0, 480, 195);
    place(m_footer, 0, 3000, 4575, 375);
    m_nextTop = 195 + 200;
    resize(px(kDesignWidth), px(3600));
}

void MultiRadio::AddChoice(const QString& Key, const QString& Caption, qint32 WTHID)
{
    auto* button = static_cast<QRadioButton*>(addButton(new QRadioButton(this), Key, Caption, WTHID));
    // Each button gets the height its style asks for, so rows may differ and m_nextTop advances by
    // the actual height.
    const int own = tw(button->sizeHint().height());
    place(button, 300, m_nextTop, tw(width()) - 600, own);
    button->setVisible(true);
    // Option buttons under one parent exclude each other, so checking the new one unchecks the one
    // before, and both signals update the set. After adding A and then B, only B is chosen.
    button->setChecked(true);
    m_nextTop += own + 100;
}

void MultiRadio::layOut()
{
    if (!m_title)
        return;
    m_title->resize(width(), m_title->height());
    fitHeight(m_title, 195);
    m_footer->resize(width(), m_footer->height());
    fitHeight(m_footer, 375);
    // Restacked from the title down, because the title may have changed height: at 195 twips the
    // first button starts at 395, at 390 it starts at 590. m_nextTop ends below the last button,
    // where AddChoice goes on.
    m_nextTop = topOf(m_title) + heightOf(m_title) + 200;
    for (QAbstractButton* button : m_buttons) {
        button->setGeometry(px(300), px(m_nextTop), px(tw(width()) - 600), button->height());
        m_nextTop += heightOf(button) + 100;
    }
}

} // namespace Wxn8_ImportWizard
