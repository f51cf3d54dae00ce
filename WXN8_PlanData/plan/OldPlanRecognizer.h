#pragma once

#include "WXN8_PlanData/plan/OldPlanDatabase.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QString>

namespace WXN8_PlanData {

/** What a look into an old plan database found. */
struct OldPlanInfo
{
    qint32 planType = wxnUnknownType;
    /** "ADOJET" for a recognised database, "" when the storage stays as it was. */
    QString storage;
    qint32 majorVersion = 0;
    qint32 product = wxnUnknown;
    QString version;
    QString templateId;
    /** 0 when there is no error. */
    qint32 errorNumber = 0;
    QString errorText;
};

/** Tells version-4 and version-5 plan databases apart and reads their product, version and template. */
class OldPlanRecognizer
{
public:
    /** The database password setting's default. */
    static QString defaultPassword();
    /** The database password: the machine setting "PlanDatabasePassword", else the default. */
    static QString password();
    /** Looks into the file through `database`, which is closed again before this returns. */
    static OldPlanInfo recognize(OldPlanDatabase& database, const QString& path, const QString& password);
};

} // namespace WXN8_PlanData
