/*
 * Leads the import wizard from a workbook file through its sheet and cells, and where the option
 * asks for it a growth rate, to figures written into a table of the plan. StepCase acts on the
 * page being left: it checks that page's answer and then shows the next page or imports. The
 * answers travel between pages in the wizard's store, and each later step loads the workbook again
 * and reads the plan table's size anew instead of keeping them. The import repeats the cell checks
 * before it changes the plan, and it puts the old values back when a write is refused.
 */
#include "Wxn8_ImportWizard/steps/SheetToTable.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "Wxn8_ImportWizard/ImportOptions.h"
#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/steps/GradeBox.h"
#include "Wxn8_ImportWizard/steps/RangeStep.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/SelectionBox.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/WorkbookFile.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace Wxn8_ImportWizard {

namespace {

// Group of the texts for messages shown when Next is clicked. The refusal keys of RangeFit are
// looked up in it directly, so a new refusal needs a text here.
const QString kSheetToTableNextClick = u"next-click"_s;
const QString kRangeGroup = u"step-excel-range"_s;
const QString kGrowthGroup = u"step-excel-growth"_s;

// A null node means that the option does not take this route; applies and target both rest on that
// answer.
XmlNode tableElement(const XmlNode& option)
{
    if (option.isNull() || ImportOptions::kind(option) != EnumExcel)
        return XmlNode();
    return option.selectSingleNode(u"excel/table"_s);
}

void tell(const QString& text)
{
    QString caption = WizardTexts::title();
    Wxn8_Port::PortLibrary::ShowMessage(text, Wxn8_Port::PortLibrary::Information, caption);
}

} // namespace

bool SheetToTable::applies(const XmlNode& option)
{
    return !tableElement(option).isNull();
}

SheetToTable::Target SheetToTable::target(const XmlNode& option)
{
    const XmlNode table = tableElement(option);
    Target target;
    if (table.isNull())
        return target;
    target.range = table.attribute(u"range"_s);
    target.title = table.attribute(u"title"_s);
    target.growth = table.attribute(u"growth"_s);
    // A missing or unreadable attribute converts to 0, so the first column falls back to 1. A
    // missing column count stays 0, which targetRows later answers with 0 rows.
    target.firstColumn = qMax(1, table.attribute(u"firstcolumn"_s).toInt());
    target.columns = table.attribute(u"columns"_s).toInt();
    const QString units = table.attribute(u"units"_s).trimmed();
    // The comparison is exact: "true" and "1" ask for unit counts, any other text does not.
    target.units = units == u"true"_s || units == u"1"_s;
    return target;
}

SheetToTable::SheetToTable(ImportWizard& parent, const XmlNode& option) : m_parent(parent), m_target(target(option)) {}

void SheetToTable::StepCase()
{
    ImportWizard& driver = m_parent;
    switch (driver.m_currentId) {
    case 1:
        driver.showGetFile(u"step-excel-get-file"_s);
        break;
    case 2: {
        const QString refusal = driver.fileChoiceRefusal();
        if (driver.RejectStep(!refusal.isEmpty(), kSheetToTableNextClick, refusal, 2))
            return;
        driver.showSheets(u"step-excel-sheet"_s);
        // showSheets may leave the wizard on its earlier page; the list is touched only once the
        // sheet page is really there.
        if (driver.m_currentId != 3)
            break;
        // The sheet picker is not the last page here, and a file's only sheet is the one.
        driver.m_wizard->setAtEnd(false);
        if (auto* page = qobject_cast<ShowXlsStep*>(driver.m_wizard->currentPage())) {
            QListWidget* list = page->picker()->list();
            if (list->count() == 1)
                list->item(0)->setCheckState(Qt::Checked);
        }
        break;
    }
    case 3:
        if (chooseSheet())
            showRange();
        break;
    case 4: {
        int sheet = 0;
        const auto book = openBook(sheet);
        if (!book)
            return;
        const RangeFit fit = checkedCells(*book, sheet, targetRows());
        // checkedCells has already told the user why, so returning simply keeps the page open. The
        // question about empty rows is asked here and not repeated in import.
        if (!fit.refusal.isEmpty() || !emptyRowsAccepted(fit))
            return;
        // Without a growth cell the range page is the last one, and leaving it starts the import
        // at once.
        if (m_target.growth.isEmpty())
            import();
        else
            showGrowth();
        break;
    }
    default:
        import();
        break;
    }
}

