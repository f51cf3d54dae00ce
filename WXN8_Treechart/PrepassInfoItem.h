#pragma once

#include "WXN8_Treechart/BoxCoordinates.h"

#include <QtCore/QString>

namespace WXN8_Treechart {

/** What the layout knows of one level of the chart while it places that level's boxes. */
struct PrepassInfoItem
{
    qint16 Level = 0;
    qint16 CurrentLeaf = 0; // boxes of the level placed so far in this pass
    qint16 LeafCount = 0;
    qint32 Orientation = 1;
    qint32 TotalWidth = 0;
    qint32 BoxSpacing = 0;
    /** First the start of the row, then the rectangle of the last box placed. */
    BoxCoordinates XYCoordinates;
    QString LastLeafID;
};

} // namespace WXN8_Treechart
