/*
 * Tests the editor's two command bars against a surface that logs the calls it receives and gives
 * back answers set in advance. In one direction a test clicks an item or chooses a value, then
 * checks the tags reported to the host and the execCommand entries in the surface's log. In the
 * other it sets answers, emits a surface signal or runs an action, and reads the state of the
 * bars' items. The parameterised suites share one fixture and take their rows from the tables
 * above them, while the title tests follow the editor's own signals.
 */
#include "WXN8_EditText/EditText.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemCollection.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/htmledit/EditEvent.h"
#include "platform/htmledit/RecordingEditSurface.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using namespace WXN8_EditText;
using platform::commandbar::CommandBar;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;
using platform::htmledit::RecordingEditSurface;
using testsupport::PrintTo;

namespace {

class Toolbars : public ::testing::Test
{
protected:
    // Order matters here: the picture folder and the message handler are in place before the first
    // text is set, and the log is cleared last, so that a test sees only the commands it caused
    // itself.
    Toolbars()
    {
        // The fixture keeps a plain pointer after handing the surface to the editor and never
        // deletes it, so tests use it only while the editor lives.
        surface = new RecordingEditSurface;
        editor = std::make_unique<EditText>(nullptr, surface);
        editor->setTempPath(dir.path());
        editor->setMessageHandler([](const QString&, const QString&) {});
        // The handler leaves the bool& argument as it came and only listens, so a command still
        // runs after its tag is noted in clicks.
        QObject::connect(editor.get(), &EditText::ButtonClicked, [this](const QString& tag, bool&) { clicks << tag; });
        editor->setText(QStringLiteral("<P>x</P>"));
        surface->clearLog();
    }

    // The list of bars counts from 0, unlike the item collections, whose positions count from 1.
    CommandBar& mainBar() { return *editor->Toolbars().at(0); }
    CommandBar& formatBar() { return *editor->Toolbars().at(1); }
    // Context menu entries are sub-items of POPUP on the main bar, not items of the bar itself.
    // The lookup result is dereferenced unchecked, so the key has to be one the menu holds.
    Item& popupEntry(const char* key)
    {
        return *mainBar().item(QStringLiteral("POPUP")).subItems().item(QString::fromLatin1(key));
    }
    // Keeps log entries containing the execCommand text, in the order they were made. State and
    // value queries also reach the surface and would otherwise break the exact comparisons in the
    // tests.
    QStringList surfaceCommands() const { return surface->log().filter(QStringLiteral("document.execCommand(")); }

