/*
 * Lets the user try out three cash terms on a workbook and see the effect in a chart and a
 * look-only grid. Init and Init2 open it in old mode, where a box writes to its named input cell;
 * Init3 opens it in new mode, where a box writes to the plan's own term cell and fills a row of
 * the pilot. All three end in InitPilot, which sets up the grid and draws the chart, and from then
 * on an edit runs from inputChanged through a recalculation to RefreshChart. Named ranges are
 * resolved by selecting them in the shared m_bookView, so its selection moves with nearly every
 * operation. Most work runs in small steps whose exceptions are swallowed, so a workbook lacking
 * some names still opens.
 */
#include "WXN8_Workbook/tools/CashPilot.h"

#include "WXN8_Workbook/helper/WorkbookHelper.h"
#include "WXN8_Workbook/helper/WorkbookResources.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/TableDBRangesItem.h"
#include "WXN8_Workbook/tools/ForecasterScale.h"
#include "WXN8_Workbook/tools/ToolHooks.h"

#include "common/widgets/ResXMLDeserialize.h"
#include "platform/chart/ChartControl.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/print/PaperSize.h"
#include "platform/sheet/Area.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/CellFormat.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridPrinter.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlNode.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using platform::sheet::View;

namespace WXN8_Workbook {

namespace {

// A twip is 1/1440 inch, so at 96 pixels to the inch one pixel is 15 twips. The control's width of
// 9348 twips becomes 623.2, rounded to 623 pixels.
constexpr int kTwipsPerPixel = 15;
// The $ signs stand in for the currency: FormatChart and applyCurrency put m_currencySymbol in
// their place. Negative amounts are red in brackets, and the _) leaves a bracket's width after
// positive ones so that the digits line up.
const QString kValueAxisFormat = u"$#,##0_);[Red]($#,##0)"_s;

int px(int twips)
{
    return qRound(twips / double(kTwipsPerPixel));
}

QRect rectOf(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// Runs one step and reports whether it got through. What the step did before it threw stays done,
// so actions that must not stop each other need steps of their own. Only exceptions derived from
// std::exception are held back.
template <typename Step> bool cashPilotStep(Step&& run)
{
    try {
        run();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

platform::chart::ChartFont arial(double size)
{
    platform::chart::ChartFont font;
    font.name = u"Arial"_s;
    font.size = size;
    font.colour = Qt::black;
    return font;
}

} // namespace

// The cp_ names set here are the ones Init works with unless an earlier Init2 or Init3 replaced
// them. The locale comes last because its resources are applied to the controls buildControls
// creates.
CashPilot::CashPilot(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"CashPilot"_s);
    m_inputNames = {u"cp_CollectionDays"_s, u"cp_PaymentDays"_s, u"cp_InventoryTurns"_s};
    buildControls();
    setLocaleID(u"en-us"_s);
}

CashPilot::~CashPilot()
{
    // The grid goes before the view it shows.
    delete m_grid;
}

void CashPilot::buildControls()
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The widget is still hidden here, and Qt delivers the resize event only when it is shown.
    // layOut therefore finds the child controls in place, and its layout then replaces the fixed
    // positions set below.
    resize(px(9348), px(6120));

    m_chart = new platform::chart::ChartControl(this);
    m_chart->setObjectName(u"VtChart1"_s);
    m_chart->setGeometry(rectOf(60, 0, 8892, 2472));

    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(u"Picture1"_s);
    m_picture1->setGeometry(rectOf(60, 2520, 8892, 612));
    // The order of these rows is the index used throughout: 0 collection, 1 payment, 2 inventory.
    // m_inputs, m_labels, m_inputNames and m_termNames must keep to the same order.
    const struct
    {
        const char16_t* caption;
        QRect label;
        QRect box;
        const char16_t* text;
    } inputs[] = {
        {u"Pilot Collection Days", rectOf(60, 24, 1872, 216), rectOf(660, 260, 612, 288), u"180.65"},
        {u"Pilot Payment Days", rectOf(2100, 20, 1872, 216), rectOf(2760, 260, 552, 288), u"7"},
        {u"Months on Hand", rectOf(4020, 20, 2352, 216), rectOf(4920, 240, 552, 288), u"7"},
    };
    QFont small(u"Arial"_s);
    small.setPointSizeF(7.8);
    small.setBold(true);
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf16(inputs[i].caption), m_picture1);
        label->setObjectName(u"lblInput"_s);
        // The three labels share one object name, as the three boxes do, and the Index property
        // tells them apart.
        label->setProperty("Index", i);
        label->setGeometry(inputs[i].label);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(small);
        m_labels[size_t(i)] = label;
        auto* box = new QLineEdit(QString::fromUtf16(inputs[i].text), m_picture1);
        box->setObjectName(u"txtInput"_s);
        box->setProperty("Index", i);
        box->setGeometry(inputs[i].box);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(small);
        box->installEventFilter(this);
        // textChanged also fires when the code itself sets a text, so filling the boxes reaches
        // inputChanged as well; m_loaded is what stops it there. The starting text was given
        // before this connection and raises nothing.
        connect(box, &QLineEdit::textChanged, this, [this, i] { inputChanged(i); });
        m_inputs[size_t(i)] = box;
    }
    m_print = new QPushButton(u"&Print"_s, m_picture1);
    m_print->setObjectName(u"cmdPrint"_s);
    m_print->setGeometry(rectOf(7200, 120, 1032, 312));
    // Inside a dialog an auto-default button can be pressed by Enter, so leaving a box with Enter
    // could otherwise start a print.
    m_print->setAutoDefault(false);
    connect(m_print, &QPushButton::clicked, this, [this] { Print(); });

