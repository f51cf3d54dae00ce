#include "Wxn8_SettingRZK/context/StartFigures.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/pages/StartDatePage.h"
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"

#include "WXN8_AcctgTables/StartMove.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/html/SyncWait.h"

#include <QtWidgets/QApplication>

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

/** The month `offset` months after `start`, as "January 2026". */
QString monthOf(const WXN8_AcctgTables::PlanStart& start, int offset)
{
    const int index = start.year * 12 + start.month - 1 + offset;
    return StartDatePage::MonthsString().value(index % 12) + u' ' + QString::number(index / 12);
}

/**
 * The months that came into the plan's first year when it moved from `from` to `to`, and the month whose figures
 * they took: the last month held before for a later start, the first for an earlier one.
 */
QString filledMonths(const WXN8_AcctgTables::PlanStart& from, const WXN8_AcctgTables::PlanStart& to)
{
    constexpr int kMonths = 12;
    const int months = from.monthsTo(to);
    const int count = qMin(qAbs(months), kMonths);
    const int first = months > 0 ? kMonths - count : 0;
    const QString source = months > 0 ? monthOf(from, kMonths - 1) : monthOf(from, 0);
    const auto texts = SettingSteps::pageItem(QStringLiteral("main"));
    const QString span = count == 1 ? monthOf(to, first)
                                    : texts->ItemValue(QStringLiteral("months-span"))
                                          .replace(QStringLiteral("#First#"), monthOf(to, first))
                                          .replace(QStringLiteral("#Last#"), monthOf(to, first + count - 1));
    return texts->ItemValue(QStringLiteral("months-filled"))
        .replace(QStringLiteral("#Months#"), span)
        .replace(QStringLiteral("#Month#"), source);
}

/** What moving the start told: in the wizard, with the way back its No gives. */
QString told(const WXN8_AcctgTables::StartMoved& moved,
             const WXN8_AcctgTables::PlanStart& from,
             const WXN8_AcctgTables::PlanStart& start,
             bool inWizard = true)
{
    if (moved.rowsLeft.isEmpty() && moved.pastYearsLeft.isEmpty() && !moved.filled)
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
    if (moved.filled)
        text += QStringLiteral("\n\n") + filledMonths(from, start);
    if (inWizard)
        text += QStringLiteral("\n\n") + texts->ItemValue(QStringLiteral("figures-put-back"));
    return text;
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
    return told(moved, *state.opening, now);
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

void followOutside(WXN8_Document::Document& document, int month, int year)
{
    auto* workbook = document.Workbook();
    const auto* plan = document.Plandata();
    if (!workbook || !plan || !plan->Data())
        return;
    const WXN8_AcctgTables::PlanStart from{month, year};
    const WXN8_AcctgTables::StartMoved moved = workbook->FollowStart(from);
    const auto settings = plan->Data()->PlanSettings();
    const WXN8_AcctgTables::PlanStart now{com::CInt(settings->Item(QStringLiteral("StartingMonth"))->Value()),
                                          com::CInt(settings->Item(QStringLiteral("StartingYear"))->Value())};
    SettingSteps::refreshResourceContext(document);
    const QString said = told(moved, from, now, false);
    if (said.isEmpty())
        return;
    const QString title = SettingSteps::pageItem(QStringLiteral("main"))->ItemValue(QStringLiteral("title"));
    // The answer came in a page's event: the box waits until that event is over.
    platform::html::SyncWait::afterEvent(workbook, [title, said] {
        SetupHooks::ask(QApplication::activeWindow(), title, said, SetupHooks::Buttons::Ok);
    });
}

} // namespace Wxn8_SettingRZK::StartFigures
