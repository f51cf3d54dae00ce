#pragma once

#include "common/StopSignals.h"

#include <QtCore/QObject>

namespace WXN8_App {

/**
 * The end of the desktop session (SIGHUP) or a request to stop (SIGTERM) ends the program as a close does, without
 * questions: the event loops end, and every running edition closes, a changed plan first writing the recovery copy
 * that the next start offers. A second signal before the first is handled ends the program at once. One object per
 * process, made after the application object.
 */
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    SessionEnd();
    ~SessionEnd() override;

    /** True once one of the signals asked the program to end. */
    static bool requested();
    /** Closes every running edition without questions; a changed plan keeps a recovery copy. */
    static void closeApplications();

private:
    void onSignal();

    common::StopSignals m_signals;
};

} // namespace WXN8_App
