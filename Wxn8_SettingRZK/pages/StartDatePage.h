#pragma once

#include "Wxn8_SettingRZK/pages/SetupPage.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>

class QCheckBox;
class QComboBox;
class QLabel;

namespace Wxn8_SettingRZK {

/**
 * When the plan starts: a month and a year, and a check box whose wording and setting the resources give (the
 * setting stores the opposite of the box). The summary names the stored month and year.
 */
class StartDatePage : public SetupPage
{
    Q_OBJECT
    Q_PROPERTY(qint16 pMonthValue READ pMonthValue WRITE setPMonthValue)
    Q_PROPERTY(qint16 pYearValue READ pYearValue WRITE setPYearValue)
    Q_PROPERTY(bool pCheckDate READ pCheckDate WRITE setPCheckDate)

public:
    explicit StartDatePage(const QString& name, QWidget* parent = nullptr);

    /** English month names, whatever the locale: the month lists and the summary use them. */
    static const QStringList& MonthsString();

    QString pSummary() override;
    QString pHeader() const;
    void setPHeader(const QString& header);
    qint16 pMonthValue();
    void setPMonthValue(qint16 month);
    qint16 pYearValue();
    /** Rebuilds the list from 15 years after to 15 years before the year and today's, newest first. */
    void setPYearValue(qint16 year);
    bool pCheckDate() const;
    void setPCheckDate(bool checked);

    void Init() override;
    void Validate() override;

    /** The date the year list takes as today; tests set it. */
    static void setToday(const QDate& date);

    QComboBox* monthList() const { return m_month; }
    QComboBox* yearList() const { return m_year; }
    QCheckBox* checkBox() const { return m_check; }
    QLabel* checkLabel() const { return m_checkLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    QLabel* m_header;
    QLabel* m_monthLabel;
    QComboBox* m_month;
    QLabel* m_yearLabel;
    QComboBox* m_year;
    QCheckBox* m_check;
    QLabel* m_checkLabel;
};

} // namespace Wxn8_SettingRZK
