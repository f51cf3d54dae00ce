#include "WXN8_PlanData/relationships/XMLParentChild.h"

#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/relationships/MyChildren.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/KeyedCollection.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNodeList.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

constexpr qint32 kReservedOrder = 32000;

const QString& rowName()
{
    static const QString name = u"parentchild"_s;
    return name;
}

/** A key as text; empty for Empty and Null. */
QString xmlParentChildKeyText(const QVariant& value)
{
    if (com::isEmpty(value) || com::isNull(value))
        return QString();
    return com::CStr(value);
}

bool isEmptyText(const QVariant& value)
{
    return !value.isValid() || (value.metaType() == QMetaType::fromType<QString>() && value.toString().isEmpty());
}

/** The leading number of the text (sign, digits, a decimal part), 0 when there is none. */
double xmlParentChildLeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    while (i < text.size() && text.at(i).isDigit())
        ++i;
    if (i < text.size() && text.at(i) == u'.') {
        ++i;
        while (i < text.size() && text.at(i).isDigit())
            ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

/** The stored order of a row; one missing or no 16-bit number puts the row after its siblings. */
qint16 storedOrder(const XmlNode& row)
{
    return AttachedItem::readOrder(row.hasAttribute(u"order"_s) ? QVariant(row.attribute(u"order"_s))
                                                                : com::NullValue());
}

qint16 storedOrder(const std::optional<QString>& order)
{
    return AttachedItem::readOrder(order ? QVariant(*order) : com::NullValue());
}

/** True when every character may stand in a well-formed document. */
bool isWritableText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0xE000 && c <= 0xFFFD))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

/** True for a name without a prefix and outside any namespace. */
bool isPlainName(const XmlNode& node, const QString& name)
{
    return !name.contains(u':') && node.namespaceURI().isEmpty();
}

/** The attributes of a row that the group reads, found as `attribute(name)` finds them, in one pass. */
struct RowAttributes
{
    std::optional<QString> id;
    std::optional<QString> type;
    std::optional<QString> parentId;
    std::optional<QString> order;
    /** Every attribute has a plain name and a value a document can hold (only asked for when `checkPlain`). */
    bool plain = true;
};

RowAttributes readAttributes(const XmlNode& row, bool checkPlain)
{
    RowAttributes read;
    row.visitAttributes([&](const platform::xml::XmlAttributeValue& attribute) {
        const QByteArrayView name = attribute.localName;
        const bool prefixed = !attribute.prefix.isEmpty();
        if (checkPlain) {
            read.plain = read.plain && !attribute.inNamespace && !prefixed && !name.contains(':') &&
                         isWritableText(attribute.value);
        }
        if (prefixed)
            return;
        std::optional<QString>* field = name == QByteArrayView("id")         ? &read.id
                                        : name == QByteArrayView("type")     ? &read.type
                                        : name == QByteArrayView("parentid") ? &read.parentId
                                        : name == QByteArrayView("order")    ? &read.order
                                                                             : nullptr;
        if (field && !*field)
            *field = attribute.value;
    });
    return read;
}

} // namespace

XMLParentChild::XMLParentChild() = default;

XMLParentChild::~XMLParentChild()
{
    m_rootList.reset();
    m_currentRow.reset();
}

void XMLParentChild::Init(IData* oData, const XmlNode& oXMLDocumentElement, qint32 PlanType, const QString& Query)
{
    m_currentRow = std::make_shared<AttachedItem>();
    const QString query = Query.isEmpty() ? u"//relationships"_s : Query;
    bindSection(oData, oXMLDocumentElement, PlanType, query, u"relationships"_s, rowName());
}

void XMLParentChild::InitFromElement(IData* oData, const XmlNode& Element, qint32 PlanType)
{
    m_store = oData;
    m_planType = PlanType;
    m_sectionName = u"relationships"_s;
    m_currentRow = std::make_shared<AttachedItem>();
    m_items.InitCollection2(Element, rowName(), nullptr);
    m_groupId = Element.hasAttribute(u"id"_s) ? Element.attribute(u"id"_s) : u"unknown"_s;
}

QString XMLParentChild::ID() const
{
    return m_groupId;
}

void XMLParentChild::setID(const QString& value)
{
    m_groupId = value;
}

bool XMLParentChild::DisableSetRelationship() const
{
    return m_disableSetRelationship;
}

