/*
 * Shows a workbook range as a forecast table: a name per row, then yearly totals as buttons that
 * open the month forecaster or as boxes edited in place. Init reads the plan settings, picks the
 * year columns, matches the control rows to the range, sets which are shown, fills them and lays
 * them out. Button clicks go through forecast, which exchanges twelve months with the workbook's
 * dialog; the boxes go through yearFocused, yearChanged and yearLeft. Rows and years count from 1,
 * sumColumn maps a year to its total's column, and m_busy keeps texts set by the code from being
 * written back.
 */
#include "Wxn8_TableWizard2/commonForecaster.h"

#include "Wxn8_TableWizard2/BodyWorkbook.h"
#include "Wxn8_TableWizard2/TableWizard.h"
#include "Wxn8_TableWizard2/WizardCommon.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QEvent>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace Wxn8_TableWizard2 {

WXN8_REGISTER_CLASS("Wxn8_TableWizard2.commonForecaster", commonForecaster);

using namespace WizardCommon;
using namespace BodyWorkbook;
using platform::xml::XmlNode;

namespace {

constexpr int kRowPitch = 20;
constexpr int kViewportTop = 32;

QFont commonForecasterVerdana(bool bold)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

QFont sansSerif(bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

// Auto-fill is needed because a child widget does not paint its palette's window colour by itself.
void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

// Raises error 91 when the plan or its data is absent, so callers can use the reference without a
// check.
WXN8_PlanData::IData& planData()
{
    WXN8_PlanData::PlanData* plan = TableWizard::document().Plandata();
    if (!plan || !plan->Data())
        com::raise(com::ComError::ObjectVariableNotSet);
    return *plan->Data();
}

// An absent setting is an error that carries the key, not a default value.
QVariant planSetting(const QString& key)
{
    const auto item = planData().PlanSettings()->Item(key);
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet, QStringLiteral("commonForecaster"), key);
    return item->Value();
}

// The columns and the arrays under them, in the order the layout places them.
const QList<QList<int>>& columnArrays()
{
    static const QList<QList<int>> columns = {{0}, {1}, {2, 3}, {4}, {5}, {6}};
    return columns;
}

} // namespace

commonForecaster::commonForecaster(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(QStringLiteral("lblHeader"), this)), m_frame(new QFrame(this)),
      m_headName(new QLabel(QStringLiteral("Name"), m_frame)), m_viewport(new QFrame(m_frame)),
      m_bar(new QScrollBar(Qt::Vertical, m_viewport)), m_sheet(new QWidget(m_viewport))
{
    setObjectName(QStringLiteral("commonForecaster"));
    const QColor window = palette().color(QPalette::Base);
    setBackground(this, window);
    setFont(commonForecasterVerdana(true));
    resize(561, 298);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setWordWrap(true);
    m_header->setGeometry(0, 0, 60, 16);
    setBackground(m_header, Qt::white);
    m_frame->setObjectName(QStringLiteral("Picture3"));
    m_frame->setGeometry(0, 16, 521, 193);
    setBackground(m_frame, Qt::white);
    m_headName->setObjectName(QStringLiteral("lblHeadName"));
    m_headName->setFont(commonForecasterVerdana(false));
    m_headName->setGeometry(8, 8, 81, 17);
    setBackground(m_headName, window);
    const int lefts[] = {128, 208, 288, 352, 416};
    const int widths[] = {65, 65, 57, 49, 49};
    for (int k = 0; k < 5; ++k) {
        // The object name doubles as a placeholder text: Init fills in the years only while the
        // first heading still reads "lblHeadYear1".
        const QString name = QStringLiteral("lblHeadYear%1").arg(k + 1);
        auto* heading = new QLabel(name, m_frame);
        heading->setObjectName(name);
        heading->setFont(commonForecasterVerdana(false));
        heading->setGeometry(lefts[k], 8, widths[k], 17);
        setBackground(heading, window);
        m_headYears[size_t(k)] = heading;
    }
    m_viewport->setObjectName(QStringLiteral("Picture1"));
    m_viewport->setGeometry(8, kViewportTop, 497, 145);
    m_viewport->setFrameShape(QFrame::Box);
    setBackground(m_viewport, window);
    m_bar->setObjectName(QStringLiteral("VScroll1"));
    m_bar->setGeometry(472, 0, 17, 89);
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { ScrollInner(m_bar, m_sheet); });
    m_sheet->setObjectName(QStringLiteral("Picture2"));
    m_sheet->setGeometry(0, 0, 465, 41);
    setBackground(m_sheet, window);
    // A first row exists from the start, and Init keeps at least one.
    m_rows.append(makeRow());
}