    // Declared before the editor and so destroyed after it: the folder still exists while the
    // editor is being torn down.
    QTemporaryDir dir;
    RecordingEditSurface* surface;
    std::unique_ptr<EditText> editor;
    QStringList clicks;
};

// ---------------------------------------------------------------------------------------------------------------

struct PlaceCase
{
    // Not read by the tests; it is there for CaseName, and gtest needs the resulting names to be
    // unique within the table.
    const char* name;
    int bar; // 0 main, 1 format
    // Counts from 1 and includes hidden items: the hidden wizard at 5 and howdoi at 7 both come
    // before Cut at 9.
    int position;
    const char* key;
    const char* tag;
    // Read as UTF-8, unlike the key and tag, because the ptags row holds a character outside
    // ASCII.
    const char* toolTip;
    bool shown;
};

// A sample of each bar, not the full list. Key and tag may differ, as with Italics, whose tag is
// Italic. The key HTML exists on both bars, hidden at 22 on the main one and shown at 27 on the
// format one, so a key identifies an item only within its bar.
const PlaceCase kPlaceCases[] = {
    {"TitleBoxFirst", 0, 1, "Title", "", "Topic Title", true},
    {"PropertiesSendsItsCommand", 0, 4, "properties", "Properties", "Topic Properties", true},
    {"WizardHidden", 0, 5, "wizard", "View_Wizard", "Instructions and Examples", false},
    {"HowDoIHidden", 0, 7, "howdoi", "", "", false},
    {"CutStartsTheClipboardGroup", 0, 9, "Cut", "Cut", "Cut", true},
    {"Spelling", 0, 16, "Spellcheck", "spellcheck", "Check Spelling", true},
    {"Image", 0, 19, "Image", "InsertImage", "Insert Image", true},
    {"MainHtmlHidden", 0, 22, "HTML", "html", "Show/Hide HTML", false},
    {"PopupLast", 0, 23, "POPUP", "", "", false},
    {"FontNameFirst", 1, 1, "FontName", "FontName", "Font", true},
    {"Bold", 1, 6, "Bold", "Bold", "Bold", true},
    {"Italics", 1, 7, "Italics", "Italic", "Italic", true},
    {"Color", 1, 9, "Color", "ForeColor", "Color", true},
    {"Zoom", 1, 11, "Zoom", "Zoom", "Zoom", true},
    {"Numbering", 1, 13, "Olist", "InsertOrderedList", "Numbering", true},
    {"Bullets", 1, 14, "Ulist", "InsertUnorderedList", "Bullets", true},
    {"Center", 1, 20, "AlignC", "JustifyCenter", "Center", true},
    {"SubscriptHidden", 1, 24, "Subscript", "Subscript", "Subscript", false},
    {"Symbol", 1, 25, "Symbol", "symbol", "Insert Symbol", true},
    {"FormatHtmlShown", 1, 27, "HTML", "html", "Show/Hide HTML", true},
    {"TagsHidden", 1, 28, "ptags", "ptags", "Show/Hide \xc2\xb6", false},
};

// Uses WithParamInterface because Toolbars already derives from testing::Test; TestWithParam would
// bring in a second Test base.
class Place : public Toolbars, public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P(Place, ItemsKeepTheirKeysPositionsTagsAndToolTips)
{
    const PlaceCase& c = GetParam();
    // Two ways of counting meet in this line: bar 1 is the second bar, while position 1 is the
    // first item.
    const Item* item = editor->Toolbars().at(c.bar)->items().item(c.position);
    EXPECT_EQ(item->key(), QString::fromLatin1(c.key));
    EXPECT_EQ(item->tag(), QString::fromLatin1(c.tag));
    EXPECT_EQ(item->toolTip(), QString::fromUtf8(c.toolTip));
    EXPECT_EQ(item->isShown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Toolbars, Place, ::testing::ValuesIn(kPlaceCases), testsupport::CaseName{});

TEST_F(Toolbars, TheMainBarComesFirstAndEveryShownButtonHasItsPicture)
{
    EXPECT_EQ(mainBar().name(), u"SmartUI1");
    EXPECT_EQ(formatBar().name(), u"SmartUI2");
    int buttons = 0;
    for (CommandBar* bar : editor->Toolbars()) {
        // The widget of a bar carries the bar's name as its object name, which is how it is found
        // inside the editor.
        auto* view = editor->findChild<platform::commandbar::ToolBarView*>(bar->name());
        ASSERT_NE(view, nullptr);
        for (const auto& item : bar->items().items()) {
            // Boxes, menus and separators have no tool button to check, and hidden items need no
            // picture.
            if (!item->isShown() || (item->kind() != ItemKind::Button && item->kind() != ItemKind::ToggleButton))
                continue;
            // The cast gives null for a missing widget as well as for one of another type, so the
            // assertion below covers both.
            auto* button = qobject_cast<QToolButton*>(view->widgetOf(item->key()));
            ASSERT_NE(button, nullptr) << item->key().toStdString();
            EXPECT_FALSE(button->icon().isNull()) << item->key().toStdString();
            ++buttons;
        }
    }
    // Without this the loop would also pass when it found no buttons; at least 21 have to be
    // checked.
    EXPECT_GT(buttons, 20);
}

TEST_F(Toolbars, TheBoxesHoldTheirLists)
{
    QStringList sizes;
    // Joins key and caption to show where they differ: the entry with key 8 has a caption with two
    // trailing spaces, which with the joining space gives the three spaces in the expected text.
    for (const auto& entry : formatBar().item(QStringLiteral("FontSize")).subItems().items())
        sizes << entry->key() + u'=' + entry->caption();
    EXPECT_EQ(sizes.join(u' '), u"8=8   10=10 12=12 14=14 18=18 24=24 36=36");
    EXPECT_EQ(formatBar().item(QStringLiteral("Zoom")).value().toString(), u"100%");
    EXPECT_EQ(formatBar().item(QStringLiteral("Zoom")).subItems().count(), 7);
    EXPECT_GE(formatBar().item(QStringLiteral("FontName")).subItems().count(), 3);
}

TEST_F(Toolbars, TheHowDoIMenuSendsItsHelpTagsToTheHostAndNothingToTheSurface)
{
    // The menu is hidden on the bar, yet its entries can still be clicked. Separators take up a
    // position too, so Search Help is the 17th entry, after the separator at 16.
    const auto& entries = mainBar().item(QStringLiteral("howdoi")).subItems();
    ASSERT_EQ(entries.count(), 17);
    EXPECT_EQ(entries.item(4)->caption(), u"Navigate");
    EXPECT_EQ(entries.item(16)->kind(), ItemKind::Separator);
    EXPECT_EQ(entries.item(17)->caption(), u"Search Help");
    EXPECT_EQ(entries.item(17)->tag(), u"Help_Search");
    editor->setIsDirty(false);
    ASSERT_TRUE(mainBar().click(entries.item(4)));
    // The host receives the entry's tag, not its caption Navigate.
    EXPECT_EQ(clicks, QStringList{QStringLiteral("HDI_634")});
    EXPECT_TRUE(surfaceCommands().isEmpty());
}

TEST_F(Toolbars, AClickRunsTheItemsTagThroughTheDispatcher)
{
    // AlignC has to be clicked first, because the HTML click opens the raw view, where the
    // alignment buttons are disabled. Both tags reach the host, but only JustifyCenter becomes a
    // surface command; the editor handles html by itself.
    ASSERT_TRUE(formatBar().click(&formatBar().item(QStringLiteral("AlignC"))));
    ASSERT_TRUE(formatBar().click(&formatBar().item(QStringLiteral("HTML"))));
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("JustifyCenter"), QStringLiteral("html")}));
    EXPECT_EQ(surfaceCommands(), QStringList{QStringLiteral("document.execCommand(JustifyCenter,false,)")});
    EXPECT_TRUE(editor->rawViewShown());
}

