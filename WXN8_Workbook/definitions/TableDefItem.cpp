/*
 * Holds one table definition and converts it between a sheet row of 25 columns and a
 * <tableDefItem> XML element. Lists of range names travel as delimited text, flags as words and
 * some column positions as letters. The builder definition and the formula resets are XML
 * fragments stored inside single cells. Where no builder definition is stored, its values are
 * obtained from listeners through signals. Loading depends on order: the builder step uses
 * properties read before it, and the formula resets use the data ranges that the builder step
 * leaves behind.
 */
#include "WXN8_Workbook/definitions/TableDefItem.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

#include <functional>

namespace WXN8_Workbook {

using namespace WorkbookHelper;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

const QString kTableDefItemCrLf = QStringLiteral("\r\n");

/** Runs one step of a reader; a step that fails leaves its property as it was. */
void tableDefItemStep(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception&) {
    }
}

/** The number a text starts with (blanks, sign, digits, one point), 0 when it starts with none. */
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    // One point is accepted and a second one ends the number: "-3.5.1" gives -3.5 and "12 rows"
    // gives 12. A lone sign does not convert and gives 0.
    bool point = false;
    while (end < t.size() && (t[end].isDigit() || (t[end] == u'.' && !point))) {
        point = point || t[end] == u'.';
        ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

QString textAt(const QVariantList& values, int column)
{
    // The exception matters: a column missing from a short row makes tableDefItemStep keep the old
    // property, whereas a cell that is present but empty overwrites it with an empty string.
    if (column < 1 || column > values.size())
        throw std::out_of_range("no such column");
    const QVariant& value = values.at(column - 1);
    return com::isEmpty(value) ? QString() : com::CStr(value);
}

XmlNode emptyRules()
{
    // Each call builds its own document, so attributes set on one item's rules do not show up in
    // another's.
    XmlDocument document;
    document.loadXML(QStringLiteral("<duplicateInsertRules></duplicateInsertRules>"));
    return document.documentElement();
}

} // namespace

TableDefItem::TableDefItem(QObject* parent)
    : QObject(parent), colDataRanges(std::make_shared<StringCollection>()),
      colHideRanges(std::make_shared<StringCollection>()), objInsertRules(emptyRules())
{
}

TableDefItem::~TableDefItem() = default;

// Turns delimited text into a list without repeats. With a comma as delimiter, "a,0,,b,a" gives a
// and b. The result is never null, even for empty text.
StringCollectionPtr TableDefItem::SplitList(const QString& text, const QString& delimiter)
{
    auto list = std::make_shared<StringCollection>();
    if (text.isEmpty())
        return list;
    // A formula is kept whole, since its own separators would otherwise tear it apart. JoinList
    // gives back the same text.
    if (text.startsWith(u'=')) {
        list->add(text);
        return list;
    }
    for (const QString& part : text.split(delimiter)) {
        // Empty parts and "0" are no names.
        if (part.isEmpty() || part == u"0" || list->contains(part))
            continue;
        // The part is also its own key, which is what lets contains recognise a repeat.
        list->add(part, part);
    }
    return list;
}

QString TableDefItem::JoinList(const StringCollectionPtr& list, const QString& delimiter)
{
    // A list that was never set is treated like an empty one.
    if (!list)
        return QString();
    QStringList parts;
    for (const QString& item : *list)
        parts << item;
    return parts.join(delimiter);
}

