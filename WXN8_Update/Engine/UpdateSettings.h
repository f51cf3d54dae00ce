#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace WXN8_Update {

/** Where the update manager and the launcher keep and find things on this machine. */
namespace UpdateSettings {

/** The machine's record of a program's full path: "SOFTWARE\...\App Paths\" + program + ".exe". */
QString appPathKey(const QString& program);

/** A machine-wide "-1"/"0" switch under the product key, read as a whole number; `fallback` when missing. */
bool machineFlag(const QString& name, bool fallback);
/** Writes the switch as "-1" or "0"; false when the machine settings cannot be written. */
bool setMachineFlag(const QString& name, bool value);
/** True when the machine-wide value exists under the product key. */
bool machineValueExists(const QString& name);
/**
 * How long one request to the update service may take, whole, in seconds: the machine-wide value
 * "UpdateTimeLimit" when it is a whole number from 1 to 600, else 60.
 */
int timeLimitSeconds();
/** The application manager's (main program's) recorded version; empty when none. */
QString coreVersion();

/**
 * The key that update archives must be signed with: 32 bytes, kept Base64-encoded in the machine-wide value
 * "UpdatePublicKey". Empty when missing or malformed, so that nothing can be installed.
 */
QByteArray publicKey();

/** The shared updates folder (common data + "Quendral Software/8.0/Updates"), made when missing; empty on failure. */
QString updatesFolder();

} // namespace UpdateSettings
} // namespace WXN8_Update
