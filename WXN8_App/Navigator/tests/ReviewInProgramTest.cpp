// The plan review in the running program: Tools, Plan Review on the real application, main window and plan of the
// sample edition, its window walked with Next as a user would.
#include "ProgramInProcess.h"

#include "WXN8_App/Helper/InternalError.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Review/Info.h"
#include "WXN8_Review/Test.h"
#include "WXN8_Review/UnModified.h"
#include "WXN8_Review/Wizard.h"
#include "WXN8_Review/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "platform/com/Variant.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/EventLoop.h"
#include "testsupport/LoggedLines.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

using testsupport::PrintTo;

// The comma expression runs the call for its effect and yields true, so the engine is prepared
// while the file's constants are initialised, ahead of any test body. SetUp asserts the flag,
// which ties each test to that preparation.
const bool kReviewInProgramEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kExecutiveSummary = u"10000000000000000000000000000100"_s;

/** What one step of the review shows. */
struct Shown
{
    // The title comes from the framework's step and the heading from the page's own label, so the
    // two can differ: the profit check has the step "Profit" and a heading that states its
    // verdict.
    QString step;
    QString heading;
    // For a page with a viewer this is the body's text with runs of white space collapsed. For the
    // list page it is the rows, each followed by a bar. It stays empty when the list is hidden or
    // has no rows.
    QString text;
    QString item; // the item the workspace shows then
};

// Polls the viewer until its body holds text, for at most 30 seconds, because a page loads while
// the event loop turns. On a timeout the result is an empty string, not a failure here, so the
// caller has to check it.
QString pageText(WXN8_HTMLViewer::HTMLViewer* viewer)
{
    QString text;
    [[maybe_unused]] const bool loaded = QTest::qWaitFor(
        [&] {
            // The body is fetched anew on each poll, as it may not exist yet or may belong to a
            // page that is being replaced. A missing body and one with nothing but white space
            // both count as not loaded.
            const auto body = viewer->view()->document()->object(u"body"_s);
            text = body ? com::CStr(body->get(u"innerText"_s)).simplified() : QString();
            return !text.isEmpty();
        },
        30000);
    return text;
}

// One plan to review: what is written into its topics beforehand and what the last page must then
// say.
struct ReviewCase
{
    const char* name;
    // Set as the topic's text as it stands, markup included, and read as Latin-1.
    const char* executiveSummary;
    bool othersWritten; // every other topic of the plan holds text
    bool listed;        // the executive summary among the topics still to write
    const char16_t* lastHeading;
};

// The third case is the subtle one: its summary is not an empty string but a paragraph holding a
// blank, and it must still be listed. The fourth leaves nothing to list, so it alone expects the
// other heading.
const ReviewCase kReviewInProgramCases[] = {
    {"EmptyExecutiveSummary", "", false, true, u"Some topics are still blank"},
    {"WrittenExecutiveSummary",
     "<P>Harbour Street Bakery bakes bread and cakes for the harbour district.</P>",
     false,
     false,
     u"Some topics are still blank"},
    {"OnlyTheExecutiveSummaryBlank", "<P> </P>\r\n", true, true, u"Some topics are still blank"},
    {"EveryTopicWritten", "<P>Fresh bread every morning.</P>", true, false, u"Every topic has text"},
};

