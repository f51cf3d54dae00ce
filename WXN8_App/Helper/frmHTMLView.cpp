/*
 * Fills a dialog with an HTML viewer and answers the actions its pages raise through AppCalls. A
 * close event and done() both lead to unload(), which saves the placement and announces the end,
 * and m_saved lets that happen only once.
 */
#include "WXN8_App/Helper/frmHTMLView.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"

#include <QtCore/QFile>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_App {

frmHTMLView::frmHTMLView(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_app(std::make_unique<AppCalls>())
{
    setObjectName(u"frmHTMLView"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_viewer = new WXN8_HTMLViewer::HTMLViewer(this);
    m_viewer->setObjectName(u"HTMLView"_s);
    m_viewer->setBgColor(palette().color(QPalette::Window).name());
    m_viewer->setDefaultFontSize(u"10pt"_s);
    layout->addWidget(m_viewer);
    m_viewer->Init(appLocale());
    m_placement.follow(this);

    connect(m_viewer, &WXN8_HTMLViewer::HTMLViewer::RunAction, this, [this](const XmlNode& action, XmlNode& result) {
        result = m_app->doAction(action, m_viewer);
    });
    // A page that asks to be closed takes the same route as the user, so the placement is saved
    // then too.
    connect(m_viewer, &WXN8_HTMLViewer::HTMLViewer::CloseWindow, this, &QWidget::close);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { HelpLib::ShowContext(m_contextHelpId, QString()); });
}

frmHTMLView::~frmHTMLView() = default;

QObject* frmHTMLView::application() const { return m_app->application(); }
void frmHTMLView::setApplication(QObject* application) { m_app->setApplication(application); }

void frmHTMLView::RememberLocations(const QString& ID)
{
    m_placement.restore(this, ID);
}

void frmHTMLView::SetIcon(const QString& IconFile)
{
    // The icon must be loaded before the next line deletes its file.
    Library::SetWindowIcon(this, Library::LoadIconFile(IconFile), false);
    QFile::remove(IconFile);
}

int frmHTMLView::ContextHelpID() const { return m_contextHelpId; }

void frmHTMLView::setContextHelpID(int id)
{
    m_contextHelpId = id;
    m_viewer->setContextHelpID(id);
}

void frmHTMLView::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives on gaining as well as losing activation, hence the isActiveWindow()
    // test.
    if (event->type() == QEvent::ActivationChange && m_closeOnDeactivate && !isActiveWindow())
        close();
}

void frmHTMLView::closeEvent(QCloseEvent* event)
{
    // For a visible dialog the base class calls reject(), which reaches done(), so unload() may
    // already have run when the check below is made.
    QDialog::closeEvent(event);
    if (event->isAccepted())
        unload();
}

void frmHTMLView::done(int result)
{
    // Runs before the base class hides the dialog, so the placement is taken while the window is
    // still up.
    unload();
    QDialog::done(result);
}

void frmHTMLView::unload()
{
    if (m_saved)
        return;
    m_placement.track(this);
    m_placement.save();
    // Set before the signal, so a slot that closes the window again finds nothing left to do.
    m_saved = true;
    emit unloaded();
}

} // namespace WXN8_App
