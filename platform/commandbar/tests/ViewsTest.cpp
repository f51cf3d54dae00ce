/*
 * Drives command bars and the widgets that show them from both ends: real mouse and key events go
 * into the widgets and the resulting bar signals are compared, or a bar's items are changed and
 * the widgets are read back. Many tests build a Window, whose constructor fills two bars, puts
 * views on them and records the key of each clicked item in one list. A test that sends input
 * shows its widgets first, because focus, shortcuts and click positions depend on it. The
 * parameterised suites run one test body over a table of cases, with a fresh set of bars for each
 * run.
 */
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/CheckListView.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/MenuBarView.h"
#include "platform/commandbar/widgets/PopupMenu.h"
#include "platform/commandbar/widgets/ShortcutText.h"
#include "platform/commandbar/widgets/TabStripView.h"
#include "platform/commandbar/widgets/ToolBarView.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Modal.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <functional>

using namespace platform::commandbar;

namespace {

using Style = CommandBar::Style;

// Small pictures drawn here: a coloured tile with a letter.
QIcon tile(QColor colour, QChar letter, int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap holds undefined pixels, so without this fill the corners outside the rounded
    // tile would show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(140));
    // Inset by one pixel on each side so the antialiased outline stays inside the picture: at size
    // 24 the tile runs from 1 to 23.
    painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // Integer arithmetic: a 24 pixel tile gets a 16 pixel letter, a 16 pixel one gets 10, and a 32
    // pixel one gets 21.
    font.setPixelSize(size * 2 / 3);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(letter));
    return QIcon(pixmap);
}

// A main window's top band: a menu strip and a tool bar over one image list, with the events they raise.
struct Window
{
    // The declaration order matters. Members are destroyed in reverse, so the window goes first
    // and takes the views, its children, with it while the bars and images they point to still
    // exist.
    ImageList images;
    CommandBar menuBar{QStringLiteral("MenuBar"), Style::MenuStrip};
    CommandBar toolBar{QStringLiteral("Toolbar"), Style::ToolBar};
    QWidget window;
    MenuBarView* menuView = nullptr;
    ToolBarView* toolView = nullptr;
    QStringList clicked;

    // Fills both bars completely before the views are created, so the views have to pick up items
    // that are already there. Tests that add or change items afterwards cover the other route.
    Window()
    {
        images.add("new", tile(QColor(46, 125, 50), u'N', 24));
        images.add("open", tile(QColor(251, 140, 0), u'O', 24));
        images.add("save", tile(QColor(21, 101, 192), u'S', 24));
        images.add("print", tile(QColor(96, 125, 139), u'P', 24));
        images.add("tasks", tile(QColor(142, 36, 170), u'T', 24));
        images.add("outline", tile(QColor(0, 131, 143), u'O', 24));
        images.add("howdoi", tile(QColor(198, 40, 40), u'?', 16));

        Item* file = menuBar.items().add("Desktop_File", "&File", ItemKind::Menu);
        file->subItems().add("File_New", "&New...", ItemKind::Command, "new")->setShortcut("Ctrl+N");
        file->subItems().add("File_Open", "&Open...", ItemKind::Command, "open")->setShortcut("Ctrl+O");
        file->subItems().add("File_Export", "E&xport", ItemKind::Command);
        file->subItems().add({}, {}, ItemKind::Separator);
        file->subItems().add("File_Save", "&Save", ItemKind::Command, "save")->setShortcut("Ctrl+S");
        Item* sendTo = file->subItems().add("File_SendTo", "Sen&d To", ItemKind::SubMenu);
        // The image key is missing from the list above, so this entry must come out with its
        // caption and no icon.
        sendTo->subItems().add("SendTo_Email", "&Email Recipient...", ItemKind::Command, "no-such-picture");
        Item* edit = menuBar.items().add("Desktop_Edit", "&Edit", ItemKind::Menu);
        Item* cut = edit->subItems().add("Edit_Cut", "Cu&t", ItemKind::Command);
        cut->setShortcut("Ctrl+X");
        // Disabled from the start: neither a click on the entry nor Ctrl+X may reach the click
        // handler.
        cut->setEnabled(false);
        edit->subItems().add("Edit_Clear", "Clear", ItemKind::Command)->setShortcut("Del");
        Item* view = menuBar.items().add("Desktop_View", "&View", ItemKind::Menu);
        view->subItems().add("View_Toolbar", "&Toolbar", ItemKind::CheckCommand)->setChecked(true);
        view->subItems().add("View_Back", "Back", ItemKind::Command)->setShortcut("Alt+Left");
        Item* help = menuBar.items().add("Desktop_Help", "&Help", ItemKind::Menu);
        // Reached only by their shortcuts.
        Item* hidden = help->subItems().add({}, {}, ItemKind::SubMenu);
        // Hiding the submenu must leave the shortcuts of its entries working. An entry that is
        // hidden itself is different: its own shortcut has to go quiet.
        hidden->setVisibility(0);
        hidden->subItems().add("Help_PublishXML", "Get Publish XML", ItemKind::Command)->setShortcut("Ctrl+Shift+P");
        hidden->subItems().add("Help_Context", "Context Sensitive Help", ItemKind::Command)->setShortcut("F1");
        help->subItems().add("Help_About", "&About ...", ItemKind::Command);
        Item* progress = menuBar.items().add("Progress", {}, ItemKind::Progress);
        // The progress test expects the widget to be exactly this wide once it is shown.
        progress->setSize(115);
        progress->setVisibility(0);
        menuBar.items().add("Gap", {}, ItemKind::Gap)->setSize(329);
        Item* howDoI = menuBar.items().add("HowDoI", "How Do I", ItemKind::DropDownButton, "howdoi");
        howDoI->subItems().add("HDI_Search", "&Search Help", ItemKind::Command);

        // The menu has an entry with the same key, so a recorded "File_Save" does not tell which
        // of the two bars it came from.
        toolBar.items().add("File_Save", "Save", ItemKind::Button, "save")->setSize(32);
        toolBar.items().add("File_Print", "Print", ItemKind::Button, "print")->setSize(32);
        toolBar.items().add({}, {}, ItemKind::ToolSeparator);
        Item* tasks = toolBar.items().add("Navigate_Tasks", "Wizard Tasks", ItemKind::ToggleButton, "tasks");
        tasks->setChecked(true);
        toolBar.items().add("Navigate_Outline", "Plan Outline", ItemKind::ToggleButton, "outline");
        toolBar.items().add({}, {}, ItemKind::ToolSeparator);
        toolBar.items().add("Title", {}, ItemKind::EditBox)->setSize(160);
        Item* zoom = toolBar.items().add("Zoom", {}, ItemKind::FixedList);
        for (const char* percent : {"150%", "100%", "75%"})
            zoom->subItems().add({}, percent, ItemKind::ListEntry);
        // Picks the middle of the three entries, which have captions but empty keys. One press of
        // the Up key therefore moves to "150%".
        zoom->setValue("100%");

        menuView = new MenuBarView(&menuBar, &images);
        toolView = new ToolBarView(&toolBar, &images);
        toolView->setIconSize(QSize(24, 24));
        toolView->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The layout makes both views children of the window, which then owns and deletes them.
        // That is why they are created with new and kept as plain pointers.
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setMenuBar(menuView);
        layout->addWidget(toolView);
        layout->addStretch();
        window.resize(640, 160);
        // Both bars write to the same list, so it also keeps the order of clicks across them. This
        // connection is made before any that a test adds, and Qt calls slots in connection order,
        // so the key is recorded before a test's own handler runs.
        for (CommandBar* bar : {&menuBar, &toolBar})
            QObject::connect(bar, &CommandBar::itemClicked, [this](Item* item) { clicked << item->key(); });
    }

