/*
 * Mirrors a tree of command bar items as Qt actions, menus and widgets, and passes clicks, typing,
 * keys and focus back to the bar. The bar's inserted, about-to-be-removed and changed signals
 * drive everything: insertion leads through create() to a first sync(), a change runs sync()
 * again, and removal unhooks the Qt objects and forgets the item's subtree. Hashes keyed by item
 * tie the two sides together, so a lookup that finds nothing means the item has no such
 * counterpart here. Entries of a box are the exception: they become combo box rows and are handled
 * by the syncBox methods. While m_syncing is above zero, most input handlers ignore signals caused
 * by the binder's own updates.
 */
#include "platform/commandbar/widgets/BarBinder.h"
#include "platform/commandbar/CaptionText.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/ShortcutText.h"

#include <QtCore/QDebug>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

namespace platform::commandbar {

namespace {

// Entries of a box are the box's list, not actions of their own.
bool isBoxEntry(const Item* item)
{
    return item->parentItem() && isBoxKind(item->parentItem()->kind());
}

// The row of a box entry in the box's combo box, whose rows are the shown entries in order. Counted from the end,
// where entries come and go while a list loads; `listed` when the entry already has its row.
int boxRow(const QComboBox* combo, const Item* entry, bool listed)
{
    const auto& entries = entry->collection().items();
    int after = 0;
    for (qsizetype i = entries.size() - 1; i >= 0 && entries[i].get() != entry; --i) {
        if (entries[i]->isShown())
            ++after;
    }
    // With 5 rows and 2 shown entries after this one, a listed entry is at 5 - 2 - 1 = 2, while
    // one still to be added goes in at 5 - 2 = 3. The entry must still be in its collection, or
    // the loop counts every shown entry.
    return combo->count() - after - (listed ? 1 : 0);
}

void removeFromWidgets(QAction* action)
{
    // associatedObjects() returns a list by value, so removing the action from a widget does not
    // disturb the loop.
    for (QObject* object : action->associatedObjects()) {
        if (auto* widget = qobject_cast<QWidget*>(object))
            widget->removeAction(action);
    }
}

} // namespace

BarBinder::BarBinder(CommandBar* bar, ItemCollection* root, const ImageList* images, QWidget* container)
    : QObject(container), m_bar(bar), m_root(root), m_images(images), m_container(container), m_shortcutHost(container)
{
    // Other binders may listen to the same bar, so each of these slots first asks isMine().
    connect(bar, &CommandBar::itemInserted, this, &BarBinder::insert);
    connect(bar, &CommandBar::itemAboutToBeRemoved, this, &BarBinder::drop);
    connect(bar, &CommandBar::itemChanged, this, &BarBinder::changed);
}

BarBinder::~BarBinder() = default;

void BarBinder::build()
{
    // Items arrive in order, so no later sibling has an action yet and each one is appended;
    // children follow through create().
    for (const auto& item : m_root->items())
        insert(item.get());
}

QAction* BarBinder::action(const Item* item) const
{
    return m_actions.value(item);
}

QMenu* BarBinder::menu(const Item* item) const
{
    return m_menus.value(item);
}

QWidget* BarBinder::widget(const Item* item) const
{
    return m_widgets.value(item);
}

Item* BarBinder::itemOf(const QAction* action) const
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (it.value() == action)
            return const_cast<Item*>(it.key());
    }
    return nullptr;
}

void BarBinder::guarded(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        // The failure ends here and the caller carries on, which lets triggered() restore the
        // check mark even after a handler threw.
        qWarning() << "command bar handler failed:" << error.what();
    }
}

QMenu* BarBinder::createMenu(Item* item, QWidget* parent)
{
    return makeMenu(item, parent);
}

void BarBinder::attachWidget(Item* item, QWidget* widget, bool ownVisibility)
{
    m_widgets.insert(item, widget);
    if (ownVisibility)
        m_ownVisibility.insert(item);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // textEdited reports typing but not setText(), so writing the item's value into the edit
        // does not come back as an edit.
        connect(edit, &QLineEdit::textEdited, this, [this, item](const QString& text) {
            if (!m_syncing)
                guarded([&] { m_bar->editValue(item, text); });
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, item, edit] {
            guarded([&] { m_bar->commitValue(item, edit->text()); });
        });
        // The event filter finds the item through this hash, so an editor missing from it gets no
        // key or focus reports.
        m_boxEditors.insert(edit, item);
        edit->installEventFilter(this);
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        connect(box, &QComboBox::activated, this, [this, item, box](int index) {
            if (!m_syncing)
                guarded([&] { m_bar->chooseValue(item, box->itemText(index)); });
        });
        // An editable box passes its keys on to its line edit itself: the box sees them all.
        m_boxEditors.insert(box, item);
        box->installEventFilter(this);
        // The line edit is looked up once, so a box has to be editable before it is attached for
        // its typing to be reported.
        if (QLineEdit* boxEdit = box->lineEdit()) {
            connect(boxEdit, &QLineEdit::textEdited, this, [this, item](const QString& text) {
                if (!m_syncing)
                    guarded([&] { m_bar->editValue(item, text); });
            });
            connect(boxEdit, &QLineEdit::editingFinished, this, [this, item, boxEdit] {
                if (!m_syncing)
                    guarded([&] { m_bar->commitValue(item, boxEdit->text()); });
            });
        }
    }
}

