/*
 * Builds a fixed-size dialog around one framework control, creates its pages by class name and
 * ends the modal run when the framework reports OnClose. The framework's Dispose is called on
 * closing, by the host after exec() and again in the destructor, so it has to bear being repeated.
 */
#include "WXN8_Wizard/frmWizard.h"

#include "WXN8_WizardFramework/Wizard.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

#include <QtGui/QCloseEvent>

namespace WXN8_Wizard {

namespace {
// 8880 by 5490 twips.
constexpr int kClientWidth = 592;
// At 15 twips to a pixel (96 dpi), 8880 / 15 = 592 and 5490 / 15 = 366.
constexpr int kClientHeight = 366;
} // namespace

frmWizard::frmWizard(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_framework(new WXN8_WizardFramework::Wizard(this))
{
    setObjectName(QStringLiteral("frmWizard"));
    m_framework->setObjectName(QStringLiteral("WizardFramework"));
    m_framework->setShowNavBar(false);
    m_framework->setAutoPilot(false);
    m_framework->setAllowHelp(true);
    m_framework->setAppearance(1);
    m_framework->setCloseCaption(WXN8_WizardFramework::Wizard::CloseCaption_Cancel);
    m_framework->setResizeInTwips(false);
    connect(m_framework, &WXN8_WizardFramework::Wizard::OnClose, this, [this] { done(QDialog::Accepted); });
    resize(kClientWidth, kClientHeight);
}

frmWizard::~frmWizard()
{
    m_framework->Dispose();
}

void frmWizard::AddControl(const QString& ProgID, const QString& Title, const QString& ID, bool AutoShow)
{
    QWidget* page = m_framework->childControl(ID);
    // ProgID is used only when no child has this ID; a page kept from earlier comes back with its
    // content.
    if (!page) {
        auto created = std::dynamic_pointer_cast<QWidget>(com::ClassRegistry::create(ProgID));
        if (!created)
            com::raise(com::ComError::TypeMismatch,
                       QStringLiteral("WXN8_Wizard"),
                       QStringLiteral("'%1' is not a page.").arg(ProgID));
        // The raw pointer is taken before the move, which leaves created empty.
        page = created.get();
        m_framework->adoptChild(ID, std::move(created));
    }
    m_framework->AddControl(page, Title, ID, AutoShow);
}

void frmWizard::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // No layout manages the control, so it is fitted to the window by hand on each resize.
    m_framework->setGeometry(0, 0, width(), height());
}

void frmWizard::closeEvent(QCloseEvent* event)
{
    m_framework->Dispose();
    QDialog::closeEvent(event);
}

} // namespace WXN8_Wizard
