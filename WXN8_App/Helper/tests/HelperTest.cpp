/*
 * Runs the helper's windows, message boxes, item chooser and wizard against a fake application,
 * then reads back the actions, requests and shown items that it recorded. Each test starts with a
 * template loaded from a fixture edition and with helper and application connected in both
 * directions. A call that opens a modal window does not return until the window closes, so the
 * test first sets up a callback or timer that works the window from inside its event loop. Window
 * settings, web address handlers, registered classes and the log switch belong to the whole
 * process, and the code that touches them clears or restores them.
 */
#include "HelperFakes.h"

#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/frmHTMLView.h"
#include "WXN8_App/Helper/frmMsgBoxEx.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_Log/Logger.h"
#include "common/AppGlobal.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "platform/html/WebBrowser.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QDesktopServices>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace helpertest;
using WXN8_App::Helper;

namespace {

/** Receives the web addresses the program opens instead of a browser. */
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Qt finds the handler by the method name "open", so that method must stay invokable and keep
    // its name. Both schemes are caught so that neither kind of address starts a browser during
    // the test.
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    // The handlers are registered for the whole process; removing them gives later tests the
    // normal behaviour back.
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    // Stored fully encoded, so a percent sequence such as %20 is compared as it was sent and not
    // as a decoded space.
    Q_INVOKABLE void open(const QUrl& url) { opened.append(url.toString(QUrl::FullyEncoded)); }
    QStringList opened;
};

class HelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useProgramTexts();
        // Places remembered by an earlier test or run would override the sizes the tests ask for,
        // so all five settings are removed for both window ids used here.
        for (const char* name : {"resources", "custom"}) {
            for (const char* suffix : {".Left", ".Top", ".Width", ".Height", ".Maximized"})
                common::AppGlobal::DeleteSetting(true, QString(), QString::fromLatin1(name) + QString::fromLatin1(suffix));
        }
        ASSERT_TRUE(app.templ->Init(QStringLiteral("HLP"), testsupport::fixture(QStringLiteral("edition"))));
        helper.setApplication(&app);
        // The link back is needed as well: code that reaches the helper through the application
        // must meet this same object.
        app.helper = &helper;
    }

    void TearDown() override
    {
        // Deleting a null pointer does nothing, so tests that opened no window, or already closed
        // it, need no special case.
        delete helper.resourcesWindow();
        // Windows that delete themselves later wait for an event loop that may not run again.
        // Sending those events now destroys them while the application and the helper still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared before the helper, so it is still there when the helper is destroyed.
    FakeApplication app;
    Helper helper;
};

// Every member of the helper's slot table can be called by name, in any letter case.
const char* const kSlotTable[] = {"Application", "ShowResources", "ShowExample", "LaunchURL", "FormatMyCurrency",
    "ApplyTableOptions", "XMLToFont", "XMLToFColor", "ApplyTextOptions", "GetSelectedItems", "ShowWizard",
    "TopicToBehavior", "GetMembers", "SetMembers", "ModifyMembers", "ShowItem", "FileExists", "ByteArrayToPicture",
    "GetFolder", "GetKeys", "DeleteKey", "GetPublishXML", "PrintPreviewPlan", "PrintPlan", "IsInOutline",
    "GetPresentDir", "GetFilename", "GetPlanActivities", "ShowPlanActivities", "CheckPlanActivities", "IsAncestor",
    "GetNodes", "ArrayToCollection", "ReportWriter", "InstallFolder", "MsgBoxEx", "TempFolder", "CreateDirectory",
    "GetCollection", "AssembleURL", "XMLToDictionary", "GetExportType", "SaveAs", "OpenFile", "DeleteFile",
    "AppDataFolder", "GetSharedFolder", "CommonFilesFolder", "GetTempFileName", "ByteArray2File", "StringToFile",
    "LaunchEmail", "ExportComponent", "SerializeAll", "URLToURN", "StringToDictionary", "URLEncode", "URLDecode",
    "CData", "GetNewGUID", "UpdateExample", "PlanSetup", "PlanSetup_Samples", "File2ByteArray"};

