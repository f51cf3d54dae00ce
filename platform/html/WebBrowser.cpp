#include "platform/html/WebBrowser.h"
#include "platform/html/BridgeScript.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebEngineSetup.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include "platform/files/AnsiCodePage.h"
#include "platform/print/PaperSize.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWebEngineCore/QWebEngineLoadingInfo>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineProfile>
#include <QtWebEngineCore/QWebEngineScript>
#include <QtWebEngineCore/QWebEngineScriptCollection>
#include <QtWebEngineCore/QWebEngineSettings>
#include <QtWebEngineCore/QWebEngineUrlRequestInterceptor>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace platform::html {

namespace {

// setHtml() carries the page in a data URL, which Chromium limits.
constexpr qint64 kMaxInlinePage = 1500 * 1024;

bool isActionScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"wxn" || scheme == u"javascript";
}

QJsonValue toJson(const QVariant& value)
{
    if (const auto* object = qobject_cast<HtmlObject*>(com::objectOf(value)))
        return QJsonObject{{QStringLiteral("h"), object->handle()}, {QStringLiteral("d"), object->documentId()}};
    if (com::isEmpty(value) || com::isNull(value) || com::isNothing(value) || com::isMissing(value))
        return QJsonValue();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (com::isNumericType(value, false))
        return com::CDbl(value);
    return com::CStr(value);
}

QString toScript(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

/** The address to load: a local path may end in a fragment ("page.htm#part"), which is not part of the file name. */
QUrl targetOf(const QString& address)
{
    const qsizetype hash = address.indexOf(u'#');
    const QString path = hash > 0 ? address.left(hash) : QString();
    if (!path.isEmpty() && QDir::isAbsolutePath(path) && QFileInfo(path).isFile()) {
        QUrl target = QUrl::fromLocalFile(path);
        if (hash + 1 < address.size())
            target.setFragment(address.mid(hash + 1));
        return target;
    }
    return QUrl::fromUserInput(address);
}

// What a page of data loads: the page itself and pictures carried in it as data, never a file or a web address.
class DataPageGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
            info.requestUrl().scheme().compare(u"data", Qt::CaseInsensitive) != 0)
            info.block(true);
    }
};

} // namespace

class WebPage : public QWebEnginePage
{
public:
    WebPage(WebBrowser* browser) : QWebEnginePage(webProfile(), browser), m_browser(browser) {}

protected:
    // A page that outlives its browser (while it is printed) goes nowhere and opens nothing.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_browser && m_browser->acceptNavigation(url, int(type), isMainFrame);
    }
    QWebEnginePage* createWindow(WebWindowType) override
    {
        QWidget* window = m_browser ? m_browser->createWindow() : nullptr;
        return window ? static_cast<QWebEngineView*>(window)->page() : nullptr;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override
    {
        if (m_browser)
            m_browser->consoleMessage(message);
    }

private:
    QPointer<WebBrowser> m_browser;
};

WebBrowser::WebBrowser(QWidget* parent)
    : QWidget(parent)
    , m_token(QUuid::createUuid().toString(QUuid::Id128))
{
    m_view = new QWebEngineView(this);
    m_page = new WebPage(this);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    QWebEngineScript bridge;
    bridge.setName(QStringLiteral("wxn-bridge"));
    bridge.setWorldId(QWebEngineScript::ApplicationWorld);
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setRunsOnSubFrames(true);
    bridge.setSourceCode(bridgeScript(m_token));
    m_page->scripts().insert(bridge);

    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebBrowser::loadingChanged);
    connect(m_view, &QWebEngineView::printFinished, this, [this](bool success) {
        if (m_printer && !m_printingToFile)
            endPrint(success);
    });
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString&, bool success) {
        if (m_printer && m_printingToFile)
            endPrint(success);
    });
}

void WebBrowser::endPrint(bool success)
{
    delete m_printer;
    m_printer = nullptr;
    emit printFinished(success);
}

