#pragma once

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace WXN8_PlanActivities {

class Activity;

/** The due window: a reminder's title and text, and "Don't show this again". */
class frmFire : public QDialog
{
    Q_OBJECT

public:
    explicit frmFire(const QString& localeId, QWidget* parent = nullptr);

    Activity* activity() const { return m_activity; }
    void setActivity(Activity* activity);

    /** OK, and Escape or the close box the same: a ticked box turns the reminder off. */
    void done(int result) override;

private:
    Activity* m_activity = nullptr;
    QLabel* m_picture = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QCheckBox* m_dontShow = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace WXN8_PlanActivities
