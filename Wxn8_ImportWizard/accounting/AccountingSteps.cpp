/*
 * Helpers for the accounting import steps: they read the stored answers, read and write the plan's
 * settings, and word what an import did to the plan. Order matters around a run: rowsFromBooks()
 * is called before the tables are written, and recordImported() compares its result with the
 * tables afterwards and stores the record through keepValue(). moveWithStart() uses that record
 * when the plan's start changes, and the result it returns supplies typedFiguresLeft() and
 * importNotes(). Where a plan is needed and missing, the helpers raise instead of returning a
 * default.
 */
#include "Wxn8_ImportWizard/accounting/AccountingSteps.h"

#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"
#include "Wxn8_ImportWizard/steps/MenuSteps.h"

#include "WXN8_AcctgTables/ImportedFigures.h"
#include "WXN8_AcctgTables/PlanTables.h"
#include "WXN8_AcctgTables/TableWriter.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Wizard.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace Wxn8_ImportWizard::AccountingSteps {

namespace {

// The plan's other setting that keeps what the accounting imports wrote.
const QString kImportedFigures = u"ImportedFigures"_s;

// Null both when nothing is stored under the key and when the stored object is no ChoiceSet, so
// chosen() and offered() answer false in either case.
std::shared_ptr<ChoiceSet> choices(const UserSet& store, UserSetEnum key)
{
    if (!store.Exists(key))
        return nullptr;
    return std::dynamic_pointer_cast<ChoiceSet>(com::objectRefOf(store.item(key)));
}

QString month(int number)
{
    qint16 m = qint16(number);
    return ImportWizard::GetMonth(m);
}

/** The month as "January 2025". */
QString monthOf(const WXN8_AcctgTables::PlanStart& start)
{
    return month(start.month) + u' ' + QString::number(start.year);
}

/** The months that came into the plan's first year with its new start, filled from the month next to them. */
QString filledMonths(const WXN8_AcctgTables::StartMoved& moved,
                     const std::function<QString(const QString& id)>& text)
{
    const WXN8_AcctgTables::MonthsIn in = WXN8_AcctgTables::monthsIn(moved.from, moved.to);
    const QString span = in.count == 1 ? monthOf(in.first)
                                       : text(u"months-span"_s)
                                             .replace(u"#First#"_s, monthOf(in.first))
                                             .replace(u"#Last#"_s, monthOf(in.first.plus(in.count - 1)));
    return text(u"months-filled"_s).replace(u"#Months#"_s, span).replace(u"#Month#"_s, monthOf(in.source));
}

} // namespace

// Makes one entry for each book year, in the order given, because chosenYear() uses the list index
// to find the year again. For April and 2024 the entry is "April 2024 to March 2025"; a year
// without figures is still listed, wrapped in a text that says so.
QStringList fiscalYears(qint16 firstMonth, const QList<WXN8_AcctgTables::BookYear>& years)
{
    const QString first = month(firstMonth);
    // For a start after January this number exceeds 12 (April gives 15), so GetMonth() has to cope
    // with such numbers.
    const QString last = month(firstMonth + 11);
    const int carry = firstMonth != 1 ? 1 : 0;
    QStringList entries;
    for (const WXN8_AcctgTables::BookYear& year : years) {
        const QString entry =
            first + u' ' + QString::number(year.year) + u" to "_s + last + u' ' + QString::number(year.year + carry);
        entries << (year.figures
                        ? entry
                        : WizardTexts::text(QString(), u"fiscal-year-no-figures"_s).replace(u"#Year#"_s, entry));
    }
    return entries;
}

// Picks the index of the highest year that has figures, whatever the order of the list: for 2023
// with figures, 2025 without and 2024 with, it returns 2. When no year has figures, or the list is
// empty, it returns 0.
int latestWithFigures(const QList<WXN8_AcctgTables::BookYear>& years)
{
    int latest = -1;
    for (qsizetype i = 0; i < years.size(); ++i) {
        if (years.at(i).figures && (latest < 0 || years.at(i).year > years.at(latest).year))
            latest = int(i);
    }
    return latest < 0 ? 0 : latest;
}

