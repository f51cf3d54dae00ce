#pragma once

#include <QtGui/qwindowdefs.h>

class QObject;

namespace WXN8_App::Actions {
class IComponent;
class IProgress;
}

namespace WXN8_App::PageView {
class PageView;
class Instructions;
}

namespace WXN8_App {

class Application;
class IMenuBar;
class INavigator;

/**
 * The edition's main window as the rest of the program reaches it (Application.Desktop). The main window is the only
 * implementation; it also offers these members by name (properties and invokable methods of the same names), for
 * callers that reach it late-bound. Releasing the last reference unloads the window. Members keep their slot order.
 */
class IDesktop
{
public:
    virtual ~IDesktop() = default;

    virtual PageView::PageView* PageView() const = 0;
    /** What the program's file dialogs are owned by. */
    virtual QObject* CDialog() const = 0;
    /** The component that receives command keys: the focused navigator pane, else the page view's active
     *  component, else the window itself, which runs nothing. Never null. */
    virtual Actions::IComponent* ActiveComponent() const = 0;
    /** Builds (or rebuilds, for another template) the window for the application. */
    virtual void Init(Application* AppObject) = 0;
    /** Minutes between autosaves; 0 stops autosaving. */
    virtual void AutoSave(qint16 Interval) = 0;
    /** The menu bar's progress display; null while there is none. */
    virtual Actions::IProgress* ProgressBar() const = 0;
    /** Forgets the stored window placement and lays the window out again. */
    virtual void Restore() = 0;
    virtual void Show() = 0;
    /** Null while the program has no navigator pane. */
    virtual INavigator* Navigator() const = 0;
    virtual PageView::Instructions* Instructions() const = 0;
    /** Null while the program has no menu bar. */
    virtual IMenuBar* MenuBar() const = 0;
    virtual WId hwnd() const = 0;
    /** Takes the blank cover away once a plan is open. */
    virtual void ShowPlan() = 0;
};

} // namespace WXN8_App
