#pragma once

#include <QtCore/QRect>

namespace common {

/** A control's place given in twips (1/1440 inch), in pixels at 96 dots per inch. */
inline QRect twips(int x, int y, int width, int height)
{
    return QRect(x / 15, y / 15, width / 15, height / 15);
}

} // namespace common
