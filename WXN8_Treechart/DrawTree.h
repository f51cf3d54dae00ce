#pragma once

#include "WXN8_Treechart/OutlineNode.h"
#include "WXN8_Treechart/PrepassInfoItem.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace platform::draw {
class Drawing;
}

namespace WXN8_Treechart {

/**
 * Lays out a chart's outline as boxes joined by connectors and draws it. A top-down tree is tried first; the
 * layout falls back to an indented list when the widest level does not fit the page or a connector would cross
 * another parent's, unless the orientation is locked. All lengths are twips.
 */
class DrawTree
{
public:
    static constexpr qint32 BoxMinWidth = 1440;
    static constexpr qint32 BoxBaseHeight = 500;
    static constexpr qint32 LevelGap = 500;
    static constexpr qint32 MinBoxSpacing = 180;

    qint32 TreeChartHeight() const { return m_treeChartHeight; }
    void setTreeChartHeight(qint32 height) { m_treeChartHeight = height; }
    qint32 TreeChartWidth() const { return m_treeChartWidth; }
    void setTreeChartWidth(qint32 width) { m_treeChartWidth = width; }
    qint32 Height() const { return m_height; }
    void setHeight(qint32 height) { m_height = height; }
    qint32 width() const { return m_width; }
    void setWidth(qint32 width) { m_width = width; }
    qint32 Margin() const { return m_margin; }
    void setMargin(qint32 margin) { m_margin = margin; }
    void PrepassOutlineNodesHorizontal();
    void PrepassOutlineNodesVertical();
    qint32 ShadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(qint32 offset) { m_shadowOffset = offset; }
    float FontSizeFactor() const { return m_fontSizeFactor; }
    void setFontSizeFactor(float factor) { m_fontSizeFactor = factor; }
    qint16 FontSize() const { return m_fontSize; }
    /** Also sets BoxHeight to FontSize / 10 of the base height, rounded. */
    void setFontSize(qint16 size);
    QString FontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }
    bool LockOrientation() const { return m_lockOrientation; }
    void setLockOrientation(bool lock) { m_lockOrientation = lock; }
    bool VerticalOrientation() const { return m_vertical; }
    void setVerticalOrientation(bool vertical) { m_vertical = vertical; }
    bool FontBold() const { return m_bold; }
    void setFontBold(bool bold) { m_bold = bold; }
    bool FontItalic() const { return m_italic; }
    void setFontItalic(bool italic) { m_italic = italic; }
    qint32 FontForecolor() const { return m_foreColor; }
    void setFontForecolor(qint32 color) { m_foreColor = color; }

    qint32 BoxHeight() const { return m_boxHeight; }
    /** The entries to lay out (their width and rectangle are written) and the drawing to draw on. */
    void Attach(QList<std::shared_ptr<OutlineNode>> nodes, platform::draw::Drawing* drawing);
    const QList<std::shared_ptr<OutlineNode>>& Nodes() const { return m_nodes; }
    /** Draws the whole chart; ForceVertical becomes true when a crossing sent the layout to the vertical form. */
    void Draw(bool& ForceVertical);
    bool DrawNode(OutlineNode& node);
    void Prepass(bool ForceVertical);
    void MeasureNode(OutlineNode& node);
    void ChooseOrientation(bool ForceVertical);
    const QList<PrepassInfoItem>& Levels() const { return m_levels; }

private:
    std::shared_ptr<OutlineNode> entry(const QString& id) const { return m_byId.value(id); }
    void drawConnector(OutlineNode& node, PrepassInfoItem& level, bool& crossed);

    QList<std::shared_ptr<OutlineNode>> m_nodes;
    QHash<QString, std::shared_ptr<OutlineNode>> m_byId;
    platform::draw::Drawing* m_drawing = nullptr;
    QList<PrepassInfoItem> m_levels;
    qint32 m_treeChartHeight = 0;
    qint32 m_treeChartWidth = 0;
    qint32 m_height = 15840;
    qint32 m_width = 12240;
    qint32 m_margin = 360;
    qint32 m_shadowOffset = 30;
    float m_fontSizeFactor = 1.0f;
    qint16 m_fontSize = 0;
    QString m_fontName;
    bool m_lockOrientation = false;
    bool m_vertical = false;
    bool m_bold = false;
    bool m_italic = false;
    qint32 m_foreColor = 0;
    qint32 m_boxHeight = BoxBaseHeight;
};

} // namespace WXN8_Treechart