// ---------------------------------------------------------------------------------------------------------------

struct StateCase
{
    const char* name;
    // These are command names as the surface knows them, while checkedKeys holds item keys:
    // InsertOrderedList here shows up as Olist there.
    const char* pressed; // commands whose state is on, joined by " "
    const char* fontName;
    // The surface answers with a position in the size list 8, 10, 12, 14, 18, 24, 36, counted from
    // 1, so 3 is shown as 12 and 7 as 36.
    int fontSize; // 0: no answer
    const char* checkedKeys;
    const char* nameShown;
    const char* sizeShown;
};

// Before and 99 are the values the test plants in the boxes, so seeing them means a box was left
// alone. Without a font name even the valid size 5 does not turn into 18. Size 9 lies past the
// seven entries, so only the name box changes.
const StateCase kStateCases[] = {
    {"BoldAndItalic", "Bold Italic", "Arial", 3, "Bold Italics", "Arial", "12"},
    {"Underline", "Underline", "Arial", 2, "Underline", "Arial", "10"},
    {"Numbering", "InsertOrderedList", "Georgia", 4, "Olist", "Georgia", "14"},
    {"Bullets", "InsertUnorderedList", "Georgia", 4, "Ulist", "Georgia", "14"},
    {"Centered", "JustifyCenter", "Verdana", 1, "AlignC", "Verdana", "8"},
    {"RightAligned", "JustifyRight", "Verdana", 7, "AlignR", "Verdana", "36"},
    {"NoFontNameKeepsBothBoxes", "JustifyLeft", "", 5, "AlignL", "Before", "99"},
    {"SizeOutsideTheListKeepsTheSizeBox", "", "Arial", 9, "", "Arial", "99"},
};

