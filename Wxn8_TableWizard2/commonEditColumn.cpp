/*
 * Binds text boxes to workbook cells in both directions. Init reads the names and values, matches
 * the number of control rows to the names and stacks them, and layOut then fits header and scroll
 * area around them. After that, Qt signals and the event filter drive the rest: entering a box
 * notes the cell's value, a readable text goes to the cell, and leaving the box formats or
 * restores it. Row numbers start at 1, and m_busy marks the times when the code itself sets texts
 * that must not be written back.
 */
#include "Wxn8_TableWizard2/commonEditColumn.h"

#include "Wxn8_TableWizard2/BodyWorkbook.h"
#include "Wxn8_TableWizard2/StepTexts.h"
#include "Wxn8_TableWizard2/TableWizard.h"
#include "Wxn8_TableWizard2/WizardCommon.h"

#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Workbook/editor/CellEntryRule.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace Wxn8_TableWizard2 {

WXN8_REGISTER_CLASS("Wxn8_TableWizard2.commonEditColumn", commonEditColumn);

using namespace WizardCommon;
using namespace BodyWorkbook;

namespace {

constexpr int kBarWidth = 17;
constexpr int kRowHeight = 19;

QFont verdana(bool bold = false)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

// The palette colour alone would not show on a plain child widget; auto-fill makes Qt paint the
// background with it.
void setWindowColour(QWidget* widget, const QColor& colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

} // namespace

commonEditColumn::commonEditColumn(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(QStringLiteral("Label1"), this)), m_outer(new QFrame(this)),
      m_inner(new QWidget(m_outer)), m_bar(new QScrollBar(Qt::Vertical, m_outer))
{
    setObjectName(QStringLiteral("commonEditColumn"));
    setWindowColour(this, palette().color(QPalette::Base));
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setWordWrap(true);
    m_outer->setObjectName(QStringLiteral("Picture1"));
    m_inner->setObjectName(QStringLiteral("Picture2"));
    setWindowColour(m_inner, Qt::white);
    m_bar->setObjectName(QStringLiteral("VScroll1"));
    m_bar->resize(kBarWidth, m_bar->height());
    // SetupScroll and EnsureVisible only set the bar's value; this connection is what moves the
    // panel.
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { ScrollInner(m_bar, m_inner); });
    // The design's one row.
    m_rows.append(makeRow());
    m_rows.first().name->setText(QStringLiteral("Label1"));
    m_rows.first().data->setText(QStringLiteral("Text1"));
}

// Builds one row at the top of the inner panel; Init moves it to its place. The caller has to
// append the result to m_rows, because the signal handlers find a box's number only through that
// list.
commonEditColumn::Row commonEditColumn::makeRow()
{
    Row row{new QLabel(m_inner), new QLabel(m_inner), new QLineEdit(m_inner), new QLabel(m_inner)};
    row.name->setObjectName(QStringLiteral("lblName"));
    row.name->setFont(verdana());
    row.name->setGeometry(0, 0, 305, kRowHeight);
    row.prefix->setObjectName(QStringLiteral("lblPrefix"));
    QFont bold = row.prefix->font();
    bold.setBold(true);
    row.prefix->setFont(bold);
    row.prefix->setGeometry(328, 0, 9, 17);
    row.data->setObjectName(QStringLiteral("txtData"));
    row.data->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.data->setGeometry(336, 0, 105, kRowHeight);
    row.suffix->setObjectName(QStringLiteral("lblSuffix"));
    row.suffix->setFont(verdana(true));
    row.suffix->setGeometry(440, 0, 17, kRowHeight);
    // Later rows take over the first row's alignment, which Init changes when there is a single
    // name.
    if (!m_rows.isEmpty())
        row.name->setAlignment(m_rows.first().name->alignment());
    row.data->installEventFilter(this);
    // The box is captured rather than a number: the row is not in m_rows yet, so its number is
    // looked up when the signal comes.
    connect(row.data, &QLineEdit::textChanged, this, [this, box = row.data] {
        guarded(this, [&] { dataChanged(indexOf(box)); });
    });
    return row;
}

QString commonEditColumn::pHeader() const
{
    return m_header->text();
}

// The first fit uses the full width; layOut then fits again with the bar's width taken off and
// moves the panel below the new header height.
void commonEditColumn::setPHeader(const QString& header)
{
    FitLabel(m_header, width(), header);
    layOut();
}

QString commonEditColumn::pSuffix() const
{
    // Needs no check for an empty list: the constructor adds a row and Init never goes below one.
    return m_rows.first().suffix->text();
}

