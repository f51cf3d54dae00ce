#pragma once

#include <QtCore/QObject>

#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace common {

/**
 * Turns the given process signals (a request to stop, the end of the session) into `raised` on the event loop. A
 * second signal while the first still waits for the event loop ends the program at once. One object per process;
 * the signals go back to their default handling when it is destroyed.
 */
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(std::initializer_list<int> numbers, QObject* parent = nullptr);
    ~StopSignals() override;

signals:
    void raised();

private:
    void onReadable();

    std::vector<int> m_signals;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace common
