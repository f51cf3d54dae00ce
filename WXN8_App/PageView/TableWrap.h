#pragma once

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QTimer;

namespace common {
class Resources;
}

namespace WXN8_Document {
class Document;
class WorkbookWrapper;
} // namespace WXN8_Document

namespace WXN8_Workbook {
class Spreadsheet;
}

namespace WXN8_App::Actions {
class ActionDispatcher;
}

namespace WXN8_App::PageView {

/**
 * The workspace's host of a financial table: the table editor laid over the whole host, bound to the open plan's
 * workbook while a plan is open, answering the workspace's contracts on its behalf. It also builds the row help:
 * a text about the row the user is on, shown in the workspace's context-help pane a second after the last move.
 */
class TableWrap : public QWidget, public Actions::IComponent, public Actions::IWorkspaceComponent
{
    Q_OBJECT

public:
    /** How long the row help waits after a row change, so that it is built once where the user stops. */
    static constexpr int kRowHelpDelay = 1000;
    static constexpr qint32 kDefaultHelpID = 1202;

    explicit TableWrap(QWidget* parent = nullptr);
    ~TableWrap() override;

    /**
     * Prepares the editor for the running template and follows the application's plan events. `menubar` holds
     * the program's menu captions (the back-step link's caption).
     */
    void Init(Actions::ActionDispatcher* dispatcher, std::shared_ptr<common::Resources> menubar = nullptr);
    /** Selects a range name or cell address in the editor's grid. */
    Q_INVOKABLE void SelectRange(const QString& range);
    /** The tables of the editor's title list, by id, after the binding loaded them again. */
    Q_INVOKABLE QVariantMap AvailableItems();
    /** The property dialog of the item the page view shows. */
    Q_INVOKABLE void EditProperties();
    Actions::IComponent* Component() { return this; }
    Actions::IWorkspaceComponent* WorkspaceComponent() { return this; }
    /** Opens the program's help at a context; the main window puts the help window in. */
    void setHelpHandler(std::function<void(qint32 context)> handler) { m_help = std::move(handler); }
    /** Opens the print options on their table settings when the editor raises "printoptions". */
    void setPrintOptionsHandler(std::function<void()> handler) { m_printOptions = std::move(handler); }

    WXN8_Workbook::Spreadsheet* TableEditor() const { return m_editor; }
    WXN8_Document::WorkbookWrapper* Workbook() const;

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

    /** Builds the row help of the editor's active row and hands it on; nothing when no text is found. */
    void BuildRowHelp();

signals:
    void ShowContextHelpEvent(const QString& html);
    void ToggleContextHelp(bool visible);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onAfterOpen();
    void onAfterClose();
    void onBeforeSave();

private:
    void connectApplication(QObject* application);
    void bindDocument();
    void editorButtonClicked(const QString& tag, bool& cancel);
    /** The help pane says no row is chosen yet: another table is shown. */
    void clearRowHelp();
    void log(const QString& line) const;
    platform::xml::XmlNode templateResource(const QString& resource, const QString& key) const;
    QObject* currentItem() const;

    WXN8_Workbook::Spreadsheet* m_editor = nullptr;
    std::function<void()> m_printOptions;
    QTimer* m_timer = nullptr;
    Actions::ActionDispatcher* m_dispatcher = nullptr;
    QPointer<QObject> m_application;
    QPointer<WXN8_Document::Document> m_document;
    std::shared_ptr<common::Resources> m_menubar;
    std::function<void(qint32)> m_help;
    QList<QMetaObject::Connection> m_planConnections;
    bool m_navigating = false;
    bool m_showing = false;
};

} // namespace WXN8_App::PageView
