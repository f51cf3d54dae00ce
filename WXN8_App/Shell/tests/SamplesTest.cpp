/*
 * Tests the sample plan browser in two settings: on its own against a local HTTP server, and
 * inside the running program on the sample edition. In the first, a test puts files and an index
 * on the server, opens the browser through go() and then compares its list, its cache folder, the
 * recorded requests and the recorded messages. In the second, the program opens the browser
 * itself, and the tests follow a sample into an open document. Prompts, transport and hooks are
 * global, so each fixture installs them before use and takes them away after the browser has shut
 * down.
 */
#include "SampleServer.h"
#include "ShellMachine.h"

#include "WXN8_App/Helper/SampleTransfer.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_SamplePlans/Browser.h"
#include "WXN8_SamplePlans/SampleLibrary.h"
#include "WXN8_SamplePlans/frmSamplePlanBrowser.h"
#include "Wxn8_Port/PortLibrary.h"
#include "common/SpecialFolder.h"
#include "platform/com/Dispatch.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Screenshot.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtPdf/QPdfDocument>
#include <QtPdfWidgets/QPdfView>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeWidget>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_SamplePlans::Browser;
using WXN8_SamplePlans::frmSamplePlanBrowser;

namespace {

/** Records the messages by their text; questions are answered yes. */
class SamplesPrompts : public WXN8_App::ShellPrompts
{
public:
    // A message is stored as "id: text" and a question as "id? text", so one list keeps both kinds
    // in the order they came up.
    void Message(const QString& id, const QString& text, Icon) override { messages << id + u": "_s + text; }
    bool Question(const QString& id, const QString& text) override
    {
        messages << id + u"? "_s + text;
        return true;
    }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }

    QStringList messages;
};

/** The browser's prompts as the program routes them, to the recorder above. */
class RoutedPrompts : public WXN8_SamplePlans::SamplePrompts
{
public:
    explicit RoutedPrompts(SamplesPrompts& target) : m_target(target) {}
    // Whatever icon the browser asks for, the message is passed on as critical under the id
    // "SamplePlans".
    void message(QWidget*, const QString& text, Icon, const QString&) override
    {
        m_target.Message(u"SamplePlans"_s, text, WXN8_App::ShellPrompts::Icon::Critical);
    }
    bool question(QWidget*, const QString& text, const QString&) override
    {
        return m_target.Question(u"SamplePlans"_s, text);
    }

private:
    SamplesPrompts& m_target;
};

QByteArray bytes(char fill, int size)
{
    return QByteArray(size, fill);
}

// Builds one entry of the index. The plan's address follows from the key ("bakery" gives
// "/files/bakery.sbp"), while the PDF and workbook addresses are used as given. The values are not
// escaped, so they must be fit to stand in XML.
QString plan(const QString& key,
             const QString& pdf,
             qint64 pdfSize,
             const QString& edition = u"SBP"_s,
             const QString& workbook = QString())
{
    return u"<plan><PlanName>%1</PlanName><Desc>About %1.</Desc><Category>Food</Category>"
           "<PDFURL>%2</PDFURL><PDFSize>%3</PDFSize><PlanURL>%4</PlanURL><SpreadsheetURL>%5</SpreadsheetURL>"
           "<EditionID>%6</EditionID></plan>"_s.arg(
               key, pdf, QString::number(pdfSize), u"/files/"_s + key + u".sbp"_s, workbook, edition);
}

// Kept outside the fixtures because index() is a free function. It has to be set from the running
// server before index() is called, since the port differs from run to run.
QString serverBase;

// An index whose addresses "/files/..." lead to the test's server.
QByteArray index(QString plans, const QString& modifiedId = u"m1"_s)
{
    plans.replace(u">/files/"_s, u">"_s + serverBase + u"/files/"_s);
    // The id is escaped because it lands in an attribute: "week 1&2" is written as "week 1&amp;2".
    // The plans are inserted as they are, being markup already.
    return (u"<?xml version=\"1.0\"?><samples v=\"2\" modifiedid=\"%1\">%2</samples>"_s.arg(modifiedId.toHtmlEscaped(),
                                                                                            plans))
        .toUtf8();
}

