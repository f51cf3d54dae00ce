#pragma once

#include <QtWidgets/QWidget>

#include <optional>

namespace WXN8_App::PageView {

/**
 * A horizontal splitter bar dragged with the left button: black and in front while dragged, following the
 * pointer's vertical travel; Released tells the owner to lay out again.
 */
class SplitBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 4;

    explicit SplitBar(QWidget* parent = nullptr);

signals:
    void Released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<int> m_dragStart;
};

} // namespace WXN8_App::PageView
