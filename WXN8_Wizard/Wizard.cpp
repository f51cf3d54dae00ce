/*
 * Wraps a framework wizard and its dialog in one object that can also be created by class name.
 * Most calls go through framework(), which raises once the window is gone, and the framework's
 * events come back out as this object's signals. Show blocks in the dialog's exec(), so pages
 * after the first are added by handlers running inside that call. Once it returns there is no
 * window left to run again.
 */
#include "WXN8_Wizard/Wizard.h"

#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

namespace WXN8_Wizard {

WXN8_REGISTER_CLASS("WXN8_Wizard.Wizard", Wizard);

using Framework = WXN8_WizardFramework::Wizard;

Wizard::Wizard(QObject* parent) : QObject(parent), m_form(new frmWizard)
{
    Framework* wizard = m_form->framework();
    // The framework hands OnNext and OnBack a bool by reference; it is dropped here, so a handler
    // of this object's signals cannot change it.
    connect(wizard, &Framework::OnNext, this, [this](bool&) { Q_EMIT OnNext(); });
    connect(wizard, &Framework::OnBack, this, [this](bool&) { Q_EMIT OnBack(); });
    connect(wizard, &Framework::OnHelp, this, [this] { Q_EMIT OnHelp(); });
    connect(wizard, &Framework::AfterChange, this, [this](const auto&) { Q_EMIT ShowStep(); });
}

Wizard::~Wizard()
{
    delete m_form.data();
}

Framework& Wizard::framework() const
{
    if (!m_form)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *m_form->framework();
}

std::shared_ptr<WXN8_WizardFramework::Step> Wizard::CurrentStep() const
{
    return framework().CurrentStep();
}

QWidget* Wizard::currentPage() const
{
    // Tests m_form first, so a finished wizard gives null here instead of the error framework()
    // raises.
    const auto step = m_form ? framework().CurrentStep() : nullptr;
    return step ? step->Control() : nullptr;
}

void Wizard::Finish()
{
    framework().Finish();
}

void Wizard::Show(const QString& Title)
{
    frmWizard* form = m_form;
    if (!form)
        com::raise(com::ComError::ObjectVariableNotSet);
    form->setWizardCaption(Title);
    form->exec();
    // Cleared before the clean-up, so window() is null and later calls raise. deleteLater only
    // queues the deletion, which keeps form valid for the Dispose below.
    m_form.clear();
    form->deleteLater();
    form->framework()->Dispose();
}

void Wizard::AddControl(const QString& ProgID, const QString& Title, const QString& ID, bool AutoShow)
{
    // Counts named pages too: after a first page with ID "start", a second one without an ID
    // becomes x2.
    ++m_pageCount;
    const QString id = ID.isEmpty() ? QStringLiteral("x%1").arg(m_pageCount) : ID;
    // Called only for the error it raises when the window is gone, before m_form is dereferenced.
    framework();
    m_form->AddControl(ProgID, Title, id, AutoShow);
}

bool Wizard::BackEnabled() const
{
    return framework().BackEnabled();
}

void Wizard::setBackEnabled(bool enabled)
{
    framework().setBackEnabled(enabled);
}

bool Wizard::NextEnabled() const
{
    return framework().NextEnabled();
}

void Wizard::setNextEnabled(bool enabled)
{
    framework().setNextEnabled(enabled);
}

bool Wizard::AtEnd() const
{
    return framework().AtEnd();
}

void Wizard::setAtEnd(bool atEnd)
{
    framework().setAtEnd(atEnd);
}

void Wizard::Init(const QString& LocaleID, const QString& Helpfile)
{
    framework().Init(LocaleID, Helpfile);
}

void Wizard::GoNext()
{
    framework().Nav_Next();
}

void Wizard::GoBack()
{
    framework().Nav_Back();
}

void Wizard::GoHome()
{
    while (BackEnabled())
        GoBack();
}

bool Wizard::StepExists(const QString& Key) const
{
    return framework().StepExists(Key);
}

bool Wizard::Enabled() const
{
    return framework().isEnabled();
}

void Wizard::setEnabled(bool enabled)
{
    framework().setEnabled(enabled);
}

void Wizard::RemoveStep(const QString& Key)
{
    framework().Steps()->remove(Key);
}

} // namespace WXN8_Wizard