// Returns the first column of the top-level rows in the order of the tree, so comparisons check
// the order as well as the names. The form must hold the list, as the pointer is used unchecked.
QStringList listed(frmSamplePlanBrowser* form)
{
    auto* list = form->findChild<QTreeWidget*>(u"lstFiles"_s);
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

// A file that is absent or cannot be opened gives "(none)" and not an empty array, so a failed
// comparison shows which of the two it was.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Runs a Browser without the program around it, with the real transfer class and the local server
// on either side.
class RemoteSamples : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WXN8_App::ShellPrompts::install(&prompts);
        // The prompts in force before are kept, so that TearDown can put them back for whatever
        // test follows.
        previousPrompts = WXN8_SamplePlans::SampleLibrary::installPrompts(&routed);
        WXN8_SamplePlans::SampleLibrary::setTransport(std::make_shared<WXN8_App::SampleTransfer>());
        serverBase = server.url(QString());
    }
    void TearDown() override
    {
        // The browser shuts down while its transport and prompts are still installed. Pending
        // deletions are then run by hand, because no event loop turns between tests and a window
        // left over would outlive the objects it uses.
        browser.Shutdown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WXN8_SamplePlans::SampleLibrary::setTransport(nullptr);
        WXN8_SamplePlans::SampleLibrary::installPrompts(previousPrompts);
        WXN8_App::ShellPrompts::install(nullptr);
    }

    // Opens the browser on the server's index for the edition SBP. The index has been fetched and
    // listed when this returns, so callers read the list straight away. The user folder is handed
    // over with "#EditionID#" in it; the cached files turn up under "SBP".
    frmSamplePlanBrowser* go()
    {
        browser.Go(userFolder(u"#EditionID#"_s),
                   QString(),
                   server.url(u"/samples/index"_s),
                   u"en-us"_s,
                   QString(),
                   u"SBP"_s,
                   nullptr);
        return browser.window();
    }
    QString userFolder(const QString& edition) const
    {
        return machine.path("home") + u"/data/Quendral Software/8.0/"_s + edition + u"/Samples"_s;
    }
    QString cached(const QString& name) const { return userFolder(u"SBP"_s) + u'/' + name; }

    // The order of these members matters: routed refers to prompts, and browser comes last so that
    // it is destroyed first, before the server, the prompts and the machine's folders.
    ShellMachine machine;
    SamplesPrompts prompts;
    RoutedPrompts routed{prompts};
    WXN8_SamplePlans::SamplePrompts* previousPrompts = nullptr;
    SampleServer server;
    Browser browser;
};

TEST_F(RemoteSamples, AFirstIndexIsAskedForWithAnEmptyIdAndListsItsSamples)
{
    // The id holds a space and an ampersand on purpose: it must survive being read from XML,
    // stored, and sent back in a query.
    server.index =
        index(plan(u"bakery"_s, u"/files/bakery.pdf"_s, 0) + plan(u"cafe"_s, u"/files/cafe.pdf"_s, 0), u"week 1&2"_s);
    frmSamplePlanBrowser* form = go();
    // Exactly one request shows that opening the browser does not fetch the index twice.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.first(), u"/samples/index?ModifiedID="_s);
    EXPECT_EQ(listed(form), QStringList({u"bakery"_s, u"cafe"_s}));
    EXPECT_TRUE(QFile::exists(cached(u"sampleplans.xml"_s)));

    // The id of the stored index goes back encoded; an answer that says "use the cache" changes nothing.
    server.index = "<samples usecache=\"-1\"/>";
    QSignalSpy refreshed(&browser, &Browser::RefreshList);
    form->runCommand(u"refresh"_s);
    // The space must go out as %20 and the ampersand as %26. A bare ampersand would end the
    // parameter, and the service would see "week 1" only.
    EXPECT_EQ(server.requests.last(), u"/samples/index?ModifiedID=week%201%262"_s);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(listed(form), QStringList({u"bakery"_s, u"cafe"_s}));
    // The stored index is still the first one: had the short answer been written over it, the id
    // would be gone from the file.
    EXPECT_TRUE(fileBytes(cached(u"sampleplans.xml"_s)).contains("week 1&amp;2"));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
}

TEST_F(RemoteSamples, AnIndexThatCannotBeFetchedSaysSoAndKeepsTheList)
{
    server.index = index(plan(u"bakery"_s, u"/files/bakery.pdf"_s, 0));
    frmSamplePlanBrowser* form = go();
    // The server sends this page with status 200, so the transfer itself succeeds. The browser has
    // to notice that the content is no index, and must not take it for an empty list.
    server.index = "<html><body>Maintenance";
    form->runCommand(u"refresh"_s);
    EXPECT_EQ(listed(form), QStringList({u"bakery"_s}));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.first().contains(u"could not be downloaded"_s));
}

