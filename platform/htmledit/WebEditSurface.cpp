#include "platform/htmledit/WebEditSurface.h"
#include "platform/htmledit/EditPageLink.h"
#include "platform/htmledit/EditTexts.h"
#include "platform/htmledit/HtmlPasteCleaner.h"
#include "platform/htmledit/KeyCodes.h"
#include "platform/htmledit/PictureGuard.h"
#include "platform/htmledit/RtfReader.h"
#include "platform/htmledit/WebEditDocument.h"

#include "platform/com/ComError.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebEngineSetup.h"

#include "platform/files/PrivateFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QLocale>
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QUuid>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QKeyEvent>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineScript>
#include <QtWebEngineCore/QWebEngineScriptCollection>
#include <QtWebEngineCore/QWebEngineSettings>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

namespace platform::htmledit {

namespace {

const QString kPage = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body></body></html>");

// The most a paste may bring. The page takes in a few thousand elements a second, the cleaner and the rich-text
// reader some megabytes, so a paste beyond these is refused before it is read, or before the page takes it.
constexpr qsizetype kMaxPasteCharacters = 8 * 1024 * 1024;
constexpr qsizetype kMaxPasteParts = 10000;
// Word processors' markup carries many tags and control words that the cleaning drops.
constexpr qsizetype kMaxPasteTags = 10 * kMaxPasteParts;
constexpr qsizetype kMaxPasteControlWords = 40 * kMaxPasteParts;
// Pictures come in rich text as hexadecimal digits, two for each of their bytes.
constexpr qsizetype kMaxPasteRtfBytes = kMaxPasteCharacters + 2 * RtfReader::kMaxPictureBytes;

/** Elements of markup whose text is escaped, or lines of plain text. */
qsizetype partsOf(const QString& content, bool plain)
{
    if (plain)
        return content.count(u'\n');
    // Each "<" left in escaped markup starts a tag.
    return content.count(u'<') - content.count(u"</"_s);
}

// Flavours of rich text on the clipboard, as programs name them.
const QStringList kRtfFormats{u"text/rtf"_s, u"application/rtf"_s, u"text/richtext"_s, u"Rich Text Format"_s};

// Pictures the page shows as they come, with the extension their file takes.
const std::pair<QString, QString> kPictureFormats[] = {
    {u"image/png"_s, u"png"_s}, {u"image/jpeg"_s, u"jpg"_s}, {u"image/gif"_s, u"gif"_s}};

struct ClipboardPicture
{
    QByteArray bytes;
    QString extension;
};

/** The picture a copy offers: as the program that copied it wrote it when the page shows that kind, else as PNG. */
ClipboardPicture pictureOf(const QMimeData& data)
{
    for (const auto& [format, extension] : kPictureFormats) {
        if (!data.hasFormat(format))
            continue;
        QByteArray bytes = data.data(format);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (reader.canRead() && reader.size().isValid())
            return {bytes, extension};
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.isNull() && image.save(&buffer, "PNG"))
            return {bytes, u"png"_s};
    }
    return {};
}

bool offersPicture(const QMimeData& data)
{
    return data.hasImage() || std::any_of(std::begin(kPictureFormats),
                                          std::end(kPictureFormats),
                                          [&](const auto& kind) { return data.hasFormat(kind.first); });
}

/** Whether cleaned markup shows nothing: no picture and no text. */
bool showsNothing(const QString& cleaned)
{
    if (cleaned.contains(u"<img"_s, Qt::CaseInsensitive))
        return false;
    static const QRegularExpression tags(u"<[^>]*>|&nbsp;|&#160;"_s, QRegularExpression::CaseInsensitiveOption);
    return QString(cleaned).remove(tags).trimmed().isEmpty();
}

// The parts of the page's script, joined in this order into one function scope.
const char* const kPageScriptParts[] = {"EditPageNodes.js",
                                        "EditPageMarkup.js",
                                        "EditPageUndo.js",
                                        "EditPageTextModel.js",
                                        "EditPageRanges.js",
                                        "EditPageCommands.js",
                                        "EditPageCalls.js",
                                        "EditPageEvents.js"};

QString pageScript(const QString& token)
{
    static const QString source = [] {
        QString joined;
        for (const char* part : kPageScriptParts) {
            QFile file(u":/platform/htmledit/"_s + QLatin1StringView(part));
            file.open(QIODevice::ReadOnly);
            joined += QString::fromUtf8(file.readAll());
        }
        return joined;
    }();
    QString script = source;
    script.replace(u"@TOKEN@"_s, token);
    return script;
}

/** The mark of the editing script's reports, one for the whole program: the engine may run a page with the script
 *  it was given for an earlier page, whose reports must still reach this page's surface. */
const QString& reportToken()
{
    static const QString token = QUuid::createUuid().toString(QUuid::Id128);
    return token;
}

QString defaultPictureFolder()
{
    const QString folder = platform::files::PrivateFolder::path();
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

class EditPage : public QWebEnginePage
{
public:
    EditPage(WebEditSurface* surface) : QWebEnginePage(platform::html::webProfile(), surface), m_surface(surface) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // Only the surface's own page loads; links and forms of the text never navigate.
        return isMainFrame && type == NavigationTypeTyped && url.scheme() == u"data";
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        if (message.startsWith(m_surface->m_token + u' '))
            QMetaObject::invokeMethod(
                m_surface, [s = m_surface, message] { s->pageReport(message); }, Qt::QueuedConnection);
    }

private:
    WebEditSurface* m_surface;
};

WebEditSurface::WebEditSurface(QWidget* parent)
    : EditSurface(parent), m_token(reportToken()), m_pictureFolder(defaultPictureFolder())
{
    m_view = new QWebEngineView(this);
    m_page = new EditPage(this);
    m_guard = new PictureGuard(this);
    m_guard->setPictureFolder(m_pictureFolder);
    m_page->setUrlRequestInterceptor(m_guard);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LinksIncludedInFocusChain, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view asks for the menu from inside the engine's own handling of the click, where no answer of the page
    // can arrive: handlers that read the page run once the engine has left that call, and once no wait of the
    // program runs, since the menu needs the user's input that a wait holds back.
    connect(
        m_view,
        &QWidget::customContextMenuRequested,
        this,
        [this](const QPoint& position) {
            html::SyncWait::whenNoWait(this, [this, position] { showContextMenu(position); });
        },
        Qt::QueuedConnection);
    m_view->installEventFilter(this);
    setFocusProxy(m_view);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_link = new EditPageLink(m_page, this);
    connect(m_link, &EditPageLink::idle, this, [this] {
        if (!m_heldReports.isEmpty() && !m_flushQueued) {
            m_flushQueued = true;
            QMetaObject::invokeMethod(this, &WebEditSurface::flushReports, Qt::QueuedConnection);
        }
    });

    // A page whose process ended is made again, empty: its text is gone with the process.
    connect(m_page,
            &QWebEnginePage::renderProcessTerminated,
            this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                m_link->pageLost();
                m_busy = true;
                QMetaObject::invokeMethod(
                    this, [this] { loadPage(QString()); }, Qt::QueuedConnection);
            });

