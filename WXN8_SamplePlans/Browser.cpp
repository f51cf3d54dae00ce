/*
 * Opens the sample plan window for a host and passes the window's signals on as its own. All
 * Browser objects in the process share one window, while each keeps its own pointer to it and
 * connects when Go meets a window it does not hold. Go has to come before ViewSample, which
 * otherwise raises an error; Shutdown closes the window and drops the pointer.
 */
#include "WXN8_SamplePlans/Browser.h"

#include "WXN8_SamplePlans/SampleLibrary.h"
#include "WXN8_SamplePlans/frmSamplePlanBrowser.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

namespace WXN8_SamplePlans {

namespace {

const com::ClassRegistry::TypedRegistrar<Browser> registered("WXN8_SamplePlans.Browser");

// The one browser window of the process, shared by every Browser.
QPointer<frmSamplePlanBrowser>& sharedWindow()
{
    // The guarded pointer turns null when the window is deleted, for instance along with its
    // owner, so the next Go creates a new one.
    static QPointer<frmSamplePlanBrowser> window;
    return window;
}

} // namespace

Browser::Browser(QObject* parent) : QObject(parent) {}

Browser::~Browser() = default;

void Browser::Go(const QString& LocalSamplesPath,
                 const QString& CommonSamplesPath,
                 const QString& SamplesURL,
                 const QString& LangID,
                 const QString& HelpFile,
                 const QString& EditionID,
                 QObject* ParentWindow)
{
    SampleLibrary::setLocaleID(LangID);
    SampleLibrary::setHelpFile(HelpFile);
    QWidget* owner = qobject_cast<QWidget*>(ParentWindow);
    if (!sharedWindow()) {
        sharedWindow() = new frmSamplePlanBrowser(owner);
    } else if (sharedWindow()->parentWidget() != owner) {
        // The flags are passed along because setParent without them would embed the window in its
        // owner. Reparenting also hides it, so it is centred again below.
        sharedWindow()->setParent(owner, sharedWindow()->windowFlags());
    }
    frmSamplePlanBrowser* form = sharedWindow();
    // A repeated Go on the window already held skips this, as connecting twice would deliver every
    // signal twice.
    if (m_samplePlanBrowser != form) {
        m_samplePlanBrowser = form;
        connect(form, &frmSamplePlanBrowser::OpenSample, this, &Browser::OpenSample);
        connect(form, &frmSamplePlanBrowser::ImportSample, this, &Browser::ImportSample);
        connect(form, &frmSamplePlanBrowser::SampleViewed, this, &Browser::SampleViewed);
        connect(form, &frmSamplePlanBrowser::ChooseCategory, this, &Browser::ChooseCategory);
        connect(form, &frmSamplePlanBrowser::SearchText, this, &Browser::SearchText);
        connect(form, &frmSamplePlanBrowser::RefreshList, this, &Browser::RefreshList);
    }
    form->AllowImport = m_allowImport;
    form->Academic = m_academic;
    form->Init(LocalSamplesPath, CommonSamplesPath, EditionID, SamplesURL);
    // Read before show, which would make it false every time; a window already open stays where
    // the user put it.
    const bool first = !form->isVisible();
    form->show();
    if (first && owner) {
        const QRect frame = owner->window()->frameGeometry();
        form->move(frame.center() - form->rect().center());
    }
    if (form->isMinimized())
        form->showNormal();
    form->raise();
    form->activateWindow();
}

frmSamplePlanBrowser* Browser::window() const
{
    return m_samplePlanBrowser.data();
}

void Browser::Shutdown()
{
    if (m_samplePlanBrowser)
        m_samplePlanBrowser->close();
    m_samplePlanBrowser = nullptr;
}

void Browser::ViewSample(const QString& Filename)
{
    if (!m_samplePlanBrowser)
        com::raise(com::ComError::ObjectVariableNotSet, u"WXN8_SamplePlans.Browser"_s,
                   u"The sample browser is not open."_s);
    m_samplePlanBrowser->ViewSample(Filename);
}

} // namespace WXN8_SamplePlans
