/*
 * Drives HTMLViewerBasic with a live page and checks what the page, the popup items and the
 * signals then hold. The common fixture shows its viewer before the test body runs; the fresh and
 * hidden cases build their own, to act while the default page is still loading. A test connects
 * its handlers, loads a page, then reads elements back or runs scripts in the page. In a shown
 * viewer a load returns with the page in, so its results are checked at once, while link clicks
 * and the popup take effect later and are polled for with a time limit.
 */
#include "ViewerFixture.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/PopupMenu.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWebEngineWidgets/QWebEngineView>

using namespace viewertest;
using platform::html::HtmlObject;
using WXN8_HTMLViewer::HTMLViewerBasic;

namespace {

// The qualified call unwraps the variant; qobject_cast then gives null when the object inside is
// not an HtmlObject.
HtmlObject* objectOf(const QVariant& value)
{
    return qobject_cast<HtmlObject*>(com::objectOf(value));
}

class HTMLViewerBasicTest : public ::testing::Test
{
protected:
    HTMLViewerBasicTest()
    {
        view.resize(480, 320);
        view.show();
    }

    // A missing element reads as "(none)", which keeps it apart from an element whose member is
    // empty. Without a frame name, element() is given an empty one.
    QString read(const QString& id, const QString& member, const QString& frame = QString())
    {
        const auto element = view.element(id, frame);
        return element ? text(element->get(member)) : QStringLiteral("(none)");
    }

