/*
 * Decides when a reminder is due, moves it on once it has been shown, and converts it to and from
 * XML. Check is the main path: Test compares today with the dates, the repeat pattern then sets
 * the next start or ends the reminder, m_dirty records the change, and Fire opens the window. The
 * availability condition is not part of that path, so a caller that cares about it has to ask
 * IsAvailable itself. Reading starts from the same defaults as a new reminder.
 */
#include "WXN8_PlanActivities/Activity.h"

#include "WXN8_PlanActivities/ActivityDates.h"
#include "WXN8_PlanActivities/ActivityWindows.h"
#include "WXN8_PlanActivities/PlanActivities.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanActivities {

namespace {

const QString kSource = u"WXN8_PlanActivities.Activity"_s;

[[noreturn]] void raiseBadElement(const QString& what)
{
    com::raise(com::ComError::InvalidProcedureCall, kSource, what);
}

// Looks at direct children only and takes the first match; the result is a null node when there is
// none.
XmlNode optionalChild(const XmlNode& element, const QString& name)
{
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == name)
            return child;
    }
    return XmlNode();
}

// Raises only when the element is absent; an empty one passes, and the caller deals with its text.
XmlNode requiredChild(const XmlNode& element, const QString& name)
{
    const XmlNode child = optionalChild(element, name);
    if (child.isNull())
        raiseBadElement(u"The reminder has no "_s + name + u" element."_s);
    return child;
}

/** A number (non-zero is true) or the words true and false; `fallback` when missing or unreadable. */
bool readFlag(const XmlNode& element, const QString& name, bool fallback)
{
    const XmlNode child = optionalChild(element, name);
    if (child.isNull())
        return fallback;
    const QString text = child.text().trimmed();
    bool ok = false;
    // Tries a number first: "-1" and "1" are true, "0" is false. Text such as "yes" or an empty
    // element gives the fallback.
    const double number = text.toDouble(&ok);
    if (ok)
        return number != 0.0;
    if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

void appendText(XmlDocument& document, XmlNode& parent, const QString& name, const QString& text)
{
    XmlNode child = document.createElement(name);
    child.setText(text);
    parent.appendChild(child);
}

// Writes true as -1, which readFlag takes as true because it is not zero.
QString flagText(bool value)
{
    return value ? u"-1"_s : u"0"_s;
}

} // namespace

Activity::Activity(QObject* parent) : QObject(parent)
{
    resetToDefaults();
}

Activity::~Activity() = default;

// Leaves m_parent alone, so a reminder that is read again stays connected to its list.
void Activity::resetToDefaults()
{
    const com::Date today = ActivityDates::today();
    m_id.clear();
    m_title = u"New Activity"_s;
    m_reminder.clear();
    m_startDate = ActivityDates::addMonth(today);
    // This end lies before the default start, which has no effect while m_useEndDate is false.
    // Whoever switches the end date on has to set a fitting one, or Test stays false.
    m_endDate = ActivityDates::addDays(today, 1);
    m_repeatPattern = Repeat_None;
    m_active = true;
    m_dirty = false;
    m_useEndDate = false;
    m_available = XmlNode();
}

void Activity::ShowProperties()
{
    ActivityWindows::current().showProperties(*this);
}

// Both limits are included: with a start on 5 May and a used end on 7 May, the reminder is due on
// the 5th, 6th and 7th.
bool Activity::Test() const
{
    const com::Date today = ActivityDates::today();
    if (!m_active || m_startDate > today)
        return false;
    return !m_useEndDate || !(today > m_endDate);
}

bool Activity::IsAvailable()
{
    if (m_available.isNull() || !m_parent)
        return true;
    const XmlNode result = m_parent->raiseRunAction(m_available);
    // A host that gives no answer counts as agreement, just like a missing condition or list.
    if (result.isNull())
        return true;
    return com::CBool(result.nodeTypedValue());
}

