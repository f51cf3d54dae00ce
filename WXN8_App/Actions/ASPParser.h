#pragma once

#include <QtCore/QString>

namespace WXN8_App::Actions {

/** Turns ASP-style text (literal text with "<% code %>" blocks and "<%= expression %>" parts) into script code. */
class ASPParser
{
public:
    /** The statements for the text; raises 5 (invalid procedure call) for a block or expression left open. */
    QString GetCode(const QString& source) const;
};

} // namespace WXN8_App::Actions