// Each column is read in a step of its own, so one bad cell costs only its own property. The steps
// do not follow the column order throughout, because some use the results of earlier ones.
void TableDefItem::setDefinitionArray(const QVariantList& a)
{
    tableDefItemStep([&] { m_title = textAt(a, 1); });
    tableDefItemStep([&] { Worksheet = textAt(a, 2); });
    tableDefItemStep([&] { m_id = textAt(a, 3); });
    tableDefItemStep([&] { RangeNames = SplitList(textAt(a, 4)); });
    tableDefItemStep([&] { dbRangeGroupName = textAt(a, 5); });
    tableDefItemStep([&] { Views = TextToBool(textAt(a, 6)); });
    tableDefItemStep([&] { FixedRows = com::CInt(textAt(a, 7)); });
    // The cell holds either a word or a count. A count of "-1" is stored as 1, and a true word
    // without a number also becomes 1.
    tableDefItemStep([&] {
        const QString value = textAt(a, 8);
        FixedCols = TextToBool(value);
        if (com::IsNumeric(value))
            FixedCols2 = qint16(qAbs(com::CInt(value)));
        else
            FixedCols2 = FixedCols ? 1 : 0;
    });
    tableDefItemStep([&] { InsertRows = TextToBool(textAt(a, 9)); });
    // "true" stands for column 21, and an empty cell or "false" for no column. Other text is taken
    // as column letters.
    tableDefItemStep([&] {
        const QString value = textAt(a, 10);
        if (value.toLower() == u"true")
            DuplicateInsertCol = 21;
        else if (value.isEmpty() || value.toLower() == u"false")
            DuplicateInsertCol = 0;
        else
            DuplicateInsertCol = qint16(ColumnNumber(value));
    });
    tableDefItemStep([&] { SortRows = TextToBool(textAt(a, 11)); });
    tableDefItemStep([&] { PrintCols = textAt(a, 12); });
    tableDefItemStep([&] { AppCols = textAt(a, 13); });
    tableDefItemStep([&] {
        if (a.size() < 14)
            throw std::out_of_range("no help id");
        // Kept as the raw variant, so a numeric id stays a number.
        HelpID = a.at(13);
    });
    // No column feeds this list; ApplyHideRangesFormula fills it afterwards, so names from an
    // earlier load must not linger.
    colShowRanges = std::make_shared<StringCollection>();
    tableDefItemStep([&] { colHideRanges = SplitList(textAt(a, 15)); });
    QString linked;
    // For example, the id "A4B" with an empty column 17 is linked to "A0B". An entry in the cell
    // takes precedence.
    tableDefItemStep([&] {
        linked = textAt(a, 17);
        // A second-year table goes with its planned table.
        if (m_id.size() >= 2 && m_id.at(1) == u'4' && linked.isEmpty())
            linked = m_id.left(1) + u'0' + m_id.mid(2);
        LinkedTables = SplitList(linked);
    });
    tableDefItemStep([&] { colPublishHideRanges = SplitList(textAt(a, 20)); });
    tableDefItemStep([&] { AppYearCols = textAt(a, 21); });
    tableDefItemStep([&] {
        InsertRulesCol = qint16(ColumnNumber(textAt(a, 22)));
        // Needs InsertRows from column 9: a table that allows inserted rows but names no rules
        // column gets column 20.
        if (InsertRows && InsertRulesCol == 0)
            InsertRulesCol = 20;
    });
    tableDefItemStep([&] { QuartersRulesCol = qint16(ColumnNumber(textAt(a, 23))); });
    tableDefItemStep([&] { RowHelpCol = qint16(ColumnNumber(textAt(a, 24))); });
    tableDefItemStep([&] { RowIDCol = qint16(ColumnNumber(textAt(a, 25))); });
    // Comes late because ReadBuilderDef uses the id, range names, group name and duplicate column,
    // and its XML may replace InsertRulesCol and RowHelpCol, which would otherwise be overwritten
    // by the steps above.
    tableDefItemStep([&] { ReadBuilderDef(textAt(a, 18)); });
    // Has to come after ReadBuilderDef, since a bare reset name is aimed at the first entry of
    // colDataRanges.
    tableDefItemStep([&] { colFormulaResets = ParseFormulaResets(textAt(a, 16)); });
}

