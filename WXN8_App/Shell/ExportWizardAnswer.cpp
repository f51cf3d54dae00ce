#include "WXN8_App/Shell/ExportWizardAnswer.h"

#include "WXN8_ExportWizard/ExportTexts.h"
#include "WXN8_ExportWizard/Wizard.h"
#include "WXN8_ExportWizard/pages/Choices.h"
#include "WXN8_ExportWizard/pages/SaveAs.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QListWidget>

using namespace Qt::StringLiterals;

namespace WXN8_App {

ExportWizardAnswer::ExportWizardAnswer(WXN8_ExportWizard::Wizard& wizard) : m_wizard(wizard)
{
    setObjectName(u"frmExportWizard"_s);
}

void ExportWizardAnswer::applyAnswer(const QString& answer)
{
    WXN8_Wizard::Wizard* host = m_wizard.host();
    if (!host || !host->window())
        return;
    const QString key = answer.section(u'|', 0, 0).trimmed().toLower();
    const QString path = answer.section(u'|', 1);
    auto* choices = qobject_cast<WXN8_ExportWizard::Choices*>(host->currentPage());
    auto* list = choices ? choices->findChild<QListWidget*>(u"lstFormats"_s) : nullptr;
    bool found = false;
    for (int row = 0; list && row < list->count() && !found; ++row) {
        list->setCurrentRow(row);
        const qint32 type = choices->GetExportType();
        found = (type == WXN8_ExportWizard::Export_Charts ? u"charts"_s
                                                          : WXN8_ExportWizard::ExportTexts::formatKey(type)) == key;
    }
    if (!found) {
        host->window()->reject();
        return;
    }
    // Each Next adds the following page at once; the walk ends when the finish page's Next closes the wizard.
    for (int page = 0; page < 10 && host->window() && host->CurrentStep(); ++page) {
        const QString id = host->CurrentStep()->ID();
        if (id == u"saveas"_s) {
            // Without a path in the answer the proposed one stays.
            auto* save = qobject_cast<WXN8_ExportWizard::SaveAs*>(host->currentPage());
            if (save && !path.isEmpty())
                save->setPath(path);
        } else if (id == u"finish"_s) {
            if (auto* open = host->currentPage()->findChild<QCheckBox*>(u"chkOpen"_s))
                open->setChecked(false);
        }
        host->GoNext();
        if (id == u"finish"_s) {
            // A write that failed keeps the wizard open for another try: an unattended run ends it.
            if (host->window() && host->window()->isVisible())
                host->window()->reject();
            return;
        }
    }
}

} // namespace WXN8_App