QString commonEditColumn::pPrefix() const
{
    return m_rows.first().prefix->text();
}

QLabel* commonEditColumn::nameLabel(int index) const
{
    return index >= 1 && index <= m_rows.size() ? m_rows.at(index - 1).name : nullptr;
}

QLineEdit* commonEditColumn::dataBox(int index) const
{
    return index >= 1 && index <= m_rows.size() ? m_rows.at(index - 1).data : nullptr;
}

// Maps a box to its row in the data range. With m_dataRow at -1, box 3 stands for row 3; with
// m_dataRow at 7, the box stands for row 7.
qint16 commonEditColumn::dataRowOf(int index) const
{
    return m_dataRow != -1 ? m_dataRow : qint16(index);
}

QString commonEditColumn::formattedValue(int index, const QVariant& value) const
{
    return formattedCell(value, m_dataRange, dataRowOf(index), m_dataColumn);
}

void commonEditColumn::Init(const QString& newNameRangeID,
                            qint16 newNameColumn,
                            const QString& newDataRangeID,
                            qint16 newDataColumn,
                            double newDataDisplayFactor)
{
    Q_UNUSED(newDataDisplayFactor);
    m_nameRange = newNameRangeID;
    m_nameColumn = newNameColumn;
    m_dataRange = newDataRangeID;
    m_dataColumn = newDataColumn;
    // With a data row set and no name row, the name is taken from the same row number.
    if (m_nameRow == -1)
        m_nameRow = m_dataRow;
    WXN8_Document::WorkbookWrapper& book = workbook();
    QVariantList names;
    // Names come from one of three places, in this order: the fixed text, the whole column of the
    // name range, or one cell of it. The first and last give a single row.
    if (!m_name.isEmpty()) {
        names.append(m_name);
    } else if (m_nameRow == -1) {
        const RangeTable table(m_nameRange, m_nameColumn);
        for (qint32 r = 1; r <= table.rows(); ++r)
            names.append(table.at(r));
    } else {
        names.append(book.GetRangeValues(m_nameRange, m_nameRow, m_nameColumn));
    }
    QVariantList values;
    if (m_dataRow == -1) {
        const RangeTable table(m_dataRange, m_dataColumn);
        for (qint32 r = 1; r <= table.rows(); ++r)
            values.append(table.at(r));
    } else {
        values.append(book.GetRangeValues(m_dataRange, m_dataRow, m_dataColumn));
    }

    // Surplus rows go from the end, so the remaining ones keep their numbers and positions. One
    // row stays even without names, since layOut and the prefix and suffix getters read it.
    while (m_rows.size() > std::max<qsizetype>(1, names.size())) {
        const Row row = m_rows.takeLast();
        delete row.name;
        delete row.prefix;
        delete row.data;
        delete row.suffix;
    }
    while (m_rows.size() < names.size())
        m_rows.append(makeRow());

    // Setting the texts below fires textChanged; without the flag dataChanged would write the
    // formatted, perhaps rounded, figures back to the cells.
    m_busy = true;
    try {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const Row& row = m_rows.at(i);
            const QString name = com::CStr(names.at(i));
            row.name->setText(ShortenToWidth(name, row.name->width(), font()));
            row.name->setToolTip(name);
            // A name without a value ends Init with an error; rows filled before it keep their new
            // texts.
            if (i >= values.size())
                com::raise(com::ComError::SubscriptOutOfRange);
            row.data->setText(formattedValue(int(i + 1), values.at(i)));
            // Controls created under a parent that is already on screen stay hidden until shown
            // explicitly.
            for (QWidget* control : {static_cast<QWidget*>(row.name),
                                     static_cast<QWidget*>(row.prefix),
                                     static_cast<QWidget*>(row.data),
                                     static_cast<QWidget*>(row.suffix)})
                control->setVisible(true);
            row.name->resize(row.name->width(), kRowHeight);
            row.data->resize(row.data->width(), kRowHeight);
            if (i >= 1) {
                // Each row starts where the one above ends: with a height of 19 the third row
                // stands at 38.
                const int top = m_rows.at(i - 1).name->y() + m_rows.at(i - 1).name->height();
                row.name->move(row.name->x(), top);
                row.prefix->move(row.prefix->x(), top);
                row.data->move(row.data->x(), top);
                row.suffix->move(row.suffix->x(), top);
            }
        }
    } catch (...) {
        // The flag has to fall before the error goes on, or later typing would be ignored.
        m_busy = false;
        throw;
    }
    m_busy = false;
    if (names.size() == 1)
        m_rows.first().name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layOut();
}