class State : public Toolbars, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(State, TheFormatBarFollowsTheSelection)
{
    const StateCase& c = GetParam();
    // Answers are stored under the exact text of the call. SkipEmptyParts makes an empty list set
    // no answer, instead of one for a command without a name.
    for (const QString& command : QString::fromLatin1(c.pressed).split(u' ', Qt::SkipEmptyParts))
        surface->setAnswer(u"document.queryCommandState(" + command + u')', true);
    if (*c.fontName)
        surface->setAnswer(QStringLiteral("document.queryCommandValue(fontname)"), QString::fromLatin1(c.fontName));
    if (c.fontSize)
        surface->setAnswer(QStringLiteral("document.queryCommandValue(fontsize)"), c.fontSize);
    // Planted so that stale state shows: neither value comes from an answer, and Bold starts
    // pressed, so every row without Bold also proves that the button is released again.
    formatBar().item(QStringLiteral("FontName")).setValue(QStringLiteral("Before"));
    formatBar().item(QStringLiteral("FontSize")).setValue(QStringLiteral("99"));
    formatBar().item(QStringLiteral("Bold")).setChecked(true);
    // The caret moves: the surface reports it.
    emit surface->selectionChange();
    // Collected in bar order, so the expected keys have to follow it too: Bold at 6 comes before
    // Italics at 7.
    QStringList checked;
    for (const auto& item : formatBar().items().items())
        if (item->isChecked())
            checked << item->key();
    EXPECT_EQ(checked.join(u' '), QString::fromLatin1(c.checkedKeys));
    EXPECT_EQ(formatBar().item(QStringLiteral("FontName")).value().toString(), QString::fromLatin1(c.nameShown));
    EXPECT_EQ(formatBar().item(QStringLiteral("FontSize")).value().toString(), QString::fromLatin1(c.sizeShown));
}

INSTANTIATE_TEST_SUITE_P(Toolbars, State, ::testing::ValuesIn(kStateCases), testsupport::CaseName{});

TEST_F(Toolbars, TheRawViewLeavesOnlyTheBoxesNavigationAndTheSwitchUsable)
{
    // Set before the switch to prove that leaving the raw view asks the surface again about Paste
    // instead of enabling everything.
    surface->setAnswer(QStringLiteral("document.queryCommandEnabled(Paste)"), false);
    editor->DoAction(QStringLiteral("html"));
    QStringList usable;
    // Only shown items count here, so the main bar's hidden HTML item stays out of the list and
    // the one pressed is that of the format bar.
    for (CommandBar* bar : editor->Toolbars())
        for (const auto& item : bar->items().items())
            if (item->isShown() && item->isEnabled() && !isSeparatorKind(item->kind()))
                usable << item->key() + (item->isChecked() ? QStringLiteral("(pressed)") : QString());
    EXPECT_EQ(usable.join(u' '), u"Title Previous Next properties FontName FontSize HTML(pressed)");
    // In the raw view the font box shows the font of the raw text box, not that of a selection on
    // the surface.
    EXPECT_EQ(formatBar().item(QStringLiteral("FontName")).value().toString(), editor->rawHtmlBox()->font().family());

    // The same action switches back. The list that follows includes hidden items as well, so none
    // of them may stay disabled either.
    editor->DoAction(QStringLiteral("html"));
    QStringList disabled;
    for (CommandBar* bar : editor->Toolbars())
        for (const auto& item : bar->items().items())
            if (!item->isEnabled())
                disabled << item->key();
    EXPECT_EQ(disabled, QStringList{QStringLiteral("Paste")}) << "the surface cannot paste now";
    EXPECT_FALSE(formatBar().item(QStringLiteral("HTML")).isChecked());
}