void XMLParentChild::setDisableSetRelationship(bool value)
{
    m_disableSetRelationship = value;
}

QList<XmlNode> XMLParentChild::rowsWhere(const QString& name, const QString& value) const
{
    // Keys are compared here, exactly, and never put into an XPath expression.
    QList<XmlNode> rows;
    const XmlNode element = container();
    if (element.isNull())
        return rows;
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == rowName() && child.hasAttribute(name) &&
            child.attribute(name) == value)
            rows.append(child);
    }
    return rows;
}

XMLParentChild::Siblings& XMLParentChild::siblingsUnder(const QString& parent) const
{
    const XmlNode element = container();
    const quint64 stamp = element.editStamp();
    if (stamp == 0 || stamp != m_rowsStamp || !(m_rowsContainer == element)) {
        m_rowsByParent.clear();
        m_rowsContainer = element;
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == rowName() && child.hasAttribute(u"parentid"_s))
                m_rowsByParent[child.attribute(u"parentid"_s)].rows.append(child);
        }
        m_rowsStamp = stamp;
    }
    return m_rowsByParent[parent];
}

qint16 XMLParentChild::appendOrder(const QString& parent, const QString& key, bool keyHasRow) const
{
    Siblings& siblings = siblingsUnder(parent);
    // Without a row of the key among them the rows give the same order to every key: it is kept until they change.
    if (!keyHasRow && siblings.nextOrder)
        return *siblings.nextOrder;
    // After the last sibling; the item keeps its number when it is the last one already.
    qint32 running = 1;
    for (const XmlNode& row : std::as_const(siblings.rows)) {
        const qint32 o = storedOrder(row);
        if (o >= running && o < kReservedOrder)
            running = keyHasRow && row.attribute(u"id"_s) == key ? o : o + 1;
    }
    if (!keyHasRow)
        siblings.nextOrder = qint16(running);
    return qint16(running);
}

void XMLParentChild::rowWritten(const XmlNode& stored, const XmlNode& written, qint16 order, bool indexed)
{
    const XmlNode element = container();
    if (!indexed || m_rowsStamp == 0 || !(m_rowsContainer == element)) {
        m_rowsStamp = 0;
        return;
    }
    const auto groupOf = [](const XmlNode& row) {
        return row.hasAttribute(u"parentid"_s) ? std::optional<QString>(row.attribute(u"parentid"_s)) : std::nullopt;
    };
    const std::optional<QString> group = groupOf(written);
    if (!stored.isNull()) {
        const std::optional<QString> old = groupOf(stored);
        qsizetype at = -1;
        if (old)
            at = m_rowsByParent[*old].rows.indexOf(stored);
        // A row that changes parent in place would need its place among the new siblings: built again instead.
        if (old != group || (old && at < 0)) {
            m_rowsStamp = 0;
            return;
        }
        if (group) {
            Siblings& siblings = m_rowsByParent[*group];
            siblings.rows[at] = written;
            siblings.nextOrder.reset();
        }
    } else if (group) {
        Siblings& siblings = m_rowsByParent[*group];
        siblings.rows.append(written);
        // The appended row is the last one the next append reads.
        if (siblings.nextOrder && order >= *siblings.nextOrder && order < kReservedOrder)
            siblings.nextOrder = qint16(order + 1);
    }
    m_rowsStamp = element.editStamp();
}

XmlNode XMLParentChild::firstRowOf(const QString& key) const
{
    // The document's id index finds the row without a walk over all rows.
    const XmlNode element = container();
    return element.isNull() ? XmlNode() : element.findChildById(key, rowName());
}

std::shared_ptr<AttachedItem> XMLParentChild::newRowObject()
{
    if (m_useNewItem || !m_currentRow)
        m_currentRow = std::make_shared<AttachedItem>();
    return m_currentRow;
}

void XMLParentChild::markChanged()
{
    markDirty();
    m_refreshNeeded = true;
}

std::shared_ptr<com::KeyedCollection<QVariantList>> XMLParentChild::GetRootOutline(const QString& /*SelectionCriteria*/)
{
    if (m_refreshNeeded || !m_rootList) {
        auto list = std::make_shared<com::KeyedCollection<QVariantList>>();
        const std::shared_ptr<MyChildren> roots = GetChildren(QString());
        for (const auto& row : roots->rows())
            list->add(QVariantList{xmlParentChildKeyText(row->IDValue()), qint32(row->TypeID()), qint16(row->Order())});
        m_rootList = list;
    }
    return m_rootList;
}

