/*
 * Drives a real WebBrowser over small local pages and checks scripting by name, local addresses,
 * offered navigations, data pages and printing. Tests built on WebBrowserTest share one browser
 * and one folder, and the page is loaded anew before each, so a change made to the document by one
 * test does not reach the next. The data page and print tests make browsers of their own, since
 * they switch the mode or close the window. Requests of a page are seen through beforeNavigate:
 * handlers note the address and cancel it. Handlers on the shared browser hold references to a
 * test's locals and must be disconnected before that test returns.
 */
#include "ViewerFixture.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"
#include "testsupport/OpenWatch.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtPdf/QPdfDocument>
#include <QtPrintSupport/QPrintDialog>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineSettings>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <memory>

using namespace Qt::StringLiterals;
using namespace viewertest;
using platform::html::HtmlObject;
using platform::html::WebBrowser;

namespace {

// The cases below count on this exact content: one style rule, two spans, ids in mixed case, the
// paragraph as first element of the body, and an island whose CDATA holds a bare "<". Adding an
// element or a rule shifts the expected indexes and counts.
const QString kDomPage = QStringLiteral(
    "<!DOCTYPE html><html><head><style>p { color: black; }</style></head><body>"
    "<p id=\"Intro\" class=\"lead\">Hello</p>"
    "<input id=\"Price\" value=\"12.5\"><input type=\"checkbox\" id=\"Ok\">"
    "<select id=\"Month\"><option>Jan</option><option>Feb</option><option>Mar</option></select>"
    "<xml id=\"Island\"><action type=\"script\"><![CDATA[If a < b Then]]></action></xml>"
    "<div id=\"box\"><span>a</span><span>b</span></div></body></html>");

// Browser and folder live as long as the suite, while the document lives for one test. A test that
// leaves a handler connected or a setting changed passes it on to the tests after it.
class WebBrowserTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_browser = new WebBrowser();
        s_browser->resize(400, 300);
        s_browser->show();
        s_folder = new QTemporaryDir();
        // The file object closes at the end of this function, which flushes the page to disk
        // before the first SetUp loads it.
        QFile file(s_folder->path() + QStringLiteral("/dom.htm"));
        file.open(QIODevice::WriteOnly);
        file.write(kDomPage.toUtf8());
    }
    static void TearDownTestSuite()
    {
        // The browser goes first, so the folder with its page is still there while the browser
        // lives.
        delete s_browser;
        delete s_folder;
    }
    void SetUp() override
    {
        s_browser->navigate(s_folder->path() + QStringLiteral("/dom.htm"));
        // A load that does not finish fails here, and the test body is then skipped instead of
        // running on a half-loaded page.
        ASSERT_TRUE(s_browser->waitWhileBusy());
    }

    // Static because the test framework builds a new fixture object for each test; members of the
    // object would be lost between tests.
    static WebBrowser* s_browser;
    static QTemporaryDir* s_folder;
};

WebBrowser* WebBrowserTest::s_browser = nullptr;
QTemporaryDir* WebBrowserTest::s_folder = nullptr;

// One script check: the statements change the document, then the expression is evaluated by the
// same script host and its text is compared with the expected one.
struct ScriptCase
{
    const char* name;
    QString statements; // run first; may be empty
    QString expression;
    // Compared as text, so a Boolean is written "True" and a number by its digits.
    QString expected;
};

