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
 * Applies the root of the locale file to target with the shared resource applier, collecting unclaimed typed
 * sections when asked. Answers the applier that ran (its messages and sections), or null when the locale is
 * malformed or its file is missing or unreadable, in which case the built-in texts stay.
 */
std::unique_ptr<common::ResXMLDeserialize>
ApplyLocaleResources(QObject* target, const QString& locale, bool keepUnclaimed);

} // namespace WXN8_Workbook
