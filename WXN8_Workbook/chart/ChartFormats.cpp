/*
 * Switches between default and custom format, moves formats between the chart control and files,
 * and gives a definition's format and figures as text. The switch m_useDefaultFormat governs both
 * the buttons and saving, since only a custom format is written.
 */
#include "WXN8_Workbook/chart/Chart.h"

#include "WXN8_Workbook/definitions/ChartDefItem.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/chart/ChartControl.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/commandbar/Item.h"

#include <QtCore/QFile>

namespace WXN8_Workbook {

using platform::commandbar::Item;

// The Default button is enabled again when its format is chosen, because DrawChart disables it for
// user-defined charts. Designer, Format and Reset work only on a custom format.
void Chart::setUseDefaultFormat(bool on)
{
    m_useDefaultFormat = on;
    setItemState(QStringLiteral("Default"), [&](Item& item) {
        if (on)
            item.setEnabled(true);
        item.setChecked(on);
    });
    setItemState(QStringLiteral("Custom"), [&](Item& item) { item.setChecked(!on); });
    for (const char* key : {"Designer", "Format", "Reset"})
        setItemState(QString::fromLatin1(key), [&](Item& item) { item.setEnabled(!on); });
}

bool Chart::SaveChartFormat(QString& tempFormatFile)
{
    if (m_useDefaultFormat)
        return false;
    const QString path = TempPath() + QStringLiteral("custom.s");
    // A format that cannot be written is reported as not saved: the host keeps the one it has.
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    try {
        m_chart->WriteFormatFile(path);
    } catch (const std::exception&) {
        return false;
    }
    // Set only after the write succeeded, so the caller's string is untouched on failure.
    tempFormatFile = path;
    return true;
}

// False makes Display fall back to the definition's format.
bool Chart::ReadCustomFormat(const QString& path, platform::chart::ChartControl& chart)
{
    try {
        chart.ReadFormatFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString Chart::SerializeChartFormatText(const QString& id) const
{
    const auto found = definition(id);
    return found ? found->SerializeChartFormat(0, 0) : QString();
}

// Gives the range as one r element per row with a c element per cell. An unknown id, a missing
// master or a failed read gives an empty text.
QString Chart::SerializeChartDataText(const QString& id) const
{
    const auto found = definition(id);
    if (!found || !m_master)
        return QString();
    QVariant values;
    try {
        values = m_master->GetRangeValues(found->RangeName, -1, -1, false);
    } catch (const std::exception&) {
        return QString();
    }
    // Only a two-dimensional array has rows and columns to walk through; other values give an
    // empty text.
    if (!values.canConvert<com::VariantArray>())
        return QString();
    const auto array = values.value<com::VariantArray>();
    if (array.dimensions() != 2)
        return QString();
    QString text = QStringLiteral("<chartdata><![CDATA[");
    // The bounds come from the array, so it does not matter whether it counts from 0 or 1.
    for (qint32 r = array.lbound(1); r <= array.ubound(1); ++r) {
        text += QStringLiteral("<r>");
        for (qint32 c = array.lbound(2); c <= array.ubound(2); ++c) {
            const qint32 index[2] = {r, c};
            try {
                const QString cell = com::CStr(array.at(index, 2));
                text += QStringLiteral("<c>") + cell + QStringLiteral("</c>");
            } catch (const std::exception&) {
                // A cell without a text is left out.
            }
        }
        text += QStringLiteral("</r>");
    }
    return text + QStringLiteral("]]></chartdata>");
}

} // namespace WXN8_Workbook
