/*
 * Draws the items of a page in list order, later ones over earlier ones. A font is built when a
 * text first uses it and then kept by its index for the life of the renderer, so the document must
 * outlive the renderer and its font table must keep its order meanwhile.
 */
#include "platform/print/PageRenderer.h"

#include "platform/print/PageDocument.h"
#include "platform/print/TextMetrics.h"
#include "platform/print/Units.h"

#include <QtGui/QPainter>

#include <optional>
#include <vector>

namespace platform::print {

namespace {

// Lines thinner than this vanish on screen and on paper.
constexpr qint32 kThinnestLine = 10;

} // namespace

// One slot per index of the document's font table, empty until a text needs that font.
struct PageRenderer::Fonts
{
    std::vector<std::optional<QFont>> fonts;
};

PageRenderer::PageRenderer(const PageDocument& document) : m_document(document), m_fonts(new Fonts) {}

PageRenderer::~PageRenderer()
{
    delete m_fonts;
}

void PageRenderer::paint(QPainter& painter, const Page& page) const
{
    // Pairs with the restore at the end, so the caller gets its pen, brush, font and hints back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Text: {
            if (item.font < 0 || item.font >= qint32(m_document.fonts().size()))
                break;
            if (m_fonts->fonts.size() <= size_t(item.font))
                m_fonts->fonts.resize(size_t(item.font) + 1);
            // The reference is taken after the resize, which may move the elements.
            std::optional<QFont>& font = m_fonts->fonts[size_t(item.font)];
            if (!font)
                font = TextMetrics::qfont(m_document.font(item.font));
            painter.setFont(*font);
            painter.setPen(colorOf(item.color));
            // The point given to drawText is the left end of the baseline, not the top of the text
            // box.
            painter.drawText(QPointF(item.x1, item.baseline), item.text);
            break;
        }
        case PageItem::Line: {
            QPen pen(colorOf(item.color), qMax(item.penWidth, kThinnestLine));
            // Square caps reach half the pen width past both ends, so lines that meet at a corner
            // close it.
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(item.x1, item.y1, item.x2, item.y2));
            break;
        }
        case PageItem::Rectangle: {
            const QRectF rect(item.bounds());
            if (item.filled)
                painter.fillRect(rect, colorOf(item.fill));
            if (item.penWidth > 0) {
                painter.setPen(QPen(colorOf(item.color), qMax(item.penWidth, kThinnestLine)));
                // Without this a brush set on the painter by the caller would paint over the fill.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        }
        case PageItem::Picture: {
            if (!item.picture)
                break;
            const QRectF target(item.bounds());
            if (item.picture->isVector()) {
                const QRectF source = item.picture->vector.boundingRect();
                // An empty source would make the scale below divide by zero.
                if (source.isEmpty())
                    break;
                painter.save();
                // The steps act on the drawing in reverse: its top left goes to the origin, it is
                // scaled, then moved to the target. A source 200 wide in a target 1000 wide is
                // scaled by 5.
                painter.translate(target.topLeft());
                painter.scale(target.width() / source.width(), target.height() / source.height());
                painter.translate(-source.topLeft());
                // Playing a picture scales it from its own resolution to the device's; that is undone here.
                if (const QPaintDevice* device = painter.device()) {
                    // A drawing recorded at 96 dpi and played on a 1440 dpi device is scaled by
                    // 96/1440, a fifteenth.
                    painter.scale(qreal(item.picture->vector.logicalDpiX()) / qMax(1, device->logicalDpiX()),
                                  qreal(item.picture->vector.logicalDpiY()) / qMax(1, device->logicalDpiY()));
                }
                painter.drawPicture(QPointF(0, 0), item.picture->vector);
                painter.restore();
            } else {
                painter.drawImage(target, item.picture->image);
            }
            break;
        }
        }
    }
    painter.restore();
}

} // namespace platform::print
