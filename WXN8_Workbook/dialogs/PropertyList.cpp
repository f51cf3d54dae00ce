/*
 * Builds a two-column tree that serves as a property sheet, with labels on the left and live
 * editors on the right. Each row is tied to an Entry record, and a call about one row looks that
 * record up by key, then acts on its tree item or its editor. Rows go under the group added last,
 * so a caller adds a group first and its entries next. Values travel as text, and both user edits
 * and setValue end in propertyChanged.
 */
#include "WXN8_Workbook/dialogs/PropertyList.h"

#include "platform/com/Variant.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace WXN8_Workbook {

// Ties a key to its row. The tree owns the item and the widgets, so these pointers are only
// borrowed. combo is set for DropDown alone, button for Button alone, and line for every kind but
// DropDown; holder is the widget that sits in column 1.
struct PropertyList::Entry
{
    QString key;
    Kind kind = Kind::Text;
    QTreeWidgetItem* item = nullptr;
    QLineEdit* line = nullptr;
    QComboBox* combo = nullptr;
    QToolButton* button = nullptr;
    QWidget* holder = nullptr;
};

PropertyList::PropertyList(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(u"lstSettings"_s);
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(10);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
}

PropertyList::~PropertyList()
{
    qDeleteAll(m_entries);
}

void PropertyList::removeAll()
{
    // clear() deletes the tree items and their editors, group headers included, so the records and
    // m_group would point at freed objects if they were kept.
    clear();
    qDeleteAll(m_entries);
    m_entries.clear();
    m_group = nullptr;
}

void PropertyList::addGroup(const QString& title)
{
    m_group = new QTreeWidgetItem(this, QStringList{title});
    QFont bold = font();
    bold.setBold(true);
    m_group->setFont(0, bold);
    m_group->setFirstColumnSpanned(true);
    m_group->setExpanded(true);
}

void PropertyList::addEntry(const QString& key, Kind kind, const QStringList& choices)
{
    auto* e = new Entry;
    e->key = key;
    e->kind = kind;
    QString label = key;
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    e->item = m_group ? new QTreeWidgetItem(m_group, QStringList{label + u"\t"_s})
                      : new QTreeWidgetItem(this, QStringList{label + u"\t"_s});
    e->item->setText(0, label);
    // The key is stored on the item as well, so currentKey still finds it after setLabel has
    // changed the text.
    e->item->setData(0, Qt::UserRole, key);
    switch (kind) {
    case Kind::DropDown:
        e->combo = new QComboBox;
        e->combo->setObjectName(key);
        e->combo->addItems(choices);
        // Adding the first choice selects it, so this puts the box back to no choice. The signal
        // is connected afterwards, so filling the box raises no propertyChanged.
        e->combo->setCurrentIndex(-1);
        e->holder = e->combo;
        connect(e->combo, &QComboBox::currentTextChanged, this, [this, key] { emit propertyChanged(key, u"Value"_s); });
        break;
    case Kind::Button: {
        e->holder = new QWidget;
        auto* row = new QHBoxLayout(e->holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        e->line = new QLineEdit;
        e->line->setObjectName(key);
        e->line->setReadOnly(true);
        e->button = new QToolButton;
        e->button->setObjectName(key + u"Button"_s);
        e->button->setText(u"..."_s);
        row->addWidget(e->line, 1);
        row->addWidget(e->button);
        connect(e->button, &QToolButton::clicked, this, [this, key] {
            // The row becomes current before listeners run, so currentKey already names it in
            // their handlers.
            setCurrentKey(key);
            emit buttonClicked(key);
        });
        break;
    }
    case Kind::ReadOnly:
    case Kind::Text:
        e->line = new QLineEdit;
        e->line->setObjectName(key);
        e->line->setReadOnly(kind == Kind::ReadOnly);
        e->holder = e->line;
        // textEdited comes only from typing, so setValue has to raise propertyChanged itself.
        connect(e->line, &QLineEdit::textEdited, this, [this, key] { emit propertyChanged(key, u"Value"_s); });
        break;
    }
    setItemWidget(e->item, 1, e->holder);
    m_entries << e;
}

PropertyList::Entry* PropertyList::entry(const QString& key) const
{
    // The match is exact, letter case included, and the first of two equal keys wins. A miss gives
    // null, which the callers turn into an empty answer or no action.
    for (Entry* e : m_entries) {
        if (e->key == key)
            return e;
    }
    return nullptr;
}

void PropertyList::setLabel(const QString& key, const QString& label)
{
    if (Entry* e = entry(key))
        e->item->setText(0, label);
}

QString PropertyList::label(const QString& key) const
{
    const Entry* e = entry(key);
    return e ? e->item->text(0) : QString();
}

QStringList PropertyList::keys() const
{
    QStringList out;
    for (const Entry* e : m_entries)
        out << e->key;
    return out;
}

bool PropertyList::contains(const QString& key) const
{
    return entry(key) != nullptr;
}

QVariant PropertyList::value(const QString& key) const
{
    const Entry* e = entry(key);
    if (!e)
        return {};
    // A drop-down with neither choice nor text gives an invalid QVariant, while an empty line edit
    // gives a valid empty string.
    if (e->combo)
        return e->combo->currentIndex() < 0 && e->combo->currentText().isEmpty() ? QVariant() : e->combo->currentText();
    return e->line->text();
}

void PropertyList::setValue(const QString& key, const QVariant& value)
{
    Entry* e = entry(key);
    if (!e)
        return;
    const QString text = value.isValid() ? com::CStr(value) : QString();
    if (e->combo) {
        // A choice is found without regard to letter case ("true" shows as "True").
        const int index = e->combo->findText(text, Qt::MatchFixedString);
        if (index < 0 && !text.isEmpty()) {
            // A value outside the choices is shown as it is.
            e->combo->setEditable(true);
            // The old choice is dropped first, so that the index does not go on naming it beside
            // the new text.
            e->combo->setCurrentIndex(-1);
            e->combo->setEditText(text);
        } else {
            // When empty text matches no choice, the index is -1 and the box is cleared.
            e->combo->setCurrentIndex(index);
        }
    } else {
        e->line->setText(text);
        e->line->setCursorPosition(0);
    }
    emit propertyChanged(key, u"Value"_s);
}

bool PropertyList::isEntryEnabled(const QString& key) const
{
    const Entry* e = entry(key);
    return e && e->holder->isEnabled();
}

void PropertyList::setEntryEnabled(const QString& key, bool enabled)
{
    if (Entry* e = entry(key)) {
        e->holder->setEnabled(enabled);
        e->item->setDisabled(!enabled);
    }
}

QWidget* PropertyList::editor(const QString& key) const
{
    const Entry* e = entry(key);
    if (!e)
        return nullptr;
    if (e->button)
        return e->button;
    return e->holder;
}

QString PropertyList::currentKey() const
{
    const QTreeWidgetItem* item = currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void PropertyList::setCurrentKey(const QString& key)
{
    if (Entry* e = entry(key))
        setCurrentItem(e->item);
}

void PropertyList::setEntryToolTip(const QString& key, const QString& tip)
{
    if (Entry* e = entry(key)) {
        e->item->setToolTip(0, tip);
        e->holder->setToolTip(tip);
    }
}

void PropertyList::pressButton(const QString& key)
{
    // click() runs the same handler as the mouse, and the test on holder keeps a disabled row from
    // raising buttonClicked.
    if (const Entry* e = entry(key); e && e->button && e->holder->isEnabled())
        e->button->click();
}

} // namespace WXN8_Workbook
