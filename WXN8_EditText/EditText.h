#pragma once

#include "WXN8_EditText/Blobs.h"
#include "WXN8_EditText/ParagraphTag.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QPlainTextEdit;

namespace com {
template <class T> class KeyedCollection;
}

namespace common {
class ResXMLMessageItem;
}

namespace platform::xml {
class XmlNode;
}

namespace platform::commandbar {
class CommandBar;
class ImageList;
class Item;
class ToolBarView;
} // namespace platform::commandbar

namespace platform::htmledit {
class EditDocument;
class EditElement;
class EditSurface;
struct EditEvent;
} // namespace platform::htmledit

namespace WXN8_EditText {

/**
 * The topic editor: one HTML fragment on the editing surface under two tool bars, a raw-HTML view in the same
 * place, and the pictures of the text as blobs that travel with it (`TextEmbedded`). Embeddable in any host:
 * the host loads a text, clears IsDirty, and reads TextEmbedded back while IsDirty is set.
 */
class EditText : public QWidget
{
    Q_OBJECT
public:
    /** Shows a message to the user: title, text. Replaceable so that hosts and tests can take it. */
    using MessageHandler = std::function<void(const QString& title, const QString& text)>;
    /** Asks the user for a picture file; empty when cancelled. */
    using PictureChooser = std::function<QString()>;
    /** Shows the entries of a popup item at a point of the screen until the user chooses one or none. */
    using PopupShower = std::function<void(platform::commandbar::Item* popup, const QPoint& globalPos)>;

    static constexpr const char* kPicturePrefix = "WXN://";

    /** `surface` (owned by the control) stands in for the browser surface; nullptr makes the real one. */
    explicit EditText(QWidget* parent = nullptr, platform::htmledit::EditSurface* surface = nullptr);
    ~EditText() override;

    QString Text() const;
    void setText(const QString& html);
    QString TextEmbedded();
    void setTextEmbedded(const QVariant& value);
    bool IsDirty() const { return m_dirty; }
    void setIsDirty(bool dirty) { m_dirty = dirty; }
    void ShowHTML(bool show);
    bool rawViewShown() const;
    QString Title();
    void setTitle(const QString& title);
    QString DesignMode() const;
    void setDesignMode(const QString& mode);
    /** Item 0 the main tool bar, item 1 the format tool bar. */
    QList<platform::commandbar::CommandBar*> Toolbars() const;
    std::shared_ptr<platform::htmledit::EditDocument> Document() const { return m_document; }
    platform::htmledit::EditSurface* surface() const { return m_surface; }
    QPlainTextEdit* rawHtmlBox() const { return m_raw; }

    std::shared_ptr<QFont> DefaultFont() const { return m_defaultFont; }
    /** Keeps the font itself: sizes above 600 are divided by 100, then held to at most 36. */
    void setDefaultFont(const std::shared_ptr<QFont>& font);
    std::shared_ptr<ParagraphTag> DefaultParagraphFormat() const { return m_paragraphFormat; }
    void setDefaultParagraphFormat(const std::shared_ptr<ParagraphTag>& format) { m_paragraphFormat = format; }
    QString BaselineURL() const { return m_baselineUrl; }
    void setBaselineURL(const QString& url);
    /** The pictures' folder, ending in a separator: the process's private folder unless set. */
    QString TempPath();
    void setTempPath(const QString& path);
    QString TempPathURL();
    qint16 Zoom() const { return 0; }
    void setZoom(qint16) {}
    QString LocaleID() const { return m_locale; }
    /** Loads the texts of that locale from the resource file beside the library (English from EditText.xml). */
    void setLocaleID(const QString& locale);
    /** Applies a resource element: tool-bar captions and tool tips, messages, blocks for the editor's dialogs. */
    void DeserializeResources(const platform::xml::XmlNode& ResourceData);
    /** A message of the resources by id: its title and prompt; false when the resources hold none. */
    bool message(const QString& id, QString& title, QString& prompt) const;
    QString SelText() const;
    void setSelText(const QString& text);
    QString SelTextHTML() const;
    void setSelTextHTML(const QString& html);
    bool UseBuilder() const { return m_useBuilder; }
    void setUseBuilder(bool value);
    colBlobItems* Blobs();
    void setBlobs(colBlobItems* blobs);
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted) { m_sorted = sorted; }
    QString CurrentID() const { return m_currentId; }

    // Commands.
    /** Runs a command by key: the host hears it first through ButtonClicked and may cancel it. */
    Q_INVOKABLE void DoAction(const QString& key, const QVariant& value = QVariant());
    /** Whether the command can run now, in the view that shows. */
    bool ActionEnabled(const QString& key);
    /** (id, title) pairs, in order; the list is sorted by title when Sorted. */
    void LoadTitles(const QList<QPair<QString, QString>>& titles);
    /** "id" with the id as the first argument: the id of the item shown. */
    QVariant Execute(const QString& action, const QVariantList& args = {});
    /** True when the selection lies in a table; false for a picture selected whole. */
    bool IsSelectionInTable();

    /**
     * `sFormattedText` with every paragraph, division and list-item start tag replaced by the format's (format XML
     * `<formatParagraph ...>` or a ready `<P ...>` start tag); divisions become paragraphs. Empty on failure.
     */
    QString ApplyParagraphFormatToString(const QString& sFormattedText, const QString& sParagraphFormat) const;