// Builds the controls of one row at the top of the sheet; layOutColumns places them later. The row
// must be appended to m_rows by the caller, since both handlers below look their row up there when
// a signal arrives.
commonForecaster::Row commonForecaster::makeRow()
{
    Row row{new QLabel(QStringLiteral("Sales Item"), m_sheet), new QPushButton(m_sheet), new QPushButton(m_sheet), {}};
    row.name->setObjectName(QStringLiteral("lblName"));
    row.name->setFont(commonForecasterVerdana(false));
    row.name->setGeometry(0, 0, 70, 16);
    row.name->setVisible(false);
    row.year1->setObjectName(QStringLiteral("cmdForecastYear1"));
    row.year1->setFont(sansSerif(true));
    row.year1->setGeometry(112, 0, 73, 17);
    row.year2->setObjectName(QStringLiteral("cmdForecastYear2"));
    row.year2->setText(QStringLiteral("Forecast..."));
    row.year2->setFont(sansSerif(true));
    row.year2->setGeometry(192, 0, 73, 17);
    const int lefts[] = {208, 272, 336, 400};
    for (int k = 0; k < 4; ++k) {
        // The sample text is passed in before the signal is connected, so it causes no write.
        auto* box = new QLineEdit(QStringLiteral("1,000,000"), m_sheet);
        box->setObjectName(QStringLiteral("txtYear%1").arg(k + 2));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFont(sansSerif(false));
        box->setGeometry(lefts[k], 0, 57, 19);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, box, k] {
            const int index = int(std::find_if(m_rows.cbegin(),
                                               m_rows.cend(),
                                               [box](const Row& r) {
                                                   return r.years[0] == box || r.years[1] == box || r.years[2] == box ||
                                                          r.years[3] == box;
                                               }) -
                                  m_rows.cbegin()) +
                              1;
            // The four boxes stand for years 2 to 5, hence k + 2.
            guarded(this, [&] { yearChanged(index, k + 2); });
        });
        row.years[size_t(k)] = box;
    }
    // Lets eventFilter scroll the row into view when the keyboard reaches its first button.
    row.year1->installEventFilter(this);
    for (QPushButton* button : {row.year1, row.year2}) {
        const int year = button == row.year1 ? 1 : 2;
        connect(button, &QPushButton::clicked, this, [this, button, year] {
            int index = 0;
            for (qsizetype i = 0; i < m_rows.size(); ++i) {
                if (m_rows.at(i).year1 == button || m_rows.at(i).year2 == button)
                    index = int(i + 1);
            }
            guarded(this, [&] { forecast(index, year); });
        });
    }
    return row;
}

// Takes the last row only, so the numbers of the others hold. The controls belong to the sheet and
// would otherwise stay on it.
void commonForecaster::removeRow()
{
    const Row row = m_rows.takeLast();
    delete row.name;
    delete row.year1;
    delete row.year2;
    for (QLineEdit* box : row.years)
        delete box;
}

// Finds a control by array and row so that showing and placing can loop over the arrays. `row`
// counts from 1 and must exist; no check is made here.
QWidget* commonForecaster::control(Array array, int row) const
{
    const Row& r = m_rows.at(row - 1);
    switch (array) {
    case Name:
        return r.name;
    case Year1:
        return r.year1;
    case Year2Button:
        return r.year2;
    case Text2:
    case Text3:
    case Text4:
    case Text5:
        // Relies on Text2 to Text5 being consecutive: Text4 minus Text2 is 2, the box of year 4.
        return r.years[size_t(array - Text2)];
    case ArrayCount:
        break;
    }
    return nullptr;
}

QVariant commonForecaster::sumYearsValue() const
{
    QVariantList columns;
    for (const qint16 column : m_sumYears)
        columns.append(QVariant::fromValue(column));
    return columns;
}

// Replaces the whole list; position 1 is the column of year 1. Init fills in its own columns only
// when this list is empty.
void commonForecaster::setSumYearsValue(const QVariant& columns)
{
    m_sumYears.clear();
    for (const QVariant& column : columns.toList())
        m_sumYears.append(com::CInt(column));
}

QString commonForecaster::pHeader() const
{
    return m_header->text();
}

void commonForecaster::setPHeader(const QString& header)
{
    FitLabel(m_header, width(), header);
}