    HTMLViewerBasic view;
};

// The handlers must be connected before LoadHTML(), because the fill pass runs within that call
// and the lists are compared right after it.
TEST_F(HTMLViewerBasicTest, FillPassAsksForPicturesTextsAndAddsMarkers)
{
    QStringList pictures;
    QStringList sources;
    QObject::connect(&view, &HTMLViewerBasic::LoadImage, [&](const QString& id, QString& path) {
        pictures.append(id);
        path = QStringLiteral("/pictures/") + id;
    });
    QObject::connect(&view, &HTMLViewerBasic::SubstituteText, [&](const QString& source, QString& result) {
        sources.append(source);
        result = QStringLiteral("Filled");
    });
    view.LoadHTML(readFixture(QStringLiteral("fill.htm")));

    // The page ends up with five pictures, yet only two are asked for, in page order; the others
    // keep the source they had.
    EXPECT_EQ(pictures, QStringList({QStringLiteral("logo.gif"), QStringLiteral("chart.png")}));
    EXPECT_EQ(sources, QStringList({QStringLiteral("<plan field=\"title\"></plan>"),
                                    QStringLiteral("<plan field=\"owner\"></plan>")}));
    const auto doc = view.document();
    const QVariantList images = doc->object(QStringLiteral("getElementsByTagName"), {QStringLiteral("img")})->items();
    QStringList srcs;
    // Only file names are compared, so the handler's "/pictures/logo.gif" counts as "logo.gif"
    // however the engine completes the address.
    for (const QVariant& image : images)
        srcs.append(QUrl(text(objectOf(image)->get(QStringLiteral("src")))).fileName());
    EXPECT_EQ(srcs, QStringList({QStringLiteral("logo.gif"), QStringLiteral("chart.png"), QStringLiteral("keep.gif"),
                                 QStringLiteral("remote.gif"), QStringLiteral("remote.gif")}));
    const QString body = text(doc->object(QStringLiteral("body"))->get(QStringLiteral("textContent")));
    // The text around a substituted span has to survive, both after it ("stays") and before it
    // ("stays too").
    EXPECT_TRUE(body.contains(QStringLiteral("Plan: Filled stays")));
    EXPECT_TRUE(body.contains(QStringLiteral("stays too Filled")));
    view.grab().save(testsupport::built(QStringLiteral("WXN8_HTMLViewer/tests/fill.png")));
}

TEST_F(HTMLViewerBasicTest, PopupCaptionsComeFromTheResourceFile)
{
    view.Init(QStringLiteral("en-us"));
    // Item ids are matched in any case: "selectall" here and "SelectAll" in a later test name the
    // same item.
    EXPECT_EQ(view.popupItem(QStringLiteral("selectall"))->caption(), QStringLiteral("Select &All"));
    EXPECT_EQ(view.popupItem(QStringLiteral("PRINT"))->caption(), QStringLiteral("&Print..."));
    EXPECT_EQ(view.popupItem(QStringLiteral("Redo"))->shortcut(), QStringLiteral("Ctrl+Y"));
    // Switching the shortcuts off takes effect on the existing items, without another Init().
    view.setCatchShortcuts(false);
    EXPECT_TRUE(view.popupItem(QStringLiteral("Copy"))->shortcut().isEmpty());
}

TEST_F(HTMLViewerBasicTest, LinksAreOfferedToTheHostButTheDefaultPageIsRefusedSilently)
{
    QStringList offered;
    QObject::connect(&view, &HTMLViewerBasic::LoadURLEvent, [&](const QString& url, const QString&, bool& cancel) {
        offered.append(url);
        // Cancelling keeps the viewer on its page, as the wxn address is a message to the host and
        // not a page to load.
        cancel = true;
    });
    // The default page's address is written in capitals, so the refusal has to recognise it in any
    // case. The home link is clicked first; were it offered, it would stand first in the list.
    view.LoadHTML(QStringLiteral("<a id=\"home\" href=\"%1\">home</a><a id=\"next\" href=\"wxn:next+page\">next</a>")
                      .arg(view.defaultPage().toUpper()));
    view.element(QStringLiteral("home"))->call(QStringLiteral("click"));
    view.element(QStringLiteral("next"))->call(QStringLiteral("click"));
    ASSERT_TRUE(waitFor([&] { return !offered.isEmpty(); }));
    // The condition never holds, so this simply lets time pass in which a late offer of the home
    // link would still arrive.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(offered, QStringList({QStringLiteral("wxn:next+page")}));
}

TEST_F(HTMLViewerBasicTest, NewWindowsAreRefusedUnlessAllowed)
{
    // Counts top-level web views only; a view embedded in another widget is not in
    // topLevelWidgets(). The comparison adds 1 or 0 for each widget.
    const auto windows = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<QWebEngineView*>(widget) != nullptr;
        return count;
    };
    // Later counts are compared with this one, so web windows that were open already do not
    // matter.
    const int before = windows();
    view.LoadHTML(QStringLiteral("<a id=\"out\" target=\"_blank\" href=\"about:blank\">out</a>"));
    view.element(QStringLiteral("out"))->call(QStringLiteral("click"));
    // A refusal gives no signal to wait for, so the test allows a new window this long to appear
    // before it counts again.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(windows(), before);
    view.setCancelNewWindow(false);
    view.element(QStringLiteral("out"))->call(QStringLiteral("click"));
    EXPECT_TRUE(waitFor([&] { return windows() == before + 1; }));
    // Closes the window that the allowed link opened, so that it does not stay on screen after the
    // test.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QWebEngineView*>(widget))
            widget->close();
    }
}

