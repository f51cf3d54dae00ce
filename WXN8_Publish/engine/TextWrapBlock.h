#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace platform::print {
class PrintControl;
}

namespace WXN8_Publish {

/**
 * Text flowing beside a floating picture: the margins of the lines beside it. When the last reference goes, it puts
 * the page surface's indent, margin and position back as they were before the picture.
 */
class TextWrapBlock
{
public:
    ~TextWrapBlock();

    /** "left" or "right" in any letter case: the side the picture floats at. */
    QString sAlign;
    qint32 CurrentXLeft = 0;
    qint32 CurrentXRight = 0;
    qint32 CurrentYTop = 0;
    qint32 currentYBottom = 0;
    qint32 restoreIndentLeft = 0;
    qint32 restoreMarginLeft = 0;
    QPointer<platform::print::PrintControl> oVP;
    /** The left margin of lines beside a left-floating picture: its right edge plus 60. */
    qint32 TempMarginLeft = 0;
};

} // namespace WXN8_Publish
