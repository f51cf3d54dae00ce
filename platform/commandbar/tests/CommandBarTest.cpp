/*
 * Exercises bars, collections and caption functions through their public calls, recording raised
 * signals in string lists or counters and comparing these with the expected sequence. Table-driven
 * suites pair a struct of inputs and expected results with one TEST_P body, and the name field
 * labels the case. Calls that must fail are wrapped in lambdas for errorOf(), whose answer is
 * compared with a ComError code. Bar tests build their own bar, so no state passes from one case
 * to the next.
 */
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/CaptionText.h"
#include "platform/commandbar/Item.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <functional>
#include <memory>

using namespace platform::commandbar;
using testsupport::errorOf;

namespace {

using Style = CommandBar::Style;

// Reduces a collection to its keys in walking order, so that a whole arrangement can be compared
// in one expectation.
QStringList keysOf(const ItemCollection& items)
{
    QStringList keys;
    for (const auto& item : items.items())
        keys << item->key();
    return keys;
}

// A menu strip with two menus, a nested submenu and a keyless separator.
struct MenuStrip
{
    // Declared before the item pointers, which are borrowed: the bar's collections own the items,
    // and the pointers are good only while the items stay there.
    CommandBar bar{QStringLiteral("MenuBar"), Style::MenuStrip};
    Item* file = nullptr;
    Item* sendTo = nullptr;
    Item* edit = nullptr;

    // File ends up with New at position 1, Open at 2, the separator at 3 and Send To at 4. Tests
    // below rely on these positions and on there being four entries.
    MenuStrip()
    {
        file = bar.items().add("Desktop_File", "&File", ItemKind::Menu);
        file->subItems().add("File_New", "&New...", ItemKind::Command, "new");
        file->subItems().add("File_Open", "&Open...", ItemKind::Command, "open");
        // Having no key, the separator can be fetched from its collection by position alone.
        file->subItems().add({}, {}, ItemKind::Separator);
        sendTo = file->subItems().add("File_SendTo", "Sen&d To", ItemKind::SubMenu);
        sendTo->subItems().add("SendTo_Email", "&Email Recipient...", ItemKind::Command, "email");
        edit = bar.items().add("Desktop_Edit", "&Edit", ItemKind::Menu);
        edit->subItems().add("Edit_Undo", "&Undo", ItemKind::Command, "undo");
    }
};

struct FindCase
{
    const char* name;
    const char* lookup;
    const char* expected; // "" when nothing is found
};

class FindByKey : public ::testing::TestWithParam<FindCase>
{
};

// Checks the two lookups against each other: where find() answers null, item() has to throw, and
// where it finds something, the key must come back in the letter case it was created with.
TEST_P(FindByKey, FindsAnItemAtAnyDepthIgnoringCase)
{
    MenuStrip strip;
    const Item* found = strip.bar.find(GetParam().lookup);
    if (QString(GetParam().expected).isEmpty()) {
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(errorOf([&] { strip.bar.item(GetParam().lookup); }), com::ComError::InvalidProcedureCall);
    } else {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->key(), GetParam().expected);
    }
}

// The strip's keys sit at three depths: menus on the bar, their entries, and SendTo_Email inside a
// sub-menu. The lookups vary the letter case to show that folding applies at each depth.
const FindCase kFindCases[] = {
    {"ExactCase", "File_New", "File_New"},
    {"LowerCase", "file_new", "File_New"},
    {"UpperCase", "DESKTOP_EDIT", "Desktop_Edit"},
    {"TwoLevelsDown", "sendto_EMAIL", "SendTo_Email"},
    {"UnknownKey", "File_Close", ""},
    {"EmptyKeyFindsNoKeylessItem", "", ""},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(CommandBar, FindByKey, ::testing::ValuesIn(kFindCases), testsupport::CaseName{});

// The bar knows both keys looked up here. SendTo_Email lies two levels below File and is found
// through it; Edit_Undo hangs under the other menu, so File's collection must deny it even though
// the bar's hash holds it.
TEST(CommandBar, SubItemLookupStaysBelowItsOwner)
{
    MenuStrip strip;
    EXPECT_EQ(strip.file->subItems().find("sendto_email"), strip.bar.find("SendTo_Email"));
    EXPECT_EQ(strip.file->subItems().find("Edit_Undo"), nullptr);
    // QStringLiteral makes the argument a QString, which selects the key overload of item() over
    // the one taking a position.
    EXPECT_EQ(errorOf([&] { strip.file->subItems().item(QStringLiteral("Edit_Undo")); }),
              com::ComError::InvalidProcedureCall);
    EXPECT_EQ(strip.file->subItems().item(3)->kind(), ItemKind::Separator);
    // Positions start at 1 and File has four sub-items, so 0 and 5 are the nearest values outside
    // the range on either side.
    EXPECT_EQ(errorOf([&] { strip.file->subItems().item(0); }), com::ComError::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { strip.file->subItems().item(5); }), com::ComError::SubscriptOutOfRange);
}