// The stored answer is an index and not a year, so years must be in the same order as the list the
// page was filled from. A missing answer raises in item().
qint16 chosenYear(const UserSet& store, UserSetEnum key, const QList<WXN8_AcctgTables::BookYear>& years)
{
    const int index = store.item(key).toInt();
    // The books changed between the page and the run.
    if (index < 0 || index >= years.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    return years.at(index).year;
}

// Strings together the notes that apply, each starting with a blank line so that the result can be
// appended to a closing text. It is empty when there is nothing to tell. The text function
// supplies the wording, and the #...# markers in it are replaced here.
QString importNotes(const WXN8_AcctgTables::StartMoved& moved,
                    const QString& typedLeft,
                    const QStringList& unread,
                    const QString& yearsLeft,
                    const std::function<QString(const QString& id)>& text,
                    const QStringList& yearEnd)
{
    QString notes;
    if (!moved.pastYearsLeft.isEmpty())
        notes += u"\n\n"_s + text(u"past-years-moved"_s).replace(u"#Years#"_s, moved.pastYearsLeft.join(u", "_s));
    if (!moved.importedLeft.isEmpty())
        notes += u"\n\n"_s + text(u"months-moved"_s).replace(u"#Rows#"_s, moved.importedLeft.join(u", "_s));
    if (!typedLeft.isEmpty())
        notes += u"\n\n"_s + text(u"typed-figures-gone"_s).replace(u"#Figures#"_s, typedLeft);
    if (moved.filled)
        notes += u"\n\n"_s + filledMonths(moved, text);
    if (!moved.oneOffs.isEmpty())
        notes += u"\n\n"_s + text(u"months-once"_s)
                                 .replace(u"#Month#"_s, monthOf(WXN8_AcctgTables::monthsIn(moved.from, moved.to).source))
                                 .replace(u"#Rows#"_s, moved.oneOffs.join(u", "_s));
    // The years left come before the unread amounts, so that a long list of them never hides the years.
    if (!yearsLeft.isEmpty())
        notes += u"\n\n"_s + text(u"past-years-left"_s).replace(u"#Period#"_s, yearsLeft);
    // The books' closing entries of a year are in the plan, where the user can see them.
    if (!yearEnd.isEmpty())
        notes += u"\n\n"_s + text(u"year-end"_s) + u"\n"_s + yearEnd.join(u'\n');
    // What the books hold that is no number is said, not silently taken as 0.
    if (!unread.isEmpty()) {
        // Long lists are cut: of 15 unread amounts 12 are printed and the closing line counts the
        // other 3.
        constexpr qsizetype shown = 12;
        notes += u"\n\n"_s + text(u"unread"_s) + u"\n"_s + unread.mid(0, shown).join(u'\n');
        if (unread.size() > shown)
            notes += u'\n' + text(u"unread-more"_s).replace(u"%count%"_s, QString::number(unread.size() - shown));
    }
    return notes;
}

// Writes one line for each row that lost typed figures, joining equal figures of neighbouring
// months. With a start of January 2025, the months 0, 1 and 2 holding 500, 500 and 700 give a run
// from January to February 2025 and a single entry for March 2025. Returns an empty text when no
// typed figures were left behind.
QString typedFiguresLeft(const WXN8_AcctgTables::StartMoved& moved)
{
    // A line a row of a block: a role's pay and its headcount bear the same name.
    QStringList rows;
    QStringList names;
    QList<QList<WXN8_AcctgTables::TableEdits::FigureLeft>> figures;
    for (const WXN8_AcctgTables::TableEdits::FigureLeft& left : moved.typedLeft) {
        // Block and row together identify the line, while names keeps just the row for display.
        // The lists rows, names and figures share one index, so they have to grow together.
        const QString row = left.block + u'\n' + left.row;
        qsizetype at = rows.indexOf(row);
        if (at < 0) {
            at = rows.size();
            rows << row;
            names << left.row;
            figures.append(QList<WXN8_AcctgTables::TableEdits::FigureLeft>());
        }
        figures[at] << left;
    }
    QStringList lines;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Months in a row that held the same figure are one run.
        QStringList runs;
        const auto& months = figures.at(i);
        // Each pass starts right behind the previous run, so each month lands in exactly one run.
        // Months are compared in the order they were collected; a gap or a different figure ends
        // the run.
        for (qsizetype first = 0, last = 0; first < months.size(); first = last + 1) {
            last = first;
            while (last + 1 < months.size() && months.at(last + 1).month == months.at(last).month + 1 &&
                   months.at(last + 1).figure == months.at(first).figure)
                ++last;
            const QString figure = WXN8_AcctgTables::figureShown(months.at(first).figure);
            // The month numbers are offsets from the old start of the plan, so 0 is the month of
            // moved.from itself.
            const QString from = monthOf(moved.from.plus(months.at(first).month));
            runs << (last == first ? from + u" ("_s + figure + u')'
                                   : WizardTexts::text(QString(), u"typed-figures-run"_s)
                                         .replace(u"#First#"_s, from)
                                         .replace(u"#Last#"_s, monthOf(moved.from.plus(months.at(last).month)))
                                         .replace(u"#Figure#"_s, figure));
        }
        lines << names.at(i) + u": "_s + runs.join(u", "_s);
    }
    return lines.join(u'\n');
}

