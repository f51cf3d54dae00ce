#pragma once

#include "platform/html/DataIslands.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>

class QPrinter;
class QWebEngineLoadingInfo;
class QWebEngineUrlRequestInterceptor;
class QWebEngineView;

namespace platform::html {

class HtmlObject;
class WebPage;

/**
 * The browser control: a Chromium view with the page's DOM reachable synchronously (HtmlObject), navigation
 * events that can cancel, completion per document and per frame, refused new windows, the edit and print
 * commands by their numbers, and the data islands of the pages it reads or is given.
 *
 * Navigations that the control starts itself (navigate()) raise no beforeNavigate; every other one does. Action
 * addresses ("wxn:", script links) never load: they are offered once the engine has left its call, so that
 * handlers may wait on the page; an action address asked for by a frame inside the page is refused.
 */
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    enum Command : int {
        Print = 6,
        Cut = 11,
        Copy = 12,
        Paste = 13,
        Undo = 15,
        Redo = 16,
        SelectAll = 17,
        Delete = 33,
    };

    struct Frame
    {
        QString name;
        QString url;
        QString path;
    };

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    /** Starts loading a URL or a local file; a local HTML file has its data islands taken out first. */
    void navigate(const QString& url);
    bool isBusy() const { return m_busy; }
    /** Waits (bounded, no user input) until the load ends; false on time-out. */
    bool waitWhileBusy(int timeoutMs = 20000);
    /** The address of the document shown. */
    QString currentUrl() const { return m_currentUrl; }

    /** The current top-level document. */
    std::shared_ptr<HtmlObject> document();
    QList<Frame> frames();
    /** The document of the frame at `index` (0-based, as frames() lists them); nullptr when it cannot be had. */
    std::shared_ptr<HtmlObject> frameDocument(int index);
    DataIslands& islands() { return m_islands; }

    /** Runs a script in the page's own world (as a script link does) and waits for its result. */
    QVariant runPageScript(const QString& script, int timeoutMs = 5000);

    bool isCommandEnabled(Command command);
    /** Every command's enabled state, asked of the page at once. */
    QHash<int, bool> commandStates();
    /**
     * Print asks for a printer and returns: the page reaches the printer once the engine has made it. A PDF file is
     * written by the engine itself, so that it keeps the page's text.
     */
    void execCommand(Command command);
    /** Writes the page as PDF; false when that failed. */
    bool printToPdf(const QString& path);

    /**
     * For pages built from a plan's or a workbook's text: the page runs no script of its own, loads nothing but
     * itself and the pictures it carries, and moves on (a "wxn:" action included) only by a link clicked in it.
     */
    void setShowsData(bool showsData);
    bool showsData() const { return m_showsData; }

    int helpContextId() const { return m_helpContextId; }
    void setHelpContextId(int id) { m_helpContextId = id; }
    QWebEngineView* view() const { return m_view; }

    // Used by HtmlObject.
    QVariant bridgeMember(int handle, const QString& documentId, const QString& name, const QVariantList& args,
                          bool put, const QVariant& value);
    QVariantList bridgeItems(int handle, const QString& documentId);
    bool isTopDocument(int handle, const QString&) const { return handle == 0; }

signals:
    /** Before a navigation that the control did not start; a handler sets `cancel` to stop it. */
    void beforeNavigate(const QString& url, const QString& targetFrame, bool& cancel);
    /** Before a new window opens; a handler sets `cancel` to refuse it. */
    void newWindow(bool& cancel);
    /** A load completed: once per frame (its URL), then once for the top document. */
    void documentComplete(const QString& url);
    /** The right mouse button went up at `position` (view coordinates); the engine's own menu never shows. */
    void popupRequested(const QPoint& position);
    /** The print the Print command started has ended. */
    void printFinished(bool success);

private:
    friend class WebPage;
    bool acceptNavigation(const QUrl& url, int type, bool isMainFrame);
    bool offerNavigation(const QString& url, const QString& targetFrame);
    void consoleMessage(const QString& message);
    void bridgeReport(const QString& message);
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void completeLoad(const QString& url);
    void endPrint(bool success);
    QWidget* createWindow();
    QVariant evaluate(const QString& script, bool pageWorld, int timeoutMs = 5000);
    QVariant fromBridge(const QVariant& reply);

    QWebEngineView* m_view = nullptr;
    WebPage* m_page = nullptr;
    QWebEngineUrlRequestInterceptor* m_dataGuard = nullptr;
    // The printer of the print under way, owned here until the view has finished with it.
    QPrinter* m_printer = nullptr;
    // That print writes a PDF file through the page rather than the view.
    bool m_printingToFile = false;
    DataIslands m_islands;
    QString m_token;
    QString m_currentUrl;
    QSet<QString> m_refused;
    bool m_busy = false;
    bool m_ownNavigation = false;
    bool m_showsData = false;
    int m_helpContextId = 0;
};

} // namespace platform::html
