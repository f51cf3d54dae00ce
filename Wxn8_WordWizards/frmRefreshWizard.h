#pragma once

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <memory>
#include <optional>

namespace WXN8_WizardFramework {
class Step;
class Wizard;
} // namespace WXN8_WizardFramework

namespace Wxn8_WordWizards {

class RefreshContent;
class stepFinish;
class stepPlanNotOpen;
class stepRefreshMode;
class stepSelectByType;
class stepSelectItems;
class stepSelectPlan;

/**
 * The refresh wizard: the source plan, the refresh mode, then the kinds or the items to refresh; Finish runs the
 * refresh on the RefreshContent that started it, and Cancel leaves the target as it was.
 */
class frmRefreshWizard : public QDialog
{
    Q_OBJECT

public:
    explicit frmRefreshWizard(QWidget* parent = nullptr);
    ~frmRefreshWizard() override;

    void setParentClass(RefreshContent* parentClass);
    /** Adds the steps, enables those that apply and shows the first; errors are ignored. */
    void Init();

    WXN8_WizardFramework::Wizard* Wizard1() const { return m_framework; }
    stepSelectPlan* selectPlan() const { return m_selectPlan; }
    stepRefreshMode* refreshMode() const { return m_refreshMode; }
    stepSelectByType* selectByType() const { return m_selectByType; }
    stepSelectItems* selectItems() const { return m_selectItems; }
    stepFinish* finish() const { return m_finish; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void beforeChange(const std::shared_ptr<WXN8_WizardFramework::Step>& NewStep);
    void validateStep(bool& Cancel);
    void onNext(bool& Cancel);
    void onFinish(bool& Cancel);
    void progressBarChange(qint16 PercentComplete, const QString& Description);
    void enableStep(const QString& id, bool enabled);

    WXN8_WizardFramework::Wizard* m_framework;
    stepPlanNotOpen* m_planNotOpen;
    stepSelectPlan* m_selectPlan;
    stepRefreshMode* m_refreshMode;
    stepSelectByType* m_selectByType;
    stepSelectItems* m_selectItems;
    stepFinish* m_finish;
    QPointer<RefreshContent> m_parentClass;
    std::optional<QStringList> m_savedSelection;
};

} // namespace Wxn8_WordWizards
