#pragma once

#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/Shell/DesktopPanes.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>

class QFrame;
class QTimer;
class QWidget;

namespace platform::commandbar {
class CommandBar;
class ImageList;
class Item;
class MenuBarView;
class ToolBarView;
} // namespace platform::commandbar

namespace WXN8_App::MenuBar {

class CancelStrip;
class MenuTargets;

/**
 * The menu strip and the tool bar over the main window, with the line under them. It runs every command key,
 * brings a menu's entries up to date as it opens, and shows the progress of long operations with a Cancel button.
 * Its members, the progress ones included, are reachable by name.
 */
class MenuBar : public IMenuBar, public Actions::IProgress
{
    Q_OBJECT
    Q_PROPERTY(bool Canceled READ Canceled WRITE setCanceled)
    Q_PROPERTY(bool InProgress READ InProgress)
    Q_PROPERTY(QString Status READ status WRITE setStatus)
    Q_PROPERTY(qint16 PercentFinished READ percentFinished WRITE setPercentFinished)
    Q_PROPERTY(bool InSubTask READ InSubTask)

public:
    explicit MenuBar(QWidget* parent = nullptr);
    ~MenuBar() override;

    void Init(QObject* AppObject) override;
    bool ShowToolbar() const override { return m_showToolbar; }
    void setShowToolbar(bool value) override;
    Actions::IProgress* GetProgress() override { return this; }
    void NavigationModeChanged(bool NavigatorVisible, int NavigationMode) override;
    void DoAction(const QString& key) override;

    bool Canceled() const override { return m_canceled; }
    /** True cancels the running progress as the Cancel button does; false clears that. */
    void setCanceled(bool canceled) override { m_canceled = canceled; }
    bool InProgress() const override;
    /** No status text is shown. */
    QString status() const { return {}; }
    void setStatus(const QString& status) override;
    qint16 percentFinished() const;
    void setPercentFinished(qint16 percent) override;
    Q_INVOKABLE void Start() override;
    Q_INVOKABLE void Finish() override;
    Q_INVOKABLE void StartSubTask(qint16 TaskPercentage) override;
    Q_INVOKABLE void EndSubTask() override;
    bool InSubTask() const override { return m_subTaskShare > 0; }

    /** The bars, for the main window's layout and for tests. */
    platform::commandbar::CommandBar& menuStrip() const { return *m_menuStrip; }
    platform::commandbar::CommandBar& toolBar() const { return *m_toolBar; }
    platform::commandbar::MenuBarView* menuStripView() const { return m_menuView; }
    platform::commandbar::ToolBarView* toolBarView() const { return m_toolView; }
    /** The panes the commands act on; Init takes the main window's unless some are set before. */
    void setTargets(std::shared_ptr<MenuTargets> targets) { m_targets = std::move(targets); }
    /** The progress value with sub-task fractions. */
    double progressValue() const;
    /** The Cancel button shown while a progress runs, once it has run for a moment. */
    QWidget* cancelButton() const;

    /** The command of a menu-strip item; a click, a shortcut, a tool-bar click and DoAction all end here. A failure
     *  of a command the user started is shown in an error box; otherwise it goes to the caller. */
    void OnCommand(platform::commandbar::Item* item, bool startedByUser);
    void OnToolbarClick(platform::commandbar::Item* item);
    void OnMenuOpen(platform::commandbar::Item* item);
    void OnMenuClose(platform::commandbar::Item* item);

    /** Where the pictures of the bars are found: "<folder>/<image>-16.png" and "-32.png"; by default the "icons"
     *  folder beside the program. */
    static void setIconFolder(const QString& folder);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void afterOpen();

private:
    /** Raises the busy flag for one routine and lowers it however the routine ends. */
    class Busy
    {
    public:
        explicit Busy(MenuBar& bar) : m_bar(bar) { m_bar.m_busy = true; }
        ~Busy() { m_bar.m_busy = false; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        MenuBar& m_bar;
    };

    void createBars();
    void applyCaptions();
    void evenToolBar();
    void applyVisibility();
    void setCreationEnabling();
    void layOutBars();
    void runCommand(const QString& key, platform::commandbar::Item* item);
    bool hasPlan() const;
    /** Disables, with a plan open, the commands that nothing present can carry out. */
    void applyStandingRules();
    platform::commandbar::Item& menuItem(const QString& key) const;
    /** Puts `value` on the bar now, dropping a value that waited. */
    void showProgress(double value);
    CancelStrip* cancelStrip();
    /** Shows the Cancel strip beside the bar and raises ProgressShown. */
    void revealProgress();

    // Menu opening.
    QString selectedItemTitle() const;
    void refreshRecentFiles();
    void applyFileRules(Actions::IComponent* active, const QString& title);
    void applyEditRules(Actions::IComponent* active, const QString& title);
    void applyFormatRules(Actions::IComponent* active);
    void applyInsertRules(Actions::IComponent* active);
    void applyViewRules();
    void fillViewList(const QString& key);
    void rebuildHowDoI();

    std::unique_ptr<platform::commandbar::CommandBar> m_menuStrip;
    std::unique_ptr<platform::commandbar::CommandBar> m_toolBar;
    std::unique_ptr<platform::commandbar::ImageList> m_images;
    platform::commandbar::MenuBarView* m_menuView = nullptr;
    platform::commandbar::ToolBarView* m_toolView = nullptr;
    QFrame* m_bevel = nullptr;
    // A window of its own, so the program's clean-up of leftover windows may delete it first.
    QPointer<CancelStrip> m_cancel;
    QPointer<QObject> m_application;
    std::shared_ptr<MenuTargets> m_targets;
    bool m_showToolbar = true;
    /** The tool bar's widths were evened out: a later Init (another edition) leaves them as they are. */
    bool m_toolBarEvened = false;
    bool m_busy = false;
    bool m_canceled = false;
    qint16 m_subTaskShare = 0;
    qint16 m_subTaskBase = 0;
    // The bar's latest value while it waits for its next repaint.
    std::optional<double> m_pendingProgress;
    QElapsedTimer m_progressShown;
    QTimer* m_progressTimer = nullptr;
    /** Runs from Start until the progress is worth showing with its Cancel. */
    QTimer* m_showDelay = nullptr;
    bool m_progressVisible = false;
};

/** The main program's menu bar; DesktopPanes installs this. */
IMenuBar* newMenuBar(QWidget* parent);

} // namespace WXN8_App::MenuBar
