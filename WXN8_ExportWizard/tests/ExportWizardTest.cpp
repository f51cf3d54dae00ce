/*
 * Runs the whole export wizard on a copy of a sample plan and checks the pages passed, the choices
 * kept and the messages given. Walk does the setup and holds a queue of steps: when the wizard
 * adds a page, its id is recorded and the next step is taken, to run once the host is enabled
 * again. Go returns only when the walk has ended, so steps must be filled before it is called;
 * checks inside a step see the running wizard, checks after Go see the final state. Messages and
 * questions are answered by hooks instead of dialogs.
 */
#include "WXN8_ExportWizard/ExportTexts.h"
#include "WXN8_ExportWizard/Wizard.h"
#include "WXN8_ExportWizard/pages/BeginWordExport.h"
#include "WXN8_ExportWizard/pages/Choices.h"
#include "WXN8_ExportWizard/pages/PlanComponent.h"
#include "WXN8_ExportWizard/pages/PowerPointExport.h"
#include "WXN8_ExportWizard/pages/SaveAs.h"
#include "WXN8_ExportWizard/pages/SelectItems.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace WXN8_ExportWizard;

namespace {

// The outline is read in place from here, while the sample plan is copied to a temporary folder
// before it is opened.
const QString kTemplate = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan");

// Gives each walk a rules object of its own, so changes made by one wizard do not reach another
// test. A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
// reported and the function goes on.
std::shared_ptr<WXN8_Template::ItemTypeRules> templateRules()
{
    platform::xml::XmlDocument document;
    EXPECT_TRUE(document.load(kTemplate + QStringLiteral("/outline.xml")));
    auto rules = std::make_shared<WXN8_Template::ItemTypeRules>();
    rules->Deserialize(document.documentElement());
    return rules;
}

/** The sample plan and a wizard on it, walked page by page: each step runs once its page was added. */
struct Walk
{
    Walk()
    {
        const QString path = dir.filePath(QStringLiteral("plan.sbp"));
        QFile::copy(kTemplate + QStringLiteral("/Samples/HarbourStreetBakery.sbp"), path);
        // QFile::copy also copies the permissions, so a plan taken from a read-only source tree
        // would be read-only too.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // A constructor cannot use ASSERT either; the result is kept for the test to assert on.
        opened = plan.OpenPlan(path);
        if (opened)
            plan.Outline()->Refresh();
        wizard.Plandata = &plan;
        wizard.Rules = rules;
        wizard.ProductName = QStringLiteral("Plan Writer");
        wizard.DocumentName = QStringLiteral("business plan");
        wizard.Foldername = dir.path();
        // Given without an extension on purpose: the save page adds the one of the chosen format,
        // such as "Bakery.xml" for Word.
        wizard.Filename = dir.filePath(QStringLiteral("Bakery"));
        wizard.Init(QStringLiteral("en-us"), QString());
        // One added page uses up one step. Pages that arrive after the last step are only
        // recorded, and then nothing moves the wizard on until the watchdog ends it. The lambda
        // holds this, so a Walk must stay where it was built.
        wizard.onPageAdded = [this] {
            pages << id();
            if (steps.isEmpty())
                return;
            // The step runs once the host's busy period after Next is over, on the page as the user sees it.
            auto* poll = new QTimer(&watchdog);
            // The step is taken from the queue when the page arrives, not when the timer fires,
            // which ties it to this page.
            QObject::connect(poll, &QTimer::timeout, [this, poll, step = steps.takeFirst()] {
                if (wizard.host() && !wizard.host()->Enabled())
                    return;
                // Stopped before the step runs, because a step can let events through and the
                // timer would then run it a second time. It is deleted later since this code is
                // running inside its own signal.
                poll->stop();
                poll->deleteLater();
                step();
            });
            poll->start(10);
        };
        // Messages and questions go into one list in the order they appear, so a test can count
        // and index them together.
        ExportTexts::hooks().message = [this](const QString& text, const QString&) { messages << text; };
        // The answer is read at the moment of asking, so a step can change it between two
        // questions.
        ExportTexts::hooks().question = [this](const QString& text, const QString&) {
            messages << text;
            return answer;
        };
        // A walk that goes wrong ends instead of waiting for a user.
        QTimer::singleShot(60000, &watchdog, [this] {
            if (wizard.host() && wizard.host()->window())
                wizard.host()->window()->reject();
        });
    }
    // The hooks hold a pointer to this walk and would be left pointing at a destroyed object.
    ~Walk() { ExportTexts::resetHooks(); }

