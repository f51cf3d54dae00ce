// The navigator pane in the program's main window, over the sample edition's plan.
#include "WXN8_App/Desktop/tests/DesktopDoubles.h"
#include "testsupport/Modal.h"
#include "testsupport/PrintQt.h"
#include "testsupport/Screenshot.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/ActionTexts.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"
#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/NotReady.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/TopicWrap.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineLibrary.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_Outline/frmInsert.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/SuperOutline.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/Variant.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebEngineSetup.h"

#include <QtTest/QTest>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

// The page view's panes need the browser engine set up before the application object exists.
const bool kMainWindowEnginePrepared = (platform::html::prepareWebEngine(), true);

// Both directions are checked: a click in the outline leads to the page view, and an item shown by
// the page view becomes the outline's selection.
TEST(NavigatorInTheMainWindow, AClickInTheOutlineShowsThatItemInThePageView)
{
    ASSERT_TRUE(kMainWindowEnginePrepared);
    WXN8_App::appResources().setResourceFolder(desktoptest::sourceFolder(QStringLiteral("WXN8_App/resources")));
    // The factory has to be in place before the window is built, so that the window gets the real
    // navigator as its pane.
    WXN8_App::DesktopPanes::installNavigator(
        [](QWidget* parent) { return new WXN8_App::Navigator::Navigator(parent); });
    const QString objectives = QStringLiteral("10000000000000000000000000000110");
    {
        // The inner block destroys all of this before the factory is taken out at the end. Within
        // it the order of declaration counts: the window goes first, then the dispatcher it was
        // given, then the hooks and the application the dispatcher points to.
        desktoptest::TestApplication app;
        WXN8_App::Actions::tests::FakeHooks hooks;
        WXN8_App::Actions::ActionDispatcher dispatcher{&app, &hooks};
        WXN8_App::Desktop::frmMain window;
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        app.desktop = &window;
        window.Init(&app, &dispatcher);
        app.openSeedPlan();
        app.raiseAfterOpen();
        window.ShowPlan();
        // This joins the two panes: a request to show an item that reaches the helper is passed to
        // the window's real page view.
        app.helper.showItem = [&](const QString& id) { return window.PageView()->ShowItem(id, false); };

        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(window.Navigator());
        ASSERT_NE(pane, nullptr);
        pane->setNavigationMode(1);
        WXN8_Outline::SuperOutline* outline = pane->planOutline()->superOutline();
        auto* topics =
            qobject_cast<WXN8_App::PageView::TopicWrap*>(window.PageView()->GetWorkspace()->GetTopicEditor());
        ASSERT_NE(topics, nullptr);
        bool cancel = false;
        // The signal is emitted directly, without a mouse. The flag travels by reference, so a
        // receiver could set it; it has to come back false, meaning that the click was not
        // refused.
        emit outline->outline()->itemClick(objectives, cancel);

        EXPECT_FALSE(cancel);
        // The id is checked at two levels: in the topic editor inside the wrapper, and in the page
        // view as a whole.
        EXPECT_EQ(topics->TopicEditor()->CurrentID(), objectives);
        EXPECT_EQ(window.PageView()->CurrentID(), objectives);
        // An item the page view shows from elsewhere is selected in the outline.
        const QString mission = QStringLiteral("10000000000000000000000000000120");
        EXPECT_TRUE(window.PageView()->ShowItem(mission, false));
        EXPECT_EQ(outline->SelectedItem().section(u'.', -1), mission);
        EXPECT_TRUE(testsupport::saveScreenshot(window, QStringLiteral("navigator-in-main-window")));
    }
    WXN8_App::DesktopPanes::installNavigator(nullptr);
}

