/*
 * Checks what the menu bar shows: its layout, captions, button widths, visibility by edition,
 * enabled state, height and checked buttons. The tests build a MenuFixture around a real MenuBar,
 * act on it through the application or the bar's own handlers, and read items back by key. Larger
 * results are flattened to text lines and compared with fixture files, so a deliberate change to
 * the menus needs those files changed as well. No plan is open until openSeedPlan is called, and a
 * second Init stands for binding the same bar to another edition.
 */
#include "MenuDoubles.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "platform/commandbar/widgets/MenuBarView.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QFile>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

using namespace menutest;
using platform::commandbar::ItemCollection;

namespace {

// The kind goes into the fixture lines as its decimal code, so a changed code shows up as a
// changed line even when the menu looks the same.
QString kindName(const Item& item)
{
    return QString::number(item.kindCode());
}

// Walks the tree depth first and appends one line per item, a parent before its children. Two
// spaces per level keep the nesting in the text, so an item at depth 2 starts after four spaces
// and moving it to another parent changes the dump.
void dumpMenu(const ItemCollection& items, int depth, QStringList& lines)
{
    for (const auto& item : items.items()) {
        QStringList fields{item->key(), kindName(*item), item->caption(), item->shortcut(), item->imageKey()};
        // The optional fields are written only when they differ from the usual state, visibility 1
        // and size 0. A plain item therefore has exactly five fields, and any further one marks
        // something special.
        if (item->visibility() != 1)
            fields.append(u"hidden"_s);
        if (item->size() != 0)
            fields.append(u"width "_s + QString::number(item->size()));
        lines.append(QString(depth * 2, u' ') + fields.join(u'|'));
        // An item without children ends the recursion, since the loop then has nothing to visit.
        dumpMenu(item->subItems(), depth + 1, lines);
    }
}

/** The lines of a fixture file; a mismatch leaves the actual lines beside the test program for a look. */
void expectFixture(const QStringList& actual, const QString& name)
{
    QFile file(testsupport::fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Blank lines, including the one after the final newline, are dropped from the expected side
    // only. An empty string in the actual lines would therefore count as a mismatch.
    lines.removeAll(QString());
    EXPECT_EQ(actual, lines) << name.toStdString();
    if (actual != lines) {
        // Slashes in the fixture name become dashes so that the output lands in one folder:
        // layout/menustrip.txt is written as actual-layout-menustrip.txt.
        QFile out(testsupport::built(u"WXN8_App/MenuBar/tests/actual-"_s + QString(name).replace(u'/', u'-')));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.join(u'\n').toUtf8() + "\n");
    }
}

/** The visibility each row of the edition rules writes, as "bar:key=value". */
QStringList visibilityRows(MenuFixture& f)
{
    // The order of these keys is the order of the lines in the visibility fixtures. Adding,
    // removing or moving a key means changing every fixture under visibility/ in the same way.
    static const char16_t* menuKeys[] = {
        u"Navigate_Outline", u"Tools_Resources",  u"Tools_Review",          u"SendTo_Tarnwell",   u"Tools_Update",
        u"File_OpenSample",  u"Options_Tables",   u"Options_Charts",        u"Options_OrgCharts", u"Options_Pyramids",
        u"Help_quendral",    u"Help_TechSupport", u"Help_ProductNews",      u"Help_Web",          u"Tools_Addins",
        u"Help_Glossary",    u"Help_Sep1",        u"Insert_Topic",          u"Insert_Table",      u"Insert_Chart",
        u"Insert_Orgchart",  u"Insert_Pyramid",   u"View_StrategyPyramids", u"View_OrgCharts",    u"Edit_Find",
        u"Edit_Replace",     u"Insert_Image",     u"Insert_HTMLTable",      u"Insert_Symbol",     u"Insert_Hyperlink",
        u"Insert_Sep2",      u"Format_Font",      u"Format_Paragraph",      u"Format_Bullets",    u"Format_Numbering",
        u"Format_Sep1",      u"Options_Topics",   u"Tools_Spellcheck",      u"Tools_Thesaurus",   u"Tools_Sep2"};
    // Some keys stand in both tables because the menu item and the tool bar button carry separate
    // visibility values. The "menu:" and "tool:" prefixes keep their rows apart.
    static const char16_t* toolKeys[] = {
        u"Navigate_Outline", u"Tools_Resources", u"Tools_Review", u"File_OpenSample", u"File_PlanSetup", u"Tools_Sep2"};
    QStringList rows;
    for (const char16_t* key : menuKeys)
        rows.append(u"menu:"_s + QString::fromUtf16(key) + u'=' +
                    QString::number(f.menu(QString::fromUtf16(key)).visibility()));
    for (const char16_t* key : toolKeys)
        rows.append(u"tool:"_s + QString::fromUtf16(key) + u'=' +
                    QString::number(f.tool(QString::fromUtf16(key)).visibility()));
    // The last row holds an image key instead of a visibility, so the icon of this item is
    // compared for each edition too.
    rows.append(u"image:File_PlanSetup="_s + f.menu(u"File_PlanSetup"_s).imageKey());
    return rows;
}

// The sample edition is read from the program's own templates, while the others are small editions
// kept among the test fixtures. A change to the shipped template can therefore alter the result of
// the "sample" case.
QString editionFolder(const QString& name)
{
    return name == u"sample"_s ? sourceFolder(u"templates/SmallBusinessPlan"_s)
                               : testsupport::fixture(u"editions/"_s + name);
}

// Fixture editions get a prefixed id, so "everything" becomes MB_everything, and only the sample
// keeps the id SBP.
QString editionId(const QString& name)
{
    return name == u"sample"_s ? u"SBP"_s : u"MB_"_s + name;
}

} // namespace

