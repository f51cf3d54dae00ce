#pragma once

#include "WXN8_TaskWizard/TaskWizardInterfaces.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>

#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace WXN8_TaskWizard {

class TaskStep;
class TaskTree;

/** One line of the outline: a task with its depth, state and finished mark; its caption is readable by name. */
class OutlineEntry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(QString Key MEMBER key)
    Q_PROPERTY(bool Expanded READ Expanded WRITE setExpanded)

public:
    QString Caption() const;
    /** Whether the task's sub-tasks are shown. */
    bool Expanded() const;
    void setExpanded(bool expanded);

    QString key;
    /** 1 for a top-level task. */
    int level = 1;
    bool enabled = true;
    bool shown = true;
    bool complete = false;
    QPointer<TaskStep> step;
    QTreeWidgetItem* item = nullptr;
};

/**
 * The task tree as an outline with a finished mark per task; keeps the current task and moves back and forth over
 * the reachable tasks. A parent is marked finished when all its shown sub-tasks are.
 */
class WizardOutline : public IWizardOutline
{
    Q_OBJECT
    Q_PROPERTY(QObject* CurrentTask READ CurrentTask WRITE setCurrentTaskObject)
    Q_PROPERTY(QObject* CurrentStep READ CurrentStepObject WRITE setCurrentStepObject)

public:
    explicit WizardOutline(QWidget* parent = nullptr);
    ~WizardOutline() override;

    ITaskTree* Wizard() const override;
    void setWizard(const std::shared_ptr<ITaskTree>& tree) override;
    void InitStatus() override;
    void RefreshItems() override;
    bool SelectItem(const QString& ID) override;
    bool IsAvailable(const QString& ID) const override;
    bool IsFirst() const override;
    bool IsLast() const override;
    void Nav_Back() override;
    void Nav_Next(bool IsDone) override;
    QObject* CurrentTask() const override;
    void Destroy() override;

    /** Moves to a line of this outline as a click would (ShowItem first); nullptr clears the current task without
     *  asking the host. Error 5 for an object that is no line of it. */
    void setCurrentTaskObject(QObject* entry);
    /** The task being worked on (its Caption readable by name), or nullptr. */
    QObject* CurrentStepObject() const;
    /** Ends the current task and starts that one (a task of this tree, or nullptr) without moving the outline;
     *  error 5 for anything else. */
    void setCurrentStepObject(QObject* step);

    /** The next (+1) or previous (-1) reachable task becomes current; false only when the host refused it. */
    Q_INVOKABLE bool MoveNext(int direction);
    /** Moves past the current task's sub-tasks to the next enabled task no deeper than it; error 91 without one. */
    Q_INVOKABLE void Nav_Skip();
    /** Starts again from the top, or after the task left for an item that is no task. */
    Q_INVOKABLE void MoveFirst();
    /** The key of the top-level task above the task keyed ID (itself when top-level); empty when there is none. */
    Q_INVOKABLE QString GetTopLevelID(const QString& ID) const;
    /**
     * Sets a task's finished mark and those of its sub-tasks, then, when asked, rechecks its parents. The task is a
     * line of the outline, its key or its position from 1; error 5 for one that is none.
     */
    Q_INVOKABLE void SetStatus(const QVariant& item, bool checked, bool updateParents);
    void SetStatus(OutlineEntry* entry, bool checked, bool updateParents);
    /** Marks the task finished when all its shown, enabled sub-tasks are, and goes on upwards; nothing for none. */
    Q_INVOKABLE void RefreshStatus(const QVariant& item);
    void RefreshStatus(OutlineEntry* entry);
    /** The line of the task keyed ID (letter case ignored), or nullptr. */
    OutlineEntry* entry(const QString& key) const;
    QTreeWidget* tree() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startLoading();
    void initStep(TaskStep* step, int level);
    void finishLoading();
    void applyStep(OutlineEntry* entry);
    void showMark(OutlineEntry* entry);
    void setCurrentTask(OutlineEntry* entry);
    void setCurrentStep(TaskStep* step);
    void selectEntry(OutlineEntry* entry);
    void userSelected(QTreeWidgetItem* item);
    void userChecked(QTreeWidgetItem* item);
    int indexOf(const OutlineEntry* entry) const;
    OutlineEntry* parentEntry(const OutlineEntry* entry) const;
    std::vector<OutlineEntry*> descendants(const OutlineEntry* entry) const;
    bool isReachable(const OutlineEntry* entry) const;
    OutlineEntry* entryOf(const QTreeWidgetItem* item) const;
    /** The line an item names: a line, a key or a position from 1; nullptr when it names none. */
    OutlineEntry* entryNamed(const QVariant& item) const;

    QTreeWidget* m_view = nullptr;
    std::shared_ptr<ITaskTree> m_wizard;
    TaskTree* m_tree = nullptr;
    std::vector<std::unique_ptr<OutlineEntry>> m_entries;
    std::vector<OutlineEntry*> m_dynamic;
    OutlineEntry* m_current = nullptr;
    QPointer<TaskStep> m_currentStep;
    OutlineEntry* m_bookmark = nullptr;
    OutlineEntry* m_pending = nullptr;
    bool m_selecting = false;
};

} // namespace WXN8_TaskWizard