// The program's window on the seed plan, with the navigator's plan outline shown; tree charts have no host yet.
class OutlineInTheMainWindow : public ::testing::Test
{
protected:
    // A fatal failure here skips the test body, yet TearDown still runs. It copes with a window or
    // dispatcher that was never made, since reset() on an empty unique_ptr does nothing.
    void SetUp() override
    {
        ASSERT_TRUE(kMainWindowEnginePrepared);
        WXN8_App::appResources().setResourceFolder(desktoptest::sourceFolder(QStringLiteral("WXN8_App/resources")));
        WXN8_App::DesktopPanes::installNavigator(
            [](QWidget* parent) { return new WXN8_App::Navigator::Navigator(parent); });
        // The menu bar is the real one too, so that the tests can open its menus and pick entries.
        // Like the navigator's, its factory must be installed before the window is built.
        WXN8_App::DesktopPanes::installMenuBar(WXN8_App::MenuBar::newMenuBar);
        const auto texts = WXN8_App::appResources().GetResources();
        dispatcher = std::make_unique<WXN8_App::Actions::ActionDispatcher>(
            &app, &hooks, WXN8_App::Actions::ActionTexts(texts->resources(QStringLiteral("misc")), nullptr));
        window = std::make_unique<WXN8_App::Desktop::frmMain>();
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The application knows its desktop before Init, and the window is wired to the
        // application before the plan is opened. ShowPlan comes last, when there is a plan to
        // show.
        app.desktop = window.get();
        window->Init(&app, dispatcher.get());
        app.openSeedPlan();
        app.raiseAfterOpen();
        window->ShowPlan();
        app.helper.showItem = [this](const QString& id) { return window->PageView()->ShowItem(id, false); };
        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(window->Navigator());
        ASSERT_NE(pane, nullptr);
        pane->setNavigationMode(1);
        outline = pane->planOutline()->superOutline();
    }
    void TearDown() override
    {
        // The window goes before the dispatcher, whose bare pointer it was given in Init. The
        // factories are taken out once no window is left.
        window.reset();
        dispatcher.reset();
        WXN8_App::DesktopPanes::installNavigator(nullptr);
        WXN8_App::DesktopPanes::installMenuBar(nullptr);
        // Tests set these two static callbacks with lambdas that may refer to locals of the test
        // body, which are gone by now. Clearing them keeps such a lambda from being called in a
        // later test.
        WXN8_Outline::OutlineLibrary::setYesNoAsker({});
        WXN8_Outline::Outline::setInsertDialogRunner({});
    }

    /** A press and release of a mouse button on the first entry whose caption ends with that title. */
    void click(const QString& title, Qt::MouseButton button = Qt::LeftButton)
    {
        QTreeWidget* tree = outline->outline()->treeView();
        // The caption may carry an outline number before the title, so only its end is compared,
        // at every depth of the tree. Case is ignored, as Qt does without MatchCaseSensitive. If
        // several captions end alike, the first one found is clicked: "Mission" would also match
        // "Our Mission".
        const QList<QTreeWidgetItem*> found = tree->findItems(title, Qt::MatchEndsWith | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << title.toStdString();
        // The item's rectangle is in viewport coordinates and may lie outside the visible part
        // until the tree is scrolled; the click would then miss the item.
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(found.first()).center());
    }

