/*
 * Runs named commands against the workbook and holds several of the methods that carry them out.
 * Execute lowers the action name, runCommand picks the branch and reads its arguments by position,
 * and the answer travels back as a QVariant. The branches share the table registry, the view, the
 * two currency symbols and the spreadsheet opened for import. A currency change stores its symbols
 * before the sheets are walked. A file import needs its order kept: open, read the error or the
 * left-out count, list or import sheets, close.
 */
#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/GridOperations.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

namespace WXN8_Workbook {

using platform::sheet::View;
using platform::xml::XmlNode;
using namespace WorkbookHelper;

namespace {

const QString kDefinitionsSheet = QStringLiteral("Table Definitions");
// Rules column that writeBlock hands to DeserializeTableBlock. The numbers in it steer where rows
// are inserted or deleted and which locked labels may be overwritten.
constexpr qint16 kBlockRulesColumn = 20;

// A null node becomes an empty QVariant, so the caller can test the answer itself instead of
// unwrapping a node that holds nothing.
QVariant nodeResult(const XmlNode& node)
{
    return node.isNull() ? QVariant() : QVariant::fromValue(node);
}

} // namespace

// The action is lowered because runCommand compares it with lower-case literals, so a new branch
// must spell its name that way. A standard exception that escapes a branch ends here as an empty
// QVariant, the same answer an unknown action gets.
QVariant BookviewMaster::Execute(const QString& action, const QVariantList& args)
{
    try {
        return runCommand(action.toLower(), args);
    } catch (const std::exception&) {
        return QVariant();
    }
}

QVariant BookviewMaster::runCommand(const QString& action, const QVariantList& args)
{
    // A missing argument reads as an empty QVariant, hence as an empty string after toString(), so
    // the branches need no count checks of their own.
    const auto arg = [&args](int index) { return index < args.size() ? args.at(index) : QVariant(); };
    QVariant result;
    if (action == u"addappendixyearcolumns") {
        // Just a real boolean true switches this on; the text "true" or the number 1 switches it
        // off.
        const QVariant value = arg(0);
        m_appendixYearColumns = value.typeId() == QMetaType::Bool && value.toBool();
    } else if (action == u"appendixview") {
        // Set before the step, so the caller gets a boolean even when the step assigns nothing.
        // Other branches preset their answers for the same reason.
        result = false;
        step([&] { result = hasAppendixView(arg(0).toString()); });
    } else if (action == u"setprintrange") {
        step([&] { setPrintRange(arg(0).toString(), arg(1).toString()); });
    } else if (action == u"format_applycustomcurrency") {
        // Both symbols must be in place before ApplyCustomCurrency reads them. With any other
        // number of arguments the replaced symbol keeps its earlier value.
        if (args.size() == 2)
            m_replacedCurrencySymbol = arg(1).toString();
        m_currencySymbol = arg(0).toString();
        step([&] { ApplyCustomCurrency(); });
    } else if (action == u"printcolumnsreinit") {
        step([&] { ReloadPrintColumns(); });
    } else if (action == u"saveblockxml") {
        if (m_registry.contains(arg(0).toString()))
            step([&] { writeBlock(arg(1)); });
    } else if (action == u"tabledataserializerange") {
        step([&] { result = nodeResult(SerializeTableBlock(*m_view, arg(0).toString())); });
    } else if (action == u"tabledatadeserializetorange") {
        step([&] { writeBlock(arg(0)); });
    } else if (action == u"xlsexport") {
        // Why the file was not written, for the caller to tell; empty when it was.
        result = QString();
        try {
            // No second argument means no selection of tables, while an empty list is a selection
            // of none; the optional keeps the two apart.
            const QVariant shown = arg(1);
            ExportWorkbookFile(arg(0).toString(),
                               shown.isValid() ? std::optional<QStringList>(shown.toStringList()) : std::nullopt);
        } catch (const std::exception& error) {
            result = QString::fromUtf8(error.what());
        }
    } else if (action == u"applytabletemplate") {
        step([&] { ApplyTemplateBlocks(arg(0).toString(), arg(1).toString(), arg(2).toString()); });
    } else if (action == u"definetemplatetableblocks") {
        result = QString();
        step([&] { result = TemplateBlocksXML(arg(0).toString()); });
    } else if (action == u"open_excel_workbook") {
        result = OpenExcelWorkbook(arg(0).toString());
    } else if (action == u"close_excel_workbook") {
        CloseExcelWorkbook();
    } else if (action == u"import_excel_sheet") {
        result = QString();
        step([&] { result = ImportExcelSheet(arg(0).toString()); });
    } else if (action == u"get_excel_sheetnames") {
        result = ExcelSheetNames();
    } else if (action == u"get_excel_error") {
        // Opening sets this text; listing sheets, importing and closing clear it, so it has to be
        // fetched right after the open that failed.
        result = m_excelError;
    } else if (action == u"get_excel_leftout") {
        result = qlonglong(m_excelLeftOut);
    } else if (action == u"deserializetablestyleitem") {
        step([&] { setTableStyleText(arg(0).toString()); });
    } else if (action == u"serializedtablestyleitem") {
        result = QString();
        step([&] { result = tableStyleText(); });
    } else if (action == u"settablestyleitembyid") {
        step([&] { setTableStyleByID(arg(0).toString()); });
    } else if (action == u"setserializedtablestyleitemcollection") {
        step([&] { setTableStyleCollection(arg(0)); });
    } else if (action == u"serializerange") {
        step([&] {
            // The first argument must carry a View object. Anything else casts to null and leaves
            // the answer empty.
            auto* book = qobject_cast<View*>(arg(0).value<QObject*>());
            if (book)
                result = nodeResult(SerializeTableBlock(*book, arg(1).toString()));
        });
    } else if (action == u"deserializetorange") {
        step([&] { writeBlock(arg(0)); });
    } else if (action == u"includemonthlyviews") {
        result = true;
        step([&] { result = HasAppendixYearColumns(); });
    }
    return result;
}

// Places a block without styles and without touching locked formulas. Input that yields no element
// is ignored.
void BookviewMaster::writeBlock(const QVariant& block)
{
    const XmlNode element = GetXMLElement(block, QString());
    if (!element.isNull())
        DeserializeTableBlock(element, nullptr, false, kBlockRulesColumn, false);
}

// A user-added table counts even with no appendix columns listed; other tables need a list that is
// more than blanks. An unknown id answers false.
bool BookviewMaster::hasAppendixView(const QString& id) const
{
    if (!m_registry.contains(id))
        return false;
    const TableDBRangesItemPtr entry = m_registry.item(id);
    return entry->IsUserAdded || !entry->AppCols.trimmed().isEmpty();
}

bool BookviewMaster::HasAppendixYearColumns() const
{
    for (const TableDBRangesItemPtr& entry : m_registry) {
        if (!entry->AppYearCols.isEmpty())
            return true;
    }
    return false;
}

void BookviewMaster::setPrintRange(const QString& id, const QString& rangeName)
{
    if (!m_registry.contains(id))
        return;
    const StringCollectionPtr names = m_registry.item(id)->RangeNames;
    // The collection counts from 1. Without a first name, or when it is already the wanted one,
    // nothing changes.
    if (!names || names->count() < 1 || names->item(1) == rangeName)
        return;
    names->remove(1);
    names->add(rangeName);
}

void BookviewMaster::ReloadPrintColumns()
{
    View& view = *m_view;
    // Recalculated first, so that definition cells holding formulas give current text below.
    view.Recalc();
    const int sheet = SheetIndex(view, kDefinitionsSheet);
    view.setCurrentSheet(sheet);
    const platform::sheet::Book& book = view.book();
    const int last = book.lastUsedRow(sheet);
    for (int row = 2; row <= last; ++row) {
        const QString ranges = view.TextRC(row, 4);
        // A row needs both its range list and its column 2 filled to count as a definition; others
        // are passed over.
        if (ranges.isEmpty() || view.TextRC(row, 2).isEmpty())
            continue;
        const QString id = view.TextRC(row, 3);
        if (!m_registry.contains(id))
            return;
        const TableDBRangesItemPtr entry = m_registry.item(id);
        entry->PrintCols = view.TextRC(row, 12);
        entry->AppYearCols = view.TextRC(row, 21);
        entry->RangeNames = ListToCollection(ranges);
    }
}

void BookviewMaster::ApplyCustomCurrency()
{
    // Caches the rewritten form of each number format, so a format shared by thousands of cells is
    // converted once.
    QHash<QString, QString> converted;
    // Labels are exchanged if both symbols are known and differ; otherwise number formats alone
    // are looked at.
    const bool relabel = !m_replacedCurrencySymbol.isEmpty() && !m_currencySymbol.isEmpty() &&
                         m_replacedCurrencySymbol != m_currencySymbol;
    View& view = *m_view;
    platform::sheet::Book& book = view.book();
    const int sheets = book.sheetCount();
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        // Sent before the sheet is worked on: four sheets report 25, 50, 75 and 100, the last
        // while sheet 4 is still to do. The -1 after the loop marks the end.
        emit TablesSavedPercent(qint16(sheet * 100 / sheets));
        step([&] {
            view.setCurrentSheet(sheet);
            // The sheet's own setting is kept and put back after its cells, because the format
            // changes need protection off.
            const bool protection = view.EnableProtection();
            view.setEnableProtection(false);
            // The whole used range, however far it reaches.
            const int rows = book.lastUsedRow(sheet);
            const int cols = book.lastUsedColumn(sheet);
            for (int row = 1; row <= rows; ++row) {
                for (int col = 1; col <= cols; ++col) {
                    step([&] {
                        // A unit label that is the symbol alone ("$" beside the amounts) follows it.
                        if (relabel) {
                            const platform::sheet::Value value = book.value(sheet, row, col);
                            if (value.isText() && value.text().trimmed() == m_replacedCurrencySymbol &&
                                book.formula(sheet, row, col).isEmpty())
                                book.setValue(sheet, row, col, platform::sheet::Value::fromText(m_currencySymbol));
                        }
                        const QString format = book.format(sheet, row, col).numberFormat;
                        if (!IsCurrencyFormat(format, m_replacedCurrencySymbol))
                            return;
                        auto found = converted.constFind(format);
                        if (found == converted.constEnd())
                            found = converted.insert(
                                format, RewriteCurrencyFormat(format, m_currencySymbol, m_replacedCurrencySymbol));
                        if (*found == format)
                            return;
                        // setCellNumberFormat takes no position and works on the selection, so the
                        // cell has to be selected first.
                        view.SetSelection(row, col, row, col);
                        view.setCellNumberFormat(*found);
                    });
                }
            }
            view.setEnableProtection(protection);
        });
    }
    emit TablesSavedPercent(-1);
}

