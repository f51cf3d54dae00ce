#pragma once

#include <QtCore/QtGlobal>

namespace WXN8_ExportWizard {

/** The export formats, in the order the format page lists them. */
enum EnumExportType : qint32 {
    Export_Word = 0,
    Export_Excel = 1,
    Export_PDF = 2,
    Export_RTF = 3,
    Export_HTML = 4,
    Export_PowerPoint = 5,
    Export_Charts = 6,
    Export_Plancomponent = 7,
};

} // namespace WXN8_ExportWizard
