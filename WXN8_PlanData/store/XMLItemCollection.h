#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_PlanData/store/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class QObject;

namespace WXN8_PlanData {

class IXMLObjectLoad;
class PlanPictureFolder;

/** What the typed item collections (topics, pages, charts, tree charts, blobs) do alike over their section. */
class XMLItemCollection : public XMLSectionCollection
{
public:
    /** "UseInitNewItem" sets the use-new-item flag; every other command is ignored. */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    bool useInitNewItem() const { return m_useNewItem; }

protected:
    /** How a section's text treats an item that fails to write. */
    enum class OnItemError { Raise, Skip };

    /** Binds the section and takes the plan store's picture folder (blobs use a shared private one without it). */
    void bindItems(IData* store,
                   const platform::xml::XmlNode& root,
                   qint32 planType,
                   const QString& query,
                   const QString& sectionName,
                   const QString& keyField);
    /** Every item object the moving collection asks for comes from `newItem`, which makes it the current one. */
    void answerNewObjects(std::function<std::shared_ptr<IXMLObjectLoad>()> newItem);
    /** Hands the moving collection its first item object, made as `answerNewObjects` was told. */
    void startItems();
    /** Saves stamp `lastmodified` when the store asks for it. */
    void stampSavesAsStoreSays();
    /**
     * Offers a duplicate title to the host when the store prevents duplicates; the item takes the title the
     * host proposes. False when the host cancels the save.
     */
    bool acceptTitle(IXMLObjectLoad& item);
    /** Passes an item's plan-component element to the plan's holders; their errors stay here. */
    void forwardPlanComponent(platform::xml::XmlNode& eleItem, qint32& SerializeOptions);
    void afterItemChange(const std::shared_ptr<QObject>& item, const QString& action);
    /** Records the item under `ParentKey` when one is given. */
    void setRelationship(NodeTypeEnum NodeType,
                         const QString& ID,
                         const QVariant& ParentKey,
                         const QVariant& Order,
                         bool RemoveRelationships);
    /**
     * Loads the stored item first, then removes it (each step on its own, errors ignored); only an item that
     * was there is reported as removed.
     */
    void removeWithNotice(const QVariant& Key);
    /** Removes every item, from the last to the first, each taken through `itemAt` (by index). */
    void removeItemsFromLast(const std::function<std::shared_ptr<IXMLObjectLoad>(qint32)>& itemAt);
    /**
     * `Level` tabs and `<name>`, each item's text (by index) after a line break, a line break, `Level` tabs and
     * `</name>`; with `reportProgress` the store's progress bar follows the items.
     */
    QString sectionText(const QString& name,
                        qint16 Level,
                        OnItemError onError,
                        bool reportProgress,
                        const std::function<QString(qint32)>& itemText);
    /**
     * Hands every item element of the data to `load`, with relationship setting off; a failing element is
     * skipped. With `wrapLoneItem` an item element alone is wrapped in the section first.
     */
    void loadItems(const QVariant& SerialData,
                   bool wrapLoneItem,
                   const std::function<void(const platform::xml::XmlNode&)>& load);

    std::shared_ptr<PlanPictureFolder> m_pictureFolder;
    bool m_useNewItem = true;

private:
    std::function<std::shared_ptr<IXMLObjectLoad>()> m_newItem;
};

} // namespace WXN8_PlanData
