#pragma once

#include "platform/draw/Drawing.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace platform::draw {

/**
 * Shows a drawing on white at its DisplayZoom, one twip being a twip of the screen. The view takes the drawing's
 * size as its own (a host puts it in a scroll area when it may be larger than the room) and repaints when the
 * drawing says so.
 */
class DrawingView : public QWidget
{
    Q_OBJECT

public:
    explicit DrawingView(QWidget* parent = nullptr);
    ~DrawingView() override;

    /** The drawing shown; the view does not own it. */
    Drawing* drawing() const { return m_drawing; }
    void setDrawing(Drawing* drawing);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followSize();

    QPointer<Drawing> m_drawing;
};

} // namespace platform::draw