    // SelectedItem may put other parts before the id, separated by dots; the last part is the id.
    // A value without a dot comes back whole, as "plan" does for the root.
    QString selected() const { return outline->SelectedItem().section(u'.', -1); }
    QTreeWidget* tree() const { return outline->outline()->treeView(); }
    // The cast relies on SetUp having installed newMenuBar as the factory.
    WXN8_App::MenuBar::MenuBar& menuBar() const { return *qobject_cast<WXN8_App::MenuBar::MenuBar*>(window->MenuBar()); }
    /** Opens a menu of the menu bar as a click does and tells whether its entry is enabled. */
    bool enabledIn(const QString& menu, const QString& entry) const
    {
        // The menu is opened first so that the state read below is the one for the current
        // selection and keyboard focus, not one left from before.
        menuBar().OnMenuOpen(&menuBar().menuStrip().item(menu));
        return menuBar().menuStrip().item(entry).isEnabled();
    }
    /** A command of the menu bar, as the user picks it. */
    void pick(const QString& entry) const { menuBar().OnCommand(&menuBar().menuStrip().item(entry), true); }
    /** The topic titles of the plan's outline, in outline order. */
    QStringList topicTitles() const
    {
        QStringList titles;
        for (const auto& node : app.document.plan->Outline()->Nodes()->items()) {
            // Charts, tables and other nodes are passed over, so positions in the result count
            // topics only.
            if (node->NodeType() == WXN8_PlanData::nodeTopic)
                titles << node->Title();
        }
        return titles;
    }
    /** Whether a label of the tree is open for editing. */
    bool editing() const
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A line edit with the focus is not enough, as the page has fields of its own; it must lie
        // inside the tree.
        return editor && tree()->isAncestorOf(editor);
    }
    /** Renames the label being edited in the tree. */
    void typeLabel(const QString& text)
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no label is being edited";
        // With the old label selected, the first key replaces it; otherwise the new text could be
        // added to the old.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the typed label once the key's queued commit has run.
        QCoreApplication::processEvents();
    }

    desktoptest::TestApplication app;
    WXN8_App::Actions::tests::FakeHooks hooks;
    std::unique_ptr<WXN8_App::Actions::ActionDispatcher> dispatcher;
    std::unique_ptr<WXN8_App::Desktop::frmMain> window;
    // Not owned: it belongs to the navigator pane and is valid only until TearDown destroys the
    // window.
    WXN8_Outline::SuperOutline* outline = nullptr;
};

TEST_F(OutlineInTheMainWindow, AClickSelectsAnItemAndShowsItsEditorOrTheNotReadyPageWhileItsSetUpIsNotReady)
{
    WXN8_App::PageView::Workspace* workspace = window->PageView()->GetWorkspace();
    const QString mission = QStringLiteral("10000000000000000000000000000120");
    click(QStringLiteral("Mission"));
    EXPECT_EQ(selected(), mission);
    EXPECT_EQ(window->PageView()->CurrentID(), mission);
    EXPECT_TRUE(workspace->GetTopicEditor()->isVisible()) << "a topic shows in its editor";
    EXPECT_FALSE(workspace->notReady()->isVisible());
    EXPECT_EQ(window->PageView()->caption()->text(), QStringLiteral("Mission"));

    // An item whose set-up the plan marks as not ready shows the not-ready page in place of its editor.
    const QString orgChart = QStringLiteral("50000000000000000000000000000100");
    // The setting's key is the prefix IsReady_ with the item's id behind it. It is stored before
    // the click, so that it is there when the page is chosen.
    app.document.plan->Data()->PlanSettings()->Add(QStringLiteral("IsReady_") + orgChart, false);
    click(QStringLiteral("Organizational Chart"));
    EXPECT_EQ(selected(), orgChart);
    EXPECT_EQ(window->PageView()->CurrentID(), orgChart);
    EXPECT_TRUE(workspace->notReady()->isVisible());
    EXPECT_EQ(workspace->notReady()->link()->text(),
              QStringLiteral("This page is not ready yet. Answer the set-up questions first."));
    // The not-ready page fills the whole workspace, leaving nothing of the editor to be seen
    // beside it.
    EXPECT_EQ(workspace->notReady()->geometry(), workspace->rect());
    EXPECT_TRUE(workspace->notReady()->link()->isVisible());
    EXPECT_TRUE(testsupport::saveScreenshot(*window, QStringLiteral("outline-topic-not-ready")));

    // The whole plan has no page of its own; it is selected all the same, and the page stays.
    click(QStringLiteral("Business Plan"));
    EXPECT_EQ(selected(), QStringLiteral("plan"));
    // The selection and the page part ways here: the outline stands on "plan" while the page view
    // keeps the chart's id.
    EXPECT_EQ(window->PageView()->CurrentID(), orgChart);
}

const QString kMission = QStringLiteral("10000000000000000000000000000120");

