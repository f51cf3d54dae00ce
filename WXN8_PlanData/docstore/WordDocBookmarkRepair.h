#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

/**
 * Puts back the item bookmarks of a plan kept in bookmark form that another word processor dropped or moved, as
 * LibreOffice does with a bookmark that starts where another one does: an item is found by its title bookmark, or
 * by the heading right before its body bookmark, and its bookmark is made to reach over its title and body again.
 * A contents list without its bookmark gets one too.
 */
class WordDocBookmarkRepair
{
public:
    /**
     * Repairs the document's bookmarks; `kinds` (item id to item prefix such as "WxnOrgCh", as the plan's part lists
     * them) names the kind of an item whose bookmark is gone; without it the kind is read from the item's text.
     */
    static void repair(platform::wordproc::WordDocument& document, const QHash<QString, QString>& kinds);
    /** The item bookmarks of the document: item id to item prefix, for the plan's part. */
    static QHash<QString, QString> itemKinds(const platform::wordproc::WordDocument& document);
};

} // namespace WXN8_PlanData