WebBrowser::~WebBrowser()
{
    if (!m_printer)
        return;
    // A print still running uses the printer, the view and its page: they stay, out of this window, until it ends.
    QPrinter* printer = m_printer;
    m_printer = nullptr;
    m_page->disconnect(this);
    m_page->setUrlRequestInterceptor(nullptr);
    m_page->setParent(m_view);
    m_view->setParent(nullptr);
    const auto release = [view = m_view, printer] {
        view->deleteLater();
        delete printer;
    };
    if (m_printingToFile)
        connect(m_page, &QWebEnginePage::pdfPrintingFinished, m_view, release);
    else
        connect(m_view, &QWebEngineView::printFinished, m_view, release);
}

void WebBrowser::setShowsData(bool showsData)
{
    m_showsData = showsData;
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, !showsData);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, !showsData);
    if (showsData && !m_dataGuard)
        m_dataGuard = new DataPageGuard(this);
    m_page->setUrlRequestInterceptor(showsData ? m_dataGuard : nullptr);
}

void WebBrowser::navigate(const QString& url)
{
    QUrl target = targetOf(url);
    m_islands.clear();
    m_currentUrl = url;
    m_busy = true;
    m_ownNavigation = true;
    const QFileInfo file(target.toLocalFile());
    const QString suffix = file.suffix().toLower();
    if (target.isLocalFile() && (suffix == u"htm" || suffix == u"html") && file.isFile()
        && file.size() < kMaxInlinePage) {
        QFile in(file.filePath());
        if (in.open(QIODevice::ReadOnly)) {
            const QString html = m_islands.extract(platform::files::AnsiCodePage::decodeText(in.readAll()));
            m_page->setHtml(html, target);
            return;
        }
    }
    m_page->setUrl(target);
}

bool WebBrowser::waitWhileBusy(int timeoutMs)
{
    return SyncWait::waitUntil([this] { return !m_busy; }, timeoutMs);
}

std::shared_ptr<HtmlObject> WebBrowser::document()
{
    return std::make_shared<HtmlObject>(this, 0, QString(), false);
}

QList<WebBrowser::Frame> WebBrowser::frames()
{
    QList<Frame> result;
    const QVariantList list = evaluate(QStringLiteral("__wxn.frames()"), false).toList();
    for (const QVariant& item : list) {
        const QVariantMap map = item.toMap();
        result.append({map.value(QStringLiteral("name")).toString(), map.value(QStringLiteral("url")).toString(),
                       map.value(QStringLiteral("path")).toString()});
    }
    return result;
}

std::shared_ptr<HtmlObject> WebBrowser::frameDocument(int index)
{
    try {
        const auto frames = document()->object(QStringLiteral("frames"));
        if (!frames)
            return nullptr;
        const auto window = frames->object(QString(), {index});
        return window ? window->object(QStringLiteral("document")) : nullptr;
    } catch (const com::ComError&) {
        return nullptr;
    }
}

QVariant WebBrowser::runPageScript(const QString& script, int timeoutMs)
{
    return evaluate(script, true, timeoutMs);
}

bool WebBrowser::isCommandEnabled(Command command)
{
    return command == Print || commandStates().value(command);
}

QHash<int, bool> WebBrowser::commandStates()
{
    const QVariantMap state = evaluate(QStringLiteral("window.__wxn ? __wxn.commandState() : {}"), false).toMap();
    const auto flag = [&state](const char16_t* key) { return state.value(QString::fromUtf16(key)).toBool(); };
    return {{Cut, flag(u"cut")},     {Copy, flag(u"copy")},           {Paste, flag(u"paste")},
            {Undo, flag(u"undo")},   {Redo, flag(u"redo")},           {SelectAll, flag(u"selectall")},
            {Delete, flag(u"del")},  {Print, true}};
}

