/*
 * Writes the chosen entries one after another, noting for each what is needed to undo it. New
 * items are added with a fresh id and a unique title, while replacements are saved under the
 * target's id and title. An interruption is noticed only between entries; the notes are then
 * worked through backwards and the target's dirty flag is put back. The list must exist and the
 * target plan must have data before ApplyItems is called.
 */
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
#include "platform/com/Interruption.h"
#include "platform/com/Variant.h"

#include <QtCore/QScopeGuard>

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
    // With the props "instructionsandexamples" and "x", only "x" is selected and removed. Text
    // that cannot be parsed, or that has no prop, is returned unchanged above.
    const auto dropped = properties.selectNodes(u"prop[not(@name='instructionsandexamples')]"_s);
    for (qsizetype i = 0; i < dropped.length(); ++i)
        properties.removeChild(dropped.item(i));
    return document.documentElement().xml();
}

// Halves round to the even number in the default rounding mode: 1 of 8 is 12.5 and gives 12, 3 of
// 8 is 37.5 and gives 38. count must not be 0.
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
    const auto target = m_targetPlan->Data();
    // Taken before the first write, because undoing also saves items and could leave an unchanged
    // plan marked as changed.
    const bool wasDirty = target->IsDirty();
    qint32 n = 0;
    const qint32 count = m_items->Count();
    const QList<Entry> entries = m_items->Items().items();
    QList<Written> written;
    bool interrupted = false;
    try {
        for (Entry entry : entries) {
            if (!entry->Import())
                continue;
            ++n;
            // Adding wins over a target item when an entry has both. An entry with neither writes
            // nothing but still counts in n, and so in the return value.
            if (entry->AddAsNew()) {
                const QString id = addAsNew(entry);
                if (!id.isEmpty())
                    written.append({id, entry->SourceItem()->NodeType(), std::nullopt});
            } else if (const Node replaced = entry->TargetItem()) {
                // The old content must be taken as text before overwrite runs, as it is all that
                // takeBack has to restore the item from.
                if (const auto before = target->Item(replaced->ID(), NodeTypeEnum(replaced->NodeType())))
                    written.append({replaced->ID(), replaced->NodeType(), PlanItems::serialize(before.get())});
                overwrite(entry);
            }
            qint32 first = percent(n, count);
            qint32 second = percent(n + 1, count);
            QString caption = u"Import"_s;
            emit progressBar(first, second, caption);
            // Raises when the user has interrupted. Standing after the write and its note, it
            // never leaves an entry half written or missing from the undo list.
            com::Interruption::check();
        }
    } catch (const com::ComError& error) {
        if (error.number() != com::Interruption::ErrorNumber)
            throw;
        interrupted = true;
        takeBack(written);
        target->setIsDirty(wasDirty);
    }
    if (n >= 1)
        m_targetPlan->Outline()->Refresh();
    qint32 done = -1;
    qint32 alsoDone = -1;
    QString caption = u"Import"_s;
    // Sent after an interruption too, together with afterImport, so that listeners can close what
    // they opened at the start.
    emit progressBar(done, alsoDone, caption);
    emit afterImport();
    if (interrupted) {
        reject(u"cannot-interrupted"_s);
        return false;
    }
    return n >= 1;
}

// Goes from the last write to the first, so an item changed twice ends with its earliest content.
// An empty `previous` marks an added item, which is removed together with its relationship.
void Import::takeBack(const QList<Written>& written)
{
    const auto target = m_targetPlan->Data();
    // A replaced item goes back as it was, with its own time of change.
    const bool stamping = target->UseAutoLastModified();
    target->setUseAutoLastModified(false);
    // Restores the store's setting on every way out, including an error raised while items are
    // being restored.
    const auto restamp = qScopeGuard([&] { target->setUseAutoLastModified(stamping); });
    for (auto it = written.crbegin(); it != written.crend(); ++it) {
        const auto type = NodeTypeEnum(it->nodeType);
        if (!it->previous) {
            target->ParentChild()->RemoveRelationship(it->id);
            target->Remove(it->id, type);
            continue;
        }
        std::shared_ptr<QObject> item = target->Item(it->id, type);
        if (!item)
            continue;
        PlanItems::deserialize(item.get(), *it->previous);
        target->Save(item);
    }
}

// The store creates an empty item first, and its id is kept in newId, because reading in the
// source's content replaces the id as well. Id, node type and title are therefore set after
// deserialize.
QString Import::addAsNew(const Entry& entry)
{
    Entry raised = entry;
    emit beforeAddAsNew(raised);
    const Node source = entry->SourceItem();
    const auto target = m_targetPlan->Data();
    std::shared_ptr<QObject> item =
        target->Add(NodeTypeEnum(source->NodeType()), QString(), QString(), QString(), false);
    if (!item)
        return QString();
    const QString newId = PlanItems::id(item.get());
    const auto data = source->GetDataItem();
    if (!data)
        com::raise(com::ComError::ObjectVariableNotSet);
    PlanItems::deserialize(item.get(), withoutOtherProperties(PlanItems::serialize(data.get())));
    // Cleans the text before the item is saved, against the target plan's picture folder, since
    // that is where the item will look for its pictures.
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
    return newId;
}

// Saves the source's data over the target item by giving it the target's title and id first. Ids
// that differ only in case count as the same item and go straight to the save; "T1" mapped to "T2"
// takes the branch for converted items.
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
            // The locale is set before the text is looked up, so that the message comes in the
            // job's language. The return leaves the target item as it was.
            PortTexts::setLocale(m_localeId);
            PortLibrary::ShowMessage(
                PortTexts::text(u"messages"_s, u"overwrite-nothing"_s).replace(u"#TITLE#"_s, target->Title()),
                PortLibrary::Information);
            return;
        }
        // The converted item is another object than the one titled above, so it needs the target's
        // title as well.
        PlanItems::setTitle(data.get(), target->Title());
    }
    PlanItems::setNodeType(data.get(), target->NodeType());
    PlanItems::cleanText(data.get(), PlanItems::pictureFolder(m_targetPlan.get()));
    m_targetPlan->Data()->Save(data);
}

} // namespace Wxn8_Port
