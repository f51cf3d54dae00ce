#include "HelperFakes.h"

#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/frmExamples.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "common/AppGlobal.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/WebBrowser.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace helpertest;
using WXN8_App::frmExamples;
using WXN8_App::Helper;

namespace {

// This item has three examples and a place in the seed plan's outline; the next id has an example
// but no place in the outline, which is what decides whether pasting is offered.
const QString kSummary = QStringLiteral("10000000000000000000000000000100");
const QString kNotInOutline = QStringLiteral("99999999999999999999999999999999");

// Removes the five stored placement values, so the next window opens at its default place and not
// where an earlier test left it.
void clearPlacement()
{
    for (const char* suffix : {".Left", ".Top", ".Width", ".Height", ".Maximized"})
        common::AppGlobal::DeleteSetting(true, QString(), QStringLiteral("examples") + QString::fromLatin1(suffix));
}

/** The sample edition's seed plan with its outline, the helper's test edition for the examples. */
class ExamplesTest : public ::testing::Test
{
protected:
    // The template is initialised before the plan is opened, and the helper gets the application
    // only once both are in place.
    void SetUp() override
    {
        useProgramTexts();
        clearPlacement();
        ASSERT_TRUE(app.templ->Init(QStringLiteral("HLP"), testsupport::fixture(QStringLiteral("edition"))));
        openSeedPlan(app);
        helper.setApplication(&app);
        app.helper = &helper;
        app.desktop->show();
    }

    // The window is a child of the desktop, so it is deleted while the fixture's members still
    // exist; with no window open this deletes null, which does nothing. Windows that were closed
    // with a deferred delete are then disposed of at once, as no event loop runs between tests.
    void TearDown() override
    {
        delete helper.examplesWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    XmlNode examplesOf(const QString& id) const
    {
        return app.templ->Resources(QStringLiteral("examples"))->Item(QStringLiteral("examples.") + id);
    }

    // The check is an EXPECT because GoogleTest's ASSERT macros work only in functions returning
    // void. A caller that goes on to use the window may therefore receive null.
    frmExamples* show(const QString& id)
    {
        helper.ShowExample(QVariant::fromValue(examplesOf(id)));
        frmExamples* window = helper.examplesWindow();
        EXPECT_NE(window, nullptr);
        return window;
    }

    // Gives an empty string while the viewer has no document or the document has no body.
    QString shownHtml(frmExamples* window) const
    {
        const auto document = window->viewer()->view()->document();
        const auto body = document ? document->object(QStringLiteral("body")) : nullptr;
        return body ? body->get(QStringLiteral("innerHTML")).toString() : QString();
    }

    QPushButton* button(frmExamples* window, const char* name) const
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    FakeApplication app;
    Helper helper;
};

// Example numbers start at 1: two clicks on Next lead from 1 to 3, where Next is disabled, and one
// on Previous leads back to 2, where it is enabled again.
TEST_F(ExamplesTest, BrowsesThreeExamplesWithThePreviousAndNextButtons)
{
    frmExamples* window = show(kSummary);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), app.desktop.get());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Examples"));
    EXPECT_TRUE(shownHtml(window).contains(QStringLiteral("Harbour Street")));
    EXPECT_FALSE(button(window, "cmdPrevious")->isEnabled());
    EXPECT_TRUE(button(window, "cmdNext")->isEnabled());
    EXPECT_EQ(button(window, "cmdNext")->text(), QStringLiteral("Next Example >>"));
    screenshot(window, QStringLiteral("examples"));

    QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
    QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
    EXPECT_EQ(window->currentIndex(), 3);
    EXPECT_TRUE(shownHtml(window).contains(QStringLiteral("Printing shop")));
    EXPECT_FALSE(button(window, "cmdNext")->isEnabled());
    EXPECT_TRUE(button(window, "cmdPrevious")->isEnabled());
    QTest::mouseClick(button(window, "cmdPrevious"), Qt::LeftButton);
    EXPECT_EQ(window->currentIndex(), 2);
    EXPECT_TRUE(button(window, "cmdNext")->isEnabled());
}

