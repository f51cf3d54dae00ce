#pragma once

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_Workbook {

class Spreadsheet;
class frmCashPilot;
class frmForecaster;

/**
 * How the table editor opens its two tools. The forecaster works on the months of the selected row, written
 * back on OK, or on months given as XML, handed back edited after OK. The cash pilot opens for plan year 1 or 2
 * on workbooks that carry its month rows, else on the old single input cells, whose values Cancel puts back.
 * One launcher serves one command of the editor.
 */
class ToolLauncher
{
public:
    explicit ToolLauncher(Spreadsheet& editor);
    ~ToolLauncher();

    /** The forecaster on the current row's month cells. */
    void ShowForecasterForRow();
    /** The forecaster over data (XML text or element): the edited data after OK, the data as given otherwise. */
    QVariant ShowForecasterForData(const QVariant& data, bool forceCurrency);
    /** Whether the text of any child of the data's root holds the symbol, letter case ignored. */
    static bool DataHasCurrency(const QString& symbol, const QString& xmlText);
    /** The cash pilot; a value asks for the current table's plan year (new mode) or names the ranges (old). */
    void ShowCashPilot(const QVariant& value);

private:
    void forecasterButton(const QString& tag, bool& cancel);
    void prepareForecaster(frmForecaster& dialog);
    void ShowCashPilotOldMode(const QVariant& value);
    std::unique_ptr<frmCashPilot> loadCashPilot();
    void cashPilotButton(const QString& tag, bool& cancel);

    Spreadsheet& m_editor;
    QPointer<frmForecaster> m_formForecaster;
    QVariant m_forecasterData;
    int m_firstColumn = 0;
    QPointer<frmCashPilot> m_formCashPilot;
    /** Old mode: the table, chart, collection-days, payment-days and inventory names, and the inputs' values. */
    QStringList m_cashPilotNames;
    QVariantList m_cashPilotSaved;
};

} // namespace WXN8_Workbook
