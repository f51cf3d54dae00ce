/*
 * Shows one page of a print control in a scroll area, under a tool bar for paging and zooming. The
 * control holds the page number: buttons and keys ask it for another page, and its signals lead
 * back to refresh, which sets the label, the buttons and the page's size. The view holds the zoom,
 * from which the page widget works out the scale that painting, sizing and mouse positions share.
 * A change of zoom therefore has to end in refresh.
 */
#include "platform/print/PreviewView.h"

#include "platform/print/PageRenderer.h"
#include "platform/print/PrintControl.h"

#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace platform::print {

namespace {

constexpr double kMinZoom = 10;
constexpr double kMaxZoom = 400;
// Pixels around the sheet on each side, independent of the zoom; toPage and fromPage have to count
// them too.
constexpr int kPageMargin = 12;

} // namespace

/** The shown page, painted at the view's zoom. */
class PreviewPageWidget : public QWidget
{
public:
    explicit PreviewPageWidget(PreviewView& view) : QWidget(nullptr), m_view(view)
    {
        // Moves are reported with no button held as well, which previewMouseMove relies on.
        setMouseTracking(true);
        // The keyboard focus stays with the view, whose keyPressEvent does the paging.
        setFocusPolicy(Qt::NoFocus);
        setObjectName(u"previewPage"_s);
    }

    // Null without a control or pages; the callers then fall back to an empty sheet of 12240 by
    // 15840. The number is clamped because the control's page may lie outside the pages it holds
    // now.
    const Page* shownPage() const
    {
        const PrintControl* control = m_view.m_control;
        if (!control || control->pageCount() == 0)
            return nullptr;
        const qint32 index = qBound(1, control->previewPage(), control->pageCount());
        return &control->document().pages().at(index - 1);
    }

    // Pixels per twip: at zoom 100 and 96 dpi it is 96/1440, so a page 12240 wide takes 816
    // pixels.
    double scale() const { return m_view.m_zoom / 100.0 * logicalDpiX() / 1440.0; }

    QSize pageSize() const
    {
        const Page* page = shownPage();
        const QSize twips = page ? QSize(page->width, page->height) : QSize(12240, 15840);
        return QSize(int(twips.width() * scale()), int(twips.height() * scale()));
    }

    void updateSize() { resize(pageSize() + QSize(2 * kPageMargin, 2 * kPageMargin)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QRect sheet(QPoint(kPageMargin, kPageMargin), pageSize());
        // The shadow is drawn before the sheet, which covers all of it but a strip of 3 pixels at
        // the right and bottom.
        painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(sheet, Qt::white);
        const Page* page = shownPage();
        if (!page)
            return;
        painter.save();
        // Set while the painter still counts in pixels; items that reach past the paper are cut
        // off at its edge.
        painter.setClipRect(sheet);
        // Moving comes before scaling, so the offset is in pixels; afterwards one unit is one twip
        // from the page's corner, as PageRenderer needs it.
        painter.translate(sheet.topLeft());
        painter.scale(scale(), scale());
        // A renderer made for each painting holds no fonts from an earlier state of the document.
        PageRenderer(m_view.m_control->document()).paint(painter, *page);
        painter.restore();
        painter.setPen(QColor(120, 120, 120));
        // The outline's pen reaches one pixel past the rectangle's width and height, so both are
        // reduced by one.
        painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // Listeners get twips. At zoom 100 and 96 dpi a click 108 pixels from the widget's left is
        // 96 past the margin, which is 1440. Clicks in the margin give values below 0 or beyond
        // the page.
        const QPoint at = m_view.toPage(event->position().toPoint());
        emit m_view.previewMouseDown(event->button(), event->modifiers(), at.x(), at.y());
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = m_view.toPage(event->position().toPoint());
        emit m_view.previewMouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
    }

private:
    PreviewView& m_view;
};

PreviewView::PreviewView(PrintControl* control, QWidget* parent) : QWidget(parent), m_control(control)
{
    setObjectName(u"preview"_s);
    setFocusPolicy(Qt::StrongFocus);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(u"previewToolBar"_s);
    m_toolBar->setIconSize(QSize(16, 16));
    // The buttons stand in the order of these calls, with the page number between previous and
    // next.
    m_first = addAction(u"previewFirst"_s, u"first"_s);
    m_previous = addAction(u"previewPrevious"_s, u"previous"_s);
    m_pageLabel = new QLabel(m_toolBar);
    m_pageLabel->setObjectName(u"previewPageNumber"_s);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // A minimum width keeps the buttons to the right from shifting as the number grows.
    m_pageLabel->setMinimumWidth(70);
    m_toolBar->addWidget(m_pageLabel);
    m_next = addAction(u"previewNext"_s, u"next"_s);
    m_last = addAction(u"previewLast"_s, u"last"_s);
    m_toolBar->addSeparator();
    m_zoomOut = addAction(u"previewZoomOut"_s, u"zoomout"_s);
    m_zoomIn = addAction(u"previewZoomIn"_s, u"zoomin"_s);
    m_fitWidth = addAction(u"previewFitWidth"_s, u"fitwidth"_s);
    m_wholePage = addAction(u"previewWholePage"_s, u"wholepage"_s);

    m_page = new PreviewPageWidget(*this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"previewScroll"_s);
    // The scroll area takes ownership of the page widget and leaves it the size that updateSize
    // gives it.
    m_scroll->setWidget(m_page);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The viewport is watched rather than the view, because a scroll bar coming or going changes
    // its width as well.
    m_scroll->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_scroll, 1);

