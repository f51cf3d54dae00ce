/*
 * Fills a combo box with one plan: the plan itself, the nodes of its outline in order, then items
 * without a relationship under group headings. Init loads the captions, the host sets the plan
 * and, if wanted, rules and excluded types, and Update then rebuilds the list from these. Setters
 * only store their value, so a change to plan, rules or exclusions shows up at the next Update.
 * Each entry carries its key and indentation in two item data roles, which the selection methods
 * and the drawing delegate read back. A choice by the user leaves as itemClick with the key.
 */
#include "WXN8_Outline/OutlineDropdown.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineImages.h"
#include "WXN8_Outline/OutlineLibrary.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/ItemTypeRules.h"

#include "common/Resources.h"
#include "platform/com/ComError.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyledItemDelegate>

using namespace WXN8_PlanData;

namespace WXN8_Outline {

namespace {

constexpr int OutlineDropdownKeyRole = Qt::UserRole;
constexpr int IndentRole = Qt::UserRole + 1;

/** Draws each entry of the list moved right by its indentation. */
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Shifts the whole drawing rectangle by 6 pixels per indentation unit, so picture and text
    // move together. A node at outline level 3 is stored with indentation 6 and starts 36 pixels
    // in.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->rect.adjust(index.data(IndentRole).toInt() * 6, 0, 0, 0);
    }
};

// An empty result makes addEntry add the entry without an icon.
QString pictureOf(qint32 type)
{
    const QString key = Outline::GetImageKey(type);
    return key == QStringLiteral("other") ? QString() : key;
}

} // namespace

OutlineDropdown::OutlineDropdown(QWidget* parent) : QWidget(parent), m_combo(new QComboBox(this))
{
    setObjectName(QStringLiteral("OutlineDropdown"));
    m_combo->setObjectName(QStringLiteral("cmbOutline"));
    m_combo->setItemDelegate(new IndentDelegate(m_combo));
    m_combo->setIconSize(QSize(16, 16));
    // QComboBox emits activated only for a choice by the user, so Update and the selection setters
    // cause no itemClick.
    connect(m_combo, &QComboBox::activated, this, [this](int) { emit itemClick(SelectedItem()); });
    setMinimumHeight(m_combo->sizeHint().height());
}

OutlineDropdown::~OutlineDropdown() = default;

std::shared_ptr<WXN8_Template::ItemTypeRules> OutlineDropdown::Rules()
{
    if (!m_rules)
        m_rules = std::make_shared<WXN8_Template::ItemTypeRules>();
    return m_rules;
}

// The captions are copied here and used by Update, so call this before the first Update, or the
// group headings have no text.
void OutlineDropdown::Init(const QString& LocaleID, const QString& Helpfile)
{
    OutlineLibrary::init(LocaleID, Helpfile);
    const auto resources = OutlineLibrary::resources();
    m_captionPlan = resources->ItemValue(QStringLiteral("plan"));
    m_captionOthers = resources->ItemValue(QStringLiteral("others"));
    m_captionTables = resources->ItemValue(QStringLiteral("tables"));
    m_captionCharts = resources->ItemValue(QStringLiteral("charts"));
    m_captionTopics = resources->ItemValue(QStringLiteral("topics"));
}

