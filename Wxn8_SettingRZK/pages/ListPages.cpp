/*
 * Offers choices from lists and writes them to the plan: a VAT option, an outline type, additional
 * sections, and a breakdown with a number of groups. Init takes texts from the resources and the
 * current choice from the plan, and Validate turns the state of the controls back into settings or
 * outline relationships. Validate relies on what Init stored, such as ids, check boxes or setting
 * names, so Init has to come first. Positions count from 0 on the VAT page and in the breakdown
 * list, but from 1 for outline types. Changes that affect the outline are written before it is
 * refreshed.
 */
#include "Wxn8_SettingRZK/pages/ListPages.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/pages/PageSupport.h"

#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/outline/OutlineCollection.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "Wxn8_TableWizard2/WizardCommon.h"
#include "Wxn8_TableWizard2/commonList.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <algorithm>

using platform::xml::XmlNode;
using namespace Wxn8_TableWizard2::WizardCommon;

namespace Wxn8_SettingRZK {

// ---- VatPage

VatPage::VatPage(const QString& name, QWidget* parent)
    : SetupPage(name, parent), m_body(new Wxn8_TableWizard2::commonList(this))
{
    m_body->setObjectName(QStringLiteral("commonList1"));
}

qint16 VatPage::pOptionIndex() const
{
    return m_body->pOptionIndex();
}

// The summary joins the title and the entry of optionsSummary at the same position, so that list
// needs the same order as the options themselves.
void VatPage::setPOptionIndex(qint16 index)
{
    m_body->setPOptionIndex(index);
    const auto item = PageSupport::evaluatedItem(objectName(), false);
    m_summary = item->ItemValue(QStringLiteral("title")) + QStringLiteral(": ") +
                PageSupport::childText(item->item(QStringLiteral("optionsSummary")), index);
}

void VatPage::Init()
{
    if (m_initialized)
        return;
    m_initialized = true;
    const auto item = PageSupport::evaluatedItem(objectName());
    PageSupport::enter(item);
    m_body->setPHeader(item->ItemValue(QStringLiteral("header")));
    QStringList texts;
    // m_ids is filled in step with the texts, so a position in the list leads to the id that the
    // plan stores. It is emptied first to keep the two the same length.
    m_ids.clear();
    for (const XmlNode& option : PageSupport::elements(item->item(QStringLiteral("options")))) {
        texts.append(option.text());
        m_ids.append(qint16(com::CInt(option.attribute(QStringLiteral("id")))));
    }
    // A page without options cannot show or save a choice, so this is raised before the control
    // receives an empty array.
    if (texts.isEmpty())
        com::raise(com::ComError::SubscriptOutOfRange);
    m_body->setPStringArray(PageSupport::textArray(texts));
    Reset();
}

// Looks for the stored id and selects its position: with ids 0, 2 and 5 and a stored 2, position 1
// is selected. If no id matches, the selection and summary stay as they were.
void VatPage::Reset()
{
    const qint16 stored = qint16(com::CInt(PlanValues::requiredSetting(QStringLiteral("vat_pp"))));
    for (qsizetype k = 0; k < m_ids.size(); ++k) {
        if (m_ids.at(k) == stored)
            setPOptionIndex(qint16(k));
    }
}

void VatPage::Validate()
{
    const qint16 position = m_body->pOptionIndex();
    // Covers both a list with no selection and a page whose ids were not loaded, before the
    // position is used as an index.
    if (position < 0 || position >= m_ids.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    // The plan receives the option's id, not its position, so reordering the options in the
    // resources does not change the meaning of a stored answer. The outline is refreshed
    // afterwards so that it sees the new value.
    PlanValues::setSetting(QStringLiteral("vat_pp"), QVariant::fromValue(m_ids.at(position)));
    PlanValues::refreshOutline();
}

void VatPage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    m_body->setGeometry(rect());
}

// ---- OutlineTypePage

namespace {

// Raises instead of returning null, as currentOutline does, so callers can use the result without
// a check of their own.
std::shared_ptr<WXN8_PlanData::OutlineCollection> outlines()
{
    const auto collection = SettingSteps::plan().outlineCollection();
    if (!collection)
        com::raise(com::ComError::ObjectVariableNotSet);
    return collection;
}

std::shared_ptr<WXN8_PlanData::PlanOutline> currentOutline()
{
    const auto outline = SettingSteps::plan().Outline();
    if (!outline)
        com::raise(com::ComError::ObjectVariableNotSet);
    return outline;
}

} // namespace

OutlineTypePage::OutlineTypePage(const QString& name, QWidget* parent)
    : SetupPage(name, parent), m_body(new Wxn8_TableWizard2::commonOptions(this))
{
    m_body->setObjectName(QStringLiteral("commonOptions1"));
}

// The user can change the selection in the control without passing through the setter, so reading
// the index also brings the summary up to date. An index of 0 means no choice yet and leaves the
// summary alone.
qint16 OutlineTypePage::pOptionIndex()
{
    const qint16 index = m_body->pOptionIndex();
    if (index > 0)
        summarise(index);
    return index;
}

void OutlineTypePage::setPOptionIndex(qint16 index)
{
    m_body->setPOptionIndex(index);
    summarise(index);
}

void OutlineTypePage::summarise(qint16 index)
{
    const auto item = PageSupport::evaluatedItem(objectName(), false);
    // The index counts from 1 and the child position from 0, so index 2 reads child 1. The child
    // is taken by document order, while the texts on screen follow the outline collection, so the
    // two orders have to agree.
    m_summary = PageSupport::childText(item->item(QStringLiteral("options")), index - 1);
}

// There is no early return, so each call rebuilds the list from the outline collection and selects
// the plan's outline type again.
void OutlineTypePage::Init()
{
    m_initialized = true;
    const auto item = PageSupport::evaluatedItem(objectName());
    PageSupport::enter(item);
    m_body->setPHeader(item->ItemValue(QStringLiteral("header")));
    const QString help = item->ItemValue(QStringLiteral("help"));
    if (!help.isEmpty()) {
        m_body->setPHelp(help);
        m_body->setPHelpID(com::CLng(item->ItemValue(QStringLiteral("helpid"))));
        m_body->setPHelpFile(SettingSteps::helpFile());
    }
    const auto collection = outlines();
    const auto options = item->resources(QStringLiteral("options"));
    QStringList texts;
    // Texts are looked up by outline ID and added in collection order, which is what lets Validate
    // use the option index directly as a collection index.
    for (qint32 i = 1; i <= collection->Count(); ++i)
        texts.append(options->ItemValue(collection->ItemByIndex(i)->ID()));
    if (texts.isEmpty())
        com::raise(com::ComError::SubscriptOutOfRange);
    m_body->setPStringArray(PageSupport::textArray(texts));
    const QString current = PlanValues::text(PlanValues::requiredSetting(QStringLiteral("OutlineType")));
    // Compares IDs to find the stored type. If the plan names an outline that the collection
    // lacks, nothing is selected here, and Reset falls back to the first option if the control
    // still has no selection.
    for (qint32 j = 1; j <= collection->Count(); ++j) {
        if (collection->ItemByIndex(j)->ID() == current)
            setPOptionIndex(qint16(j));
    }
    Reset();
}

// Only fills in a missing choice; a selection already made is kept and not read again from the
// plan.
void OutlineTypePage::Reset()
{
    if (m_body->pOptionIndex() == 0)
        setPOptionIndex(1);
}

// The option index names the outline at the same place in the collection. Its ID is stored before
// RefreshOptimized, so that the refresh works from the new type.
void OutlineTypePage::Validate()
{
    const qint16 index = pOptionIndex();
    const auto outline = outlines()->ItemByIndex(index);
    if (!outline)
        com::raise(com::ComError::SubscriptOutOfRange);
    PlanValues::setSetting(QStringLiteral("OutlineType"), outline->ID());
    currentOutline()->RefreshOptimized();
}

void OutlineTypePage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    m_body->setGeometry(rect());
}