// ---------------------------------------------------------------------------------------------------------------

struct SizeCase
{
    const char* name;
    const char* chosen;
    const char* applied; // the size number sent, "" for none
};

// The command carries the position in the size list, not the point size: 8 is the first entry and
// sends 1, 12 the third and sends 3, 36 the seventh and sends 7. The entry for 8 is chosen by its
// padded caption.
const SizeCase kSizeCases[] = {
    {"SmallestIsSizeOne", "8  ", "1"},
    {"TwelveIsSizeThree", "12", "3"},
    {"LargestIsSizeSeven", "36", "7"},
    {"ASizeOutsideTheListChangesNothing", "9", ""},
};

class SizeBox : public Toolbars, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(SizeBox, ChoosingASizeAppliesItsPosition)
{
    const SizeCase& c = GetParam();
    Item& box = formatBar().item(QStringLiteral("FontSize"));
    formatBar().chooseValue(&box, QString::fromLatin1(c.chosen));
    // The box keeps the trimmed choice even when it is not in the list: 9 stays visible although
    // no command is sent.
    EXPECT_EQ(box.value().toString(), QString::fromLatin1(c.chosen).trimmed());
    const QString applied = QString::fromLatin1(c.applied);
    EXPECT_EQ(surfaceCommands(),
              applied.isEmpty() ? QStringList()
                                : QStringList{u"document.execCommand(FontSize,false," + applied + u')'});
}

INSTANTIATE_TEST_SUITE_P(Toolbars, SizeBox, ::testing::ValuesIn(kSizeCases), testsupport::CaseName{});

TEST_F(Toolbars, AFontNameChosenAppliesToTheSelectionOrToTheRawView)
{
    Item& box = formatBar().item(QStringLiteral("FontName"));
    // Cleared so that the dirty flag checked below can only come from choosing the font.
    editor->setIsDirty(false);
    formatBar().chooseValue(&box, QStringLiteral("Georgia"));
    EXPECT_EQ(surfaceCommands(), QStringList{QStringLiteral("document.execCommand(FontName,false,Georgia)")});
    EXPECT_TRUE(editor->IsDirty()) << "the text changed";
    editor->ShowHTML(true);
    formatBar().chooseValue(&box, QStringLiteral("Courier New"));
    // In the raw view the size is used directly as 14 points, not turned into list position 4, and
    // the choices go to the raw box's font. The log therefore still holds only the Georgia
    // command.
    formatBar().chooseValue(&formatBar().item(QStringLiteral("FontSize")), QStringLiteral("14"));
    EXPECT_EQ(editor->rawHtmlBox()->font().family(), u"Courier New");
    EXPECT_EQ(editor->rawHtmlBox()->font().pointSize(), 14);
    EXPECT_EQ(surfaceCommands().size(), 1);
}

// ---------------------------------------------------------------------------------------------------------------

struct MenuCase
{
    const char* name;
    bool inTable;
    bool canPaste;
};

const MenuCase kMenuCases[] = {
    {"OutsideATable", false, true},
    {"InsideATable", true, true},
    {"NothingToPaste", false, false},
};

