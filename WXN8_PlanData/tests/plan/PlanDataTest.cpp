/*
 * Exercises the plan object from opening to closing: recognising the format, keeping identity and
 * error, building outlines, saving, and raising events to its holders. Most tests open a fixture
 * file or adopt a document parsed from text, act on the plan, and then look at its properties, at
 * the XML tree or at the bytes saved. Opening fills the identity before the data store exists, so
 * a refused or cancelled plan can still tell its type and version while its data is null. The
 * plan, its store and a fetched document work on one shared tree, and several tests rely on seeing
 * changes through a handle taken earlier.
 */
#include "PlanTestSupport.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IParentChild2.h"
#include "WXN8_PlanData/interfaces/IcolReminders.h"
#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"
#include "WXN8_PlanData/outline/OutlineCollection.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "PlanSettingsDouble.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Encodings.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::fileBytes;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using platform::xml::XmlNodeType;
using testsupport::fixture;

namespace {

// Reads one child of the error element by name. A plan without an error gives an empty text, so
// the case table can use "" for success.
QString errorPart(const PlanData& plan, const char* part)
{
    const XmlNode error = plan.Error();
    return error.isNull() ? QString() : error.selectSingleNode(QString::fromLatin1(part)).text();
}

/** Elements, attributes, text and CDATA of a tree, without whitespace-only text between elements. */
QString content(const XmlNode& node)
{
    switch (node.nodeType()) {
    case XmlNodeType::Text:
        // Blank text is dropped because it is only layout between elements, but other text is kept
        // untrimmed so that a lost blank inside it still shows.
        return node.nodeValue().trimmed().isEmpty() ? QString() : "T(" + node.nodeValue() + ")";
    case XmlNodeType::CData:
        // Marked differently from plain text, so CDATA that was saved as ordinary text would count
        // as a difference.
        return "C(" + node.nodeValue() + ")";
    case XmlNodeType::Comment:
        return "#(" + node.nodeValue() + ")";
    case XmlNodeType::Element: {
        QStringList attributes;
        for (const XmlNode& attribute : node.attributes())
            attributes << attribute.nodeName() + "=" + attribute.nodeValue();
        // Attribute order carries no meaning in XML, so it is evened out before comparing.
        attributes.sort();
        QString text = "<" + node.nodeName() + " " + attributes.join(' ') + ">";
        // Children follow in document order, so moved elements do count as a difference. An
        // element a with y=2, x=1 and the text t becomes <a x=1 y=2>T(t)</>.
        for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            text += content(child);
        return text + "</>";
    }
    default:
        return QString();
    }
}

// Lists the direct child elements in document order. Text and comments are skipped, so layout does
// not disturb comparisons of section order.
QStringList childNames(const XmlNode& element)
{
    QStringList names;
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            names << child.nodeName();
    }
    return names;
}

struct FormatCase
{
    const char* name;
    const char* file;
    bool opens;
    qint32 planType;
    qint16 majorVersion;
    // Here 1 is the answer for a missing or unfamiliar product, while 0 means the product was not
    // determined, as in a new or refused plan.
    qint32 product;
    const char* version;
    const char* storage;
    const char* errorNumber;      // "*": any parser code
    const char* errorDescription; // "*": any parser reason
};