// The clash is sought across the whole tree and without regard to case: FILE_NEW under Edit
// collides with File_New under File, while a second bar may use the same key because it has its
// own hash.
TEST(CommandBar, AKeyIsUniqueWithinItsBarOnly)
{
    MenuStrip strip;
    EXPECT_EQ(errorOf([&] { strip.edit->subItems().add("FILE_NEW", "New", ItemKind::Command); }),
              com::ComError::KeyAlreadyAssociated);
    EXPECT_EQ(errorOf([&] { strip.bar.items().add("desktop_file", "File", ItemKind::Menu); }),
              com::ComError::KeyAlreadyAssociated);
    // Keyless items repeat; another bar has keys of its own.
    strip.edit->subItems().add({}, {}, ItemKind::Separator);
    strip.edit->subItems().add({}, {}, ItemKind::Separator);
    CommandBar toolBar(QStringLiteral("Toolbar"), Style::ToolBar);
    EXPECT_NO_THROW(toolBar.items().add("File_New", "New", ItemKind::Button));
    // A removed submenu gives its keys back, its entries' keys too.
    strip.file->subItems().remove(QStringLiteral("file_sendto"));
    // SendTo_Email was never removed by name; it went with its parent, so this shows that
    // forgetKeys() descends into sub-items.
    EXPECT_EQ(strip.bar.find("SendTo_Email"), nullptr);
    EXPECT_NO_THROW(strip.edit->subItems().add("SendTo_Email", "Email", ItemKind::Command));
}

// The change is a function run on a collection holding A, B and C, which lets one row combine
// several calls, and the expected list gives the keys afterwards.
struct OrderCase
{
    const char* name;
    std::function<void(ItemCollection&)> change;
    QStringList expected;
};

class Order : public ::testing::TestWithParam<OrderCase>
{
};

// Beyond the key order, this checks that item(position) and position() are inverse to each other
// after entries have shifted. An item stores no position, so the number has to follow from the
// slot it occupies now.
TEST_P(Order, ItemsWalkInPositionOrderAfterInsertAndRemove)
{
    CommandBar bar(QStringLiteral("Toolbar"), Style::ToolBar);
    for (const char* key : {"A", "B", "C"})
        bar.items().add(key, key, ItemKind::Button);
    GetParam().change(bar.items());
    EXPECT_EQ(keysOf(bar.items()), GetParam().expected);
    for (qint32 position = 1; position <= bar.items().count(); ++position)
        EXPECT_EQ(bar.items().item(position)->position(), position);
}

// Insert positions count the entries as they stand before the call: 3 puts D before C, and 4, one
// past the count of three, appends just as 0 does.
const OrderCase kOrderCases[] = {
    {"AppendAtPositionZero", [](ItemCollection& c) { c.add("D", "D", ItemKind::Button); }, {"A", "B", "C", "D"}},
    {"InsertFirst", [](ItemCollection& c) { c.add("D", "D", ItemKind::Button, {}, 1); }, {"D", "A", "B", "C"}},
    {"InsertBeforeThird", [](ItemCollection& c) { c.add("D", "D", ItemKind::Button, {}, 3); }, {"A", "B", "D", "C"}},
    {"InsertAfterLast", [](ItemCollection& c) { c.add("D", "D", ItemKind::Button, {}, 4); }, {"A", "B", "C", "D"}},
    {"RemoveByKeyInAnyCase", [](ItemCollection& c) { c.remove(QStringLiteral("b")); }, {"A", "C"}},
    {"RemoveByPosition", [](ItemCollection& c) { c.remove(1); }, {"B", "C"}},
    {"InsertThenRemove",
     [](ItemCollection& c) {
         // D goes in before B, giving A, D, B, C; taking A out then moves D up to position 1.
         c.add("D", "D", ItemKind::Button, {}, 2);
         c.remove(QStringLiteral("A"));
     },
     {"D", "B", "C"}},
    {"Clear", [](ItemCollection& c) { c.clear(); }, {}},
};

