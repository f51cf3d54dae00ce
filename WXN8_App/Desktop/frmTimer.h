#pragma once

#include <QtCore/QObject>
#include <QtCore/QTimer>

namespace WXN8_App::Desktop {

/**
 * The autosave clock of the main window: a one-second timer that raises TimerFired each time the chosen number of
 * minutes has been counted. Each tick counts the whole seconds the program clock has moved on since the last
 * counted one, so a tick that comes late (a busy event loop) still counts the time that passed.
 */
class frmTimer : public QObject
{
    Q_OBJECT
public:
    static constexpr qint16 MaxInterval = 546;

    explicit frmTimer(QObject* parent = nullptr);

    /** Minutes between firings: 0 or less switches the timer off, more than 546 counts as 546. The count of
     *  seconds is kept across changes and while the timer is off. */
    Q_INVOKABLE void setInterval(qint16 minutes);
    bool isOn() const { return m_timer.isActive(); }
    /** Seconds between firings. */
    qint32 target() const { return m_target; }
    /** Seconds counted since the last firing. */
    qint32 count() const { return m_count; }

    /** One tick of the timer. */
    void Timer_Timer();

signals:
    void TimerFired();

private:
    QTimer m_timer;
    qint32 m_target = 0;
    qint32 m_count = 0;
    qint64 m_lastTickMs = 0;
};

} // namespace WXN8_App::Desktop
