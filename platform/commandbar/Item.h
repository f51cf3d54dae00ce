#pragma once

#include "platform/commandbar/ItemCollection.h"
#include "platform/commandbar/ItemKind.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace platform::commandbar {

class CommandBar;

/**
 * One entry of a bar: a menu, a command, a button, a box, a tab... Its key is fixed at creation and is unique
 * in its bar when not empty. Every change reaches the bar's itemChanged signal, which the views follow.
 * Properties carry the names resources and scripts set them by.
 */
class Item : public QObject, public std::enable_shared_from_this<Item>
{
    Q_OBJECT
    Q_PROPERTY(QString Key READ key)
    Q_PROPERTY(qint32 Kind READ kindCode)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Shortcut READ shortcut WRITE setShortcut)
    Q_PROPERTY(QString Image READ imageKey WRITE setImageKey)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)
    Q_PROPERTY(QString Tag READ tag WRITE setTag)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)
    Q_PROPERTY(qint32 Visible READ visibility WRITE setVisibility)
    Q_PROPERTY(QVariant Value READ value WRITE setValue)
    Q_PROPERTY(float Size READ size WRITE setSize)
    Q_PROPERTY(qint32 Position READ position)
    Q_PROPERTY(QObject* ParentItem READ commandParent)

public:
    ~Item() override;

    const QString& key() const { return m_key; }
    ItemKind kind() const { return m_kind; }
    qint32 kindCode() const { return qint32(m_kind); }
    /** "&" marks the access key, "&&" is a plain "&". */
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    /** Key text such as "Ctrl+Shift+P", "F9", "Del" or "Alt+Left". */
    const QString& shortcut() const { return m_shortcut; }
    void setShortcut(const QString& shortcut);
    /** Key of the picture in the image list the view was given; a missing picture shows none. */
    const QString& imageKey() const { return m_imageKey; }
    void setImageKey(const QString& imageKey);
    const QString& toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip);
    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /** Check mark, or the pressed state of a toggle button. Checking an option clears the other options. */
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    /** 0 hides the item, any other value shows it; the value is kept as written. */
    qint32 visibility() const { return m_visibility; }
    void setVisibility(qint32 visibility);
    bool isShown() const { return m_visibility != 0; }
    /** The text of a box, or the position of a progress item (percent). */
    const QVariant& value() const { return m_value; }
    void setValue(const QVariant& value);
    /** Width in pixels on a tool bar (0: the natural width). */
    float size() const { return m_size; }
    void setSize(float size);

    /** 1-based position in the collection that holds the item. */
    qint32 position() const;
    /** The item this one hangs under, nullptr for an item standing on the bar or removed from it. */
    Item* parentItem() const { return m_detached ? nullptr : m_parent; }
    /**
     * The item an entry reports to the commands it runs as the one it hangs under: its parent, except for the
     * entries of a popup menu and of that menu's sub-menus, which act as the bar's own commands and report none.
     */
    Item* commandParent() const;
    /** Removed from its bar: changes no longer reach the bar. */
    bool isDetached() const { return m_detached; }
    CommandBar* bar() const { return m_bar; }
    ItemCollection& subItems() { return m_subItems; }
    const ItemCollection& subItems() const { return m_subItems; }
    /** The collection that holds the item. */
    ItemCollection& collection() const;

private:
    friend class ItemCollection;
    friend class CommandBar;
    Item(CommandBar* bar,
         Item* parent,
         const QString& key,
         const QString& caption,
         ItemKind kind,
         const QString& imageKey);
    /** Stores a changed value and reports the property; an equal value changes nothing. */
    template <class T> void update(T& field, const T& value, const QString& property);
    void changed(const QString& property);

    CommandBar* m_bar;
    Item* m_parent;
    QString m_key;
    ItemKind m_kind;
    QString m_caption;
    QString m_shortcut;
    QString m_imageKey;
    QString m_toolTip;
    QString m_tag;
    bool m_enabled = true;
    bool m_checked = false;
    qint32 m_visibility = 1;
    QVariant m_value;
    float m_size = 0;
    bool m_detached = false;
    ItemCollection m_subItems;
};

} // namespace platform::commandbar