// Joined results check two things at once. For StyleSheetRules the page starts with one rule,
// addRule puts "*" after it, so the length is 2 and rules(1), counted from zero, is "*": together
// "2*". In the same way two spans and the second one's content give "2b".
const ScriptCase kScripts[] = {
    {"IdsIgnoreCase", "", "Doc.getElementById(\"intro\").innerHTML", "Hello"},
    {"MissingIdIsNothing", "", "Doc.getElementById(\"nope\") Is Nothing", "True"},
    {"ValueWrittenAndRead", "Doc.getElementById(\"price\").Value = \"99\"", "Doc.getElementById(\"Price\").value", "99"},
    {"CheckedWritten", "Doc.getElementById(\"ok\").Checked = True", "Doc.getElementById(\"OK\").checked", "True"},
    {"SelectedIndexWritten", "Doc.getElementById(\"month\").selectedIndex = 2",
     "Doc.getElementById(\"month\").Value", "Mar"},
    {"TagListWithCountAndItem", "", "Doc.getElementsByTagName(\"span\").length & Doc.getElementsByTagName(\"SPAN\")(1).innerHTML",
     "2b"},
    {"OuterHtmlReplacesTheElement", "Doc.getElementById(\"box\").outerHTML = \"<b id=x>new</b>\"",
     "Doc.getElementById(\"X\").tagName", "B"},
    {"InsertAfterEnd", "Doc.getElementById(\"intro\").insertAdjacentHTML \"afterEnd\", \"<i id=after>i</i>\"",
     "Doc.getElementById(\"intro\").nextSibling.id", "after"},
    {"StyleWritten", "Doc.getElementById(\"intro\").style.color = \"red\"",
     "Doc.getElementById(\"intro\").style.Color", "red"},
    {"BodyAllAndClassName", "", "Doc.body.all(0).className", "lead"},
    {"StyleSheetRules",
     "Doc.styleSheets(0).addRule \"*\", \"font-size: 9pt\"",
     "Doc.styleSheets(0).rules.length & Doc.styleSheets(0).rules(1).selectorText", "2*"},
    {"StyleSheetRuleRemoved", "Doc.styleSheets(0).removeRule 0", "Doc.styleSheets(0).rules.length", "0"},
    {"BodyMarginsAndScroll", "Doc.body.leftMargin = 3 : Doc.body.scroll = \"no\"",
     "Doc.body.leftMargin & Doc.body.scroll", "3no"},
    {"IslandIsNotInTheHtml", "", "Doc.getElementsByTagName(\"xml\").length", "0"},
    {"IslandFoundById", "", "Doc.getElementById(\"ISLAND\").tagName", "XML"},
    {"LocationReadable", "", "Right(Doc.location.href, 7)", "dom.htm"},
    {"ForEachWalksACollection", "s = \"\" : For Each e In Doc.getElementsByTagName(\"span\") : s = s & e.innerHTML : Next",
     "s", "ab"},
};

class WebBrowserScripts : public WebBrowserTest, public ::testing::WithParamInterface<ScriptCase>
{
};

// Each case gets a new script host, so variables such as s in ForEachWalksACollection do not carry
// over, but they do last from the statements to the expression.
TEST_P(WebBrowserScripts, ScriptsReachTheDocumentByName)
{
    platform::script::ScriptHost script;
    script.AddObject(QStringLiteral("Doc"), com::ObjectRef(s_browser->document()));
    if (!GetParam().statements.isEmpty())
        script.ExecuteStatement(GetParam().statements);
    EXPECT_EQ(text(script.Eval(GetParam().expression)), GetParam().expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, WebBrowserScripts, ::testing::ValuesIn(kScripts), testsupport::CaseName{});

// The island is looked up as "island" although the page spells it "Island", and its text must come
// back with the "<" of the CDATA unchanged.
TEST_F(WebBrowserTest, IslandsOfALocalFileAreKeptApartWithTheirCdata)
{
    EXPECT_EQ(s_browser->islands().count(), 1);
    const auto island = s_browser->document()->object(QStringLiteral("getElementById"), {QStringLiteral("island")});
    // A missing element comes back as null, so this must stop the test before the next line uses
    // it.
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(island->XMLDocument().documentElement().text(), QStringLiteral("If a < b Then"));
}

// A suffix put after the file path and the fragment the shown address must then have.
struct LocalAddress
{
    const char* name;
    const char* suffix;
    const char* fragment;
};

// With "#box" the path must stay that of dom.htm and the fragment become "box". A lone "#" expects
// an empty fragment, which compares equal to having none.
const LocalAddress kLocalAddresses[] = {
    {"Plain", "", ""},
    {"EmptyFragment", "#", ""},
    {"Fragment", "#box", "box"},
};

class LocalFileAddress : public WebBrowserTest, public ::testing::WithParamInterface<LocalAddress>
{
};

// SetUp has already shown the same file, so each case navigates from that page to itself. Path and
// fragment are checked apart, because a hash taken as part of the file name would spoil both; the
// island and the paragraph then show that the content is really there.
TEST_P(LocalFileAddress, LoadsTheFileNamedBeforeTheHash)
{
    s_browser->navigate(s_folder->path() + QStringLiteral("/dom.htm") + QString::fromLatin1(GetParam().suffix));
    ASSERT_TRUE(s_browser->waitWhileBusy());
    const QUrl shown = s_browser->view()->url();
    EXPECT_EQ(shown.toLocalFile(), s_folder->path() + QStringLiteral("/dom.htm")) << shown.toString().toStdString();
    EXPECT_EQ(shown.fragment(), QString::fromLatin1(GetParam().fragment));
    EXPECT_EQ(s_browser->islands().count(), 1);
    EXPECT_NE(s_browser->document()->object(QStringLiteral("getElementById"), {QStringLiteral("Intro")}), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalFileAddress, ::testing::ValuesIn(kLocalAddresses), [](const auto& info) {
    return std::string(info.param.name);
});

// Loading the same file again still makes a new document, so an element fetched before it must
// raise the error rather than answer from its namesake in the new page.
TEST_F(WebBrowserTest, ObjectsOfAReplacedDocumentAnswerObjectNotSet)
{
    const auto intro = s_browser->document()->object(QStringLiteral("getElementById"), {QStringLiteral("intro")});
    s_browser->navigate(s_folder->path() + QStringLiteral("/dom.htm"));
    ASSERT_TRUE(s_browser->waitWhileBusy());
    try {
        intro->get(QStringLiteral("innerHTML"));
        // Reached only if the read raised nothing; without it the test would pass when the old
        // element still answers.
        FAIL() << "a stale element answered";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), com::ComError::ObjectVariableNotSet);
    }
}

