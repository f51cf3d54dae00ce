/*
 * Declares a chart object whose constructor can be invoked through Qt's meta-object system.
 */
#pragma once

#include <QtCore/QObject>

namespace WXN8_PlanData {

/** A chart. */
class ChartItem : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ChartItem(QObject* parent = nullptr);
};

} // namespace WXN8_PlanData
