#pragma once

#include "Wxn8_Port/PlanRef.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <array>

namespace Wxn8_Port {

/**
 * The groups of settings that travel with a list of items (plan settings, task statuses, option groups,
 * reminders, the team): taken from the source plan, written under `otheritems`, read back and applied to the
 * target plan group by group after asking the user.
 */
class OtherItems : public QObject
{
    Q_OBJECT
public:
    static constexpr int GroupCount = 10;

    /** Keeps a copy of the group taken from the source plan; a value outside the groups does nothing. */
    void IncludeSetting(qint32& SetEnum);
    /** Asks for each group held, applies those the user accepts and refreshes the target outline. */
    void ApplyOtherItems();
    /** The `otheritems` element as text. */
    QString Serialize() const;
    /** Reads the groups of an `otheritems` element (text); `PlanData` is not consulted. */
    void Deserialize(const PlanRef& PlanData, const QString& SerializedData);
    void KillChildren();

    /** Called by the list it belongs to. */
    void init(const PlanRef& target, const PlanRef& source, const QString& locale);
    /** The element held for a group (a null node when none). */
    platform::xml::XmlNode element(qint32 group) const;
    bool isEmpty() const;

signals:
    void afterOtherItems(qint32& OtherItemEnum);

private:
    void apply(qint32 group, const platform::xml::XmlNode& element);

    std::array<platform::xml::XmlNode, GroupCount> m_elements;
    PlanRef m_target;
    PlanRef m_source;
};

} // namespace Wxn8_Port