// The bar is not bound here (the last argument is false), so the dump holds the design as built,
// before Init applies captions, widths or visibility of an edition.
TEST(MenuBar, BuildsTheMenusAndToolBarOfTheDesign)
{
    MenuFixture f(sourceFolder(u"templates/SmallBusinessPlan"_s), u"SBP"_s, false);
    QStringList strip;
    dumpMenu(f.bar.menuStrip().items(), 0, strip);
    expectFixture(strip, u"layout/menustrip.txt"_s);
    QStringList tools;
    // The tool bar is dumped flat, without sub-items. The last field is empty for a button that is
    // not pressed, so such a line ends with a separator.
    for (const auto& item : f.bar.toolBar().items().items())
        tools.append(QStringList{item->key(),
                                 kindName(*item),
                                 item->caption(),
                                 item->imageKey(),
                                 QString::number(item->size()),
                                 item->isChecked() ? u"pressed"_s : QString()}
                         .join(u'|'));
    expectFixture(tools, u"layout/toolbar.txt"_s);
}

// Tool bar clicks and captions rely on a menu item with the same key, so a button without such a
// partner would have nothing to run. Separators are exempt because they carry no command.
TEST(MenuBar, EveryToolBarKeyNamesAMenuItem)
{
    MenuFixture f;
    for (const auto& item : f.bar.toolBar().items().items()) {
        if (item->kind() != platform::commandbar::ItemKind::ToolSeparator) {
            EXPECT_NE(f.bar.menuStrip().find(item->key()), nullptr) << item->key().toStdString();
        }
    }
}

// One tool bar key with the caption its button must show after binding, which is the menu caption
// with its ampersands and trailing dots removed.
struct CaptionCase
{
    const char* key;
    const char16_t* toolCaption;
};

// Lets the test framework print a case by its key instead of dumping the bytes of the struct.
void PrintTo(const CaptionCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.key);
}

class ToolBarCaptions : public ::testing::TestWithParam<CaptionCase>
{
};

