/*
 * Finds the panes of the main window for the menu bar. Each query starts again from the
 * application's Desktop member and walks down through navigator, page view or workspace, stopping
 * with null, false, an empty string or no action where a step is missing. Since no pane pointer is
 * stored, a pane that is replaced is picked up at the next call.
 */
#include "WXN8_App/MenuBar/MenuTargets.h"

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/IDesktop.h"

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::MenuBar {

MenuTargets::MenuTargets(QObject* application) : m_application(application) {}

MenuTargets::~MenuTargets() = default;

// The application is held by a QPointer, which turns null when the object is destroyed. The cast
// also gives null if Desktop does not implement IDesktop.
IDesktop* MenuTargets::desktop() const
{
    if (!m_application)
        return nullptr;
    return dynamic_cast<IDesktop*>(AppCalls::objectMember(m_application, u"Desktop"_s));
}

Actions::IComponent* MenuTargets::activeComponent() const
{
    IDesktop* window = desktop();
    return window ? window->ActiveComponent() : nullptr;
}

QObject* MenuTargets::navigator() const
{
    IDesktop* window = desktop();
    return window ? window->Navigator() : nullptr;
}

// Asks the window for the navigator directly instead of using navigator(), since GetPlanOutline
// needs the INavigator type.
QObject* MenuTargets::planOutline() const
{
    IDesktop* window = desktop();
    INavigator* pane = window ? window->Navigator() : nullptr;
    return pane ? pane->GetPlanOutline() : nullptr;
}

bool MenuTargets::instructionsVisible() const
{
    IDesktop* window = desktop();
    return window && window->Instructions() && window->Instructions()->IsVisible();
}

void MenuTargets::setInstructionsVisible(bool visible) const
{
    IDesktop* window = desktop();
    if (window && window->Instructions())
        window->Instructions()->setIsVisible(visible);
}

QString MenuTargets::currentItemId() const
{
    IDesktop* window = desktop();
    return window && window->PageView() ? window->PageView()->CurrentID() : QString();
}

void MenuTargets::contextHelp() const
{
    IDesktop* window = desktop();
    if (window && window->PageView())
        window->PageView()->F1();
}

QObject* MenuTargets::topicEditor() const
{
    IDesktop* window = desktop();
    if (!window || !window->PageView() || !window->PageView()->GetWorkspace())
        return nullptr;
    // The workspace returns a host widget; the editor itself is that widget's TopicEditor member.
    QWidget* host = window->PageView()->GetWorkspace()->GetTopicEditor();
    return host ? AppCalls::objectMember(host, u"TopicEditor"_s) : nullptr;
}

Actions::IComponent* MenuTargets::tableEditor() const
{
    IDesktop* window = desktop();
    if (!window || !window->PageView() || !window->PageView()->GetWorkspace())
        return nullptr;
    // Gives null when the table host is not a component. The File menu compares this pointer with
    // activeComponent().
    return dynamic_cast<Actions::IComponent*>(window->PageView()->GetWorkspace()->GetTableEditor());
}

Actions::IWorkspaceComponent* MenuTargets::workspaceComponent() const
{
    IDesktop* window = desktop();
    if (!window || !window->PageView() || !window->PageView()->GetWorkspace())
        return nullptr;
    // Asks the workspace for its active component, whereas activeComponent() asks the window; the
    // two can differ, for instance while the outline is active.
    return window->PageView()->GetWorkspace()->ActiveComponent();
}

} // namespace WXN8_App::MenuBar
