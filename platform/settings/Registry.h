#pragma once

#include <QtCore/QString>

namespace platform::settings {

/** The two roots of the registry: per user and per machine. */
enum class Scope { User, Machine };

/** Outcome of a registry write. */
enum class Status {
    Ok,
    NotFound,   // the key or value to delete is not there
    InvalidKey, // the path names the scope's root, which cannot be removed
    WriteFailed // the settings file could not be locked, read or written; nothing changed
};

/**
 * Where each scope keeps its settings file, and whether it can be written.
 *
 * Each scope is one INI-form file, "registry.ini", in the scope's folder: the folder that WXN8_USER_SETTINGS or
 * WXN8_MACHINE_SETTINGS names, else the user's config folder (per user) or the user's data folder (per machine).
 * Keys and values are reached through RegistryKey. Use from one thread; several processes may share the files.
 */
class Registry
{
public:
    static QString folder(Scope scope);
    static QString filePath(Scope scope);

    /** True when a write to the scope would succeed now: the folder, the lock and the file can all be written. */
    static bool isWritable(Scope scope);
};

} // namespace platform::settings
