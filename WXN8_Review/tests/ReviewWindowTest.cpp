// The review window: its sections and pages built from a review description, navigation running the tests and
// asking for the plan items, and the component that keeps one window beside the main window.
#include "ReviewFixture.h"

#include "WXN8_Review/Info.h"
#include "WXN8_Review/Test.h"
#include "WXN8_Review/UnModified.h"
#include "WXN8_Review/Wizard.h"
#include "WXN8_Review/frmWizard.h"

#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace reviewtest;
using platform::xml::XmlNode;

namespace {

using testsupport::PrintTo;

/** A test review of one item; `outcome` is its expression. */
QString test(const QString& title, const QString& id, const QString& outcome, const QString& extra = QString())
{
    return QStringLiteral("<review%5><title>%1</title><tables><id>%2</id></tables><expression>%3</expression>"
                          "<successtext>Fine</successtext><failuretext>Look again</failuretext></review>")
        .arg(title, id, outcome, QString(), extra);
}

QString info(const QString& title, const QString& extra = QString())
{
    // The extra markup goes in ahead of the title, as a child element such as a condition. Both
    // values are filled in one pass, so a "%2" inside a title would stay as it is.
    return QStringLiteral("<review type=\"info\">%2<title>%1</title><text>About the plan</text></review>")
        .arg(title, extra);
}

/** One row per step: title, whether it opens a section, and the class of its page. */
QStringList stepsOf(WXN8_Review::frmWizard& form)
{
    QStringList rows;
    for (const auto& step : *form.WizardFramework()->Steps()) {
        // The class name comes with its namespace, so the part after the last colon is taken:
        // "WXN8_Review::Test" gives "Test".
        rows << step->Title() + (step->IsSection() ? QStringLiteral(" | section | ") : QStringLiteral(" | ")) +
                    QString::fromLatin1(step->Control()->metaObject()->className()).section(u':', -1);
    }
    return rows;
}

// Builds a review window straight from XML and logs its requests for plan items. The log pairs the
// item's id with the result the page held when the signal arrived, so it also proves that the test
// ran before the request.
class ReviewWindow : public ReviewTest
{
protected:
    void build(const QString& review)
    {
        // The window is stored before Init runs: the handler below reads it during Init, and
        // TearDown can still delete it when Init ends with an error.
        form = new WXN8_Review::frmWizard();
        // Connected ahead of Init, because Init already enters the first step and may ask for its
        // item; a later connection would miss that row.
        QObject::connect(form, &WXN8_Review::frmWizard::ShowItem, [this](const QString& id) {
            const auto current = form->WizardFramework()->CurrentStep();
            // The cast gives null for a page that is not a test, and such a request would be
            // logged as failed.
            auto* page = qobject_cast<WXN8_Review::Test*>(current->Control());
            shown << id + (page && page->succeeded() ? QStringLiteral(" passed") : QStringLiteral(" failed"));
        });
        form->Init(element(review), document);
    }
    void TearDown() override
    {
        // The window works on the fixture's document, so it goes before the base class cleans up.
        // Deleting a null pointer does nothing, which covers a test that built no window.
        delete form.data();
        ReviewTest::TearDown();
    }

