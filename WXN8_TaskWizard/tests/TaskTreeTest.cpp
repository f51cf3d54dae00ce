/*
 * Loads wizard descriptions into a TaskTree and checks the steps, signals, plain and computed
 * values and errors that come out. XML text goes through parse into a document, and its root
 * element goes to Deserialize. Where computed values matter, a Host is connected to the tree
 * first: it logs what it is asked to run and answers from a table the test can change between
 * reads. Signal listeners are also connected before Deserialize, because loading announces its
 * steps during that call.
 */
#include "TaskWizardFixture.h"

#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include "platform/com/ComError.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

using namespace tasktests;
using namespace Qt::StringLiterals;
using WXN8_TaskWizard::TaskStep;
using WXN8_TaskWizard::TaskTree;

namespace {

// The list order is kept, so one comparison checks both which steps are there and how they are
// ordered.
QStringList ids(const QList<TaskStep*>& steps)
{
    QStringList found;
    for (const TaskStep* step : steps)
        found.append(step->ID);
    return found;
}

// A file that does not load gives a null node, which LoadsTheSampleTasks asserts on before it
// fills the tree.
XmlNode sampleTasks(XmlDocument& document)
{
    const QString path =
        QDir::cleanPath(testsupport::fixture(QStringLiteral("../../../templates/SmallBusinessPlan/taskwizard.xml")));
    if (!document.load(path))
        return {};
    return document.documentElement().findChildById(QStringLiteral("main"), QStringLiteral("wizard"));
}

} // namespace

TEST(TaskTree, ReadsNestedStepsDepthFirstWithTheirItemIds)
{
    XmlDocument document;
    TaskTree tree;
    Host host(tree);
    QStringList announced;
    // The level starts at 0 here, so "A212" is step A21 at level 2, not a step called A212.
    QObject::connect(&tree, &TaskTree::InitStep, [&](TaskStep* step, int level) {
        announced.append(step->ID + QString::number(level));
    });
    int started = 0;
    int finished = 0;
    QObject::connect(&tree, &TaskTree::StartLoading, [&] { ++started; });
    QObject::connect(&tree, &TaskTree::FinishLoading, [&] { ++finished; });

    tree.Deserialize(parse(document, QString::fromUtf16(kSmallTree)));

    EXPECT_EQ(announced, (QStringList{u"A0"_s, u"A11"_s, u"A21"_s, u"A212"_s, u"H0"_s, u"B0"_s}));
    EXPECT_EQ(ids(tree.AllSteps()), (QStringList{u"A"_s, u"A1"_s, u"A2"_s, u"A21"_s, u"H"_s, u"B"_s}));
    // B's caption and availability are answered by the host; the steps with plain values are left
    // out of this list.
    EXPECT_EQ(ids(tree.DynamicSteps()), QStringList{u"B"_s});
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    // The root's initialize ran once while loading; the terminate waits for Destroy.
    EXPECT_EQ(host.ran, QStringList{u"start"_s});
    // Lookup ignores letter case. A1 has a taskid element, while A2 has none and falls back to its
    // own ID.
    EXPECT_EQ(tree.step(u"a1"_s)->TaskID, u"item-a1"_s);
    EXPECT_EQ(tree.step(u"A2"_s)->TaskID, u"A2"_s);
    EXPECT_TRUE(tree.step(u"A"_s)->Bold);
    EXPECT_FALSE(tree.step(u"A1"_s)->Bold);
    EXPECT_EQ(tree.StepCaption(u"A21"_s), std::optional<QString>(u"Alpha two one"_s));
    EXPECT_EQ(tree.StepCaption(u"nowhere"_s), std::nullopt);
}

TEST(TaskTree, ComputedCaptionAndAvailabilityAskTheHostAtEachRead)
{
    XmlDocument document;
    TaskTree tree;
    Host host(tree);
    tree.Deserialize(parse(document, QString::fromUtf16(kSmallTree)));
    TaskStep* b = tree.step(u"B"_s);

    host.answers.insert(u"caption-b"_s, u"Beta"_s);
    // "-1" counts as true for a computed availability, "False" further down as false. The host
    // finds its answer by the element's text, here available-b.
    host.answers.insert(u"available-b"_s, u"-1"_s);
    EXPECT_EQ(b->Caption(), u"Beta"_s);
    EXPECT_TRUE(b->Available());
    host.answers.insert(u"caption-b"_s, u"Beta again"_s);
    host.answers.insert(u"available-b"_s, u"False"_s);
    EXPECT_EQ(b->Caption(), u"Beta again"_s);
    EXPECT_FALSE(b->Available());
    // The host now throws for this request; the task turns that into false instead of passing the
    // exception on.
    host.failing.append(u"available-b"_s);
    EXPECT_FALSE(b->Available());

    // Once the tree is let go, the task asks nobody: a computed availability reads false.
    tree.Destroy();
    EXPECT_EQ(host.ran.last(), u"stop"_s);
    EXPECT_EQ(b->Wizard(), nullptr);
    EXPECT_FALSE(b->Available());
    // A caption has no such fallback: reading a computed one without a tree raises an error.
    EXPECT_NE(testsupport::errorOf([&] { b->Caption(); }), 0);
}