    QWebEngineScript script;
    script.setName(u"wxn-edit"_s);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(pageScript(m_token));
    m_page->scripts().insert(script);

    loadPage(QString());
}

WebEditSurface::~WebEditSurface()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    // A call still waiting below (the surface went in one of its handlers) ends at once, and held reports with it.
    m_heldReports.clear();
    m_link->pageLost();
    m_page->disconnect(this);
    // The page goes before its interceptor and its view.
    m_view->setPage(nullptr);
    delete m_page;
    m_page = nullptr;
}

void WebEditSurface::loadPage(const QString& bodyHtml)
{
    m_busy = true;
    m_pendingBody = bodyHtml;
    m_link->newPage();
    m_page->setHtml(kPage, QUrl::fromLocalFile(m_pictureFolder + u'/'));
}

void WebEditSurface::navigate(const QString& url)
{
    const QString address = url.trimmed().toLower();
    if (!address.isEmpty() && address != u"about:blank")
        com::raise(com::ComError::InvalidProcedureCall,
                   QStringLiteral("HTML editing surface"),
                   QStringLiteral("The editing surface shows only its own page."));
    loadPage(QString());
    waitWhileBusy();
}

bool WebEditSurface::waitWhileBusy(int timeoutMs)
{
    return html::SyncWait::waitUntil([this] { return !m_busy; }, timeoutMs);
}