bool BarBinder::eventFilter(QObject* watched, QEvent* event)
{
    Item* item = m_boxEditors.value(watched);
    // An editor whose item was forgotten may live on until its deferred deletion; its events then
    // go through without touching the bar.
    if (!item || !m_widgets.contains(item) || m_syncing)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        // Shift counts 1, Control 2 and Alt 4, so Control+Shift gives 3 and all three give 7.
        const int shift = (modifiers & Qt::ShiftModifier ? 1 : 0) + (modifiers & Qt::ControlModifier ? 2 : 0) +
                          (modifiers & Qt::AltModifier ? 4 : 0);
        guarded([&] { m_bar->notifyKey(item, key->key(), shift); });
        break;
    }
    case QEvent::FocusIn:
        guarded([&] { m_bar->receiveFocus(); });
        break;
    case QEvent::FocusOut:
        guarded([&] { m_bar->endEdit(item); });
        break;
    default:
        break;
    }
    // The base filter returns false, so the widget still handles the event after the bar has heard
    // of it.
    return QObject::eventFilter(watched, event);
}

bool BarBinder::isMine(const Item* item) const
{
    if (item->bar() != m_bar || item->isDetached())
        return false;
    // A root without an owner is the bar's own collection, which covers every attached item.
    // Otherwise the item must stand somewhere below the owner; the owner itself does not count,
    // because the walk starts at the item's parent.
    if (!m_root->owner())
        return true;
    for (const Item* up = item->parentItem(); up; up = up->parentItem()) {
        if (up == m_root->owner())
            return true;
    }
    return false;
}

QWidget* BarBinder::containerOf(const Item* item) const
{
    if (item->parentItem() == m_root->owner())
        return m_container;
    // Null when the parent has no menu yet, which insert() takes as the cue to make one.
    return m_menus.value(item->parentItem());
}

QAction* BarBinder::actionAfter(const Item* item) const
{
    const auto& siblings = item->collection().items();
    for (qsizetype i = item->collection().indexOf(item) + 1; i < siblings.size(); ++i) {
        // Siblings without an action, such as those shown by a widget alone, are passed over. A
        // null result makes insertAction() append.
        if (QAction* next = m_actions.value(siblings[i].get()))
            return next;
    }
    return nullptr;
}

void BarBinder::insert(Item* item)
{
    // An item that already has an action or widget is left alone, so a repeated insertion does not
    // create it twice.
    if (!isMine(item) || m_actions.contains(item) || m_widgets.contains(item))
        return;
    if (isBoxEntry(item)) {
        syncBoxEntry(item, true);
        return;
    }
    QWidget* container = containerOf(item);
    if (!container) {
        // The first entry under an item that had none: the item gains a menu.
        QAction* parentAction = m_actions.value(item->parentItem());
        // Without an action on the parent there is nothing to hang a menu on.
        if (!parentAction || !isMine(item->parentItem()))
            return;
        QWidget* menuParent = containerOf(item->parentItem());
        QMenu* menu = makeMenu(item->parentItem(), menuParent ? menuParent : m_container.data());
        parentAction->setMenu(menu);
        container = menu;
    }
    create(item, container, actionAfter(item));
}