INSTANTIATE_TEST_SUITE_P(CommandBar, Order, ::testing::ValuesIn(kOrderCases), testsupport::CaseName{});

// With one item on the bar, 2 is the last position add() accepts, so 3 is refused, while remove()
// already refuses 2 because nothing stands there. The closing check shows that the failed calls
// left the collection unchanged.
TEST(CommandBar, PositionsOutsideTheCollectionAreRefused)
{
    CommandBar bar(QStringLiteral("Toolbar"), Style::ToolBar);
    bar.items().add("A", "A", ItemKind::Button);
    EXPECT_EQ(errorOf([&] { bar.items().add("B", "B", ItemKind::Button, {}, 3); }), com::ComError::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { bar.items().remove(2); }), com::ComError::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { bar.items().remove(QStringLiteral("Z")); }), com::ComError::InvalidProcedureCall);
    EXPECT_EQ(keysOf(bar.items()), QStringList{"A"});
}

// "&zeta" sorts by its shown text zeta and so comes last instead of first. "Alpha" and "alpha"
// compare equal without case, and t1 stays ahead of t2 because it was added earlier.
TEST(CommandBar, SortOrdersEntriesByShownCaptionKeepingTies)
{
    CommandBar bar(QStringLiteral("Toolbar"), Style::ToolBar);
    Item* list = bar.items().add("Title", "Title", ItemKind::DropDownList);
    list->subItems().add("t3", "&zeta", ItemKind::ListEntry);
    list->subItems().add("t1", "Alpha", ItemKind::ListEntry);
    list->subItems().add("t4", "beta", ItemKind::ListEntry);
    list->subItems().add("t2", "alpha", ItemKind::ListEntry);
    list->subItems().sort();
    EXPECT_EQ(keysOf(list->subItems()), (QStringList{"t1", "t2", "t4", "t3"}));
    // Going through the bar's hash also shows that the key is still registered after the sort took
    // the entries out and put them back.
    EXPECT_EQ(bar.find("t3")->position(), 4);
}

// Items start unchecked, so a true checkedAfter means that the click itself flipped the state.
struct ClickCase
{
    const char* name;
    Style style;
    ItemKind kind;
    bool raised;
    bool checkedAfter;
};

class ClickByKind : public ::testing::TestWithParam<ClickCase>
{
};

// Holds the return value, the signal and the check mark against one row, so a click that is raised
// but answers false, or flips a mark without being raised, would be caught.
TEST_P(ClickByKind, ClickRaisesOnlyForItemsThatRunAndFlipsOnlyPressedStates)
{
    const ClickCase& c = GetParam();
    CommandBar bar(QStringLiteral("bar"), c.style);
    Item* item = bar.items().add("item", "Item", c.kind);
    QStringList clicked;
    QObject::connect(&bar, &CommandBar::itemClicked, [&](Item* i) { clicked << i->key(); });
    EXPECT_EQ(bar.click(item), c.raised);
    EXPECT_EQ(clicked, c.raised ? QStringList{"item"} : QStringList{});
    EXPECT_EQ(item->isChecked(), c.checkedAfter);
}

// The style matters as well as the kind: CheckCommand keeps its mark in a menu strip, whereas
// CheckEntry in a check list is ticked by the click. ToggleButton flips without needing the
// check-list style. Separators, gaps, labels and progress items are passive and raise nothing.
const ClickCase kClickCases[] = {
    {"Command", Style::MenuStrip, ItemKind::Command, true, false},
    {"CheckCommandLeavesTheMarkToItsHandler", Style::MenuStrip, ItemKind::CheckCommand, true, false},
    {"Button", Style::ToolBar, ItemKind::Button, true, false},
    {"ToggleButtonIsPressed", Style::ToolBar, ItemKind::ToggleButton, true, true},
    {"CheckListEntryIsTicked", Style::CheckList, ItemKind::CheckEntry, true, true},
    {"TabOfATabStrip", Style::TabStrip, ItemKind::ListEntry, true, false},
    {"MenuSeparator", Style::MenuStrip, ItemKind::Separator, false, false},
    {"ToolSeparator", Style::ToolBar, ItemKind::ToolSeparator, false, false},
    {"Gap", Style::MenuStrip, ItemKind::Gap, false, false},
    {"Label", Style::ToolBar, ItemKind::Label, false, false},
    {"Progress", Style::MenuStrip, ItemKind::Progress, false, false},
};

