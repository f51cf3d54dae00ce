#pragma once

// What the sources of the document share; included by them only.

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "common/IgnoringErrors.h"
#include "platform/com/ComError.h"

#include <QtCore/QString>

#include <exception>

namespace WXN8_PlanData {
class PlanData;
}

namespace WXN8_Document::detail {

constexpr qint32 kObjectErrorBase = qint32(0x80040000u);
inline const QString kSource = QStringLiteral("WXN8_Document.Document");

using common::ignoringErrors;

/** Raised when the temporary folder has no room left: the open says so instead of failing blindly. */
struct NoTemporarySpace : com::ComError
{
    NoTemporarySpace() : com::ComError(61, kSource, QStringLiteral("Not enough space in the temporary folder.")) {}
};

/** Raised when the plan file passes what the program reads from one plan; where it does so in the file. */
struct PlanTooLarge : com::ComError
{
    PlanTooLarge(const QString& line, const QString& column)
        : com::ComError(kObjectErrorBase, kSource, QStringLiteral("prompt_plantoolarge")), line(line), column(column)
    {
    }
    QString line;
    QString column;
};

/** A setting of the plan's other settings; empty when it is missing or cannot be read. */
QString otherSetting(WXN8_PlanData::PlanData& plan, WXN8_PlanData::PreferencesEnum group, const QString& key);

/** The plan's path without its extension. */
QString stripExtension(const QString& path);

/** A new empty file in the process's private temporary folder. */
QString newTempFile();

/** A new id: 32 upper-case hexadecimal digits. */
QString newGuid();

/** Copies over an existing target; a copy into the temporary folder that runs out of room says so. */
void copyFile(const QString& from, const QString& to);

/** A path made absolute against the working folder, without "." and ".." parts. */
QString absolutePath(const QString& path);

/**
 * The file that reading or writing the workbook `book` of the plan file `plan` reaches. Its links are followed only
 * when they end in the plan's folder (or in the folder of the file a linked plan points to); a link that leaves it
 * is the answer itself, never opened, and a save replaces the link.
 */
QString workbookTarget(const QString& book, const QString& plan);

} // namespace WXN8_Document::detail