void BarBinder::create(Item* item, QWidget* container, QAction* before)
{
    QAction* action = nullptr;
    bool placed = false;
    // The placer is asked just for items standing directly in the container; entries of menus get
    // plain actions.
    if (container == m_container && m_placer)
        placed = m_placer(item, before, &action);
    if (!placed) {
        if (opensMenu(item->kind())) {
            // This action belongs to its menu and is not connected to triggered(); opening and
            // closing are reported by the menu instead.
            action = makeMenu(item, container)->menuAction();
        } else {
            action = new QAction(container);
            // A separator with a caption stays an ordinary action, which sync() turns into a bold,
            // disabled heading.
            if (isSeparatorKind(item->kind()) && item->caption().isEmpty())
                action->setSeparator(true);
            action->setCheckable(isCheckableKind(item->kind()));
            connect(action, &QAction::triggered, this, [this, item] { triggered(item); });
        }
        container->insertAction(before, action);
    }
    // Recorded before the children are inserted, since insert() looks up the parent's action when
    // it has to give the parent a menu.
    if (action)
        m_actions.insert(item, action);
    if (isBoxKind(item->kind())) {
        syncBoxEntries(item);
    } else {
        for (const auto& child : item->subItems().items())
            insert(child.get());
    }
    sync(item);
}

QMenu* BarBinder::makeMenu(Item* item, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Registered at once, so that containerOf() finds the menu when the children are inserted.
    m_menus.insert(item, menu);
    // aboutToShow comes before the menu is displayed, so changes that handlers make to the items
    // in open() are already in it.
    connect(menu, &QMenu::aboutToShow, this, [this, item] { guarded([&] { m_bar->open(item); }); });
    connect(menu, &QMenu::aboutToHide, this, [this, item] { guarded([&] { m_bar->close(item); }); });
    return menu;
}

void BarBinder::drop(Item* item)
{
    if (!isMine(item))
        return;
    if (isBoxEntry(item)) {
        syncBoxEntry(item, false);
        return;
    }
    // The pointers are read first because forget() empties the hashes.
    QAction* action = m_actions.value(item);
    QMenu* menu = m_menus.value(item);
    QWidget* widget = m_widgets.value(item);
    forget(item);
    if (action) {
        removeFromWidgets(action);
        // A menu's own action is deleted along with the menu. Deletion is deferred because the
        // removal may come from a handler that this very action is running.
        if (!menu || action != menu->menuAction())
            action->deleteLater();
    }
    if (menu)
        menu->deleteLater();
    if (widget)
        widget->deleteLater();
}

void BarBinder::forget(const Item* item)
{
    // A shortcut may be removing its own item: let it finish first.
    if (QShortcut* shortcut = m_shortcuts.take(item))
        shortcut->deleteLater();
    m_actions.remove(item);
    m_menus.remove(item);
    m_widgets.remove(item);
    m_ownVisibility.remove(item);
    m_boxEditors.removeIf([item](const auto& entry) { return entry.value() == item; });
    // Actions and submenus below the item are children of its menu and go with it, but shortcuts
    // are children of the shortcut host, so each level has to release its own.
    for (const auto& child : item->subItems().items())
        forget(child.get());
}

void BarBinder::changed(Item* item, const QString& property)
{
    if (!isMine(item))
        return;
    if (isBoxEntry(item)) {
        // A row shows nothing but the caption, and exists only while the entry is visible, so
        // other properties leave the combo box alone.
        if (property == u"Caption"_s || property == u"Visible"_s)
            syncBoxEntries(item->parentItem());
        return;
    }
    sync(item);
}

void BarBinder::sync(Item* item)
{
    // A counter rather than a flag, so that an update nested in another does not lift the guard
    // too early.
    ++m_syncing;
    QAction* action = m_actions.value(item);
    if (action) {
        const bool heading = item->kind() == ItemKind::Separator && !item->caption().isEmpty();
        if (!action->isSeparator())
            action->setText(item->caption());
        // Has to follow setText(), because it appends the key to the caption; the plain caption
        // set above also clears a key that is gone.
        syncShortcut(item, action);
        if (m_images)
            action->setIcon(m_images->icon(item->imageKey()));
        action->setToolTip(item->toolTip());
        action->setEnabled(item->isEnabled() && !heading && !isPassiveKind(item->kind()));
        action->setVisible(item->isShown());
        if (action->isCheckable())
            action->setChecked(item->isChecked());
        if (heading) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
    }
    // A box's entries follow their own changes; its value and state are all that change here.
    if (QWidget* widget = m_widgets.value(item))
        syncWidget(item, widget, !action || m_ownVisibility.contains(item));
    if (m_decorator && item->parentItem() == m_root->owner())
        m_decorator(item, action);
    --m_syncing;
}

