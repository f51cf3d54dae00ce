#pragma once

#include "platform/sheet/Area.h"

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace platform::sheet {

class Book;

/**
 * Reads a book written as text, one item a line: "Sheet!A1<TAB>content" ("=" starts a formula),
 * "name<TAB>Name<TAB>refers-to", "sheet<TAB>Name" (a sheet in tab order), "iteration<TAB>on|off[<TAB>count<TAB>change]",
 * "format<TAB>Sheet!A1:B2<TAB>number format".
 * Lines starting with "#" and empty lines are skipped. Throws SheetError on a bad line.
 */
void readTextBook(Book& book, const QString& text);

/** Every cell as "Sheet!A1<TAB>value<TAB>formula<TAB>shown text", then every name as "name<TAB>Name<TAB>refers-to". */
QString writeTextBook(const Book& book, const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates));

/** The same text handed to write in pieces of whole lines, for a book too large to hold as one text. */
void writeTextBook(const Book& book, const std::function<void(const QString&)>& write,
                   const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates));

/** "Sheet!A1:B2" -> sheet position and area; throws SheetError. */
int parseSheetArea(const Book& book, const QString& text, Area& area);

/** Runs edit commands ("insert-rows Sheet 5 2", "recalc", ...); returns the arguments it did not use. */
QStringList applyCommand(Book& book, const QStringList& args);

} // namespace platform::sheet
