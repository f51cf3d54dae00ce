#pragma once

#include "WXN8_App/Helper/WindowPlacement.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

namespace WXN8_HTMLViewer {
class HTMLViewer;
}

namespace WXN8_App {

class AppCalls;

/** The resources window: one page viewer filling the window; its pages run actions through the application. */
class frmHTMLView : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QObject* Application READ application WRITE setApplication)
    Q_PROPERTY(int ContextHelpID READ ContextHelpID WRITE setContextHelpID)
    Q_PROPERTY(bool CloseOnDeativate MEMBER m_closeOnDeactivate)
public:
    explicit frmHTMLView(QWidget* parent = nullptr);
    ~frmHTMLView() override;

    QObject* application() const;
    void setApplication(QObject* application);
    /** Restores the window's remembered place under ID; an empty ID remembers nothing. */
    Q_INVOKABLE void RememberLocations(const QString& ID);
    /** Takes the icon file as the window's small icon, then deletes the file. */
    Q_INVOKABLE void SetIcon(const QString& IconFile);
    int ContextHelpID() const;
    void setContextHelpID(int id);

    WXN8_HTMLViewer::HTMLViewer* viewer() const { return m_viewer; }
    const WindowPlacement& placement() const { return m_placement; }

signals:
    /** The window is closing for good; it is deleted once control returns to the event loop. */
    void unloaded();

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void unload();

    WXN8_HTMLViewer::HTMLViewer* m_viewer = nullptr;
    std::unique_ptr<AppCalls> m_app;
    WindowPlacement m_placement;
    int m_contextHelpId = 0;
    bool m_closeOnDeactivate = false;
    bool m_saved = false;
};

} // namespace WXN8_App