// The new state is set before Fire because the window is modal: a further Check while it is open
// already finds the reminder moved on. A pattern outside the four cases changes nothing, so the
// reminder is due again at the next Check.
bool Activity::Check()
{
    if (!Test())
        return false;
    const com::Date today = ActivityDates::today();
    switch (m_repeatPattern) {
    case Repeat_None:
        m_active = false;
        m_dirty = true;
        break;
    case Repeat_Daily:
        // Counts from today, so missed days are dropped: a start on 1 May checked on 5 May moves
        // to 6 May.
        m_startDate = ActivityDates::addDays(today, 1);
        m_dirty = true;
        break;
    case Repeat_Weekly:
        // Steps from the old start to keep the weekday: 1 May checked on 16 May goes over 8 and 15
        // to 22 May. A start of today still moves a full week.
        do {
            m_startDate = ActivityDates::addDays(m_startDate, 7);
        } while (!(m_startDate > today));
        m_dirty = true;
        break;
    case Repeat_Monthly:
        // Steps from the old start as well: 5 January checked on 20 March ends at 5 April.
        do {
            m_startDate = ActivityDates::addMonth(m_startDate);
        } while (!(m_startDate > today));
        m_dirty = true;
        break;
    default:
        break;
    }
    Fire();
    return true;
}

void Activity::Fire()
{
    ActivityWindows::current().fire(*this);
}

XmlNode Activity::Value() const
{
    XmlDocument document;
    XmlNode element = document.createElement(u"Activity"_s);
    document.appendChild(element);
    element.setAttribute(u"ID"_s, m_id);
    appendText(document, element, u"Title"_s, m_title);
    appendText(document, element, u"Reminder"_s, m_reminder);
    appendText(document, element, u"StartDate"_s, ActivityDates::toText(m_startDate));
    appendText(document, element, u"EndDate"_s, ActivityDates::toText(m_endDate));
    appendText(document, element, u"RepeatPattern"_s, QString::number(m_repeatPattern));
    appendText(document, element, u"Active"_s, flagText(m_active));
    appendText(document, element, u"UseEndDate"_s, flagText(m_useEndDate));
    // Appends a copy, since appending the node itself would take it out of the tree it belongs to.
    if (!m_available.isNull())
        element.appendChild(m_available.cloneNode(true));
    return element;
}

// The reset comes first, so after a raise the old content is gone and the object holds defaults
// mixed with the parts read so far.
void Activity::setValue(const XmlNode& element)
{
    resetToDefaults();
    if (!element.hasAttribute(u"ID"_s))
        raiseBadElement(u"The reminder has no ID."_s);
    m_id = element.attribute(u"ID"_s);
    m_title = requiredChild(element, u"Title"_s).text();
    // The parser hands line ends over as LF; the reminder keeps CR LF in memory.
    QString reminder = requiredChild(element, u"Reminder"_s).text();
    // Reduces CR LF to LF first; otherwise the next step would turn an existing CR LF into CR CR
    // LF.
    reminder.replace(u"\r\n"_s, u"\n"_s);
    m_reminder = reminder.replace(u'\n', u"\r\n"_s);
    // An empty date keeps the default and marks the reminder dirty, because it now differs from
    // the element it came from.
    const auto readDate = [&](const QString& name, com::Date* date) {
        const QString text = requiredChild(element, name).text();
        if (text.isEmpty()) {
            m_dirty = true;
            return;
        }
        bool ok = false;
        const com::Date value = ActivityDates::fromText(text, &ok);
        if (!ok)
            raiseBadElement(u"The reminder's "_s + name + u" is not a date: "_s + text);
        *date = value;
    };
    readDate(u"StartDate"_s, &m_startDate);
    readDate(u"EndDate"_s, &m_endDate);
    bool ok = false;
    const int pattern = requiredChild(element, u"RepeatPattern"_s).text().trimmed().toInt(&ok);
    if (!ok)
        raiseBadElement(u"The reminder's RepeatPattern is not a number."_s);
    // Any whole number is accepted here; Check deals with unknown patterns.
    m_repeatPattern = pattern;
    m_active = readFlag(element, u"Active"_s, m_active);
    m_useEndDate = readFlag(element, u"UseEndDate"_s, m_useEndDate);
    m_available = optionalChild(element, u"Available"_s);
}

} // namespace WXN8_PlanActivities