std::shared_ptr<EditDocument> WebEditSurface::document()
{
    waitWhileBusy();
    return std::make_shared<WebEditDocument>(this);
}

void WebEditSurface::setPictureFolder(const QString& folder)
{
    QString path = QDir::cleanPath(folder);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == m_pictureFolder)
        return;
    // The folder is the page's address: the page is made again around the text it holds.
    QString body;
    if (!m_busy) {
        try {
            body = m_link->call(u"bodyMarkup"_s).toString();
        } catch (const com::ComError&) {
            body.clear();
        }
    }
    m_pictureFolder = path;
    m_guard->setPictureFolder(path);
    loadPage(body);
    waitWhileBusy();
}

qint64 WebEditSurface::renderProcessId() const
{
    return m_page->renderProcessPid();
}

QWidget* WebEditSurface::editorWidget() const
{
    return m_view->focusProxy() ? m_view->focusProxy() : m_view;
}

void WebEditSurface::pageReport(const QString& message)
{
    const QString rest = message.mid(m_token.size() + 1);
    const QString kind = rest.section(u' ', 0, 0);
    const QVariant data = QJsonDocument::fromJson(rest.section(u' ', 1).toUtf8(), nullptr).toVariant();
    if (kind == u"ready") {
        handleReport(kind, data);
        return;
    }
    // Reports wait while the surface is inside a call: handlers must not run in the middle of an operation.
    if (m_link->isCalling() || !m_heldReports.isEmpty()) {
        m_heldReports.append({kind, data});
        if (!m_link->isCalling() && !m_flushQueued) {
            m_flushQueued = true;
            QMetaObject::invokeMethod(this, &WebEditSurface::flushReports, Qt::QueuedConnection);
        }
        return;
    }
    handleReport(kind, data);
}

void WebEditSurface::flushReports()
{
    m_flushQueued = false;
    // A handler may delete the surface.
    const QPointer<WebEditSurface> self(this);
    while (self && !m_heldReports.isEmpty() && !m_link->isCalling()) {
        const auto [kind, data] = m_heldReports.takeFirst();
        handleReport(kind, data);
    }
}

void WebEditSurface::handleReport(const QString& kind, const QVariant& data)
{
    const QVariantMap map = data.toMap();
    try {
        if (kind == u"ready") {
            watchEditorWidget();
            if (!m_pendingBody.isEmpty()) {
                const QString body = m_pendingBody;
                m_pendingBody.clear();
                m_busy = false;
                m_link->call(u"load"_s, 0, {body});
            }
            m_busy = false;
        } else if (kind == u"selection") {
            const QPointer<WebEditSurface> self(this);
            emit selectionChange();
            if (self && map.value(u"text"_s).toBool())
                emit select();
        } else if (kind == u"mouseup") {
            EditEvent event;
            event.button = map.value(u"b"_s).toInt();
            event.clientX = map.value(u"x"_s).toInt();
            event.clientY = map.value(u"y"_s).toInt();
            event.shiftKey = map.value(u"s"_s).toBool();
            event.ctrlKey = map.value(u"c"_s).toBool();
            event.altKey = map.value(u"a"_s).toBool();
            emit mouseUp(event);
        } else if (kind == u"paste") {
            pasteClipboard();
        } else if (kind == u"copy" || kind == u"cut") {
            clipboardCommand(kind == u"cut");
        } else if (kind == u"drop") {
            const QString html = map.value(u"html"_s).toString();
            if (!html.isEmpty())
                pasteHtml(html);
            else
                pastePlainText(map.value(u"text"_s).toString());
        }
    } catch (const com::ComError&) {
        // A report whose page went away has nothing left to do.
    }
}

