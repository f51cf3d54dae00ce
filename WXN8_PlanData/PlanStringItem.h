#pragma once

#include <QtCore/QObject>

namespace WXN8_PlanData {

/** A plan-string page (cover page, legal page, contents, appendix, other element). */
class PlanStringItem : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit PlanStringItem(QObject* parent = nullptr);
};

} // namespace WXN8_PlanData
