#pragma once

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

/**
 * The document a new plan kept in a word-processor document starts from: the plan styles (headings, item bodies
 * by level, table and chart titles, table styles and their appendix forms) and one empty paragraph; in markup
 * form that paragraph lies in the `plan` and `mainBody` elements of the plan's namespace, which makes the
 * document a markup plan.
 */
platform::wordproc::WordDocument PlanDocumentTemplate(bool markup);

} // namespace WXN8_PlanData