TEST_F(RemoteSamples, ASampleDownloadsWithProgressAndIsShown)
{
    const QByteArray pdf =
        fileBytes(testsupport::built(u"templates/SmallBusinessPlan/Samples/HarbourStreetBakery.pdf"_s));
    // Also rules out the "(none)" that fileBytes() gives for an absent file, which would otherwise
    // be served and compared as if it were the sample.
    ASSERT_GT(pdf.size(), 1000);
    server.files.insert(u"bakery.pdf"_s, pdf);
    // The index announces the true size. The second viewing further down depends on it: a cached
    // file of the announced size is shown without a new transfer.
    server.index = index(plan(u"bakery"_s, u"/files/bakery.pdf"_s, pdf.size()));
    frmSamplePlanBrowser* form = go();
    auto* list = form->findChild<QTreeWidget*>(u"lstFiles"_s);
    EXPECT_TRUE(list->topLevelItem(0)->font(0).italic()) << "not downloaded yet";
    QList<int> seen;
    auto* progress = form->findChild<QProgressBar*>(u"progress"_s);
    // ViewSample() returns only after the transfer, so the values are collected through the signal
    // while it runs.
    QObject::connect(progress, &QProgressBar::valueChanged, progress, [&](int value) { seen << value; });
    QSignalSpy viewed(&browser, &Browser::SampleViewed);
    browser.ViewSample(u"bakery"_s);
    EXPECT_EQ(fileBytes(cached(u"bakery.pdf"_s)), pdf);
    ASSERT_EQ(viewed.count(), 1);
    EXPECT_EQ(viewed.at(0).at(0).toString(), cached(u"bakery.pdf"_s));
    EXPECT_TRUE(seen.contains(100));
    EXPECT_FALSE(list->topLevelItem(0)->font(0).italic());
    QPdfDocument sent;
    sent.load(testsupport::built(u"templates/SmallBusinessPlan/Samples/HarbourStreetBakery.pdf"_s));
    // A sample of one page could not show whether the viewer holds the whole document or just its
    // beginning.
    ASSERT_GT(sent.pageCount(), 1);
    EXPECT_EQ(form->findChild<QPdfView*>(u"WebBrowser"_s)->document()->pageCount(), sent.pageCount())
        << "every page of the sample it was sent";
    EXPECT_TRUE(form->centralWidget()->isEnabled());
    // mid(1) skips the request made by go(). What is left is the refresh, which now carries the
    // stored id "m1", and the file itself.
    EXPECT_EQ(server.requests.mid(1), QStringList({u"/samples/index?ModifiedID=m1"_s, u"/files/bakery.pdf"_s}))
        << "every download refreshes the index first";

    // The same size again: no question and no transfer.
    browser.ViewSample(u"bakery"_s);
    // Still the index twice and the PDF once: the second viewing did not even refresh the index.
    EXPECT_EQ(server.requests.size(), 3);
    form->resize(900, 600);
    testsupport::saveScreenshot(*form, u"sample-browser-remote"_s);
}

TEST_F(RemoteSamples, CancelStopsASlowDownloadAndLeavesNoFile)
{
    // At 1 KB every 20 ms the 200 pieces take about four seconds, which leaves ample time to
    // cancel in the middle.
    server.files.insert(u"slow.pdf"_s, bytes('s', 200 * 1024));
    server.index = index(plan(u"slow"_s, u"/files/slow.pdf"_s, 0));
    frmSamplePlanBrowser* form = go();
    // Cancel is pressed as soon as the first piece shows in the progress bar.
    bool sawProgress = false;
    auto* progress = form->findChild<QProgressBar*>(u"progress"_s);
    QObject::connect(progress, &QProgressBar::valueChanged, form, [&](int value) {
        auto* cancel = form->findChild<QPushButton*>(u"cmdCancel"_s);
        // The bar changes value many times. Only the first positive value with a visible Cancel
        // button counts, so the button is pressed once.
        if (sawProgress || value <= 0 || !cancel->isVisible())
            return;
        // Set only if the main part of the window is disabled at that moment, so the later check
        // proves both that progress showed and that the window was locked during the transfer.
        sawProgress = !form->centralWidget()->isEnabled();
        QDir().mkpath(testsupport::built(u"screenshots"_s));
        form->grab().save(testsupport::built(u"screenshots/sample-browser-downloading.png"_s));
        // The click is queued and not made here, so the browser finishes its progress update
        // before the cancel reaches it.
        QTimer::singleShot(0, cancel, &QPushButton::click);
    });
    browser.ViewSample(u"slow"_s);
    EXPECT_TRUE(sawProgress);
    // The server sets this flag after the last piece; false means that the client hung up early,
    // and did not merely throw away a complete answer.
    EXPECT_FALSE(server.slowAnswerFinished) << "the download stopped before its end";
    EXPECT_FALSE(QFile::exists(cached(u"slow.pdf"_s)));
    EXPECT_TRUE(prompts.messages.isEmpty()) << "a cancel is no failure";
    EXPECT_TRUE(form->centralWidget()->isEnabled());
    // With nothing to show, the right side is back on the introduction.
    EXPECT_EQ(form->findChild<QStackedWidget*>(u"RightPane"_s)->currentWidget()->objectName(), u"pctIntro"_s);
}

