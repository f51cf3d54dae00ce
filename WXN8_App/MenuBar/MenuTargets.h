#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

class QObject;

namespace WXN8_App::Actions {
class IComponent;
class IWorkspaceComponent;
} // namespace WXN8_App::Actions

namespace WXN8_App {
class IDesktop;
}

namespace WXN8_App::MenuBar {

/**
 * The panes of the main window that menu commands act on, reached through the application's Desktop. Every member
 * answers null (or nothing) while the window or the pane is missing.
 */
class MenuTargets
{
public:
    explicit MenuTargets(QObject* application = nullptr);
    virtual ~MenuTargets();

    /** The pane that receives command keys. */
    virtual Actions::IComponent* activeComponent() const;
    /** The navigator pane, its members reached by name. */
    virtual QObject* navigator() const;
    /** The navigator's plan outline (its GetPlanOutline). */
    virtual QObject* planOutline() const;
    /** Whether the instructions pane is shown; false without one. */
    virtual bool instructionsVisible() const;
    /** Shows or hides the instructions pane, when there is one. */
    virtual void setInstructionsVisible(bool visible) const;
    /** The id of the item the page view shows. */
    virtual QString currentItemId() const;
    /** Context help for the shown item. */
    virtual void contextHelp() const;
    /** The topic editor control of the workspace, its DoAction reached by name. */
    virtual QObject* topicEditor() const;
    /** The workspace's table host as a component. */
    virtual Actions::IComponent* tableEditor() const;
    /** The workspace host that shows the current item. */
    virtual Actions::IWorkspaceComponent* workspaceComponent() const;

private:
    IDesktop* desktop() const;

    QPointer<QObject> m_application;
};

} // namespace WXN8_App::MenuBar
