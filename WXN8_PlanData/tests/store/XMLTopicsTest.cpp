/*
 * Checks topics, the other plan elements and picture blobs as the XML store serves them, plus a
 * collaborate collection that is empty throughout. The fixture opens a plan from disk and then
 * records item changes, so a test can compare both the stored result and the exact order of
 * events. Blob tests go one step further: asking a topic for its blobs leads to files in a folder
 * of the plan, which they inspect on disk.
 */
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLBlobs.h"
#include "WXN8_PlanData/store/XMLCollaborate.h"

#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using testsupport::fixture;

namespace {

/** The pictures plan opened; item changes recorded as "action:id". */
class OpenPicturesPlan : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plan.OpenPlan(fixture("topics/pictures-plan.xml")));
        // Connected after OpenPlan, so nothing raised while opening is in the list. An item that
        // is no TopicItem is recorded with an empty id, for example "save:".
        QObject::connect(&plan, &PlanData::afterItemChange, [this](std::shared_ptr<QObject>& item, const QString& action) {
            const auto topic = std::dynamic_pointer_cast<TopicItem>(item);
            changes.append(action + u':' + (topic ? topic->ID() : QString()));
        });
    }
    IData& data() { return *plan.Data(); }

    PlanData plan;
    QStringList changes;
};

TEST_F(OpenPicturesPlan, TopicsAreReadFromTheirElements)
{
    const auto topics = data().Topics();
    ASSERT_EQ(topics->Count(), 2);
    EXPECT_EQ(topics->ItemByIndex(1)->Title(), "Company Summary");
    EXPECT_EQ(topics->Item(QStringLiteral("11111111111111111111111111111111"))->Title(), "Market Analysis");
    // An unknown key gives a null pointer and not an empty topic.
    EXPECT_FALSE(topics->Item(QStringLiteral("missing")));
}

TEST_F(OpenPicturesPlan, CoverPageReportsItsKindWhateverTheElementSays)
{
    const auto cover = data().CoverPage()->ItemByIndex(1);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->TypeID(), 9);
    EXPECT_EQ(cover->Value(), "<P>Acme &lt;b&gt; ]]></P>");
    // Exists answers false even for the id of the cover page just fetched, so it cannot be used to
    // test for one.
    EXPECT_FALSE(data().CoverPage()->Exists(cover->ID()));
}

TEST_F(OpenPicturesPlan, EmptyContainersSerializeUnderTheirOwnName)
{
    // The root tag passed in is ignored: each container writes its own name, and does so even with
    // nothing inside.
    EXPECT_EQ(data().TableOfContents()->Serialize(0, 1, QStringLiteral("otherplanelements")),
              "\t<tableofcontents>\r\n\t</tableofcontents>");
    EXPECT_EQ(data().Appendix()->Serialize(0, 1, QStringLiteral("otherplanelements")), "\t<appendix>\r\n\t</appendix>");
}

TEST_F(OpenPicturesPlan, TopicBlobsWriteTheSourcePictureIntoThePlanFolder)
{
    const auto topic = data().Topics()->ItemByIndex(1);
    const auto blobs = std::dynamic_pointer_cast<XMLBlobs>(topic->Blobs());
    ASSERT_TRUE(blobs);
    ASSERT_TRUE(blobs->Item(QStringLiteral("0F0E0D0C0B0A09080706050403020100")));
    // Read after the Item call, because the path belongs to the blob fetched last.
    const QString written = blobs->lastFilePath();
    QFile source(fixture("topics/red.png"));
    QFile copy(written);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), source.readAll());
    // Noted while the plan is open, as ClosePlan must delete the folder along with the pictures in
    // it.
    const QString folder = QFileInfo(written).absolutePath();
    plan.ClosePlan();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(OpenPicturesPlan, AddOfAStoredKeyReturnsItWithoutASecondElement)
{
    const auto topics = data().Topics();
    // The key is stored already, so the existing topic comes back with its title and the count
    // stays at two. The add event is still raised, and this test fixes that behaviour.
    const auto again = topics->Add(QStringLiteral("11111111111111111111111111111111"));
    EXPECT_EQ(again->Title(), "Market Analysis");
    EXPECT_EQ(topics->Count(), 2);
    EXPECT_EQ(changes, QStringList{"add:11111111111111111111111111111111"});
}

TEST_F(OpenPicturesPlan, RemoveReportsOnlyATopicThatWasThere)
{
    const auto topics = data().Topics();
    // A key that is not there must pass in silence; only the second call may leave an entry in
    // changes.
    topics->Remove(QStringLiteral("not-there"));
    topics->Remove(QStringLiteral("11111111111111111111111111111111"));
    EXPECT_EQ(changes, QStringList{"remove:11111111111111111111111111111111"});
    EXPECT_EQ(topics->Count(), 1);
}

TEST_F(OpenPicturesPlan, DeserializeOfOneTopicStoresItWithItsTitle)
{
    const auto topics = data().Topics();
    topics->Deserialize(QStringLiteral("<topicitem id=\"77777777777777777777777777777777\"><title>Company Summary"
                                       "</title></topicitem>"));
    ASSERT_EQ(topics->Count(), 3);
    EXPECT_EQ(topics->ItemByIndex(3)->Title(), "Company Summary");
    // The new topic is announced by an add and then a save. The extra parentheses keep the macro
    // from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(changes, (QStringList{"add:77777777777777777777777777777777", "save:77777777777777777777777777777777"}));
}

TEST_F(OpenPicturesPlan, SavedTopicWithCdataEndReadsBack)
{
    const auto topics = data().Topics();
    auto topic = topics->ItemByIndex(2);
    // The characters ]]> would close a CDATA section, so a title holding them shows whether
    // writing and reading undo each other.
    topic->setTitle(QStringLiteral("Risks ]]> and rewards"));
    topics->Save(topic);
    EXPECT_EQ(topics->ItemByIndex(2)->Title(), "Risks ]]> and rewards");
}

TEST(XMLTopicsAlone, HostilePlanWritesNoFileOutsideItsFolder)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(fixture("topics/hostile-blobs.xml")));
    const auto blobs = std::dynamic_pointer_cast<XMLBlobs>(plan.Data()->Topics()->ItemByIndex(1)->Blobs());
    ASSERT_TRUE(blobs);
    QStringList errors;
    // Blobs count from one but errors from zero, so errors.at(0) belongs to blob 1. The error is
    // taken straight after each fetch, since it describes the latest one only.
    for (qint32 i = 1; i <= blobs->Count(); ++i) {
        blobs->ItemByIndex(i);
        errors.append(blobs->lastFileError());
    }
    EXPECT_FALSE(errors.at(0).isEmpty());
    EXPECT_FALSE(errors.at(1).isEmpty());
    EXPECT_FALSE(errors.at(2).isEmpty());
    // The first three blobs must be refused with an error, while the fourth is written normally,
    // so one refusal does not stop the rest.
    EXPECT_TRUE(errors.at(3).isEmpty());
    const QDir folder(blobs->TempPath());
    // The folder must hold the fourth blob's file and no other. The check after it looks one place
    // further, in the system's temporary folder.
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{"0F0E0D0C0B0A09080706050403020100.png"});
    EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath(QStringLiteral("escaped.png"))));
}

TEST(XMLCollaborate, AnswersNothing)
{
    XMLCollaborate collaborate;
    EXPECT_EQ(collaborate.Count(), 0);
    EXPECT_FALSE(collaborate.Item(QStringLiteral("x")));
    EXPECT_FALSE(collaborate.ItemByIndex(1));
    EXPECT_TRUE(collaborate.Serialize(0, 1).isEmpty());
}

} // namespace
