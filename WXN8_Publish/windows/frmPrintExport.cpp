/*
 * Builds a dialog around one ctlVSPrintExport and drives it from window events. The first show
 * queues a single call that asks the host for its document; closing tells the host, then the
 * listeners, before QDialog hides the window. Two flags keep these steps from repeating. The
 * constructor loads the captions last, when the child widgets they belong to exist.
 */
#include "WXN8_Publish/windows/frmPrintExport.h"

#include "WXN8_Publish/engine/PublishLibrary.h"
#include "WXN8_Publish/windows/ctlVSPrintExport.h"

#include "common/XmlElementOf.h"
#include "common/widgets/ResXMLDeserialize.h"

#include "platform/print/PreviewView.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_Publish {

frmPrintExport::frmPrintExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmPrintExport"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Integer division drops the remainder: 11616 / 15 gives 774 and 7716 / 15 gives 514.
    resize(11616 / 15, 7716 / 15);
    m_host = new ctlVSPrintExport(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);
    // The Close button stands on the preview's own tool bar, after the page buttons.
    m_close = new QPushButton(this);
    m_close->setObjectName(u"cmdClose"_s);
    // Push buttons in a QDialog are auto-default, so without this Enter could press Close.
    m_close->setAutoDefault(false);
    m_close->setFixedSize(m_close->sizeHint().expandedTo(QSize(672 / 15, 252 / 15)));
    QToolBar* bar = m_host->preview()->toolBar();
    // Both inserts go before the zoom group, which gives the order Close, separator, zoom group.
    bar->insertWidget(m_host->preview()->zoomGroup(), m_close);
    bar->insertSeparator(m_host->preview()->zoomGroup());
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    setLocaleID(u"en-us"_s);
}

frmPrintExport::~frmPrintExport() = default;

void frmPrintExport::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    common::ResXMLDeserialize reader;
    reader.setCollectOtherResources(true);
    reader.Init(this, resourceData, true);
    reader.Go();
}

void frmPrintExport::setLocaleID(const QString& locale)
{
    if (locale.isEmpty() || locale == m_localeId)
        return;
    // Stored before the file is read, so a locale whose file yields no element is not tried again
    // while it stays current.
    m_localeId = locale;
    const platform::xml::XmlNode element =
        common::GetXMLElement(PublishLibrary::ReadTextFile(PublishLibrary::resourceFile(locale)));
    if (!element.isNull())
        DeserializeResources(element);
}

QString frmPrintExport::HelpFile() const
{
    return PublishLibrary::helpFile();
}

void frmPrintExport::setHelpFile(const QString& path)
{
    PublishLibrary::setHelpFile(path);
}

void frmPrintExport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_notYetActivated)
        return;
    m_notYetActivated = false;
    m_unloaded = false;
    // The window shows first; the document is built into it right after.
    QTimer::singleShot(0, this, [this] {
        // The window may have been closed between the show and this queued call; then nothing is
        // built.
        if (!isVisible())
            return;
        try {
            m_host->BuildDocument();
        } catch (const std::exception& error) {
            qCWarning(lcPublish) << "The document build failed:" << error.what();
        }
    });
}

void frmPrintExport::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        bool cancel = false;
        emit ButtonClick(u"help_preview"_s, cancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPrintExport::done(int result)
{
    // Close, Escape and the title bar all arrive here through reject. The flag is set before the
    // calls, so a listener that closes the window again does not cause a second round.
    if (!m_unloaded) {
        m_unloaded = true;
        // Closing always succeeds: the host reports a cancel to a build that is still running.
        m_host->FormQueryUnload();
        emit unloading();
    }
    QDialog::done(result);
}

} // namespace WXN8_Publish