    // Needs a host, so it is for use while the wizard is open; empty when there is no current
    // step.
    QString id() const
    {
        const auto step = wizard.host()->CurrentStep();
        return step ? step->ID() : QString();
    }
    // Null when the current page is of another class. The steps use the result without a check, so
    // their order must match the order of the pages.
    template <class Page> Page* page() const { return qobject_cast<Page*>(wizard.host()->currentPage()); }
    void next() { wizard.host()->GoNext(); }
    // Tries each row and asks the page for its type, because row numbers shift when formats are
    // hidden. The matching row stays selected; with no match the test fails and the last row stays
    // selected.
    void chooseFormat(qint32 type)
    {
        auto* list = page<Choices>()->findChild<QListWidget*>(QStringLiteral("lstFormats"));
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentRow(row);
            if (page<Choices>()->GetExportType() == type)
                return;
        }
        ADD_FAILURE() << "no format " << type;
    }
    // Saves a picture of the window for people to look at. Nothing is compared, and the outcome of
    // saving is not checked.
    void shot(const QString& name) const
    {
        QWidget* window = wizard.host()->window();
        window->show();
        QDir().mkpath(testsupport::built(QStringLiteral("WXN8_ExportWizard/tests/screenshots")));
        window->grab().save(testsupport::built(QStringLiteral("WXN8_ExportWizard/tests/screenshots/export-") + name +
                                               QStringLiteral(".png")));
    }

    // Declared first and so destroyed last, after the plan that was opened from this folder.
    QTemporaryDir dir;
    // The wizard is given this object's address, so the plan has to be declared before the wizard
    // to outlive it.
    WXN8_PlanData::PlanData plan;
    bool opened = false;
    // The wizard shares this very object, which lets a test see the changes the wizard makes to
    // the rules while it runs.
    std::shared_ptr<WXN8_Template::ItemTypeRules> rules = templateRules();
    Wizard wizard;
    // One entry for each page added, in the order the pages come.
    QList<std::function<void()>> steps;
    QStringList pages;
    QStringList messages;
    bool answer = true;
    // Declared last and so destroyed first, before the wizard and the steps its timers use.
    QObject watchdog; // owns the walk's timers, which end with it
};

} // namespace

TEST(ExportWizard, WordProcessorWalkTakesEveryAnswer)
{
    Walk walk;
    ASSERT_TRUE(walk.opened);
    // Starts with the value that fails the check below, so a step that never ran cannot pass.
    bool tablesOfferedOnItemPage = true;
    walk.steps = {
        [&] {
            walk.chooseFormat(Export_Word);
            walk.shot(QStringLiteral("choices"));
            walk.next();
        },
        [&] {
            walk.page<BeginWordExport>()->findChild<QRadioButton*>(QStringLiteral("optEnhanced"))->setChecked(true);
            walk.shot(QStringLiteral("beginword"));
            walk.next();
        },
        [&] {
            tablesOfferedOnItemPage = walk.rules->AllowOtherTables();
            walk.shot(QStringLiteral("selectitems"));
            walk.next();
        },
        [&] {
            // Walk set the name "Bakery"; this format turned it into "Bakery.xml".
            EXPECT_EQ(walk.page<SaveAs>()->Path(), walk.dir.filePath(QStringLiteral("Bakery.xml")));
            walk.shot(QStringLiteral("saveas"));
            walk.next();
        },
        [&] {
            walk.shot(QStringLiteral("finishwordexport"));
            walk.next();
        },
    };
    ASSERT_TRUE(walk.wizard.Go());
    EXPECT_EQ(walk.pages,
              QStringList({QStringLiteral("choices"),
                           QStringLiteral("beginword"),
                           QStringLiteral("selectitems"),
                           QStringLiteral("saveas"),
                           QStringLiteral("finish")}));
    EXPECT_EQ(walk.wizard.ExportType, Export_Word);
    EXPECT_TRUE(walk.wizard.WordEnhanced);
    EXPECT_TRUE(walk.wizard.OpenExport);
    EXPECT_EQ(walk.wizard.Filename, walk.dir.filePath(QStringLiteral("Bakery.xml")));
    // A word-processor document offers no items outside the outline while the wizard runs; the caller's rules
    // come back as they were. The whole plan is the outline's list.
    EXPECT_FALSE(tablesOfferedOnItemPage);
    EXPECT_TRUE(walk.rules->AllowOtherTables());
    const QVariant items = walk.wizard.GetPublishItems();
    // Compares pointers: the wizard hands out the outline's own node list, not a copy of it.
    EXPECT_EQ(com::objectOf(items), walk.plan.Outline()->Nodes().get());
}