TEST_F(OutlineInTheMainWindow, AnInstructionPageShowsAPictureOfTheTemplate)
{
    click(QStringLiteral("7.2 Break-even Analysis"));
    auto* view = qobject_cast<WXN8_HTMLViewer::HTMLViewerBasic*>(
        window->PageView()->GetInstructions()->GetHTMLView()->ViewWindow());
    ASSERT_NE(view, nullptr);
    const QString picture = desktoptest::sourceFolder(QStringLiteral("templates/SmallBusinessPlan/breakeven.png"));
    QString shown;
    // The page loads in its own time, so the condition is tried again for up to ten seconds. A
    // missing document, a missing image list or an empty one just means not yet.
    EXPECT_TRUE(platform::html::SyncWait::waitUntil(
        [&] {
            const auto doc = view->document();
            const auto images = doc ? doc->object(QStringLiteral("getElementsByTagName"), {QStringLiteral("img")})
                                    : nullptr;
            const QVariantList items = images ? images->items() : QVariantList();
            if (items.isEmpty())
                return false;
            auto* image = qobject_cast<platform::html::HtmlObject*>(com::objectOf(items.first()));
            // The src attribute is a URL, and it is turned into a local path to compare with the
            // template's file. The variable lives outside the lambda, so a failure prints the last
            // path seen.
            shown = QUrl(com::CStr(image->get(QStringLiteral("src")))).toLocalFile();
            return shown == picture;
        },
        10000))
        << shown.toStdString();
    EXPECT_TRUE(testsupport::saveScreenshot(*window, QStringLiteral("instructions-template-picture")));
}

TEST_F(OutlineInTheMainWindow, ARightClickSelectsTheItemAndShowsItsMenuWithItsCommands)
{
    QStringList enabled;
    // The menu shows itself right after asking; it is looked at, then closed, while it runs.
    QObject::connect(outline, &WXN8_Outline::SuperOutline::contextMenuRequested, [&] {
        // The menu is not open yet when this signal arrives. The timer defers the work until
        // events are handled again, which is while the menu runs.
        QTimer::singleShot(0, [&] {
            static_cast<void>(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; },
                                              testsupport::ModalDeadlineMs));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a menu the list stays empty, and the checks at the end of the test fail.
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                // Only entries the user could pick are kept. The mnemonic mark is removed, so
                // "&Rename" is listed as "Rename".
                if (action->isEnabled() && !action->isSeparator())
                    enabled << action->text().remove(u'&');
            }
            // The window with its menu, as the user sees them.
            QImage picture = window->grab().toImage();
            // The menu is a window of its own and is missing from the grab of the main window. It
            // is painted in at its screen position, mapped to the window's coordinates.
            QPainter painter(&picture);
            painter.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
            painter.end();
            // QImage::save does not create folders, so the folder has to exist first.
            QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
            picture.save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/outline-context-menu.png"));
            // Closing the menu ends its run and lets the right click below return.
            menu->close();
        });
    });
    click(QStringLiteral("Mission"), Qt::RightButton);
    EXPECT_EQ(selected(), kMission);
    EXPECT_TRUE(enabled.contains(QStringLiteral("Rename"))) << enabled.join(u", ").toStdString();
    EXPECT_TRUE(enabled.contains(QStringLiteral("Remove"))) << enabled.join(u", ").toStdString();
}

TEST_F(OutlineInTheMainWindow, F2RenamesTheSelectedTopic)
{
    click(QStringLiteral("Mission"));
    // The key goes to the tree, which has the topic selected by the click; the label editor must
    // be open at once for the text to be typed.
    QTest::keyClick(tree(), Qt::Key_F2);
    EXPECT_TRUE(editing());
    typeLabel(QStringLiteral("Our Mission"));
    EXPECT_TRUE(topicTitles().contains(QStringLiteral("Our Mission"))) << topicTitles().join(u", ").toStdString();
}

