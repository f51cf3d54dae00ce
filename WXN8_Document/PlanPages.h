#pragma once

#include <QtCore/QSizeF>

namespace platform::wordproc {
class WordDocument;
}

namespace WXN8_PlanData {
class IData;
}

namespace WXN8_Document {

/**
 * The paper and margins a plan prints on, as its print options keep them ("papersize", "margintop" and the other
 * margins, in inches), in points; a plan without them prints on the paper a new plan takes, with the margins the
 * options offer first. A word-processor document holding the plan, or exported from it, is laid out on them.
 */
class PlanPages
{
public:
    static PlanPages of(WXN8_PlanData::IData& plan);
    /**
     * Gives the plan the option of paper it lacks from the document's first page, and with `margins` those of the
     * margins, so that a document that came without them is shown, and saved again, on its own pages.
     */
    static void keepFrom(WXN8_PlanData::IData& plan, const platform::wordproc::WordDocument& document, bool margins);
    /**
     * Puts the document on this paper, upright or across as each part of it lies; the parts laid out with the margins
     * of its first part take these margins (the appendix keeps its own). True when a page changed.
     */
    bool layOut(platform::wordproc::WordDocument& document) const;

    /** An upright sheet. */
    QSizeF paper;
    double top = 72;
    double bottom = 36;
    double left = 72;
    double right = 36;
};

} // namespace WXN8_Document
