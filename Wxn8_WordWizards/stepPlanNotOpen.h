#pragma once

#include <QtWidgets/QWidget>

namespace Wxn8_WordWizards {

/** The only page when no application has a plan open. */
class stepPlanNotOpen : public QWidget
{
    Q_OBJECT

public:
    explicit stepPlanNotOpen(QWidget* parent = nullptr);
};

} // namespace Wxn8_WordWizards