// Major versions 6, 7 and 8 open as types 101, 102 and 103, and an empty or missing version is
// accepted as 103 with major version 0. Versions 5 and 9 are refused but keep their version text
// and storage. The error numbers are offsets from -2147221504: 1000 for the version, 5000 for XML
// without plan data, and 2000 when the file is not a database either. A parse error leaves the
// type at 0, unlike the other refusals, which set 11.
const FormatCase kFormatCases[] = {
    {"Version8", "v8.xml", true, 103, 8, 2, "8.00.00", "XML", "", ""},
    {"Version7Point1LowerCaseProduct", "v7-1.xml", true, 102, 7, 3, "7.1", "XML", "", ""},
    {"Version6", "v6.xml", true, 101, 6, 4, "6", "XML", "", ""},
    {"Version5Refused", "v5.xml", false, 11, 5, 0, "5.00.00", "XML", "-2147220504", "Version number not supported"},
    {"Version9Refused", "v9.xml", false, 11, 9, 0, "9.00.00", "XML", "-2147220504", "Version number not supported"},
    {"VersionOfLetters",
     "ver-letters.xml",
     false,
     11,
     0,
     0,
     "abc",
     "XML",
     "-2147220504",
     "Version number not supported"},
    {"VersionEmpty", "ver-empty.xml", true, 103, 0, 2, "", "XML", "", ""},
    {"VersionMissing", "ver-missing.xml", true, 103, 0, 2, "", "XML", "", ""},
    {"ProductUnknown", "product-other.xml", true, 103, 8, 1, "8.00.00", "XML", "", ""},
    {"ProductMissing", "product-missing.xml", true, 103, 8, 1, "8.00.00", "XML", "", ""},
    {"WrapperRoot", "wrapper.xml", true, 103, 8, 4, "8.00.00", "XML", "", ""},
    {"NoPlandata", "no-plandata.xml", false, 11, 0, 0, "", "", "-2147216504", "Unknown XML file"},
    {"ParseErrorInside", "parse-error.xml", false, 0, 0, 0, "", "", "*", "*"},
    {"MissingFileIsNoDatabaseEither",
     "does-not-exist.xml",
     false,
     11,
     0,
     0,
     "",
     "",
     "-2147219504",
     "CreateObject(\"ADODB.Connection\") Failed"},
};

class PlanFileFormat : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(PlanFileFormat, OpenReadsIdentityAndError)
{
    const FormatCase& c = GetParam();
    PlanData plan;
    EXPECT_EQ(plan.OpenPlan(fixture(c.file)), c.opens);
    EXPECT_EQ(plan.PlanType(), c.planType);
    EXPECT_EQ(plan.MajorVersion(), c.majorVersion);
    EXPECT_EQ(plan.PlanProduct(), c.product);
    EXPECT_EQ(plan.Version(), QString::fromUtf8(c.version));
    EXPECT_EQ(plan.PlanDataStorage(), QString::fromUtf8(c.storage));
    // The store exists exactly when opening succeeded, so callers can test it instead of the
    // return value.
    EXPECT_EQ(plan.Data() != nullptr, c.opens);
    const QString number = errorPart(plan, "number");
    const QString description = errorPart(plan, "description");
    // Code and wording come from the XML parser, so only their presence is checked, and that the
    // code is not zero.
    if (QByteArray(c.errorNumber) == "*") {
        EXPECT_FALSE(number.isEmpty());
        EXPECT_NE(number, "0");
        EXPECT_FALSE(description.isEmpty());
    } else {
        EXPECT_EQ(number, QString::fromUtf8(c.errorNumber));
        EXPECT_EQ(description, QString::fromUtf8(c.errorDescription));
    }
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Fixtures, PlanFileFormat, ::testing::ValuesIn(kFormatCases), testsupport::CaseName{});

TEST(PlanData, NewObjectHasEmptyIdentity)
{
    PlanData plan;
    EXPECT_EQ(plan.PlanType(), 0);
    EXPECT_EQ(plan.PlanProduct(), 0);
    EXPECT_EQ(plan.MajorVersion(), 0);
    EXPECT_TRUE(plan.PlanFile().isEmpty());
    // Null rather than an empty error element, which is also how a successful or cancelled open
    // can be told from a failed one.
    EXPECT_TRUE(plan.Error().isNull());
    EXPECT_TRUE(plan.UsePlansettingOutlineSync());
    EXPECT_EQ(plan.PlanSettingOutlineID(), "OutlineType");
}

TEST(PlanData, IsCreatedByName)
{
    const auto plan = com::ClassRegistry::createAs<PlanData>("WXN8_PlanData.PlanData");
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->OpenPlan(fixture("v8.xml")));
}

class CreatableClass : public ::testing::TestWithParam<const char*>
{
};

