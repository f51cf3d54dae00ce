#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_AcctgTables {

/**
 * Row mechanics on a plan table's `tableblocks` element: blocks of rows (`r`) of cells (`c`), the first cell the
 * row's name, "*null*" an empty cell, a text starting with "=" a formula. Every operation skips what it cannot
 * do and goes on.
 */
namespace BlockRows {

/** The block of `tableblocks` whose id is `blockId`, found without pasting the id into an expression. */
platform::xml::XmlNode findBlock(const platform::xml::XmlNode& tableBlocks, const QString& blockId);
/** The first block with that id anywhere below `node`'s document element. */
platform::xml::XmlNode findBlockAnywhere(const platform::xml::XmlNode& node, const QString& blockId);
/** The element children of `node`, in order. */
QList<platform::xml::XmlNode> elementChildren(const platform::xml::XmlNode& node);

/**
 * Gives each of `names` (in order) a row in the block `blockId`, right after its first row, when no row's name cell
 * equals it exactly; each added name is appended to `addedNames`. Then every block whose id is in `companions` (any
 * letter case) gets one unnamed blank row per added name (all of `addedNames`), and when any name was added every
 * formula cell of the table becomes "*null*". An empty `blockId` only adds the companion rows.
 */
void mergeAccountRows(const platform::xml::XmlNode& tableBlocks,
                      const QString& blockId,
                      const QStringList& names,
                      QStringList& addedNames,
                      const QStringList& companions);
/**
 * A copy of the block's first row, named `name` (or unnamed), whose number cells read "0" and the others "*null*",
 * inserted right after the block's first row, where the workbook inserts rows into a block.
 */
void insertBlankRow(const platform::xml::XmlNode& block, const QString& name);
/** Every cell of the node's document whose text starts with "=" becomes "*null*". */
void clearFormulaCells(const platform::xml::XmlNode& node);

/** The cell texts "*null*" and formulas read as not numbers; "1,200" and "0.05" do. */
bool isNumberText(const QString& text);
/** The cell's number, read as `isNumberText` does; 0 for an empty cell and for a text that is no number. */
double numberOf(const QString& text);
/** An amount with up to 15 significant digits, a point and no grouping. */
QString amountText(double amount);
/** A percentage option as the growth-rate cell's text: 5 gives 0.05. */
QString rateText(qint16 percent);
/** "=" amount separator row ")", as in "=1200* (1 + B13)". */
QString growthFormula(double amount, const QString& separator, int rowNumber);
/** The day count since 30 December 1899 of `when`, rounded half to even (from noon on, tomorrow's). */
qint32 dayNumber(const QDateTime& when);
/** One table item of a batch: CR LF before each of its four pieces. */
QString tableItemText(const QString& tableId, const QString& tableBlocksXml, const QDateTime& when);
/** Sets the text of the row's cell at `index`; false when the row has no such cell. */
bool setCell(const platform::xml::XmlNode& row, int index, const QString& text);
QString cellText(const platform::xml::XmlNode& row, int index);

} // namespace BlockRows

} // namespace WXN8_AcctgTables
