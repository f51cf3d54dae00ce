#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace platform::xml {
class XmlNode;
} // namespace platform::xml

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

    /** The `parentchild` rows of a relationship group's element, in the order it holds them. */
    static QList<WordDocBodyRow> readGroup(const platform::xml::XmlNode& group);
    /** Writes the rows into a group's element in place of what it held. */
    static void writeGroup(platform::xml::XmlNode group, const QList<WordDocBodyRow>& rows);
    /** The rows by their parent's key, each list in outline order: by order, a row without one after its siblings. */
    static QHash<QString, QList<WordDocBodyRow>> byParent(const QList<WordDocBodyRow>& rows);
};

} // namespace WXN8_PlanData
