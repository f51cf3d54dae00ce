#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {
class PlanData;
}

namespace Wxn8_WordWizards {

class ApplicationPool;

/**
 * Copies the content of plan items (topics, tables, charts, tree charts, cover and legal pages) from a source plan
 * into a target plan, item by item by id: all items of chosen kinds, the current item, or items picked from the
 * source's outline, which the target gains when it lacks them. Go runs the wizard that asks which.
 */
class RefreshContent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant WXN_Application READ WXN_Application WRITE setWXN_Application)

public:
    explicit RefreshContent(QObject* parent = nullptr);
    ~RefreshContent() override;

    QVariant WXN_Application() const { return m_application; }
    void setWXN_Application(const QVariant& value) { m_application = value; }
    /** Runs the wizard; returns when it closes. */
    Q_INVOKABLE void Go();
    std::shared_ptr<WXN8_PlanData::PlanData> TargetPlandata() const { return m_target; }
    void setTargetPlandata(std::shared_ptr<WXN8_PlanData::PlanData> value);
    std::shared_ptr<ApplicationPool> Pool() const { return m_pool; }
    void setApplicationPool(std::shared_ptr<ApplicationPool> value) { m_pool = std::move(value); }
    std::shared_ptr<WXN8_PlanData::PlanData> SourcePlanData() const { return m_source; }
    void setSourcePlanData(std::shared_ptr<WXN8_PlanData::PlanData> value) { m_source = std::move(value); }
    /** The target's current item (an item with ID and Title), or null. */
    QObject* CurrentItem() const { return m_currentItem; }
    void setCurrentItem(QObject* item) { m_currentItem = item; }

    /** Refreshes every qualified item of the target whose kind the bit set names. */
    Q_INVOKABLE void RefreshAll(qint32 RefreshAllOptions);
    /** Refreshes the current item. */
    Q_INVOKABLE void RefreshCurrentItem();
    /** Refreshes the source's items of these ids, adding those the target lacks. */
    Q_INVOKABLE void RefreshSelectedItems(const QStringList& colSelectedItems);

    /** The id of a target item as the source knows it: what follows its first ".", or the whole id. */
    static QString itemKey(const QString& id);

Q_SIGNALS:
    void ProgressBarChange(qint16 PercentComplete, const QString& Description);

private:
    void copyItem(const QString& sourceId);
    void refreshTargetOutline();

    QVariant m_application;
    std::shared_ptr<WXN8_PlanData::PlanData> m_target;
    std::shared_ptr<ApplicationPool> m_pool;
    std::shared_ptr<WXN8_PlanData::PlanData> m_source;
    QPointer<QObject> m_currentItem;
};

} // namespace Wxn8_WordWizards
