#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace common {

/** The product's settings under the product key, per user or per machine. */
namespace AppGlobal {

/** "Software\Quendral Software\8.0". */
QString ProductKey();
/** The product key, followed by "\" and subKey when it is not empty (a leading "\" kept as given). */
QString SettingsKey(const QString& subKey);

QString GetSetting(bool perUser, const QString& subKey, const QString& name, const QString& defaultValue);
/** A setting read as a Boolean: "-1" and "True" are true, "0" and "False" false, anything else the default. */
bool GetBoolSetting(bool perUser, const QString& subKey, const QString& name, bool defaultValue);
/** Stores the value as a string; a Boolean as "-1" or "0". False when the write fails. */
bool SaveSetting(bool perUser, const QString& subKey, const QString& name, const QVariant& value);
/** Deletes the value; the settings key exists afterwards. False when the write fails. */
bool DeleteSetting(bool perUser, const QString& subKey, const QString& name);

/** Address of the redirect service for web links; the caller appends the URL-encoded target. */
QString RedirectURL();

/**
 * The running edition's product name, the title of the program's boxes and dialogs; the application's name before
 * an edition runs. One for the whole process, whichever library asks.
 */
QString ProgramTitle();
void SetProgramTitle(const QString& title);

} // namespace AppGlobal

} // namespace common