TEST_F(HTMLViewerBasicTest, CompletionComesPerFrameAndFramesAreSearchedByName)
{
    // The control's own default page has come in before the test listens.
    ASSERT_TRUE(view.browser()->waitWhileBusy());
    QStringList completed;
    QObject::connect(view.browser(), &platform::html::WebBrowser::documentComplete,
                     [&](const QString& url) { completed.append(QUrl(url).fileName()); });
    QObject::connect(&view, &HTMLViewerBasic::SubstituteText,
                     [](const QString&, QString& result) { result = QStringLiteral("in frame"); });
    view.LoadURL(testsupport::fixture(QStringLiteral("frames.htm")));
    // The frames report completion before the page that holds them, so frames.htm comes last.
    EXPECT_EQ(completed, QStringList({QStringLiteral("frame-left.htm"), QStringLiteral("frame-right.htm"),
                                      QStringLiteral("frames.htm")}));
    // Both frames hold an element with the id "total"; the frame name decides which one is read.
    EXPECT_EQ(read(QStringLiteral("total"), QStringLiteral("textContent"), QStringLiteral("right")),
              QStringLiteral("Right"));
    // Ids and frame names follow different rules: "TOTAL" is found in "left", whereas "total" in
    // "Left" is not, since frame names are matched with their case.
    EXPECT_EQ(read(QStringLiteral("TOTAL"), QStringLiteral("textContent"), QStringLiteral("left")),
              QStringLiteral("Left"));
    EXPECT_EQ(read(QStringLiteral("total"), QStringLiteral("textContent"), QStringLiteral("Left")),
              QStringLiteral("(none)"));
    // Frame 0 is the left one. Its text shows that the fill pass reaches into frames and not just
    // the outer page.
    const auto left = view.browser()->frameDocument(0);
    EXPECT_TRUE(text(left->object(QStringLiteral("body"))->get(QStringLiteral("textContent")))
                    .contains(QStringLiteral("in frame")));
}

TEST_F(HTMLViewerBasicTest, LoadsThatArriveWhileALoadRunsAreIgnored)
{
    // The default page's own completion has to be over before the handler is connected, or it
    // would be counted in nested and start the inner loads too early.
    ASSERT_TRUE(view.browser()->waitWhileBusy());
    int nested = 0;
    // Completion is reported while the outer LoadURL() is still running, so both loads in here
    // arrive during a load. Had one been carried out, it would complete in turn, raise nested
    // above 1 and replace the page.
    QObject::connect(view.browser(), &platform::html::WebBrowser::documentComplete, [&](const QString&) {
        ++nested;
        view.LoadHTML(QStringLiteral("<p id=\"nested\">nested</p>"));
        view.LoadURL(testsupport::fixture(QStringLiteral("frame-left.htm")));
    });
    view.LoadURL(testsupport::fixture(QStringLiteral("frame-right.htm")));
    EXPECT_EQ(nested, 1);
    EXPECT_FALSE(view.InProgress());
    EXPECT_EQ(read(QStringLiteral("total"), QStringLiteral("textContent")), QStringLiteral("Right"));
    // The ignored text is dropped, not kept for later: its element is absent once the outer load
    // is over.
    EXPECT_EQ(view.element(QStringLiteral("nested")), nullptr);
}

TEST_F(HTMLViewerBasicTest, BodySettingsApplyAtLoadAndScrollBarsComeBackOnlyWithTheNextLoad)
{
    view.setMargins(false);
    view.setScrollBars(false);
    view.setBgColor(QStringLiteral("infobackground"));
    // Loads the page again so that the three settings made above are applied to its body.
    view.ShowDefaultPage();
    const auto body = view.document()->object(QStringLiteral("body"));
    EXPECT_EQ(text(body->get(QStringLiteral("leftMargin"))), QStringLiteral("0"));
    EXPECT_EQ(text(body->get(QStringLiteral("scroll"))), QStringLiteral("no"));
    EXPECT_EQ(text(body->get(QStringLiteral("bgColor"))), QStringLiteral("infobackground"));
    // Bringing the scroll bars back leaves the loaded body at "no"; the value "auto" is seen only
    // after the next load.
    view.setScrollBars(true);
    EXPECT_EQ(text(body->get(QStringLiteral("scroll"))), QStringLiteral("no"));
    // Margins differ from scroll bars in that they change the body already shown: with margins on
    // again, 5 is readable at once.
    view.setMargins(true);
    view.setMargin(5);
    EXPECT_EQ(text(body->get(QStringLiteral("topMargin"))), QStringLiteral("5"));
    view.ShowDefaultPage();
    // The body is fetched anew, since the one read above belongs to the page before this load.
    EXPECT_EQ(text(view.document()->object(QStringLiteral("body"))->get(QStringLiteral("scroll"))),
              QStringLiteral("auto"));
}

