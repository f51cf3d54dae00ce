#pragma once

#include "WXN8_PlanData/PlanDataEnums.h"
#include "WXN8_PlanData/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class QObject;

namespace WXN8_PlanData {

class IXMLObjectLoad;
class PlanPictureFolder;

/** What the chart collection and the two tree chart collections do alike. */
class XMLChartCollection : public XMLSectionCollection
{
public:
    /** "UseInitNewItem" sets the use-new-item flag; every other command is ignored. */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());

protected:
    enum class PictureHost { Chart, TreeChart };

    /** Binds the section and takes the store's picture folder (a shared private one without a plan store). */
    void bindCharts(IData* store,
                    const platform::xml::XmlNode& root,
                    qint32 planType,
                    const QString& query,
                    const QString& sectionName,
                    const QString& keyField);
    void afterItemChange(const std::shared_ptr<QObject>& item, const QString& action);
    /** Records the item under `ParentKey` when one is given. */
    void setRelationship(NodeTypeEnum NodeType,
                         const QString& ID,
                         const QVariant& ParentKey,
                         const QVariant& Order,
                         bool RemoveRelationships);
    /**
     * Offers a duplicate title to the host when the store prevents duplicates; the item takes the title the
     * host proposes. False when the host cancels the save.
     */
    bool acceptTitle(IXMLObjectLoad& item);
    /** The section's start tag, each item's text (by index) after a line break with progress, the end tag. */
    QString sectionText(qint16 Level, const std::function<QString(qint32)>& itemText);
    /**
     * Hands every item element of the data (an item element alone is wrapped in the section first) to `load`,
     * with relationship setting off; a failing element is skipped.
     */
    void loadItems(const QVariant& SerialData, const std::function<void(const platform::xml::XmlNode&)>& load);
    /**
     * The publish fragment of one chart: its picture, asked of the host in the format the options choose and
     * embedded as typed base64, under the title (and the group line when `groupId` is given).
     */
    QString publishFragment(PictureHost host,
                            const QString& type,
                            const QVariant& id,
                            const QString& title,
                            const QString* groupId,
                            qint32 SerializeOptions);

    std::shared_ptr<PlanPictureFolder> m_pictureFolder;
    bool m_useNewItem = true;

private:
    QString pictureElement(PictureHost host, const QVariant& id, qint32 SerializeOptions);
};

} // namespace WXN8_PlanData
