/*
 * Reads and writes the current plan's settings through SettingSteps and works out from them
 * whether a question applies and has been answered. That state is kept in the plan itself, in
 * companion settings named after the question: `isDone` combines `isReady` and `isModified`, which
 * read the companions through `setting` and `isTrue`. Nothing is cached here, so a change shows at
 * the next call.
 */
#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace Wxn8_SettingRZK::PlanValues {

namespace {

// Added to a setting's name to find its companion: "Logo" has its state in "Logo_IsReady" and
// "Logo_IsModified".
const QString kReady = QStringLiteral("_IsReady");
const QString kModified = QStringLiteral("_IsModified");

} // namespace

QVariant setting(const QString& name)
{
    const auto item = SettingSteps::planSettings().Item(name);
    return item ? item->Value() : QVariant();
}

QVariant requiredSetting(const QString& name)
{
    const auto item = SettingSteps::planSettings().Item(name);
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    return item->Value();
}

bool hasSetting(const QString& name)
{
    return SettingSteps::planSettings().Exists(name);
}

void setSetting(const QString& name, const QVariant& value)
{
    SettingSteps::planSettings().Add(name, value);
}

QVariant otherSetting(qint32 type, const QString& name)
{
    // A plan without the whole collection is an error, while a missing item in it just gives an
    // empty value.
    const auto settings = SettingSteps::data().OtherSettings();
    if (!settings)
        com::raise(com::ComError::ObjectVariableNotSet);
    const auto item = settings->Item(WXN8_PlanData::PreferencesEnum(type), name);
    return item ? item->Value() : QVariant();
}

QString text(const QVariant& value)
{
    if (com::isEmpty(value) || com::isNull(value))
        return QString();
    // Handled before CStr so that the words are fixed here.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return com::CStr(value);
}

bool isTrue(const QVariant& value)
{
    if (com::isEmpty(value) || com::isNull(value))
        return false;
    // Text that CBool cannot convert raises a ComError, which counts as false; other exceptions
    // pass through.
    try {
        return com::CBool(value);
    } catch (const com::ComError&) {
        return false;
    }
}

bool isReady(const QString& name)
{
    return hasSetting(name) && isTrue(setting(name + kReady));
}

bool isModified(const QString& name)
{
    return hasSetting(name) && isTrue(setting(name + kModified));
}

bool isDone(const QString& name)
{
    // Only a question that is ready and not yet modified is still open. A setting the plan lacks
    // is not ready, so it counts as done.
    return !isReady(name) || isModified(name);
}

void refreshOutline()
{
    const auto outline = SettingSteps::plan().Outline();
    if (!outline)
        com::raise(com::ComError::ObjectVariableNotSet);
    outline->RefreshOptimized();
}

} // namespace Wxn8_SettingRZK::PlanValues
