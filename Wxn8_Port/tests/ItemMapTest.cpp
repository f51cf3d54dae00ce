// The item map on the engine's proposals for the fixture plans, driven as a user drives it.

#include "PortTestSupport.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/ItemMap.h"
#include "Wxn8_Port/dialogs/frmItemMap.h"
#include "Wxn8_Port/engine/Import.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineDropdown.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/OpenWatch.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

using namespace porttest;
using namespace Wxn8_Port;

// Loads the rules that the item map and the engine are given. The checks use EXPECT because ASSERT
// returns without a value and so cannot be used in a function that returns one.
std::shared_ptr<WXN8_Template::ItemTypeRules> rules()
{
    QFile file(testsupport::fixture(QStringLiteral("rules.xml")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    platform::xml::XmlDocument document;
    EXPECT_TRUE(document.loadXML(QString::fromUtf8(file.readAll())));
    auto result = std::make_shared<WXN8_Template::ItemTypeRules>();
    result->Deserialize(document.documentElement());
    return result;
}

/** The engine's proposals for the fixture plans in an item map that is shown. */
struct MapFixture
{
    // The map is handed the engine's own list, not a list of its own, so the tests can act on the
    // map and then read the result from the engine's entries. Populating comes first, so that the
    // list is filled when the map gets it.
    explicit MapFixture(bool targetHasData = true)
    {
        engine.setSourcePlandata(source.plan);
        engine.setTargetPlandata(target.plan);
        engine.setLocaleID(QStringLiteral("en-us"));
        engine.Init();
        engine.PopulateItems();
        map.setSource(source.plan);
        // Without data the map gets a blank plan, while the engine keeps the real target and its
        // proposals stay the same.
        map.setTarget(targetHasData ? target.plan : std::make_shared<WXN8_PlanData::PlanData>());
        map.setItems(engine.Items());
        map.setTargetRules(rules());
        map.setLocaleID(QStringLiteral("en-us"));
    }
    // Kept apart from the constructor so that a test can change entries or titles before the map
    // reads them. Everything is expanded because a click needs a visible row, and the short wait
    // lets pending layout and paint events run.
    void start()
    {
        map.Init();
        map.show();
        map.outline()->ExpandAll();
        QTest::qWait(10);
    }
    std::shared_ptr<ImportItem> entry(const QString& key) { return engine.Items()->Item(key); }
    // Tells what the box shows, which may differ from the entry's Import() flag; several tests
    // check both.
    bool ticked(const QString& key) { return map.outline()->IsChecked(key); }
    /** A click on the item's text, as the user selects it. */
    void click(const QString& key)
    {
        auto* view = map.outline()->treeView();
        QTreeWidgetItem* node = map.outline()->nodeItem(key);
        ASSERT_TRUE(node);
        // The row's rectangle is in viewport coordinates, so the item has to be scrolled into view
        // first or the click would land outside the visible part.
        view->scrollToItem(node);
        const QRect rect = view->visualItemRect(node);
        // The click lands five pixels inside the right edge, away from the tick box and the
        // expander on the left. With a right edge at 200 it is at 195.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 5, rect.center().y()));
    }
    /** The user ticks or unticks the item's box (a refused change is undone when the key goes up). */
    void tick(const QString& key, bool on)
    {
        map.outline()->nodeItem(key)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        QTest::keyRelease(map.outline()->treeView(), Qt::Key_Space);
    }
    // Finds the widget by its object name and returns null when there is none, so a renamed widget
    // breaks the tests that ask for it.
    QLabel* label(const char* name) { return map.findChild<QLabel*>(QString::fromLatin1(name)); }
    QRadioButton* option(const char* name) { return map.findChild<QRadioButton*>(QString::fromLatin1(name)); }

    // The plans come first and the map after the engine, so the map is destroyed before the engine
    // and the engine before the plans. All members, the scripted user included, exist before the
    // constructor's body runs.
    PlanCopy source{QStringLiteral("source-plan.xml")};
    PlanCopy target{QStringLiteral("target-plan.xml")};
    Import engine;
    ItemMap map;
    ScriptedUser user;
};

TEST(ItemMap, TicksTheItemsTheEngineImportsAndHidesContentsAndAppendix)
{
    MapFixture f;
    // The engine leaves this entry unmarked. Setting the flag by hand makes one that claims to be
    // imported but has nowhere to go: its box stays empty, and showing the map does not clear the
    // flag.
    f.entry(id(1, 120))->setImport(true); // flagged, but without target and not added as new
    f.start();
    for (const QString& key : {id(1, 100), id(1, 110), id(1, 900), id(2, 100), id(2, 900), id(4, 1)})
        EXPECT_TRUE(f.ticked(key)) << key.toStdString();
    EXPECT_FALSE(f.ticked(id(1, 120)));
    EXPECT_TRUE(f.entry(id(1, 120))->Import()); // kept as it was
    EXPECT_FALSE(f.ticked(id(3, 200)));
    EXPECT_FALSE(f.map.outline()->IsAvailable(id(4, 3))); // the table of contents
    EXPECT_EQ(f.label("Label1")->text(), portText(QStringLiteral("item-map"), QStringLiteral("defaulttitle")));
    EXPECT_TRUE(f.label("Label4")->isVisible());
}

// The chart has no target and may not be added, so neither option applies. The reason is shown in
// place of the choices when the item is selected, and again as a message when its box is ticked.
TEST(ItemMap, AnItemThatCannotBeImportedShowsNoChoicesAndRefusesItsTick)
{
    MapFixture f;
    f.start();
    f.click(id(3, 200));
    EXPECT_EQ(f.label("Label1")->text(),
              QStringLiteral("Sales by Month") +
                  portText(QStringLiteral("item-map"), QStringLiteral("title-append-cannot-import")));
    EXPECT_FALSE(f.option("Option2")->isVisible());
    EXPECT_FALSE(f.option("Option3")->isVisible());
    EXPECT_FALSE(f.label("Label4")->isVisible());
    EXPECT_EQ(f.label("Label5")->text(), f.entry(id(3, 200))->Reason());

    // The refused tick has to leave the box empty and the entry unmarked, and to give exactly one
    // message.
    f.tick(id(3, 200), true);
    EXPECT_FALSE(f.ticked(id(3, 200)));
    EXPECT_FALSE(f.entry(id(3, 200))->Import());
    EXPECT_EQ(f.user.messages, QStringList{f.entry(id(3, 200))->Reason()});
}

// A received item's title names a picture of this machine as markup: the map shows the title as written and
// never loads the picture.
TEST(ItemMap, AReceivedTitleShowsAsWrittenAndLoadsNothingItNames)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString picture = outside.filePath(QStringLiteral("private.png"));
    // A real image is needed: a missing file could not be opened in any case, and the check at the
    // end would then prove nothing.
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    // Set up after the image has been saved, so the test's own write comes before the watch.
    testsupport::OpenWatch watch(picture);
    const QString title = QStringLiteral("<img src=\"%1\">Sales").arg(picture);

    MapFixture f;
    // Covers both ways the title is shown, alone for the topic and with an added text for the
    // chart that cannot be imported. The titles are set before start(), so the map sees them from
    // the beginning.
    for (const QString& key : {id(1, 100), id(3, 200)}) {
        const auto item = f.source.plan->Outline()->QualifiedItems()->Item(key);
        ASSERT_TRUE(item) << key.toStdString();
        item->setTitle(title);
    }
    f.start();
    f.click(id(1, 100));
    EXPECT_EQ(f.label("Label1")->text(), title);
    f.click(id(3, 200));
    EXPECT_TRUE(f.label("Label1")->text().startsWith(title));
    // Paints the whole map, since a label that took the title for markup might load the picture
    // only when drawn.
    f.map.grab();
    EXPECT_FALSE(watch.opened());
}

TEST(ItemMap, TickingAnItemWithoutTargetAddsItAsNewAndUntickingKeepsThat)
{
    MapFixture f;
    f.start();
    // The item has no target, so ticking it can only mean adding it: both flags are set, the item
    // becomes selected and the add option is chosen. Unticking clears the import flag alone, so
    // the choice is still there when the item is ticked again.
    f.tick(id(1, 120), true);
    EXPECT_TRUE(f.entry(id(1, 120))->Import());
    EXPECT_TRUE(f.entry(id(1, 120))->AddAsNew());
    EXPECT_EQ(f.map.outline()->SelectedItem(), id(1, 120));
    EXPECT_TRUE(f.option("Option2")->isChecked());
    f.tick(id(1, 120), false);
    EXPECT_FALSE(f.entry(id(1, 120))->Import());
    EXPECT_TRUE(f.entry(id(1, 120))->AddAsNew());
}

// Clearing all boxes changes only the import flags. Ticking all follows the rules for a single
// tick: an item without a target is added as new, one with a target keeps replacing it, and one
// that cannot be imported stays off.
TEST(ItemMap, TickAllAndUntickAll)
{
    MapFixture f;
    f.start();
    f.map.findChild<QPushButton*>(QStringLiteral("UnCheckAll"))->click();
    for (const auto& entry : f.engine.Items()->Items()) {
        EXPECT_FALSE(entry->Import()) << entry->SourceItem()->ID().toStdString();
    }
    EXPECT_FALSE(f.entry(id(1, 100))->AddAsNew()); // untouched
    f.map.findChild<QPushButton*>(QStringLiteral("CheckAll"))->click();
    EXPECT_TRUE(f.ticked(id(1, 120)));
    EXPECT_TRUE(f.entry(id(1, 120))->AddAsNew());  // no target
    EXPECT_FALSE(f.entry(id(1, 100))->AddAsNew()); // has one
    EXPECT_FALSE(f.ticked(id(3, 200)));            // not importable
    EXPECT_FALSE(f.entry(id(3, 200))->Import());
}

// Selects a table and then a topic in the same map, which also shows that the layout is put back
// after the replace option has moved up.
TEST(ItemMap, WithoutAddingTheReplaceOptionTakesTheAddOptionsPlace)
{
    MapFixture f;
    f.start();
    f.click(id(2, 100)); // a table in both plans: it can only replace
    EXPECT_FALSE(f.option("Option2")->isVisible());
    EXPECT_TRUE(f.option("Option3")->isVisible());
    // A hidden widget keeps its position, so the two can be compared even though the add option is
    // not visible.
    EXPECT_EQ(f.option("Option3")->y(), f.option("Option2")->y());
    EXPECT_TRUE(f.option("Option3")->isChecked());
    EXPECT_EQ(f.label("Label2")->text(), QStringLiteral("Start-up"));

    f.click(id(1, 100)); // a topic: add or replace, the target chosen in the drop-down
    EXPECT_TRUE(f.option("Option2")->isVisible());
    EXPECT_GT(f.option("Option3")->y(), f.option("Option2")->y());
    EXPECT_TRUE(f.map.dropdown()->isVisible());
    EXPECT_EQ(f.map.dropdown()->SelectedItem(), id(1, 100));
}

TEST(ItemMap, PickingATargetOfAnotherKindIsRefused)
{
    MapFixture f;
    f.start();
    f.click(id(1, 100));
    // Imitates a choice in the drop-down. Setting the selection and emitting the click are
    // separate steps, and the second one is made by hand to tell the map about the choice.
    auto pick = [&](const QString& key) {
        f.map.dropdown()->setSelectedItem(key);
        emit f.map.dropdown()->itemClick(key);
    };
    // A table offered as the target of a topic. The entry keeps its target and the drop-down
    // returns to it, so the display and the entry agree again. Topic 300, of the same kind, is
    // then accepted.
    pick(id(2, 100));
    EXPECT_EQ(f.user.messages,
              QStringList{portText(QStringLiteral("item-map"), QStringLiteral("invalid-selection-different-types"))});
    EXPECT_EQ(f.entry(id(1, 100))->TargetItem()->ID(), id(1, 100));
    EXPECT_EQ(f.map.dropdown()->SelectedItem(), id(1, 100));
    pick(id(1, 300));
    EXPECT_EQ(f.entry(id(1, 100))->TargetItem()->ID(), id(1, 300));
}

TEST(ItemMap, ATargetPlanWithoutDataLeavesTheDropDownEmpty)
{
    MapFixture f(false);
    f.start();
    EXPECT_EQ(f.map.dropdown()->combo()->count(), 0);
}

// One way to close the dialog. The button is an object name, except for "escape", which stands for
// the key.
struct Closing
{
    const char* name;
    const char* button; // "escape" presses Esc
    bool accepted;
};

class ItemMapDialog : public testing::TestWithParam<Closing>
{
};

// PromptUserMap() opens a dialog of its own, so the fixture's map is never shown here. The modal
// runner takes the place of the usual wait for the user: it shows the dialog, acts on it and
// returns once it is closed.
TEST_P(ItemMapDialog, AnswersWhatTheUserPressed)
{
    MapFixture f;
    // The engine's own dialog takes its rules from the engine; those the fixture gave to its map
    // do not reach it.
    f.engine.setTargetRules(rules());
    QString title;
    PortLibrary::setModalRunner([&](QDialog& dialog) {
        dialog.show();
        QTest::qWait(10);
        // Stored while the dialog exists, for the check after PromptUserMap() has returned.
        title = dialog.windowTitle();
        // QByteArray compares the characters. Comparing the two plain pointers would tell only
        // whether they are the same address.
        if (QByteArray(GetParam().button) == "escape") {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            if (QByteArray(GetParam().button) == "Command1") {
                // save() does not create folders, so the folder is made first; mkpath() also
                // succeeds when it already exists.
                QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
                auto* map = dialog.findChild<ItemMap*>();
                map->outline()->ExpandAll();
                map->outline()->setSelectedItem(id(1, 100));
                QTreeWidgetItem* node = map->outline()->nodeItem(id(1, 100));
                const QRect rect = map->outline()->treeView()->visualItemRect(node);
                QTest::mouseClick(map->outline()->treeView()->viewport(),
                                  Qt::LeftButton,
                                  {},
                                  QPoint(rect.right() - 5, rect.center().y()));
                EXPECT_TRUE(dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/port-item-map.png")));
            }
            dialog.findChild<QPushButton*>(QString::fromLatin1(GetParam().button))->click();
        }
        // Closes a dialog that is still open, so the run cannot hang. In the Import case this
        // turns up as a failure, because a rejected dialog does not give the expected answer.
        if (dialog.isVisible())
            dialog.done(QDialog::Rejected);
    });
    EXPECT_EQ(f.engine.PromptUserMap(), GetParam().accepted);
    // The runner refers to local variables of this test, so it must be removed before they go out
    // of scope; a later dialog would otherwise use them after their end.
    PortLibrary::setModalRunner({});
    EXPECT_EQ(title, portText(QStringLiteral("frm-item-map"), QStringLiteral("title")));
}

// Only the first button accepts. The second button and the Esc key both have to answer false.
const Closing kClosing[] = {
    {"Import", "Command1", true},
    {"Cancel", "Command2", false},
    {"Escape", "escape", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ItemMapDialog, testing::ValuesIn(kClosing), testsupport::CaseName{});

} // namespace
