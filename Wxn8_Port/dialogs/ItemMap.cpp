/*
 * Lets the user decide, for nodes of a source plan, whether each is imported and whether it is
 * added as new or overwrites a node of the target plan. The choices live in the ImportItem entries
 * and the widgets mirror them: once a choice changes, the entry is updated and refreshDetails()
 * rebuilds the detail pane from the entry and its tick in the outline. Init() reads the plans,
 * items, rules and locale, so these must be set before it. m_currentItem and m_previousTarget
 * remember what the pane last showed, for refusing a click or undoing a pick.
 */
#include "Wxn8_Port/dialogs/ItemMap.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/PortTexts.h"
#include "Wxn8_Port/document/ImportItems.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineDropdown.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace Wxn8_Port {

namespace {

// Places in twips, as the control lays them out, and their pixels at 96 dpi.
constexpr int px(int twips)
{
    // An inch is 1440 twips or 96 pixels, hence 15 twips to a pixel. The division drops fractions:
    // px(100) is 6 and px(20) is 1.
    return twips / 15;
}
constexpr int kTop = px(360);
constexpr int kOptionTop = px(1080);
constexpr int kOptionHeight = px(300);
constexpr int kOptionWidth = px(1455);
constexpr int kButtonWidth = px(1455);
constexpr int kButtonHeight = px(375);
constexpr int kReasonHeight = px(855);

} // namespace

ItemMap::ItemMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"ItemMap"_s);
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        // Titles and reasons come from the plans: shown as written.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    m_label3 = label("Label3");
    m_label3->setWordWrap(true);
    m_outline = new WXN8_Outline::Outline(this);
    m_outline->setObjectName(u"Outline1"_s);
    m_label1 = label("Label1");
    QFont bold = m_label1->font();
    bold.setBold(true);
    bold.setPointSize(12);
    m_label1->setFont(bold);
    m_label1->setWordWrap(true);
    m_label4 = label("Label4");
    m_label4->setWordWrap(true);
    m_label2 = label("Label2");
    m_label5 = label("Label5");
    m_label5->setWordWrap(true);
    m_label5->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    auto option = [this](const char* name) {
        auto* o = new QRadioButton(this);
        o->setObjectName(QString::fromLatin1(name));
        return o;
    };
    // Stays hidden: checking it clears the two visible options, which share its parent and so
    // exclude each other, when neither applies.
    m_option1 = option("Option1");
    m_option1->hide();
    m_option2 = option("Option2");
    m_option3 = option("Option3");
    m_dropdown = new WXN8_Outline::OutlineDropdown(this);
    m_dropdown->setObjectName(u"OutlineDropdown1"_s);
    m_uncheckAll = new QPushButton(this);
    m_uncheckAll->setObjectName(u"UnCheckAll"_s);
    m_checkAll = new QPushButton(this);
    m_checkAll->setObjectName(u"CheckAll"_s);
    for (QPushButton* button : {m_uncheckAll, m_checkAll}) {
        button->resize(kButtonWidth, kButtonHeight);
        button->setAutoDefault(false);
    }
    m_option2->setGeometry(0, kOptionTop, kOptionWidth, kOptionHeight);
    m_option3->setGeometry(0, px(1440), kOptionWidth, kOptionHeight);
    m_label5->resize(m_label5->width(), kReasonHeight);

    connect(m_outline, &WXN8_Outline::Outline::itemClick, this, &ItemMap::itemClicked);
    connect(m_outline, &WXN8_Outline::Outline::itemCheck, this, &ItemMap::itemChecked);
    // clicked() comes from the user and not from setChecked(), so refreshDetails() can set the
    // options without calling these handlers again.
    connect(m_option2, &QRadioButton::clicked, this, &ItemMap::addAsNewClicked);
    connect(m_option3, &QRadioButton::clicked, this, &ItemMap::overwriteClicked);
    connect(m_dropdown, &WXN8_Outline::OutlineDropdown::itemClick, this, &ItemMap::targetPicked);
    connect(m_checkAll, &QPushButton::clicked, this, &ItemMap::checkAll);
    connect(m_uncheckAll, &QPushButton::clicked, this, &ItemMap::uncheckAll);
    resize(px(11190), px(4755));
}

ItemMap::~ItemMap() = default;

