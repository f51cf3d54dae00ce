#pragma once

#include "platform/chart/ChartState.h"

#include <QtCore/QSizeF>

#include <memory>

class QGraphicsScene;
class QPainter;

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace platform::chart {

/** A Qt Charts scene drawn from a chart state, with our own title, footnote, frame and depth on top. */
class ChartScene
{
public:
    ChartScene();
    ~ChartScene();

    QGraphicsScene* scene() const { return m_scene.get(); }
    QChart* chart() const { return m_chart; }
    /** Draws the state anew at that size. */
    void build(const ChartState& state, const QSizeF& size);
    void render(QPainter& painter, const QRectF& target);

private:
    std::unique_ptr<QGraphicsScene> m_scene;
    QChart* m_chart = nullptr;
};

} // namespace platform::chart