TEST_F(RemoteSamples, ClosingTheWindowDuringADownloadStopsItAndThenClosesTheWindow)
{
    server.files.insert(u"slow.pdf"_s, bytes('s', 200 * 1024));
    server.index = index(plan(u"slow"_s, u"/files/slow.pdf"_s, 0));
    // Closing may delete the window, so it is held by a pointer that turns null with it.
    const QPointer<frmSamplePlanBrowser> form = go();
    // The window's close box is used as soon as the first piece shows in the progress bar.
    bool closed = false;
    auto* progress = form->findChild<QProgressBar*>(u"progress"_s);
    QObject::connect(progress, &QProgressBar::valueChanged, form, [&](int value) {
        // Waits for the first piece while the main part is disabled, which marks a transfer in
        // progress; `closed` keeps later values from closing again.
        if (closed || value <= 0 || form->centralWidget()->isEnabled())
            return;
        closed = true;
        QTimer::singleShot(0, form, &QWidget::close);
    });
    browser.ViewSample(u"slow"_s);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(server.slowAnswerFinished) << "the download stopped before its end";
    EXPECT_FALSE(QFile::exists(cached(u"slow.pdf"_s)));
    EXPECT_TRUE(prompts.messages.isEmpty()) << "a cancel is no failure";
    // The window may close only after ViewSample() has returned, so the test waits up to ten
    // seconds. Deleted and merely hidden both count as closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form || !form->isVisible(); }, 10000)) << "the window closes";
}

struct FailureCase
{
    const char* name;
    QString file;
    int indexSize; // 0: the size of what is served
};

class FailedDownloads : public RemoteSamples, public ::testing::WithParamInterface<FailureCase>
{
};

// The cache already holds an eight-byte "old copy" while the index announces 5000 or 4000 bytes,
// so the browser asks about a newer version and the recorder says yes. The download then fails in
// the way the case describes, and the old bytes must still be there: a new file may replace the
// cached one only once it is complete and of the right size.
TEST_P(FailedDownloads, KeepTheCachedCopyAsItWas)
{
    const QByteArray served = bytes('n', 5000);
    server.files.insert(GetParam().file, served);
    const QString key = GetParam().file.section(u'.', 0, 0);
    // For "short.pdf" the index says 5000, and the server sends 5000 bytes but announces 5100. For
    // "plain.pdf" the transfer is sound, but 5000 bytes arrive where the index says 4000.
    server.index =
        index(plan(key, u"/files/"_s + GetParam().file, GetParam().indexSize ? GetParam().indexSize : served.size()));
    // The browser has not run yet, so the cache folder for the old copy is made here.
    QDir().mkpath(userFolder(u"SBP"_s));
    QFile old(cached(GetParam().file));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old copy");
    old.close();
    go();
    browser.ViewSample(key);
    EXPECT_EQ(fileBytes(cached(GetParam().file)), QByteArray("old copy"));
    // The question comes first and the failure second. A third message would mean that one failure
    // was reported twice.
    ASSERT_EQ(prompts.messages.size(), 2) << prompts.messages.join(u'\n').toStdString();
    EXPECT_TRUE(prompts.messages[0].contains(u"newer version"_s));
    EXPECT_TRUE(prompts.messages[1].contains(u"could not be downloaded"_s));
    EXPECT_EQ(browser.window()->findChild<QStackedWidget*>(u"RightPane"_s)->currentWidget()->objectName(),
              u"pctIntro"_s);
}

const FailureCase kFailures[] = {
    {"ServerError", u"broken.pdf"_s, 0},
    {"NotFound", u"missing.pdf"_s, 0},
    {"ShortAnswer", u"short.pdf"_s, 0},
    {"OtherSizeThanTheIndexSays", u"plain.pdf"_s, 4000},
};
INSTANTIATE_TEST_SUITE_P(Cases, FailedDownloads, ::testing::ValuesIn(kFailures), testsupport::CaseName{});