// ---- AddSectionsPage

namespace {

// Pairs an option of the resources with its node in the current outline, so the callers can read
// texts and order from one and placement from the other.
struct Offered
{
    std::shared_ptr<common::Resources> option;
    std::shared_ptr<WXN8_PlanData::OutlineNodeItem> node;
};

// The options whose item qualifies in the current outline, in document order.
QList<Offered> offered(const std::shared_ptr<common::Resources>& item)
{
    const auto options = item->resources(QStringLiteral("options"));
    if (options->Root().isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    const auto qualified = currentOutline()->QualifiedItems();
    QList<Offered> list;
    for (const XmlNode& element : PageSupport::elements(options->Root())) {
        auto option = options->resources(element.attribute(QStringLiteral("id")));
        // The element's id attribute finds the option, and the option's own id value then finds
        // the node. Options without a qualified node are dropped, and if there is no qualified
        // list at all the result is empty.
        const auto node = qualified ? qualified->Item(option->ItemValue(QStringLiteral("id"))) : nullptr;
        if (node)
            list.append({option, node});
    }
    return list;
}

// An item counts as placed once it has a relationship; a null node counts as not placed.
bool standsInOutline(const std::shared_ptr<WXN8_PlanData::OutlineNodeItem>& node)
{
    return node && com::CBool(node->HasRelationship());
}

} // namespace

AddSectionsPage::AddSectionsPage(const QString& name, QWidget* parent)
    : SetupPage(name, parent), m_header(new QLabel(this)), m_frame(new QFrame(this)), m_inner(new QWidget(m_frame)),
      m_bar(new QScrollBar(Qt::Vertical, m_frame)), m_addinsIcon(new QLabel(this)), m_addins(new QLabel(this))
{
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setWordWrap(true);
    m_frame->setObjectName(QStringLiteral("Picture1"));
    m_inner->setObjectName(QStringLiteral("Picture2"));
    m_bar->setObjectName(QStringLiteral("VScroll1"));
    m_addinsIcon->setObjectName(QStringLiteral("imgAddins"));
    m_addins->setObjectName(QStringLiteral("lblAddins"));
    m_addins->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
    m_addins->setCursor(Qt::PointingHandCursor);
    m_addins->installEventFilter(this);
    m_addinsIcon->installEventFilter(this);
    m_addins->hide();
    m_addinsIcon->hide();
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { ScrollInner(m_bar, m_inner); });
}

