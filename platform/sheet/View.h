#pragma once

#include "platform/sheet/Area.h"
#include "platform/sheet/FormatChange.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>

#include <memory>
#include <vector>

namespace platform::sheet {

class Book;

/**
 * A view of a book: its own current sheet, selection, active cell, usable area, first shown row and column,
 * frozen panes and protection switch. Reading through a view raises no signal. Rows and columns count from 1.
 */
class View : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Selection READ Selection WRITE setSelection)
    Q_PROPERTY(int CurrentSheet READ CurrentSheet WRITE setCurrentSheet)
    Q_PROPERTY(int SheetCount READ SheetCount WRITE setSheetCount)

public:
    /** A view of a new book when none is given. */
    explicit View(std::shared_ptr<Book> book = {}, QObject* parent = nullptr);
    ~View() override;

    Book& book() const { return *m_book; }
    std::shared_ptr<Book> sharedBook() const { return m_book; }

    // Book and sheets
    Q_INVOKABLE qint64 BookHandle() const;
    /** Shows the book of that handle, which must be held by a shared pointer. */
    Q_INVOKABLE void AttachBook(qint64 handle);
    int CurrentSheet() const { return m_sheet; }
    void setCurrentSheet(int sheet);
    int SheetCount() const;
    void setSheetCount(int count);
    Q_INVOKABLE QString SheetName(int sheet) const;
    Q_INVOKABLE void setSheetName(int sheet, const QString& name);
    Q_INVOKABLE bool ShowTabs() const { return m_showTabs; }
    Q_INVOKABLE void setShowTabs(bool show) { m_showTabs = show; }

    // Selection
    QString Selection() const;
    /** Selects a defined name or a reference list; its sheet becomes current. */
    void setSelection(const QString& reference);
    /** -1 for both columns selects whole rows, -1 for both rows whole columns. */
    Q_INVOKABLE void SetSelection(int row1, int col1, int row2, int col2);
    Q_INVOKABLE void SelectRange(int row1, int col1, int row2, int col2) { SetSelection(row1, col1, row2, col2); }
    Q_INVOKABLE void AddSelection(int row1, int col1, int row2, int col2);
    Q_INVOKABLE int SelectionCount() const { return int(m_selection.size()); }
    Q_INVOKABLE int SelStartRow() const { return m_selection.front().row1; }
    Q_INVOKABLE int SelEndRow() const { return m_selection.front().row2; }
    Q_INVOKABLE int SelStartCol() const { return m_selection.front().col1; }
    Q_INVOKABLE int SelEndCol() const { return m_selection.front().col2; }
    Q_INVOKABLE int SelectionTopRow() const { return SelStartRow(); }
    Q_INVOKABLE int SelectionBottomRow() const { return SelEndRow(); }
    Q_INVOKABLE int SelectionLeftColumn() const { return SelStartCol(); }
    Q_INVOKABLE int SelectionRightColumn() const { return SelEndCol(); }
    /** Bounds of selection area index (0-based). */
    Area selectionArea(int index) const;
    /** Bounds of selection area index (0-based) as row1, col1, row2, col2. */
    void GetSelectionBounds(int index, int& row1, int& col1, int& row2, int& col2) const;
    Q_INVOKABLE int ActiveRow() const { return m_activeRow; }
    Q_INVOKABLE void setActiveRow(int row);
    Q_INVOKABLE int ActiveCol() const { return m_activeCol; }
    Q_INVOKABLE void setActiveCol(int col);

    // Cells of the current sheet
    Q_INVOKABLE QString TextRC(int row, int col) const;
    Q_INVOKABLE void setTextRC(int row, int col, const QString& text);
    Q_INVOKABLE double NumberRC(int row, int col) const;
    /** Stores a number; a text is converted first. */
    Q_INVOKABLE void setNumberRC(int row, int col, const QVariant& number);
    Q_INVOKABLE void setLogicalRC(int row, int col, bool value);
    Q_INVOKABLE QString FormulaRC(int row, int col) const;
    Q_INVOKABLE void setFormulaRC(int row, int col, const QString& formula);
    Q_INVOKABLE QString FormattedTextRC(int row, int col) const;
    /** The cell's shown text; a put stores a text constant. */
    Q_INVOKABLE QString CellText(int row, int col) const { return FormattedTextRC(row, col); }
    Q_INVOKABLE void setCellText(int row, int col, const QString& text) { setTextRC(row, col, text); }
    Q_INVOKABLE QString CellFormula(int row, int col) const { return FormulaRC(row, col); }
    Q_INVOKABLE void setCellFormula(int row, int col, const QString& formula) { setFormulaRC(row, col, formula); }
    Q_INVOKABLE QString ActiveCellEntry() const;
    Q_INVOKABLE void setActiveCellEntry(const QString& entry);
    Q_INVOKABLE int LastUsedRow() const;
    Q_INVOKABLE int LastCol() const;
    Q_INVOKABLE void ClearRange(int row1, int col1, int row2, int col2);
    /** Clears every area of the selection: kind 1 everything, 2 formats, 3 contents. */
    Q_INVOKABLE void EditClear(int kind);

    // Usable area and what is shown
    Q_INVOKABLE int MaxRow() const { return m_maxRow; }
    Q_INVOKABLE void setMaxRow(int row);
    Q_INVOKABLE int MaxCol() const { return m_maxCol; }
    Q_INVOKABLE void setMaxCol(int col);
    Q_INVOKABLE int TopRow() const { return m_topRow; }
    Q_INVOKABLE void setTopRow(int row);
    Q_INVOKABLE int LeftCol() const { return m_leftCol; }
    Q_INVOKABLE void setLeftCol(int col);
    Q_INVOKABLE int FixedRows() const { return m_fixedRows; }
    Q_INVOKABLE void setFixedRows(int rows);
    Q_INVOKABLE int FixedCols() const { return m_fixedCols; }
    Q_INVOKABLE void setFixedCols(int cols);
    Q_INVOKABLE bool EnableProtection() const { return m_protection; }
    Q_INVOKABLE void setEnableProtection(bool on) { m_protection = on; }

    // Formats of the selection; with protection on, changing a locked cell fails
    FormatChange GetCellFormat() const;
    void SetCellFormat(const FormatChange& change);
    Q_INVOKABLE QString CellNumberFormat() const;
    Q_INVOKABLE void setCellNumberFormat(const QString& code);
    /** 1 locked, 0 unlocked, -1 mixed. */
    Q_INVOKABLE int SelectionLocked() const;
    Q_INVOKABLE void setSelectionLocked(bool locked);
    Q_INVOKABLE int SelectionHidden() const;
    Q_INVOKABLE void setSelectionHidden(bool hidden);

    // Names
    Q_INVOKABLE QString DefinedName(const QString& name) const;
    Q_INVOKABLE void setDefinedName(const QString& name, const QString& reference);
    Q_INVOKABLE void DeleteDefinedName(const QString& name);
    Q_INVOKABLE int DefinedNameCount() const;
    Q_INVOKABLE QString DefinedNameByIndex(int position) const;

    // Rows and columns
    /** Inserts at the selection: codes 2 and 3 whole rows, 1 and 4 whole columns. */
    Q_INVOKABLE void InsertCells(int code);
    Q_INVOKABLE void DeleteCells(int code);
    Q_INVOKABLE int ColWidth(int col) const;
    Q_INVOKABLE void setColWidth(int col, int width);
    Q_INVOKABLE int RowHeight(int row) const;
    Q_INVOKABLE void setRowHeight(int row, int height);
    Q_INVOKABLE bool ColHidden(int col) const;
    Q_INVOKABLE void setColHidden(int col, bool hidden);
    Q_INVOKABLE bool RowHidden(int row) const;
    Q_INVOKABLE void setRowHidden(int row, bool hidden);
    /** Gives the rows of the span the standard height of one line of the default font. */
    Q_INVOKABLE void FitRowHeights(int row1, int col1, int row2, int col2, bool);

    // Clipboard, fill and sort
    Q_INVOKABLE void EditCopy();
    Q_INVOKABLE void EditPaste();
    /** what: 1 formulas, 2 values, 3 formats, anything else everything. */
    Q_INVOKABLE void EditPasteSpecial(int what, int operation);
    Q_INVOKABLE void FillDown();
    Q_INVOKABLE void FillRight();
    /** Sorts rows by up to three keys, absolute column numbers, negative for descending, 0 for none. */
    Q_INVOKABLE void Sort3(int row1, int col1, int row2, int col2, bool byRows, int key1, int key2, int key3);

    // Calculation
    Q_INVOKABLE void Recalc();
    /** The shown text of the result, or a boolean when it is a logical: "1+1" gives "2", "1>0" gives true. */
    Q_INVOKABLE QVariant Evaluate(const QString& formula);

private:
    void checkCell(int row, int col) const;
    /** Refuses a change of locked cells while protection is on. */
    void checkWritable(const std::vector<Area>& areas) const;
    void checkWritable(int row, int col) const { checkWritable({Area::cell(row, col)}); }
    void selectAreas(std::vector<Area> areas);

    std::shared_ptr<Book> m_book;
    int m_sheet = 1;
    std::vector<Area> m_selection;
    int m_activeRow = 1;
    int m_activeCol = 1;
    int m_maxRow = kMaxRow;
    int m_maxCol = kMaxColumn;
    int m_topRow = 1;
    int m_leftCol = 1;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    bool m_protection = false;
    bool m_showTabs = true;
};

} // namespace platform::sheet
