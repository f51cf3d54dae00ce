/*
 * Builds the editor's two tool bars and its context menu from constant tables, then turns clicks,
 * list choices and title edits into commands, document changes and signals. buildToolbars has to
 * run first, because the other methods reach into the bars it creates. A click travels by the
 * item's tag to DispatchAction, the boxes of the format bar go through formatBoxChosen, and the
 * title box leads to a rename or a move to another topic. RefreshToolbars works in the opposite
 * direction and copies the state of the document into the items. m_loading and m_refreshing mark
 * changes made by the code itself, so that they are not taken for the user's.
 */
#include "WXN8_EditText/EditText.h"

#include "common/IgnoringErrors.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemCollection.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/PopupMenu.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/draw/FontFamilies.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditEvent.h"
#include "platform/htmledit/EditSurface.h"
#include "platform/xml/ModuleTexts.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>

#include <cmath>
#include <exception>

namespace WXN8_EditText {

using common::ignoringErrors;

using platform::commandbar::CommandBar;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;

namespace {

// One row of a bar table, which addItems turns into an item. The row's place in the table is also
// the item's place in the bar, and RefreshToolbars counts on these positions.
struct BarItem
{
    const char* key; // nullptr: an item without a key
    ItemKind kind;
    // 0 leaves the item at its default width, as addItems calls setSize for positive widths only.
    float width;
    // A row that is not shown still becomes an item, a hidden one, so it takes up a position and
    // can be found by its key.
    bool shown;
    const char* caption;
};

// The main tool bar, in the order hosts and the state refresh count on.
const BarItem kMainBar[] = {
    {"Title", ItemKind::DropDownList, 292, true, "Topic"},
    {"Previous", ItemKind::Button, 0, true, nullptr},
    {"Next", ItemKind::Button, 0, true, nullptr},
    {"properties", ItemKind::Button, 0, true, nullptr},
    {"wizard", ItemKind::Button, 0, false, nullptr},
    {"sep1", ItemKind::ToolSeparator, 0, false, nullptr},
    {"howdoi", ItemKind::DropDownButton, 86, false, "How Do I"},
    {"sep2", ItemKind::ToolSeparator, 0, true, nullptr},
    {"Cut", ItemKind::Button, 0, true, nullptr},
    {"Copy", ItemKind::Button, 0, true, nullptr},
    {"Paste", ItemKind::Button, 0, true, nullptr},
    {"sep3", ItemKind::ToolSeparator, 0, true, nullptr},
    {"Undo", ItemKind::Button, 0, true, nullptr},
    {"Redo", ItemKind::Button, 0, true, nullptr},
    {"sep4", ItemKind::ToolSeparator, 0, true, nullptr},
    {"Spellcheck", ItemKind::Button, 0, true, nullptr},
    {"Thesaurus", ItemKind::Button, 0, true, nullptr},
    {"sep5", ItemKind::ToolSeparator, 0, true, nullptr},
    {"Image", ItemKind::Button, 0, true, nullptr},
    {"Table", ItemKind::Button, 0, true, nullptr},
    {"Hyperlink", ItemKind::Button, 0, true, nullptr},
    {"HTML", ItemKind::Button, 0, false, nullptr},
};

// The format tool bar.
const BarItem kFormatBar[] = {
    {"FontName", ItemKind::DropDownList, 180, true, nullptr},
    {"FontSize", ItemKind::DropDownList, 50, true, nullptr},
    {"sep1", ItemKind::ToolSeparator, 0, true, nullptr},
    {nullptr, ItemKind::Label, 53, false, "Style"},
    {"sep2", ItemKind::ToolSeparator, 0, false, nullptr},
    {"Bold", ItemKind::ToggleButton, 0, true, nullptr},
    {"Italics", ItemKind::ToggleButton, 0, true, nullptr},
    {"Underline", ItemKind::ToggleButton, 0, true, nullptr},
    {"Color", ItemKind::Button, 0, true, nullptr},
    {"sep3", ItemKind::ToolSeparator, 0, true, nullptr},
    {"Zoom", ItemKind::FixedList, 75, true, nullptr},
    {"sep4", ItemKind::ToolSeparator, 0, true, nullptr},
    {"Olist", ItemKind::ToggleButton, 0, true, nullptr},
    {"Ulist", ItemKind::ToggleButton, 0, true, nullptr},
    {"sep5", ItemKind::ToolSeparator, 0, true, nullptr},
    {"Outdent", ItemKind::Button, 0, true, nullptr},
    {"Indent", ItemKind::Button, 0, true, nullptr},
    {"sep6", ItemKind::ToolSeparator, 0, true, nullptr},
    {"AlignL", ItemKind::ToggleButton, 0, true, nullptr},
    {"AlignC", ItemKind::ToggleButton, 0, true, nullptr},
    {"AlignR", ItemKind::ToggleButton, 0, true, nullptr},
    {"sep7", ItemKind::ToolSeparator, 0, true, nullptr},
    {"Superscript", ItemKind::Button, 0, true, nullptr},
    {"Subscript", ItemKind::Button, 0, false, nullptr},
    {"Symbol", ItemKind::Button, 0, true, nullptr},
    {"sep8", ItemKind::ToolSeparator, 0, true, nullptr},
    {"HTML", ItemKind::Button, 0, true, nullptr},
    {"ptags", ItemKind::Button, 42, false, "Tags"},
};

// Ties an item's key to its command. SetupToolbarItem takes the first row whose key matches
// without regard to case, so a second row with the same key would have no effect, and the single
// HTML row serves the buttons of both bars.
struct ItemCommand
{
    const char* key;
    // Becomes the item's tag, which DispatchAction gets on a click. For the format bar the same
    // text is also used to query the document, so it must be spelled as the document knows the
    // command: the key Italics carries the command Italic.
    const char* tag;
    const char* toolTip; // nullptr: left as it is
};

// The command each item sends and its tool tip, by key; an entry of the context menu sends what its button does.
const ItemCommand kCommands[] = {
    {"Previous", "previous", "Previous Topic"},
    {"Next", "next", "Next Topic"},
    {"properties", "Properties", "Topic Properties"},
    {"wizard", "View_Wizard", "Instructions and Examples"},
    {"Cut", "Cut", "Cut"},
    {"Copy", "Copy", "Copy"},
    {"Paste", "Paste", "Paste"},
    {"Undo", "Undo", "Undo"},
    {"Redo", "Redo", "Redo"},
    {"Spellcheck", "spellcheck", "Check Spelling"},
    {"Thesaurus", "thesaurus", "Thesaurus"},
    {"Image", "InsertImage", "Insert Image"},
    {"Table", "InsertTable", "Insert Table"},
    {"Hyperlink", "CreateLink", "Insert Hyperlink"},
    {"HTML", "html", "Show/Hide HTML"},
    {"FontName", "FontName", "Font"},
    {"FontSize", "FontSize", "Font Size"},
    {"Bold", "Bold", "Bold"},
    {"Italics", "Italic", "Italic"},
    {"Underline", "Underline", "Underline"},
    {"Color", "ForeColor", "Color"},
    {"Olist", "InsertOrderedList", "Numbering"},
    {"Ulist", "InsertUnorderedList", "Bullets"},
    {"Outdent", "Outdent", "Decrease Indent"},
    {"Indent", "Indent", "Increase Indent"},
    {"AlignL", "JustifyLeft", "Align Left"},
    {"AlignC", "JustifyCenter", "Center"},
    {"AlignR", "JustifyRight", "Align Right"},
    {"Superscript", "Superscript", "Superscript"},
    {"Subscript", "Subscript", "Subscript"},
    {"Symbol", "symbol", "Insert Symbol"},
    {"ptags", "ptags", "Show/Hide \u00b6"},
    {"PopupUndo", "Undo", "Undo"},
    {"PopupRedo", "Redo", "Redo"},
    {"PopupCut", "Cut", "Cut"},
    {"PopupCopy", "Copy", "Copy"},
    {"PopupPaste", "Paste", "Paste"},
    {"PopupEditTable", "Edit_Table", nullptr},
    {"PopupTable", "InsertTable", "Insert Table"},
    {"PopupImage", "InsertImage", "Insert Image"},
    {"PopupHyperlink", "CreateLink", "Insert Hyperlink"},
    {"PopupInsertColumn", "Insert_Columns", nullptr},
    {"PopupInsertRow", "Insert_Rows", nullptr},
    {"PopupDeleteColumn", "Delete_Columns", nullptr},
    {"PopupDeleteRow", "Delete_Rows", nullptr},
    {"PopupSpellcheck", "spellcheck", "Check Spelling"},
    {"PopupThesaurus", "thesaurus", "Thesaurus"},
};

// One row of the context menu. BuildPopupMenu reads the rows from top to bottom, so a sub-menu has
// to stand before the level 1 rows that belong to it.
struct PopupEntry
{
    const char* key;
    const char* caption;
    ItemKind kind;
    // A key of m_images. buildToolbars fills that list from the bar items alone, so this has to be
    // the key of a button that has a picture there.
    const char* image;
    int level; // 1: inside the sub-menu above
};

// PopupEditTable and PopupTable are alternatives, of which showContextMenu shows one, depending on
// the selection. Popup_Insert takes the four rows below it, up to the next sub-menu row, and
// Popup_Delete takes the two after that.
const PopupEntry kPopup[] = {
    {"PopupUndo", "Undo", ItemKind::Command, "Undo", 0},
    {"PopupRedo", "Redo", ItemKind::Command, "Redo", 0},
    {nullptr, nullptr, ItemKind::Separator, nullptr, 0},
    {"PopupCut", "Cut", ItemKind::Command, "Cut", 0},
    {"PopupCopy", "Copy", ItemKind::Command, "Copy", 0},
    {"PopupPaste", "Paste", ItemKind::Command, "Paste", 0},
    {nullptr, nullptr, ItemKind::Separator, nullptr, 0},
    {"PopupEditTable", "Edit Table", ItemKind::Command, "Table", 0},
    {"PopupTable", "Insert Table", ItemKind::Command, "Table", 0},
    {nullptr, nullptr, ItemKind::Separator, nullptr, 0},
    {"Popup_Insert", "Insert", ItemKind::SubMenu, nullptr, 0},
    {"PopupImage", "Image...", ItemKind::Command, "Image", 1},
    {"PopupHyperlink", "HyperLink...", ItemKind::Command, "Hyperlink", 1},
    {"PopupInsertColumn", "Column", ItemKind::Command, nullptr, 1},
    {"PopupInsertRow", "Row", ItemKind::Command, nullptr, 1},
    {"Popup_Delete", "Delete", ItemKind::SubMenu, nullptr, 0},
    {"PopupDeleteColumn", "Column", ItemKind::Command, nullptr, 1},
    {"PopupDeleteRow", "Row", ItemKind::Command, nullptr, 1},
    {nullptr, nullptr, ItemKind::Separator, nullptr, 0},
    {"PopupSpellcheck", "Spellcheck...", ItemKind::Command, "Spellcheck", 0},
    {"PopupThesaurus", "Thesaurus...", ItemKind::Command, "Thesaurus", 0},
};

// The how-do-I menu: captions and the help tags the host answers.
const std::pair<const char*, const char*> kHowDoI[] = {
    {"Insert a topic", "HDI_631"},
    {"Spell check this topic", "HDI_632"},
    {"See an example for this topic", "HDI_633"},
    {"Navigate", "HDI_634"},
    {"Rename this topic", "HDI_635"},
    {"Move this topic in my plan outline", "HDI_636"},
    {"Remove this topic from my plan outline", "HDI_637"},
    {"Add a topic", "HDI_638"},
    {"Insert a table into this topic", "HDI_639"},
    {"Insert an image into this topic", "HDI_640"},
    {"Insert a symbol into this topic", "HDI_641"},
    {"Apply bullet points", "HDI_642"},
    {"Apply numbered lists", "HDI_643"},
    {"Export this topic", "HDI_644"},
    {"Print this topic", "HDI_645"},
};

// The font sizes: an entry's position is the HTML size, its key the point size shown.
const std::pair<const char*, const char*> kFontSizes[] = {
    {"8", "8  "}, {"10", "10"}, {"12", "12"}, {"14", "14"}, {"18", "18"}, {"24", "24"}, {"36", "36"}};

// The entries get no keys, so the text is all that identifies them. 100% has to stay in the list,
// as buildToolbars sets it as the starting value.
const char* const kZooms[] = {"200%", "175%", "150%", "125%", "100%", "75%", "50%"};

// An object of this file: its address finds the folder beside the library.
const int kIconAnchor = 0;

// Appends the rows from begin up to but not including end, in table order.
void addItems(CommandBar& bar, const BarItem* begin, const BarItem* end)
{
    for (const BarItem* at = begin; at != end; ++at) {
        const QString key = at->key ? QString::fromLatin1(at->key) : QString();
        // Buttons and toggle buttons use their own key as picture key. The exception is ptags,
        // which gets none and relies on its caption. Other kinds get an empty picture key, which
        // makes buildToolbars skip them when it loads the pictures.
        const bool hasImage = at->kind == ItemKind::Button || at->kind == ItemKind::ToggleButton;
        Item* item = bar.items().add(key,
                                     at->caption ? QString::fromLatin1(at->caption) : QString(),
                                     at->kind,
                                     hasImage && key != u"ptags" ? key : QString());
        if (at->width > 0)
            item->setSize(at->width);
        item->setVisibility(at->shown ? 1 : 0);
    }
}

} // namespace

// Creates the bars and all that depends on them, in an order that matters: items first, then tags
// and menus, then pictures, then the views, which take pointers to the bars and to m_images. The
// signals are connected last, so the starting zoom value set here does not run formatBoxChosen.
void EditText::buildToolbars()
{
    m_mainBar = std::make_unique<CommandBar>(QStringLiteral("SmartUI1"), CommandBar::Style::ToolBar);
    m_formatBar = std::make_unique<CommandBar>(QStringLiteral("SmartUI2"), CommandBar::Style::ToolBar);
    addItems(*m_mainBar, std::begin(kMainBar), std::end(kMainBar));
    addItems(*m_formatBar, std::begin(kFormatBar), std::end(kFormatBar));
    m_mainBar->item(QStringLiteral("Title")).setToolTip(QStringLiteral("Topic Title"));
    Item& zoom = m_formatBar->item(QStringLiteral("Zoom"));
    // Zoom has no row in kCommands, so its tag is set by hand and SetupToolbarItem leaves it
    // alone. formatBoxChosen recognises the zoom box by this tag.
    zoom.setTag(QStringLiteral("Zoom"));
    zoom.setToolTip(QStringLiteral("Zoom"));
    for (const char* value : kZooms)
        zoom.subItems().add(QString(), QString::fromLatin1(value), ItemKind::ListEntry);
    zoom.setValue(QStringLiteral("100%"));

    // SetupToolbars walks the top level of the bars and does not go into menus. The context menu
    // and the how-do-I menu therefore give their entries their tags while they are being built.
    SetupToolbars();
    BuildPopupMenu();
    LoadHowDoIMenu();

    // The pictures lie in the "icons" folder beside the library, one per button, named by its key.
    m_images = std::make_unique<platform::commandbar::ImageList>();
    const QDir icons(QDir(platform::xml::ModuleTexts::moduleFolder(&kIconAnchor)).filePath(QStringLiteral("icons")));
    // Both bars share one picture list. A key that occurs in both, such as HTML, is loaded for the
    // first item and skipped for the second.
    for (CommandBar* bar : {m_mainBar.get(), m_formatBar.get()})
        for (const auto& item : bar->items().items())
            if (!item->imageKey().isEmpty() && !m_images->contains(item->imageKey())) {
                // File names are in lower case whatever the key looks like: AlignL is looked for
                // as alignl.png. If the file does not exist, the key is left out of the list and
                // no error is raised.
                const QString file = icons.filePath(item->imageKey().toLower() + QStringLiteral(".png"));
                if (QFileInfo::exists(file))
                    m_images->add(item->imageKey(), QIcon(file));
            }

    m_mainView = new platform::commandbar::ToolBarView(m_mainBar.get(), m_images.get(), this);
    m_formatView = new platform::commandbar::ToolBarView(m_formatBar.get(), m_images.get(), this);
    for (platform::commandbar::ToolBarView* view : {m_mainView, m_formatView}) {
        view->setIconSize(QSize(16, 16));
        view->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // A title typed in the box is a new name, not the start of a title in the list.
    if (auto* title = qobject_cast<QComboBox*>(m_mainView->widgetOf(QStringLiteral("Title"))))
        title->setCompleter(nullptr);
    connectToolbars();
}

// Gives the item the tag and tool tip of its row in kCommands. An item without a row, such as a
// separator or the Title box, keeps what it has, and a row without a tool tip sets the tag alone.
void EditText::SetupToolbarItem(Item* item)
{
    for (const ItemCommand& command : kCommands) {
        if (item->key().compare(QLatin1String(command.key), Qt::CaseInsensitive) != 0)
            continue;
        item->setTag(QString::fromLatin1(command.tag));
        // Read as UTF-8 because the tool tip of ptags holds a paragraph sign. As Latin-1, the two
        // bytes of that sign would show up as two characters.
        if (command.toolTip)
            item->setToolTip(QString::fromUtf8(command.toolTip));
        return;
    }
}

// Sets tags and tool tips, then fills the font name and font size lists. The steps are wrapped one
// by one, so an error in one item or list does not keep the rest from being set up.
void EditText::SetupToolbars()
{
    for (CommandBar* bar : {m_formatBar.get(), m_mainBar.get()})
        for (const auto& item : bar->items().items())
            ignoringErrors([&] { SetupToolbarItem(item.get()); });
    ignoringErrors([&] {
        // Without a printer, or when no installed families are reported, the list falls back to a
        // few fixed names instead of staying empty.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            LoadDefaultFontNames();
            return;
        }
        // Printing draws with the system's fonts: they are the printer's fonts here.
        const QStringList families = platform::draw::installedFamilies();
        if (families.isEmpty()) {
            LoadDefaultFontNames();
            return;
        }
        auto& names = m_formatBar->item(QStringLiteral("FontName")).subItems();
        for (const QString& family : families)
            names.add(QString(), family, ItemKind::ListEntry);
        names.sort();
    });
    ignoringErrors([&] {
        // Unlike the font names, these entries must stay unsorted, since the position of an entry
        // is its HTML size: 12 stands third and means size 3.
        auto& sizes = m_formatBar->item(QStringLiteral("FontSize")).subItems();
        for (const auto& [key, caption] : kFontSizes)
            sizes.add(QString::fromLatin1(key), QString::fromLatin1(caption), ItemKind::ListEntry);
    });
}

void EditText::LoadDefaultFontNames()
{
    auto& names = m_formatBar->item(QStringLiteral("FontName")).subItems();
    for (const char* name : {"Arial", "Times New Roman", "Symbol"})
        names.add(QString(), QString::fromLatin1(name), ItemKind::ListEntry);
    names.sort();
}

// Hangs the context menu on the main bar as a hidden item with the key POPUP, where
// showContextMenu finds it again. It is added after the rows of kMainBar, so it does not shift the
// positions RefreshToolbars counts on.
void EditText::BuildPopupMenu()
{
    Item* popup = m_mainBar->items().add(QStringLiteral("POPUP"), QString(), ItemKind::Menu);
    popup->setVisibility(0);
    popup->subItems().clear();
    Item* subMenu = nullptr;
    // Separators go without keys: the tool bar's own separators hold theirs.
    for (const PopupEntry& entry : kPopup) {
        // subMenu is the latest sub-menu row. PopupInsertRow has level 1 and lands in
        // Popup_Insert, while the separator after PopupDeleteRow has level 0 and goes into the
        // menu itself again.
        auto& into = entry.level == 1 && subMenu ? subMenu->subItems() : popup->subItems();
        Item* item = into.add(entry.key ? QString::fromLatin1(entry.key) : QString(),
                              entry.caption ? QString::fromLatin1(entry.caption) : QString(),
                              entry.kind,
                              entry.image ? QString::fromLatin1(entry.image) : QString());
        if (entry.kind == ItemKind::SubMenu)
            subMenu = item;
        else if (entry.kind == ItemKind::Command)
            ignoringErrors([&] { SetupToolbarItem(item); });
    }
}

// The entries have no keys to look up in kCommands, so they get their tags directly. Clearing the
// list first keeps a repeated call from doubling the entries.
void EditText::LoadHowDoIMenu()
{
    auto& entries = m_mainBar->item(QStringLiteral("howdoi")).subItems();
    entries.clear();
    for (const auto& [caption, tag] : kHowDoI)
        entries.add(QString(), QString::fromLatin1(caption), ItemKind::Command)->setTag(QString::fromLatin1(tag));
    entries.add(QString(), QString(), ItemKind::Separator);
    entries.add(QString(), QStringLiteral("Search Help"), ItemKind::Command)->setTag(QStringLiteral("Help_Search"));
}

// The main bar comes first, then the format bar. Both stay owned by this object, so a caller must
// not delete them, and both pointers are null until buildToolbars has run.
QList<CommandBar*> EditText::Toolbars() const
{
    return {m_mainBar.get(), m_formatBar.get()};
}

// Routes the signals of both bars to their handlers. It may run once per pair of bars, as a second
// call would connect the handlers again and dispatch one click twice. The title and format box
// handlers first test m_loading, m_refreshing or both, so that filling a list or refreshing the
// state does not count as input.
void EditText::connectToolbars()
{
    const auto clicked = [this](Item* item) {
        if (item)
            DispatchAction(item->tag(), item->commandParent(), QVariant());
    };
    connect(m_mainBar.get(), &CommandBar::itemClicked, this, clicked);
    connect(m_formatBar.get(), &CommandBar::itemClicked, this, clicked);
    connect(m_formatBar.get(), &CommandBar::valueCommitted, this, &EditText::formatBoxChosen);
    connect(m_mainBar.get(), &CommandBar::valueChosen, this, [this](Item* item) {
        if (!m_loading && !m_refreshing && item && item->key().compare(u"Title", Qt::CaseInsensitive) == 0)
            SelectTopicByTitle(item->value().toString());
    });
    connect(m_mainBar.get(), &CommandBar::valueCommitted, this, [this](Item* item) {
        if (m_loading || m_refreshing || !item || item->key().compare(u"Title", Qt::CaseInsensitive) != 0)
            return;
        // Enter on a title of the list moves there; on another title it ends the rename.
        const QString value = item->value().toString();
        // A value equal to m_title belongs to the present topic or to one just picked from the
        // list. Looking it up as well would emit SelectedItemChange a second time.
        if (value.compare(m_title, Qt::CaseInsensitive) != 0)
            for (const auto& entry : item->subItems().items())
                if (entry->caption().compare(value, Qt::CaseInsensitive) == 0) {
                    SelectTopicByTitle(value);
                    return;
                }
        titleEditEnded(item);
    });
    connect(m_mainBar.get(), &CommandBar::editEnded, this, [this](Item* item) {
        if (!m_loading)
            titleEditEnded(item);
    });
    connect(m_mainBar.get(), &CommandBar::keyNotified, this, [this](int, int) {
        if (m_loading)
            return;
        // A key pressed while the title box is the current item marks a rename as pending. Without
        // this mark titleEditEnded returns at once, so leaving an untouched box reports no change.
        const Item* current = m_mainBar->currentItem();
        if (current && current->key().compare(u"Title", Qt::CaseInsensitive) == 0) {
            m_titleEdited = true;
            m_dirty = true;
        }
    });
    // m_keepFocus works once: the next focus that reaches a bar is handed back to the editing
    // surface. The flag is cleared first, so later focus changes are left alone.
    for (CommandBar* bar : {m_mainBar.get(), m_formatBar.get()})
        connect(bar, &CommandBar::focusReceived, this, [this] {
            if (!m_keepFocus)
                return;
            m_keepFocus = false;
            m_surface->setFocus();
        });
}

// Reports a finished rename to the host. valueCommitted and editEnded may both arrive for the same
// edit; the first call clears m_titleEdited, which makes the second one return without a signal.
void EditText::titleEditEnded(Item* item)
{
    if (!item || item->key().compare(u"Title", Qt::CaseInsensitive) != 0 || !m_titleEdited)
        return;
    m_dirty = true;
    m_title = item->value().toString();
    emit ItemChanged(QString(), QStringLiteral("title"), item->value());
    m_titleEdited = false;
}

// Asks the host to move to the topic with this title by emitting the entry's key, which is the id
// LoadTitles stored. Letter case is ignored, the first of several equal titles wins, and a title
// that is not in the list does nothing.
void EditText::SelectTopicByTitle(const QString& title)
{
    for (const auto& entry : m_mainBar->item(QStringLiteral("Title")).subItems().items()) {
        if (entry->caption().compare(title, Qt::CaseInsensitive) == 0) {
            // What was typed served to find a topic, so the pending rename is dropped before the
            // signal goes out. Otherwise the end of the edit would be reported as a new title.
            m_titleEdited = false;
            // The box's commit that follows a pick is no second move.
            m_title = entry->caption();
            emit SelectedItemChange(entry->key());
            return;
        }
    }
}

// Applies a choice from a box of the format bar. In the raw view it changes the font of the text
// widget and leaves the document and m_dirty alone. Otherwise font and size become editing
// commands that set m_dirty, while zoom goes to applyDefaultFontAndZoom without marking a change
// here.
void EditText::formatBoxChosen(Item* item)
{
    if (m_refreshing || !item)
        return;
    ignoringErrors([&] {
        // A caption may be padded with blanks, as the one for size 8 is. Trimming makes the value
        // equal to the entry's key, which the size search below compares it with.
        const QString value = item->value().toString().trimmed();
        item->setValue(value);
        const QString tag = item->tag().toLower();
        if (rawViewShown()) {
            QFont font = m_raw->font();
            // QFont needs a size above 0, so text that is no number, which converts to 0, leaves
            // the font as it is.
            if (tag == u"fontsize" && value.toDouble() > 0)
                font.setPointSizeF(value.toDouble());
            else if (tag == u"fontname" && !value.isEmpty())
                font.setFamily(value);
            m_raw->setFont(font);
            return;
        }
        if (tag == u"fontsize") {
            // The command wants the HTML size and not points, so the value is turned into its
            // position, counted from 1: 18 is the fifth key and is sent as 5. A size missing from
            // the list, such as 13, sends nothing and leaves m_dirty alone.
            const auto& sizes = m_formatBar->item(QStringLiteral("FontSize")).subItems();
            for (qint32 position = 1; position <= sizes.count(); ++position)
                if (sizes.item(position)->key() == value) {
                    m_document->execCommand(QStringLiteral("FontSize"), false, position);
                    m_dirty = true;
                    return;
                }
        } else if (tag == u"zoom") {
            applyDefaultFontAndZoom();
        } else if (!value.isEmpty()) {
            m_document->execCommand(item->tag(), false, value);
            m_dirty = true;
        }
    });
}

// Sets the three buttons of the main bar and not their twins in the context menu. The state does
// not last, as the next RefreshToolbars sets these buttons anew.
void EditText::EnableClipboardButtons(bool enabled)
{
    for (const char* key : {"Cut", "Paste", "Copy"})
        ignoringErrors([&] { m_mainBar->item(QString::fromLatin1(key)).setEnabled(enabled); });
}

// Adapts the menu kept under POPUP to the selection and shows it at the mouse. Inside a table,
// Edit Table replaces Insert Table and the row and column entries are enabled.
void EditText::showContextMenu(platform::htmledit::EditEvent& event)
{
    ignoringErrors([&] {
        const bool inTable = IsSelectionInTable();
        Item& popup = m_mainBar->item(QStringLiteral("POPUP"));
        popup.subItems().item(QStringLiteral("PopupEditTable"))->setVisibility(inTable ? 1 : 0);
        popup.subItems().item(QStringLiteral("PopupTable"))->setVisibility(inTable ? 0 : 1);
        for (const char* key : {"PopupInsertColumn", "PopupInsertRow", "PopupDeleteColumn", "PopupDeleteRow"})
            popup.subItems().item(QString::fromLatin1(key))->setEnabled(inTable);
        // Starts as false, so Paste stays disabled if the query fails.
        bool canPaste = false;
        ignoringErrors([&] { canPaste = m_document->queryCommandEnabled(QStringLiteral("Paste")); });
        popup.subItems().item(QStringLiteral("PopupPaste"))->setEnabled(canPaste);
        event.returnValue = false;
        const QPoint at = m_surface->mapToGlobal(QPoint(event.clientX, event.clientY));
        // When m_popupShower is set, it takes the place of the built-in menu and gets the same
        // item and the same position in screen coordinates.
        if (m_popupShower) {
            m_popupShower(&popup, at);
        } else {
            platform::commandbar::PopupMenu menu(m_mainBar.get(), &popup, m_images.get(), this);
            menu.popupAt(at);
        }
    });
    // Set again for the case that an error ends the block above before it reaches its own
    // assignment.
    event.returnValue = false;
}

// Refills the title list, with ids as keys and titles as captions. m_loading makes the title
// handlers ignore what the refill sets off. Its former value is put back instead of false, so a
// call made during a larger load does not end that load's protection early.
void EditText::LoadTitles(const QList<QPair<QString, QString>>& titles)
{
    auto& entries = m_mainBar->item(QStringLiteral("Title")).subItems();
    const bool wasLoading = m_loading;
    m_loading = true;
    entries.clear();
    for (const auto& [id, title] : titles)
        entries.add(id, title, ItemKind::ListEntry);
    if (m_sorted)
        entries.sort();
    m_loading = wasLoading;
    if (!m_title.isEmpty())
        setTitle(m_title);
}

// Copies the state of the document, or of the raw view, into both bars. m_refreshing keeps the
// values written into the boxes from coming back through formatBoxChosen as commands. Once it is
// set, a return with the editor still alive has to clear it, while a return after alive has become
// null must not touch a member.
void EditText::RefreshToolbars()
{
    if (!m_document)
        return;
    m_refreshing = true;
    const auto& mainItems = m_mainBar->items().items();
    const auto& formatItems = m_formatBar->items().items();
    if (rawViewShown()) {
        // Only the font boxes, the title box and navigation stay usable; the view switch shows pressed.
        const auto rawState = [](const QList<std::shared_ptr<Item>>& items, qsizetype from) {
            // from counts from 1. For the main bar, 9 means index 8, which is Cut; for the format
            // bar, 4 means index 3, the label after FontName, FontSize and a separator. A row
            // added before these in the tables would move the limit, so the numbers would have to
            // change with it.
            for (qsizetype at = from - 1; at < items.size(); ++at) {
                Item* item = items[at].get();
                if (item->tag().compare(u"html", Qt::CaseInsensitive) == 0)
                    item->setChecked(true);
                else
                    item->setEnabled(false);
            }
        };
        ignoringErrors([&] { rawState(mainItems, 9); });
        ignoringErrors([&] { rawState(formatItems, 4); });
        ignoringErrors([&] { m_formatBar->item(QStringLiteral("FontName")).setValue(m_raw->font().family()); });
        ignoringErrors([&] {
            m_formatBar->item(QStringLiteral("FontSize")).setValue(QString::number(qRound(m_raw->font().pointSizeF())));
        });
        m_refreshing = false;
        return;
    }
    // Each answer of the surface waits on the engine, and while it waits the window holding the editor may go.
    const QPointer<EditText> alive(this);
    // This copy keeps the document alive through the queries, even if the editor and its
    // m_document are destroyed during one of them.
    const std::shared_ptr<platform::htmledit::EditDocument> document = m_document;
    ignoringErrors([&] {
        for (const auto& item : mainItems) {
            // Paste is the one main bar item whose state comes from a query. Previous and Next
            // keep the state they have, and the items other than the HTML button are enabled
            // again, which undoes what the raw view disabled.
            const QString tag = item->tag().toLower();
            if (tag == u"html")
                item->setChecked(false);
            else if (tag == u"previous" || tag == u"next")
                continue;
            else if (tag == u"paste")
                ignoringErrors([&] { item->setEnabled(document->queryCommandEnabled(item->tag())); });
            else
                item->setEnabled(true);
            // This return leaves just the lambda. The same test after the block is what leaves the
            // method.
            if (!alive)
                return;
        }
    });
    if (!alive)
        return;
    // The tags are gathered first and asked in a single call, so there is one wait for all buttons
    // instead of one for each. Separators and the label have no tag and are not asked.
    QStringList asked;
    for (const auto& item : formatItems) {
        item->setEnabled(true);
        const QString tag = item->tag().toLower();
        if (tag.isEmpty() || tag == u"inserttable")
            continue;
        if (tag == u"html")
            item->setChecked(false);
        else
            asked << item->tag();
    }
    QHash<QString, bool> states;
    ignoringErrors([&] { states = document->queryCommandStates(asked); });
    if (!alive)
        return;
    // A tag missing from the answer leaves its item as it was. After a failed query that holds for
    // all items, as states is then empty.
    for (const auto& item : formatItems)
        if (states.contains(item->tag()))
            item->setChecked(states.value(item->tag()));
    QVariant face;
    QVariant size;
    // The size is asked when a font name came back. Without a name, both boxes keep what they
    // show.
    ignoringErrors([&] { face = document->queryCommandValue(QStringLiteral("fontname")); });
    if (alive && !face.isNull() && !face.toString().isEmpty())
        ignoringErrors([&] { size = document->queryCommandValue(QStringLiteral("fontsize")); });
    if (!alive)
        return;
    if (!face.isNull() && !face.toString().isEmpty()) {
        ignoringErrors([&] { m_formatBar->item(QStringLiteral("FontName")).setValue(face.toString()); });
        ignoringErrors([&] {
            // whole tells whether the answer converts to a number, not whether it is integral. An
            // answer of 3 picks the third entry and shows its key, 12. An answer outside the list,
            // or none at all, leaves the box unchanged.
            bool whole = false;
            const int position = int(std::lround(size.toDouble(&whole)));
            const auto& sizes = m_formatBar->item(QStringLiteral("FontSize")).subItems();
            if (whole && position >= 1 && position <= sizes.count())
                m_formatBar->item(QStringLiteral("FontSize")).setValue(sizes.item(position)->key());
        });
    }
    m_refreshing = false;
}

} // namespace WXN8_EditText
