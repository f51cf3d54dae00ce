#pragma once

#include "platform/sheet/grid/GridPrinter.h"
#include "platform/sheet/Area.h"
#include "platform/sheet/CellFormat.h"

#include <QtWidgets/QAbstractScrollArea>

#include <memory>
#include <vector>

class QDialog;
class QLineEdit;
class QTabBar;

namespace platform::sheet {
class View;
}

namespace platform::sheet::grid {

class GridGeometry;

/** A cell position; row and column 0 mean none. */
struct CellPos
{
    int row = 0;
    int col = 0;
    bool isValid() const { return row > 0 && col > 0; }
};

/**
 * The visible grid over a view of a book: headings, grid lines, sheet tabs, frozen panes, the view's
 * selection and in-cell editing. Everything it shows is read from the view when it paints; the view's own
 * reads and writes raise nothing here, so windowless use of the view stays cheap.
 * Key codes in the key signals are the virtual key codes (65 "A", 46 Delete, 113 F2); shift states add
 * 1 Shift, 2 Ctrl, 4 Alt; mouse buttons 1 left, 2 right, 4 middle.
 */
class GridWidget : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Interaction
    {
        Edit = 0,       // selection and in-cell editing
        SelectOnly = 1, // selection, no editing
    };

    /** Clear kinds. */
    enum ClearKind
    {
        ClearAll = 1,
        ClearFormats = 2,
        ClearContents = 3,
    };

    /** Shows the given view (borrowed), or a view of a new book that the grid owns. */
    explicit GridWidget(View* view = nullptr, QWidget* parent = nullptr);
    ~GridWidget() override;

    View& view() const { return *m_view; }
    /** Shows another view, borrowed; ends an open edit first. */
    void setView(View* view);

    // What is shown
    bool showHeadings() const { return m_showRowHeadings && m_showColumnHeadings; }
    /** Shows or hides both headings. */
    void setShowHeadings(bool on);
    bool showRowHeadings() const { return m_showRowHeadings; }
    void setShowRowHeadings(bool on);
    bool showColumnHeadings() const { return m_showColumnHeadings; }
    void setShowColumnHeadings(bool on);
    bool showGridLines() const { return m_showGridLines; }
    void setShowGridLines(bool on);
    /** Shows the sheet tabs when the view asks for them. */
    void syncTabs();
    /** Screen updating: while off nothing is painted; switching it on repaints. */
    bool repaintEnabled() const { return m_repaint; }
    void setRepaintEnabled(bool on);
    /** Reads the view again (after windowless changes) and repaints. */
    Q_INVOKABLE void Repaint();
    Interaction interaction() const { return m_interaction; }
    void setInteraction(Interaction mode) { m_interaction = mode; }
    /**
     * Whether Tab and Shift+Tab move only among the cells that take typing: the next unlocked shown cell of the
     * row, else the first of a following row (the last of a row before); off, they move one cell.
     */
    bool tabToUnlockedCells() const { return m_tabToUnlocked; }
    void setTabToUnlockedCells(bool on) { m_tabToUnlocked = on; }

    // Cells on screen
    CellPos cellAt(const QPoint& point) const;
    /** The cell's rectangle in widget coordinates; empty when the cell is not shown. */
    QRect cellRect(int row, int col) const;
    /** Whether a range can be shown: it starts inside the view's usable area and holds a shown row and column. */
    bool isRangeShown(const Area& area) const;
    /** Scrolls so the active cell is shown. */
    Q_INVOKABLE void ShowActiveCell();
    Q_INVOKABLE void setTopRow(int row);
    Q_INVOKABLE void setLeftCol(int col);

    // In-cell editing
    /**
     * Opens the editor on the active cell: empty when clear, else with the cell's entry; caretAtEnd puts the
     * caret after the text instead of selecting it. False when the mode, the host or the protection refuses.
     */
    Q_INVOKABLE bool StartEdit(bool clear = false, bool inCellEdit = true, bool caretAtEnd = true);
    /** Writes the editor's entry into the cell. False when the host keeps the editor open or the write fails. */
    Q_INVOKABLE bool EndEdit();
    /** Closes the editor without writing. */
    Q_INVOKABLE void CancelEdit();
    Q_INVOKABLE bool isEditing() const;
    /**
     * Puts text into the open editor at the caret, over its selection, and leaves the caret `caretBack` characters
     * before the end of what went in.
     */
    void pasteIntoEditor(const QString& text, int caretBack = 0);
    QString editorText() const;
    /** The caret's place in the open editor's text. */
    int editorCursor() const;
    /** Replaces the whole text of the open editor, the caret at `cursor` (at the end when negative). */
    void setEditorText(const QString& text, int cursor = -1);

