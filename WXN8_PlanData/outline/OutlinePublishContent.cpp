/*
 * Builds the content markup of one outline node for the publish list. Build chooses by node type:
 * tables and charts are asked of the plan, or through the signals of the node's list when no plan
 * is reached, while topics and the remaining types are read from the node's data item. The list,
 * outline and plan are found once and handed down in Hosts. Failures in chart data or pictures are
 * logged and that part is left out; failures in table texts or in reading an item go on to the
 * caller.
 */
#include "WXN8_PlanData/outline/OutlinePublishContent.h"

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/KeyedCollection.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanData::OutlinePublishContent {

namespace {

const QString kNewLine = u"\r\n"_s;
const QString kDataTypes = u"urn:schemas-microsoft-com:datatypes"_s;

/** Where a node's content is asked: the plan when the node reaches one, else its list's own holder. */
struct Hosts
{
    OutlineNodes* list = nullptr;
    PlanOutline* outline = nullptr;
    PlanData* plan = nullptr;
};

Hosts hostsOf(const OutlineNodeItem& node)
{
    Hosts hosts;
    // The raw pointer outlives the temporary shared_ptr because the node itself holds its list.
    // The node must keep that list for as long as the Hosts value is used.
    hosts.list = node.ParentNodes().get();
    hosts.outline = hosts.list ? hosts.list->Parent() : nullptr;
    hosts.plan = hosts.outline ? hosts.outline->Parent() : nullptr;
    return hosts;
}

/** The node under `key` in the node's own list, else in the outline's list that `other` names. */
std::shared_ptr<OutlineNodeItem>
lookUp(const Hosts& hosts, const QString& key, std::shared_ptr<OutlineNodes> (PlanOutline::*other)() const)
{
    // The node's own list is asked first, so a node found there wins over one with the same key in
    // the outline's other list.
    std::shared_ptr<OutlineNodeItem> found = hosts.list ? hosts.list->Item(QVariant(key)) : nullptr;
    if (!found && hosts.outline) {
        if (const std::shared_ptr<OutlineNodes> list = (hosts.outline->*other)())
            found = list->Item(QVariant(key));
    }
    return found;
}

/**
 * The bytes of a picture file a holder made for publishing. Holders write "SerChart.jpg" or "SerChart.wmf" into
 * a private folder, so only a plain file whose name passes the picture-name rules is read; anything else raises.
 */
QByteArray hostPicture(const QString& path)
{
    if (path.isEmpty())
        com::raise(com::ComError::FileNotFound);
    const QFileInfo info(path);
    // isFile follows a symbolic link to its target and would accept it, so links are tested on
    // their own.
    if (info.isSymLink() || !info.isFile())
        com::raise(com::ComError::FileNotFound);
    // Called for its raise on a bad name; the result is not needed.
    PlanPictureFolder::checkedFileName(info.fileName());
    return Helper::ReadFileBytes(path);
}

/** `embeddedimages` with one typed `image` per picture, or "" when there is none. */
QString embeddedImages(IcolBlobs& blobs)
{
    const auto all = blobs.GetAllBlobs();
    if (!all || all->isEmpty())
        return QString();
    XmlDocument document;
    if (!document.loadXML(u"<embeddedimages xmlns:dt=\""_s + kDataTypes + u"\"/>"_s))
        return QString();
    XmlNode root = document.documentElement();
    for (const std::shared_ptr<BlobItem>& blob : *all) {
        // A picture read as plain text has no bytes to publish.
        if (blob->isTextFromData())
            continue;
        XmlNode image = root.appendChild(document.createElement(u"image"_s));
        image.setAttribute(u"id"_s, com::CStr(blob->id()));
        image.setAttribute(u"extension"_s, blob->extension());
        image.setDataType(u"bin.base64"_s);
        image.setNodeTypedValue(blob->pictureBytes());
    }
    // When every picture was skipped as text the root is still empty, and "" is returned instead
    // of an element without images.
    return root.hasChildNodes() ? root.xml() : QString();
}

QString textContent(const QString& text, const QString& textClass, const QString& pictures)
{
    QString content = pictures.isEmpty() ? QString() : kNewLine;
    content += kNewLine + u"\t\t<content>"_s;
    // The text goes in as CDATA so that markup characters in it are not read as elements; the
    // pictures that follow are finished markup and are added as they are.
    content += kNewLine + u"\t\t\t<text class=\""_s + textClass + u"\">"_s + ItemXmlText::cdata(text) + u"</text>"_s;
    content += pictures;
    content += kNewLine + u"\t\t</content>"_s;
    return content;
}

QString tableContent(const OutlineNodeItem& node, const Hosts& hosts, qint32 options)
{
    const std::shared_ptr<OutlineNodeItem> parent = lookUp(hosts, node.ParentID(), &PlanOutline::Nodes);
    // A table counts as monthly when its parent is the appendix or cannot be found, and as annual
    // under any other parent.
    const bool monthly = !parent || parent->NodeType() == nodeAppendix;
    // The array is sized so that the slot to be filled exists: index 1 for annual, index 2 for
    // monthly. Both start as empty strings, so a host that does not answer leaves the table
    // without content.
    QVariant texts = QVariantList(monthly ? 3 : 2, QString());
    // A word-processor plan names an appendix row "appendix.table": the table is its last part.
    const QVariant id(node.ID().section(u'.', -1));
    if (hosts.plan)
        hosts.plan->RaiseSerializePublishTable(id, texts, options);
    else if (hosts.list)
        emit hosts.list->serializePublishTable(id, texts);
    const QVariantList parts = texts.toList();
    if (!monthly) {
        // value() gives an empty variant when the host handed back a shorter list, where a plain
        // index would run past the end.
        const QString annual = com::CStr(parts.value(1));
        if (annual.isEmpty())
            return QString();
        return kNewLine + u"\t\t\t<content class=\"annual\">"_s + ItemXmlText::cdata(annual) + u"</content>"_s;
    }
    const QString text = com::CStr(parts.value(2));
    if (text.trimmed().isEmpty())
        return QString();
    return kNewLine + u"\t\t\t<appendix class=\"monthly\">"_s + ItemXmlText::cdata(text) + u"</appendix>"_s;
}

QString pictureElement(const OutlineNodeItem& node, const Hosts& hosts, qint32 options)
{
    const bool wmf = options & sxmlImagesAsWMF;
    const QVariant id(node.ID());
    QString path;
    if (hosts.plan) {
        // The type of the node found here, not of the node passed in, decides which picture is
        // asked for. For other types the path stays empty and no picture is written.
        const std::shared_ptr<OutlineNodeItem> found = lookUp(hosts, node.ID(), &PlanOutline::QualifiedItems);
        if (!found)
            return QString();
        if (found->NodeType() == nodeChart)
            hosts.plan->RaiseSerializePublishChart(id, path, options);
        else if (found->NodeType() == nodeOrgChart || found->NodeType() == nodeStrategyPyramid)
            hosts.plan->RaiseSerializePublishTreeChart(id, path, options);
    } else if (hosts.list) {
        emit hosts.list->serializePublishChart(id, path);
    }
    // A host that drew no picture (no chart view, or a chart without figures yet) leaves the item without one.
    if (path.isEmpty())
        return QString();
    const QByteArray bytes = hostPicture(path);
    XmlDocument document;
    XmlNode image = document.createElement(u"image"_s);
    document.appendChild(image);
    // The extension follows the options and not the file's name, so the picture behind the path
    // has to be in the format that the options ask for.
    image.setAttribute(u"extension"_s, wmf ? u"wmf"_s : u"jpg"_s);
    image.setDataType(u"bin.base64"_s);
    image.setNodeTypedValue(bytes);
    return image.xml();
}

QString chartData(OutlineNodeItem& node, const Hosts& hosts, qint32 options)
{
    if (node.NodeType() == nodeChart) {
        // Figures of a chart come only from the plan; a list without one can supply the picture
        // but no data.
        if (!hosts.plan)
            return QString();
        const std::shared_ptr<OutlineNodeItem> found = lookUp(hosts, node.ID(), &PlanOutline::QualifiedItems);
        if (!found || found->NodeType() != nodeChart)
            return QString();
        QString data;
        hosts.plan->RaiseSerializePublishChartData(QVariant(node.ID()), data, options);
        return data;
    }
    // Organisation charts and pyramids keep their data in the item's own Value, and only its
    // "nodes" child is published. GetDataItem raises when the node reaches no store; chartContent
    // catches that and still tries the picture.
    const std::shared_ptr<QObject> item = node.GetDataItem();
    if (!item)
        return QString();
    const XmlNode chart = ItemXmlText::parsedElement(com::CStr(com::Dispatch::get(item.get(), u"Value"_s)));
    const XmlNode nodes = chart.isNull() ? XmlNode() : chart.selectSingleNode(u"./nodes"_s);
    return nodes.isNull() ? QString() : nodes.xml();
}

/** The data wrapped for `databehind`; text that is no markup is escaped so the list stays well-formed. */
QString dataBehind(const QString& data)
{
    QString inner = data;
    XmlDocument check;
    // The data is tested inside the wrapper, so several elements side by side, such as "<x/><y/>",
    // pass unchanged. Text like "a < b" fails to parse and is written as "a &lt; b".
    if (!check.loadXML(u"<databehind>"_s + data + u"</databehind>"_s))
        inner = platform::xml::escapeText(data);
    return u"<databehind>"_s + inner + u"</databehind>"_s;
}

/** The chart's data, then its picture. */
QString chartContent(OutlineNodeItem& node, const Hosts& hosts, qint32 options)
{
    QString content;
    // Data and picture have separate handlers, so a failure in one does not cost the other. The
    // data is stored in content before the picture is attempted.
    try {
        const QString data = chartData(node, hosts, options);
        if (!data.isEmpty())
            content = dataBehind(data);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"chartContent"_s);
    }
    try {
        if (!(options & sxmlExcludeChartBinaryImage))
            content += pictureElement(node, hosts, options);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"chartContent"_s);
    }
    return content;
}

