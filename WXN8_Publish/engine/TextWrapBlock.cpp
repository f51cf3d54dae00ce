#include "WXN8_Publish/engine/TextWrapBlock.h"

#include "platform/print/PrintControl.h"

namespace WXN8_Publish {

TextWrapBlock::~TextWrapBlock()
{
    if (!oVP)
        return;
    // By name, as any late-bound page surface would take them.
    oVP->setProperty("IndentLeft", restoreIndentLeft);
    oVP->setProperty("MarginLeft", restoreMarginLeft);
    oVP->setProperty("IndentRight", 0);
    oVP->setProperty("CurrentX", restoreIndentLeft + restoreMarginLeft);
}

} // namespace WXN8_Publish
