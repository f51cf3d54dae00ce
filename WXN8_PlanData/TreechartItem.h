#pragma once

#include <QtCore/QObject>

namespace WXN8_PlanData {

/** An organisation chart or strategy pyramid. */
class TreechartItem : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TreechartItem(QObject* parent = nullptr);
};

} // namespace WXN8_PlanData