QVariantList TableDefItem::DefinitionArray() const
{
    // Position 0 holds column 1. A column whose value throws, or that is not put below, stays an
    // invalid variant, so the other positions do not shift.
    QVariantList a(25);
    auto put = [&](int column, const std::function<QVariant()>& value) {
        try {
            a[column - 1] = value();
        } catch (const std::exception&) {
        }
    };
    put(1, [&] { return m_title; });
    put(2, [&] { return Worksheet; });
    put(3, [&] { return m_id; });
    put(4, [&] { return JoinList(RangeNames); });
    put(5, [&] { return dbRangeGroupName; });
    put(6, [&] { return BoolToText(Views); });
    put(7, [&] { return QVariant::fromValue(FixedRows); });
    // The count is written rather than the flag, so a cell that was read as a true word goes back
    // as 1.
    put(8, [&] { return QVariant::fromValue(FixedCols2); });
    put(9, [&] { return BoolToText(InsertRows); });
    put(10, [&] { return ColumnLetters(DuplicateInsertCol); });
    put(11, [&] { return BoolToText(SortRows); });
    put(12, [&] { return PrintCols; });
    put(13, [&] { return AppCols; });
    put(14, [&] { return HelpID; });
    put(15, [&] { return JoinList(colHideRanges); });
    put(16, [&] { return SerializeFormulaResets(1); });
    put(17, [&] { return JoinList(LinkedTables); });
    put(18, [&] { return SerializeBuilderDef(1); });
    put(20, [&] { return JoinList(colPublishHideRanges); });
    put(21, [&] { return AppYearCols; });
    put(22, [&] { return ColumnLetters(InsertRulesCol); });
    put(23, [&] { return ColumnLetters(QuartersRulesCol); });
    put(24, [&] { return ColumnLetters(RowHelpCol); });
    put(25, [&] { return ColumnLetters(RowIDCol); });
    return a;
}

QString TableDefItem::SerializeBuilderDef(int level) const
{
    // Without a rules node the whole definition is left out. ReadBuilderDef takes the empty text
    // as a sign to work the values out afresh.
    if (objInsertRules.isNull())
        return QString();
    QStringList lines;
    lines << Indent(level) + u"<builderDef>";
    lines << CDataElement(level + 1, QStringLiteral("pavObject"), BoolToText(PAVObject));
    lines << CDataElement(level + 1, QStringLiteral("pavNumber"), QString::number(PAVNumber));
    lines << CDataElement(level + 1, QStringLiteral("groupID"), GroupID);
    lines << CDataElement(level + 1, QStringLiteral("dataRanges"), JoinList(colDataRanges));
    lines << Indent(level + 1) + objInsertRules.xml();
    lines << Indent(level) + u"</builderDef>";
    return lines.join(kTableDefItemCrLf);
}

QString TableDefItem::SerializeFormulaResets(int level) const
{
    QString text = Indent(level) + u"<formulaResets>";
    if (colFormulaResets) {
        for (const auto& item : *colFormulaResets)
            text += kTableDefItemCrLf + item->Serialize(0, level + 1);
    }
    return text + kTableDefItemCrLf + Indent(level) + u"</formulaResets>";
}

// Brings the accepted cell contents to one XML form. A bare name such as "fr_x", with "db_a" as
// first data range, becomes a single reset with range "fr_x" and target "db_a". Text that already
// contains the element passes through, and anything else gives an empty element.
QString TableDefItem::NormaliseFormulaResets(const QString& text) const
{
    const QString t = text.trimmed();
    if (t.startsWith(u"fr_", Qt::CaseInsensitive)) {
        FormulaResetItem item;
        item.FormulaResetRange = t;
        if (colDataRanges && colDataRanges->count() > 0)
            item.TargetRange = colDataRanges->item(1);
        return u"<formulaResets>" + item.Serialize(0, 1) + u"</formulaResets>";
    }
    if (t.contains(u"<formulaResets"))
        return t;
    return QStringLiteral("<formulaResets/>");
}

FormulaResetCollectionPtr TableDefItem::ParseFormulaResets(const QString& formulaResetsXML)
{
    auto resets = std::make_shared<FormulaResetCollection>();
    const XmlNode element = GetXMLElement(NormaliseFormulaResets(formulaResetsXML), QStringLiteral("formulaResets"));
    if (element.isNull())
        return resets;
    for (XmlNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Line breaks between the items, as SerializeFormulaResets writes them, may turn up as
        // text nodes.
        if (!node.isElement())
            continue;
        auto item = std::make_shared<FormulaResetItem>();
        item->Deserialize(node.xml());
        // The target range is the key, so the first reset for a target wins and later ones are
        // dropped.
        if (resets->contains(item->TargetRange))
            continue;
        resets->add(item, item->TargetRange);
    }
    return resets;
}

// The second character of the id decides: "A1x" gives tbActual. Ids shorter than two characters
// and other characters give tbplanned.
qint32 TableDefItem::FamilyMember(const QString& id)
{
    const QChar member = id.size() >= 2 ? id.at(1) : QChar();
    return member == u'1' ? tbActual : member == u'2' ? tbVariance : member == u'4' ? tbPlannedYear2 : tbplanned;
}