// Two addresses are set from the page side, one of the wxn scheme and one of a file. Both must
// reach beforeNavigate, and cancelling both must leave dom.htm in place with its elements
// reachable.
TEST_F(WebBrowserTest, NavigationsItDidNotStartAreOfferedAndCanBeCancelled)
{
    QStringList offered;
    const auto connection = QObject::connect(s_browser, &WebBrowser::beforeNavigate,
                                             [&](const QString& url, const QString&, bool& cancel) {
                                                 offered.append(url);
                                                 cancel = true;
                                             });
    s_browser->document()->set(QStringLiteral("location"), QStringLiteral("wxn:some%20thing"));
    const QString other = QUrl::fromLocalFile(s_folder->path()).toString() + QStringLiteral("/other.htm");
    s_browser->document()->set(QStringLiteral("location"), other);
    // The result is not needed here: after a timeout the handler must still be disconnected, and
    // the size check that follows reports the failure.
    waitFor([&] { return offered.size() == 2; });
    // Comes before the assertions, since a failing ASSERT returns at once and would leave the
    // shared browser calling a handler whose locals are gone.
    QObject::disconnect(connection);
    ASSERT_EQ(offered.size(), 2);
    // An action is never offered inside a read of the page: it may come after the address the next read sets.
    EXPECT_TRUE(offered.contains(QStringLiteral("wxn:some%20thing"))) << offered.join(u' ').toStdString();
    EXPECT_TRUE(offered.contains(other)) << offered.join(u' ').toStdString();
    // The address still ends in dom.htm, so cancelling stopped the move to other.htm.
    EXPECT_TRUE(s_browser->currentUrl().endsWith(QStringLiteral("dom.htm")));
    EXPECT_NE(s_browser->document()->object(QStringLiteral("getElementById"), {QStringLiteral("intro")}), nullptr);
}

// The program answers an action by reading the page, which lets events run: an action the page asks for meanwhile
// waits until the first is over, so that what it opens (a box) never runs under that read.
TEST_F(WebBrowserTest, AnActionAskedForWhileAnotherReadsThePageComesAfterIt)
{
    QStringList order;
    const auto connection =
        QObject::connect(s_browser, &WebBrowser::beforeNavigate, [&](const QString& url, const QString&, bool& cancel) {
            cancel = true;
            order << u"start "_s + url;
            if (url == u"wxn:first"_s) {
                // The second action is asked for while the first handler is still running.
                s_browser->document()->set(u"location"_s, u"wxn:second"_s);
                // Many reads give events repeated chances to run inside the first handler. If the
                // second action came in there, its "start" would stand before "end wxn:first" and
                // the order check would fail.
                for (int read = 0; read < 40; ++read)
                    s_browser->document()->get(u"title"_s);
            }
            order << u"end "_s + url;
        });
    s_browser->document()->set(u"location"_s, u"wxn:first"_s);
    // Four entries mean that both actions have started and ended.
    waitFor([&] { return order.size() == 4; });
    QObject::disconnect(connection);
    EXPECT_EQ(order,
              (QStringList{u"start wxn:first"_s, u"end wxn:first"_s, u"start wxn:second"_s, u"end wxn:second"_s}));
}

