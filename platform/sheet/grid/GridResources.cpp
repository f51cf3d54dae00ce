/*
 * Looks up the grid's texts by id in one table, built on first use and then kept.
 */
#include "platform/sheet/grid/GridResources.h"

#include "platform/xml/ModuleTexts.h"

namespace platform::sheet::grid {

namespace {

const int anchor = 0;

} // namespace

QString gridText(const QString& id)
{
    static const platform::xml::ModuleTexts texts(QStringLiteral("SheetGrid.xml"), &anchor);
    return texts.text(id);
}

} // namespace platform::sheet::grid
