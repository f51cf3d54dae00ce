#pragma once

#include <QtWidgets/QWidget>

class QProgressBar;

namespace Wxn8_WordWizards {

/** The last page: Finish applies the refresh, whose progress shows along the bottom. */
class stepFinish : public QWidget
{
    Q_OBJECT

public:
    explicit stepFinish(QWidget* parent = nullptr);
    QProgressBar* ProgressBar() const { return m_progress; }

private:
    QProgressBar* m_progress;
};

} // namespace Wxn8_WordWizards
