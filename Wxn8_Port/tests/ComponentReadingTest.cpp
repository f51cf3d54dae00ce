// Reading plan-component documents: the refusals with their reasons, and the upgrades of older forms.

#include "PortTestSupport.h"

#include "Wxn8_Port/PortTexts.h"
#include "Wxn8_Port/engine/Import.h"

#include "platform/com/Interruption.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace porttest;
using namespace Wxn8_Port;

// A fixture that cannot be opened is recorded as a failure, but the test goes on with an empty
// string.
QString readFixture(const QString& name)
{
    QFile file(testsupport::fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

/** An engine into the target fixture plan whose host accepts the editions "SBP..." only. */
struct Receiver
{
    // The host's handler is connected before any document is read, so each question about editions
    // during Deserialize reaches it.
    Receiver()
    {
        engine.setTargetPlandata(target.plan);
        engine.setLocaleID(QStringLiteral("en-us"));
        // Notes the list it was asked about, then allows it if at least one id starts with SBP in
        // any letter case. {XYZ, sbp9} is allowed, while {XYZ} and an empty list are not.
        QObject::connect(&engine, &Import::validateEditionID, [this](QStringList& editions, bool& allow) {
            asked.append(editions);
            allow = false;
            for (const QString& edition : editions)
                allow = allow || edition.startsWith(QStringLiteral("SBP"), Qt::CaseInsensitive);
        });
        engine.Init();
    }
    // Declared before the engine, so the plan is destroyed after the engine that was given it.
    PlanCopy target{QStringLiteral("target-plan.xml")};
    Import engine;
    // One inner list for each question to the host, so a test can check how often it was asked as
    // well as what it was asked.
    QList<QStringList> asked;
};

// One topic whose key, sourceid, equals the id of the item inside it. Used twice in one document
// it repeats that key, which the refusal rows below rely on.
const QString kEntry = QStringLiteral(
    R"(<importitem sourceid="10000000000000000000000000000700" addasnew="-1" allowmap="0" allowadd="-1" import="-1" nodetype="12"><planitem id="10000000000000000000000000000700"><title><![CDATA[Suppliers]]></title></planitem></importitem>)");

// One document and the outcome expected of it. The reason is a key into the "deserialize" texts,
// not the message itself.
struct Refusal
{
    const char* name;
    QString document;
    const char* reason; // "" for a document that is read
};

// Two rows look alike but differ: TwoItemsUnderOneId has separate keys, ending in 700 and 710,
// around items that share an id yet have different titles, while TwoEntriesUnderOneKey repeats the
// key itself. Identical items under separate keys are expected to be read, as the test with copies
// of an exported item shows. The last row passes although the receiver's handler would turn down
// an empty list, so an empty editions element must not lead to a refusal.
const Refusal kRefusals[] = {
    {"NotXml", QStringLiteral("<importitems"), "cannot-invalid-pdp"},
    {"SharedByAnOlderVersion",
     QStringLiteral("<items filter=\"collab\" editionid=\"SBP8\"/>"),
     "cannot-older-version-pdc"},
    {"AnotherRoot", QStringLiteral("<plandata ver=\"8.00.00\"/>"), "cannot-older-version"},
    {"NewerVersion",
     QStringLiteral("<importitems EditionID=\"SBP9\" Version=\"9\"><editions/></importitems>"),
     "cannot-newer-version"},
    {"AnotherEdition",
     QStringLiteral(
         "<importitems EditionID=\"XYZ8\" Version=\"8\"><editions><edition id=\"XYZ\"/></editions></importitems>"),
     "cannot-edition-mismatch"},
    {"EditionIdOutsideThePattern",
     QStringLiteral("<importitems Version=\"8\"><editions><edition id=\"../SBP\"/></editions></importitems>"),
     "cannot-edition-mismatch"},
    {"VersionNotANumber", QStringLiteral("<importitems Version=\"eight\"/>"), "cannot-invalid-pdp"},
    {"VersionEight",
     QStringLiteral("<importitems EditionID=\"SBP8\" Version=\"8\">") + kEntry +
         QStringLiteral("<editions><edition id=\"SBP\"/></editions></importitems>"),
     ""},
    {"TwoItemsUnderOneId",
     QStringLiteral("<importitems Version=\"8\">") + kEntry +
         QStringLiteral(R"(<importitem sourceid="10000000000000000000000000000710" addasnew="-1" allowmap="0" )"
                        R"(allowadd="-1" import="-1" nodetype="12"><planitem id="10000000000000000000000000000700">)"
                        R"(<title>X</title></planitem></importitem><editions/></importitems>)"),
     "cannot-invalid-pdp"},
    {"TwoEntriesUnderOneKey",
     QStringLiteral("<importitems Version=\"8\">") + kEntry + kEntry + QStringLiteral("<editions/></importitems>"),
     "cannot-invalid-pdp"},
    {"NoEditionsIsNotChecked",
     QStringLiteral("<importitems Version=\"8\">") + kEntry + QStringLiteral("<editions/></importitems>"),
     ""},
};

class Refusals : public testing::TestWithParam<Refusal>
{
};

// Deserialize reports failure through Error and ErrorReason, so both are compared with the row. A
// refused document must also leave the item list empty, with no entries read before the fault was
// found.
TEST_P(Refusals, GiveTheirReasonAndKeepTheList)
{
    const Refusal& r = GetParam();
    Receiver receiver;
    // Deserialize may replace the text it is given, so it gets a copy and the shared row stays as
    // it is.
    QString text = r.document;
    receiver.engine.Deserialize(text);
    // An empty reason starts with its terminating zero, which marks a document that is to be read.
    const bool refused = *r.reason != 0;
    EXPECT_EQ(receiver.engine.Error(), refused);
    EXPECT_EQ(receiver.engine.ErrorReason(),
              refused ? portText(QStringLiteral("deserialize"), QString::fromUtf8(r.reason)) : QString());
    // The rows that are read contain kEntry exactly once, hence one entry.
    EXPECT_EQ(receiver.engine.Items()->Count(), refused ? 0 : 1);
    // If the text for a key were missing, both sides of the comparison above could be empty and
    // still match; this catches that case.
    if (refused) {
        EXPECT_FALSE(receiver.engine.ErrorReason().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Refusals, testing::ValuesIn(kRefusals), testsupport::CaseName{});

// Ids outside the pattern are dropped one by one and do not refuse the document as long as an
// allowed one remains: of a'b, SBP and the empty id, the host sees SBP alone. In the row
// EditionIdOutsideThePattern the sole id is malformed, and there a mismatch is expected.
TEST(ComponentReading, OnlyEditionIdsOfThePlainPatternReachTheHost)
{
    Receiver receiver;
    QString text = QStringLiteral("<importitems Version=\"8\"><editions><edition id=\"a'b\"/><edition id=\"SBP\"/>"
                                  "<edition id=\"\"/></editions></importitems>");
    receiver.engine.Deserialize(text);
    EXPECT_FALSE(receiver.engine.Error());
    // The outer list has one element, so the host was asked once, with a single id.
    EXPECT_EQ(receiver.asked, (QList<QStringList>{{QStringLiteral("SBP")}}));
}

/** The output of xsltproc for a style sheet beside the library, or nothing when xsltproc is missing. */
std::optional<QString> xsltproc(const QString& styleSheet, const QString& input)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xsltproc"));
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    // The options keep xsltproc from fetching over the network and from writing files; the final
    // dash makes it read the document from standard input.
    process.start(program,
                  {QStringLiteral("--nonet"),
                   QStringLiteral("--nowrite"),
                   QDir(PortTexts::libraryFolder()).filePath(styleSheet),
                   QStringLiteral("-")});
    process.write(input.toUtf8());
    // Closing the channel marks the end of the input. Without it xsltproc would go on waiting for
    // more and the wait below would run into its 30 seconds.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

/** A document's markup as this layer writes it, so two texts of one tree compare equal. */
QString canonical(const QString& text)
{
    platform::xml::XmlDocument document;
    EXPECT_TRUE(document.loadXML(text)) << text.toStdString();
    // Taking the root element leaves out an XML declaration, which one of the two texts may have
    // and the other not.
    return document.documentElement().xml();
}

// A component in an older form, the style sheets that bring it up to date, and the item ids and
// edition expected after reading.
struct Upgrade
{
    const char* name;
    const char* fixture;
    QStringList styleSheets; // run by xsltproc one after the other
    QStringList items;
    QString edition;
};

// The version 6 document goes through two sheets, the output of the first being the input of the
// second; version 7 joins at the second. The edition expected is that of the original document, so
// SBP6 stays SBP6 after the upgrade.
const Upgrade kUpgrades[] = {
    {"VersionSixThroughBothStyleSheets",
     "component-v6.xml",
     {QStringLiteral("v6ComponentTrans.xsl"), QStringLiteral("v7ComponentTrans.xsl")},
     {id(1, 110), id(2, 100)},
     QStringLiteral("SBP6")},
    {"VersionSevenThroughItsStyleSheet",
     "component-v7.xml",
     {QStringLiteral("v7ComponentTrans.xsl")},
     {id(1, 110)},
     QStringLiteral("SBP7")},
};

class Upgrades : public testing::TestWithParam<Upgrade>
{
};

// Works in two halves. The engine's own upgrade and the entries it read are checked first; then
// the same style sheets are run through xsltproc, and its result must be the same tree as the text
// the engine left behind.
TEST_P(Upgrades, GiveWhatXsltprocGivesAndAreRead)
{
    const Upgrade& u = GetParam();
    Receiver receiver;
    // Kept apart from the text passed to the engine, because the comparison with xsltproc has to
    // start from the document before its upgrade.
    const QString original = readFixture(QString::fromUtf8(u.fixture));
    QString text = original;
    receiver.engine.Deserialize(text);
    ASSERT_FALSE(receiver.engine.Error()) << receiver.engine.ErrorReason().toStdString();
    EXPECT_NE(text, original); // the caller's text is replaced by the upgraded document
    EXPECT_EQ(receiver.engine.SourceEditionID(), u.edition);
    EXPECT_EQ(receiver.asked, (QList<QStringList>{{QStringLiteral("SBP")}}));
    QStringList read;
    for (const auto& entry : receiver.engine.Items()->Items()) {
        read.append(entry->SourceItem()->ID());
        EXPECT_TRUE(entry->Import());
        // Each item has to be matched with the target plan's item of the same id. A missing target
        // yields an empty string here, so it shows as a mismatch and not as a crash.
        EXPECT_EQ(entry->TargetItem() ? entry->TargetItem()->ID() : QString(), entry->SourceItem()->ID());
    }
    EXPECT_EQ(read, u.items);

    QString expected = original;
    for (const QString& styleSheet : u.styleSheets) {
        const auto output = xsltproc(styleSheet, expected);
        // The checks on the engine's reading have already run by now; what is skipped is the
        // comparison alone.
        if (!output)
            GTEST_SKIP() << "xsltproc is not installed";
        expected = *output;
    }
    EXPECT_EQ(canonical(text), canonical(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, Upgrades, testing::ValuesIn(kUpgrades), testsupport::CaseName{});

// A round trip: one engine writes two items and a setting from the source plan, and a second
// engine with another plan reads the text back.
TEST(ComponentReading, ASharedListIsReadBackByAnotherPlan)
{
    PlanCopy source(QStringLiteral("source-plan.xml"));
    Import writer;
    writer.setSourcePlandata(source.plan);
    writer.setTargetPlandata(source.plan);
    writer.setLocaleID(QStringLiteral("en-us"));
    QStringList events;
    QObject::connect(&writer, &Import::beforeSerialize, [&] { events.append(QStringLiteral("before")); });
    QObject::connect(&writer, &Import::afterSerialize, [&] { events.append(QStringLiteral("after")); });
    writer.Init();
    writer.Items()->editions().Add(QStringLiteral("SBP"));
    for (const QString& itemId : {id(1, 110), id(2, 100)}) {
        auto entry = writer.Items()->Add(source.plan->Outline()->QualifiedItems()->Item(itemId), nullptr, false, true);
        // Add was given no target, so the entry gets one here, its own source item.
        entry->setTargetItem(entry->SourceItem());
        entry->setImport(true);
    }
    qint32 team = EnumMyTeamSettings;
    writer.Items()->otherItems().IncludeSetting(team);
    QString text = writer.Serialize(0, 1, QStringLiteral("planitem"));
    // Comparing the whole list checks the order and also that each signal came exactly once.
    EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));

    Receiver receiver;
    receiver.engine.Deserialize(text);
    ASSERT_FALSE(receiver.engine.Error());
    EXPECT_EQ(receiver.engine.SourceEditionID(), QStringLiteral("SBP8"));
    ASSERT_EQ(receiver.engine.Items()->Count(), 2);
    // The setting travels beside the items, so finding its element shows that the list's other
    // part came across too.
    EXPECT_FALSE(receiver.engine.Items()->otherItems().element(EnumMyTeamSettings).isNull());
}

// The export gives the item a fresh id, so the written item no longer carries the id it has in the
// source plan. The reader must still accept the component and, on applying, add one topic.
TEST(ComponentReading, AnExportedComponentWhoseItemsHaveFreshIdsIsReadAndAddedAsNew)
{
    PlanCopy source(QStringLiteral("source-plan.xml"));
    Import writer;
    writer.setSourcePlandata(source.plan);
    writer.setTargetPlandata(source.plan);
    writer.setLocaleID(QStringLiteral("en-us"));
    writer.Init();
    auto entry = writer.Items()->Add(source.plan->Outline()->QualifiedItems()->Item(id(1, 110)), nullptr, false, true);
    entry->setImport(true);
    entry->setAddAsNew(true);
    QString text = writer.Serialize(WXN8_PlanData::sxmlPlanComponent, 1, QStringLiteral("planitem"));
    platform::xml::XmlDocument written;
    ASSERT_TRUE(written.loadXML(text));
    const platform::xml::XmlNode item = written.documentElement().selectSingleNode(QStringLiteral("importitem"));
    // The premise of this test: had the id been kept, the steps below would not cover a component
    // with fresh ids.
    ASSERT_NE(item.selectSingleNode(QStringLiteral("planitem")).attribute(QStringLiteral("id")), id(1, 110));

    Receiver receiver;
    // Counted before anything is read, so the comparison at the end covers both reading and
    // applying.
    const qint32 before = receiver.target.plan->Data()->Topics()->Count();
    receiver.engine.Deserialize(text);
    ASSERT_FALSE(receiver.engine.Error()) << receiver.engine.ErrorReason().toStdString();
    ASSERT_EQ(receiver.engine.Items()->Count(), 1);
    receiver.engine.ApplyItems();
    EXPECT_EQ(receiver.target.plan->Data()->Topics()->Count(), before + 1);
}

/** The engine's component size limit for one test, put back when it ends. */
struct ComponentSizeLimit
{
    // The limit is static and so shared by every engine. The old value is put back by the
    // destructor, which also runs when an ASSERT leaves the test early.
    explicit ComponentSizeLimit(qint64 bytes) { Import::setMaxComponentBytes(bytes); }
    ~ComponentSizeLimit() { Import::setMaxComponentBytes(saved); }
    // Member initialisers run before the constructor's body, so this holds the old limit although
    // it is declared below the constructor.
    const qint64 saved = Import::maxComponentBytes();
};

/** Writes a sound component of one topic, padded with blanks to `bytes` bytes. */
void writeComponentOfSize(const QString& path, qint64 bytes)
{
    QByteArray text = (QStringLiteral("<importitems EditionID=\"SBP8\" Version=\"8\">") + kEntry +
                       QStringLiteral("<editions><edition id=\"SBP\"/></editions></importitems>"))
                          .toUtf8();
    // A negative padding length would follow if the component were already longer than the size
    // asked for.
    ASSERT_LE(text.size(), bytes);
    // The blanks follow the root's end tag, where XML allows white space, so the size changes but
    // not the content.
    text += QByteArray(bytes - text.size(), ' ');
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An ASSERT that fails here leaves this helper and not the calling test. The file is closed,
    // and its bytes written out, when the function returns.
    ASSERT_EQ(file.write(text), text.size());
}

// Builds the expected message by filling the two marks in the text. The limit is given in units of
// 1 << 20 bytes, so a limit of 1048576 bytes appears as 1.
QString tooLargeText(const QString& file, const QString& limit)
{
    return portText(QStringLiteral("deserialize"), QStringLiteral("cannot-too-large"))
        .replace(QStringLiteral("#FILE#"), file)
        .replace(QStringLiteral("#LIMIT#"), limit);
}

struct ComponentSize
{
    const char* name;
    qint64 overLimit; // bytes beyond the limit, or below it when negative
    bool accepted;
};

// The limit itself is still accepted. With the 1048576 bytes set in the test, files of 1048575 and
// 1048576 bytes pass and one of 1048577 is refused.
const ComponentSize kComponentSizes[] = {
    {"BelowTheLimit", -1, true},
    {"AtTheLimit", 0, true},
    {"OneByteOver", 1, false},
};

class ComponentSizes : public testing::TestWithParam<ComponentSize>
{
};

// A sound component is refused for its size alone, as too large and not as damaged; one within the limit is read.
TEST_P(ComponentSizes, OverTheLimitAreRefusedAsTooLargeBeforeBeingRead)
{
    const ComponentSize& c = GetParam();
    // A small limit keeps the files written here small. The object has to live to the end of the
    // test, since its destructor restores the real limit.
    const ComponentSizeLimit limit(qint64(1) << 20);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Suppliers.pdp"));
    writeComponentOfSize(path, (qint64(1) << 20) + c.overLimit);
    Receiver receiver;
    EXPECT_EQ(receiver.engine.acceptFileSize(path), c.accepted);
    EXPECT_EQ(receiver.engine.Error(), !c.accepted);
    // The message names the file without its folder.
    EXPECT_EQ(receiver.engine.ErrorReason(),
              c.accepted ? QString() : tooLargeText(QStringLiteral("Suppliers.pdp"), QStringLiteral("1")));
    // A refused file is done with here; an accepted one goes on to be loaded and read, which shows
    // that the padding did no harm.
    if (!c.accepted)
        return;
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.load(path));
    QString text = document.xml();
    receiver.engine.Deserialize(text);
    EXPECT_FALSE(receiver.engine.Error()) << receiver.engine.ErrorReason().toStdString();
    EXPECT_EQ(receiver.engine.Items()->Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComponentSizes, testing::ValuesIn(kComponentSizes), testsupport::CaseName{});

// A 300 MB file without blocks on disk: the real limit refuses it from its size, naming the limit.
TEST(ComponentReading, AThreeHundredMegabyteComponentIsTooLargeAtTheRealLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Whole plan.pdp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Growing an empty file sets its length, 314572800 bytes, without writing any data.
        ASSERT_TRUE(file.resize(qint64(300) << 20));
    }
    Receiver receiver;
    EXPECT_FALSE(receiver.engine.acceptFileSize(path));
    EXPECT_TRUE(receiver.engine.Error());
    // The limit is not overridden in this test, so 128 is the engine's own value.
    EXPECT_EQ(receiver.engine.ErrorReason(), tooLargeText(QStringLiteral("Whole plan.pdp"), QStringLiteral("128")));
    EXPECT_TRUE(receiver.engine.ErrorReason().contains(QStringLiteral("too large")))
        << receiver.engine.ErrorReason().toStdString();
    // Being too large and being damaged are different reasons, and the user must not be told the
    // second for a file that was never read.
    EXPECT_FALSE(receiver.engine.ErrorReason().contains(QStringLiteral("damaged")));
}

// A file that is missing or a folder is left to the reader, which gives its own reason.
TEST(ComponentReading, SizeIsNotJudgedForWhatIsNotAFile)
{
    QTemporaryDir dir;
    Receiver receiver;
    EXPECT_TRUE(receiver.engine.acceptFileSize(dir.filePath(QStringLiteral("none.pdp"))));
    EXPECT_TRUE(receiver.engine.acceptFileSize(dir.path()));
    // Neither call may leave an error behind, or it would mask the reason the reader gives later.
    EXPECT_FALSE(receiver.engine.Error());
}

/** Import items of `count` topics that come in as new ones. */
QString newTopics(int count)
{
    QString items;
    for (int i = 0; i < count; ++i) {
        // The id takes the place of both %1 marks, so key and item id agree, and i fills %2. Since
        // the id is made from 1000 + i, no two topics of one call should share a key.
        items += QStringLiteral(R"(<importitem sourceid="%1" addasnew="-1" allowmap="0" allowadd="-1" import="-1" )"
                                R"(nodetype="12"><planitem id="%1"><title><![CDATA[Topic %2]]></title></planitem>)"
                                R"(</importitem>)")
                     .arg(id(7, 1000 + i))
                     .arg(i);
    }
    return items;
}

// Several entries may hold the same item as long as their keys differ. Each must become a topic of
// its own, with the source's text and an id new to the plan.
TEST(ComponentReading, CopiesOfAnExportedItemUnderFreshSourceIdsAreEachAddedAsNew)
{
    PlanCopy source(QStringLiteral("source-plan.xml"));
    Import writer;
    writer.setSourcePlandata(source.plan);
    writer.setTargetPlandata(source.plan);
    writer.setLocaleID(QStringLiteral("en-us"));
    writer.Init();
    auto entry = writer.Items()->Add(source.plan->Outline()->QualifiedItems()->Item(id(1, 110)), nullptr, false, true);
    entry->setImport(true);
    entry->setAddAsNew(true);
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(writer.Serialize(WXN8_PlanData::sxmlPlanComponent, 1, QStringLiteral("planitem"))));
    // The entry three times more, each under a key of its own: the copies carry the one item id.
    platform::xml::XmlNode root = document.documentElement();
    const platform::xml::XmlNode exported = root.selectSingleNode(QStringLiteral("importitem"));
    for (int copy = 1; copy <= 3; ++copy) {
        platform::xml::XmlNode added = root.insertBefore(exported.cloneNode(true), exported);
        // Left with the cloned key, the copies would be refused like the row
        // TwoEntriesUnderOneKey.
        added.setAttribute(QStringLiteral("sourceid"), id(7, 900 + copy));
    }

    Receiver receiver;
    // The plan as it was before the import, searched below to show that none of the new ids was
    // already in use.
    const QString text = receiver.target.plan->Data()->Serialize();
    const qint32 before = receiver.target.plan->Data()->Topics()->Count();
    QString read = document.xml();
    receiver.engine.Deserialize(read);
    ASSERT_FALSE(receiver.engine.Error()) << receiver.engine.ErrorReason().toStdString();
    ASSERT_EQ(receiver.engine.Items()->Count(), 4);
    EXPECT_TRUE(receiver.engine.ApplyItems());
    const auto topics = receiver.target.plan->Data()->Topics();
    ASSERT_EQ(topics->Count(), before + 4);
    QSet<QString> added;
    // Indexes start at 1 and the new topics stand after the old ones, so they occupy before + 1 to
    // before + 4.
    for (qint32 i = before + 1; i <= topics->Count(); ++i) {
        const auto topic = topics->ItemByIndex(i);
        EXPECT_FALSE(text.contains(topic->ID()));
        EXPECT_EQ(topic->Text(), source.plan->Data()->Topics()->Item(id(1, 110))->Text());
        // A set drops repeats, so its size reaches 4 only if the four ids differ.
        added.insert(topic->ID());
    }
    EXPECT_EQ(added.size(), 4) << "each copy is an item of its own";
}

} // namespace

// The request is made from inside the progress signal, so the point at which the engine notices it
// is known. The entries read up to then must be gone, and the engine must be fit for another read.
TEST(ComponentReading, AnInterruptionAtAProgressPointStopsTheReadWithNothingKept)
{
    QString text = QStringLiteral(R"(<importitems EditionID="SBP8" Version="8">)");
    text += newTopics(200);
    text += QStringLiteral(R"(<editions><edition id="SBP"/></editions></importitems>)");

    Receiver receiver;
    QList<qint32> reported;
    // The handler asks for the stop once the first value reaches 30; the closing report of -1 lies
    // below that and makes no new request.
    const auto press = QObject::connect(&receiver.engine, &Import::progressBar, [&](qint32& first, qint32&, QString&) {
        reported.append(first);
        if (first >= 30)
            com::Interruption::request();
    });
    QString read = text;
    receiver.engine.Deserialize(read);
    QObject::disconnect(press);
    // The request is not tied to one engine, so it is cleared here; otherwise the second read, and
    // later tests, could be stopped by it.
    com::Interruption::reset();

    EXPECT_TRUE(receiver.engine.Error());
    EXPECT_EQ(receiver.engine.ErrorReason(),
              PortTexts::text(QStringLiteral("deserialize"), QStringLiteral("cannot-interrupted")));
    EXPECT_EQ(receiver.engine.Items()->Count(), 0);
    // Guards the access to the last report but one below.
    ASSERT_GE(reported.size(), 2);
    EXPECT_EQ(reported.at(reported.size() - 2), 30) << "stopped at the point that saw the request";
    EXPECT_EQ(reported.last(), -1) << "the progress is ended";

    // The next read, not interrupted, reads every item.
    read = text;
    // The handler is disconnected by now, so passing 30 again no longer interrupts.
    receiver.engine.Deserialize(read);
    EXPECT_FALSE(receiver.engine.Error()) << receiver.engine.ErrorReason().toStdString();
    EXPECT_EQ(receiver.engine.Items()->Count(), 200);
}

// Breaks off an apply that has one topic to replace and 40 to add, then compares the plan with its
// state before the read. Contents, outline order and the dirty flag must be as they were.
TEST(ComponentReading, AnInterruptionWhileApplyingTakesBackTheAddedAndReplacedItems)
{
    // A replaced topic first, then new ones.
    QString text = QStringLiteral(
        R"(<importitems EditionID="SBP8" Version="8"><importitem sourceid="10000000000000000000000000000100" )"
        R"(targetid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" )"
        R"(nodetype="12"><planitem id="10000000000000000000000000000100"><title><![CDATA[Replaced]]></title><text>)"
        R"(<![CDATA[<P>From the other plan.</P>]]></text></planitem></importitem>)");
    text += newTopics(40);
    text += QStringLiteral(R"(<editions><edition id="SBP"/></editions></importitems>)");
    Receiver receiver;
    // The plan as written, its parent-child rows in any order: an apply may write them again in outline order.
    const auto written = [&receiver]() -> QString {
        QString plan = receiver.target.plan->Data()->Serialize();
        static const QRegularExpression row(QStringLiteral("<parentchild [^>]*/>"));
        QStringList rows;
        for (auto it = row.globalMatch(plan); it.hasNext();)
            rows << it.next().captured();
        rows.sort();
        // The rows are cut out of the text and appended in sorted order, so two plans whose rows
        // differ only in order give the same string.
        return plan.remove(row) + rows.join(QString());
    };
    const QString before = written();
    // The sorted rows above hide a change of order, so the outline is noted separately.
    const QStringList outline = receiver.target.outlineIds();
    receiver.engine.Deserialize(text);
    ASSERT_FALSE(receiver.engine.Error()) << receiver.engine.ErrorReason().toStdString();

    // Connected after Deserialize, so the read runs to its end and the request can fall only into
    // the apply.
    const auto press = QObject::connect(&receiver.engine, &Import::progressBar, [](qint32& first, qint32&, QString&) {
        if (first >= 50)
            com::Interruption::request();
    });
    const bool applied = receiver.engine.ApplyItems();
    QObject::disconnect(press);
    com::Interruption::reset();

    EXPECT_FALSE(applied);
    EXPECT_TRUE(receiver.engine.Error());
    EXPECT_EQ(receiver.engine.ErrorReason(),
              PortTexts::text(QStringLiteral("deserialize"), QStringLiteral("cannot-interrupted")));
    EXPECT_EQ(written(), before);
    EXPECT_EQ(receiver.target.outlineIds(), outline);
    // Taking the changes back must also leave the plan unmarked, or it would count as changed
    // although nothing differs.
    EXPECT_FALSE(receiver.target.plan->Data()->IsDirty());
}