// Creates each class through the registry and asks the object for its own class name. The meta
// object gives the name with its namespace, and a class without its own Q_OBJECT would answer with
// the name of its base, so a wrong or incomplete registration shows here.
TEST_P(CreatableClass, IsCreatedByTheLibraryNameAndItsOwnName)
{
    const QString name = QString::fromLatin1(GetParam());
    const std::shared_ptr<QObject> object = com::ClassRegistry::create("WXN8_PlanData." + name);
    ASSERT_TRUE(object);
    EXPECT_EQ(QString::fromLatin1(object->metaObject()->className()), "WXN8_PlanData::" + name);
}

INSTANTIATE_TEST_SUITE_P(Classes,
                         CreatableClass,
                         ::testing::Values("PlanData", "PlanOutline", "OutlineCollection", "OutlineNodes",
                                           "OutlineNodeItem", "PlanXMLHelper", "TopicItem", "BlobItem",
                                           "PlanStringItem", "TableItem", "TableBlocks", "TableBlockItem",
                                           "TableSetItem", "ChartItem", "TreechartItem", "ValueItem",
                                           "OtherProperties", "AttachedItem", "MyChildren", "LinkObject",
                                           "ReminderItem", "TaskStatusItem", "SyncItem"),
                         [](const auto& info) { return std::string(info.param); });

TEST(PlanData, WordProcessorPlanIsRefusedWithAnError)
{
    PlanData plan;
    EXPECT_FALSE(plan.OpenPlan(fixture("plan.doc")));
    EXPECT_FALSE(errorPart(plan, "description").isEmpty());
    EXPECT_EQ(plan.Data(), nullptr);
}

// A valid XML plan copied under an upper-case .DOC name still opens as XML, so this ending alone
// does not turn a file away.
TEST(PlanData, CapitalDocNameIsReadAsXml)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.DOC");
    ASSERT_TRUE(QFile::copy(fixture("v8.xml"), path));
    PlanData plan;
    EXPECT_TRUE(plan.OpenPlan(path));
    EXPECT_EQ(plan.PlanDataStorage(), "XML");
}

TEST(PlanData, OpenedPlanHasOutlinePerGroupWithMainCurrent)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(fixture("full-plan.xml")));
    ASSERT_TRUE(plan.outlineCollection());
    // The fixture yields two outlines, and the current one is chosen by the id "main".
    EXPECT_EQ(plan.outlineCollection()->Count(), 2);
    ASSERT_TRUE(plan.Outline());
    EXPECT_EQ(plan.Outline()->ID(), "main");
}

TEST(PlanData, LoneRelationshipsBecomeGroupMain)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(fixture("no-tasks.xml")));
    ASSERT_TRUE(plan.Outline());
    EXPECT_EQ(plan.Outline()->ID(), "main");
    const auto document = plan.Document().value<XmlDocument>();
    // The id is written into the document itself and not just held by the outline, so a later save
    // would carry it.
    EXPECT_EQ(document.documentElement().selectSingleNode("relationships").attribute("id"), "main");
}

// Compares two saves instead of a save with the fixture, because the first save may lay the file
// out differently. From then on, opening and saving must change nothing. The inner blocks destroy
// each plan before the next step.
TEST(PlanData, SavedPlanRoundTripsByteForByte)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.xml");
    const QString second = dir.filePath("second.xml");
    {
        PlanData plan;
        ASSERT_TRUE(plan.OpenPlan(fixture("full-plan.xml")));
        plan.SavePlan(first);
    }
    {
        PlanData plan;
        ASSERT_TRUE(plan.OpenPlan(first));
        plan.SavePlan(second);
    }
    EXPECT_EQ(fileBytes(first), fileBytes(second));
}

struct EncodedPlanCase
{
    const char* name;
    // A function instead of ready bytes, so the encoding is done inside the test that needs it.
    QByteArray (*bytes)(const QByteArray& body); // the plan's text after its declaration, in UTF-8
};

