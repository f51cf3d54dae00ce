#pragma once

#include "WXN8_App/Actions/IComponent.h"

#include "platform/xml/XmlNode.h"

#include <QtWidgets/QWidget>

namespace WXN8_HTMLViewer {
class HTMLViewer;
}

namespace WXN8_App::Actions {
class ActionDispatcher;
}

namespace common {
class ConditionParser;
}

namespace WXN8_App::PageView {

/**
 * The instructions pane: the template's instructions of the shown item as a page with a box of tools, text that
 * follows the plan's settings, and pictures. Its links run template actions; it takes the menu's edit keys.
 */
class Instructions : public QWidget, public Actions::IComponent
{
    Q_OBJECT
public:
    explicit Instructions(QWidget* parent = nullptr);

    Actions::IComponent* AsComponent() { return this; }
    /** Shows the instructions of the item; False (the page unchanged) when the template has none. */
    bool ShowItem(const QString& ID, bool IgnorePrompts);
    /** Shows a behaviour element instead; no element keeps the page shown. */
    void setCurrentBehavior(const platform::xml::XmlNode& behavior);
    WXN8_HTMLViewer::HTMLViewer* GetHTMLView() const { return m_view; }

    QVariant DoAction(const QString& key, const QVariant& info = QVariant()) override;
    bool ActionAvailable(const QString& key) override;

    bool IsVisible() const { return m_visible; }
    /** Stores the wish and raises Show or Hide, on every assignment. */
    void setIsVisible(bool visible);
    /** Keeps the engine; the page font comes from the user's "FontName" and "FontSize" settings. */
    void Init(Actions::ActionDispatcher* dispatcher);
    /** A plan was opened: pictures are looked for in the running template's folder first. */
    void AfterOpen();

    /** The page the viewer shows for an instruction or behaviour element: `instruction` with `html` and `images`. */
    platform::xml::XmlNode RenderBehavior(const platform::xml::XmlNode& source);

signals:
    void Show();
    void Hide();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString toolsBox(const platform::xml::XmlNode& tools);
    QString pageText(const platform::xml::XmlNode& html);
    bool toolShown(const platform::xml::XmlNode& tool);
    static QString conditionalText(const common::ConditionParser& parser, const platform::xml::XmlNode& node);

    WXN8_HTMLViewer::HTMLViewer* m_view = nullptr;
    Actions::ActionDispatcher* m_dispatcher = nullptr;
    bool m_visible = true;
};

} // namespace WXN8_App::PageView
