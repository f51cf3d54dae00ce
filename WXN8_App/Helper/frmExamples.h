#pragma once

#include "WXN8_App/Helper/WindowPlacement.h"
#include "platform/xml/XmlNode.h"

#include <QtWidgets/QWidget>

#include <memory>

class QPushButton;

namespace WXN8_HTMLViewer {
class HTMLViewer;
}

namespace WXN8_App {

class AppCalls;

/**
 * The examples window: the examples of the plan item on screen one at a time, their conditional parts chosen by
 * the plan's settings, with a button that pastes the example into the item's topic.
 */
class frmExamples : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject* Application READ application WRITE setApplication)
public:
    explicit frmExamples(QWidget* parent = nullptr);
    ~frmExamples() override;

    QObject* application() const;
    void setApplication(QObject* application);
    /** Takes the item's examples element (run through the dispatcher) and decides whether pasting is offered. */
    void Init(const platform::xml::XmlNode& ExamplesXML);
    /** Shows example `index` (1-based) and enables the buttons that lead to the others. */
    void ShowExample(int index);

    platform::xml::XmlNode Examples() const { return m_examples; }
    QString itemId() const { return m_itemId; }
    int currentIndex() const { return m_index; }
    int exampleCount() const;
    WXN8_HTMLViewer::HTMLViewer* viewer() const { return m_viewer; }
    const WindowPlacement& placement() const { return m_placement; }

signals:
    /** The window is closing for good; it is deleted once control returns to the event loop. */
    void unloaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layoutControls();
    void paste();
    bool isTopicInOutline() const;
    /** The example's text with only the parts whose conditions hold for the open plan. */
    QString conditionalText(const platform::xml::XmlNode& example) const;

    QPushButton* m_cmdPaste = nullptr;
    QPushButton* m_cmdPrevious = nullptr;
    QPushButton* m_cmdNext = nullptr;
    WXN8_HTMLViewer::HTMLViewer* m_viewer = nullptr;
    std::unique_ptr<AppCalls> m_app;
    platform::xml::XmlNode m_examples;
    QString m_itemId;
    int m_index = 0;
    WindowPlacement m_placement;
    bool m_saved = false;
};

} // namespace WXN8_App
