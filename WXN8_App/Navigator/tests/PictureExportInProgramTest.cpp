// Pictures of a plan's items exported one item at a time in the running program, onto a disk with little room left:
// the export says why it could not write, and leaves no cut picture, no page and no picture folder behind.
#include "BakeryWithPublishing.h"
#include "ProgramInProcess.h"

#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/Dispatch.h"
#include "testsupport/CaseNames.h"
#include "testsupport/SmallDisk.h"

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QScopeGuard>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kOrgChart = u"50000000000000000000000000000100"_s;
const QString kChart = u"30000000000000000000000000000100"_s;
const QString kTopic = u"10000000000000000000000000000110"_s;

/** The program's questions answered as QuietPrompts does, its messages' texts kept. */
class TellingPrompts : public programtest::QuietPrompts
{
public:
    void Message(const QString& id, const QString& text, Icon) override
    {
        asked << id;
        told << text;
    }
    QStringList told;
};

/** Two pictures of 24 KB each in the topic, of bytes that do not compress. */
void addTwoPictures(WXN8_PlanData::IData& data)
{
    for (const QString& key : {u"picture-one"_s, u"picture-two"_s}) {
        QByteArray bytes(24 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(7);
        generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QVariant topic = kTopic;
        const QVariant added = data.Blobs()->Add(key, WXN8_PlanData::nodeTopic, topic, bytes);
        const auto blob = std::dynamic_pointer_cast<WXN8_PlanData::BlobItem>(added.value<std::shared_ptr<QObject>>());
        ASSERT_NE(blob, nullptr);
        blob->setExtension(u"png"_s);
        data.Blobs()->Save(blob);
    }
}

struct PictureExportCase
{
    const char* name;
    QString item;
    qint32 docType; // 20 a JPEG picture, 3 a web page
    const char* file;
    qint64 room; // left on the disk
    void (*prepare)(WXN8_PlanData::IData& data) = nullptr;
};

const PictureExportCase kPictureExports[] = {
    {"OrgChartPicture", kOrgChart, 20, "chart.jpg", 0},
    {"OrgChartPage", kOrgChart, 3, "chart.htm", 0},
    {"ChartPage", kChart, 3, "chart.htm", 0},
    {"TopicPageWithRoomForOnePicture", kTopic, 3, "topic.htm", 40 * 1024, addTwoPictures},
};

class PictureExportOntoAFullDisk : public programtest::BakeryWithPublishing,
                                   public testing::WithParamInterface<PictureExportCase>
{
};

TEST_P(PictureExportOntoAFullDisk, SaysThatTheDiskIsFullAndLeavesNothingOnIt)
{
    const PictureExportCase& c = GetParam();
    testsupport::SmallDisk disk(2 * 1024 * 1024);
    if (!disk.isValid())
        GTEST_SKIP() << "a file system cannot be mounted here";
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    WXN8_PlanData::PlanData& data = *program.app->Document()->Plandata();
    if (c.prepare)
        c.prepare(*data.Data());
    TellingPrompts prompts;
    WXN8_App::ShellPrompts::install(&prompts);
    const auto restore = qScopeGuard([&] { WXN8_App::ShellPrompts::install(&program.prompts); });
    ASSERT_TRUE(disk.fill(c.room));

    const auto node = data.Outline()->Nodes()->Item(c.item);
    ASSERT_NE(node, nullptr);
    QVariantList args{com::fromObject(std::static_pointer_cast<QObject>(node)),
                      c.docType,
                      disk.filePath(QString::fromLatin1(c.file))};
    com::Dispatch::call(program.app->PrintObject().get(), u"Go"_s, args);

    EXPECT_EQ(prompts.told.size(), 1) << prompts.told.join(u'|').toStdString();
    EXPECT_TRUE(prompts.told.join(u'|').contains(u"No space left on device"_s))
        << prompts.told.join(u'|').toStdString();
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"filler"_s});
}

INSTANTIATE_TEST_SUITE_P(Items,
                         PictureExportOntoAFullDisk,
                         testing::ValuesIn(kPictureExports),
                         testsupport::CaseName{});

} // namespace