class ContextMenu : public Toolbars, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(ContextMenu, EntriesFollowTheTableAndThePasteState)
{
    const MenuCase& c = GetParam();
    // The answers form a small element tree in which "cell" and "table" are handles: the
    // selection's parent is cell, and cell's parent is table. Outside a table the cell is a P and
    // the link to the table is not given, so the TABLE answer stays out of reach.
    surface->setAnswer(QStringLiteral("range.parentElement"), QStringLiteral("cell"));
    surface->setAnswer(QStringLiteral("cell.tagName"), c.inTable ? QStringLiteral("TD") : QStringLiteral("P"));
    surface->setAnswer(QStringLiteral("cell.parentElement"), c.inTable ? QStringLiteral("table") : QString());
    surface->setAnswer(QStringLiteral("table.tagName"), QStringLiteral("TABLE"));
    surface->setAnswer(QStringLiteral("document.queryCommandEnabled(Paste)"), c.canPaste);
    Item* shown = nullptr;
    QPoint at;
    // Takes the menu and its position instead of opening it. The lambda refers to locals of this
    // test, so no menu may be requested after the body returns.
    editor->setPopupShower([&](Item* popup, const QPoint& global) {
        shown = popup;
        at = global;
    });
    platform::htmledit::EditEvent event;
    event.clientX = 30;
    event.clientY = 12;
    // The handler runs during the emit and writes to this same event, which is why returnValue can
    // be checked straight afterwards.
    emit surface->contextMenu(event);
    EXPECT_FALSE(event.returnValue) << "the surface shows no menu of its own";
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->key(), u"POPUP");
    // The event carries coordinates relative to the surface, while the menu is placed in screen
    // coordinates.
    EXPECT_EQ(at, surface->mapToGlobal(QPoint(30, 12)));
    // Exactly one of the two table entries is shown, whereas the row and column entries below are
    // enabled or disabled.
    EXPECT_EQ(popupEntry("PopupEditTable").isShown(), c.inTable);
    EXPECT_EQ(popupEntry("PopupTable").isShown(), !c.inTable);
    for (const char* key : {"PopupInsertColumn", "PopupInsertRow", "PopupDeleteColumn", "PopupDeleteRow"})
        EXPECT_EQ(popupEntry(key).isEnabled(), c.inTable) << key;
    EXPECT_EQ(popupEntry("PopupPaste").isEnabled(), c.canPaste);
}

INSTANTIATE_TEST_SUITE_P(Toolbars, ContextMenu, ::testing::ValuesIn(kMenuCases), testsupport::CaseName{});

TEST_F(Toolbars, ContextMenuEntriesActAsTheBarsOwnCommands)
{
    // The popup keys differ from the bar's keys, but the tags lead to ordinary commands:
    // PopupHyperlink reports and runs CreateLink.
    for (const char* key : {"PopupCopy", "PopupHyperlink", "PopupUndo"})
        ASSERT_TRUE(mainBar().click(&popupEntry(key))) << key;
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("Copy"), QStringLiteral("CreateLink"), QStringLiteral("Undo")}));
    EXPECT_EQ(surfaceCommands(),
              (QStringList{QStringLiteral("document.execCommand(Copy,false,)"),
                           QStringLiteral("document.execCommand(CreateLink,false,)"),
                           QStringLiteral("document.execCommand(Undo,false,)")}));
}

// ---------------------------------------------------------------------------------------------------------------

TEST_F(Toolbars, ATitleTypedAndLeftRenamesOnce)
{
    editor->LoadTitles(
        {{QStringLiteral("a"), QStringLiteral("Mission")}, {QStringLiteral("b"), QStringLiteral("Vision")}});
    // The title is set before the signal is connected and the dirty flag cleared after it, so that
    // loading leaves no trace in what is checked.
    editor->setTitle(QStringLiteral("Mission"));
    editor->setIsDirty(false);
    QStringList changes;
    QObject::connect(
        editor.get(), &EditText::ItemChanged, [&](const QVariant& key, const QString& name, const QVariant& value) {
            changes << key.toString() + u'|' + name + u'|' + value.toString();
        });
    Item& title = mainBar().item(QStringLiteral("Title"));
    // Plays the sequence of a user's edit: a key, the changed text, the commit, then leaving the
    // box. The text turns dirty already while typing, but the rename is reported once, although
    // both the commit and the end of the edit follow.
    mainBar().notifyKey(&title, Qt::Key_S, 0);
    mainBar().editValue(&title, QStringLiteral("Mission Statement"));
    EXPECT_TRUE(editor->IsDirty());
    mainBar().commitValue(&title, QStringLiteral("Mission Statement"));
    mainBar().endEdit(&title);
    EXPECT_EQ(changes, QStringList{QStringLiteral("|title|Mission Statement")});
}