QByteArray inEbcdic(const QByteArray& body)
{
    return testsupport::ebcdic(body);
}

// The declaration names the encoding the bytes are converted to; without it a parser would take
// them for UTF-8.
QByteArray inWindows1252(const QByteArray& body)
{
    return testsupport::encoded("WINDOWS-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + body);
}

// Plain UTF-8, which is what XML assumes when nothing is declared.
QByteArray withoutDeclaration(const QByteArray& body)
{
    return body;
}

class EncodedPlan : public ::testing::TestWithParam<EncodedPlanCase>
{
};

TEST_P(EncodedPlan, IsSavedInUtf8WithItsDeclarationAndReadsBackTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.sbp");
    // The two accented letters take different bytes in each encoding, so a wrong decoding or a
    // missed conversion shows in the title.
    const QByteArray body =
        "<plandata ver=\"8.00.00\" product=\"VZT\"><plansettings><setting id=\"PlanTitle\"><type>8</type>"
        "<value>Caf\xc3\xa9 M\xc3\xbcller</value></setting></plansettings></plandata>";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().bytes(body));
    }
    {
        PlanData plan;
        ASSERT_TRUE(plan.OpenPlan(path));
        // Saves over the file it was read from, so the old encoding has to be replaced along with
        // its declaration.
        plan.SavePlan(path);
    }
    const QByteArray saved = fileBytes(path);
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) << saved.left(80).toStdString();
    EXPECT_TRUE(saved.contains("Caf\xc3\xa9 M\xc3\xbcller")) << saved.toStdString();
    // A second plan reads the result, which proves that the declaration and the bytes agree.
    PlanData again;
    ASSERT_TRUE(again.OpenPlan(path));
    EXPECT_EQ(again.Document().value<XmlDocument>().selectSingleNode("//setting[@id='PlanTitle']/value").text(),
              QString::fromUtf8("Caf\xc3\xa9 M\xc3\xbcller"));
}

const EncodedPlanCase kEncodedPlans[] = {
    {"Ebcdic", inEbcdic},
    {"Windows1252", inWindows1252},
    {"NoDeclaration", withoutDeclaration},
};

INSTANTIATE_TEST_SUITE_P(Cases, EncodedPlan, ::testing::ValuesIn(kEncodedPlans), testsupport::CaseName{});

TEST(PlanData, SaveKeepsEveryElementAttributeTextAndCData)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.xml");
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(fixture("full-plan.xml")));
    plan.SavePlan(saved);

    XmlDocument original;
    ASSERT_TRUE(original.load(fixture("full-plan.xml")));
    XmlDocument written;
    ASSERT_TRUE(written.load(saved));
    // Goes through the normalised text of both trees, so layout and attribute order may differ
    // while a lost comment, attribute or CDATA section may not.
    EXPECT_EQ(content(written.node()), content(original.node()));
}

TEST(PlanData, SaveToAnotherPathRaisesAfterSaveAndKeepsPlanFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("copy.xml");
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(fixture("v8.xml")));
    QStringList saved;
    QObject::connect(&plan, &PlanData::afterSave, [&saved](const QString& name) { saved << name; });
    plan.SavePlan(target);
    EXPECT_EQ(saved, QStringList{target});
    // Saving elsewhere writes a copy: the event names the new path, but the plan keeps pointing at
    // the file it was opened from.
    EXPECT_EQ(plan.PlanFile(), fixture("v8.xml"));
    EXPECT_TRUE(QFile::exists(target));
}

// Tries two targets that cannot be written, one in a folder that does not exist and one whose name
// is taken by a folder. Both must throw, no holder may hear of a finished save, and the file the
// plan was opened from must keep its bytes.
TEST(PlanData, FailedSaveRaisesWithoutAfterSaveAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("plan.xml");
    ASSERT_TRUE(QFile::copy(fixture("v6.xml"), target));
    const QByteArray before = fileBytes(target);
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(target));
    bool raised = false;
    QObject::connect(&plan, &PlanData::afterSave, [&raised](const QString&) { raised = true; });
    // A directory where the plan file should be: the write cannot be renamed over it.
    EXPECT_THROW(plan.SavePlan(dir.filePath("missing-folder/plan.xml")), com::ComError);
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked.xml"));
    EXPECT_THROW(plan.SavePlan(dir.filePath("blocked.xml")), com::ComError);
    EXPECT_FALSE(raised);
    EXPECT_EQ(fileBytes(target), before);
}

