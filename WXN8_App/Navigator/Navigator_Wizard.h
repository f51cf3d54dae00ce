#pragma once

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Navigator/IWizardOutline.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

namespace WXN8_PlanData {
class PlanData;
class PlanOutline;
} // namespace WXN8_PlanData

namespace WXN8_App::Navigator {

/**
 * The task page of the navigator pane: the template's task tree for the plan's current outline, with the finished
 * state of each task kept in the plan. A task the user picks is shown in the page view; an item the page view shows
 * selects its task. Without an installed task-tree control the page is empty and offers no item.
 */
class Navigator_Wizard : public QWidget, public Actions::IComponent
{
    Q_OBJECT

public:
    explicit Navigator_Wizard(QWidget* parent = nullptr);
    ~Navigator_Wizard() override;

    Q_INVOKABLE bool AtBeginning() const;
    Q_INVOKABLE bool AtEnd() const;
    /** Follows the application's plan openings; loads the tasks at once when a plan is already open. */
    Q_INVOKABLE void Init(QObject* AppObject);
    /** Selects the task of the item the page view shows (not while a task click is being shown) and keeps the
     *  page view's Back and Next buttons in step. */
    Q_INVOKABLE bool SelectItem(const QString& ID);
    /** The task-tree control, nullptr when none is installed. */
    Q_INVOKABLE QObject* Outline() const;
    /** Whether the open plan records the step as finished (any stored status but 0). */
    Q_INVOKABLE bool GetStatus(const QString& StepID);
    Q_INVOKABLE void MoveBack();
    /** Moves to the next task; the task left is marked finished when the shown page's item was changed. */
    Q_INVOKABLE void MoveNext();
    Q_INVOKABLE bool IsAvailable(const QString& ID);

    IWizardOutline* wizardOutline() const { return m_outline; }
    /** Reads the template's task tree for the current outline again. */
    void LoadTaskWizard();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void afterOpen();

private:
    void selectShownItem();
    void followOutline(const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline);
    platform::xml::XmlNode taskTreeElement() const;
    void updateStatus(const QString& StepID, bool Complete);
    void showItem(const QString& ID, bool& Cancel);
    void execute(const platform::xml::XmlNode& SourceXML, platform::xml::XmlNode& ResultXML);

    AppCalls m_app;
    IWizardOutline* m_outline = nullptr;
    std::shared_ptr<WXN8_PlanData::PlanData> m_plan;
    std::shared_ptr<WXN8_PlanData::PlanOutline> m_planOutline;
    std::shared_ptr<ITaskTree> m_wizard;
    QMetaObject::Connection m_appConnection;
    QMetaObject::Connection m_planConnection;
    QMetaObject::Connection m_outlineConnection;
    bool m_selecting = false;
    bool m_showing = false;
};

} // namespace WXN8_App::Navigator