TEST_F(OutlineInTheMainWindow, EditRenameAndMoveWorkOnTheSelectedItem)
{
    click(QStringLiteral("Mission"));
    EXPECT_TRUE(enabledIn(QStringLiteral("Desktop_Edit"), QStringLiteral("Edit_Rename")));
    EXPECT_TRUE(enabledIn(QStringLiteral("Desktop_Edit"), QStringLiteral("Edit_MoveUp")));
    pick(QStringLiteral("Edit_MoveUp"));
    // Two titles from position 1 are compared: the first topic stays where it was, while Mission
    // and Objectives have changed places. The selection stays with the moved item, not with its
    // old position.
    EXPECT_EQ(topicTitles().mid(1, 2), QStringList({QStringLiteral("Mission"), QStringLiteral("Objectives")}));
    EXPECT_EQ(selected(), kMission);

    pick(QStringLiteral("Edit_Rename"));
    EXPECT_TRUE(editing());
    typeLabel(QStringLiteral("Purpose"));
    // Position 1 is where the move has put the topic. value() gives an empty string if the list is
    // too short, so the check fails without reading past the end.
    EXPECT_EQ(topicTitles().value(1), QStringLiteral("Purpose"));
}

// A rename from the tree or the Edit menu: the page's heading follows at once.
struct RenameCase
{
    // Used as the ending of the test's name, so it has to be unique and free of spaces.
    const char* name;
    bool fromTheMenu;
};

const RenameCase kRenames[] = {{"F2InTheTree", false}, {"EditRename", true}};

// The fixture already derives from testing::Test, so only the parameter interface is added, not
// TestWithParam, which would bring in that base a second time.
class RenameInTheMainWindow : public OutlineInTheMainWindow, public testing::WithParamInterface<RenameCase>
{
};

TEST_P(RenameInTheMainWindow, ThePageHeadingShowsTheNewTitle)
{
    click(QStringLiteral("Mission"));
    // The old heading is confirmed first; otherwise the check at the end could not show that the
    // rename changed it.
    ASSERT_EQ(window->PageView()->caption()->text(), QStringLiteral("Mission"));
    if (GetParam().fromTheMenu)
        pick(QStringLiteral("Edit_Rename"));
    else
        QTest::keyClick(tree(), Qt::Key_F2);
    typeLabel(QStringLiteral("Our Purpose"));
    // The page is still the same one, so the new heading comes from the rename and not from
    // another item being shown.
    EXPECT_EQ(window->PageView()->CurrentID(), kMission);
    EXPECT_EQ(window->PageView()->caption()->text(), QStringLiteral("Our Purpose"));
}

