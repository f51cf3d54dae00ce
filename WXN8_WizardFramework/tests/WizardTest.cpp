/*
 * Drives a wizard through its public calls and through mouse clicks, and checks the current step,
 * the completed ids, the buttons and the section bar. Many tests describe their steps in a short
 * text, which parse turns into specs and AutoPilotWizard into labelled pages; they connect
 * handlers, call Start and then move with Next and Back. Handlers steer the wizard through a bool
 * passed by reference, so they must be connected before the move they are to affect. The other
 * tests use a bare Wizard, for pages added by the host, default ids, captions and button places.
 */
#include "WXN8_WizardFramework/Wizard.h"
#include "WXN8_WizardFramework/LibraryResources.h"
#include "WXN8_WizardFramework/NavBar.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/WizardState.h"
#include "common/ActionFailures.h"
#include "platform/com/ClassRegistry.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace WXN8_WizardFramework;

namespace {

// Finds a button by its object name at any depth below the wizard. An unknown name gives null,
// which the callers here dereference unchecked, so renaming a button crashes these tests instead
// of failing them.
QPushButton* button(Wizard& wizard, const char* name)
{
    return wizard.findChild<QPushButton*>(QLatin1StringView(name));
}

/** A step of a test wizard: "S" opens a section; "-" hides it, "x" disables it. */
struct StepSpec
{
    QString id;
    bool section = false;
    bool visible = true;
    bool enabled = true;
};

// Splits the text at spaces and reads the marks of each word. "S2-" becomes the hidden section S2
// and "bx" the disabled step b. The marks are cut out wherever they stand, so an id itself can
// hold neither "-" nor a small "x".
QList<StepSpec> parse(const QString& text)
{
    QList<StepSpec> specs;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        StepSpec spec;
        spec.id = word;
        spec.id.remove(u'-').remove(u'x');
        spec.section = word.startsWith(u'S');
        spec.visible = !word.contains(u'-');
        spec.enabled = !word.contains(u'x');
        specs.append(spec);
    }
    return specs;
}

/** An AutoPilot wizard of labelled pages, as the setup and review wizards build theirs. */
class AutoPilotWizard
{
public:
    explicit AutoPilotWizard(const QString& steps, bool navBar = true)
    {
        wizard.resize(640, 420);
        // AutoPilot is on before the first step is added, so the pages are only collected here and
        // the test picks the first one through Start.
        wizard.setAutoPilot(true);
        wizard.setShowNavBar(navBar);
        for (const StepSpec& spec : parse(steps)) {
            // The wizard is the label's parent from the start, so the page has an owner even if
            // adding the step fails.
            auto* page = new QLabel(QStringLiteral("Page ") + spec.id, &wizard);
            page->setObjectName(spec.id);
            auto step = wizard.AddStep(page, QStringLiteral("Title of ") + spec.id, spec.id, spec.section);
            // AddStep takes no visibility or enabling, so both are set on the step it returns,
            // before the wizard starts.
            step->setVisible(spec.visible);
            step->setEnabled(spec.enabled);
        }
    }

    // An empty text stands for no current step, so comparisons with an id fail cleanly instead of
    // dereferencing null.
    QString current() const { return wizard.CurrentStep() ? wizard.CurrentStep()->ID() : QString(); }

    Wizard wizard;
};

struct WalkCase
{
    const char* name;
    const char* steps;
    const char* forward;  // ids shown by Start and each Next
    const char* backward; // ids shown by each Back from the last
};

class WizardWalk : public testing::TestWithParam<WalkCase>
{
};

