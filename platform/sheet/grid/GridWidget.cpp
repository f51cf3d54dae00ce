/*
 * Shows a View's current sheet in a scrolling viewport with headings, sheet tabs and a cell
 * editor, and turns mouse hits and moves of the active cell into selections. Scroll position,
 * active cell and selected areas live in the View; the widget adds the drag anchor and its display
 * switches. Painting, hit tests and cell lookups each compute the shown rows and columns anew as
 * spans, counted in pixels from cellOrigin(). Repaint() brings tabs, scroll bars and editor in
 * line with the view, while scroll bar moves travel back to it through scrollContentsBy().
 */
#include "platform/sheet/grid/GridWidget.h"

#include "platform/sheet/grid/GridGeometry.h"
#include "platform/sheet/grid/GridPainter.h"
#include "platform/sheet/grid/GridResources.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>

namespace platform::sheet::grid {

namespace {

const QColor kHeadingColor(0xF0, 0xF0, 0xF0);
const QColor kHeadingSelectedColor(0xD3, 0xDD, 0xEC);
const QColor kHeadingLineColor(0xB0, 0xB0, 0xB0);
// The low alpha of 0x30 keeps the cell contents readable through the tint.
const QColor kSelectionFill(0x33, 0x66, 0xCC, 0x30);
const QColor kSelectionLine(0x21, 0x5A, 0xC8);

/** The part of the shown spans that lies in first..last, as a pixel range; empty when none is shown. */
std::pair<int, int> shownRange(const std::vector<Span>& spans, int first, int last)
{
    // With rows 3 to 5 shown at 0, 20 and 40, each 20 high, a request for 4 to 9 gives 20 to 60.
    // When no span matches, both ends stay -1, and paintEvent() tests the start for that.
    int from = -1;
    int to = -1;
    for (const Span& s : spans) {
        if (s.index < first || s.index > last)
            continue;
        if (from < 0 || s.pos < from)
            from = s.pos;
        to = qMax(to, s.pos + s.size);
    }
    return {from, to};
}

const Span* findSpan(const std::vector<Span>& spans, int index)
{
    for (const Span& s : spans) {
        if (s.index == index)
            return &s;
    }
    return nullptr;
}

// A span owns its first pixel but not the one after its last, so a point on the border of two
// neighbours belongs to the second. The result points into spans and is valid as long as that
// vector is.
const Span* spanAt(const std::vector<Span>& spans, int pos)
{
    for (const Span& s : spans) {
        if (pos >= s.pos && pos < s.pos + s.size)
            return &s;
    }
    return nullptr;
}

} // namespace

GridWidget::GridWidget(View* view, QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Without a view from the caller the widget makes and owns one, so m_view is set in both
    // cases. A view passed in is not owned and must outlive its use here.
    if (!view) {
        m_ownView = std::make_unique<View>();
        view = m_ownView.get();
    }
    m_view = view;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("cellEditor"));
    m_editor->setFrame(false);
    m_editor->hide();
    m_editor->installEventFilter(this);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("sheetTabs"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    // The tabs share the horizontal scroll bar's strip, so they take its height.
    const int strip = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; padding: 0 8px; }").arg(strip - 2));
    connect(m_tabs, &QTabBar::currentChanged, this, &GridWidget::onTabChanged);
    addScrollBarWidget(m_tabs, Qt::AlignLeft);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // These calls read the view, the tab bar and the viewport, so they come after all of those are
    // set up.
    updateTabs();
    updateScrollBars();
}

GridWidget::~GridWidget() = default;

void GridWidget::setView(View* view)
{
    if (!view || view == m_view)
        return;
    // The edit belongs to a cell of the old view, so it is dropped while m_view still points
    // there. The widget's own view is freed after m_view has moved off it.
    if (isEditing())
        CancelEdit();
    m_view = view;
    m_ownView.reset();
    Repaint();
}

void GridWidget::setShowHeadings(bool on)
{
    if (m_showRowHeadings == on && m_showColumnHeadings == on)
        return;
    m_showRowHeadings = m_showColumnHeadings = on;
    Repaint();
}

