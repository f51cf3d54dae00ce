#pragma once

#include <QtWidgets/QDialog>

namespace WXN8_ExportWizard {
class Wizard;
}

namespace WXN8_App {

/**
 * Walks the export wizard from a scripted answer while the program runs unattended (tests only): "KEY|PATH" picks
 * the format of that resource key ("pdf", "rtf", "doc"...), the whole plan and the target, and finishes without
 * opening the file; "cancel" (or nothing) cancels.
 */
class ExportWizardAnswer : public QDialog
{
    Q_OBJECT

public:
    explicit ExportWizardAnswer(WXN8_ExportWizard::Wizard& wizard);

public slots:
    void applyAnswer(const QString& answer);

private:
    WXN8_ExportWizard::Wizard& m_wizard;
};

} // namespace WXN8_App
