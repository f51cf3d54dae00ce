#pragma once

#include <QtCore/QString>

#include <memory>

class QObject;

namespace common {
class ResXMLDeserialize;
class ResourcesGlobal;
} // namespace common

namespace WXN8_Workbook {

/** The workbook library's own resource settings: its texts lie beside it in "Workbook-<locale>.xml". */
common::ResourcesGlobal& resourcesGlobal();

/** A text of the library's resources ("Workbook.xml" beside it) by id, or the English given when it has none. */
QString workbookText(const QString& id, const QString& english);

/** The locale file's path; empty for a locale that is no language tag ("en-us", "de", "pt-br"). */
QString localeFilePath(const QString& locale);

/**
 * The resource file that serves a locale: "Workbook-<locale>.xml", else "Workbook-<language>.xml", else, for an
 * English locale, the library's own "Workbook.xml"; empty when none exists or the locale is no language tag.
 */
QString localeResourceFile(const QString& locale);

/** The help file of the whole library, shared by its controls and dialogs. */
QString LibraryHelpFile();
void setLibraryHelpFile(const QString& file);

/**
 * Applies the root of the locale's resource file (localeResourceFile) to target with the shared resource applier, collecting unclaimed typed
 * sections when asked. Answers the applier that ran (its messages and sections), or null when the locale is
 * malformed or its file is missing or unreadable, in which case the built-in texts stay.
 */
std::unique_ptr<common::ResXMLDeserialize>
ApplyLocaleResources(QObject* target, const QString& locale, bool keepUnclaimed);

} // namespace WXN8_Workbook
