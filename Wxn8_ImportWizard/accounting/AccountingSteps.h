#pragma once

#include "Wxn8_ImportWizard/UserSet.h"

#include "WXN8_AcctgTables/FiscalYear.h"
#include "WXN8_AcctgTables/StartMove.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace WXN8_AcctgTables {
class ImportedFigures;
class PlanTables;
} // namespace WXN8_AcctgTables
namespace WXN8_PlanData {
class PlanData;
}
namespace WXN8_Wizard {
class Wizard;
}

namespace Wxn8_ImportWizard {

class MenuDropdown;

/** What the two accounting imports' step sequences read and fill alike. */
namespace AccountingSteps {

/**
 * The fiscal-year list's entries: one per year the books keep, in the order of `years` (the latest first), each from
 * `firstMonth` of its year to the month before it; a year without figures says so.
 */
QStringList fiscalYears(qint16 firstMonth, const QList<WXN8_AcctgTables::BookYear>& years);
/** The entry a fiscal-year list starts on: the latest year with figures, or the first entry when none has any. */
int latestWithFigures(const QList<WXN8_AcctgTables::BookYear>& years);
/** The year of the list entry stored under `key`; raises 9 when the store holds no entry of `years`. */
qint16 chosenYear(const UserSet& store, UserSetEnum key, const QList<WXN8_AcctgTables::BookYear>& years);
/** Whether the choice stored under `key` is chosen or ticked; false when the page or the choice was not there. */
bool chosen(const UserSet& store, UserSetEnum key, const QString& choice);
/** Whether the page stored under `key` offered the choice. */
bool offered(const UserSet& store, UserSetEnum key, const QString& choice);
/** A plan setting as a Boolean; a plan without the setting reads as the setting switched off. */
bool planSetting(WXN8_PlanData::PlanData* plan, const QString& name);
/** Whether the plan's outline holds the item `id`: a table the plan shows, under the plan's answers. */
bool planHolds(WXN8_PlanData::PlanData* plan, const QString& id);
/** The plan setting "StartingYear". */
qint16 startingYear(WXN8_PlanData::PlanData* plan);
/** The plan's first month and year, its settings "StartingMonth" and "StartingYear". */
WXN8_AcctgTables::PlanStart planStart(WXN8_PlanData::PlanData* plan);
/**
 * A value the imports keep with the plan under `key`: among its other settings, or among its plan settings in a plan
 * kept in a document, which keeps no other settings; empty when none is kept.
 */
QString keptValue(WXN8_PlanData::PlanData* plan, const QString& key);
/** Keeps `value` with the plan under `key`, where `keptValue` reads it; an empty or null value keeps none. */
void keepValue(WXN8_PlanData::PlanData* plan, const QString& key, const QVariant& value);
/** What the accounting imports wrote into the plan's rows from the books, as the plan keeps it. */
WXN8_AcctgTables::ImportedFigures importedFigures(WXN8_PlanData::PlanData* plan);
/** The item texts, by id, of the tables the exchanges give rows, as `tables` holds them now. */
QMap<QString, QString> rowsFromBooks(WXN8_AcctgTables::PlanTables& tables);
/**
 * A run that found the tables as `before` (`rowsFromBooks`) wrote its figures: the plan keeps what it wrote, at the
 * start the plan has now, so that they are not taken for typed ones when a later import moves them.
 */
void recordImported(WXN8_PlanData::PlanData* plan,
                    WXN8_AcctgTables::PlanTables& tables,
                    const QMap<QString, QString>& before);
/**
 * Readies the plan's tables (`tables`, as the run's exchange reaches them) for a run that makes the plan start at
 * `to`: every table's figures follow their months, as Plan Setup moves them, and Past Performance its years; the
 * months that come in take the inputs of the month next to them but in the blocks the books write. Answers what
 * moved, to put back when the run fails and to name on the last page; what the imports wrote counts as no typed
 * figure.
 */
WXN8_AcctgTables::StartMoved moveWithStart(WXN8_PlanData::PlanData* plan,
                                           WXN8_AcctgTables::PlanTables& tables,
                                           const WXN8_AcctgTables::PlanStart& to);
/**
 * Tells the plan's workbook that the plan's table items changed outside it ("TableDataChanged"), so that it reads
 * them again before a run reads or writes its cells.
 */
void tablesChanged(WXN8_PlanData::PlanData* plan);
/** Puts the table item texts `before` back into `tables`, and tells the plan's workbook; nothing when there are none.
 */
void putBack(WXN8_PlanData::PlanData* plan, WXN8_AcctgTables::PlanTables& tables, const QStringList& before);
/** The tables the exchange reads and writes; raises 91 when it has none. */
WXN8_AcctgTables::PlanTables& tablesOf(WXN8_AcctgTables::PlanTables* tables);
/**
 * What the last page of an import adds to its text: what left the tables with the plan's new start (`moved`: the
 * rows whose imported figures left, then `typedLeft`, the typed figures the user let go, as `typedFiguresLeft` gives
 * them), the months that came in filled and the rows whose copied figure may be its month's alone, the past years
 * left as the owner typed them (`yearsLeft`, empty when none), the closing entries of a period past the twelfth
 * counted in the year's last month (`yearEnd`), then what the books hold that is no number, the first twelve and how
 * many more. `text` gives the page's texts by id ("past-years-moved", "months-moved", "typed-figures-gone",
 * "months-filled", "months-span", "months-once", "past-years-left", "year-end", "unread", "unread-more").
 */
QString importNotes(const WXN8_AcctgTables::StartMoved& moved,
                    const QString& typedLeft,
                    const QStringList& unread,
                    const QString& yearsLeft,
                    const std::function<QString(const QString& id)>& text,
                    const QStringList& yearEnd = {});
/**
 * The figures typed into the plan that moving its start took out of its first year (`moved.typedLeft`), a line a
 * row: "Other sales: January 2025 (4,444), June 2025 (6,666)".
 */
QString typedFiguresLeft(const WXN8_AcctgTables::StartMoved& moved);
/** Fills a fiscal-year page and chooses entry `chosen`; the page stores the chosen index under `key`. */
void fillFiscalYears(MenuDropdown& step,
                     const std::shared_ptr<UserSet>& store,
                     UserSetEnum key,
                     const QStringList& entries,
                     int chosen,
                     qint32 helpId,
                     const QString& subTitle,
                     const QString& footer);
/**
 * A run has changed the plan: the window offers Close instead of Cancel, which could no longer undo it, and no Back,
 * which would lead to a run again.
 */
void importDone(WXN8_Wizard::Wizard& wizard);

} // namespace AccountingSteps

} // namespace Wxn8_ImportWizard
