#pragma once

#include <QtCore/QString>

namespace com {
class ComError;
}

namespace WXN8_App {

/** Whether an error carries no text written for the user: a runtime error with its standard text, or none. */
bool isInternalError(const com::ComError& error);

/**
 * Records a failure inside the program, `what` (the routine that broke off) failing for `details`: in the
 * program's error log, in the run log while it is kept, and on the program's error output.
 */
void logInternalError(const QString& what, const QString& details);

/** The program's plain words for a failure inside it, which tell the user where it was logged. */
QString internalErrorText();

/**
 * What the user is told when `what` failed with `error`: an internal error is logged and told in plain words; any
 * other error says its own text.
 */
QString failureText(const QString& what, const com::ComError& error);

} // namespace WXN8_App
