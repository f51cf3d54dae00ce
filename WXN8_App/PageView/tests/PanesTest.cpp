/*
 * Runs the HTML page host in a real web view, with key strokes and clicks, and the NotReady
 * placeholder on its own. A page node from the workspace resource goes to MiscWrap, which shows it
 * with the stored settings; what the user does in the page comes back later as changed settings.
 * Tests therefore poll with waitFor for a change they expect, and wait a fixed time where nothing
 * may happen. The hooks' messages are checked to be empty, so that an action reporting a problem
 * fails the test.
 */
#include "WXN8_App/PageView/tests/PageFixture.h"

#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/NotReady.h"
#include "WXN8_HTMLViewer/tests/ViewerFixture.h"

#include <QtTest/QTest>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QLabel>

namespace WXN8_App::PageView::tests {
namespace {

using viewertest::text;
using viewertest::waitFor;

/** The HTML page host over the engine, with the sample edition's workspace pages. */
class MiscWrapTest : public ::testing::Test
{
protected:
    // The settings are stored before a test shows a page, because the fields take their values
    // from them. The widget is shown so that its fields can take the focus and paint.
    MiscWrapTest()
    {
        actions.app.templ.addResource(QStringLiteral("workspace"), sampleFile(QStringLiteral("workspace.xml")));
        actions.settings().set(QStringLiteral("CompanyName"), QStringLiteral("Harbour Street Bakery"));
        actions.settings().set(QStringLiteral("Startup"), true);
        wrap.resize(640, 420);
        wrap.show();
        wrap.Init(&actions.dispatcher);
    }

    // Hands over the page's node, not its id: setup_company is looked up as
    // behavior.setup_company. An empty variant passed to ShowItem directly means leaving the page.
    bool show(const QString& id)
    {
        const XmlNode page =
            actions.app.templ.resources[QStringLiteral("workspace")]->Item(QStringLiteral("behavior.") + id);
        return wrap.ShowItem(QVariant::fromValue(page));
    }

    // Looks the element up at each call, so that the answer belongs to the page shown now and not
    // to one shown before.
    std::shared_ptr<platform::html::HtmlObject> element(const QString& id)
    {
        return wrap.GetHTMLView()->view()->element(id);
    }

    QString fieldValue(const QString& id) { return text(element(id)->get(QStringLiteral("value"))); }

    // Selecting first makes the typed keys replace the old value. The keys go to the focus proxy
    // because that is the widget through which the web view takes input. Tab leaves the field, and
    // with no keys the field is merely visited.
    void typeInto(const QString& id, const QString& keys)
    {
        element(id)->call(QStringLiteral("focus"));
        element(id)->call(QStringLiteral("select"));
        QWidget* input = wrap.GetHTMLView()->view()->browser()->view()->focusProxy();
        if (!keys.isEmpty())
            QTest::keyClicks(input, keys);
        QTest::keyClick(input, Qt::Key_Tab);
    }

