#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace Wxn8_Port {

/** The edition ids a plan component was made for, in order; duplicates are kept. */
class Editions
{
public:
    void Add(const QString& TemplateID) { m_editions.append(TemplateID); }
    /** 1-based position; raises 9 outside the list. */
    void Remove(const QVariant& Index);
    qint32 Count() const { return qint32(m_editions.size()); }
    QString Item(const QVariant& Index) const;
    QStringList items() const { return m_editions; }
    /** The `editions` element as text, one `edition` element with an `id` attribute per entry. */
    QString Serialize() const;
    /** Reads an `editions` element; the list starts afresh. */
    void Deserialize(const platform::xml::XmlNode& EditionElement);
    void KillChildren() { m_editions.clear(); }

private:
    qsizetype slotOf(const QVariant& Index) const;

    QStringList m_editions;
};

} // namespace Wxn8_Port
