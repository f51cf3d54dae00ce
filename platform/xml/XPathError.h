#pragma once

#include <QtCore/QString>

namespace platform::xml {

/** Why an XPath expression gave no result: it does not compile, or it fails or selects no node set when run. */
class XPathError
{
public:
    XPathError() = default;
    XPathError(const QString& expression, const QString& reason, int position)
        : m_expression(expression), m_reason(reason), m_position(position)
    {
    }

    bool isError() const { return !m_reason.isEmpty(); }
    QString expression() const { return m_expression; }
    /** The parser's own message ("Invalid expression", "Undefined variable", ...). */
    QString reason() const { return m_reason; }
    /** Byte offset in the UTF-8 expression where the fault was found, or -1 when not known. */
    int position() const { return m_position; }

private:
    QString m_expression;
    QString m_reason;
    int m_position = -1;
};

} // namespace platform::xml
