#pragma once

// File, Export on the program's application, its wizard walked as a user walks it.
#include "WXN8_App/Shell/Application.h"
#include "WXN8_ExportWizard/pages/Choices.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <functional>

namespace publishtest {

/**
 * Runs File, Export on `app`, or `start` when given (a command that opens the wizard). Each time the wizard shows a
 * page and waits for input, `answer` gets the page's step id and the wizard; it fills the page in and returns true
 * for Next, or false to leave the page as it stands (having closed the wizard, say).
 */
inline void walkExportWizard(WXN8_App::Application& app,
                             const std::function<bool(const QString& step, WXN8_Wizard::frmWizard& form)>& answer,
                             const std::function<void()>& start = {})
{
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* form = qobject_cast<WXN8_Wizard::frmWizard*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        auto* next = form->findChild<QPushButton*>(QStringLiteral("cmdNext"));
        const auto step = form->framework()->CurrentStep();
        if (next && next->isEnabled() && step && answer(step->ID(), *form))
            next->click();
    });
    user.start(20);
    if (start)
        start();
    else
        app.ExportWizard(QVariant());
}

/** Picks `type` on the wizard's format page. */
inline void chooseExportFormat(WXN8_Wizard::frmWizard& form, qint32 type)
{
    auto* page = form.findChild<WXN8_ExportWizard::Choices*>();
    auto* list = page->findChild<QListWidget*>(QStringLiteral("lstFormats"));
    for (int row = 0; row < list->count() && page->GetExportType() != type; ++row)
        list->setCurrentRow(row);
}

} // namespace publishtest
