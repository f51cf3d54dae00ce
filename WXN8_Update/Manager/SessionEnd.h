#pragma once

#include <QtCore/QObject>

class QSocketNotifier;

namespace WXN8_Update {

/**
 * The end of the desktop session or a request to stop (SIGTERM, SIGHUP, SIGINT), turned into a signal of the event
 * loop, so that the program ends as "/shutdown" ends it and what it keeps in the temporary folder goes with it.
 */
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

signals:
    void requested();

private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace WXN8_Update