    m_picture2 = new QWidget(this);
    m_picture2->setObjectName(u"Picture2"_s);
    m_picture2->setGeometry(rectOf(0, 3240, 9132, 2652));
    m_grid = new platform::sheet::grid::GridWidget(nullptr, m_picture2);
    m_grid->setObjectName(u"F1Book1"_s);
    m_grid->setGeometry(rectOf(0, 0, 5112, 2112));
    // The table is only looked at here: it changes through the boxes.
    m_grid->setInteraction(platform::sheet::grid::GridWidget::Interaction::SelectOnly);
}

void CashPilot::Init(View* bookView, const QString& tableRangeName, const QString& chartRangeName)
{
    InitPilot(bookView, tableRangeName, chartRangeName, true);
}

// Takes five names by position: the table, the chart block, then the collection, payment and
// inventory cells. They may come as a VariantArray or as a plain list, and an input name whose
// conversion throws keeps its former value.
void CashPilot::Init2(View* bookView, const QVariant& value)
{
    QVariantList names;
    if (value.typeId() == qMetaTypeId<com::VariantArray>())
        names = value.value<com::VariantArray>().elements();
    else
        names = value.toList();
    for (int i = 0; i < 3; ++i)
        cashPilotStep([&] { m_inputNames[size_t(i)] = com::CStr(names.value(2 + i)); });
    InitPilot(bookView, names.value(0).toString(), names.value(1).toString(), true);
}

// Opens new mode for one year; any year other than 2 is treated as the first. The terms are saved
// before anything is changed, and m_loaded stays false until InitPilot, so filling the boxes
// writes nothing back. With no master the control stays unloaded and later edits are ignored.
void CashPilot::Init3(BookviewMaster* master, int year)
{
    m_loaded = false;
    m_isOldMode = false;
    m_master = master;
    if (!master)
        return;
    m_bookView = master->BookView();
    const QString n = QString::number(year == 2 ? 2 : 1);
    m_inputNames = {u"CP_CollectionDays"_s + n, u"CP_PaymentDays"_s + n, u"CP_InventoryTurns"_s + n};
    m_termNames = {
        u"CP_CollectionDays_Variable"_s + n, u"CP_PaymentDays_Variable"_s + n, u"CP_InventoryTurns_Variable"_s + n};
    const QString table = year == 2 ? u"tool_cash_pilot2"_s : u"tool_cash_pilot"_s;
    const QString chart = year == 2 ? u"chart_cash_pilot2"_s : u"chart_cash_pilot"_s;
    // Payment days, collection days and inventory, as they are now; then the plan's terms.
    const int order[] = {1, 0, 2};
    // Six entries are saved: the three pilot rows, then the three plan terms. CancelChanges
    // replays them in this same order, with the terms last.
    m_savedInputs.clear();
    QStringList ranges;
    for (int i : order)
        ranges << m_inputNames[size_t(i)];
    for (int i : order)
        ranges << m_termNames[size_t(i)];
    for (const QString& range : std::as_const(ranges)) {
        QString saved;
        cashPilotStep([&] {
            const QVariant block =
                master->Execute(u"serializerange"_s, {QVariant::fromValue<QObject*>(m_bookView), range});
            saved = block.value<platform::xml::XmlNode>().xml();
        });
        // Appended even when the step failed, as an empty string. CancelChanges passes on nothing
        // but this text, so the XML itself must say which range it belongs to.
        m_savedInputs << saved;
    }
    for (int i = 0; i < 3; ++i) {
        cashPilotStep([&] {
            // New mode shows the plan's terms in the boxes, not the pilot's rows, because
            // inputChanged writes an edit to those same term cells.
            m_bookView->setSelection(m_termNames[size_t(i)]);
            const double value = m_bookView->NumberRC(m_bookView->ActiveRow(), m_bookView->ActiveCol());
            m_inputs[size_t(i)]->setText(com::CStr(value));
        });
    }
    for (const QString& balance : {u"AccountsReceivable"_s, u"Inventory"_s, u"AccountsPayable"_s, u"Cash"_s}) {
        // Each balance has a step of its own, so a workbook lacking the source or target of one
        // still gets the others.
        cashPilotStep([&] {
            const QVariant values = master->GetRangeValues(u"CP_"_s + balance + u"_Source"_s, -1, -1, true);
            master->SetRangeValues(values, u"CP_"_s + balance + u"_Target"_s, -1, -1);
        });
    }
    // Linking comes before applyCurrency, which passes over cells that hold neither a formula nor
    // a number: a month that was empty until now gets its currency format only once it is linked.
    // The second year's table is left with its own contents.
    if (year != 2)
        cashPilotStep([&] { linkToPlanBalances(table); });
    cashPilotStep([&] { applyCurrency(table, chart); });
    // The chart is first filled inside InitPilot, so the copied balances and new links have to be
    // calculated before that call.
    cashPilotStep([&] { m_bookView->book().recalc(); });
    InitPilot(m_bookView, table, chart, false);
}

