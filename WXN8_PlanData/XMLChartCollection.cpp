/*
 * Supplies the steps that chart collections share when their items live in one XML section:
 * binding, change notices, parent links, title checks, and reading, writing and publishing items.
 * bindCharts has to run first, because the other methods read the store, section name and items it
 * sets up. loadItems and sectionText own the loop, the progress calls and the skipping of failed
 * items, and take a callback for the work on one item. Publishing asks the plan for a picture file
 * and embeds its bytes in the returned text.
 */
#include "WXN8_PlanData/XMLChartCollection.h"

#include "WXN8_PlanData/Helper.h"
#include "WXN8_PlanData/IData.h"
#include "WXN8_PlanData/IParentChild.h"
#include "WXN8_PlanData/IPlanProgressBar.h"
#include "WXN8_PlanData/IXMLObjectLoad.h"
#include "WXN8_PlanData/ItemXmlText.h"
#include "WXN8_PlanData/PlanData.h"
#include "WXN8_PlanData/PlanPictureFolder.h"
#include "WXN8_PlanData/XMLData.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

QVariant XMLChartCollection::Execute(const QString& Action, const QVariant& Args)
{
    // The action name matches in any letter case, and CBool converts the argument before it
    // reaches the flag.
    if (Action.compare(u"UseInitNewItem"_s, Qt::CaseInsensitive) == 0)
        m_useNewItem = com::CBool(Args);
    return QVariant();
}

void XMLChartCollection::bindCharts(IData* store,
                                    const XmlNode& root,
                                    qint32 planType,
                                    const QString& query,
                                    const QString& sectionName,
                                    const QString& keyField)
{
    // The cast gives null for a null store or one of another class, and the folder member then
    // keeps the value it had.
    if (auto* plan = dynamic_cast<XMLData*>(store))
        m_pictureFolder = plan->pictureFolder();
    bindSection(store, root, planType, query, sectionName, keyField);
}

void XMLChartCollection::afterItemChange(const std::shared_ptr<QObject>& item, const QString& action)
{
    PlanData* plan = m_store ? m_store->Parent() : nullptr;
    if (!plan)
        return;
    // The plan receives a separate pointer variable, so the caller's const pointer cannot be
    // reseated by the call.
    std::shared_ptr<QObject> object = item;
    plan->AfterItemChange(object, action);
}

void XMLChartCollection::setRelationship(NodeTypeEnum NodeType,
                                         const QString& ID,
                                         const QVariant& ParentKey,
                                         const QVariant& Order,
                                         bool RemoveRelationships)
{
    // No parent is a normal case and returns before the store is looked at. Once a parent is
    // given, a missing store or relationship object raises an error, so the link is not dropped
    // silently.
    if (!ParentKey.isValid() || ParentKey.toString().isEmpty())
        return;
    const std::shared_ptr<IParentChild> relationships = m_store ? m_store->ParentChild() : nullptr;
    if (!relationships)
        com::raise(com::ComError::ObjectVariableNotSet);
    // SetRelationship takes the parent by non-const reference, so it works on a copy of the
    // caller's key.
    QVariant parent = ParentKey;
    relationships->SetRelationship(NodeType, ID, parent, Order, RemoveRelationships);
}

bool XMLChartCollection::acceptTitle(IXMLObjectLoad& item)
{
    if (!m_store || !m_store->UsePreventDuplicateTitles())
        return true;
    QString proposed = m_items.GetUniqueTitle(item.Title(), item.ID());
    // Getting the same title back means there is no clash, so the host is not asked.
    if (proposed == item.Title())
        return true;
    // Starts as false, so without a parent plan to ask, the proposed title is accepted.
    bool cancel = false;
    if (PlanData* plan = m_store->Parent())
        plan->RaiseItemSaveDuplicateTitle(item.ID(), item.Title(), proposed, cancel);
    if (cancel)
        return false;
    item.setTitle(proposed);
    return true;
}

