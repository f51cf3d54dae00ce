/*
 * Opens a separate view on the master's workbook and counts its sheets.
 */
#include "WXN8_Workbook/definitions/TableWorksheets.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/IBookviewMaster.h"

#include "platform/sheet/View.h"

namespace WXN8_Workbook {

TableWorksheets::TableWorksheets() = default;
TableWorksheets::~TableWorksheets() = default;

void TableWorksheets::Init(Builder& builder)
{
    if (!builder.BookviewMaster() || !builder.BookviewMaster()->BookView())
        return;
    // The member is replaced only after attaching, so an exception there keeps the earlier view.
    auto view = std::make_unique<platform::sheet::View>();
    view->AttachBook(builder.BookviewMaster()->BookView()->BookHandle());
    m_view = std::move(view);
}

int TableWorksheets::Count() const
{
    return m_view ? m_view->SheetCount() : 0;
}

} // namespace WXN8_Workbook
