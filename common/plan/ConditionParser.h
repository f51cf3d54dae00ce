#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace common {

/** What the parser reads of the open plan: its settings, by key. */
class ConditionSettings
{
public:
    virtual ~ConditionSettings() = default;

    struct Setting
    {
        QVariant value;
        qint16 varType = 0; // the type the setting's values convert to
    };
    /** The setting of this key; raises 91 when there is no plan or the plan lacks the setting. */
    virtual Setting setting(const QString& key) const = 0;
};

/**
 * Applies the conditions that template XML writes as numbered attribute pairs `setting1`/`value1`,
 * `setting2`/`value2`... to the plan's settings. The pairs end at the first empty or absent `settingN`; an element
 * without `setting1` always holds.
 *
 * Errors reach the caller: a setting the plan lacks (91), a missing value (94), a value that does not convert to
 * the setting's type (13), no node or no plan (91).
 */
class ConditionParser
{
public:
    std::shared_ptr<const ConditionSettings> Settings() const { return m_settings; }
    void setSettings(std::shared_ptr<const ConditionSettings> value) { m_settings = std::move(value); }

    /** The first child element of Node whose conditions hold, or a null node. */
    platform::xml::XmlNode FindFirst(const platform::xml::XmlNode& Node) const;
    /** The character data of Node with every element whose conditions fail cut out, at every depth. */
    QString FindAll(const platform::xml::XmlNode& Node) const;

    /** Whether the conditions of one element hold. */
    bool holds(const platform::xml::XmlNode& element) const;

private:
    std::shared_ptr<const ConditionSettings> m_settings;
};

} // namespace common