QString XMLChartCollection::sectionText(qint16 Level, const std::function<QString(qint32)>& itemText)
{
    QString text = Helper::Indent(Level) + u'<' + m_sectionName + u'>';
    const qint32 count = m_items.Count();
    auto* progress = dynamic_cast<IPlanProgressBar*>(m_store);
    // Items are numbered from 1. With three items the progress values are 33, 66 and 100, since
    // the fraction is rounded down. An empty section skips the loop, which also avoids dividing by
    // zero.
    for (qint32 i = 1; i <= count; ++i) {
        try {
            // The item text is built before anything is appended, so an item that throws leaves no
            // stray line break behind.
            text += u"\r\n"_s + itemText(i);
        } catch (...) {
        }
        try {
            if (progress)
                progress->ProgressBarChange(qint16(std::floor(double(i) / count * 100.0)), 1, u"serialize"_s);
        } catch (...) {
        }
    }
    return text + u"\r\n"_s + Helper::Indent(Level) + u"</"_s + m_sectionName + u'>';
}

void XMLChartCollection::loadItems(const QVariant& SerialData, const std::function<void(const XmlNode&)>& load)
{
    // The flag is off only while loading. It ends as true whatever it was before, and the catch
    // blocks make sure that both resets below are reached after a failure.
    m_useNewItem = false;
    const std::shared_ptr<IParentChild> relationships = m_store ? m_store->ParentChild() : nullptr;
    try {
        if (relationships)
            relationships->setDisableSetRelationship(true);
    } catch (...) {
    }
    try {
        const QString itemName = m_items.KeyField();
        XmlNode element = Helper::GetXMLElement(SerialData, QString());
        // A lone item is wrapped so that the child loop below handles both shapes. For example, a
        // single chartitem becomes the only child of a charts element.
        if (!element.isNull() && element.baseName() == itemName) {
            element = Helper::GetXMLElement(
                QVariant(u'<' + m_sectionName + u'>' + element.xml() + u"</"_s + m_sectionName + u'>'), QString());
        }
        // Elements are gathered before any is loaded, so the sibling walk is over by the time load
        // could move or remove nodes.
        QList<XmlNode> elements;
        for (XmlNode child = element.isNull() ? XmlNode() : element.firstChild(); !child.isNull();
             child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == itemName)
                elements.append(child);
        }
        for (const XmlNode& child : elements) {
            try {
                load(child);
            } catch (...) {
            }
        }
    } catch (...) {
    }
    m_useNewItem = true;
    try {
        if (relationships)
            relationships->setDisableSetRelationship(false);
    } catch (...) {
    }
}

// The host reports the picture through path. If that call or the file read throws, the image
// element is still returned, with its extension and data type but no content.
QString XMLChartCollection::pictureElement(PictureHost host, const QVariant& id, qint32 SerializeOptions)
{
    const bool wmf = SerializeOptions & sxmlImagesAsWMF;
    platform::xml::XmlDocument document;
    XmlNode image = document.createElement(u"image"_s);
    document.appendChild(image);
    image.setAttribute(u"extension"_s, wmf ? u"wmf"_s : u"jpg"_s);
    image.setDataType(u"bin.base64"_s);
    QString path;
    try {
        if (PlanData* plan = m_store ? m_store->Parent() : nullptr) {
            // Only the WMF bit is forwarded, and other serialize options are masked out of the
            // request.
            const qint32 request = wmf ? qint32(sxmlImagesAsWMF) : 0;
            if (host == PictureHost::Chart)
                plan->RaiseSerializePublishChart(id, path, request);
            else
                plan->RaiseSerializePublishTreeChart(id, path, request);
        }
    } catch (...) {
    }
    try {
        // No picture: the element stays without content.
        image.setNodeTypedValue(Helper::ReadFileBytes(path));
    } catch (...) {
    }
    return image.xml();
}

QString XMLChartCollection::publishFragment(PictureHost host,
                                            const QString& type,
                                            const QVariant& id,
                                            const QString& title,
                                            const QString* groupId,
                                            qint32 SerializeOptions)
{
    QString image;
    try {
        image = pictureElement(host, id, SerializeOptions);
    } catch (...) {
    }
    QString text = u"\r\n\t<publishitem type=\""_s + type + u"\" id=\""_s +
                   platform::xml::escapeAttribute(id.toString()) + u"\">"_s;
    text += u"\r\n\t\t<title class=\"header1\">"_s + ItemXmlText::cdata(title) + u"</title>"_s;
    // A null pointer leaves the group line out, whereas a pointer to an empty string writes an
    // empty groupid element.
    if (groupId)
        text += u"\r\n\t\t<groupid>"_s + platform::xml::escapeText(*groupId) + u"</groupid>"_s;
    text += u"\r\n\t\t"_s + image;
    return text + u"\r\n\t</publishitem>   "_s;
}

} // namespace WXN8_PlanData
