#pragma once

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

/** One reminder: a titled message with dates, a free-text recurrence and three flags. */
class ReminderItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<ReminderItem>
{
    Q_OBJECT
    Q_PROPERTY(QVariant ID READ IDValue WRITE setIDValue)
    Q_PROPERTY(bool IsActive MEMBER IsActive)
    Q_PROPERTY(bool IsDeleted MEMBER IsDeleted)
    Q_PROPERTY(QString Title MEMBER m_title)
    Q_PROPERTY(QString Reminder MEMBER Reminder)
    Q_PROPERTY(QString StartDate MEMBER StartDate)
    Q_PROPERTY(QString EndDate MEMBER EndDate)
    Q_PROPERTY(QString RecurringOption MEMBER RecurringOption)
    Q_PROPERTY(QString RecurringPattern MEMBER RecurringPattern)
    Q_PROPERTY(qint32 RecurringFactor MEMBER RecurringFactor)
    Q_PROPERTY(qint32 TimesShown MEMBER TimesShown)
    Q_PROPERTY(bool IsReadOnly MEMBER IsReadOnly)
public:
    Q_INVOKABLE explicit ReminderItem(QObject* parent = nullptr);
    ~ReminderItem() override;

    /** The reminder id; a null value when read from an element without `id`. */
    QVariant IDValue() const { return m_id; }
    void setIDValue(const QVariant& value) { m_id = value; }

    /** The element text; empty text on failure. */
    Q_INVOKABLE QString Serialize(qint32 SerializeOptions, qint16 Level = 1,
                                  const QString& RootTagName = QStringLiteral("reminderitem"));

    // Item-load interface.
    /** Fills the fields from a `reminderitem` element (text or node); a child that does not convert is skipped. */
    void Deserialize(const QVariant& SerialData) override;
    QString Serialize() override;
    std::shared_ptr<QObject> Myself() override;
    QString Title() const override { return m_title; }
    void setTitle(const QString& value) override { m_title = value; }
    QString ID() const override;
    void setID(const QString& value) override { m_id = value; }
    QString Basename() const override { return m_basename; }
    void setBasename(const QString& value) override { m_basename = value; }
    QString Body() const override { return QString(); }
    void setBody(const QString& /*value*/) override {}
    void setBlobs(const std::shared_ptr<IcolBlobs>& /*value*/) override {}
    std::shared_ptr<IcolBlobs> Blobs() override { return nullptr; }

    bool IsActive = false;
    bool IsDeleted = false;
    QString Reminder;
    QString StartDate;
    QString EndDate;
    QString RecurringOption;
    QString RecurringPattern;
    qint32 RecurringFactor = 0;
    qint32 TimesShown = 0;
    bool IsReadOnly = false;

private:
    QVariant m_id;
    QString m_title;
    QString m_basename;
};

} // namespace WXN8_PlanData