struct PlainValueCase
{
    // XML placed inside the step element; it also labels the case in test names and messages.
    const char16_t* children;
    bool available;
    bool bold;
    bool visible;
};

// Stays in the same namespace as PlainValueCase, since GoogleTest finds PrintTo by
// argument-dependent lookup.
void PrintTo(const PlainValueCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.children);
}

class TaskTreePlainValues : public ::testing::TestWithParam<PlainValueCase>
{
};

TEST_P(TaskTreePlainValues, ReadAsTheyAreWrittenOrKeepTheirDefaults)
{
    XmlDocument document;
    TaskTree tree;
    tree.Deserialize(parse(
        document, u"<wizard><step id=\"s\">"_s + QString::fromUtf16(GetParam().children) + u"</step></wizard>"_s));
    const TaskStep* step = tree.step(u"s"_s);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Available(), GetParam().available);
    EXPECT_EQ(step->Bold, GetParam().bold);
    EXPECT_EQ(step->Visible(), GetParam().visible);
}

using testsupport::PrintTo;
// Availability is read as a number, so 2 is true and 0 is false. Bold and visible take numbers or
// the words true and false in upper or lower case; an unknown word such as maybe leaves their
// defaults, false and true.
INSTANTIATE_TEST_SUITE_P(Cases,
                         TaskTreePlainValues,
                         ::testing::Values(PlainValueCase{u"", true, false, true},
                                           PlainValueCase{u"<available>0</available>", false, false, true},
                                           PlainValueCase{u"<available>2</available>", true, false, true},
                                           // A word is no number: the task is not offered.
                                           PlainValueCase{u"<available>true</available>", false, false, true},
                                           PlainValueCase{u"<available>99999</available>", false, false, true},
                                           PlainValueCase{u"<bold>TRUE</bold><visible>0</visible>", true, true, false},
                                           PlainValueCase{u"<bold>1</bold><visible>false</visible>", true, true, false},
                                           PlainValueCase{
                                               u"<bold>maybe</bold><visible>maybe</visible>", true, false, true}),
                         testsupport::NameFrom<&PlainValueCase::children>{});

TEST(TaskTree, RefusesAMissingElementAndRepeatedIds)
{
    struct Case
    {
        const char16_t* xml;
        qint32 error;
    };
    // The empty text fails to parse and arrives as a null node. Ids clash regardless of letter
    // case (x and X) and across levels: the y under x blocks a later y at the top.
    const Case cases[] = {
        {u"", com::ComError::ObjectVariableNotSet},
        {uR"(<wizard><step id="x"/><step id="X"/></wizard>)", com::ComError::KeyAlreadyAssociated},
        {uR"(<wizard><step id="x"><step id="y"/></step><step id="y"/></wizard>)", com::ComError::KeyAlreadyAssociated},
    };
    for (const Case& c : cases) {
        XmlDocument document;
        const XmlNode element = parse(document, QString::fromUtf16(c.xml));
        TaskTree tree;
        bool finished = false;
        QObject::connect(&tree, &TaskTree::FinishLoading, [&] { finished = true; });
        EXPECT_EQ(testsupport::errorOf([&] { tree.Deserialize(element); }), c.error)
            << QString::fromUtf16(c.xml).toStdString();
        EXPECT_FALSE(finished);
    }
}

TEST(TaskTree, KeepsItsOwnCopyOfComputedElements)
{
    XmlDocument document;
    TaskTree tree;
    Host host(tree);
    const XmlNode root = parse(document, QString::fromUtf16(kSmallTree));
    tree.Deserialize(root);
    // Had the tree kept the live node, it would now ask the host for "changed", which has no
    // answer, and the caption would not be Beta.
    root.selectSingleNode(u"step[@id='B']/caption"_s).setText(u"changed"_s);
    host.answers.insert(u"caption-b"_s, u"Beta"_s);
    EXPECT_EQ(tree.step(u"B"_s)->Caption(), u"Beta"_s);
}

TEST(TaskTree, LoadsTheSampleTasks)
{
    XmlDocument document;
    const XmlNode element = sampleTasks(document);
    ASSERT_FALSE(element.isNull());
    TaskTree tree;
    tree.Deserialize(element);

    ASSERT_FALSE(tree.AllSteps().isEmpty());
    EXPECT_EQ(tree.AllSteps().first()->ID, u"myplan"_s);
    const TaskStep* setup = tree.step(u"setup"_s);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->Bold);
    EXPECT_EQ(setup->Caption(), u"Set up your plan"_s);
    EXPECT_EQ(tree.step(u"setup_company"_s)->TaskID, u"setup_company"_s);
    EXPECT_EQ(tree.step(u"task_0110"_s)->TaskID, u"10000000000000000000000000000110"_s);
    for (const TaskStep* step : tree.AllSteps())
        EXPECT_FALSE(step->Caption().isEmpty()) << step->ID.toStdString();
}
