#pragma once

// The description page's text, typed and read through the embedded topic editor.
#include "WXN8_EditText/EditText.h"
#include "WXN8_Treechart/control/NodeTextEditor.h"
#include "WXN8_Treechart/control/TreeChart.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"

namespace treecharttest {

/** Text typed at the end of the node's description. */
inline void typeInto(WXN8_Treechart::TreeChart& chart, const QString& text)
{
    WXN8_EditText::EditText* editor = chart.EditText()->editor();
    auto range = editor->Document()->bodyRange();
    range->collapse(false);
    range->select();
    editor->setSelText(text);
}

/** The description's text as the editor shows it. */
inline QString shownText(WXN8_Treechart::TreeChart& chart)
{
    return chart.EditText()->editor()->Text();
}

} // namespace treecharttest
