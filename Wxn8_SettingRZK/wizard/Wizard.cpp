#include "Wxn8_SettingRZK/wizard/Wizard.h"

#include "Wxn8_SettingRZK/context/StartFigures.h"
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"
#include "Wxn8_SettingRZK/wizard/frmWizard.h"

#include "WXN8_Document/Document.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QApplication>

namespace Wxn8_SettingRZK {

WXN8_REGISTER_CLASS("Wxn8_SettingRZK.Wizard", Wizard);

namespace {

// A page that takes longer than this shows once it is in, in a window already up.
constexpr int kFirstPageMs = 5000;

} // namespace

Wizard::Wizard(QObject* parent) : QObject(parent) {}

void Wizard::Init(QObject* Document, const QVariant& Args)
{
    auto* document = qobject_cast<WXN8_Document::Document*>(Document);
    if (!document)
        com::raise(com::ComError::TypeMismatch);
    // The program keeps the document open while its modal wizard runs.
    const std::shared_ptr<WXN8_Document::Document> borrowed(document, [](WXN8_Document::Document*) {});
    auto form = std::make_unique<frmWizard>(QApplication::activeWindow());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        form->Init(borrowed, com::isEmpty(Args) ? QVariant(0) : Args);
        // The window comes up with its first page's text in, not blank while the page loads.
        WXN8_HTMLViewer::HTMLViewerBasic::awaitPagesOf(form.get(), kFirstPageMs);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    SetupHooks::runModal(*form);
}

void Wizard::FollowStart(QObject* Document, qint32 Month, qint32 Year)
{
    auto* document = qobject_cast<WXN8_Document::Document*>(Document);
    if (!document)
        com::raise(com::ComError::TypeMismatch);
    StartFigures::followOutside(*document, Month, Year);
}

} // namespace Wxn8_SettingRZK