/** A topic's notes: their text, and the markup of their pictures. */
struct Notes
{
    QString text;
    QString blobs;
};

Notes notesOf(const TopicItem& topic)
{
    Notes notes;
    // The notes are held as escaped markup, so they are unescaped before they can be parsed. Notes
    // that do not parse give an empty text, and Build then writes no content for the topic.
    const XmlNode element = ItemXmlText::parsedElement(Helper::UnescapeXMLText(topic.Notes()));
    if (element.isNull())
        return notes;
    const XmlNode text = element.selectSingleNode(u"./text"_s);
    if (!text.isNull()) {
        // The typed value is a byte array when the element holds binary data, and those bytes have
        // to be decoded; otherwise it is already text.
        const QVariant value = text.nodeTypedValue();
        notes.text = value.metaType() == QMetaType::fromType<QByteArray>() ? Helper::DecodeText(value.toByteArray())
                                                                           : value.toString();
    }
    notes.blobs = ItemXmlText::blobsMarkup(element);
    return notes;
}

QString notesPictures(const Notes& notes)
{
    // A topic of its own reads the notes' pictures; the plan's topic is left alone.
    TopicItem holder;
    holder.setText(notes.text);
    if (!notes.blobs.isEmpty())
        holder.Blobs()->Deserialize(QVariant(notes.blobs));
    return embeddedImages(*holder.Blobs());
}

} // namespace

