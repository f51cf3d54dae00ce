/*
 * Provides stateless helpers that work on sheet views, on texts and on XML nodes. Several come in
 * pairs that undo each other, such as list and collection, or column letters and number. The XML
 * readers hand values to callbacks and leave the caller's presets alone where an attribute is
 * missing. SheetIndex and FormulaNames can change the current sheet or the selection of the view
 * they are given, so a caller that depends on either has to restore it.
 */
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "common/XmlElementOf.h"
#include "platform/com/ComError.h"
#include "platform/com/ItemId.h"
#include "platform/files/AnsiCodePage.h"
#include "platform/sheet/Area.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace WXN8_Workbook::WorkbookHelper {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

QString NewItemID()
{
    return com::NewItemID();
}

QString TrimNull(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString GetTempFolder()
{
    return TrimNull(QDir::tempPath()).left(255);
}

int SheetIndex(platform::sheet::View& view, const QString& sheetName, const QString& newName)
{
    platform::sheet::Book& book = view.book();
    const int count = book.sheetCount();
    for (int i = 1; i <= count; ++i) {
        // Only sheetName is searched for; newName is used solely when this loop finds nothing. A
        // match returns at once and leaves the current sheet and selection as they were.
        if (book.sheetName(i).compare(sheetName, Qt::CaseInsensitive) == 0)
            return i;
    }
    if (newName.isEmpty())
        throw com::ComError(
            com::ComError::ObjectErrorBase, QStringLiteral("WorkbookHelper"), u"No sheet named " + sheetName);
    const int index = book.addSheet(newName);
    // This sheet is added in the background: it is neither made current nor given the table sheet
    // format.
    if (newName != u"userdefinedinfo") {
        view.setCurrentSheet(index);
        PrepareTableSheet(book, index);
        view.SetSelection(1, 1, 1, 1);
    }
    return index;
}

// Takes the extent the view reports, then shrinks it to the last cell that shows text. If 10 rows
// and 5 columns are reported and the last text is in D7, the result is 7 and 4.
void UsedExtent(platform::sheet::View& view, int& row, int& col)
{
    // A failed read counts as 3, the same as the smallest extent, so an error never reaches the
    // caller.
    auto reported = [](auto read) {
        try {
            return qMax(3, read());
        } catch (const std::exception&) {
            return 3;
        }
    };
    row = reported([&] { return view.LastUsedRow(); });
    col = reported([&] { return view.LastCol(); });
    // At the smallest extent the cells are not scanned, so an empty sheet also yields 3 and 3.
    if (row == 3 && col == 3)
        return;
    const int lastCol = col;
    int found = 0;
    for (int r = row; r >= 1 && !found; --r) {
        for (int c = lastCol; c >= 1; --c) {
            if (!view.FormattedTextRC(r, c).isEmpty()) {
                found = r;
                break;
            }
        }
    }
    row = found ? found : 3;
    found = 0;
    // The row limit is already trimmed here; the rows below it were found empty over the full
    // width and need no second look.
    for (int c = lastCol; c >= 1 && !found; --c) {
        for (int r = row; r >= 1; --r) {
            if (!view.FormattedTextRC(r, c).isEmpty()) {
                found = c;
                break;
            }
        }
    }
    col = found ? found : 3;
}

// An empty file and one that cannot be opened give the same result, so callers cannot tell them
// apart.
QString ReadTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return platform::files::AnsiCodePage::decodeText(file.readAll());
}

// Anything but the word itself is false, including "1", "yes" and a "true" with spaces around it.
bool TextToBool(const QString& text)
{
    return text.toUpper() == u"TRUE";
}

QString BoolToText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString Indent(int count)
{
    return count > 0 ? QString(count, u'\t') : QString();
}

XmlNode GetXMLElement(const QVariant& data, const QString& name)
{
    return common::GetXMLElement(data, name);
}

StringCollectionPtr ListToCollection(const QString& text)
{
    auto collection = std::make_shared<StringCollection>();
    if (text.isEmpty())
        return collection;
    // The commas of a formula separate arguments, not list items: "=SUM(A1,B2)" stays one item.
    if (text.startsWith(u'=')) {
        collection->add(text);
        return collection;
    }
    // Empty parts are kept, so "a,,b" gives three items and CollectionToList restores the same
    // text.
    for (const QString& part : text.split(u','))
        collection->add(part);
    return collection;
}

QString CollectionToList(const StringCollectionPtr& collection)
{
    if (!collection)
        return QString();
    QStringList parts;
    for (const QString& item : *collection)
        parts << item;
    return parts.join(u',');
}

// Expects one or two capital letters, where "A" counts as 1: "AB" gives 1 * 26 + 2 = 28. Empty
// text and "(None)" give 0, the value ColumnLetters writes as "(None)".
int ColumnNumber(const QString& letters)
{
    if (letters.isEmpty() || letters.compare(u"(none)", Qt::CaseInsensitive) == 0)
        return 0;
    int number = 0;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const int value = letters.at(i).unicode() - 64;
        number += i + 1 < letters.size() ? value * 26 : value;
    }
    return number;
}