INSTANTIATE_TEST_SUITE_P(CommandBar, ClickByKind, ::testing::ValuesIn(kClickCases), testsupport::CaseName{});

// Each obstacle is lifted before the next is tried, so each refusal has a single cause: first
// disabled, then hidden, then clicked through a bar that does not hold the item.
TEST(CommandBar, DisabledOrHiddenItemsRaiseNoClick)
{
    MenuStrip strip;
    int clicks = 0;
    QObject::connect(&strip.bar, &CommandBar::itemClicked, [&] { ++clicks; });
    Item* newItem = strip.bar.find("File_New");
    newItem->setEnabled(false);
    EXPECT_FALSE(strip.bar.click(newItem));
    newItem->setEnabled(true);
    newItem->setVisibility(0);
    EXPECT_FALSE(strip.bar.click(newItem));
    CommandBar other(QStringLiteral("other"), Style::ToolBar);
    // Shown and enabled again, the item would be clickable on its own bar, which leaves the
    // foreign bar as the only ground for refusal.
    newItem->setVisibility(1);
    EXPECT_FALSE(other.click(newItem));
    EXPECT_EQ(clicks, 0);
}

// Keeps the code as written apart from whether it shows the item, since several codes mean shown
// but must still be read back exactly.
struct VisibilityCase
{
    const char* name;
    qint32 code;
    bool shown;
};

class Visibility : public ::testing::TestWithParam<VisibilityCase>
{
};

TEST_P(Visibility, ZeroHidesAndAnyOtherCodeShowsAndReadsBackAsWritten)
{
    MenuStrip strip;
    Item* item = strip.bar.find("File_Open");
    item->setVisibility(GetParam().code);
    EXPECT_EQ(item->visibility(), GetParam().code);
    EXPECT_EQ(item->isShown(), GetParam().shown);
    // Reads the property by name in another letter case than its declaration, Visible, and expects
    // the stored number, not a flag reduced to 0 or 1.
    EXPECT_EQ(com::Dispatch::get(item, QStringLiteral("visible")).toInt(), GetParam().code);
}

// A reader that tested for 1, or for values above zero, would fail on -1 or 123; the rule is that
// anything but 0 shows the item.
const VisibilityCase kVisibilityCases[] = {
    {"One", 1, true},
    {"Zero", 0, false},
    {"MinusOne", -1, true},
    {"AnyOtherValue", 123, true},
};

INSTANTIATE_TEST_SUITE_P(CommandBar, Visibility, ::testing::ValuesIn(kVisibilityCases), testsupport::CaseName{});

// The handler is connected directly and runs inside open(), so its changes to the menu are
// complete when open() returns to the view that is about to show it.
TEST(CommandBar, OpenRunsItsHandlersWhoseChangesStandBeforeTheMenuShows)
{
    MenuStrip strip;
    QStringList events;
    QObject::connect(&strip.bar, &CommandBar::aboutToOpen, [&](Item* menu) {
        events << "open " + menu->key();
        // A handler rebuilds a list and narrows the menu, as a recent-files refresh does.
        menu->subItems().item(QStringLiteral("File_Open"))->setEnabled(false);
        // Looking the entry up first lets the handler run at each opening; adding File_MRU1 a
        // second time would throw KeyAlreadyAssociated.
        Item* recent = menu->subItems().find("File_MRU1");
        if (!recent)
            recent = menu->subItems().add("File_MRU1", {}, ItemKind::Command);
        recent->setCaption("&1 plan.wxp");
        recent->setTag("/plans/plan.wxp");
    });
    QObject::connect(&strip.bar, &CommandBar::closed, [&](Item* menu) { events << "close " + menu->key(); });
    strip.bar.open(strip.file);
    strip.bar.close(strip.file);
    EXPECT_EQ(events, (QStringList{"open Desktop_File", "close Desktop_File"}));
    EXPECT_FALSE(strip.bar.find("File_Open")->isEnabled());
    EXPECT_EQ(strip.bar.find("file_mru1")->caption(), "&1 plan.wxp");
    // The menu had four entries and add() without a position appends, so the new one is fifth.
    EXPECT_EQ(strip.bar.find("File_MRU1")->position(), 5);
}