// The common end of the three openings. It must run with m_loaded false until the boxes are
// filled, then formats and draws. Without a view it returns still unloaded; after that check a
// failed step does not prevent the control from becoming live.
void CashPilot::InitPilot(View* bookView, const QString& tableRange, const QString& chartRange, bool old)
{
    m_loaded = false;
    m_isOldMode = old;
    m_bookView = bookView;
    m_tableRange = tableRange;
    m_chartRange = chartRange;
    if (!bookView)
        return;
    // These values stand if the table's name cannot be selected, and the grid is then limited to a
    // single cell instead of showing the whole sheet.
    int row1 = 1;
    int col1 = 1;
    int row2 = 1;
    int col2 = 1;
    cashPilotStep([&] {
        bookView->setSelection(tableRange);
        row1 = bookView->SelStartRow();
        col1 = bookView->SelStartCol();
        row2 = bookView->SelEndRow();
        col2 = bookView->SelEndCol();
        for (int c = col1; c <= col2; ++c)
            bookView->setColHidden(c, false);
    });
    cashPilotStep([&] {
        // A view of its own: its limits, frozen panes and hidden headings touch no other view of the book.
        auto view = std::make_unique<View>(bookView->sharedBook());
        view->setCurrentSheet(bookView->CurrentSheet());
        view->setMaxRow(row2);
        view->setMaxCol(col2);
        // Freezes down to the table's first row and across to its first column, counted from the
        // sheet's edge. A table starting in row 6 and column 2 keeps six rows and two columns in
        // place.
        view->setFixedRows(row1);
        view->setFixedCols(col1);
        view->SetSelection(2, col1 + 2, 2, col1 + 2);
        view->setTopRow(1);
        view->setLeftCol(1);
        view->setShowTabs(false);
        // The grid is switched to the new view before m_gridView takes it over, because that
        // assignment destroys the view the grid showed until now when the pilot is opened a second
        // time.
        m_grid->setView(view.get());
        m_gridView = std::move(view);
        m_grid->setShowHeadings(false);
    });
    // In new mode Init3 has already filled the boxes from the plan's terms, and reading the
    // pilot's cells here would overwrite them.
    if (old) {
        for (int i = 0; i < 3; ++i) {
            cashPilotStep([&] {
                bookView->setSelection(m_inputNames[size_t(i)]);
                const double value = bookView->NumberRC(bookView->SelStartRow(), bookView->SelStartCol());
                m_inputs[size_t(i)]->setText(com::CStr(value));
            });
        }
    }
    // From here on a change in a box is taken as the user's and written to the workbook.
    m_loaded = true;
    // Formatting resets the chart to its defaults, so it has to come before the data is filled in.
    FormatChart();
    RefreshChart();
    cashPilotStep([&] {
        m_gridView->setTopRow(1);
        m_gridView->setLeftCol(1);
        m_grid->Repaint();
    });
    m_isDirty = false;
}

// Writes the edited figure, recalculates, then redraws the chart and grid from the workbook. The
// redraw happens even if the write failed, so the display shows what the cells really hold.
void CashPilot::inputChanged(int index)
{
    if (!m_loaded)
        return;
    m_isDirty = true;
    const QString text = m_inputs[size_t(index)]->text();
    const QString& name = m_inputNames[size_t(index)];
    cashPilotStep([&] {
        // New mode tries the figure as the plan's own term, which its cash flow reads, and fills the pilot's row.
        m_bookView->setSelection(m_isOldMode ? name : m_termNames[size_t(index)]);
        m_bookView->setNumberRC(
            m_bookView->SelStartRow(), m_bookView->SelStartCol(), ForecasterScale::LeadingNumber(text));
        // Either branch recalculates once: old mode does it here, while WriteInputToRange ends
        // with its own recalculation after filling the row. That call comes after the term is set,
        // so one pass covers both changes.
        if (m_isOldMode)
            m_bookView->book().recalc();
        else
            WriteInputToRange(text, name);
    });
    RefreshChart();
    cashPilotStep([&] { m_grid->Repaint(); });
}

