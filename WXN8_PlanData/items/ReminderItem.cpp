/*
 * Turns one reminder into an XML element and reads it back; the dates and the recurrence option
 * and pattern stay plain text that is not interpreted here. Serialize writes the children in a
 * fixed order, while Deserialize matches them by tag name and accepts them in any order. Both log
 * a com::ComError instead of passing it on: a failed write gives empty text, a failed child costs
 * only that child's value. The id is a QVariant, so that a missing id can be told from an empty
 * one.
 */
#include "WXN8_PlanData/items/ReminderItem.h"

#include "WXN8_PlanData/items/ItemValueText.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ComError.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNode.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.ReminderItem", ReminderItem);

ReminderItem::ReminderItem(QObject* parent) : QObject(parent) {}

ReminderItem::~ReminderItem() = default;

QString ReminderItem::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName)
{
    Q_UNUSED(SerializeOptions);
    try {
        // Children sit one level below the element: with Level 1 its tags are indented at 1 and
        // the children at 2.
        const QString lineStart = u"\r\n"_s + Helper::Indent(qint16(Level + 1));
        // Writes the value as it is, so it suits only flags and numbers; free text goes through
        // textChild, or a "<" in a title would break the markup.
        auto child = [&](const QString& name, const QString& value) -> QString {
            return lineStart + u'<' + name + u'>' + value + u"</"_s + name + u'>';
        };
        auto textChild = [&](const QString& name, const QString& value) -> QString {
            return child(name, Helper::EscapeXMLText(value));
        };
        // The id is escaped too, so a key from outside cannot break the element.
        QString text = Helper::Indent(Level) + u'<' + RootTagName + u" id=\""_s +
                       platform::xml::escapeAttribute(ItemValueText::keyText(m_id)) + u"\">"_s;
        text += child(u"active"_s, Helper::BoolToText(IsActive));
        text += child(u"deleted"_s, Helper::BoolToText(IsDeleted));
        text += textChild(u"title"_s, m_title);
        text += textChild(u"reminder"_s, Reminder);
        text += textChild(u"startdate"_s, StartDate);
        text += textChild(u"enddate"_s, EndDate);
        text += textChild(u"recurringoption"_s, RecurringOption);
        text += textChild(u"recurringpattern"_s, RecurringPattern);
        text += child(u"recurringfactor"_s, QString::number(RecurringFactor));
        text += child(u"timesshown"_s, QString::number(TimesShown));
        text += child(u"readonly"_s, Helper::BoolToText(IsReadOnly));
        text += u"\r\n"_s + Helper::Indent(Level) + u"</"_s + RootTagName + u'>';
        // XML 1.0 does not allow the NUL character even in escaped form, so one left in a user's
        // text would make the whole element unreadable.
        text.remove(QChar(0));
        return text;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"ReminderItem::Serialize"_s);
        return QString();
    }
}

void ReminderItem::Deserialize(const QVariant& SerialData)
{
    XmlNode element;
    try {
        // A failure here returns before any field is touched, so the reminder keeps its earlier
        // state.
        element = Helper::GetXMLElement(SerialData, u"reminderitem"_s);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"ReminderItem::Deserialize"_s);
        return;
    }
    if (element.isNull())
        return;
    // The id is replaced even when the attribute is missing, whereas a field whose child is
    // missing keeps its value. Loading into a reminder already in use can therefore leave old
    // values beside the new id.
    m_id = element.hasAttribute(u"id"_s) ? QVariant(element.attribute(u"id"_s)) : com::NullValue();
    for (XmlNode part = element.firstChild(); !part.isNull(); part = part.nextSibling()) {
        if (!part.isElement())
            continue;
        // The try block covers one child at a time, so a `recurringfactor` that fails to convert
        // does not stop a `timesshown` after it from being read.
        try {
            const QString name = part.nodeName();
            // Every value starts as text. `recurringfactor` is converted by the rules of the
            // default QLocale, so its reading can depend on that setting, while `timesshown` goes
            // through leadingLong.
            const QString value = part.text();
            if (name == u"active"_s)
                IsActive = Helper::TextToBool(value);
            else if (name == u"deleted"_s)
                IsDeleted = Helper::TextToBool(value);
            else if (name == u"readonly"_s)
                IsReadOnly = Helper::TextToBool(value);
            else if (name == u"title"_s)
                m_title = value;
            else if (name == u"reminder"_s)
                Reminder = value;
            else if (name == u"startdate"_s)
                StartDate = value;
            else if (name == u"enddate"_s)
                EndDate = value;
            else if (name == u"recurringoption"_s)
                RecurringOption = value;
            else if (name == u"recurringpattern"_s)
                RecurringPattern = value;
            else if (name == u"recurringfactor"_s)
                RecurringFactor = com::CLng(QVariant(value), QLocale());
            else if (name == u"timesshown"_s)
                TimesShown = ItemValueText::leadingLong(value);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"ReminderItem::Deserialize"_s);
            // A value that does not convert leaves its field as it was.
        }
    }
}

QString ReminderItem::Serialize()
{
    // Uses the same tag name that Deserialize asks for, so the text can be loaded again.
    return Serialize(sxmlDefault, 1, u"reminderitem"_s);
}

std::shared_ptr<QObject> ReminderItem::Myself()
{
    // lock() gives null when no shared_ptr owns the reminder, where shared_from_this() would
    // throw.
    return weak_from_this().lock();
}

QString ReminderItem::ID() const
{
    // A text form made on each call; IDValue() returns the stored variant, in which a null id can
    // still be recognised.
    return com::CStr(m_id);
}

} // namespace WXN8_PlanData