void OutlineDropdown::addEntry(const QString& key, const QString& text, const QString& image, qint32 indent)
{
    // Each item is listed once, under the first group it qualifies for.
    if (m_combo->findData(key, OutlineDropdownKeyRole, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        return;
    m_combo->addItem(image.isEmpty() ? QIcon() : OutlineImages::icon(image), text);
    const int row = m_combo->count() - 1;
    m_combo->setItemData(row, key, OutlineDropdownKeyRole);
    m_combo->setItemData(row, indent, IndentRole);
}

void OutlineDropdown::Update()
{
    // The plan is held by a QPointer, so a plan destroyed in the meantime also ends here, before
    // the old list is cleared.
    if (!m_plan)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_combo->clear();
    // The caption stands in only when the data, the settings or the setting is absent; a setting
    // with an empty value gives an empty title.
    QString title = m_captionPlan;
    if (const auto data = m_plan->Data()) {
        if (const auto settings = data->PlanSettings()) {
            if (const auto setting = settings->Item(QStringLiteral("PlanTitle")))
                title = setting->Value().toString();
        }
    }
    addEntry(QStringLiteral("plan"), title, QStringLiteral("plan"), 0);
    const auto rules = Rules();
    const auto outline = m_plan->Outline();
    const auto nodes = outline ? outline->Nodes() : nullptr;
    const auto qualified = outline ? outline->QualifiedItems() : nullptr;
    const auto listed = [&](qint32 type) { return rules->IsAvailable(type) && !m_excludedTypes.contains(type); };
    if (nodes) {
        for (const auto& node : nodes->items()) {
            if (!listed(node->NodeType()))
                continue;
            QString text = node->Title();
            // Only topics are numbered: number "2.1" and title "Goals" give "2.1 Goals".
            if (node->NodeType() == nodeTopic && rules->UseNumbering() && !node->OutlineNumber().isEmpty())
                text = node->OutlineNumber() + u' ' + node->Title();
            // The key falls back to the node's own ID when WxnID is empty. Level 1 gives
            // indentation 2, the same as the members of the groups below.
            addEntry(node->WxnID().isEmpty() ? node->ID() : node->WxnID(),
                     text,
                     pictureOf(node->NodeType()),
                     node->Level() * 2);
        }
    }
    // Type 0 asks for items of every listed type. For a specific type the listed check is left to
    // the caller, which makes it once for the whole group.
    const auto unplaced = [&](qint32 type) {
        QList<std::shared_ptr<OutlineNodeItem>> items;
        if (!qualified)
            return items;
        for (const auto& item : qualified->items()) {
            if (!item->HasRelationship().toBool() && (type == 0 ? listed(item->NodeType()) : item->NodeType() == type))
                items.append(item);
        }
        return items;
    };
    if (rules->AllowOthers()) {
        addEntry(QStringLiteral("others"), m_captionOthers, QStringLiteral("others"), 0);
        for (const auto& item : unplaced(0))
            addEntry(item->ID(), item->Title(), pictureOf(item->NodeType()), 2);
    }
    struct Group
    {
        // The key doubles as the image name. The caption is a reference to a member, which is fine
        // because the array lives only during this call.
        bool allowed;
        qint32 type;
        const char16_t* key;
        const QString& caption;
    };
    const Group groups[] = {
        {rules->AllowOtherTables(), nodeTable, u"tables", m_captionTables},
        {rules->AllowOtherCharts(), nodeChart, u"charts", m_captionCharts},
        {rules->AllowOtherTopics(), nodeTopic, u"topics", m_captionTopics},
    };
    for (const Group& group : groups) {
        // An excluded type drops its group even if the rules allow it; an allowed group gets its
        // heading even with no items to show.
        if (!group.allowed || !listed(group.type))
            continue;
        const QString key = QString::fromUtf16(group.key);
        addEntry(key, group.caption, key, 0);
        for (const auto& item : unplaced(group.type))
            addEntry(item->ID(), item->Title(), pictureOf(group.type), 2);
    }
    // QComboBox makes the first entry added to an empty list current, so the selection is cleared
    // here. A host that wants to keep the selection must read it before Update and set it again
    // afterwards.
    m_combo->setCurrentIndex(-1);
}

QString OutlineDropdown::SelectedItem() const
{
    const int row = m_combo->currentIndex();
    return row < 0 ? QString() : m_combo->itemData(row, OutlineDropdownKeyRole).toString();
}

void OutlineDropdown::setSelectedItem(const QString& key)
{
    if (key.isEmpty()) {
        m_combo->setCurrentIndex(-1);
        // This has an effect only if the host made the box editable through combo().
        m_combo->setEditText(QString());
        return;
    }
    // Uses the same case-sensitive whole-key match as addEntry, so a key differing only in case is
    // not found.
    const int row = m_combo->findData(key, OutlineDropdownKeyRole, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (row < 0)
        com::raise(35601, QStringLiteral("OutlineDropdown"), QStringLiteral("Element not found"));
    m_combo->setCurrentIndex(row);
}

QString OutlineDropdown::SelectedText() const
{
    return m_combo->currentText();
}

void OutlineDropdown::setSelectedText(const QString& text)
{
    // Text found nowhere gives -1 and clears the selection, where setSelectedItem raises an error.
    // If several entries share a title, the first one is chosen.
    const int row = m_combo->findText(text);
    m_combo->setCurrentIndex(row);
}

qint32 OutlineDropdown::indentation(int row) const
{
    // Returns the stored units, not pixels; a row outside the list gives 0.
    return m_combo->itemData(row, IndentRole).toInt();
}

void OutlineDropdown::ReadProperties(const QVariantMap& bag)
{
    setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    setWhatsThisHelpID2(bag.value(QStringLiteral("WhatsThisHelpID2"), 0).toInt());
}

QVariantMap OutlineDropdown::WriteProperties() const
{
    // Only values that differ from the defaults in ReadProperties are written, so the two sets of
    // defaults must stay the same.
    QVariantMap bag;
    if (!isEnabled())
        bag.insert(QStringLiteral("Enabled"), false);
    if (m_whatsThisHelpId != 0)
        bag.insert(QStringLiteral("WhatsThisHelpID2"), m_whatsThisHelpId);
    return bag;
}

void OutlineDropdown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The box takes the full width but keeps its preferred height, however tall the widget
    // becomes.
    m_combo->setGeometry(0, 0, width(), m_combo->sizeHint().height());
}

} // namespace WXN8_Outline