TEST(ExportWizard, BackToTheFormatsRestoresTheRulesAndCancelGivesFalse)
{
    Walk walk;
    ASSERT_TRUE(walk.opened);
    // The rules must allow other tables at the start, or the check after going back could not show
    // that they were restored.
    ASSERT_TRUE(walk.rules->AllowOtherTables());
    walk.steps = {
        [&] {
            walk.chooseFormat(Export_Word);
            walk.next();
        },
        [&] {
            // Going back happens inside this step, which also chooses again and moves on; the next
            // step belongs to the page that follows.
            walk.wizard.host()->GoBack();
            EXPECT_EQ(walk.id(), QStringLiteral("choices"));
            walk.chooseFormat(Export_PDF);
            walk.next();
        },
        [&] {
            EXPECT_TRUE(walk.rules->AllowOtherTables());
            walk.wizard.host()->window()->reject();
        },
    };
    EXPECT_FALSE(walk.wizard.Go());
    // Cancelling makes Go return false but does not undo the last format chosen.
    EXPECT_EQ(walk.wizard.ExportType, Export_PDF);
}

TEST(ExportWizard, SavePageRefusesAnEmptyNameAndAskedOverwrite)
{
    Walk walk;
    ASSERT_TRUE(walk.opened);
    const QString existing = walk.dir.filePath(QStringLiteral("Old.rtf"));
    // The temporary QFile closes at the end of the statement and leaves an empty file, which is
    // enough to raise the overwrite question.
    QFile(existing).open(QIODevice::WriteOnly);
    walk.steps = {
        [&] {
            walk.chooseFormat(Export_RTF);
            walk.next();
        },
        [&] { walk.next(); },
        [&] {
            auto* box = walk.page<SaveAs>()->findChild<QLineEdit*>(QStringLiteral("txtFilename"));
            // A name of blanks only counts as empty.
            box->setText(QStringLiteral("   "));
            walk.next();
            EXPECT_EQ(walk.id(), QStringLiteral("saveas"));
            box->setText(existing);
            // With "no" the wizard stays on the page; the same name is asked about again on the
            // next try and goes through with "yes".
            walk.answer = false;
            walk.next();
            EXPECT_EQ(walk.id(), QStringLiteral("saveas"));
            walk.answer = true;
            walk.next();
        },
        [&] {
            walk.shot(QStringLiteral("finish"));
            walk.next();
        },
    };
    ASSERT_TRUE(walk.wizard.Go());
    // One message for the blank name and two overwrite questions for the existing file.
    ASSERT_EQ(walk.messages.size(), 3);
    EXPECT_TRUE(walk.messages.at(0).contains(QStringLiteral("enter the name")));
    EXPECT_TRUE(walk.messages.at(1).contains(existing));
    EXPECT_EQ(walk.wizard.Filename, existing);
}