// The exclusion covers Option items of one collection. Checking the second option clears the
// first, while the CheckEntry standing beside them neither clears an option nor is cleared by one.
TEST(CommandBar, CheckingAnOptionClearsTheOtherOptionsOfItsList)
{
    CommandBar bar(QStringLiteral("Tabs"), Style::ToolBar);
    Item* mode = bar.items().add("NavigationMode", "Task Wizard ", ItemKind::DropDownButton);
    Item* tasks = mode->subItems().add("taskwizard", "Task Wizard", ItemKind::Option);
    Item* outline = mode->subItems().add("planoutline", "Plan Outline", ItemKind::Option);
    Item* check = mode->subItems().add("other", "Other", ItemKind::CheckEntry);
    tasks->setChecked(true);
    // Checked between the two options, so the last step would also reveal an option that wrongly
    // clears other kinds.
    check->setChecked(true);
    outline->setChecked(true);
    EXPECT_FALSE(tasks->isChecked());
    EXPECT_TRUE(outline->isChecked());
    EXPECT_TRUE(check->isChecked());
}

// Five sets lead to three reports: the repeated caption and the enabled state, already true by
// default, are dropped as equal values before the signal.
TEST(CommandBar, ChangesReportTheirPropertyOnceAndUnchangedValuesNothing)
{
    MenuStrip strip;
    Item* item = strip.bar.find("File_New");
    QStringList changes;
    QObject::connect(&strip.bar, &CommandBar::itemChanged, [&](Item* changed, const QString& property) {
        changes << changed->key() + "." + property;
    });
    item->setCaption("&New Plan...");
    item->setCaption("&New Plan...");
    item->setEnabled(true);
    // The name is given in lower case, but the report carries ToolTipText, the spelling the setter
    // passes to the signal.
    com::Dispatch::set(item, QStringLiteral("tooltiptext"), QStringLiteral("Start a plan"));
    com::Dispatch::set(item, QStringLiteral("CAPTION"), QStringLiteral("New"));
    EXPECT_EQ(changes, (QStringList{"File_New.Caption", "File_New.ToolTipText", "File_New.Caption"}));
    EXPECT_EQ(com::Dispatch::get(item, QStringLiteral("key")).toString(), "File_New");
    EXPECT_EQ(com::Dispatch::get(item, QStringLiteral("Position")).toInt(), 1);
}

// Typing and confirming go through different calls and raise different signals, though both store
// the value. Handlers can therefore react to each keystroke or wait for the final text.
TEST(CommandBar, BoxValuesTypedAndCommittedAreRaisedApart)
{
    CommandBar bar(QStringLiteral("SmartUI1"), Style::ToolBar);
    Item* title = bar.items().add("Title", "Topic", ItemKind::DropDownList);
    QStringList events;
    QObject::connect(&bar, &CommandBar::valueEdited, [&](Item* i) { events << "edit " + i->value().toString(); });
    QObject::connect(&bar, &CommandBar::valueCommitted, [&](Item* i) { events << "commit " + i->value().toString(); });
    bar.editValue(title, QStringLiteral("Market"));
    bar.commitValue(title, QStringLiteral("Market Analysis"));
    // A set by program changes the value but adds neither an edit nor a commit to the list.
    title->setValue(QStringLiteral("Set by program"));
    EXPECT_EQ(events, (QStringList{"edit Market", "commit Market Analysis"}));
    EXPECT_EQ(title->value().toString(), "Set by program");
}

// A tool bar with a drop-down menu button and a hidden popup menu, each with a sub-menu.
struct ParentCase
{
    // Each row names an item by key and the key of the parent it should report to commands, which
    // for popup entries differs from the item it actually hangs under.
    const char* name;
    const char* key;
    const char* reported; // "" for none
};

// HDI_Deep and PopupImage both sit in a sub-menu two levels below the bar. They differ in what is
// at the top: a DropDownButton leaves the direct parent HDI_More reported, while a Menu makes the
// answer none.
const ParentCase kParentCases[] = {
    {"ItemOnTheBarReportsNone", "Bold", ""},
    {"EntryOfADropDownButtonReportsTheButton", "HDI_Navigate", "howdoi"},
    {"EntryOfItsSubMenuReportsTheSubMenu", "HDI_Deep", "HDI_More"},
    {"EntryOfAPopupMenuReportsNone", "PopupCut", ""},
    {"EntryOfAPopupsSubMenuReportsNone", "PopupImage", ""},
};

class ParentItem : public ::testing::TestWithParam<ParentCase>
{
};