    // Takes a function instead of a number, so that the control is read after the test for null.
    const auto go = [this](auto page) {
        if (m_control)
            m_control->setPreviewPage(page());
    };
    connect(m_first, &QAction::triggered, this, [go] { go([] { return 1; }); });
    connect(m_previous, &QAction::triggered, this, [this, go] { go([this] { return m_control->previewPage() - 1; }); });
    connect(m_next, &QAction::triggered, this, [this, go] { go([this] { return m_control->previewPage() + 1; }); });
    connect(m_last, &QAction::triggered, this, [this, go] { go([this] { return m_control->pageCount(); }); });
    // Dividing and multiplying by the same factor makes the two buttons undo each other: 100, 125,
    // 100, as long as no limit is reached.
    connect(m_zoomOut, &QAction::triggered, this, [this] { setZoom(m_zoom / 1.25); });
    connect(m_zoomIn, &QAction::triggered, this, [this] { setZoom(m_zoom * 1.25); });
    connect(m_fitWidth, &QAction::triggered, this, &PreviewView::fitWidth);
    connect(m_wholePage, &QAction::triggered, this, &PreviewView::fitPage);
    if (control) {
        // New pages leave the scroll position alone, while a change of page starts at the top of
        // the new one.
        connect(control, &PrintControl::pagesChanged, this, &PreviewView::refresh);
        connect(control, &PrintControl::previewPageChanged, this, [this] {
            refresh();
            m_scroll->verticalScrollBar()->setValue(0);
        });
        connect(control, &PrintControl::previewAreaRequested, this, &PreviewView::showArea);
        connect(control, &PrintControl::mousePointerChanged, this, &PreviewView::updatePointer);
    }
    refresh();
}

PreviewView::~PreviewView() = default;

QWidget* PreviewView::pageWidget() const
{
    return m_page;
}

QAction* PreviewView::addAction(const QString& name, const QString& icon)
{
    QIcon image;
    // The larger picture serves screens where 16 logical pixels take more physical ones.
    image.addFile(u":/platform/print/icons/"_s + icon + u"-16.png"_s);
    image.addFile(u":/platform/print/icons/"_s + icon + u"-32.png"_s);
    QAction* action = m_toolBar->addAction(image, QString());
    action->setObjectName(name);
    return action;
}

void PreviewView::setZoom(double percent)
{
    // Otherwise the next resize would replace the chosen zoom with the fitted one.
    m_fitToWidth = false;
    m_zoom = qBound(kMinZoom, percent, kMaxZoom);
    refresh();
}