QString commonForecaster::pHeadName() const
{
    return m_headName->text();
}

void commonForecaster::setPHeadName(const QString& heading)
{
    m_headName->setText(heading);
}

// `year` has to be 1 to 5; unlike yearHeading, this does not check it.
QString commonForecaster::headYear(int year) const
{
    return m_headYears[size_t(year - 1)]->text();
}

void commonForecaster::setHeadYear(int year, const QString& heading)
{
    m_headYears[size_t(year - 1)]->setText(heading);
}

QLabel* commonForecaster::nameLabel(int row) const
{
    return row >= 1 && row <= m_rows.size() ? m_rows.at(row - 1).name : nullptr;
}

// Only years 1 and 2 have buttons. Year 2 also has a box, so a returned control may be the hidden
// one of the pair.
QPushButton* commonForecaster::forecastButton(int row, int year) const
{
    if (row < 1 || row > m_rows.size() || year < 1 || year > 2)
        return nullptr;
    return year == 1 ? m_rows.at(row - 1).year1 : m_rows.at(row - 1).year2;
}

QLineEdit* commonForecaster::yearBox(int row, int year) const
{
    if (row < 1 || row > m_rows.size() || year < 2 || year > 5)
        return nullptr;
    return m_rows.at(row - 1).years[size_t(year - 2)];
}

QLabel* commonForecaster::yearHeading(int year) const
{
    return year >= 1 && year <= 5 ? m_headYears[size_t(year - 1)] : nullptr;
}

// Changes the flags only; the controls follow when showRow is called for their rows, as Init does
// after the lists.
void commonForecaster::setPDefaultVisible(bool visible)
{
    m_defaultVisible = visible;
    std::fill(m_flags.begin(), m_flags.end(), visible);
}

// Keeps flag and controls in step. It reads m_shownArrays, so Init has to fill that before any row
// is shown or removed.
void commonForecaster::showRow(int row, bool shown)
{
    m_flags[row - 1] = shown;
    // Only the arrays of the years shown: a row shown later keeps the columns of the plan.
    for (int array = 0; array < ArrayCount; ++array) {
        const bool on = shown && m_shownArrays.contains(Array(array));
        // Hidden controls are disabled too.
        control(Array(array), row)->setVisible(on);
        control(Array(array), row)->setEnabled(on);
    }
}

void commonForecaster::AddSplitRow(qint16 index)
{
    const int n = int(m_flags.size());
    const int row = index > 0 ? index : (index < 0 ? n + index : 0);
    if (row < 1 || row > n)
        com::raise(com::ComError::SubscriptOutOfRange);
    showRow(row, true);
}

void commonForecaster::RemoveSplitRow(qint16 index)
{
    const int n = int(m_flags.size());
    // A negative index counts from the end: with 5 rows, -1 is row 5 and -5 is row 1. Zero falls
    // through to the error.
    const int row = index > 0 ? index : (index < 0 ? n + index + 1 : 0);
    if (row < 1 || row > n)
        com::raise(com::ComError::SubscriptOutOfRange);
    showRow(row, false);
}

// A list that is too short shows up only when the year is asked for: three columns serve a plan
// without years 4 and 5, while a long-term plan raises an error at year 4.
qint16 commonForecaster::sumColumn(int year) const
{
    if (year < 1 || year > m_sumYears.size())
        com::raise(com::ComError::InvalidProcedureCall);
    return m_sumYears.at(year - 1);
}

// Reads the total from the workbook anew rather than from Init's table, so forecast can call it
// after a recalculation and get the new figure.
QString commonForecaster::buttonCaption(int row, int year)
{
    const qint16 column = sumColumn(year);
    const QVariant total = workbook().GetRangeValues(m_range, row, column);
    // An empty total cell reads as no forecast yet.
    const bool none = com::CStr(total).trimmed().isEmpty() ||
                      (total.metaType() == QMetaType::fromType<double>() && total.toDouble() == 0);
    if (none)
        return m_forecastCaption;
    return ShortenToWidth(formattedCell(total, m_range, row, column), m_rows.at(row - 1).year1->width(), font());
}