TEST(PlanData, MissingSectionsAreAppendedInFirstUseOrderAndKept)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.xml");
    {
        PlanData plan;
        ASSERT_TRUE(plan.OpenPlan(fixture("no-tasks.xml")));
        // Fetched before the sections are added and read again afterwards, so it has to refer to
        // the plan's own tree and not to a copy.
        const auto document = plan.Document().value<XmlDocument>();
        const QStringList before = childNames(document.documentElement());
        ASSERT_FALSE(before.contains("tasks"));
        // Asking for a section creates it when it is missing, so these calls matter although their
        // results are dropped. The repeated call must find the section made by the first one
        // instead of adding another.
        plan.Data()->Reminders();
        plan.Data()->TaskStatuses();
        plan.Data()->TaskStatuses();
        const QStringList after = childNames(document.documentElement());
        EXPECT_EQ(after.mid(0, before.size()), before);
        // The order comes from the calls above: with task statuses asked for first, tasks would
        // stand before reminders.
        EXPECT_EQ(after.mid(before.size()), (QStringList{"reminders", "tasks"}));
        plan.SavePlan(saved);
    }
    XmlDocument written;
    ASSERT_TRUE(written.load(saved));
    const QStringList names = childNames(written.documentElement());
    EXPECT_EQ(names.mid(names.size() - 2), (QStringList{"reminders", "tasks"}));
}

// Shows how an opening plan can be changed or stopped by its holders. Direct Qt connections run in
// the order they were made and share the referenced arguments, so the second handler sees the 42
// set by the first. A cancel makes the open fail without an error, and the identity read so far
// stays, including the changed major version.
TEST(PlanData, OpeningPlanReachesEveryHolderInOrderWithByReferenceArguments)
{
    PlanData plan;
    QStringList calls;
    QObject::connect(&plan,
                     &PlanData::openingPlan,
                     [&calls](bool& cancel, qint32 product, qint16& major, const QString& storage, const QString&) {
                         // The flag prints as 0 or 1, so a version 8 plan with product 2 gives
                         // "first 0 2 8 XML".
                         calls << QString("first %1 %2 %3 %4").arg(cancel).arg(product).arg(major).arg(storage);
                         major = 42;
                     });
    QObject::connect(&plan,
                     &PlanData::openingPlan,
                     [&calls](bool& cancel, qint32, qint16& major, const QString&, const QString& version) {
                         calls << QString("second %1 %2").arg(major).arg(version);
                         cancel = true;
                     });
    EXPECT_FALSE(plan.OpenPlan(fixture("v8.xml")));
    EXPECT_EQ(calls, (QStringList{"first 0 2 8 XML", "second 42 8.00.00"}));
    EXPECT_EQ(plan.MajorVersion(), 42);
    EXPECT_EQ(plan.Data(), nullptr);
    EXPECT_TRUE(plan.Error().isNull());
    EXPECT_EQ(plan.PlanType(), 103);
    EXPECT_EQ(plan.PlanDataStorage(), "XML");
}