// A plan's titles loaded again and again (each refresh of the outline) list sorted in the title box, each load
// costing every title's row once rather than a refill of the box per title.
TEST_F(Toolbars, TitlesLoadSortedTakingEachRowOncePerLoad)
{
    auto* box = editor->findChild<QComboBox*>(QStringLiteral("Title"));
    ASSERT_NE(box, nullptr);
    // Counts rows over both loads. The limit at the end is 2 * 2 * 400 = 1600, while refilling the
    // box after each title would take 1 + 2 + ... + 400 = 80200 rows in a single load.
    int inserted = 0;
    QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        // Both ends of the range are included: rows 0 to 399 make 400.
        inserted += last - first + 1;
    });
    const int count = 400;
    QList<QPair<QString, QString>> titles;
    // 7 and 400 share no factor, so each number from 0 to 399 comes up once but out of order: i =
    // 57 gives 399 and i = 58 gives 006. Padding to three digits makes text order equal number
    // order.
    for (int i = 0; i < count; ++i)
        titles.append({QString::number(i), QStringLiteral("Topic %1").arg((i * 7) % count, 3, 10, QLatin1Char('0'))});
    // Set before the loads to check that the current title survives them.
    editor->setTitle(QStringLiteral("Topic 123"));
    // The second load has to replace the first: the count below stays 400 instead of reaching 800.
    for (int load = 0; load < 2; ++load)
        editor->LoadTitles(titles);
    ASSERT_EQ(box->count(), count);
    EXPECT_EQ(box->itemText(0), "Topic 000");
    EXPECT_EQ(box->itemText(count - 1), QStringLiteral("Topic %1").arg(count - 1));
    EXPECT_EQ(box->currentText(), "Topic 123");
    // Each load: every title in as it is added, and in again for the sort.
    EXPECT_LE(inserted, 2 * 2 * count);
}

TEST_F(Toolbars, ATitlePickedFromTheListMovesToItsTopic)
{
    editor->LoadTitles(
        {{QStringLiteral("a"), QStringLiteral("Mission")}, {QStringLiteral("b"), QStringLiteral("Vision")}});
    editor->setTitle(QStringLiteral("Mission"));
    QStringList moves;
    QStringList changes;
    QObject::connect(
        editor.get(), &EditText::SelectedItemChange, [&](const QVariant& key) { moves << key.toString(); });
    QObject::connect(editor.get(), &EditText::ItemChanged, [&](const QVariant&, const QString& name, const QVariant&) {
        changes << name;
    });
    Item& title = mainBar().item(QStringLiteral("Title"));
    // Picking an entry reports the key loaded with that title, b for Vision. Leaving the box
    // afterwards must not report the new text as a rename of the old topic.
    mainBar().chooseValue(&title, QStringLiteral("Vision"));
    mainBar().endEdit(&title);
    EXPECT_EQ(moves, QStringList{QStringLiteral("b")});
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(Toolbars, KeysWhileATextLoadsAreNoEdit)
{
    editor->setIsDirty(false);
    // Sends a key from within the change signal, so it arrives while setTitle is still running. It
    // has to be connected before setTitle, and the key check keeps other items' changes from
    // triggering it.
    QObject::connect(&mainBar(), &CommandBar::itemChanged, [this](Item* item, const QString&) {
        if (item->key() == u"Title")
            mainBar().notifyKey(item, Qt::Key_A, 0);
    });
    editor->setTitle(QStringLiteral("Loaded"));
    QStringList changes;
    QObject::connect(editor.get(), &EditText::ItemChanged, [&](const QVariant&, const QString& name, const QVariant&) {
        changes << name;
    });
    // Leaving the box gives a pending rename the chance to be reported; none may come, as the key
    // arrived during loading.
    mainBar().endEdit(&mainBar().item(QStringLiteral("Title")));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(editor->IsDirty());
}

} // namespace
