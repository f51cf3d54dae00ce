#pragma once

#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

namespace wizardtest {

/** Moving through the wizard window as a user does: Next, the page shown, an option chosen. */
struct WizardWalk
{
    static void next(QDialog& window) { window.findChild<QPushButton*>(QStringLiteral("cmdNext"))->click(); }
    static QWidget* shown(QDialog& window)
    {
        for (QWidget* page : window.findChildren<QWidget*>()) {
            if (page->objectName().startsWith(QStringLiteral("key_")) && page->isVisible())
                return page;
        }
        return nullptr;
    }
    static void choose(QWidget* page, const QString& key)
    {
        if (auto* step = qobject_cast<Wxn8_ImportWizard::ChoiceStep*>(page)) {
            if (QAbstractButton* button = step->choice(key))
                button->click();
        }
    }
};

} // namespace wizardtest
