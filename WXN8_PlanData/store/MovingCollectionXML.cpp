/*
 * Keeps items as child elements of one XML container and moves a single current item object over
 * them. A lookup finds the element, asks the owner for an object through GetNewObject and fills it
 * with Deserialize; AddNew and Save go the other way, parsing the text from Serialize and putting
 * the element into the container. A container must be bound by InitCollection, InitCollection2 or
 * SetContainerElement before an item can be stored. The title counts and the position cursor are
 * used just while the container's edit stamp equals the one noted with them.
 */
#include "WXN8_PlanData/store/MovingCollectionXML.h"

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/Clock.h"
#include "platform/com/ComError.h"
#include "platform/com/Date.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

// Adds 32 to A-Z, so "Plan A" becomes "plan a", while a letter outside ASCII such as "É" keeps its
// case. The title counts are keyed by this form, so a lookup has to fold in the same way or it
// misses.
QString foldAsciiCase(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return folded;
}

/** Parses an item's text; raises when it is not well-formed, before anything is changed. */
XmlNode parseItemText(const QString& text)
{
    XmlDocument document;
    if (!document.loadXML(text) || document.documentElement().isNull()) {
        throw com::ComError(
            com::ComError::ObjectVariableNotSet, u"MovingCollectionXML"_s, document.parseError().reason());
    }
    return document.documentElement();
}

} // namespace

MovingCollectionXML::MovingCollectionXML(QObject* parent) : QObject(parent) {}

MovingCollectionXML::~MovingCollectionXML()
{
    m_current.reset();
    m_container = XmlNode();
}