void WebEditSurface::watchEditorWidget()
{
    QWidget* widget = m_view->focusProxy();
    if (!widget || widget == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = widget;
    widget->installEventFilter(this);
}

bool WebEditSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            QMetaObject::invokeMethod(this, &WebEditSurface::watchEditorWidget, Qt::QueuedConnection);
        return false;
    }
    if (watched != m_watched)
        return false;
    try {
        switch (event->type()) {
        case QEvent::KeyPress:
            return filterKey(static_cast<QKeyEvent*>(event));
        case QEvent::ShortcutOverride: {
            // The view takes Ctrl+B, Ctrl+I and Ctrl+U here as a format command that it puts on the next key it
            // passes on, which is a later key when the handlers took this one. The page formats them itself. Where
            // the desktop's keys make Ctrl+K delete to the end of the line, the view would take it too: it is the
            // key of a link, left to the window's shortcuts and the key handlers.
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool own = key->key() == Qt::Key_B || key->key() == Qt::Key_I || key->key() == Qt::Key_U ||
                             key->key() == Qt::Key_K;
            return own && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        }
        case QEvent::FocusIn:
            emit focusIn();
            break;
        case QEvent::FocusOut:
            emit focusOut();
            break;
        default:
            break;
        }
    } catch (...) {
        // Handlers' failures stop at the surface.
    }
    return false;
}

bool WebEditSurface::filterKey(QKeyEvent* key)
{
    if (m_replaying)
        return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    EditEvent event;
    event.shiftKey = modifiers & Qt::ShiftModifier;
    event.ctrlKey = modifiers & Qt::ControlModifier;
    event.altKey = modifiers & Qt::AltModifier;
    const int code = virtualKeyCode(key->key(), modifiers & Qt::KeypadModifier);
    if (code) {
        event.keyCode = code;
        emit keyDown(event);
        if (event.keyCode == 0)
            return true;
        if (event.keyCode != code) {
            const int newKey = qtKeyOfVirtualKey(event.keyCode);
            QString text;
            if (newKey >= Qt::Key_A && newKey <= Qt::Key_Z)
                text = QChar(event.shiftKey ? newKey : newKey + 32);
            else if (newKey >= Qt::Key_0 && newKey <= Qt::Key_9)
                text = QChar(newKey);
            else if (newKey == Qt::Key_Return)
                text = u"\r"_s;
            else if (newKey == Qt::Key_Space)
                text = u" "_s;
            replayKey(newKey, modifiers, text);
            return true;
        }
    }
    // Ctrl+Y and Ctrl+Shift+Z redo, as Ctrl+Z undoes.
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Y && plain == Qt::ControlModifier) ||
        (key->key() == Qt::Key_Z && plain == (Qt::ControlModifier | Qt::ShiftModifier))) {
        m_link->call(u"exec"_s, 0, {u"Redo"_s, QVariant()});
        return true;
    }
    const QString text = key->text();
    const bool command = event.ctrlKey && !event.altKey;
    if (text.isEmpty() || command || (!text.at(0).isPrint() && text.at(0) != u'\r'))
        return false;
    const int character = text.at(0).unicode();
    EditEvent press = event;
    press.keyCode = character;
    emit keyPress(press);
    if (press.keyCode == 0)
        return true;
    if (press.keyCode != character) {
        replayKey(Qt::Key_unknown, modifiers, QString(QChar(press.keyCode)));
        return true;
    }
    return false;
}

void WebEditSurface::replayKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWidget* target = editorWidget();
    if (!target || (qtKey == 0 && text.isEmpty()))
        return;
    m_replaying = true;
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    m_replaying = false;
}

void WebEditSurface::showContextMenu(const QPoint& position)
{
    EditEvent event;
    event.button = 2;
    event.clientX = position.x();
    event.clientY = position.y();
    try {
        emit contextMenu(event);
    } catch (...) {
        return;
    }
    if (!event.returnValue)
        return;
    QMenu* menu = m_view->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_view->mapToGlobal(position));
}

bool WebEditSurface::canPaste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    if (data->hasHtml() || data->hasText() || offersPicture(*data))
        return true;
    for (const QString& format : kRtfFormats) {
        if (data->hasFormat(format))
            return true;
    }
    return false;
}

bool WebEditSurface::pasteClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && pasteMimeData(*data);
}

bool WebEditSurface::pasteMimeData(const QMimeData& data)
{
    const bool picture = offersPicture(data);
    if (data.hasHtml()) {
        const QString html = data.html();
        if (!html.trimmed().isEmpty()) {
            // A picture copied from a web page comes with markup that names it where it was, which the cleaning
            // drops: the picture itself goes in then.
            if (picture && showsNothing(HtmlPasteCleaner::clean(html, m_pictureFolder)))
                return pastePicture(data);
            return pasteHtml(html);
        }
    }
    for (const QString& format : kRtfFormats) {
        if (data.hasFormat(format))
            return pasteRtf(data.data(format));
    }
    if (data.hasText())
        return pastePlainText(data.text());
    return picture && pastePicture(data);
}

