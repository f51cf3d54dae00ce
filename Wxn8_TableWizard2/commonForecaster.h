#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace Wxn8_TableWizard2 {

/**
 * Five years of a range's rows: each row's name and its year totals. A year whose months stand in the range shows
 * its total on a button that opens the forecaster for the twelve months; other years are typed straight into the
 * workbook. Years 4 and 5 appear only in long-term plans; rows can be picked or left out by number.
 */
class commonForecaster : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant ExcludeRows READ ExcludeRows WRITE setExcludeRows)
    Q_PROPERTY(QVariant IncludeRows READ IncludeRows WRITE setIncludeRows)
    Q_PROPERTY(QVariant xmlRowCurrency READ xmlRowCurrency WRITE setXmlRowCurrency)
    Q_PROPERTY(QVariant SumYearsXML READ SumYearsXML WRITE setSumYearsXML)
    Q_PROPERTY(QVariant SumYears READ sumYearsValue WRITE setSumYearsValue)
    Q_PROPERTY(QString pHeader READ pHeader WRITE setPHeader)
    Q_PROPERTY(QString pHeadName READ pHeadName WRITE setPHeadName)
    Q_PROPERTY(QString pHeadYear1 READ pHeadYear1 WRITE setPHeadYear1)
    Q_PROPERTY(QString pHeadYear2 READ pHeadYear2 WRITE setPHeadYear2)
    Q_PROPERTY(QString pHeadYear3 READ pHeadYear3 WRITE setPHeadYear3)
    Q_PROPERTY(QString pHeadYear4 READ pHeadYear4 WRITE setPHeadYear4)
    Q_PROPERTY(QString pHeadYear5 READ pHeadYear5 WRITE setPHeadYear5)
    Q_PROPERTY(bool pDefaultVisible READ pDefaultVisible WRITE setPDefaultVisible)

public:
    explicit commonForecaster(QWidget* parent = nullptr);

    QVariant ExcludeRows() const { return m_excludeRows; }
    void setExcludeRows(const QVariant& rows) { m_excludeRows = rows; }
    QVariant IncludeRows() const { return m_includeRows; }
    void setIncludeRows(const QVariant& rows) { m_includeRows = rows; }
    /** An element whose children number the rows whose amounts are money. */
    QVariant xmlRowCurrency() const { return m_rowCurrency; }
    void setXmlRowCurrency(const QVariant& rows) { m_rowCurrency = rows; }
    /** An element whose "resource" children hold the total columns of the years, appended to `SumYears`. */
    QVariant SumYearsXML() const { return m_sumYearsXML; }
    void setSumYearsXML(const QVariant& columns) { m_sumYearsXML = columns; }
    /** The range column of each year's total, year 1 first. */
    QList<qint16> sumYears() const { return m_sumYears; }
    void setSumYears(const QList<qint16>& columns) { m_sumYears = columns; }
    QVariant sumYearsValue() const;
    void setSumYearsValue(const QVariant& columns);
    QString pHeader() const;
    void setPHeader(const QString& header);
    QString pHeadName() const;
    void setPHeadName(const QString& heading);
    QString pHeadYear1() const { return headYear(1); }
    void setPHeadYear1(const QString& heading) { setHeadYear(1, heading); }
    QString pHeadYear2() const { return headYear(2); }
    void setPHeadYear2(const QString& heading) { setHeadYear(2, heading); }
    QString pHeadYear3() const { return headYear(3); }
    void setPHeadYear3(const QString& heading) { setHeadYear(3, heading); }
    QString pHeadYear4() const { return headYear(4); }
    void setPHeadYear4(const QString& heading) { setHeadYear(4, heading); }
    QString pHeadYear5() const { return headYear(5); }
    void setPHeadYear5(const QString& heading) { setHeadYear(5, heading); }
    bool pDefaultVisible() const { return m_defaultVisible; }
    /** Every row's shown flag; no control changes. */
    void setPDefaultVisible(bool visible);
    /** Shows row `index`: from 1, or counted back from the next-to-last row when negative; error 9 for no row. */
    Q_INVOKABLE void AddSplitRow(qint16 index);
    /** Hides row `index`: from 1, or counted back from the last row when negative; error 9 for no row. */
    Q_INVOKABLE void RemoveSplitRow(qint16 index);
    /** Binds the body to a range of the plan's workbook and shows its rows. */
    Q_INVOKABLE void Init(const QString& db_Range, const QVariant& newTableID, bool newShowCurrency = false);

    // The controls, for tests and screenshots; years and rows count from 1.
    int rowCount() const { return int(m_rows.size()); }
    QLabel* nameLabel(int row) const;
    QPushButton* forecastButton(int row, int year) const;
    QLineEdit* yearBox(int row, int year) const;
    QLabel* yearHeading(int year) const;
    QLabel* nameHeading() const { return m_headName; }
    QWidget* sheet() const { return m_sheet; }
    QScrollBar* scrollBar() const { return m_bar; }
    /** The row's currency entry: the plan's symbol when its amounts are money. */
    QString rowCurrency(int row) const { return m_rowSymbols.value(row - 1); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Array { Name, Year1, Year2Button, Text2, Text3, Text4, Text5, ArrayCount };
    struct Row
    {
        QLabel* name;
        QPushButton* year1;
        QPushButton* year2;
        std::array<QLineEdit*, 4> years; // years 2 to 5
    };

    Row makeRow();
    void removeRow();
    QWidget* control(Array array, int row) const;
    QString headYear(int year) const;
    void setHeadYear(int year, const QString& heading);
    qint16 sumColumn(int year) const;
    QString buttonCaption(int row, int year);
    void showRow(int row, bool shown);
    void forecast(int row, int year);
    void yearFocused(int row, int year);
    void yearChanged(int row, int year);
    void yearLeft(int row, int year);
    void layOutColumns();
    void layOutOuter();

    QLabel* m_header;
    QFrame* m_frame;
    QLabel* m_headName;
    std::array<QLabel*, 5> m_headYears;
    QFrame* m_viewport;
    QScrollBar* m_bar;
    QWidget* m_sheet;
    QList<Row> m_rows;
    QList<Array> m_shownArrays;
    QVariant m_excludeRows;
    QVariant m_includeRows;
    QVariant m_rowCurrency;
    QVariant m_sumYearsXML;
    QList<qint16> m_sumYears;
    QString m_range;
    QString m_tableID;
    bool m_showCurrency = false;
    QString m_planSymbol;
    QString m_forecastCaption;
    bool m_busy = false;
    bool m_defaultVisible = false;
    QList<bool> m_flags;
    QStringList m_rowSymbols;
};

} // namespace Wxn8_TableWizard2