// Puts the box into plain number form when it loses the focus, with an empty box becoming 0.
// QLineEdit signals only a text that differs, so a box already in that form causes no second
// write.
void CashPilot::inputLeft(int index)
{
    QLineEdit* box = m_inputs[size_t(index)];
    const QString text = box->text().trimmed();
    box->setText(text.isEmpty() ? u"0"_s : com::CStr(ForecasterScale::LeadingNumber(text)));
}

// Writes the number into the first cell only and makes the rest of the row follow by formula. For
// C7:E7 and 45, C7 holds 45, D7 refers to C7, and filling right carries the reference on to E7. A
// one-cell range gets just the number, and further rows of a taller range are not touched.
void CashPilot::WriteInputToRange(const QString& text, const QString& rangeName)
{
    cashPilotStep([&] {
        m_bookView->setSelection(rangeName);
        const int row = m_bookView->SelStartRow();
        const int first = m_bookView->SelStartCol();
        const int last = m_bookView->SelEndCol();
        m_bookView->SetSelection(row, first, row, first);
        m_bookView->setNumberRC(row, first, ForecasterScale::LeadingNumber(text));
        if (last > first) {
            const QString reference = m_bookView->Selection();
            m_bookView->setFormulaRC(row, first + 1, reference);
            m_bookView->SetSelection(row, first + 1, row, last);
            m_bookView->FillRight();
        }
        m_bookView->book().recalc();
    });
}

// Row and column count from 1 inside the range, and -1 means all of them. On C5:E8 with row -1 and
// column 2, the column is 3 + 2 - 1 = 4, so D5:D8 comes back as a 4 by 1 array; with both given,
// the result is a single value. If a step throws, the result is an invalid QVariant, which
// FillChartData ignores.
QVariant CashPilot::ReadRangeValues(const QString& rangeName, int row, int col, bool valuesOnly)
{
    QVariant result;
    cashPilotStep([&] {
        m_bookView->setSelection(rangeName);
        const int row1 = m_bookView->SelStartRow();
        const int col1 = m_bookView->SelStartCol();
        auto cellValue = [&](int r, int c) -> QVariant {
            // The choice is between the cell's bare text and its text as formatted. Either way, a
            // text that parses as a number is returned as a double and anything else as the
            // string.
            const QString text = valuesOnly ? m_bookView->TextRC(r, c) : m_bookView->FormattedTextRC(r, c);
            double number = 0;
            return platform::sheet::parseNumericText(text.trimmed(), number) ? QVariant(number) : QVariant(text);
        };
        if (row == -1 || col == -1) {
            const int top = row == -1 ? row1 : row1 + row - 1;
            const int bottom = row == -1 ? m_bookView->SelEndRow() : top;
            const int left = col == -1 ? col1 : col1 + col - 1;
            const int right = col == -1 ? m_bookView->SelEndCol() : left;
            com::VariantArray array({{1, bottom - top + 1}, {1, right - left + 1}});
            for (int r = top; r <= bottom; ++r) {
                for (int c = left; c <= right; ++c) {
                    const qint32 index[2] = {r - top + 1, c - left + 1};
                    array.at(index, 2) = cellValue(r, c);
                }
            }
            result = QVariant::fromValue(array);
        } else {
            result = cellValue(row1 + row - 1, col1 + col - 1);
        }
    });
    return result;
}

