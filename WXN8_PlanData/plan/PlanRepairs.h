#pragma once

#include <QtCore/QStringList>

namespace platform::xml {
class XmlNode;
}

namespace WXN8_PlanData::PlanRepairs {

/**
 * What reading the plan element corrects and the user should hear of before a save makes it final: each setting id
 * and each topic, table or chart id that stands more than once (only the first copy is kept), one line each.
 */
QStringList repeatedEntries(const platform::xml::XmlNode& plan);
/** True when the plan element (the document element, or the plan element inside it) holds any element. */
bool hasContent(const platform::xml::XmlNode& root);

} // namespace WXN8_PlanData::PlanRepairs
