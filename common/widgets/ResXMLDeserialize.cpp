/*
 * Walks a resource element and pushes its values into a live tree of Qt objects. Go hands the root
 * to apply, which sorts children by attribute: an id leads to the controls of that name, a type to
 * the message loaders or to controls of that class, and neither means a property of the target
 * itself. Nested entries return to apply with a narrower target, so the same rules hold further
 * down. Writes to controls run inside step, which turns an exception into a skipped entry.
 * Messages and unclaimed elements gather in shared collections that Init does not empty.
 */
#include "common/widgets/ResXMLDeserialize.h"

#include "common/widgets/ResourceReceiver.h"

#include "platform/com/ComError.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>

using namespace Qt::StringLiterals;
using com::Dispatch;
using platform::xml::XmlNode;

namespace common {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lists the element children in document order. With stopAtNonElement a comment or non-blank text
// cuts the list short: caption, comment, text gives only caption, while a line break between
// caption and text is passed over. Without it such nodes are merely left out.
QList<XmlNode> elementChildren(const XmlNode& node, bool stopAtNonElement = false)
{
    QList<XmlNode> children;
    for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            children.append(child);
        else if (stopAtNonElement && !(child.nodeType() == platform::xml::XmlNodeType::Text &&
                                       child.text().trimmed().isEmpty()))
            break; // layout blanks between elements do not count

    }
    return children;
}

QVariant valueOf(const XmlNode& element)
{
    return element.nodeTypedValue();
}

QString textOf(const QVariant& value)
{
    return com::isEmpty(value) ? QString() : com::CStr(value);
}

/** The class name without its namespace ("Form" for "app::Form"), as resource files name types. */
QString typeName(const QObject* object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

// The target's controls, depth first in creation order; a user control's own children belong to it.
void collectControls(QObject* parent, QList<QObject*>& controls)
{
    for (QObject* child : parent->children()) {
        // Another kind of child, such as a layout, is skipped together with whatever it owns.
        if (!child->isWidgetType() && !qobject_cast<QAction*>(child))
            continue;
        controls.append(child);
        // A receiver is listed but not entered, so an id in the form's resources cannot match a
        // control inside it; applyTyped hands the receiver its own element instead.
        if (!dynamic_cast<ResourceReceiver*>(child))
            collectControls(child, controls);
    }
}

QList<QObject*> controlsOf(QObject* target)
{
    QList<QObject*> controls;
    collectControls(target, controls);
    return controls;
}

QList<QObject*> controlsNamed(QObject* target, const QString& name)
{
    QList<QObject*> found;
    // Unnamed controls have an empty objectName, so without this exit an empty id would match
    // them.
    if (name.isEmpty())
        return found;
    for (QObject* control : controlsOf(target)) {
        if (sameName(control->objectName(), name))
            found.append(control);
    }
    return found;
}

bool isArrayElement(const QObject* control)
{
    return control->property("Index").isValid();
}

// Picks the Qt property that shows a caption. The order matters for menus: a QMenu is a popup
// window, so it must be tested before the general widget branch, or the text would become its
// window title. An object that fits no branch raises an error, which the step around the caller
// absorbs.
void setCaption(QObject* control, const QString& text)
{
    if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
    else if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* widget = qobject_cast<QWidget*>(control);
             widget && (widget->isWindow() || qobject_cast<QDockWidget*>(widget)))
        widget->setWindowTitle(text);
    else
        com::raise(com::ComError::MemberNotFound);
}

// On a combo box that is not editable, setCurrentText only selects an entry that already exists,
// so the additem entries of a resource have to come before its text.
void setText(QObject* control, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(text);
    else if (auto* edit = qobject_cast<QTextEdit*>(control))
        edit->setPlainText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else
        Dispatch::set(control, u"Text"_s, text);
}

/** Sets a property by name; Caption, Text and ToolTipText reach the Qt property that shows them. */
void setByName(QObject* control, const QString& name, const QVariant& value)
{
    // A member the control has itself wins over the substitutes, so a control with its own Caption
    // receives the value there and setCaption is not used.
    if (Dispatch::hasMember(control, name)) {
        if (sameName(name, u"Text"_s))
            setText(control, textOf(value));
        else
            Dispatch::set(control, name, value);
    } else if (sameName(name, u"Caption"_s)) {
        setCaption(control, textOf(value));
    } else if (sameName(name, u"ToolTipText"_s)) {
        Dispatch::set(control, u"toolTip"_s, textOf(value));
    } else {
        Dispatch::set(control, name, value);
    }
}