// The fixture has already run Init, so these captions are the ones derived from the menu texts and
// not those of the design.
TEST_P(ToolBarCaptions, TakeTheMenuCaptionWithoutAccessKeysAndEllipsis)
{
    MenuFixture f;
    const QString key = QString::fromLatin1(GetParam().key);
    EXPECT_EQ(f.tool(key).caption(), QString::fromUtf16(GetParam().toolCaption));
}

// The menu captions come from the program's "menubar" texts.
const CaptionCase kCaptionCases[] = {
    {"File_OpenSample", u"Open Sample"},
    {"File_Import", u"Import"},
    {"File_Save", u"Save"},
    {"File_Reports", u"Reports"},
    {"File_PrintPreview", u"Print Preview"},
    {"Navigate_Tasks", u"Wizard Tasks"},
};

using testsupport::PrintTo;
// The key doubles as the test name, so keys must be unique and consist of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(MenuBar, ToolBarCaptions, ::testing::ValuesIn(kCaptionCases), [](const auto& info) {
    return std::string(info.param.key);
});

// Two buttons are added after the first Init and bound by a second one, which shows that Init
// works on whatever items the tool bar holds at that moment. The Command takes the menu caption
// whole, with ampersand and dots. The drop-down button keeps its own caption "x" and receives the
// cleaned text "New" as its tip.
TEST(MenuBar, ToolBarCommandsKeepTheCaptionAndOtherKindsGetATip)
{
    MenuFixture f;
    f.bar.toolBar().items().add(u"File_SaveAs"_s, u"x"_s, platform::commandbar::ItemKind::Command);
    f.bar.toolBar().items().add(u"File_New"_s, u"x"_s, platform::commandbar::ItemKind::DropDownButton);
    f.bar.Init(&f.app);
    EXPECT_EQ(f.tool(u"File_SaveAs"_s).caption(), u"Save &As..."_s);
    EXPECT_EQ(f.tool(u"File_New"_s).caption(), u"x"_s);
    EXPECT_EQ(f.tool(u"File_New"_s).toolTip(), u"New"_s);
}

// By the rule in the test's name, with 71 as the widest button, a width of 32 becomes (32 + 71) /
// 2 = 51.5 and one of 59 becomes 65. Applying it again would give 61.25 and 68, which is the drift
// the repeated Init calls below would reveal. The separator stays at 6.
TEST(MenuBar, ToolBarButtonsGrowHalfWayToTheWidestOnce)
{
    MenuFixture f;
    const auto expectEvened = [&] {
        EXPECT_FLOAT_EQ(f.tool(u"File_Save"_s).size(), 51.5f);
        EXPECT_FLOAT_EQ(f.tool(u"File_PlanSetup"_s).size(), 65.0f);
        EXPECT_FLOAT_EQ(f.tool(u"Navigate_Tasks"_s).size(), 71.0f);
        EXPECT_FLOAT_EQ(f.tool(u"Tools_Sep2"_s).size(), 6.0f);
    };
    expectEvened();
    // The program binds its menu bar again whenever a plan of another edition opens; the buttons keep their widths.
    auto other = std::make_shared<WXN8_Template::Template>();
    ASSERT_TRUE(other->Init(editionId(u"everything"_s), editionFolder(u"everything"_s)));
    // The first round changes the edition and the later ones bind the same edition again, so
    // growth in either situation would be caught.
    for (int plan = 0; plan < 3; ++plan) {
        f.app.templ = other;
        f.bar.Init(&f.app);
        expectEvened();
    }
}

class EditionVisibility : public ::testing::TestWithParam<const char*>
{
};

// Binds a fresh bar to one edition and compares the resulting visibility of the listed items with
// that edition's fixture.
TEST_P(EditionVisibility, FollowsTheEditionsResourcesAndRules)
{
    const QString name = QString::fromLatin1(GetParam());
    MenuFixture f(editionFolder(name), editionId(name));
    expectFixture(visibilityRows(f), u"visibility/"_s + name + u".txt"_s);
}

