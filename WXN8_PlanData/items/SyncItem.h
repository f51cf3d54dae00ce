#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/com/Date.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace WXN8_PlanData {

/** Synchronisation state and permission of a collection; plain stores. */
class SyncItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString SyncedBy MEMBER SyncedBy)
    Q_PROPERTY(com::Date DateSynced MEMBER DateSynced)
    Q_PROPERTY(com::Date DateModified MEMBER DateModified)
    Q_PROPERTY(qint32 Permission MEMBER Permission)
    Q_PROPERTY(bool IsDirty MEMBER IsDirty)
    Q_PROPERTY(bool IsStructureDirty MEMBER IsStructureDirty)
public:
    Q_INVOKABLE explicit SyncItem(QObject* parent = nullptr);
    ~SyncItem() override;

    QString SyncedBy;
    com::Date DateSynced;
    com::Date DateModified;
    /** A SyncItemEnum value, or any other number stored. */
    qint32 Permission = 0;
    bool IsDirty = false;
    bool IsStructureDirty = false;
};

} // namespace WXN8_PlanData