class ReviewInTheProgram : public testing::TestWithParam<ReviewCase>
{
protected:
    // Prepares the files before a program exists; each test builds its own program from the
    // machine afterwards. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(kReviewInProgramEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.path("work") + u"/bakery.sbp"_s;
        // The tests save into the plan, so they work on a writable copy and leave the sample
        // edition as it is.
        ASSERT_TRUE(shelltest::ShellMachine::copyWritable(machine.sampleEdition() + u"/default.xml"_s, plan));
        // The checks judge the bakery's figures.
        ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    }

    /** Runs Tools, Plan Review and walks the review with Next to its last page, noting what each step shows. */
    QList<Shown> walk(programtest::ProgramInProcess& program, WXN8_Review::frmWizard*& form)
    {
        platform::xml::XmlDocument action;
        action.loadXML(u"<a type=\"invoke\">Tools_Review</a>"_s);
        program.app->DoAction(action.documentElement());
        // The review may be absent when it could not be built, so the form becomes null and the
        // caller must assert it before use.
        form = program.app->PlanReview() ? program.app->PlanReview()->form() : nullptr;
        QList<Shown> steps;
        if (!form || !form->isVisible())
            return steps;
        auto* framework = form->WizardFramework();
        auto* next = form->findChild<QPushButton*>(u"cmdNext"_s);
        // The bound only matters if the last page is never reached: the loop then ends after 20
        // pages instead of hanging, and the caller's count of steps fails. A full review has six.
        for (int guard = 0; guard < 20; ++guard) {
            // Lets the work posted by the previous click finish, so that the step, its page and
            // the workspace are read in their new state.
            QApplication::processEvents();
            const auto step = framework->CurrentStep();
            QWidget* page = step->Control();
            // The workspace's item is noted here, before waiting for the page's text turns the
            // event loop again.
            Shown shown{step->Title(),
                        page->findChild<QLabel*>(u"lblTitle"_s)->text(),
                        QString(),
                        program.window()->PageView()->GetWorkspace()->currentId()};
            if (auto* test = qobject_cast<WXN8_Review::Test*>(page)) {
                shown.text = pageText(test->viewer());
                if (!test->succeeded()) {
                    testsupport::saveScreenshot(*form, QStringLiteral("review-in-program-warning"));
                }
            } else if (auto* info = qobject_cast<WXN8_Review::Info*>(page))
                shown.text = pageText(info->viewer());
            else if (auto* list = page->findChild<QListWidget*>(u"lstItems"_s); list && list->isVisibleTo(page)) {
                // The closing bar marks the end of a title, so a search for "Mission|" cannot
                // match a row that merely begins with that word. Two rows A and B give "A|B|".
                for (int row = 0; row < list->count(); ++row)
                    shown.text += list->item(row)->text() + u'|';
            }
            steps << shown;
            // Leaves after the page has been noted but before the click, so Next is not pressed on
            // the last page.
            if (qobject_cast<WXN8_Review::UnModified*>(page))
                break;
            QTest::mouseClick(next, Qt::LeftButton);
        }
        return steps;
    }

    // Belongs to the fixture, so each test starts with a machine and a plan file of its own.
    shelltest::ShellMachine machine;
    QString plan;
};

