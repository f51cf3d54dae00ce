#include "WXN8_Workbook/master/GridOperations.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

namespace WXN8_Workbook::GridOperations {

void setUpNewBook(platform::sheet::View& view)
{
    view.setShowTabs(false);
    view.book().setDefaultFont(QStringLiteral("Verdana"), 10);
}

void copyRowFormulas(platform::sheet::View& view, int from, int first, int last)
{
    view.SetSelection(from, -1, from, -1);
    view.EditCopy();
    // A whole-row paste takes one copy, so each row is pasted on its own.
    for (int row = first; row <= last; ++row) {
        view.SetSelection(row, -1, row, -1);
        view.EditPasteSpecial(1, 0);
    }
}

} // namespace WXN8_Workbook::GridOperations
