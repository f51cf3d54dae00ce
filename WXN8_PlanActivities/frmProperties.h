#pragma once

#include <QtWidgets/QDialog>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace WXN8_PlanActivities {

class Activity;

/** The properties of one reminder: title, dates, text, repetition and end date. */
class frmProperties : public QDialog
{
    Q_OBJECT

public:
    explicit frmProperties(const QString& localeId, QWidget* parent = nullptr);

    void setActivity(Activity* activity);

private:
    void applyRules();
    /** False, after saying why, while the title is empty or the end date lies before the start date. */
    bool acceptable();
    void save();

    QString m_noTitle;
    QString m_endBeforeStart;

    Activity* m_activity = nullptr;
    QLineEdit* m_title = nullptr;
    QDateEdit* m_start = nullptr;
    QCheckBox* m_active = nullptr;
    QPlainTextEdit* m_reminder = nullptr;
    QGroupBox* m_frame = nullptr;
    QCheckBox* m_repeat = nullptr;
    QButtonGroup* m_patterns = nullptr;
    QRadioButton* m_daily = nullptr;
    QRadioButton* m_weekly = nullptr;
    QRadioButton* m_monthly = nullptr;
    QCheckBox* m_useEnd = nullptr;
    QDateEdit* m_end = nullptr;
};

} // namespace WXN8_PlanActivities
