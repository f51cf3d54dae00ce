/*
 * Lays out outline nodes as shadowed boxes with connectors and draws them. Attach supplies the
 * nodes and the drawing; Draw then prepares page and font, lets Prepass measure and choose an
 * orientation, and draws node by node. In the vertical form Prepass fixes the rectangles, while in
 * the horizontal form it sets each level's start and spacing and DrawNode places the boxes from
 * left to right. Connectors read the parent's rectangle, so parents must come before their
 * children in the list.
 */
#include "WXN8_Treechart/DrawTree.h"

#include "platform/draw/Drawing.h"

#include <QtGui/QColor>

#include <cmath>
#include <exception>

namespace WXN8_Treechart {

namespace {

// Rounds halves to the even neighbour.
qint32 roundEven(double value)
{
    // Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return qint32(std::nearbyint(value));
}

qint32 centre(const OutlineNode& node)
{
    return node.XYCoordinates->X1 + node.width / 2;
}

} // namespace

void DrawTree::setFontSize(qint16 size)
{
    m_fontSize = size;
    // Dividing by 10.0 keeps the fraction: size 9 gives 450, where integer division would give 0.
    m_boxHeight = roundEven(size / 10.0 * BoxBaseHeight);
}

// The drawing is not owned and must stay alive while it is attached; with null, Draw does nothing.
// If an ID repeats, the index keeps the last node.
void DrawTree::Attach(QList<std::shared_ptr<OutlineNode>> nodes, platform::draw::Drawing* drawing)
{
    m_nodes = std::move(nodes);
    m_byId.clear();
    for (const auto& node : std::as_const(m_nodes))
        m_byId.insert(node->ID, node);
    m_drawing = drawing;
}

void DrawTree::Draw(bool& ForceVertical)
{
    if (!m_drawing)
        return;
    try {
        bool complete = false;
        // Runs at most twice: a crossing sets ForceVertical, which makes the next pass vertical,
        // and a vertical pass is never restarted. With a locked orientation a crossing is ignored
        // and drawing goes on.
        while (!complete) {
            m_drawing->setLogicalLeft(0);
            m_drawing->setLogicalWidth(m_width);
            m_drawing->setLogicalTop(0);
            m_drawing->setLogicalHeight(m_height);
            m_drawing->SetDrawingSize(m_width, m_height);
            m_drawing->ClearDrawing();
            // The font must be set before Prepass, because box widths come from text measured in
            // it.
            m_drawing->setTextFontName(m_fontName);
            m_drawing->setTextFontSize(double(m_boxHeight / 3));
            m_drawing->setTextFontBold(m_bold);
            m_drawing->setTextFontItalic(m_italic);
            m_drawing->setDisplayZoom(100);
            Prepass(ForceVertical);
            complete = true;
            for (const auto& node : std::as_const(m_nodes)) {
                if (!DrawNode(*node) && !m_vertical && !m_lockOrientation) {
                    ForceVertical = true;
                    complete = false;
                    break;
                }
            }
        }
    } catch (const std::exception&) {
    }
}

void DrawTree::Prepass(bool ForceVertical)
{
    m_levels.clear();
    for (const auto& node : std::as_const(m_nodes)) {
        MeasureNode(*node);
        // Levels count from 1 and sit at index Level - 1; skipped levels are filled in with empty
        // entries.
        while (m_levels.size() < node->Level) {
            PrepassInfoItem level;
            level.Level = qint16(m_levels.size() + 1);
            m_levels.append(level);
        }
        PrepassInfoItem& level = m_levels[node->Level - 1];
        ++level.LeafCount;
        level.TotalWidth += node->width;
        // Below the top level, the gap counts from the second box on: three boxes of 1440 need 3 *
        // 1440 + 2 * 180 = 4680.
        if (node->Level > 1 && level.LeafCount > 1)
            level.TotalWidth += MinBoxSpacing;
    }
    ChooseOrientation(ForceVertical);
    if (m_vertical)
        PrepassOutlineNodesVertical();
    else
        PrepassOutlineNodesHorizontal();
}

void DrawTree::MeasureNode(OutlineNode& node)
{
    const qint32 title = roundEven(m_drawing->MeasureTextWidth(node.Title));
    const qint32 subtitle = roundEven(m_drawing->MeasureTextWidth(node.Subtitle));
    // Leaves 30 percent of room around the wider text: 2000 gives 2600, while 1000 gives 1300 and
    // is raised to 1440.
    node.width = qMax(roundEven(qMax(title, subtitle) * 1.3), BoxMinWidth);
}

void DrawTree::ChooseOrientation(bool ForceVertical)
{
    // Drops the result of an earlier layout, so that an unlocked chart is judged afresh.
    if (!m_lockOrientation)
        m_vertical = false;
    qint32 widest = 0;
    bool any = false;
    for (const auto& level : std::as_const(m_levels)) {
        const qint32 width = level.TotalWidth + 2 * m_shadowOffset;
        widest = any ? qMax(widest, width) : width;
        any = true;
    }
    m_treeChartWidth = widest;
    // With the default page and margin the limit is 12240 - 180 - 720 = 11340; a wider chart turns
    // vertical.
    if (!m_lockOrientation)
        m_vertical = ForceVertical || m_treeChartWidth > m_width - MinBoxSpacing - 2 * m_margin;
    // The vertical form has one row per node, the horizontal one per level. Three levels with 500
    // high boxes and a shadow of 30 need 2 * 500 + 3 * 500 + 60 = 2560.
    const qint32 rows = m_vertical ? qint32(m_nodes.size()) : qint32(m_levels.size());
    const qint32 gap = m_vertical ? MinBoxSpacing : LevelGap;
    m_treeChartHeight = (rows - 1) * gap + m_boxHeight * rows + 2 * m_shadowOffset;
}

void DrawTree::PrepassOutlineNodesHorizontal()
{
    for (auto& level : m_levels) {
        level.CurrentLeaf = 0;
        level.LastLeafID.clear();
        // Spreads the spare width evenly between and beside the boxes. For two boxes of 1440 in a
        // chart 4740 wide, the spacing is (4740 - 2880) / 3 = 620, and with margin 360 and shadow
        // 30 the row starts at 360 + 620 - 60 = 920.
        if (level.TotalWidth < m_treeChartWidth) {
            level.TotalWidth -= (level.LeafCount - 1) * MinBoxSpacing;
            level.BoxSpacing = (m_treeChartWidth - level.TotalWidth) / (level.LeafCount + 1);
            level.TotalWidth += level.BoxSpacing * (level.LeafCount - 1);
            level.XYCoordinates.X1 =
                qMax(m_margin + (m_treeChartWidth - level.TotalWidth) / 2 - 2 * m_shadowOffset, m_margin);
        } else {
            level.BoxSpacing = MinBoxSpacing;
            level.XYCoordinates.X1 = m_margin;
        }
    }
}

void DrawTree::PrepassOutlineNodesVertical()
{
    m_treeChartWidth = 0;
    qint32 n = 0;
    for (const auto& node : std::as_const(m_nodes)) {
        ++n;
        auto& xy = *node->XYCoordinates;
        // Each level is indented by 0.75 * 1440 = 1080, so level 3 starts at 2520 with a margin of
        // 360.
        xy.X1 = roundEven(0.75 * BoxMinWidth * (node->Level - 1) + m_margin);
        xy.X2 = xy.X1 + node->width;
        if (xy.X2 + 2 * m_shadowOffset - m_margin > m_treeChartWidth)
            m_treeChartWidth = xy.X2 + 2 * m_shadowOffset - m_margin;
        xy.Y1 = (MinBoxSpacing + m_boxHeight) * (n - 1) + m_margin;
        xy.Y2 = xy.Y1 + m_boxHeight;
    }
}

bool DrawTree::DrawNode(OutlineNode& node)
{
    // Returns true so that a skipped node does not trigger a new layout.
    if (node.Level < 1 || node.Level > m_levels.size())
        return true;
    PrepassInfoItem& level = m_levels[node.Level - 1];
    if (!m_vertical) {
        ++level.CurrentLeaf;
        auto xy = std::make_shared<BoxCoordinates>();
        // The level's rectangle holds the row start at first and the previous box afterwards.
        xy->X1 = level.CurrentLeaf == 1 ? level.XYCoordinates.X1 : level.XYCoordinates.X2 + level.BoxSpacing;
        xy->X2 = xy->X1 + node.width;
        xy->Y1 = (node.Level - 1) * (m_boxHeight + LevelGap) + m_margin;
        xy->Y2 = xy->Y1 + m_boxHeight;
        node.XYCoordinates = xy;
    }
    const auto& xy = *node.XYCoordinates;
    const qint32 s = m_shadowOffset;
    m_drawing->setBrushColor(QColor(Qt::black));
    m_drawing->setPenColor(QColor(Qt::black));
    m_drawing->DrawRectangle(xy.X1 + s, xy.Y1 + s, xy.X2 + s, xy.Y2 + s);
    m_drawing->setBrushColor(QColor(Qt::white));
    m_drawing->DrawRectangle(xy.X1, xy.Y1, xy.X2, xy.Y2);

    m_drawing->setTextAlignment(platform::draw::Drawing::AlignCenter);
    const double textX = xy.X1 + (xy.X2 - xy.X1) / 2.0;
    const double titleHeight = m_drawing->MeasureTextHeight(node.Title);
    m_drawing->setCurrentTextX(textX);
    m_drawing->setCurrentTextY(xy.Y1 + roundEven(0.4 * titleHeight));
    m_drawing->DrawText(node.Title);
    m_drawing->setCurrentTextX(textX);
    m_drawing->setCurrentTextY(m_drawing->CurrentTextY() + roundEven(1.15 * titleHeight));
    m_drawing->DrawText(node.Subtitle);

    bool crossed = false;
    if (node.Level > 1)
        drawConnector(node, level, crossed);
    if (crossed)
        return false;
    // Recorded only after the connector, which still needs the previous box of this level.
    if (!m_vertical) {
        level.LastLeafID = node.ID;
        level.XYCoordinates = xy;
    }
    return true;
}

void DrawTree::drawConnector(OutlineNode& node, PrepassInfoItem& level, bool& crossed)
{
    const auto parent = entry(node.ParentID);
    if (!parent)
        return;
    const auto& p = *parent->XYCoordinates;
    const auto& n = *node.XYCoordinates;
    if (m_vertical) {
        const qint32 middle = n.Y1 + m_boxHeight / 2;
        m_drawing->DrawLine(p.X1 + 360, p.Y2, p.X1 + 360, middle);
        m_drawing->DrawLine(p.X1 + 360, middle, n.X1, middle);
        return;
    }
    const qint32 h = p.Y2 + LevelGap / 2;
    const qint32 parentCentre = centre(*parent);
    m_drawing->DrawLine(parentCentre, p.Y2, parentCentre, h);
    qint32 c = centre(node);
    const auto last = entry(level.LastLeafID);
    const auto lastParent = last ? entry(last->ParentID) : nullptr;
    // Lines can cross only where the previous box on this level belongs to another parent.
    if (last && lastParent && lastParent != parent) {
        if (n.X1 >= p.X1) {
            if (parentCentre <= centre(*last)) {
                crossed = true;
                return;
            }
        } else if (centre(*lastParent) >= centre(node)) {
            // Moves the drop from the box centre to 300 before its right edge to clear the other
            // parent's line. For a box at 1000 with width 1440 it moves from 1720 to 2140, which
            // clears a parent centred at 2000 but not one at 2300.
            c = n.X1 + node.width - 300;
            if (centre(*lastParent) > c) {
                crossed = true;
                return;
            }
        }
    }
    m_drawing->DrawLine(parentCentre, h, c, h);
    m_drawing->DrawLine(c, h, c, n.Y1);
}

} // namespace WXN8_Treechart
