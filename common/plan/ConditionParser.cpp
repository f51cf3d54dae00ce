/*
 * Decides which elements of a template apply to a plan and picks them out. Both searches walk the
 * children of a node and ask holds about each element, which looks up every numbered setting,
 * converts the written value to that setting's type and compares the two. FindFirst stops at the
 * first match, while FindAll calls itself on each match to gather its text.
 */
#include "common/plan/ConditionParser.h"

#include "common/StringBuilder.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantOps.h"

#include <QtCore/QLocale>

#include <limits>

using platform::xml::XmlNode;
using platform::xml::XmlNodeType;

namespace common {

namespace {

void requireNode(const XmlNode& node)
{
    if (node.isNull())
        throw com::ComError(com::ComError::ObjectVariableNotSet);
}

// The value text as the setting's own type: en-US first, the user's regional form second.
QVariant convertedValue(const QString& text, qint16 varType)
{
    // A type outside this list gives Empty, which is then compared with the setting's value like
    // any other.
    switch (varType) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 11:
        break;
    default:
        return com::Empty();
    }
    try {
        return com::convertTo(text, varType);
    } catch (const com::ComError& error) {
        // Only a mismatch earns the second try; an overflow goes straight to the caller.
        if (error.number() != com::ComError::TypeMismatch)
            throw;
        return com::convertTo(text, varType, QLocale());
    }
}

} // namespace

bool ConditionParser::holds(const XmlNode& element) const
{
    for (qint32 n = 1;; ++n) {
        if (n > std::numeric_limits<qint16>::max())
            throw com::ComError(com::ComError::Overflow);
        const QString number = QString::number(n);
        const QString key = element.attribute(QStringLiteral("setting") + number);
        if (key.isEmpty())
            return true;
        // Checked only once a pair is found, so an element without conditions holds even when no
        // settings were given.
        if (!m_settings)
            throw com::ComError(com::ComError::ObjectVariableNotSet);
        const ConditionSettings::Setting setting = m_settings->setting(key);
        const QString valueName = QStringLiteral("value") + number;
        // An absent value raises, but an empty one goes on to the conversion.
        if (!element.hasAttribute(valueName))
            throw com::ComError(com::ComError::InvalidUseOfNull);
        const QVariant expected = convertedValue(element.attribute(valueName), setting.varType);
        // A comparison with Null is not true, as in an If.
        const QVariant same = com::equal(expected, setting.value, com::CompareMode::Binary);
        if (com::isNull(same) || !com::isTrue(same))
            return false;
    }
}

XmlNode ConditionParser::FindFirst(const XmlNode& Node) const
{
    requireNode(Node);
    for (XmlNode child = Node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && holds(child))
            return child;
    }
    return {};
}

QString ConditionParser::FindAll(const XmlNode& Node) const
{
    requireNode(Node);
    StringBuilder builder;
    for (XmlNode child = Node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        switch (child.nodeType()) {
        case XmlNodeType::Element:
            // A failing element is dropped unread, so conditions inside it are not evaluated and
            // cannot raise.
            if (holds(child))
                builder.Output(FindAll(child));
            break;
        case XmlNodeType::Text:
        case XmlNodeType::CData:
            builder.Output(child.nodeValue());
            break;
        default:
            break;
        }
    }
    return builder.Buffer();
}

} // namespace common