bool SheetToTable::chooseSheet()
{
    ImportWizard& driver = m_parent;
    auto* page = qobject_cast<ShowXlsStep*>(driver.m_wizard->currentPage());
    QStringList ticked;
    if (page) {
        const QListWidget* list = page->picker()->list();
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->checkState() == Qt::Checked)
                ticked << list->item(row)->text();
        }
    }
    // Zero ticks and several are refused alike, and a page of another type counts as zero. The
    // call to first below relies on this return, as the list may be empty.
    if (driver.RejectStep(ticked.size() != 1, kSheetToTableNextClick, u"tick-one-sheet"_s, 3))
        return false;
    driver.userSet()->replace(ticked.first(), ExcelSheet);
    return true;
}

// Sets sheet to the position, from 1, of the sheet named in the store. When the file cannot be
// read or has no such sheet, the user is told, the result is null and sheet is 0. It also refills
// m_unworked, so it must run before checkedCells.
std::shared_ptr<platform::sheet::Book> SheetToTable::openBook(int& sheet)
{
    const auto store = m_parent.userSet();
    std::shared_ptr<platform::sheet::Book> book;
    QString reason;
    platform::sheet::io::WorkbookFile::Losses losses;
    try {
        book = platform::sheet::io::WorkbookFile::load(store->item(FilePath).toString(), nullptr, nullptr, &losses);
    } catch (const platform::sheet::io::FileError& error) {
        reason = error.message();
    } catch (const std::exception& error) {
        reason = QString::fromLocal8Bit(error.what());
    }
    sheet = 0;
    const QString name = store->Exists(ExcelSheet) ? store->item(ExcelSheet).toString() : QString();
    for (int at = 1; book && at <= book->sheetCount() && sheet == 0; ++at) {
        if (book->sheetName(at) == name)
            sheet = at;
    }
    // If the file loads but the sheet is not in it, reason is empty; the placeholder then vanishes
    // and trimmed removes blanks left at the ends.
    if (!book || sheet == 0) {
        tell(
            WizardTexts::text(kSheetToTableNextClick, u"cannot-read-sheet"_s).replace(u"%reason%"_s, reason).trimmed());
        return nullptr;
    }
    // Cells noted for an earlier file or sheet must not count against this one. An entry such as
    // "Plan!D7" loses its sheet part and becomes "D7", the form in which RangeFit::check looks
    // cells up.
    m_unworked.clear();
    const QString prefix = name + u'!';
    for (const QString& cell : std::as_const(losses.formulasAsValues)) {
        if (cell.startsWith(prefix))
            m_unworked << cell.mid(prefix.size());
    }
    return book;
}

QVariant SheetToTable::callBook(const QString& member, QVariantList args)
{
    if (!m_parent.m_bookview)
        com::raise(com::ComError::ObjectVariableNotSet);
    return com::Dispatch::call(m_parent.m_bookview, member, args);
}

// Counts the rows of the plan's table. The answer 0 stands for a table that cannot be used: none
// named, not readable, not two-dimensional or too narrow.
int SheetToTable::targetRows()
{
    if (m_target.range.isEmpty() || m_target.columns < 1)
        return 0;
    try {
        const QVariant values = callBook(u"GetRangeValues"_s, {m_target.range, -1, -1, true});
        const auto array = values.value<com::VariantArray>();
        // The block's last column must exist: first column 2 and 12 columns need an upper bound of
        // at least 2 + 12 - 1 = 13.
        if (array.dimensions() != 2 || array.ubound(2) < m_target.firstColumn + m_target.columns - 1)
            return 0;
        return array.ubound(1) - array.lbound(1) + 1;
    } catch (const com::ComError&) {
        return 0;
    }
}

void SheetToTable::showRange()
{
    ImportWizard& driver = m_parent;
    int sheet = 0;
    const auto book = openBook(sheet);
    if (!book)
        return;
    const int rows = targetRows();
    // The user stays on the sheet page if the plan table cannot be used, as there would be no
    // block to choose cells for.
    if (driver.RejectStep(rows < 1, kSheetToTableNextClick, u"table-missing"_s, 3))
        return;
    if (driver.EnterStep(u"ShowRange"_s, WizardTexts::text(kRangeGroup, u"title"_s), 4)) {
        auto* page = qobject_cast<ShowRange*>(driver.m_wizard->currentPage());
        page->Title()->setText(WizardTexts::text(kRangeGroup, u"sub-title"_s));
        page->Instruction()->setText(WizardTexts::text(kRangeGroup, u"instructions"_s)
                                         .replace(u"%table%"_s, m_target.title)
                                         .replace(u"%rows%"_s, QString::number(rows))
                                         .replace(u"%columns%"_s, QString::number(m_target.columns)));
        page->Caption()->setText(WizardTexts::text(kRangeGroup, u"range-label"_s));
        // The order matters: setting the text writes it to the store and selects it in the grid,
        // so store, key and grid must be ready before the proposal goes in.
        page->setUserSet(driver.userSet());
        page->setUserSetID(ExcelRange);
        page->showSheet(*book, sheet);
        page->Text()->setText(RangeFit::propose(*book, sheet, rows, m_target.columns));
        driver.m_wizard->setAtEnd(m_target.growth.isEmpty());
    }
    driver.showPage();
}

