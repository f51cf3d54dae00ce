#include "platform/html/SyncWait.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPointingDevice>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::html {

namespace {

int g_waiting = 0;
int g_holding = 0;

// Most answers come within a millisecond: the wait spins this long before it sleeps between looks.
constexpr qint64 kSpinNs = 2'000'000;

struct HeldInput
{
    QPointer<QObject> receiver;
    QEvent::Type type;
    /** The event to hand on, made when it goes. */
    std::function<std::unique_ptr<QEvent>()> make;
};
std::vector<HeldInput>& heldInput()
{
    static std::vector<HeldInput> held;
    return held;
}
std::vector<QPointer<QObject>>& heldDeletes()
{
    static std::vector<QPointer<QObject>> held;
    return held;
}
struct HeldCall
{
    QPointer<QObject> context;
    std::function<void()> call;
};
std::vector<HeldCall>& heldCalls()
{
    static std::vector<HeldCall> held;
    return held;
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

const QPointingDevice* pointerOf(const QPointer<const QInputDevice>& device)
{
    const auto* pointer = qobject_cast<const QPointingDevice*>(device.data());
    return pointer ? pointer : QPointingDevice::primaryPointingDevice();
}

// A click's point is shared with the events its pointer sends after it, which move it: a click is held by its own
// values, and handed on as a new event of them. Other input is held as it came.
HeldInput held(QObject* receiver, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        return {receiver,
                event->type(),
                [type = event->type(),
                 position = mouse->position(),
                 scene = mouse->scenePosition(),
                 global = mouse->globalPosition(),
                 button = mouse->button(),
                 buttons = mouse->buttons(),
                 modifiers = mouse->modifiers(),
                 timestamp = mouse->timestamp(),
                 device = QPointer<const QInputDevice>(mouse->device())] {
                    auto made = std::make_unique<QMouseEvent>(
                        type, position, scene, global, button, buttons, modifiers, pointerOf(device));
                    made->setTimestamp(timestamp);
                    return std::unique_ptr<QEvent>(std::move(made));
                }};
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        return {receiver,
                event->type(),
                [position = wheel->position(),
                 global = wheel->globalPosition(),
                 pixels = wheel->pixelDelta(),
                 angle = wheel->angleDelta(),
                 buttons = wheel->buttons(),
                 modifiers = wheel->modifiers(),
                 phase = wheel->phase(),
                 inverted = wheel->inverted(),
                 timestamp = wheel->timestamp(),
                 device = QPointer<const QInputDevice>(wheel->device())] {
                    auto made = std::make_unique<QWheelEvent>(position,
                                                              global,
                                                              pixels,
                                                              angle,
                                                              buttons,
                                                              modifiers,
                                                              phase,
                                                              inverted,
                                                              Qt::MouseEventNotSynthesized,
                                                              pointerOf(device));
                    made->setTimestamp(timestamp);
                    return std::unique_ptr<QEvent>(std::move(made));
                }};
    }
    default: {
        std::shared_ptr<QEvent> copy(event->clone());
        return {receiver, event->type(), [copy] { return std::unique_ptr<QEvent>(copy->clone()); }};
    }
    }
}

/** The window input for `receiver` belongs to, if any. */
const QWindow* windowOf(const QObject* receiver)
{
    for (const QObject* object = receiver; object; object = object->parent()) {
        if (const auto* widget = qobject_cast<const QWidget*>(object))
            return widget->window()->windowHandle();
        if (const auto* window = qobject_cast<const QWindow*>(object))
            return window;
    }
    return nullptr;
}

// A shortcut held through a wait runs its command only while no modal window has come up over the window it
// belongs to meanwhile: run under that window, the command would work on what the window holds open.
bool shortcutStillApplies(const QObject* receiver)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    return !modal || windowOf(receiver) == modal;
}

// Holds back what the user does while a wait runs, and hands it on when the last wait has ended, so that no key
// is lost. (The event loop's own filter for user input also holds back window-system events that the browser
// engine needs to answer a hidden page.)
class UserInputBlocker : public QObject
{
public:
    UserInputBlocker() : m_modalBefore(QGuiApplication::modalWindow()) {}

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::DeferredDelete) {
            // What was let go while code below the wait still uses it goes when the last wait has ended.
            heldDeletes().emplace_back(receiver);
            return true;
        }
        // A key the window system matched to a shortcut comes as a shortcut event, sent rather than spontaneous:
        // run inside the wait, its command (a dialog of its own, say) would sit on the wait and its input.
        if (event->type() != QEvent::Shortcut && (!isUserInput(event->type()) || !event->spontaneous()))
            return false;
        // A box that code run by the wait's events opened (a command a timer clicked, say) waits for its answer
        // inside the wait: it takes its own input, or neither the box nor the wait would ever end.
        if (openedMeanwhile(windowOf(receiver)))
            return false;
        heldInput().push_back(held(receiver, event));
        return true;
    }

