/*
 * Shows one local HTML page in a text browser that restricts what the page may load. The holder
 * sets URL; reload() copies it into the browser and sets it as the source, and the browser then
 * asks loadResource for the page and each picture in it. Showing or activating the window reloads,
 * so changes to the file appear.
 */
#include "Wxn8_Port/dialogs/WebBrowserForm.h"

#include "Wxn8_Port/SafeNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

using namespace Qt::StringLiterals;

namespace Wxn8_Port {

namespace {

/** A text view that reads only the page itself and the pictures of the page's folder. */
class PreviewBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;
    // Must be set before setSource, since loadResource measures every request against it.
    QString page;

    QVariant loadResource(int type, const QUrl& name) override
    {
        // A refusal is empty bytes, not an empty answer: the document reads the file itself on an empty answer.
        const QVariant refused = QByteArray();
        const QString folder = QFileInfo(page).absolutePath();
        // Relative names are taken from the page's folder: "a.png" in a page /x/p.htm becomes
        // /x/a.png. A web address stays as it is and fails the next test.
        const QUrl resolved = QUrl::fromLocalFile(page).resolved(name);
        if (!resolved.isLocalFile())
            return refused;
        const QFileInfo file(resolved.toLocalFile());
        // The folder must be the very same one, so a picture in a subfolder is refused too.
        if (file.absolutePath() != folder || !file.isFile() || file.isSymLink())
            return refused;
        // Only the page itself passes as HTML; another HTML file beside it is refused.
        const bool isPage =
            type == QTextDocument::HtmlResource && file.absoluteFilePath() == QFileInfo(page).absoluteFilePath();
        const bool isPicture = type == QTextDocument::ImageResource && SafeNames::isPictureExtension(file.suffix());
        if (!isPage && !isPicture)
            return refused;
        QFile bytes(file.absoluteFilePath());
        if (!bytes.open(QIODevice::ReadOnly))
            return refused;
        return bytes.readAll();
    }
};

} // namespace

WebBrowserForm::WebBrowserForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"WebBrowserForm"_s);
    resize(8370 / 15, 5355 / 15);
    auto* browser = new PreviewBrowser(this);
    browser->setObjectName(u"WebBrowser1"_s);
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    m_browser = browser;
    m_close = new QPushButton(this);
    m_close->setObjectName(u"Command1"_s);
    m_close->setDefault(true);
    m_close->resize(1215 / 15, 375 / 15);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void WebBrowserForm::reload()
{
    auto* browser = static_cast<PreviewBrowser*>(m_browser);
    browser->page = URL;
    // The browser skips loading a source equal to its current one. Changing the text first makes
    // it read the file again.
    browser->clear();
    browser->setSource(QUrl::fromLocalFile(URL), QTextDocument::HtmlResource);
}

bool WebBrowserForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        reload();
    return QDialog::event(event);
}

void WebBrowserForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    reload();
}

void WebBrowserForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int width = event->size().width();
    // At the starting height of 357 the view gets 357 - 25 - 13 = 319 pixels and the button starts
    // at 325. The lower bound of 0 keeps the height from going negative in a tiny window.
    const int height = std::max(0, event->size().height() - m_close->height() - 200 / 15);
    m_browser->setGeometry(0, 0, width, height);
    m_close->move(width / 2 - m_close->width() / 2, height + 100 / 15);
}

} // namespace Wxn8_Port
