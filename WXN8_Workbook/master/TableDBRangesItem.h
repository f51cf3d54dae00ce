#pragma once

#include "WXN8_Workbook/helper/WorkbookHelper.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QString>

#include <memory>

namespace WXN8_Workbook {

/** Where one financial table lives in the workbook, and its save state. */
struct TableDBRangesItem
{
    QString ID;
    bool IsDirty = false;
    QString dbRangeGroupName;
    StringCollectionPtr dbRanges = std::make_shared<StringCollection>();
    QString LastSavedID;
    /** A digest of the blocks the plan's item was last given or loaded from; empty when not known. */
    QByteArray SavedBlocks;
    QString WorksheetName;
    QString PrintCols;
    QString AppCols;
    qint16 DuplicateInsertCol = 0;
    StringCollectionPtr RangeNames = std::make_shared<StringCollection>();
    bool IsUserAdded = false;
    QString Title;
    QString PrintRange;
    StringCollectionPtr LinkedTables = std::make_shared<StringCollection>();
    qint16 InsertRulesCol = 20;
    qint16 RowHelpCol = 26;
    StringCollectionPtr colPublishHideRanges = std::make_shared<StringCollection>();
    QString AppYearCols;
    qint16 QuartersRulesCol = 0;
    QString QuarterlyCols;
    bool PAVObject = false;
    qint32 PAVNumber = 0;
    qint16 PAVFirstMonthColumn = 0;
    /** The definition's duplicate-insert rules element, shared with it. */
    platform::xml::XmlNode objInsertRules;
};

using TableDBRangesItemPtr = std::shared_ptr<TableDBRangesItem>;
using TableRegistry = com::KeyedCollection<TableDBRangesItemPtr>;

} // namespace WXN8_Workbook
