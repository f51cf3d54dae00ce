#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace platform::wordproc {
class WordDocument;
struct Block;
} // namespace platform::wordproc

namespace WXN8_PlanData {

/**
 * An item body's blocks as the HTML a plan item holds: paragraphs, headings, lists, tables, bold, italic,
 * underline and line breaks. Pictures and fields keep only their shown text.
 */
QString BodyHtml(const platform::wordproc::WordDocument& document, const QList<platform::wordproc::Block>& blocks);

} // namespace WXN8_PlanData
