#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace platform::draw {

/**
 * A drawing surface. Callers draw rectangles, lines, ellipses and texts in a logical coordinate space that is
 * stretched over the drawing's size (in twips); the surface keeps what was drawn and gives it on screen (through
 * a DrawingView or paint()), as an image, as a Windows metafile and on a printer, all from the same calls.
 *
 * The logical space is the drawing's own twips until it is set. Shapes take the pen colour for their outline (one pixel
 * at screen resolution, 1/96 inch elsewhere) and the brush colour for their fill; texts take the pen colour and the
 * text font, whose size is the em height in logical units. A text stands with its top at CurrentTextY and is
 * aligned on CurrentTextX as TextAlignment says.
 */
class Drawing : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double LogicalLeft READ LogicalLeft WRITE setLogicalLeft)
    Q_PROPERTY(double LogicalTop READ LogicalTop WRITE setLogicalTop)
    Q_PROPERTY(double LogicalWidth READ LogicalWidth WRITE setLogicalWidth)
    Q_PROPERTY(double LogicalHeight READ LogicalHeight WRITE setLogicalHeight)
    Q_PROPERTY(QString TextFontName READ TextFontName WRITE setTextFontName)
    Q_PROPERTY(double TextFontSize READ TextFontSize WRITE setTextFontSize)
    Q_PROPERTY(bool TextFontBold READ TextFontBold WRITE setTextFontBold)
    Q_PROPERTY(bool TextFontItalic READ TextFontItalic WRITE setTextFontItalic)
    Q_PROPERTY(double DisplayZoom READ DisplayZoom WRITE setDisplayZoom)
    Q_PROPERTY(QColor BrushColor READ BrushColor WRITE setBrushColor)
    Q_PROPERTY(QColor PenColor READ PenColor WRITE setPenColor)
    Q_PROPERTY(int TextAlignment READ TextAlignment WRITE setTextAlignment)
    Q_PROPERTY(double CurrentTextX READ CurrentTextX WRITE setCurrentTextX)
    Q_PROPERTY(double CurrentTextY READ CurrentTextY WRITE setCurrentTextY)
    Q_PROPERTY(bool RedrawEnabled READ RedrawEnabled WRITE setRedrawEnabled)

public:
    /** Values of TextAlignment: where CurrentTextX lies on the text. */
    enum Alignment { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    explicit Drawing(QObject* parent = nullptr);
    ~Drawing() override;

    // Coordinate space
    double LogicalLeft() const { return logicalSpace().left(); }
    void setLogicalLeft(double left);
    double LogicalTop() const { return logicalSpace().top(); }
    void setLogicalTop(double top);
    /** Until set, or when set to 0, the drawing's width in twips. */
    double LogicalWidth() const { return logicalSpace().width(); }
    void setLogicalWidth(double width);
    double LogicalHeight() const { return logicalSpace().height(); }
    void setLogicalHeight(double height);
    /** The drawing takes that size in twips; what is drawn stays. */
    Q_INVOKABLE void SetDrawingSize(double width, double height);
    QSizeF drawingSize() const { return m_size; }
    /** Everything drawn before is gone; the settings stay. */
    Q_INVOKABLE void ClearDrawing();

    // Text font and measurement
    QString TextFontName() const { return m_fontName; }
    void setTextFontName(const QString& name);
    double TextFontSize() const { return m_fontSize; }
    void setTextFontSize(double size);
    bool TextFontBold() const { return m_bold; }
    void setTextFontBold(bool bold);
    bool TextFontItalic() const { return m_italic; }
    void setTextFontItalic(bool italic);
    /** The advance width of text in the text font, in logical units. */
    Q_INVOKABLE double MeasureTextWidth(const QString& text) const;
    /** The line height of the text font (ascent and descent), in logical units; one line whatever the text. */
    Q_INVOKABLE double MeasureTextHeight(const QString& text) const;

    // Colours and shapes
    QColor BrushColor() const { return m_brush; }
    void setBrushColor(const QColor& color) { m_brush = color; }
    QColor PenColor() const { return m_pen; }
    void setPenColor(const QColor& color) { m_pen = color; }
    /** A rectangle between two corners, filled with the brush and outlined with the pen. */
    Q_INVOKABLE void DrawRectangle(double x1, double y1, double x2, double y2);
    Q_INVOKABLE void DrawLine(double x1, double y1, double x2, double y2);
    /** The ellipse inside the rectangle between two corners, filled and outlined. */
    Q_INVOKABLE void DrawEllipse(double x1, double y1, double x2, double y2);

    // Text
    int TextAlignment() const { return m_alignment; }
    void setTextAlignment(int alignment);
    double CurrentTextX() const { return m_textX; }
    void setCurrentTextX(double x) { m_textX = x; }
    double CurrentTextY() const { return m_textY; }
    void setCurrentTextY(double y) { m_textY = y; }
    /** Draws text at the current position; the position stays where it was. */
    Q_INVOKABLE void DrawText(const QString& text);

    // Display
    /** The screen size in percent of the drawing's own. */
    double DisplayZoom() const { return m_zoom; }
    void setDisplayZoom(double percent);
    /** While off, views are not told to repaint; turning it on again tells them once. */
    bool RedrawEnabled() const { return m_redraw; }
    void setRedrawEnabled(bool enabled);
    /** Tells the views to repaint. */
    Q_INVOKABLE void Refresh();

    // Output
    /** Paints the whole drawing into target (in the painter's coordinates), on what the painter already holds. */
    void paint(QPainter& painter, const QRectF& target) const;
    /** The whole drawing as an image at that resolution, on white. */
    QImage DrawingPicture(qreal dotsPerInch = 96) const;
    /** The whole drawing as a placeable Windows metafile of the drawing's size. */
    QByteArray metafile() const;
    /** Writes metafile() to path, replacing it whole; false when it could not be written. */
    Q_INVOKABLE bool SaveMetafile(const QString& path) const;
    /** Prints the drawing at its own size on one page (shrunk to the page when larger); false when the printer
     * could not start. */
    bool PrintDrawing(QPagedPaintDevice& printer) const;

signals:
    /** The drawing changed and views should repaint; not raised while RedrawEnabled is off. */
    void changed();
    /** The drawing's size or the zoom changed. */
    void sizeChanged();

private:
    struct Item;
    class Replay;

    void add(Item item);
    void notify();
    QRectF logicalSpace() const;

    QSizeF m_size;
    QRectF m_logical;
    QString m_fontName;
    double m_fontSize = 200;
    bool m_bold = false;
    bool m_italic = false;
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
    int m_alignment = AlignLeft;
    double m_textX = 0;
    double m_textY = 0;
    double m_zoom = 100;
    bool m_redraw = true;
    std::vector<Item> m_items;
};

} // namespace platform::draw