// The value passes from handler to handler and then back to the caller. The item goes from x to
// x+a to x+a+b, and the proposed title changes from Sales-2 to Sales-9 before the second handler
// sees it. That handler only sets the cancel flag, so the caller gets both answers.
TEST(PlanData, RaisersHandTheLastHandlersAnswerBack)
{
    PlanData plan;
    QObject::connect(&plan, &PlanData::beforeItemSave, [](qint16, const QVariant&, QVariant& item) {
        item = QString(item.toString() + "+a");
    });
    QObject::connect(&plan, &PlanData::beforeItemSave, [](qint16, const QVariant&, QVariant& item) {
        item = QString(item.toString() + "+b");
    });
    QVariant item = QString("x");
    plan.BeforeItemSave(0, QVariant(), item);
    EXPECT_EQ(item.toString(), "x+a+b");

    QStringList seen;
    QObject::connect(
        &plan, &PlanData::itemSaveDuplicateTitle, [&seen](const QString&, const QString&, QString& proposed, bool&) {
            seen << proposed;
            proposed = "Sales-9";
        });
    QObject::connect(&plan,
                     &PlanData::itemSaveDuplicateTitle,
                     [&seen](const QString&, const QString&, QString& proposed, bool& cancel) {
                         seen << proposed;
                         cancel = true;
                     });
    QString proposed = "Sales-2";
    bool cancel = false;
    plan.RaiseItemSaveDuplicateTitle("T1", "Sales", proposed, cancel);
    EXPECT_EQ(seen, (QStringList{"Sales-2", "Sales-9"}));
    EXPECT_EQ(proposed, "Sales-9");
    EXPECT_TRUE(cancel);
}

TEST(PlanData, ProgressAbove100ReachesHoldersAs100)
{
    PlanData plan;
    QList<qint16> seen;
    QObject::connect(&plan, &PlanData::progressBarChange, [&seen](qint16 percent, const QString&) { seen << percent; });
    plan.RaiseProgressBarChange(150, "x");
    // Negative values are not raised to 0; holders receive the -1 as it was given.
    plan.RaiseProgressBarChange(-1, "");
    EXPECT_EQ(seen, (QList<qint16>{100, -1}));
}

TEST(PlanData, SettingOutlineRaisesCurrOutlineChangeOnlyOnAChange)
{
    PlanData plan;
    QStringList events;
    QObject::connect(
        &plan, &PlanData::forceEvent, [&events](const QString& id, std::shared_ptr<QObject>&) { events << id; });
    auto first = std::make_shared<PlanOutline>();
    auto second = std::make_shared<PlanOutline>();
    // The first outline replaces none, and that is not announced; setting the same object again is
    // no change either.
    plan.setOutline(first);
    plan.setOutline(first);
    EXPECT_TRUE(events.isEmpty());
    plan.setOutline(second);
    EXPECT_EQ(events, QStringList{"CurrOutlineChange"});
}

// Opening reports a repair for each later copy of a repeated id and leaves the first copy out of
// the list. Whether there is content is judged by what the file held, so the sections added by the
// store do not turn an empty plan into a filled one.
TEST(PlanData, RepeatedIdsAndAnEmptyPlanElementAreToldWhenTheFileIsRead)
{
    PlanData twice;
    ASSERT_TRUE(twice.OpenPlan(fixture("outline/duplicate-topics.xml")));
    const QStringList repairs = twice.Repairs();
    ASSERT_EQ(repairs.size(), 2) << repairs.join('\n').toStdString();
    EXPECT_TRUE(repairs.at(0).contains("Second copy"));
    EXPECT_TRUE(repairs.at(1).contains("Third copy"));
    EXPECT_TRUE(twice.HasContent());

    PlanData empty;
    ASSERT_TRUE(empty.OpenPlan(fixture("ver-missing.xml")));
    EXPECT_TRUE(empty.Repairs().isEmpty());
    EXPECT_FALSE(empty.HasContent()) << "the store adds its sections, the file held none";
}

// Closing drops the store, the outline and the document, but type and file name stay readable.
// Callers therefore cannot use these to tell whether a plan is open.
TEST(PlanData, ClosePlanKeepsIdentity)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(fixture("v7-1.xml")));
    plan.ClosePlan();
    EXPECT_EQ(plan.Data(), nullptr);
    EXPECT_EQ(plan.Outline(), nullptr);
    EXPECT_FALSE(plan.Document().isValid());
    EXPECT_EQ(plan.PlanType(), 102);
    EXPECT_EQ(plan.PlanFile(), fixture("v7-1.xml"));
}

