#pragma once

#include "WXN8_PlanData/store/XMLItemCollection.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_PlanData {

/** What the chart collection and the two tree chart collections do alike. */
class XMLChartCollection : public XMLItemCollection
{
protected:
    enum class PictureHost { Chart, TreeChart };

    /**
     * The publish fragment of one chart: its picture, asked of the host in the format the options choose and
     * embedded as typed base64, under the title (and the group line when `groupId` is given).
     */
    QString publishFragment(PictureHost host,
                            const QString& type,
                            const QVariant& id,
                            const QString& title,
                            const QString* groupId,
                            qint32 SerializeOptions);

private:
    QString pictureElement(PictureHost host, const QVariant& id, qint32 SerializeOptions);
};

} // namespace WXN8_PlanData