// A file in a folder that is not there is refused on the save page, which keeps the choices made so far.
TEST(ExportWizard, SavePageRefusesAFolderThatIsNotThereAndKeepsTheChoices)
{
    Walk walk;
    ASSERT_TRUE(walk.opened);
    const QString missing = walk.dir.filePath(QStringLiteral("Documents"));
    walk.steps = {
        [&] {
            walk.chooseFormat(Export_PDF);
            walk.next();
        },
        [&] { walk.next(); },
        [&] {
            auto* box = walk.page<SaveAs>()->findChild<QLineEdit*>(QStringLiteral("txtFilename"));
            box->setText(missing + QStringLiteral("/Bakery.pdf"));
            walk.next();
            EXPECT_EQ(walk.id(), QStringLiteral("saveas"));
            EXPECT_EQ(walk.wizard.ExportType, Export_PDF);
            // The text in the box is left alone: creating the folder is all it takes, so the check
            // is made afresh on each Next.
            QDir().mkpath(missing);
            walk.next();
        },
        [&] { walk.next(); },
    };
    ASSERT_TRUE(walk.wizard.Go());
    // Only the first try gave a message; the second went through without one.
    ASSERT_EQ(walk.messages.size(), 1);
    EXPECT_EQ(walk.messages.at(0),
              QStringLiteral("The folder ") + missing +
                  QStringLiteral(" does not exist. Choose a folder that exists, or create it first."));
    EXPECT_EQ(walk.wizard.Filename, missing + QStringLiteral("/Bakery.pdf"));
    EXPECT_EQ(walk.wizard.ExportType, Export_PDF);
}

// The export runs on Finish while the wizard is open: a write that failed keeps it on its last page with every
// choice, and Finish again writes with the same choices.
TEST(ExportWizard, AFailedWriteOnFinishKeepsTheWizardOpenWithItsChoices)
{
    Walk walk;
    ASSERT_TRUE(walk.opened);
    const QString target = walk.dir.filePath(QStringLiteral("Bakery.rtf"));
    QStringList tries;
    // The first call makes the list one long and reports failure, the second makes it two long and
    // reports success.
    walk.wizard.exportOnFinish = [&] {
        tries << walk.wizard.Filename;
        return tries.size() > 1;
    };
    walk.steps = {
        [&] {
            walk.chooseFormat(Export_RTF);
            walk.next();
        },
        [&] { walk.next(); },
        [&] {
            walk.page<SaveAs>()->setPath(target);
            walk.next();
        },
        [&] {
            // The failed write adds no page and so starts no new step; this step has to check the
            // page and press Finish again itself.
            walk.next();
            EXPECT_EQ(walk.id(), QStringLiteral("finish"));
            EXPECT_TRUE(walk.wizard.host()->window()->isVisible());
            EXPECT_EQ(walk.wizard.ExportType, Export_RTF);
            walk.next();
        },
    };
    ASSERT_TRUE(walk.wizard.Go());
    // Both tries saw the same file name, so the failure did not change the choice.
    EXPECT_EQ(tries, QStringList({target, target}));
}

// Slides come from the notes by default only when some topic has notes.
struct SlideSourceCase
{
    const char* name;
    // Written as the notes of the first topic found in the outline.
    const char* note;
    bool notes;
};

// Markup around a single non-breaking space counts as no notes, so the text decides and not the
// length of the string.
const SlideSourceCase kSlideSources[] = {
    {"NoTopicHasNotes", "", false},
    {"EmptyNotesAreNone", "<P>&nbsp;</P>", false},
    {"ATopicWithNotes", "<P>Greet the bank's panel.</P>", true},
};

class SlideSource : public testing::TestWithParam<SlideSourceCase>
{
};