bool WebEditSurface::pastePicture(const QMimeData& data)
{
    const ClipboardPicture picture = pictureOf(data);
    if (picture.bytes.isEmpty())
        return false;
    // The picture becomes a file of the picture folder, as a picture inserted from a file does.
    const QString source = storePicture(picture.bytes, picture.extension);
    if (source.isEmpty())
        return false;
    return pasteIntoPage(HtmlPasteCleaner::clean(u"<img src=\""_s + source.toHtmlEscaped() + u"\">"_s, m_pictureFolder),
                         false);
}

bool WebEditSurface::pasteHtml(const QString& html)
{
    if (html.size() > kMaxPasteCharacters || html.count(u'<') > kMaxPasteTags)
        return refusePaste();
    return pasteIntoPage(HtmlPasteCleaner::clean(html,
                                                 m_pictureFolder,
                                                 [this](const QByteArray& bytes, const QString& extension) {
                                                     return storePicture(bytes, extension);
                                                 }),
                         false);
}

QString WebEditSurface::storePicture(const QByteArray& bytes, const QString& extension) const
{
    if (m_pictureFolder.isEmpty())
        return QString();
    const QString name = QUuid::createUuid().toString(QUuid::Id128).toUpper() + u'.' + extension;
    const QString path = m_pictureFolder + u'/' + name;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return QString();
}

bool WebEditSurface::pasteRtf(const QByteArray& rtf)
{
    if (rtf.size() > kMaxPasteRtfBytes || rtf.count('\\') > kMaxPasteControlWords)
        return refusePaste();
    RtfReader reader;
    const RtfReader::Result result = reader.read(rtf);
    if (partsOf(result.html, false) > kMaxPasteParts)
        return refusePaste();
    // Pictures of the rich text become files of the picture folder, named as the editor names its own.
    QString html = result.html;
    for (const RtfReader::Picture& picture : result.pictures)
        html.replace(picture.placeholder, storePicture(picture.bytes, picture.extension).toHtmlEscaped());
    return pasteIntoPage(HtmlPasteCleaner::clean(html, m_pictureFolder), false);
}

bool WebEditSurface::pastePlainText(const QString& text)
{
    return pasteIntoPage(text, true);
}

bool WebEditSurface::pasteIntoPage(const QString& content, bool plain)
{
    if (m_busy || content.isEmpty())
        return false;
    if (content.size() > kMaxPasteCharacters || partsOf(content, plain) > kMaxPasteParts)
        return refusePaste();
    m_link->call(u"pasteAtSelection"_s, 0, {content, plain});
    return true;
}

bool WebEditSurface::clipboardCommand(bool cut)
{
    const QVariantMap copied = m_link->call(u"copyData"_s).toMap();
    if (copied.isEmpty())
        return false;
    auto* data = new QMimeData;
    data->setHtml(copied.value(u"html"_s).toString());
    data->setText(copied.value(u"text"_s).toString());
    QGuiApplication::clipboard()->setMimeData(data);
    if (cut)
        m_link->call(u"cutSelection"_s);
    return true;
}

bool WebEditSurface::refusePaste()
{
    // Shown without waiting for it: a paste may come from a report of the page, which must not wait on the user.
    auto* box = new QMessageBox(QMessageBox::Information,
                                editText(u"paste_title"_s),
                                editText(u"paste_too_large"_s)
                                    .arg(QLocale().toString(kMaxPasteParts), QLocale().toString(kMaxPasteCharacters >> 20)),
                                QMessageBox::Ok,
                                this);
    box->setObjectName(u"msgPasteTooLarge"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
}

QString WebEditSurface::askLinkAddress(const QString& current)
{
    bool ok = false;
    const QString address = QInputDialog::getText(
        this, editText(u"link_title"_s), editText(u"link_prompt"_s), QLineEdit::Normal, current, &ok);
    return ok ? address.trimmed() : QString();
}

} // namespace platform::htmledit