private:
    bool openedMeanwhile(const QWindow* window) const
    {
        const QWindow* modal = QGuiApplication::modalWindow();
        return window && window == modal && modal != m_modalBefore;
    }

    QPointer<QWindow> m_modalBefore;
};

// Hands held input on from the event loop itself, never inside a wait: input met there is held again. Input
// that comes in while held input waits to go on joins it behind, so that keys keep their order.
class InputCourier : public QObject
{
public:
    void send()
    {
        for (HeldInput& input : heldInput())
            m_mail.push_back(std::move(input));
        heldInput().clear();
        for (QPointer<QObject>& object : heldDeletes())
            m_deletes.push_back(std::move(object));
        heldDeletes().clear();
        for (HeldCall& call : heldCalls())
            m_calls.push_back(std::move(call));
        heldCalls().clear();
        if (!m_posted) {
            m_posted = true;
            listenWhileNeeded();
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        } else if (m_deferred) {
            // A turn found a hold under way: another lets go now what may go.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
    }
    void holdWindow(QWindow* window)
    {
        m_windows.emplace_back(window);
        listenWhileNeeded();
    }
    void releaseWindow(const QWindow* window)
    {
        const auto it = std::find_if(
            m_windows.begin(), m_windows.end(), [window](const QPointer<QWindow>& held) { return held == window; });
        if (it != m_windows.end())
            m_windows.erase(it);
        listenWhileNeeded();
    }
    /** After the last hold: what waited for it goes now, or once the code that held a window is over. */
    void holdEnded()
    {
        if (!m_deferred || m_sending)
            return;
        m_deferred = false;
        if (m_windowHeld)
            whenIdle();
        else
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (g_waiting > 0 || !isUserInput(event->type()) || !event->spontaneous())
            return false;
        // Input from the window system reaches its window first, then its widget. Input a window took before the
        // wait began (a press whose focus change waited) reaches its widget now, ahead of the mail, whatever its
        // time: a quick click's press and release carry one.
        if (!receiver->isWindowType())
            return false;
        const auto* window = static_cast<const QWindow*>(receiver);
        if (!isHeld(window)) {
            if (!m_posted || m_mail.empty())
                return false;
            // A box opened by a switch under way, or by input handed on, takes its own input; so does a window no
            // hold holds while only windows are held.
            if ((g_holding > 0 || m_sending || m_idle) && goesNow(window))
                return false;
        } else {
            // What a held window takes goes once the hold is over.
            m_posted = true;
            m_deferred = true;
            m_windowHeld = true;
        }
        m_mail.push_back(held(receiver, event));
        return true;
    }
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (g_waiting > 0) {
            m_posted = false;
            listenWhileNeeded();
            for (HeldInput& input : m_mail)
                heldInput().push_back(std::move(input));
            m_mail.clear();
            for (QPointer<QObject>& object : m_deletes)
                heldDeletes().push_back(std::move(object));
            m_deletes.clear();
            for (HeldCall& call : m_calls)
                heldCalls().push_back(std::move(call));
            m_calls.clear();
            return true;
        }
        if (g_holding > 0 || m_sending || m_idle) {
            // A switch under way, or input handed on before still going: what came since waits behind it, so that
            // nothing reaches a disabled page or overtakes the click before it. A box opened meanwhile takes its own.
            deliverWhatGoesNow();
            if (g_holding > 0 || m_sending) {
                m_deferred = true;
                m_windowHeld = m_windowHeld || std::any_of(m_mail.begin(), m_mail.end(), [this](const HeldInput& input) {
                                   return isHeld(windowOf(input.receiver));
                               });
            }
            return true;
        }
        m_posted = false;
        listenWhileNeeded();
        m_sending = true;
        while (!m_mail.empty()) {
            HeldInput input = std::move(m_mail.front());
            m_mail.erase(m_mail.begin());
            deliver(input);
        }
        m_sending = false;
        m_windowHeld = false;
        if (m_deferred) {
            m_deferred = false;
            m_posted = false;
            listenWhileNeeded();
        }
        std::vector<QPointer<QObject>> deletes;
        deletes.swap(m_deletes);
        std::vector<HeldCall> calls;
        calls.swap(m_calls);
        // Qt drops a second deleteLater() of an object: held objects are deleted here, outside every wait.
        for (const QPointer<QObject>& object : deletes)
            delete object.data();
        for (const HeldCall& call : calls) {
            if (call.context)
                call.call();
        }
        return true;
    }

private:
    static void deliver(const HeldInput& input)
    {
        if (!input.receiver || (input.type == QEvent::Shortcut && !shortcutStillApplies(input.receiver.data())))
            return;
        const std::unique_ptr<QEvent> event = input.make();
        QCoreApplication::sendEvent(input.receiver, event.get());
    }
    bool isHeld(const QWindow* window) const
    {
        return window && std::any_of(m_windows.begin(), m_windows.end(), [window](const QPointer<QWindow>& held) {
                   return held == window;
               });
    }
    /** Whether input for `window` goes while a hold or a turn is under way. */
    bool goesNow(const QWindow* window) const
    {
        if (!window)
            return false;
        if (window == QGuiApplication::modalWindow())
            return true;
        return !m_sending && !m_idle && g_holding == int(m_windows.size()) && !isHeld(window);
    }
    /**
     * Gives the mail a turn once the event loop is about to wait for more, outside every wait and hold: the command
     * that held a window is over by then (it may show its progress and save after its hold), and so is a box it
     * opened over the window the mail is for.
     */
    void whenIdle()
    {
        if (m_idle)
            return;
        m_idle = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            const QWindow* modal = QGuiApplication::modalWindow();
            if (g_waiting > 0 || g_holding > 0 || m_sending ||
                (modal && std::any_of(m_mail.begin(), m_mail.end(), [modal](const HeldInput& input) {
                     return windowOf(input.receiver) != modal;
                 })))
                return;
            disconnect(m_idle);
            m_idle = {};
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        });
    }
    /** Hands on now what is held for windows that take their own while a hold or a turn is under way. */
    void deliverWhatGoesNow()
    {
        std::vector<HeldInput> now;
        for (auto it = m_mail.begin(); it != m_mail.end();) {
            if (goesNow(windowOf(it->receiver))) {
                now.push_back(std::move(*it));
                it = m_mail.erase(it);
            } else {
                ++it;
            }
        }
        for (const HeldInput& input : now)
            deliver(input);
    }

    /** Listens to the window system while mail waits or a window is held. */
    void listenWhileNeeded()
    {
        const bool needed = m_posted || !m_windows.empty();
        if (needed == m_listening)
            return;
        m_listening = needed;
        if (needed)
            QCoreApplication::instance()->installEventFilter(this);
        else
            QCoreApplication::instance()->removeEventFilter(this);
    }

    std::vector<HeldInput> m_mail;
    std::vector<QPointer<QObject>> m_deletes;
    std::vector<HeldCall> m_calls;
    /** The windows holds hold, one for each such hold. */
    std::vector<QPointer<QWindow>> m_windows;
    bool m_posted = false;
    bool m_listening = false;
    /** A turn that found a switch or an earlier turn under way; what it had goes after them. */
    bool m_deferred = false;
    /** What is deferred holds input for a held window: it goes once the event loop is idle. */
    bool m_windowHeld = false;
    QMetaObject::Connection m_idle;
    bool m_sending = false;
};

