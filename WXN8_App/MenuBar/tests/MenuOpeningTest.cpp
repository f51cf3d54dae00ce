/*
 * Opens menus on a fixture and checks what the opening does to the entries: whether they are
 * shown, enabled or checked, and what caption, tag and submenu they get. A test first puts state
 * into the fixture's application, command targets or menu bar, then calls OnMenuOpen with the
 * menu's item and reads the entries back by key. The order matters, since the expectations
 * describe the state found at that opening. Several tests open the same menu again on one fixture,
 * which shows that an opening also takes back what an earlier one set.
 */
#include "MenuDoubles.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "testsupport/CaseNames.h"

using namespace menutest;
using platform::commandbar::ItemKind;

namespace {

// Reads the tags rather than the captions, because the tag holds the full path while the caption
// is numbered and may be shortened. Hidden slots are skipped, so a path left in the tag of an
// unused slot does not count as shown.
QStringList shownRecentFiles(MenuFixture& f)
{
    QStringList shown;
    for (int n = 1; n <= 4; ++n) {
        Item& entry = f.menu(u"File_MRU"_s + QString::number(n));
        if (entry.visibility() == 1)
            shown.append(entry.tag());
    }
    return shown;
}

// Flattens a submenu to one string per entry: key, caption and kind code, then "checked" and the
// tag where present. An entry without a key begins with a bar, as in "|Start a new plan|200|2001",
// and an entry with no key, caption or tag of kind 204 becomes "||204".
QStringList entriesOf(const Item& list)
{
    QStringList entries;
    for (const auto& entry : list.subItems().items())
        entries.append(entry->key() + u'|' + entry->caption() + u'|' + QString::number(entry->kindCode()) +
                       (entry->isChecked() ? u"|checked"_s : QString()) +
                       (entry->tag().isEmpty() ? QString() : u"|"_s + entry->tag()));
    return entries;
}

struct RecentCase
{
    const char* name;
    QStringList files;
    bool planOpen;
    // The paths expected in the visible slots, in slot order.
    QStringList shown;
};

// Failures name the case.
using testsupport::PrintTo;

} // namespace

class RecentFiles : public ::testing::TestWithParam<RecentCase>
{
};

TEST_P(RecentFiles, ShowAtMostFourWithoutTheOpenPlan)
{
    const RecentCase& c = GetParam();
    MenuFixture f;
    if (c.planOpen)
        f.app.openSeedPlan();
    // Assigned after the plan is opened, so the list holds exactly the case's files when the menu
    // opens.
    f.app.recentFiles = c.files;
    f.bar.OnMenuOpen(&f.menu(u"Desktop_File"_s));
    EXPECT_EQ(shownRecentFiles(f), c.shown);
    // The separator follows the files shown, not the files given: in only_the_open_plan one file
    // is given, none is shown, and the separator has to be hidden.
    EXPECT_EQ(f.menu(u"File_Sep4"_s).visibility(), c.shown.isEmpty() ? 0 : 1);
    // Numbers count the shown entries, without a gap for the plan left out. In
    // open_plan_among_others the file two.sbp is second in the given list but has to appear in
    // File_MRU1 with a caption starting "&1 ".
    for (int n = 1; n <= c.shown.size(); ++n) {
        const QString caption = f.menu(u"File_MRU"_s + QString::number(n)).caption();
        EXPECT_TRUE(caption.startsWith(u'&' + QString::number(n) + u' ')) << caption.toStdString();
    }
}

