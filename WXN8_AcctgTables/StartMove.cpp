/*
 * Carries the figures of a plan's tables along when its first month changes, and can put them
 * back. moveWithStart takes one table at a time: it reads the text, has TableEdits build the
 * changed one, keeps the old text and then loads the new. Past Performance moves by years, the
 * other tables by months. putBack reloads kept texts, and monthsIn works out on its own which
 * months come in.
 */
#include "WXN8_AcctgTables/StartMove.h"

#include "WXN8_AcctgTables/ImportedFigures.h"
#include "WXN8_AcctgTables/PlanTables.h"
#include "WXN8_AcctgTables/TableEdits.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QLocale>

using namespace Qt::StringLiterals;

namespace WXN8_AcctgTables {

namespace {

const QString kPastPerformance = u"20000000000000000000000000000800"_s;
// The Past Performance columns: the three years before the plan's first.
constexpr int kPastYears = 3;

} // namespace

MonthsIn monthsIn(const PlanStart& from, const PlanStart& to)
{
    constexpr int kMonths = 12;
    const int months = from.monthsTo(to);
    MonthsIn in;
    // From January to April 2025, 3 months come in at the end: first is January 2026 and source
    // December 2025. Back to November 2024, 2 come in at the front: first is November 2024 and
    // source January 2025. A move of over a year brings in 12.
    in.count = qMin(qAbs(months), kMonths);
    in.first = to.plus(months > 0 ? kMonths - in.count : 0);
    in.source = from.plus(months > 0 ? kMonths - 1 : 0);
    return in;
}

StartMoved moveWithStart(PlanTables& plan,
                         const PlanStart& from,
                         const PlanStart& to,
                         const ImportedFigures* imported,
                         const QStringList& booksBlocks)
{
    StartMoved moved;
    moved.from = from;
    moved.to = to;
    const int months = from.monthsTo(to);
    // Its sign is opposite to that of months. October 2025 to January 2026 gives 3 months and -1
    // year; January to April 2025 gives 3 and 0, which leaves Past Performance as it is.
    const int years = from.year - to.year;
    if (months == 0 && years == 0)
        return moved;
    TableEdits::ImportedFigure importedFigure;
    if (imported) {
        importedFigure =
            [imported,
             from](const QString& table, const QString& block, const QString& row, int month, const QString& figure) {
                // The month is an offset from the old start, while the record goes by calendar
                // month, so it is added to from and not to the new start.
                return imported->wrote(table, block, row, from.plus(month), figure);
            };
    }
    for (const QString& id : plan.tableIds()) {
        QString text;
        try {
            text = plan.tableText(id);
        } catch (const com::ComError&) {
            // A table that cannot be read is passed over, and the rest still move.
            continue;
        }
        QString changed;
        if (id == kPastPerformance) {
            bool dropped = false;
            if (years != 0)
                changed = TableEdits::pastYearsMoved(text, years, &dropped);
            // The years of the columns before the move that are no longer among the three before the new start.
            for (int year = from.year - kPastYears; dropped && year < from.year; ++year) {
                // From 2025 to 2026 the columns change from 2022-2024 to 2023-2025, so 2022 is
                // listed. From 2025 back to 2024 they become 2021-2023, so 2024 is.
                if (year < to.year - kPastYears || year >= to.year)
                    moved.pastYearsLeft << QString::number(year);
            }
        } else {
            TableEdits::MonthsNotes notes;
            // These three lists go in with what earlier tables gave and are taken back whole.
            // typedLeft starts empty for each table, so it is appended instead.
            notes.rowsLeft = moved.rowsLeft;
            notes.importedLeft = moved.importedLeft;
            notes.oneOffs = moved.oneOffs;
            changed = TableEdits::monthsMoved(text, months, &notes, {}, true, importedFigure, booksBlocks);
            moved.rowsLeft = notes.rowsLeft;
            moved.importedLeft = notes.importedLeft;
            moved.oneOffs = notes.oneOffs;
            moved.typedLeft += notes.typedLeft;
            moved.filled = moved.filled || notes.filled;
        }
        if (changed.isEmpty())
            continue;
        moved.before << text;
        plan.deserialize(changed);
    }
    return moved;
}

QString figureShown(const QString& figure)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    bool ok = false;
    const double number = english.toDouble(figure, &ok);
    // The shortest form shows only the digits needed: 1234.50 becomes 1,234.5. A formula comes
    // back unchanged.
    return ok ? english.toString(number, 'f', QLocale::FloatingPointShortest) : figure;
}

void putBack(PlanTables& plan, const QStringList& before)
{
    // A table edited twice is put back as it was first.
    QStringList ids;
    QString items;
    for (const QString& text : before) {
        platform::xml::XmlDocument item;
        const QString id = item.loadXML(text) ? item.documentElement().attribute(u"id"_s) : QString();
        if (id.isEmpty() || ids.contains(id))
            continue;
        ids << id;
        items += text;
    }
    // The tables go back in one batch; when no text had an id, the plan is not touched.
    if (!items.isEmpty())
        plan.deserialize(u"<tables>"_s + items + u"</tables>"_s);
}

} // namespace WXN8_AcctgTables
