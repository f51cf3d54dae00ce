#pragma once

#include <QtCore/QPointer>
#include <QtCore/QVariant>

namespace WXN8_Workbook {

class Spreadsheet;
class frmForecaster;

/**
 * How the table editor opens the forecaster: on the months of the selected row, written back on OK, or over
 * months given as XML, handed back edited after OK. One launcher serves one command of the editor.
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

private:
    void forecasterButton(const QString& tag, bool& cancel);
    void prepareForecaster(frmForecaster& dialog);

    Spreadsheet& m_editor;
    QPointer<frmForecaster> m_formForecaster;
    QVariant m_forecasterData;
    int m_firstColumn = 0;
};

} // namespace WXN8_Workbook
