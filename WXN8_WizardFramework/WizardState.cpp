/*
 * Keeps the set of completed step ids and turns it into XML and back, one empty element per id
 * under "states". The id itself is the element name, which Serialize checks and Complete does not.
 */
#include "WXN8_WizardFramework/WizardState.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QRegularExpression>

namespace WXN8_WizardFramework {

namespace {

bool isXmlName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[\p{L}_:][\p{L}\p{N}._:\-]*$)"));
    return pattern.match(name).hasMatch();
}

} // namespace

WXN8_REGISTER_CLASS("WXN8_WizardFramework.WizardState", WizardState);

WizardState::WizardState(QObject* parent) : QObject(parent) {}

bool WizardState::IsCompleted(const QString& ID) const
{
    return m_ids.contains(ID);
}

void WizardState::Complete(const QString& ID)
{
    // The wizard completes the same id again whenever its step is revalidated, so a repeat must
    // not raise an error.
    m_ids.tryAppend(ID, ID);
}

void WizardState::Reset(const QString& ID)
{
    if (m_ids.contains(ID))
        m_ids.remove(ID);
}

void WizardState::Deserialize(const platform::xml::XmlNode& value)
{
    // Loading replaces the set: a null node leaves it empty, and children that are not elements,
    // such as text, are skipped.
    m_ids.clear();
    if (value.isNull())
        return;
    for (auto child = value.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString name = child.nodeName();
        m_ids.add(name, name);
    }
}

platform::xml::XmlNode WizardState::Serialize() const
{
    platform::xml::XmlDocument document;
    auto states = document.createElement(QStringLiteral("states"));
    for (const QString& id : m_ids) {
        // An id must start with a letter, underscore or colon: "key_1" passes, "1" raises the
        // error.
        if (!isXmlName(id))
            com::raise(com::ComError::InvalidProcedureCall,
                       QStringLiteral("WizardState"),
                       QStringLiteral("'%1' is not an element name").arg(id));
        states.appendChild(document.createElement(id));
    }
    return states;
}

QStringList WizardState::completedIds() const
{
    return QStringList(m_ids.items().begin(), m_ids.items().end());
}

} // namespace WXN8_WizardFramework