QString AddSectionsPage::pHeader() const
{
    return m_header->text();
}

void AddSectionsPage::setPHeader(const QString& header)
{
    FitLabel(m_header, width(), header);
    layOut();
}

// Ticks the box at the index and leaves the others alone, since several sections may be chosen
// together. It cannot clear a tick, and an index without a box has no effect.
void AddSectionsPage::setPOptionIndex(qint16 index)
{
    if (QCheckBox* check = box(index))
        check->setChecked(true);
}

// Runs in full each time, so the rows and ticks follow the outline as it stands now, and ticks
// that were not saved by Validate are replaced.
void AddSectionsPage::Init()
{
    m_initialized = true;
    const auto item = PageSupport::evaluatedItem(objectName());
    setPHeader(item->ItemValue(QStringLiteral("header")));
    m_summary = item->ItemValue(QStringLiteral("title"));
    m_addins->setText(item->ItemValue(QStringLiteral("addintext")));
    m_addins->setVisible(!m_addins->text().isEmpty());
    m_addinsIcon->setVisible(m_addins->isVisible());
    const QList<Offered> list = offered(item);
    QStringList texts;
    for (const Offered& entry : list)
        texts.append(entry.option->ItemValue(QStringLiteral("text")));
    setRows(texts);
    // Ticks are set after setRows because it creates the boxes. Row n belongs to entry n of the
    // list, as the texts were gathered in that order.
    for (qsizetype n = 0; n < list.size(); ++n)
        m_boxes.at(n)->setChecked(standsInOutline(list.at(n).node));
}

// Replaces all rows. Boxes and labels are created in pairs, so one index serves both lists, and
// the old widgets are deleted before the lists are emptied.
void AddSectionsPage::setRows(const QStringList& texts)
{
    qDeleteAll(m_boxes);
    qDeleteAll(m_labels);
    m_boxes.clear();
    m_labels.clear();
    for (qsizetype j = 0; j < texts.size(); ++j) {
        auto* check = new QCheckBox(m_inner);
        check->setObjectName(QStringLiteral("chkOption"));
        check->resize(check->sizeHint());
        auto* label = new QLabel(texts.at(j), m_inner);
        label->setObjectName(QStringLiteral("lblOption"));
        label->setWordWrap(true);
        label->installEventFilter(this);
        check->installEventFilter(this);
        // Captured by value, counting from 1, so each box reports its own row. Ticking the second
        // box logs (2,1) and clearing it logs (2,0); toggled also fires when code changes the
        // tick.
        const int position = int(j + 1);
        connect(check, &QCheckBox::toggled, this, [position](bool on) {
            SettingSteps::document().LogEvent(
                QStringLiteral("Step.AddSetting.Click\t(%1,%2)").arg(position).arg(on ? 1 : 0));
        });
        m_boxes.append(check);
        m_labels.append(label);
        check->show();
        label->show();
    }
    layOut();
}

