#pragma once

#include <QtCore/QObject>

#include <memory>

namespace WXN8_PlanData {

class IData;

/** Public creatable class that only carries a reference to a plan store. */
class PlanXMLHelper : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit PlanXMLHelper(QObject* parent = nullptr);

    std::shared_ptr<IData> Parent() const { return m_parent; }
    void setParent(const std::shared_ptr<IData>& value) { m_parent = value; }

private:
    std::shared_ptr<IData> m_parent;
};

} // namespace WXN8_PlanData