// Looks up each name as written and in lower case, then makes two real calls: a property read that
// must give the application from the set-up, and a method call.
TEST_F(HelperTest, EveryMemberOfTheSlotTableIsReachableByName)
{
    // Guards the table itself: a name dropped by accident changes the count. Adding a member means
    // changing this number too.
    EXPECT_EQ(std::size(kSlotTable), 64u);
    for (const char* name : kSlotTable) {
        EXPECT_TRUE(com::Dispatch::hasMember(&helper, QString::fromLatin1(name))) << name;
        EXPECT_TRUE(com::Dispatch::hasMember(&helper, QString::fromLatin1(name).toLower())) << name;
    }
    EXPECT_EQ(com::objectOf(com::Dispatch::get(&helper, QStringLiteral("application"))), &app);
    QVariantList args{QStringLiteral("a b&c"), false};
    // A space becomes %20 and not a plus sign, and the ampersand becomes %26, so the text can
    // stand as one value in a query.
    EXPECT_EQ(com::Dispatch::call(&helper, QStringLiteral("urlencode"), args).toString(), QStringLiteral("a%20b%26c"));
}

TEST_F(HelperTest, ShowResourcesWithoutArgumentsOpensTheEditionPageAt10x10In750x550)
{
    helper.ShowResources();
    WXN8_App::frmHTMLView* window = helper.resourcesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(750, 550));
    EXPECT_EQ(window->pos(), QPoint(10, 10));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Resources"));
    EXPECT_EQ(window->ContextHelpID(), 738);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(app.actions, QStringList({QStringLiteral("url:resources.htm")}));
    // The action that loads the page must run with this window's viewer as its request, otherwise
    // the page would have no window to appear in.
    EXPECT_EQ(app.requests.last(), window->viewer());
    // The page loads asynchronously, so its address can be checked only after events have been
    // processed for a while.
    ASSERT_TRUE(waitFor([&] {
        return window->viewer()->view()->browser()->currentUrl().endsWith(QStringLiteral("resources.htm"));
    }));
    screenshot(window, QStringLiteral("resources"));
}

// The edition's page asks the user to print it: the way it names prints it from its window.
TEST_F(HelperTest, TheEditionsResourcesPageNamesAWayToPrintThatItsWindowHas)
{
    // A second Init puts the edition from the source tree in place of the fixture edition loaded
    // in SetUp.
    ASSERT_TRUE(app.templ->Init(QStringLiteral("SBP"), sourceFolder(QStringLiteral("templates/SmallBusinessPlan"))));
    helper.ShowResources();
    WXN8_App::frmHTMLView* window = helper.resourcesWindow();
    ASSERT_NE(window, nullptr);
    platform::html::WebBrowser* browser = window->viewer()->view()->browser();
    ASSERT_TRUE(waitFor([&] { return browser->currentUrl().endsWith(QStringLiteral("/resources.htm")); }));
    // The address can change before the content is complete; waiting until the browser is idle
    // makes the text read below that of the whole page.
    ASSERT_TRUE(browser->waitWhileBusy());
    const QString text = browser->runPageScript(QStringLiteral("document.body.innerText")).toString();
    // Fatal on purpose: if the page no longer asks the reader to print, the check for the key
    // combination has no meaning.
    ASSERT_TRUE(text.contains(QStringLiteral("Print them"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ctrl+P"))) << text.toStdString();
    screenshot(window, QStringLiteral("resources-edition"));

    bool printAsked = false;
    QTimer user;
    // Plays the user. The print dialog is modal and holds up the key press below, so only a timer
    // firing inside the dialog's own loop can close it.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The timer keeps firing until a dialog is really on screen; closing one too early could
        // miss it.
        if (!dialog || !dialog->isVisible())
            return;
        // Any dialog is dismissed, so the test cannot hang on the wrong one, but only a print
        // dialog sets the flag.
        printAsked = dialog->inherits("QPrintDialog");
        dialog->reject();
    });
    user.start(20);
    window->activateWindow();
    // The shortcut is meant for the active window, and activation takes effect only once events
    // are processed.
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window; }));
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(printAsked);
}