QString Build(OutlineNodeItem& node, qint32 SerializeOptions)
{
    const Hosts hosts = hostsOf(node);
    const qint32 type = node.NodeType();
    if (type == nodeImage)
        return QString();
    // Tables and charts leave before the GetDataItem call below, which raises when no store is
    // reached. That lets a list without a plan publish them through its signals.
    if (type == nodeTable)
        return tableContent(node, hosts, SerializeOptions);
    if (type == nodeChart || type == nodeOrgChart || type == nodeStrategyPyramid)
        return chartContent(node, hosts, SerializeOptions);

    const bool withNotes = SerializeOptions & sxmlIncludeNotes;
    const std::shared_ptr<QObject> item = node.GetDataItem();
    if (!item)
        return QString();
    QString text;
    Notes notes;
    if (type == nodeTopic) {
        const auto topic = std::dynamic_pointer_cast<TopicItem>(item);
        if (!topic)
            return QString();
        // With the option set, a topic's notes take the place of its body text; the two are not
        // combined.
        if (withNotes) {
            notes = notesOf(*topic);
            text = notes.text;
        } else {
            text = topic->Text();
        }
    } else {
        text = com::CStr(com::Dispatch::get(item.get(), u"Value"_s));
    }
    // Pictures are published only beside a text, so an item with pictures but an empty text gives
    // no content at all.
    if (text.isEmpty())
        return QString();

    QString pictures;
    try {
        // The pictures must belong to the text chosen above: the notes' own with the notes option,
        // else those of the item. With that option, types other than topics get none.
        if (withNotes) {
            // An item that does not offer the IXMLObjectLoad interface falls through both branches
            // and is published as text alone.
            if (type == nodeTopic)
                pictures = notesPictures(notes);
        } else if (auto* load = dynamic_cast<IXMLObjectLoad*>(item.get())) {
            if (const std::shared_ptr<IcolBlobs> blobs = load->Blobs())
                pictures = embeddedImages(*blobs);
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"Build"_s);
    }
    return textContent(text, type == nodeTopic ? u"body"_s : u"default"_s, pictures);
}

} // namespace WXN8_PlanData::OutlinePublishContent