void SheetToTable::showGrowth()
{
    ImportWizard& driver = m_parent;
    const auto store = driver.userSet();
    // A rate already in the store, as after going back a page, is kept; the plan's own rate is
    // read only when there is none.
    if (!store->Exists(DEGrowthSales)) {
        // The page starts from the rate the plan has now.
        double now = 0;
        try {
            now = callBook(u"GetRangeValues"_s, {m_target.growth, 1, 1, true}).toDouble();
        } catch (const com::ComError&) {
        }
        // The plan holds a fraction and the page whole percent: 0.12 becomes 12, -0.05 becomes 0
        // and 12.5 is cut from 1250 to 999. Init raises for anything outside 0 to 999, and
        // rounding needs a finite number, hence both guards.
        const int rate = std::isfinite(now) ? qBound(0, int(std::lround(now * 100)), 999) : 0;
        store->Add(QString::number(rate), DEGrowthSales);
    }
    if (driver.EnterStep(u"GradeBox"_s, WizardTexts::text(kGrowthGroup, u"title"_s), 5)) {
        auto* page = qobject_cast<GradeBox*>(driver.m_wizard->currentPage());
        page->Instruction()->setText(
            WizardTexts::text(kGrowthGroup, u"instructions"_s).replace(u"%table%"_s, m_target.title));
        page->GrowthSales()->setText(WizardTexts::text(kGrowthGroup, u"sales"_s));
        page->Footer()->setText(WizardTexts::text(kGrowthGroup, u"footer"_s));
        // Only the sales rate is read back by import. The other rows are hidden, though Init still
        // gives their empty keys "0".
        for (QLabel* other : {page->GrowthCogs(), page->GrowthExpenses(), page->GrowthPersonnel()})
            other->setVisible(false);
        page->setUserSet(store);
        page->Init();
        driver.m_wizard->setAtEnd(true);
    }
    driver.showPage();
}

RangeFit SheetToTable::checkedCells(const platform::sheet::Book& book, int sheet, int rows)
{
    const auto store = m_parent.userSet();
    // A range that was never stored counts as empty text, which check refuses with "no-range".
    const QString text = store->Exists(ExcelRange) ? store->item(ExcelRange).toString() : QString();
    const RangeFit fit = RangeFit::check(book, sheet, text, rows, m_target.columns, m_target.units, m_unworked);
    if (!fit.refusal.isEmpty()) {
        QStringList cells;
        // Each unsuitable cell gets a line of its own, its text key built from the reason: a date
        // in D7 uses "not-units-date" with D7 filled in.
        for (const auto& [cell, why] : fit.notUnits)
            cells << WizardTexts::text(kSheetToTableNextClick, u"not-units-"_s + why).replace(u"%cell%"_s, cell);
        // All placeholders are tried on every message, and those a text lacks change nothing.
        // Replacing %cell% does not damage %cells%, because the closing sign differs in place.
        tell(WizardTexts::text(kSheetToTableNextClick, fit.refusal)
                 .replace(u"%rows%"_s, QString::number(rows))
                 .replace(u"%columns%"_s, QString::number(m_target.columns))
                 .replace(u"%cell%"_s, fit.cell)
                 .replace(u"%function%"_s, fit.function)
                 .replace(u"%cells%"_s, cells.join(u"\n"_s)));
    }
    return fit;
}

