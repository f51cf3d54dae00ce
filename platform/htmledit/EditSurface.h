#pragma once

#include "platform/htmledit/EditEvent.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <memory>

namespace platform::htmledit {

class EditDocument;

/**
 * The editing surface: a browser control whose page is in design mode. Its document holds one HTML fragment that
 * the user edits with keyboard and mouse and that the editor edits through the document, its elements and text
 * ranges. The page runs no script of its own, never navigates on a link and fetches nothing: pictures come only
 * from the picture folder, as file URLs.
 *
 * Calls are synchronous. The signals are raised on the surface's thread; handlers may call the document.
 */
class EditSurface : public QWidget
{
    Q_OBJECT
public:
    explicit EditSurface(QWidget* parent = nullptr);
    ~EditSurface() override;

    /** Shows an empty page again ("about:blank"), in design mode; other addresses are refused. */
    virtual void navigate(const QString& url) = 0;
    /** True while the page is still loading. */
    virtual bool isBusy() const = 0;
    /** Waits (bounded) until the page is ready; false on time-out. */
    virtual bool waitWhileBusy(int timeoutMs = 20000) = 0;
    virtual std::shared_ptr<EditDocument> document() = 0;

    /** The folder whose pictures the page shows; relative picture sources resolve into it. */
    virtual QString pictureFolder() const = 0;
    virtual void setPictureFolder(const QString& folder) = 0;

signals:
    /** A key went down; the handler may drop it (keyCode 0) or change it. */
    void keyDown(platform::htmledit::EditEvent& event);
    /** A key produced a character; the handler may drop or change it. */
    void keyPress(platform::htmledit::EditEvent& event);
    /** The user asked for a context menu at the event's position; returnValue false suppresses the surface's own. */
    void contextMenu(platform::htmledit::EditEvent& event);
    /** The selection or the caret moved. */
    void selectionChange();
    /** The user selected text (the selection changed and is not empty). */
    void select();
    void mouseUp(platform::htmledit::EditEvent& event);
    void focusIn();
    void focusOut();
};

} // namespace platform::htmledit