void addItem(QObject* control, const QString& text, const XmlNode& element)
{
    // Data that reads as a 32-bit decimal number is stored as a number, other data as the raw
    // text: 12 with blanks around it gives the number 12, while A12 stays text. Without the
    // attribute the variant stays invalid and no data is stored.
    QVariant data;
    if (element.hasAttribute(u"itemdata"_s)) {
        const QString raw = element.attribute(u"itemdata"_s);
        bool ok = false;
        const qint32 number = raw.trimmed().toInt(&ok);
        data = ok ? QVariant(number) : QVariant(raw);
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->addItem(text);
        if (data.isValid())
            combo->setItemData(combo->count() - 1, data);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        // Constructing the item with the list as its parent appends it and gives the list
        // ownership, so neither addItem nor delete follows.
        auto* item = new QListWidgetItem(text, list);
        if (data.isValid())
            item->setData(Qt::UserRole, data);
    } else {
        QVariantList args{text};
        Dispatch::call(control, u"AddItem"_s, args);
    }
}

void setTabCaption(QObject* control, int index, const QString& text)
{
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        // setTabText ignores a bad index silently, so the range is checked here; the error is what
        // lets applyTabCaptions stop. With three tabs, 0 to 2 pass and 3 raises.
        if (index < 0 || index >= tabs->count())
            com::raise(com::ComError::SubscriptOutOfRange);
        tabs->setTabText(index, text);
    } else if (auto* bar = qobject_cast<QTabBar*>(control)) {
        if (index < 0 || index >= bar->count())
            com::raise(com::ComError::SubscriptOutOfRange);
        bar->setTabText(index, text);
    } else {
        QVariantList args{index, text};
        Dispatch::invoke(control, u"TabCaption"_s, Dispatch::PropertyPut, args);
    }
}

bool isToolbar(QObject* control)
{
    return qobject_cast<QToolBar*>(control) || qobject_cast<QMenuBar*>(control) ||
           sameName(typeName(control), u"SmartUI"_s);
}

/** The items of a command bar shown in a tool-bar view, or of an item's sub-items; null for other owners. */
const platform::commandbar::ItemCollection* commandBarItems(QObject* owner)
{
    if (auto* view = qobject_cast<platform::commandbar::ToolBarView*>(owner))
        return &view->bar()->items();
    if (auto* item = qobject_cast<platform::commandbar::Item*>(owner))
        return &item->subItems();
    return nullptr;
}

QList<QAction*> toolbarItems(QObject* owner)
{
    if (auto* action = qobject_cast<QAction*>(owner))
        return action->menu() ? action->menu()->actions() : QList<QAction*>();
    if (auto* widget = qobject_cast<QWidget*>(owner))
        return widget->actions();
    return {};
}