TEST_F(RemoteSamples, AnIndexNamingOtherFoldersWritesNothingOutsideTheCache)
{
    server.files.insert(u"x.pdf"_s, bytes('x', 100));
    // The edition id becomes part of the cache folder's path, and those of x and y would climb out
    // of it, one with slashes and one with backslashes. In z the edition is a proper one and only
    // the address has "..", so z stays in the list.
    server.index =
        index(plan(u"x"_s, u"/files/x.pdf"_s, 0, u"../x"_s) + plan(u"y"_s, u"/files/y.pdf"_s, 0, uR"(..\..\y)"_s) +
              plan(u"z"_s, u"/files/../../z.pdf"_s, 0, u"SBP"_s) + plan(u"good"_s, u"/files/good.pdf"_s, 0));
    const QString cacheRoot = machine.path("home") + u"/data/Quendral Software/8.0"_s;
    frmSamplePlanBrowser* form = go();
    EXPECT_EQ(listed(form), QStringList({u"z"_s, u"good"_s}));
    // Listing the whole root also catches a folder of an unexpected name, which a check for x and
    // y alone would miss.
    EXPECT_EQ(QDir(cacheRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({u"SBP"_s}));
    EXPECT_FALSE(QFileInfo::exists(machine.path("home") + u"/data/Quendral Software/x"_s));
}

TEST_F(RemoteSamples, OpeningFetchesThePlanWithItsWorkbookBesideIt)
{
    server.files.insert(u"bakery.sbp"_s, "<plan/>");
    server.files.insert(u"book-2026.xlsx"_s, bytes('w', 3000));
    // The workbook's name on the server differs from the plan's, to show that the cached copy is
    // named after the plan: "book-2026.xlsx" arrives as "bakery.xlsx", where it is found beside
    // "bakery.sbp".
    server.index = index(plan(u"bakery"_s, u"/files/bakery.pdf"_s, 0, u"SBP"_s, u"/files/book-2026.xlsx"_s));
    frmSamplePlanBrowser* form = go();
    QStringList opened;
    // Connected without a context object, the handler runs directly within the signal, so what it
    // writes to Cancel by reference gets back to the browser. No program is there to open the
    // plan.
    QObject::connect(&browser, &Browser::OpenSample, [&](const QString& Filename, bool& Cancel) {
        opened << Filename;
        Cancel = true;
    });
    form->selectKey(u"bakery"_s);
    form->runCommand(u"open"_s);
    EXPECT_EQ(opened, QStringList({cached(u"bakery.sbp"_s)}));
    EXPECT_EQ(fileBytes(cached(u"bakery.xlsx"_s)), bytes('w', 3000));
}

/** The program with the sample edition, whose samples come with it. */
class SamplesInTheProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The edition must be registered before Init(), which is given only its name.
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        WXN8_App::ShellPrompts::install(&prompts);
        // Messages from the document go into the same list as the shell's, by id alone, so an
        // empty list means that neither had anything to say.
        WXN8_Document::DocumentHooks::current().message = [this](const WXN8_Document::MessageRequest& request) {
            prompts.messages << request.id;
            return WXN8_Document::MessageAnswer::Ok;
        };
        app = std::make_unique<WXN8_App::Application>();
        app->Init(u"SBP"_s);
    }
    // The browser is shut down while the program still exists, and pending deletions run once the
    // program is gone. The document hook holds a pointer to this fixture, so it is reset before
    // the fixture ends.
    void TearDown() override
    {
        if (app->SamplesBrowser())
            app->SamplesBrowser()->Shutdown();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WXN8_Document::DocumentHooks::reset();
        WXN8_App::ShellPrompts::install(nullptr);
    }

    // Asks the program anew at each call, since the browser may have been closed in between; null
    // when there is none.
    frmSamplePlanBrowser* window() const { return app->SamplesBrowser() ? app->SamplesBrowser()->window() : nullptr; }

    ShellMachine machine;
    SamplesPrompts prompts;
    std::unique_ptr<WXN8_App::Application> app;
};