TEST_F(HTMLViewerBasicTest, TheNewestDefaultFontIsInForce)
{
    view.LoadHTML(QStringLiteral("<p id=\"p\">text</p>"));
    // Both settings are made after the load and must reach the page already shown; setting the
    // size must not undo the name.
    view.setDefaultFontName(QStringLiteral("Courier New"));
    view.setDefaultFontSize(QStringLiteral("14pt"));
    const QString style = QStringLiteral("getComputedStyle(document.getElementById('p'))");
    const auto browser = view.browser();
    EXPECT_TRUE(browser->runPageScript(style + QStringLiteral(".fontFamily")).toString().contains(
        QStringLiteral("Courier New")));
    // The computed size is in pixels, at 96 to the inch against 72 points: 14 * 96 / 72 = 18.6667.
    EXPECT_EQ(browser->runPageScript(style + QStringLiteral(".fontSize")).toString(), QStringLiteral("18.6667px"));
}

// What is done to a control whose default page is still loading: each must find that page in, or the page asked for.
struct FreshViewerCase
{
    const char* name;
    // Called once on a viewer just built, before anything has waited for its default page.
    std::function<void(HTMLViewerBasic&)> use;
    const char* id; // the element then in the page
    // A member of the element named by id, or of the body when id is null. The marker "__font"
    // stands for the computed font family of the whole document instead.
    const char* member;
    // Compared for equality, except with "__font", where it need only occur in the family list.
    const char* value;
};

// The first two cases ask for a page of their own and look for its element; the others change a
// setting and look at the body of the default page.
const FreshViewerCase kFreshViewerCases[] = {
    {"LoadURL", [](HTMLViewerBasic& v) { v.LoadURL(testsupport::fixture(QStringLiteral("frame-right.htm"))); },
     "total", "textContent", "Right"},
    {"LoadHTML", [](HTMLViewerBasic& v) { v.LoadHTML(QStringLiteral("<p id=\"p\">Ours</p>")); }, "p", "textContent",
     "Ours"},
    {"Margin", [](HTMLViewerBasic& v) { v.setMargin(20); }, nullptr, "leftMargin", "20"},
    {"NoMargins", [](HTMLViewerBasic& v) { v.setMargins(false); }, nullptr, "topMargin", "0"},
    {"BgColor", [](HTMLViewerBasic& v) { v.setBgColor(QStringLiteral("infobackground")); }, nullptr, "bgColor",
     "infobackground"},
    {"DefaultFont", [](HTMLViewerBasic& v) { v.setDefaultFontName(QStringLiteral("Courier New")); }, nullptr,
     "__font", "Courier New"},
};

class HTMLViewerBasicFresh : public ::testing::TestWithParam<FreshViewerCase>
{
};