QString ColumnLetters(int column)
{
    if (column == 0)
        return QStringLiteral("(None)");
    if (column >= 1 && column <= 26)
        return QString(QChar(u'A' + column - 1));
    if (column >= 27 && column <= 130) {
        // Subtracting 1 keeps multiples of 26 with the letter before: 52 gives 51 / 26 = 1 and
        // rest 0, thus "AZ", while 53 gives 2 and 1, thus "BA". The upper limit 130 is "DZ";
        // numbers beyond it give an empty text.
        const int first = (column - 1) / 26;
        const int rest = column % 26;
        return QString(QChar(u'A' + first - 1)) + QChar(rest == 0 ? u'Z' : QChar(u'A' + rest - 1));
    }
    return QString();
}

namespace {

// "$" and "!" keep a reference such as Sheet1!$A$1 in one piece. A colon ends a token, so A1:B2
// yields A1 and B2 separately.
bool isTokenCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'!' || c == u'&';
}

bool isKeyword(const QString& token)
{
    static const QStringList keywords = {QStringLiteral("if"),
                                         QStringLiteral("then"),
                                         QStringLiteral("else"),
                                         QStringLiteral("or"),
                                         QStringLiteral("not"),
                                         QStringLiteral("and"),
                                         QStringLiteral("true"),
                                         QStringLiteral("false")};
    return keywords.contains(token.toLower());
}

} // namespace

// Cuts the formula into tokens and drops keywords, numbers and repeats. "=IF(Sales>100,Sales,'My
// Sheet'!A1)" leaves Sales and 'My Sheet'!A1. Without a view, function names such as SUM stay in
// the result, since only the selection test can turn them away.
StringCollectionPtr FormulaNames(const QString& formula, platform::sheet::View* view)
{
    auto names = std::make_shared<StringCollection>();
    auto take = [&](const QString& token) {
        if (token.isEmpty() || isKeyword(token) || names->contains(token))
            return;
        bool numeric = false;
        token.toDouble(&numeric);
        if (numeric)
            return;
        if (view) {
            try {
                // The selection itself is the test: a raise means the token is no range. The last
                // accepted token stays selected.
                view->setSelection(token);
            } catch (const std::exception&) {
                return;
            }
        }
        names->add(token, token);
    };
    QString token;
    bool quoted = false;
    for (QChar c : formula) {
        // Between apostrophes every character belongs to the token, so sheet names may hold
        // spaces. A doubled apostrophe switches the state twice and leaves it unchanged.
        if (c == u'\'') {
            quoted = !quoted;
            token += c;
        } else if (quoted || isTokenCharacter(c)) {
            if (c == u'&' && token.isEmpty() && !quoted)
                continue;
            token += c;
        } else {
            take(token);
            token.clear();
        }
    }
    // The loop hands over a token only at a separator, so one that ends the formula is still
    // pending here.
    take(token);
    return names;
}

QString CData(const QString& value)
{
    QString text = value;
    // "]]>" cannot stand inside one section: it is split over two.
    text.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return u"<![CDATA[" + text + u"]]>";
}

QString CDataElement(int level, const QString& name, const QString& value)
{
    return Indent(level) + u'<' + name + u'>' + CData(value) + u"</" + name + u'>';
}

bool ReadElement(const QVariant& data,
                 const QString& name,
                 QString& id,
                 const std::function<void(const platform::xml::XmlNode& child)>& read)
{
    const XmlNode element = GetXMLElement(data, name);
    if (element.isNull())
        return false;
    // Without the attribute id keeps what the caller put there.
    if (element.hasAttribute(QStringLiteral("id")))
        id = element.attribute(QStringLiteral("id"));
    for (XmlNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        // What a child's reader stored before it raised stays stored, and the result is still
        // true.
        try {
            read(node);
        } catch (const std::exception&) {
        }
    }
    return true;
}

QList<XmlNode> ChildElements(const XmlNode& parent, const QString& name)
{
    QList<XmlNode> out;
    for (XmlNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && (name.isEmpty() || node.nodeName() == name))
            out << node;
    }
    return out;
}

void ReadIntegerAttribute(const XmlNode& node, const QString& name, const std::function<void(qint64)>& set)
{
    if (!node.hasAttribute(name))
        return;
    bool ok = false;
    // Text such as "12.5" or an empty value fails to convert, so set is not called and the
    // caller's default stands.
    const qint64 value = node.attribute(name).trimmed().toLongLong(&ok);
    if (ok)
        set(value);
}

QString SheetReference(const QString& sheetName, const QString& reference)
{
    return platform::sheet::quotedSheetName(sheetName) + u'!' + reference;
}

} // namespace WXN8_Workbook::WorkbookHelper
