#pragma once

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"

#include <QtWidgets/QWidget>

class QFrame;

namespace WXN8_HTMLViewer {
class HTMLViewer;
}

namespace WXN8_App::Actions {
class ActionDispatcher;
}

namespace WXN8_App::PageView {

/**
 * The workspace's host for pages that are no plan items: a template page ("behavior." resources) shown in a page
 * viewer whose links and start and leave actions run through the action engine with the viewer as Request.
 */
class MiscWrap : public QWidget, public Actions::IComponent, public Actions::IWorkspaceComponent
{
    Q_OBJECT
public:
    explicit MiscWrap(QWidget* parent = nullptr);

    Actions::IWorkspaceComponent* WorkspaceComponent() { return this; }
    WXN8_HTMLViewer::HTMLViewer* GetHTMLView() const { return m_view; }
    /** Keeps the engine (and through it the Application) and starts the viewer in the template's language. */
    void Init(Actions::ActionDispatcher* dispatcher);
    /** A plan was opened: pictures are looked for in the running template's folder first. */
    void AfterOpen();

    // IComponent
    QVariant DoAction(const QString& key, const QVariant& info = QVariant()) override;
    bool ActionAvailable(const QString& key) override;

    // IWorkspaceComponent
    platform::xml::XmlNode DefaultBehavior() override;
    bool ShowItem(const QVariant& item) override;
    qint32 HelpID() override { return 1024; }
    Q_INVOKABLE bool HasChanged() override { return true; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WXN8_HTMLViewer::HTMLViewer* m_view = nullptr;
    QFrame* m_frame = nullptr;
    Actions::ActionDispatcher* m_dispatcher = nullptr;
};

/** Runs a page's action through the engine with that Request; errors end as nothing, as the engine reports them. */
platform::xml::XmlNode
runPageAction(Actions::ActionDispatcher* dispatcher, const platform::xml::XmlNode& action, QObject* request);

/** The running template's locale ("en-us" when there is none) and a template resource item by key. */
QString templateLocale(QObject* application);
platform::xml::XmlNode templateItem(QObject* application, const QString& resource, const QString& key);

} // namespace WXN8_App::PageView
