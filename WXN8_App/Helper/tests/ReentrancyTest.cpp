/*
 * Opens help, examples and resources windows while a modal window is still waiting for its answer,
 * and checks that all of them keep working. The fixture connects a Helper and a FakeApplication in
 * both directions and opens a plan. Handlers given to whenModal then act as the user inside the
 * running MsgBoxEx or ShowResources call, and once that call returns the tests check its result
 * and the windows that outlive it.
 */
#include "HelperFakes.h"

#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/frmExamples.h"
#include "WXN8_App/Helper/frmHTMLView.h"
#include "WXN8_App/Helper/frmHelp.h"
#include "WXN8_App/Helper/frmMsgBoxEx.h"

#include <QtGui/QWindow>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace helpertest;

namespace {

const QString kReentrancySummary = QStringLiteral("10000000000000000000000000000100");

class Reentrancy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useProgramTexts();
        // Stops the set-up if the template does not load, since examples() reads its resources
        // from it.
        ASSERT_TRUE(app.templ->Init(QStringLiteral("HLP"), testsupport::fixture(QStringLiteral("edition"))));
        openSeedPlan(app);
        helper.setApplication(&app);
        app.helper = &helper;
        app.desktop->show();
        WXN8_App::HelpLib::setProgramHelpFile(sourceFolder(QStringLiteral("templates/SmallBusinessPlan/help")));
    }
    // The windows outlive the calls that opened them, so they are deleted here, while the
    // application and the helper still exist. Deleting a null pointer does nothing, which covers
    // tests that never opened one of them.
    void TearDown() override
    {
        delete helper.examplesWindow();
        delete helper.resourcesWindow();
        // Held as QPointer because deleting one window may take another with it; its entry then
        // turns null and qDeleteAll passes over it.
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<WXN8_App::frmHelp*>(window))
                windows.append(window);
        }
        qDeleteAll(windows);
        // Carries out pending deleteLater calls now, so that no window is left over for the next
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    XmlNode examples() const
    {
        return app.templ->Resources(QStringLiteral("examples"))->Item(QStringLiteral("examples.") + kReentrancySummary);
    }

    // Declared before helper and so destroyed after it, because helper keeps a pointer to the
    // application.
    FakeApplication app;
    WXN8_App::Helper helper;
};

TEST_F(Reentrancy, HelpAndExamplesOpenedWhileTheMessageWindowRunsKeepWorking)
{
    QPointer<WXN8_App::frmHelp> help;
    bool helpUsable = false;
    whenModal([&](QWidget* modal) {
        help = WXN8_App::HelpLib::ShowContext(1046, QString());
        // Qt blocks input to other windows while a modal one is open, except to its own children.
        // The help window therefore needs the modal window as its transient parent to stay usable.
        helpUsable = help->windowHandle() && help->windowHandle()->transientParent() == modal->windowHandle();
        helper.ShowExample(QVariant::fromValue(examples()));
        // The examples window works while the message waits for its answer.
        QTest::mouseClick(helper.examplesWindow()->findChild<QPushButton*>(QStringLiteral("cmdNext")), Qt::LeftButton);
        // Comes last, because this click ends MsgBoxEx and the steps above must happen while the
        // message is still open.
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    EXPECT_EQ(helper.MsgBoxEx(QStringLiteral("Continue?"), 4 + 32 + 1024), 1);

    ASSERT_FALSE(help.isNull());
    EXPECT_TRUE(helpUsable) << "help opened from a modal window is not blocked by it";
    EXPECT_EQ(help->currentPage(), QStringLiteral("examples.htm"));
    EXPECT_TRUE(help->showPage(QStringLiteral("glossary.htm")));
    WXN8_App::frmExamples* window = helper.examplesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Index 2 is the result of the click made while the message was open. The next click has to
    // lead to 3, which shows that the window still responds after the message has gone.
    EXPECT_EQ(window->currentIndex(), 2);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdNext")), Qt::LeftButton);
    EXPECT_EQ(window->currentIndex(), 3);
}

TEST_F(Reentrancy, AModalResourcesWindowSurvivesAnExamplesCallAndTheAnswerOfAnother)
{
    qint32 inner = 0;
    QPointer<WXN8_App::frmHTMLView> resources;
    whenModal([&](QWidget* modal) {
        resources = qobject_cast<WXN8_App::frmHTMLView*>(modal);
        helper.ShowExample(QVariant::fromValue(examples()));
        // Registered before MsgBoxEx, which does not return until its box is answered. The click
        // on cmdCancel is what makes inner 2.
        whenModal([&](QWidget* box) {
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        }, modal);
        inner = helper.MsgBoxEx(QStringLiteral("Leave the page?"), 1024);
        // Answering the inner box must not close the resources window beneath it. That window is
        // closed by the next line, which lets ShowResources return.
        EXPECT_TRUE(modal->isVisible());
        modal->close();
    });
    helper.ShowResources(QString(), 750, 550, QStringLiteral("resources"), true);
    EXPECT_EQ(inner, 2);
    // The pointer has turned null by itself, so the closed resources window was destroyed and not
    // merely hidden.
    EXPECT_TRUE(resources.isNull());
    ASSERT_NE(helper.examplesWindow(), nullptr);
    EXPECT_TRUE(helper.examplesWindow()->isVisible());
}

} // namespace
