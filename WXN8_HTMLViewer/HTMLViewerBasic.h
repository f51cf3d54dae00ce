#pragma once

#include "platform/html/WebBrowser.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QFrame;

namespace platform::commandbar {
class CommandBar;
class Item;
class PopupMenu;
}
namespace platform::html {
class HtmlObject;
}

namespace WXN8_HTMLViewer {

/**
 * The browser wrapper: a browser with a default page, pictures, texts and marker images that hosts fill in,
 * a default font, body margins, colour and scroll bars re-applied after each load, the program's own popup
 * menu with the edit commands, and every navigation it did not start offered to its host first.
 */
class HTMLViewerBasic : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool InProgress READ InProgress WRITE setInProgress)
    Q_PROPERTY(QVariant Doc READ Doc)
    Q_PROPERTY(QString bgColor READ bgColor WRITE setBgColor)
    Q_PROPERTY(bool Border READ Border WRITE setBorder)
    Q_PROPERTY(bool ScrollBars READ ScrollBars WRITE setScrollBars)
    Q_PROPERTY(bool Margins READ Margins WRITE setMargins)
    Q_PROPERTY(int ContextHelpID READ ContextHelpID WRITE setContextHelpID)
    Q_PROPERTY(bool CatchShortcuts READ CatchShortcuts WRITE setCatchShortcuts)
    Q_PROPERTY(int HelpContextID READ HelpContextID WRITE setHelpContextID)
    Q_PROPERTY(QString DefaultFontName READ DefaultFontName WRITE setDefaultFontName)
    Q_PROPERTY(QString DefaultFontSize READ DefaultFontSize WRITE setDefaultFontSize)
    Q_PROPERTY(qint16 Margin READ Margin WRITE setMargin)
    Q_PROPERTY(bool CancelNewWindow READ CancelNewWindow WRITE setCancelNewWindow)
public:
    explicit HTMLViewerBasic(QWidget* parent = nullptr);
    ~HTMLViewerBasic() override;

    bool InProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress) { m_inProgress = inProgress; }
    /** The current top document as a script sees it. */
    QVariant Doc();
    Q_INVOKABLE void Init(const QString& LangID = QStringLiteral("en-us"));
    Q_INVOKABLE void ShowDefaultPage();
    Q_INVOKABLE void LoadURL(const QString& URL, bool Wait = true);
    Q_INVOKABLE void LoadHTML(const QString& HTML);
    Q_INVOKABLE QObject* ParentWindow() const { return parentWidget(); }
    Q_INVOKABLE void RefreshToolbar();
    Q_INVOKABLE void PrintDoc();
    Q_INVOKABLE bool CanClear();
    Q_INVOKABLE void Clear();
    Q_INVOKABLE bool CanSelectAll();
    Q_INVOKABLE void SelectAll();
    Q_INVOKABLE bool CanUndo();
    Q_INVOKABLE void Undo();
    Q_INVOKABLE bool CanRedo();
    Q_INVOKABLE void Redo();
    Q_INVOKABLE bool CanCut();
    Q_INVOKABLE void Cut();
    Q_INVOKABLE bool CanCopy();
    Q_INVOKABLE void Copy();
    Q_INVOKABLE bool CanPaste();
    Q_INVOKABLE void Paste();
    QString bgColor() const { return m_bgColor; }
    void setBgColor(const QString& color);
    bool Border() const { return m_border; }
    void setBorder(bool border);
    bool ScrollBars() const { return m_scrollBars; }
    void setScrollBars(bool scrollBars);
    bool Margins() const { return m_margins; }
    void setMargins(bool margins);
    /** The element of that id (letter case ignored; data islands included) in the document or the named frame. */
    Q_INVOKABLE QVariant GetElement(const QString& ID, const QString& Framename = QString());
    int ContextHelpID() const { return m_browser->helpContextId(); }
    void setContextHelpID(int id);
    bool CatchShortcuts() const { return m_catchShortcuts; }
    void setCatchShortcuts(bool catchShortcuts);
    int HelpContextID() const { return m_helpContextId; }
    void setHelpContextID(int id);
    QString DefaultFontName() const { return m_fontName; }
    void setDefaultFontName(const QString& name);
    QString DefaultFontSize() const { return m_fontSize; }
    void setDefaultFontSize(const QString& size);
    qint16 Margin() const { return m_margin; }
    void setMargin(qint16 margin);
    bool CancelNewWindow() const { return m_cancelNewWindow; }
    void setCancelNewWindow(bool cancel) { m_cancelNewWindow = cancel; }

    std::shared_ptr<platform::html::HtmlObject> document() const;
    std::shared_ptr<platform::html::HtmlObject> element(const QString& id, const QString& frameName = QString());
    /** The data island `id`, or nullptr; while the default page loads, the islands of the text given meanwhile are
     *  answered without waiting for the page. */
    std::shared_ptr<platform::html::HtmlObject> island(const QString& id, const QString& frameName = QString());
    platform::html::WebBrowser* browser() const { return m_browser; }
    /** The tool-bar component; the control uses its band "popup". */
    platform::commandbar::CommandBar* toolbar() const { return m_toolbar; }
    platform::commandbar::PopupMenu* popupMenu() const { return m_popup; }
    /** The popup item of that key (letter case ignored); nullptr when there is none. */
    platform::commandbar::Item* popupItem(const QString& key) const;
    QString defaultPage() const { return m_defaultPage; }
    QString markerImage() const { return m_markerImage; }
    /** True once the default page is in and shows the text given while it loaded. */
    bool isPageReady() const { return !m_pagePending && !m_pendingHtml; }
    /** Waits, at most `timeoutMs`, until every viewer that `window` shows has its page in, so that the window
     *  does not come up blank; false when the time ran out first. */
    static bool awaitPagesOf(const QWidget* window, int timeoutMs);