// The step's context has to be set beforehand: the document supplies the settings, and the context
// node has to contain the `headerforecast` resource, or Init raises an error before any row is
// touched.
void commonForecaster::Init(const QString& db_Range, const QVariant& newTableID, bool newShowCurrency)
{
    m_range = db_Range;
    m_tableID = com::CStr(newTableID);
    m_showCurrency = newShowCurrency;
    const auto symbol = planData().OtherSettings()->Item(WXN8_PlanData::prefTables, QStringLiteral("currencysymbol"));
    // A plan without the entry gets an empty symbol, not an error.
    m_planSymbol = symbol ? com::CStr(symbol->Value()) : QString();
    const XmlNode caption =
        TableWizard::pTableWizardContextNode().selectSingleNode(QStringLiteral("resource[@id='headerforecast']"));
    if (caption.isNull())
        com::raise(
            com::ComError::ObjectVariableNotSet, QStringLiteral("commonForecaster"), QStringLiteral("headerforecast"));
    m_forecastCaption = caption.text() + QStringLiteral("...");

    // A heading given for year 1 before Init keeps all five as they are.
    if (headYear(1) == QStringLiteral("lblHeadYear1")) {
        // A plan year that does not start in month 1 is named after the calendar year it ends in:
        // start month 7 of 2024 gives "FY 2025" to "FY 2029", start month 1 gives "2024" to
        // "2028".
        const int offset = com::CInt(planSetting(QStringLiteral("StartingMonth"))) != 1 ? 1 : 0;
        const QString prefix = offset == 1 ? QStringLiteral("FY ") : QString();
        const int startYear = com::CInt(planSetting(QStringLiteral("StartingYear")));
        for (int k = 1; k <= 5; ++k)
            setHeadYear(k, prefix + QString::number(startYear + (k - 1) + offset));
    }
    const bool annualDetail = com::CBool(planSetting(QStringLiteral("AnnualDetail")));
    const bool longTerm = !com::CBool(planSetting(QStringLiteral("StandardTerm")));
    if (!isListSet(m_sumYearsXML)) {
        // Columns set through setSumYearsValue take precedence over these. The second one depends
        // on the detail setting, because with a year 2 button forecast also uses the twelve
        // columns before that total.
        if (m_sumYears.isEmpty())
            m_sumYears = {15, qint16(annualDetail ? 29 : 30), 31, 32, 33};
    } else {
        for (const QString& text : listTexts(m_sumYearsXML, QStringLiteral("resource")))
            m_sumYears.append(com::CInt(text));
    }

    // This one table supplies the names from column 1 and the box values from the total columns.
    const RangeTable table(m_range, -1);
    const int n = table.rows();
    // An empty range still leaves one row of controls, while the flags below get exactly one entry
    // per range row. Loops over rows therefore have to respect both sizes.
    while (m_rows.size() > std::max(1, n))
        removeRow();
    while (m_rows.size() < n)
        m_rows.append(makeRow());

    // Decided before the flags, because AddSplitRow and RemoveSplitRow show controls through this
    // list.
    m_shownArrays = {Name, Year1, Text3};
    if (longTerm)
        m_shownArrays << Text4 << Text5;
    m_shownArrays << (annualDetail ? Year2Button : Text2);
    // The headings of years 4 and 5 go with their boxes; layOutColumns counts the visible headings
    // to divide the width.
    for (int k = 4; k <= 5; ++k) {
        yearHeading(k)->setVisible(longTerm);
        yearHeading(k)->setEnabled(longTerm);
    }

    // Without lists each row is shown. An include list starts from none and adds, an exclude list
    // starts from all and removes.
    m_flags = QList<bool>(n, true);
    if (isListSet(m_includeRows)) {
        setPDefaultVisible(false);
        for (const qint16 number : listNumbers(m_includeRows))
            AddSplitRow(number);
    }
    if (isListSet(m_excludeRows)) {
        setPDefaultVisible(true);
        for (const qint16 number : listNumbers(m_excludeRows))
            RemoveSplitRow(number);
    }

    m_rowSymbols = QStringList(n, QString());
    if (isListSet(m_rowCurrency)) {
        for (const QString& text : listTexts(m_rowCurrency)) {
            // Entries that read as false, such as "0", name no row and are skipped before the
            // range check.
            if (!com::CBool(text))
                continue;
            const qint16 row = com::CInt(text);
            if (row < 1 || row > n)
                com::raise(com::ComError::SubscriptOutOfRange);
            m_rowSymbols[row - 1] = m_planSymbol;
        }
    } else if (m_showCurrency) {
        m_rowSymbols.fill(m_planSymbol);
    }

    // Brings the controls in line with the final flags: setPDefaultVisible changed only the flags,
    // and controls of reused rows may still show an earlier state.
    for (int r = 1; r <= n; ++r)
        showRow(r, m_flags.at(r - 1));

    for (int r = 1; r <= n; ++r) {
        // Hidden rows are not filled and keep their old texts.
        if (!m_flags.at(r - 1))
            continue;
        const Row& row = m_rows.at(r - 1);
        const QString name = com::CStr(table.at(r, 1));
        row.name->setText(name);
        row.name->setToolTip(name);
        row.year1->setText(buttonCaption(r, 1));
        // Without the flag, setting a box's text would reach yearChanged and store the formatted
        // text in the cell.
        m_busy = true;
        try {
            if (annualDetail) {
                row.year2->setText(buttonCaption(r, 2));
            } else {
                row.years[0]->setText(formattedCell(table.at(r, sumColumn(2)), m_range, r, sumColumn(2)));
            }
            row.years[1]->setText(formattedCell(table.at(r, sumColumn(3)), m_range, r, sumColumn(3)));
            if (longTerm) {
                for (int k = 4; k <= 5; ++k)
                    row.years[size_t(k - 2)]->setText(
                        formattedCell(table.at(r, sumColumn(k)), m_range, r, sumColumn(k)));
            }
        } catch (...) {
            // Reset before the error goes on, or later typing in the boxes would not be stored.
            m_busy = false;
            throw;
        }
        m_busy = false;
    }
    // Columns first: they give the sheet its height from the rows shown, and SetupScroll takes
    // that height as the content to scroll.
    layOutColumns();
    SetupScroll(m_bar, m_sheet, m_viewport, m_sheet->height());
    layOutOuter();
}

