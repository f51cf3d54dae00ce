/*
 * Writes and replaces an item's child relationships as children markup, using the relationship
 * store reached through IData. The two inner functions raise when the store or its relationships
 * are absent. The two answer functions wrap them for a collection: they compare the requested id
 * with the current item's, and log a ComError instead of passing it on.
 */
#include "WXN8_PlanData/items/ItemChildrenText.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/relationships/MyChildren.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlNode.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData::ItemChildrenText {

QString serialize(IData* store, const QString& id, qint16 Level)
{
    if (!store)
        com::raise(com::ComError::ObjectVariableNotSet);
    const std::shared_ptr<IParentChild> relationships = store->ParentChild();
    if (!relationships)
        com::raise(com::ComError::ObjectVariableNotSet);
    QString text = Helper::Indent(Level) + u"<children>"_s;
    // An id with no children object still gets the opening and closing lines, so the result is a
    // well-formed element in either case.
    if (const std::shared_ptr<MyChildren> children = relationships->GetChildren(id)) {
        for (const std::shared_ptr<AttachedItem>& row : children->rows()) {
            text += u"\r\n"_s + Helper::Indent(qint16(Level + 1)) + row->Serialize(sxmlDefault, 1, u"parentchild"_s);
        }
    }
    return text + u"\r\n"_s + Helper::Indent(Level) + u"</children>"_s;
}

void deserialize(IData* store, const QString& id, const QString& sXML)
{
    if (!store)
        com::raise(com::ComError::ObjectVariableNotSet);
    const std::shared_ptr<IParentChild> relationships = store->ParentChild();
    if (!relationships)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The old rows go before the text is looked at, so a text without a children element clears
    // the relationships and adds none. Rows read below therefore do not mix with earlier ones.
    relationships->RemoveChildRelationships(id, false);
    const XmlNode children = Helper::GetXMLElement(QVariant(sXML), u"children"_s);
    if (children.isNull())
        return;
    for (XmlNode row = children.firstChild(); !row.isNull(); row = row.nextSibling()) {
        // Only the row is handed over, not the id, so the relationship is built from what the row
        // itself says. Comments, blank text and other elements are passed over.
        if (row.isElement() && row.nodeName() == u"parentchild"_s)
            relationships->Deserialize(QVariant::fromValue(row));
    }
}

QString answerSerialize(IData* store, const IXMLObjectLoad* current, const QString& id, qint16 Level)
{
    try {
        // An empty element means the id is not the current item's, while an empty string means
        // that writing failed.
        return (current && id == current->ID()) ? serialize(store, id, Level) : u"<children/>"_s;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"answerSerialize"_s);
        return QString();
    }
}

void answerDeserialize(
    IData* store, const IXMLObjectLoad* current, const QString& id, const QString& sXML, bool lowerGuard)
{
    try {
        // With lowerGuard, a missing store or relationship object ends the call quietly here.
        // Without it the guard stays null, the guard steps are skipped, and a missing store raises
        // inside deserialize once the id matches.
        const std::shared_ptr<IParentChild> guard = (lowerGuard && store) ? store->ParentChild() : nullptr;
        if (lowerGuard && !guard)
            return;
        const bool disabled = guard && guard->DisableSetRelationship();
        if (guard)
            guard->setDisableSetRelationship(false);
        if (current && id == current->ID())
            deserialize(store, id, sXML);
        if (guard)
            guard->setDisableSetRelationship(disabled);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"answerDeserialize"_s);
    }
}

} // namespace WXN8_PlanData::ItemChildrenText