bool chosen(const UserSet& store, UserSetEnum key, const QString& choice)
{
    const auto set = choices(store, key);
    return set && set->chosen(choice);
}

// Asks whether the choice was on the page at all, whereas chosen() asks whether the user picked
// it.
bool offered(const UserSet& store, UserSetEnum key, const QString& choice)
{
    const auto set = choices(store, key);
    return set && set->Exists(choice);
}

// False when the setting is absent, but raises without a plan, so a missing plan is not mistaken
// for a setting that is off.
bool planSetting(WXN8_PlanData::PlanData* plan, const QString& name)
{
    if (!plan || !plan->Data())
        com::raise(com::ComError::ObjectVariableNotSet);
    const auto settings = plan->Data()->PlanSettings();
    return settings->Exists(name) && settings->Item(name)->Value().toBool();
}

bool planHolds(WXN8_PlanData::PlanData* plan, const QString& id)
{
    if (!plan)
        com::raise(com::ComError::ObjectVariableNotSet);
    const auto outline = plan->Outline();
    if (!outline)
        com::raise(com::ComError::ObjectVariableNotSet);
    // A plan whose outline was never built qualifies nothing yet.
    if (!outline->QualifiedItems() || outline->QualifiedItems()->Count() == 0)
        outline->Refresh();
    // Read again after the possible Refresh() instead of reusing an earlier pointer, so the lookup
    // works on the current items.
    const auto items = outline->QualifiedItems();
    return items && items->Item(QVariant(id)) != nullptr;
}

qint16 startingYear(WXN8_PlanData::PlanData* plan)
{
    if (!plan || !plan->Data())
        com::raise(com::ComError::ObjectVariableNotSet);
    return qint16(plan->Data()->PlanSettings()->Item(u"StartingYear"_s)->Value().toInt());
}

// Unlike planSetting(), neither this nor startingYear() checks that the settings exist first; both
// count on a plan that has its starting month and year.
WXN8_AcctgTables::PlanStart planStart(WXN8_PlanData::PlanData* plan)
{
    if (!plan || !plan->Data())
        com::raise(com::ComError::ObjectVariableNotSet);
    const auto settings = plan->Data()->PlanSettings();
    return {settings->Item(u"StartingMonth"_s)->Value().toInt(), startingYear(plan)};
}

// Looks in the other settings first and then in the plan settings, the two places keepValue()
// writes to. Returns an empty text when neither has the key.
QString keptValue(WXN8_PlanData::PlanData* plan, const QString& key)
{
    if (!plan || !plan->Data())
        com::raise(com::ComError::ObjectVariableNotSet);
    if (const auto kept = plan->Data()->OtherSettings()->Item(WXN8_PlanData::prefPlan, key))
        return com::CStr(kept->Value());
    const auto settings = plan->Data()->PlanSettings();
    return settings->Exists(key) ? com::CStr(settings->Item(key)->Value()) : QString();
}

// Stores the value in one place and removes it from the other: plan settings for a plan kept in a
// Word document, other settings otherwise. The removal matters because keptValue() reads the other
// settings first, where an old copy would hide the new value. An invalid or empty value removes
// the key from both places.
void keepValue(WXN8_PlanData::PlanData* plan, const QString& key, const QVariant& value)
{
    if (!plan || !plan->Data())
        com::raise(com::ComError::ObjectVariableNotSet);
    const bool kept = value.isValid() && !value.toString().isEmpty();
    const bool inDocument = plan->PlanDataStorage() == u"WXNWordDoc"_s;
    const auto others = plan->Data()->OtherSettings();
    const auto settings = plan->Data()->PlanSettings();
    if (kept && !inDocument)
        others->Add(WXN8_PlanData::prefPlan, key, value);
    else if (others->Item(WXN8_PlanData::prefPlan, key))
        others->Remove(WXN8_PlanData::prefPlan, key);
    if (kept && inDocument)
        settings->Add(key, value);
    else if (settings->Exists(key))
        settings->Remove(key);
}

