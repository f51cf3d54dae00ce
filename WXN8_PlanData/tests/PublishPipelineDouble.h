#pragma once

#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

/**
 * Stands in for the publishing pipeline that holds a free-standing node list: it answers the list's own chart
 * and table requests and records them as "SerializePublishChart:<id>" and "SerializePublishTable:<id>:<size>"
 * (the size of the array it was handed).
 */
class PublishPipelineDouble : public QObject
{
public:
    explicit PublishPipelineDouble(WXN8_PlanData::OutlineNodes& list)
    {
        using WXN8_PlanData::OutlineNodes;
        connect(&list, &OutlineNodes::serializePublishChart, this, [this](const QVariant& id, QString& path) {
            calls << QString("SerializePublishChart:") + id.toString();
            if (charts.contains(id.toString()))
                path = folder.writePicture("SerChart", "jpg", picture);
        });
        connect(&list, &OutlineNodes::serializePublishTable, this, [this](const QVariant& id, QVariant& array) {
            QVariantList parts = array.toList();
            calls << QString("SerializePublishTable:%1:%2").arg(id.toString()).arg(parts.size());
            if (parts.size() > 1)
                parts[1] = annual;
            if (parts.size() > 2)
                parts[2] = monthly;
            array = parts;
        });
    }

    QStringList calls;
    /** Ids of the chart and tree chart items the pipeline draws; others get "". */
    QSet<QString> charts;
    QString annual;
    QString monthly;
    QByteArray picture = QByteArray::fromHex("ffd8ffe0706970656c696e65ffd9");
    WXN8_PlanData::PlanPictureFolder folder;
};
