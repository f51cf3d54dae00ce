#pragma once

#include "WXN8_TaskWizard/TaskWizardInterfaces.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

namespace WXN8_TaskWizard {

class TaskTree;

/** One task of a task tree: its ids, caption, availability, the actions run when it starts and ends, its sub-tasks. */
class TaskStep : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption)

public:
    explicit TaskStep(TaskTree* tree, QObject* parent);

    QString ID;
    /** The id of the plan item the task shows. */
    QString TaskID;
    bool Bold = false;

    TaskTree* Wizard() const { return m_tree; }
    void setWizard(TaskTree* tree) { m_tree = tree; }
    bool IsDynamic() const;
    bool Visible() const { return m_visible; }
    /** The plain availability, or the host's answer to the typed one; an error or a released tree gives false. */
    bool Available() const;
    /** The plain caption, or the host's answer to the typed one; errors reach the caller. */
    QString Caption() const;
    void OnInitialize();
    void OnTerminate();
    /** The sub-tasks in document order. */
    const QList<TaskStep*>& Steps() const { return m_steps; }

    /** Reads one `step` element and its sub-tasks; a duplicate id among siblings raises. */
    void Deserialize(const platform::xml::XmlNode& data);

private:
    TaskTree* m_tree = nullptr;
    bool m_visible = true;
    bool m_availableValue = false;
    QString m_captionText;
    platform::xml::XmlNode m_captionExpression;
    platform::xml::XmlNode m_availableExpression;
    platform::xml::XmlNode m_initializeAction;
    platform::xml::XmlNode m_terminateAction;
    QList<TaskStep*> m_steps;
};

/** The tree of tasks read from a template's task description; captions and actions are run by the host. */
class TaskTree : public ITaskTree
{
    Q_OBJECT

public:
    using ITaskTree::ITaskTree;

    void Deserialize(const platform::xml::XmlNode& element) override;
    std::optional<QString> StepCaption(const QString& ID) const override;

    /** Every task, parents before their children, siblings in document order. */
    const QList<TaskStep*>& AllSteps() const { return m_allSteps; }
    /** The tasks whose caption or availability the host computes. */
    const QList<TaskStep*>& DynamicSteps() const { return m_dynamicSteps; }
    /** The task keyed ID (letter case ignored), or nullptr. */
    TaskStep* step(const QString& ID) const;
    /** Runs the `terminate` action and lets the tasks go of the tree. */
    void Destroy();

    /** The element the host makes of `source`, or `source` itself when the host leaves it. */
    platform::xml::XmlNode evaluate(const platform::xml::XmlNode& source);

signals:
    void StartLoading();
    /** Once per task while loading, depth first; Level 0 for a top-level task. */
    void InitStep(WXN8_TaskWizard::TaskStep* NewStep, int Level);
    void FinishLoading();

private:
    void registerStep(TaskStep* step, int level);

    QList<TaskStep*> m_topSteps;
    QList<TaskStep*> m_allSteps;
    QList<TaskStep*> m_dynamicSteps;
    QHash<QString, TaskStep*> m_byId;
    platform::xml::XmlNode m_terminateAction;
};

/** Reads a Boolean written as true or false in any letter case or as a number; nullopt when it is neither. */
std::optional<bool> readBoolean(const QString& text);

} // namespace WXN8_TaskWizard
