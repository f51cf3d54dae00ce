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

class QDialog;
class QPlainTextEdit;

namespace com {
template <class T> class KeyedCollection;
}

namespace common {
class ResXMLMessageItem;
struct FontChoice;
} // namespace common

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
class TextRange;
struct EditEvent;
} // namespace platform::htmledit

namespace WXN8_EditText {

/**
 * A page object of the editor's surface that is fetched when it is first used, so that the page loads while the
 * editor's host is built. `bind` runs once, before the first use.
 */
template <class T>
class BoundOnUse
{
public:
    void setBinder(std::function<void()> bind) { m_bind = std::move(bind); }
    void set(std::shared_ptr<T> value)
    {
        m_bind = nullptr;
        m_value = std::move(value);
    }
    /** Drops the object without binding it. */
    void reset()
    {
        m_bind = nullptr;
        m_value.reset();
    }
    const std::shared_ptr<T>& get() const
    {
        if (m_bind) {
            const std::function<void()> bind = std::move(m_bind);
            m_bind = nullptr;
            bind();
        }
        return m_value;
    }
    T* operator->() const { return get().get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return bool(get()); }
    operator std::shared_ptr<T>() const { return get(); }

private:
    mutable std::function<void()> m_bind;
    std::shared_ptr<T> m_value;
};

class SpellChecker;
class Thesaurus;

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
    /** Shows one of the editor's dialogs modally and answers its result. Replaceable so that tests can drive it. */
    using DialogRunner = std::function<int(QDialog* dialog)>;
    /** Asks for a colour (0x00BBGGRR), preset with the one given; false when cancelled. */
    using ColourChooser = std::function<bool(quint32& colour)>;
    /** The font dialog: preset with the choice, `effects` with colour and lines; false when cancelled. */
    using FontChooser = std::function<bool(common::FontChoice& choice, bool effects)>;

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
    std::shared_ptr<platform::htmledit::EditDocument> Document() const { return m_document.get(); }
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
    void setDialogRunner(DialogRunner runner) { m_dialogRunner = std::move(runner); }
    void setColourChooser(ColourChooser chooser) { m_colourChooser = std::move(chooser); }
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }

    /** The browser's font size 1 to 7 of a size in points (held to 8 to 36 first). */
    static qint16 PointsToFontSizeNumber(qint16 points);
    /** The CSS size keyword ("xx-small" to "xx-large") of a size in points. */
    static QString PointsToFontSizeName(qint16 points);
    /** "#RRGGBB" of a colour 0x00BBGGRR. */
    static QString ColorToHTML(qint32 colour);
    /** Pasted markup with its vector-markup pictures as `img` elements and its other vector-markup tags dropped. */
    static QString StripVML(const QString& html);
    /** Whether HTML comes from a word processor, by the markers it writes. */
    static bool IsWordProcessorHTML(const QString& html);
    /** Whether the range lies inside one of the elements. */
    static bool IsInsideAnyElement(const QList<std::shared_ptr<platform::htmledit::EditElement>>& elements,
                                   const platform::htmledit::TextRange& range);
    /** The symbol picker beside the editor, once it was asked for. */
    QWidget* symbolPicker() const { return m_symbols; }

    /** Refreshes the tool bars' states from the selection. */
    void RefreshToolbars();

    /** Checks the spelling of the whole text word by word; true when the check ran to its end, false when the user
     *  cancelled it. `Init` sets the spelling engine up again. */
    virtual bool SpellCheck(bool Init);
    /**
     * The words of a stored text that a spelling check would ask about, read without showing the text: how many, and
     * in `words` how many it would check; -1 when there is no dictionary. A text with none need not be shown to be
     * checked.
     */
    qint32 UnknownWords(const QString& html, qint32& words);
    /** Looks the word at the caret up in the thesaurus; true when the user cancelled. */
    virtual bool ThesaurusCheck();
    /** The spelling dictionary (a Hunspell `.dic` with its `.aff` beside it); empty: the one of the locale. */
    QString MainDictFile() const { return m_mainDictFile; }
    void setMainDictFile(const QString& path);
    /** The user's own words, one a line; words added in the spelling dialog go there. */
    QString CustomDictFile() const { return m_customDictFile; }
    void setCustomDictFile(const QString& path);
    /** The thesaurus (a MyThes `.dat` with its `.idx` beside it); empty: the one of the locale. */
    QString MainThesFile() const { return m_mainThesFile; }
    void setMainThesFile(const QString& path);
    /** Opens the find dialog, to replace too when `replace`. */
    virtual void FindAndReplace(bool replace);

signals:
    void ButtonClicked(const QString& tag, bool& cancel);
    void SelectedItemChange(const QVariant& key);
    void ItemChanged(const QVariant& key, const QString& propName, const QVariant& value);
    void GetData(const QString& name, QVariant& value);
    void SaveData(const QString& name, const QVariant& value);
    void SpellCheckFinished(qint32 wordCount, qint32 badWordCount, qint32 corrections);
    /** A find or replace over several texts begins: the host remembers the item shown. */
    void FindReplaceInit();
    /** The search reached the end of the shown text: the host loads the next item or sets bFinished. */
    void FindReplaceMoveNext(bool& bFinished);

protected:
    // The formats, tables, paste, find and spelling routines; each ends the command it serves when it fails.
    virtual void ChooseForeColor();
    virtual void ShowInsertTableDialog();
    virtual void ShowEditTableDialog();
    virtual void InsertDeleteRowColumn(const QString& key);
    /** Selects the text of the cell after (or before) the caret's cell; false when the caret is in no table. */
    bool MoveToNeighbourCell(bool backwards);
    virtual void ShowFontDialog();
    virtual void ShowParagraphDialog();
    virtual void SetBlockSpacing(bool doubleSpacing);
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
    /** Binds the surface's document on its first use: edited, with the default font and zoom. */
    void bindPage();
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
    int runDialog(QDialog* dialog);
    /** Runs a dialog about the word being checked, placed so that the word's line stays in view. */
    int runDialogBesideWord(QDialog* dialog);
    /** The host's style sheet (GetData "styles"), or the default sheet of the resources when the host has none. */
    platform::xml::XmlNode styleSheet();
    /** Runs a toggling command once, and again when the selection's state then differs from `on`. */
    void setCommandState(const QString& command, bool on);
    /** Binds the spelling engine on first use or when asked; false with a message when it has no dictionary. */
    bool bindSpelling(bool again);
    void makeSpelling();
    bool bindThesaurus();
    QString bodyHtml() const;

    platform::htmledit::EditSurface* m_surface = nullptr;
    BoundOnUse<platform::htmledit::EditDocument> m_document;
    BoundOnUse<platform::htmledit::EditElement> m_body;
    /** The document is not bound yet: the first use of it binds it. */
    bool m_pagePending = false;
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
    DialogRunner m_dialogRunner;
    ColourChooser m_colourChooser;
    FontChooser m_fontChooser;
    QString m_mainDictFile;
    QString m_customDictFile;
    QString m_mainThesFile;
    std::unique_ptr<SpellChecker> m_spell;
    std::unique_ptr<Thesaurus> m_thesaurus;
    std::shared_ptr<platform::htmledit::TextRange> m_spellRange;
    bool m_spellCancel = false;
    qint32 m_corrections = 0;
    bool m_trailingBlank = false;
};

} // namespace WXN8_EditText