void GridWidget::setShowRowHeadings(bool on)
{
    if (m_showRowHeadings == on)
        return;
    m_showRowHeadings = on;
    Repaint();
}

void GridWidget::setShowColumnHeadings(bool on)
{
    if (m_showColumnHeadings == on)
        return;
    m_showColumnHeadings = on;
    Repaint();
}

void GridWidget::setShowGridLines(bool on)
{
    if (m_showGridLines == on)
        return;
    m_showGridLines = on;
    viewport()->update();
}

void GridWidget::syncTabs()
{
    updateTabs();
}

// While off, Repaint() returns at once and tabs, scroll bars and editor may lag behind the view;
// switching back on runs it once to catch up on all changes together.
void GridWidget::setRepaintEnabled(bool on)
{
    m_repaint = on;
    viewport()->setUpdatesEnabled(on);
    if (on)
        Repaint();
}

void GridWidget::Repaint()
{
    if (!m_repaint)
        return;
    updateTabs();
    updateScrollBars();
    if (isEditing())
        placeEditor();
    viewport()->update();
}

// Built anew on each call from the view and the book's default font, so it reflects changes made
// since the last one. Methods that need several measures take it once and keep it in a local.
GridGeometry GridWidget::geometry() const
{
    const Book& book = m_view->book();
    return GridGeometry(*m_view, cellFont(book.defaultFontName(), book.defaultFontSize(), false, false, false));
}

// The top left pixel of the cells inside the viewport. The row heading is as wide as the widget's
// font needs for a five-digit row number, plus 10 pixels; a heading that is switched off takes no
// room.
QPoint GridWidget::cellOrigin() const
{
    const QFontMetrics metrics(font());
    return {m_showRowHeadings ? metrics.horizontalAdvance(QStringLiteral("65536")) + 10 : 0,
            m_showColumnHeadings ? metrics.height() + 6 : 0};
}

void GridWidget::updateTabs()
{
    // Removing tabs and setting the current one would emit currentChanged, and onTabChanged()
    // would then switch the view's sheet in the middle of the rebuild.
    const QSignalBlocker blocker(m_tabs);
    const Book& book = m_view->book();
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        if (book.sheetVisibility(sheet) != Book::SheetVisibility::Visible)
            continue;
        const int index = m_tabs->addTab(book.sheetName(sheet));
        // Hidden sheets get no tab, so tab index and sheet number drift apart: with sheet 2 of 3
        // hidden, the tab at index 1 stands for sheet 3. The number is kept as tab data for
        // onTabChanged().
        m_tabs->setTabData(index, sheet);
        if (sheet == m_view->CurrentSheet())
            m_tabs->setCurrentIndex(index);
    }
    m_tabs->setVisible(m_view->ShowTabs());
}

void GridWidget::onTabChanged(int index)
{
    const int sheet = m_tabs->tabData(index).toInt();
    // An index of -1, sent when no tab is current, has no data and reads as sheet 0, so it is
    // ignored here.
    if (sheet < 1 || sheet == m_view->CurrentSheet())
        return;
    // When the open edit cannot be ended, the sheet stays, and rebuilding the tabs moves the mark
    // back to it.
    if (isEditing() && !EndEdit()) {
        updateTabs();
        return;
    }
    m_view->setCurrentSheet(sheet);
    Repaint();
    emit SelChange();
}

