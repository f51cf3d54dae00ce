#pragma once

#include <QtCore/QString>

namespace WXN8_PlanData {

class OutlineNodeItem;

/** The content a node's publish element carries: text and pictures of pages and topics, table texts, pictures and
 *  data of charts. Table and chart content comes from the plan's holders, or from the list's own holder when
 *  the list reaches no plan. */
namespace OutlinePublishContent {

/** The content text ("" for none). Failures inside leave the text built so far. */
QString Build(OutlineNodeItem& node, qint32 SerializeOptions);

} // namespace OutlinePublishContent

} // namespace WXN8_PlanData
