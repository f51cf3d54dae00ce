/*
 * Checks HTMLViewer together with a host that carries out its actions: pages are shown from XML,
 * links and fields are worked as a user would, and the actions that reach the host are compared
 * with its log. The fixture connects the host before Init(), so ActionHost sees every action from
 * the first page on. Showing a page logs actions as well, which is why tests clear the log after
 * ShowHTML() when they look at what comes later. Clicks and keys take effect after a delay, so
 * their outcome is awaited, followed by a short pause where nothing more may happen.
 */
#include "ViewerFixture.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWebEngineWidgets/QWebEngineView>

using namespace viewertest;
using platform::xml::XmlNode;
using WXN8_HTMLViewer::HTMLViewer;

namespace {

class HTMLViewerTest : public ::testing::Test
{
protected:
    HTMLViewerTest()
        : host(viewer)
    {
        viewer.resize(480, 320);
        viewer.show();
        viewer.Init();
    }

    // Evaluates the expression in a new script host that knows the viewer as Request, the name the
    // page's own scripts use, so tests reach the page by the same path.
    QVariant eval(const QString& expression)
    {
        platform::script::ScriptHost script;
        script.AddObject(QStringLiteral("Request"), &viewer);
        return script.Eval(expression);
    }

    // Selects the field's content first, so that typed keys replace it. The keys go to the focus
    // proxy because that inner widget, not the web view itself, receives the input. With no keys
    // the field is entered but stays unchanged.
    void typeInto(const QString& id, const QString& keys)
    {
        const auto field = viewer.view()->document()->object(QStringLiteral("getElementById"), {id});
        field->call(QStringLiteral("focus"));
        field->call(QStringLiteral("select"));
        QWidget* input = viewer.view()->browser()->view()->focusProxy();
        if (!keys.isEmpty())
            QTest::keyClicks(input, keys);
    }

    // Tab moves the focus on, which makes the page fire the field's change and blur handlers.
    void leaveField() { QTest::keyClick(viewer.view()->browser()->view()->focusProxy(), Qt::Key_Tab); }

