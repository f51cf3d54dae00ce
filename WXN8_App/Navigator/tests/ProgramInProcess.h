#pragma once

// The sample edition's program in this process: the real application, main window with its menu bar, navigator and
// plan document, with every question answered Yes, for tests that drive an editor as a user would.
#include "../../Shell/tests/ShellMachine.h"

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace programtest {

/** Answers every question of the program with Yes and closes its dialogs. */
class QuietPrompts : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString& text, Icon) override
    {
        asked << id;
        messages << text;
    }
    bool Question(const QString& id, const QString&) override
    {
        asked << id;
        return true;
    }
    Reply YesNoCancel(const QString& id, const QString&) override
    {
        asked << id;
        return Reply::Yes;
    }
    void ShowDialog(const QString& id, QDialog&) override { asked << id; }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }
    QStringList asked;
    QStringList messages;
};

/** The program's questions answered as QuietPrompts does; the dialogs it shows are handed to `use`. */
struct DialogPrompts : QuietPrompts
{
    void ShowDialog(const QString& id, QDialog& dialog) override
    {
        asked << id;
        if (use)
            use(dialog);
    }
    std::function<void(QDialog&)> use;
};

/** The sample edition's program, with its main window, over a plan file of the sample edition. */
struct ProgramInProcess
{
    explicit ProgramInProcess(shelltest::ShellMachine& machine)
    {
        // The main window as the program builds it: menu and tool bar (with the progress bar), navigator.
        WXN8_App::DesktopPanes::installMenuBar(WXN8_App::MenuBar::newMenuBar);
        WXN8_App::DesktopPanes::installDesktop(&WXN8_App::Desktop::frmMain::create);
        WXN8_App::DesktopPanes::installNavigator(
            [](QWidget* parent) { return new WXN8_App::Navigator::Navigator(parent); });
        WXN8_App::ShellPrompts::install(&prompts);
        WXN8_Document::DocumentHooks::current().message = [](const WXN8_Document::MessageRequest&) {
            return WXN8_Document::MessageAnswer::Ok;
        };
        WXN8_Workbook::EditorHooks::current().message = [this](const WXN8_Workbook::EditorMessage& message) {
            prompts.asked << message.prompt;
            return WXN8_Workbook::EditorAnswer::Ok;
        };
        WXN8_Workbook::EditorHooks::current().input = [this](const WXN8_Workbook::EditorMessage& message,
                                                             const QString&) {
            prompts.asked << message.prompt;
            return std::optional<QString>(typedLabel);
        };
        Q_UNUSED(machine);
        app = std::make_unique<WXN8_App::Application>();
        app->Init(QStringLiteral("SBP"));
        app->ShowDesktop();
    }
    ~ProgramInProcess()
    {
        app.reset();
        // The main window is let go with deleteLater: it goes now, as it would when the program's event loop ends,
        // rather than inside a later wait of the next program while one of its editors waits on its page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WXN8_Workbook::EditorHooks::reset();
        WXN8_Document::DocumentHooks::reset();
        WXN8_App::ShellPrompts::install(nullptr);
        WXN8_App::DesktopPanes::installNavigator(nullptr);
        WXN8_App::DesktopPanes::installDesktop(nullptr);
        WXN8_App::DesktopPanes::installMenuBar(nullptr);
    }

    bool open(const QString& plan)
    {
        return app->OpenPlan(plan, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal);
    }
    WXN8_App::Desktop::frmMain* window() const
    {
        return dynamic_cast<WXN8_App::Desktop::frmMain*>(app->Desktop().get());
    }
    /** The navigator's plan outline. */
    WXN8_Outline::Outline* outline() const
    {
        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(window()->Navigator());
        return pane ? pane->planOutline()->superOutline()->outline() : nullptr;
    }
    /**
     * The navigator's plan outline clicked on an item's row with the mouse: the row is highlighted, the outline takes
     * the focus from the page and the page shows the item, as under a user's hand.
     */
    void click(const QString& id)
    {
        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(window()->Navigator());
        ASSERT_NE(pane, nullptr);
        pane->setNavigationMode(1);
        QApplication::setActiveWindow(window());
        QTreeWidget* tree = outline()->treeView();
        QTreeWidgetItem* row = outline()->nodeItem(id);
        ASSERT_NE(row, nullptr) << "no outline row for " << id.toStdString();
        tree->scrollToItem(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
        QApplication::processEvents();
    }
    /** A table the user adds below the item `parent`, titled `title`, then clicked in the outline; its id. */
    QString addUsersTable(const QString& title, const QString& parent)
    {
        WXN8_PlanData::PlanData& data = *app->Document()->Plandata();
        std::shared_ptr<QObject> table = data.Data()->Add(WXN8_PlanData::nodeTable, QString(), parent, QString());
        if (!table)
            return QString();
        table->setProperty("Title", title);
        table->setProperty("IsAddedByUser", true);
        data.Data()->Save(table);
        data.Outline()->Refresh();
        const QString id = table->property("ID").toString();
        click(id);
        return id;
    }
    /** A menu bar entry picked as the user does: its menu ("Desktop_Edit") opens, then the entry, enabled, is chosen. */
    void pick(const QString& menu, const QString& entry)
    {
        auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(window()->MenuBar());
        ASSERT_NE(bar, nullptr);
        bar->OnMenuOpen(&bar->menuStrip().item(menu));
        ASSERT_TRUE(bar->menuStrip().item(entry).isEnabled()) << entry.toStdString();
        bar->OnCommand(&bar->menuStrip().item(entry), true);
    }
    /** A menu or tool-bar command as the menu bar sends it to the shown pane. */
    void command(const QString& key)
    {
        WXN8_App::Actions::IComponent* pane = window()->PageView()->GetWorkspace()->activeIComponent();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->ActionAvailable(key)) << key.toStdString();
        pane->DoAction(key);
    }

    QuietPrompts prompts;
    /** What the user types into the table editor's input box (a row label). */
    QString typedLabel;
    std::unique_ptr<WXN8_App::Application> app;
};

} // namespace programtest