void XMLParentChild::RemoveRelationship(const QVariant& Key, const QVariant& ParentKey)
{
    markChanged();
    m_rootList.reset();
    const QString key = xmlParentChildKeyText(Key);
    const QString parent = xmlParentChildKeyText(ParentKey);
    XmlNode element = container();
    if (!key.isEmpty() && parent.isEmpty()) {
        // Every row of the key goes: the document's id index finds each one without a walk over all rows.
        for (XmlNode row = firstRowOf(key); !row.isNull(); row = firstRowOf(key)) {
            if (element.removeChild(row).isNull())
                break;
        }
        return;
    }
    if (!key.isEmpty() && firstRowOf(key).isNull())
        return;
    for (const XmlNode& row : rowsWhere(u"id"_s, key)) {
        if (parent.isEmpty() || (row.hasAttribute(u"parentid"_s) && row.attribute(u"parentid"_s) == parent))
            element.removeChild(row);
    }
}

void XMLParentChild::RemoveChildRelationships(const QVariant& ParentKey, bool IncludeDescendants)
{
    markChanged();
    QSet<QString> visiting;
    removeChildRows(xmlParentChildKeyText(ParentKey), IncludeDescendants, visiting);
}

void XMLParentChild::removeChildRows(const QString& parentKey, bool includeDescendants, QSet<QString>& visiting)
{
    // Rows that place two items under each other would otherwise recurse without end.
    if (visiting.contains(parentKey))
        return;
    visiting.insert(parentKey);
    XmlNode element = container();
    for (const XmlNode& row : rowsWhere(u"parentid"_s, parentKey)) {
        if (includeDescendants)
            removeChildRows(row.attribute(u"id"_s), true, visiting);
        if (row.parentNode() == element)
            element.removeChild(row);
    }
}

void XMLParentChild::RemoveAllRelationships()
{
    markChanged();
    m_rootList.reset();
    XmlNode element = container();
    if (element.isNull())
        return;
    XmlNode child = element.firstChild();
    while (!child.isNull()) {
        const XmlNode next = child.nextSibling();
        if (child.isElement() && child.nodeName() == rowName())
            element.removeChild(child);
        child = next;
    }
}

