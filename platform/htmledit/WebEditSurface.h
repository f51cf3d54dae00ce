#pragma once

#include "platform/htmledit/EditSurface.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>

class QMimeData;
class QWebEngineView;

namespace platform::htmledit {

class EditPageLink;
class EditPage;
class PictureGuard;

/**
 * The editing surface on the system's Chromium engine. Its page runs no script of its own (the surface's
 * machinery runs in a world of its own), fetches nothing but the pictures of its picture folder (metafiles drawn
 * through the installed PictureConverter), never navigates, and takes pastes through the surface: HTML cleaned,
 * RTF read into HTML, plain text as text. Keys reach the keyDown and keyPress signals before the page sees them.
 */
class WebEditSurface : public EditSurface
{
    Q_OBJECT
public:
    explicit WebEditSurface(QWidget* parent = nullptr);
    ~WebEditSurface() override;

    void navigate(const QString& url) override;
    bool isBusy() const override { return m_busy; }
    bool waitWhileBusy(int timeoutMs = 20000) override;
    std::shared_ptr<EditDocument> document() override;
    QString pictureFolder() const override { return m_pictureFolder; }
    void setPictureFolder(const QString& folder) override;

    /** Pastes the clipboard at the selection: its HTML, else its rich text, else its plain text, else its picture. */
    bool pasteClipboard();
    /** Pastes what the clipboard or a drop offers. */
    bool pasteMimeData(const QMimeData& data);
    bool pasteHtml(const QString& html);
    bool pasteRtf(const QByteArray& rtf);
    bool pastePlainText(const QString& text);
    /** Cut or copy of the selection through the system clipboard, in the stored form; false with nothing selected. */
    bool clipboardCommand(bool cut);
    /** Asks the user for a link address, offering `current`; empty when cancelled. */
    QString askLinkAddress(const QString& current);
    /** Whether the clipboard holds something the surface can paste. */
    static bool canPaste();

    /** The widget that takes the keys and the mouse (for tests and screenshots). */
    QWidget* editorWidget() const;
    /** The process of the page, or 0 while there is none. */
    qint64 renderProcessId() const;
    EditPageLink* link() const { return m_link; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class EditPage;
    void loadPage(const QString& bodyHtml);
    void pageReport(const QString& message);
    void handleReport(const QString& kind, const QVariant& data);
    void flushReports();
    void watchEditorWidget();
    bool filterKey(QKeyEvent* key);
    void replayKey(int virtualKey, Qt::KeyboardModifiers modifiers, const QString& text);
    void showContextMenu(const QPoint& position);
    bool pasteIntoPage(const QString& content, bool plain);
    /** Pastes the picture a copy offers as a picture of the folder; false when it offers none that reads. */
    bool pastePicture(const QMimeData& data);
    /** Writes a pasted picture into the picture folder, named as the editor names its own: its file URL, or "". */
    QString storePicture(const QByteArray& bytes, const QString& extension) const;
    /** Says that the clipboard holds too much to paste, without waiting for the answer; false. */
    bool refusePaste();

    QWebEngineView* m_view = nullptr;
    EditPage* m_page = nullptr;
    PictureGuard* m_guard = nullptr;
    EditPageLink* m_link = nullptr;
    QString m_token;
    QString m_pictureFolder;
    QString m_pendingBody;
    bool m_busy = true;
    bool m_replaying = false;
    QPointer<QWidget> m_watched;
    QList<QPair<QString, QVariant>> m_heldReports;
    bool m_flushQueued = false;
};

} // namespace platform::htmledit