TEST_P(ParentItem, EntriesReportTheItemTheyDropFromAndPopupEntriesActAsTheBarsOwn)
{
    CommandBar bar(QStringLiteral("SmartUI1"), Style::ToolBar);
    bar.items().add("Bold", {}, ItemKind::ToggleButton);
    Item* howDoI = bar.items().add("howdoi", "How Do I", ItemKind::DropDownButton);
    howDoI->subItems().add("HDI_Navigate", "Navigate", ItemKind::Command);
    howDoI->subItems()
        .add("HDI_More", "More", ItemKind::SubMenu)
        ->subItems()
        .add("HDI_Deep", "Deep", ItemKind::Command);
    Item* popup = bar.items().add("POPUP", {}, ItemKind::Menu);
    // The popup is hidden as a bar item, but commandParent() looks at kinds, not visibility, so
    // this does not affect what its entries report.
    popup->setVisibility(0);
    popup->subItems().add("PopupCut", "Cut", ItemKind::Command);
    popup->subItems()
        .add("Popup_Insert", "Insert", ItemKind::SubMenu)
        ->subItems()
        .add("PopupImage", "Image...", ItemKind::Command);

    // The property named ParentItem reads commandParent(), not parentItem(), so a lookup by name
    // follows the rule for commands.
    const QVariant reported = com::Dispatch::get(bar.find(GetParam().key), QStringLiteral("ParentItem"));
    // The property is declared as a QObject pointer; the cast recovers the Item, and gives null
    // when no parent is reported.
    auto* parent = qobject_cast<Item*>(reported.value<QObject*>());
    EXPECT_EQ(parent ? parent->key() : QString(), QString::fromLatin1(GetParam().reported));
    EXPECT_EQ(bar.find(GetParam().key)->commandParent(), parent);
}

INSTANTIATE_TEST_SUITE_P(CommandBar, ParentItem, ::testing::ValuesIn(kParentCases), testsupport::CaseName{});

// Hiding does not take an item out of its collection: wizard still occupies position 2, which
// keeps Cut at 3. Sorting the entries of Title affects that sub-collection alone and leaves the
// order on the bar as it was.
TEST(CommandBar, HiddenItemsKeepTheirPositionsAndListsSortOnlyTheirEntries)
{
    CommandBar bar(QStringLiteral("SmartUI1"), Style::ToolBar);
    Item* title = bar.items().add("Title", {}, ItemKind::DropDownList);
    Item* wizard = bar.items().add("wizard", {}, ItemKind::Button);
    Item* cut = bar.items().add("Cut", {}, ItemKind::Button);
    for (const char* caption : {"Zeta", "Alpha"})
        title->subItems().add(caption, caption, ItemKind::ListEntry);
    wizard->setVisibility(0);
    title->subItems().sort();
    EXPECT_EQ(cut->position(), 3);
    EXPECT_EQ(bar.items().item(2), wizard);
    EXPECT_EQ(title->subItems().item(1)->key(), "Alpha");
    EXPECT_EQ(title->position(), 1);
}

// Records the signals in one list so that their order is checked too. Choosing a value yields two
// entries, chosen before commit, from a single call.
TEST(CommandBar, KeysFocusAndLeavingABoxAreRaisedWithTheBoxAsCurrentItem)
{
    CommandBar bar(QStringLiteral("SmartUI1"), Style::ToolBar);
    Item* title = bar.items().add("Title", "Topic", ItemKind::DropDownList);
    title->subItems().add("7", "Mission", ItemKind::ListEntry);
    QStringList events;
    QObject::connect(&bar, &CommandBar::keyNotified, [&](int key, int shift) {
        // The current item is used without a null check, which holds because notifyKey() makes the
        // box current before raising the signal.
        events << QStringLiteral("key %1 %2 in %3").arg(key).arg(shift).arg(bar.currentItem()->key());
    });
    QObject::connect(&bar, &CommandBar::focusReceived, [&] { events << "focus"; });
    QObject::connect(&bar, &CommandBar::editEnded, [&](Item* i) { events << "left " + i->key(); });
    QObject::connect(&bar, &CommandBar::valueChosen, [&](Item* i) { events << "chosen " + i->value().toString(); });
    QObject::connect(&bar, &CommandBar::valueCommitted, [&](Item* i) { events << "commit " + i->value().toString(); });
    bar.receiveFocus();
    // A shift value of 1 stands for the Shift key alone, and it is passed through to the handler
    // unchanged.
    bar.notifyKey(title, Qt::Key_M, 1);
    bar.chooseValue(title, QStringLiteral("Mission"));
    bar.endEdit(title);
    EXPECT_EQ(events,
              (QStringList{"focus",
                           QStringLiteral("key %1 1 in Title").arg(int(Qt::Key_M)),
                           "chosen Mission",
                           "commit Mission",
                           "left Title"}));
}

