#pragma once

#include "common/widgets/ResourceReceiver.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace WXN8_Workbook {

class ForecasterPlot;

/**
 * The forecaster: one row of monthly numbers as points on a small drawn chart over a strip of month boxes. The
 * user drags a point, clicks in a month's column or types into its box; a growth rate spreads the first non-zero
 * month over the later ones, and a typed total is spread over the months by that rate. Positions are kept in
 * twips as the layout gives them and shown at 15 twips to the pixel.
 */
class Forecaster : public QWidget, public common::ResourceReceiver
{
    Q_OBJECT
    Q_PROPERTY(qint16 StartMonth READ StartMonth WRITE setStartMonth)
    Q_PROPERTY(qint16 Columns READ Columns WRITE setColumns)
    Q_PROPERTY(QVariant InitArray READ InitArray WRITE setInitArray)
    Q_PROPERTY(QVariant GrowthPercent READ GrowthPercent WRITE setGrowthPercent)
    Q_PROPERTY(QVariant DataXML READ DataXML WRITE setDataXML)
    Q_PROPERTY(bool UseAutoUpdate READ UseAutoUpdate WRITE setUseAutoUpdate)
    Q_PROPERTY(QVariant ShowPercent READ ShowPercent WRITE setShowPercent)
    Q_PROPERTY(QVariant ShowDecimal READ ShowDecimal WRITE setShowDecimal)
    Q_PROPERTY(QVariant ShowCurrency READ ShowCurrency WRITE setShowCurrency)
    Q_PROPERTY(QString CurrencySymbol READ CurrencySymbol WRITE setCurrencySymbol)
    Q_PROPERTY(bool UseMonthNames READ UseMonthNames WRITE setUseMonthNames)
    Q_PROPERTY(QString LocaleID READ LocaleID WRITE setLocaleID)
    Q_PROPERTY(QString HelpFile READ HelpFile WRITE setHelpFile)

public:
    static constexpr int kTwipsPerPixel = 15;

    explicit Forecaster(QWidget* parent = nullptr);
    ~Forecaster() override;

    // The control's interface, in its order
    qint16 StartMonth() const { return m_startMonth; }
    /** Stores the month of the first column and relabels the months. */
    void setStartMonth(qint16 month);
    qint16 Columns() const { return qint16(m_columns.size()); }
    /** Lays the columns out again: at least one. */
    void setColumns(qint16 columns);
    /** A copy of the months as an array from 1. */
    QVariant InitArray() const;
    /** Takes the months of an array (its upper bound gives the columns), redraws and shows the total. */
    void setInitArray(const QVariant& months);
    /** Sets a month, redraws and shows the total; raises subscript out of range for a column that is not there. */
    Q_INVOKABLE void StoreNewValue(qint16 index, double newValue);
    QVariant GrowthPercent() const { return m_growth; }
    void setGrowthPercent(const QVariant& growth);
    /** The months as XML: the bound node written in place, else "<r><c>..</c></r>" text. */
    QVariant DataXML() const;
    /** Text is parsed and read; a node becomes the bound node and is read. */
    void setDataXML(const QVariant& data);
    bool UseAutoUpdate() const { return m_useAutoUpdate; }
    void setUseAutoUpdate(bool on) { m_useAutoUpdate = on; }
    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;
    QList<QWidget*> Controls() const;
    QVariant ShowPercent() const { return m_showPercent; }
    void setShowPercent(const QVariant& on);
    QVariant ShowDecimal() const { return m_showDecimal; }
    void setShowDecimal(const QVariant& on);
    QVariant ShowCurrency() const { return m_showCurrency; }
    void setShowCurrency(const QVariant& on);
    QString CurrencySymbol() const { return m_currencySymbol; }
    void setCurrencySymbol(const QString& symbol) { m_currencySymbol = symbol; }
    bool UseMonthNames() const { return m_useMonthNames; }
    void setUseMonthNames(bool on);
    /** No action is defined: every action answers Empty. */
    Q_INVOKABLE QVariant Execute(const QString& action, const QVariant& args = QVariant());
    /** Creates empty months when there are none, sets the first month when given, then applies the rate. */
    Q_INVOKABLE void ApplyGrowthRate(qint16 growthRatePercent, const QVariant& startingValue = QVariant());
    QString LocaleID() const { return m_localeID; }
    void setLocaleID(const QString& locale);
    QString HelpFile() const;
    void setHelpFile(const QString& file);

