#pragma once

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace WXN8_Document {
class Document;
}

namespace WXN8_Treechart {
class TreeChart;
}

namespace WXN8_App::Actions {
class ActionDispatcher;
}

namespace WXN8_App::PageView {

class TreeChartWrapper;

/**
 * The workspace's host of organisation charts or strategy pyramids: the chart editor laid over the whole host,
 * bound through its own binding to the open plan while a plan is open, answering the workspace's contracts on its
 * behalf. The workspace holds one host per kind.
 */
class TreeChartWrap : public QWidget, public Actions::IComponent, public Actions::IWorkspaceComponent
{
    Q_OBJECT
    Q_PROPERTY(qint32 Mode READ Mode WRITE setMode)
    Q_PROPERTY(QObject* TreeChartWrapper READ bindingObject)

public:
    explicit TreeChartWrap(QWidget* parent = nullptr);
    ~TreeChartWrap() override;

    /** The charts of the editor's title list, by id, after the binding caught up with the outline. */
    Q_INVOKABLE QVariantMap AvailableItems();
    Actions::IWorkspaceComponent* WorkspaceComponent() { return this; }
    /** The property dialog of the chart shown. */
    Q_INVOKABLE void EditProperties();
    qint32 Mode() const;
    void setMode(qint32 mode);
    /** Follows the application's plan events and gives the binding the running template's locale. */
    void Init(Actions::ActionDispatcher* dispatcher);
    WXN8_App::PageView::TreeChartWrapper* binding() const { return m_binding; }
    WXN8_Treechart::TreeChart* TreeChartEditor() const { return m_editor; }

    // IComponent
    QVariant DoAction(const QString& key, const QVariant& info = QVariant()) override;
    bool ActionAvailable(const QString& key) override;

    // IWorkspaceComponent
    platform::xml::XmlNode DefaultBehavior() override;
    platform::xml::XmlNode CustomBehavior() override;
    bool ShowItem(const QVariant& item) override;
    platform::xml::XmlNode HowDoI() override;
    qint32 HelpID() override;
    bool IsFirstFocus() override;
    bool ShowContextHelp() override;
    bool HasChanged() override;

    /** A menu key of a text command as the editor names it; other keys pass unchanged. */
    static QString MapEditorCommand(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onAfterOpen();
    void onAfterClose();
    void onBeforeSave();

private:
    QObject* bindingObject() const;
    void connectApplication(QObject* application);
    void focusMoved(QWidget* old, QWidget* now);
    void log(const QString& line) const;

    WXN8_Treechart::TreeChart* m_editor = nullptr;
    WXN8_App::PageView::TreeChartWrapper* m_binding = nullptr;
    Actions::ActionDispatcher* m_dispatcher = nullptr;
    QPointer<QObject> m_application;
    QPointer<WXN8_Document::Document> m_document;
    QList<QMetaObject::Connection> m_documentConnections;
    bool m_navigating = false;
    bool m_changed = false;
};

} // namespace WXN8_App::PageView