TEST_P(SlideSource, ThePresentationPageProposesNotesOnlyWhenThereAreSome)
{
    Walk walk;
    ASSERT_TRUE(walk.opened);
    // Only the first topic gets the note. The two cases that expect no proposal therefore also
    // need the sample's other topics to be without notes.
    for (const auto& node : walk.plan.Outline()->QualifiedItems()->items()) {
        if (node && node->NodeType() == WXN8_PlanData::nodeTopic) {
            auto topic = std::dynamic_pointer_cast<WXN8_PlanData::TopicItem>(node->GetDataItem());
            ASSERT_TRUE(topic);
            topic->setNotes(QString::fromUtf8(GetParam().note));
            walk.plan.Data()->Topics()->Save(topic);
            break;
        }
    }
    // Starts as the opposite of the expected value, so the test fails if the page is never
    // reached.
    bool proposed = !GetParam().notes;
    walk.steps = {
        [&] {
            walk.chooseFormat(Export_PowerPoint);
            walk.next();
        },
        [&] {
            proposed = walk.page<PowerPointExport>()->Notes();
            walk.wizard.host()->window()->reject();
        },
    };
    // The result is of no interest, as the last step cancels the wizard.
    walk.wizard.Go();
    EXPECT_EQ(proposed, GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlideSource, testing::ValuesIn(kSlideSources), testsupport::CaseName{});

TEST(ExportWizard, ChartsGoToAFolderWhichMustBeGiven)
{
    Walk walk;
    ASSERT_TRUE(walk.opened);
    walk.steps = {
        [&] {
            walk.chooseFormat(Export_Charts);
            walk.next();
        },
        [&] {
            SaveAs* page = walk.page<SaveAs>();
            EXPECT_TRUE(page->SaveFolder);
            // In folder mode the page starts from the wizard's Foldername, not from its Filename.
            EXPECT_EQ(page->Path(), walk.dir.path());
            page->findChild<QLineEdit*>(QStringLiteral("txtFilename"))->clear();
            walk.next();
            EXPECT_EQ(walk.messages.size(), 1);
            // Nothing in this test creates this folder, and the page still accepts it; a question,
            // if one came, would be answered with yes.
            page->setPath(walk.dir.filePath(QStringLiteral("charts")));
            walk.next();
        },
        [&] { walk.next(); },
    };
    ASSERT_TRUE(walk.wizard.Go());
    // Charts go straight from the formats to the save page, with no page for choosing items.
    EXPECT_EQ(walk.pages, QStringList({QStringLiteral("choices"), QStringLiteral("saveas"), QStringLiteral("finish")}));
    EXPECT_EQ(walk.wizard.Foldername, walk.dir.filePath(QStringLiteral("charts")));
    EXPECT_TRUE(walk.wizard.GetExtension(Export_Charts).isEmpty());
    EXPECT_TRUE(walk.wizard.GetFilter(Export_Charts).isEmpty());
}

TEST(ExportWizard, PlanComponentAsksForFormulasOnlyWhenATableGoes)
{
    Walk walk;
    ASSERT_TRUE(walk.opened);
    // Set before Go, this is the value the formulas page starts with.
    walk.wizard.IncludeFormulas = true;
    walk.steps = {
        [&] {
            walk.chooseFormat(Export_Plancomponent);
            walk.next();
        },
        [&] { walk.next(); },
        [&] {
            EXPECT_TRUE(walk.page<PlanComponent>()->IncludeFormulas());
            walk.page<PlanComponent>()->setIncludeFormulas(false);
            walk.shot(QStringLiteral("plancomponent"));
            walk.next();
        },
        [&] {
            // Back from the save page, past the formulas page, to the choice of items.
            walk.wizard.host()->GoBack();
            walk.wizard.host()->GoBack();
            // Only selected items, none ticked: no table, so no formulas page.
            walk.page<SelectItems>()->findChild<QRadioButton*>(QStringLiteral("optSelected"))->setChecked(true);
            walk.next();
        },
        [&] {
            EXPECT_EQ(walk.id(), QStringLiteral("saveas"));
            walk.next();
        },
        [&] { walk.next(); },
    };
    ASSERT_TRUE(walk.wizard.Go());
    EXPECT_FALSE(walk.wizard.IncludeFormulas);
    EXPECT_TRUE(walk.wizard.Filename.endsWith(QStringLiteral(".pdp")));
    // A selection with nothing ticked gives an empty list, unlike the whole plan, which gives the
    // outline's own nodes.
    EXPECT_EQ(walk.wizard.GetPublishItems().toList().size(), 0);
}

TEST(ExportWizard, FormatsOnlyLeavesOutTheWorkbookAndChartPictures)
{
    Walk walk;
    walk.wizard.FormatsOnly = true;
    // Zero would fail the check below if the step never ran.
    int rows = 0;
    walk.steps = {[&] {
        rows = walk.page<Choices>()->findChild<QListWidget*>(QStringLiteral("lstFormats"))->count();
        walk.wizard.host()->window()->reject();
    }};
    EXPECT_FALSE(walk.wizard.Go());
    // Eight formats in all, less the two left out.
    EXPECT_EQ(rows, 6);
}