TEST_P(ReviewInTheProgram, JudgesThePlanShowsTheItemOfEachCheckAndListsTheTopicsStillToWrite)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    auto* planData = program.app->Document()->Plandata();
    auto topics = planData->Data()->Topics();
    if (GetParam().othersWritten) {
        // Topics are counted from 1, so the last index is Count itself. The loop also fills the
        // executive summary.
        for (qint32 i = 1; i <= topics->Count(); ++i) {
            auto other = topics->ItemByIndex(i);
            other->setText(u"<P>What "_s + other->Title() + u" says about the bakery.</P>"_s);
            topics->Save(other);
        }
    }
    // Has to follow the loop above, which would otherwise overwrite the summary and leave nothing
    // blank in the third case.
    auto topic = topics->Item(kExecutiveSummary);
    topic->setText(QString::fromLatin1(GetParam().executiveSummary));
    planData->Data()->Topics()->Save(topic);

    WXN8_Review::frmWizard* form = nullptr;
    const QList<Shown> steps = walk(program, form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), program.window());
    // Fatal, because the checks below index the list directly: 0 is the introduction, 1 to 4 are
    // the checks and 5 is the list of topics.
    ASSERT_EQ(steps.size(), 6);

    EXPECT_EQ(steps[0].step, u"Before you start"_s);
    EXPECT_EQ(steps[0].heading, u"How the review works"_s);
    EXPECT_TRUE(steps[0].text.startsWith(u"The review reads your plan the way a lender"_s))
        << steps[0].text.toStdString();

    // The seed plan's bakery sells at a margin and keeps cash, but loses money in its first year: three checks
    // pass and the profit check warns. Each check shows its table in the workspace.
    const struct
    {
        QString step;
        QString heading;
        QString item;
    } checks[] = {
        {u"Sales and margins"_s,
         u"Looks good: Your sales forecast holds figures"_s,
         u"20000000000000000000000000000400"_s},
        {u"Gross margin"_s,
         u"Looks good: Every month sells above its direct costs"_s,
         u"20000000000000000000000000000400"_s},
        {u"Cash and profit"_s,
         u"Looks good: The cash balance never falls below zero"_s,
         u"20000000000000000000000000001100"_s},
        {u"Profit"_s, u"Worth a look: The first year ends without a profit"_s, u"20000000000000000000000000001000"_s},
    };
    // The introduction shifts the steps by one against the table: i = 3, the profit check, is
    // compared with steps[4]. The first two checks expect the same item, so the workspace stays on
    // it between them.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(steps[i + 1].step, checks[i].step);
        EXPECT_EQ(steps[i + 1].heading, checks[i].heading);
        EXPECT_EQ(steps[i + 1].item, checks[i].item) << checks[i].step.toStdString();
        EXPECT_FALSE(steps[i + 1].text.isEmpty());
    }

    EXPECT_EQ(steps[5].step, u"Topics still to write"_s);
    EXPECT_EQ(steps[5].heading, QString::fromUtf16(GetParam().lastHeading));
    EXPECT_EQ(steps[5].text.contains(u"Executive Summary|"_s), GetParam().listed) << steps[5].text.toStdString();
    // Only with the other topics written is the whole list known, either "Executive Summary|" or
    // nothing. Otherwise other blank topics are listed too, and one of them stands for the rest.
    if (GetParam().othersWritten)
        EXPECT_EQ(steps[5].text, GetParam().listed ? u"Executive Summary|"_s : QString());
    else
        EXPECT_TRUE(steps[5].text.contains(u"Mission|"_s));

    // The review stays open beside the main window; Plan Review again brings the same window forward.
    EXPECT_TRUE(program.window()->isVisible());
    // The same form and the same last step together show that the second call neither builds
    // another window nor starts the review again.
    platform::xml::XmlDocument again;
    again.loadXML(u"<a type=\"invoke\">Tools_Review</a>"_s);
    program.app->DoAction(again.documentElement());
    EXPECT_EQ(program.app->PlanReview()->form(), form);
    EXPECT_EQ(form->WizardFramework()->CurrentStep()->Title(), u"Topics still to write"_s);
    testsupport::saveScreenshot(*form,
                                QStringLiteral("review-in-program-last-page-") + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Plans, ReviewInTheProgram, testing::ValuesIn(kReviewInProgramCases), testsupport::CaseName{});

// A suite cannot mix TEST_P and TEST_F, so the tests without parameters get a class of their own
// that inherits SetUp and walk. They must not call GetParam, as they have no parameter.
class ReviewWithItsPlan : public ReviewInTheProgram
{
};

TEST_F(ReviewWithItsPlan, TheReviewClosesWithItsPlanAndAsksNothingOfTheNextOne)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    WXN8_Review::frmWizard* opened = nullptr;
    walk(program, opened);
    ASSERT_NE(opened, nullptr);
    // Turns null once the form is destroyed, so the wait below can ask about it without touching a
    // dead object.
    const QPointer<WXN8_Review::frmWizard> form = opened;
    QStringList shown;
    // Connected after the walk, so items shown during it are not collected; whatever arrives comes
    // from the change of plan.
    QObject::connect(
        program.app->PlanReview().get(), &WXN8_Review::Wizard::ShowItem, [&](const QString& id) { shown << id; });

    const QString other = machine.path("work") + u"/other.sbp"_s;
    ASSERT_TRUE(shelltest::ShellMachine::copyWritable(plan, other));
    ASSERT_TRUE(program.open(other));
    // Destroyed and hidden are both accepted as closed. The wait allows for a deletion that
    // happens only when the event loop turns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form || !form->isVisible(); }, 5000));
    EXPECT_TRUE(!program.app->PlanReview() || !program.app->PlanReview()->form());
    EXPECT_TRUE(shown.isEmpty());
}

// The review's window is a window of its own: it opens centred over the main window, as the dialogs do.
TEST_F(ReviewWithItsPlan, OpensCentredOverTheMainWindow)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    program.window()->setGeometry(140, 100, 1100, 760);
    // The frame's geometry is dependable only once the window system shows the window, so both
    // windows are awaited before their centres are compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
    platform::xml::XmlDocument action;
    action.loadXML(u"<a type=\"invoke\">Tools_Review</a>"_s);
    program.app->DoAction(action.documentElement());
    WXN8_Review::frmWizard* form = program.app->PlanReview() ? program.app->PlanReview()->form() : nullptr;
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Window frames, where the platform draws any, may shift it by their own width.
    const QPoint offset = form->frameGeometry().center() - program.window()->frameGeometry().center();
    // The Manhattan length adds the two distances: 6 across and 4 down make 10 and pass, 6 and 5
    // make 11 and fail.
    EXPECT_LE(offset.manhattanLength(), 10) << offset.x() << ", " << offset.y();
    testsupport::saveScreenshot(*program.window(), u"review-over-main-window"_s);
}

