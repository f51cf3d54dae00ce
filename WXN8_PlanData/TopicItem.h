#pragma once

#include <QtCore/QObject>

namespace WXN8_PlanData {

/** A topic of formatted text. */
class TopicItem : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TopicItem(QObject* parent = nullptr);
};

} // namespace WXN8_PlanData