void XMLParentChild::SetRelationship(NodeTypeEnum NodeType,
                                     const QVariant& Key,
                                     QVariant& ParentKey,
                                     const QVariant& Order,
                                     bool RemoveRelationships)
{
    if (m_disableSetRelationship)
        return;
    const QString key = xmlParentChildKeyText(Key);
    if (xmlParentChildKeyText(ParentKey) == key)
        ParentKey = QString();
    const QString parent = xmlParentChildKeyText(ParentKey);
    if (parent.isEmpty())
        m_rootList.reset();
    markChanged();

    // The document's id index says whether the key has a row at all, without reading every sibling's id.
    const bool keyHasRow = !firstRowOf(key).isNull();
    qint16 order = 0;
    if (isEmptyText(Order)) {
        order = appendOrder(parent, key, keyHasRow);
    } else {
        // Siblings from n on move down by one, in the order they stand in the document.
        order = com::CInt(Order);
        qint32 counter = order;
        Siblings& siblings = siblingsUnder(parent);
        siblings.nextOrder.reset();
        const QList<XmlNode> rows = siblings.rows;
        for (XmlNode row : rows) {
            const double o = xmlParentChildLeadingNumber(row.attribute(u"order"_s));
            if (o >= order && o < kReservedOrder) {
                ++counter;
                if (counter > 32767)
                    com::raise(com::ComError::Overflow);
                row.setAttribute(u"order"_s, QString::number(counter));
            }
        }
    }

    if (RemoveRelationships)
        RemoveRelationship(Key, QString());

    const std::shared_ptr<AttachedItem> row = newRowObject();
    // Only the four fields below are kept: the row is written anew from them.
    const XmlNode stored = firstRowOf(key);
    row->setIDValue(key);
    row->setTypeID(NodeType);
    row->setParentID(parent);
    row->setOrder(order);
    const XmlNode written = Helper::GetXMLElement(row->Serialize(), rowName());
    XmlNode element = container();
    if (written.isNull() || element.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    const bool indexed = !RemoveRelationships && !m_rowsContainer.isNull();
    if (stored.isNull())
        element.appendChild(written);
    else
        element.replaceChild(written, stored);
    rowWritten(stored, written, order, indexed && written.parentNode() == element);
}

void XMLParentChild::SetRelationship2(std::shared_ptr<QObject>& Item,
                                      const QVariant& ParentKey,
                                      const QVariant& Order,
                                      bool RemoveRelationships)
{
    if (m_disableSetRelationship)
        return;
    if (!Item)
        com::raise(com::ComError::ObjectVariableNotSet);
    markChanged();
    const QString id = com::CStr(com::Dispatch::get(Item.get(), u"ID"_s));
    QString parent = xmlParentChildKeyText(ParentKey);
    if (parent == id)
        parent.clear();
    if (parent.isEmpty()) {
        if (const std::shared_ptr<AttachedItem> present = this->Item(id))
            parent = xmlParentChildKeyText(present->ParentID());
    } else if (parent == u"plan"_s) {
        parent.clear();
    }

    NodeTypeEnum type = nodePlansetting;
    if (Item->inherits("WXN8_PlanData::TopicItem"))
        type = nodeTopic;
    else if (Item->inherits("WXN8_PlanData::TableItem"))
        type = nodeTable;
    else if (Item->inherits("WXN8_PlanData::ChartItem"))
        type = nodeChart;
    else if (Item->inherits("WXN8_PlanData::PlanStringItem") || Item->inherits("WXN8_PlanData::TreechartItem"))
        type = NodeTypeEnum(com::CLng(com::Dispatch::get(Item.get(), u"TypeID"_s)));

    QString key = id;
    if (!parent.isEmpty() && GetNodeType(parent) == nodeAppendix)
        key = parent + u'.' + id;
    QVariant parentKey = parent;
    SetRelationship(type, key, parentKey, Order, RemoveRelationships);
}

std::shared_ptr<AttachedItem> XMLParentChild::Item(const QVariant& ChildKey)
{
    try {
        const XmlNode stored = firstRowOf(xmlParentChildKeyText(ChildKey));
        if (stored.isNull())
            return nullptr;
        const std::shared_ptr<AttachedItem> row = newRowObject();
        row->Deserialize(QVariant::fromValue(stored));
        return row;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChild::Item"_s);
        return nullptr;
    }
}

void XMLParentChild::SaveChildren(const QVariant& Key, std::shared_ptr<MyChildren>& Children)
{
    markChanged();
    XmlNode parentRow = firstRowOf(xmlParentChildKeyText(Key));
    if (parentRow.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    while (parentRow.hasChildNodes())
        parentRow.removeChild(parentRow.firstChild());
    if (!Children)
        return;
    const QList<std::shared_ptr<AttachedItem>> rows = Children->rows();
    for (const auto& child : rows) {
        QVariant parentKey = child->ParentID();
        SetRelationship(NodeTypeEnum(child->TypeID()), child->IDValue(), parentKey, child->Order(), false);
    }
}

namespace {

void addChildRow(MyChildren& children, const XmlNode& row)
{
    try {
        children.Add(Helper::NodeTypeFromName(row.attribute(u"type"_s)),
                     row.attribute(u"id"_s),
                     storedOrder(row),
                     row.attribute(u"parentid"_s));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"addChildRow"_s);
        // An unreadable row is left out.
    }
}

} // namespace

std::shared_ptr<MyChildren> XMLParentChild::GetChildren(const QVariant& Key)
{
    auto children = std::make_shared<MyChildren>();
    for (const XmlNode& row : rowsWhere(u"parentid"_s, xmlParentChildKeyText(Key)))
        addChildRow(*children, row);
    return children;
}

namespace {

/** A row as MyChildren keys it under its parent: one row per type and id, the id without regard to case. */
struct ChildKey
{
    QString parent;
    qint32 type = 0;
    com::IndexKey id;
    bool operator==(const ChildKey& other) const noexcept
    {
        return type == other.type && parent == other.parent && id == other.id;
    }
};

size_t qHash(const ChildKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.parent, key.type, key.id);
}

} // namespace

/** A child of the group element as the children index reads it. */
struct XMLParentChild::RowRead
{
    bool isRow = false; // an element named as the group's rows
    RowAttributes read;
};

