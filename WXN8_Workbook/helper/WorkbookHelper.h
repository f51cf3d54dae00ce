#pragma once

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace platform::sheet {
class Book;
class FormatChange;
class View;
} // namespace platform::sheet

namespace WXN8_Workbook {

class TableDefItem;

/** A list of texts, each with an optional key (keys ignore letter case). */
using StringCollection = com::KeyedCollection<QString>;
using StringCollectionPtr = std::shared_ptr<StringCollection>;

/** Routines shared by the definition classes of the workbook library. */
namespace WorkbookHelper {

/** 32 upper-case hex digits of a new GUID. */
QString NewItemID();
/** The text up to its first NUL character. */
QString TrimNull(const QString& text);
QString GetTempFolder();
/**
 * 1-based index of the sheet named sheetName (any letter case). When there is none, a non-empty newName adds a
 * sheet of that name (made current with (1,1) selected, unless it is "userdefinedinfo"); an empty one raises
 * the object error 0.
 */
int SheetIndex(platform::sheet::View& view, const QString& sheetName, const QString& newName = QString());
/**
 * Gives the cells of the table sheet's first 256 rows that hold nothing in the book's plain format the format of a
 * new table sheet: unlocked, Arial 10, no font style.
 */
void PrepareTableSheet(platform::sheet::Book& book, int sheet);
/**
 * Whether the cell holds nothing and has the format PrepareTableSheet gives it there (also as a workbook file gives
 * it back): a workbook file need not keep it, as PrepareTableSheet makes it again.
 */
bool IsPreparedCell(const platform::sheet::Book& book, int sheet, int row, int col);
/**
 * Last row and column of the view's current sheet that hold a shown text; 3 and 3 when the sheet reports no more,
 * below 3 when the data end in the first two rows or columns.
 */
void UsedExtent(platform::sheet::View& view, int& row, int& col);
/** The whole text of a file (UTF-8, else the Western code page); empty when it cannot be read. */
QString ReadTextFile(const QString& path);
bool TextToBool(const QString& text);
QString BoolToText(bool value);
QString Indent(int count);
/** The element of the text or node when its name is name (any name when name is empty); a null node otherwise. */
platform::xml::XmlNode GetXMLElement(const QVariant& data, const QString& name);
StringCollectionPtr ListToCollection(const QString& text);
QString CollectionToList(const StringCollectionPtr& collection);
int ColumnNumber(const QString& letters);
QString ColumnLetters(int column);
/** The name tokens of a formula; with a view, only those that select a range in it. */
StringCollectionPtr FormulaNames(const QString& formula, platform::sheet::View* view = nullptr);

/** A value as a CDATA section that reads back unchanged, also when it holds "]]>". */
QString CData(const QString& value);
/** One line of written XML: level tabs and the element name holding the value as a CDATA section. */
QString CDataElement(int level, const QString& name, const QString& value);
/**
 * Finds the element named name in data (text or node), reads its id attribute into id when it has one and
 * hands each child element to read in order; a child whose reading raises is passed over. False when there
 * is no such element.
 */
bool ReadElement(const QVariant& data,
                 const QString& name,
                 QString& id,
                 const std::function<void(const platform::xml::XmlNode& child)>& read);
/** The child elements of a node, of the given name when one is given. */
QList<platform::xml::XmlNode> ChildElements(const platform::xml::XmlNode& parent, const QString& name = QString());
/** Hands the attribute's whole-number value to set; a missing or unreadable attribute sets nothing. */
void ReadIntegerAttribute(const platform::xml::XmlNode& node,
                          const QString& name,
                          const std::function<void(qint64)>& set);
/** "sheet!reference" with the sheet name quoted where a reference needs it ('My Sales'!$A$1). */
QString SheetReference(const QString& sheetName, const QString& reference);

/** "User" and the first four characters of the text. */
QString UserSheetName(const QString& text);
/**
 * The column numbers of a list such as "A:C,E" whose width is above 0, after a leading 0; empty when a width
 * cannot be read.
 */
QList<int> ColumnListNumbers(const QString& list, platform::sheet::View& view);
/**
 * Whether an insert at this sheet row of the definition's table is repeated elsewhere; targets then lists the
 * ranges it is repeated in (on the rule path the rule's own range first).
 */
bool DuplicateInsertTargets(qint32 row,
                            const TableDefItem& definition,
                            platform::sheet::View& view,
                            QStringList& targets);
/**
 * The values of a named range (rowOffset or colOffset -1: all its rows or columns, as a 1-based two-dimensional
 * array) or of one of its cells; numeric texts become numbers. Raises when the name is unknown.
 */
QVariant RangeValues(
    platform::sheet::View& view, const QString& rangeName, qint32 rowOffset, qint32 colOffset, bool valuesOnly = false);
/**
 * The formula text with "_<digit>" dropped from the name tokens that accept takes (the token and its stripped
 * form): the numbered copies of names a paste adds are folded back. Texts in double quotes are left alone.
 */
QString StripUnderscoreDigits(const QString& formula,
                              const std::function<bool(const QString& token, const QString& stripped)>& accept);
/** Whether the text reads as a number in the user's locale or in the en-US form. */
bool IsNumericText(const QString& text);
/** The number a numeric text reads as (0 for an empty text). */
double NumericValue(const QString& text);
/** Sets the font properties that a `font` element's attributes name (name, size, color, bold, italic). */
void ReadFontXML(const platform::xml::XmlNode& font, platform::sheet::FormatChange& format);
/** The error element handed out when a spreadsheet file cannot be used. */
QString ExcelErrorXML(const QString& number, const QString& description);
/** Sets the font, border and pattern properties that the format element describes. */
void ApplyFormatXML(const QVariant& formatXML, platform::sheet::FormatChange& format);
/**
 * Whether a currency rewrite touches a number format: not "0", "General", a percentage or a date with capital
 * MM or YY, and holding "$" or the previous symbol.
 */
bool IsCurrencyFormat(const QString& format, const QString& previousSymbol);
/**
 * A number format with the previous currency symbol, "$" and any locale currency tag ("[$$-1009]") turned into
 * the current symbol; symbols of two or more characters go in double quotes, "[Red]" stays.
 */
QString RewriteCurrencyFormat(const QString& format, const QString& symbol, const QString& previousSymbol);

} // namespace WorkbookHelper
} // namespace WXN8_Workbook
