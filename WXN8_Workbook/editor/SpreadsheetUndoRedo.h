#pragma once

#include "platform/sheet/CellFormat.h"
#include "platform/sheet/Value.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <vector>

namespace platform::sheet::grid {
class GridWidget;
}

namespace WXN8_Workbook {

/**
 * One level of undo and redo for changes to the cells of the visible grid. Before a command changes cells it asks
 * for a snapshot of the grid's selection; Undo writes the snapshot back and keeps what it overwrote for Redo.
 * A cell is kept as its value, formula and format, so that a number comes back exactly, whatever it showed as.
 * A change of column widths keeps the widths instead.
 */
class SpreadsheetUndoRedo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool IsRedoEnabled READ IsRedoEnabled WRITE setIsRedoEnabled)
    Q_PROPERTY(bool IsUndoEnabled READ IsUndoEnabled WRITE setIsUndoEnabled)

public:
    /** Selections larger than this are not recorded: the user is asked first. */
    static constexpr int kMaxCells = 256;

    explicit SpreadsheetUndoRedo(QObject* parent = nullptr);
    ~SpreadsheetUndoRedo() override;

    platform::sheet::grid::GridWidget* F1Book() const;
    void setF1Book(platform::sheet::grid::GridWidget* grid);
    bool IsRedoEnabled() const { return m_redoEnabled; }
    /** Raises RedoStateChange, also when the value stays. */
    void setIsRedoEnabled(bool enabled);
    bool IsUndoEnabled() const { return m_undoEnabled; }
    /** Raises UndoStateChange, also when the value stays. */
    void setIsUndoEnabled(bool enabled);
    Q_INVOKABLE void Redo();
    Q_INVOKABLE void Undo();
    /**
     * Takes the snapshot of the grid's selection before a change. False means the caller must not make the change
     * (the user declined an operation too large to undo).
     */
    Q_INVOKABLE bool AllowUndoOfCurrentSelection(const QString& actionOnMenuItem);
    /** Takes the widths of the columns col1..col2 before a change of their widths, in place of a cell snapshot. */
    void AllowUndoOfColumnWidths(int col1, int col2);

signals:
    void RedoStateChange(bool bState);
    void UndoStateChange(bool bState);

private:
    struct UndoCellRecord
    {
        platform::sheet::CellFormat format;
        QString formula;
        platform::sheet::Value value;
        qint32 column = 0;
        qint32 row = 0;
        bool isEmpty() const { return column == 0 || row == 0; }
    };

    struct ColumnWidthRecord
    {
        qint32 column = 0;
        int width = 0;
    };

    UndoCellRecord record(int row, int col) const;
    void restore(const UndoCellRecord& record);
    /** The widths the columns of `records` have now. */
    std::vector<ColumnWidthRecord> widthsNow(const std::vector<ColumnWidthRecord>& records) const;
    void restoreWidths(const std::vector<ColumnWidthRecord>& records);

    QPointer<platform::sheet::grid::GridWidget> m_grid;
    std::vector<UndoCellRecord> m_undo;
    std::vector<UndoCellRecord> m_redo;
    std::vector<ColumnWidthRecord> m_undoWidths;
    std::vector<ColumnWidthRecord> m_redoWidths;
    bool m_redoEnabled = false;
    bool m_undoEnabled = false;
};

} // namespace WXN8_Workbook
