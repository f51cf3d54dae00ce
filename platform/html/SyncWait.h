#pragma once

#include <QtCore/QPointer>
#include <QtCore/QtGlobal>

#include <functional>

class QObject;
class QWidget;
class QWindow;

namespace platform::html {

/**
 * The bounded local waits of the browser layer. While one runs, timer work of the program (autosave and the
 * like) must not act: such timers check isWaiting() and come back at their next tick. What the user does
 * meanwhile is held back and handed on when the last wait has ended; objects let go with deleteLater() meanwhile
 * go then too, so that nothing is deleted under code that waits.
 */
class SyncWait
{
public:
    /** Lets events other than user input run until `done` answers true or `timeoutMs` has passed. */
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs);
    /** True while any such wait runs. */
    static bool isWaiting();
    /**
     * Runs `call` at once when no wait runs, else from the event loop once the last wait has ended, after the input
     * held meanwhile; not at all when `context` is gone by then. For what answers the user with a window of its own
     * (a popup menu): opened inside a wait, the wait would hold back every click and key the window needs.
     */
    static void whenNoWait(QObject* context, std::function<void()> call);
    /**
     * Runs `call` from the event loop itself once the event under way is over (a click once its button is up),
     * outside any wait; not at all when `context` is gone by then. For a message about what an event did (an entry
     * refused at a focus change): a box opened inside the event, or inside a handler that lets events run, would
     * run its own loop under the widget still handling it, and a second shortcut could re-enter that widget.
     */
    static void afterEvent(QObject* context, std::function<void()> call);

    /**
     * While one lives, input held back by a wait is not handed on: it goes once the last hold has ended, with what the
     * user did meanwhile behind it. For code that disables the widgets such input is aimed at and lets events run
     * meanwhile (a page switch); a modal box it opens still takes its own input.
     *
     * A hold of the window of `widget` holds only what goes to that window, and holds as well what the window system hands it
     * meanwhile: for code that disables a whole window and lets the user's input run for another (the main window
     * during a progress, whose Cancel strip is a window of its own). What it held goes in order once the code that
     * held the window is over, when the event loop is about to wait for more.
     */
    class InputHold
    {
    public:
        InputHold();
        explicit InputHold(QWidget* widget);
        ~InputHold();
        InputHold(const InputHold&) = delete;
        InputHold& operator=(const InputHold&) = delete;

    private:
        QPointer<QWindow> m_window;
        bool m_ofWindow = false;
    };
};

} // namespace platform::html