XmlNode MovingCollectionXML::findByKey(const QVariant& Key) const
{
    // Null stands both for an unbound collection and for an unknown key; callers treat it as "not
    // stored".
    if (m_container.isNull() || m_keyField.isEmpty())
        return XmlNode();
    // The document's id index finds the element without a walk over all items; a key is never pasted into an
    // XPath expression.
    return m_container.findChildById(Key.toString(), m_keyField);
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionXML::load(const XmlNode& element)
{
    // The owner can swap in a new object through the reference. If it leaves m_current alone, the
    // same object is filled again, and whoever still holds it from an earlier lookup sees its
    // content change.
    emit GetNewObject(m_current);
    if (!m_current)
        return nullptr;
    m_current->Deserialize(QVariant::fromValue(element));
    return m_current;
}

// A non-empty key that is already stored gives back that item, loaded, so adding a key twice makes
// no second element. Otherwise a new item gets a unique title and the key, or a generated ID when
// there is no key, and its serialised text is appended.
std::shared_ptr<IXMLObjectLoad> MovingCollectionXML::AddNew(const QVariant& Key, qint16 GroupID)
{
    Q_UNUSED(GroupID);
    const bool hasKey = Key.isValid() && !Key.toString().isEmpty();
    if (hasKey) {
        const XmlNode stored = findByKey(Key);
        if (!stored.isNull())
            return load(stored);
    }
    emit GetNewObject(m_current);
    if (!m_current)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The title is settled while the object still has its previous ID, because GetUniqueTitle
    // looks up the item's own stored title by that ID. Both must be set before Serialize, or the
    // stored element would lack them.
    m_current->setTitle(GetUniqueTitle(m_current->Title(), m_current->ID()));
    m_current->setID(hasKey ? Key.toString() : Helper::NewItemID());
    XmlNode element = parseItemText(m_current->Serialize());
    if (m_container.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    // Must be asked before the append: the edit changes the stamp, and afterwards it could no
    // longer be told whether the counts were right.
    const bool counted = titlesCounted();
    if (m_container.appendChild(element).isNull())
        return m_current;
    countTitlesOf(element, 1);
    titlesRecounted(counted);
    return m_current;
}

qint32 MovingCollectionXML::Count() const
{
    return m_container.isNull() ? 0 : m_container.childCount();
}

QVariant MovingCollectionXML::Execute(const QString& Action, const QVariant& Args)
{
    Q_UNUSED(Action);
    Q_UNUSED(Args);
    return QVariant();
}

void MovingCollectionXML::InitCollection(const XmlNode& oXMLDocumentElement,
                                         const QString& sQuery,
                                         const QString& skeyfield,
                                         const std::shared_ptr<IXMLObjectLoad>& MovingObject,
                                         const QString& ElementName)
{
    m_container = oXMLDocumentElement.selectSingleNode(sQuery);
    if (m_container.isNull() && !ElementName.isEmpty()) {
        XmlDocument fresh;
        fresh.appendChild(fresh.createElement(ElementName));
        XmlNode root = oXMLDocumentElement;
        // The node returned by appendChild is the one in the target document, so that one is
        // tested and bound, not the one in `fresh`.
        const XmlNode added = root.appendChild(fresh.documentElement());
        // No element matched a plain "//name" or "./name" path before, so the added one is the only match:
        // no second search of the whole document.
        const bool plainPath = sQuery == u"//"_s + ElementName || sQuery == u"./"_s + ElementName;
        // A longer path such as "./a/b" is searched again, since the element was added directly
        // under the given one and need not match. The namespace test is needed because a plain
        // name in XPath 1.0 selects elements without a namespace.
        if (plainPath && !added.isNull() && added.nodeName() == ElementName && added.namespaceURI().isEmpty())
            m_container = added;
        else
            m_container = oXMLDocumentElement.selectSingleNode(sQuery);
    }
    m_keyField = skeyfield;
    m_current = MovingObject;
    // Zero marks the counts as out of date, so the next countTitles walks the newly bound
    // container.
    m_titlesStamp = 0;
}

void MovingCollectionXML::InitNewItem(const std::shared_ptr<IXMLObjectLoad>& NewMovingObject)
{
    m_current = NewMovingObject;
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionXML::Item(const QVariant& Key)
{
    // A failed load is logged and answered with null, the same result as for an unknown key.
    try {
        const XmlNode element = findByKey(Key);
        return element.isNull() ? nullptr : load(element);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"MovingCollectionXML::Item"_s);
        return nullptr;
    }
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionXML::ItemByIndex(qint32 Index)
{
    try {
        const XmlNode node = childAt(Index);
        // Positions count child nodes of every kind, so a text or comment node at this position
        // gives null, not the next element.
        return node.isElement() ? load(node) : nullptr;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"MovingCollectionXML::ItemByIndex"_s);
        return nullptr;
    }
}

// Loads the children one by one and compares the property's text exactly, case included. The
// current item is left on the last child tried, even when nothing matches. Errors reach the caller
// here, unlike in Item.
std::shared_ptr<IXMLObjectLoad> MovingCollectionXML::ItemByPropertyValue(const QString& prop, const QString& propvalue)
{
    if (m_container.isNull())
        return nullptr;
    for (XmlNode child = m_container.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const auto item = load(child);
        if (!item)
            continue;
        const std::shared_ptr<QObject> object = item->Myself();
        const QString value = Helper::TrimNull(com::CStr(com::Dispatch::get(object.get(), prop)));
        if (value == propvalue)
            return item;
    }
    return nullptr;
}

void MovingCollectionXML::RemoveItem(const QVariant& Key)
{
    const XmlNode element = findByKey(Key);
    if (element.isNull())
        return;
    const bool counted = titlesCounted();
    if (m_container.removeChild(element).isNull())
        return;
    // The removed element can still be read through its handle, so its titles are taken off after
    // the removal has succeeded.
    countTitlesOf(element, -1);
    titlesRecounted(counted);
}

// Key, not the object's own ID, picks the element to replace; with no match the item is appended.
// The text is parsed first, so malformed text raises while the stored element is still whole.
void MovingCollectionXML::Save(const QVariant& Key, const std::shared_ptr<IXMLObjectLoad>& MovingObject)
{
    if (!MovingObject)
        com::raise(com::ComError::ObjectVariableNotSet);
    XmlNode element = parseItemText(MovingObject->Serialize());
    if (m_container.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    const XmlNode stored = findByKey(Key);
    const bool counted = titlesCounted();
    // A publish fragment goes only with the element being replaced, never another item's.
    if (!stored.isNull()) {
        const XmlNode fragment = stored.selectSingleNode(u".//publishitem"_s);
        if (!fragment.isNull())
            fragment.parentNode().removeChild(fragment);
    }
    bool stamp = false;
    // With no answer to the signal the flag stays false and the item keeps the lastmodified text
    // it serialised. An item without that element is not given one.
    emit UseAutoLastModified(stamp);
    if (stamp) {
        XmlNode lastModified = element.selectSingleNode(u"descendant-or-self::lastmodified"_s);
        if (!lastModified.isNull()) {
            const com::Date now = com::Date::fromDateTime(com::Clock::now());
            lastModified.setText(com::dateText(now, com::invariantLocale()));
        }
    }
    const bool saved =
        !(stored.isNull() ? m_container.appendChild(element) : m_container.replaceChild(element, stored)).isNull();
    if (!saved)
        return;
    // `stored` is null for an appended item, which countTitlesOf ignores. If the counts were
    // already out of date, these changes have no effect: the stamp is not taken over and
    // countTitles clears the table before using it.
    countTitlesOf(stored, -1);
    countTitlesOf(element, 1);
    titlesRecounted(counted);
}

void MovingCollectionXML::countTitlesOf(const XmlNode& item, qsizetype change) const
{
    // Only children whose element name equals m_keyField count as items, which is why a new key
    // field also invalidates the counts.
    if (item.isNull() || !item.isElement() || item.nodeName() != m_keyField)
        return;
    for (XmlNode part = item.firstChild(); !part.isNull(); part = part.nextSibling()) {
        if (!part.isElement() || part.nodeName() != u"title"_s)
            continue;
        qsizetype& count = m_titles[foldAsciiCase(part.text())];
        count += change;
    }
}

XmlNode MovingCollectionXML::childAt(qint32 Index) const
{
    if (m_container.isNull() || Index < 1)
        return XmlNode();
    const quint64 stamp = m_container.editStamp();
    // The cursor helps only when moving forward in an unedited document. After position 3, asking
    // for 5 takes two steps; asking for 2 starts again at the first child.
    const bool onward = m_cursorStamp != 0 && m_cursorStamp == stamp && m_cursorIndex >= 1 && m_cursorIndex <= Index;
    XmlNode node = onward ? m_cursor : m_container.firstChild();
    qint32 at = onward ? m_cursorIndex : 1;
    for (; !node.isNull() && at < Index; ++at)
        node = node.nextSibling();
    if (node.isNull())
        return XmlNode();
    m_cursor = node;
    m_cursorIndex = Index;
    m_cursorStamp = stamp;
    return node;
}

bool MovingCollectionXML::titlesCounted() const
{
    return m_titlesStamp != 0 && m_titlesStamp == m_container.editStamp();
}

void MovingCollectionXML::titlesRecounted(bool wereCounted)
{
    // The new stamp is taken over only if the counts matched before the edit; otherwise a stale
    // table would pass as current.
    if (wereCounted)
        m_titlesStamp = m_container.editStamp();
}

qsizetype MovingCollectionXML::countTitles(const QString& title) const
{
    if (!titlesCounted()) {
        m_titles.clear();
        for (XmlNode child = m_container.firstChild(); !child.isNull(); child = child.nextSibling())
            countTitlesOf(child, 1);
        m_titlesStamp = m_container.editStamp();
    }
    return m_titles.value(foldAsciiCase(title));
}

// With "Plan" stored once under another ID, a new item proposing "Plan" gets "Plan-2", or "Plan-3"
// if that is taken too. Case is ignored in A-Z, so "PLAN" clashes as well.
QString MovingCollectionXML::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    if (ProposedTitle.isEmpty())
        return QString();
    try {
        if (m_container.isNull())
            return ProposedTitle;
        const qsizetype clashes = countTitles(ProposedTitle);
        if (clashes == 0)
            return ProposedTitle;
        const XmlNode own = findByKey(ID);
        QString storedTitle;
        if (!own.isNull()) {
            const XmlNode titleNode = own.selectSingleNode(u"./title"_s);
            if (!titleNode.isNull())
                storedTitle = titleNode.text();
        }
        // The single clash is the item itself, so it may keep its title or change just the case.
        if (clashes == 1 && !own.isNull() && foldAsciiCase(storedTitle) == foldAsciiCase(ProposedTitle))
            return ProposedTitle;
        // An item already stored under another title, used by no other item, falls back to that
        // title instead of getting a number.
        if (!storedTitle.isEmpty() && countTitles(storedTitle) < 2)
            return storedTitle;
        for (qint32 counter = 2; counter <= 32767; ++counter) {
            const QString candidate = ProposedTitle + QLatin1Char('-') + QString::number(counter);
            if (countTitles(candidate) == 0)
                return candidate;
        }
        // With every suffix from 2 to 32767 taken, the proposed title is returned although it
        // clashes.
        return ProposedTitle;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"MovingCollectionXML::GetUniqueTitle"_s);
        return ProposedTitle;
    }
}

void MovingCollectionXML::InitCollection2(const XmlNode& XMLElement,
                                          const QString& skeyfield,
                                          const std::shared_ptr<IXMLObjectLoad>& MovingObject)
{
    // The element itself becomes the container; unlike InitCollection, nothing is searched for or
    // created.
    m_container = XMLElement;
    m_keyField = skeyfield;
    m_current = MovingObject;
    m_titlesStamp = 0;
}

} // namespace WXN8_PlanData