    /** The stored properties: "Columns", "StartMonth", "MaxValue", "NumberTicks". */
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& bag);

    // Inside the library and for tests
    double axisMaximum() const { return m_axisMaximum; }
    double axisMinimum() const { return m_axisMinimum; }
    int valueLineCount() const { return m_valueLines; }
    QString totalFormat() const { return m_totalFormat; }
    /** The month's value as a number (a text month counts as its number). */
    double month(int index) const;
    /** Each column's point top, in twips from the plot's top. */
    int pointTop(int index) const;
    /** The zero line's place in twips from the plot's top, or -1 while it is hidden. */
    int zeroLine() const { return m_zeroLine; }
    /** The plot's height in twips. */
    int plotHeight() const;
    /** The value of a place on the plot, in twips from its top. */
    double valueAt(int twipsFromTop) const;
    ForecasterPlot* plot() const { return m_plot; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ForecasterPlot;
    struct Column
    {
        QLabel* bar = nullptr;
        QWidget* point = nullptr;
        QLineEdit* box = nullptr;
        QLabel* label = nullptr;
        int pointTop = 0;
    };

    void buildControls();
    void layOutColumns(int count);
    void removeColumns();
    void RelabelMonths();
    void Redraw();
    void DrawAxis();
    void ShowTotal();
    /** The value as the month boxes show it. */
    double shownValue(double value) const;
    /** Rounds the months as they are shown; with a total, the last month takes what rounding changed. */
    void roundToShown(std::optional<double> total);
    void ApplyGrowth();
    void AllocateTotal(double total);
    QString FormatValue(double value) const;
    QString formatNumber(double value, const QString& code) const;
    double numberOf(const QVariant& value) const;
    void LoadDataXML(const platform::xml::XmlNode& node);
    void placePoint(int index);
    void monthBoxLeft(int index);
    void growthBoxLeft();
    void totalBoxLeft();
    /** Asks whether the typed total goes over the months; runs once the focus change that left the box is over. */
    void askToAllocateTotal();
    bool filterKey(QObject* watched, QKeyEvent* event, bool total);
    bool plotMouse(QObject* watched, QMouseEvent* event);
    int columnOf(QObject* watched) const;
    int twips(double pixels) const;
    void finishLayout();

    // Child controls (names as resources find them)
    QLabel* m_lblTop = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_txtTotal = nullptr;
    ForecasterPlot* m_plot = nullptr;
    QWidget* m_pointMove = nullptr;
    QLabel* m_clickOnChart = nullptr;
    QWidget* m_picture2 = nullptr;
    QList<QLabel*> m_axisLabels;
    QList<Column> m_columns;

    // State
    QVariantList m_months;
    qint16 m_startMonth = 1;
    qint16 m_growth = 0;
    double m_axisMaximum = 1000;
    double m_axisMinimum = 0;
    int m_valueLines = 5;
    bool m_largeScale = true;
    bool m_showPercent = false;
    bool m_showDecimal = false;
    bool m_showCurrency = true;
    QString m_currencySymbol = QStringLiteral("$");
    bool m_useMonthNames = true;
    bool m_useAutoUpdate = true;
    QString m_localeID;
    QString m_totalFormat = QStringLiteral("###,###,##0");
    platform::xml::XmlNode m_boundNode;
    bool m_totalEdited = false;
    bool m_totalFocused = false;
    int m_zeroLine = -1;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_dragging = 0;
};

} // namespace WXN8_Workbook
