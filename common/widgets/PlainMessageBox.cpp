/*
 * Makes message boxes that treat their text as plain text, and offers the usual one-call boxes on
 * top of them. The four static functions differ only in the icon they pass to showBox, which
 * builds the box, waits for the user and returns the chosen button.
 */
#include "common/widgets/PlainMessageBox.h"

namespace common {

// Fixing the format here means that text set later is also shown literally.
PlainMessageBox::PlainMessageBox(QWidget* parent) : QMessageBox(parent)
{
    setTextFormat(Qt::PlainText);
}

PlainMessageBox::PlainMessageBox(
    Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, QString(), buttons, parent)
{
    // The format is set before the text, so that the text is never read as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
}

QMessageBox::StandardButton PlainMessageBox::information(
    QWidget* parent, const QString& title, const QString& text, StandardButtons buttons, StandardButton defaultButton)
{
    return showBox(Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton PlainMessageBox::question(
    QWidget* parent, const QString& title, const QString& text, StandardButtons buttons, StandardButton defaultButton)
{
    return showBox(Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton PlainMessageBox::warning(
    QWidget* parent, const QString& title, const QString& text, StandardButtons buttons, StandardButton defaultButton)
{
    return showBox(Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton PlainMessageBox::critical(
    QWidget* parent, const QString& title, const QString& text, StandardButtons buttons, StandardButton defaultButton)
{
    return showBox(Critical, parent, title, text, buttons, defaultButton);
}

// Blocks until the box is closed.
QMessageBox::StandardButton PlainMessageBox::showBox(Icon icon,
                                                     QWidget* parent,
                                                     const QString& title,
                                                     const QString& text,
                                                     StandardButtons buttons,
                                                     StandardButton defaultButton)
{
    PlainMessageBox box(icon, title, text, buttons, parent);
    // With NoButton, the choice of default is left to QMessageBox.
    if (defaultButton != NoButton)
        box.setDefaultButton(defaultButton);
    // A result of -1 is reported as Cancel whichever buttons were offered, so callers should be
    // ready for Cancel even without such a button.
    if (box.exec() == -1)
        return Cancel;
    // Turns the clicked button object back into its StandardButton value.
    return box.standardButton(box.clickedButton());
}

} // namespace common