void commonForecaster::layOutColumns()
{
    // Asks isHidden, not isVisible, because the latter is false for all headings while the window
    // itself is not on screen.
    int shownColumns = int(std::count_if(
        m_headYears.cbegin(), m_headYears.cend(), [](const QLabel* heading) { return !heading->isHidden(); }));
    if (!m_headName->isHidden())
        ++shownColumns;
    // The sheet's width is shared equally: 465 over six columns rounds to 78, over four to 116.
    // The headings that can be missing are the last two, so no gap appears.
    const int w = int(std::lround(double(m_sheet->width()) / std::max(1, shownColumns)));
    for (int c = 1; c <= 6; ++c) {
        QLabel* heading = c == 1 ? m_headName : m_headYears[size_t(c - 2)];
        heading->setGeometry(w * (c - 1), heading->y(), w, heading->height());
        for (const int array : columnArrays().at(c - 1)) {
            // Each array starts at the top again and only shown rows advance it, so a hidden row
            // leaves no blank line.
            int t = 0;
            // Before the first Init there are no flags, so a resize then places headings only.
            for (int r = 1; r <= m_rows.size() && r <= m_flags.size(); ++r) {
                if (!m_flags.at(r - 1))
                    continue;
                QWidget* widget = control(Array(array), r);
                if (array == Name) {
                    // Read again in full, since the label may hold a shortened name that could not
                    // grow back when the column gets wider.
                    const QString name = com::CStr(workbook().GetRangeValues(m_range, r, 1));
                    static_cast<QLabel*>(widget)->setText(ShortenToWidth(name, w, font()));
                }
                // A column narrower than its gap gets controls of no width rather than a negative one.
                widget->setGeometry(w * (c - 1), t, std::max(0, w - 10), kRowPitch);
                t += kRowPitch;
                // Ends at the number of shown rows times 20: five rows make a sheet 100 high.
                m_sheet->resize(m_sheet->width(), t);
            }
        }
    }
}

// The frame takes what the header's wrapped height leaves, and the viewport takes the frame below
// the headings. Heights stop at 0 when the widget is lower than its header.
void commonForecaster::layOutOuter()
{
    m_header->move(0, 0);
    FitLabel(m_header, width(), kKeepCaption);
    m_frame->setGeometry(0, m_header->height(), width(), std::max(0, height() - m_header->height()));
    m_viewport->setGeometry(0, m_viewport->y(), width(), std::max(0, m_frame->height() - m_viewport->y()));
}

void commonForecaster::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutOuter();
    // Comes after the viewport has its new size and before the columns: it sets the sheet's width,
    // which layOutColumns divides.
    SetupScroll(m_bar, m_sheet, m_viewport, m_sheet->height());
    // Layout reads names from the workbook and can raise an error, so the call goes through
    // guarded rather than letting it out of the event handler.
    guarded(this, [this] { layOutColumns(); });
}