void WebBrowser::execCommand(Command command)
{
    switch (command) {
    case Cut: m_page->triggerAction(QWebEnginePage::Cut); break;
    case Copy: m_page->triggerAction(QWebEnginePage::Copy); break;
    case Paste: m_page->triggerAction(QWebEnginePage::Paste); break;
    case Undo: evaluate(QStringLiteral("__wxn.exec('undo')"), false); break;
    case Redo: evaluate(QStringLiteral("__wxn.exec('redo')"), false); break;
    case SelectAll: evaluate(QStringLiteral("__wxn.exec('selectAll')"), false); break;
    case Delete: evaluate(QStringLiteral("__wxn.exec('delete')"), false); break;
    case Print: {
        // One print at a time: the view refuses a second one while the first runs.
        if (m_printer)
            break;
        auto printer = std::make_unique<QPrinter>();
        // The dialog starts from the paper of the document the program has open.
        printer->setPageSize(print::PaperSize::documentPaper());
        QPrintDialog dialog(printer.get(), this);
        if (dialog.exec() != QDialog::Accepted)
            break;
        // The view prints later, from a thread of its own: the printer lives until the view says it has finished.
        m_printer = printer.release();
        // A PDF file is written by the engine itself and keeps the page's text; a printer gets pictures of pages.
        m_printingToFile =
            m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty();
        if (m_printingToFile)
            m_page->printToPdf(m_printer->outputFileName(), m_printer->pageLayout(), m_printer->pageRanges());
        else
            m_view->print(m_printer);
        break;
    }
    }
    // The engine carries out its own commands asynchronously: one round trip makes them done.
    evaluate(QStringLiteral("0"), false);
}

bool WebBrowser::printToPdf(const QString& path)
{
    bool finished = false;
    bool ok = false;
    const auto connection = connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
                                    [&](const QString& file, bool success) {
                                        if (file != path)
                                            return;
                                        finished = true;
                                        ok = success;
                                    });
    m_page->printToPdf(path);
    SyncWait::waitUntil([&] { return finished; }, 20000);
    disconnect(connection);
    return ok;
}

QVariant WebBrowser::bridgeMember(int handle, const QString& documentId, const QString& name,
                                  const QVariantList& args, bool put, const QVariant& value)
{
    QJsonArray values;
    for (const QVariant& arg : args)
        values.append(toJson(arg));
    const QJsonArray call{handle, documentId, name, values, put, toJson(value)};
    return fromBridge(evaluate(u"__wxn.member.apply(null, "_s + toScript(call) + u')', false));
}

QVariantList WebBrowser::bridgeItems(int handle, const QString& documentId)
{
    const QJsonArray call{handle, documentId};
    const QVariantList replies = evaluate(u"__wxn.items.apply(null, "_s + toScript(call) + u')', false).toList();
    QVariantList items;
    for (const QVariant& reply : replies)
        items.append(fromBridge(reply));
    return items;
}

QVariant WebBrowser::fromBridge(const QVariant& reply)
{
    const QVariantMap map = reply.toMap();
    const QString kind = map.value(QStringLiteral("t")).toString();
    if (kind == u"v") {
        const QVariant value = map.value(QStringLiteral("v"));
        if (value.typeId() == QMetaType::Double) {
            const double number = value.toDouble();
            if (number == double(qint32(number)))
                return qint32(number);
        }
        return value;
    }
    if (kind == u"o") {
        return com::fromObject(std::make_shared<HtmlObject>(this, map.value(QStringLiteral("h")).toInt(),
                                                            map.value(QStringLiteral("d")).toString(),
                                                            map.value(QStringLiteral("l")).toBool()));
    }
    if (kind == u"n")
        return com::Nothing();
    if (kind == u"x") {
        const QString message = map.value(QStringLiteral("m")).toString();
        if (message == u"stale")
            com::raise(com::ComError::ObjectVariableNotSet);
        com::raise(com::ComError::InvalidProcedureCall, QStringLiteral("HTML document"), message);
    }
    return QVariant();
}

QVariant WebBrowser::evaluate(const QString& script, bool pageWorld, int timeoutMs)
{
    bool done = false;
    QVariant result;
    // The reply may come after a time-out: it then lands in a flag that outlives this call.
    auto alive = std::make_shared<bool>(true);
    m_page->runJavaScript(script, pageWorld ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld,
                          [&, alive](const QVariant& value) {
                              if (!*alive)
                                  return;
                              result = value;
                              done = true;
                          });
    const bool ok = SyncWait::waitUntil([&] { return done; }, timeoutMs);
    *alive = false;
    if (!ok)
        com::raise(com::ComError::InvalidProcedureCall, QStringLiteral("HTML document"),
                   QStringLiteral("The page did not answer in time."));
    return result;
}

