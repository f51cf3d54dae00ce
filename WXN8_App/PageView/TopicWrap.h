#pragma once

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

namespace common {
class Resources;
}

namespace WXN8_Document {
class Document;
}

namespace WXN8_EditText {
class EditText;
}

namespace WXN8_App::Actions {
class ActionDispatcher;
class IProgress;
} // namespace WXN8_App::Actions

namespace WXN8_App::PageView {

class EditTextWrapper;

/**
 * The workspace's host of a text item (a topic, the cover page or the legal page): the topic editor over the
 * whole host and its binding to the open plan. It turns menu commands into editor commands, saves the editor's
 * text when the focus leaves it and when the plan asks whether it changed, and logs what the user does in it.
 */
class TopicWrap : public QWidget, public Actions::IComponent, public Actions::IWorkspaceComponent
{
    Q_OBJECT
    Q_PROPERTY(QObject* EditTextWrap READ editTextWrapObject)
    Q_PROPERTY(QObject* TopicEditor READ topicEditorObject)

public:
    static constexpr qint32 kDefaultHelpID = 1204;
    static constexpr qint32 kSpellingHelp = 740;
    static constexpr qint32 kThesaurusHelp = 744;

    explicit TopicWrap(QWidget* parent = nullptr);
    ~TopicWrap() override;

    /** Follows the application's plan events and sets the binding up with the program's texts (`edittext`). */
    void Init(Actions::ActionDispatcher* dispatcher, std::shared_ptr<common::Resources> edittext = nullptr);
    EditTextWrapper* EditTextWrap() const { return m_binding; }
    WXN8_EditText::EditText* TopicEditor() const { return m_editor; }
    Actions::IWorkspaceComponent* WorkspaceComponent() { return this; }
    /** Puts the HTML in place of the editor's selection and saves. */
    Q_INVOKABLE void Insert(const QString& html);
    Q_INVOKABLE void EditProperties();
    /** The editor's title list: item id to title. */
    Q_INVOKABLE QVariantMap AvailableItems();

    /** The editor's command for a menu key (compared exactly); other keys pass unchanged. */
    static QString MapEditorCommand(const QString& key);

    /** Opens the program's help at a context; the main window puts the help window in. */
    void setHelpHandler(std::function<void(qint32 context)> handler) { m_help = std::move(handler); }
    /** The main window's progress display, asked when the binding reports progress. */
    void setProgress(std::function<Actions::IProgress*()> progress) { m_progress = std::move(progress); }

    // IComponent
    QVariant DoAction(const QString& key, const QVariant& info = QVariant()) override;
    bool ActionAvailable(const QString& key) override;

    // IWorkspaceComponent
    platform::xml::XmlNode DefaultBehavior() override;
    platform::xml::XmlNode CustomBehavior() override;
    bool ShowItem(const QVariant& item) override;
    platform::xml::XmlNode HowDoI() override;
    qint32 HelpID() override;
    bool IsFirstFocus() override { return false; }
    bool ShowContextHelp() override { return false; }
    Q_INVOKABLE bool HasChanged() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onAfterOpen();
    void onAfterClose();
    void onBeforeSave();

private:
    QObject* editTextWrapObject() const;
    QObject* topicEditorObject() const;
    void connectApplication(QObject* application);
    void focusChanged(QWidget* old, QWidget* now);
    void log(const QString& line) const;
    /** The shown item's property of that name, or an empty variant. */
    QVariant itemProperty(const QString& name) const;

    WXN8_EditText::EditText* m_editor = nullptr;
    EditTextWrapper* m_binding = nullptr;
    Actions::ActionDispatcher* m_dispatcher = nullptr;
    QPointer<QObject> m_application;
    QPointer<WXN8_Document::Document> m_document;
    QList<QMetaObject::Connection> m_documentConnections;
    std::function<void(qint32)> m_help;
    std::function<Actions::IProgress*()> m_progress;
    bool m_navigating = false;
    bool m_changed = false;
};

} // namespace WXN8_App::PageView