QHash<QString, QList<XMLParentChild::ChildRow>> XMLParentChild::ChildrenByParent()
{
    std::vector<RowRead> rows;
    const XmlNode element = container();
    if (element.isNull())
        return {};
    for (XmlNode row = element.firstChild(); !row.isNull(); row = row.nextSibling()) {
        if (row.isElement() && row.nodeName() == rowName())
            rows.push_back({true, readAttributes(row, false)});
    }
    return indexChildren(rows);
}

QHash<QString, QList<XMLParentChild::ChildRow>> XMLParentChild::RefreshAndReadChildren()
{
    if (!m_refreshNeeded)
        return ChildrenByParent();
    std::vector<RowRead> sorted;
    sortRows(&sorted);
    m_refreshNeeded = false;
    return sorted.empty() ? ChildrenByParent() : indexChildren(sorted);
}

QHash<QString, QList<XMLParentChild::ChildRow>> XMLParentChild::indexChildren(const std::vector<RowRead>& rows)
{
    QHash<QString, QList<ChildRow>> byParent;
    // Rows of one parent mostly stand together: the list of the last parent is at hand without a look-up.
    const QString* lastParent = nullptr;
    QList<ChildRow>* lastList = nullptr;
    QSet<ChildKey> seen;
    seen.reserve(qsizetype(rows.size()));
    for (const RowRead& row : rows) {
        const RowAttributes& read = row.read;
        if (!row.isRow || !read.parentId)
            continue;
        try {
            const ChildRow child{Helper::NodeTypeFromName(read.type.value_or(QString())),
                                 read.id.value_or(QString()),
                                 storedOrder(read.order)};
            const QString& parent = *read.parentId;
            const qsizetype before = seen.size();
            seen.insert(ChildKey{parent, child.type, com::IndexKey::of(child.id)});
            if (seen.size() == before)
                continue;
            if (!lastParent || *lastParent != parent) {
                lastList = &byParent[parent];
                lastParent = &parent;
            }
            lastList->append(child);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLParentChild::ChildrenByParent"_s);
            // An unreadable row is left out.
        }
    }
    // The rows without a parent are the root list, read now from the sorted rows as GetRootOutline would.
    if (!m_refreshNeeded && !m_rootList) {
        auto list = std::make_shared<com::KeyedCollection<QVariantList>>();
        for (const ChildRow& row : byParent.value(QString()))
            list->add(QVariantList{row.id, row.type, row.order});
        m_rootList = list;
    }
    return byParent;
}

NodeTypeEnum XMLParentChild::GetNodeType(const QVariant& Key)
{
    try {
        const std::shared_ptr<AttachedItem> row = Item(Key);
        return row ? NodeTypeEnum(row->TypeID()) : nodePlansetting;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChild::GetNodeType"_s);
        return nodePlansetting;
    }
}

void XMLParentChild::Refresh()
{
    if (!m_refreshNeeded)
        return;
    sortRows(nullptr);
    m_refreshNeeded = false;
}