namespace {

/** A balance by month in the plan's own model: its sheet, its row and the column of its first month. */
struct PlanMonths
{
    int sheet = 0;
    int row = 0;
    int firstCol = 0;
};

/** The plan's cash balance by month (the name "CashBalance", twelve months in a row). */
std::optional<PlanMonths> planCashMonths(View& view)
{
    // If selecting the name throws, nothing here catches it. It ends the step in Init3 that runs
    // linkToPlanBalances, before any cell has been written.
    view.setSelection(u"CashBalance"_s);
    // One row, and 11 columns between first and last, which makes twelve months. Any other shape
    // cannot be matched month by month and is refused.
    if (view.SelStartRow() != view.SelEndRow() || view.SelEndCol() - view.SelStartCol() != 11)
        return std::nullopt;
    return PlanMonths{view.CurrentSheet(), view.SelStartRow(), view.SelStartCol()};
}

/** The single cell a formula is made of alone ("=N26", "='Cash Flow'!O26" after `prefix`), if it is one. */
std::optional<platform::sheet::Area> referencedCell(const QString& formula, const QString& prefix)
{
    if (!formula.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    // Formula texts here carry no leading "=". After the 12 characters of 'Cash Flow'! the
    // reference O26 ends at 15, the full length, and is accepted; 'Cash Flow'!O26+1 is 17 long, so
    // the leftover text makes it no plain reference.
    qsizetype at = prefix.size();
    platform::sheet::Area area;
    if (!platform::sheet::parseAreaAt(formula, at, area) || at != formula.size() || !area.isSingleCell())
        return std::nullopt;
    return area;
}

/**
 * The row beside the cash balance that holds a balance by month: the one whose last month the plan's balance sheet
 * takes as the year-end figure of its line with that row help, directly or through the row's year column.
 */
std::optional<PlanMonths> planBalanceMonths(BookviewMaster& master, const PlanMonths& cash, const QString& help)
{
    const platform::sheet::Book& book = master.BookView()->book();
    const QString prefix = platform::sheet::quotedSheetName(book.sheetName(cash.sheet)) + u'!';
    // With the first month in column 3 the last one is column 14, or N. A year column then has to
    // lie further right and hold a bare reference to N in its own row.
    const int lastMonth = cash.firstCol + 11;
    const auto isLastMonth = [&](const platform::sheet::Area& area) {
        if (area.col1 == lastMonth)
            return true;
        // A year column that only repeats the row's last month.
        const auto month = referencedCell(book.formula(cash.sheet, area.row1, area.col1), QString());
        return area.col1 > lastMonth && month && month->row1 == area.row1 && month->col1 == lastMonth;
    };
    for (const TableDBRangesItemPtr& entry : master.tableRegistry()) {
        const int sheet = book.sheetIndex(entry->WorksheetName);
        // Passes over tables whose sheet is not in the book, tables without a row help column, and
        // the cash sheet itself, since the figure is wanted from another sheet that refers to it.
        if (sheet <= 0 || sheet == cash.sheet || entry->RowHelpCol <= 0)
            continue;
        for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
            if (book.value(sheet, row, entry->RowHelpCol).toText().compare(help, Qt::CaseInsensitive) != 0)
                continue;
            // Only the columns left of the row help are searched, and the first cell that refers
            // to a fitting month decides the row.
            for (int col = 1; col < entry->RowHelpCol; ++col) {
                const auto area = referencedCell(book.formula(sheet, row, col), prefix);
                if (area && isLastMonth(*area))
                    return PlanMonths{cash.sheet, area->row1, cash.firstCol};
            }
        }
    }
    return std::nullopt;
}

} // namespace

// Points the table's twelve months at the plan's own balances. All four source rows must be found
// before the first formula is written, so the table is linked whole or left as it was.
void CashPilot::linkToPlanBalances(const QString& tableRange)
{
    if (!m_master)
        return;
    // A view of its own on the same book, so looking up the names here leaves the selection of
    // m_bookView alone.
    View view(m_bookView->sharedBook());
    // The table: a header row of months, then cash, receivables, inventory and payables.
    std::array<std::optional<PlanMonths>, 4> sources;
    sources[0] = planCashMonths(view);
    if (!sources[0])
        return;
    platform::sheet::Book& book = view.book();
    const QString source = platform::sheet::quotedSheetName(book.sheetName(sources[0]->sheet)) + u'!';
    view.setSelection(tableRange);
    // A table whose cash already reads the plan's cash flow shows the plan's own balances as its workbook links them.
    if (book.formula(view.CurrentSheet(), view.SelStartRow() + 1, view.SelEndCol() - 11)
            .startsWith(source, Qt::CaseInsensitive))
        return;
    const char16_t* helps[] = {u"Accounts Receivable", u"Inventory", u"Accounts Payable"};
    for (size_t i = 0; i < 3; ++i) {
        sources[i + 1] = planBalanceMonths(*m_master, *sources[0], QString::fromUtf16(helps[i]));
        if (!sources[i + 1])
            return;
    }
    view.setSelection(tableRange);
    const int sheet = view.CurrentSheet();
    const int firstMonth = view.SelEndCol() - 11;
    // Needs the header and four balance rows, so a row difference of at least 4, and at least one
    // label column before the months. With the last month in column 14 the first is 3, and the
    // table must start in column 1 or 2.
    if (view.SelEndRow() - view.SelStartRow() < 4 || firstMonth <= view.SelStartCol())
        return;
    // The index ties each source to a table row: 0 cash, 1 receivables, 2 inventory, 3 payables.
    // For a source in row 26 starting at column 3, the months run from C26 to N26.
    for (size_t i = 0; i < 4; ++i) {
        const int row = view.SelStartRow() + 1 + int(i);
        for (int m = 0; m < 12; ++m) {
            const QString formula =
                source +
                platform::sheet::areaText(platform::sheet::Area::cell(sources[i]->row, sources[i]->firstCol + m));
            // A formula that already matches is not set again, so opening the pilot repeatedly
            // leaves a linked table unchanged.
            if (book.formula(sheet, row, firstMonth + m) != formula)
                book.setFormula(sheet, row, firstMonth + m, formula);
        }
    }
}