    // Returns false if the window does not become active within QTest's default time. Callers must
    // stop then, since Qt matches shortcuts and gives keyboard focus only in an active window.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// Opens a menu of the menu bar with the mouse and waits until it shows.
QMenu* openMenu(MenuBarView* view, const QString& key)
{
    // The key must name an entry at the top level of the menu bar that has a menu, because both
    // the click position and the menu are taken from its action. The view must already be shown,
    // or the position means nothing.
    QAction* action = view->actionOf(key);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->actionGeometry(action).center());
    QMenu* menu = action->menu();
    // Polls for up to 50 times 10 ms, about half a second, and leaves early once the menu is up. A
    // menu that never opens gives null, so callers have to test the result.
    for (int i = 0; i < 50 && !menu->isVisible(); ++i)
        QTest::qWait(10);
    return menu->isVisible() ? menu : nullptr;
}

// An entry's caption as a menu shows it, without the shortcut column.
QString captionOf(const QAction* action)
{
    // Menu texts hold the caption, a tab and the shortcut: "&Save", tab, "Ctrl+S" gives "&Save". A
    // text without a tab comes back whole, and a separator gives an empty string.
    return action->text().section(u'\t', 0, 0);
}

// Hovers before clicking, as a real pointer would, so that the menu has made the entry current
// when the button goes down. The entry must belong to the given menu, since its position is asked
// from there; for an entry of a submenu pass the submenu.
void clickMenuEntry(QMenu* menu, QAction* entry)
{
    QTest::mouseMove(menu, menu->actionGeometry(entry).center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QApplication::processEvents();
}

struct ShortcutCase
{
    const char* name;
    const char* text;
    QKeyCombination expected; // Qt::Key_unknown when none
};

class Shortcut : public ::testing::TestWithParam<ShortcutCase>
{
};

// A text either maps to exactly one key combination or to an empty sequence; there is no partial
// result for text that is only half understood.
TEST_P(Shortcut, ShortcutTextMapsToOneKey)
{
    const QKeySequence sequence = shortcutSequence(GetParam().text);
    // key() leaves out the modifiers, so the marker is recognised by the key alone.
    if (GetParam().expected.key() == Qt::Key_unknown) {
        EXPECT_TRUE(sequence.isEmpty());
    } else {
        // Has to stop the test on failure, because the next line reads the first element.
        ASSERT_EQ(sequence.count(), 1);
        EXPECT_EQ(sequence[0], GetParam().expected);
    }
}

// Surrounding blanks are ignored, while an unknown key name spoils the whole text even when its
// modifier is valid. Qt itself would read "Ctrl+K, Ctrl+D" as a sequence of two combinations; here
// that must count as no shortcut.
const ShortcutCase kShortcutCases[] = {
    {"CtrlLetter", "Ctrl+N", Qt::CTRL | Qt::Key_N},
    {"CtrlShiftLetter", "Ctrl+Shift+P", Qt::CTRL | Qt::SHIFT | Qt::Key_P},
    {"FunctionKey", "F9", QKeyCombination(Qt::Key_F9)},
    {"DeleteKey", "Del", QKeyCombination(Qt::Key_Delete)},
    {"AltArrow", "Alt+Left", Qt::ALT | Qt::Key_Left},
    {"Blanks", " F7 ", QKeyCombination(Qt::Key_F7)},
    {"Empty", "", QKeyCombination(Qt::Key_unknown)},
    {"UnknownName", "Ctrl+Banana", QKeyCombination(Qt::Key_unknown)},
    {"TwoKeys", "Ctrl+K, Ctrl+D", QKeyCombination(Qt::Key_unknown)},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Views, Shortcut, ::testing::ValuesIn(kShortcutCases), testsupport::CaseName{});

// One user action and the keys it must report, in order. An empty list means the action must not
// reach the handler at all.
struct UserActionCase
{
    const char* name;
    std::function<void(Window&)> act;
    QStringList expected;
};

class UserAction : public ::testing::TestWithParam<UserActionCase>
{
};

// Compares the whole list of clicks, so an action reported twice fails just like one that is lost.
TEST_P(UserAction, ReachesTheClickHandlerOnceWithTheItemsKey)
{
    Window w;
    ASSERT_TRUE(w.show());
    GetParam().act(w);
    // Lets events still waiting in the queue arrive before the list is compared.
    QApplication::processEvents();
    EXPECT_EQ(w.clicked, GetParam().expected);
}

// A failed assertion here only leaves this helper, not the test that called it. The test then
// still compares the clicks, so a menu that did not open shows up as a second failure.
void clickEntry(Window& w, const char* menuKey, const char* entryKey)
{
    QMenu* menu = openMenu(w.menuView, menuKey);
    ASSERT_NE(menu, nullptr);
    clickMenuEntry(menu, w.menuView->actionOf(entryKey));
    // A click on a disabled entry can leave the menu open. It is closed here so that no popup
    // keeps holding the mouse and keyboard.
    if (menu->isVisible())
        QTest::keyClick(menu, Qt::Key_Escape);
}

// Sends the key to the window rather than to a view, so it can only take effect as a shortcut. The
// combination is split because QTest takes key and modifiers separately.
void press(Window& w, QKeyCombination key)
{
    QTest::keyClick(&w.window, key.key(), key.keyboardModifiers());
}

// Keys are looked up without regard to case, but reported as the item was given them: the tool
// button found as "file_print" must report "File_Print".
const UserActionCase kUserActionCases[] = {
    {"MenuEntryClicked", [](Window& w) { clickEntry(w, "Desktop_File", "File_Open"); }, {"File_Open"}},
    {"SubmenuEntryClicked",
     [](Window& w) {
         QMenu* file = openMenu(w.menuView, "Desktop_File");
         ASSERT_NE(file, nullptr);
         // Clicking the parent entry only opens its submenu and must not be recorded as a click;
         // the expected list holds the inner entry alone.
         clickMenuEntry(file, w.menuView->actionOf("File_SendTo"));
         QMenu* sendTo = w.menuView->menuOf("File_SendTo");
         // The submenu may open with a delay, so this waits up to half a second. Clicking earlier
         // would use positions of a menu that is not on screen.
         for (int i = 0; i < 50 && !sendTo->isVisible(); ++i)
             QTest::qWait(10);
         clickMenuEntry(sendTo, w.menuView->actionOf("SendTo_Email"));
     },
     {"SendTo_Email"}},
    {"Shortcut", [](Window& w) { press(w, Qt::CTRL | Qt::Key_N); }, {"File_New"}},
    {"ShortcutOfDeleteKey", [](Window& w) { press(w, QKeyCombination(Qt::Key_Delete)); }, {"Edit_Clear"}},
    {"ShortcutInAHiddenSubmenu", [](Window& w) { press(w, QKeyCombination(Qt::Key_F1)); }, {"Help_Context"}},
    {"ShortcutWithTwoModifiers", [](Window& w) { press(w, Qt::CTRL | Qt::SHIFT | Qt::Key_P); }, {"Help_PublishXML"}},
    {"DisabledEntryClicked", [](Window& w) { clickEntry(w, "Desktop_Edit", "Edit_Cut"); }, {}},
    {"DisabledEntrysShortcut", [](Window& w) { press(w, Qt::CTRL | Qt::Key_X); }, {}},
    {"HiddenEntrysShortcut",
     [](Window& w) {
         // Hidden while the window is already showing, so the shortcut has to be withdrawn from a
         // live view and not just left out when the view is built.
         w.menuBar.find("File_Save")->setVisibility(0);
         press(w, Qt::CTRL | Qt::Key_S);
     },
     {}},
    {"ToolButtonClicked",
     [](Window& w) { QTest::mouseClick(w.toolView->widgetOf("file_print"), Qt::LeftButton); },
     {"File_Print"}},
    {"DisabledToolButtonClicked",
     [](Window& w) {
         // Disabled after the button exists, so the case also checks that the change travels from
         // the item to its widget.
         w.toolBar.find("File_Print")->setEnabled(false);
         QTest::mouseClick(w.toolView->widgetOf("File_Print"), Qt::LeftButton);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Views, UserAction, ::testing::ValuesIn(kUserActionCases), testsupport::CaseName{});

// aboutToOpen must be raised before the menu appears, and changes made in its handler must be in
// the menu the user gets: an entry disabled, one hidden, one renamed and one added.
TEST(Views, MenuOpenHandlersChangeEntriesBeforeTheUserSeesThem)
{
    Window w;
    ASSERT_TRUE(w.show());
    QStringList events;
    QObject::connect(&w.menuBar, &CommandBar::aboutToOpen, [&](Item* menu) {
        events << "open " + menu->key();
        w.menuBar.find("File_Open")->setEnabled(false);
        w.menuBar.find("File_Export")->setVisibility(0);
        w.menuBar.find("File_Save")->setCaption("&Save Plan");
        // Added without a position, so it goes to the end of the menu; the check on the last
        // action below relies on that.
        Item* recent = menu->subItems().add("File_MRU1", "&1 /plans/bakery.wxp", ItemKind::Command);
        recent->setTag("/plans/bakery.wxp");
    });
    QObject::connect(&w.menuBar, &CommandBar::closed, [&](Item* menu) { events << "close " + menu->key(); });
    QMenu* menu = openMenu(w.menuView, "Desktop_File");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(w.menuView->actionOf("File_Open")->isEnabled());
    EXPECT_FALSE(w.menuView->actionOf("File_Export")->isVisible());
    EXPECT_EQ(captionOf(w.menuView->actionOf("File_Save")), "&Save Plan");
    // The part after the tab: a new caption must not wipe out the shortcut column.
    EXPECT_EQ(w.menuView->actionOf("File_Save")->text().section(u'\t', 1), "Ctrl+S");
    ASSERT_NE(w.menuView->actionOf("File_MRU1"), nullptr);
    EXPECT_EQ(menu->actions().last(), w.menuView->actionOf("File_MRU1"));
    // Read while the menu is still open, so exactly one opening and no closing may have been
    // reported yet.
    EXPECT_EQ(events, QStringList{"open Desktop_File"});
    QTest::keyClick(menu, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(events, (QStringList{"open Desktop_File", "close Desktop_File"}));
}

// The window is never shown here: the menus must follow their items even before anything is on
// screen.
TEST(Views, EntriesFollowInsertRemoveAndSortInOrder)
{
    Window w;
    Item* file = w.menuBar.find("Desktop_File");
    file->subItems().remove(QStringLiteral("File_Export"));
    // Positions count from 1. With the export entry gone the list is New, Open, separator, Save,
    // Send To, so position 3 puts Import straight before the separator, which shows up as the
    // empty string below.
    file->subItems().add("File_Import", "&Import", ItemKind::Command, {}, 3);
    QMenu* menu = w.menuView->menuOf("Desktop_File");
    QStringList shown;
    for (QAction* action : menu->actions())
        shown << captionOf(action);
    EXPECT_EQ(shown, (QStringList{"&New...", "&Open...", "&Import", "", "&Save", "Sen&d To"}));

    Item* sendTo = w.menuBar.find("File_SendTo");
    sendTo->subItems().add("SendTo_File", "&File...", ItemKind::Command);
    sendTo->subItems().add("SendTo_Archive", "&Archive...", ItemKind::Command);
    // The new entries were added as Email, File, Archive; sorting by caption has to move the last
    // one to the front, and the view's actions with it.
    sendTo->subItems().sort();
    shown.clear();
    for (QAction* action : w.menuView->menuOf("File_SendTo")->actions())
        shown << action->text();
    EXPECT_EQ(shown, (QStringList{"&Archive...", "&Email Recipient...", "&File..."}));
}

TEST(Views, MissingPicturesNeverStopABar)
{
    Window w;
    EXPECT_FALSE(w.menuView->actionOf("File_New")->icon().isNull());
    EXPECT_TRUE(w.menuView->actionOf("SendTo_Email")->icon().isNull());
    // Changing to an unknown image key must remove the old picture, not leave it standing.
    w.menuBar.find("File_New")->setImageKey("gone");
    EXPECT_TRUE(w.menuView->actionOf("File_New")->icon().isNull());
    CommandBar bare(QStringLiteral("bare"), Style::ToolBar);
    bare.items().add("File_Save", "Save", ItemKind::Button, "save");
    // A view must also work without an image list and fall back on the caption.
    ToolBarView noImages(&bare, nullptr);
    EXPECT_EQ(noImages.actionOf("File_Save")->text(), "Save");
}

// The two kinds differ on a click. A toggle button changes its own state, in the item and in the
// action alike; a check command only reports the click.
TEST(Views, ToggleButtonsShowTheirPressedStateAndChecksStayWithTheBar)
{
    Window w;
    ASSERT_TRUE(w.show());
    QTest::mouseClick(w.toolView->widgetOf("Navigate_Outline"), Qt::LeftButton);
    EXPECT_TRUE(w.toolBar.find("Navigate_Outline")->isChecked());
    EXPECT_TRUE(w.toolView->actionOf("Navigate_Outline")->isChecked());
    // A check command keeps its mark until a handler changes it.
    QMenu* view = openMenu(w.menuView, "Desktop_View");
    ASSERT_NE(view, nullptr);
    clickMenuEntry(view, w.menuView->actionOf("View_Toolbar"));
    // The second key proves that the click on the check command did arrive, so the unchanged mark
    // below is not just the result of a missed click.
    EXPECT_EQ(w.clicked, (QStringList{"Navigate_Outline", "View_Toolbar"}));
    EXPECT_TRUE(w.menuView->actionOf("View_Toolbar")->isChecked());
    // Stands in for the handler that decides on the new state; the mark follows the item at once.
    w.menuBar.find("View_Toolbar")->setChecked(false);
    EXPECT_FALSE(w.menuView->actionOf("View_Toolbar")->isChecked());
}

// Only what the user enters is reported. Values set by the program reach the box silently, so a
// handler that sets a value does not call itself.
TEST(Views, BoxesReportTypedAndChosenValues)
{
    Window w;
    ASSERT_TRUE(w.show());
    QStringList committed;
    QObject::connect(&w.toolBar, &CommandBar::valueCommitted, [&](Item* item) {
        committed << item->key() + "=" + item->value().toString();
    });
    auto* title = qobject_cast<QLineEdit*>(w.toolView->widgetOf("Title"));
    ASSERT_NE(title, nullptr);
    title->setFocus();
    // Typing the six letters must not commit anything; Return commits the text once, and moving
    // the focus to the next box later must not commit it a second time.
    QTest::keyClicks(title, "Market");
    QTest::keyClick(title, Qt::Key_Return);
    auto* zoom = qobject_cast<QComboBox*>(w.toolView->widgetOf("Zoom"));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->currentText(), "100%");
    zoom->setFocus();
    QTest::keyClick(zoom, Qt::Key_Up);
    EXPECT_EQ(committed, (QStringList{"Title=Market", "Zoom=150%"}));
    // The box takes the new text, but the list of commits must stay at the two made by the user.
    w.toolBar.find("Title")->setValue("Set by program");
    EXPECT_EQ(title->text(), "Set by program");
    EXPECT_EQ(committed.size(), 2);
}

TEST(Views, ABoxReportsItsKeysFocusPickAndLeaving)
{
    // The list outlives the window: closing it makes the box report its leaving once more.
    QStringList events;
    Window w;
    // Added after the view was built, so the view has to create a widget for an item that arrives
    // late.
    Item* topic = w.toolBar.items().add("Topic", {}, ItemKind::DropDownList);
    for (const char* caption : {"Mission", "Keys to Success"})
        topic->subItems().add({}, caption, ItemKind::ListEntry);
    ASSERT_TRUE(w.show());
    // The second argument is not used. For letters the Qt key code equals the character code of
    // the capital, so Qt::Key_Z turns into "Z". The bar's current item tells which box the key
    // went to.
    QObject::connect(&w.toolBar, &CommandBar::keyNotified, [&](int key, int) {
        events << QStringLiteral("key %1 in %2").arg(QChar(key)).arg(w.toolBar.currentItem()->key());
    });
    QObject::connect(&w.toolBar, &CommandBar::focusReceived, [&] { events << "focus"; });
    QObject::connect(&w.toolBar, &CommandBar::editEnded, [&](Item* i) { events << "left " + i->key(); });
    QObject::connect(
        &w.toolBar, &CommandBar::valueChosen, [&](Item* i) { events << "chosen " + i->value().toString(); });
    auto* box = qobject_cast<QComboBox*>(w.toolView->widgetOf("Topic"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Z);
    // Moving the focus gives two events in a fixed order: first the topic box reports that it was
    // left, then the title box that it received the focus.
    w.toolView->widgetOf("Title")->setFocus();
    // Setting the index from code does not make QComboBox emit activated, which it keeps for the
    // user's choice. The signal is therefore sent by hand on the next line to stand for the pick
    // of row 1, "Keys to Success".
    box->setCurrentIndex(1);
    emit box->activated(1);
    EXPECT_EQ(events, (QStringList{"focus", "key Z in Topic", "left Topic", "focus", "chosen Keys to Success"}));
}

// The rows of a combo box as the user sees them when it opens.
QStringList rowsOf(const QComboBox* box)
{
    // Reads all rows the box holds, so a hidden entry must have no row at all; a row that is
    // merely invisible would still be listed.
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows << box->itemText(i);
    return rows;
}

// The change works on the item, never on the widget. Each expected list contains "Market", because
// the test also checks that this value is still shown afterwards.
struct BoxChangeCase
{
    const char* name;
    std::function<void(Item* box)> change;
    QStringList rows;
};

class BoxChange : public ::testing::TestWithParam<BoxChangeCase>
{
};

// Both kinds of box list their shown entries in order after each kind of change, and keep showing their value.
TEST_P(BoxChange, ListsTheShownEntriesInOrderAndKeepsTheValue)
{
    for (const ItemKind kind : {ItemKind::FixedList, ItemKind::DropDownList}) {
        Window w;
        Item* topic = w.toolBar.items().add("Topic", {}, kind);
        for (const char* caption : {"Mission", "&Vision", "Keys", "Market"})
            topic->subItems().add(QString::fromLatin1(caption).remove(u'&'), caption, ItemKind::ListEntry);
        // With the third of four entries hidden, positions in the item list and rows in the box no
        // longer agree: "Market" is entry 4 but the third row. Each change starts from the rows
        // Mission, Vision, Market.
        topic->subItems().item(QStringLiteral("Keys"))->setVisibility(0);
        topic->setValue("Market");
        // Fetched before the change and read after it, so the box has to be updated in place and
        // not replaced by a new widget.
        auto* box = qobject_cast<QComboBox*>(w.toolView->widgetOf("Topic"));
        ASSERT_NE(box, nullptr);
        GetParam().change(topic);
        // The kind is printed on failure, since both run under the same test name.
        EXPECT_EQ(rowsOf(box), GetParam().rows) << int(kind);
        EXPECT_EQ(box->currentText(), "Market") << int(kind);
    }
}

// Positions count hidden entries too: inserting at 4 lands after the hidden "Keys", which is the
// third row of the box. Sorting ignores the access key mark, or "&Vision" would come before
// "Market". Captions lose that mark in the box, so "&Purpose" is listed as "Purpose".
const BoxChangeCase kBoxChangeCases[] = {
    {"AddedAtTheEnd",
     [](Item* box) { box->subItems().add("Zeta", "Zeta", ItemKind::ListEntry); },
     {"Mission", "Vision", "Market", "Zeta"}},
    {"AddedAfterAHiddenEntry",
     [](Item* box) { box->subItems().add("Goals", "Goals", ItemKind::ListEntry, {}, 4); },
     {"Mission", "Vision", "Goals", "Market"}},
    {"AddedFirst",
     [](Item* box) { box->subItems().add("Alpha", "Alpha", ItemKind::ListEntry, {}, 1); },
     {"Alpha", "Mission", "Vision", "Market"}},
    {"RemovedInTheMiddle", [](Item* box) { box->subItems().remove(QStringLiteral("Vision")); }, {"Mission", "Market"}},
    {"HiddenEntryRemoved",
     [](Item* box) { box->subItems().remove(QStringLiteral("Keys")); },
     {"Mission", "Vision", "Market"}},
    {"Sorted", [](Item* box) { box->subItems().sort(); }, {"Market", "Mission", "Vision"}},
    {"SortedAfterShowingTheHiddenOne",
     [](Item* box) {
         // Shown again first, so the entry has to gain a row and then take its sorted place at the
         // front.
         box->subItems().item(QStringLiteral("Keys"))->setVisibility(1);
         box->subItems().sort();
     },
     {"Keys", "Market", "Mission", "Vision"}},
    {"Renamed",
     [](Item* box) { box->subItems().item(QStringLiteral("Mission"))->setCaption("&Purpose"); },
     {"Purpose", "Vision", "Market"}},
    {"ClearedAndFilledAgain",
     [](Item* box) {
         // Clearing removes the entry that matches the value, yet the value has to survive: once
         // "Market" is added again the box must show it.
         box->subItems().clear();
         for (const char* caption : {"Market", "Team"})
             box->subItems().add(caption, caption, ItemKind::ListEntry);
     },
     {"Market", "Team"}},
};

INSTANTIATE_TEST_SUITE_P(Views, BoxChange, ::testing::ValuesIn(kBoxChangeCases), testsupport::CaseName{});

// A long list filled one entry at a time, sorted and cleared costs each entry's row once per change, not a refill of
// the whole list on every entry.
TEST(Views, ALongListTakesEachEntrysRowOncePerChange)
{
    Window w;
    Item* topic = w.toolBar.items().add("Topic", {}, ItemKind::DropDownList);
    auto* box = qobject_cast<QComboBox*>(w.toolView->widgetOf("Topic"));
    ASSERT_NE(box, nullptr);
    int inserted = 0;
    int removed = 0;
    // Counts rows rather than signals, since one signal can cover a range. Both ends are
    // inclusive: first 3 and last 5 mean three rows.
    QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        inserted += last - first + 1;
    });
    QObject::connect(box->model(), &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
        removed += last - first + 1;
    });
    // The limits at the end are twice this, 1000 rows each way. Refilling the list on each
    // addition would insert 1 + 2 + ... + 500 = 125250 rows and fail clearly.
    const int entries = 500;
    // 7 and 500 share no factor, so the captions use each number from 0 to 499 once but out of
    // order: 0, 7, 14 and so on, with entry 72 wrapping round to 4. That leaves the sort real work
    // to do.
    for (int i = 0; i < entries; ++i)
        topic->subItems().add(
            QString::number(i), QStringLiteral("Topic %1").arg((i * 7) % entries), ItemKind::ListEntry);
    EXPECT_EQ(box->count(), entries);
    topic->subItems().sort();
    // Row 1 started as "Topic 7", so this shows that the sort reached the box.
    EXPECT_EQ(box->itemText(1), "Topic 1");
    topic->subItems().clear();
    EXPECT_EQ(box->count(), 0);
    // Each entry once in, once out and in again for the sort, once out for the clear.
    EXPECT_LE(inserted, 2 * entries);
    // An upper limit, not an exact count, so a sort that moves rows more cheaply passes as well.
    EXPECT_LE(removed, 2 * entries);
}

// The item starts hidden, and its widget must exist all the same, so that showing the item later
// only has to reveal it.
TEST(Views, ProgressShowsPercentAndTextAndHidesWithItsItem)
{
    Window w;
    ASSERT_TRUE(w.show());
    QProgressBar* progress = w.menuView->progressOf("Progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    Item* item = w.menuBar.find("Progress");
    item->setVisibility(1);
    item->setValue(45.5);
    item->setCaption("Saving");
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->width(), 115);
    // Being visible is not enough: a widget placed beyond the edge of the menu bar also counts as
    // visible, so its centre is translated into the bar and checked against its area.
    EXPECT_TRUE(w.menuView->rect().contains(progress->mapTo(w.menuView, progress->rect().center())));
    // The item takes fractions, the widget whole percents: 45.5 is rounded up to 46. Values
    // outside the range are held at its ends, so -1 gives 0 and 250 gives 100.
    EXPECT_EQ(progress->value(), 46);
    EXPECT_EQ(progress->text(), "Saving 46%");
    item->setValue(-1);
    EXPECT_EQ(progress->value(), 0);
    item->setValue(250);
    EXPECT_EQ(progress->value(), 100);
    item->setVisibility(0);
    EXPECT_FALSE(progress->isVisible());
}

TEST(Views, ADropDownButtonIsUsableAgainOnceItsWindowIsEnabledAgain)
{
    Window w;
    ASSERT_TRUE(w.show());
    // Found by its object name, which the view sets to the item's key.
    auto* button = w.menuView->findChild<QToolButton*>(QStringLiteral("HowDoI"));
    ASSERT_NE(button, nullptr);
    // A long operation disables the whole window for its length.
    w.window.setEnabled(false);
    // Qt disables the children together with their window. The view must not take this for a
    // change of the item itself, or the button would stay disabled after the window is enabled
    // again.
    EXPECT_FALSE(button->isEnabled());
    w.window.setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    // Checked along with the button because a QToolButton takes over the enabled state of its
    // default action.
    EXPECT_TRUE(button->defaultAction()->isEnabled());
}

TEST(Views, HidingABarHidesItsView)
{
    Window w;
    ASSERT_TRUE(w.show());
    // A view that was never laid out would make the checks below meaningless, so it must have a
    // real height first.
    const int shownHeight = w.toolView->height();
    EXPECT_GT(shownHeight, 0);
    w.toolBar.setVisible(false);
    EXPECT_FALSE(w.toolView->isVisible());
    w.toolBar.setVisible(true);
    EXPECT_TRUE(w.toolView->isVisible());
}

// What the user does with the open menu, and the key popupAt must return. An empty key stands for
// a menu closed without a choice.
struct PopupCase
{
    const char* name;
    std::function<void(PopupMenu&)> user;
    const char* expected;
};

class Popup : public ::testing::TestWithParam<PopupCase>
{
};

// The popup band of a page viewer: the user's answer comes while the menu runs its own loop.
TEST_P(Popup, ShownAtAPointReturnsTheChosenKey)
{
    CommandBar band(QStringLiteral("popup"), Style::PopupBand);
    band.items().add("Undo", "Undo", ItemKind::Command)->setEnabled(false);
    band.items().add({}, {}, ItemKind::Separator);
    band.items().add("Copy", "&Copy", ItemKind::Command)->setShortcut("Ctrl+C");
    band.items().add("SelectAll", "&Select All", ItemKind::Command);
    QStringList clicked;
    QObject::connect(&band, &CommandBar::itemClicked, [&](Item* item) { clicked << item->key(); });
    PopupMenu menu(&band, nullptr, nullptr);
    // Queued before popupAt, because that call returns only when the menu has closed. The timer
    // fires inside the menu's own event loop and plays the user from there.
    QTimer::singleShot(0, [&] {
        static_cast<void>(QTest::qWaitFor([&] { return menu.isVisible(); }, testsupport::ModalDeadlineMs));
        GetParam().user(menu);
        // Clicking a disabled entry leaves the menu open. Without this close popupAt would not
        // return and the test would hang.
        if (menu.isVisible())
            menu.close();
    });
    const QString key = menu.popupAt(QPoint(120, 80));
    EXPECT_EQ(key, GetParam().expected);
    // The returned key and the click signal have to agree: one click with the same key, or none
    // when nothing was chosen.
    EXPECT_EQ(clicked, QString(GetParam().expected).isEmpty() ? QStringList{} : QStringList{GetParam().expected});
}

// "copy" finds the entry in spite of its case, while the answer keeps the spelling "Copy". The S
// key works through the mark in "&Select All".
const PopupCase kPopupCases[] = {
    {"EntryClicked", [](PopupMenu& m) { clickMenuEntry(&m, m.actionOf("copy")); }, "Copy"},
    {"AccessKey", [](PopupMenu& m) { QTest::keyClick(&m, Qt::Key_S); }, "SelectAll"},
    {"Escape", [](PopupMenu& m) { QTest::keyClick(&m, Qt::Key_Escape); }, ""},
    {"DisabledEntryClicked", [](PopupMenu& m) { clickMenuEntry(&m, m.actionOf("Undo")); }, ""},
};

INSTANTIATE_TEST_SUITE_P(Views, Popup, ::testing::ValuesIn(kPopupCases), testsupport::CaseName{});

// Here the menu shows the entries of one item and not of the whole bar. The item is hidden in the
// bar, which must not keep it from opening as a popup.
TEST(Views, AnItemsPopupOpensWithItsHandlersAndReturnsTheChosenKey)
{
    CommandBar bar(QStringLiteral("SmartUI1"), Style::ToolBar);
    Item* popup = bar.items().add("POPUP", {}, ItemKind::Menu);
    popup->setVisibility(0);
    popup->subItems().add("PopupCut", "Cut", ItemKind::Command);
    popup->subItems().add("PopupPaste", "Paste", ItemKind::Command);
    ToolBarView toolBar(&bar, nullptr);
    // The handler disables "Cut" through the item it is given, so that item must be the one whose
    // entries the popup shows.
    QObject::connect(&bar, &CommandBar::aboutToOpen, [&](Item* item) {
        item->subItems().item(QStringLiteral("PopupCut"))->setEnabled(false);
    });
    PopupMenu menu(&bar, popup, nullptr);
    QTimer::singleShot(0, [&] {
        static_cast<void>(QTest::qWaitFor([&] { return menu.isVisible(); }, testsupport::ModalDeadlineMs));
        // Checked from inside the menu's loop, the only time at which the effect of the opening
        // handler can be seen on the open menu.
        EXPECT_FALSE(menu.actionOf("PopupCut")->isEnabled());
        clickMenuEntry(&menu, menu.actionOf("PopupPaste"));
    });
    EXPECT_EQ(menu.popupAt(QPoint(40, 40)), "PopupPaste");
    // The chosen item must still be available after the menu has closed, and be the bar's own
    // item, not a copy.
    EXPECT_EQ(menu.chosenItem(), bar.find("popuppaste"));
}

// An error thrown by a click handler has to be caught before it gets back into Qt's event
// handling, which does not support exceptions passing through it.
TEST(Views, AHandlersErrorStaysOutOfTheEventLoop)
{
    Window w;
    ASSERT_TRUE(w.show());
    QObject::connect(
        &w.menuBar, &CommandBar::itemClicked, [](Item*) { throw com::ComError(com::ComError::InvalidProcedureCall); });
    press(w, Qt::CTRL | Qt::Key_N);
    // Reached only if the error did not come out of press(). The key is there because the window's
    // own handler was connected first and ran before the one that throws.
    EXPECT_EQ(w.clicked, QStringList{"File_New"});
}

TEST(Views, AHandlerMayRemoveTheEntryItRuns)
{
    Window w;
    ASSERT_TRUE(w.show());
    // As a list rebuilt on every click: the clicked entry and its menu go while their signals run.
    QObject::connect(&w.menuBar, &CommandBar::itemClicked, [&](Item* item) {
        // The item is read only before anything is removed. Once either branch has run, the item
        // is gone and must not be used again.
        if (item->key() == "File_New")
            w.menuBar.find("Desktop_File")->subItems().clear();
        else if (item->key() == "SendTo_Email")
            w.menuBar.items().remove(QStringLiteral("Desktop_File"));
    });
    press(w, Qt::CTRL | Qt::Key_N);
    QApplication::processEvents();
    EXPECT_EQ(w.menuBar.find("File_Open"), nullptr);
    // The emptied menu is filled again, which shows that the view still follows it after losing
    // the entry that was being run.
    w.menuBar.find("Desktop_File")->subItems().add("File_SendTo", "Sen&d To", ItemKind::SubMenu);
    w.menuBar.find("File_SendTo")->subItems().add("SendTo_Email", "&Email", ItemKind::Command)->setShortcut("F8");
    // This time the handler removes the whole File menu, two levels above the entry whose click is
    // still being reported.
    press(w, QKeyCombination(Qt::Key_F8));
    QApplication::processEvents();
    EXPECT_EQ(w.menuBar.find("Desktop_File"), nullptr);
    // The view has to forget the menu as well; a leftover action would refer to an item that no
    // longer exists.
    EXPECT_EQ(w.menuView->actionOf("Desktop_File"), nullptr);
    EXPECT_EQ(w.clicked, (QStringList{"File_New", "SendTo_Email"}));
}

TEST(Views, TabStripSelectsByUserAndShowsProgramChoicesQuietly)
{
    ImageList images;
    images.add("8.1", tile(QColor(21, 101, 192), u'B', 32));
    CommandBar bar(QStringLiteral("Tabs"), Style::TabStrip);
    bar.items().add("8.1", " Business Plan", ItemKind::ListEntry, "8.1");
    bar.items().add("8.2", " Marketing Plan", ItemKind::ListEntry, "8.2");
    // A hidden item keeps its tab, so the count stays at three and tab numbers match item
    // positions; only the tab's visibility changes.
    bar.items().add("8.3", " Hidden Plan", ItemKind::ListEntry)->setVisibility(0);
    QStringList selected;
    QObject::connect(&bar, &CommandBar::itemSelected, [&](Item* item) { selected << item->key(); });
    TabStripView tabs(&bar, &images);
    tabs.resize(420, 40);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.tabText(1), " Marketing Plan");
    EXPECT_FALSE(tabs.tabIcon(0).isNull());
    EXPECT_TRUE(tabs.tabIcon(1).isNull());
    EXPECT_FALSE(tabs.isTabVisible(2));
    // A choice made by the program moves the current tab but must not be reported. The list after
    // the click below would otherwise hold "8.1" as well.
    bar.setCurrentItem(bar.find("8.1"));
    EXPECT_EQ(tabs.currentIndex(), 0);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
    EXPECT_EQ(selected, QStringList{"8.2"});
    EXPECT_EQ(bar.currentItem(), bar.find("8.2"));
    // Removing the first tab shifts the selected one from index 1 to 0, and the selection has to
    // move with it.
    bar.items().remove(QStringLiteral("8.1"));
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabOf("8.2"), 0);
    EXPECT_EQ(tabs.currentIndex(), 0);
}