namespace {

/** One child of the group element as the sort reads it. */
struct SortRecord
{
    XmlNode node;
    QString parentId;
    qint32 order = 0;
    RowAttributes read;
};

/**
 * Reads a row's parent id and order. True when the row's markup, read back, gives the same row: an element
 * without children whose names and values a document can hold as they are. Such a row can be moved where it
 * stands instead of being written out and read again.
 */
bool readRow(SortRecord& record)
{
    const XmlNode& row = record.node;
    record.read = readAttributes(row, true);
    const RowAttributes& read = record.read;
    record.parentId = read.parentId.value_or(QString());
    record.order = storedOrder(read.order);
    return read.plain && row.isElement() && !row.hasChildNodes() && isPlainName(row, row.nodeName());
}

/** The rows' sort keys, one array per field, so that rows moving down together are tested and moved four at a time. */
struct SortKeys
{
    explicit SortKeys(size_t n) : parent(n), order(n), record(n) {}
    std::vector<qint32> parent; // rank of the parent id
    std::vector<qint32> order;
    std::vector<qint32> record;
};

/**
 * Moves down one slot each row above slot `j`, down to slot `first - 1`, that the carried row passes: one of a
 * greater parent or a greater order. Stops at the first that it does not pass; returns the slot left free.
 */
inline int moveRun(SortKeys& keys, int j, int first, qint32 parent, qint32 order)
{
    qint32* parents = keys.parent.data();
    qint32* orders = keys.order.data();
    qint32* records = keys.record.data();
#ifdef __SSE2__
    // The carried row stays the same along the run, so four tests stand alone.
    const __m128i carriedParent = _mm_set1_epi32(parent);
    const __m128i carriedOrder = _mm_set1_epi32(order);
    const auto load = [](const qint32* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    const auto store = [](qint32* at, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value); };
    while (j >= first + 3) {
        const __m128i above = load(parents + j - 4);
        const __m128i aboveOrder = load(orders + j - 4);
        const __m128i passed =
            _mm_or_si128(_mm_cmplt_epi32(carriedParent, above), _mm_cmplt_epi32(carriedOrder, aboveOrder));
        if (_mm_movemask_epi8(passed) != 0xFFFF)
            break;
        const __m128i aboveRecord = load(records + j - 4);
        store(parents + j - 3, above);
        store(orders + j - 3, aboveOrder);
        store(records + j - 3, aboveRecord);
        j -= 4;
    }
#endif
    // One branch for both halves of the test.
    while (j >= first && ((parent < parents[j - 1]) | (order < orders[j - 1]))) {
        parents[j] = parents[j - 1];
        orders[j] = orders[j - 1];
        records[j] = records[j - 1];
        --j;
    }
    return j;
}

/**
 * Bubble passes from the end; a row moves up past one of a greater parent or of a greater order. The passes carry
 * the moving row along, and stop after a pass that moves nothing, since every later pass would look at the same
 * pairs again. Rows above the highest move of a pass stood still, and the next pass finds them as they were: it
 * starts just above that move.
 */
void bubbleSort(SortKeys& keys)
{
    const int n = int(keys.parent.size());
    qint32* parents = keys.parent.data();
    qint32* orders = keys.order.data();
    qint32* records = keys.record.data();
    int top = n - 1;
    for (int i = 1; i < n; ++i) {
        int highestMove = -1;
        qint32 parent = parents[top], order = orders[top], record = records[top];
        int j = top;
        for (;;) {
            const int from = j;
            j = moveRun(keys, j, i, parent, order);
            if (j != from && highestMove < 0)
                highestMove = from;
            if (j < i)
                break;
            // The row above stops it: the carried row stays here, and the one above goes on.
            parents[j] = std::exchange(parent, parents[j - 1]);
            orders[j] = std::exchange(order, orders[j - 1]);
            records[j] = std::exchange(record, records[j - 1]);
            --j;
        }
        parents[i - 1] = parent;
        orders[i - 1] = order;
        records[i - 1] = record;
        if (highestMove < 0)
            break;
        top = std::min(n - 1, highestMove + 1);
    }
}

} // namespace

void XMLParentChild::SortParentChildElements()
{
    sortRows(nullptr);
}

