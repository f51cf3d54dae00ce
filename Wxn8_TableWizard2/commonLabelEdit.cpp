/*
 * Edits the labels in column 1 of a workbook range as a scrolling list of text boxes, with a
 * button to remove each row and one to insert a row. Init reads the range, rebuilds the boxes and
 * sets a shown flag per row; layOutRows then turns those flags into positions and visibility.
 * Typing goes straight to the workbook, whereas removing or inserting changes the workbook first
 * and then runs Init again, so the boxes follow the new row numbers. The range name and table id
 * kept by Init are what the later handlers work on.
 */
#include "Wxn8_TableWizard2/commonLabelEdit.h"

#include "Wxn8_TableWizard2/BodyWorkbook.h"
#include "Wxn8_TableWizard2/StepTexts.h"
#include "Wxn8_TableWizard2/TableWizard.h"
#include "Wxn8_TableWizard2/WizardCommon.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"

#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace Wxn8_TableWizard2 {

WXN8_REGISTER_CLASS("Wxn8_TableWizard2.commonLabelEdit", commonLabelEdit);

using namespace WizardCommon;
using namespace BodyWorkbook;

namespace {

constexpr int kCommonLabelEditBarWidth = 17;
constexpr int kCommonLabelEditRowHeight = 19;

void setWhite(QWidget* widget)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, Qt::white);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

} // namespace

commonLabelEdit::commonLabelEdit(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(QStringLiteral("Label1"), this)), m_outer(new QFrame(this)),
      m_inner(new QWidget(m_outer)), m_bar(new QScrollBar(Qt::Vertical, m_outer)),
      m_insert(new QPushButton(QStringLiteral("Command1"), this))
{
    setObjectName(QStringLiteral("commonLabelEdit"));
    setWhite(this);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setWordWrap(true);
    setWhite(m_header);
    m_outer->setObjectName(QStringLiteral("Picture1"));
    setWhite(m_outer);
    m_inner->setObjectName(QStringLiteral("Picture2"));
    setWhite(m_inner);
    m_bar->setObjectName(QStringLiteral("VScroll1"));
    m_bar->resize(kCommonLabelEditBarWidth, m_bar->height());
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { ScrollInner(m_bar, m_inner); });
    m_insert->setObjectName(QStringLiteral("cmdInsert"));
    m_insert->setGeometry(8, 0, 225, 25);
    connect(m_insert, &QPushButton::clicked, this, [this] { guarded(this, [this] { insertClicked(); }); });
    // One row exists from the start and is never deleted, because pRemove, boxWidth and layOut
    // read the first row without a check. Setting its text here already fires labelChanged, which
    // returns since no range is set yet.
    m_rows.append(makeRow());
    m_rows.first().label->setText(QStringLiteral("lblName"));
    m_rows.first().remove->setText(QStringLiteral("Command1"));
}

commonLabelEdit::Row commonLabelEdit::makeRow()
{
    Row row{new QLineEdit(m_inner), new QPushButton(m_inner)};
    row.label->setObjectName(QStringLiteral("lblName"));
    row.label->setGeometry(0, 0, row.label->width(), kCommonLabelEditRowHeight);
    row.remove->setObjectName(QStringLiteral("cmdRemove"));
    row.remove->resize(97, kCommonLabelEditRowHeight);
    // Later rows copy the first row's size and button caption, so a caption set through setPRemove
    // reaches them when Init makes them.
    if (!m_rows.isEmpty()) {
        const Row& first = m_rows.first();
        row.label->setGeometry(first.label->x(), 0, first.label->width(), first.label->height());
        row.remove->setText(first.remove->text());
        row.remove->resize(first.remove->size());
    }
    row.label->installEventFilter(this);
    connect(row.label, &QLineEdit::textChanged, this, [this, box = row.label] {
        guarded(this, [&] { labelChanged(indexOf(box)); });
    });
    connect(row.remove, &QPushButton::clicked, this, [this, button = row.remove] {
        // The number is taken before the call because removeClicked runs Init, which deletes every
        // row but the first, possibly including this button.
        const int index = indexOf(button);
        guarded(this, [&] { removeClicked(index); });
    });
    return row;
}

QString commonLabelEdit::pHeader() const
{
    return m_header->text();
}

void commonLabelEdit::setPHeader(const QString& header)
{
    FitLabel(m_header, width(), header);
    layOut();
}

QString commonLabelEdit::pRemove() const
{
    return m_rows.first().remove->text();
}

void commonLabelEdit::setPRemove(const QString& caption)
{
    m_rows.first().remove->setText(caption);
}

QString commonLabelEdit::pInsert() const
{
    return m_insert->text();
}