// Also serves as the test in eventFilter whether a watched object is a data box: 0 means it is
// none.
int commonEditColumn::indexOf(QObject* box) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).data == box)
            return int(i + 1);
    }
    return 0;
}

// Writes the number read from the text, not the text itself. Hidden boxes are passed over as well.
void commonEditColumn::dataChanged(int index)
{
    QLineEdit* box = dataBox(index);
    // The design row is bound to no cell until Init.
    if (m_busy || !box || !box->isVisibleTo(this) || m_dataRange.isEmpty())
        return;
    // A text that is no number (yet) leaves the cell as it was; leaving the box says so.
    double value = 0;
    if (!readBox(index, value))
        return;
    workbook().SetRangeValues(value, m_dataRange, dataRowOf(index), m_dataColumn);
    markSpreadsheetModified();
}

bool commonEditColumn::readBox(int index, double& value) const
{
    // A cell that shows its figure with a percent sign of the format's own (not a quoted one) holds hundredths.
    const QString mask = workbook().GetFormatMask(m_dataRange, dataRowOf(index), m_dataColumn);
    // The flag decides what a typed percent sign means: for a cell holding hundredths "25%" is
    // stored as 0.25, for others as 25. A plain "0.25" is 0.25 in both.
    return ReadTypedNumber(dataBox(index)->text(),
                           value,
                           WXN8_Workbook::CellEntryRule::perCentShownBy(mask) ==
                               WXN8_Workbook::CellEntryRule::PerCent::Hundredths);
}

// Scrolls the box into view, then replaces the formatted text by the cell's own value, so that
// editing starts from full precision.
void commonEditColumn::dataFocused(int index)
{
    QLineEdit* box = dataBox(index);
    EnsureVisible(box, m_bar);
    if (m_busy)
        return;
    // Kept for dataLeft, which puts this value back when the text left in the box is no number.
    m_enteredValue = workbook().GetRangeValues(m_dataRange, dataRowOf(index), m_dataColumn);
    box->setText(com::CStr(m_enteredValue));
    box->selectAll();
    logStep(QStringLiteral("Step.EditColumn.GotFocus"), index);
}

// The cell already holds the last readable number from dataChanged, so a readable text only needs
// formatting here. An empty box reads as 0 and is shown as such.
void commonEditColumn::dataLeft(int index)
{
    if (m_busy)
        return;
    QLineEdit* box = dataBox(index);
    double value = 0;
    const bool number = readBox(index, value);
    m_busy = true;
    try {
        if (number) {
            box->setText(formattedValue(index, value));
        } else {
            // A refused text gives way to the value the cell had when the box was entered.
            const QString typed = box->text().trimmed();
            // Needed although the refused text was never written: typing "12x" had already stored
            // 12 on the way.
            workbook().SetRangeValues(m_enteredValue, m_dataRange, dataRowOf(index), m_dataColumn);
            box->setText(formattedValue(index, m_enteredValue));
            if (!m_notANumber.isEmpty())
                reportAfterEvent(this, QString(m_notANumber).replace(QStringLiteral("#text#"), typed));
        }
    } catch (...) {
        m_busy = false;
        throw;
    }
    // Cleared only after the formatted text is in the box, so that text is not taken for typing.
    m_busy = false;
}

// Runs before the box handles the event itself. The event is passed on afterwards, so the box
// still gets its normal focus handling.
bool commonEditColumn::eventFilter(QObject* watched, QEvent* event)
{
    const int index = indexOf(watched);
    if (index > 0 && event->type() == QEvent::FocusIn)
        guarded(this, [&] { dataFocused(index); });
    else if (index > 0 && event->type() == QEvent::FocusOut && leftWithinWindow(event))
        guarded(this, [&] { dataLeft(index); });
    return QWidget::eventFilter(watched, event);
}

void commonEditColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Header first, because its wrapped height decides where the panel starts. The bar's width is left
// out of the header's width whether or not the bar is shown.
void commonEditColumn::layOut()
{
    m_header->move(0, 0);
    FitLabel(m_header, width() - m_bar->width(), kKeepCaption);
    const int outerTop = m_header->height() + 10;
    m_outer->setGeometry(0, outerTop, width(), std::max(0, height() - (m_header->y() + m_header->height()) - 10));
    const QLabel* last = m_rows.last().name;
    // The bottom edge of the last row is the content height. SetupScroll also returns the bar to
    // 0, so a resize or a new header scrolls back to the first row.
    SetupScroll(m_bar, m_inner, m_outer, last->y() + last->height());
}

} // namespace Wxn8_TableWizard2
