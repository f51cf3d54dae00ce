/*
 * Connects an outline class to a bookmark collection and holds what they share: the store, the
 * document, the table of styles and the row last handed out. bindRows must run before addMissing,
 * which uses the collection without a null test; the other methods that use it do nothing or give
 * an empty result while it is unset.
 */
#include "WXN8_PlanData/docstore/WordDocRelationshipRows.h"

#include "WXN8_PlanData/docstore/MovingCollectionWordDocBase.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolMovingCollection.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/wordproc/WordDocument.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

WordDocRelationshipRows::WordDocRelationshipRows(bool appendixTableStyles) : m_styles(appendixTableStyles) {}

WordDocRelationshipRows::~WordDocRelationshipRows() = default;

void WordDocRelationshipRows::setAttachedTemplate(
    const std::shared_ptr<const platform::wordproc::WordDocument>& document)
{
    m_styles.setTemplate(document);
}

void WordDocRelationshipRows::bindRows(IData* Data,
                                       const std::shared_ptr<platform::wordproc::WordDocument>& Document,
                                       IcolMovingCollection& moving,
                                       QObject* context,
                                       const QString& prefixes,
                                       const QString& tableStyle)
{
    // The store and the collection are kept as plain pointers, so both must outlive their use
    // here.
    m_data = Data;
    m_document = Document;
    m_current = std::make_shared<AttachedItem>();
    m_rows = &moving;
    // Connected before InitCollection, so that a row asked for during that call is supplied. The
    // context object ends the connection when it is destroyed.
    QObject::connect(
        &moving, &IcolMovingCollection::GetNewObject, context, [this](std::shared_ptr<IXMLObjectLoad>& item) {
            // A fresh row per request keeps the rows handed out earlier from being overwritten.
            m_current = std::make_shared<AttachedItem>();
            item = m_current;
        });
    moving.InitCollection(Document, prefixes, tableStyle, m_current);
}

void WordDocRelationshipRows::markDirty()
{
    if (m_data)
        m_data->setIsDirty(true);
}

std::shared_ptr<AttachedItem> WordDocRelationshipRows::findRow(const QVariant& ChildKey)
{
    if (!m_rows)
        return nullptr;
    auto row = std::dynamic_pointer_cast<AttachedItem>(m_rows->Item(ChildKey, QString()));
    // A failed search leaves m_current at the row found before.
    if (row)
        m_current = row;
    return row;
}

qint32 WordDocRelationshipRows::rowCount() const
{
    return m_rows ? m_rows->Count() : 0;
}

void WordDocRelationshipRows::deserializeRows(const QVariant& SerialData, IParentChild& owner)
{
    markDirty();
    DeserializeDocumentRelationships(
        SerialData,
        owner,
        [this](const QString& action, const QVariant& args) {
            if (m_rows)
                m_rows->Execute(action, args);
        },
        m_styles);
}

void WordDocRelationshipRows::takePublishedLayout()
{
    // Does nothing when no collection is bound or it is of another kind.
    if (auto* form = dynamic_cast<MovingCollectionWordDocBase*>(m_rows))
        form->setPublishedLayout(WordDocData::publishedLayoutOf(m_data));
}

bool WordDocRelationshipRows::takeStyling(QVariant& ParentKey)
{
    if (ParentKey.toString() != u"cancelapplystyle"_s)
        return true;
    // The marker is used up here, so that it is not later taken for a parent's key.
    ParentKey = QString();
    return false;
}

bool WordDocRelationshipRows::addMissing(
    const QVariant& Key, const QString& prefix, const QVariant& ParentKey, const QVariant& Order, QVariant& key)
{
    std::shared_ptr<IXMLObjectLoad> row;
    bool restyle = true;
    takePublishedLayout();
    // With neither parent nor order the collection chooses the place, and false tells the caller
    // not to style the item.
    if (ParentKey.toString().isEmpty() && Order.toString().isEmpty()) {
        row = m_rows->AddNew(Key, prefix);
        restyle = false;
    } else {
        // AddNew takes the order by pointer, so it gets a copy and the caller's value stays
        // unchanged.
        QVariant order = Order;
        row = m_rows->AddNew(Key, prefix, ParentKey, &order);
    }
    // Without a new row the caller's key is kept.
    if (row)
        key = row->ID();
    return restyle;
}

} // namespace WXN8_PlanData