// True means go on. The user is asked only if an empty row would overwrite figures with zeros; a
// table that cannot be read also gives true, since import checks it again and reports it.
bool SheetToTable::emptyRowsAccepted(const RangeFit& fit)
{
    if (fit.emptyRows.isEmpty())
        return true;
    // Only a line of the plan that holds figures loses anything to an empty row.
    QStringList losing;
    try {
        const auto now = callBook(u"GetRangeValues"_s, {m_target.range, -1, -1, true}).value<com::VariantArray>();
        if (now.dimensions() != 2)
            return true;
        for (const int row : fit.emptyRows) {
            const qint32 line = now.lbound(1) + row - 1;
            bool figures = false;
            for (int col = m_target.firstColumn; col < m_target.firstColumn + m_target.columns && !figures; ++col) {
                const qint32 at[2] = {line, now.lbound(2) + col - 1};
                const QVariant value = now.at(at, 2);
                bool number = false;
                // Text, blanks and 0 are no loss; one number other than 0 marks the line and ends
                // the search through its columns.
                figures = value.toDouble(&number) != 0 && number;
            }
            if (figures) {
                // The line is named to the user by the text in the table's first column.
                const qint32 label[2] = {line, now.lbound(2)};
                losing << now.at(label, 2).toString().trimmed();
            }
        }
    } catch (const com::ComError&) {
        return true;
    }
    if (losing.isEmpty())
        return true;
    QStringList said;
    for (const QString& line : std::as_const(losing))
        said << WizardTexts::text(kSheetToTableNextClick, u"range-empty-row"_s).replace(u"%line%"_s, line);
    return Wxn8_Port::PortLibrary::AskYesNo(said.join(u'\n') + u"\n\n"_s +
                                            WizardTexts::text(kSheetToTableNextClick, u"range-empty-rows-question"_s));
}

// Loads and checks everything again, as the file or the plan may have changed since the range
// page, and leaves the plan untouched if anything is refused.
void SheetToTable::import()
{
    ImportWizard& driver = m_parent;
    const auto store = driver.userSet();
    int sheet = 0;
    const auto book = openBook(sheet);
    if (!book)
        return;
    const int rows = targetRows();
    if (rows < 1) {
        tell(WizardTexts::text(kSheetToTableNextClick, u"table-missing"_s));
        return;
    }
    const RangeFit fit = checkedCells(*book, sheet, rows);
    if (!fit.refusal.isEmpty())
        return;
    // Every check has passed: only now does the plan change, and a write that fails puts back what was there.
    const QList<QList<double>> values = fit.values(*book, sheet);
    // The old table and rate must be read before the first write, since they are what a failed
    // import restores.
    const auto before = callBook(u"GetRangeValues"_s, {m_target.range, -1, -1, true}).value<com::VariantArray>();
    const bool growth = !m_target.growth.isEmpty() && store->Exists(DEGrowthSales);
    const QVariant rateBefore = growth ? callBook(u"GetRangeValues"_s, {m_target.growth, 1, 1, true}) : QVariant();
    driver.m_wizard->setEnabled(false);
    // The guard turns the wizard on again on every way out, including the early return and an
    // exception.
    const auto enable = qScopeGuard([&driver] { driver.m_wizard->setEnabled(true); });
    const auto write = [this](const QVariant& value, const QString& range, int row, int col) {
        return callBook(u"SetRangeValues"_s, {value, range, row, col}).toBool();
    };
    // The first refused write ends both loops. Values count from 0 and the table from 1, so with
    // first column 2 the first value goes to row 1, column 2.
    bool written = true;
    for (int row = 0; row < values.size() && written; ++row) {
        for (int col = 0; col < values[row].size() && written; ++col)
            written = write(values[row][col], m_target.range, row + 1, m_target.firstColumn + col);
    }
    // The rate goes back from whole percent to a fraction: "12" is written as 0.12.
    if (written && growth)
        written = write(store->item(DEGrowthSales).toString().toInt() / 100.0, m_target.growth, 1, 1);
    if (!written) {
        // The whole block is restored, including cells not yet reached, which just get their own
        // value again.
        for (int row = 1; row <= values.size(); ++row) {
            for (int col = m_target.firstColumn; col < m_target.firstColumn + m_target.columns; ++col) {
                const qint32 at[2] = {row, col};
                write(before.at(at, 2), m_target.range, row, col);
            }
        }
        if (growth)
            write(rateBefore, m_target.growth, 1, 1);
    }
    // Runs after a restored table as well, so that results are worked out from the values now in
    // place.
    callBook(u"Recalc"_s, {});
    // Returning here leaves the wizard open and skips the change notice, the success event and
    // Finish.
    if (!written) {
        tell(WizardTexts::text(kSheetToTableNextClick, u"table-missing"_s));
        return;
    }
    if (driver.m_target) {
        // The plan has changed: closing it asks to save the figures.
        if (const auto data = driver.m_target->Data())
            data->setIsDirty(true);
        std::shared_ptr<QObject> none;
        // Raised only after all cells are written and recalculated, so a listener that reads the
        // table finds the new figures.
        driver.m_target->ForceEvent(u"TableItemChanged"_s, none);
    }
    Q_EMIT driver.LogEvent(u"Import.Success"_s);
    driver.m_wizard->Finish();
}

} // namespace Wxn8_ImportWizard
