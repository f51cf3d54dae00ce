/*
 * Drives a plan the way a script does, by member name through Dispatch, and compares the results
 * with the typed C++ interface on the same PlanData. Each step's QVariant is the target of the
 * next, so a chain such as settings, item, value becomes nested call()s.
 */
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using com::Dispatch;
using namespace WXN8_PlanData;

namespace {

// A target that is no object is recorded as a failure here, and the null pointer is still returned
// to the caller.
QObject* object(const QVariant& value)
{
    QObject* o = com::objectOf(value);
    EXPECT_NE(o, nullptr);
    return o;
}

// MethodOrGet lets one helper serve both methods such as Add and properties such as Value.
QVariant call(const QVariant& target, const QString& member, QVariantList args = {})
{
    return Dispatch::invoke(object(target), member, Dispatch::MethodOrGet, args);
}

// Scripts reach the store as Plandata.Data.PlanSettings.Item(key).Value and the like.
TEST(PlanScriptObjects, ScriptsReachTheStoreByName)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(testsupport::fixture("full-plan.xml")));
    // The lower-case name is deliberate input: member names are matched without regard to case.
    const QVariant data = Dispatch::get(&plan, "data");
    const QVariant settings = call(data, "PlanSettings");

    EXPECT_EQ(call(call(settings, "Item", {"PlanTitle"}), "Value").toString(), "Coffee & Cake Ltd");
    // An unknown key gives Nothing to a script, not an error.
    EXPECT_TRUE(com::isNothing(call(settings, "Item", {"NoSuchSetting"})));

    call(settings, "Add", {"Employees", qint16(4)});
    EXPECT_EQ(plan.Data()->PlanSettings()->Item("Employees")->Value().toInt(), 4);
    EXPECT_TRUE(call(data, "IsDirty").toBool());

    const QVariant others = call(data, "OtherSettings");
    // The cast passes the enumerator as a plain integer variant.
    call(others, "Add", {qint32(prefTopics), "FontName", "Georgia"});
    EXPECT_EQ(plan.Data()->OtherSettings()->Item(prefTopics, "FontName")->Value().toString(), "Georgia");
    EXPECT_EQ(call(call(others, "Item", {qint32(prefTopics), "FontName"}), "Value").toString(), "Georgia");

    const QVariant topic = call(data, "Item", {"T1", qint32(nodeTopic)});
    EXPECT_EQ(call(topic, "Title").toString(), "Executive Summary");
    EXPECT_NE(com::objectOf(Dispatch::get(&plan, "Outline")), nullptr);
}

TEST(PlanScriptObjects, ClosedPlanHasNoStore)
{
    PlanData plan;
    EXPECT_TRUE(com::isNothing(Dispatch::get(&plan, "Data")));
}

} // namespace
