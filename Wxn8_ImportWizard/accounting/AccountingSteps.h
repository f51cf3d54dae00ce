#pragma once

#include "Wxn8_ImportWizard/UserSet.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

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

/** The fiscal-year list's seven entries, three years either side of the plan's first year (index 3). */
QStringList fiscalYears(qint16 firstMonth, qint16 startingYear);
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
/**
 * What the last page of an import adds to its text: the past years left as the owner typed them (`yearsLeft`, empty
 * when none), then what the books hold that is no number, the first twelve and how many more. `text` gives the
 * page's texts by id ("past-years-left", "unread", "unread-more").
 */
QString
importNotes(const QStringList& unread, const QString& yearsLeft, const std::function<QString(const QString& id)>& text);
/** Fills a fiscal-year page and chooses the plan's own year; the page stores the chosen index under `key`. */
void fillFiscalYears(MenuDropdown& step,
                     const std::shared_ptr<UserSet>& store,
                     UserSetEnum key,
                     const QStringList& entries,
                     qint32 helpId,
                     const QString& subTitle,
                     const QString& footer);
/** A run has changed the plan: the window offers Close instead of Cancel, which could no longer undo it. */
void importDone(WXN8_Wizard::Wizard& wizard);

} // namespace AccountingSteps

} // namespace Wxn8_ImportWizard
