#include "Wxn8_SettingRZK/context/StartFigures.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"

#include "WXN8_AcctgTables/StartMove.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <optional>

namespace Wxn8_SettingRZK::StartFigures {

namespace {

struct Kept
{
    std::optional<WXN8_AcctgTables::PlanStart> opening;
    WXN8_AcctgTables::PlanStart laidOut; // the start the tables' figures stand for now
    QStringList tables;                  // the tables a move changed, as they were when the wizard opened
};

Kept& kept()
{
    static Kept value;
    return value;
}

WXN8_AcctgTables::PlanStart planStart()
{
    return {com::CInt(PlanValues::setting(QStringLiteral("StartingMonth"))),
            com::CInt(PlanValues::setting(QStringLiteral("StartingYear")))};
}

QString told(const WXN8_AcctgTables::StartMoved& moved, const WXN8_AcctgTables::PlanStart& start)
{
    if (moved.rowsLeft.isEmpty() && moved.pastYearsLeft.isEmpty())
        return QString();
    const auto texts = SettingSteps::pageItem(QStringLiteral("main"));
    QString text = texts->ItemValue(QStringLiteral("figures-moved"));
    if (!moved.rowsLeft.isEmpty())
        text +=
            QStringLiteral("\n\n") + texts->ItemValue(QStringLiteral("months-moved"))
                                         .replace(QStringLiteral("#Rows#"), moved.rowsLeft.join(QStringLiteral(", ")));
    if (!moved.pastYearsLeft.isEmpty())
        text += QStringLiteral("\n\n") +
                texts->ItemValue(QStringLiteral("past-years-moved"))
                    .replace(QStringLiteral("#Years#"), moved.pastYearsLeft.join(QStringLiteral(", ")))
                    .replace(QStringLiteral("#Year#"), QString::number(start.year));
    return text + QStringLiteral("\n\n") + texts->ItemValue(QStringLiteral("figures-put-back"));
}

} // namespace

void open()
{
    kept() = {};
    try {
        kept().opening = planStart();
        kept().laidOut = *kept().opening;
    } catch (const com::ComError&) {
        // A plan without a start has no months to follow.
    }
}

QString follow()
{
    Kept& state = kept();
    auto* workbook = SettingSteps::document().Workbook();
    if (!state.opening || !workbook)
        return QString();
    const WXN8_AcctgTables::PlanStart now = planStart();
    if (now.monthsTo(state.laidOut) == 0)
        return QString();
    state.laidOut = now;
    // Every start is laid out from the tables as they were when the wizard opened.
    const WXN8_AcctgTables::StartMoved moved = workbook->FollowStart(*state.opening, state.tables);
    state.tables += moved.before;
    return told(moved, now);
}

void putBack()
{
    Kept& state = kept();
    auto* workbook = SettingSteps::document().Workbook();
    if (state.tables.isEmpty() || !workbook)
        return;
    // The settings are back as they were: the tables follow no move, they are only put back.
    workbook->FollowStart(planStart(), state.tables);
}

void release()
{
    kept() = {};
}

} // namespace Wxn8_SettingRZK::StartFigures
