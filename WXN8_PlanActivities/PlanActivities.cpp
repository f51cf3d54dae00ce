/*
 * Holds a plan's reminders, reads and writes them as XML, and passes due checks and actions to the
 * host as signals. Each reminder read here gets a plain back pointer to this list, which Destroy
 * clears before the reminders are replaced or the list dies. The changed state is spread over the
 * list's own flag and the flags of the reminders.
 */
#include "WXN8_PlanActivities/PlanActivities.h"

#include "WXN8_PlanActivities/Activity.h"
#include "WXN8_PlanActivities/ActivityWindows.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanActivities {

namespace {

const com::ClassRegistry::TypedRegistrar<PlanActivities> registered("WXN8_PlanActivities.PlanActivities");

} // namespace

PlanActivities::PlanActivities(QObject* parent) : QObject(parent) {}

PlanActivities::~PlanActivities()
{
    // Reminders are shared and may outlive the list, so their back pointers are cleared before it
    // goes.
    Destroy();
}

std::shared_ptr<ActivityCollection> PlanActivities::Activities()
{
    if (!m_activities)
        m_activities = std::make_shared<ActivityCollection>();
    return m_activities;
}

void PlanActivities::Init(const QString& LocaleID, const QString& HelpFile)
{
    m_localeId = LocaleID;
    m_helpFile = HelpFile;
}

bool PlanActivities::Dirty() const
{
    // The own flag covers what no remaining reminder can tell, such as a removal.
    if (m_dirty)
        return true;
    if (!m_activities)
        return false;
    for (const auto& activity : *m_activities) {
        if (activity->Dirty())
            return true;
    }
    return false;
}

void PlanActivities::setDirty(bool dirty)
{
    m_dirty = dirty;
    if (!m_activities)
        return;
    for (const auto& activity : *m_activities)
        activity->setDirty(dirty);
}

QString PlanActivities::GetNewKey()
{
    const auto activities = Activities();
    // The search starts at 1 each time and so fills gaps: with x1 and x3 taken the result is x2.
    // The key is not reserved; a second call before the reminder is added gives the same one.
    for (qint64 n = 1;; ++n) {
        const QString key = u"x"_s + QString::number(n);
        if (!activities->contains(key))
            return key;
    }
}

XmlNode PlanActivities::Value()
{
    XmlDocument document;
    XmlNode root = document.createElement(u"PlanActivities"_s);
    document.appendChild(root);
    for (const auto& activity : *Activities())
        root.appendChild(activity->Value());
    return root;
}

void PlanActivities::setValue(const XmlNode& element)
{
    // Detach the old reminders first: whoever still holds one must not reach this list through it.
    // The new collection replaces the old object rather than emptying it.
    Destroy();
    m_activities = std::make_shared<ActivityCollection>();
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != u"Activity"_s)
            continue;
        auto activity = std::make_shared<Activity>();
        activity->setParentList(this);
        activity->setValue(child);
        // The ID is known only after setValue has read the element, so the duplicate test comes
        // between reading and adding.
        if (m_activities->contains(activity->ID()))
            com::raise(com::ComError::KeyAlreadyAssociated,
                       u"WXN8_PlanActivities.PlanActivities"_s,
                       u"Two reminders have the ID "_s + activity->ID() + u'.');
        m_activities->add(activity, activity->ID());
    }
}

void PlanActivities::Show()
{
    ActivityWindows::current().showList(*this);
}

void PlanActivities::Check()
{
    // A copy: a handler may change the list while the due windows run.
    const QList<std::shared_ptr<Activity>> activities = Activities()->items();
    for (const auto& activity : activities) {
        if (activity->IsAvailable() && activity->Check())
            emit CheckActivity(activity->ID());
        // Read after the check and apart from its result, so a reminder switched off in its due
        // window is reported in the same pass. One that was inactive before is reported as well,
        // at each call.
        if (!activity->Active())
            emit DisableActivity(activity->ID());
    }
}

void PlanActivities::Destroy()
{
    if (!m_activities)
        return;
    // Only the back pointers go; the reminders stay in the collection.
    for (const auto& activity : *m_activities)
        activity->setParentList(nullptr);
}

XmlNode PlanActivities::raiseRunAction(const XmlNode& ActionXML)
{
    // The handler fills this by reference during the emit, which needs a direct connection; with
    // no handler the node stays as constructed.
    XmlNode result;
    emit RunAction(ActionXML, result);
    return result;
}

} // namespace WXN8_PlanActivities
