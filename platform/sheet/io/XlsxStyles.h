#pragma once

#include "platform/sheet/io/WorkbookModel.h"

#include <QtCore/QByteArray>

#include <vector>

namespace platform::sheet::io {

/** styles.xml of a package: cell formats by position (the "s" index of a cell). */
namespace XlsxStyles {

QByteArray write(const std::vector<CellStyle>& styles);
/** Fills styles by cell-format position; false with error set when the part is malformed. */
bool read(const QByteArray& xml, std::vector<CellStyle>& styles, QString* error);
/** The format text of a built-in number format id, empty when the id is none. */
QString builtinFormat(int id);
/** The built-in id of a format text, -1 when it has none. */
int builtinId(const QString& format);

/** "FFRRGGBB" <-> a colour with red in the lowest byte. */
QByteArray colorText(quint32 color);
quint32 colorFromText(QStringView argb);

} // namespace XlsxStyles

} // namespace platform::sheet::io