    PageActions actions;
    MiscWrap wrap;
};

TEST_F(MiscWrapTest, ASettingPageShowsTheStoredValueAndStoresATypedValueOnceOnLeaving)
{
    ASSERT_TRUE(show(QStringLiteral("setup_company")));
    EXPECT_EQ(fieldValue(QStringLiteral("CompanyName")), QStringLiteral("Harbour Street Bakery"));
    waitFor([] { return false; }, 500); // let the page paint before the screenshot
    wrap.grab().save(testsupport::built(QStringLiteral("WXN8_App/PageView/tests/miscwrap.png")));

    typeInto(QStringLiteral("CompanyName"), QStringLiteral("Corner Cafe"));
    ASSERT_TRUE(waitFor(
        [&] { return actions.settings().valueOf(QStringLiteral("CompanyName")).toString() == u"Corner Cafe"; }));
    // Eleven keys were typed, but one stored value and one outline refresh are expected. The pause
    // gives a second store time to show up before the counts are read.
    waitFor([] { return false; }, 200); // nothing more may come
    EXPECT_EQ(actions.settings().addedWhileAutoUpdate.size(), 1);
    EXPECT_EQ(actions.app.document.planData.outline.refreshes, 1);
    EXPECT_EQ(fieldValue(QStringLiteral("isdirty")), QStringLiteral("-1"));
    EXPECT_TRUE(actions.hooks.messages.isEmpty()) << actions.hooks.messages.join(u'\n').toStdString();
}

TEST_F(MiscWrapTest, LeavingAnUnchangedFieldWritesNothing)
{
    ASSERT_TRUE(show(QStringLiteral("setup_company")));
    typeInto(QStringLiteral("CompanyName"), QString());
    // There is no change to poll for, so the test waits a fixed time before it looks for an
    // unwanted store.
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(actions.settings().addedWhileAutoUpdate.isEmpty());
    EXPECT_EQ(fieldValue(QStringLiteral("isdirty")), QStringLiteral("0"));
}

TEST_F(MiscWrapTest, ARadioChoiceRunsItsActionsIsland)
{
    ASSERT_TRUE(show(QStringLiteral("setup_company")));
    EXPECT_TRUE(com::CBool(element(QStringLiteral("1"))->get(QStringLiteral("checked"))));
    element(QStringLiteral("2"))->call(QStringLiteral("click"));
    ASSERT_TRUE(waitFor([&] { return actions.settings().valueOf(QStringLiteral("Startup")) == QVariant(false); }));
    EXPECT_TRUE(actions.hooks.messages.isEmpty()) << actions.hooks.messages.join(u'\n').toStdString();
}

TEST_F(MiscWrapTest, TheSalesQuestionsAreAnsweredEachOnItsOwnAndShownAgainOnReturn)
{
    // The start values are chosen so that each answer below changes its setting; an answer equal
    // to the stored value could not be told from one that was lost.
    actions.settings().set(QStringLiteral("ProductsServices"), qint32(0));
    actions.settings().set(QStringLiteral("Receivables"), false);
    actions.settings().set(QStringLiteral("Inventory"), true);
    const auto holds = [this](const char* name, const QVariant& value) {
        return actions.settings().valueOf(QString::fromLatin1(name)) == value;
    };
    // A list takes the next answer from the keyboard, as a user's arrow key gives it.
    const auto chooseNext = [this](const QString& id, Qt::Key key = Qt::Key_Down) {
        const auto list = element(id);
        // A failed assertion leaves just the lambda. The test goes on, and the wait after the call
        // then fails as well.
        ASSERT_NE(list, nullptr) << id.toStdString();
        list->call(QStringLiteral("focus"));
        QTest::keyClick(wrap.GetHTMLView()->view()->browser()->view()->focusProxy(), key);
    };
    ASSERT_TRUE(show(QStringLiteral("setup_sales")));
    EXPECT_TRUE(com::CBool(element(QStringLiteral("1"))->get(QStringLiteral("checked")))) << "mainly products";
    element(QStringLiteral("2"))->call(QStringLiteral("click")); // mainly services
    ASSERT_TRUE(waitFor([&] { return holds("ProductsServices", qint32(1)); }));
    EXPECT_TRUE(holds("ProductsServices_IsModified", true));
    chooseNext(QStringLiteral("Receivables")); // from "at once" to "partly later"
    ASSERT_TRUE(waitFor([&] { return holds("Receivables", true); }))
        << actions.hooks.messages.join(u'\n').toStdString();
    chooseNext(QStringLiteral("Inventory"), Qt::Key_Up); // from "yes" to "no inventory"
    ASSERT_TRUE(waitFor([&] { return holds("Inventory", false); }));
    // The earlier answers are read again after the last one, to show that answering one question
    // did not reset another.
    EXPECT_TRUE(holds("ProductsServices", qint32(1)));
    EXPECT_TRUE(holds("Receivables", true));

    // Going to another page and back builds the page anew, so the checked choice and the list
    // values must come from the settings.
    ASSERT_TRUE(show(QStringLiteral("setup")));
    ASSERT_TRUE(show(QStringLiteral("setup_sales")));
    EXPECT_FALSE(com::CBool(element(QStringLiteral("1"))->get(QStringLiteral("checked"))));
    EXPECT_TRUE(com::CBool(element(QStringLiteral("2"))->get(QStringLiteral("checked"))));
    EXPECT_EQ(fieldValue(QStringLiteral("Receivables")), QStringLiteral("True"));
    EXPECT_EQ(fieldValue(QStringLiteral("Inventory")), QStringLiteral("False"));
    EXPECT_TRUE(actions.hooks.messages.isEmpty()) << actions.hooks.messages.join(u'\n').toStdString();
    waitFor([] { return false; }, 500); // let the page paint before the screenshot
    wrap.grab().save(testsupport::built(QStringLiteral("WXN8_App/PageView/tests/setup-sales.png")));
}

TEST_F(MiscWrapTest, ASettingHoldingMarkupAndScriptShowsAsTextAndRunsNothing)
{
    // Put into the page unescaped, the first two characters would end the value attribute and its
    // element, and the rest would become an island named x and an image whose error handler
    // changes the location. The field must give the same text back, and no action named x may
    // exist.
    const QString hostile = QStringLiteral("\"><xml id=\"x\"><a type=\"showitem\" id=\"evil\"/></xml>"
                                           "<img src=\"none.gif\" onerror=\"location='wxn:x'\">");
    actions.settings().set(QStringLiteral("CompanyName"), hostile);
    ASSERT_TRUE(show(QStringLiteral("setup_company")));
    // Gives an image error time to fire before the checks that nothing ran.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(fieldValue(QStringLiteral("CompanyName")), hostile);
    EXPECT_TRUE(wrap.GetHTMLView()->GetAction(QStringLiteral("x")).isNull());
    EXPECT_TRUE(actions.app.helper.calls.isEmpty());
    EXPECT_TRUE(actions.hooks.messages.isEmpty());
}

TEST_F(MiscWrapTest, APageWhoseLeaveActionsRefuseIsKept)
{
    // The page's leave action reads the setting Leave: 0 keeps the page, so ShowItem with an empty
    // variant answers false, and -1 lets it go.
    actions.app.templ.addResource(
        QStringLiteral("workspace"),
        QStringLiteral("<workspace><behavior id=\"stay\"><html type=\"display\"><text>stay</text>"
                       "<action><terminate type=\"getsetting\">Leave</terminate></action></html></behavior>"
                       "</workspace>"));
    actions.settings().set(QStringLiteral("Leave"), QStringLiteral("0"));
    ASSERT_TRUE(show(QStringLiteral("stay")));
    EXPECT_FALSE(wrap.ShowItem(QVariant()));
    actions.settings().set(QStringLiteral("Leave"), QStringLiteral("-1"));
    EXPECT_TRUE(wrap.ShowItem(QVariant()));
}

TEST_F(MiscWrapTest, AnswersAsTheHtmlHostAndTakesTheEditKeys)
{
    ASSERT_TRUE(show(QStringLiteral("setup")));
    EXPECT_EQ(wrap.HelpID(), 1024);
    EXPECT_TRUE(wrap.HasChanged());
    EXPECT_FALSE(wrap.ShowContextHelp());
    EXPECT_FALSE(wrap.IsFirstFocus());
    EXPECT_TRUE(wrap.CustomBehavior().isNull());
    // Availability and handling are separate answers: Edit_Cut is reported as not available, yet
    // DoAction takes it and answers true. Edit keys are taken in capitals too, while helpid is not
    // taken at all.
    EXPECT_FALSE(wrap.ActionAvailable(QStringLiteral("Edit_Cut")));
    EXPECT_EQ(wrap.DoAction(QStringLiteral("Edit_Cut")), QVariant(true));
    EXPECT_EQ(wrap.DoAction(QStringLiteral("EDIT_SELECTALL")), QVariant(true));
    EXPECT_EQ(wrap.DoAction(QStringLiteral("helpid")), QVariant(false));
    EXPECT_FALSE(wrap.ActionAvailable(QStringLiteral("helpid")));
}

TEST(NotReadyTest, AClickOnTheLinkOrThePictureAsksForTheWizardAndLogsIt)
{
    NotReady page;
    QStringList log;
    page.setLog([&](const QString& line) { log.append(line); });
    page.setCaption(QStringLiteral("This page is not ready yet."));
    page.resize(500, 300);
    page.show();
    int asked = 0;
    QObject::connect(&page, &NotReady::ShowWizard, [&] { ++asked; });
    QTest::mouseClick(page.link(), Qt::LeftButton);
    QTest::mouseClick(page.picture(), Qt::LeftButton);
    // The right button must not count, so three clicks give two requests and two log lines.
    QTest::mouseClick(page.link(), Qt::RightButton);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(log, QStringList({QStringLiteral("NotReady.ShowWizard"), QStringLiteral("NotReady.ShowWizard")}));
    // The link stands centred with its bottom at the middle; the picture 8 pixels below it.
    const QRect link = page.link()->geometry();
    EXPECT_NEAR(link.center().x(), 250, 1);
    // At a height of 300 the link ends at (300 + 6) / 2 = 153, and the picture starts at 161. The
    // horizontal centre is allowed one pixel for rounding.
    EXPECT_EQ(link.bottom() + 1, (300 + 6) / 2);
    EXPECT_EQ(page.picture()->y(), link.bottom() + 1 + 8);
    page.grab().save(testsupport::built(QStringLiteral("WXN8_App/PageView/tests/notready.png")));
}

} // namespace
} // namespace WXN8_App::PageView::tests
