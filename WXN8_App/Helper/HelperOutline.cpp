/*
 * Answers questions about plan nodes by searching two collections of the outline, the placed nodes
 * and the qualified items, and builds a print job element from the same data. Which collection is
 * searched decides the result: qualified items can include nodes the outline does not place. Where
 * a collection is required, its absence raises an error instead of passing for an empty outline.
 * Application objects such as the workbook's view master are reached by member name, and just when
 * a filter needs them.
 */
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/Helper.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/KeyedCollection.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

// Queries on the open plan's outline and the print job that names a chosen part of the plan.

using namespace Qt::Literals::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_PlanData::OutlineNodeItem;

namespace WXN8_App {

namespace {

std::shared_ptr<WXN8_PlanData::OutlineNodes> required(std::shared_ptr<WXN8_PlanData::OutlineNodes> nodes)
{
    if (!nodes)
        com::raise(com::ComError::ObjectVariableNotSet);
    return nodes;
}

/** True when the node of `id` sits directly under the appendix node. */
bool isUnderAppendix(WXN8_PlanData::PlanOutline& outline, const QString& id)
{
    // The first collection that knows the id decides, and the parent is looked up in that same
    // collection. An id with an empty parent, or whose parent is not found there, gives false
    // without trying the second collection.
    for (const auto& nodes : {outline.Nodes(), outline.QualifiedItems()}) {
        const auto node = nodes ? nodes->Item(id) : nullptr;
        if (!node)
            continue;
        const auto parent = node->ParentID().isEmpty() ? nullptr : nodes->Item(node->ParentID());
        return parent && parent->NodeType() == WXN8_PlanData::nodeAppendix;
    }
    return false;
}

} // namespace

QVariant Helper::GetPublishXML(const QString& ID)
{
    XmlDocument document;
    XmlNode job = document.appendChild(document.createElement(u"printjob"_s));
    job.setAttribute(u"version"_s, u"2.0"_s);
    XmlNode head = job.appendChild(document.createElement(u"head"_s));
    XmlNode body = job.appendChild(document.createElement(u"body"_s));
    // The type attribute is left off when the text is empty, which is how a single item named by
    // its id is written.
    auto addItem = [&](const QString& id, const QString& type) {
        XmlNode item = body.appendChild(document.createElement(u"item"_s));
        item.setAttribute(u"id"_s, id);
        if (!type.isEmpty())
            item.setAttribute(u"type"_s, type);
        return item;
    };

    // The words plan, tables, charts and others select a group; any other text is taken as the id
    // of one item. An item whose id equals one of these words could not be requested alone.
    if (ID == u"plan"_s) {
        body.appendChild(document.createElement(u"publishoutline"_s));
    } else if (ID == u"tables"_s || ID == u"charts"_s) {
        const auto outline = m_app->planOutline();
        const qint32 wanted = ID == u"tables"_s ? WXN8_PlanData::nodeTable : WXN8_PlanData::nodeChart;
        for (const auto& node : required(outline->QualifiedItems())->items()) {
            // Items that already have a relationship are left out. With "tables" and three tables
            // of which one has a relationship, the body gets two item elements; with none left it
            // stays empty.
            if (node->NodeType() == wanted && !com::CBool(node->HasRelationship()))
                addItem(node->ID(), WXN8_PlanData::Helper::NodeTypeName(wanted));
        }
    } else if (ID == u"others"_s) {
        // The items the outline does not place, each typed by its own kind.
        const auto outline = m_app->planOutline();
        const auto placed = required(outline->Nodes());
        for (const auto& node : required(outline->QualifiedItems())->items()) {
            // Absence from the placed nodes is the test here, not HasRelationship as in the branch
            // above, and all node types pass.
            if (!placed->Item(node->ID()))
                addItem(node->ID(), WXN8_PlanData::Helper::NodeTypeName(node->NodeType()));
        }
    } else {
        XmlNode item = addItem(ID, QString());
        // The id is not checked for existence, so an unknown one still yields an item. For an id
        // "T5" directly under the appendix, the item gets style "appendix" and the head gets one
        // includeappendix instruction; deeper descendants get neither.
        if (isUnderAppendix(*m_app->planOutline(), ID)) {
            item.setAttribute(u"style"_s, u"appendix"_s);
            head.appendChild(document.createElement(u"instruction"_s)).setAttribute(u"action"_s, u"includeappendix"_s);
        }
    }
    return QVariant::fromValue(job);
}

QVariant Helper::IsInOutline(const QString& key)
{
    const auto node = required(m_app->planOutline()->QualifiedItems())->Item(key);
    // An id the outline does not qualify is not in it.
    return node ? node->HasRelationship() : QVariant(false);
}

QVariant Helper::IsAncestor(const QVariant& item, const QVariant& TestItem)
{
    // The item itself is tested before its parents, so an object counts as its own ancestor. If
    // either argument holds no object the answer is false.
    QObject* current = com::objectOf(item);
    QObject* test = com::objectOf(TestItem);
    if (!current || !test)
        return false;
    // Walks up by the Parent member; a cycle would never end, so a visited object stops the walk.
    QList<QObject*> seen;
    while (current && !seen.contains(current)) {
        if (current == test)
            return true;
        seen.append(current);
        current = com::objectOf(com::Dispatch::get(current, u"Parent"_s));
    }
    return false;
}

QVariant Helper::GetNodes(const QVariant& NodeType, const QVariant& ViewType, const QVariant& OutlineOnly,
    const QVariant& AppendixOnly)
{
    const auto outline = m_app->planOutline();
    // An omitted or empty argument means true for OutlineOnly but false for AppendixOnly, so the
    // plain call lists placed nodes without an appendix filter.
    const bool outlineOnly = (com::isMissing(OutlineOnly) || com::isEmpty(OutlineOnly)) ? true : com::CBool(OutlineOnly);
    const bool appendixOnly = (com::isMissing(AppendixOnly) || com::isEmpty(AppendixOnly)) ? false : com::CBool(AppendixOnly);
    const auto wantedType = qint16(com::CLng(NodeType));
    const auto wantedView = qint16(com::CLng(ViewType));
    QList<std::shared_ptr<OutlineNodeItem>> nodes;
    if (outlineOnly) {
        nodes = required(outline->Nodes())->items();
    } else if (const auto all = outline->GetNodeItems(WXN8_PlanData::nodeQualified)) {
        for (qsizetype i = 0; i < all->count(); ++i)
            nodes.append(all->at(i));
    }
    QObject* bookViewMaster = nullptr;
    QStringList ids;
    for (const auto& node : nodes) {
        if (qint16(node->NodeType()) != wantedType)
            continue;
        // A node without a data item has no view to compare and is dropped. The type test comes
        // first, so data items of other node types are not fetched.
        const auto dataItem = node->GetDataItem();
        if (!dataItem || qint16(com::CLng(com::Dispatch::get(dataItem.get(), u"View"_s))) != wantedView)
            continue;
        // AppendixOnly narrows tables alone; for another node type the flag has no effect. The
        // view master is looked up at the first table that gets this far, so a call that matches
        // no table needs no open workbook.
        if (wantedType == WXN8_PlanData::nodeTable && appendixOnly) {
            if (!bookViewMaster) {
                QObject* document = AppCalls::objectMember(m_application, u"Document"_s);
                bookViewMaster = AppCalls::objectMember(AppCalls::objectMember(document, u"Workbook"_s), u"BookViewMaster"_s);
                if (!bookViewMaster)
                    com::raise(com::ComError::ObjectVariableNotSet);
            }
            QVariantList args{u"AppendixView"_s, node->ID()};
            if (!com::CBool(com::Dispatch::call(bookViewMaster, u"Execute"_s, args)))
                continue;
        }
        ids.append(node->ID());
    }
    // Ids keep the order of the searched collection, as in "a,b,c". No match gives an empty string
    // rather than a null value.
    return ids.join(u',');
}

} // namespace WXN8_App