// Each case needs a viewer of its own, because the fixture's may have its default page in already.
// The case acts straight after show(), with no wait between.
TEST_P(HTMLViewerBasicFresh, WhatIsDoneBeforeTheDefaultPageIsInAppliesToThePageShown)
{
    HTMLViewerBasic fresh;
    fresh.resize(320, 200);
    fresh.show();
    const FreshViewerCase& c = GetParam();
    c.use(fresh);
    // Asking for the document waits for the page, so this line has to precede the checks that
    // nothing is loading any more.
    const auto doc = fresh.document();
    EXPECT_FALSE(fresh.browser()->isBusy());
    EXPECT_FALSE(fresh.InProgress());
    // The default page has no element known by id here, so the setting cases read its body.
    const auto element = c.id ? fresh.element(QString::fromLatin1(c.id)) : doc->object(QStringLiteral("body"));
    ASSERT_TRUE(element);
    if (QLatin1String(c.member) == QLatin1String("__font")) {
        const QString family = fresh.browser()
                                   ->runPageScript(QStringLiteral("getComputedStyle(document.documentElement).fontFamily"))
                                   .toString();
        EXPECT_TRUE(family.contains(QString::fromLatin1(c.value))) << family.toStdString();
    } else {
        EXPECT_EQ(text(element->get(QString::fromLatin1(c.member))), QString::fromLatin1(c.value));
    }
    // The popup follows the page, as after any load of the control's own.
    EXPECT_TRUE(fresh.popupItem(QStringLiteral("SelectAll"))->isEnabled());
    // Nothing has been edited in the page just loaded, so there is nothing to undo.
    EXPECT_FALSE(fresh.popupItem(QStringLiteral("Undo"))->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, HTMLViewerBasicFresh, ::testing::ValuesIn(kFreshViewerCases),
                         testsupport::CaseName{});

// A state of the selection, produced by a script, with the answers expected from CanCopy(),
// CanCut(), CanPaste() and CanSelectAll().
struct CommandCase
{
    const char* name;
    // When empty, no script is run and the page stays as loaded, with nothing selected.
    QString setup; // script run in the page first
    bool copy;
    bool cut;
    bool paste;
    bool selectAll;
};

// Selected text in a field allows every command, while selected page text can only be copied
// because it cannot be changed. A caret in an empty field allows pasting but gives nothing to copy
// or cut.
const CommandCase kCommands[] = {
    {"NothingSelected", "", false, false, false, true},
    {"TextSelectedInAField", "var f = document.getElementById('f'); f.focus(); f.select();", true, true, true, true},
    {"PageTextSelected", "getSelection().selectAllChildren(document.getElementById('p'));", true, false, false, true},
    {"CaretInAnEmptyField", "document.getElementById('e').focus();", false, false, true, true},
};

// Joins the fixture's shown viewer with a table row, so that each row starts from a fresh viewer.
class HTMLViewerBasicCommands : public HTMLViewerBasicTest, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(HTMLViewerBasicCommands, EditCommandsAreEnabledByWhatIsSelected)
{
    view.LoadHTML(QStringLiteral("<p id=\"p\">Some text</p><input id=\"f\" value=\"field\"><input id=\"e\">"));
    if (!GetParam().setup.isEmpty())
        view.browser()->runPageScript(GetParam().setup);
    EXPECT_EQ(view.CanCopy(), GetParam().copy);
    EXPECT_EQ(view.CanCut(), GetParam().cut);
    EXPECT_EQ(view.CanPaste(), GetParam().paste);
    EXPECT_EQ(view.CanSelectAll(), GetParam().selectAll);
    // The direct answers above are worked out on request, whereas the items are brought up to date
    // by this call, so it has to come before they are read.
    view.RefreshToolbar();
    EXPECT_EQ(view.popupItem(QStringLiteral("Copy"))->isEnabled(), GetParam().copy);
    EXPECT_EQ(view.popupItem(QStringLiteral("cut"))->isEnabled(), GetParam().cut);
    // Printing does not depend on the selection and stays enabled in every row.
    EXPECT_TRUE(view.popupItem(QStringLiteral("Print"))->isEnabled());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, HTMLViewerBasicCommands, ::testing::ValuesIn(kCommands), testsupport::CaseName{});

TEST_F(HTMLViewerBasicTest, EditCommandsChangeTheField)
{
    view.LoadHTML(QStringLiteral("<input id=\"f\" value=\"draft\">"));
    // The edit commands act on what has the focus, so without this SelectAll() would select page
    // text and Clear() would leave the field as it is.
    view.browser()->runPageScript(QStringLiteral("document.getElementById('f').focus()"));
    view.SelectAll();
    EXPECT_TRUE(view.CanClear());
    view.Clear();
    // A null QString equals an empty one, so this passes for an emptied field and fails for
    // "(none)", a missing one.
    EXPECT_EQ(read(QStringLiteral("f"), QStringLiteral("value")), QString());
    EXPECT_TRUE(view.CanUndo());
    view.Undo();
    EXPECT_EQ(read(QStringLiteral("f"), QStringLiteral("value")), QStringLiteral("draft"));
    // Redo becomes possible only through the Undo() above.
    EXPECT_TRUE(view.CanRedo());
}

// The page reports a right click while the program still waits on a call to the page: the popup opens once the
// wait is over, so that it takes the user's clicks and keys, which a wait holds back.
TEST_F(HTMLViewerBasicTest, APopupAskedForDuringAWaitOpensAfterItAndTakesTheUsersKeys)
{
    view.LoadHTML(QStringLiteral("<p id=\"p\">Some text</p>"));
    bool shown = false;
    // This flag and the next start with the value that fails the test, so they pass only if the
    // watcher has really looked at the popup.
    bool shownInAWait = true;
    bool closedByEscape = false;
    QTimer watcher;
    // The popup opens by itself at some later moment, so the timer looks for it every 20 ms and
    // leaves again while it is not visible.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!view.popupMenu()->isVisible())
            return;
        // Stopped before the key is sent, so that the popup is judged once.
        watcher.stop();
        shown = true;
        // Read at the moment the popup is first seen, as this is what tells a popup opened inside
        // a wait from one opened after it.
        shownInAWait = platform::html::SyncWait::isWaiting();
        QTest::keyClick(view.popupMenu(), Qt::Key_Escape);
        closedByEscape = !view.popupMenu()->isVisible();
        // A popup the keys cannot reach is closed here, so that the test goes on.
        view.popupMenu()->close();
    });
    watcher.start(20);
    // The click's report comes while the call that made the click waits for its answer.
    view.browser()->runPageScript(QStringLiteral(
        "document.getElementById('p').dispatchEvent(new MouseEvent('mouseup', {button: 2, clientX: 20, clientY: 10,"
        " bubbles: true}))"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, 10000));
    EXPECT_FALSE(shownInAWait);
    EXPECT_TRUE(closedByEscape);
}

