/*
 * Positions the window's panes by hand, without a Qt layout, and carries the arrangement to and
 * from the stored settings. ApplyLayout reads the stored values into the window and its panes,
 * layOut works out the pane rectangles from the current window size, and SaveLayout writes the
 * values back. Resizes, window state changes and the end of a splitter drag lead to layOut.
 * m_navigatorWidth holds the wanted navigator width and m_navigatorShownWidth the one last given,
 * so a narrow window never overwrites the user's choice.
 */
#include "WXN8_App/Desktop/DesktopPlacement.h"
#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Shell/DesktopPanes.h"

#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

using namespace Qt::StringLiterals;

namespace WXN8_App::Desktop {

namespace {

// The window's position and size are stored multiplied by this factor; the pane sizes are stored
// as they are.
constexpr int kTwips = DesktopPlacement::TwipsPerPixel;
// The page view's width below which its panes become too narrow to read, whatever its caption.
constexpr int kPageMinWidth = 320;

bool normalState(const QWidget* window)
{
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void paintSplitter(QWidget* splitter, const QColor& color)
{
    QPalette palette = splitter->palette();
    palette.setColor(QPalette::Window, color);
    splitter->setPalette(palette);
}

} // namespace

void frmMain::ApplyLayout()
{
    // Without a screen a size of 1024 by 768 stands in, so the placement can still be worked out.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    const DesktopPlacement placement = DesktopPlacement::stored(screenSize);
    // The flags are cleared first so that the move and resize below set the normal geometry, the
    // one a maximized window returns to.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    move(placement.geometry.topLeft());
    resize(placement.geometry.size());
    // layOut records the size only in the normal state, so a window restored as maximized needs it
    // set here for SaveLayout to store later.
    m_normalSize = placement.geometry.size();
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    if (m_navigator) {
        const double width = DesktopPlacement::number(u"Navigator.Width"_s, m_navigator->DefaultWidth());
        // Both fields take the same value, so followNavigatorWidth finds no foreign change. A
        // stored -50 becomes 0, and layOut then shows a visible navigator at its MinWidth.
        m_navigatorWidth = m_navigatorShownWidth = int(qBound(0.0, width, 100000.0));
        m_navigator->resize(m_navigatorWidth, m_navigator->height());
    }
    applyInstructionHeight();
    const double contextHelp =
        DesktopPlacement::number(u"ContextHelp.Height"_s, WXN8_App::PageView::Workspace::DefaultContextHelpHeight);
    m_pageView->GetWorkspace()->setContextHelpHeight(float(qBound(0.0, contextHelp, 32767.0)));
    layOut();
}

void frmMain::applyInstructionHeight()
{
    // The page view lays its panes out once shown; before, its default height would be computed from nothing.
    if (!m_pageView->isVisible())
        return;
    const double height = DesktopPlacement::number(u"Instructions.Height"_s, m_pageView->DefaultInstructionHeight());
    // The bound is the largest qint16, so a bigger stored height cannot overflow in the cast.
    m_pageView->setInstructionHeight(qint16(qBound(0.0, height, 32767.0)));
}

// Has to run before the navigator gets a new width, or a change from elsewhere is lost. With 300
// wanted and 200 shown, a widget still 200 wide leaves the 300 alone; a widget found at 250 sets
// both fields to 250.
void frmMain::followNavigatorWidth()
{
    if (m_navigator && m_navigator->width() != m_navigatorShownWidth)
        m_navigatorWidth = m_navigatorShownWidth = m_navigator->width();
}

// Works from the outside in: menu bar, top and bottom blocks, side blocks, then the navigator, its
// splitter and the page view in what remains. Later steps read geometry set by earlier ones, so
// the order matters.
void frmMain::layOut()
{
    if (isMinimized())
        return;
    followNavigatorWidth();
    const int innerWidth = width();
    const int innerHeight = height();
    // The menu bar sets its own height from what it shows.
    const int menuHeight = m_menuBar ? m_menuBar->height() : 0;
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, innerWidth, menuHeight);
    m_blockTop->setGeometry(0, menuHeight, innerWidth, m_blockTop->height());
    m_blockBottom->setGeometry(0, innerHeight - m_blockBottom->height(), innerWidth, m_blockBottom->height());
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a block at 24 with height
    // 2 has its bottom at 25, and the sides start at 26.
    const int sideTop = m_blockTop->geometry().bottom() + 1;
    const int sideHeight = qMax(0, m_blockBottom->y() - sideTop);
    m_blockLeft->setGeometry(0, sideTop, m_blockLeft->width(), sideHeight);
    m_blockRight->setGeometry(innerWidth - m_blockRight->width(), sideTop, m_blockRight->width(), sideHeight);