// Builds a small edition in a temporary folder from two fixture files and an application.xml of
// its own. That file names both a fixed page and an action, so the test can show which of them
// wins.
TEST_F(HelperTest, AnEditionActionCanNameTheResourcesPage)
{
    QTemporaryDir edition;
    for (const char* file : {"appdata.xml", "resources.htm"})
        QFile::copy(testsupport::fixture(QStringLiteral("edition/") + QString::fromLatin1(file)), edition.filePath(QString::fromLatin1(file)));
    QFile application(edition.filePath(QStringLiteral("application.xml")));
    ASSERT_TRUE(application.open(QIODevice::WriteOnly));
    application.write("<application><url_resources>other.htm</url_resources>"
                      "<url_resources_new type=\"eval\">PageFor(Plan)</url_resources_new></application>");
    // Closing writes the buffered text to disk, which must happen before Init reads the folder.
    application.close();
    ASSERT_TRUE(app.templ->Init(QStringLiteral("HLP"), edition.path()));
    XmlDocument answer;
    answer.loadXML(QStringLiteral("<result>resources.htm</result>"));
    // The fake application returns this node for the action. The action is evaluated first, its
    // answer "resources.htm" then becomes the page to load, and the fixed "other.htm" is not used.
    app.actionResult = answer.documentElement();

    helper.ShowResources();
    EXPECT_EQ(app.actions, QStringList({QStringLiteral("eval:PageFor(Plan)"), QStringLiteral("url:resources.htm")}));
}

// Stored places use fifteen units for a pixel: 3000 / 15 = 200 and 1500 / 15 = 100 give the
// position, and 6000 / 15 = 400 replaces the requested width of 500. The height of 400 comes from
// the argument, so the two equal numbers in the expected size have different sources.
TEST_F(HelperTest, ShowResourcesTakesTheRememberedPlaceOfItsId)
{
    common::AppGlobal::SaveSetting(true, QString(), QStringLiteral("custom.Left"), QStringLiteral("3000"));
    common::AppGlobal::SaveSetting(true, QString(), QStringLiteral("custom.Top"), QStringLiteral("1500"));
    common::AppGlobal::SaveSetting(true, QString(), QStringLiteral("custom.Width"), QStringLiteral("6000"));
    common::AppGlobal::SaveSetting(true, QString(), QStringLiteral("custom.Height"), QStringLiteral("not a number"));
    helper.ShowResources(QStringLiteral("resources.htm"), 500, 400, QStringLiteral("custom"));
    WXN8_App::frmHTMLView* window = helper.resourcesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pos(), QPoint(200, 100));
    // A value that is no number keeps the size the caller asked for.
    EXPECT_EQ(window->size(), QSize(400, 400));
}

TEST_F(HelperTest, ShowResourcesReusesTheVisibleWindowAndAModalCallReplacesIt)
{
    helper.ShowResources();
    QPointer<WXN8_App::frmHTMLView> first = helper.resourcesWindow();
    // A size that matches neither the defaults nor the next call, so it shows whether the window
    // was left alone and, later, whether its place was handed on.
    first->resize(600, 300);
    helper.ShowResources(QString(), 900, 700);
    // While the window is visible, a new call keeps it and ignores the requested 900 by 700.
    EXPECT_EQ(helper.resourcesWindow(), first.data());
    EXPECT_EQ(first->size(), QSize(600, 300));

    // A QPointer turns null when its window is destroyed, which is how the end of the test can
    // tell destroyed windows from hidden ones.
    QPointer<WXN8_App::frmHTMLView> modal;
    bool fresh = false;
    // Registered before the modal call, because that call returns only after the window has been
    // closed.
    whenModal([&](QWidget* window) {
        modal = qobject_cast<WXN8_App::frmHTMLView*>(window);
        // A fresh window, placed where the replaced one was left.
        fresh = modal && modal != first && modal->size() == QSize(600, 300);
        window->close();
    });
    helper.ShowResources(QString(), 750, 550, QStringLiteral("resources"), true);
    EXPECT_TRUE(fresh);
    // The windows are destroyed some time after they close, so the test waits for both pointers to
    // turn null.
    EXPECT_TRUE(waitFor([&] { return first.isNull() && modal.isNull(); })) << "both windows close for good";
    EXPECT_EQ(helper.resourcesWindow(), nullptr);
}