INSTANTIATE_TEST_SUITE_P(Ways, RenameInTheMainWindow, testing::ValuesIn(kRenames), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(OutlineInTheMainWindow, EditRenameAndMoveStayOfferedWhileTheMenuBarHoldsTheKeyboard)
{
    click(QStringLiteral("Objectives"));
    // The first half of the test depends on the keyboard being in the outline before the menu bar
    // takes it.
    ASSERT_TRUE(tree()->hasFocus() || tree()->isAncestorOf(QApplication::focusWidget()));
    // Escape out of an open menu leaves the keyboard with the menu bar, as the menu bar takes it for its keys.
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    bar->setFocus(Qt::MenuBarFocusReason);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_TRUE(enabledIn(QStringLiteral("Desktop_Edit"), QStringLiteral("Edit_Rename")));
    EXPECT_TRUE(enabledIn(QStringLiteral("Desktop_Edit"), QStringLiteral("Edit_MoveDown")));

    // Once the user has moved on into the page, the outline's commands are no longer the page's.
    window->PageView()->GetWorkspace()->GetTopicEditor()->setFocus();
    // The menu bar takes the focus again, so the two halves differ only in who held it before: the
    // outline in the first, the topic editor now. The holder before the bar decides what is
    // offered.
    bar->setFocus(Qt::MenuBarFocusReason);
    EXPECT_FALSE(enabledIn(QStringLiteral("Desktop_Edit"), QStringLiteral("Edit_Rename")));
}

TEST_F(OutlineInTheMainWindow, TheInsertMenuInsertsANewTopicBesideTheSelectedOne)
{
    QStringList asked;
    // The runner takes the place of the dialog's modal run: it fills in the dialog and accepts it,
    // so no user is needed. It must be set before the command is picked.
    WXN8_Outline::Outline::setInsertDialogRunner([&](WXN8_Outline::frmInsert& dialog) {
        asked << dialog.windowTitle();
        dialog.findChild<QRadioButton*>(QStringLiteral("optChoice0"))->click();
        dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(QStringLiteral("Pricing"));
        dialog.accept();
    });
    click(QStringLiteral("Mission"));
    EXPECT_TRUE(enabledIn(QStringLiteral("Desktop_Insert"), QStringLiteral("Insert_Topic")));
    pick(QStringLiteral("Insert_Topic"));
    // One title recorded means the dialog ran exactly once for the one command.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(topicTitles().contains(QStringLiteral("Pricing"))) << topicTitles().join(u", ").toStdString();
}

TEST_F(OutlineInTheMainWindow, InsertChartIsOfferedOnlyWhileAChartWaitsToBePlacedAgain)
{
    const QString salesMonthly = QStringLiteral("30000000000000000000000000000400");
    // The plan's own outline is asked, not the tree, so the result does not depend on what the
    // tree displays. A null item means the chart is not placed.
    const auto inOutline = [&] { return app.document.plan->Outline()->Nodes()->Item(salesMonthly) != nullptr; };
    QStringList offered;
    bool okEnabled = false;
    WXN8_Outline::Outline::setInsertDialogRunner([&](WXN8_Outline::frmInsert& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstExisting"));
        for (int row = 0; row < list->count(); ++row)
            offered << list->item(row)->text();
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        // The state is read before the click, since a click on a disabled button does nothing and
        // would leave only a missing chart as a sign.
        okEnabled = ok->isEnabled();
        ok->click();
    });
    // Every chart of the seed plan is in its outline, and charts are not made new: nothing to insert.
    click(QStringLiteral("Mission"));
    EXPECT_FALSE(enabledIn(QStringLiteral("Desktop_Insert"), QStringLiteral("Insert_Chart")));

    // Removing asks for confirmation; this answers yes without a box.
    WXN8_Outline::OutlineLibrary::setYesNoAsker([](const QString&, const QString&) { return true; });
    // The chart is located by its id instead of its caption, so it is certain that this very entry
    // is the one removed.
    QTreeWidgetItem* chart = outline->outline()->nodeItem(salesMonthly);
    ASSERT_NE(chart, nullptr);
    tree()->scrollToItem(chart);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(chart).center());
    ASSERT_EQ(selected(), salesMonthly);
    outline->OnCommand(&outline->toolbar()->item(QStringLiteral("Remove")));
    // Fatal, because the rest of the test needs a chart that is out of the outline.
    ASSERT_FALSE(inOutline());

    click(QStringLiteral("Mission"));
    ASSERT_TRUE(enabledIn(QStringLiteral("Desktop_Insert"), QStringLiteral("Insert_Chart")));
    pick(QStringLiteral("Insert_Chart"));
    // The list offers the removed chart and nothing else: all the other charts are still in the
    // outline.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Sales Monthly")});
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(inOutline());
}

TEST_F(OutlineInTheMainWindow, TheOutlineToolBarRemovesAndInsertsAtTheSelectedItem)
{
    QStringList questions;
    WXN8_Outline::OutlineLibrary::setYesNoAsker([&](const QString& prompt, const QString&) {
        questions << prompt;
        return true;
    });
    click(QStringLiteral("Keys to Success"));
    outline->OnCommand(&outline->toolbar()->item(QStringLiteral("Remove")));
    // Fatal, because first() below needs an entry; it also shows that one removal asks one
    // question.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().startsWith(QStringLiteral("Remove \"Keys to Success\"")))
        << questions.first().toStdString();
    EXPECT_FALSE(topicTitles().contains(QStringLiteral("Keys to Success")));

    int dialogs = 0;
    // The dialog is only counted and then rejected: this part checks that the tool bar opens it,
    // while the Insert menu's test covers the insertion itself.
    WXN8_Outline::Outline::setInsertDialogRunner([&](WXN8_Outline::frmInsert& dialog) {
        ++dialogs;
        dialog.reject();
    });
    // The topic selected before has been removed, so another one is selected as the place to
    // insert.
    click(QStringLiteral("Mission"));
    outline->OnCommand(&outline->toolbar()->item(QStringLiteral("InsertTopic")));
    EXPECT_EQ(dialogs, 1);
}

} // namespace