QString ItemMap::text(const QString& id) const
{
    return PortTexts::text(u"item-map"_s, id);
}

void ItemMap::Init()
{
    m_outline->setCheckboxes(true);
    m_outline->setWhatsThisHelpID2(35501);
    m_dropdown->setWhatsThisHelpID2(35502);
    m_dropdown->hide();

    // The locale is held for the whole library, so this must precede the texts read below and also
    // changes those of its message boxes.
    PortTexts::setLocale(m_localeId);
    m_option2->setText(text(u"add-as-new"_s));
    m_option3->setText(text(u"overwrite"_s));
    m_label3->setText(text(u"instructions"_s));
    m_checkAll->setText(text(u"checkall"_s));
    m_uncheckAll->setText(text(u"uncheckall"_s));
    m_label1->setText(text(u"defaulttitle"_s));
    m_label4->setText(text(u"defaultinstruction"_s));
    m_label1->show();
    m_label4->show();
    m_option2->hide();
    m_option3->hide();

    // The outlines take the locale of their own library's texts, which are not those of the item map.
    m_outline->Init(u"en-us"_s);
    m_outline->setPlandata(m_source.get());
    m_outline->setRules(m_rules);
    for (qint32 type : {7, 6}) {
        m_outline->ExcludedTypes().insert(type);
        m_dropdown->ExcludedTypes().insert(type);
    }
    m_outline->Update();

    if (m_items) {
        // Ticks entries already marked for import, provided the outline offers them and it is
        // settled what becomes of them: a target to overwrite, or adding as new.
        for (const auto& item : m_items->Items()) {
            const QString key = item->SourceItem() ? item->SourceItem()->ID() : QString();
            if (item->Import() && m_outline->IsAvailable(key) && (item->TargetItem() || item->AddAsNew())) {
                m_outline->setIsChecked(key, true);
                item->setImport(true);
            }
        }
    }
    if (hasData(m_target)) {
        m_dropdown->Init(u"en-us"_s);
        m_dropdown->setPlandata(m_target.get());
        m_dropdown->setRules(m_rules);
        m_dropdown->Update();
    }
    layoutControls();
}

// Null without a list, for an empty key and for a key not in the list, so callers can pass any
// selection.
std::shared_ptr<ImportItem> ItemMap::entry(const QString& key) const
{
    if (!m_items || key.isEmpty() || !m_items->Items().contains(key))
        return nullptr;
    return m_items->Item(key);
}

bool ItemMap::isImportable(const QString& key) const
{
    const auto item = entry(key);
    return item && (item->TargetItem() || item->AllowMap() || item->AllowAdd());
}

// Hides the choice widgets first, then shows only what fits the selected entry, so nothing remains
// from the entry before. With no selection the pane stays as it is.
void ItemMap::refreshDetails()
{
    const QString key = m_outline->SelectedItem();
    if (key.isEmpty())
        return;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_option2, m_option3, m_dropdown, m_label2, m_label1, m_label4})
        widget->hide();
    m_label2->clear();
    m_label1->clear();
    const QString title = m_outline->GetTitle();
    m_label1->setText(title);
    m_label1->show();
    if (isImportable(key))
        showChoices(key);
    else
        m_label1->setText(title + text(u"title-append-cannot-import"_s));
    const auto item = entry(key);
    m_label5->setText(item ? item->Reason() : QString());
    // itemClicked() uses this to test the entry being left, when the outline may already report
    // the new one.
    m_currentItem = key;
    layoutControls();
}