// A colon anywhere makes the name a web address, even in the drive path of the second call.
// Nothing opens in the resources window and no page action runs.
TEST_F(HelperTest, ANameWithAColonGoesToTheWebThroughTheRedirectService)
{
    UrlCatcher catcher;
    helper.ShowResources(QStringLiteral("https://example.org/a b"));
    helper.ShowResources(QStringLiteral("C:\\plans\\x.htm"));
    EXPECT_EQ(helper.resourcesWindow(), nullptr);
    ASSERT_EQ(catcher.opened.size(), 2);
    // The whole address travels as one value behind the redirect prefix, so its own colon, slashes
    // and space are escaped as %3A, %2F and %20.
    EXPECT_EQ(catcher.opened.first(),
        common::AppGlobal::RedirectURL() + QStringLiteral("https%3A%2F%2Fexample.org%2Fa%20b"));
    EXPECT_TRUE(app.actions.isEmpty());
}

TEST_F(HelperTest, AFileNameWithMarkupCharactersStaysText)
{
    // Pasted unescaped into markup, the quote in this name could end a value and start a type of
    // its own. The recorded action must still be of type "url" and carry the complete name.
    helper.ShowResources(QStringLiteral("a&b<c\" type=\"x.htm"));
    ASSERT_NE(helper.resourcesWindow(), nullptr);
    EXPECT_EQ(app.actions, QStringList({QStringLiteral("url:a&b<c\" type=\"x.htm")}));
}

TEST_F(HelperTest, ClosingThePlanUnloadsTheResourcesWindow)
{
    helper.ShowResources();
    QPointer<WXN8_App::frmHTMLView> window = helper.resourcesWindow();
    app.closePlan();
    // The helper forgets the window at once, while the widget itself goes only when events are
    // processed, hence the wait that follows.
    EXPECT_EQ(helper.resourcesWindow(), nullptr);
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
}

// One extended message box: the flags passed in, what the user does, and the captions, picture and
// answer expected.
struct MessageCase
{
    const char* name;
    qint32 buttons;
    bool tick;
    const char* press; // "cmdOK", "cmdCancel" or "close"
    // The number of the button, 1 or 2, plus 1024 when the box is ticked: 2 + 1024 = 1026.
    qint32 expected;
    const char* first;
    const char* second;
    // True when the question picture should show. The exclamation picture must then be hidden, and
    // the other way round.
    bool question;
};

// The flag 4 gives Yes and No; without it the captions are OK and Cancel. Answers here name the
// position of the button: No gives 2, where the plain message box gives 7. Closing the window
// counts as the second button and still reports the tick.
const MessageCase kMessageCases[] = {
    {"YesTickedGives1025", 4 + 32 + 1024, true, "cmdOK", 1025, "&Yes", "&No", true},
    {"NoGives2", 4 + 32 + 1024, false, "cmdCancel", 2, "&Yes", "&No", true},
    {"ExclamationOkCancel", 48 + 1024, false, "cmdOK", 1, "OK", "Cancel", false},
    {"InformationShowsTheExclamation", 64 + 1024, true, "cmdCancel", 1026, "OK", "Cancel", false},
    {"CloseBoxAnswersTheSecondButton", 1024, true, "close", 1026, "OK", "Cancel", false},
    {"CloseBoxWithoutTick", 1 + 1024, false, "close", 2, "OK", "Cancel", false},
};

