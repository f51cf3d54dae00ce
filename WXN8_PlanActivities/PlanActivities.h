#pragma once

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace WXN8_PlanActivities {

class Activity;

using ActivityCollection = com::KeyedCollection<std::shared_ptr<Activity>>;

/**
 * The reminders of a plan, kept by the host in the plan's other setting "Activities". Reminders fall due only
 * when the host calls Check; Show opens the list window.
 */
class PlanActivities : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int LangID READ LangID WRITE setLangID)
    Q_PROPERTY(bool Dirty READ Dirty WRITE setDirty)

public:
    Q_INVOKABLE explicit PlanActivities(QObject* parent = nullptr);
    ~PlanActivities() override;

    /** Keyed by ID, in the order of the XML; created empty on first use. */
    std::shared_ptr<ActivityCollection> Activities();
    void setActivities(const std::shared_ptr<ActivityCollection>& activities) { m_activities = activities; }
    /** Stored only. */
    int LangID() const { return m_langId; }
    void setLangID(int id) { m_langId = id; }
    /** The locale of the library's texts ("en-us") and the help file of its windows. */
    Q_INVOKABLE void Init(const QString& LocaleID, const QString& HelpFile);
    /** True when the list or any reminder changed; setting it sets the list and every reminder. */
    bool Dirty() const;
    void setDirty(bool dirty);
    /** "x" and the smallest number from 1 that is no key yet. */
    Q_INVOKABLE QString GetNewKey();
    /** The whole list as a `PlanActivities` element in a new document. */
    platform::xml::XmlNode Value();
    /** Replaces the reminders by the `Activity` children of `element`; raises on a faulty child, keeping those read. */
    void setValue(const platform::xml::XmlNode& element);
    /** Opens the list window modally. */
    Q_INVOKABLE void Show();
    /** Checks every available reminder in order, raising CheckActivity and DisableActivity. */
    Q_INVOKABLE void Check();
    /** Drops every reminder's back reference to this list. */
    Q_INVOKABLE void Destroy();

    QString localeID() const { return m_localeId; }
    QString helpFile() const { return m_helpFile; }
    /** The list's own changed flag, without the reminders' flags. */
    void setOwnDirty(bool dirty) { m_dirty = dirty; }

    /** Asks the host to run `ActionXML`; what the handler leaves in ResultXML comes back. */
    platform::xml::XmlNode raiseRunAction(const platform::xml::XmlNode& ActionXML);

signals:
    void RunAction(const platform::xml::XmlNode& ActionXML, platform::xml::XmlNode& ResultXML);
    void CheckActivity(const QString& ID);
    void DisableActivity(const QString& ID);

private:
    std::shared_ptr<ActivityCollection> m_activities;
    int m_langId = 0;
    bool m_dirty = false;
    QString m_localeId = QStringLiteral("en-us");
    QString m_helpFile;
};

} // namespace WXN8_PlanActivities
