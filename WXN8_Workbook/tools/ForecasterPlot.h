#pragma once

#include <QtWidgets/QWidget>

namespace WXN8_Workbook {

class Forecaster;

/**
 * The forecaster's plot: the value lines, the column dividers, the zero line and the lines that join the points,
 * drawn under the columns' click targets and points, which are its children.
 */
class ForecasterPlot : public QWidget
{
    Q_OBJECT

public:
    ForecasterPlot(Forecaster& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Forecaster& m_owner;
};

} // namespace WXN8_Workbook