// Compares each tick with the placement in the outline and touches only the differences: newly
// ticked sections are added, cleared ones removed, and the rest keep their place and order.
void AddSectionsPage::Validate()
{
    SettingSteps::refreshResourceContext();
    const auto item = PageSupport::storedItem(objectName());
    const QList<Offered> list = offered(item);
    auto& data = SettingSteps::data();
    const auto relations = data.ParentChild();
    // Inside the loop this list is used without a check, because without qualified items offered()
    // yields no entries and the loop does not run.
    const auto qualified = currentOutline()->QualifiedItems();
    // The entries are worked out again here and matched to the boxes by position, so the loop
    // stops at the shorter of the two lists.
    for (qsizetype n = 0; n < list.size() && n < m_boxes.size(); ++n) {
        const Offered& entry = list.at(n);
        const QString id = entry.option->ItemValue(QStringLiteral("id"));
        const QString parent = entry.option->ItemValue(QStringLiteral("parentid"));
        const bool placed = standsInOutline(entry.node);
        const bool ticked = m_boxes.at(n)->isChecked();
        if (ticked && !placed) {
            // A section goes under its parent only if that parent is a different item and already
            // stands in the outline. Otherwise it is related to its own id, so a section whose
            // parent is absent can still be added.
            const bool parentPlaced = parent != id && standsInOutline(qualified->Item(parent));
            std::shared_ptr<QObject> planItem = data.Item(id, WXN8_PlanData::nodePlansetting);
            if (!planItem)
                com::raise(com::ComError::ObjectVariableNotSet);
            relations->SetRelationship2(
                planItem, parentPlaced ? parent : id, entry.option->ItemValue(QStringLiteral("order")));
        } else if (!ticked && placed) {
            relations->RemoveRelationship(id, QString());
        }
    }
    // One refresh after the loop takes in all the changes, so the outline is not rebuilt for each
    // section.
    currentOutline()->Refresh();
}

void AddSectionsPage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    layOut();
}

bool AddSectionsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_addins || watched == m_addinsIcon)) {
        const auto item = PageSupport::evaluatedItem(objectName(), false);
        const QUrl url(item->ItemValue(QStringLiteral("addinurl")));
        // Only web pages are opened from the resources.
        if (url.scheme() == u"https" || url.scheme() == u"http")
            QDesktopServices::openUrl(url);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // The text is a separate label and not part of the check box, so a click on it has to
        // toggle the box in the same row.
        const qsizetype row = m_labels.indexOf(static_cast<QLabel*>(watched));
        if (row >= 0) {
            m_boxes.at(row)->toggle();
            return true;
        }
    }
    // Moving through the boxes by keyboard can reach one that is scrolled out of sight; this
    // brings the focused box into view.
    if (event->type() == QEvent::FocusIn) {
        if (auto* check = qobject_cast<QCheckBox*>(watched))
            EnsureVisible(check, m_bar);
    }
    return SetupPage::eventFilter(watched, event);
}

// Works from top to bottom: the header's height places the frame, the frame's width fits the rows,
// and the height of the rows then sets the frame's height. The link goes below the frame, so it is
// placed last.
void AddSectionsPage::layOut()
{
    m_header->move(0, 0);
    FitLabel(m_header, width(), kKeepCaption);
    const int frameTop = m_header->height() + 10;
    m_frame->setGeometry(0, frameTop, width(), m_frame->height());
    m_inner->resize(std::max(0, m_frame->width() - m_bar->width()), m_inner->height());
    int top = 0;
    for (qsizetype n = 0; n < m_boxes.size(); ++n) {
        QCheckBox* check = m_boxes.at(n);
        QLabel* label = m_labels.at(n);
        const int left = check->width() + 6;
        label->move(left, top);
        FitLabel(label, std::max(0, m_inner->width() - left - 2), kKeepCaption);
        // The box is centred on its label. With a label 32 high and a box 16 high, the box starts
        // 8 below the row's top, and the next row begins 36 further down.
        check->move(0, top + (label->height() - check->height()) / 2);
        top += std::max(label->height(), check->height()) + 4;
    }
    const int content = std::max(0, top);
    const int linkHeight = m_addins->isVisible() ? m_addins->sizeHint().height() + 4 : 0;
    // The frame takes what its rows need, up to the room left. On a page 300 high with frameTop 50
    // and no link the room is 250: rows of 120 give a frame of 120, while rows of 400 give 250 and
    // have to be scrolled.
    const int room = height() - frameTop - linkHeight;
    m_frame->resize(width(), std::max(0, std::min(room, content)));
    SetupScroll(m_bar, m_inner, m_frame, content);
    m_addins->adjustSize();
    m_addinsIcon->setGeometry(0, m_frame->y() + m_frame->height() + 4, 16, 16);
    m_addins->move(20, m_frame->y() + m_frame->height() + 4);
}

