// Plan components written to do harm: they import nothing outside the plan and write no file outside the
// process's private folder.

#include "PortTestSupport.h"

#include "Wxn8_Port/engine/Import.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "common/TempFolder.h"
#include "platform/publishxml/PublishXML.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace porttest;
using namespace Wxn8_Port;

/** Every file under a folder with its size and time, to tell whether anything was written there. */
QStringList snapshot(const QString& folder)
{
    // Two results are compared with ==, so each file becomes one line of text that changes when
    // the file does. Hidden files are asked for by name because Qt leaves them out by default, and
    // subfolders are walked so that a write deeper down shows as well.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // A line reads like "/tmp/a/x.txt 16 1700000000000": path, size, last change in
        // milliseconds. The time catches a file rewritten with content of the same length, which
        // path and size alone would not show.
        files.append(info.filePath() +
                     QStringLiteral(" %1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()));
    }
    // QDirIterator promises no order, so two walks over an unchanged folder could differ without
    // the sort.
    files.sort();
    return files;
}

struct Hostile
{
    const char* name;
    const char* entry; // an importitem; %ID% is an item id of the target
    bool read;         // the document is read (and applied) at all
};

// The ids in the first row climb in both places, so its source id and its item agree and only
// their form is wrong. The second row's target id would match every item if it were pasted between
// quotes in a query. The third row is well formed, but its source id ends in 900 while its item
// ends in 110.
const Hostile kHostile[] = {
    {"SourceIdClimbsFolders",
     R"(<importitem sourceid="../../10000000000000000000000000000100" targetid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12"><planitem id="../../10000000000000000000000000000100"><title>X</title></planitem></importitem>)",
     false},
    {"QuoteInTheTargetId",
     R"(<importitem sourceid="10000000000000000000000000000100" targetid="1000000000000000000000000000010' or '1'='1" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12"><planitem id="10000000000000000000000000000100"><title>X</title></planitem></importitem>)",
     false},
    {"ItemThatNamesAnotherItem",
     R"(<importitem sourceid="10000000000000000000000000000900" addasnew="-1" allowmap="0" allowadd="-1" import="-1" nodetype="12"><planitem id="10000000000000000000000000000110"><title>X</title></planitem></importitem>)",
     false},
};

class HostileEntries : public testing::TestWithParam<Hostile>
{
};

