#pragma once

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <optional>

namespace WXN8_PlanData {

/** Read access to an old plan database: just the two queries that recognising it needs. */
class OldPlanDatabase
{
public:
    /** The first row of `tblPlan`; `version` is empty when the table has no `Version` column. */
    struct PlanRow
    {
        std::optional<QString> version;
        QString productId;
    };

    virtual ~OldPlanDatabase() = default;

    /** Opens the file read-only; false when it is missing or no database. */
    virtual bool open(const QString& path, const QString& password) = 0;
    /** (`RegistryID`, `Value`) of every row of `RegistryStrings`, null values as ""; none when the table is missing. */
    virtual std::optional<QList<QPair<QString, QString>>> registryStrings() = 0;
    /** The first row of `tblPlan` (no `version` when the table is empty); none when the table is missing. */
    virtual std::optional<PlanRow> firstPlanRow() = 0;
    /** Releases the file; safe to call when nothing is open. */
    virtual void close() = 0;
};

} // namespace WXN8_PlanData
