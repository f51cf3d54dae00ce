#pragma once

#include <QtWidgets/QWidget>

class QListWidget;

namespace Wxn8_WordWizards {

/** The list of the running applications' plans, one of which becomes the source. */
class stepSelectPlan : public QWidget
{
    Q_OBJECT

public:
    explicit stepSelectPlan(QWidget* parent = nullptr);
    QListWidget* List() const { return m_list; }

private:
    QListWidget* m_list;
};

} // namespace Wxn8_WordWizards
