#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <type_traits>

namespace testsupport {

/** How long a test waits for a window that the code under test opens (generous: the machine may be loaded). */
inline constexpr int ModalDeadlineMs = 30000;

/**
 * Runs `action` on the next shown modal window of type `Window` other than `previous`, checked every 10 ms for at
 * most `deadlineMs`; the code may wait on a page or a process before it opens the window. Nothing runs when none
 * comes.
 */
template <typename Window = QWidget>
void whenModal(std::type_identity_t<std::function<void(Window*)>> action,
               QWidget* previous = nullptr,
               int deadlineMs = ModalDeadlineMs)
{
    auto* timer = new QTimer;
    QPointer<QWidget> before = previous;
    const QDeadlineTimer deadline(deadlineMs);
    QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action), before, deadline] {
        auto* modal = qobject_cast<Window*>(QApplication::activeModalWidget());
        const bool found = modal && modal != before.data() && modal->isVisible();
        if (!found && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (found)
            action(modal);
    });
    timer->start(10);
}

/**
 * Runs `open`, which shows a modal dialog, and answers the dialog with `answer` once it is up; false when no dialog
 * came while `open` ran.
 */
inline bool answerModal(const std::function<void()>& open, const std::function<void(QDialog&)>& answer)
{
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        answered = true;
        answer(*dialog);
    });
    poll.start();
    open();
    poll.stop();
    return answered;
}

} // namespace testsupport
