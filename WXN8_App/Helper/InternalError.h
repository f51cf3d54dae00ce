#pragma once

#include <QtCore/QString>

namespace com {
class ComError;
}

namespace WXN8_App {

/** Whether an error carries no text written for the user: a runtime error with its standard text, or none. */
bool isInternalError(const com::ComError& error);

/** Records a failure inside the program, `what` failing for `details`, in the program's log and the run log. */
void logInternalError(const QString& what, const QString& details);

/** The program's plain words for a failure inside it, which tell the user that it was logged. */
QString internalErrorText();

/**
 * What the user is told when `what` failed with `error`: an internal error is logged and told in plain words; any
 * other error says its own text.
 */
QString failureText(const QString& what, const com::ComError& error);

} // namespace WXN8_App