void XMLParentChild::sortRows(std::vector<RowRead>* sorted)
{
    const XmlNode element = container();
    if (element.isNull())
        return;
    const int n = element.childCount();
    if (n == 0)
        return;
    QString groupId = m_groupId;
    // An element bound without a group id keeps the id it carries, so the group is found again on the next open.
    if (groupId.isEmpty() && element.hasAttribute(u"id"_s))
        groupId = element.attribute(u"id"_s);
    const QString openTag = groupId.isEmpty()
                                ? u"<relationships"_s
                                : u"<relationships id=\""_s + platform::xml::escapeAttribute(groupId) + u"\""_s;

    // The element written anew from its rows' markup would read back as the same element when it carries only
    // the group id and every row reads back as itself: then the rows are moved where they stand.
    bool inPlace = isPlainName(element, element.nodeName()) && isWritableText(groupId) &&
                   element.cloneNode(false).xml() == openTag + u"/>"_s;
    QList<SortRecord> records;
    records.reserve(n);
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        SortRecord record{child, QString(), 0, {}};
        if (child.isElement())
            inPlace = readRow(record) && inPlace;
        else
            inPlace = false;
        records.append(std::move(record));
    }

    // The sort compares parent ids by rank, in the same order as the ids. Each id is filed once; rows of one
    // parent mostly stand together, and such a row takes the one above's.
    SortKeys keys{size_t(n)};
    QHash<QString, qint32> filed;
    QList<QString> ids;
    for (int k = 0; k < n; ++k) {
        const QString& id = records[k].parentId;
        qint32& slot = keys.parent[size_t(k)];
        if (k > 0 && id == records[k - 1].parentId) {
            slot = keys.parent[size_t(k - 1)];
        } else {
            const auto found = filed.constFind(id);
            slot = found != filed.cend() ? *found : *filed.insert(id, qint32(ids.size()));
            if (slot == ids.size())
                ids.append(id);
        }
        keys.order[size_t(k)] = records[k].order;
        keys.record[size_t(k)] = k;
    }
    std::vector<qint32> byId(size_t(ids.size()));
    std::iota(byId.begin(), byId.end(), 0);
    std::sort(byId.begin(), byId.end(), [&ids](qint32 a, qint32 b) { return ids[a] < ids[b]; });
    std::vector<qint32> rankOf(byId.size());
    for (size_t rank = 0; rank < byId.size(); ++rank)
        rankOf[size_t(byId[rank])] = qint32(rank);
    for (qint32& parent : keys.parent)
        parent = rankOf[size_t(parent)];
    bubbleSort(keys);

    XmlNode parent = element.parentNode();
    if (parent.isNull())
        return;
    if (inPlace) {
        XmlNode holder = element;
        XmlNode next = element.firstChild();
        for (const qint32 k : keys.record) {
            const XmlNode& row = records[k].node;
            if (row == next)
                next = next.nextSibling();
            else
                holder.insertBefore(row, next);
        }
        if (sorted) {
            sorted->reserve(keys.record.size());
            const QString name = rowName();
            for (const qint32 k : keys.record) {
                SortRecord& record = records[k];
                sorted->push_back({record.node.nodeName() == name, std::move(record.read)});
            }
        }
        return;
    }

    QString text = openTag + u">"_s;
    for (const qint32 k : keys.record) {
        QString xml;
        try {
            xml = records[k].node.xml();
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLParentChild::SortParentChildElements"_s);
        }
        text += u"\r\n"_s + xml;
    }
    text += u"\r\n</relationships>"_s;

    try {
        const XmlNode rebuilt = Helper::GetXMLElement(text, QString());
        if (rebuilt.isNull())
            return;
        const XmlNode placed = parent.replaceChild(rebuilt, element);
        Q_UNUSED(placed);
        m_items.SetContainerElement(rebuilt);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChild::SortParentChildElements"_s);
        // The old element stays.
    }
}

QString XMLParentChild::Serialize(qint32 /*SerializeOptions*/, qint16 /*Level*/)
{
    const XmlNode element = container();
    return element.isNull() ? QString() : element.xml();
}

DeserXMLStatus XMLParentChild::Deserialize(const QVariant& SerialData)
{
    markChanged();
    try {
        XmlNode element = Helper::GetXMLElement(SerialData, QString());
        if (element.isNull())
            return dxmlFailed;
        if (element.baseName() == rowName())
            element = Helper::GetXMLElement(QString(u"<relationships>"_s + element.xml() + u"</relationships>"_s),
                                            QString());
        if (element.isNull())
            return dxmlFailed;
        QList<XmlNode> rows;
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == rowName())
                rows.append(child);
        }
        for (const XmlNode& child : std::as_const(rows)) {
            try {
                AttachedItem row;
                row.Deserialize(QVariant::fromValue(child));
                QVariant parentKey = row.ParentID();
                // A row whose order cannot be read goes after its siblings.
                const QVariant order = row.Order() == AttachedItem::AfterAll ? QVariant() : QVariant(row.Order());
                SetRelationship(NodeTypeEnum(row.TypeID()), row.IDValue(), parentKey, order, true);
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"XMLParentChild::Deserialize"_s);
                // A row that cannot be read or placed is skipped.
            }
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChild::Deserialize"_s);
    }
    return dxmlFailed;
}

qint32 XMLParentChild::Count()
{
    return m_items.Count();
}

void XMLParentChild::SetFormatting(NodeTypeEnum /*NodeType*/, const QVariant& /*Key*/, QVariant& /*ParentKey*/) {}

QVariant XMLParentChild::Execute(const QString& Action, const QVariant& Args)
{
    if (Action.compare(u"UseInitNewItem"_s, Qt::CaseInsensitive) == 0)
        m_useNewItem = com::CBool(Args);
    return QVariant();
}

} // namespace WXN8_PlanData
