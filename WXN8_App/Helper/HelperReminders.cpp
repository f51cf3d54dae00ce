/*
 * Loads the reminders into a fresh component, lets it show or check them, and writes them back if
 * it reports a change. Both public commands go through runPlanActivities, which wires the
 * component's signals before starting it and tears it down on success and failure alike.
 * GetPlanActivities hands out a loaded component without that wiring or cleanup. The dirty flags
 * of the store and the component decide what counts as a change by the user.
 */
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/Helper.h"

#include "WXN8_PlanActivities/PlanActivities.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

// The plan's reminders: kept in the "Activities" setting, shown and checked through the reminders component.

using namespace Qt::Literals::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_PlanActivities::PlanActivities;

namespace WXN8_App {

namespace {

void storeActivities(WXN8_PlanData::IData& data, PlanActivities& list)
{
    data.OtherSettings()->Add(WXN8_PlanData::prefMisc, u"Activities"_s, QVariant::fromValue(list.Value()));
}

/** The reminders of the plan in a new component; the store is left as dirty as it was. */
std::shared_ptr<PlanActivities> loadActivities(const AppCalls& app)
{
    const auto data = app.planStore();
    auto list = std::make_shared<PlanActivities>();
    list->Init(appLocale(), HelpLib::programHelpFile());
    const auto stored = data->OtherSettings()->Item(WXN8_PlanData::prefMisc, u"Activities"_s);
    // The stored element is written out as text and parsed again, so the component works on a
    // document apart from the stored one. With no usable element the component keeps the state
    // Init gave it.
    if (stored && stored->Value().canConvert<XmlNode>() && !stored->Value().value<XmlNode>().isNull()) {
        XmlDocument document;
        if (document.loadXML(stored->Value().value<XmlNode>().xml()))
            list->setValue(document.documentElement());
    }
    // The flag is read before the write and put back after it, so opening the reminders does not
    // by itself mark the plan as changed. Clearing the list's own flag makes a later Dirty() mean
    // a change made after loading.
    const bool wasDirty = data->IsDirty();
    storeActivities(*data, *list);
    data->setIsDirty(wasDirty);
    list->setDirty(false);
    return list;
}

} // namespace

QVariant Helper::GetPlanActivities()
{
    return com::fromObject(loadActivities(*m_app));
}

void Helper::ShowPlanActivities()
{
    runPlanActivities(false);
}

void Helper::CheckPlanActivities()
{
    runPlanActivities(true);
}

void Helper::runPlanActivities(bool check)
{
    auto list = loadActivities(*m_app);
    m_planActivities = list;
    // ResultXML is an output reference that the component reads once the signal returns, so this
    // slot has to run directly within the emit; a queued connection would not deliver the result.
    connect(list.get(), &PlanActivities::RunAction, this,
        [this](const XmlNode& ActionXML, XmlNode& ResultXML) { ResultXML = m_app->doAction(ActionXML); });
    connect(list.get(), &PlanActivities::CheckActivity, this,
        [](const QString& ID) { AppCalls::log(u"PlanActivities.Check\t"_s + ID); });
    connect(list.get(), &PlanActivities::DisableActivity, this,
        [](const QString& ID) { AppCalls::log(u"PlanActivities.Disable\t"_s + ID); });
    // Used on both ways out. The component is destroyed before the member lets go of it, and the
    // local pointer keeps the object alive until then.
    auto finish = [&] {
        list->Destroy();
        m_planActivities.reset();
    };
    try {
        if (check)
            list->Check();
        else
            list->Show();
        // Saving comes before finish, while the component still holds its data. If Show or Check
        // throws, this step is skipped and the store keeps what loadActivities put there.
        if (list->Dirty()) {
            const auto data = m_app->planStore();
            storeActivities(*data, *list);
            data->setIsDirty(true);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace WXN8_App
