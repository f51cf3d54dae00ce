#pragma once

#include <QtCore/QString>

namespace WXN8_PlanData {

class IData;

/** How the item collections answer their current item's children events through the relationship store. */
namespace ItemChildrenText {

/** `Level` tabs, "<children>", one `parentchild` line per relationship row of the id, and the closing line. */
QString serialize(IData* store, const QString& id, qint16 Level);
/** Replaces the direct child relationships of the id by the `parentchild` rows of a `children` element. */
void deserialize(IData* store, const QString& id, const QString& sXML);

} // namespace ItemChildrenText
} // namespace WXN8_PlanData
