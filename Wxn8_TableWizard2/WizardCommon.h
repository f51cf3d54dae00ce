#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

class QFont;
class QLabel;
class QScrollBar;
class QWidget;

namespace Wxn8_TableWizard2::WizardCommon {

/** Keeps a label's caption when given to FitLabel. */
inline const QString kKeepCaption = QStringLiteral("%unlikely default");

qint16 LargerOf(qint16 a, qint16 b);
/** The value as a number read the user's way; 0 when it is none. */
double NumericValue(const QVariant& value);
/**
 * A typed number read the user's way or in the display form of a cell ("$4,500", "25%", "(1,200)"); an empty
 * text is 0. False, with `value` untouched, when the text is no number. For a cell that holds per cent figures as
 * they read (`percentCell` false), a trailing percent sign is only dropped: "40%" is 40.
 */
bool ReadTypedNumber(const QString& text, double& value, bool percentCell = true);
/**
 * Wraps the label to `maxWidth` and makes it as high as its lines; a word wider than that keeps the label as wide
 * as the word.
 */
void FitLabel(QLabel* label, int maxWidth, const QString& caption);
/**
 * Sizes the inner panel to `contentHeight` and shows the bar (small change 17, its thumb drawn dark) only when the
 * content overflows; the mouse wheel anywhere over the panel scrolls it.
 */
void SetupScroll(QScrollBar* bar, QWidget* inner, QWidget* outer, int contentHeight);
/** Moves the inner panel after a change of the bar: its top is always minus the bar's value. */
void ScrollInner(QScrollBar* bar, QWidget* inner);
/** Scrolls so that the control of the inner panel is in view. */
void EnsureVisible(QWidget* control, QScrollBar* bar);
/** The text, or its start followed by "..." so that it fits `maxWidth` in that font. */
QString ShortenToWidth(const QString& text, int maxWidth, const QFont& font);

} // namespace Wxn8_TableWizard2::WizardCommon
