/*
 * Drives a wizard description from start to finish against a scripted client and checks which
 * steps the host holds, which elements get evaluated and what the window does. The fixture loads
 * the description and initialises the runner; start() then deserializes it and shows the first
 * page, so a test can change the client's answers or the description beforehand. Each Execute
 * signal lands in the client, which answers from a table of values and logs the key. Tests change
 * that table between moves, because the runner asks again as it goes, and then compare the current
 * step, the host's step list and the log.
 */
#include "WXN8_XMLWizard/Activator.h"

#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "common/ActionFailures.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Modal.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_XMLWizard::Activator;

namespace {

// The browser engine needs its scheme before the application object exists.
const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

/**
 * The runner's client: answers elements that carry a "key" with the text set for that key (or leaves them as
 * they stand), and logs each key evaluated. "welcome.steps" may generate two further steps.
 */
class Client
{
public:
    // Connects without a context object, so the lambda runs directly inside the emit and the
    // answer is already in the result when the runner reads it.
    explicit Client(Activator& activator) : m_activator(activator)
    {
        QObject::connect(&activator, &Activator::Execute, [this](const XmlNode& source, XmlNode& result) {
            answer(source, result);
        });
        // The mixed spellings of true are deliberate input. The "-1" of "start.available" also
        // matters by itself: it makes the start page reload when it is reached by going back,
        // while the "1" of "staff.available" does not.
        values = {{u"welcome.available"_s, u"true"_s},
                  {u"start.caption"_s, u"Start month"_s},
                  {u"start.available"_s, u"-1"_s},
                  {u"staff.available"_s, u"1"_s},
                  {u"done.finish"_s, u"True"_s}};
    }

    // Logs the element first, then fails, generates steps, answers with text or leaves the result
    // untouched, in that order. An evaluation that ends in a failure is therefore still counted.
    void answer(const XmlNode& source, XmlNode& result)
    {
        const QString key = source.isNull() ? u"(none)"_s : source.attribute(u"key"_s);
        // An element without a key is logged under its node name, which is how unkeyed elements
        // can be found in the log and in viewerAt.
        log.append(key.isEmpty() ? source.nodeName() : key);
        // A later evaluation of the same key overwrites the earlier entry, so viewerAt tells which
        // viewer was there at the last one.
        viewerAt.insert(log.last(), m_activator.HTMLViewer());
        // The test for an empty failing key is needed: elements without a key have an empty one
        // too, and would otherwise all fail while no failure is wanted.
        if (!failing.isEmpty() && key == failing)
            com::raise(com::ComError::InvalidProcedureCall, u"Client"_s, u"The client failed."_s);
        if (key == u"welcome.steps"_s && generate) {
            // The document is kept in m_answers as long as the client lives, so the generated
            // steps still have their document when the runner returns to them on later moves.
            m_answers.append(XmlDocument());
            m_answers.last().loadXML(
                u"<steps><step id='gen1'><caption>Generated one</caption><available>true</available>"
                "<behavior><html>One</html></behavior></step><step id='gen2'><caption>Generated two</caption>"
                "<available>true</available><behavior><html>Two</html></behavior></step></steps>"_s);
            result = m_answers.last().documentElement();
            return;
        }
        // Tests for the key and not for an empty value: a key set to empty text is answered with
        // an empty element, whereas a missing key gives no answer at all.
        if (!values.contains(key))
            return;
        m_answers.append(XmlDocument());
        m_answers.last().loadXML(u"<value/>"_s);
        result = m_answers.last().documentElement();
        result.setText(values.value(key));
    }

    // Compares whole log entries, so "start.html" does not count "staff.html" or a bare "html".
    int count(const QString& key) const { return int(log.count(key)); }

    QHash<QString, QString> values;
    QStringList log;
    QHash<QString, QObject*> viewerAt;
    QString failing;
    bool generate = false;

private:
    Activator& m_activator;
    QList<XmlDocument> m_answers;
};

class ActivatorTest : public ::testing::Test
{
protected:
    // A failed load is recorded as a test failure here, but the test body still runs, with an
    // empty description.
    ActivatorTest() : client(activator)
    {
        EXPECT_TRUE(description.load(testsupport::fixture(u"datesguide.xml"_s)));
        activator.Init(u"en-us"_s, QString());
    }

    // Kept out of the constructor so that a test can set client values before the first element is
    // evaluated. Deserialize has to come first, as MoveFirst looks for a step in the description
    // it was given.
    void start()
    {
        activator.Deserialize(description.documentElement());
        activator.MoveFirst();
    }

    // Needs a page to be shown already, since the host's current step is used without a null
    // check.
    QString currentId() const { return activator.host().CurrentStep()->ID(); }

