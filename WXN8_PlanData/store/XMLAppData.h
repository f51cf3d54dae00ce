#pragma once

#include "WXN8_PlanData/interfaces/IAppData.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace WXN8_PlanData {

class IData;

/** The plan's template data over its `appdata` element. */
class XMLAppData : public IAppData
{
public:
    void Init(IData* oData);

    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    /** Each child of the given `appdata` root replaces the held element's first child of its name, or is appended. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    platform::xml::XmlNode XMLObject() const override;
    void setXMLObject(const platform::xml::XmlNode& value) override;
    void TriggerConditionUpdate(const QString& Setting, QVariant& Value) override;

    /** "dispose" (any case) drops the element and the store. */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    IData* store() const { return m_store; }
    /** "[[name]]" replaced by the plan setting's text; a setting that names itself is not expanded again. */
    QVariant ExpandSettingPlaceholders(const QVariant& value);

private:
    /** One `item` or `trigger` of a rule, copied with its attributes. */
    struct Action
    {
        bool trigger = false;
        QString id;
        QString key;
        QString property;
        QString value;
    };

    /** Actions of a rule: its items, its triggers, then those of the first matching nested rule; raises. */
    QList<Action> CollectConditionTriggers(const platform::xml::XmlNode& condition);
    void ApplyConditionTriggers(const QList<Action>& actions);
    void applyItem(const Action& action);
    void RunConditionById(const platform::xml::XmlNode& condition);
    /** "True"/"False" for a Boolean, the en-US text otherwise; raises for a value without text. */
    static QString settingText(const QVariant& value);
    /** The current text of a plan setting; false when there is none. */
    bool planSettingText(const QString& name, QString* text);
    void forcePlanEvent(const QString& actionId);
    QList<platform::xml::XmlNode> topConditions() const;

    IData* m_store = nullptr;
    platform::xml::XmlNode m_element;
    QStringList m_running;
};

} // namespace WXN8_PlanData