void PreviewView::fitWidth()
{
    // Makes eventFilter repeat the fit whenever the viewport is resized.
    m_fitToWidth = true;
    const PreviewPageWidget* page = m_page;
    const Page* shown = page->shownPage();
    const double width = shown ? shown->width : 12240;
    const double available = m_scroll->viewport()->width() - 2 * kPageMargin - 4;
    // At 96 dpi a viewport 844 wide leaves 816 after the margins and 4 spare pixels; a page 12240
    // wide is also 816 at full size, so the zoom is 100.
    m_zoom = qBound(kMinZoom, available / (width * logicalDpiX() / 1440.0) * 100.0, kMaxZoom);
    refresh();
}

void PreviewView::fitPage()
{
    // The whole page is fitted once and does not follow later resizing.
    m_fitToWidth = false;
    const Page* shown = m_page->shownPage();
    const double width = shown ? shown->width : 12240;
    const double height = shown ? shown->height : 15840;
    const QSize viewport = m_scroll->viewport()->size();
    const double dpi = logicalDpiX() / 1440.0;
    const double zoomWidth = (viewport.width() - 2 * kPageMargin - 4) / (width * dpi);
    const double zoomHeight = (viewport.height() - 2 * kPageMargin - 4) / (height * dpi);
    // The tighter direction decides: with factors of 1.0 for the width and 0.5 for the height the
    // zoom is 50. At the lower limit the page may still be larger than the viewport.
    m_zoom = qBound(kMinZoom, qMin(zoomWidth, zoomHeight) * 100.0, kMaxZoom);
    refresh();
}

QPoint PreviewView::toPage(const QPoint& widgetPoint) const
{
    // The margin comes off before the division because it does not scale; fromPage adds it after
    // multiplying.
    const double scale = m_page->scale();
    return QPoint(int(std::lround((widgetPoint.x() - kPageMargin) / scale)),
                  int(std::lround((widgetPoint.y() - kPageMargin) / scale)));
}

QPoint PreviewView::fromPage(const QPoint& pagePoint) const
{
    const double scale = m_page->scale();
    return QPoint(int(std::lround(pagePoint.x() * scale)) + kPageMargin,
                  int(std::lround(pagePoint.y() * scale)) + kPageMargin);
}

void PreviewView::showArea(const QRect& area)
{
    const QPoint topLeft = fromPage(area.topLeft());
    const QPoint bottomRight = fromPage(area.bottomRight());
    const QRect shown(topLeft, bottomRight);
    // Half the area's size as the margin around its centre asks for the whole area to be seen,
    // with 20 pixels to spare.
    m_scroll->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 20, shown.height() / 2 + 20);
}

void PreviewView::keyPressEvent(QKeyEvent* event)
{
    // Listeners hear of the key before it turns the page.
    emit previewKeyDown(event->key(), event->modifiers());
    switch (event->key()) {
    case Qt::Key_PageDown:
        // Triggering a disabled action does nothing, so the keys stop at the first and last page
        // just as the buttons do.
        m_next->trigger();
        break;
    case Qt::Key_PageUp:
        m_previous->trigger();
        break;
    case Qt::Key_Home:
        // Home and End without Ctrl are taken here and move nothing.
        if (event->modifiers() & Qt::ControlModifier)
            m_first->trigger();
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            m_last->trigger();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool PreviewView::eventFilter(QObject* watched, QEvent* event)
{
    // The page follows the width of the area it is shown in.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_fitToWidth)
        fitWidth();
    // The resize event is passed on, as the viewport needs it for its own layout.
    return QWidget::eventFilter(watched, event);
}

void PreviewView::refresh()
{
    const qint32 count = m_control ? m_control->pageCount() : 0;
    // The upper bound is at least 1 because qBound needs its limits in order. Without pages the
    // number is 1 and the count 0, which disables all four buttons below.
    const qint32 page = m_control ? qBound(1, m_control->previewPage(), qMax(1, count)) : 1;
    m_pageLabel->setText(count ? u"%1 / %2"_s.arg(page).arg(count) : QString());
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    m_last->setEnabled(page < count);
    m_page->updateSize();
    // Another page of the same size causes no resize, so the repaint has to be asked for.
    m_page->update();
}

void PreviewView::updatePointer()
{
    if (m_control && m_control->mousePointer() == PrintControl::PointerLink)
        m_page->setCursor(Qt::PointingHandCursor);
    else
        m_page->unsetCursor();
}

} // namespace platform::print
