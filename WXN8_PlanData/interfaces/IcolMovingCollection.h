#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IXMLObjectLoad;

/**
 * The items of one kind in a plan kept in a word-processor document, whatever marks them there (bookmarks or
 * markup). Nothing is kept: each member reads or changes the document, filling the one moving object it hands out.
 */
class IcolMovingCollection : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IcolMovingCollection() override = default;

    /** Writes a new item where parent and order place it, or returns the item the key already names. */
    virtual std::shared_ptr<IXMLObjectLoad> AddNew(const QVariant& Key = QVariant(),
                                                   const QString& sKeyPrefix = QString(),
                                                   const QVariant& sParentKey = QVariant(),
                                                   QVariant* nOrder = nullptr) = 0;
    /** Formats the part `sKeyPrefix` of item Key with the comma-separated styles. */
    virtual void ApplyStyle(const QVariant& Key, const QString& sKeyPrefix, const QString& sStyle) = 0;
    virtual qint32 Count() const = 0;
    /** Always an empty result. */
    virtual QVariant Execute(const QString& Action, const QVariant& Args = QVariant()) = 0;
    /** Prefixes are comma-separated; the first is the collection's own. Called once, before any other member. */
    virtual void InitCollection(const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                                const QString& sKeyPrefix,
                                const QString& sInitXML,
                                const std::shared_ptr<IXMLObjectLoad>& MovingObject) = 0;
    virtual void InitNewItem(const std::shared_ptr<IXMLObjectLoad>& NewMovingObject) = 0;
    virtual std::shared_ptr<IXMLObjectLoad> Item(const QVariant& Key, const QString& sKeyPrefix = QString()) = 0;
    /** 1-based over all the collection's prefixes. */
    virtual std::shared_ptr<IXMLObjectLoad> ItemByIndex(qint32 Index) = 0;
    virtual QVariant ItemByPropertyValue(const QString& prop, const QString& propvalue) const = 0;
    virtual void RemoveItem(const QVariant& Key) = 0;
    /** Writes the object's title and body into the item's place; nothing when the item is not in the document. */
    virtual void Save(const QVariant& Key, const std::shared_ptr<IXMLObjectLoad>& MovingObject) = 0;
    virtual QString KeyPrefix() const = 0;
    virtual void setKeyPrefix(const QString& value) = 0;
    virtual QString GetUniqueTitle(const QString& ProposedTitle, const QString& ID = QString()) const = 0;
    /** 1 for the top level; 0 when the item is not found. */
    virtual qint16 GetOutlineLevel(const QString& sPrefix, const QString& Key, const QString& ParentKey) const = 0;

signals:
    /** The owner stores a fresh item object of its class into the argument. */
    void GetNewObject(std::shared_ptr<WXN8_PlanData::IXMLObjectLoad>& NewMovingObject);
};

} // namespace WXN8_PlanData
