#pragma once

#include <QtWidgets/QDialog>

class QDoubleSpinBox;

namespace platform::sheet {
class View;
}

namespace platform::sheet::grid {

/** Row height in points or column width in characters for the rows or columns of a view's selection. */
class SizeDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind
    {
        RowHeight,
        ColumnWidth,
    };

    SizeDialog(View& view, Kind kind, QWidget* parent = nullptr);

    /** Sets the size of every selected row or column; 0 makes them zero-sized, not hidden. */
    void apply();

private:
    View& m_view;
    Kind m_kind;
    QDoubleSpinBox* m_size = nullptr;
};

} // namespace platform::sheet::grid
