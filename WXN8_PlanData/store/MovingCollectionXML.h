#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class IXMLObjectLoad;

/**
 * Keyed, ordered view of the item elements under one container element. Nothing is cached: every lookup loads
 * the element into the current item object, every save serialises the item and puts the parsed element in place.
 */
class MovingCollectionXML : public QObject
{
    Q_OBJECT
public:
    explicit MovingCollectionXML(QObject* parent = nullptr);
    ~MovingCollectionXML() override;

    std::shared_ptr<IXMLObjectLoad> AddNew(const QVariant& Key = QVariant(), qint16 GroupID = 0);
    qint32 Count() const;
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    /** Binds to the first node `sQuery` selects from the element; creates `<ElementName/>` last when none. */
    void InitCollection(const platform::xml::XmlNode& oXMLDocumentElement,
                        const QString& sQuery,
                        const QString& skeyfield,
                        const std::shared_ptr<IXMLObjectLoad>& MovingObject,
                        const QString& ElementName = QString());
    void InitNewItem(const std::shared_ptr<IXMLObjectLoad>& NewMovingObject);
    std::shared_ptr<IXMLObjectLoad> Item(const QVariant& Key);
    std::shared_ptr<IXMLObjectLoad> ItemByIndex(qint32 Index);
    std::shared_ptr<IXMLObjectLoad> ItemByPropertyValue(const QString& prop, const QString& propvalue);
    void RemoveItem(const QVariant& Key);
    /** Replaces the element with id `Key` by the item's text, or appends it; the old element stays on failure. */
    void Save(const QVariant& Key, const std::shared_ptr<IXMLObjectLoad>& MovingObject);
    /** The container element. */
    platform::xml::XmlNode XML() const { return m_container; }
    QString KeyField() const { return m_keyField; }
    void setKeyField(const QString& value)
    {
        m_keyField = value;
        m_titlesStamp = 0;
    }
    QString GetUniqueTitle(const QString& ProposedTitle, const QString& ID = QString());
    void InitCollection2(const platform::xml::XmlNode& XMLElement,
                         const QString& skeyfield,
                         const std::shared_ptr<IXMLObjectLoad>& MovingObject);

    /** Rebinds to another container, keeping the key field and the current item. */
    void SetContainerElement(const platform::xml::XmlNode& element)
    {
        m_container = element;
        m_titlesStamp = 0;
    }
    std::shared_ptr<IXMLObjectLoad> currentItem() const { return m_current; }

signals:
    /** The owner stores a fresh item object of its class into the argument. */
    void GetNewObject(std::shared_ptr<WXN8_PlanData::IXMLObjectLoad>& NewMovingObject);
    /** The owner sets the argument True when saves are stamped with the time. */
    void UseAutoLastModified(bool& bUseAutoLastModified);

private:
    platform::xml::XmlNode findByKey(const QVariant& Key) const;
    std::shared_ptr<IXMLObjectLoad> load(const platform::xml::XmlNode& element);
    /** Number of item titles equal to the text, A-Z folded. */
    qsizetype countTitles(const QString& title) const;
    /** Adds the titles of an item element to the counts (or takes them off). */
    void countTitlesOf(const platform::xml::XmlNode& item, qsizetype change) const;
    /** The container's child at a 1-based position; null past the end. */
    platform::xml::XmlNode childAt(qint32 Index) const;
    /** Whether the title counts match the document as it stands. */
    bool titlesCounted() const;
    /** After an edit of this collection's own that countTitlesOf followed: the counts match again. */
    void titlesRecounted(bool wereCounted);

    platform::xml::XmlNode m_container;
    std::shared_ptr<IXMLObjectLoad> m_current;
    QString m_keyField;
    /** Item titles, A-Z folded, with how many items have each: right while the container's edit stamp is
     *  m_titlesStamp, so one walk serves the adds and saves of an import instead of one walk per add. */
    mutable QHash<QString, qsizetype> m_titles;
    mutable quint64 m_titlesStamp = 0;
    /** The child childAt found last and its position, right while the container's edit stamp is m_cursorStamp: a
     *  walk by position steps on from it instead of counting from the first child each time. */
    mutable platform::xml::XmlNode m_cursor;
    mutable qint32 m_cursorIndex = 0;
    mutable quint64 m_cursorStamp = 0;
};

} // namespace WXN8_PlanData