TEST(Views, CheckListTicksByClickAndHidesRows)
{
    CommandBar bar(QStringLiteral("SmartUI1"), Style::CheckList);
    for (const char* key : {"plansettings", "printing", "text", "tables"})
        bar.items().add(key, QString(key).toUpper(), ItemKind::CheckEntry);
    // Hidden before the view exists, so the view has to honour it while it builds its rows.
    bar.find("text")->setVisibility(0);
    QStringList clicked;
    QStringList selected;
    QObject::connect(&bar, &CommandBar::itemClicked, [&](Item* item) { clicked << item->key(); });
    QObject::connect(&bar, &CommandBar::itemSelected, [&](Item* item) { selected << item->key(); });
    CheckListView list(&bar, nullptr);
    list.resize(260, 140);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_TRUE(list.isRowHidden(list.rowOf("TEXT")));
    QListWidgetItem* printing = list.item(list.rowOf("printing"));
    // Changing the check state raises the same change signal of the list widget as a tick with the
    // mouse, so the view cannot tell them apart and must pass it on to the item.
    printing->setCheckState(Qt::Checked); // as the user's tick does
    EXPECT_TRUE(bar.find("printing")->isChecked());
    EXPECT_EQ(clicked, QStringList{"printing"});
    list.setCurrentRow(list.rowOf("tables"));
    // Guards the call to last(), which needs a list that is not empty. Only the last key is
    // compared, so selections reported earlier do not matter.
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_EQ(selected.last(), "tables");
    bar.find("plansettings")->setChecked(true);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    // Still the one earlier click: a tick set by the program shows in the row but is not reported
    // as a click.
    EXPECT_EQ(clicked, QStringList{"printing"});
}

// Writes a picture for people to look at. The test itself only checks that the file could be
// saved, not what the picture shows.
TEST(Views, ScreenshotOfAMenuBarAndToolBar)
{
    Window w;
    ASSERT_TRUE(w.show());
    Item* progress = w.menuBar.find("Progress");
    progress->setVisibility(1);
    progress->setValue(40);
    w.toolBar.find("Title")->setValue("Executive Summary");
    // Lets pending layout and paint work finish, so that the progress bar shown just now has its
    // place in the picture.
    QApplication::processEvents();
    const QString folder = testsupport::built("platform/commandbar/screenshots");
    // Saving does not create missing folders, so the path has to exist first.
    QDir().mkpath(folder);
    EXPECT_TRUE(w.window.grab().save(folder + "/menubar-toolbar.png"));
}

} // namespace
