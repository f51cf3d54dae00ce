#pragma once

#include <QtCore/QtGlobal>

namespace com {

/**
 * A request that the long task running now stop: the user's Cancel of the progress, or the end of the program.
 * Long reads ask at their progress points and stop with error 18, leaving what they read into unchanged.
 */
class Interruption
{
public:
    /** The error a stopped task raises: "User interrupt occurred". */
    static constexpr qint32 ErrorNumber = 18;

    /** The task that runs now stops at its next progress point. */
    static void request();
    /** The program ends: this task and every later one stop. */
    static void requestEnd();
    static bool requested();
    /** True once the program was asked to end. */
    static bool ending();
    /** A new task starts: an earlier Cancel no longer counts, the end of the program still does. */
    static void reset();
    /** Raises error 18 (user interrupt) when a stop was requested. */
    static void check();
};

} // namespace com