TEST_F(SamplesInTheProgram, TheBrowserListsTheEditionsSamplesWithTheirDescriptions)
{
    // The call goes through the meta-object, so it fails if the method is renamed, takes other
    // parameters or can no longer be invoked by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(app.get(), "OpenSamplesBrowser", Q_ARG(QString, QString())))
        << "the start dialog and the menu reach it by name";
    frmSamplePlanBrowser* form = window();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(listed(form), QStringList({u"Harbour Street Bakery"_s, u"Green Lane Garden Services"_s}));
    // These samples are read where the edition keeps them, not from a cache in the user's folder.
    EXPECT_EQ(form->cache().paths().LocalSamplesPath, machine.sampleEdition() + u"/Samples"_s);
    form->selectKey(u"GreenLaneGardenServices"_s);
    EXPECT_TRUE(form->findChild<QTextEdit*>(u"txtDescription"_s)->toPlainText().startsWith(u"A garden maintenance"_s));
    EXPECT_FALSE(form->findChild<QAction*>(u"import"_s)->isEnabled()) << "no plan is open";

    // The program lists every sample, not only the academic ones, whatever the browser was told before.
    EXPECT_FALSE(com::Dispatch::get(app->SamplesBrowser().get(), u"Academic"_s).toBool());
    com::Dispatch::set(app->SamplesBrowser().get(), u"Academic"_s, true);
    app->OpenSamplesBrowser(u"HarbourStreetBakery"_s);
    EXPECT_FALSE(app->SamplesBrowser()->Academic());
    EXPECT_EQ(listed(form), QStringList({u"Harbour Street Bakery"_s, u"Green Lane Garden Services"_s}));
    // Opening the browser again reuses the window and only changes the selection.
    EXPECT_EQ(window(), form);
    EXPECT_EQ(form->selectedKey(), u"HarbourStreetBakery"_s);
    EXPECT_EQ(form->findChild<QPdfView*>(u"WebBrowser"_s)->document()->status(), QPdfDocument::Status::Ready);
    form->resize(900, 620);
    testsupport::saveScreenshot(*form, u"sample-browser-edition"_s);
}

TEST_F(SamplesInTheProgram, TheIntroductionOffersNoSearchThatTheEditionsWindowHides)
{
    app->OpenSamplesBrowser(QString());
    frmSamplePlanBrowser* form = window();
    ASSERT_NE(form, nullptr);
    form->resize(900, 620);
    // The edition's samples come with it: the window has no search panel, and its introduction offers none.
    const auto* search = form->findChild<QWidget*>(u"pctFiltering"_s);
    ASSERT_NE(search, nullptr);
    // isVisibleTo() tells whether the panel itself is hidden, whether or not the form is on the
    // screen.
    EXPECT_FALSE(search->isVisibleTo(form));
    const QString intro = form->findChild<QLabel*>(u"lblIntro"_s)->text();
    // Makes sure that the label has its text; an empty one would pass the checks for unwanted
    // words below.
    EXPECT_TRUE(intro.contains(u"View Sample"_s)) << intro.toStdString();
    // "categor" matches both "category" and "categories".
    for (const QString& word : {u"search"_s, u"categor"_s, u"keyword"_s})
        EXPECT_FALSE(intro.contains(word, Qt::CaseInsensitive)) << intro.toStdString();
    testsupport::saveScreenshot(*form, u"sample-browser-edition-intro"_s);
}

struct OpenedSample
{
    const char* name;
    const char* key;
    double firstMonthsUnits; // the first product's units in the forecast's first month
    double loan;
};

class SampleOpenedInTheProgram : public SamplesInTheProgram, public testing::WithParamInterface<OpenedSample>
{
};

TEST_P(SampleOpenedInTheProgram, OpensAnUntitledCopyWithItsOwnWorkbookAndClosesTheBrowser)
{
    const QString key = QString::fromLatin1(GetParam().key);
    app->OpenSamplesBrowser(QString());
    // Opening the sample ends in the window's deletion, so it is watched through a pointer that
    // turns null. It must not be used after the command.
    QPointer<frmSamplePlanBrowser> form = window();
    form->selectKey(key);
    form->runCommand(u"open"_s);
    ASSERT_TRUE(app->Document());
    EXPECT_TRUE(app->Document()->MasterDatabase().isEmpty()) << "a sample opens untitled";
    // The sample's own workbook beside it, not the seed a new plan starts from.
    const QByteArray own = fileBytes(machine.sampleEdition() + u"/Samples/"_s + key + u".xlsx"_s);
    ASSERT_FALSE(own.isEmpty());
    // The document's workbook must equal the sample's byte for byte, so opening may not
    // recalculate or rewrite it.
    EXPECT_EQ(fileBytes(app->Document()->SpreadsheetFile()), own);
    WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
    ASSERT_NE(workbook, nullptr);
    EXPECT_EQ(workbook->GetRangeValues(u"db_sales_units"_s, 1, 3).toDouble(), GetParam().firstMonthsUnits);
    // A start-up's loan is in its start-up table; a business already trading receives it in its cash flow's year.
    EXPECT_EQ(workbook->GetRangeValues(u"db_startup_funding"_s, 2, 2).toDouble() +
                  workbook->GetRangeValues(u"db_cash_new_loans"_s, 1, 15).toDouble(),
              GetParam().loan);
    // The window goes only after the command has returned, so pending deletions are run until the
    // pointer is null, for at most 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return form.isNull();
        },
        30000));
    EXPECT_FALSE(app->SamplesBrowser());
    EXPECT_EQ(fileBytes(machine.sampleEdition() + u"/Samples/"_s + key + u".sbp"_s).isEmpty(), false);
}