// Loads one entry into a fresh engine and compares the target plan's whole serialized text before
// and after, so a change anywhere in the plan fails the test, not just one to the item named.
TEST_P(HostileEntries, AreRefusedAndTheTargetIsUntouched)
{
    PlanCopy target(QStringLiteral("target-plan.xml"));
    Import engine;
    engine.setTargetPlandata(target.plan);
    engine.setLocaleID(QStringLiteral("en-us"));
    engine.Init();
    // Taken after Init(), so that only what Deserialize() does can make a difference.
    const QString before = target.plan->Data()->Serialize();
    QString text = QStringLiteral("<importitems EditionID=\"SBP8\" Version=\"8\">") +
                   QString::fromUtf8(GetParam().entry) + QStringLiteral("</importitems>");
    engine.Deserialize(text);
    EXPECT_TRUE(engine.Error());
    // All three rows must give this same reason. An entry turned down on other grounds, with
    // another text, would fail here.
    EXPECT_EQ(engine.ErrorReason(), portText(QStringLiteral("deserialize"), QStringLiteral("cannot-invalid-pdp")));
    EXPECT_EQ(target.plan->Data()->Serialize(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileEntries, testing::ValuesIn(kHostile), testsupport::CaseName{});

// The engine may either refuse the fixture or apply it. In both cases the secret's text must not
// turn up in the plan or the document, and no file may appear or change in the watched places.
TEST(HostileComponent, AnExternalEntityAndClimbingBlobNamesReachNothingOutsideThePlan)
{
    QTemporaryDir sandbox;
    const QString secret = sandbox.filePath(QStringLiteral("secret.txt"));
    {
        // The inner block closes the file, so its content is on disk before the engine could read
        // it and before the folder's sizes and times are recorded.
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("password=hunter2");
    }
    QFile fixture(testsupport::fixture(QStringLiteral("hostile-component.xml")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The temporary folder has another name on each run, so the fixture carries a placeholder that
    // is filled with the real path here.
    QString text = QString::fromUtf8(fixture.readAll()).replace(QStringLiteral("%SECRET%"), secret);

    PlanCopy target(QStringLiteral("target-plan.xml"));
    const QString privateFolder = common::TempFolder::path();
    // With a private folder /tmp/p, the path /tmp/p/sub/../../wxn8-climbed-blob becomes
    // /tmp/wxn8-climbed-blob, a sibling of that folder. cleanPath works on the text alone, so
    // "sub" need not exist.
    const QString climbed = QDir::cleanPath(privateFolder + QStringLiteral("/sub/../../wxn8-climbed-blob"));
    // A file left there by something else would make the check at the end fail for the wrong
    // reason.
    ASSERT_FALSE(QFileInfo::exists(climbed));
    // Both snapshots come after the secret and the plan copy are written and before the engine
    // exists, so the test's own writes do not count as changes.
    const QStringList sandboxBefore = snapshot(sandbox.path());
    const QStringList planFolderBefore = snapshot(target.dir.path());

    Import engine;
    engine.setTargetPlandata(target.plan);
    engine.setLocaleID(QStringLiteral("en-us"));
    // Answers yes to the edition question, so that the edition is no reason to stop before the
    // content is handled. The answer goes back through the reference, which works because a
    // connection to a plain lambda runs directly inside the emit.
    QObject::connect(&engine, &Import::validateEditionID, [](QStringList&, bool& allow) { allow = true; });
    engine.Init();
    engine.Deserialize(text);
    ScriptedUser user;
    // Applying is skipped after a refusal; the checks below hold for either outcome.
    if (!engine.Error())
        engine.ApplyItems();

    EXPECT_FALSE(target.plan->Data()->Serialize().contains(QStringLiteral("hunter2")));
    // The engine was handed this very string, so it is checked too, in case the file's text was
    // put into it.
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
    EXPECT_EQ(snapshot(sandbox.path()), sandboxBefore);
    EXPECT_EQ(snapshot(target.dir.path()), planFolderBefore);
    EXPECT_FALSE(QFileInfo::exists(climbed));
    EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(privateFolder + QStringLiteral("/../wxn8-climbed-extension"))));
}

// Unlike the entries above, this component has to be accepted and applied: the harmful markup is
// dropped while the text around it is kept. The same marks are then looked for in an HTML page
// made from the plan.
TEST(HostileComponent, ScriptsEventsScriptLinksAndLocalPicturesOfItsTopicsAreNotStored)
{
    HostileMarkup hostile;
    PlanCopy target(QStringLiteral("target-plan.xml"));
    // Kept for its counts of each mark, which are compared with those after applying.
    const QString before = target.plan->Data()->Serialize();
    Import engine;
    engine.setTargetPlandata(target.plan);
    engine.setLocaleID(QStringLiteral("en-us"));
    QObject::connect(&engine, &Import::validateEditionID, [](QStringList&, bool& allow) { allow = true; });
    engine.Init();
    QString text = hostile.component;
    engine.Deserialize(text);
    ASSERT_FALSE(engine.Error()) << engine.ErrorReason().toStdString();
    ScriptedUser user;
    ASSERT_TRUE(engine.ApplyItems());

    // Both the topic written over and the one added as new.
    const QString after = target.plan->Data()->Serialize();
    // Proves that the topics' own text arrived. Without it, an import that dropped whole topics
    // would pass the checks on the marks.
    EXPECT_TRUE(target.itemXml(id(1, 110)).contains(QStringLiteral("Open a second shop.")));
    EXPECT_TRUE(after.contains(QStringLiteral("Flour from the mill.")));
    // Counts are compared, not mere presence, because the target plan may hold a mark of its own:
    // two before must be two after. Case is ignored since HTML tag and attribute names are read
    // without regard to it.
    for (const QString& mark : hostile.marks())
        EXPECT_EQ(after.count(mark, Qt::CaseInsensitive), before.count(mark, Qt::CaseInsensitive))
            << mark.toStdString();
    // The topic's own picture, its link's text and the picture named in the plan's folder stay.
    EXPECT_TRUE(after.contains(QStringLiteral("src=\"00112233445566778899AABBCCDDEEFF.gif\""))) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral(">More</A>")));
    EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(u'\n').toStdString();

    // The plan's outline written as an HTML page, as the HTML export writes it.
    QTemporaryDir exported;
    // The outline is wrapped in a publishplan root to make one complete document for the page
    // writer.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\"?><publishplan version=\"1.0\">") +
        target.plan->Outline()->Nodes()->Serialize(WXN8_PlanData::sxmlNestOutline, 2, QStringLiteral("planoutline")) +
        QStringLiteral("</publishplan>");
    QString error;
    ASSERT_TRUE(
        platform::publishxml::PublishXML::Go(xml, QString(), exported.path(), QStringLiteral("plan.htm"), &error))
        << error.toStdString();
    QFile page(exported.filePath(QStringLiteral("plan.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Open a second shop."))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Flour from the mill.")));
    // The page has the stricter rule: no mark at all, whatever the plan held before the import.
    for (const QString& mark : hostile.marks())
        EXPECT_FALSE(html.contains(mark, Qt::CaseInsensitive)) << mark.toStdString();
}

} // namespace
