/*
 * Builds the starting document around one empty paragraph and, for a markup plan, adds two marks,
 * outer element first; their section and block range keep the defaults, and the paragraph is
 * appended before them.
 */
#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"

#include "WXN8_PlanData/docstore/WordDocHelper.h"

#include "platform/wordproc/WordDocument.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

platform::wordproc::WordDocument PlanDocumentTemplate(bool markup)
{
    platform::wordproc::WordDocument document;
    document.appendParagraph({});
    if (markup) {
        for (const QString& element : {u"plan"_s, u"mainBody"_s}) {
            platform::wordproc::Markup mark;
            mark.uri = WordDocHelper::PlanNamespace();
            mark.element = element;
            document.addMarkup(mark);
        }
    }
    return document;
}

} // namespace WXN8_PlanData