void ItemMap::showChoices(const QString& key)
{
    const auto item = entry(key);
    const bool ticked = m_outline->IsChecked(key);
    const bool hasTarget = item->TargetItem() != nullptr;
    // An unticked entry matches none of the first three cases and gets the hidden option. For a
    // ticked one, AddAsNew gives Option2 even if a target is set; otherwise a target, or AllowMap
    // without one, gives Option3.
    if (!item->AddAsNew() && hasTarget && ticked)
        m_option3->setChecked(true);
    else if (item->AddAsNew() && ticked)
        m_option2->setChecked(true);
    else if (item->AllowMap() && !hasTarget && ticked)
        m_option3->setChecked(true);
    else
        m_option1->setChecked(true);

    if (item->AllowAdd()) {
        m_option2->show();
        // Option2 lies at 72 and is 20 high, so Option3 goes to 72 + 20 + 6 = 98 and the drop-down
        // to 98 + 20 = 118.
        m_option3->move(m_option3->x(), m_option2->y() + m_option2->height() + px(100));
        m_dropdown->move(m_dropdown->x(), m_option3->y() + m_option3->height());
    }
    if (item->AllowMap() || hasTarget) {
        m_option3->show();
        // The drop-down appears only where the target can be changed right now; otherwise Label2
        // shows the target's title, or the prompt to select one.
        if (ticked && item->AllowMap() && m_option3->isChecked() && !item->AddAsNew()) {
            m_dropdown->show();
            try {
                if (hasTarget) {
                    m_dropdown->setSelectedItem(item->TargetItem()->ID());
                } else {
                    m_dropdown->setSelectedItem(QString());
                    m_dropdown->setSelectedText(text(u"select-item-to-overwrite"_s));
                }
            } catch (const com::ComError&) {
                // A target the drop-down does not list shows no choice.
                m_dropdown->setSelectedText(text(u"select-item-to-overwrite"_s));
            }
            // The choice targetPicked() goes back to when a pick is refused.
            m_previousTarget = m_dropdown->SelectedItem();
        } else if (hasTarget) {
            m_label2->setText(item->TargetItem()->Title());
            m_label2->show();
        } else if (item->AllowMap()) {
            m_label2->setText(text(u"select-item-to-overwrite"_s));
            m_label2->show();
        }
        if (!item->AllowAdd()) {
            m_option3->move(m_option3->x(), m_option2->y());
            m_dropdown->move(m_dropdown->x(), m_option2->y());
        }
    }
    m_label2->move(m_label2->x(), m_option3->y() + px(20));
}

void ItemMap::itemClicked(const QString& key, bool& cancel)
{
    // Tests the entry shown until now, not the clicked one: set to overwrite but with no target
    // picked, it may not be left, and cancel refuses the click. An unticked entry passes, since
    // showChoices() gave it the hidden option.
    const auto current = entry(m_currentItem);
    if (current && m_option3->isChecked() && m_dropdown->SelectedItem().isEmpty() && current->AllowMap()) {
        PortLibrary::ShowMessage(text(u"invalid-selection-select-item"_s), PortLibrary::Information);
        cancel = true;
        return;
    }
    Q_UNUSED(key);
    refreshDetails();
}

void ItemMap::itemChecked(const QString& key, bool& cancel)
{
    if (isImportable(key)) {
        const auto item = entry(key);
        item->setImport(m_outline->IsChecked(key));
        if (!item->TargetItem())
            item->setAddAsNew(true);
        // A tick can be set on a row that is not selected; selecting it makes refreshDetails()
        // show the entry just changed.
        m_outline->setSelectedItem(key);
        refreshDetails();
        return;
    }
    cancel = true;
    const auto item = entry(key);
    PortLibrary::ShowMessage(item ? item->Reason() : PortTexts::text(u"import-reasons"_s, u"impossible"_s),
                             PortLibrary::Information);
}

void ItemMap::addAsNewClicked()
{
    const QString key = m_outline->SelectedItem();
    const auto item = entry(key);
    if (!item)
        return;
    // Choosing an option also ticks the node. The tick and both flags must be set before
    // refreshDetails(), which would put an unticked entry back on the hidden option.
    m_outline->setIsChecked(key, true);
    item->setImport(true);
    item->setAddAsNew(true);
    m_option2->setChecked(true);
    refreshDetails();
}

void ItemMap::overwriteClicked()
{
    const QString key = m_outline->SelectedItem();
    const auto item = entry(key);
    if (!item)
        return;
    m_outline->setIsChecked(key, true);
    item->setImport(true);
    // A target set earlier is not touched here; without one showChoices() asks for a selection.
    item->setAddAsNew(false);
    m_option3->setChecked(true);
    m_dropdown->show();
    refreshDetails();
}

