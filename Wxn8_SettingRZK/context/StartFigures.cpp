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
    const WXN8_AcctgTables::MonthsIn in = WXN8_AcctgTables::monthsIn(from, to);
    const auto texts = SettingSteps::pageItem(QStringLiteral("main"));
    const QString span = in.count == 1 ? monthOf(in.first, 0)
                                       : texts->ItemValue(QStringLiteral("months-span"))
                                             .replace(QStringLiteral("#First#"), monthOf(in.first, 0))
                                             .replace(QStringLiteral("#Last#"), monthOf(in.first, in.count - 1));
    return texts->ItemValue(QStringLiteral("months-filled"))
        .replace(QStringLiteral("#Months#"), span)
        .replace(QStringLiteral("#Month#"), monthOf(in.source, 0));
}

/**
 * In money, what the business may still hold that came in before the new start (a loan received, equipment bought):
 * the figures that left of the rows the texts have words for, with where to type them again; empty when none left.
 */
QString heldBeforeStart(const WXN8_AcctgTables::StartMoved& moved)
{
    const auto texts = SettingSteps::pageItem(QStringLiteral("main"));
    const auto words = texts->resources(QStringLiteral("before-start-figures"));
    QStringList figures;
    for (const WXN8_AcctgTables::TableEdits::FigureLeft& left : moved.typedLeft) {
        const QString said = words->ItemValue(left.row);
        if (!said.isEmpty())
            figures << QString(said)
                           .replace(QStringLiteral("#Amount#"), WXN8_AcctgTables::figureShown(left.figure))
                           .replace(QStringLiteral("#Month#"), monthOf(moved.from, left.month));
    }
    if (figures.isEmpty())
        return QString();
    QString list = figures.first();
    for (qsizetype i = 1; i < figures.size(); ++i)
        list = texts->ItemValue(i + 1 < figures.size() ? QStringLiteral("list-next") : QStringLiteral("list-last"))
                   .replace(QStringLiteral("#List#"), list)
                   .replace(QStringLiteral("#Item#"), figures.at(i));
    QString text = texts->ItemValue(figures.size() == 1 ? QStringLiteral("before-start-one")
                                                        : QStringLiteral("before-start"))
                       .replace(QStringLiteral("#Figures#"), list);
    // The list opens the sentence.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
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
    if (const QString held = heldBeforeStart(moved); !held.isEmpty())
        text += QStringLiteral("\n\n") + held;
    if (!moved.pastYearsLeft.isEmpty())
        text += QStringLiteral("\n\n") +
                texts->ItemValue(QStringLiteral("past-years-moved"))
                    .replace(QStringLiteral("#Years#"), moved.pastYearsLeft.join(QStringLiteral(", ")))
                    .replace(QStringLiteral("#Year#"), QString::number(start.year));
    if (moved.filled)
        text += QStringLiteral("\n\n") + filledMonths(from, start);
    if (!moved.oneOffs.isEmpty())
        text += QStringLiteral("\n\n") +
                texts->ItemValue(QStringLiteral("months-once"))
                    .replace(QStringLiteral("#Month#"), monthOf(WXN8_AcctgTables::monthsIn(from, start).source, 0))
                    .replace(QStringLiteral("#Rows#"), moved.oneOffs.join(QStringLiteral(", ")));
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