    // Lists the steps the host holds at the moment, in its own order. These are not all the steps
    // of the description: steps passed over or taken back are absent.
    QStringList hostSteps() const
    {
        QStringList ids;
        for (const auto& step : *activator.host().window()->framework()->Steps())
            ids.append(step->ID());
        return ids;
    }

    // Loading is asynchronous, so this polls until the body exists and has text. After 5000 ms it
    // gives up and returns an empty string, which makes the caller's comparison fail instead of
    // hanging the run.
    QString pageText() const
    {
        auto* viewer = qobject_cast<WXN8_HTMLViewer::HTMLViewer*>(activator.HTMLViewer());
        QString text;
        platform::html::SyncWait::waitUntil(
            [&] {
                const auto body = viewer->view()->document()->object(u"body"_s);
                text = body ? com::CStr(body->get(u"innerText"_s)).trimmed() : QString();
                return !text.isEmpty();
            },
            5000);
        return text;
    }

    // Looks the button up by object name in the host's window, so it must not be called after Show
    // has returned, when the window is gone.
    QPushButton* button(const char* name) const
    {
        return activator.host().window()->findChild<QPushButton*>(QLatin1StringView(name));
    }

    // The order of these members matters: they are constructed as declared, and the client
    // connects to the activator in its constructor.
    XmlDocument description;
    Activator activator;
    Client client;
};

TEST_F(ActivatorTest, TheFirstPageIsAViewerAddedBeforeTheWindowShows)
{
    EXPECT_EQ(activator.HTMLViewer(), nullptr);
    activator.Deserialize(description.documentElement());
    // Deserialize evaluates just this one element; no step is looked at until MoveFirst.
    EXPECT_EQ(client.log, QStringList({u"initialize"_s}));
    activator.MoveFirst();

    auto* viewer = qobject_cast<WXN8_HTMLViewer::HTMLViewer*>(activator.HTMLViewer());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(activator.host().currentPage(), viewer);
    EXPECT_EQ(viewer->bgColor(), u"buttonface"_s);
    EXPECT_FALSE(viewer->Border());
    EXPECT_FALSE(viewer->Margins());
    EXPECT_EQ(currentId(), u"welcome"_s);
    EXPECT_EQ(activator.host().CurrentStep()->Title(), u"Welcome"_s);
    EXPECT_EQ(pageText(), u"Your plan starts in the month you choose."_s);
    EXPECT_FALSE(activator.InProgress());
    EXPECT_FALSE(activator.host().window()->isVisible());
    // The step itself is evaluated while no page exists; its page's own actions see the new page.
    EXPECT_EQ(client.viewerAt.value(u"welcome.available"_s), nullptr);
    EXPECT_EQ(client.viewerAt.value(u"html"_s), viewer);
}

// With "welcome" unavailable, the walk goes on to the steps it generates and then to the next
// written one: gen1, gen2, start. The count of 1 shows that the steps are generated once, not
// again on each move, and "welcome" never enters the host's list.
TEST_F(ActivatorTest, AnUnavailableFirstStepIsPassedOverAndItsGeneratedStepsComeNext)
{
    client.values.insert(u"welcome.available"_s, u"false"_s);
    client.generate = true;
    start();
    EXPECT_EQ(currentId(), u"gen1"_s);
    EXPECT_EQ(client.count(u"welcome.steps"_s), 1);
    activator.host().GoNext();
    EXPECT_EQ(currentId(), u"gen2"_s);
    activator.host().GoNext();
    EXPECT_EQ(currentId(), u"start"_s);
    EXPECT_EQ(activator.host().CurrentStep()->Title(), u"Start month"_s);
    EXPECT_EQ(hostSteps(), QStringList({u"gen1"_s, u"gen2"_s, u"start"_s}));
}

// One answer to a step's validation and whether Next may then leave the page.
struct ValidateCase
{
    const char* name;
    const char* answer; // nullptr: the element comes back as it stands (empty)
    bool moves;
};

using testsupport::PrintTo;

const ValidateCase kValidateCases[] = {
    {"False", "false", false},
    {"Zero", "0", false},
    {"True", "TRUE", true},
    {"Unreadable", "abc", true},
    {"Empty", nullptr, true},
};

class ValidateStep : public ActivatorTest, public ::testing::WithParamInterface<ValidateCase>
{
};

// The count of "start.onterminate" shows the order inside a move: validation comes first, and a
// step that is kept has not been ended.
TEST_P(ValidateStep, OnlyAReadableFalseKeepsThePage)
{
    start();
    activator.host().GoNext();
    ASSERT_EQ(currentId(), u"start"_s);
    if (GetParam().answer)
        client.values.insert(u"start.validate"_s, QString::fromUtf8(GetParam().answer));
    activator.host().GoNext();
    EXPECT_EQ(currentId(), GetParam().moves ? u"staff"_s : u"start"_s);
    EXPECT_EQ(client.count(u"start.onterminate"_s), GetParam().moves ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, ValidateStep, ::testing::ValuesIn(kValidateCases), testsupport::CaseName{});

// Going back from "done" tries "staff", then "start", and stops at "welcome"; the host's list
// shrinks from four steps to one, so there is nothing left to go back to. Going forward then skips
// "start", which is still unavailable, and lands on "staff".
TEST_F(ActivatorTest, BackPassesOverAStepThatBecameUnavailableAndNextOffersItAgainOnlyOnceAvailable)
{
    start();
    activator.host().GoNext();
    activator.host().GoNext();
    activator.host().GoNext();
    ASSERT_EQ(hostSteps(), QStringList({u"welcome"_s, u"start"_s, u"staff"_s, u"done"_s}));

    client.values.insert(u"staff.available"_s, u"false"_s);
    client.values.insert(u"start.available"_s, u"false"_s);
    activator.host().GoBack();
    EXPECT_EQ(currentId(), u"welcome"_s);
    EXPECT_EQ(hostSteps(), QStringList({u"welcome"_s}));
    EXPECT_FALSE(activator.host().BackEnabled());

    client.values.insert(u"staff.available"_s, u"true"_s);
    activator.host().GoNext();
    EXPECT_EQ(currentId(), u"staff"_s);
    // The page kept aside is shown again rather than made anew.
    EXPECT_EQ(hostSteps(), QStringList({u"welcome"_s, u"staff"_s}));
}

TEST_F(ActivatorTest, BackReloadsAPageOnlyWhenItsStepAsksWithMinusOne)
{
    start();
    activator.host().GoNext();
    activator.host().GoNext();
    activator.host().GoNext();
    ASSERT_EQ(currentId(), u"done"_s);
    // The counts are taken before going back, so that the checks below measure just the loads
    // caused by the return.
    const int startLoads = client.count(u"start.html"_s);
    const int staffLoads = client.count(u"staff.html"_s);

    activator.host().GoBack();
    EXPECT_EQ(currentId(), u"staff"_s);
    EXPECT_EQ(client.count(u"staff.html"_s), staffLoads);
    activator.host().GoBack();
    EXPECT_EQ(currentId(), u"start"_s);
    EXPECT_EQ(client.count(u"start.html"_s), startLoads + 1);
    // The step change ran on the way back: the left step ended, the new one began.
    EXPECT_EQ(client.count(u"start.oninitialize"_s), 2);
}

TEST_F(ActivatorTest, NextOnAFinishingStepClosesTheWindowAndSaysHideWhileCancelSaysNothing)
{
    // Each turn has its own runner and client, since the window no longer exists after Show has
    // returned; just the description is shared.
    for (const bool cancel : {false, true}) {
        Activator run;
        Client runClient(run);
        int hidden = 0;
        QObject::connect(&run, &Activator::Hide, [&] { ++hidden; });
        run.Init(u"en-us"_s, QString());
        run.Deserialize(description.documentElement());
        run.MoveFirst();
        // Has to be set up before Show, which blocks until the window closes; the callback does
        // its clicks while the window is modal.
        testsupport::whenModal([&](QWidget*) {
            WXN8_Wizard::frmWizard* form = run.host().window();
            EXPECT_TRUE(form->isModal());
            EXPECT_EQ(form->windowTitle(), u"Plan dates"_s);
            auto* next = form->findChild<QPushButton*>(u"cmdNext"_s);
            // Three clicks lead from "welcome" over "start" and "staff" to "done". The click after
            // the screenshot then either finishes or cancels.
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(next, Qt::LeftButton);
            EXPECT_EQ(run.host().CurrentStep()->ID(), u"done"_s);
            EXPECT_EQ(next->text(), u"Finish"_s);
            testsupport::saveScreenshot(*form, u"XmlWizard"_s);
            QTest::mouseClick(cancel ? form->findChild<QPushButton*>(u"cmdCancel"_s) : next, Qt::LeftButton);
        });
        run.Show();
        EXPECT_EQ(run.host().window(), nullptr);
        EXPECT_EQ(hidden, cancel ? 0 : 1);
        // Neither way ends the last step.
        EXPECT_EQ(runClient.count(u"done.onterminate"_s), 0);
    }
}

// The finish flag is read anew on each arrival. "staff" is first entered with true, then left,
// entered again with true, left once more and entered a third time, and the button must say Finish
// although the page was shown before.
TEST_F(ActivatorTest, APageReachedByBackOffersFinishWhenItsStepFinishes)
{
    client.values.insert(u"staff.finish"_s, u"true"_s);
    // The description gets its extra element before start(), so the step carries it from its first
    // evaluation.
    description.documentElement()
        .selectSingleNode(u"step[@id='staff']"_s)
        .appendChild(description.createElement(u"finishbutton"_s))
        .setAttribute(u"key"_s, u"staff.finish"_s);
    start();
    activator.host().GoNext();
    activator.host().GoNext();
    EXPECT_TRUE(activator.host().AtEnd());
    client.values.insert(u"staff.finish"_s, u"false"_s);
    activator.host().GoBack();
    EXPECT_FALSE(activator.host().AtEnd());
    client.values.insert(u"staff.finish"_s, u"true"_s);
    activator.host().GoNext();
    activator.host().GoBack();
    EXPECT_EQ(currentId(), u"start"_s);
    activator.host().GoNext();
    EXPECT_EQ(currentId(), u"staff"_s);
    EXPECT_EQ(button("cmdNext")->text(), u"Finish"_s);
}

// The action does not belong to the description; the viewer still passes it through the runner to
// the client. Unanswered, the very same node comes back; once its key has a value, the client's
// text does.
TEST_F(ActivatorTest, APageActionTheClientLeavesUnansweredReachesTheViewerAsWritten)
{
    start();
    auto* viewer = qobject_cast<WXN8_HTMLViewer::HTMLViewer*>(activator.HTMLViewer());
    XmlDocument action;
    action.loadXML(u"<result key='unanswered'>as written</result>"_s);
    EXPECT_EQ(viewer->ExecuteAction(action.documentElement()), action.documentElement());
    client.values.insert(u"answered"_s, u"given"_s);
    action.documentElement().setAttribute(u"key"_s, u"answered"_s);
    EXPECT_EQ(viewer->ExecuteAction(action.documentElement()).text(), u"given"_s);
}

TEST_F(ActivatorTest, AFailedMoveShowsItsMessageAndLeavesThePageForAnotherTry)
{
    QStringList messages;
    // The handler refers to the local message list, so it must be removed before the test returns.
    const qint64 teller = common::ActionFailures::install([&](QWidget*, const QString&, const std::exception& error) {
        messages.append(common::ActionFailures::textOf(error));
    });
    start();
    // The caption is evaluated while the move is under way, so the failure arrives before "start"
    // has replaced "welcome". InProgress must be false again afterwards for the second click to
    // work.
    client.failing = u"start.caption"_s;
    QTest::mouseClick(button("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(messages, QStringList({u"The client failed."_s}));
    EXPECT_EQ(currentId(), u"welcome"_s);
    EXPECT_FALSE(activator.InProgress());

    client.failing.clear();
    QTest::mouseClick(button("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(currentId(), u"start"_s);

    // A step without an id shows no page.
    description.documentElement().selectSingleNode(u"step[@id='staff']"_s).removeAttribute(u"id"_s);
    QTest::mouseClick(button("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(currentId(), u"start"_s);
    common::ActionFailures::remove(teller);
}

TEST_F(ActivatorTest, HelpRaisesTheDescriptionsHelpIdAndDestroyEndsTheDescription)
{
    start();
    QList<int> asked;
    QObject::connect(&activator, &Activator::ShowHelp, [&](int id) { asked.append(id); });
    emit activator.host().OnHelp();
    EXPECT_EQ(asked, QList<int>({2710}));
    // The id is read when help is asked for, so the change takes effect without deserializing
    // again. Text that is no number raises a type mismatch out of the signal.
    description.documentElement().setAttribute(u"helpid"_s, u"contents"_s);
    EXPECT_EQ(testsupport::errorOf([&] { emit activator.host().OnHelp(); }), com::ComError::TypeMismatch);

    EXPECT_EQ(client.count(u"terminate"_s), 0);
    activator.Destroy();
    EXPECT_EQ(client.count(u"terminate"_s), 1);
}

// Checks the registered names, which callers use instead of the types. The created object is a
// temporary that lives until the end of the statement.
TEST(Activator, IsCreatedByNameAndItsPagesToo)
{
    EXPECT_NE(dynamic_cast<Activator*>(com::ClassRegistry::create(u"WXN8_XMLWizard.Activator"_s).get()), nullptr);
    EXPECT_TRUE(com::ClassRegistry::isRegistered(u"WXN8_HTMLViewer.HTMLViewer"_s));
}

} // namespace