TEST(PlanData, ExecuteAnswersTextForPlanTitleAndNothingElse)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(fixture("v8.xml")));
    const QVariant title = plan.Execute("PlanTitle");
    // The type is checked as well, since an invalid variant is the answer to an unknown command
    // and must not be confused with a title.
    EXPECT_EQ(title.metaType(), QMetaType::fromType<QString>());
    EXPECT_FALSE(plan.Execute("unknown").isValid());
}

// Builds a plan from XML text without a file. It goes through setDocument, which also sets up
// store and outlines, so the result can be used like an opened plan.
std::shared_ptr<PlanData> adopt(const QString& text)
{
    XmlDocument document;
    EXPECT_TRUE(document.loadXML(text));
    auto plan = std::make_shared<PlanData>();
    plan->setDocument(QVariant::fromValue(document));
    return plan;
}

// Asks the store which group it works on, to check that it agrees with the current outline. The
// group is reached through a cast to the second interface, and an empty text comes back when that
// cast fails.
QString activeGroup(PlanData& plan)
{
    const auto group = std::dynamic_pointer_cast<IParentChild2>(plan.Data()->ParentChild());
    return group ? group->ID() : QString();
}

struct GroupCase
{
    const char* name;
    const char* groups;
    const char* current;
};

// The group with the id main wins even if it comes second; without it the first group is taken. A
// group without an id is known as "unknown" here, whereas a lone relationships element outside the
// groups is given the id main.
const GroupCase kGroupCases[] = {
    {"FirstGroupWithoutMain", "<relationships id='a'/><relationships id='b'/>", "a"},
    {"MainWhateverItsPlace", "<relationships id='b'/><relationships id='main'/>", "main"},
    {"GroupWithoutIdIsUnknown", "<relationships/>", "unknown"},
};

class CurrentOutline : public ::testing::TestWithParam<GroupCase>
{
};

TEST_P(CurrentOutline, IsMainOrTheFirstGroup)
{
    const auto plan = adopt(QString("<plandata ver='8.00.00'><relationshipGroups>") + GetParam().groups +
                            "</relationshipGroups></plandata>");
    ASSERT_TRUE(plan->Outline());
    EXPECT_EQ(plan->Outline()->ID(), GetParam().current);
    // The outline and the store must name the same group, or changes would go to a different group
    // than the one shown.
    EXPECT_EQ(activeGroup(*plan), GetParam().current);
}

INSTANTIATE_TEST_SUITE_P(Groups, CurrentOutline, ::testing::ValuesIn(kGroupCases), testsupport::CaseName{});

// Follows the outline through changes of the plan setting. Reading the outline is what compares
// the setting with the current group and switches if they differ, so the setter calls alone raise
// nothing. Each switch adds two entries to the list: one for the event and one for the read inside
// it.
TEST(PlanData, OutlineFollowsThePlanSettingAndAnnouncesTheChangeOnce)
{
    const auto plan =
        adopt("<plandata ver='8.00.00'><relationshipGroups><relationships id='main'/><relationships id='b'/>"
              "</relationshipGroups></plandata>");
    auto settings = std::make_shared<PlanSettingsDouble>();
    settings->set("OutlineType", "b");
    plan->Data()->setPlanSettings(settings);
    QStringList events;
    QObject::connect(plan.get(), &PlanData::forceEvent, [&](const QString& id, std::shared_ptr<QObject>& args) {
        events << id + ":" + std::dynamic_pointer_cast<PlanOutline>(args)->ID();
        // A holder that reads the outline during the broadcast gets it without a second switch.
        events << "read:" + plan->Outline()->ID();
    });
    EXPECT_EQ(plan->Outline()->ID(), "b");
    EXPECT_EQ(activeGroup(*plan), "b");
    // The setting already matches, so this read adds no further event.
    EXPECT_EQ(plan->Outline()->ID(), "b");
    EXPECT_EQ(events, (QStringList{"CurrOutlineChange:b", "read:b"}));

    settings->set("OutlineType", "nowhere");
    // No group has this id, so the plan falls back to main. That is a real switch away from b and
    // brings the list to four entries.
    EXPECT_EQ(plan->Outline()->ID(), "main");
    EXPECT_EQ(activeGroup(*plan), "main");

    // With the sync off, the setting is no longer followed: main stays current although b is set,
    // and the count stays at four.
    plan->setUsePlansettingOutlineSync(false);
    settings->set("OutlineType", "b");
    EXPECT_EQ(plan->Outline()->ID(), "main");
    EXPECT_EQ(events.size(), 4);
}