class MsgBoxExTest : public HelperTest, public ::testing::WithParamInterface<MessageCase>
{
};

TEST_P(MsgBoxExTest, AnswersWithTheButtonAndTheDontShowAgainBox)
{
    const MessageCase& c = GetParam();
    // Copied out inside the callback and checked after the call, since the box may no longer exist
    // by then.
    QString title, prompt, first, second;
    bool question = false, exclamation = false;
    whenModal([&](QWidget* window) {
        auto* box = qobject_cast<WXN8_App::frmMsgBoxEx*>(window);
        // A failed fatal assertion leaves only this callback, not the test, so the remaining lines
        // do not touch a null pointer.
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        prompt = box->findChild<QLabel*>(QStringLiteral("lblPrompt"))->text();
        first = box->findChild<QPushButton*>(QStringLiteral("cmdOK"))->text();
        second = box->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text();
        // isHidden tells whether the label itself was hidden, whatever the state of its window,
        // which isVisible would mix in.
        question = !box->findChild<QLabel*>(QStringLiteral("pctQuestion"))->isHidden();
        exclamation = !box->findChild<QLabel*>(QStringLiteral("pctExclamation"))->isHidden();
        if (QByteArray(c.name) == "YesTickedGives1025")
            screenshot(box, QStringLiteral("msgboxex"));
        // Has to come before the press, because the press ends the dialog and fixes the answer.
        box->findChild<QCheckBox*>(QStringLiteral("chkNoPrompt"))->setChecked(c.tick);
        if (QByteArray(c.press) == "close")
            box->close();
        else
            QTest::mouseClick(box->findChild<QPushButton*>(QString::fromLatin1(c.press)), Qt::LeftButton);
    });
    EXPECT_EQ(helper.MsgBoxEx(QStringLiteral("Save the plan first?"), c.buttons), c.expected);
    EXPECT_EQ(title, QStringLiteral("Plan Writer Test"));
    EXPECT_EQ(prompt, QStringLiteral("Save the plan first?"));
    EXPECT_EQ(first, QString::fromLatin1(c.first));
    EXPECT_EQ(second, QString::fromLatin1(c.second));
    EXPECT_EQ(question, c.question);
    // Exactly one of the two pictures may show, whichever icon flag was passed.
    EXPECT_NE(exclamation, c.question);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, MsgBoxExTest, ::testing::ValuesIn(kMessageCases), testsupport::CaseName{});

// Without 1024 the helper uses an ordinary QMessageBox, whose buttons are found by object names
// such as "no". The answer then follows the usual message box codes, in which No is 7.
TEST_F(HelperTest, MsgBoxExWithoutTheBitIsThePlainMessageBox)
{
    QString text, title;
    whenModal([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("no")), Qt::LeftButton);
    });
    EXPECT_EQ(helper.MsgBoxEx(QStringLiteral("Replace it?"), 4 + 32), 7);
    EXPECT_EQ(text, QStringLiteral("Replace it?"));
    EXPECT_EQ(title, QStringLiteral("Plan Writer Test"));
}

// The fixture edition leads to no recorded action, so the helper does the set-up itself: it shows
// the page "myplan", opens the task branch and brings up the navigator.
TEST_F(HelperTest, PlanSetupWithoutAnActionShowsMyPlanAndTheTaskView)
{
    helper.PlanSetup();
    FakeDesktop& desktop = *app.desktop;
    EXPECT_EQ(desktop.pageView.shown, QStringList({QStringLiteral("myplan")}));
    EXPECT_TRUE(desktop.navigator.tasks.outline.task.expanded);
    EXPECT_EQ(desktop.navigator.navigationMode, 0);
    EXPECT_TRUE(desktop.navigator.isVisible);
    EXPECT_TRUE(app.actions.isEmpty());
}

