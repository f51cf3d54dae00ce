#pragma once

#include <QtWidgets/QWidget>

namespace common {

/** An etched horizontal rule: a shadow line with a light line beneath it, two pixels high. */
class Divider : public QWidget
{
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace common