struct SampleBusiness
{
    // Also the key by which the sample is selected in the browser.
    const char* name;
    const char* section; // the Company chapter's second section, with its table under it
    const char* table;
    const char* title;
    const char* text;
    const char* leftOut; // the other kind of business's section and table
    const char* leftOutTable;
};

// The rows mirror each other: the section and table one sample must have are those the other must
// lack. A change of an id therefore has to be made in both rows.
const SampleBusiness kSampleBusinesses[] = {
    {"HarbourStreetBakery",
     "10000000000000000000000000000220",
     "20000000000000000000000000000100",
     "Start-up Summary",
     "",
     "10000000000000000000000000000240",
     "20000000000000000000000000000800"},
    {"GreenLaneGardenServices",
     "10000000000000000000000000000240",
     "20000000000000000000000000000800",
     "Company History",
     "started in 2022",
     "10000000000000000000000000000220",
     "20000000000000000000000000000100"},
};

class SampleBusinessInTheProgram : public SamplesInTheProgram, public testing::WithParamInterface<SampleBusiness>
{
};

TEST_P(SampleBusinessInTheProgram, OpensWithTheSectionAndTableOfItsKindOfBusinessAndNoTableUnplaced)
{
    const SampleBusiness& sample = GetParam();
    app->OpenSamplesBrowser(QString());
    window()->selectKey(QString::fromLatin1(sample.name));
    window()->runCommand(u"open"_s);
    ASSERT_TRUE(app->Document());
    const auto outline = app->Document()->Plandata()->Outline();
    const auto nodes = outline->Nodes();
    const QString section = QString::fromLatin1(sample.section);
    const auto sectionNode = nodes->Item(section);
    ASSERT_NE(sectionNode, nullptr);
    EXPECT_EQ(sectionNode->Title(), QString::fromLatin1(sample.title));
    // The number follows from the place in the outline, so it also shows that the other kind's
    // section left no gap before this one.
    EXPECT_EQ(sectionNode->OutlineNumber(), u"2.2"_s);
    EXPECT_EQ(sectionNode->ParentID(), u"10000000000000000000000000000200"_s);
    const auto tableNode = nodes->Item(QString::fromLatin1(sample.table));
    ASSERT_NE(tableNode, nullptr);
    EXPECT_EQ(tableNode->ParentID(), section);
    // Item() is expected to give null for an id that the outline does not hold.
    EXPECT_EQ(nodes->Item(QString::fromLatin1(sample.leftOut)), nullptr);
    EXPECT_EQ(nodes->Item(QString::fromLatin1(sample.leftOutTable)), nullptr);
    // Neither business keeps its books in an accounting program: the table for their imported expenses stays out.
    EXPECT_EQ(nodes->Item(u"20000000000000000000000000000600"_s), nullptr);
    EXPECT_TRUE(app->Document()->Plandata()->Data()->Topics()->Item(section)->Text().contains(
        QString::fromLatin1(sample.text)));
    // Goes through the whole outline, so a table that lost its place is reported by title even if
    // no row above names it.
    for (const auto& item : outline->QualifiedItems()->items()) {
        EXPECT_FALSE(item->NodeType() == WXN8_PlanData::nodeTable && !item->HasRelationship().toBool())
            << item->Title().toStdString() << " waits under the unplaced tables";
    }
}

INSTANTIATE_TEST_SUITE_P(Samples,
                         SampleBusinessInTheProgram,
                         testing::ValuesIn(kSampleBusinesses),
                         testsupport::CaseName{});
// These figures are read from the workbooks that come with the samples; if a sample's figures
// change, its row here must change too.
const OpenedSample kOpenedSamples[] = {
    {"Bakery", "HarbourStreetBakery", 900, 15000},
    {"GardenServices", "GreenLaneGardenServices", 152, 25000},
};
INSTANTIATE_TEST_SUITE_P(Edition, SampleOpenedInTheProgram, testing::ValuesIn(kOpenedSamples), testsupport::CaseName{});

struct ImportAnswer
{
    const char* name;
    const char* button; // the item map's button pressed
    bool imported;
};

class SampleImportInTheProgram : public SamplesInTheProgram, public testing::WithParamInterface<ImportAnswer>
{
};

