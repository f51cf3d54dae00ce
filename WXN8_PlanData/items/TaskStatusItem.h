#pragma once

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

/** The status of one task, keyed by the task's id. */
class TaskStatusItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<TaskStatusItem>
{
    Q_OBJECT
    Q_PROPERTY(QVariant ID READ IDValue WRITE setIDValue)
    Q_PROPERTY(qint32 Status MEMBER Status)
public:
    Q_INVOKABLE explicit TaskStatusItem(QObject* parent = nullptr);
    ~TaskStatusItem() override;

    /** The task id; a null value when read from an element without `id`. */
    QVariant IDValue() const { return m_id; }
    void setIDValue(const QVariant& value) { m_id = value; }

    /** The element text; raises overflow for a Level of 32767. */
    Q_INVOKABLE QString Serialize(qint32 SerializeOptions, qint16 Level = 1,
                                  const QString& RootTagName = QStringLiteral("taskitem"));

    // Item-load interface.
    /** Reads `id` and the number at the start of each `status` child (the last wins); never raises. */
    void Deserialize(const QVariant& SerialData) override;
    QString Serialize() override;
    std::shared_ptr<QObject> Myself() override;
    QString Title() const override { return QString(); }
    void setTitle(const QString& /*value*/) override {}
    QString ID() const override;
    void setID(const QString& value) override { m_id = value; }
    QString Basename() const override { return m_basename; }
    void setBasename(const QString& value) override { m_basename = value; }
    QString Body() const override { return QString(); }
    void setBody(const QString& /*value*/) override {}
    void setBlobs(const std::shared_ptr<IcolBlobs>& /*value*/) override {}
    std::shared_ptr<IcolBlobs> Blobs() override { return nullptr; }

    /** A TaskStatusEnum value, or any other number the caller stores. */
    qint32 Status = TaskStatus_Complete;

private:
    QVariant m_id;
    QString m_basename = QStringLiteral("taskitem");
};

} // namespace WXN8_PlanData
