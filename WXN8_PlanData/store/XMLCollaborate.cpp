/*
 * Stands in for a collaboration collection that holds no items: lookups give null, the count is 0,
 * and saving or removing does nothing.
 */
#include "WXN8_PlanData/store/XMLCollaborate.h"

#include "platform/com/Variant.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

std::shared_ptr<CollaborateItem> XMLCollaborate::Add(const QVariant& /*Key*/)
{
    // Callers must be ready for null here, as with the lookups below.
    return nullptr;
}

std::shared_ptr<CollaborateItem> XMLCollaborate::Item(const QVariant& /*vntIndexKey*/)
{
    return nullptr;
}

std::shared_ptr<CollaborateItem> XMLCollaborate::ItemByIndex(qint32 /*Index*/)
{
    return nullptr;
}

std::shared_ptr<CollaborateItem> XMLCollaborate::ItemByPropertyValue(const QString& /*prop*/,
                                                                     const QString& /*propvalue*/)
{
    return nullptr;
}

qint32 XMLCollaborate::Count()
{
    // Zero agrees with the null lookups, so a loop over the count does not reach ItemByIndex.
    return 0;
}

void XMLCollaborate::Save(const std::shared_ptr<CollaborateItem>& /*Item*/) {}

void XMLCollaborate::Remove(const QVariant& /*Key*/) {}

QVariant XMLCollaborate::NewEnum()
{
    return QVariant();
}

QString XMLCollaborate::Serialize(qint32 /*SerializeOptions*/, qint16 /*Level*/)
{
    return QString();
}

DeserXMLStatus XMLCollaborate::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

QVariant XMLCollaborate::Execute(const QString& Action, const QVariant& Args)
{
    // Other action names are ignored, and the result is an empty variant either way.
    if (Action == u"UseInitNewItem"_s)
        m_useNewItem = com::CBool(Args);
    return QVariant();
}

} // namespace WXN8_PlanData