// Both calls make a tab current, but only select() raises itemSelected, so the first tab never
// appears in the list.
TEST(CommandBar, SelectionByTheUserIsRaisedAndByProgramOnlyShown)
{
    CommandBar bar(QStringLiteral("Tabs"), Style::TabStrip);
    Item* first = bar.items().add("8.1", " First", ItemKind::ListEntry);
    Item* second = bar.items().add("8.2", " Second", ItemKind::ListEntry);
    QStringList selected;
    QObject::connect(&bar, &CommandBar::itemSelected, [&](Item* i) { selected << i->key(); });
    bar.setCurrentItem(first);
    bar.select(second);
    EXPECT_EQ(selected, QStringList{"8.2"});
    EXPECT_EQ(bar.currentItem(), second);
    // Removing the current tab leaves the bar with no current item; the neighbouring tab is not
    // chosen in its place.
    bar.items().remove(second);
    EXPECT_EQ(bar.currentItem(), nullptr);
}

// Covers an item removed together with its parent while a caller still owns a reference. It must
// remain readable, report no parent and no position, and send nothing more to the bar.
TEST(CommandBar, ARemovedItemHeldByACallerStaysReadableAndQuiet)
{
    MenuStrip strip;
    // Taking shared ownership is what keeps the item alive; the raw pointer from find() would
    // dangle once the sub-menu is destroyed.
    std::shared_ptr<Item> held = strip.bar.find("SendTo_Email")->shared_from_this();
    int changes = 0;
    QObject::connect(&strip.bar, &CommandBar::itemChanged, [&] { ++changes; });
    // Removes the parent, not the held item, so the held item is detached by the recursion in
    // forgetKeys().
    strip.file->subItems().remove(QStringLiteral("File_SendTo"));
    // The caption is still stored, but changed() returns early for a detached item, so the counter
    // stays at 0.
    held->setCaption("Gone");
    EXPECT_TRUE(held->isDetached());
    EXPECT_EQ(held->parentItem(), nullptr);
    EXPECT_EQ(held->position(), 0);
    // The item still points to this bar, so it is the detached check that refuses the click.
    EXPECT_FALSE(strip.bar.click(held.get()));
    EXPECT_EQ(changes, 0);
}

// Gives one caption and what both caption functions should make of it, so that the two readings of
// "&" are kept consistent.
struct CaptionCase
{
    const char* name;
    const char* caption;
    char16_t accessKey; // 0 when none
    const char* plain;
};

class Caption : public ::testing::TestWithParam<CaptionCase>
{
};

TEST_P(Caption, AmpersandMarksTheAccessKeyAndDoubledStandsForItself)
{
    // A row with 0 gives the null character, which equals the default QChar returned when no
    // marker is found.
    EXPECT_EQ(captionAccessKey(GetParam().caption), QChar(GetParam().accessKey));
    EXPECT_EQ(captionPlainText(GetParam().caption), GetParam().plain);
}

// In "R&&D &Plan" the pair is skipped as a literal and the later single marker gives p, in lower
// case. The "&" ending "Notes&" has nothing after it to mark, so it gives no key and is dropped
// from the shown text. A digit can be a key as well, as in "&1".
const CaptionCase kCaptionCases[] = {
    {"FirstLetter", "&File", u'f', "File"},
    {"InsideAWord", "Open Samp&le...", u'l', "Open Sample..."},
    {"DoubledIsALiteral", "R&&D &Plan", u'p', "R&D Plan"},
    {"OnlyDoubled", "Save && Close", 0, "Save & Close"},
    {"TrailingMarker", "Notes&", 0, "Notes"},
    {"NoMarker", "Plan Setup", 0, "Plan Setup"},
    {"NumberedRecentFile", "&1 /plans/a.wxp", u'1', "1 /plans/a.wxp"},
};

INSTANTIATE_TEST_SUITE_P(CommandBar, Caption, ::testing::ValuesIn(kCaptionCases), testsupport::CaseName{});

} // namespace