TEST_F(HelperTest, PlanSetupRunsTheEditionsActionWhenItHasOne)
{
    ASSERT_TRUE(app.templ->Init(QStringLiteral("SBP"), sourceFolder(QStringLiteral("templates/SmallBusinessPlan"))));
    helper.PlanSetup();
    // The edition's action runs the setup wizard, then ticks its tasks.
    ASSERT_EQ(app.actions.size(), 1);
    // The edition's list of actions is recorded as a single entry, so its parts are looked for
    // inside that one text.
    EXPECT_TRUE(app.actions.first().startsWith(QStringLiteral("actions:"))) << app.actions.first().toStdString();
    EXPECT_TRUE(app.actions.first().contains(QStringLiteral("Wxn8_SettingRZK.Wizard")));
    // The edition's action replaces the built-in set-up, so the "myplan" page must not be shown as
    // well.
    EXPECT_TRUE(app.desktop->pageView.shown.isEmpty());
}

TEST_F(HelperTest, PlanSetupSamplesRunsTheSampleActionOnly)
{
    helper.PlanSetup_Samples();
    EXPECT_EQ(app.actions, QStringList({QStringLiteral("showitem:")}));
}

TEST_F(HelperTest, ShowItemAnswersWhatThePageViewDid)
{
    // True depends on the page view as well as on the id: an empty id gives false, and so does a
    // valid id once the page view refuses.
    EXPECT_TRUE(helper.ShowItem(QStringLiteral("10000000000000000000000000000100")));
    EXPECT_FALSE(helper.ShowItem(QString()));
    app.desktop->pageView.refuse = true;
    EXPECT_FALSE(helper.ShowItem(QStringLiteral("10000000000000000000000000000100"), true));
    // The "!" marks the call whose second argument was true, which proves that the helper passes
    // that argument on.
    EXPECT_EQ(app.desktop->pageView.shown.last(), QStringLiteral("10000000000000000000000000000100!"));
}

class FakeTopic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Text MEMBER text)
public:
    QString text;
};

TEST_F(HelperTest, TopicToBehaviorWrapsTheTopicsHtml)
{
    FakeTopic topic;
    topic.text = QStringLiteral("<p>Our <b>mission</b></p>");
    const XmlNode behavior = helper.TopicToBehavior(QVariant::fromValue<QObject*>(&topic)).value<XmlNode>();
    EXPECT_EQ(behavior.nodeName(), QStringLiteral("behavior"));
    // The topic's markup is held as text inside the html element. Had it been parsed into child
    // elements, text() would have lost the tags and the comparison would fail.
    EXPECT_EQ(behavior.selectSingleNode(QStringLiteral("html")).text(), topic.text);
}

/** The item chooser: answers as the test tells it and keeps what it was given. */
class FakeChooser : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QVariant SelectedItems MEMBER selectedItems)
    Q_PROPERTY(bool OK MEMBER ok)
public:
    // Only notes whether an application was handed over, which the chooser needs before it is
    // shown.
    Q_INVOKABLE void Init(QObject* application) { initialised = application != nullptr; }
    Q_INVOKABLE void Show(int modal)
    {
        shownModal = modal == 1;
        ok = confirm;
        // Set only on confirmation, so a cancelled chooser keeps an empty variant, as if nothing
        // had been picked.
        if (confirm)
            selectedItems = QVariant::fromValue<QObject*>(chosen);
    }
    QString caption;
    QVariant selectedItems;
    bool ok = false;
    bool initialised = false;
    bool shownModal = false;
    // Static because the helper creates the chooser itself through the class registry; the test
    // has no instance to instruct beforehand.
    static inline bool confirm = false;
    static inline QObject* chosen = nullptr;
    // Not owned. The test reads it after GetSelectedItems has returned, so the chooser has to be
    // alive at that point.
    static inline FakeChooser* last = nullptr;
};

// Offers just the Count that the log line reports, which makes the 3 in the expected text
// traceable to this class.
class FakeCollection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count MEMBER count)
public:
    int count = 3;
};

