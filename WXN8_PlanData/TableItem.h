#pragma once

#include <QtCore/QObject>

namespace WXN8_PlanData {

/** A financial table with its data blocks. */
class TableItem : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TableItem(QObject* parent = nullptr);
};

} // namespace WXN8_PlanData
