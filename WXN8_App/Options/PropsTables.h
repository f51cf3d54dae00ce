#pragma once

#include "WXN8_App/Options/OptionPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace WXN8_Document {
class WorkbookWrapper;
}

namespace WXN8_App::Options {

class CellFormatPage;

/**
 * The table options of the plan: headings, locked headers, gridlines, the currency symbol of tables and charts,
 * the format of the data-entry cells and the default table font, each applied to the plan's table editor and
 * chart view (after a question where the tables' contents change).
 */
class PropsTables : public OptionPage
{
    Q_OBJECT

public:
    explicit PropsTables(QWidget* parent = nullptr);

    /** Also takes the open plan's store as Data. */
    void setApplication(QObject* application) override;
    void Init() override;
    void Save() override;
    bool applySetting(const QString& name, const QString& value) override;

    /** Fills the currency list and selects `value` (added at the end when it is not there). */
    void InitCurrencyCombo(qint16 index, const QString& value);
    /** The system's currency symbol the list offers; the platform's when not set. */
    static void setSystemCurrencySymbol(const QString& symbol);
    /** The fixed format of data-entry cells when the workbook has no "ps_CellFormat" range. */
    static QString fixedDataEntryFormat();

    QComboBox* currencyList() const { return m_currency; }
    QComboBox* fontList() const { return m_fontList; }
    CellFormatPage* cellFormatPage() const { return m_cellFormat; }
    QTabWidget* tabs() const { return m_tabs; }

private:
    WXN8_Document::WorkbookWrapper* workbook() const;
    QString DefaultDataEntryFormat();
    void FillFontList(const QString& value);
    void ApplyCurrencyFormat(bool changed);
    void ApplyTableFont(bool changed);
    void ApplyDataEntryFormat(bool changed);
    void CheckChangedOptions();

    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_rowHeadings = nullptr;
    QCheckBox* m_columnHeadings = nullptr;
    QCheckBox* m_lockHeaders = nullptr;
    QCheckBox* m_gridlines = nullptr;
    QComboBox* m_currency = nullptr;
    CellFormatPage* m_cellFormat = nullptr;
    QLabel* m_fontExample = nullptr;
    QComboBox* m_fontList = nullptr;
    bool m_currencyChanged = false;
    bool m_entryFormatChanged = false;
    bool m_fontChanged = false;
    bool m_checking = false;
    QString m_loadedSymbol;
    QString m_loadedFormat;
    QString m_loadedFont;
};

} // namespace WXN8_App::Options