// In "six" the open plan is not in the list, so the cut after four is tested alone. The last two
// cases depend on "/home/user/Plans/My Plan.sbp" being the path of the plan that openSeedPlan
// opens; if that path changes there, it has to change here too, or the entry is no longer left
// out.
const RecentCase kRecentCases[] = {
    {"none", {}, false, {}},
    {"three",
     {u"/a/one.sbp"_s, u"/a/two.sbp"_s, u"/a/three.sbp"_s},
     false,
     {u"/a/one.sbp"_s, u"/a/two.sbp"_s, u"/a/three.sbp"_s}},
    {"six",
     {u"/a/1.sbp"_s, u"/a/2.sbp"_s, u"/a/3.sbp"_s, u"/a/4.sbp"_s, u"/a/5.sbp"_s, u"/a/6.sbp"_s},
     true,
     {u"/a/1.sbp"_s, u"/a/2.sbp"_s, u"/a/3.sbp"_s, u"/a/4.sbp"_s}},
    {"only_the_open_plan", {u"/home/user/Plans/My Plan.sbp"_s}, true, {}},
    {"open_plan_among_others", {u"/home/user/Plans/My Plan.sbp"_s, u"/a/two.sbp"_s}, true, {u"/a/two.sbp"_s}},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(MenuOpening, RecentFiles, ::testing::ValuesIn(kRecentCases), testsupport::CaseName{});

// Every recent plan is named by its file name; plans of the same name also by the last folders that tell them apart.
struct RecentNameCase
{
    const char* name;
    QStringList files;
    // One caption per file, in the same order. A case should stay within four files, since the
    // test reads one File_MRU slot for each of them.
    QStringList captions;
};

const RecentNameCase kRecentNameCases[] = {
    {"DifferentNames",
     {u"/home/ann/Documents/Business plans/2026/Coffee roaster.sbp"_s, u"/tmp/x/Window Cleaning.sbp"_s},
     {u"&1 Coffee roaster.sbp"_s, u"&2 Window Cleaning.sbp"_s}},
    {"SameNameInTwoFolders",
     {u"/home/ann/a/HarbourStreetBakery.sbp"_s, u"/home/ann/b/HarbourStreetBakery.sbp"_s},
     {u"&1 HarbourStreetBakery.sbp (a)"_s, u"&2 HarbourStreetBakery.sbp (b)"_s}},
    {"SameNameInFoldersOfTheSameName",
     {u"/home/ann/Plans/Bakery.sbp"_s, u"/home/ann/Other.sbp"_s, u"/media/usb/Plans/bakery.sbp"_s},
     {u"&1 Bakery.sbp (ann/Plans)"_s, u"&2 Other.sbp"_s, u"&3 bakery.sbp (usb/Plans)"_s}},
    {"OneFolderAtTheEndOfTheOther",
     {u"/Plans/Bakery.sbp"_s, u"/old/Plans/Bakery.sbp"_s},
     {u"&1 Bakery.sbp (/Plans)"_s, u"&2 Bakery.sbp (/old/Plans)"_s}},
    {"AmpersandInTheName", {u"/a/R&D.sbp"_s}, {u"&1 R&&D.sbp"_s}},
};

class RecentNames : public ::testing::TestWithParam<RecentNameCase>
{
};

TEST_P(RecentNames, NameEachPlanByItsFileAndTellSameNamedPlansApart)
{
    MenuFixture f;
    f.app.recentFiles = GetParam().files;
    f.bar.OnMenuOpen(&f.menu(u"Desktop_File"_s));
    QStringList captions;
    for (int n = 1; n <= GetParam().files.size(); ++n) {
        const Item& entry = f.menu(u"File_MRU"_s + QString::number(n));
        captions.append(entry.caption());
        // However the caption is built, the tag has to keep the path unchanged, as it is what
        // identifies the file.
        EXPECT_EQ(entry.tag(), GetParam().files.at(n - 1));
    }
    EXPECT_EQ(captions, GetParam().captions);
}

INSTANTIATE_TEST_SUITE_P(MenuOpening, RecentNames, ::testing::ValuesIn(kRecentNameCases), testsupport::CaseName{});

TEST(MenuOpening, ALongRecentFileNameIsShortenedInTheMiddleAndKeepsItsFullPathInTheTag)
{
    MenuFixture f;
    const QString path = u"/home/user/Plans/Coffee shop on the corner of the market square, second draft.sbp"_s;
    f.app.recentFiles = {path};
    f.bar.OnMenuOpen(&f.menu(u"Desktop_File"_s));
    const Item& entry = f.menu(u"File_MRU1"_s);
    EXPECT_EQ(entry.tag(), path);
    EXPECT_TRUE(entry.caption().startsWith(u"&1 Coffee"_s)) << entry.caption().toStdString();
    EXPECT_TRUE(entry.caption().endsWith(u".sbp"_s)) << entry.caption().toStdString();
    // The character is the single ellipsis sign, not three dots. Together with the two checks
    // above it fixes the form of the shortened caption, but not its exact length.
    EXPECT_TRUE(entry.caption().contains(QChar(0x2026))) << entry.caption().toStdString();
}

TEST(MenuOpening, WithoutAPlanOnlyRecentFilesAndHowDoIChange)
{
    MenuFixture f;
    // The outline offers a selection and a title although no plan is open. Both have to be
    // ignored: Print_CurrentItem keeps the caption "&Current Item...", whereas the same values
    // with an open plan turn it into "Sales Forecast".
    f.targets->outlinePane.control.selectedItem = u"item"_s;
    f.targets->outlinePane.control.title = u"Sales Forecast"_s;
    f.bar.OnMenuOpen(&f.menu(u"Desktop_File"_s));
    EXPECT_FALSE(f.menu(u"PrintArea_Set"_s).isEnabled());
    EXPECT_EQ(f.menu(u"Print_CurrentItem"_s).caption(), u"&Current Item..."_s);
    f.bar.OnMenuOpen(&f.menu(u"Desktop_View"_s));
    EXPECT_EQ(f.menu(u"View_Tables"_s).subItems().count(), 0);
}

TEST(MenuOpening, PrintAreaEntriesAskOnlyTheTableEditor)
{
    MenuFixture f;
    f.app.openSeedPlan();
    // The pane offers the command, yet the entries have to stay disabled. The empty "asked" list
    // below shows that the pane was not even queried, which a check of the enabled state alone
    // could not prove.
    f.targets->pane.available = {u"File_SetPrintArea"_s};
    f.bar.OnMenuOpen(&f.menu(u"Desktop_File"_s));
    for (const QString& key : {u"PrintArea_Set"_s, u"PrintArea_Show"_s, u"PrintArea_Clear"_s})
        EXPECT_FALSE(f.menu(key).isEnabled()) << key.toStdString();
    EXPECT_TRUE(f.targets->pane.asked.isEmpty());

    // With the table as the active target, the same command name now counts. It enables
    // PrintArea_Set alone, because Show and Clear depend on commands that the table does not list.
    f.targets->active = &f.targets->table;
    f.targets->table.available = {u"File_SetPrintArea"_s};
    f.bar.OnMenuOpen(&f.menu(u"Desktop_File"_s));
    EXPECT_TRUE(f.menu(u"PrintArea_Set"_s).isEnabled());
    EXPECT_FALSE(f.menu(u"PrintArea_Show"_s).isEnabled());
    EXPECT_FALSE(f.menu(u"PrintArea_Clear"_s).isEnabled());
}

TEST(MenuOpening, TheSelectedOutlineItemNamesThePrintAndDeleteEntries)
{
    MenuFixture f;
    f.app.openSeedPlan();
    // The selected pass comes first, so the second one also proves that reopening hides the
    // entries again and clears their captions. The title stays set in both passes; the missing
    // selection alone has to empty the captions.
    for (const bool selected : {true, false}) {
        f.targets->outlinePane.control.selectedItem = selected ? QVariant(u"item"_s) : QVariant();
        f.targets->outlinePane.control.title = u"Sales Forecast"_s;
        f.bar.OnMenuOpen(&f.menu(u"Desktop_File"_s));
        f.bar.OnMenuOpen(&f.menu(u"Desktop_Edit"_s));
        for (const QString& key : {u"Print_CurrentItem"_s, u"Print_Sep1"_s, u"Delete_CurrentItem"_s})
            EXPECT_EQ(f.menu(key).visibility(), selected ? 1 : 0) << key.toStdString();
        EXPECT_EQ(f.menu(u"Print_CurrentItem"_s).caption(), selected ? u"Sales Forecast"_s : QString());
        EXPECT_EQ(f.menu(u"Delete_CurrentItem"_s).caption(), selected ? u"Sales Forecast"_s : QString());
    }
}

TEST(MenuOpening, OutlineEditEntriesNeedTheOutlineToHaveTheFocus)
{
    struct Case
    {
        const char* name;
        bool outlineActive;
        bool moveAndRename;
    };
    // The outline allows the same actions in both cases, and just the active pane differs. Moving
    // and renaming need the focus as well, while Properties and Delete are expected to work from
    // the topic pane too. MoveRight is missing from the allowed actions and so stays disabled
    // either way.
    const Case cases[] = {{"topic pane", false, false}, {"outline pane", true, true}};
    for (const Case& c : cases) {
        MenuFixture f;
        f.app.openSeedPlan();
        f.targets->outlinePane.control.can = {
            u"MoveLeft"_s, u"MoveUp"_s, u"Rename"_s, u"ShowProperties"_s, u"Remove"_s};
        if (c.outlineActive)
            f.targets->active = &f.targets->outlinePane;
        // Gives Edit_Copy to whichever pane is active, so it has to come after the active pane is
        // chosen. Copy is then enabled in both cases, and Paste and Fill_Down, which neither pane
        // offers, are not. The casts to void give both branches of the conditional the same type.
        f.targets->active == &f.targets->pane ? void(f.targets->pane.available = {u"Edit_Copy"_s})
                                              : void(f.targets->outlinePane.available = {u"Edit_Copy"_s});
        f.bar.OnMenuOpen(&f.menu(u"Desktop_Edit"_s));
        EXPECT_EQ(f.menu(u"Edit_MoveLeft"_s).isEnabled(), c.moveAndRename) << c.name;
        EXPECT_EQ(f.menu(u"Edit_MoveUp"_s).isEnabled(), c.moveAndRename) << c.name;
        EXPECT_FALSE(f.menu(u"Edit_MoveRight"_s).isEnabled()) << c.name;
        EXPECT_EQ(f.menu(u"Edit_Rename"_s).isEnabled(), c.moveAndRename) << c.name;
        EXPECT_TRUE(f.menu(u"Edit_Properties"_s).isEnabled()) << c.name;
        EXPECT_TRUE(f.menu(u"Delete_CurrentItem"_s).isEnabled()) << c.name;
        EXPECT_TRUE(f.menu(u"Edit_Copy"_s).isEnabled()) << c.name;
        EXPECT_FALSE(f.menu(u"Edit_Paste"_s).isEnabled()) << c.name;
        EXPECT_FALSE(f.menu(u"Fill_Down"_s).isEnabled()) << c.name;
    }
}

TEST(MenuOpening, ASubmenuOfCommandsThatCannotActIsItselfDisabledUntilItsMenuCloses)
{
    MenuFixture f;
    f.app.openSeedPlan();
    // One usable command is enough to keep its submenu enabled: Fill_Down holds Edit_Fill open to
    // the user although Fill_Right beside it is disabled. The other three submenus have no command
    // the pane offers.
    f.targets->pane.available = {u"Fill_Down"_s};
    f.bar.OnMenuOpen(&f.menu(u"Desktop_Edit"_s));
    EXPECT_TRUE(f.menu(u"Edit_Fill"_s).isEnabled());
    for (const QString& key : {u"Edit_Delete"_s, u"Edit_Sort"_s, u"Edit_FormulaReset"_s})
        EXPECT_FALSE(f.menu(key).isEnabled()) << key.toStdString();
    // Leaving the submenu for another entry of the still open menu keeps what the menu's opening gave it.
    f.bar.OnMenuClose(&f.menu(u"Edit_Fill"_s));
    EXPECT_FALSE(f.menu(u"Fill_Right"_s).isEnabled());
    EXPECT_FALSE(f.menu(u"Edit_Sort"_s).isEnabled());
    // Closed, the menu gives every command back to its shortcut.
    f.bar.OnMenuClose(&f.menu(u"Desktop_Edit"_s));
    // The pane still refuses these commands, so being enabled here means that the disabling lasted
    // just as long as the menu was open.
    for (const QString& key : {u"Fill_Right"_s, u"Edit_Sort"_s, u"Sort_Name"_s})
        EXPECT_TRUE(f.menu(key).isEnabled()) << key.toStdString();
}

TEST(MenuOpening, FormatAndInsertEntriesAskTheActivePane)
{
    MenuFixture f;
    f.app.openSeedPlan();
    f.targets->pane.available = {u"Style_Normal"_s, u"Format_Font"_s, u"Insert_Column"_s, u"Insert_Image"_s};
    f.bar.OnMenuOpen(&f.menu(u"Desktop_Format"_s));
    f.bar.OnMenuOpen(&f.menu(u"Desktop_Insert"_s));
    EXPECT_TRUE(f.menu(u"Style_Normal"_s).isEnabled());
    EXPECT_TRUE(f.menu(u"Format_Font"_s).isEnabled());
    EXPECT_FALSE(f.menu(u"Style_Heading1"_s).isEnabled());
    EXPECT_FALSE(f.menu(u"Format_Cells"_s).isEnabled());
    EXPECT_TRUE(f.menu(u"Insert_Columns"_s).isEnabled());
    EXPECT_TRUE(f.menu(u"Insert_Image"_s).isEnabled());
    EXPECT_FALSE(f.menu(u"Insert_Rows"_s).isEnabled());
    // The entry's key and the command's name differ by one letter: the entry Insert_Columns has to
    // ask the pane for Insert_Column. Asking under the entry's own key would find nothing
    // available and leave it disabled.
    EXPECT_TRUE(f.targets->pane.asked.contains(u"Insert_Column"_s));
    EXPECT_FALSE(f.targets->pane.asked.contains(u"Insert_Columns"_s));
}

TEST(MenuOpening, InsertingOutlineItemsFollowsTheOutlineAndLeavesHiddenEntriesAlone)
{
    MenuFixture f(testsupport::fixture(u"editions/bare"_s), u"MB_bare"_s);
    f.app.openSeedPlan();
    // The expectations tie the one number listed to Insert_Chart; Insert_Table finds no match and
    // is disabled.
    f.targets->outlinePane.control.insertable = {10};
    f.bar.OnMenuOpen(&f.menu(u"Desktop_Insert"_s));
    EXPECT_TRUE(f.menu(u"Insert_Chart"_s).isEnabled());
    EXPECT_FALSE(f.menu(u"Insert_Table"_s).isEnabled());
    // The edition has no organisation charts: the hidden entry keeps the state the open plan gave it.
    EXPECT_EQ(f.menu(u"Insert_Orgchart"_s).visibility(), 0);
    EXPECT_TRUE(f.menu(u"Insert_Orgchart"_s).isEnabled());
}

TEST(MenuOpening, ViewChecksFollowTheNavigatorInstructionsAndToolBar)
{
    struct Case
    {
        bool navigatorVisible;
        int mode;
        bool instructions;
        bool toolbar;
    };
    // The last case hides the navigator while its mode is still 1, and then neither Navigate entry
    // may be checked. The instructions and toolbar go on, off and on again.
    const Case cases[] = {{true, 0, true, true}, {true, 1, false, false}, {false, 1, true, true}};
    // Shared by the cases, so every opening has to clear checks that the previous one set.
    MenuFixture f;
    f.app.openSeedPlan();
    for (const Case& c : cases) {
        f.targets->navigatorPane.visible = c.navigatorVisible;
        f.targets->navigatorPane.mode = c.mode;
        f.targets->instructionsShown = c.instructions;
        f.bar.setShowToolbar(c.toolbar);
        f.bar.OnMenuOpen(&f.menu(u"Desktop_View"_s));
        EXPECT_EQ(f.menu(u"Navigate_Tasks"_s).isChecked(), c.navigatorVisible && c.mode == 0);
        EXPECT_EQ(f.menu(u"Navigate_Outline"_s).isChecked(), c.navigatorVisible && c.mode == 1);
        EXPECT_EQ(f.menu(u"View_Instructions"_s).isChecked(), c.instructions);
        EXPECT_EQ(f.menu(u"View_Toolbar"_s).isChecked(), c.toolbar);
    }
}

TEST(MenuOpening, ViewListsHoldThePlansItemsWithTheShownOneChecked)
{
    MenuFixture f;
    f.app.openSeedPlan();
    const auto outline = f.app.document.plan->Outline();
    QStringList tables;
    QStringList topics;
    // The expected lists come from the plan itself, so they follow the seed plan if it changes.
    // Tables are taken from the qualified items and topics from the nodes, and the menu has to
    // keep the order of each.
    for (const auto& node : outline->QualifiedItems()->items()) {
        if (node->NodeType() == 13 && node->View() == 1)
            tables.append(node->ID());
    }
    for (const auto& node : outline->Nodes()->items()) {
        if (node->NodeType() == 12 || node->NodeType() == 9 || node->NodeType() == 8)
            topics.append(node->ID());
    }
    // Without these guards two empty lists would compare equal and prove nothing, and topics[1]
    // needs at least two topics.
    ASSERT_FALSE(tables.isEmpty());
    ASSERT_GT(topics.size(), 1);
    // The second topic is chosen so that a menu which simply checked its first entry would fail.
    // As the shown item is a topic, no table may be checked.
    f.targets->currentId = topics[1];

    f.bar.OnMenuOpen(&f.menu(u"Desktop_View"_s));
    QStringList listedTables;
    for (const auto& entry : f.menu(u"View_Tables"_s).subItems().items()) {
        listedTables.append(entry->key());
        EXPECT_EQ(entry->kind(), ItemKind::CheckEntry);
        EXPECT_FALSE(entry->isChecked());
    }
    EXPECT_EQ(listedTables, tables);
    EXPECT_EQ(f.menu(u"View_Tables"_s).visibility(), 1);
    QStringList listedTopics;
    QStringList checked;
    for (const auto& entry : f.menu(u"View_Topics"_s).subItems().items()) {
        listedTopics.append(entry->key());
        if (entry->isChecked())
            checked.append(entry->key());
    }
    EXPECT_EQ(listedTopics, topics);
    EXPECT_EQ(checked, QStringList{topics[1]});

    // Opening again rebuilds the lists rather than adding to them.
    f.bar.OnMenuOpen(&f.menu(u"Desktop_View"_s));
    EXPECT_EQ(f.menu(u"View_Topics"_s).subItems().count(), topics.size());
}

TEST(MenuOpening, AViewListOfAnItemKindTheEditionLacksStaysHidden)
{
    MenuFixture f(testsupport::fixture(u"editions/bare"_s), u"MB_bare"_s);
    f.app.openSeedPlan();
    f.bar.OnMenuOpen(&f.menu(u"Desktop_View"_s));
    // The same plan is open as in the test before, so the topics are hidden because of the
    // edition, not for lack of items. The tables list shows that the rest of the menu is still
    // filled.
    EXPECT_EQ(f.menu(u"View_Topics"_s).visibility(), 0);
    EXPECT_EQ(f.menu(u"View_Tables"_s).visibility(), 1);
}

TEST(MenuOpening, HowDoIListsTheEditionsEntriesThenTheShownItemsThenSearch)
{
    MenuFixture f;
    f.bar.OnMenuOpen(&f.menu(u"HowDoI"_s));
    QStringList entries = entriesOf(f.menu(u"HowDoI"_s));
    // Entries 0 to 8 come from the edition, 9 is the uncaptioned entry of kind 204 and 10 is the
    // search.
    ASSERT_EQ(entries.size(), 11);
    EXPECT_EQ(entries[0], u"|Start a new plan|200|2001"_s);
    EXPECT_EQ(entries[8], u"|Back up and restore a plan|200|2004"_s);
    EXPECT_EQ(entries[9], u"||204"_s);
    EXPECT_EQ(entries[10], u"HDI_Search|Search Help...|200"_s);

    platform::xml::XmlDocument section;
    ASSERT_TRUE(section.loadXML(u"<tables><caption>Tables</caption>"
                                u"<item><caption>Enter numbers</caption><helpid>1202</helpid></item></tables>"_s));
    FakeWorkspaceComponent component;
    component.howDoI = section.documentElement();
    f.targets->workspace = &component;
    f.bar.OnMenuOpen(&f.menu(u"HowDoI"_s));
    entries = entriesOf(f.menu(u"HowDoI"_s));
    // The section adds two entries to the eleven. Its caption becomes an entry of kind 204 at 9,
    // its item follows at 10 with the help id as tag, and the uncaptioned entry and the search
    // move to 11 and 12.
    ASSERT_EQ(entries.size(), 13);
    EXPECT_EQ(entries[9], u"|Tables|204"_s);
    EXPECT_EQ(entries[10], u"|Enter numbers|200|1202"_s);
    EXPECT_EQ(entries[11], u"||204"_s);

    // The component stays the workspace but has no section any more, so the count has to fall back
    // from 13 to 11.
    component.howDoI = {};
    f.bar.OnMenuOpen(&f.menu(u"HowDoI"_s));
    EXPECT_EQ(f.menu(u"HowDoI"_s).subItems().count(), 11);
}