// A price held as blanks, as plans saved by earlier versions may hold one, turns the sales into #VALUE!: the review
// still opens, without a box, and leaves out the checks that cannot judge such figures.
TEST_F(ReviewWithItsPlan, OpensOverFiguresThatHoldAnErrorValueAndLeavesOutTheChecksTheyBreak)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    WXN8_Document::WorkbookWrapper* workbook = program.app->Document()->Workbook();
    ASSERT_TRUE(workbook->SetRangeValues(u"   "_s, u"db_sales_prices"_s, 1, 3));
    // Confirms that the blanks really break the sales total; without that the test would say
    // nothing about error values.
    ASSERT_EQ(workbook->Evaluate(u"SUM(Sales)"_s).toString(), u"#VALUE!"_s);

    WXN8_Review::frmWizard* form = nullptr;
    const QList<Shown> steps = walk(program, form);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(program.prompts.asked.isEmpty()) << program.prompts.asked.join(u',').toStdString();
    QStringList headings;
    for (const Shown& step : steps)
        headings << step.heading;
    // Comparing the whole list proves the absences as well: of the four checks only the sales
    // check remains, and it now warns where the untouched plan passes.
    EXPECT_EQ(headings,
              (QStringList{u"How the review works"_s,
                           u"Worth a look: Your sales forecast is still empty"_s,
                           u"Some topics are still blank"_s}));
}

// A review the program cannot build (here an edition whose condition is no truth value) is said in plain words, and
// the log keeps what failed.
TEST_F(ReviewWithItsPlan, AReviewThatCannotOpenSaysSoInPlainWordsAndLogsWhy)
{
    // The edition is changed in a copy under the work folder, so the sample that other tests use
    // stays intact.
    const QString edition = machine.path("work") + u"/edition"_s;
    ASSERT_TRUE(QDir().mkpath(edition));
    for (const QFileInfo& file : QDir(machine.sampleEdition()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(file.filePath(), edition + u'/' + file.fileName()));
    QFile review(edition + u"/review.xml"_s);
    ASSERT_TRUE(review.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(review.readAll());
    review.close();
    // The replacement relies on this: without a match indexOf gives -1, which is no position to
    // replace at.
    ASSERT_TRUE(text.contains(u"<group>"_s));
    // Only the first group is changed. The 7 is the length of "<group>", which is put back with a
    // condition behind it that evaluates to a text instead of true or false.
    text.replace(text.indexOf(u"<group>"_s), 7, u"<group><available>\"soon\"</available>"_s);
    // With the copy removed, the next open creates a new file instead of keeping the permissions
    // that QFile::copy carried over.
    ASSERT_TRUE(review.remove());
    ASSERT_TRUE(review.open(QIODevice::WriteOnly));
    review.write(text.toUtf8());
    review.close();
    // Uses the same code as SetUp, and comes before the program is built so that it works with the
    // changed edition.
    machine.registerEdition(u"SBP"_s, edition);

    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    // Starts listening after the plan is open, so the single line expected below belongs to the
    // review.
    const testsupport::LoggedLines log("wxn8.app.error");
    platform::xml::XmlDocument action;
    action.loadXML(u"<a type=\"invoke\">Tools_Review</a>"_s);
    program.app->DoAction(action.documentElement());
    testsupport::turnEventLoop();

    EXPECT_TRUE(!program.app->PlanReview() || !program.app->PlanReview()->form() ||
                !program.app->PlanReview()->form()->isVisible());
    // The user gets one box with the general text; the error number and its description are looked
    // for only in the log.
    EXPECT_EQ(program.prompts.asked, QStringList{u"OpenPlanReview"_s});
    EXPECT_EQ(program.prompts.messages, QStringList{WXN8_App::internalErrorText()});
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines.first().contains(u"Plan Review failed: error 13"_s)) << log.lines.first().toStdString();
    EXPECT_TRUE(log.lines.first().contains(u"Type mismatch"_s)) << log.lines.first().toStdString();
}

class ReviewOfALoss : public ReviewInTheProgram
{
};

TEST_F(ReviewOfALoss, SpeaksOfAStartUpOnlyToAStartUp)
{
    // The bakery loses money in its first year, so the profit check warns; its advice follows the kind of business.
    const struct
    {
        const char* name;
        bool startup;
        bool startUpAdvice;
    } cases[] = {{"start-up", true, true}, {"already trading", false, false}};
    // Each round builds a new program on the same plan file and sets the value explicitly, so
    // neither depends on what the other left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        programtest::ProgramInProcess program(machine);
        ASSERT_TRUE(program.open(plan));
        auto settings = program.app->Document()->Plandata()->Data()->PlanSettings();
        auto startup = settings->Item(u"Startup"_s);
        ASSERT_NE(startup, nullptr);
        // Set and saved before the walk, since the advice is read from the pages the review builds
        // afterwards.
        startup->setValue(c.startup);
        settings->Save(startup);
        WXN8_Review::frmWizard* form = nullptr;
        const QList<Shown> steps = walk(program, form);
        ASSERT_EQ(steps.size(), 6);
        // The last of the four checks, after the introduction at index 0; the assertion on the
        // count makes the index valid.
        const Shown& profit = steps[4];
        ASSERT_EQ(profit.heading, u"Worth a look: The first year ends without a profit"_s);
        EXPECT_TRUE(profit.text.startsWith(u"The plan shows no profit over its first year."_s))
            << profit.text.toStdString();
        EXPECT_EQ(profit.text.contains(u"start-up"_s), c.startUpAdvice) << profit.text.toStdString();
        EXPECT_TRUE(profit.text.contains(u"Profit and Loss section"_s)) << profit.text.toStdString();
        program.app->ClosePlan();
    }
}

