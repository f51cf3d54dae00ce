#pragma once

#include "WXN8_PlanData/plan/OldPlanDatabase.h"

#include <memory>

namespace WXN8_PlanData {

/**
 * An old plan database read straight from its file. Opens the file only after its header names a database, and
 * reads the two tables row by row; the file is closed again by `close()` or at destruction.
 */
class OldPlanDatabaseFile : public OldPlanDatabase
{
public:
    OldPlanDatabaseFile();
    ~OldPlanDatabaseFile() override;
    OldPlanDatabaseFile(const OldPlanDatabaseFile&) = delete;
    OldPlanDatabaseFile& operator=(const OldPlanDatabaseFile&) = delete;

    /** The file format keeps its password in the header only, so reading needs none: `password` is not used. */
    bool open(const QString& path, const QString& password) override;
    std::optional<QList<QPair<QString, QString>>> registryStrings() override;
    std::optional<PlanRow> firstPlanRow() override;
    void close() override;

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace WXN8_PlanData
