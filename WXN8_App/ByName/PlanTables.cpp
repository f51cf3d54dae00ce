/*
 * Builds the member tables for the open plan: its store, its settings, its outline and the items
 * in it. Each function keeps its table in a local static, so the table is built on the first call
 * and the returned reference stays valid afterwards. A row holds a name, a kind of access and an
 * argument count, so a property that callers both read and assign needs a get row and a let row.
 */
#include "WXN8_App/ByName/MemberTables.h"
#include "WXN8_App/ByName/Rows.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::ByName {

using namespace rows;

const com::MemberContract& planData()
{
    static const com::MemberContract table(u"PlanData"_s, {get("Data"), get("Outline"), get("PlanDataStorage")});
    return table;
}

// The plan store (PlanData.Data).
const com::MemberContract& data()
{
    static const com::MemberContract table(
        u"Data"_s, {get("PlanSettings"), get("OtherSettings"), call("Item", 2), call("Save", 1)});
    return table;
}

const com::MemberContract& planSettings()
{
    // UseAutoContentUpdate has an assignment row only, so the table asks nothing about reading it.
    static const com::MemberContract table(u"PlanSettings"_s,
                                           {
                                               call("Item", 1),
                                               call("ItemByIndex", 1),
                                               get("Count"),
                                               call("Add", 2),
                                               let("UseAutoContentUpdate"),
                                           });
    return table;
}

const com::MemberContract& otherSettings()
{
    // Item and Add each take one argument more than in planSettings() (2 and 3 against 1 and 2),
    // so the two collections cannot share a table.
    static const com::MemberContract table(u"OtherSettings"_s, {call("Item", 2), call("Add", 3)});
    return table;
}

// A setting of either collection.
const com::MemberContract& valueItem()
{
    // Value is listed twice because reading and assigning are separate rows; Name is only read.
    static const com::MemberContract table(u"ValueItem"_s,
                                           {get("Name"), get("Value"), let("Value"), call("GetVarType")});
    return table;
}

const com::MemberContract& planOutline()
{
    static const com::MemberContract table(u"PlanOutline"_s,
                                           {call("IsItemQualified", 1), get("Nodes"), call("RefreshOptimized")});
    return table;
}

const com::MemberContract& outlineNodes()
{
    static const com::MemberContract table(u"OutlineNodes"_s, {call("Item", 1)});
    return table;
}

const com::MemberContract& topicItem()
{
    static const com::MemberContract table(u"TopicItem"_s,
                                           {get("ID"), get("Title"), get("Text"), let("Text"), call("Serialize", 1)});
    return table;
}

const com::MemberContract& planStringItem()
{
    static const com::MemberContract table(
        u"PlanStringItem"_s,
        {get("ID"), get("Title"), get("Value"), let("Value"), get("TypeID"), call("Serialize", 1)});
    return table;
}

const com::MemberContract& tableItem()
{
    static const com::MemberContract table(u"TableItem"_s,
                                           {get("ID"), get("Title"), get("View"), call("Serialize", 1)});
    return table;
}

const com::MemberContract& treechartItem()
{
    // Unlike the topic, string and table items, this one has no Serialize row.
    static const com::MemberContract table(u"TreechartItem"_s, {get("ID"), get("Title"), get("TypeID")});
    return table;
}

} // namespace WXN8_App::ByName