signals:
    void StateChanged();
    void LoadImage(const QString& ID, QString& Path);
    void SubstituteText(const QString& SourceText, QString& ResultText);
    /** Raised before a navigation the control did not start; a handler sets Cancel to stop it. */
    void LoadURLEvent(const QString& URL, const QString& TargetFrameName, bool& Cancel);
    /** A saved property changed (its property-bag name). */
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void beforeNavigate(const QString& url, const QString& targetFrame, bool& cancel);
    void documentComplete(const QString& url);
    void applyBodySettings();
    void applyDefaultFont();
    void fillPass(const std::shared_ptr<platform::html::HtmlObject>& doc);
    void fillImages(const std::shared_ptr<platform::html::HtmlObject>& doc);
    void fillMarkers(const std::shared_ptr<platform::html::HtmlObject>& doc);
    void fillSubstitutes(const std::shared_ptr<platform::html::HtmlObject>& doc);
    bool commandEnabled(platform::html::WebBrowser::Command command);
    void runCommand(platform::html::WebBrowser::Command command, bool refresh);
    void refreshItems();
    /** Waits for the default page the control started with, once, before its document is read; text given while
     *  it loaded is shown then. */
    void awaitPage() const;
    /** Puts `body` (a text whose data islands are taken out) into the page's body, the default page being in. */
    void showHtml(const QString& body);
    /** Shows the text given while the default page loaded, if any. */
    void showPendingHtml();
    /** The body, or nullptr while the default page loads. */
    std::shared_ptr<platform::html::HtmlObject> settledBody() const;
    void showPopup(const QPoint& position);
    void buildPopup();
    void layoutBrowser();
    std::shared_ptr<platform::html::HtmlObject> body() const;

    QFrame* m_frame = nullptr;
    platform::html::WebBrowser* m_browser = nullptr;
    platform::commandbar::CommandBar* m_toolbar = nullptr;
    platform::commandbar::PopupMenu* m_popup = nullptr;
    QString m_defaultPage;
    QString m_markerImage;
    QString m_bgColor;
    QString m_fontName = QStringLiteral("Verdana");
    QString m_fontSize = QStringLiteral("10pt");
    bool m_inProgress = false;
    mutable bool m_internalNavigation = false;
    mutable bool m_pagePending = false;
    std::optional<QString> m_pendingHtml;
    bool m_completing = false;
    bool m_border = true;
    bool m_scrollBars = true;
    bool m_margins = true;
    qint16 m_margin = 8;
    bool m_catchShortcuts = true;
    bool m_cancelNewWindow = true;
    int m_helpContextId = 0;
};

} // namespace WXN8_HTMLViewer
