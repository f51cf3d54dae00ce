#pragma once

#include <QtWidgets/QDialog>

namespace WXN8_WizardFramework {
class Wizard;
}

namespace WXN8_Wizard {

/** The modal window of a hosted wizard: one framework control filling it, in host-driven mode. */
class frmWizard : public QDialog
{
    Q_OBJECT

public:
    explicit frmWizard(QWidget* parent = nullptr);
    ~frmWizard() override;

    WXN8_WizardFramework::Wizard* framework() const { return m_framework; }
    /**
     * Adds a page: the framework's child named ID when there is one (a page removed with RemoveStep), else a new
     * one created by class name; then the framework's AddControl.
     */
    void AddControl(const QString& ProgID, const QString& Title, const QString& ID, bool AutoShow);
    QString WizardCaption() const { return windowTitle(); }
    void setWizardCaption(const QString& caption) { setWindowTitle(caption); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WXN8_WizardFramework::Wizard* m_framework;
};

} // namespace WXN8_Wizard