// Computes a formula by writing it into the cell named "evaluatethis", recalculating and reading
// the text shown there. Numbers therefore come back as text in that cell's format. Without that
// name the answer is an empty QVariant.
QVariant BookviewMaster::Evaluate(const QString& evaluateString)
{
    const QString formula = evaluateString.startsWith(u'=') ? evaluateString.mid(1) : evaluateString;
    View& view = *m_view;
    try {
        view.setSelection(QStringLiteral("evaluatethis"));
    } catch (const std::exception&) {
        return QVariant();
    }
    const int row = view.ActiveRow();
    const int col = view.ActiveCol();
    // Reading the workbook changes nothing the user made: the scratch cell's formula leaves the book as it was.
    platform::sheet::Book& book = view.book();
    const bool modified = book.isModified();
    // A formula the grid refuses leaves the last one in the scratch cell.
    step([&] { view.setFormulaRC(row, col, formula); });
    QString text;
    step([&] {
        view.Recalc();
        text = view.FormattedTextRC(row, col);
    });
    book.setModified(modified);
    // The words true and false in any letter case come back as booleans, everything else as the
    // displayed text.
    const QString lower = text.toLower();
    if (lower == u"true" || lower == u"false")
        return lower == u"true";
    return text;
}

// Removes a user-added table: its defined name, its sheet, its registry entry and its place in the
// user table list. Unknown and built-in tables are left alone.
void BookviewMaster::RemoveTable(const QString& tableID)
{
    if (!m_registry.contains(tableID) || !m_registry.item(tableID)->IsUserAdded)
        return;
    try {
        View& view = *m_view;
        const QString groupName = u"dba_" + tableID;
        view.setSelection(groupName);
        // The sheet name stands in column 3 of the group's first row and must be read before the
        // name that leads there is deleted.
        const QString sheetName = view.TextRC(view.SelStartRow(), 3);
        view.DeleteDefinedName(groupName);
        view.book().deleteSheet(SheetIndex(view, sheetName));
        m_registry.remove(tableID);
        PurgeUserTableList();
        m_tablesRemoved = true;
    } catch (const std::exception&) {
    }
}

bool BookviewMaster::IsTablePredefined(const QString& key) const
{
    return m_registry.contains(key) ? m_registry.item(key)->IsUserAdded : true;
}

// The builder's links are cut before the pointer is released, so a builder still held elsewhere no
// longer reaches this object or its definitions. A second call finds no builder and skips this.
void BookviewMaster::Dispose()
{
    if (m_builder) {
        m_builder->setBookviewMaster(nullptr);
        m_builder->setTableDefinitions(nullptr);
        m_builder->setChartDefinitions(nullptr);
        m_builder->setLogistics(nullptr);
        m_builder->setTableTemplates(nullptr);
        m_builder.reset();
    }
    m_tableStyles.reset();
}

} // namespace WXN8_Workbook
