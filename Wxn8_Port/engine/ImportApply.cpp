#include "Wxn8_Port/engine/Import.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/PortTexts.h"
#include "Wxn8_Port/document/PlanItems.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <cmath>

// Writing the chosen entries into the target plan: added as new items or over the items they replace.

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace Wxn8_Port {

namespace {

/** Of an item's other properties only the instructions and examples travel with an added item. */
QString withoutOtherProperties(const QString& xml)
{
    XmlDocument document;
    if (!document.loadXML(xml))
        return xml;
    XmlNode properties = document.documentElement().selectSingleNode(u"otherproperties"_s);
    if (properties.isNull() || properties.selectSingleNode(u"prop"_s).isNull())
        return xml;
    const auto dropped = properties.selectNodes(u"prop[not(@name='instructionsandexamples')]"_s);
    for (qsizetype i = 0; i < dropped.length(); ++i)
        properties.removeChild(dropped.item(i));
    return document.documentElement().xml();
}

qint32 percent(qint32 part, qint32 count)
{
    return qint32(std::nearbyint(double(part) / count * 100.0));
}

} // namespace

bool Import::ApplyItems()
{
    if (!m_items || !hasData(m_targetPlan))
        com::raise(com::ComError::ObjectVariableNotSet);
    emit beforeImport();
    m_targetPlan->Outline()->Refresh();
    qint32 n = 0;
    const qint32 count = m_items->Count();
    const QList<Entry> entries = m_items->Items().items();
    for (Entry entry : entries) {
        if (!entry->Import())
            continue;
        ++n;
        if (entry->AddAsNew())
            addAsNew(entry);
        else if (entry->TargetItem())
            overwrite(entry);
        qint32 first = percent(n, count);
        qint32 second = percent(n + 1, count);
        QString caption = u"Import"_s;
        emit progressBar(first, second, caption);
    }
    if (n >= 1)
        m_targetPlan->Outline()->Refresh();
    qint32 done = -1;
    qint32 alsoDone = -1;
    QString caption = u"Import"_s;
    emit progressBar(done, alsoDone, caption);
    emit afterImport();
    return n >= 1;
}

void Import::addAsNew(const Entry& entry)
{
    Entry raised = entry;
    emit beforeAddAsNew(raised);
    const Node source = entry->SourceItem();
    const auto target = m_targetPlan->Data();
    std::shared_ptr<QObject> item =
        target->Add(NodeTypeEnum(source->NodeType()), QString(), QString(), QString(), false);
    if (!item)
        return;
    const QString newId = PlanItems::id(item.get());
    const auto data = source->GetDataItem();
    if (!data)
        com::raise(com::ComError::ObjectVariableNotSet);
    PlanItems::deserialize(item.get(), withoutOtherProperties(PlanItems::serialize(data.get())));
    PlanItems::cleanText(item.get(), PlanItems::pictureFolder(m_targetPlan.get()));
    PlanItems::setID(item.get(), newId);
    PlanItems::setNodeType(item.get(), source->NodeType());
    PlanItems::setTitle(
        item.get(), target->GetUniqueTitle(NodeTypeEnum(source->NodeType()), PlanItems::title(item.get()), QString()));
    PlanItems::setAddedByUser(item.get(), true);
    target->Save(item);

    // Under the same parent as in the source when the target outline has that parent, else at the top.
    QString parentKey = newId;
    const PlanRef origin = sourceStore();
    if (hasData(origin) && origin->Data()->ParentChild()) {
        const auto row = origin->Data()->ParentChild()->Item(source->ID());
        const QString parentId = row ? com::CStr(row->ParentID()) : QString();
        if (!parentId.isEmpty() && m_targetPlan->Outline()->IsItemQualified(parentId))
            parentKey = parentId;
    }
    std::shared_ptr<QObject> placed = target->Item(newId, NodeTypeEnum(source->NodeType()));
    if (placed)
        target->ParentChild()->SetRelationship2(placed, parentKey, QString(), false);
}

void Import::overwrite(const Entry& entry)
{
    Entry raised = entry;
    emit beforeOverwrite(raised);
    const Node source = entry->SourceItem();
    const Node target = entry->TargetItem();
    std::shared_ptr<QObject> data = source->GetDataItem();
    if (!data)
        com::raise(com::ComError::ObjectVariableNotSet);
    PlanItems::setTitle(data.get(), target->Title());
    PlanItems::setID(data.get(), target->ID());
    emit beforeOverwrite(raised);
    if (source->ID().compare(PlanItems::id(data.get()), Qt::CaseInsensitive) != 0) {
        // A mapped entry: the host converted the item and keeps it in the source under the target's id.
        const PlanRef origin = sourceStore();
        data = hasData(origin) ? origin->Data()->Item(target->ID(), nodePlansetting) : nullptr;
        if (!data) {
            PortTexts::setLocale(m_localeId);
            PortLibrary::ShowMessage(
                PortTexts::text(u"messages"_s, u"overwrite-nothing"_s).replace(u"#TITLE#"_s, target->Title()),
                PortLibrary::Information);
            return;
        }
        PlanItems::setTitle(data.get(), target->Title());
    }
    PlanItems::setNodeType(data.get(), target->NodeType());
    PlanItems::cleanText(data.get(), PlanItems::pictureFolder(m_targetPlan.get()));
    m_targetPlan->Data()->Save(data);
}

} // namespace Wxn8_Port