InputCourier& courier()
{
    static InputCourier* instance = new InputCourier;
    return *instance;
}

} // namespace

bool SyncWait::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    bool ok = done();
    if (ok)
        return true;
    ++g_waiting;
    UserInputBlocker blocker;
    QCoreApplication::instance()->installEventFilter(&blocker);
    const QDeadlineTimer deadline(timeoutMs);
    // Wakes the wait: the engine hands some answers over on timers that do not wake the loop. At first the wait
    // looks at once again, then every millisecond.
    QTimer wake;
    wake.start(0);
    QElapsedTimer spent;
    spent.start();
    bool sleeping = false;
    while (!ok && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ok = done();
        if (!sleeping && spent.nsecsElapsed() > kSpinNs) {
            sleeping = true;
            wake.start(1);
        }
    }
    QCoreApplication::instance()->removeEventFilter(&blocker);
    if (--g_waiting == 0 && (!heldInput().empty() || !heldDeletes().empty() || !heldCalls().empty()))
        courier().send();
    return ok;
}

SyncWait::InputHold::InputHold()
{
    ++g_holding;
}

SyncWait::InputHold::InputHold(QWidget* widget)
    : m_window(widget ? widget->window()->windowHandle() : nullptr), m_ofWindow(true)
{
    ++g_holding;
    courier().holdWindow(m_window);
}

SyncWait::InputHold::~InputHold()
{
    if (m_ofWindow)
        courier().releaseWindow(m_window);
    if (--g_holding == 0)
        courier().holdEnded();
}

bool SyncWait::isWaiting()
{
    return g_waiting > 0;
}

void SyncWait::whenNoWait(QObject* context, std::function<void()> call)
{
    if (g_waiting == 0) {
        call();
        return;
    }
    heldCalls().push_back({context, std::move(call)});
}

void SyncWait::afterEvent(QObject* context, std::function<void()> call)
{
    // An event loop about to wait for more is past the events it had: no handler is under way below it, even when
    // a handler let events run (processEvents() never waits). A wait of this layer and a click whose button is
    // still down hold the call until a later turn.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(QAbstractEventDispatcher::instance(),
                                   &QAbstractEventDispatcher::aboutToBlock,
                                   context,
                                   [connection, call = std::move(call)]() mutable {
                                       if (g_waiting > 0 || QGuiApplication::mouseButtons() != Qt::NoButton)
                                           return;
                                       const std::function<void()> run = std::move(call);
                                       QObject::disconnect(*connection);
                                       run();
                                   });
}

} // namespace platform::html
