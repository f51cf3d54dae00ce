/*
 * Holds relationship rows that are found by type and id or by position. Add, Item and Remove share
 * composeKey, so a row stays under the type and id it was added with, even if those are changed on
 * the row later; Count by type reads the row's present type instead.
 */
#include "WXN8_PlanData/relationships/MyChildren.h"

#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/com/ComError.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Variant.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.MyChildren", MyChildren);

MyChildren::MyChildren(QObject* parent) : QObject(parent) {}

MyChildren::~MyChildren() = default;

QString MyChildren::composeKey(qint32 NodeType, const QVariant& Key)
{
    // Type 3 and id "a7" give "3!a7". A null Key raises in CStr.
    return QString::number(NodeType) + u'!' + com::CStr(Key);
}

std::shared_ptr<AttachedItem> MyChildren::Add(qint32 NodeType, const QVariant& Key, qint16 Order, const QVariant& ParentKey)
{
    try {
        auto row = std::make_shared<AttachedItem>();
        row->setIDValue(Key);
        row->setOrder(Order);
        row->setTypeID(NodeType);
        row->setParentID(ParentKey);
        // A key already in use raises here, and the new row is dropped with its last reference.
        m_rows.add(row, composeKey(NodeType, Key));
        return row;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"MyChildren::Add"_s);
        return nullptr;
    }
}

std::shared_ptr<AttachedItem> MyChildren::Item(qint32 NodeType, const QVariant& Key) const
{
    return m_rows.item(composeKey(NodeType, Key));
}

std::shared_ptr<AttachedItem> MyChildren::ItemByIndex(qint32 Index) const
{
    // Passed as a number, the index selects a position and not a key.
    return m_rows.item(QVariant(Index));
}

qint32 MyChildren::Count(qint32 NodeType) const
{
    if (NodeType == 0)
        return qint32(m_rows.count());
    qint32 count = 0;
    for (const auto& row : m_rows) {
        if (row->TypeID() == NodeType)
            ++count;
    }
    return count;
}

void MyChildren::Remove(qint32& NodeType, const QVariant& Key)
{
    m_rows.remove(composeKey(NodeType, Key));
}

QVariantList MyChildren::NewEnum() const
{
    QVariantList list;
    for (const auto& row : m_rows)
        list.append(QVariant::fromValue(std::static_pointer_cast<QObject>(row)));
    return list;
}

} // namespace WXN8_PlanData
