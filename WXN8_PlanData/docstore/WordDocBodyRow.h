#pragma once

#include <QtCore/QString>

namespace WXN8_PlanData {

/**
 * One row of the outline of a plan kept in a word-processor document: the key (an item's id, "appendix.table" for a
 * copy in the appendix), the node type, the parent's key, the order among its siblings (-1 when the row gives none);
 * as the body shows it also its level, title and outline number.
 */
struct WordDocBodyRow
{
    QString key;
    qint32 type = 0;
    QString parent;
    int order = 0;
    int level = 0;
    QString title;
    QString number;
};

} // namespace WXN8_PlanData