bool WebBrowser::acceptNavigation(const QUrl& url, int type, bool isMainFrame)
{
    if (isMainFrame && m_ownNavigation && type == QWebEnginePage::NavigationTypeTyped) {
        m_ownNavigation = false;
        return true;
    }
    const QString text = url.toString(QUrl::FullyEncoded);
    // A page of data moves on only by a link the user clicks: not by its script, a refresh, a form or a frame.
    // Elsewhere an action is the top page's, never that of a frame inside it.
    const bool linkClicked = isMainFrame && type == QWebEnginePage::NavigationTypeLinkClicked;
    if ((m_showsData && !linkClicked) || (isActionScheme(url) && !isMainFrame)) {
        if (isMainFrame)
            m_refused.insert(text);
        return false;
    }
    if (isActionScheme(url)) {
        // An action address never loads. Its actions may run scripts that wait on the page, so it is offered
        // once the engine has left this call, and never inside a wait of another action's script: a box that
        // script opened there would get none of the user's keys.
        m_refused.insert(text);
        QMetaObject::invokeMethod(
            this,
            [this, text] { SyncWait::whenNoWait(this, [this, text] { offerNavigation(text, QString()); }); },
            Qt::QueuedConnection);
        return false;
    }
    return offerNavigation(text, QString());
}

bool WebBrowser::offerNavigation(const QString& url, const QString& targetFrame)
{
    bool cancel = false;
    emit beforeNavigate(url, targetFrame, cancel);
    if (cancel)
        m_refused.insert(url);
    return !cancel;
}

void WebBrowser::consoleMessage(const QString& message)
{
    if (!message.startsWith(m_token + u' '))
        return;
    QMetaObject::invokeMethod(this, [this, message] { bridgeReport(message); }, Qt::QueuedConnection);
}

void WebBrowser::bridgeReport(const QString& message)
{
    const QString rest = message.mid(m_token.size() + 1);
    const QString kind = rest.section(u' ', 0, 0);
    const QString data = rest.section(u' ', 1);
    if (kind == u"popup") {
        // The popup waits for the user's clicks and keys, which a wait of the program holds back: it opens once no
        // wait runs.
        const QPoint position(data.section(u' ', 0, 0).toInt(), data.section(u' ', 1, 1).toInt());
        SyncWait::whenNoWait(this, [this, position] { emit popupRequested(position); });
    } else if ((kind == u"script" && !m_showsData) || kind == u"link") {
        const QJsonObject link = QJsonDocument::fromJson(data.toUtf8()).object();
        const QString url = link.value(QStringLiteral("url")).toString();
        const QString target = link.value(QStringLiteral("target")).toString();
        if (!offerNavigation(url, target))
            return;
        if (kind == u"script") {
            m_page->runJavaScript(QUrl::fromPercentEncoding(url.mid(url.indexOf(u':') + 1).toUtf8()));
        } else if (target.isEmpty() || target == u"_self" || target == u"_top") {
            m_ownNavigation = true;
            m_page->load(QUrl(url));
        } else {
            const QJsonArray args{url, target};
            m_page->runJavaScript(u"window.open.apply(window, "_s + toScript(args) + u')');
        }
    }
}

void WebBrowser::loadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    const QString url = info.url().toString(QUrl::FullyEncoded);
    if (isActionScheme(info.url()) || m_refused.remove(url))
        return;
    if (!m_busy && info.url().scheme() == u"data")
        return;
    // Handlers read the page synchronously: they run once the engine has left this call.
    QMetaObject::invokeMethod(this, [this, url] { completeLoad(url); }, Qt::QueuedConnection);
}

void WebBrowser::completeLoad(const QString& url)
{
    if (!m_busy)
        m_currentUrl = url;
    m_ownNavigation = false;
    // Reading the frames lets events run, and a handler may close the page: the browser may be gone afterwards.
    const QPointer<WebBrowser> alive(this);
    QList<Frame> loaded;
    try {
        loaded = frames();
    } catch (const com::ComError&) {
        // A page that does not answer has no frames to report.
    }
    for (const Frame& frame : loaded) {
        if (!alive)
            return;
        emit documentComplete(frame.url);
    }
    if (!alive)
        return;
    emit documentComplete(m_currentUrl);
    if (alive)
        m_busy = false;
}

QWidget* WebBrowser::createWindow()
{
    bool cancel = false;
    emit newWindow(cancel);
    if (cancel)
        return nullptr;
    auto* window = new QWebEngineView();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setPage(new QWebEnginePage(webProfile(), window));
    window->resize(size());
    window->show();
    return window;
}

} // namespace platform::html