TEST_F(HTMLViewerBasicTest, RightClickShowsTheProgramsPopupNotTheEngines)
{
    view.LoadHTML(QStringLiteral("<p id=\"p\">Some text</p>"));
    bool shown = false;
    // Each flag starts as the opposite of what is expected below, so an unvisited popup cannot
    // pass for a correct one.
    bool cut = true;
    bool copy = true;
    bool print = false;
    // The popup waits for the user: look at it while it shows, then dismiss it.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!view.popupMenu()->isVisible())
            return;
        shown = true;
        // Nothing is selected in the page, so Cut and Copy have to be disabled in the menu itself
        // and not just in the items behind it.
        cut = view.popupMenu()->actionOf(QStringLiteral("Cut"))->isEnabled();
        copy = view.popupMenu()->actionOf(QStringLiteral("Copy"))->isEnabled();
        print = view.popupMenu()->actionOf(QStringLiteral("Print"))->isEnabled();
        view.popupMenu()->grab().save(testsupport::built(QStringLiteral("WXN8_HTMLViewer/tests/popup.png")));
        view.popupMenu()->close();
        watcher.stop();
    });
    watcher.start(20);
    view.browser()->runPageScript(QStringLiteral(
        "document.getElementById('p').dispatchEvent(new MouseEvent('mouseup', {button: 2, clientX: 20, clientY: 10,"
        " bubbles: true}))"));
    // The popup opens once no wait runs: the test waits as the event loop does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, 10000));
    EXPECT_FALSE(cut);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(print);
    // dispatchEvent() returns false when a handler has prevented the default action, hence the
    // negation. That works only for an event created as cancelable.
    const bool cancelled = view.browser()->runPageScript(QStringLiteral(
        "!document.getElementById('p').dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true}))"))
                               .toBool();
    EXPECT_TRUE(cancelled) << "the engine's own menu was not cancelled";
}