INSTANTIATE_TEST_SUITE_P(MenuBar,
                         EditionVisibility,
                         ::testing::Values("everything", "bare", "sample"),
                         testsupport::ValueName{});

// The bar goes from the bare edition to the full one and must then match the same fixture as a bar
// that saw only the full one. An item left hidden by the first binding would break the comparison.
TEST(MenuBar, ASecondInitLeavesOnlyTheSecondEditionsVisibility)
{
    MenuFixture f(editionFolder(u"bare"_s), editionId(u"bare"_s));
    auto other = std::make_shared<WXN8_Template::Template>();
    ASSERT_TRUE(other->Init(editionId(u"everything"_s), editionFolder(u"everything"_s)));
    f.app.templ = other;
    f.bar.Init(&f.app);
    expectFixture(visibilityRows(f), u"visibility/everything.txt"_s);
}

TEST(MenuBar, InitFailsWithoutTheApplicationResource)
{
    // The fixture must not bind the bar itself, or the error would leave its constructor instead
    // of reaching errorOf.
    MenuFixture f(editionFolder(u"noapplication"_s), editionId(u"noapplication"_s), false);
    EXPECT_NE(testsupport::errorOf([&] { f.bar.Init(&f.app); }), 0);
    // The rows before the failing one were applied.
    EXPECT_EQ(f.menu(u"Navigate_Outline"_s).visibility(), 0);
}

// Both lists are checked twice. Without a plan only the first is enabled, and after openSeedPlan
// both are, with no further call on the bar in between.
TEST(MenuBar, OnlyTheNoPlanCommandsAreEnabledUntilAPlanOpens)
{
    MenuFixture f;
    const QStringList enabledMenu{u"File_New"_s,
                                  u"File_Open"_s,
                                  u"File_Restore"_s,
                                  u"File_OpenSample"_s,
                                  u"File_MRU1"_s,
                                  u"File_MRU4"_s,
                                  u"File_Exit"_s,
                                  u"Tools_Templates"_s,
                                  u"Tools_Update"_s,
                                  u"Desktop_File"_s,
                                  u"Desktop_Tools"_s,
                                  u"Help_About"_s,
                                  u"Help_Defaults"_s,
                                  u"HowDoI"_s,
                                  u"HDI_Search"_s};
    const QStringList disabledMenu{u"File_Save"_s,
                                   u"File_SendTo"_s,
                                   u"SendTo_Email"_s,
                                   u"Edit_Undo"_s,
                                   u"Insert_Topic"_s,
                                   u"Style_Normal"_s,
                                   u"View_Back"_s,
                                   u"Options_Print"_s,
                                   u"Tools_Resources"_s};
    for (const QString& key : enabledMenu)
        EXPECT_TRUE(f.menu(key).isEnabled()) << key.toStdString();
    for (const QString& key : disabledMenu)
        EXPECT_FALSE(f.menu(key).isEnabled()) << key.toStdString();
    EXPECT_TRUE(f.tool(u"File_OpenSample"_s).isEnabled());
    for (const QString& key : {u"File_Save"_s, u"File_PlanSetup"_s, u"Navigate_Tasks"_s, u"Tools_Resources"_s})
        EXPECT_FALSE(f.tool(key).isEnabled()) << key.toStdString();

    f.app.openSeedPlan();
    for (const QString& key : enabledMenu + disabledMenu)
        EXPECT_TRUE(f.menu(key).isEnabled()) << key.toStdString();
    for (const auto& item : f.bar.toolBar().items().items())
        EXPECT_TRUE(item->isEnabled()) << item->key().toStdString();
}

