#pragma once

#include "common/widgets/ResourceReceiver.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::chart {
class ChartControl;
}

namespace platform::sheet {
class View;
}

namespace platform::sheet::grid {
class GridWidget;
}

namespace WXN8_Workbook {

class BookviewMaster;

/**
 * The cash pilot: collection days, payment days and months of inventory on hand typed into three boxes are
 * written into the plan's workbook at once; the workbook recomputes and the control redraws a chart of its chart
 * range and shows its table range in a grid of its own over the same book. Old mode works on single input cells
 * and applies three balance rows to the plan; new mode works on rows of months for plan year 1 or 2, tries each
 * figure as the plan's own term, and keeps the inputs' cells to put them back. In year 1 the table shows the
 * plan's own month-end balances, so the plan's terms give the plan's cash.
 */
class CashPilot : public QWidget, public common::ResourceReceiver
{
    Q_OBJECT
    Q_PROPERTY(QString CurrencySymbol READ CurrencySymbol WRITE setCurrencySymbol)
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)
    Q_PROPERTY(QString LocaleID READ LocaleID WRITE setLocaleID)
    Q_PROPERTY(QString HelpFile READ HelpFile WRITE setHelpFile)
    Q_PROPERTY(bool IsOldMode READ IsOldMode WRITE setIsOldMode)

public:
    explicit CashPilot(QWidget* parent = nullptr);
    ~CashPilot() override;

    // The control's interface, in its order
    QString CurrencySymbol() const { return m_currencySymbol; }
    void setCurrencySymbol(const QString& symbol) { m_currencySymbol = symbol; }
    /** Old mode over a book, with the input names as they stand. */
    void Init(platform::sheet::View* bookView, const QString& tableRangeName, const QString& chartRangeName);
    bool IsDirty() const { return m_isDirty; }
    void setIsDirty(bool dirty) { m_isDirty = dirty; }
    /** Old mode only: copies the three pilot balance rows into the plan's balance rows. */
    Q_INVOKABLE void ApplyToPlan();
    /** Copies the twelve months of a source row into the first row of the target range. */
    Q_INVOKABLE void ApplyToPlanSub(const QString& sourceRange, const QString& targetRange);
    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;
    QList<QWidget*> Controls() const;
    QString LocaleID() const { return m_localeID; }
    void setLocaleID(const QString& locale);
    QString HelpFile() const;
    void setHelpFile(const QString& file);
    /** Old mode with the names of an array from 0: table, chart, collection days, payment days, inventory. */
    void Init2(platform::sheet::View* bookView, const QVariant& value);
    /** New mode over the master's book for plan year 1 or 2. */
    void Init3(BookviewMaster* master, int year);
    bool IsOldMode() const { return m_isOldMode; }
    void setIsOldMode(bool old) { m_isOldMode = old; }
    /** New mode only: puts the input rows back as they were when the pilot opened. */
    Q_INVOKABLE void CancelChanges();

    // Inside the library and for tests
    platform::chart::ChartControl* chart() const { return m_chart; }
    platform::sheet::grid::GridWidget* grid() const { return m_grid; }
    QLineEdit* input(int index) const { return m_inputs.at(size_t(index)); }
    QString inputRangeName(int index) const { return m_inputNames.at(size_t(index)); }
    QString tableRangeName() const { return m_tableRange; }
    /**
     * A range as an array from 1 (row or column -1: all of them) of values or shown texts, numeric texts as
     * numbers; one cell's text (as a number when numeric) otherwise. Empty when it cannot be read.
     */
    QVariant ReadRangeValues(const QString& rangeName, int row, int col, bool valuesOnly);
    /** Prints the chart, then the table range, each as a job of its own; false when nothing was printed. */
    bool Print();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    /** Points the year's table at the plan's own balances by month, where the workbook shows where they are. */
    void linkToPlanBalances(const QString& tableRange);
    /** Gives the money cells of the table and the chart block the plan's currency. */
    void applyCurrency(const QString& tableRange, const QString& chartRange);
    void InitPilot(platform::sheet::View* bookView, const QString& tableRange, const QString& chartRange, bool old);
    void inputChanged(int index);
    void inputLeft(int index);
    void WriteInputToRange(const QString& text, const QString& rangeName);
    void FormatChart();
    void RefreshChart();
    void FillChartData(const QVariant& values);
    double numberFromText(QString text) const;
    void layOut();

    platform::chart::ChartControl* m_chart = nullptr;
    QWidget* m_picture1 = nullptr;
    std::array<QLabel*, 3> m_labels{};
    std::array<QLineEdit*, 3> m_inputs{};
    QPushButton* m_print = nullptr;
    QWidget* m_picture2 = nullptr;
    platform::sheet::grid::GridWidget* m_grid = nullptr;
    /** The grid's own view, attached to the book the pilot works on. */
    std::unique_ptr<platform::sheet::View> m_gridView;

    platform::sheet::View* m_bookView = nullptr;
    QPointer<BookviewMaster> m_master;
    QString m_tableRange;
    QString m_chartRange;
    std::array<QString, 3> m_inputNames;
    /** New mode: the plan's own terms that the boxes try (collection days, payment days, inventory). */
    std::array<QString, 3> m_termNames;
    /** The payment-days, collection-days and inventory rows, then the terms, as the pilot found them. */
    QStringList m_savedInputs;
    bool m_loaded = false;
    bool m_isOldMode = false;
    bool m_isDirty = false;
    QString m_currencySymbol = QStringLiteral("$");
    QString m_localeID;
};

} // namespace WXN8_Workbook