// Gives the amounts of the table and chart block the chosen currency. Without a symbol the
// workbook's own formats stay as they are.
void CashPilot::applyCurrency(const QString& tableRange, const QString& chartRange)
{
    if (m_currencySymbol.isEmpty())
        return;
    const QString money = WorkbookHelper::RewriteCurrencyFormat(kValueAxisFormat, m_currencySymbol, u"$"_s);
    View view(m_bookView->sharedBook());
    platform::sheet::Book& book = view.book();
    // The amounts: below the table's header row and right of its labels; in the chart block, right of its months.
    for (const auto& [range, firstCol] : {std::pair{tableRange, 3}, std::pair{chartRange, 2}}) {
        view.setSelection(range);
        const int sheet = view.CurrentSheet();
        for (int row = view.SelStartRow() + 1; row <= view.SelEndRow(); ++row) {
            for (int col = view.SelStartCol() + firstCol - 1; col <= view.SelEndCol(); ++col) {
                // The whole format is read and only its number format replaced, so fonts, borders
                // and the rest survive. Label and empty cells are skipped, as are cells already in
                // the wanted format.
                platform::sheet::CellFormat format = book.format(sheet, row, col);
                if (format.numberFormat == money ||
                    (book.formula(sheet, row, col).isEmpty() && !book.value(sheet, row, col).isNumber()))
                    continue;
                format.numberFormat = money;
                book.setFormat(sheet, platform::sheet::Area::cell(row, col), format);
            }
        }
    }
}

// Each setting is a step of its own, so one the chart refuses does not keep the others, or the
// closing change of build mode, from running.
void CashPilot::FormatChart()
{
    QString axisFormat = kValueAxisFormat;
    // With no symbol set the $ is simply removed, and the axis shows bare amounts.
    axisFormat.replace(u'$', m_currencySymbol);
    const platform::chart::ChartFont legend = arial(8);
    cashPilotStep([&] { m_chart->SetBuildMode(1); });
    cashPilotStep([&] { m_chart->ResetToDefaults(); });
    cashPilotStep([&] { m_chart->SetShowLegend(true); });
    cashPilotStep([&] { m_chart->SetChartType(12); });
    cashPilotStep([&] { m_chart->SetTitleVisible(true); });
    cashPilotStep([&] { m_chart->SetTitleFont(arial(10)); });
    cashPilotStep([&] { m_chart->SetTitleText(QString()); });
    cashPilotStep([&] { m_chart->SetLegendFont(legend); });
    cashPilotStep([&] { m_chart->SetLegendLocation(6); });
    cashPilotStep([&] { m_chart->SetAxisLabelFont(0, legend); });
    for (int axis : {1, 2}) {
        cashPilotStep([&] { m_chart->SetAxisLabelFormat(axis, axisFormat); });
        cashPilotStep([&] { m_chart->SetAxisLabelFont(axis, legend); });
    }
    cashPilotStep([&] { m_chart->HideAxis(3); });
    cashPilotStep([&] { m_chart->HideAxis(2); });
    // Series run down the columns, which fits the block FillChartData reads: a heading on each
    // column and a label at the start of each row.
    cashPilotStep([&] { m_chart->SetSeriesInRows(false); });
    cashPilotStep([&] {
        platform::chart::PlotLayout plot;
        plot.elevation = 25;
        plot.rotation = 45;
        plot.projection = 1;
        plot.depthGap = 0.75;
        plot.clusterGap = 3;
        plot.baseThickness = 6;
        plot.wallThickness = 6;
        m_chart->SetPlotLayout(plot);
    });
    cashPilotStep([&] { m_chart->SetBuildMode(0); });
}

// Reads the cells as formatted, so labels look as they do on the sheet; that is why numberFromText
// has to strip the currency again. If the range cannot be read, the chart keeps what it last
// showed.
void CashPilot::RefreshChart()
{
    FillChartData(ReadRangeValues(m_chartRange, -1, -1, false));
}

