#pragma once

#include "platform/wordproc/WordModel.h"

#include <QtCore/QList>

namespace platform::wordproc {

/**
 * Holds the markup of one namespace for a document while something edits it step by step, so that a step costs
 * what it changes rather than a pass over all markup. WordDocument::lendMarkup hands the markup over.
 */
class MarkupKeeper
{
public:
    virtual ~MarkupKeeper() = default;

    /** The markup kept, in the order it follows the document's own. */
    virtual QList<Markup> keptMarkups() const = 0;
    /** The document has taken the markup back; the keeper's markup no longer counts. */
    virtual void released() = 0;
};

} // namespace platform::wordproc
