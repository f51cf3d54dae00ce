#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace WXN8_PlanData {

class ILinkObjectLoad;

/** A link text and a linked object; written as an empty `linkobject` element whatever it holds. */
class LinkObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString LinkXML READ LinkXML WRITE setLinkXML)
public:
    Q_INVOKABLE explicit LinkObject(QObject* parent = nullptr);
    ~LinkObject() override;

    QString LinkXML() const { return m_linkXML; }
    void setLinkXML(const QString& value) { m_linkXML = value; }
    std::shared_ptr<ILinkObjectLoad> LinkItem() const { return m_linkItem; }
    void setLinkItem(const std::shared_ptr<ILinkObjectLoad>& value) { m_linkItem = value; }
    /** `Level` tabs, "<linkobject>", CR LF, `Level` tabs, "</linkobject>"; no option has an effect. */
    QString Serialize(qint32& SerializeOptions, qint16 Level = 1) const;
    Q_INVOKABLE QString Serialize(qint16 Level = 1) const;

private:
    QString m_linkXML;
    std::shared_ptr<ILinkObjectLoad> m_linkItem;
};

} // namespace WXN8_PlanData