    QPointer<WXN8_Review::frmWizard> form;
    QStringList shown;
};

TEST_F(ReviewWindow, MakesASectionOfEachUsedGroupAndEndsWithTheBlankTopics)
{
    // Each literal fills its own placeholders before the pieces are joined, so %1 starts afresh in
    // every group. "Hidden" falls to its false condition, and "Left out" disappears because its
    // only review is unavailable. The first review that remains opens the section under the
    // group's title: "Sales are forecast" is listed as "Sales", and "About" as "Reading". Later
    // reviews keep their own titles.
    build(
        QStringLiteral("<review>") +
        QStringLiteral("<group><available>1=2</available><title>Hidden</title>%1</group>")
            .arg(info(QStringLiteral("Never"))) +
        QStringLiteral("<group><title>Sales</title>%1%2%3</group>")
            .arg(test(QStringLiteral("Dropped"), kAbsent, QStringLiteral("1=1")),
                 test(QStringLiteral("Sales are forecast"), kSales, QStringLiteral("1=1")),
                 test(QStringLiteral("A capital I"), kCash, QStringLiteral("1=2"), QStringLiteral(" type=\"Info\""))) +
        QStringLiteral("<group><title>Left out</title>%1</group>")
            .arg(info(QStringLiteral("Unused"), QStringLiteral("<available>1=2</available>"))) +
        QStringLiteral("<group><title>Reading</title>%1%2</group>")
            .arg(info(QStringLiteral("About")), test(QStringLiteral("Profit"), kProfit, QStringLiteral("1=1"))) +
        QStringLiteral("</review>"));
    EXPECT_EQ(stepsOf(*form),
              QStringList({
                  QStringLiteral("Sales | section | Test"),
                  QStringLiteral("A capital I | Test"),
                  QStringLiteral("Reading | section | Info"),
                  QStringLiteral("Profit | Test"),
                  QStringLiteral("Topics still to write | UnModified"),
              }));
    // The first step is shown, its test ran before the host was asked for its item.
    EXPECT_EQ(shown, QStringList({kSales + QStringLiteral(" passed")}));
}

// Figures that hold an error value (a price typed as text turns the sales into #VALUE!) cannot tell whether a part
// applies: the part is left out, as when the workbook cannot evaluate its condition.
TEST_F(ReviewWindow, LeavesOutAPartWhoseConditionComesOutAsAnErrorValue)
{
    // In the XML, "1/0&gt;0" stands for 1/0>0, which gives a division error and drops the whole
    // group. NA() drops just one review, so the next one in that group becomes the section's first
    // step and takes the title "Sales".
    build(QStringLiteral("<review>") +
          QStringLiteral("<group><available>1/0&gt;0</available><title>Broken</title>%1</group>")
              .arg(info(QStringLiteral("Never"))) +
          QStringLiteral("<group><title>Sales</title>%1%2</group>")
              .arg(info(QStringLiteral("Dropped"), QStringLiteral("<available>NA()</available>")),
                   test(QStringLiteral("Sales are forecast"), kSales, QStringLiteral("1=1"))) +
          QStringLiteral("</review>"));
    EXPECT_EQ(stepsOf(*form),
              QStringList({
                  QStringLiteral("Sales | section | Test"),
                  QStringLiteral("Topics still to write | UnModified"),
              }));
}

TEST_F(ReviewWindow, RunsATestEachTimeItsPageIsEnteredAndAsksForItsItem)
{
    // The clicks lead from Sales over Between to Cash and back the same way. Five pages are
    // entered but three rows are logged, since the information page asks for no item. The first
    // row comes from Init, before any click, and the last shows that returning to Sales runs its
    // test again.
    build(QStringLiteral("<review><group><title>Checks</title>%1%2%3</group></review>")
              .arg(test(QStringLiteral("Sales"), kSales, QStringLiteral("1=1")),
                   info(QStringLiteral("Between")),
                   test(QStringLiteral("Cash"), kCash, QStringLiteral("1=2"))));
    form->show();
    auto* next = form->findChild<QPushButton*>(QStringLiteral("cmdNext"));
    auto* back = form->findChild<QPushButton*>(QStringLiteral("cmdBack"));
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(back, Qt::LeftButton);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(shown,
              QStringList({kSales + QStringLiteral(" passed"),
                           kCash + QStringLiteral(" failed"),
                           kSales + QStringLiteral(" passed")}));
}

TEST_F(ReviewWindow, WithoutGroupsShowsTheBlankTopicsAlone)
{
    build(QStringLiteral("<review/>"));
    // Here the blank topics open a section, as there is no other step before them; after groups
    // the same page is added as a plain step.
    EXPECT_EQ(stepsOf(*form), QStringList({QStringLiteral("Topics still to write | section | UnModified")}));
    EXPECT_EQ(form->WizardFramework()->CurrentStep()->Title(), QStringLiteral("Topics still to write"));
}

struct FaultCase
{
    const char* name;
    const char* review;
};

// These descriptions must stop Init, unlike a condition that merely comes out false or as an error
// value. The text "soon" is a valid result of the wrong kind, so it raises an error where NA()
// would only leave the part out.
const FaultCase kFaults[] = {
    {"GroupWithoutTitle",
     "<review><group><review type='info'><title>T</title><text>x</text></review></group></review>"},
    {"AvailableNeitherNumberNorBoolean",
     "<review><group><available>\"soon\"</available><title>T</title></group></review>"},
    {"ConditionOnAMissingSetting",
     "<review><group><title><x setting1='NoSuchSetting' value1='1'>T</x></title></group></review>"},
};

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class ReviewWindowFault : public ReviewWindow, public testing::WithParamInterface<FaultCase>
{
};

TEST_P(ReviewWindowFault, EndsInitWithAnError)
{
    // Zero stands for no error at all. Which error is raised is left open, so a changed code does
    // not break these cases.
    EXPECT_NE(testsupport::errorOf([&] { build(QString::fromLatin1(GetParam().review)); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Reviews, ReviewWindowFault, testing::ValuesIn(kFaults), testsupport::CaseName{});

// Drives the review through its component, as a host would: created by its registered name, given
// a document and an owner window, and heard through its own ShowItem signal, which here logs bare
// ids.
class ReviewComponent : public ReviewTest
{
protected:
    void SetUp() override
    {
        open(kSamplePlan);
        wizard = com::ClassRegistry::createAs<WXN8_Review::Wizard>(QStringLiteral("WXN8_Review.Wizard"));
        QObject::connect(wizard.get(), &WXN8_Review::Wizard::ShowItem, [this](const QString& id) { shown << id; });
        owner.resize(800, 600);
        owner.show();
    }
    void TearDown() override
    {
        // The component is released while the document and the owner still exist; the owner is a
        // member and outlives TearDown, and as parent it deletes any review window left to it.
        wizard.reset();
        ReviewTest::TearDown();
    }

    QWidget owner;
    std::shared_ptr<WXN8_Review::Wizard> wizard;
    QStringList shown;
};

TEST_F(ReviewComponent, ShowsTheEditionsReviewBesideItsOwnerAndBringsItForwardWhenAskedAgain)
{
    wizard->Init(document, &owner);
    // A guarded pointer, so that the test can see the window being deleted further down; a plain
    // pointer would be left dangling.
    QPointer<WXN8_Review::frmWizard> form = wizard->form();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->parentWidget(), &owner);
    // Having a parent would normally embed a widget, so this checks that the review still stands
    // as a window of its own.
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Plan Review"));
    const auto steps = form->WizardFramework()->Steps()->count();
    EXPECT_EQ(form->WizardFramework()->CurrentStep()->Title(), QStringLiteral("Before you start"));
    auto* information = qobject_cast<WXN8_Review::Info*>(form->WizardFramework()->CurrentStep()->Control());
    ASSERT_NE(information, nullptr);
    EXPECT_TRUE(shownText(information->viewer()).startsWith(QStringLiteral("The review reads your plan")));
    screenshot(*form, QStringLiteral("review-information"));

    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdNext")), Qt::LeftButton);
    auto* check = qobject_cast<WXN8_Review::Test*>(form->WizardFramework()->CurrentStep()->Control());
    ASSERT_NE(check, nullptr);
    // One entry only: the opening information page asked for nothing, and the step after it is the
    // check on sales.
    EXPECT_EQ(shown, QStringList({kSales}));
    EXPECT_TRUE(check->succeeded()) << "the sample plan forecasts sales";
    EXPECT_FALSE(shownText(check->viewer()).isEmpty());
    screenshot(*form, QStringLiteral("review-test"));

    // A second Init with the window open must keep the window, its steps and the page the user has
    // reached. Comparing the page's address catches a rebuild that would produce the same number
    // of steps.
    wizard->Init(document, &owner);
    EXPECT_EQ(wizard->form(), form.data());
    EXPECT_EQ(form->WizardFramework()->Steps()->count(), steps);
    EXPECT_EQ(form->WizardFramework()->CurrentStep()->Control(), check) << "the window was not rebuilt";

    // Closed with its close box, the window goes; the next Init builds it afresh.
    form->close();
    // Deferred deletions wait for an event loop, which the test does not run, so they are
    // delivered by hand. Without this the window would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    wizard->Init(document, &owner);
    ASSERT_TRUE(wizard->form());
    EXPECT_EQ(wizard->form()->WizardFramework()->CurrentStep()->Title(), QStringLiteral("Before you start"));
}

// The edition's checks on a plan without figures and on the bakery's: each heading states what its check found, and
// a check that cannot judge anything before figures are entered is left out until then.
struct EditionCase
{
    const char* name;
    QString plan;
    QStringList headings; // each check's step title and heading
};

// The plan without figures yields a single heading, since the other three checks are left out and
// not reported as failed. The list is compared whole, so a check that appears too early fails the
// case as well.
const EditionCase kEditionCases[] = {
    {"NoFiguresYet",
     kSeedPlan,
     {QStringLiteral("Sales and margins | Worth a look: Your sales forecast is still empty")}},
    {"TheBakerysFigures",
     kSamplePlan,
     {QStringLiteral("Sales and margins | Looks good: Your sales forecast holds figures"),
      QStringLiteral("Gross margin | Looks good: Every month sells above its direct costs"),
      QStringLiteral("Cash and profit | Looks good: The cash balance never falls below zero"),
      QStringLiteral("Profit | Worth a look: The first year ends without a profit")}},
};

class EditionChecks : public ReviewComponent, public testing::WithParamInterface<EditionCase>
{
};

TEST_P(EditionChecks, HeadingsStateWhatEachCheckFound)
{
    // SetUp has already opened the sample plan, so it is closed and replaced before Init builds
    // the steps; which checks are available depends on the plan open at that moment.
    document->ClosePlan();
    open(GetParam().plan);
    wizard->Init(document, &owner);
    auto* framework = wizard->form()->WizardFramework();
    QStringList headings;
    for (const auto& step : *framework->Steps()) {
        auto* check = qobject_cast<WXN8_Review::Test*>(step->Control());
        if (!check)
            continue;
        // Entering the page runs its test, so the heading is read only after the step is shown.
        // Information and blank topic pages were skipped above and add no row.
        framework->ShowStep(step);
        headings << step->Title() + QStringLiteral(" | ") +
                        check->findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
    }
    EXPECT_EQ(headings, GetParam().headings);
    screenshot(*wizard->form(), QStringLiteral("review-edition-") + QLatin1String(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Plans, EditionChecks, testing::ValuesIn(kEditionCases), testsupport::CaseName{});

TEST_F(ReviewComponent, EndsWithTheTopicsStillBlank)
{
    wizard->Init(document, &owner);
    auto* framework = wizard->form()->WizardFramework();
    // Jumps straight to the last step by its index, count minus one, without passing through the
    // pages between.
    framework->ShowStep(framework->Steps()->at(framework->Steps()->count() - 1));
    auto* last = qobject_cast<WXN8_Review::UnModified*>(framework->CurrentStep()->Control());
    ASSERT_NE(last, nullptr);
    screenshot(*wizard->form(), QStringLiteral("review-blank-topics"));
    // Exit closes the window.
    QTest::mouseClick(wizard->form()->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    // Passes whether the window is already gone or only hidden and awaiting deletion; the null
    // test comes first so that isVisible is not called on nothing.
    EXPECT_FALSE(wizard->form() && wizard->form()->isVisible());
}

} // namespace