// Reading the review changes nothing: its checks work out their figures in the workbook without marking it changed.
TEST_F(ReviewWithItsPlan, ReadingASavedPlansReviewLeavesItUnchanged)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    platform::xml::XmlDocument save;
    save.loadXML(u"<a type=\"invoke\">File_Save</a>"_s);
    // Saving first gives a known start: the document is not dirty, and any change seen later comes
    // from the review.
    program.app->DoAction(save.documentElement());
    auto* document = program.app->Document().get();
    ASSERT_FALSE(document->IsDirty());
    QFile saved(plan);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Read after the save, which may itself rewrite the file, so the later comparison covers the
    // review and nothing before it.
    const QByteArray before = saved.readAll();
    saved.close();

    // Plan Review, Next three times (three checks, each showing its table), Exit.
    platform::xml::XmlDocument review;
    review.loadXML(u"<a type=\"invoke\">Tools_Review</a>"_s);
    program.app->DoAction(review.documentElement());
    WXN8_Review::frmWizard* form = program.app->PlanReview() ? program.app->PlanReview()->form() : nullptr;
    ASSERT_NE(form, nullptr);
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(form->findChild<QPushButton*>(u"cmdNext"_s), Qt::LeftButton);
        QApplication::processEvents();
        // The introduction is on show at the start, so the three clicks reach the first three
        // checks. The first two show the sales table, whose id is looked for below.
        shown << program.window()->PageView()->GetWorkspace()->currentId();
    }
    EXPECT_TRUE(shown.contains(u"20000000000000000000000000000400"_s)) << shown.join(u' ').toStdString();
    form->close();
    QApplication::processEvents();

    // Document and workbook each keep a flag of their own, and the checks calculate in the
    // workbook, so both are asked.
    EXPECT_FALSE(document->IsDirty());
    EXPECT_FALSE(document->Workbook()->IsDirty());
    // Closing it, as opening another plan does, asks nothing about saving; the plan's file is as it was.
    EXPECT_TRUE(program.app->CanClose());
    EXPECT_FALSE(program.prompts.asked.contains(u"prompt_savechanges"_s))
        << program.prompts.asked.join(u',').toStdString();
    // Opening the file again reads from its start, so all its bytes are compared with those kept
    // earlier.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
}

} // namespace
