#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

// What a host sees of the task wizard: the tree of tasks (created as "WXN8_TaskWizard.Wizard") and the outline
// control that shows it ("WXN8_TaskWizard.WizardOutline").
namespace WXN8_TaskWizard {

/** A tree of tasks read from a template's task description; one per load. */
class ITaskTree : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /** Builds the steps from the element's `step` children and runs its `initialize` actions through Execute;
     *  raises when the element is null. */
    virtual void Deserialize(const platform::xml::XmlNode& element) = 0;
    /** The caption of the step keyed ID at any depth; nullopt when the tree has no such step. */
    virtual std::optional<QString> StepCaption(const QString& ID) const = 0;

signals:
    /** Asks the host to run an action element and hand back the element it results in. */
    void Execute(const platform::xml::XmlNode& SourceXML, platform::xml::XmlNode& ResultXML);
};

/**
 * The control that shows a task tree with a check mark per finished task, the current task, and back and next
 * moves through the tasks.
 */
class IWizardOutline : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject* CurrentTask READ CurrentTask)

public:
    using QWidget::QWidget;

    virtual ITaskTree* Wizard() const = 0;
    /** Shows that tree (nullptr: none) and follows its loading. */
    virtual void setWizard(const std::shared_ptr<ITaskTree>& tree) = 0;
    /** Raises GetStatus for every step and sets the check marks from the answers. */
    virtual void InitStatus() = 0;
    /** Reads every step's caption, availability and visibility again. */
    virtual void RefreshItems() = 0;
    /** Makes the enabled step of that item id current (raising ShowItem) and answers true; otherwise clears the
     *  current task and answers false. */
    virtual bool SelectItem(const QString& ID) = 0;
    /** Whether the tree has an enabled entry with that id. */
    virtual bool IsAvailable(const QString& ID) const = 0;
    virtual bool IsFirst() const = 0;
    virtual bool IsLast() const = 0;
    virtual void Nav_Back() = 0;
    /** Moves to the next task; when it moved and IsDone holds, the task left is marked finished if it has no
     *  sub-steps (UpdateStatus is raised when its state changed). */
    virtual void Nav_Next(bool IsDone) = 0;
    /** The entry of the task being worked on, its Caption readable by name; nullptr when there is none. */
    virtual QObject* CurrentTask() const = 0;
    /** Lets go of the tree. */
    virtual void Destroy() = 0;

signals:
    void UpdateStatus(const QString& StepID, bool Complete);
    void GetStatus(const QString& StepID, bool& Complete);
    /** The current task changed to the task of item StepID; Cancel brings the previous task back. */
    void ShowItem(const QString& StepID, bool& Cancel);
};

} // namespace WXN8_TaskWizard
