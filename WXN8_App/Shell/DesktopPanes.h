#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

namespace WXN8_App::Actions {
class IComponent;
class IProgress;
}

namespace WXN8_App {

class IDesktop;

/**
 * The navigator pane as the main window holds it: the plan outline and the task list behind two tabs. Its members
 * are also reachable by name. The real pane is installed through DesktopPanes.
 */
class INavigator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool IsVisible READ IsVisible WRITE setIsVisible)
    Q_PROPERTY(int NavigationMode READ NavigationMode WRITE setNavigationMode)
    Q_PROPERTY(float MinWidth READ MinWidth)
    Q_PROPERTY(float DefaultWidth READ DefaultWidth)
    Q_PROPERTY(QString Navigate_Tasks READ Navigate_Tasks WRITE setNavigate_Tasks)
    Q_PROPERTY(QString Navigate_Outline READ Navigate_Outline WRITE setNavigate_Outline)

public:
    using QWidget::QWidget;

    /** Hands the application (an Application) to both panes. */
    Q_INVOKABLE virtual void Init(QObject* AppObject) = 0;
    /** Starts as neither true nor false: the first write always raises Show or Hide. */
    virtual bool IsVisible() const = 0;
    virtual void setIsVisible(bool value) = 0;
    /** 1 plan outline, 0 tasks; every write raises NavigationModeChanged. */
    virtual int NavigationMode() const = 0;
    virtual void setNavigationMode(int value) = 0;
    float MinWidth() const { return 20; }
    float DefaultWidth() const { return 180; }
    virtual QString Navigate_Tasks() const = 0;
    virtual void setNavigate_Tasks(const QString& caption) = 0;
    virtual QString Navigate_Outline() const = 0;
    virtual void setNavigate_Outline(const QString& caption) = 0;

    /** Selects the item in the plan outline and in the task list. */
    Q_INVOKABLE virtual void ShowItem(const QString& ID) = 0;
    /** Whether the plan outline or the task list offers the item; both are asked. */
    Q_INVOKABLE virtual bool IsAvailable(const QString& ID) = 0;
    Q_INVOKABLE virtual QString GetTitle(const QString& ID = QString()) = 0;
    Q_INVOKABLE virtual QObject* GetPlanOutline() const = 0;
    Q_INVOKABLE virtual QObject* GetPlanWizard() const = 0;
    Q_INVOKABLE virtual void MoveBack() = 0;
    Q_INVOKABLE virtual void MoveForward() = 0;
    /** The outline pane's component in mode 1, else the task pane's. */
    virtual Actions::IComponent* ActiveComponent() const = 0;

signals:
    void Hide();
    void Show();
    void NavigationModeChanged();
};

/**
 * The menu strip, tool bar and progress area over the main window. Its members are also reachable by name; the
 * progress display is the menu bar itself, whose progress members are callable by name as well.
 */
class IMenuBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ShowToolbar READ ShowToolbar WRITE setShowToolbar)

public:
    using QWidget::QWidget;

    /** Binds the menus to the application (an Application) and its template. */
    Q_INVOKABLE virtual void Init(QObject* AppObject) = 0;
    virtual bool ShowToolbar() const = 0;
    /** Re-lays out the bar and raises Resize. */
    virtual void setShowToolbar(bool value) = 0;
    virtual Actions::IProgress* GetProgress() = 0;
    /** Checks the tool-bar navigation buttons that match the navigator's state. */
    Q_INVOKABLE virtual void NavigationModeChanged(bool NavigatorVisible, int NavigationMode) = 0;
    /** Runs a menu command key as if its item had been clicked. */
    Q_INVOKABLE virtual void DoAction(const QString& key) = 0;

signals:
    void Resize();
    void ProgressStarted();
    void ProgressEnded();
    /** A progress has run long enough to be shown; one that ends sooner shows nothing and raises no such event. */
    void ProgressShown();
};

/**
 * How the application gets its main window, and the main window its navigator and menu bar: the program installs
 * the real constructors at start-up; a test installs its own. Without one there is no such window or pane.
 */
class DesktopPanes
{
public:
    using DesktopFactory = std::function<std::shared_ptr<IDesktop>()>;
    using NavigatorFactory = std::function<INavigator*(QWidget* parent)>;
    using MenuBarFactory = std::function<IMenuBar*(QWidget* parent)>;

    static void installDesktop(DesktopFactory factory);
    static void installNavigator(NavigatorFactory factory);
    static void installMenuBar(MenuBarFactory factory);
    /** A new main window, not yet built, or nullptr when none is installed. */
    static std::shared_ptr<IDesktop> newDesktop();
    /** A new pane, or nullptr when none is installed. */
    static INavigator* newNavigator(QWidget* parent);
    static IMenuBar* newMenuBar(QWidget* parent);
};

} // namespace WXN8_App