// Gives 0 for a table that is not a PAV object and 3 for numbers below tbActual. For the others
// the column after the start of the second range is used, so a range that starts in column 6 gives
// 7. It throws when that range is missing or cannot be found, which ends the derivation in
// ReadBuilderDef.
qint16 TableDefItem::firstMonthColumn()
{
    if (!PAVObject)
        return 0;
    if (PAVNumber < tbActual)
        return 3;
    if (!RangeNames || RangeNames->count() < 2)
        throw std::out_of_range("no second range");
    qint32 row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool failed = false;
    emit GetSelection(RangeNames->item(2), row1, col1, row2, col2, failed);
    if (failed)
        throw std::runtime_error("range not found");
    return qint16(col1 + 1);
}

void TableDefItem::ReadBuilderDef(const QString& text)
{
    try {
        // The list starts out new and is filled by the listener for the group name. A dataRanges
        // element in the text replaces it.
        colDataRanges = std::make_shared<StringCollection>();
        QString lastSaved;
        emit GetDBARangeInfo(dbRangeGroupName, colDataRanges, lastSaved);
        LastSavedID = lastSaved;
        if (!text.isEmpty()) {
            QString id;
            ReadElement(text, QStringLiteral("builderDef"), id, [&](const XmlNode& node) {
                const QString name = node.nodeName();
                const QString value = node.text();
                // The numbers may carry trailing text. pavNumber is rounded half to even, so "2.5"
                // gives 2, while the column numbers are cut off, so "20.9" gives 20.
                if (name == u"pavObject")
                    PAVObject = TextToBool(value);
                else if (name == u"pavNumber")
                    PAVNumber = qint32(com::roundHalfEven(leadingNumber(value)));
                else if (name == u"groupID")
                    GroupID = value;
                else if (name == u"dataRanges")
                    colDataRanges = SplitList(value);
                else if (name == u"insertRulesCol")
                    InsertRulesCol = qint16(leadingNumber(value));
                else if (name == u"rowHelpCol")
                    RowHelpCol = qint16(leadingNumber(value));
                else if (name == u"duplicateInsertRules")
                    objInsertRules = node;
            });
            return;
        }
        // With no stored text, listeners and the id supply the values. PAVObject and PAVNumber are
        // set first because firstMonthColumn reads both.
        bool pav = false;
        emit DetermineIsPAVobject(m_id, pav);
        PAVObject = pav;
        PAVNumber = TableDefItem::FamilyMember(m_id);
        PAVFirstMonthColumn = firstMonthColumn();
        if (DuplicateInsertCol != 0) {
            XmlNode rules = emptyRules();
            // Set before the signal, so the listener receives rules that already carry their
            // column. objInsertRules changes only if the listener does not throw.
            rules.setAttribute(QStringLiteral("col"), QString::number(DuplicateInsertCol));
            emit GetInsertRulesObject(m_id, colDataRanges, rules);
            objInsertRules = rules;
        }
    } catch (const std::exception&) {
    }
}

// Works out the ranges to show: the hide names used in the formulas minus those hidden at present.
// If the formulas name colhide_a, colhide_b and rate, and colhide_a is in colHideRanges, only
// colhide_b remains.
void TableDefItem::ApplyHideRangesFormula(const QString& text)
{
    const StringCollectionPtr names = FormulaNames(text);
    // Runs from the end because removing an entry moves up the ones behind it, and a forward loop
    // would skip names.
    for (qsizetype i = names->count(); i >= 1; --i) {
        const QString name = names->item(qint32(i));
        if (!name.contains(u"colhide_", Qt::CaseInsensitive) && !name.contains(u"rowhide_", Qt::CaseInsensitive))
            names->remove(qint32(i));
    }
    if (colHideRanges) {
        for (const QString& hidden : *colHideRanges) {
            if (names->contains(hidden))
                names->remove(hidden);
        }
    }
    colShowRanges = names;
}