void commonLabelEdit::setPInsert(const QString& caption)
{
    m_insert->setText(caption);
}

void commonLabelEdit::setPDefaultVisible(bool visible)
{
    // Changes flags only; the controls keep their state until layOutRows runs.
    m_defaultVisible = visible;
    std::fill(m_flags.begin(), m_flags.end(), visible);
}

QLineEdit* commonLabelEdit::labelBox(int index) const
{
    return index >= 1 && index <= m_rows.size() ? m_rows.at(index - 1).label : nullptr;
}

QPushButton* commonLabelEdit::removeButton(int index) const
{
    return index >= 1 && index <= m_rows.size() ? m_rows.at(index - 1).remove : nullptr;
}

// Finds a row by its control and counts from 1; 0 means no row, which labelBox and removeButton
// answer with null. Handlers look the number up when the signal comes, so none is stored in a row.
int commonLabelEdit::indexOf(QObject* control) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).label == control || m_rows.at(i).remove == control)
            return int(i + 1);
    }
    return 0;
}

bool commonLabelEdit::shown(int index) const
{
    // Reads the flag rather than the widget, since Qt reports a box as not visible while its
    // parent is hidden. Before Init there are no flags, so no row counts as shown.
    return index >= 1 && index <= m_flags.size() && m_flags.at(index - 1);
}

