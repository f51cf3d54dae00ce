#pragma once

#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

/**
 * Stands in for the workspace's tree chart host: for a tree chart it can draw it writes "SerChart.jpg" (or
 * ".wmf" when the options ask for it) into its own private folder and answers with the file's path; it records
 * every call as "SerializePublishTreeChart:<id>:<options>".
 */
class TreeChartHostDouble : public QObject
{
public:
    explicit TreeChartHostDouble(WXN8_PlanData::PlanData& plan)
    {
        using WXN8_PlanData::PlanData;
        connect(&plan,
                &PlanData::serializePublishTreeChart,
                this,
                [this](const QVariant& id, QString& path, qint32 options) {
                    calls << QString("SerializePublishTreeChart:%1:%2").arg(id.toString()).arg(options);
                    if (!drawable.contains(id.toString()))
                        return;
                    const QString extension = (options & WXN8_PlanData::sxmlImagesAsWMF) ? "wmf" : "jpg";
                    path = folder.writePicture("SerChart", extension, picture);
                });
    }

    QStringList calls;
    /** Ids of the tree charts the host can draw; others get "". */
    QSet<QString> drawable;
    QByteArray picture = QByteArray::fromHex("ffd8ffe0747265656368617274ffd9");
    WXN8_PlanData::PlanPictureFolder folder;
};
