#pragma once

#include "common/widgets/ResXMLMessageItem.h"

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QPointer>

#include <memory>

namespace common {

/**
 * Applies a form's resource element to the form by control name: captions, texts, list entries with item data,
 * control-array elements (controls sharing one objectName, told apart by an "Index" property), tab captions,
 * tool-bar items (the actions of a QToolBar, QMenuBar or QMenu by objectName, sub-items from an action's menu;
 * the items of a command bar's tool-bar view by key)
 * and any property by name. Typed entries go to the controls of that class (ResourceReceiver); messages are
 * collected. With other resources collected, a group of type "otherResources" gives entries that go to no control:
 * each child an entry keyed by its id, whose "title" is its Title and whose "prompt" or "tableStyles" child, start
 * and end tags included, is its prompt. A step that fails is skipped, and the walk goes on.
 */
class ResXMLDeserialize
{
public:
    using MessageCollection = com::KeyedCollection<std::shared_ptr<ResXMLMessageItem>>;
    using TypeCollection = com::KeyedCollection<platform::xml::XmlNode>;

    ResXMLDeserialize();

    void Init(QObject* target, const platform::xml::XmlNode& resourceXML, bool keepUnclaimed);
    /** With this on, a child that is no element (a comment) ends the walk of its element's remaining children. */
    void setStopAtNonElement(bool stop) { m_stopAtNonElement = stop; }
    void Go();
    platform::xml::XmlNode ResourceXML() const { return m_resourceXML; }
    void setResourceXML(const platform::xml::XmlNode& element) { m_resourceXML = element; }
    /** Messages keyed by id (the first of two with one id stays). */
    std::shared_ptr<MessageCollection> Messages() const { return m_messages; }
    void setMessages(std::shared_ptr<MessageCollection> messages) { m_messages = std::move(messages); }
    /** Typed elements that no control took, keyed by type (kept only when Init was told so). */
    std::shared_ptr<TypeCollection> TypeResourceXML() const { return m_typeResourceXML; }
    void setTypeResourceXML(std::shared_ptr<TypeCollection> types) { m_typeResourceXML = std::move(types); }
    /** Entries of "otherResources" groups, keyed by id (the first of two with one id stays). */
    std::shared_ptr<MessageCollection> OtherResources() const { return m_otherResources; }
    void setOtherResources(std::shared_ptr<MessageCollection> entries) { m_otherResources = std::move(entries); }
    /** Collects "otherResources" groups instead of treating them as typed entries; off until set. */
    void setCollectOtherResources(bool collect) { m_collectOtherResources = collect; }

private:
    void apply(const platform::xml::XmlNode& node, QObject* target, bool keepUnclaimed);
    void applyControlEntry(const platform::xml::XmlNode& entry, const QList<QObject*>& controls);
    void applyTyped(const platform::xml::XmlNode& element, const QString& type, QObject* target, bool keepUnclaimed);
    void applyTabCaptions(const platform::xml::XmlNode& node, QObject* target);
    void loadMessages(const platform::xml::XmlNode& element);
    void loadOtherResources(const platform::xml::XmlNode& group);
    void applyToolbar(QObject* owner, const platform::xml::XmlNode& element);

    QPointer<QObject> m_target;
    platform::xml::XmlNode m_resourceXML;
    bool m_keepUnclaimed = false;
    bool m_stopAtNonElement = false;
    std::shared_ptr<MessageCollection> m_messages;
    std::shared_ptr<TypeCollection> m_typeResourceXML;
    std::shared_ptr<MessageCollection> m_otherResources;
    bool m_collectOtherResources = false;
};

} // namespace common
