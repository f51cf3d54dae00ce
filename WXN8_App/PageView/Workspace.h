#pragma once

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"
#include "WXN8_App/PageView/SplitBar.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

namespace WXN8_HTMLViewer {
class HTMLViewerBasic;
}

namespace WXN8_App::Actions {
class ActionDispatcher;
}

namespace WXN8_App::PageView {

class MiscWrap;
class NotReady;

/**
 * The lower area of the page view: one host per kind of item, exactly one shown, with a context-help pane below
 * it behind a splitter. ShowItem picks the host for an item id and hands the item to it.
 */
class Workspace : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject* ActiveComponent READ activeControl)
public:
    /** A host of one kind of item: its control and its two contracts. */
    struct Host
    {
        QWidget* control = nullptr;
        Actions::IWorkspaceComponent* workspace = nullptr;
        Actions::IComponent* component = nullptr;
    };

    static constexpr int SplitterHeight = 4; // the bar's height
    static constexpr int MinimumPane = 8;

    explicit Workspace(QWidget* parent = nullptr);
    ~Workspace() override;

    void Init(Actions::ActionDispatcher* dispatcher);
    /** Installs the host of a kind ("TopicWrap", "TableWrap", "ChartWrap", "OrgChartWrap", "PyramidWrap"). */
    void setHost(const QString& name, const Host& host);
    MiscWrap* GetMiscEditor() const { return m_misc; }
    Q_INVOKABLE QWidget* GetTopicEditor() const { return hostControl(QStringLiteral("TopicWrap")); }
    Q_INVOKABLE QWidget* GetTableEditor() const { return hostControl(QStringLiteral("TableWrap")); }
    Q_INVOKABLE QWidget* GetChartEditor() const { return hostControl(QStringLiteral("ChartWrap")); }
    Q_INVOKABLE QWidget* GetPyramidEditor() const { return hostControl(QStringLiteral("PyramidWrap")); }
    Q_INVOKABLE QWidget* GetOrgchartEditor() const { return hostControl(QStringLiteral("OrgChartWrap")); }
    NotReady* notReady() const { return m_notReady; }
    QWidget* splitbar() const { return m_splitbar; }
    WXN8_HTMLViewer::HTMLViewerBasic* contextHelp() const { return m_contextHelp; }

    bool ShowItem(const QString& ID);
    Actions::IWorkspaceComponent* ActiveComponent() const { return m_active.workspace; }
    Actions::IComponent* activeIComponent() const { return m_active.component; }
    /** The shown host's control, as callers by name reach the active component; none before the first item. */
    QObject* activeControl() const { return m_active.control; }
    QWidget* shownControl() const { return m_shown; }
    QString currentId() const { return m_currentId; }
    /** Whether the last ShowItem failed because the host shown refused to let its item go. */
    bool leaveRefused() const { return m_leaveRefused; }

    static constexpr float DefaultContextHelpHeight = 49.0f;
    Q_INVOKABLE float ContextHelpHeight() const { return m_contextHelpHeight; }
    void setContextHelpHeight(float height);
    /** The table host's row help: the fragment spliced into the template's "rowbyrow.htm" and shown below. */
    void showContextHelpFragment(const QString& fragment);
    /** The shown host's wish for the context-help pane changed. */
    void toggleContextHelp();

signals:
    void ShowWizard();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* hostControl(const QString& name) const;
    std::optional<QString> hostFor(const QString& id, QVariant& item) const;
    bool notReadyFor(const QString& id) const;
    void showComponent(QWidget* control);
    void layOut();

    Actions::ActionDispatcher* m_dispatcher = nullptr;
    NotReady* m_notReady = nullptr;
    SplitBar* m_splitbar = nullptr;
    WXN8_HTMLViewer::HTMLViewerBasic* m_contextHelp = nullptr;
    MiscWrap* m_misc = nullptr;
    QHash<QString, Host> m_hosts;
    Host m_active;
    QPointer<QWidget> m_shown;
    QString m_currentId;
    QString m_placeholderId;
    QString m_contextHelpFile;
    float m_contextHelpHeight = DefaultContextHelpHeight;
    bool m_leaveRefused = false;
};

} // namespace WXN8_App::PageView
