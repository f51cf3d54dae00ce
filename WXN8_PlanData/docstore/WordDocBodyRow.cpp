/*
 * Turns the `parentchild` elements of a relationship group into rows and back, and sorts rows
 * under their parents. Reading and writing share four attributes, `id`, `type`, `parentid` and
 * `order`, so a row's level, title and number do not survive being written and read again.
 */
#include "WXN8_PlanData/docstore/WordDocBodyRow.h"

#include "WXN8_PlanData/plan/Helper.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

QList<WordDocBodyRow> WordDocBodyRow::readGroup(const XmlNode& group)
{
    QList<WordDocBodyRow> rows;
    for (XmlNode row = group.isNull() ? XmlNode() : group.firstChild(); !row.isNull(); row = row.nextSibling()) {
        // A row without an id has no key that a child or a lookup could name, so it is left out.
        if (!row.isElement() || row.nodeName() != u"parentchild"_s || row.attribute(u"id"_s).isEmpty())
            continue;
        WordDocBodyRow read;
        read.key = row.attribute(u"id"_s);
        read.type = Helper::NodeTypeFromName(row.attribute(u"type"_s));
        read.parent = row.attribute(u"parentid"_s);
        // A row naming itself as parent goes to the top level; otherwise `byParent` would list it
        // among its own children and a walk down from the top would not reach it.
        if (read.parent == read.key)
            read.parent.clear();
        bool number = false;
        read.order = row.attribute(u"order"_s).toInt(&number);
        // A failed `toInt` gives 0, which would put the row first; -1 marks it as having no order.
        if (!number)
            read.order = -1;
        rows << read;
    }
    return rows;
}

void WordDocBodyRow::writeGroup(XmlNode group, const QList<WordDocBodyRow>& rows)
{
    while (group.hasChildNodes())
        group.removeChild(group.firstChild());
    const platform::xml::XmlDocument owner = group.ownerDocument();
    for (const WordDocBodyRow& row : rows) {
        XmlNode element = group.appendChild(owner.createElement(u"parentchild"_s));
        element.setAttribute(u"id"_s, row.key);
        element.setAttribute(u"type"_s, Helper::NodeTypeName(row.type));
        element.setAttribute(u"parentid"_s, row.parent);
        element.setAttribute(u"order"_s, QString::number(row.order));
    }
}

QHash<QString, QList<WordDocBodyRow>> WordDocBodyRow::byParent(const QList<WordDocBodyRow>& rows)
{
    QHash<QString, QList<WordDocBodyRow>> children;
    for (const WordDocBodyRow& row : rows)
        children[row.parent] << row;
    for (QList<WordDocBodyRow>& list : children) {
        std::stable_sort(list.begin(), list.end(), [](const WordDocBodyRow& a, const WordDocBodyRow& b) {
            // Orders 2, -1, 0 come out as 0, 2, -1; rows with equal orders stay as they were read.
            const int left = a.order < 0 ? INT_MAX : a.order;
            const int right = b.order < 0 ? INT_MAX : b.order;
            return left < right;
        });
    }
    return children;
}

} // namespace WXN8_PlanData
