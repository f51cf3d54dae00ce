#pragma once

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Shell/IDesktop.h"

#include "common/widgets/FocusKeeper.h"
#include "platform/html/SyncWait.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

namespace WXN8_App::Actions {
class ActionDispatcher;
}

namespace WXN8_App::PageView {
class TableWrap;
class TopicWrap;
} // namespace WXN8_App::PageView

namespace WXN8_App::Desktop {

class frmTimer;

/**
 * The main window of a running edition: the menu bar over the navigator and the page view, a blank cover while no
 * plan is shown, the layout kept per user from one run to the next, and the autosave timer. It reaches its
 * application by member name (Template, Document, Helper, its plan events), so any object with those members
 * serves.
 */
class frmMain : public QWidget, public IDesktop, public Actions::IComponent
{
    Q_OBJECT
    Q_PROPERTY(QObject* PageView READ pageViewObject)
    Q_PROPERTY(QObject* CDialog READ CDialog)
    Q_PROPERTY(QObject* ProgressBar READ progressObject)
    Q_PROPERTY(QObject* Navigator READ navigatorObject)
    Q_PROPERTY(QObject* Instructions READ instructionsObject)
    Q_PROPERTY(QObject* MenuBar READ menuBarObject)
    Q_PROPERTY(qint64 hwnd READ hwndValue)

public:
    /** Import and export jobs set this property of the application while they run; autosave waits for them. */
    static constexpr const char* JobRunningProperty = "JobRunning";

    /** Builds the panes, reads the stored layout and starts the autosave timer; the window stays hidden. */
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // IDesktop, in slot order.
    WXN8_App::PageView::PageView* PageView() const override { return m_pageView; }
    QObject* CDialog() const override { return m_cdialog; }
    Actions::IComponent* ActiveComponent() const override;
    void Init(Application* AppObject) override;
    Q_INVOKABLE void AutoSave(qint16 Interval) override;
    Actions::IProgress* ProgressBar() const override;
    Q_INVOKABLE void Restore() override;
    Q_INVOKABLE void Show() override;
    INavigator* Navigator() const override { return m_navigator; }
    WXN8_App::PageView::Instructions* Instructions() const override;
    IMenuBar* MenuBar() const override { return m_menuBar; }
    WId hwnd() const override { return winId(); }
    Q_INVOKABLE void ShowPlan() override;

    /** Init by member name, with the application's own action dispatcher when it has one. */
    Q_INVOKABLE void Init(QObject* AppObject);
    /** Binds the window to an application object and the action dispatcher the page view runs its actions on
     *  (none: the page view stays unbound). Nothing happens when the application's template is the one bound. */
    void Init(QObject* AppObject, Actions::ActionDispatcher* dispatcher);

    // IComponent: the window runs no command.
    QVariant DoAction(const QString& key, const QVariant& info = QVariant()) override;
    bool ActionAvailable(const QString& key) override;

    /** The autosave timer; null once the window has started closing. */
    frmTimer* AutoSaveTimer() const { return m_timer.get(); }
    /** Stops the timer and stores the layout, once; the window then waits to be deleted. */
    void Unload();
    /** Stores the window's layout in the per-user settings. */
    void SaveLayout();
    /** The size the window last had in the normal state. */
    QSize normalSize() const { return m_normalSize; }

    /** The program's main window as the application gets it: releasing the last reference unloads it. */
    static std::shared_ptr<IDesktop> create();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Application_BeforeOpen();
    void Application_AfterOpen();
    void Application_BeforeSave();
    void Application_AfterSave();

private:
    QObject* pageViewObject() const;
    QObject* progressObject() const;
    QObject* navigatorObject() const;
    QObject* instructionsObject() const;
    QObject* menuBarObject() const;
    qint64 hwndValue() const { return qint64(winId()); }

    void createPanes();
    void installTableHost(Actions::ActionDispatcher* dispatcher);
    void installTopicHost(Actions::ActionDispatcher* dispatcher);
    void installTreeChartPrompts();
    void readPaneSettings();
    void connectApplication(QObject* application);
    void ApplyLayout();
    void applyInstructionHeight();
    void layOut();
    /** Lets the window be drawn again after a progress held it, and draws it. */
    void drawAgain();
    void followNavigatorWidth();
    void SetWindowIcons(const QString& iconFile);
    void RefreshCaption();
    void tellMenuBarNavigatorState();
    /** Passes the open plan's setting changes and outline refreshes on to the page view. */
    void followPlan();
    void Navigator_Hide();
    void Navigator_Show();
    void PageView_BeforeShow(const QString& ID, bool& Cancel);
    void PageView_AfterShow(const QString& ID);
    void AutoSaveTimer_TimerFired();
    bool splitterEvent(QEvent* event);
    QObject* document() const;

    QPointer<QObject> m_application;
    QList<QMetaObject::Connection> m_applicationConnections;
    QList<QMetaObject::Connection> m_planConnections;
    QMetaObject::Connection m_outlineConnection;
    std::optional<QString> m_templateId;
    std::unique_ptr<frmTimer> m_timer;
    IMenuBar* m_menuBar = nullptr;
    QWidget* m_blockTop = nullptr;
    QWidget* m_blockBottom = nullptr;
    QWidget* m_blockLeft = nullptr;
    QWidget* m_blockRight = nullptr;
    INavigator* m_navigator = nullptr;
    QWidget* m_splitNavigator = nullptr;
    WXN8_App::PageView::PageView* m_pageView = nullptr;
    /** The workspace's table host, installed with the page view. */
    WXN8_App::PageView::TableWrap* m_tableHost = nullptr;
    WXN8_App::PageView::TopicWrap* m_topicHost = nullptr;
    QWidget* m_blankScreen = nullptr;
    QWidget* m_cdialog = nullptr;
    QSize m_normalSize;
    /** The navigator's width as the user set it; a narrow window shows it narrower without forgetting it. */
    int m_navigatorWidth = 0;
    /** The width the window last gave the navigator: any other width was set from elsewhere and is taken over. */
    int m_navigatorShownWidth = 0;
    std::optional<int> m_dragStart;
    /** The widget of the navigator or the page view that last had the keyboard. */
    QPointer<QWidget> m_paneFocus;
    /** Where the keys were when a progress disabled the window. */
    std::optional<common::FocusKeeper> m_keysBeforeProgress;
    /** What the user does in the window while a progress disables it. */
    std::optional<platform::html::SyncWait::InputHold> m_inputDuringProgress;
    bool m_pageViewBound = false;
    bool m_unloaded = false;
};

} // namespace WXN8_App::Desktop