// Walks forward until OnFinish is raised, then back until a Back changes nothing. For "S1 a- bx c
// S2" the way forward is S1 c S2 and the way back c S1. In the last two cases the steps under a
// hidden or disabled section are skipped as well, though they carry no mark themselves.
TEST_P(WizardWalk, NextAndBackSkipHiddenAndDisabledSteps)
{
    const WalkCase& c = GetParam();
    AutoPilotWizard host(QString::fromUtf8(c.steps));
    int finishes = 0;
    QObject::connect(&host.wizard, &Wizard::OnFinish, [&](bool&) { ++finishes; });
    host.wizard.Start();
    QStringList shown{host.current()};
    // Ends only through OnFinish. The Next that finishes shows no new page, so its step is not
    // appended a second time.
    while (finishes == 0) {
        host.wizard.Nav_Next();
        if (finishes == 0)
            shown.append(host.current());
    }
    EXPECT_EQ(shown.join(u' '), QString::fromUtf8(c.forward));
    QStringList back;
    // The null start value differs from the current id, so at least one Back is tried. On the
    // first selectable step Back leaves the id as it was; nothing is appended then and the loop
    // ends.
    for (QString previous; previous != host.current();) {
        previous = host.current();
        host.wizard.Nav_Back();
        if (previous != host.current())
            back.append(host.current());
    }
    EXPECT_EQ(back.join(u' '), QString::fromUtf8(c.backward));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         WizardWalk,
                         testing::Values(WalkCase{"AllSelectable", "S1 a b S2 c", "S1 a b S2 c", "S2 b a S1"},
                                         WalkCase{"HiddenAndDisabledSteps", "S1 a- bx c S2", "S1 c S2", "c S1"},
                                         WalkCase{
                                             "HiddenSectionSkipsItsSteps", "S1 a S2- b c S3 d", "S1 a S3 d", "S3 a S1"},
                                         WalkCase{"DisabledSectionSkipsItsSteps", "S1 S2x b S3", "S1 S3", "S1"}),
                         [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// Next cannot move on to S3 in either half of this test. What decides the caption is whether S3 is
// visible, not whether it can be selected.
TEST(Wizard, NextReadsFinishOnlyWhereNoVisibleStepFollows)
{
    AutoPilotWizard host(QStringLiteral("S1 S2 S3x"));
    host.wizard.Start();
    host.wizard.Nav_Next();
    EXPECT_EQ(host.current(), QStringLiteral("S2"));
    EXPECT_FALSE(host.wizard.AtEnd()) << "a visible but disabled section keeps Next reading next";
    EXPECT_EQ(button(host.wizard, "cmdNext")->text(), resourceText(QStringLiteral("next")));

    host.wizard.Steps()->item(QStringLiteral("S3"))->setVisible(false);
    // Going back and forward enters S2 again, so the end is judged with S3 hidden.
    host.wizard.Nav_Back();
    host.wizard.Nav_Next();
    EXPECT_TRUE(host.wizard.AtEnd());
    EXPECT_EQ(button(host.wizard, "cmdNext")->text(), resourceText(QStringLiteral("finish")));
    EXPECT_EQ(button(host.wizard, "cmdNext")->property("WhatsThisHelpID").toInt(), 27004);
}

// The handler reads cancelFinish at each call, so one connection serves both attempts: the first
// Next keeps the wizard open on S2, the second raises OnClose once.
TEST(Wizard, FinishCanBeCancelledAndOtherwiseCloses)
{
    AutoPilotWizard host(QStringLiteral("S1 S2"));
    bool cancelFinish = true;
    int closes = 0;
    QObject::connect(&host.wizard, &Wizard::OnFinish, [&](bool& cancel) { cancel = cancelFinish; });
    QObject::connect(&host.wizard, &Wizard::OnClose, [&] { ++closes; });
    // Start accepts a step to begin with; beginning on the last one makes the next Next a finish.
    host.wizard.Start(host.wizard.Steps()->item(QStringLiteral("S2")));
    host.wizard.Nav_Next();
    EXPECT_EQ(host.current(), QStringLiteral("S2"));
    EXPECT_EQ(closes, 0);
    cancelFinish = false;
    host.wizard.Nav_Next();
    EXPECT_EQ(closes, 1);
}

// ValidateStep comes before OnNext, and a cancel there ends the move: no OnNext, no new page, no
// completed id.
TEST(Wizard, CancelledValidationChangesNothingAndReenablesTheButtons)
{
    AutoPilotWizard host(QStringLiteral("S1 a S2"));
    int nexts = 0;
    QObject::connect(&host.wizard, &Wizard::ValidateStep, [](bool& cancel) { cancel = true; });
    QObject::connect(&host.wizard, &Wizard::OnNext, [&](bool&) { ++nexts; });
    host.wizard.Start(host.wizard.Steps()->item(QStringLiteral("a")));
    // Next is switched off beforehand to show that the end of the busy period switches it on
    // again. Nav_Next called from code runs in spite of the disabled button.
    host.wizard.setNextEnabled(false);
    host.wizard.Nav_Next();
    EXPECT_EQ(nexts, 0);
    EXPECT_EQ(host.current(), QStringLiteral("a"));
    EXPECT_FALSE(host.wizard.State()->IsCompleted(QStringLiteral("a")));
    EXPECT_TRUE(button(host.wizard, "cmdNext")->isEnabled());
    EXPECT_TRUE(button(host.wizard, "cmdCancel")->isEnabled());
    EXPECT_TRUE(button(host.wizard, "cmdHelp")->isEnabled());
    EXPECT_TRUE(button(host.wizard, "cmdBack")->isEnabled());
    EXPECT_TRUE(host.wizard.isEnabled());
}

// Cancelling OnNext keeps the page. S1 is not completed here either, because a section also waits
// for its selectable steps and a is still open.
TEST(Wizard, CancelledNextStaysButCompletes)
{
    AutoPilotWizard host(QStringLiteral("S1 a S2"));
    QObject::connect(&host.wizard, &Wizard::OnNext, [](bool& cancel) { cancel = true; });
    host.wizard.Start();
    host.wizard.Nav_Next();
    EXPECT_EQ(host.current(), QStringLiteral("S1"));
    EXPECT_FALSE(host.wizard.State()->IsCompleted(QStringLiteral("S1"))) << "its step a is not completed yet";
}

// Completion runs from the step to its section: leaving a completes a first and then S1, which
// gives the order a, S1. The disabled b is not waited for. After S2 only a hidden section and its
// step follow, so the third Next finishes.
TEST(Wizard, ASectionCompletesWithItsLastSelectableStep)
{
    AutoPilotWizard host(QStringLiteral("S1 a bx S2 S3- c"));
    host.wizard.Start();
    host.wizard.Nav_Next(); // S1 -> a
    EXPECT_FALSE(host.wizard.State()->IsCompleted(QStringLiteral("S1")));
    host.wizard.Nav_Next(); // a -> S2: a completes, and with it S1 (b is disabled)
    host.wizard.Nav_Next(); // S2 has no steps: completed at once
    EXPECT_EQ(host.wizard.State()->completedIds(),
              QStringList({QStringLiteral("a"), QStringLiteral("S1"), QStringLiteral("S2")}));

    // Rows and check marks are numbered by the place among all steps, counted from 1, not among
    // the sections alone: S1 is 1, a is 2, S2 is 4 and the hidden S3 is 5.
    NavBar* bar = host.wizard.navBar();
    EXPECT_TRUE(bar->checkMark(1)->isVisibleTo(bar));
    EXPECT_FALSE(bar->checkMark(2)->isVisibleTo(bar)) << "steps have no rows";
    EXPECT_FALSE(bar->row(5)->isVisibleTo(bar)) << "a hidden section has no row";
}

// A request made inside a handler is remembered: NextEnabled answers false at once, and the button
// stays off on S2 when the busy period ends. A request made before Nav_Next is overwritten
// instead, as the cancelled validation test shows.
TEST(Wizard, HandlersRequestsDuringTheBusyPeriodTakeEffectAfterIt)
{
    AutoPilotWizard host(QStringLiteral("S1 S2 S3"));
    bool readInside = true;
    QObject::connect(&host.wizard, &Wizard::OnNext, [&](bool&) {
        host.wizard.setNextEnabled(false);
        readInside = host.wizard.NextEnabled();
        EXPECT_FALSE(button(host.wizard, "cmdNext")->isEnabled());
    });
    host.wizard.Start();
    host.wizard.Nav_Next();
    EXPECT_FALSE(readInside);
    EXPECT_EQ(host.current(), QStringLiteral("S2"));
    EXPECT_FALSE(button(host.wizard, "cmdNext")->isEnabled());
    EXPECT_FALSE(host.wizard.NextEnabled());
}

// The bar goes straight from S1 to S2 without raising ValidateStep, and S1 does not become
// completed by being left this way. Row 3 is S2, because the step a counts as place 2.
TEST(Wizard, SectionBarClickJumpsWithoutValidating)
{
    AutoPilotWizard host(QStringLiteral("S1 a S2 b S3x"));
    int validations = 0;
    QObject::connect(&host.wizard, &Wizard::ValidateStep, [&](bool&) { ++validations; });
    host.wizard.show();
    host.wizard.Start();
    NavBar* bar = host.wizard.navBar();
    QTest::mouseClick(bar->row(3), Qt::LeftButton);
    EXPECT_EQ(host.current(), QStringLiteral("S2"));
    EXPECT_EQ(validations, 0);
    EXPECT_TRUE(bar->row(3)->font().bold());
    EXPECT_FALSE(bar->row(1)->font().bold());
    EXPECT_EQ(bar->pointer()->y(), bar->row(3)->y());
    EXPECT_TRUE(host.wizard.State()->completedIds().isEmpty());

    QTest::mouseClick(bar->row(5), Qt::LeftButton);
    EXPECT_EQ(host.current(), QStringLiteral("S2")) << "a disabled row takes no click";
    EXPECT_EQ(bar->row(5)->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
}

// Without AutoPilot the host adds pages one at a time. Each AddControl shows its page at once, and
// adding the second completes the first.
TEST(Wizard, HostDrivenBackDropsTheLastPageAndItsControl)
{
    Wizard wizard;
    wizard.resize(600, 400);
    int backs = 0;
    QString currentAtBack;
    QObject::connect(&wizard, &Wizard::OnBack, [&](bool&) {
        // The id is noted inside the handler to prove that OnBack is raised while the page to be
        // dropped is still the current step.
        ++backs;
        currentAtBack = wizard.CurrentStep()->ID();
    });
    auto* first = new QLabel(&wizard);
    first->setObjectName(QStringLiteral("key_1"));
    wizard.AddControl(first, QStringLiteral("First"));
    // QPointer turns null when the label is deleted, so the later check proves that Back has
    // destroyed the control itself and not merely hidden it.
    QPointer<QLabel> second = new QLabel(&wizard);
    second->setObjectName(QStringLiteral("key_2"));
    wizard.AddControl(second, QStringLiteral("Second"));
    EXPECT_EQ(wizard.CurrentStep()->ID(), QStringLiteral("key_2"));
    EXPECT_TRUE(wizard.BackEnabled());
    EXPECT_TRUE(wizard.State()->IsCompleted(QStringLiteral("key_1")));

    wizard.Nav_Back();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(currentAtBack, QStringLiteral("key_2"));
    EXPECT_EQ(wizard.Steps()->count(), 1);
    EXPECT_EQ(wizard.CurrentStep()->ID(), QStringLiteral("key_1"));
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(wizard.BackEnabled());
}

// Controls added without an id get key_1 and key_2, while the step added after them gets a plain
// 3. Ids ignore letter case, so Key_1 collides with key_1.
TEST(Wizard, DefaultIdsCountAddControlAndAddStepApart)
{
    Wizard wizard;
    wizard.AddControl(new QLabel(&wizard), QStringLiteral("One"));
    wizard.AddControl(new QLabel(&wizard), QStringLiteral("Two"));
    auto step = wizard.AddStep(new QLabel(&wizard), QStringLiteral("Three"));
    EXPECT_TRUE(wizard.StepExists(QStringLiteral("KEY_1")));
    EXPECT_TRUE(wizard.StepExists(QStringLiteral("key_2")));
    EXPECT_EQ(step->ID(), QStringLiteral("3"));
    EXPECT_EQ(testsupport::errorOf([&] { wizard.AddStep(nullptr, QString(), QStringLiteral("Key_1")); }),
              com::ComError::KeyAlreadyAssociated);
}

// Adding a loose step succeeds. The error comes only when its section is looked up, either
// directly or by Start.
TEST(Wizard, AStepWithoutASectionBeforeItFails)
{
    Wizard wizard;
    wizard.setAutoPilot(true);
    auto step = wizard.AddStep(nullptr, QStringLiteral("Loose"), QStringLiteral("loose"), false);
    EXPECT_NE(testsupport::errorOf([&] { wizard.GetSection(step); }), 0);
    EXPECT_NE(testsupport::errorOf([&] { wizard.Start(); }), 0);
}

TEST(Wizard, ButtonCaptionsAndPlaces)
{
    Wizard wizard;
    wizard.resize(600, 400);
    wizard.show();
    QPushButton* cancel = button(wizard, "cmdCancel");
    wizard.setCloseCaption(Wizard::CloseCaption_Exit);
    EXPECT_EQ(cancel->text(), resourceText(QStringLiteral("exit")));
    // A value outside the known captions is stored and read back as given, but the button keeps
    // its last text.
    wizard.setCloseCaption(5);
    EXPECT_EQ(wizard.CloseCaption(), 5);
    EXPECT_EQ(cancel->text(), resourceText(QStringLiteral("exit")));

    // QRect::right is x + width - 1, hence the extra 1: with a margin of 8 the last column is 591
    // and the last row 391.
    EXPECT_EQ(button(wizard, "cmdNext")->geometry().right(), 600 - 8 - 1);
    EXPECT_EQ(button(wizard, "cmdNext")->geometry().bottom(), 400 - 8 - 1);
    EXPECT_GT(cancel->x(), 8);
    // Help takes the left corner while it is allowed. Once it is hidden, Cancel moves into that
    // place at x = 8.
    wizard.setAllowHelp(false);
    EXPECT_EQ(cancel->x(), 8);
    EXPECT_FALSE(button(wizard, "cmdHelp")->isVisibleTo(&wizard));
}

// An exception from a handler ends up as a report to the installed teller, and the buttons and the
// wizard are enabled again as after a cancelled move.
TEST(Wizard, AnErrorInAHandlerIsShownAndTheWizardStaysOnItsPage)
{
    AutoPilotWizard host(QStringLiteral("S1 S2"));
    QString reported;
    QString routine;
    const qint64 teller =
        common::ActionFailures::install([&](QWidget*, const QString& where, const std::exception& error) {
            routine = where;
            reported = common::ActionFailures::textOf(error);
        });
    QObject::connect(&host.wizard, &Wizard::OnNext, [](bool&) {
        com::raise(com::ComError::InvalidProcedureCall, QStringLiteral("Host"), QStringLiteral("No plan is open."));
    });
    host.wizard.show();
    host.wizard.Start();
    QTest::mouseClick(button(host.wizard, "cmdNext"), Qt::LeftButton);
    // The teller writes to locals of this test, so it must be removed before they go out of scope.
    common::ActionFailures::remove(teller);
    EXPECT_EQ(reported, QStringLiteral("No plan is open."));
    EXPECT_EQ(routine, QStringLiteral("Wizard.Next S1")) << "the log names the button and the step";
    EXPECT_EQ(host.current(), QStringLiteral("S1"));
    EXPECT_TRUE(button(host.wizard, "cmdNext")->isEnabled());
    EXPECT_TRUE(host.wizard.isEnabled());
}

// The locale fr-fr is served by the file named for the language alone, fr. A folder without a
// matching file falls back to the library's captions.
TEST(Wizard, InitReadsTheCaptionsOfTheLocaleFromTheResourceFolderFirst)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("WizardFramework-fr.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<resources><resource id="next">Suivant</resource><resource id="cancel">Annuler</resource>)"
               R"(</resources>)");
    // Closing writes out the buffered text before Init reads the file.
    file.close();
    common::ResourcesGlobal& global = resourcesGlobal();
    global.setResourceFolder(folder.path());
    Wizard wizard;
    wizard.Init(QStringLiteral("fr-fr"));
    EXPECT_EQ(button(wizard, "cmdNext")->text(), QStringLiteral("Suivant"));
    EXPECT_EQ(button(wizard, "cmdCancel")->text(), QStringLiteral("Annuler"));

    global.setResourceFolder(folder.filePath(QStringLiteral("missing")));
    wizard.Init(QStringLiteral("en-us"));
    EXPECT_EQ(button(wizard, "cmdNext")->text(), QStringLiteral("Next >>")) << "the library's own file";
    // The folder is a global setting that outlives this test, so it is cleared for the tests that
    // follow.
    global.setResourceFolder(QString());
}

// The lower-case name still finds the class, so the registry ignores letter case. A null object
// would make the cast null and fail the check.
TEST(Wizard, IsCreatedByName)
{
    auto object = com::ClassRegistry::create(QStringLiteral("wxn8_wizardframework.wizard"));
    EXPECT_NE(dynamic_cast<Wizard*>(object.get()), nullptr);
    EXPECT_TRUE(com::ClassRegistry::isRegistered(QStringLiteral("WXN8_WizardFramework.WizardState")));
}

// Renders both appearances two steps in, on S2, when S1 is completed through a and S3 is disabled.
// Only the grabbed image is checked, not whether it could be saved.
TEST(Wizard, Screenshots)
{
    for (int appearance : {0, 1}) {
        AutoPilotWizard host(QStringLiteral("S1 a S2 b S3x S4"));
        host.wizard.setAppearance(appearance);
        if (appearance == 0) {
            host.wizard.setBackcolor(Qt::white);
            host.wizard.setForecolor(QColor(0x00, 0x00, 0x40));
            host.wizard.setCloseCaption(Wizard::CloseCaption_Exit);
            host.wizard.setAllowHelp(false);
        }
        host.wizard.show();
        host.wizard.Start();
        host.wizard.Nav_Next();
        host.wizard.Nav_Next();
        const QImage image = host.wizard.grab().toImage();
        image.save(QStringLiteral(WXN8_BINARY_DIR "/Wizard-appearance%1.png").arg(appearance));
        EXPECT_FALSE(image.isNull());
    }
}

} // namespace