// ---- rzkOpPull

rzkOpPull::rzkOpPull(QWidget* parent)
    : QWidget(parent), m_instructions(new QLabel(this)), m_panel(new QWidget(this)),
      m_option1(new QRadioButton(m_panel)), m_option2(new QRadioButton(m_panel)), m_pullDownLabel(new QLabel(m_panel)),
      m_pullDown(new QComboBox(m_panel))
{
    setObjectName(QStringLiteral("rzkOpPull1"));
    m_instructions->setObjectName(QStringLiteral("Instructions"));
    m_instructions->setWordWrap(true);
    m_panel->setObjectName(QStringLiteral("Picture1"));
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option2->setObjectName(QStringLiteral("Option2"));
    m_pullDownLabel->setObjectName(QStringLiteral("PullDownLabel"));
    m_pullDown->setObjectName(QStringLiteral("PullDown"));
    // The list belongs to the first option, so it stays disabled until that option is chosen.
    m_pullDown->setEnabled(false);
    // The two buttons share a parent and exclude each other, so choosing one also sends an off
    // signal from the other. Both handlers ignore the off signal and set the whole state, both
    // flags and the list, on the on signal.
    connect(m_option1, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_option1State = true;
        m_option2State = false;
        m_pullDown->setEnabled(true);
    });
    connect(m_option2, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_option2State = true;
        m_option1State = false;
        m_pullDown->setEnabled(false);
    });
    // Mirrors the list's current index for later reading; it is -1 while nothing is chosen.
    connect(m_pullDown, &QComboBox::currentIndexChanged, this, [this](int index) { m_listIndex = qint16(index); });
}

void rzkOpPull::setPInstructions(const QString& text)
{
    FitLabel(m_instructions, width(), text);
}

void rzkOpPull::setPPullDownLabel(const QString& text)
{
    m_pullDownLabel->setText(text);
    m_pullDownLabel->adjustSize();
}

void rzkOpPull::setPOption1_Text(const QString& text)
{
    m_option1->setText(text);
    m_option1->adjustSize();
}

void rzkOpPull::setPOption2_Text(const QString& text)
{
    m_option2->setText(text);
    m_option2->adjustSize();
}

// False does not clear the button; it is cleared by choosing the second option. The list is
// brought in line in both cases, because setting a button that is already on sends no signal.
void rzkOpPull::setPOption1(bool value)
{
    if (value)
        m_option1->setChecked(true);
    m_pullDown->setEnabled(m_option1->isChecked());
}

void rzkOpPull::setPOption2(bool value)
{
    if (value)
        m_option2->setChecked(true);
}

// The index is read back from the list and not copied from the argument, since the list turns a
// position it does not have into -1.
void rzkOpPull::setPPullDown_Listindex(qint16 index)
{
    m_pullDown->setCurrentIndex(index);
    m_listIndex = qint16(m_pullDown->currentIndex());
}

void rzkOpPull::pPullDown_AddItem(const QString& text)
{
    m_pullDown->addItem(text);
}

// Arranges the controls and loads no data, so it can run again on each resize. Each position
// depends on the control placed before it, so the order of the steps matters.
void rzkOpPull::Init()
{
    m_instructions->move(0, 0);
    FitLabel(m_instructions, width(), kKeepCaption);
    m_panel->setGeometry(
        0, m_instructions->height() + 10, width(), std::max(0, height() - m_instructions->height() - 10));
    m_option1->move(8, 0);
    m_option1->adjustSize();
    m_pullDownLabel->move(32, m_option1->y() + m_option1->height() + 6);
    m_pullDownLabel->adjustSize();
    m_pullDown->setGeometry(m_pullDownLabel->x() + m_pullDownLabel->width() + 6,
                            m_pullDownLabel->y() - 3,
                            180,
                            m_pullDown->sizeHint().height());
    // The list was placed from the label, and now the label is centred on the list. With a first
    // option 20 high, the label starts at 26 and the list at 23; if the list is 24 high and the
    // label 16, the label ends at 27 and the second option at 57.
    m_pullDownLabel->move(m_pullDownLabel->x(),
                          m_pullDown->y() + (m_pullDown->height() - m_pullDownLabel->height()) / 2);
    m_option2->move(8, m_pullDown->y() + m_pullDown->height() + 10);
    m_option2->adjustSize();
}