void commonForecaster::forecast(int row, int year)
{
    // The twelve months stand directly before their total. For a total in column 15 the base is 2
    // and the months are columns 3 to 14; for 29 they are 17 to 28.
    const int base = sumColumn(year) - 13;
    WXN8_Document::WorkbookWrapper& book = workbook();
    // Months travel as one `<r>` element with twelve `<c>` children, in column order; the answer
    // is read in the same form.
    QString sent = QStringLiteral("<r>");
    for (int m = 1; m <= 12; ++m)
        sent += QStringLiteral("<c>") + com::CStr(book.GetRangeValues(m_range, row, base + m)) + QStringLiteral("</c>");
    sent += QStringLiteral("</r>");
    // The row counts as money when Init gave it the plan's symbol.
    const bool money = m_planSymbol == m_rowSymbols.value(row - 1);
    const QString answer = com::CStr(book.ShowForecaster(sent, money));
    // An answer equal to what was sent means no change: nothing is written and the document is not
    // marked modified.
    if (answer != sent) {
        // An answer that is not twelve months leaves the row as it is.
        platform::xml::XmlDocument document;
        if (document.loadXML(answer)) {
            const auto months = document.documentElement().selectNodes(QStringLiteral("c"));
            // Checked before the first write, so a short answer cannot replace part of the months.
            // Elements beyond the twelfth are ignored.
            if (months.size() >= 12) {
                for (int m = 1; m <= 12; ++m)
                    book.SetRangeValues(months.item(m - 1).text(), m_range, row, base + m);
                // Writes leave the book as it was computed; the buttons show the new totals.
                if (WXN8_Workbook::BookviewMaster* master = book.BookViewMaster())
                    master->Recalc();
                markSpreadsheetModified();
                // Both captions are refreshed, whichever button was pressed. In a plan without
                // annual detail the second button is hidden, so its text does not show.
                m_rows.at(row - 1).year1->setText(buttonCaption(row, 1));
                m_rows.at(row - 1).year2->setText(buttonCaption(row, 2));
            }
        }
    }
    // Logged whether or not anything changed; the second number is the base column, so year 1 with
    // its total in column 15 logs 2.
    TableWizard::document().LogEvent(QStringLiteral("Step.Forecaster.Forecast\t(%1,%2)").arg(row).arg(base));
}

void commonForecaster::yearFocused(int row, int year)
{
    QLineEdit* box = yearBox(row, year);
    // Showing the raw value is not an edit, so yearChanged must not see it.
    m_busy = true;
    try {
        box->setText(com::CStr(workbook().GetRangeValues(m_range, row, sumColumn(year))));
        box->selectAll();
    } catch (...) {
        m_busy = false;
        throw;
    }
    m_busy = false;
}

// Stores the text as it stands at each change, without testing for a number first. The range is
// empty until Init, when a box has no cell yet.
void commonForecaster::yearChanged(int row, int year)
{
    if (m_busy || m_range.isEmpty())
        return;
    workbook().SetRangeValues(yearBox(row, year)->text(), m_range, row, sumColumn(year));
    markSpreadsheetModified();
}

void commonForecaster::yearLeft(int row, int year)
{
    QLineEdit* box = yearBox(row, year);
    const qint16 column = sumColumn(year);
    m_busy = true;
    try {
        // Formats the text in the box, not the cell: yearChanged has already stored that text, and
        // the flag keeps the formatted form out of the cell.
        box->setText(formattedCell(box->text(), m_range, row, column));
    } catch (...) {
        m_busy = false;
        throw;
    }
    m_busy = false;
    TableWizard::document().LogEvent(QStringLiteral("Step.Forecaster.Change\t(%1,%2)").arg(row).arg(column));
}

bool commonForecaster::eventFilter(QObject* watched, QEvent* event)
{
    // Other events leave at once, so the search through the rows runs only for focus changes.
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    for (int r = 1; r <= m_rows.size(); ++r) {
        const Row& row = m_rows.at(r - 1);
        if (watched == row.year1 && event->type() == QEvent::FocusIn)
            EnsureVisible(row.year1, m_bar);
        for (int k = 0; k < 4; ++k) {
            if (watched != row.years[size_t(k)])
                continue;
            // Rows and boxes are numbered from their position here: k of 0 is the box of year 2.
            if (event->type() == QEvent::FocusIn)
                guarded(this, [&] { yearFocused(r, k + 2); });
            else if (leftWithinWindow(event))
                guarded(this, [&] { yearLeft(r, k + 2); });
        }
    }
    // The event goes on to the control, which still needs it for its own focus handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace Wxn8_TableWizard2
