#pragma once

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace WXN8_Document {
class Document;
class WorkbookWrapper;
} // namespace WXN8_Document

namespace WXN8_Workbook {
class Chart;
}

namespace WXN8_App::Actions {
class ActionDispatcher;
}

namespace WXN8_App::PageView {

/**
 * The workspace's host of a chart: the chart view laid over the host, bound to the open plan's workbook when a
 * plan opens, answering the page view's and menu bar's contracts for it.
 */
class ChartWrap : public QWidget, public Actions::IComponent, public Actions::IWorkspaceComponent
{
    Q_OBJECT

public:
    explicit ChartWrap(QWidget* parent = nullptr);
    ~ChartWrap() override;

    static constexpr qint32 kDefaultHelpID = 1200;

    WXN8_Workbook::Chart* ChartEditor() const { return m_chart; }
    /** The charts of the chart's title list, by id, after the binding reloaded a stale chart view. */
    Q_INVOKABLE QVariantMap AvailableItems();
    /** Keeps the engine (and through it the Application) and sets the chart up for the running template. */
    void Init(Actions::ActionDispatcher* dispatcher);
    Q_INVOKABLE void EditProperties();
    Actions::IWorkspaceComponent* WorkspaceComponent() { return this; }

    // IComponent
    QVariant DoAction(const QString& key, const QVariant& info = QVariant()) override;
    bool ActionAvailable(const QString& key) override;

    // IWorkspaceComponent
    platform::xml::XmlNode DefaultBehavior() override;
    platform::xml::XmlNode CustomBehavior() override;
    bool ShowItem(const QVariant& item) override;
    platform::xml::XmlNode HowDoI() override;
    qint32 HelpID() override;
    bool HasChanged() override { return true; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onAfterOpen();
    void onAfterClose();
    void onBeforeSave();

private:
    void log(const QString& line) const;
    /** The plan's chart item of that id; none without a plan or such a chart. */
    QObject* chartItem(const QString& id) const;

    WXN8_Workbook::Chart* m_chart;
    Actions::ActionDispatcher* m_dispatcher = nullptr;
    QPointer<QObject> m_application;
    QPointer<WXN8_Document::Document> m_document;
    QPointer<WXN8_Document::WorkbookWrapper> m_workbook;
    bool m_showing = false;
    bool m_navigating = false;
};

} // namespace WXN8_App::PageView
