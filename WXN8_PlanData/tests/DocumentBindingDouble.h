#pragma once

#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

/**
 * Stands in for the holders that answer the plan's table and tree chart events: it records every call and answers
 * with what the test set. Charts are answered by the workbook binding itself (its own tests).
 */
class DocumentBindingDouble : public QObject
{
public:
    explicit DocumentBindingDouble(WXN8_PlanData::PlanData& plan)
    {
        using WXN8_PlanData::PlanData;
        connect(&plan, &PlanData::serializePublishTable, this, [this](const QVariant& id, QVariant& array, qint32) {
            calls << QString("SerializePublishTable:") + id.toString();
            QVariantList parts = array.toList();
            if (parts.size() > 1)
                parts[1] = annual;
            if (parts.size() > 2)
                parts[2] = monthly;
            array = parts;
        });
        connect(&plan,
                &PlanData::serializePublishTreeChart,
                this,
                [this](const QVariant& id, QString& path, qint32 options) {
                    calls << QString("SerializePublishTreeChart:") + id.toString();
                    pictureOptions = options;
                    path = picturePath;
                });
        connect(&plan,
                &PlanData::serializePlanComponent,
                this,
                [this](platform::xml::XmlNode& element, qint32) {
                    calls << QString("SerializePlanComponent");
                    if (workbookBlocks.isEmpty())
                        return;
                    platform::xml::XmlDocument document;
                    document.loadXML(workbookBlocks);
                    const platform::xml::XmlNode old = element.selectSingleNode(QString("./tableblocks"));
                    if (old.isNull())
                        element.appendChild(document.documentElement());
                    else
                        element.replaceChild(document.documentElement(), old);
                });
    }

    QStringList calls;
    QString annual;
    QString monthly;
    QString picturePath;
    /** The options of the last tree chart picture request. */
    qint32 pictureOptions = -1;
    /** The `tableblocks` text the workbook gives for a plan component ("" leaves the element alone). */
    QString workbookBlocks;
};