// Removes $ as well as the chosen symbol, since cells may carry either. The exception is a signal
// to FillChartData, which draws that cell as a gap.
double CashPilot::numberFromText(QString text) const
{
    text.remove(u'$');
    if (!m_currencySymbol.isEmpty())
        text.remove(m_currencySymbol);
    double number = 0;
    if (!platform::sheet::parseNumericText(text.trimmed(), number))
        throw std::invalid_argument("not a number");
    return number;
}

// Expects a two-dimensional block counted from 1, with headings in row 1 and labels in column 1. A
// block of 13 rows and 5 columns gives a 12 by 4 chart, and the cell at row 2, column 2 becomes
// data point 1, 1. Any other kind of value leaves the chart untouched.
void CashPilot::FillChartData(const QVariant& values)
{
    if (values.typeId() != qMetaTypeId<com::VariantArray>())
        return;
    const auto array = values.value<com::VariantArray>();
    if (array.dimensions() != 2)
        return;
    const int rows = array.ubound(1);
    const int cols = array.ubound(2);
    auto at = [&](int r, int c) {
        const qint32 index[2] = {r, c};
        return array.at(index, 2);
    };
    cashPilotStep([&] { m_chart->SetBuildMode(1); });
    cashPilotStep([&] { m_chart->SetGridSize(1, 1, rows - 1, cols - 1); });
    for (int c = 2; c <= cols; ++c)
        cashPilotStep([&] { m_chart->SetColumnLabel(c - 1, 1, com::CStr(at(1, c))); });
    for (int r = 2; r <= rows; ++r) {
        cashPilotStep([&] { m_chart->SetRowLabel(r - 1, 1, com::CStr(at(r, 1))); });
        for (int c = 2; c <= cols; ++c) {
            // A cell that is no number is drawn as a gap; the cells after it still take their values.
            if (!cashPilotStep(
                    [&] { m_chart->SetDataValue(r - 1, c - 1, numberFromText(com::CStr(at(r, c))), false); }))
                cashPilotStep([&] { m_chart->SetDataValue(r - 1, c - 1, 0, true); });
        }
    }
    cashPilotStep([&] { m_chart->SetColumnLabelCount(1); });
    cashPilotStep([&] { m_chart->SetBuildMode(0); });
}

// Copies the pilot's balances into the plan, in old mode only. In new mode the edits already went
// into the plan's term cells as they were typed.
void CashPilot::ApplyToPlan()
{
    if (!m_isOldMode)
        return;
    ApplyToPlanSub(u"pilot_accounts_receivable_balance"_s, u"accounts_receivable"_s);
    ApplyToPlanSub(u"pilot_inventory_balance"_s, u"inventory"_s);
    ApplyToPlanSub(u"pilot_accounts_payable_balance"_s, u"accounts_payable"_s);
}

void CashPilot::ApplyToPlanSub(const QString& sourceRange, const QString& targetRange)
{
    try {
        const auto values = ReadRangeValues(sourceRange, -1, -1, true).value<com::VariantArray>();
        m_bookView->setSelection(sourceRange);
        const int sourceColumn = m_bookView->SelStartCol();
        m_bookView->setSelection(targetRange);
        const int row = m_bookView->SelStartRow();
        // The year is read from the first input's name: a cp2 prefix in any case takes columns 17
        // to 28, anything else 3 to 14.
        const bool secondYear = m_inputNames[0].left(3).toLower() == u"cp2"_s;
        const int first = secondYear ? 17 : 3;
        // Months are taken by worksheet column, wherever the source range starts.
        for (int c = first; c < first + 12; ++c) {
            // The array counts from the source's first column. With a source starting in column 2,
            // worksheet column 3 is element 2. An exception ends the copying, but months already
            // written stay, and the recalculation below still runs.
            const qint32 index[2] = {1, c - sourceColumn + 1};
            m_bookView->setNumberRC(row, c, ForecasterScale::LeadingNumber(com::CStr(values.at(index, 2))));
        }
    } catch (const std::exception&) {
    }
    cashPilotStep([&] { m_bookView->book().recalc(); });
}

// Writes back the six ranges Init3 saved and recalculates. The boxes and chart are not refreshed
// here, so this belongs to closing the pilot. In old mode nothing was saved, and the input cells
// are left alone.
void CashPilot::CancelChanges()
{
    if (m_isOldMode || !m_master)
        return;
    for (const QString& saved : std::as_const(m_savedInputs))
        cashPilotStep([&] { m_master->Execute(u"deserializetorange"_s, {saved}); });
    cashPilotStep([&] { m_bookView->book().recalc(); });
}

