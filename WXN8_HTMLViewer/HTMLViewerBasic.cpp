/*
 * Starts an embedded browser on a default page without waiting for it, and uses m_pagePending to
 * decide how calls behave until that load ends: reads of the page wait in awaitPage, settings are
 * only stored, and text can be parked in m_pendingHtml. documentComplete then applies the stored
 * settings, passes the document to fillPass, where the host supplies pictures and texts through
 * signals, and shows the parked text. m_inProgress turns away a load asked for during another one,
 * m_internalNavigation marks navigations the host is not asked about, and m_completing lets the
 * completion handler read the page without waiting for itself.
 */
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_HTMLViewer/LibraryResources.h"
#include "WXN8_HTMLViewer/PlainFileName.h"

#include "common/Resources.h"
#include "platform/files/AnsiCodePage.h"

#include "platform/com/ComError.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemCollection.h"
#include "platform/commandbar/widgets/PopupMenu.h"
#include "platform/draw/FontFamilies.h"
#include "platform/com/Variant.h"
#include "platform/html/HtmlEscape.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/SyncWait.h"

#include <QtCore/QDir>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QUrl>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QFrame>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;
using platform::commandbar::CommandBar;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;
using platform::html::HtmlObject;
using platform::html::WebBrowser;

namespace WXN8_HTMLViewer {

namespace {

// One row of the popup menu. The strings are literals, so the pointers stay valid for the life of
// the program.
struct PopupItem
{
    const char16_t* key; // empty: separator
    const char16_t* caption;
    const char16_t* resourceId;
    const char16_t* shortcut;
    // Separator rows carry Print only to fill the field; the loops test the key before they use
    // the command.
    WebBrowser::Command command;
};

// The order here is the order in the menu. The same table drives the captions, enabled states,
// shortcuts and click handling, so a new row takes part in all of them.
const PopupItem kPopupItems[] = {
    {u"Undo", u"Undo", u"undo", u"Ctrl+Z", WebBrowser::Undo},
    {u"Redo", u"Redo", u"redo", u"Ctrl+Y", WebBrowser::Redo},
    {nullptr, nullptr, nullptr, nullptr, WebBrowser::Print},
    {u"Cut", u"Cu&t", u"cut", u"Ctrl+X", WebBrowser::Cut},
    {u"Copy", u"&Copy", u"copy", u"Ctrl+C", WebBrowser::Copy},
    {u"Paste", u"&Paste", u"paste", u"Ctrl+V", WebBrowser::Paste},
    {u"SelectAll", u"&Select All", u"selectall", u"Ctrl+A", WebBrowser::SelectAll},
    {nullptr, nullptr, nullptr, nullptr, WebBrowser::Print},
    {u"Print", u"Print", u"print", u"Ctrl+P", WebBrowser::Print},
};

/** A family name as a CSS string: the family alone, quoted, so that names Qt tags with their foundry, or that hold
 *  digits, spaces or quotes, still name the face. */
QString cssFamily(const QString& name)
{
    // Backslashes are doubled before quotes are escaped: A"B becomes A\"B. In the reverse order
    // the backslash added for the quote would itself be doubled and the quote would end the CSS
    // string early.
    QString family = platform::draw::plainFamily(name);
    family.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    return u'"' + family + u'"';
}

QString urlOfFile(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// Swallows com::ComError only; other exceptions pass through. The rest of the step after the
// failing call is skipped, so settings that must not depend on each other need separate calls.
template <class F>
void ignoringErrors(F&& step)
{
    try {
        step();
    } catch (const com::ComError&) {
    }
}

} // namespace

HTMLViewerBasic::HTMLViewerBasic(QWidget* parent)
    : QWidget(parent)
{
    const QString page = libraryFile(QStringLiteral("default.htm"));
    m_defaultPage = page.isEmpty() ? QStringLiteral("about:blank") : urlOfFile(page);
    // An empty path here switches the marker step of fillPass off.
    m_markerImage = libraryFile(QStringLiteral("remote.gif"));

    m_frame = new QFrame(this);
    m_frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_frame->setLineWidth(2);
    auto* layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(2, 2, 2, 2);
    m_browser = new WebBrowser(m_frame);
    m_browser->setObjectName(QStringLiteral("WebBrowser"));
    layout->addWidget(m_browser);

    connect(m_browser, &WebBrowser::beforeNavigate, this, &HTMLViewerBasic::beforeNavigate);
    connect(m_browser, &WebBrowser::documentComplete, this, &HTMLViewerBasic::documentComplete);
    connect(m_browser, &WebBrowser::popupRequested, this, &HTMLViewerBasic::showPopup);
    // Overwrites whatever the browser proposed; with the initial value of m_cancelNewWindow, true,
    // new windows are refused.
    connect(m_browser, &WebBrowser::newWindow, this, [this](bool& cancel) { cancel = m_cancelNewWindow; });

    // Has to run before a load can complete, because refreshItems looks its items up in m_toolbar.
    buildPopup();
    // The default page loads while the host is built; whatever reads it first waits for it.
    m_browser->navigate(m_defaultPage);
    // From here until the load completes or awaitPage has waited for it, setters leave the page
    // alone and only keep their values.
    m_pagePending = true;
    layoutBrowser();
}

HTMLViewerBasic::~HTMLViewerBasic() = default;

QVariant HTMLViewerBasic::Doc()
{
    return com::fromObject(document());
}

std::shared_ptr<HtmlObject> HTMLViewerBasic::document() const
{
    awaitPage();
    return m_browser->document();
}

// Runs its wait once; after that the cleared flag makes it return at once.
void HTMLViewerBasic::awaitPage() const
{
    // The load's own completion reads the page as it ends: it needs no wait.
    if (!m_pagePending || m_completing)
        return;
    // Navigation events delivered during the wait must count as internal: beforeNavigate would
    // otherwise cancel the default page's own address.
    m_internalNavigation = true;
    m_browser->waitWhileBusy();
    m_internalNavigation = false;
    // Cleared before the parked text is shown, since showHtml calls awaitPage again and would
    // otherwise start a second wait. If documentComplete already ran during the wait, the parked
    // text is gone and the next call does nothing.
    m_pagePending = false;
    // A page that never completed still shows what it was given.
    const_cast<HTMLViewerBasic*>(this)->showPendingHtml();
}

bool HTMLViewerBasic::awaitPagesOf(const QWidget* window, int timeoutMs)
{
    // The list is taken once, so the viewers must outlive the wait. With no viewers the condition
    // holds at once.
    const QList<HTMLViewerBasic*> viewers = window->findChildren<HTMLViewerBasic*>();
    return platform::html::SyncWait::waitUntil(
        [&] {
            return std::all_of(viewers.begin(), viewers.end(), [window](const HTMLViewerBasic* viewer) {
                // isVisibleTo also counts a viewer whose window is not on screen yet but which
                // would appear with it, so this works before the window is shown. Viewers hidden
                // inside the window are not waited for.
                return !viewer->isVisibleTo(window) || viewer->isPageReady();
            });
        },
        timeoutMs);
}

std::shared_ptr<HtmlObject> HTMLViewerBasic::settledBody() const
{
    // A setting made while the default page loads is applied by the load's completion.
    if (m_pagePending && !m_completing)
        return nullptr;
    return body();
}

void HTMLViewerBasic::Init(const QString& LangID)
{
    // The locale is set before the resources are fetched, so that the captions below come from the
    // requested language. Until Init runs, the menu keeps the captions of the table.
    resourcesGlobal().setLocaleID(LangID);
    const auto resources = resourcesGlobal().GetResources();
    for (const PopupItem& item : kPopupItems) {
        if (item.key) {
            if (Item* entry = popupItem(QString::fromUtf16(item.key)))
                entry->setCaption(resources->ItemValue(QString::fromUtf16(item.resourceId)));
        }
    }
}

void HTMLViewerBasic::ShowDefaultPage()
{
    LoadURL(m_defaultPage, true);
}

// Events run during the waits below, so a handler may call back into this class; the m_inProgress
// test drops such a nested load instead of starting it inside this one.
void HTMLViewerBasic::LoadURL(const QString& URL, bool Wait)
{
    if (m_inProgress)
        return;
    // A page asked for replaces text still waiting for the default page.
    m_pendingHtml.reset();
    // The default page's completion must not end the wait for this one.
    awaitPage();
    m_inProgress = true;
    m_internalNavigation = true;
    m_browser->navigate(URL);
    // Without Wait both flags fall as soon as navigate returns, so a navigation reported later is
    // offered to the host.
    if (Wait)
        m_browser->waitWhileBusy();
    m_internalNavigation = false;
    // An error from the refresh is swallowed so that m_inProgress is still reset; left set, it
    // would make later loads return without doing anything.
    ignoringErrors([this] { RefreshToolbar(); });
    m_inProgress = false;
}

void HTMLViewerBasic::LoadHTML(const QString& HTML)
{
    if (m_inProgress)
        return;
    // The data islands answer from here on, whether or not the page has the text yet.
    m_browser->islands().clear();
    const QString body = m_browser->islands().extract(HTML);
    // A viewer not yet on screen does not wait for its default page here: the page's completion shows the text,
    // and whatever reads the page first waits for both. Its window shows meanwhile.
    if (m_pagePending && !m_completing && !isVisible()) {
        // A second text given during the load replaces the first, so only the last one is shown.
        m_pendingHtml = body;
        return;
    }
    // The awaitPage in showHtml would otherwise show the older parked text before this one.
    m_pendingHtml.reset();
    showHtml(body);
}

void HTMLViewerBasic::showPendingHtml()
{
    // The text is taken out before it is shown, so it appears once although both awaitPage and
    // documentComplete call this. The optional keeps "no text" apart from an empty text, which
    // does clear the page.
    if (std::optional<QString> html = std::exchange(m_pendingHtml, std::nullopt))
        showHtml(*html);
}

void HTMLViewerBasic::showHtml(const QString& body)
{
    // Waits before m_inProgress is set, because the wait may itself show parked text, and that
    // nested call resets the flag when it ends.
    awaitPage();
    m_inProgress = true;
    ignoringErrors([&] {
        if (const auto page = this->body()) {
            page->set(QStringLiteral("innerHTML"), body);
            page->call(QStringLiteral("doScroll"), {QStringLiteral("top")});
        }
        // Replacing innerHTML does not navigate the page, so no completion follows for the new
        // content and its pictures and texts have to be filled here.
        fillPass(document());
        RefreshToolbar();
    });
    m_inProgress = false;
}

void HTMLViewerBasic::RefreshToolbar()
{
    awaitPage();
    refreshItems();
    emit StateChanged();
}

// Updates the items without raising StateChanged, which is why documentComplete can call it
// directly. Print is left out and keeps its state; a command missing from the map counts as
// disabled.
void HTMLViewerBasic::refreshItems()
{
    const QHash<int, bool> states = m_browser->commandStates();
    for (const PopupItem& item : kPopupItems) {
        if (item.key && item.command != WebBrowser::Print) {
            if (Item* entry = popupItem(QString::fromUtf16(item.key)))
                entry->setEnabled(states.value(item.command));
        }
    }
}

void HTMLViewerBasic::PrintDoc()
{
    awaitPage();
    ignoringErrors([this] { m_browser->execCommand(WebBrowser::Print); });
}

bool HTMLViewerBasic::CanClear() { return commandEnabled(WebBrowser::Delete); }
void HTMLViewerBasic::Clear() { runCommand(WebBrowser::Delete, true); }
bool HTMLViewerBasic::CanSelectAll() { return commandEnabled(WebBrowser::SelectAll); }
void HTMLViewerBasic::SelectAll() { runCommand(WebBrowser::SelectAll, true); }
bool HTMLViewerBasic::CanUndo() { return commandEnabled(WebBrowser::Undo); }
void HTMLViewerBasic::Undo() { runCommand(WebBrowser::Undo, true); }
bool HTMLViewerBasic::CanRedo() { return commandEnabled(WebBrowser::Redo); }
void HTMLViewerBasic::Redo() { runCommand(WebBrowser::Redo, true); }
bool HTMLViewerBasic::CanCut() { return commandEnabled(WebBrowser::Cut); }
void HTMLViewerBasic::Cut() { runCommand(WebBrowser::Cut, true); }
bool HTMLViewerBasic::CanCopy() { return commandEnabled(WebBrowser::Copy); }
// Copying leaves the page as it was, so no refresh and no StateChanged follow.
void HTMLViewerBasic::Copy() { runCommand(WebBrowser::Copy, false); }
bool HTMLViewerBasic::CanPaste() { return commandEnabled(WebBrowser::Paste); }

// Tests the command first, unlike the other edit methods; when pasting is not possible, neither
// the command nor a refresh runs.
void HTMLViewerBasic::Paste()
{
    if (CanPaste())
        runCommand(WebBrowser::Paste, true);
}

bool HTMLViewerBasic::commandEnabled(WebBrowser::Command command)
{
    awaitPage();
    return m_browser->isCommandEnabled(command);
}

void HTMLViewerBasic::runCommand(WebBrowser::Command command, bool refresh)
{
    awaitPage();
    m_browser->execCommand(command);
    // A command can change what is possible next, for example a cut enables undo, so the items are
    // read again afterwards.
    if (refresh)
        RefreshToolbar();
}

void HTMLViewerBasic::setBgColor(const QString& color)
{
    // Kept before the page is touched, so that applyBodySettings can set it again after later
    // loads. An empty colour leaves the page shown as it is.
    m_bgColor = color;
    if (!color.isEmpty()) {
        if (const auto page = settledBody())
            page->set(QStringLiteral("bgColor"), color);
    }
    emit PropertyChanged(QStringLiteral("bgColor"));
}

void HTMLViewerBasic::setBorder(bool border)
{
    m_border = border;
    layoutBrowser();
    emit PropertyChanged(QStringLiteral("Border"));
}

void HTMLViewerBasic::setScrollBars(bool scrollBars)
{
    m_scrollBars = scrollBars;
    // Only false is written to the page; with true, applyBodySettings leaves the scroll attribute
    // to the page itself.
    if (!scrollBars) {
        if (const auto page = settledBody())
            page->set(QStringLiteral("scroll"), QStringLiteral("no"));
    }
    emit PropertyChanged(QStringLiteral("scrollbars"));
}

void HTMLViewerBasic::setMargins(bool margins)
{
    m_margins = margins;
    // Zero overrides m_margin without changing it: with 8 stored, false gives 0 on the four sides,
    // and a load after switching back to true gives 8 again.
    if (!margins) {
        if (const auto page = settledBody()) {
            for (const char16_t* side : {u"leftMargin", u"rightMargin", u"topMargin", u"bottomMargin"})
                page->set(QString::fromUtf16(side), 0);
        }
    }
    emit PropertyChanged(QStringLiteral("Margins"));
}

QVariant HTMLViewerBasic::GetElement(const QString& ID, const QString& Framename)
{
    const auto found = element(ID, Framename);
    return found ? com::fromObject(found) : com::Nothing();
}

// A missing element, an unknown frame and a browser error all give nullptr, so callers cannot tell
// them apart.
std::shared_ptr<HtmlObject> HTMLViewerBasic::element(const QString& id, const QString& frameName)
{
    try {
        if (frameName.isEmpty())
            return document()->object(QStringLiteral("getElementById"), {id});
        // The frame list is read straight from the browser, not through document(), so the wait
        // has to be asked for here.
        awaitPage();
        const auto frames = m_browser->frames();
        for (int i = 0; i < frames.size(); ++i) {
            // Frame names are compared exactly, letter case included, and the first match decides,
            // even if it lacks the element.
            if (frames.at(i).name == frameName) {
                const auto doc = m_browser->frameDocument(i);
                return doc ? doc->object(QStringLiteral("getElementById"), {id}) : nullptr;
            }
        }
    } catch (const com::ComError&) {
    }
    return nullptr;
}

std::shared_ptr<HtmlObject> HTMLViewerBasic::island(const QString& id, const QString& frameName)
{
    // Asks the extracted islands directly, since going through element would wait for the page. A
    // request that names a frame still waits.
    if (frameName.isEmpty() && m_pagePending && !m_completing)
        return m_browser->islands().contains(id) ? HtmlObject::island(m_browser, id) : nullptr;
    auto found = element(id, frameName);
    // An ordinary element with that id is not accepted as an island.
    return found && found->isIsland() ? found : nullptr;
}

void HTMLViewerBasic::setContextHelpID(int id)
{
    m_browser->setHelpContextId(id);
    emit PropertyChanged(QStringLiteral("ContextHelpID"));
}

void HTMLViewerBasic::setCatchShortcuts(bool catchShortcuts)
{
    m_catchShortcuts = catchShortcuts;
    // Emptying the shortcuts frees the keys only; the items stay in the menu and can still be
    // clicked.
    if (!catchShortcuts) {
        for (const PopupItem& item : kPopupItems) {
            if (Item* entry = item.key ? popupItem(QString::fromUtf16(item.key)) : nullptr)
                entry->setShortcut(QString());
        }
    }
    emit PropertyChanged(QStringLiteral("CatchShortcuts"));
}

// Shares the browser's single help id with setContextHelpID, so the later call wins there.
// m_helpContextId records only what is set here, and no PropertyChanged is raised.
void HTMLViewerBasic::setHelpContextID(int id)
{
    m_helpContextId = id;
    m_browser->setHelpContextId(id);
}

void HTMLViewerBasic::setDefaultFontName(const QString& name)
{
    m_fontName = name;
    // During the first load this does nothing yet; the completion applies the stored font.
    ignoringErrors([this] { applyDefaultFont(); });
}

void HTMLViewerBasic::setDefaultFontSize(const QString& size)
{
    m_fontSize = size;
    ignoringErrors([this] { applyDefaultFont(); });
}

void HTMLViewerBasic::setMargin(qint16 margin)
{
    m_margin = margin;
    // With margins switched off the value is only stored, and the page stays at 0.
    if (m_margins) {
        if (const auto page = settledBody()) {
            for (const char16_t* side : {u"leftMargin", u"rightMargin", u"topMargin", u"bottomMargin"})
                page->set(QString::fromUtf16(side), margin);
        }
    }
    emit PropertyChanged(QStringLiteral("Margin"));
}

Item* HTMLViewerBasic::popupItem(const QString& key) const
{
    return m_toolbar->find(key);
}

void HTMLViewerBasic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // m_frame is in no layout of this widget, so it has to be resized by hand.
    layoutBrowser();
}

// Decides in three steps: internal navigations pass, a link to the default page is cancelled
// without asking, and the rest goes to the host. The host answers through the cancel reference, so
// its handler must run before emit returns.
void HTMLViewerBasic::beforeNavigate(const QString& url, const QString& targetFrame, bool& cancel)
{
    if (m_internalNavigation)
        return;
    if (url.compare(m_defaultPage, Qt::CaseInsensitive) == 0) {
        cancel = true;
        return;
    }
    emit LoadURLEvent(url, targetFrame, cancel);
}

void HTMLViewerBasic::documentComplete(const QString& url)
{
    // Restores the former value on every way out, exceptions included, so a nested completion does
    // not clear the flag for the outer one.
    const QScopedValueRollback<bool> completing(m_completing, true);
    if (!url.isEmpty())
        applyBodySettings();
    ignoringErrors([&] {
        const auto frames = m_browser->frames();
        // Without frames the top document is filled. With frames only the frame documents whose
        // address has just completed are, not the page that holds them.
        if (frames.isEmpty()) {
            fillPass(document());
            return;
        }
        // Both addresses are decoded and lowered before comparison, so Page.HTM and page.htm count
        // as the same. Frames showing the same address are all filled.
        const QString completed = platform::files::AnsiCodePage::decodeUrl(url).toLower();
        for (int i = 0; i < frames.size(); ++i) {
            if (platform::files::AnsiCodePage::decodeUrl(frames.at(i).url).toLower() == completed) {
                if (const auto doc = m_browser->frameDocument(i))
                    fillPass(doc);
            }
        }
    });
    // The address test keeps the completion of a frame from ending the wait for the page as a
    // whole.
    if (m_pagePending && url == m_browser->currentUrl()) {
        // The default page is in: the popup's items show its state, as after any load of ours.
        m_pagePending = false;
        ignoringErrors([this] { refreshItems(); });
        showPendingHtml();
    }
}

// Each setting runs in its own ignoringErrors, so a page that rejects one still gets the others.
void HTMLViewerBasic::applyBodySettings()
{
    std::shared_ptr<HtmlObject> page;
    ignoringErrors([&] { page = body(); });
    if (!page)
        return;
    for (const char16_t* side : {u"leftMargin", u"rightMargin", u"topMargin", u"bottomMargin"})
        ignoringErrors([&] { page->set(QString::fromUtf16(side), m_margins ? m_margin : qint16(0)); });
    if (!m_scrollBars)
        ignoringErrors([&] { page->set(QStringLiteral("scroll"), QStringLiteral("no")); });
    if (!m_bgColor.isEmpty())
        ignoringErrors([&] { page->set(QStringLiteral("bgColor"), m_bgColor); });
    ignoringErrors([this] { applyDefaultFont(); });
}

void HTMLViewerBasic::applyDefaultFont()
{
    if (m_pagePending && !m_completing)
        return;
    const auto sheets = document()->object(QStringLiteral("styleSheets"));
    // The rules need an existing style sheet; a page without one keeps the browser's own font.
    if (!sheets || com::CLng(sheets->get(QStringLiteral("length"))) < 1)
        return;
    const auto sheet = sheets->object(QString(), {0});
    if (!sheet)
        return;
    // Adds a rule such as * { Font-Family: "Verdana"; }. Calling again adds another rule rather
    // than replacing the first, and the later one wins. The * selector has the lowest weight, so
    // the page's rules for tags or classes still override it.
    sheet->call(QStringLiteral("addRule"), {QStringLiteral("*"), QString(u"Font-Family: "_s + cssFamily(m_fontName) + u';')});
    // The size goes in as written, so it has to be a CSS size with its unit, such as 10pt.
    sheet->call(QStringLiteral("addRule"), {QStringLiteral("*"), QString(u"Font-Size: "_s + m_fontSize + u';')});
}

// Meant to run once for each new content: fillMarkers finds the same elements on a second pass and
// would add their markers again.
void HTMLViewerBasic::fillPass(const std::shared_ptr<HtmlObject>& doc)
{
    if (!doc)
        return;
    fillImages(doc);
    if (!m_markerImage.isEmpty())
        fillMarkers(doc);
    fillSubstitutes(doc);
}

void HTMLViewerBasic::fillImages(const std::shared_ptr<HtmlObject>& doc)
{
    const auto images = doc->object(QStringLiteral("querySelectorAll"), {QStringLiteral("img[id]")});
    for (const QVariant& item : images ? images->items() : QVariantList()) {
        auto* image = qobject_cast<HtmlObject*>(com::objectOf(item));
        const QString id = com::CStr(image->get(QStringLiteral("id")));
        // Only ids starting with these six characters, in either letter case, are pictures the
        // host supplies; other images keep their source.
        if (id.left(6).compare(u"WXN://", Qt::CaseInsensitive) != 0)
            continue;
        QString name = plainFileName(id.mid(id.lastIndexOf(u'/') + 1));
        if (!name.contains(u'.')) {
            const QString source = com::CStr(image->get(QStringLiteral("src")));
            const qsizetype dot = source.lastIndexOf(u'.');
            if (dot >= 0)
                name += plainFileName(source.mid(dot));
        }
        QString path;
        emit LoadImage(name, path);
        // An absolute path becomes a file URL; other answers are used as they are. With no answer
        // the path is empty and so is the new src.
        image->set(QStringLiteral("src"), QDir::isAbsolutePath(path) ? urlOfFile(path) : path);
    }
}

void HTMLViewerBasic::fillMarkers(const std::shared_ptr<HtmlObject>& doc)
{
    const auto page = doc->object(QStringLiteral("body"));
    // Matches "remote" anywhere in the class attribute, so class "remotelink" gets a marker too.
    const auto remote = page ? page->object(QStringLiteral("querySelectorAll"), {QStringLiteral("[class*=remote]")})
                             : nullptr;
    // The address sits inside a quoted attribute, so characters such as & are escaped for HTML.
    const QString marker = u"&nbsp;<img src=\""_s + platform::html::escapeHtml(urlOfFile(m_markerImage)) + u"\">"_s;
    for (const QVariant& item : remote ? remote->items() : QVariantList())
        qobject_cast<HtmlObject*>(com::objectOf(item))
            ->call(QStringLiteral("insertAdjacentHTML"), {QStringLiteral("afterEnd"), marker});
}

void HTMLViewerBasic::fillSubstitutes(const std::shared_ptr<HtmlObject>& doc)
{
    // Here the whole class attribute must match: class="text big" is not substituted.
    const auto spans = doc->object(QStringLiteral("querySelectorAll"),
                                   {QStringLiteral("span[class=\"text\"], span[class=\"substitute\"]")});
    // The items are fetched once before the loop, so replacing spans does not disturb the walk.
    for (const QVariant& item : spans ? spans->items() : QVariantList()) {
        auto* span = qobject_cast<HtmlObject*>(com::objectOf(item));
        QString result;
        emit SubstituteText(com::CStr(span->get(QStringLiteral("innerHTML"))), result);
        // Replaces the span itself, so a later pass no longer finds it. The answer is escaped and
        // appears as plain text: "<b>" shows as those three characters. Without an answer the span
        // simply vanishes.
        span->set(QStringLiteral("outerHTML"), platform::html::escapeHtml(result));
    }
}

void HTMLViewerBasic::showPopup(const QPoint& position)
{
    // Brings the enabled states up to date before the menu opens; if that fails, the menu still
    // appears with the former states.
    ignoringErrors([this] { RefreshToolbar(); });
    m_popup->popupAt(m_browser->view()->mapToGlobal(position));
}

void HTMLViewerBasic::buildPopup()
{
    m_toolbar = new CommandBar(QStringLiteral("popup"), CommandBar::Style::PopupBand, this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    for (const PopupItem& item : kPopupItems) {
        if (!item.key) {
            m_toolbar->items().add(QString(), QString(), ItemKind::Separator);
            continue;
        }
        auto entry = m_toolbar->items().add(QString::fromUtf16(item.key), QString::fromUtf16(item.caption),
                                            ItemKind::Command);
        entry->setShortcut(QString::fromUtf16(item.shortcut));
    }
    // Keys are compared without letter case and separators are skipped. Errors are swallowed here
    // so that a failed command does not throw out of the signal.
    connect(m_toolbar, &CommandBar::itemClicked, this, [this](Item* item) {
        for (const PopupItem& known : kPopupItems) {
            if (!known.key || item->key().compare(QString::fromUtf16(known.key), Qt::CaseInsensitive) != 0)
                continue;
            const WebBrowser::Command command = known.command;
            ignoringErrors([&] {
                // These three have methods of their own that differ from the default: Print and
                // Copy do not refresh, and Paste tests whether it is possible first.
                switch (command) {
                case WebBrowser::Print: PrintDoc(); break;
                case WebBrowser::Paste: Paste(); break;
                case WebBrowser::Copy: Copy(); break;
                default: runCommand(command, true); break;
                }
            });
        }
    });
    // The popup is built on the command bar, so the bar has to exist first.
    m_popup = new platform::commandbar::PopupMenu(m_toolbar, nullptr, nullptr, this);
    m_popup->setObjectName(QStringLiteral("popup"));
}

// Hides the border by moving it out of sight rather than removing it: at 200 by 100 the frame is
// placed at -2,-2 with 204 by 104, and Qt clips the 2 pixels that stick out on each side.
void HTMLViewerBasic::layoutBrowser()
{
    if (m_border)
        m_frame->setGeometry(0, 0, width(), height());
    else
        m_frame->setGeometry(-2, -2, width() + 4, height() + 4);
}

// Goes through document(), so it waits for the first load unless called from its completion.
std::shared_ptr<HtmlObject> HTMLViewerBasic::body() const
{
    return document()->object(QStringLiteral("body"));
}

} // namespace WXN8_HTMLViewer