QString TableDefItem::Serialize(int, int level)
{
    QStringList lines;
    const int inner = level + 1;
    lines << Indent(level) + u"<tableDefItem id=\"" + platform::xml::escapeAttribute(m_id) + u"\">";
    lines << CDataElement(inner, QStringLiteral("title"), m_title);
    lines << CDataElement(inner, QStringLiteral("worksheetName"), Worksheet);
    lines << CDataElement(inner, QStringLiteral("rangeNames"), JoinList(RangeNames));
    // Stands ahead of builderDef, so that a reader going in document order has the group name when
    // ReadBuilderDef asks for its data ranges.
    lines << CDataElement(inner, QStringLiteral("dbGroupName"), dbRangeGroupName);
    lines << CDataElement(inner, QStringLiteral("views"), BoolToText(Views));
    lines << CDataElement(inner, QStringLiteral("fixedRows"), QString::number(FixedRows));
    lines << CDataElement(inner, QStringLiteral("insertRows"), BoolToText(InsertRows));
    lines << CDataElement(inner, QStringLiteral("dupInsertCol"), ColumnLetters(DuplicateInsertCol));
    lines << CDataElement(inner, QStringLiteral("sortRows"), BoolToText(SortRows));
    lines << CDataElement(inner, QStringLiteral("printCols"), PrintCols);
    lines << CDataElement(inner, QStringLiteral("appCols"), AppCols);
    lines << CDataElement(inner, QStringLiteral("hideRanges"), JoinList(colHideRanges));
    lines << SerializeFormulaResets(inner);
    lines << CDataElement(inner, QStringLiteral("linkedTables"), JoinList(LinkedTables));
    lines << SerializeBuilderDef(1);
    lines << Indent(level) + u"</tableDefItem>";
    return lines.join(kTableDefItemCrLf);
}

int TableDefItem::DeserializeElement(const QVariant& serialData)
{
    // ReadElement puts the id into m_id and passes the child nodes to the handler. A property
    // without an element keeps its value, so a fragment holding only hideRangesFormula can update
    // an item that is already loaded. The handler also accepts elements that Serialize does not
    // write, such as fixedCols and dupInsertRows.
    ReadElement(serialData, QStringLiteral("tableDefItem"), m_id, [&](const XmlNode& node) {
        const QString name = node.nodeName();
        const QString value = node.text();
        if (name == u"title")
            m_title = value;
        else if (name == u"worksheetName")
            Worksheet = value;
        else if (name == u"rangeNames")
            RangeNames = SplitList(value);
        else if (name == u"views")
            Views = TextToBool(value);
        else if (name == u"fixedRows")
            FixedRows = com::CInt(value);
        else if (name == u"fixedCols") {
            // The flag and the count are kept in step: "TRUE" gives true and 1, "3" gives 3 and
            // true, and "0" gives 0 and false.
            if (value.toUpper() == u"TRUE" || value.toUpper() == u"FALSE") {
                FixedCols = TextToBool(value);
                FixedCols2 = FixedCols ? 1 : 0;
            } else {
                FixedCols2 = com::CInt(value);
                FixedCols = FixedCols2 != 0;
            }
        } else if (name == u"insertRows")
            InsertRows = TextToBool(value);
        else if (name == u"dupInsertRows")
            DuplicateInsertCol = value.toLower() == u"true" ? 21 : 0;
        else if (name == u"dupInsertCol")
            DuplicateInsertCol = qint16(ColumnNumber(value));
        else if (name == u"sortRows")
            SortRows = TextToBool(value);
        else if (name == u"printCols")
            PrintCols = value;
        else if (name == u"appCols")
            AppCols = value;
        else if (name == u"hideRanges")
            colHideRanges = SplitList(value);
        else if (name == u"formulaResets")
            colFormulaResets = ParseFormulaResets(node.xml());
        else if (name == u"linkedTables")
            LinkedTables = SplitList(value);
        else if (name == u"builderDef")
            ReadBuilderDef(node.xml());
        else if (name == u"dbGroupName")
            dbRangeGroupName = value;
        else if (name == u"insertRulesCol")
            InsertRulesCol = com::CInt(value);
        else if (name == u"rowHelpCol")
            RowHelpCol = com::CInt(value);
        else if (name == u"rowIDCol")
            RowIDCol = com::CInt(value);
        else if (name == u"hideRangesFormula")
            ApplyHideRangesFormula(value);
    });
    return 0;
}

} // namespace WXN8_Workbook