// Prints two separate jobs, first the chart as a picture, then the table. If the second job has no
// printer or no grid to print, the result is that of the chart job alone.
bool CashPilot::Print()
{
    std::unique_ptr<QPrinter> chartPrinter = ToolHooks::printerFor(u"Cash Pilot"_s);
    if (!chartPrinter) {
        ToolMessage message;
        message.title = u"No Printer is Available"_s;
        message.prompt = u"You need to set up a printer before you can print."_s;
        message.icon = ToolMessage::Icon::Warning;
        message.owner = this;
        ToolHooks::ask(message);
        return false;
    }
    bool printed = false;
    // Both jobs print on the paper of the plan the program has open.
    const QPageSize paper = platform::print::PaperSize::documentPaper();
    chartPrinter->setDocName(u"Cash Pilot"_s);
    chartPrinter->setPageSize(paper);
    cashPilotStep([&] {
        QPainter painter;
        if (!painter.begin(chartPrinter.get()))
            return;
        const QRect page = chartPrinter->pageLayout().paintRectPixels(chartPrinter->resolution());
        // A chart without a size falls back to its designed 593 by 165 pixels, since an empty
        // picture could not be scaled. It is rendered at double size and fitted, in proportion,
        // into the upper half of the page.
        const QSize size = m_chart->size().isEmpty() ? QSize(px(8892), px(2472)) : m_chart->size();
        const QImage picture = m_chart->renderImage(size * 2);
        const QSize fitted = picture.size().scaled(page.width(), page.height() / 2, Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), fitted), picture);
        printed = painter.end();
    });
    cashPilotStep([&] {
        std::unique_ptr<QPrinter> gridPrinter = ToolHooks::printerFor(u"Cash Pilot"_s);
        if (!gridPrinter || !m_gridView)
            return;
        gridPrinter->setDocName(u"Cash Pilot"_s);
        gridPrinter->setPageSize(paper);
        // The print area is found in a separate view, so the selection of m_bookView is not moved
        // by printing.
        View area(m_bookView->sharedBook());
        area.setSelection(m_tableRange);
        platform::sheet::grid::PrintSettings settings;
        settings.title = u"Cash Pilot"_s;
        settings.header = u"&C&BCash Pilot"_s;
        settings.scale = 100;
        settings.hasPrintArea = true;
        settings.printArea = area.selectionArea(0);
        // The print call stands before the && so that the table is printed even when the chart job
        // failed; the other way round it would be skipped.
        printed = platform::sheet::grid::GridPrinter(area, settings).print(*gridPrinter) && printed;
    });
    return printed;
}

void CashPilot::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    common::ResXMLDeserialize applier;
    applier.Init(this, resourceData, false);
    applier.Go();
}

QList<QWidget*> CashPilot::Controls() const
{
    // The search goes through all levels, so the boxes, labels and button inside the two panels
    // are included along with the panels.
    return findChildren<QWidget*>();
}

void CashPilot::setLocaleID(const QString& locale)
{
    if (locale.isEmpty() || locale == m_localeID)
        return;
    // Stored before the resources are applied, so if that step fails, setting the same locale
    // again does nothing.
    m_localeID = locale;
    cashPilotStep([&] { ApplyLocaleResources(this, locale, false); });
}

QString CashPilot::HelpFile() const
{
    return LibraryHelpFile();
}

void CashPilot::setHelpFile(const QString& file)
{
    setLibraryHelpFile(file);
}

bool CashPilot::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != m_inputs[size_t(i)])
            continue;
        if (event->type() == QEvent::KeyPress) {
            // Digits, the decimal point and backspace reach a box; other typed characters are dropped.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Arrow keys have no text, and backspace or Ctrl combinations give control characters
            // that are not printable, so they pass. A minus sign is dropped. Pasted text does not
            // come through here character by character, which leaves its reading to LeadingNumber.
            if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isDigit() && text.at(0) != u'.')
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            cashPilotStep([&] { inputLeft(i); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CashPilot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    cashPilotStep([&] { layOut(); });
}

// The input strip keeps its height, and the chart gets three fifths of what is left, with the
// division done first in whole pixels. At a height of 408 and a strip of 41, 367 / 5 is 73, the
// chart gets 219, and the grid the remaining 148.
void CashPilot::layOut()
{
    const int width = this->width();
    const int chartHeight = (height() - m_picture1->height()) / 5 * 3;
    m_chart->setGeometry(0, 0, width, chartHeight);
    m_picture1->setGeometry(0, chartHeight, width, m_picture1->height());
    // Keeps the button 20 pixels from the right edge, and must follow the line above because it
    // uses the strip's new width.
    m_print->move(m_picture1->width() - m_print->width() - px(300), m_print->y());
    m_picture2->setGeometry(
        0, chartHeight + m_picture1->height(), width, height() - chartHeight - m_picture1->height());
    m_grid->setGeometry(0, 0, m_picture2->width(), m_picture2->height());
}

} // namespace WXN8_Workbook
