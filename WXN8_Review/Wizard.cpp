#include "WXN8_Review/Wizard.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Review/ReviewLibrary.h"
#include "WXN8_Review/frmWizard.h"
#include "WXN8_Template/Template.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace WXN8_Review {

WXN8_REGISTER_CLASS("WXN8_Review.Wizard", Wizard);

Wizard::Wizard(QObject* parent) : QObject(parent) {}

frmWizard* Wizard::form() const
{
    return m_form.data();
}

Wizard::~Wizard()
{
    delete m_form.data();
}

void Wizard::Init(const std::shared_ptr<WXN8_Document::Document>& Document, QWidget* Parent)
{
    const auto templ = Document ? Document->Template() : nullptr;
    if (!templ)
        com::raise(com::ComError::ObjectVariableNotSet, u"WXN8_Review.Wizard"_s, u"No plan is open."_s);
    resourcesGlobal().setLocaleID(templ->Locale());
    setHelpFile(templ->Helpfile());
    // A closed window deletes itself; a new one that never showed is made again for another owner.
    if (m_form && m_form->unloaded())
        m_form.clear();
    else if (m_form && !m_form->isVisible() && m_form->parentWidget() != Parent)
        delete m_form.data();
    if (!m_form) {
        m_form = new frmWizard(Parent);
        connect(m_form, &frmWizard::ShowItem, this, &Wizard::ShowItem);
    }
    if (!m_form->isVisible()) {
        try {
            m_form->WizardFramework()->Init(templ->Locale(), templ->Helpfile());
            const auto review = templ->Resources(u"review"_s);
            if (!review)
                com::raise(com::ComError::FileNotFound, u"WXN8_Review.Wizard"_s, u"The template has no plan review."_s);
            m_form->Init(review->DomDocument().documentElement(), Document);
        } catch (...) {
            // A half-built review is never shown; the next Init starts afresh.
            delete m_form.data();
            throw;
        }
        // Centred over its owner, as the program's dialogs open, where no window manager places it.
        if (Parent) {
            const QRect frame = Parent->window()->frameGeometry();
            m_form->move(frame.center() - m_form->rect().center());
        }
    }
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}

} // namespace WXN8_Review
