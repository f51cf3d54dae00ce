#pragma once

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace WXN8_WizardFramework {

/**
 * The completed steps and sections of one wizard, in the order they were completed; ids ignore letter case. Its
 * `states` element carries a wizard's progress between runs.
 */
class WizardState : public QObject
{
    Q_OBJECT

public:
    explicit WizardState(QObject* parent = nullptr);

    Q_INVOKABLE bool IsCompleted(const QString& ID) const;
    /** Adds the id unless it is there already. */
    Q_INVOKABLE void Complete(const QString& ID);
    /** Takes the id out when it is there. */
    Q_INVOKABLE void Reset(const QString& ID);
    /**
     * Replaces the set by the names of the element's child elements, in order; a null element leaves it empty.
     * Two children whose names match ignoring case raise the duplicate-key error, keeping the names before them.
     */
    void Deserialize(const platform::xml::XmlNode& value);
    /** A `states` element (not part of its document) with one empty child per id, in order of completion. */
    platform::xml::XmlNode Serialize() const;

    QStringList completedIds() const;

private:
    com::KeyedCollection<QString> m_ids;
};

} // namespace WXN8_WizardFramework