    /** Brings the blobs in line with the pictures of the document (read-out pass). */
    void ReconcileImageBlobs();
    /** Asks for a picture file and places it in front of the selection. */
    void InsertEmbeddedImage();
    /** Places the picture at `path` in front of the selection, copied into the pictures' folder. */
    bool InsertImageFile(const QString& path);
    /** The stored HTML without the pictures' folder in its picture sources. */
    QString StripImgSRCTempPath(const QString& html, const QString& tempPath) const;
    /** The temporary picture files reported to the control, by blob id. */
    const QHash<QString, QString>& tempFiles() const { return m_tempFiles; }

    void setMessageHandler(MessageHandler handler) { m_message = std::move(handler); }
    void setPictureChooser(PictureChooser chooser) { m_chooser = std::move(chooser); }
    void setPopupShower(PopupShower shower) { m_popupShower = std::move(shower); }
    /** The symbol picker beside the editor, once it was asked for. */
    QWidget* symbolPicker() const { return m_symbols; }

    /** Refreshes the tool bars' states from the selection. */
    void RefreshToolbars();

signals:
    void ButtonClicked(const QString& tag, bool& cancel);
    void SelectedItemChange(const QVariant& key);
    void ItemChanged(const QVariant& key, const QString& propName, const QVariant& value);
    void GetData(const QString& name, QVariant& value);
    void SaveData(const QString& name, const QVariant& value);
    void SpellCheckFinished(qint32 wordCount, qint32 badWordCount, qint32 corrections);

protected:
    // The formats, tables, paste, find and spelling routines; each ends the command it serves when it fails.
    virtual void ChooseForeColor();
    /** Answers whether the check ran to its end. */
    virtual bool SpellCheck(bool Init);
    virtual void ThesaurusCheck();
    virtual void ShowInsertTableDialog();
    virtual void ShowEditTableDialog();
    virtual void InsertDeleteRowColumn(const QString& key);
    virtual void ShowFontDialog();
    virtual void ShowParagraphDialog();
    virtual void SetBlockSpacing(bool doubleSpacing);
    virtual void FindAndReplace(bool replace);
    virtual void ShowPasteSpecial(bool fromWordProcessor);
    virtual void PasteFiltered();
    virtual void PasteText();
    /** Whether the clipboard holds word-processor HTML; `hasPictures` tells whether it embeds picture data. */
    virtual bool ClipboardHasWordHTML(bool& hasPictures);
    virtual void PasteStripVML();
    virtual void ApplyStyle(const QVariant& style);
    virtual void ModifyStyles();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbars();
    void SetupToolbars();
    void SetupToolbarItem(platform::commandbar::Item* item);
    void LoadDefaultFontNames();
    void BuildPopupMenu();
    void LoadHowDoIMenu();
    void connectToolbars();
    void connectSurface();
    void EnableClipboardButtons(bool enabled);
    void formatBoxChosen(platform::commandbar::Item* item);
    void titleEditEnded(platform::commandbar::Item* item);
    void SelectTopicByTitle(const QString& title);
    void showContextMenu(platform::htmledit::EditEvent& event);
    void bindDocument();
    void applyDefaultFontAndZoom();
    void loadPictures();
    void layOut();
    void DispatchAction(const QString& key, const platform::commandbar::Item* parent, const QVariant& value);
    void runCommand(const QString& key, const platform::commandbar::Item* parent, const QVariant& value);
    /** The surface's own command, by the key as received; clipboard commands through the system clipboard. */
    void surfaceCommand(const QString& key);
    void DispatchRawHTMLAction(const QString& key);
    void toggleRawView();
    void NavigateTopic(int direction);
    void showSymbols();
    void onKeyDown(platform::htmledit::EditEvent& event);
    void showMessage(const QString& title, const QString& text);
    /** Shows the resources' message of that id. */
    void showResourceMessage(const QString& id);
    void adoptBlobs(colBlobItems* blobs);
    QString bodyHtml() const;

    platform::htmledit::EditSurface* m_surface = nullptr;
    std::shared_ptr<platform::htmledit::EditDocument> m_document;
    std::shared_ptr<platform::htmledit::EditElement> m_body;
    QPlainTextEdit* m_raw = nullptr;
    std::unique_ptr<platform::commandbar::CommandBar> m_mainBar;
    std::unique_ptr<platform::commandbar::CommandBar> m_formatBar;
    platform::commandbar::ToolBarView* m_mainView = nullptr;
    platform::commandbar::ToolBarView* m_formatView = nullptr;
    std::unique_ptr<platform::commandbar::ImageList> m_images;
    QPointer<QWidget> m_symbols;

    bool m_dirty = false;
    QString m_title;
    QString m_currentId;
    QString m_locale;
    QString m_tempPath;
    QString m_baselineUrl;
    QString m_lastGoodText;
    std::shared_ptr<ParagraphTag> m_paragraphFormat;
    std::shared_ptr<QFont> m_defaultFont;
    colBlobItems* m_blobs = nullptr;
    QHash<QString, QString> m_tempFiles;
    bool m_useBuilder = false;
    bool m_sorted = true;
    bool m_ready = true;
    bool m_loading = false;
    bool m_titleEdited = false;
    bool m_refreshing = false;
    bool m_keepFocus = false;
    bool m_selectionChanged = false;
    bool m_shownOnce = false;
    MessageHandler m_message;
    std::shared_ptr<com::KeyedCollection<std::shared_ptr<common::ResXMLMessageItem>>> m_messages;
    std::shared_ptr<com::KeyedCollection<platform::xml::XmlNode>> m_typeResources;
    PictureChooser m_chooser;
    PopupShower m_popupShower;
};

} // namespace WXN8_EditText
