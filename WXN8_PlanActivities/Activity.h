#pragma once

#include "WXN8_PlanActivities/EnumRepeatPattern.h"

#include "platform/com/Date.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace WXN8_PlanActivities {

class PlanActivities;

/** One reminder: a title and text that fall due on a date, optionally repeating, until an end date. */
class Activity : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Reminder READ Reminder WRITE setReminder)
    Q_PROPERTY(double StartDate READ startDateValue WRITE setStartDateValue)
    Q_PROPERTY(double EndDate READ endDateValue WRITE setEndDateValue)
    Q_PROPERTY(int RepeatPattern READ RepeatPattern WRITE setRepeatPattern)
    Q_PROPERTY(bool Active READ Active WRITE setActive)
    Q_PROPERTY(bool Dirty READ Dirty WRITE setDirty)
    Q_PROPERTY(bool UseEndDate READ UseEndDate WRITE setUseEndDate)

public:
    /** A new reminder: "New Activity", due a month from today, ending tomorrow when the end date is used. */
    explicit Activity(QObject* parent = nullptr);
    ~Activity() override;

    QString ID() const { return m_id; }
    void setID(const QString& id) { m_id = id; }
    QString Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    /** Several lines with CR LF line breaks. */
    QString Reminder() const { return m_reminder; }
    void setReminder(const QString& text) { m_reminder = text; }
    com::Date StartDate() const { return m_startDate; }
    void setStartDate(com::Date date) { m_startDate = date; }
    com::Date EndDate() const { return m_endDate; }
    void setEndDate(com::Date date) { m_endDate = date; }
    int RepeatPattern() const { return m_repeatPattern; }
    void setRepeatPattern(int pattern) { m_repeatPattern = pattern; }
    bool Active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool Dirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }
    bool UseEndDate() const { return m_useEndDate; }
    void setUseEndDate(bool use) { m_useEndDate = use; }
    /** The availability condition, an action element of the host; null when the reminder is always available. */
    platform::xml::XmlNode Available() const { return m_available; }
    void setAvailable(const platform::xml::XmlNode& element) { m_available = element; }
    PlanActivities* Parent() const { return m_parent; }
    void setParentList(PlanActivities* list) { m_parent = list; }

    /** Opens the properties window on this reminder. */
    Q_INVOKABLE void ShowProperties();
    /** Due: active, started on or before today and, when the end date is used, not past it. */
    Q_INVOKABLE bool Test() const;
    /** True without a condition; otherwise the host answers the condition through the list's RunAction. */
    Q_INVOKABLE bool IsAvailable();
    /** When due: moves a repeating reminder on (or ends a single one), shows the due window and returns true. */
    Q_INVOKABLE bool Check();
    /** Shows the due window modally. */
    Q_INVOKABLE void Fire();
    /** The reminder as an `Activity` element in a document of its own. */
    platform::xml::XmlNode Value() const;
    /** Reads an `Activity` element, starting from a new reminder's defaults; raises on a faulty element. */
    void setValue(const platform::xml::XmlNode& element);

private:
    double startDateValue() const { return m_startDate.days(); }
    void setStartDateValue(double days) { m_startDate = com::Date(days); }
    double endDateValue() const { return m_endDate.days(); }
    void setEndDateValue(double days) { m_endDate = com::Date(days); }
    void resetToDefaults();

    QString m_id;
    QString m_title;
    QString m_reminder;
    com::Date m_startDate;
    com::Date m_endDate;
    int m_repeatPattern = Repeat_None;
    bool m_active = true;
    bool m_dirty = false;
    bool m_useEndDate = false;
    platform::xml::XmlNode m_available;
    PlanActivities* m_parent = nullptr;
};

} // namespace WXN8_PlanActivities