TEST_P(SampleImportInTheProgram, GoesThroughTheImportEnginesItemMap)
{
    // Importing needs an open plan. Its outline is kept as text, so that any change made by the
    // import shows in a plain comparison.
    ASSERT_TRUE(app->NewPlan(u"SBP"_s, false));
    const QString before = app->Document()->Plandata()->Outline()->Serialize();
    app->OpenSamplesBrowser(QString());
    QPointer<frmSamplePlanBrowser> form = window();
    ASSERT_TRUE(form->findChild<QAction*>(u"tool_import"_s) != nullptr);
    form->selectKey(u"GreenLaneGardenServices"_s);
    EXPECT_TRUE(form->findChild<QAction*>(u"import"_s)->isEnabled());
    QStringList shown;
    // The runner receives each modal dialog in place of a user: it notes the title and presses the
    // case's button. A dialog still visible after that is rejected, so the import cannot hang on
    // it.
    Wxn8_Port::PortLibrary::setModalRunner([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        dialog.findChild<QPushButton*>(QString::fromLatin1(GetParam().button))->click();
        if (dialog.isVisible())
            dialog.done(QDialog::Rejected);
    });
    // The runner refers to the local list `shown`, so it must be removed before that list goes.
    // Declared later, the guard acts first, also when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] { Wxn8_Port::PortLibrary::setModalRunner({}); });
    // Drops what creating the plan and opening the browser may have recorded, so the check below
    // concerns the import alone.
    prompts.messages.clear();
    form->runCommand(u"import"_s);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
    ASSERT_FALSE(shown.isEmpty()) << "the item map is shown";
    const bool changed = app->Document()->Plandata()->Outline()->Serialize() != before;
    EXPECT_EQ(changed, GetParam().imported);
    // An import closes the browser; a cancelled one leaves it open once what is pending has run.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // After a cancel one round of events is enough and the wait ends; after an import it
            // goes on until the window is deleted. The result is ignored because the next check
            // judges both cases.
            return form.isNull() || !GetParam().imported;
        },
        30000));
    EXPECT_EQ(form.isNull(), GetParam().imported) << "a cancelled import leaves the browser open";
}

const ImportAnswer kImportAnswers[] = {
    {"Import", "Command1", true},
    {"Cancel", "Command2", false},
};

INSTANTIATE_TEST_SUITE_P(Answers, SampleImportInTheProgram, testing::ValuesIn(kImportAnswers), testsupport::CaseName{});

TEST_F(SamplesInTheProgram, AnEditionWithAServiceHandsTheBrowserItsAddressAndFoldersPerEdition)
{
    SampleServer server;
    serverBase = server.url(QString());
    server.index = index(plan(u"cafe"_s, u"/files/cafe.pdf"_s, 0));
    const QString copy = machine.path("work") + u"/edition"_s;
    QDir().mkpath(copy);
    // Only the files at the top of the edition are copied. Its Samples folder stays behind, so the
    // samples listed at the end can come only from the service.
    for (const QFileInfo& file : QDir(machine.sampleEdition()).entryInfoList(QDir::Files))
        QFile::copy(file.filePath(), copy + u'/' + file.fileName());
    // A copy keeps the permissions of its source, so a read-only file could not be opened for
    // writing; removing it first avoids that.
    QFile::remove(copy + u"/Sampleplans.xml"_s);
    QFile samples(copy + u"/Sampleplans.xml"_s);
    ASSERT_TRUE(samples.open(QIODevice::WriteOnly));
    samples.write((u"<?xml version=\"1.0\"?><sampleplans type=\"remote\" url=\"%1\"/>"_s.arg(
                       server.url(u"/samples/index?list=sbp"_s)))
                      .toUtf8());
    samples.close();
    // The program from SetUp() runs on the other folder. It has to end, and the templates held by
    // the global instance have to be dropped, before a new program can start from the copy.
    app.reset();
    machine.registerEdition(u"SBP"_s, copy);
    WXN8_Template::GlobalTemplates::instance().setTemplates(nullptr);
    app = std::make_unique<WXN8_App::Application>();
    app->Init(u"SBP"_s);

    app->OpenSamplesBrowser(QString());
    frmSamplePlanBrowser* form = window();
    ASSERT_NE(form, nullptr);
    // Both paths still contain "#EditionID#" at this point: the program hands over the pattern,
    // not the folder of one edition.
    EXPECT_EQ(form->cache().paths().LocalSamplesPath,
              common::SpecialFolder::FolderPath(common::SpecialFolder::AppData) +
                  u"/Quendral Software/8.0/#EditionID#/Samples"_s);
    EXPECT_EQ(form->cache().paths().CommonSamplesPath,
              machine.path("common") + u"/Quendral Software/8.0/#EditionID#/Samples"_s);
    // The address already has a query, so the id is joined with "&"; in the first test, where it
    // has none, with "?".
    EXPECT_EQ(server.requests, QStringList({u"/samples/index?list=sbp&ModifiedID="_s}));
    EXPECT_EQ(listed(form), QStringList({u"cafe"_s}));
}

} // namespace