TEST_F(HTMLViewerBasicTest, PopupItemsRunTheirCommands)
{
    view.LoadHTML(QStringLiteral("<input id=\"f\" value=\"draft\">"));
    view.browser()->runPageScript(QStringLiteral("document.getElementById('f').focus()"));
    // Brings the items in line with the focused field before one of them is clicked.
    view.RefreshToolbar();
    EXPECT_FALSE(view.CanCopy());
    // The click both runs the command and updates the items: Copy is enabled afterwards without
    // another RefreshToolbar().
    view.toolbar()->click(view.popupItem(QStringLiteral("selectall")));
    EXPECT_TRUE(view.CanCopy());
    EXPECT_TRUE(view.popupItem(QStringLiteral("Copy"))->isEnabled());
}

TEST_F(HTMLViewerBasicTest, PrintsToPdf)
{
    view.LoadHTML(QStringLiteral("<h1>Business plan</h1>"));
    // The folder is deleted with everything in it when the test ends.
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/plan.pdf");
    ASSERT_TRUE(view.browser()->printToPdf(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five characters, so an empty file or one in another format
    // fails here.
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

} // namespace

// This viewer is never shown. LoadHTML() then keeps the text until the default page is in, instead
// of waiting as in the tests above, and the first read of the page brings the two together.
TEST(HTMLViewerBasicHidden, AViewerNotYetShownTakesItsTextWithoutWaitingAndShowsItOnceItsPageIsIn)
{
    HTMLViewerBasic hidden;
    QStringList sources;
    QObject::connect(&hidden, &HTMLViewerBasic::SubstituteText, [&](const QString& source, QString& result) {
        sources.append(source);
        result = QStringLiteral("Filled");
    });
    ASSERT_TRUE(hidden.browser()->isBusy()) << "the default page is still loading";
    // The span and the island test two paths: filling the span needs the page, while the island
    // can be read from the text as given.
    hidden.LoadHTML(QStringLiteral("<p id=\"p\">Plan: <span class=\"text\"><plan field=\"title\"></plan></span></p>"
                                   "<xml id=\"initialize\"><action type=\"html\"/></xml>"));
    // Nothing waited: the page is still loading, and its data islands answer already.
    EXPECT_TRUE(hidden.browser()->isBusy());
    EXPECT_TRUE(sources.isEmpty());
    // Answered without a wait, even though no page holds the island yet.
    const auto island = hidden.island(QStringLiteral("initialize"));
    ASSERT_TRUE(island);
    EXPECT_EQ(island->XMLDocument().documentElement().attribute(QStringLiteral("type")), QStringLiteral("html"));
    // An id that the text does not contain gives null, so the early answer reflects the text and
    // is not given for every name.
    EXPECT_FALSE(hidden.island(QStringLiteral("terminate")));

    // The first read waits for the page, which then holds the text, filled.
    const auto paragraph = hidden.element(QStringLiteral("p"));
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(text(paragraph->get(QStringLiteral("textContent"))), QStringLiteral("Plan: Filled"));
    // Exactly one entry: the span is filled when the text reaches the page, and not a second time
    // by the reads that follow.
    EXPECT_EQ(sources, QStringList({QStringLiteral("<plan field=\"title\"></plan>")}));
    // The island must still be found now that the page is in.
    EXPECT_TRUE(hidden.island(QStringLiteral("initialize")));
}

TEST(HTMLViewerBasicHidden, APageAskedForReplacesTextGivenWhileTheDefaultPageLoaded)
{
    HTMLViewerBasic hidden;
    hidden.LoadHTML(QStringLiteral("<p id=\"p\">Earlier text</p>"));
    // The later request wins: the text held for the default page is discarded and must not be
    // written into this one once it arrives.
    hidden.LoadURL(QUrl::fromLocalFile(testsupport::fixture(QStringLiteral("inputtext.htm"))).toString(), true);
    EXPECT_FALSE(hidden.element(QStringLiteral("p")));
    EXPECT_FALSE(text(hidden.document()->object(QStringLiteral("body"))->get(QStringLiteral("textContent")))
                     .contains(QStringLiteral("Earlier text")));
}
