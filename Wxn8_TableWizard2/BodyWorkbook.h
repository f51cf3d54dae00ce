#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

class QEvent;
class QWidget;

namespace WXN8_Document {
class WorkbookWrapper;
}

namespace com {
class VariantArray;
}

// What the bodies that edit the workbook share: the open plan's workbook, a range read as rows, values shown by a
// cell's format mask, the table editor told of a change, and failures of a user's action shown, not thrown.
namespace Wxn8_TableWizard2::BodyWorkbook {

/** The context document's workbook; error 91 without one. */
WXN8_Document::WorkbookWrapper& workbook();

/** Values of a range read with row and column -1 (all rows) and column `col` (-1: all columns), by (row, column). */
class RangeTable
{
public:
    RangeTable(const QString& rangeName, qint32 col);
    qint32 rows() const { return m_rows; }
    /** The value at (row, column) of what was read, both from 1; error 9 outside it. */
    QVariant at(qint32 row, qint32 col = 1) const;

private:
    QVariant m_values;
    qint32 m_rows = 0;
};

/** The value shown by a number-format mask; a text that is no number stays as it is, an empty mask is General. */
QString formatByMask(const QVariant& value, const QString& mask);
/** The value of a cell of a range shown in its own format; empty when the context holds no document. */
QString formattedCell(const QVariant& value, const QString& rangeName, qint32 row, qint32 col);
/** Whether a row list member holds an element. */
bool isListSet(const QVariant& list);
/** The texts of a row list's child elements as 16-bit numbers, in document order; error 13 for one that is none. */
QList<qint16> listNumbers(const QVariant& list);
/** The texts of a row list's child elements (of that name, or all). */
QStringList listTexts(const QVariant& list, const QString& name = QString());

/** Marks the table editor's workbook changed after a body wrote cells; nothing when no editor is bound. */
void markSpreadsheetModified();

/** Whether focus left a box for another control of the window, not with the window going or losing its turn. */
bool leftWithinWindow(const QEvent* focusOut);

using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;
/** Who shows a failure of a user's action in a body (a message box when none is set). */
void setErrorReporter(ErrorReporter reporter);
/** Shows a message about a user's entry, as failures are shown. */
void report(QWidget* parent, const QString& message);
/**
 * As `report`, once the event under way is over: a box opened inside a focus change would run its own event loop
 * there, while the widget that lost the focus is still handling it.
 */
void reportAfterEvent(QWidget* parent, const QString& message);
/**
 * Runs a user's action, also one a focus change runs; a failure is told as the program tells failures (its box once
 * the event under way is over) and the body stays as the action left it.
 */
void guarded(QWidget* parent, const std::function<void()>& action);

} // namespace Wxn8_TableWizard2::BodyWorkbook
