#pragma once

#include "WXN8_App/Shell/DesktopPanes.h"

#include <QtCore/QPointer>

#include <memory>

namespace platform::commandbar {
class CommandBar;
class ImageList;
class Item;
class ToolBarView;
} // namespace platform::commandbar

namespace WXN8_App::Navigator {

class Navigator_Outline;
class Navigator_Wizard;

/**
 * The navigator pane: the plan outline and the task list in the same place, one shown at a time, under a strip
 * that switches between them or closes the pane. The rest of the program reaches both through it: the item shown
 * in both, availability, titles, and the moves through the tasks.
 */
class Navigator : public INavigator
{
    Q_OBJECT

public:
    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    void Init(QObject* AppObject) override;
    bool IsVisible() const override { return m_isVisible != 0; }
    void setIsVisible(bool value) override;
    int NavigationMode() const override { return m_navigationMode; }
    void setNavigationMode(int value) override;
    QString Navigate_Tasks() const override { return m_navigateTasks; }
    void setNavigate_Tasks(const QString& caption) override;
    QString Navigate_Outline() const override { return m_navigateOutline; }
    void setNavigate_Outline(const QString& caption) override;
    void ShowItem(const QString& ID) override;
    bool IsAvailable(const QString& ID) override;
    QString GetTitle(const QString& ID = QString()) override;
    QObject* GetPlanOutline() const override;
    QObject* GetPlanWizard() const override;
    void MoveBack() override;
    void MoveForward() override;
    Actions::IComponent* ActiveComponent() const override;

    Q_INVOKABLE QObject* GetTabs() const;
    platform::commandbar::CommandBar* tabs() const { return m_tabs; }
    platform::commandbar::ToolBarView* tabStrip() const { return m_strip; }
    Navigator_Outline* planOutline() const { return m_outline; }
    Navigator_Wizard* planWizard() const { return m_wizard; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void tabClick(platform::commandbar::Item* item);
    QString itemTitle(const QString& ID) const;

    platform::commandbar::CommandBar* m_tabs;
    std::unique_ptr<platform::commandbar::ImageList> m_images;
    platform::commandbar::ToolBarView* m_strip;
    Navigator_Outline* m_outline;
    Navigator_Wizard* m_wizard;
    QPointer<QObject> m_application;
    // Neither true (-1) nor false (0) until first set, so that the first assignment always counts as a change.
    qint16 m_isVisible = 123;
    int m_navigationMode = 0;
    QString m_navigateTasks;
    QString m_navigateOutline;
    bool m_updatingTabs = false;
};

} // namespace WXN8_App::Navigator
