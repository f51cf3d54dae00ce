#pragma once

#include "WXN8_Treechart/BoxCoordinates.h"

#include <QtCore/QString>

#include <memory>

namespace WXN8_Treechart {

/** One chart node as the tree view and the layout read it; the layout fills width and XYCoordinates. */
struct OutlineNode
{
    QString ID;
    QString ParentID; // empty for a top node
    QString Title;
    QString Subtitle;
    qint16 Level = 1;
    qint16 ChildrenCount = 0;
    qint32 width = 0;
    std::shared_ptr<BoxCoordinates> XYCoordinates = std::make_shared<BoxCoordinates>();
};

} // namespace WXN8_Treechart