// The window stays open while the plan behind it is exchanged. The second ShowExample(2) is needed
// to build the page anew from the other plan's setting.
TEST_F(ExamplesTest, ConditionalPartsFollowThePlansSettings)
{
    frmExamples* window = show(kSummary);
    window->ShowExample(2);
    EXPECT_TRUE(shownHtml(window).contains(QStringLiteral("starting a garden service")));
    EXPECT_FALSE(shownHtml(window).contains(QStringLiteral("since 2022")));

    // The same plan with the other answer to the start-up question.
    QFile seed(sourceFolder(QStringLiteral("templates/SmallBusinessPlan/default.xml")));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    QByteArray xml = seed.readAll();
    const QByteArray answer = "<setting id=\"Startup\">\n\t\t\t<type>11</type><value>True</value>";
    // The searched text includes the file's line break and tabs. If the seed plan were laid out
    // differently, replace would change nothing and the test would compare a plan with itself, so
    // this stops it first.
    ASSERT_TRUE(xml.contains(answer));
    xml.replace(answer, QByteArray(answer).replace("True", "False"));
    QTemporaryDir dir;
    QFile copy(dir.filePath(QStringLiteral("existing.xml")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(xml);
    // Closing writes the buffered text out, which must happen before the plan is opened from the
    // same file.
    copy.close();
    openSeedPlan(app, copy.fileName());
    window->ShowExample(2);
    EXPECT_FALSE(shownHtml(window).contains(QStringLiteral("starting a garden service")));
    EXPECT_TRUE(shownHtml(window).contains(QStringLiteral("since 2022")));
}

// One example to paste, by its number from 1, with a text the editor must receive and one it must
// not; an empty notPasted means there is nothing to exclude.
struct PasteCase
{
    const char* name;
    int index;
    const char* pasted;
    const char* notPasted;
};

// Example 1 marks a text block, so its heading stays behind; example 3 has none, so its heading is
// pasted along with the rest.
const PasteCase kPasteCases[] = {
    {"TheTextBlockOnly", 1, "<p>Harbour Street Bakery opens in March.</p>", "Bakery</h3>"},
    {"TheWholeBodyWithoutATextBlock", 3, "<h3>Printing shop</h3>", ""},
};

class ExamplesPaste : public ExamplesTest, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(ExamplesPaste, ShowsTheItemAndInsertsIntoItsTopic)
{
    const PasteCase& c = GetParam();
    frmExamples* window = show(kSummary);
    ASSERT_TRUE(button(window, "cmdPaste")->isVisible());
    window->ShowExample(c.index);
    QTest::mouseClick(button(window, "cmdPaste"), Qt::LeftButton);
    // The fake page view appends "!" to the id when prompts are to be ignored. The bare id thus
    // also proves that the item was shown with prompts allowed.
    EXPECT_EQ(app.desktop->pageView.shown, QStringList({kSummary}));
    const QStringList inserted = app.desktop->pageView.workspace.editor.inserted;
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_TRUE(inserted.first().contains(QString::fromLatin1(c.pasted))) << inserted.first().toStdString();
    // Every string contains the empty string, so the check would fail for a case that excludes
    // nothing.
    if (*c.notPasted) {
        EXPECT_FALSE(inserted.first().contains(QString::fromLatin1(c.notPasted)));
    }
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, ExamplesPaste, ::testing::ValuesIn(kPasteCases), testsupport::CaseName{});

TEST_F(ExamplesTest, AnItemOutsideTheOutlineShowsItsExamplesWithoutPasting)
{
    frmExamples* window = show(kNotInOutline);
    EXPECT_TRUE(button(window, "cmdPaste")->isHidden());
    EXPECT_TRUE(shownHtml(window).contains(QStringLiteral("not in the outline")));
}

// Covers three situations: no window is open, the new item has examples, and the new item has
// none. In the second the same window is reused and starts again at example 1.
TEST_F(ExamplesTest, UpdateExampleFollowsTheItemOnScreenOrClosesTheWindow)
{
    helper.UpdateExample(kSummary);
    EXPECT_EQ(helper.examplesWindow(), nullptr) << "a closed window stays closed";

    frmExamples* window = show(kNotInOutline);
    helper.UpdateExample(kSummary);
    EXPECT_EQ(helper.examplesWindow(), window);
    EXPECT_EQ(window->itemId(), kSummary);
    EXPECT_EQ(window->currentIndex(), 1);

    QPointer<frmExamples> watched = window;
    helper.UpdateExample(QStringLiteral("20000000000000000000000000000400"));
    EXPECT_EQ(helper.examplesWindow(), nullptr);
    // The helper lets go of its window at once, but the widget itself may be destroyed later
    // through the event loop, so the guarded pointer is polled.
    EXPECT_TRUE(waitFor([&] { return watched.isNull(); }));
}

// Saved places are pixels times 15: a left edge of 150 is stored as 2250 and a width of 700 as
// 10500. The maximised state is stored as -1 for yes and 0 for no.
TEST_F(ExamplesTest, OpensAt100x100In640x480AndReturnsWhereTheUserLeftIt)
{
    frmExamples* window = show(kSummary);
    EXPECT_EQ(window->pos(), QPoint(100, 100));
    EXPECT_EQ(window->size(), QSize(640, 480));
    window->move(150, 120);
    window->resize(700, 500);
    // Maximising comes after the move and resize, so the saved numbers must be the normal geometry
    // and not that of the full screen.
    window->showMaximized();
    QTest::qWait(50);
    window->close();
    EXPECT_EQ(common::AppGlobal::GetSetting(true, QString(), QStringLiteral("examples.Left"), QString()),
        QStringLiteral("2250"));
    EXPECT_EQ(common::AppGlobal::GetSetting(true, QString(), QStringLiteral("examples.Width"), QString()),
        QStringLiteral("10500"));
    EXPECT_EQ(common::AppGlobal::GetSetting(true, QString(), QStringLiteral("examples.Maximized"), QString()),
        QStringLiteral("-1"));

    window = show(kSummary);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->placement().normalGeometry(), QRect(150, 120, 700, 500));
}

// Minimising must affect neither the stored place nor the maximised flag: the left edge of 210 is
// still saved as 210 * 15 = 3150.
TEST_F(ExamplesTest, AMinimisedWindowKeepsItsLastNormalPlace)
{
    frmExamples* window = show(kSummary);
    window->move(210, 90);
    window->showMinimized();
    QTest::qWait(50);
    window->close();
    EXPECT_EQ(common::AppGlobal::GetSetting(true, QString(), QStringLiteral("examples.Left"), QString()),
        QStringLiteral("3150"));
    EXPECT_EQ(common::AppGlobal::GetSetting(true, QString(), QStringLiteral("examples.Maximized"), QString()),
        QStringLiteral("0"));
}

} // namespace