void GridWidget::updateScrollBars()
{
    // Setting ranges and values calls scrollContentsBy(), which would write half-updated positions
    // back into the view; the flag makes it return at once until both bars are done.
    m_syncingScroll = true;
    const GridGeometry g = geometry();
    const QPoint origin = cellOrigin();
    const int fixedRows = m_view->FixedRows();
    const int fixedCols = m_view->FixedCols();
    const int shownRows = int(g.rowsFrom(qMax(m_view->TopRow(), fixedRows + 1), viewport()->height() - origin.y()
                                      - g.frozenHeight())
                                  .size());
    const int shownCols = int(g.columnsFrom(qMax(m_view->LeftCol(), fixedCols + 1), viewport()->width() - origin.x()
                                      - g.frozenWidth())
                                  .size());
    // Value 0 stands for the first row below the frozen ones. With 2 fixed rows and TopRow 10 the
    // value is 7, and scrollContentsBy() turns it back as 7 + 2 + 1 = 10. The same holds for
    // columns.
    verticalScrollBar()->setRange(0, qMax(0, m_view->MaxRow() - fixedRows - 1));
    // Paging by one row less than fits keeps a row of the old page in sight.
    verticalScrollBar()->setPageStep(qMax(1, shownRows - 1));
    verticalScrollBar()->setValue(qMax(0, m_view->TopRow() - fixedRows - 1));
    horizontalScrollBar()->setRange(0, qMax(0, m_view->MaxCol() - fixedCols - 1));
    horizontalScrollBar()->setPageStep(qMax(1, shownCols - 1));
    horizontalScrollBar()->setValue(qMax(0, m_view->LeftCol() - fixedCols - 1));
    m_syncingScroll = false;
}

void GridWidget::scrollContentsBy(int, int)
{
    if (m_syncingScroll)
        return;
    // The position is taken from the bars' absolute values, not from the pixel deltas passed in,
    // since the bars count rows and columns.
    const int top = verticalScrollBar()->value() + m_view->FixedRows() + 1;
    const int left = horizontalScrollBar()->value() + m_view->FixedCols() + 1;
    const bool topChanged = top != m_view->TopRow();
    const bool leftChanged = left != m_view->LeftCol();
    if (!topChanged && !leftChanged)
        return;
    m_view->setTopRow(top);
    m_view->setLeftCol(left);
    if (isEditing())
        placeEditor();
    viewport()->update();
    emit TopLeftChanged();
}

void GridWidget::setTopRow(int row)
{
    // Rows outside the sheet are pulled to its nearest end. The signal is sent even when the row
    // stays the same, unlike in scrollContentsBy() and ShowActiveCell().
    m_view->setTopRow(qBound(1, row, m_view->MaxRow()));
    Repaint();
    emit TopLeftChanged();
}

void GridWidget::setLeftCol(int col)
{
    m_view->setLeftCol(qBound(1, col, m_view->MaxCol()));
    Repaint();
    emit TopLeftChanged();
}

void GridWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Caps the tabs at three fifths of the width, so the horizontal scroll bar they share a strip
    // with keeps the rest.
    m_tabs->setMaximumWidth(width() * 3 / 5);
    updateScrollBars();
}

void GridWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const Book& book = m_view->book();
    const int sheet = m_view->CurrentSheet();
    const GridGeometry g = geometry();
    const QPoint origin = cellOrigin();
    const QRect cells(origin, viewport()->rect().bottomRight());
    const std::vector<Span> rows = g.rows(cells.height());
    const std::vector<Span> cols = g.columns(cells.width());
    painter.fillRect(viewport()->rect(), QColor(0xFA, 0xFA, 0xFA));

    GridPainter(book, sheet).paintCells(painter, rows, cols, origin, m_showGridLines);

    // Selection: each area tinted, the active cell left clear, the last area outlined.
    const std::vector<Area> areas = selectionAreas();
    painter.save();
    // The selection outline is 2 pixels wide and would otherwise spill over the headings.
    painter.setClipRect(cells);
    for (size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        const auto [y1, y2] = shownRange(rows, a.row1, a.row2);
        const auto [x1, x2] = shownRange(cols, a.col1, a.col2);
        if (y1 < 0 || x1 < 0)
            continue;
        const QRect rect(origin.x() + x1, origin.y() + y1, x2 - x1, y2 - y1);
        // A lone selected cell gets the outline without a tint. Otherwise the active cell is cut
        // out of the tint; cellRect() answers in widget coordinates, so its offset is taken back
        // first. When the active cell is not shown, its rectangle is empty and cuts nothing.
        if (!a.isSingleCell() || areas.size() > 1) {
            QRegion tint(rect);
            const QRect active = cellRect(m_view->ActiveRow(), m_view->ActiveCol())
                                     .translated(-viewport()->geometry().topLeft());
            tint -= active;
            for (const QRect& r : tint)
                painter.fillRect(r, kSelectionFill);
        }
        if (i + 1 == areas.size()) {
            painter.setPen(QPen(kSelectionLine, 2));
            painter.setBrush(Qt::NoBrush);
            // With a pen, drawRect() draws its right and bottom lines one pixel beyond the
            // rectangle's size, so both are pulled in by one.
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
    painter.restore();

    // Frozen pane lines
    painter.setPen(QColor(0x80, 0x80, 0x80));
    if (m_view->FixedRows() > 0) {
        const int y = origin.y() + g.frozenHeight();
        painter.drawLine(origin.x(), y, cells.right(), y);
    }
    if (m_view->FixedCols() > 0) {
        const int x = origin.x() + g.frozenWidth();
        painter.drawLine(x, origin.y(), x, cells.bottom());
    }

    if (!m_showRowHeadings && !m_showColumnHeadings)
        return;
    auto selectedRow = [&](int row) {
        return std::any_of(areas.begin(), areas.end(), [row](const Area& a) { return row >= a.row1 && row <= a.row2; });
    };
    auto selectedCol = [&](int col) {
        return std::any_of(areas.begin(), areas.end(), [col](const Area& a) { return col >= a.col1 && col <= a.col2; });
    };
    painter.setFont(font());
    painter.fillRect(QRect(0, 0, viewport()->width(), origin.y()), kHeadingColor);
    painter.fillRect(QRect(0, 0, origin.x(), viewport()->height()), kHeadingColor);
    // A heading that is switched off loops over an empty list, so one can show without the other.
    for (const Span& s : m_showColumnHeadings ? cols : std::vector<Span>()) {
        const QRect r(origin.x() + s.pos, 0, s.size, origin.y());
        if (selectedCol(s.index))
            painter.fillRect(r, kHeadingSelectedColor);
        painter.setPen(kHeadingLineColor);
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(Qt::black);
        painter.drawText(r, Qt::AlignCenter, columnName(s.index));
    }
    for (const Span& s : m_showRowHeadings ? rows : std::vector<Span>()) {
        const QRect r(0, origin.y() + s.pos, origin.x(), s.size);
        if (selectedRow(s.index))
            painter.fillRect(r, kHeadingSelectedColor);
        painter.setPen(kHeadingLineColor);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.setPen(Qt::black);
        painter.drawText(r, Qt::AlignCenter, QString::number(s.index));
    }
    painter.setPen(kHeadingLineColor);
    if (m_showColumnHeadings)
        painter.drawLine(0, origin.y() - 1, viewport()->width(), origin.y() - 1);
    if (m_showRowHeadings)
        painter.drawLine(origin.x() - 1, 0, origin.x() - 1, viewport()->height());
}

std::vector<Area> GridWidget::selectionAreas() const
{
    std::vector<Area> areas;
    for (int i = 0; i < m_view->SelectionCount(); ++i)
        areas.push_back(m_view->selectionArea(i));
    return areas;
}

// Takes a point in viewport coordinates and always fills cell, with 0 on an axis where no span
// lies under the point. Over a row heading, for example, cell holds the row and column 0, which
// selectFromMouse() relies on.
GridWidget::Hit GridWidget::hitTest(const QPoint& point, CellPos& cell) const
{
    const QPoint origin = cellOrigin();
    const GridGeometry g = geometry();
    const QRect cells(origin, viewport()->rect().bottomRight());
    const std::vector<Span> rows = g.rows(cells.height());
    const std::vector<Span> cols = g.columns(cells.width());
    const Span* row = spanAt(rows, point.y() - origin.y());
    const Span* col = spanAt(cols, point.x() - origin.x());
    cell = {row ? row->index : 0, col ? col->index : 0};
    const bool inRows = point.y() >= origin.y();
    const bool inCols = point.x() >= origin.x();
    if (inRows && inCols)
        return cell.isValid() ? Hit::Cell : Hit::None;
    if (inRows && row)
        return Hit::RowHeading;
    if (inCols && col)
        return Hit::ColumnHeading;
    return !inRows && !inCols ? Hit::Corner : Hit::None;
}

// Finds the row or column whose far edge lies within 3 pixels of a point in the headings, and
// returns 0 when there is none. With the cells starting at x 45 and a first column 64 wide, its
// edge is at 109, so x from 106 to 112 gives that column. Where two edges are in reach, the first
// in order wins. The column flag is set in a heading strip and left as it was elsewhere.
int GridWidget::headingEdgeAt(const QPoint& point, bool& column) const
{
    constexpr int kGrip = 3;
    const QPoint origin = cellOrigin();
    const GridGeometry g = geometry();
    if (point.y() < origin.y() && point.x() >= origin.x()) {
        column = true;
        for (const Span& s : g.columns(viewport()->width() - origin.x())) {
            if (std::abs(point.x() - (origin.x() + s.pos + s.size)) <= kGrip)
                return s.index;
        }
    } else if (point.x() < origin.x() && point.y() >= origin.y()) {
        column = false;
        for (const Span& s : g.rows(viewport()->height() - origin.y())) {
            if (std::abs(point.y() - (origin.y() + s.pos + s.size)) <= kGrip)
                return s.index;
        }
    }
    return 0;
}

// Takes widget coordinates and shifts them into the viewport for hitTest(); cellRect() makes the
// opposite shift on its result.
CellPos GridWidget::cellAt(const QPoint& point) const
{
    CellPos cell;
    return hitTest(point - viewport()->geometry().topLeft(), cell) == Hit::Cell ? cell : CellPos();
}

QRect GridWidget::cellRect(int row, int col) const
{
    const QPoint origin = cellOrigin();
    const GridGeometry g = geometry();
    const QRect cells(origin, viewport()->rect().bottomRight());
    const std::vector<Span> rows = g.rows(cells.height());
    const std::vector<Span> cols = g.columns(cells.width());
    const Span* r = findSpan(rows, row);
    const Span* c = findSpan(cols, col);
    // A cell scrolled out of view has no span on some axis and gets a null rectangle.
    if (!r || !c)
        return {};
    return QRect(origin.x() + c->pos, origin.y() + r->pos, c->size, r->size)
        .translated(viewport()->geometry().topLeft());
}

/**
 * The first scrolling row (or column) that shows index whole in a pane of room pixels: unchanged when it already
 * does, index itself when it lies above, else the first from which index still ends inside the pane.
 */
template<typename Size>
static int firstToShow(int index, int first, int fixed, int room, Size size)
{
    if (index <= fixed)
        return first;
    const int current = qMax(first, fixed + 1);
    if (index < current)
        return index;
    int used = size(index);
    int from = index;
    // With rows of 20 pixels, room for 100, first row 10 and index 20, the loop steps back to row
    // 16, where rows 16 to 20 fill the pane, so 16 is returned. If it gets back to row 10 instead,
    // index was already whole in view and first is returned unchanged. An index too big for the
    // pane becomes the first row itself.
    while (from - 1 > fixed && from - 1 >= current && used + size(from - 1) <= room)
        used += size(--from);
    return from > current ? from : first;
}

void GridWidget::ShowActiveCell()
{
    const GridGeometry g = geometry();
    const QPoint origin = cellOrigin();
    const int row = m_view->ActiveRow();
    const int col = m_view->ActiveCol();
    const int fixedRows = m_view->FixedRows();
    const int fixedCols = m_view->FixedCols();
    const int height = viewport()->height() - origin.y() - g.frozenHeight();
    const int width = viewport()->width() - origin.x() - g.frozenWidth();
    const int top = firstToShow(row, m_view->TopRow(), fixedRows, height, [&g](int r) { return g.rowPixels(r); });
    const int left = firstToShow(col, m_view->LeftCol(), fixedCols, width, [&g](int c) { return g.columnPixels(c); });
    const bool moved = top != m_view->TopRow() || left != m_view->LeftCol();
    // Writes to the view directly, since the widget's own setTopRow() and setLeftCol() would each
    // repaint and send a signal; here one signal covers both axes.
    m_view->setTopRow(top);
    m_view->setLeftCol(left);
    updateScrollBars();
    viewport()->update();
    if (moved)
        emit TopLeftChanged();
}

void GridWidget::selectAreas(const std::vector<Area>& areas, int activeRow, int activeCol)
{
    // Needs at least one area. The active cell is set after the selection calls, so it ends up
    // where the caller wants it whatever they do to it. No signal is sent from here; moveActive()
    // and moveByTab() send it once they are done.
    const Area& first = areas.front();
    m_view->SetSelection(first.row1, first.col1, first.row2, first.col2);
    for (size_t i = 1; i < areas.size(); ++i)
        m_view->AddSelection(areas[i].row1, areas[i].col1, areas[i].row2, areas[i].col2);
    m_view->setActiveRow(activeRow);
    m_view->setActiveCol(activeCol);
    viewport()->update();
}

void GridWidget::emitSelectionChanged()
{
    emit SelChange();
}

void GridWidget::selectFromMouse(Hit hit, CellPos cell, Qt::KeyboardModifiers modifiers, bool extend)
{
    std::vector<Area> areas = selectionAreas();
    const bool add = !extend && (modifiers & Qt::ControlModifier);
    // A plain or Ctrl press sets a new anchor; Shift and a drag in progress keep the old one.
    // Headings give 0 for the axis they do not cover, which becomes 1 here.
    if (!extend && !(modifiers & Qt::ShiftModifier)) {
        m_anchor = cell;
        if (!m_anchor.row)
            m_anchor.row = 1;
        if (!m_anchor.col)
            m_anchor.col = 1;
    }
    int row1 = qMin(m_anchor.row, cell.row);
    int row2 = qMax(m_anchor.row, cell.row);
    int col1 = qMin(m_anchor.col, cell.col);
    int col2 = qMax(m_anchor.col, cell.col);
    int activeRow = m_anchor.row;
    int activeCol = m_anchor.col;
    // A drag keeps the kind of hit it began with, so one begun on a row heading goes on selecting
    // whole rows after the pointer moves over the cells.
    switch (m_dragHit = extend ? m_dragHit : hit) {
    case Hit::RowHeading:
        col1 = 1;
        col2 = kMaxColumn;
        // The active cell takes the first scrolling column instead of column 1, which may be
        // scrolled out of view.
        activeCol = qMax(1, m_view->LeftCol());
        break;
    case Hit::ColumnHeading:
        row1 = 1;
        row2 = kMaxRow;
        activeRow = qMax(1, m_view->TopRow());
        break;
    case Hit::Corner:
        row1 = col1 = 1;
        row2 = kMaxRow;
        col2 = kMaxColumn;
        break;
    default:
        break;
    }
    // A cell drag that leaves the shown cells gives row or column 0, and the selection then stays
    // as it was.
    if (row1 < 1 || col1 < 1)
        return;
    const Area area = Area::range(row1, col1, row2, col2);
    // Ctrl adds an area, while dragging or Shift replaces the last one. With the anchor at row 5,
    // column 2, a Shift click on row 3, column 4 selects rows 3 to 5 and columns 2 to 4, and the
    // active cell stays at the anchor.
    if (add)
        areas.push_back(area);
    else if (extend || (modifiers & Qt::ShiftModifier))
        areas.back() = area;
    else
        areas = {area};
    selectAreas(areas, activeRow, activeCol);
}

/** Moves step shown places from index, passing over those of size 0; stops at 1 and last. */
template<typename Size>
static int nextShown(int index, int step, int last, Size size)
{
    // With rows 3 and 4 of size 0, one step down from row 2 lands on 5. If no shown place is left
    // in that direction, the last one reached is returned, so callers read an unchanged index as
    // the end. The start may lie just outside the range: from 0, one step finds the first shown
    // place.
    const int dir = step < 0 ? -1 : 1;
    for (int moved = 0; moved < std::abs(step); ++moved) {
        int next = index + dir;
        while (next >= 1 && next <= last && size(next) == 0)
            next += dir;
        if (next < 1 || next > last)
            break;
        index = next;
    }
    return index;
}

int GridWidget::nextShownRow(int row, int step) const
{
    const GridGeometry g = geometry();
    return nextShown(row, step, m_view->MaxRow(), [&g](int r) { return g.rowPixels(r); });
}

int GridWidget::nextShownColumn(int col, int step) const
{
    const GridGeometry g = geometry();
    return nextShown(col, step, m_view->MaxCol(), [&g](int c) { return g.columnPixels(c); });
}

void GridWidget::moveActive(int dRow, int dCol, bool extend)
{
    if (extend) {
        std::vector<Area> areas = selectionAreas();
        Area& last = areas.back();
        // The corner that moves is the one away from the active cell.
        int cornerRow = last.row1 == m_view->ActiveRow() ? last.row2 : last.row1;
        // With the active cell at row 2 and rows 2 to 4 selected, one step down moves the far
        // corner to 5 and one step up moves it to 3, so the same keys grow and shrink the area.
        int cornerCol = last.col1 == m_view->ActiveCol() ? last.col2 : last.col1;
        cornerRow = nextShownRow(cornerRow, dRow);
        cornerCol = nextShownColumn(cornerCol, dCol);
        const int activeRow = m_view->ActiveRow();
        const int activeCol = m_view->ActiveCol();
        last = Area::range(qMin(activeRow, cornerRow), qMin(activeCol, cornerCol), qMax(activeRow, cornerRow),
            qMax(activeCol, cornerCol));
        selectAreas(areas, activeRow, activeCol);
    } else {
        const int row = nextShownRow(m_view->ActiveRow(), dRow);
        const int col = nextShownColumn(m_view->ActiveCol(), dCol);
        selectAreas({Area::range(row, col, row, col)}, row, col);
        // A later Shift click or drag then starts from the new cell.
        m_anchor = {row, col};
        ShowActiveCell();
    }
    emitSelectionChanged();
}

void GridWidget::moveByTab(bool forward)
{
    const int step = forward ? 1 : -1;
    if (!m_tabToUnlocked) {
        moveActive(0, step, false);
        return;
    }
    const Book& book = m_view->book();
    const int sheet = m_view->CurrentSheet();
    int row = m_view->ActiveRow();
    int col = m_view->ActiveCol();
    // Cells past the used ones hold nothing to type over beside those before them: the search ends there.
    const int lastRow = qMin(m_view->MaxRow(), qMax(book.lastUsedRow(sheet), row) + 1);
    const int lastCol = qMin(m_view->MaxCol(), qMax(book.lastUsedColumn(sheet), col) + 1);
    // The column where each further row begins: the first shown one going forward, the last shown
    // one up to lastCol going back.
    const int rowStart = forward ? nextShownColumn(0, 1) : nextShownColumn(lastCol + 1, -1);
    while (true) {
        const int next = nextShownColumn(col, step);
        // Cells are tried in reading order, or its reverse. With 10 rows and 4 columns used and
        // all shown, going forward from row 2, column 3 tries columns 4 and 5, then row 3 from
        // column 1. An unchanged column means the edge of the sheet. Since each turn moves on and
        // rows are bounded at both ends, the search stops even when all cells are locked.
        if (next != col && next <= lastCol) {
            col = next;
        } else {
            const int nextRow = nextShownRow(row, step);
            // No cell further on takes typing: the active cell stays, and so does the view.
            if (nextRow == row || nextRow > lastRow)
                return;
            row = nextRow;
            col = rowStart;
        }
        if (!book.format(sheet, row, col).locked)
            break;
    }
    selectAreas({Area::range(row, col, row, col)}, row, col);
    m_anchor = {row, col};
    ShowActiveCell();
    emitSelectionChanged();
}

} // namespace platform::sheet::grid