TEST_F(HelperTest, GetSelectedItemsAnswersTheChoiceOrNothingAndLogsIt)
{
    // The helper asks the registry for this class name, so registering a factory under it puts the
    // double in place of the real dialog.
    com::ClassRegistry::registerClass(QStringLiteral("WXN8_App.frmOutlineSelect"), [] {
        auto chooser = std::make_shared<FakeChooser>();
        FakeChooser::last = chooser.get();
        return std::static_pointer_cast<QObject>(chooser);
    });
    WXN8_Log::Logger& logger = WXN8_Log::Logger::instance();
    logger.setLoggingEnabled(true);
    // Opens the file anew on each call, since the log grows between the checks. A file that cannot
    // be opened gives an empty text, and the search in it then fails.
    const auto logText = [&] {
        QFile file(logger.LogFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    FakeCollection chosen;
    FakeChooser::chosen = &chosen;

    FakeChooser::confirm = false;
    EXPECT_TRUE(com::isNothing(helper.GetSelectedItems(QVariant(), QStringLiteral("Print"))));
    EXPECT_EQ(FakeChooser::last->caption, QStringLiteral("Print"));
    EXPECT_TRUE(FakeChooser::last->initialised);
    EXPECT_TRUE(FakeChooser::last->shownModal);
    EXPECT_TRUE(logText().contains(QStringLiteral("GetSelectedItems.Cancel")));

    FakeChooser::confirm = true;
    // The very object the chooser held must come back, not a copy of it.
    EXPECT_EQ(com::objectOf(helper.GetSelectedItems()), &chosen);
    EXPECT_TRUE(logText().contains(QStringLiteral("GetSelectedItems.SelectedCount\t3")));
    // Logging and the registration apply to the whole process and would otherwise carry over into
    // later tests.
    logger.setLoggingEnabled(false);
    com::ClassRegistry::unregisterClass(QStringLiteral("WXN8_App.frmOutlineSelect"));
}

TEST_F(HelperTest, ShowWizardRunsTheEditionsWizardAndItsActionsThroughTheDispatcher)
{
    QString title;
    QString pageTitle;
    QTimer driver; // waits for the wizard's window, and ends with the test should it never open
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* window = nullptr;
        // Visits all top-level windows and keeps a visible one named "frmWizard"; until there is
        // one, the timer simply tries again.
        for (QWidget* shown : QApplication::topLevelWidgets())
            window = shown->isVisible() && shown->objectName() == QStringLiteral("frmWizard") ? shown : window;
        if (!window)
            return;
        // Stopped before the click, because handling the click can process events, and a second
        // run of this callback would act on the same window again.
        driver.stop();
        title = window->windowTitle();
        pageTitle = window->findChild<QLabel*>(QStringLiteral("lblTaskTitle"))->text();
        auto* next = window->findChild<QPushButton*>(QStringLiteral("cmdNext"));
        EXPECT_EQ(next->text(), QStringLiteral("Finish"));
        // The button already reads "Finish", so one click completes the wizard and lets the
        // blocked ShowWizard call return.
        next->click();
    });
    driver.start(20);
    helper.ShowWizard(QStringLiteral("setup"));
    EXPECT_EQ(title, QStringLiteral("Set up the plan"));
    EXPECT_EQ(pageTitle, QStringLiteral("Business name"));
    // The step was read before its page existed; its start action and its page ran with the page's viewer,
    // named after the step, as the request.
    EXPECT_EQ(app.actions, QStringList({QStringLiteral("updatesetting:CompanyName")}));
    ASSERT_FALSE(app.requestNames.isEmpty());
    // An empty name here and "name" at the end tell apart the request from before the page existed
    // and the one made with the page's viewer.
    EXPECT_EQ(app.requestNames.first(), QString());
    EXPECT_EQ(app.requestNames.last(), QStringLiteral("name"));
    // A wizard name that leads out of its folder is refused with error 5 and opens no window.
    EXPECT_EQ(testsupport::errorOf([&] { helper.ShowWizard(QStringLiteral("../setup")); }), 5);
}

} // namespace

#include "HelperTest.moc"