void commonLabelEdit::AddSplitRow(qint16 index)
{
    // With 5 rows, -1 gives row 4 and -4 gives row 1, while -5 gives 0 and raises the error. Row 5
    // is reached only as 5.
    const int row = index > 0 ? index : int(m_flags.size()) + index;
    if (index == 0 || row < 1 || row > m_flags.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    m_flags[row - 1] = true;
    m_rows.at(row - 1).label->setVisible(true);
    m_rows.at(row - 1).remove->setVisible(true);
    layOutRows();
}

void commonLabelEdit::RemoveSplitRow(qint16 index)
{
    // The added 1 makes -1 the last row: with 5 rows, -1 gives 5 and -5 gives 1.
    const int row = index > 0 ? index : int(m_flags.size()) + index + 1;
    if (index == 0 || row < 1 || row > m_flags.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    m_flags[row - 1] = false;
    m_rows.at(row - 1).label->setVisible(false);
    m_rows.at(row - 1).remove->setVisible(false);
    layOutRows();
}

void commonLabelEdit::Init(const QString& db_Range, const QString& newTableID)
{
    m_range = db_Range;
    m_tableID = newTableID;
    const RangeTable labels(m_range, 1);
    // Back to the first row, then one more for each further label. An empty range still leaves
    // that one row, but with no flag, so layOutRows hides it. All rows must be in the list before
    // their texts are set, as labelChanged finds its row there.
    while (m_rows.size() > 1) {
        const Row row = m_rows.takeLast();
        delete row.label;
        delete row.remove;
    }
    for (qint32 i = 2; i <= labels.rows(); ++i)
        m_rows.append(makeRow());
    // Each label is written back once, as any change of a box is.
    for (qint32 i = 1; i <= labels.rows(); ++i)
        m_rows.at(i - 1).label->setText(com::CStr(labels.at(i)));
    m_flags = QList<bool>(labels.rows(), m_defaultVisible);
    for (const Row& row : std::as_const(m_rows)) {
        row.label->setVisible(m_defaultVisible);
        row.remove->setVisible(m_defaultVisible);
    }
    // When both lists are set, the excluded one decides, because its branch first shows every row
    // again. With 4 rows, include 2 and exclude 3, the flags end as rows 1, 2 and 4. A number
    // outside the rows raises the error from AddSplitRow or RemoveSplitRow. Whatever
    // pDefaultVisible was, Init leaves it false for an include list alone and true otherwise.
    const bool include = isListSet(m_includeRows);
    const bool exclude = isListSet(m_excludeRows);
    if (include) {
        setPDefaultVisible(false);
        for (const qint16 number : listNumbers(m_includeRows))
            AddSplitRow(number);
    }
    if (exclude) {
        setPDefaultVisible(true);
        for (const qint16 number : listNumbers(m_excludeRows))
            RemoveSplitRow(number);
    }
    if (!include && !exclude)
        setPDefaultVisible(true);
    layOutRows();
}

void commonLabelEdit::labelChanged(int index)
{
    QLineEdit* box = labelBox(index);
    // Index 0 gives no box, so a change from a control outside the list writes nothing.
    if (!box || m_range.isEmpty())
        return;
    workbook().SetRangeValues(box->text(), m_range, index, 1);
    markSpreadsheetModified();
}

void commonLabelEdit::removeClicked(int index)
{
    workbook().BlockRemoveRows(m_range, m_tableID, qint16(index), 1, true);
    Init(m_range, m_tableID);
    logStep(QStringLiteral("Step.LabelEdit.Remove"), index);
}

void commonLabelEdit::insertClicked()
{
    const QVariant values = workbook().GetRangeValues(m_range, -1, -1);
    const auto array = values.value<com::VariantArray>();
    // Starts one below the lowest row and searches upwards from the bottom for the last shown one.
    // With bounds 1 to 5 and rows 4 and 5 hidden, row becomes 3; with none shown it stays 0. The
    // search must precede Init, which sets the flags afresh.
    qint32 row = array.lbound(1) - 1;
    for (qint32 r = array.ubound(1); r >= array.lbound(1); --r) {
        if (shown(r)) {
            row = r;
            break;
        }
    }
    workbook().BlockInsertRows(m_range, m_tableID, qint16(row), 1);
    Init(m_range, m_tableID);
    // With no row shown there is no row to go to; the list is read again all the same.
    QLineEdit* box = labelBox(row);
    if (!box)
        com::raise(com::ComError::SubscriptOutOfRange);
    box->setFocus(Qt::OtherFocusReason);
    TableWizard::document().LogEvent(QStringLiteral("Step.LabelEdit.Insert"));
}

int commonLabelEdit::boxWidth() const
{
    // Room left beside the remove button and the scroll bar: a body 400 wide with a 97 button and
    // a 17 bar gives 284, less 10, so 274. The inner limit comes before the 10 is taken off, so a
    // very narrow body yields -10 and callers clamp the result to 0.
    return std::max(0, width() - m_rows.first().remove->width() - m_bar->width() - 2) - 10;
}

void commonLabelEdit::layOutRows()
{
    // Shown rows are packed from the top and hidden ones take no space: with rows 1, 3 and 4 shown
    // at height 19, they stand at 0, 19 and 38, and the inner panel becomes 57 high.
    int y = 0;
    QWidget* lastBox = nullptr;
    const int boxHeight = m_rows.first().label->height();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows.at(i);
        if (!shown(int(i + 1))) {
            row.label->setVisible(false);
            row.remove->setVisible(false);
            continue;
        }
        // A body too narrow for a box keeps it empty rather than of negative width.
        row.label->setGeometry(row.label->x(), y, std::max(0, boxWidth()), row.label->height());
        row.remove->setGeometry(row.label->x() + row.label->width() + 5, y, row.remove->width(), row.label->height());
        y += boxHeight;
        m_inner->resize(m_inner->width(), y);
        row.label->setVisible(true);
        bool removable = false;
        // If the workbook can't answer, the row stays listed but without its remove button, and
        // the remaining rows are still laid out.
        try {
            removable = workbook().AllowDeleteRow(m_range, qint32(i + 1));
        } catch (const std::exception&) {
        }
        row.remove->setVisible(removable);
        lastBox = row.label;
    }
    // Tab leads from the last shown box to the insert button.
    if (lastBox)
        setTabOrder(lastBox, m_insert);
    SetupScroll(m_bar, m_inner, m_outer, m_inner->height());
}

void commonLabelEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void commonLabelEdit::layOut()
{
    m_header->move(0, 0);
    FitLabel(m_header, width(), kKeepCaption);
    // The outer frame fills what lies between header and insert button, so both are placed first.
    // At height 300 with a 25 high button and a 40 high header, the button stands at 270 and the
    // frame runs from 50 for 220.
    m_insert->move(m_insert->x(), height() - m_insert->height() - 5);
    const int outerTop = m_header->height() + 10;
    m_outer->setGeometry(0, outerTop, width(), std::max(0, m_insert->y() - outerTop));
    SetupScroll(m_bar, m_inner, m_outer, m_inner->height());
    const QLineEdit* first = m_rows.first().label;
    // Only widths and the buttons' x change here; vertical places stay as layOutRows left them,
    // and the workbook isn't asked again. The first box is resized in the first pass, before any
    // button is placed from its width.
    for (const Row& row : std::as_const(m_rows)) {
        row.label->resize(std::max(0, boxWidth()), row.label->height());
        row.remove->move(first->x() + first->width() + 5, row.remove->y());
    }
}

bool commonLabelEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            const int index = indexOf(box);
            EnsureVisible(box, m_bar);
            box->selectAll();
            guarded(this, [&] { logStep(QStringLiteral("Step.LabelEdit.GotFocus"), index); });
        }
    }
    // The focus event is passed on rather than consumed, so the box still handles it itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace Wxn8_TableWizard2