void rzkOpPull::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Init();
}

// ---- BreakdownPage

BreakdownPage::BreakdownPage(const QString& name, QWidget* parent)
    : SetupPage(name, parent), m_control(new rzkOpPull(this))
{
}

void BreakdownPage::Init()
{
    if (m_initialized)
        return;
    m_initialized = true;
    const auto item = PageSupport::evaluatedItem(objectName(), false);
    // Points the shared resource context at this page's item, which other code reading the context
    // node then sees.
    SettingSteps::setPSettingStepsContextNode(item->Root());
    // The names of the settings come from the resources, so one class can serve different
    // breakdowns. They are kept because Validate writes to the same settings.
    m_optionSetting = item->ItemValue(QStringLiteral("OptionSetting"));
    m_listSetting = item->ItemValue(QStringLiteral("ListSetting"));
    m_control->setPInstructions(item->ItemValue(QStringLiteral("Instructions")));
    m_control->setPOption1_Text(item->ItemValue(QStringLiteral("Option1_Text")));
    m_control->setPOption2_Text(item->ItemValue(QStringLiteral("Option2_Text")));
    m_control->setPPullDownLabel(item->ItemValue(QStringLiteral("PullDownLabel")));
    // The entries must be in the list before the stored choice is set, as a position cannot be
    // selected until it exists.
    for (const char* entry : {"PullDownEntry1", "PullDownEntry2", "PullDownEntry3"})
        m_control->pPullDown_AddItem(item->ItemValue(QString::fromLatin1(entry)));
    const bool first = PlanValues::isTrue(PlanValues::requiredSetting(m_optionSetting));
    // The two calls receive opposite values, so exactly one button is switched on, whatever the
    // stored answer is.
    m_control->setPOption1(first);
    m_control->setPOption2(!first);
    // The plan stores a count from 1 while the list counts from 0, so a stored 2 selects position
    // 1.
    const qint32 stored = com::CLng(PlanValues::requiredSetting(m_listSetting));
    // A stored count outside one to three leaves the list without a choice.
    m_control->setPPullDown_Listindex(qint16(stored >= 1 && stored <= 3 ? stored - 1 : -1));
    m_control->Init();
    Reset();
}

// Refreshes the summary from the option now chosen; the controls are not set back to the stored
// answer.
void BreakdownPage::Reset()
{
    const auto item = PageSupport::evaluatedItem(objectName(), false);
    m_summary =
        item->ItemValue(m_control->pOption1() ? QStringLiteral("Option1_Text") : QStringLiteral("Option2_Text"));
}

void BreakdownPage::Validate()
{
    // The option is written each time, but the count only with the first option, so choosing the
    // second keeps the earlier count in the plan. A list without a choice gives -1 + 1 = 0, which
    // Init shows again as no choice.
    PlanValues::setSetting(m_optionSetting, m_control->pOption1());
    if (m_control->pOption1())
        PlanValues::setSetting(m_listSetting, QVariant::fromValue(qint16(m_control->pPullDown_Listindex() + 1)));
    // The label pages of the groups asked for become ready; the others drop out of the sequence.
    const auto item = PageSupport::evaluatedItem(objectName(), false);
    const QString groups = item->ItemValue(QStringLiteral("GroupSetting"));
    if (groups.isEmpty())
        return;
    // With the first option and list position 1 the count is 2, so groups 1 and 2 become ready and
    // group 3 does not. The second option gives 0, which marks all three as not ready.
    const int count = m_control->pOption1() ? m_control->pPullDown_Listindex() + 1 : 0;
    for (int n = 1; n <= 3; ++n) {
        const QString ready = groups + QString::number(n) + QStringLiteral("_IsReady");
        // Only flags the plan already has are changed; none are created. For a GroupSetting of
        // SalesBreakdown the second flag is SalesBreakdown2_IsReady, the form of name the summary
        // page checks before it lists an answer.
        if (PlanValues::hasSetting(ready))
            PlanValues::setSetting(ready, n <= count);
    }
}

void BreakdownPage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    // Giving the control a new size triggers its own resize handling, which arranges the buttons
    // and the list again.
    m_control->setGeometry(rect());
}

} // namespace Wxn8_SettingRZK
