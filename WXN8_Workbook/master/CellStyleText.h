#pragma once

#include "platform/sheet/CellFormat.h"

#include <QtCore/QString>

namespace WXN8_Workbook::CellStyleText {

/** One text per distinct cell format: cells with equal keys share a stored style. */
QString formatKey(const platform::sheet::CellFormat& format);
/** The `style` element of a format, its attribute values escaped. */
QString styleText(const platform::sheet::CellFormat& format, const QString& styleID, const QString& key);

} // namespace WXN8_Workbook::CellStyleText
