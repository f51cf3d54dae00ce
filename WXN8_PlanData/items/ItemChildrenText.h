#pragma once

#include <QtCore/QString>

namespace WXN8_PlanData {

class IData;
class IXMLObjectLoad;

/** How the item collections answer their current item's children events through the relationship store. */
namespace ItemChildrenText {

/** `Level` tabs, "<children>", one `parentchild` line per relationship row of the id, and the closing line. */
QString serialize(IData* store, const QString& id, qint16 Level);
/** Replaces the direct child relationships of the id by the `parentchild` rows of a `children` element. */
void deserialize(IData* store, const QString& id, const QString& sXML);
/** A collection's answer to its current item's request for children text ("<children/>" for another id). */
QString answerSerialize(IData* store, const IXMLObjectLoad* current, const QString& id, qint16 Level);
/**
 * A collection's answer to its current item's children text: read only for the current item's id; with
 * `lowerGuard`, relationship setting is allowed meanwhile and its guard restored after. Errors end it quietly.
 */
void answerDeserialize(
    IData* store, const IXMLObjectLoad* current, const QString& id, const QString& sXML, bool lowerGuard);

} // namespace ItemChildrenText
} // namespace WXN8_PlanData
