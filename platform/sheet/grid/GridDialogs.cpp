/*
 * Runs the grid's modal dialogs and carries their results back to the grid. Each runner builds its
 * dialog on the stack, blocks in exec and returns false on cancel. The format and size dialogs
 * write only after they have closed, through apply, whereas the go-to dialog has already selected
 * its target by the time it is accepted.
 */
#include "platform/sheet/grid/GridDialogs.h"

#include "platform/sheet/grid/DefineNameDialog.h"
#include "platform/sheet/grid/FormatCellsDialog.h"
#include "platform/sheet/grid/GoToDialog.h"
#include "platform/sheet/grid/GridResources.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/sheet/grid/PasteSpecialDialog.h"
#include "platform/sheet/grid/SizeDialog.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

namespace platform::sheet::grid {

QDialogButtonBox* dialogButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(gridText(QStringLiteral("ok")));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(gridText(QStringLiteral("cancel")));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    // accept is virtual, so the connection reaches a dialog's own override, such as the one in
    // GoToDialog that may keep the dialog open.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

namespace {

bool runFormat(GridWidget& grid, int pages)
{
    FormatCellsDialog dialog(grid.view(), pages, &grid);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog is already closed here, so a refusal by the view passes to the caller and no
    // repaint follows.
    dialog.apply();
    grid.Repaint();
    return true;
}

} // namespace

bool GridWidget::FormatCellsDlg(bool protectionTab)
{
    // Clearing the protection bit leaves 63 - 32 = 31, the other five pages.
    return runFormat(*this, protectionTab ? FormatCellsDialog::AllPages
                                          : FormatCellsDialog::AllPages & ~FormatCellsDialog::ProtectionPage);
}

bool GridWidget::FormatAlignmentDlg()
{
    // An area from column 1 to kMaxColumn consists of whole rows; one such area is enough to
    // refuse, before the dialog opens.
    for (const Area& a : selectionAreas()) {
        if (a.col1 == 1 && a.col2 == kMaxColumn)
            throw SheetError(SheetError::Kind::BadArgument, gridText(QStringLiteral("err_alignmentrows")));
    }
    return runFormat(*this, FormatCellsDialog::AlignmentPage);
}

bool GridWidget::FormatBorderDlg()
{
    return runFormat(*this, FormatCellsDialog::BorderPage);
}

bool GridWidget::FormatPatternDlg()
{
    return runFormat(*this, FormatCellsDialog::PatternPage);
}

bool GridWidget::FormatNumberDlg()
{
    return runFormat(*this, FormatCellsDialog::NumberPage);
}

static bool runSize(GridWidget& grid, SizeDialog::Kind kind)
{
    SizeDialog dialog(grid.view(), kind, &grid);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.apply();
    grid.Repaint();
    return true;
}

bool GridWidget::RowHeightDlg()
{
    return runSize(*this, SizeDialog::Kind::RowHeight);
}

bool GridWidget::ColWidthDlg()
{
    return runSize(*this, SizeDialog::Kind::ColumnWidth);
}

bool GridWidget::GotoDlg()
{
    GoToDialog dialog(*m_view, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The selection was set behind the grid's back, directly on the view, so the grid has to
    // scroll to it and announce the change itself.
    ShowActiveCell();
    emit SelChange();
    return true;
}

bool GridWidget::DefineNameDlg()
{
    DefineNameDialog dialog(*m_view, this);
    return dialog.exec() == QDialog::Accepted;
}

bool GridWidget::PasteSpecialDlg(const QString& caption)
{
    PasteSpecialDialog dialog(caption, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // EditPasteSpecial refreshes the grid itself, so no repaint is needed here.
    EditPasteSpecial(dialog.what());
    return true;
}

} // namespace platform::sheet::grid
