#pragma once

#include <QtCore/QtGlobal>

namespace WXN8_Treechart {

/** Left, right, top and bottom of a box, in twips. */
struct BoxCoordinates
{
    qint32 X1 = 0;
    qint32 X2 = 0;
    qint32 Y1 = 0;
    qint32 Y2 = 0;
};

} // namespace WXN8_Treechart