    HTMLViewer viewer;
    // Declared after the viewer because it is built from it, and so destroyed before it.
    ActionHost host;
};

TEST_F(HTMLViewerTest, TypingAndLeavingAFieldRunsItsIslandOnceAndTheScriptWritesTheHiddenField)
{
    ASSERT_TRUE(viewer.ShowHTML(page(readFixture(QStringLiteral("inputtext.htm")))));
    host.log.clear();
    typeInto(QStringLiteral("UnitSales"), QStringLiteral("5"));
    leaveField();
    // The update is the last action expected, so once it is there the log can be compared as a
    // whole.
    ASSERT_TRUE(waitFor([&] { return host.updates.size() == 1; }));
    waitFor([] { return false; }, 150); // nothing more may come

    // The id follows the colon in each entry and is empty for an action without one. The order
    // matters: both scripts are through before the setting is updated.
    EXPECT_EQ(host.log, QStringList({QStringLiteral("script:"), QStringLiteral("script:"),
                                     QStringLiteral("updatesetting:UnitSales")}));
    EXPECT_EQ(host.updates, QStringList({QStringLiteral("5")}));
    EXPECT_EQ(text(eval(QStringLiteral("Request.ViewWindow.Doc.getElementById(\"Value_UnitSales\").Value"))),
              QStringLiteral("5"));
    // The page's flag turns to -1 through the edit and stays 0 in the test of an unchanged field.
    // The two tests spell its id and the value member in different cases, and both have to be
    // found.
    EXPECT_EQ(text(eval(QStringLiteral("Request.ViewWindow.Doc.getElementById(\"ISDIRTY\").value"))),
              QStringLiteral("-1"));
    viewer.grab().save(testsupport::built(QStringLiteral("WXN8_HTMLViewer/tests/inputtext.png")));
}

TEST_F(HTMLViewerTest, LeavingAnUnchangedFieldRunsNothing)
{
    ASSERT_TRUE(viewer.ShowHTML(page(readFixture(QStringLiteral("inputtext.htm")))));
    host.log.clear();
    typeInto(QStringLiteral("UnitSales"), QString());
    leaveField();
    // One script still runs on leaving the field; the pause after it would reveal the second one
    // or the update that a real change brings.
    ASSERT_TRUE(waitFor([&] { return host.log.size() == 1; }));
    waitFor([] { return false; }, 150);
    EXPECT_EQ(host.log, QStringList({QStringLiteral("script:")}));
    EXPECT_TRUE(host.updates.isEmpty());
    EXPECT_EQ(text(eval(QStringLiteral("Request.ViewWindow.Doc.getElementById(\"isdirty\").Value"))),
              QStringLiteral("0"));
}

// A link's address with the actions it should start; the page always holds an island "step2", and
// more adds children to the page element.
struct LinkCase
{
    const char* name;
    QString href;
    QString more;     // further children of the page element
    QStringList log;  // actions the host sees, in order
    QString result;   // text of what ExecuteActions would answer, for wxn links
};

const LinkCase kLinks[] = {
    {"IslandAndChildBothRunIslandFirst", "wxn:step2",
     "<step2 type=\"result\" id=\"child\">second</step2>", {"result:island", "result:child"}, "second"},
    {"IslandIdIgnoresCase", "wxn:STEP2", "", {"result:island"}, "first"},
    {"ChildOnly", "wxn:other", "<other/>", {"other:"}, ""},
    {"NoIslandNoChildRunsNothing", "wxn:missing", "", {}, ""},
    {"APathIsNoElementName", "wxn:..%2F%2F*", "<step2/>", {}, ""},
    {"WebLinkInCapitalsBecomesLaunchUrl", "HTTPS://Example.ORG/Plan?a=1", "", {"launchurl:"}, ""},
};

class HTMLViewerLinks : public HTMLViewerTest, public ::testing::WithParamInterface<LinkCase>
{
};

TEST_P(HTMLViewerLinks, LinksRunTheActionsTheyName)
{
    const LinkCase& c = GetParam();
    const QString html = QStringLiteral("<xml id=\"step2\"><action type=\"result\" id=\"island\">first</action></xml>"
                                        "<a id=\"go\" href=\"%1\">go</a>").arg(c.href);
    ASSERT_TRUE(viewer.ShowHTML(page(html, c.more)));
    host.log.clear();
    viewer.view()->document()->object(QStringLiteral("getElementById"), {QStringLiteral("go")})->call(
        QStringLiteral("click"));
    // With an empty log the condition can never hold, so the full 300 ms pass to show that nothing
    // runs; otherwise it ends as soon as enough entries are there.
    waitFor([&] { return host.log.size() >= c.log.size() && !c.log.isEmpty(); }, c.log.isEmpty() ? 300 : 10000);
    QStringList expected;
    for (const QString& entry : c.log)
        expected.append(entry);
    EXPECT_EQ(host.log, expected);
    // Web links go to the host with their capitals kept. For the others mid(4) cuts off "wxn:", so
    // "wxn:step2" asks for "step2"; this follows the log check because it runs actions itself.
    if (c.log.contains(QStringLiteral("launchurl:")))
        EXPECT_EQ(host.lastUrl, c.href);
    else
        EXPECT_EQ(viewer.ExecuteActions(c.href.mid(4)).text(), c.result);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, HTMLViewerLinks, ::testing::ValuesIn(kLinks), testsupport::CaseName{});

TEST_F(HTMLViewerTest, ScriptLinksCloseTheWindowOrRunInThePage)
{
    int closes = 0;
    QObject::connect(&viewer, &HTMLViewer::CloseWindow, [&] { ++closes; });
    ASSERT_TRUE(viewer.ShowHTML(page(QStringLiteral(
        "<a id=\"close\" href=\"javascript:window.close();\">close</a>"
        "<a id=\"run\" href=\"javascript:document.getElementById('out').textContent='ran'\">run</a>"
        "<p id=\"out\"></p>"))));
    const auto doc = viewer.view()->document();
    doc->object(QStringLiteral("getElementById"), {QStringLiteral("close")})->call(QStringLiteral("click"));
    ASSERT_TRUE(waitFor([&] { return closes == 1; }));
    doc->object(QStringLiteral("getElementById"), {QStringLiteral("run")})->call(QStringLiteral("click"));
    // Reads the paragraph again and again, because the link's script runs some time after the
    // click.
    ASSERT_TRUE(waitFor([&] {
        return text(doc->object(QStringLiteral("getElementById"), {QStringLiteral("out")})->get(
                   QStringLiteral("textContent")))
            == u"ran";
    }));
    // Still 1: the second script link ran in the page and was not taken for a request to close.
    EXPECT_EQ(closes, 1);
}

struct LeaveCase
{
    const char* name;
    QString terminateResult;
    bool shown;
};

// Only a result that reads as false holds the page: "0", or "false" in any case. Other text such
// as "no" lets it go, as does a number other than zero.
const LeaveCase kLeaves[] = {
    {"ZeroKeepsThePage", "0", false},
    {"FalseInAnyCaseKeepsThePage", "fALSE", false},
    {"NoIsNotABooleanAndLeaves", "no", true},
    {"NonZeroLeaves", "2", true},
};

class HTMLViewerLeave : public HTMLViewerTest, public ::testing::WithParamInterface<LeaveCase>
{
};

TEST_P(HTMLViewerLeave, TerminateDecidesWhetherThePageMayBeLeft)
{
    // The terminate action belongs to the first page and is asked when the second is about to
    // replace it.
    const XmlNode first = page(QStringLiteral("<p id=\"which\">first</p>"),
                               QStringLiteral("<terminate type=\"result\">%1</terminate>")
                                   .arg(GetParam().terminateResult));
    ASSERT_TRUE(viewer.ShowHTML(first));
    const XmlNode second = page(QStringLiteral("<p id=\"which\">second</p><img id=\"WXN://new.gif\">"),
                                QStringLiteral("<images><new.gif>R0lGODlhAQABAAAAACw=</new.gif></images>"));
    // A refused page must leave no trace: ShowHTML() returns false, Source() is still the first
    // page, the new picture is not written and the old text stays.
    EXPECT_EQ(viewer.ShowHTML(second), GetParam().shown);
    EXPECT_EQ(viewer.Source() == second, GetParam().shown);
    EXPECT_EQ(QFile::exists(viewer.imageFolder() + QStringLiteral("/new.gif")), GetParam().shown);
    EXPECT_EQ(text(viewer.view()->element(QStringLiteral("which"))->get(QStringLiteral("textContent"))),
              GetParam().shown ? QStringLiteral("second") : QStringLiteral("first"));
}

INSTANTIATE_TEST_SUITE_P(Cases, HTMLViewerLeave, ::testing::ValuesIn(kLeaves), testsupport::CaseName{});

// The initialize action runs after the html action that supplies the page. A refresh runs the html
// action alone, although the same page is replaced and has both actions.
TEST_F(HTMLViewerTest, InitializeRunsAfterShowingAndRefreshRunsNeither)
{
    const XmlNode shown = page(QStringLiteral("<p>x</p>"),
                               QStringLiteral("<initialize type=\"result\" id=\"init\">1</initialize>"
                                              "<terminate type=\"result\" id=\"term\">1</terminate>"));
    ASSERT_TRUE(viewer.ShowHTML(shown));
    EXPECT_EQ(host.log, QStringList({QStringLiteral("html:"), QStringLiteral("result:init")}));
    host.log.clear();
    viewer.DoRefresh();
    EXPECT_EQ(host.log, QStringList({QStringLiteral("html:")}));
}

TEST_F(HTMLViewerTest, PicturesComeFromTheImagePathFirstThenFromThePage)
{
    QTemporaryDir templateFolder;
    QFile own(templateFolder.path() + QStringLiteral("/own.gif"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(QByteArray::fromBase64("R0lGODlhAQABAAAAACw="));
    // Closed before the page is shown, so that the file is complete when the viewer looks for it.
    own.close();
    viewer.setImagePath(templateFolder.path());
    // Each picture takes another route: logo.gif exists only in the page's data, own.gif only in
    // the image path, and the third name has a folder part in front.
    ASSERT_TRUE(viewer.ShowHTML(page(
        QStringLiteral("<img id=\"WXN://logo.gif\"><img id=\"WXN://own.gif\"><img id=\"WXN://..\\evil.gif\">"),
        QStringLiteral("<images><logo.gif>R0lGODlhAQABAAAAACw=</logo.gif></images>"))));
    const auto images = viewer.view()->document()->object(QStringLiteral("getElementsByTagName"),
                                                           {QStringLiteral("img")})->items();
    ASSERT_EQ(images.size(), 3);
    const auto src = [&](int i) {
        return QUrl(text(qobject_cast<platform::html::HtmlObject*>(com::objectOf(images[i]))->get(
                        QStringLiteral("src"))))
            .toLocalFile();
    };
    EXPECT_EQ(src(0), viewer.imageFolder() + QStringLiteral("/logo.gif"));
    EXPECT_EQ(src(1), templateFolder.path() + QStringLiteral("/own.gif"));
    // The folder part is dropped, so "..\evil.gif" becomes "evil.gif" and the address stays inside
    // the image folder.
    EXPECT_EQ(src(2), viewer.imageFolder() + QStringLiteral("/evil.gif"));
}

TEST_F(HTMLViewerTest, AfterAUrlPageAnHtmlPageIsWrittenIntoTheDefaultPage)
{
    const XmlNode urlPage = page(QUrl::fromLocalFile(testsupport::fixture(QStringLiteral("frame-right.htm")))
                                     .toString());
    // The attribute makes the viewer take the element's text as an address to load and not as
    // markup.
    urlPage.firstChild().setAttribute(QStringLiteral("source"), QStringLiteral("url"));
    ASSERT_TRUE(viewer.ShowHTML(urlPage));
    EXPECT_EQ(text(viewer.view()->element(QStringLiteral("total"))->get(QStringLiteral("textContent"))),
              QStringLiteral("Right"));
    ASSERT_TRUE(viewer.ShowHTML(page(QStringLiteral("<p id=\"again\">html</p>"))));
    // The fixture's address must be gone: the viewer first returns to its default page and then
    // writes the new text there.
    EXPECT_EQ(viewer.view()->browser()->currentUrl(), viewer.view()->defaultPage());
    EXPECT_NE(viewer.view()->element(QStringLiteral("again")), nullptr);
}

TEST_F(HTMLViewerTest, SubstituteResultsShowAsTextAndRunNothing)
{
    QObject::connect(&viewer, &HTMLViewer::RunAction, [](const XmlNode& action, XmlNode& result) {
        if (action.nodeName() == u"plan") {
            // Static, so that the node handed out as the result still has its document after the
            // handler returns.
            static platform::xml::XmlDocument doc;
            doc.loadXML(QStringLiteral("<r/>"));
            doc.documentElement().setText(QStringLiteral("\"><img src=x onerror=\"document.title='hacked'\">"));
            result = doc.documentElement();
        }
    });
    ASSERT_TRUE(viewer.ShowHTML(page(QStringLiteral(
        "<p id=\"p\"><span class=\"substitute\"><plan field=\"title\"/></span></p>"))));
    const auto paragraph = viewer.view()->element(QStringLiteral("p"));
    // The result comes back character for character as text, quotes and angle brackets included.
    EXPECT_EQ(text(paragraph->get(QStringLiteral("textContent"))),
              QStringLiteral("\"><img src=x onerror=\"document.title='hacked'\">"));
    // Had the result been parsed as markup, the paragraph would now hold an img element and its
    // handler could run.
    EXPECT_EQ(text(paragraph->object(QStringLiteral("querySelectorAll"), {QStringLiteral("img")})->get(
                  QStringLiteral("length"))),
              QStringLiteral("0"));
}

} // namespace
