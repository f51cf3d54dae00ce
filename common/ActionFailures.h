#pragma once

#include <QtCore/QString>

#include <exception>
#include <functional>

class QWidget;

/**
 * A user's action that failed, told the one way the program tells it: an error inside the program (a runtime error
 * with no words of its own, as a script raises) is logged with the routine it broke off and told in plain words; an
 * error written for the user is told in its own words. Libraries hand their failures here; the program installs the
 * teller.
 */
namespace common::ActionFailures {

/** Whether the error carries no text written for the user: a runtime error with its standard text or none. */
bool isInternal(const std::exception& error);
/** The error's own words: its description, or a runtime error's standard text. */
QString textOf(const std::exception& error);
/** What the log says of it: its number and source where it has them, and its words. */
QString detailsOf(const std::exception& error);

/** `routine` names what broke off for the log, such as "Wizard.Next stepSetVAT". */
using Teller = std::function<void(QWidget* parent, const QString& routine, const std::exception& error)>;
/** Puts the teller in use until it is removed by the ticket returned; the one installed last tells. */
qint64 install(Teller teller);
void remove(qint64 ticket);
/** Tells the failure through the program's teller; with none installed (a library on its own) it is only logged. */
void tell(QWidget* parent, const QString& routine, const std::exception& error);

} // namespace common::ActionFailures
