/*
 * Offers one number field for a row height or a column width and writes the accepted number to the
 * view's selection. The constructor fills the field from the active row or column, and apply()
 * turns it back into the view's integer units, so the two conversions must stay inverse. The view
 * is held by reference and must outlive the dialog.
 */
#include "platform/sheet/grid/SizeDialog.h"

#include "platform/sheet/grid/GridDialogs.h"
#include "platform/sheet/grid/GridResources.h"
#include "platform/sheet/View.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>

namespace platform::sheet::grid {

SizeDialog::SizeDialog(View& view, Kind kind, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_kind(kind)
{
    const bool rows = kind == Kind::RowHeight;
    setObjectName(rows ? QStringLiteral("frmRowHeight") : QStringLiteral("frmColumnWidth"));
    setWindowTitle(gridText(rows ? QStringLiteral("title_rowheight") : QStringLiteral("title_columnwidth")));
    m_size = new QDoubleSpinBox;
    m_size->setObjectName(QStringLiteral("spnSize"));
    m_size->setDecimals(2);
    m_size->setRange(0, rows ? 409 : 255);
    // Rows count in twips (points * 20), columns in 1/256 of a character.
    m_size->setValue(rows ? view.RowHeight(view.ActiveRow()) / 20.0 : view.ColWidth(view.ActiveCol()) / 256.0);
    auto* form = new QFormLayout(this);
    form->addRow(gridText(rows ? QStringLiteral("label_rowheight") : QStringLiteral("label_columnwidth")), m_size);
    form->addRow(dialogButtons(this));
}

void SizeDialog::apply()
{
    for (int i = 0; i < m_view.SelectionCount(); ++i) {
        const Area a = m_view.selectionArea(i);
        if (m_kind == Kind::RowHeight) {
            // Rounding is needed because two decimals times 20 need not be whole: 30 points give
            // 600 twips, while 12.33 gives 246.6 and is stored as 247.
            for (int row = a.row1; row <= a.row2; ++row)
                m_view.setRowHeight(row, qRound(m_size->value() * 20));
        } else {
            for (int col = a.col1; col <= a.col2; ++col)
                m_view.setColWidth(col, qRound(m_size->value() * 256));
        }
    }
}

} // namespace platform::sheet::grid
