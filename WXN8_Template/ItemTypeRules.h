#pragma once

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>

#include <memory>
#include <optional>

namespace WXN8_Template {

class ItemTypeRule;

/** A template's outline rules: plan-wide switches and one rule per item type, read from the "outline" resource. */
class ItemTypeRules : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool AllowYear2 READ AllowYear2 WRITE setAllowYear2)
    Q_PROPERTY(bool AllowActualVariance READ AllowActualVariance WRITE setAllowActualVariance)
    Q_PROPERTY(bool ShowOutline READ ShowOutline WRITE setShowOutline)
    Q_PROPERTY(bool UseNumbering READ UseNumbering WRITE setUseNumbering)
    Q_PROPERTY(bool AllowOthers READ AllowOthers WRITE setAllowOthers)
    Q_PROPERTY(bool AllowOtherTables READ AllowOtherTables WRITE setAllowOtherTables)
    Q_PROPERTY(bool AllowOtherTopics READ AllowOtherTopics WRITE setAllowOtherTopics)
    Q_PROPERTY(bool AllowOtherCharts READ AllowOtherCharts WRITE setAllowOtherCharts)

public:
    explicit ItemTypeRules(QObject* parent = nullptr);
    ~ItemTypeRules() override;

    bool AllowYear2() const { return m_allowYear2; }
    void setAllowYear2(bool value) { m_allowYear2 = value; }
    bool AllowActualVariance() const { return m_allowActualVariance; }
    void setAllowActualVariance(bool value) { m_allowActualVariance = value; }
    bool ShowOutline() const { return m_showOutline; }
    void setShowOutline(bool value) { m_showOutline = value; }
    bool UseNumbering() const { return m_useNumbering; }
    void setUseNumbering(bool value) { m_useNumbering = value; }
    /** The rule of that type, or nothing; never raises. */
    std::shared_ptr<ItemTypeRule> Item(qint32 ItemType) const;
    void Deserialize(const platform::xml::XmlNode& Value);
    /** A new `rules` element; raises 91 when nothing was read. */
    platform::xml::XmlNode Serialize() const;
    /** True without a rule for the type, else the rule's Enabled. */
    Q_INVOKABLE bool IsAvailable(qint32 ItemType) const;
    bool AllowOthers() const { return m_allowOthers; }
    void setAllowOthers(bool value) { m_allowOthers = value; }
    bool AllowOtherTables() const { return m_allowOtherTables; }
    void setAllowOtherTables(bool value) { m_allowOtherTables = value; }
    bool AllowOtherTopics() const { return m_allowOtherTopics; }
    void setAllowOtherTopics(bool value) { m_allowOtherTopics = value; }
    bool AllowOtherCharts() const { return m_allowOtherCharts; }
    void setAllowOtherCharts(bool value) { m_allowOtherCharts = value; }

    /** The rules in order; empty when nothing was read. */
    QList<std::shared_ptr<ItemTypeRule>> rules() const;

private:
    bool m_allowYear2 = false;
    bool m_allowActualVariance = false;
    bool m_showOutline = false;
    bool m_useNumbering = false;
    bool m_allowOthers = false;
    bool m_allowOtherTables = false;
    bool m_allowOtherTopics = false;
    bool m_allowOtherCharts = false;
    std::optional<com::KeyedCollection<std::shared_ptr<ItemTypeRule>>> m_rules;
};

} // namespace WXN8_Template