// Closing a menu must not enable items while no plan is open. With a plan, opening disables what
// the active pane does not offer, and here that pane's set of available keys is empty. Closing
// enables the items again although the pane's answers have not changed.
TEST(MenuBar, ClosingAMenuEnablesItsItemsAgainOnlyWithAPlan)
{
    MenuFixture f;
    f.bar.OnMenuClose(&f.menu(u"Desktop_Edit"_s));
    EXPECT_FALSE(f.menu(u"Edit_Undo"_s).isEnabled());

    f.app.openSeedPlan();
    f.bar.OnMenuOpen(&f.menu(u"Desktop_Edit"_s));
    EXPECT_FALSE(f.menu(u"Edit_Undo"_s).isEnabled());
    EXPECT_FALSE(f.menu(u"Delete_Cells"_s).isEnabled());
    f.bar.OnMenuClose(&f.menu(u"Desktop_Edit"_s));
    EXPECT_TRUE(f.menu(u"Edit_Undo"_s).isEnabled());
    EXPECT_TRUE(f.menu(u"Delete_Cells"_s).isEnabled());
}

TEST(MenuBar, HidingTheToolBarShrinksTheBarToTheMenuStripAndALine)
{
    MenuFixture f;
    // The menu strip takes 23, the tool bar 49 and the line below them 1. Without the tool bar 23
    // + 1 = 24 remain.
    EXPECT_EQ(f.bar.height(), 23 + 49 + 1);
    QSignalSpy resized(&f.bar, &WXN8_App::IMenuBar::Resize);
    f.bar.setShowToolbar(false);
    EXPECT_EQ(f.bar.height(), 24);
    // One change of the setting must announce exactly one resize.
    EXPECT_EQ(resized.count(), 1);
    EXPECT_FALSE(f.bar.ShowToolbar());
    EXPECT_FALSE(f.bar.toolBar().isVisible());
}

TEST(MenuBar, NavigationModeChecksTheMatchingToolBarButton)
{
    struct Case
    {
        bool visible;
        int mode;
        bool tasks;
        bool outline;
    };
    // Mode 0 belongs to the tasks button and mode 1 to the outline button, and a hidden navigator
    // checks neither. The cases share one bar, so each also proves that the check mark of the case
    // before is cleared.
    const Case cases[] = {{true, 0, true, false}, {true, 1, false, true}, {false, 1, false, false}};
    MenuFixture f;
    for (const Case& c : cases) {
        f.bar.NavigationModeChanged(c.visible, c.mode);
        EXPECT_EQ(f.tool(u"Navigate_Tasks"_s).isChecked(), c.tasks);
        EXPECT_EQ(f.tool(u"Navigate_Outline"_s).isChecked(), c.outline);
    }
}

TEST(MenuBar, Screenshot)
{
    MenuFixture f;
    f.app.openSeedPlan();
    QWidget window;
    window.resize(900, 120);
    f.bar.setParent(&window);
    f.bar.setGeometry(0, 0, 900, f.bar.height());
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(testsupport::built(u"WXN8_App/MenuBar/tests/menubar.png"_s)));

    // The File menu as it drops down, with its recent files.
    f.app.recentFiles = {u"/home/user/Plans/Bakery.sbp"_s, u"/home/user/Plans/Consulting practice.sbp"_s};
    // The recent files were set just before this, after the bar was bound, so the entries must be
    // filled in when the menu opens.
    QMenu* file = f.bar.menuStripView()->menuOf(u"Desktop_File"_s);
    ASSERT_NE(file, nullptr);
    // popup returns at once, so the test can go on and grab the open menu. The offset of 23 is the
    // height of the menu strip, which places the menu directly below it.
    file->popup(window.mapToGlobal(QPoint(0, 23)));
    QApplication::processEvents();
    EXPECT_EQ(f.menu(u"File_MRU2"_s).visibility(), 1);
    EXPECT_TRUE(file->grab().save(testsupport::built(u"WXN8_App/MenuBar/tests/menubar-file.png"_s)));
    file->hide();
    // The bar is a member of the fixture, not a heap object. It must leave the window before the
    // window is destroyed, or Qt would delete it as a child and the fixture would destroy it a
    // second time.
    f.bar.setParent(nullptr);
}
