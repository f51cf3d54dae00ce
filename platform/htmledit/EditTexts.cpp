/*
 * Looks up a text by its id in a table that is built on the first call and kept for later ones.
 */
#include "platform/htmledit/EditTexts.h"

#include "platform/xml/ModuleTexts.h"

namespace platform::htmledit {

namespace {

const int anchor = 0;

} // namespace

QString editText(const QString& id)
{
    static const platform::xml::ModuleTexts texts(QStringLiteral("HtmlEdit.xml"), &anchor);
    return texts.text(id);
}

} // namespace platform::htmledit
