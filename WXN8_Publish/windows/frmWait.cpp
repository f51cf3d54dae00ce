/*
 * Shows a small fixed-size dialog that runs a document build from its first show and then closes.
 * The build is whatever is connected to BuildDocument, and it runs inside the queued call, so the
 * lines after the emit count on it being over. The done override tells the two endings apart by
 * m_closingByItself: a user's close emits Cancel, the window's own does not.
 */
#include "WXN8_Publish/windows/frmWait.h"

#include "WXN8_Publish/engine/PublishLibrary.h"

#include "common/XmlElementOf.h"
#include "common/widgets/ResXMLDeserialize.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_Publish {

frmWait::frmWait(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmWait"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Remainders are dropped: 2328 / 15 gives 155 and 1224 / 15 gives 81.
    setFixedSize(2328 / 15, 1224 / 15);
    m_label = new QLabel(this);
    m_label->setObjectName(u"Label1"_s);
    m_label->setGeometry(180 / 15, 240 / 15, 1992 / 15, 252 / 15);
    m_label->setAlignment(Qt::AlignCenter);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(u"CancelButton"_s);
    m_cancel->setGeometry(600 / 15, 660 / 15, 1215 / 15, 312 / 15);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setLocaleID(u"en-us"_s);
}

frmWait::~frmWait() = default;

void frmWait::DeserializeResources(const platform::xml::XmlNode&) {}

void frmWait::applyResources(const platform::xml::XmlNode& resourceData)
{
    common::ResXMLDeserialize reader;
    reader.Init(this, resourceData, false);
    reader.Go();
}

void frmWait::setLocaleID(const QString& locale)
{
    if (locale.isEmpty() || locale == m_localeId)
        return;
    m_localeId = locale;
    const platform::xml::XmlNode element =
        common::GetXMLElement(PublishLibrary::ReadTextFile(PublishLibrary::resourceFile(locale)));
    if (!element.isNull())
        applyResources(element);
}

QString frmWait::HelpFile() const
{
    return PublishLibrary::helpFile();
}

void frmWait::setHelpFile(const QString& path)
{
    PublishLibrary::setHelpFile(path);
}

void frmWait::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    // This is not reset, so showing the same window again starts no second build; a new build
    // needs a new window.
    m_activated = true;
    // Shown and painted first, then the holder builds the document inside BuildDocument.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        // Paints at once; a plain update would wait for the event loop, which the build below
        // holds up.
        repaint();
        // Busy while the document is built: it closes by itself when done.
        setProperty("busy", true);
        try {
            emit BuildDocument();
        } catch (const std::exception& error) {
            qCWarning(lcPublish) << "The document build failed:" << error.what();
        }
        setProperty("busy", false);
        // Must come before accept, which leads to done: there it keeps a finished or failed build
        // from being reported as cancelled.
        m_closingByItself = true;
        // The user may have closed the window during the build, in which case done has already
        // run.
        if (isVisible())
            accept();
    });
}

void frmWait::done(int result)
{
    if (!m_unloaded) {
        m_unloaded = true;
        // The Cancel button calls reject with m_closingByItself still false, so Cancel is emitted;
        // after a build, accept finds it true and nothing is emitted.
        if (!m_closingByItself)
            emit Cancel();
    }
    QDialog::done(result);
}

} // namespace WXN8_Publish