void ItemMap::targetPicked(const QString& key)
{
    const QString selected = m_outline->SelectedItem();
    const auto sourceNodes = hasData(m_source) ? m_source->Outline()->Nodes() : nullptr;
    const auto targetNodes = hasData(m_target) ? m_target->Outline()->Nodes() : nullptr;
    const auto source = sourceNodes ? sourceNodes->Item(selected) : nullptr;
    const auto target = targetNodes ? targetNodes->Item(m_dropdown->SelectedItem()) : nullptr;
    const auto item = entry(selected);
    Q_UNUSED(key);
    // Only a node of the same type can be overwritten; a node missing in either plan is refused
    // the same way. After a good pick refreshDetails() leads to showChoices(), which records the
    // new target where it shows the drop-down.
    if (item && source && target && source->NodeType() == target->NodeType()) {
        const auto qualified = m_target->Outline()->QualifiedItems();
        item->setTargetItem(qualified ? qualified->Item(target->ID()) : nullptr);
        refreshDetails();
        return;
    }
    // Puts the drop-down back, as it already holds the refused pick. If the earlier target cannot
    // be selected, nothing is.
    try {
        m_dropdown->setSelectedItem(m_previousTarget);
    } catch (const com::ComError&) {
        m_dropdown->setSelectedItem(QString());
    }
    if (m_previousTarget.isEmpty())
        m_dropdown->setSelectedText(text(u"select-item-to-overwrite"_s));
    PortLibrary::ShowMessage(text(u"invalid-selection-different-types"_s), PortLibrary::Information);
}

void ItemMap::checkAll()
{
    if (!m_items)
        return;
    for (const auto& item : m_items->Items()) {
        const QString key = item->SourceItem() ? item->SourceItem()->ID() : QString();
        if (!isImportable(key) || !m_outline->IsAvailable(key))
            continue;
        m_outline->setIsChecked(key, true);
        // Reads the tick back, so Import follows what the outline really took.
        item->setImport(m_outline->IsChecked(key));
        if (!item->TargetItem())
            item->setAddAsNew(true);
    }
    refreshDetails();
}

// Clears the tick and Import only; the target and AddAsNew of an entry stay. Entries the outline
// does not offer keep their Import flag.
void ItemMap::uncheckAll()
{
    if (!m_items)
        return;
    for (const auto& item : m_items->Items()) {
        const QString key = item->SourceItem() ? item->SourceItem()->ID() : QString();
        if (!m_outline->IsAvailable(key))
            continue;
        m_outline->setIsChecked(key, false);
        item->setImport(false);
    }
    refreshDetails();
}

void ItemMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// The order matters: the height of Label3 sets the outline's top, the buttons set its bottom, and
// Label5 hangs on that bottom. At the initial 746 x 317 pixels, half is 373 - 13 = 360 and detail
// 366; the buttons start at 317 - 25 - 6 = 286, the outline ends at 286 - 13 = 273 and Label5
// starts at 273 - 57 = 216.
void ItemMap::layoutControls()
{
    const int w = width();
    const int h = height();
    const int half = qRound(w / 2.0) - px(200);
    const int detail = half + px(100);
    m_label3->setGeometry(m_outline->x() + px(100), px(60), w - px(100), m_label3->heightForWidth(w - px(100)));
    m_outline->move(0, std::max(kTop, m_label3->y() + m_label3->height() + px(60)));
    // Only x changes: showChoices() decides the vertical places, which must survive a resize.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_option1, m_option2, m_option3})
        widget->move(detail, widget->y());
    m_option1->resize(half, kOptionHeight);
    m_option2->resize(half, kOptionHeight);
    m_option3->resize(kOptionWidth, kOptionHeight);
    m_label1->setGeometry(detail, m_outline->y(), half, m_label1->heightForWidth(half));
    m_label4->setGeometry(detail, kOptionTop, half, m_label4->heightForWidth(half));
    m_dropdown->setGeometry(detail, m_dropdown->y(), half, m_dropdown->sizeHint().height());
    m_label2->setGeometry(m_option3->width() + half + px(100), m_label2->y(), half - m_option3->width(), kOptionHeight);
    m_uncheckAll->move(m_outline->x(), h - m_uncheckAll->height() - px(100));
    m_checkAll->move(m_uncheckAll->width() + px(100), h - m_checkAll->height() - px(100));
    m_outline->resize(half, std::max(0, m_checkAll->y() - m_outline->y() - px(200)));
    m_label5->setGeometry(detail, m_outline->y() + m_outline->height() - kReasonHeight, half, kReasonHeight);
}

} // namespace Wxn8_Port