    const int left = m_blockLeft->width();
    const int top = sideTop;
    const int height = qMax(0, innerHeight - m_blockBottom->height() - top);
    m_blankScreen->setGeometry(left, top, qMax(0, innerWidth - m_blockRight->width() - m_blockLeft->width()), height);
    if (normalState(this))
        m_normalSize = size();
    int pageLeft = m_blockLeft->x() + m_blockLeft->width();
    if (m_navigator) {
        int navigatorWidth = m_navigatorWidth;
        if (m_navigator->IsVisible()) {
            // The page keeps its own minimum first; the navigator gives way, down to its own minimum.
            const int paneWidth = innerWidth - m_blockRight->width() - left;
            const int pageMinWidth = qMax(kPageMinWidth, m_pageView->minimumSizeHint().width());
            // With a pane width of 1000, a splitter of 4 and a page minimum of 320, the room is
            // 676, so a wanted 700 is shown as 676. At a pane width of 400 the room is 76; a
            // MinWidth of 150 wins and the page is left with 246.
            const int room = paneWidth - m_splitNavigator->width() - pageMinWidth;
            navigatorWidth = qMax(qMin(m_navigatorWidth, room), int(m_navigator->MinWidth()));
        }
        // A hidden navigator is still placed, at its full wanted width, but pageLeft then stays at
        // the left block and the page view covers the whole area.
        m_navigator->setGeometry(left, top, navigatorWidth, height);
        m_navigatorShownWidth = navigatorWidth;
        m_splitNavigator->setGeometry(m_navigator->x() + m_navigator->width(),
                                      m_navigator->y(),
                                      m_splitNavigator->width(),
                                      m_navigator->height());
        if (m_navigator->IsVisible())
            pageLeft = m_splitNavigator->x() + m_splitNavigator->width();
    }
    m_pageView->setGeometry(pageLeft, top, qMax(0, innerWidth - m_blockRight->width() - pageLeft), height);
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void frmMain::changeEvent(QEvent* event)
{
    // The state decides whether layOut stops early and whether it records the normal size, so a
    // state change needs its own run even when the size stays the same.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layOut();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_splitNavigator && splitterEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Returns true for the events it uses up. A left press starts the drag, moves carry only the
// splitter along, and the panes get their new sizes on release.
bool frmMain::splitterEvent(QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int x = qRound(mouse->position().x());
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_dragStart = x;
        paintSplitter(m_splitNavigator, Qt::black);
        m_splitNavigator->raise();
        return true;
    }
    if (!m_dragStart)
        return false;
    // The mouse position is relative to the splitter, which itself moves. Pressed at 2 with the
    // splitter at 100, a mouse at 12 moves it to 110, and the next event is again measured against
    // the 2.
    const auto follow = [this, x] {
        m_splitNavigator->move(m_splitNavigator->x() + x - *m_dragStart, m_splitNavigator->y());
    };
    if (type == QEvent::MouseMove) {
        if (mouse->buttons() & Qt::LeftButton)
            follow();
        return true;
    }
    follow();
    if (mouse->button() == Qt::LeftButton) {
        paintSplitter(m_splitNavigator, palette().color(QPalette::Button));
        const int width = m_splitNavigator->x() - m_navigator->x();
        const int paneWidth = m_blockRight->x() - m_blockLeft->x() - m_blockLeft->width();
        // A width outside these limits is dropped, and the layOut below puts the splitter back
        // beside the unchanged navigator.
        if (width >= m_navigator->MinWidth() && width <= paneWidth) {
            m_navigatorWidth = m_navigatorShownWidth = width;
            m_navigator->resize(width, m_navigator->height());
        }
    }
    layOut();
    m_dragStart.reset();
    return true;
}

void frmMain::SaveLayout()
{
    const bool minimized = windowState() & Qt::WindowMinimized;
    // A window minimized from the maximized state can carry both flags; it is stored as not
    // maximized.
    DesktopPlacement::save(u"Desktop.Maximized"_s, !minimized && isMaximized());
    // Only in the normal state are x and y the position to come back to; otherwise the stored
    // position stays. The size needs no such test, because m_normalSize keeps the last normal one.
    if (normalState(this)) {
        DesktopPlacement::save(u"Desktop.Left"_s, double(x()) * kTwips);
        DesktopPlacement::save(u"Desktop.Top"_s, double(y()) * kTwips);
    }
    DesktopPlacement::save(u"Desktop.Width"_s, double(m_normalSize.width()) * kTwips);
    DesktopPlacement::save(u"Desktop.Height"_s, double(m_normalSize.height()) * kTwips);
    // Values of a pane the program does not have keep what was stored.
    followNavigatorWidth();
    if (m_navigator) {
        DesktopPlacement::save(u"Navigator.Width"_s, double(m_navigatorWidth));
        DesktopPlacement::save(u"Navigator.Visible"_s, m_navigator->IsVisible());
        DesktopPlacement::save(u"Navigator.Mode"_s, double(m_navigator->NavigationMode()));
    }
    DesktopPlacement::save(u"Instructions.Visible"_s, m_pageView->GetInstructions()->IsVisible());
    DesktopPlacement::save(u"Instructions.Height"_s, double(m_pageView->InstructionHeight()));
    DesktopPlacement::save(u"ContextHelp.Height"_s, double(m_pageView->GetWorkspace()->ContextHelpHeight()));
    if (m_menuBar)
        DesktopPlacement::save(u"Toolbar.Visible"_s, m_menuBar->ShowToolbar());
}

} // namespace WXN8_App::Desktop