void BarBinder::syncShortcut(Item* item, QAction* action)
{
    const QKeySequence sequence = shortcutSequence(item->shortcut());
    QShortcut* shortcut = m_shortcuts.value(item);
    if (sequence.isEmpty() || !m_shortcutHost) {
        // Without a key or a host, an earlier shortcut must go, or the old key would keep working.
        if (shortcut)
            m_shortcuts.take(item)->deleteLater();
        return;
    }
    if (!shortcut) {
        shortcut = new QShortcut(m_shortcutHost);
        connect(shortcut, &QShortcut::activated, this, [this, item] { triggered(item); });
        m_shortcuts.insert(item, shortcut);
    }
    shortcut->setKey(sequence);
    // A hidden or disabled item must not answer to its key.
    shortcut->setEnabled(item->isEnabled() && item->isShown());
    // A menu shows the key in its shortcut column, after a tab.
    if (qobject_cast<QMenu*>(containerOf(item)) && !action->isSeparator())
        action->setText(item->caption() + u'\t' + sequence.toString(QKeySequence::NativeText));
}

void BarBinder::syncWidget(Item* item, QWidget* widget, bool ownVisibility)
{
    widget->setEnabled(item->isEnabled());
    widget->setToolTip(item->toolTip());
    if (ownVisibility)
        widget->setVisible(item->isShown());
    // A size of zero or less leaves the width to the layout.
    if (item->size() > 0)
        widget->setFixedWidth(int(std::lround(item->size())));
    if (auto* progress = qobject_cast<QProgressBar*>(widget)) {
        const double percent = item->value().toDouble();
        // 42.6 shows as 43 and 150 as 100; infinity and NaN become 0, as they cannot be rounded to
        // an int.
        progress->setValue(std::isfinite(percent) ? int(std::lround(std::clamp(percent, 0.0, 100.0))) : 0);
        const QString text = captionPlainText(item->caption());
        progress->setFormat(text.isEmpty() ? u"%p%"_s : text + u" %p%"_s);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Setting equal text would still move the cursor to the end while the user types.
        if (edit->text() != item->value().toString())
            edit->setText(item->value().toString());
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        const QString text = item->value().toString();
        if (box->isEditable()) {
            if (box->currentText() != text)
                box->setEditText(text);
        } else if (box->currentIndex() < 0 ? !text.isEmpty() : box->currentText() != text) {
            // Looked up only when the shown entry is not the value already.
            box->setCurrentIndex(box->findText(text));
        }
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(item->caption());
    }
}

void BarBinder::syncBoxEntries(Item* box)
{
    auto* combo = qobject_cast<QComboBox*>(m_widgets.value(box));
    if (!combo)
        return;
    ++m_syncing;
    combo->clear();
    for (const auto& entry : box->subItems().items()) {
        if (entry->isShown())
            combo->addItem(captionPlainText(entry->caption()));
    }
    // Clearing and refilling disturb the selection and the edit text, so the item's value is put
    // back while signals are still ignored.
    syncWidget(box, combo, !m_actions.value(box) || m_ownVisibility.contains(box));
    --m_syncing;
}

void BarBinder::syncBoxEntry(Item* entry, bool inserted)
{
    Item* box = entry->parentItem();
    auto* combo = qobject_cast<QComboBox*>(m_widgets.value(box));
    if (!combo || !entry->isShown())
        return;
    // One row in or out, where a refill would cost every entry on every change of a long list.
    ++m_syncing;
    const QString value = box->value().toString();
    const int row = boxRow(combo, entry, !inserted);
    const int current = combo->currentIndex();
    // Taken before the row changes, since Qt may move the current index by itself afterwards.
    const bool valueShown = current >= 0 && combo->itemText(current) == value;
    const QString caption = captionPlainText(entry->caption());
    if (inserted)
        combo->insertItem(row, caption);
    else
        combo->removeItem(row);
    if (combo->isEditable()) {
        if (combo->currentText() != value)
            combo->setEditText(value);
    } else if (!valueShown || (!inserted && row == current)) {
        // The box may have picked a row of its own: the value's row, looked up only when its own row went.
        const int wanted = inserted ? (caption == value ? row : -1) : (valueShown ? combo->findText(value) : -1);
        if (combo->currentIndex() != wanted)
            combo->setCurrentIndex(wanted);
    }
    --m_syncing;
}

void BarBinder::triggered(Item* item)
{
    // The click may remove the item, so this reference keeps it valid to the end. Its action is
    // then no longer in the hash and the check mark is skipped.
    const std::shared_ptr<Item> keep = item->shared_from_this();
    emit itemTriggered(item);
    guarded([&] { m_bar->click(item); });
    // Qt flips a checkable action itself; the bar's state stands.
    if (QAction* action = m_actions.value(item)) {
        ++m_syncing;
        action->setChecked(item->isChecked());
        --m_syncing;
    }
}

} // namespace platform::commandbar