WXN8_AcctgTables::ImportedFigures importedFigures(WXN8_PlanData::PlanData* plan)
{
    return WXN8_AcctgTables::ImportedFigures(keptValue(plan, kImportedFigures));
}

// Takes the current text of each table the accounting writers can fill. Tables the plan lacks are
// left out of the map, which recordImported() relies on to tell "not read" from "empty".
QMap<QString, QString> rowsFromBooks(WXN8_AcctgTables::PlanTables& tables)
{
    QMap<QString, QString> texts;
    for (const QString& id : WXN8_AcctgTables::Writers::tableIds()) {
        try {
            texts.insert(id, tables.tableText(id));
        } catch (const com::ComError&) {
            // The plan has no such table.
        }
    }
    return texts;
}

// Has to run after the import, with the map taken before it. The lists was and now are filled in
// step, so equal positions describe the same table before and after the run.
void recordImported(WXN8_PlanData::PlanData* plan,
                    WXN8_AcctgTables::PlanTables& tables,
                    const QMap<QString, QString>& before)
{
    const QMap<QString, QString> after = rowsFromBooks(tables);
    QStringList was;
    QStringList now;
    for (auto table = after.cbegin(); table != after.cend(); ++table) {
        // A table not read before the run cannot tell what the run wrote from what was typed.
        if (!before.contains(table.key()))
            continue;
        was << before.value(table.key());
        now << *table;
    }
    WXN8_AcctgTables::ImportedFigures record = importedFigures(plan);
    // The update adds to the record of earlier imports and is given the plan's start as it stands
    // at this moment.
    record.update(was, now, planStart(plan), WXN8_AcctgTables::Writers::blocks());
    // An empty record is passed as an empty text, which makes keepValue() remove the setting.
    keepValue(plan, kImportedFigures, record.isEmpty() ? QString() : record.text());
}

// Reads the old start from the plan's settings, so it must be called before the new start is
// stored there; otherwise both starts would be equal and there would be no move to make. The
// record of imported figures goes along so that they can be told from typed ones.
WXN8_AcctgTables::StartMoved moveWithStart(WXN8_PlanData::PlanData* plan,
                                           WXN8_AcctgTables::PlanTables& tables,
                                           const WXN8_AcctgTables::PlanStart& to)
{
    const WXN8_AcctgTables::ImportedFigures imported = importedFigures(plan);
    return WXN8_AcctgTables::moveWithStart(tables, planStart(plan), to, &imported, WXN8_AcctgTables::Writers::blocks());
}

void tablesChanged(WXN8_PlanData::PlanData* plan)
{
    std::shared_ptr<QObject> none;
    if (plan)
        plan->ForceEvent(u"TableDataChanged"_s, none);
}

// An empty list means that no table texts were saved, so nothing is restored and no event is sent.
// Otherwise the event follows the restoring, so that listeners read the restored tables.
void putBack(WXN8_PlanData::PlanData* plan, WXN8_AcctgTables::PlanTables& tables, const QStringList& before)
{
    if (before.isEmpty())
        return;
    WXN8_AcctgTables::putBack(tables, before);
    tablesChanged(plan);
}

WXN8_AcctgTables::PlanTables& tablesOf(WXN8_AcctgTables::PlanTables* tables)
{
    if (!tables)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *tables;
}

void fillFiscalYears(MenuDropdown& step,
                     const std::shared_ptr<UserSet>& store,
                     UserSetEnum key,
                     const QStringList& entries,
                     int chosen,
                     qint32 helpId,
                     const QString& subTitle,
                     const QString& footer)
{
    step.setUserSet(store);
    step.setUserSetID(key);
    // Old entries go first, since a page filled a second time would otherwise list the years twice
    // and its indexes would no longer match the book years.
    step.Dropdown()->clear();
    step.Dropdown()->addItems(entries);
    step.Dropdown()->setProperty("WhatsThisHelpID", helpId);
    step.Instruction()->setText(subTitle);
    step.Footer()->setText(footer);
    // Set last because adding entries to an empty combo box already selects the first one.
    step.Dropdown()->setCurrentIndex(chosen);
}

void importDone(WXN8_Wizard::Wizard& wizard)
{
    // The wizard may have no window, in which case there is no close button caption to change.
    if (WXN8_Wizard::frmWizard* window = wizard.window())
        window->framework()->setCloseCaption(WXN8_WizardFramework::Wizard::CloseCaption_Close);
    // Nothing before the done page could change what was imported: the page leads on to Finish or Close only.
    wizard.setBackEnabled(false);
}

} // namespace Wxn8_ImportWizard::AccountingSteps
