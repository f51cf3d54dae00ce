#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_PlanData {

class PlanData;

/** The outline of one relationship group of a plan. */
class PlanOutline : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
public:
    Q_INVOKABLE explicit PlanOutline(QObject* parent = nullptr);

    /** The id of the relationship group the outline shows. */
    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    /** The plan the outline belongs to (borrowed). */
    PlanData* Parent() const { return m_plan; }
    void setParent(PlanData* value) { m_plan = value; }
    /** "dispose" lets the outline drop its plan; "cancel" and "forcefullrefresh" stop or redo its work. */
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    /** Sets the title of the node with that id; a missing node is passed over. */
    void SetNodeTitle(const QString& ID, const QString& Title);

private:
    QString m_id;
    PlanData* m_plan = nullptr;
};

} // namespace WXN8_PlanData