// A page of data whose text came in unescaped: script that would clear a cell through the program's actions, a
// refresh and a frame that ask for actions by themselves, and a file beside it that it tries to read and show.
const QString kHostileDataPage = QStringLiteral(
    "<html><head><meta http-equiv=\"refresh\" content=\"0;url=wxn:refresh\">"
    "<link rel=\"stylesheet\" href=\"@CANARY@\"></head><body>"
    "<p id=\"label\">Gadgets<img src=\"x\" onerror=\"location.href='wxn:Edit_Clear'\"></p>"
    "<img src=\"@CANARY@\"><iframe src=\"@CANARY@\"></iframe><iframe src=\"wxn:frame\"></iframe>"
    "<script>document.title = 'ran'; var r = new XMLHttpRequest(); r.open('GET', '@CANARY@', false); r.send();"
    "document.getElementById('label').textContent = r.responseText;</script>"
    "<a id=\"own\" href=\"wxn:Edit_FormulaBackstep\">Formula Backstep...</a></body></html>");

// The page tries its script, refresh, frames and file references by itself, and the test looks for
// a trace of each: the title, the label's text, the offered addresses and the watch on the
// neighbouring file. At the end a click on the page's own link must still be offered.
TEST(WebBrowserDataPage, RunsNoScriptReadsNoOtherFileAndMovesOnOnlyByAClickedLink)
{
    QTemporaryDir folder;
    const QString canary = folder.filePath(QStringLiteral("private.txt"));
    {
        QFile file(canary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("private");
        QFile page(folder.filePath(QStringLiteral("rowhelp.htm")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        // Replacing works in place, so it is done on a copy; each @CANARY@ becomes the file
        // address of private.txt.
        page.write(QString(kHostileDataPage)
                       .replace(QStringLiteral("@CANARY@"), QUrl::fromLocalFile(canary).toString())
                       .toUtf8());
    }
    // Set up after the file is written and before the browser exists, so the test's own writing
    // comes before the watch and the whole life of the page falls under it.
    testsupport::OpenWatch watch(canary);
    ASSERT_TRUE(watch.isWatching());

    WebBrowser browser;
    // Switched on before the page is loaded, so the load itself already runs in this mode.
    browser.setShowsData(true);
    browser.resize(400, 300);
    browser.show();
    QStringList offered;
    QObject::connect(&browser, &WebBrowser::beforeNavigate, [&](const QString& url, const QString&, bool& cancel) {
        offered.append(url);
        cancel = true;
    });
    browser.navigate(folder.filePath(QStringLiteral("rowhelp.htm")));
    ASSERT_TRUE(browser.waitWhileBusy());
    const auto document = browser.document();
    EXPECT_NE(text(document->get(QStringLiteral("title"))), QStringLiteral("ran")) << "no script of the page runs";
    const auto label = document->object(QStringLiteral("getElementById"), {QStringLiteral("label")});
    const auto own = document->object(QStringLiteral("getElementById"), {QStringLiteral("own")});
    ASSERT_NE(label, nullptr) << "the page was left";
    ASSERT_NE(own, nullptr);
    // The page's script would put the file's content in place of this text, so an unchanged
    // "Gadgets" is a second sign that it did not run.
    EXPECT_EQ(text(label->get(QStringLiteral("innerText"))), QStringLiteral("Gadgets"));

    // The page's own link still reaches the program when clicked; nothing else of the page asked for anything.
    own->call(QStringLiteral("click"));
    ASSERT_TRUE(waitFor([&] { return offered.contains(QStringLiteral("wxn:Edit_FormulaBackstep")); }));
    // Compares the whole list, so an offered wxn:refresh, wxn:frame or wxn:Edit_Clear fails the
    // test even though the clicked link arrived.
    EXPECT_EQ(offered, QStringList({QStringLiteral("wxn:Edit_FormulaBackstep")}));
    EXPECT_FALSE(watch.opened()) << "the file beside the page was read";
}

// Turning the mode on and off again must give back script and access to local files, both of which
// ordinary pages rely on.
TEST(WebBrowserDataPage, IsAnOrdinaryPageAgainOnceSwitchedOff)
{
    WebBrowser browser;
    browser.setShowsData(true);
    browser.setShowsData(false);
    EXPECT_FALSE(browser.showsData());
    const QWebEngineSettings* settings = browser.view()->page()->settings();
    EXPECT_TRUE(settings->testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_TRUE(settings->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
}

// The frame and the link each name an action. Waiting for the link's gives the frame's time to
// show up, and the exact list then proves that it was not offered.
TEST_F(WebBrowserTest, AFrameNeverAsksForTheProgramsActions)
{
    QFile page(s_folder->path() + QStringLiteral("/framed.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><iframe src=\"wxn:frame\"></iframe><a id=\"own\" href=\"wxn:own\">own</a></body></html>");
    page.close();
    QStringList offered;
    const auto connection =
        QObject::connect(s_browser, &WebBrowser::beforeNavigate, [&](const QString& url, const QString&, bool& cancel) {
            offered.append(url);
            cancel = true;
        });
    s_browser->navigate(page.fileName());
    s_browser->waitWhileBusy();
    const auto own = s_browser->document()->object(QStringLiteral("getElementById"), {QStringLiteral("own")});
    // A plain test instead of an ASSERT, so that the disconnect below is reached even when the
    // link is missing; the assertion follows it.
    if (own) {
        own->call(QStringLiteral("click"));
        waitFor([&] { return offered.contains(QStringLiteral("wxn:own")); });
    }
    QObject::disconnect(connection);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(offered, QStringList({QStringLiteral("wxn:own")}));
}

/** Answers the print dialogs shown while it lives: their printer writes the PDF file `path`. */
class PrintToFile
{
public:
    // The print command waits in a modal dialog, so the test cannot answer it from its own code. A
    // timer keeps firing in the dialog's event loop and does so instead; the object must therefore
    // exist before the command is given.
    explicit PrintToFile(const QString& path)
    {
        QObject::connect(&m_user, &QTimer::timeout, [this, path] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            // Another modal window, none at all, or a dialog not yet on screen is left for a later
            // tick.
            if (!dialog || !dialog->isVisible())
                return;
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                name->setText(path);
            // Counts accepted dialogs, so a test can tell that the command asked exactly once.
            ++asked;
            dialog->accept();
        });
        m_user.start(20);
    }
    int asked = 0;

private:
    // The handler uses this object, and the timer ends with it, so no tick comes after its
    // destruction.
    QTimer m_user;
};

/** Whether the file is a whole PDF document. */
bool isWholePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A file still being written has the "%PDF-" start but not yet the "%%EOF" end, so this can be
    // polled until the print is complete. Trimming allows for a line break after the end mark.
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

// The engine hands the page to the printer after the command has returned.
TEST(WebBrowserPrint, ThePrintCommandPrintsThePageWhenTheEngineHasIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    WebBrowser browser;
    browser.resize(400, 300);
    browser.show();
    QFile page(folder.filePath(QStringLiteral("page.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Business plan</h1></body></html>");
    page.close();
    browser.navigate(page.fileName());
    ASSERT_TRUE(browser.waitWhileBusy());
    bool finished = false;
    bool printed = false;
    QObject::connect(&browser, &WebBrowser::printFinished, [&](bool success) {
        finished = true;
        printed = success;
    });

    PrintToFile user(path);
    browser.execCommand(WebBrowser::Print);
    // Already 1 when the command returns, because the dialog is answered inside it; the printing
    // itself is waited for below.
    EXPECT_EQ(user.asked, 1);
    ASSERT_TRUE(waitFor([&] { return finished; }, 60000));
    EXPECT_TRUE(printed);
    EXPECT_TRUE(isWholePdf(path));
    // The file keeps the page's text, not pictures of its pages.
    QPdfDocument printedPdf;
    ASSERT_EQ(printedPdf.load(path), QPdfDocument::Error::None);
    EXPECT_TRUE(printedPdf.getAllText(0).text().contains(QStringLiteral("Business plan")));

    // A second print works as the first.
    QFile::remove(path);
    // Must be cleared before the second command, or the wait would end at once on the first
    // print's result.
    finished = false;
    browser.execCommand(WebBrowser::Print);
    ASSERT_TRUE(waitFor([&] { return finished; }, 60000));
    EXPECT_TRUE(isWholePdf(path));
}

// The window of the page may close while the page is printed: the print still ends.
TEST(WebBrowserPrint, APrintGoesOnWhenTheBrowserIsClosedUnderIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    // Held by pointer so that the browser can be destroyed in the middle of the test.
    auto browser = std::make_unique<WebBrowser>();
    browser->resize(400, 300);
    browser->show();
    QFile page(folder.filePath(QStringLiteral("page.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Business plan</h1></body></html>");
    page.close();
    browser->navigate(page.fileName());
    ASSERT_TRUE(browser->waitWhileBusy());

    PrintToFile user(path);
    browser->execCommand(WebBrowser::Print);
    browser.reset();
    // The browser is gone and with it the printFinished signal, so the file itself is polled until
    // it is whole.
    EXPECT_TRUE(waitFor([&] { return isWholePdf(path); }, 60000));
}

} // namespace