// Runs one step; a failing step is skipped.
template <class F> bool step(F&& f)
{
    // Only exceptions derived from std::exception are absorbed; others leave the walk. Whatever f
    // changed before it threw stays changed. applyTabCaptions uses the result to stop at the first
    // failure; the other callers ignore it.
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// The collections exist from the start because the loaders use them without a null check, so a
// replacement given to one of the setters must not be null either.
ResXMLDeserialize::ResXMLDeserialize()
    : m_messages(std::make_shared<MessageCollection>()), m_typeResourceXML(std::make_shared<TypeCollection>()),
      m_otherResources(std::make_shared<MessageCollection>())
{
}

void ResXMLDeserialize::Init(QObject* target, const XmlNode& resourceXML, bool keepUnclaimed)
{
    m_target = target;
    m_resourceXML = resourceXML.isElement() ? resourceXML : XmlNode();
    m_keepUnclaimed = keepUnclaimed;
}

// The target is held in a QPointer, so if it is destroyed after Init, apply receives null and
// returns. A second Go repeats the writes, and list entries are added again unless the resource
// clears the list first.
void ResXMLDeserialize::Go()
{
    apply(m_resourceXML, m_target, m_keepUnclaimed);
}

void ResXMLDeserialize::apply(const XmlNode& node, QObject* target, bool keepUnclaimed)
{
    if (node.isNull() || !target)
        return;
    for (const XmlNode& element : elementChildren(node, m_stopAtNonElement)) {
        if (element.hasAttribute(u"id"_s)) {
            const QList<QObject*> controls = controlsNamed(target, element.attribute(u"id"_s));
            if (controls.isEmpty()) {
                // An unmatched id is normally skipped, but inside an entry whose own id is
                // TabCaption the children are tab numbers. Example: a tab widget's entry holds an
                // item TabCaption with a child 0. applyControlEntry calls apply with the tab
                // widget as target, no control is named 0, and the whole node goes to
                // applyTabCaptions. The return is needed because that call reads the node's
                // children itself.
                if (sameName(node.attribute(u"id"_s), u"TabCaption"_s)) {
                    applyTabCaptions(node, target);
                    return;
                }
                continue;
            }
            applyControlEntry(element, controls);
        } else if (element.hasAttribute(u"type"_s)) {
            const QString type = element.attribute(u"type"_s);
            if (sameName(type, u"msgbox"_s))
                loadMessages(element);
            else if (m_collectOtherResources && sameName(type, u"otherResources"_s))
                loadOtherResources(element);
            else
                applyTyped(element, type, target, keepUnclaimed);
        } else if (!sameName(element.nodeName(), u"localized_elements"_s)) {
            step([&] { setByName(target, element.nodeName(), valueOf(element)); });
        }
    }
}

// Children act in document order, so clear has to stand before additem, or it removes the entries
// just added. When several controls outside an array share the name, only the first is written.
void ResXMLDeserialize::applyControlEntry(const XmlNode& entry, const QList<QObject*>& controls)
{
    // A control array (elements with an "Index") takes only numbered sub-entries.
    QObject* control = isArrayElement(controls.first()) ? nullptr : controls.first();
    for (const XmlNode& child : elementChildren(entry)) {
        const QString name = child.nodeName().toLower();
        if (name == u"item"_s) {
            bool numeric = false;
            // A numeric id picks an array element: with Index values 0, 1 and 2, id 1 applies the
            // child to the control whose Index is 1. Any other id, such as TabCaption, names
            // something within the control and goes through apply, which does nothing when control
            // is null for an array.
            const int index = child.attribute(u"id"_s).trimmed().toInt(&numeric);
            if (!numeric) {
                apply(child, control, false);
                continue;
            }
            for (QObject* element : controls) {
                if (isArrayElement(element) && element->property("Index").toInt() == index) {
                    apply(child, element, false);
                    break;
                }
            }
            continue;
        }
        if (!control)
            continue;
        step([&] {
            if (name == u"caption"_s)
                setByName(control, u"Caption"_s, valueOf(child));
            else if (name == u"text"_s)
                setByName(control, u"Text"_s, valueOf(child));
            else if (name == u"clear"_s)
                Dispatch::call(control, u"Clear"_s);
            else if (name == u"additem"_s)
                addItem(control, textOf(valueOf(child)), child);
            else
                setByName(control, child.nodeName(), valueOf(child));
        });
    }
}

// Claimed means that a control of the class exists, not that it used the element: a match that is
// no ResourceReceiver, or whose step fails, still counts. The loop has no early exit, so several
// controls of one class each get the element.
void ResXMLDeserialize::applyTyped(const XmlNode& element, const QString& type, QObject* target, bool keepUnclaimed)
{
    bool claimed = false;
    if (sameName(typeName(target), type)) {
        apply(element, target, m_keepUnclaimed);
        claimed = true;
    } else {
        for (QObject* control : controlsOf(target)) {
            if (sameName(typeName(control), type)) {
                if (auto* receiver = dynamic_cast<ResourceReceiver*>(control))
                    step([&] { receiver->DeserializeResources(element); });
                claimed = true;
            } else if (isToolbar(control) && sameName(type, u"toolbar"_s)) {
                step([&] { applyToolbar(control, element); });
                claimed = true;
            }
        }
    }
    if (keepUnclaimed && !claimed && !m_typeResourceXML->contains(type))
        step([&] { m_typeResourceXML->add(element, type); });
}

// Each child pairs a tab number, counted from 0, with a value element. The first child with an
// unreadable number, no value or an unknown tab ends the run, and captions set before it stay: for
// ids 0, x, 2 only tab 0 changes. toShort also rejects numbers beyond 16 bits, such as 40000.
void ResXMLDeserialize::applyTabCaptions(const XmlNode& node, QObject* target)
{
    for (const XmlNode& child : elementChildren(node)) {
        bool numeric = false;
        const int index = child.attribute(u"id"_s).trimmed().toShort(&numeric);
        XmlNode value;
        for (const XmlNode& candidate : elementChildren(child)) {
            if (sameName(candidate.nodeName(), u"value"_s)) {
                value = candidate;
                break;
            }
        }
        if (!numeric || value.isNull() || !step([&] { setTabCaption(target, index, textOf(valueOf(value))); }))
            return;
    }
}

void ResXMLDeserialize::loadMessages(const XmlNode& element)
{
    for (const XmlNode& message : elementChildren(element)) {
        auto item = std::make_shared<ResXMLMessageItem>();
        if (message.hasAttribute(u"id"_s))
            item->setID(message.attribute(u"id"_s));
        for (const XmlNode& part : elementChildren(message)) {
            const QString name = part.nodeName().toLower();
            // Each part has a step of its own, so a title that fails does not keep the prompt of
            // the same message from being read.
            step([&] {
                if (name == u"title"_s)
                    item->setTitle(valueOf(part));
                else if (name == u"prompt"_s)
                    item->setPrompt(valueOf(part));
                else
                    Dispatch::set(item.get(), part.nodeName(), valueOf(part));
            });
        }
        const QString id = item->ID().toString();
        if (!m_messages->contains(id))
            step([&] { m_messages->add(item, id); });
    }
}

void ResXMLDeserialize::loadOtherResources(const XmlNode& group)
{
    for (const XmlNode& entry : elementChildren(group)) {
        auto item = std::make_shared<ResXMLMessageItem>();
        if (entry.hasAttribute(u"id"_s))
            item->setID(entry.attribute(u"id"_s));
        for (const XmlNode& part : elementChildren(entry)) {
            const QString name = part.nodeName().toLower();
            step([&] {
                if (name == u"title"_s)
                    item->setTitle(valueOf(part));
                else if (name == u"prompt"_s || name == u"tablestyles"_s)
                    item->setPrompt(part.xml());
                else
                    Dispatch::set(item.get(), part.nodeName(), valueOf(part));
            });
        }
        // An entry without an id is kept without a key.
        const QString id = entry.hasAttribute(u"id"_s) ? item->ID().toString() : QString();
        if (id.isEmpty() || !m_otherResources->contains(id))
            step([&] { m_otherResources->add(item, id.isEmpty() ? QVariant() : QVariant(id)); });
    }
}

void ResXMLDeserialize::applyToolbar(QObject* owner, const XmlNode& element)
{
    if (const platform::commandbar::ItemCollection* collection = commandBarItems(owner)) {
        for (const XmlNode& itemElement : elementChildren(element)) {
            if (!sameName(itemElement.nodeName(), u"item"_s))
                continue;
            const QString key = itemElement.attribute(u"id"_s);
            platform::commandbar::Item* entry = nullptr;
            // The loop runs to its end, so of two items with one key the later is taken, whereas
            // the action branch below takes the first.
            for (const auto& candidate : collection->items()) {
                if (!key.isEmpty() && sameName(candidate->key(), key))
                    entry = candidate.get();
            }
            if (!entry)
                continue;
            for (const XmlNode& part : elementChildren(itemElement)) {
                const QString name = part.nodeName().toLower();
                // At the first nested item the whole element goes to the recursive call, which
                // reads its item children with this entry as owner, and the loop ends. A caption
                // or other property therefore has to stand before the nested items to be applied.
                if (name == u"item"_s) {
                    applyToolbar(entry, itemElement);
                    break;
                }
                step([&] {
                    if (name == u"caption"_s)
                        entry->setCaption(textOf(valueOf(part)));
                    else
                        setByName(entry, part.nodeName(), valueOf(part));
                });
            }
        }
        return;
    }
    const QList<QAction*> items = toolbarItems(owner);
    for (const XmlNode& itemElement : elementChildren(element)) {
        if (!sameName(itemElement.nodeName(), u"item"_s))
            continue;
        const QString key = itemElement.attribute(u"id"_s);
        const auto found = std::find_if(
            items.cbegin(), items.cend(), [&](const QAction* action) { return sameName(action->objectName(), key); });
        // An empty key is refused because it would match an action without an objectName.
        if (key.isEmpty() || found == items.cend())
            continue;
        QAction* entry = *found;
        for (const XmlNode& part : elementChildren(itemElement)) {
            const QString name = part.nodeName().toLower();
            if (name == u"item"_s) {
                applyToolbar(entry, itemElement);
                break;
            }
            step([&] {
                if (name == u"caption"_s)
                    entry->setText(textOf(valueOf(part)));
                else
                    setByName(entry, part.nodeName(), valueOf(part));
            });
        }
    }
}

} // namespace common