    // Commands on the selection; a write the view refuses raises its SheetError to the caller.
    Q_INVOKABLE void InsertRows();
    Q_INVOKABLE void DeleteRows();
    Q_INVOKABLE void InsertColumns();
    Q_INVOKABLE void DeleteColumns();
    // While an entry is open in the cell, copy, cut, paste and clear work on the entry, not on the cells.
    Q_INVOKABLE void EditCopy();
    Q_INVOKABLE void EditCut();
    /** Pastes the grid's own copy when the clipboard holds it, else the clipboard text as plain values. */
    Q_INVOKABLE void EditPaste();
    /** what: 1 formulas, 2 values, 3 formats, anything else all. */
    Q_INVOKABLE void EditPasteSpecial(int what);
    /** Writes the clipboard text (tabs between cells, one line a row) from the active cell as plain values. */
    Q_INVOKABLE void PasteValues();
    static bool isClipboardPlainText();
    Q_INVOKABLE void EditClear(int kind);
    Q_INVOKABLE void FillDown();
    Q_INVOKABLE void FillRight();
    /** Sorts the selection's rows by up to three keys, absolute columns, negative for descending. */
    Q_INVOKABLE void Sort(int key1, int key2 = 0, int key3 = 0);
    /**
     * Fits the widths of the columns col1..col2 to the texts of rows row1..row2 (all used rows when 0), never
     * narrower than a number the column shows in another row.
     */
    Q_INVOKABLE void AutofitColumns(int col1, int col2, int row1 = 0, int row2 = 0);
    void setSelectionBold(bool on);
    void setSelectionItalic(bool on);
    void toggleSelectionBold();
    void toggleSelectionItalic();
    void setSelectionFontName(const QString& name);
    void setSelectionNumberFormat(const QString& code);
    /** Gives the sides of the selection's outline and inside lines a style; side indexes as BorderSide. */
    void setSelectionBorder(int side, BorderStyle style, quint32 color = 0);

    // Dialogs; each answers false when cancelled. A refused change raises to the caller.
    Q_INVOKABLE bool FormatCellsDlg(bool protectionTab);
    Q_INVOKABLE bool FormatAlignmentDlg();
    Q_INVOKABLE bool FormatBorderDlg();
    Q_INVOKABLE bool FormatPatternDlg();
    Q_INVOKABLE bool FormatNumberDlg();
    Q_INVOKABLE bool RowHeightDlg();
    Q_INVOKABLE bool ColWidthDlg();
    Q_INVOKABLE bool GotoDlg();
    Q_INVOKABLE bool DefineNameDlg();
    Q_INVOKABLE bool PasteSpecialDlg(const QString& caption = QString());

    // Printing
    PrintSettings& printSettings() { return m_print; }
    /** Makes the selection's first area the print area. */
    void setPrintAreaFromSelection();
    /** Prints to the default printer, asking first when showDialog. */
    Q_INVOKABLE bool FilePrint(bool showDialog);
    Q_INVOKABLE void FilePrintPreview();
    /** The preview window that FilePrintPreview runs, owned by the grid until closed. */
    QDialog* createPrintPreview();
    /** Writes what would print to a PDF file; false when it cannot be written. */
    bool printToPdf(const QString& path);

Q_SIGNALS:
    void Click(int row, int col);
    void DblClick(int row, int col);
    void StartEditing(QString& entry, bool& cancel);
    void EndEditing(QString& entry, bool& cancel);
    void CancelEditing();
    void SelChange();
    void TopLeftChanged();
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void GotFocus();
    void LostFocus();
    /** A change the book refused while the user worked in the grid (20016 for a locked cell). */
    void Error(int number, const QString& message);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class Hit
    {
        None,
        Cell,
        RowHeading,
        ColumnHeading,
        Corner,
    };

    GridGeometry geometry() const;
    QPoint cellOrigin() const;
    Hit hitTest(const QPoint& point, CellPos& cell) const;
    /** The row or column whose far edge in the headings lies under point; 0 when none. */
    int headingEdgeAt(const QPoint& point, bool& column) const;
    void updateScrollBars();
    void updateTabs();
    void onTabChanged(int index);
    void selectAreas(const std::vector<Area>& areas, int activeRow, int activeCol);
    void selectFromMouse(Hit hit, CellPos cell, Qt::KeyboardModifiers modifiers, bool extend);
    void moveActive(int dRow, int dCol, bool extend);
    /** Tab's move: one cell along the row, or to the next unlocked cell when only those are tab stops. */
    void moveByTab(bool forward);
    bool handleKey(QKeyEvent* event);
    /** Runs a change the user made; a refusal becomes the Error signal instead of an exception. */
    template<typename F>
    bool userChange(F&& change);
    void afterChange();
    void emitSelectionChanged();
    void placeEditor();
    void closeEditor();
    std::vector<Area> selectionAreas() const;
    int nextShownRow(int row, int step) const;
    int nextShownColumn(int col, int step) const;

    View* m_view = nullptr;
    std::unique_ptr<View> m_ownView;
    QLineEdit* m_editor = nullptr;
    QTabBar* m_tabs = nullptr;
    bool m_showRowHeadings = true;
    bool m_showColumnHeadings = true;
    bool m_showGridLines = true;
    bool m_repaint = true;
    Interaction m_interaction = Interaction::Edit;
    bool m_tabToUnlocked = false;
    bool m_dragging = false;
    Hit m_dragHit = Hit::None;
    CellPos m_anchor;
    bool m_syncingScroll = false;
    bool m_focusFromEditor = false;
    bool m_forwardingKey = false;
    struct Resize
    {
        int index = 0; // 0: not resizing
        bool column = false;
        int startPos = 0;
        int startSize = 0;
    } m_resize;
    PrintSettings m_print;
};

/**
 * Widens the columns of an area of the view's sheet whose numbers the grid would show as "#", as the grid and its
 * printing measure them; never narrows a column nor opens a collapsed one. True when a width changed.
 */
bool widenColumnsForNumbers(View& view, const Area& area);

/** The virtual key code of a Qt key, 0 for keys without one. */
int virtualKeyCode(int qtKey);
/** Shift state bits of modifiers. */
int shiftState(Qt::KeyboardModifiers modifiers);

} // namespace platform::sheet::grid
