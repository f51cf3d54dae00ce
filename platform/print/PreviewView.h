#pragma once

#include "platform/print/PrintControl.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;

namespace platform::print {

class PreviewPageWidget;

/**
 * Shows the kept pages of a print control one at a time, with a tool bar to go through the pages and zoom. It
 * follows the control's preview page and pointer, brings areas into view when the control asks, and reports
 * mouse presses, moves and keys with positions in twips of the shown page.
 */
class PreviewView : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewView(PrintControl* control, QWidget* parent = nullptr);
    ~PreviewView() override;

    PrintControl* control() const { return m_control; }
    /** Its actions are named "previewFirst", "previewPrevious", "previewNext", "previewLast", "previewZoomOut",
     *  "previewZoomIn", "previewFitWidth" and "previewWholePage"; they carry no texts of their own. */
    QToolBar* toolBar() const { return m_toolBar; }
    /** The action the host's own tool bar items go before. */
    QAction* zoomGroup() const { return m_zoomOut; }
    /** The widget the page is painted on. */
    QWidget* pageWidget() const;

    /** Zoom in per cent of the page's real size. */
    double zoom() const { return m_zoom; }
    void setZoom(double percent);
    void fitWidth();
    void fitPage();
    /** A point of the page widget in twips of the page, and back. */
    QPoint toPage(const QPoint& widgetPoint) const;
    QPoint fromPage(const QPoint& pagePoint) const;
    /** Scrolls an area of the shown page (twips) into view. */
    void showArea(const QRect& area);

signals:
    void previewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, qint32 x, qint32 y);
    void previewMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, qint32 x, qint32 y);
    void previewKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PreviewPageWidget;
    void refresh();
    void updatePointer();
    QAction* addAction(const QString& name, const QString& icon);

    QPointer<PrintControl> m_control;
    QToolBar* m_toolBar = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_zoomIn = nullptr;
    QAction* m_fitWidth = nullptr;
    QAction* m_wholePage = nullptr;
    QLabel* m_pageLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    PreviewPageWidget* m_page = nullptr;
    double m_zoom = 100;
    bool m_fitToWidth = true;
};

} // namespace platform::print