TEST(PlanData, AdoptedDocumentWithoutRelationshipsGetsAnEmptyMainGroup)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXML("<plandata/>"));
    PlanData plan;
    EXPECT_NO_THROW(plan.setDocument(QVariant::fromValue(document)));
    EXPECT_NE(plan.Data(), nullptr);
    EXPECT_EQ(plan.PlanType(), 103);
    EXPECT_EQ(plan.Outline()->ID(), "main");
    // Read through the caller's own document, so adopting it adds the group to that tree and not
    // to a copy.
    EXPECT_EQ(document.documentElement().selectSingleNode("relationships").attribute("id"), "main");
}

// A refused plan has no data to write, yet saving it neither throws nor stays silent. The event is
// raised with the given path, or with the plan's own file when no path is given, so afterSave
// alone does not prove that a file was written.
TEST(PlanData, SaveOfAnUnrecognisedFileWritesNothingButAnnouncesTheSave)
{
    QTemporaryDir dir;
    PlanData plan;
    ASSERT_FALSE(plan.OpenPlan(fixture("v5.xml")));
    QStringList saved;
    QObject::connect(&plan, &PlanData::afterSave, [&saved](const QString& name) { saved << name; });
    plan.SavePlan(dir.filePath("out.xml"));
    plan.SavePlan();
    EXPECT_EQ(saved, (QStringList{dir.filePath("out.xml"), fixture("v5.xml")}));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.xml")));
}

// The layout of the text depends on the plan type. A version 8 plan puts its groups into
// relationshipGroups and uses miscplanelements, while a version 7 plan has a single relationships
// element directly. Lines end with CR LF, but nothing follows the closing tag.
TEST(PlanData, WholePlanTextFollowsThePlanType)
{
    PlanData current;
    ASSERT_TRUE(current.OpenPlan(fixture("full-plan.xml")));
    const QString text = current.Data()->Serialize();
    EXPECT_TRUE(text.startsWith("<plandata ver=\"8.00.00\" product=\"rzk\">\r\n"));
    EXPECT_TRUE(text.contains("<relationshipGroups>"));
    EXPECT_TRUE(text.contains("<miscplanelements>"));
    EXPECT_FALSE(text.contains("<otherelements>"));
    EXPECT_TRUE(text.endsWith("</appdata>\r\n</plandata>"));
    // Matching parts do not prove well-formed XML, so the whole text is parsed as well.
    XmlDocument parsed;
    EXPECT_TRUE(parsed.loadXML(text));

    PlanData older;
    ASSERT_TRUE(older.OpenPlan(fixture("no-tasks.xml")));
    const QString olderText = older.Data()->Serialize();
    EXPECT_TRUE(olderText.startsWith("<plandata ver=\"7.00.00\" product=\"vzt\">"));
    EXPECT_TRUE(olderText.contains("<relationships id=\"main\">"));
    EXPECT_FALSE(olderText.contains("relationshipGroups"));
}

TEST(PlanData, PlanTitleComesFromThePlanSettings)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(fixture("v8.xml")));
    auto settings = std::make_shared<PlanSettingsDouble>();
    settings->set("PlanTitle", "Coffee & Cake");
    plan.Data()->setPlanSettings(settings);
    // The command is matched in any case, and the title comes back as plain text with its
    // ampersand unescaped.
    EXPECT_EQ(plan.Execute("pLaNtItLe").toString(), "Coffee & Cake");
}

} // namespace
