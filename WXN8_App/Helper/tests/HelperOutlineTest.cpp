/*
 * Drives a real helper over a real plan, with QObject doubles in place of the application,
 * document and workbook around it. The fixture opens a plan file, refreshes its outline and gives
 * the helper the fake application, whose properties lead on to the other doubles. The doubles note
 * what they are asked in string lists, and the tests compare those lists, or the XML the helper
 * returns, with exact expected text. Export runs in a loop: the helper under test reaches the
 * application's Helper property, a double that records the call and hands serialisation back to
 * that same helper. A last suite checks the listed doubles against the members the real objects
 * offer.
 */
#include "WXN8_App/Helper/Collection.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryFile>

#include "WXN8_App/ByName/DoubleCase.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using platform::xml::XmlNode;
using WXN8_App::Helper;

namespace {

/** The workbook's book-view master: answers "AppendixView" for the tables it is told of and records the asks. */
class FakeBookViewMaster : public QObject
{
    Q_OBJECT
public:
    // The answer depends on Args alone. Action is only recorded, so a wrong action name shows up
    // in the asked list and not in the returned value.
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args)
    {
        asked.append(Action + u':' + com::CStr(Args));
        return appendixTables.contains(com::CStr(Args));
    }
    // Ids that count as lying in the appendix. While the list is empty, Execute answers false to
    // everything.
    QStringList appendixTables;
    QStringList asked;
};

// The master is a plain member handed out by address, so it lives exactly as long as the workbook
// and keeps its record of asks between calls.
class HelperOutlineFakeWorkbook : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* BookViewMaster READ BookViewMaster)
public:
    QObject* BookViewMaster() { return &master; }
    // Counts the calls and stores nothing, which lets a test prove that table data was saved
    // before or while items were written.
    Q_INVOKABLE void SaveTableData() { ++tableDataSaves; }
    FakeBookViewMaster master;
    int tableDataSaves = 0;
};

class PlanDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Plandata READ Plandata)
    Q_PROPERTY(QObject* Workbook READ Workbook)
public:
    QObject* Plandata() { return plan.get(); }
    QObject* Workbook() { return &workbook; }
    HelperOutlineFakeWorkbook workbook;
    // A real PlanData and not a double, because the outline tests load a fixture file into it. The
    // property gives out a raw pointer, so this member has to outlive whoever reads it.
    std::shared_ptr<WXN8_PlanData::PlanData> plan = std::make_shared<WXN8_PlanData::PlanData>();
};

/** Application.Helper as the export reaches it: the item chooser and the save dialog answer as scripted, and the
 *  serialisation, recorded, goes on to the real helper. */
class ExportHelper : public QObject
{
    Q_OBJECT
public:
    // Both arguments are ignored. An empty chosen list plays the user who cancels and gives
    // Nothing; otherwise a new collection holds the ids in the order of the list.
    Q_INVOKABLE QVariant GetSelectedItems(const QVariant&, const QString&)
    {
        if (chosen.isEmpty())
            return com::Nothing();
        auto collection = std::make_shared<WXN8_App::Collection>();
        for (const QString& id : chosen)
            collection->Add(id);
        return com::fromObject(collection);
    }
    Q_INVOKABLE void SerializeAll(const QVariant& DataItem, const QVariant& IntoElement, const QVariant& IncludeParentID,
        const QVariant& SerializeOptions, const QVariant& IncludeChildren)
    {
        // Noted before the call goes on, so the entries keep the order in which items were asked
        // for. An entry is the id and the options joined by a colon, the same form withOptions
        // builds for the expected values.
        serialized.append(com::CStr(DataItem) + u':' + com::CStr(SerializeOptions));
        // Dereferenced without a test for null: OutlineTest::SetUp must have set the pointer
        // before an export runs.
        real->SerializeAll(DataItem, IntoElement, IncludeParentID, SerializeOptions, IncludeChildren);
    }
    // No dialog opens. The scripted path comes back as the user's choice, and an empty path plays
    // the cancelled dialog.
    Q_INVOKABLE QString SaveAs(const QString&, const QString&, const QString& DefaultFilename, const QString& DefaultExt,
        const QVariant&)
    {
        saveAsAsked.append(DefaultFilename + u'.' + DefaultExt);
        return path;
    }
    // Not owned. It points at the helper of the test fixture, which closes the loop from the
    // helper to this double and back.
    Helper* real = nullptr;
    QStringList chosen;
    QStringList serialized;
    QStringList saveAsAsked;
    QString path;
};

/** The publishing object's contract: records each job it is given. */
class RecordingPrintObject : public QObject
{
    Q_OBJECT
public:
    // Keeps a reference to the caller's list and not a copy, so the entries survive when the
    // application destroys this object between jobs.
    explicit RecordingPrintObject(QStringList& log) : m_log(log) {}
    Q_INVOKABLE void Go(const QVariant& Items, qint32 DocType, const QString& ExportFile, const QVariant& OutlineNumber,
        bool Silent)
    {
        // An argument that is no OutlineNodes object makes the cast give null, and the entry then
        // reads "Go -1 nodes". A wrong argument therefore fails the comparison of the log and does
        // not crash the test.
        auto* nodes = qobject_cast<WXN8_PlanData::OutlineNodes*>(com::objectOf(Items));
        m_log.append(u"Go "_s + QString::number(nodes ? nodes->Count() : -1) + u" nodes, type "_s
            + QString::number(DocType) + u", file ["_s + ExportFile + u"], "_s
            + (com::isMissing(OutlineNumber) ? u"no number"_s : u"number"_s) + (Silent ? u", silent"_s : QString()));
    }
    // The owner is identified by its object name, so a test has to name the object it expects;
    // without an owner the entry says "none".
    Q_INVOKABLE void ShowDialog(qint32 Mode, const QVariant& OwnerForm)
    {
        m_log.append(u"ShowDialog "_s + QString::number(Mode) + u" owner "_s
            + (com::objectOf(OwnerForm) ? com::objectOf(OwnerForm)->objectName() : u"none"_s));
    }

private:
    QStringList& m_log;
};

class PlanApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* PrintObject READ PrintObject WRITE setPrintObject)
    Q_PROPERTY(QObject* Desktop READ Desktop)
    Q_PROPERTY(QObject* Document READ Document)
    Q_PROPERTY(QObject* Template READ Template)
    Q_PROPERTY(QObject* Helper READ Helper)
public:
    QObject* Document() { return &document; }
    QObject* Template() { return templ.get(); }
    QObject* Helper() { return &helper; }
    QObject* Desktop() { return &desktop; }
    /** A newly configured publishing object on every read. */
    QObject* PrintObject()
    {
        // Assigning the new object destroys the one from the previous read. A caller must read the
        // property once and keep that pointer for the whole job, since a second read would leave
        // the first pointer dangling.
        printObject = std::make_unique<RecordingPrintObject>(printLog);
        return printObject.get();
    }
    // Only a null value changes anything: it destroys the current object. Any other value is
    // logged but not stored.
    void setPrintObject(QObject* value)
    {
        printLog.append(value ? u"PrintObject set"_s : u"PrintObject released"_s);
        if (!value)
            printObject.reset();
    }
    // Declared before printObject and therefore destroyed after it, because the publishing object
    // holds a reference to this list.
    QStringList printLog;
    std::unique_ptr<RecordingPrintObject> printObject;
    QObject desktop;
    PlanDocument document;
    std::shared_ptr<WXN8_Template::Template> templ = std::make_shared<WXN8_Template::Template>();
    // The double that the program finds by name, distinct from the Helper under test that the
    // fixture owns.
    ExportHelper helper;
};

/** An object with a parent, as outline controls and script objects have. */
class Linked : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Parent MEMBER parent)
public:
    // Separate from QObject's own parent, whose accessor it hides. Linking objects here passes no
    // ownership, and a chain may even be closed into a ring, which the ancestor test does.
    QObject* parent = nullptr;
};

/** Errors `xmllint --noout` reports for the text; nullopt when xmllint is not installed. */
std::optional<QString> xmllintErrors(const QString& xml)
{
    const QString xmllint = QStandardPaths::findExecutable(u"xmllint"_s);
    // An empty optional means that no check took place, while an empty string means that xmllint
    // found no error. The caller must keep the two apart.
    if (xmllint.isEmpty())
        return std::nullopt;
    QTemporaryFile file;
    if (!file.open())
        return u"no temporary file"_s;
    file.write(xml.toUtf8());
    // xmllint reads the file from another process, so the buffered bytes have to reach the disk
    // before it starts.
    file.flush();
    QProcess run;
    run.start(xmllint, {u"--noout"_s, file.fileName()});
    // Waiting here also keeps the temporary file in place, as it is deleted when the function
    // returns.
    run.waitForFinished();
    // A non-zero exit code adds "failed", so a run that fails without writing to its error stream
    // still gives a non-empty text.
    return QString::fromUtf8(run.readAllStandardError()) + (run.exitCode() != 0 ? u"failed"_s : QString());
}

/** The helper over the plan whose outline holds a cover page, topics with a table and a chart, tree charts and an
 *  appendix with one table. */
class OutlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the plan must be open before its outline is fetched, and the outline
        // is refreshed before a test reads its nodes. The fatal assertions end the set-up early if
        // the file or the outline is not there.
        ASSERT_TRUE(app.document.plan->OpenPlan(testsupport::fixture(u"outline-plan.xml"_s)));
        outline = app.document.plan->Outline();
        ASSERT_TRUE(outline);
        outline->Refresh();
        helper.setApplication(&app);
        // The double forwards to the helper under test, so an export serialises with the real code
        // while its calls are being recorded.
        app.helper.real = &helper;
    }

    // The helper answers a variant that holds an XML node. Were it to hold anything else, value()
    // would give a default node, and the comparison with the expected text would fail.
    QString publishXml(const QString& id) { return helper.GetPublishXML(id).value<XmlNode>().xml(); }

    // Declared before the helper, which is given its address, so the application is destroyed
    // after it.
    PlanApplication app;
    Helper helper;
    std::shared_ptr<WXN8_PlanData::PlanOutline> outline;
};

// The id is either one of the selection words or the id of an item. The expected text is compared
// character by character, so attribute order and the form of empty elements count too.
struct PublishCase
{
    const char* name;
    const char* id;
    const char* expected;
};

class GetPublishXMLTest : public OutlineTest, public ::testing::WithParamInterface<PublishCase>
{
};

TEST_P(GetPublishXMLTest, WritesThePrintJob)
{
    const QString xml = publishXml(QString::fromUtf8(GetParam().id));
    EXPECT_EQ(xml.toStdString(), GetParam().expected);
    // The exact text already decides the test. This second check has an independent parser confirm
    // that the job is well formed, and it is skipped where xmllint is not installed.
    if (const auto errors = xmllintErrors(xml)) {
        EXPECT_EQ(*errors, QString());
    }
}

using testsupport::PrintTo;
// The four words choose groups. The plan also has a table and a chart placed under a topic, yet
// "tables" lists only the table outside the outline and "charts" gives an empty body. A bare id
// gives an untyped item. An id prefixed with the appendix's id and a dot adds the includeappendix
// instruction to the head and the appendix style to the item.
INSTANTIATE_TEST_SUITE_P(
    Helper,
    GetPublishXMLTest,
    ::testing::Values(
        PublishCase{"Plan", "plan", "<printjob version=\"2.0\"><head/><body><publishoutline/></body></printjob>"},
        PublishCase{"Tables",
                    "tables",
                    "<printjob version=\"2.0\"><head/><body>"
                    "<item id=\"5252525252525252525252525252525B\" type=\"table\"/></body></printjob>"},
        PublishCase{"Charts", "charts", "<printjob version=\"2.0\"><head/><body/></printjob>"},
        // The appendix table is not placed in the outline: it comes typed as the table it is.
        PublishCase{"Others",
                    "others",
                    "<printjob version=\"2.0\"><head/><body>"
                    "<item id=\"5252525252525252525252525252525B\" type=\"table\"/></body></printjob>"},
        PublishCase{
            "ItemInTheBody",
            "A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2",
            "<printjob version=\"2.0\"><head/><body><item id=\"A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2\"/></body></printjob>"},
        PublishCase{
            "ItemUnderTheAppendix",
            "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.5252525252525252525252525252525B",
            "<printjob version=\"2.0\"><head><instruction action=\"includeappendix\"/></head><body>"
            "<item id=\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.5252525252525252525252525252525B\" style=\"appendix\"/>"
            "</body></printjob>"},
        // Selection words are matched exactly: "Plan" is an item id.
        PublishCase{
            "OtherCaseIsAnId", "Plan", "<printjob version=\"2.0\"><head/><body><item id=\"Plan\"/></body></printjob>"},
        PublishCase{"IdIsEscaped",
                    "a\"<&>b",
                    "<printjob version=\"2.0\"><head/><body><item id=\"a&quot;&lt;&amp;&gt;b\"/></body></printjob>"}),
    testsupport::CaseName{});

// The helper answers a variant, hence the conversion by CBool. An unknown id has to give false and
// not an error.
TEST_F(OutlineTest, IsInOutlineIsTheRelationshipFlagOfAQualifiedItem)
{
    EXPECT_TRUE(com::CBool(helper.IsInOutline(u"A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2"_s)));
    EXPECT_FALSE(com::CBool(helper.IsInOutline(u"no such item"_s)));
}

// One call of GetNodes with the ids it should return and the questions it should put to the
// book-view master on the way.
struct NodesCase
{
    const char* name;
    // The cases pass 13 to get table ids and 10 to get the chart's id.
    qint32 nodeType;
    qint16 view;
    // An empty variant plays the caller who gives no value. TablesOfView1 and QualifiedTables
    // differ only in passing {} or false here, and both expect the same id.
    QVariant outlineOnly;
    QVariant appendixOnly;
    QStringList appendixTables;
    const char* expected;
    // An empty list is a check as well: it demands that the master was not consulted at all, which
    // holds for the cases that do not ask for the appendix only.
    QStringList asked;
};

class GetNodesTest : public OutlineTest, public ::testing::WithParamInterface<NodesCase>
{
};

TEST_P(GetNodesTest, JoinsTheIdsOfTheMatchingNodes)
{
    // Set before the call, because the master answers from this list while GetNodes is running.
    app.document.workbook.master.appendixTables = GetParam().appendixTables;
    EXPECT_EQ(helper.GetNodes(GetParam().nodeType, GetParam().view, GetParam().outlineOnly, GetParam().appendixOnly)
                  .toString(),
        QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(app.document.workbook.master.asked, GetParam().asked);
}

const QString monthly = u"5252525252525252525252525252525B"_s;

// View 1 gives the table ending in A, view 2 the one ending in B, and view 3 an empty string. The
// last two cases pass identical arguments and put the same question to the master; only its answer
// differs, so the id is returned in one and dropped in the other.
INSTANTIATE_TEST_SUITE_P(
    Helper,
    GetNodesTest,
    ::testing::Values(NodesCase{"TablesOfView1", 13, 1, {}, {}, {}, "5151515151515151515151515151515A", {}},
                      NodesCase{"TablesOfView2", 13, 2, true, false, {}, "5252525252525252525252525252525B", {}},
                      NodesCase{"QualifiedTables", 13, 1, false, {}, {}, "5151515151515151515151515151515A", {}},
                      NodesCase{"ChartsOfView1", 10, 1, {}, {}, {}, "C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1", {}},
                      NodesCase{"NoneOfView3", 13, 3, {}, {}, {}, "", {}},
                      NodesCase{"AppendixTable",
                                13,
                                2,
                                true,
                                true,
                                {monthly},
                                "5252525252525252525252525252525B",
                                {u"AppendixView:"_s + monthly}},
                      NodesCase{"NotInTheAppendix", 13, 2, true, true, {}, "", {u"AppendixView:"_s + monthly}}),
    testsupport::CaseName{});

/** "id [under parent]: own element, taskstatus/taskitem" for each item written into the element. */
QStringList serialized(const XmlNode& into)
{
    QStringList lines;
    for (XmlNode item = into.firstChild(); !item.isNull(); item = item.nextSibling()) {
        // Relies on the item's own element coming first and the task status directly after it. Any
        // other order gives a different line, so the comparison checks the order as well as the
        // content.
        const XmlNode own = item.firstChild();
        const XmlNode status = own.nextSibling();
        // A missing attribute reads as a null string and is left out of the line, while one that
        // is present but empty prints "under []". The test needs that difference to tell the first
        // item from its children.
        const QString parent = item.attribute(u"parentid"_s);
        lines.append(item.attribute(u"id"_s) + (parent.isNull() ? QString() : u" under ["_s + parent + u']') + u": "_s
            + own.nodeName() + u", "_s + status.nodeName() + u'/' + status.firstChild().nodeName() + u' '
            + status.firstChild().attribute(u"id"_s));
    }
    return lines;
}

TEST_F(OutlineTest, SerializeAllWritesTheItemWithItsTaskStatusThenItsChildren)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(u"<items/>"_s));
    const XmlNode into = document.documentElement();
    helper.SerializeAll(u"A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1"_s, QVariant::fromValue(into), true, 0, true);
    // The children follow as siblings, without a parent id.
    EXPECT_EQ(serialized(into),
        QStringList({u"A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1 under []: topicitem, taskstatus/taskitem "
                     "A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1"_s,
            u"5151515151515151515151515151515A: tableitem, taskstatus/taskitem 5151515151515151515151515151515A"_s,
            u"C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1: chartitem, taskstatus/taskitem C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1"_s}));
    // Three items were written and three saves are expected, although only one of the items is a
    // table.
    EXPECT_EQ(app.document.workbook.tableDataSaves, 3);
}

// The trailing arguments are left to their defaults. The target element must come back unchanged,
// without an empty item for the unknown id.
TEST_F(OutlineTest, SerializeAllOfAnUnknownIdWritesNothing)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(u"<items/>"_s));
    helper.SerializeAll(u"no such item"_s, QVariant::fromValue(document.documentElement()));
    EXPECT_EQ(document.documentElement().xml(), u"<items/>"_s);
}

// --- Printing ---

TEST_F(OutlineTest, PreviewGivesTheOutlinesNodesToANewPublishingObjectAndLetsItGo)
{
    // The expected node count is taken from the outline itself, so the test follows the fixture
    // when nodes are added. The release has to be the last entry, after the job was given.
    helper.PrintPreviewPlan();
    EXPECT_EQ(app.printLog,
        QStringList({u"Go "_s + QString::number(outline->Nodes()->Count()) + u" nodes, type 2, file [], no number"_s,
            u"PrintObject released"_s}));
}

TEST_F(OutlineTest, PrintShowsThePrintDialogOwnedByTheDesktop)
{
    // The log knows an owner only by its object name; without this line the entry could not show
    // that the desktop was passed.
    app.desktop.setObjectName(u"desktop"_s);
    helper.PrintPlan();
    EXPECT_EQ(app.printLog, QStringList({u"ShowDialog 1 owner desktop"_s, u"PrintObject released"_s}));
}

// --- Plan components ---

const QString salesForecast = u"5151515151515151515151515151515A"_s;
const QString salesChart = u"C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1"_s;
const QString monthlySales = u"5252525252525252525252525252525B"_s;

// A script for the user's answers, with the number of questions and the recorded serialisations
// that should follow from it.
struct HelperOutlineExportCase
{
    const char* name;
    QList<WXN8_Document::EnumOverwrite> answers;
    qsizetype asks;
    QStringList serialized;
};

/** Exports the two tables and the chart, the user answering the formulas question as scripted. */
class ExportComponentTest : public OutlineTest, public ::testing::WithParamInterface<HelperOutlineExportCase>
{
protected:
    // The base set-up has to run first, since it opens the plan and connects the double to the
    // real helper.
    void SetUp() override
    {
        OutlineTest::SetUp();
        // The chart stands between the two tables, so a case can show that it neither causes a
        // question nor disturbs the answer that applies to the table after it.
        app.helper.chosen = {salesForecast, salesChart, monthlySales};
        app.helper.path = folder.filePath(u"export.pdp"_s);
        // The hook is shared by the whole process and captures this fixture, which is why TearDown
        // resets it before the fixture is destroyed.
        WXN8_Document::DocumentHooks::current().askSeries = [this](const QString&, const QString&) {
            ++asked;
            // Taking from an empty list is not allowed in Qt, so a question beyond the script gets
            // No. It is still counted, and the check on the number of questions reports it.
            return answers.isEmpty() ? WXN8_Document::Overwrite_No : answers.takeFirst();
        };
    }
    void TearDown() override { WXN8_Document::DocumentHooks::reset(); }

    QTemporaryDir folder;
    QList<WXN8_Document::EnumOverwrite> answers;
    int asked = 0;
};

TEST_P(ExportComponentTest, AsksAboutFormulasAsTheAnswersSay)
{
    // A copy, because the hook removes each answer as it is used and the test parameter is
    // constant.
    answers = GetParam().answers;
    helper.ExportComponent();
    EXPECT_EQ(asked, GetParam().asks);
    EXPECT_EQ(app.helper.serialized, GetParam().serialized);
    // The suggested file name carries the ampersand as it is, not as an XML entity.
    EXPECT_EQ(app.helper.saveAsAsked, QStringList({u"Coffee & Cake Ltd.pdp"_s}));
    // The file is read back from disk, so this also proves that the export produced XML that
    // loads. All three items are in it whatever the answers about formulas were.
    platform::xml::XmlDocument written;
    ASSERT_TRUE(written.load(app.helper.path));
    EXPECT_EQ(written.documentElement().attribute(u"filter"_s), u"export"_s);
    EXPECT_EQ(written.documentElement().selectNodes(u"item"_s).length(), 3);
}

QString withOptions(const QString& id, qint32 options)
{
    return id + u':' + QString::number(options);
}

// Each item carries 2048, and a No about formulas adds 4096: 2048 + 4096 = 6144. The chart stays
// at 2048 under every answer. An answer "to all" covers both tables with one question, while a
// plain No covers only the first table, so the second is asked about again and its Yes gives 2048.
INSTANTIATE_TEST_SUITE_P(
    Helper,
    ExportComponentTest,
    ::testing::Values(
        HelperOutlineExportCase{
            "YesToAllAsksOnce",
            {WXN8_Document::Overwrite_YesToAll},
            1,
            {withOptions(salesForecast, 2048), withOptions(salesChart, 2048), withOptions(monthlySales, 2048)}},
        HelperOutlineExportCase{
            "NoToAllAsksOnce",
            {WXN8_Document::Overwrite_NoToAll},
            1,
            {withOptions(salesForecast, 6144), withOptions(salesChart, 2048), withOptions(monthlySales, 6144)}},
        HelperOutlineExportCase{
            "NoThenYesAsksEveryTime",
            {WXN8_Document::Overwrite_No, WXN8_Document::Overwrite_Yes},
            2,
            {withOptions(salesForecast, 6144), withOptions(salesChart, 2048), withOptions(monthlySales, 2048)}}),
    testsupport::CaseName{});

// Covers both places to cancel. With an empty path the file must not appear; with nothing chosen
// the export must stop before it asks for a file name.
TEST_F(ExportComponentTest, NothingIsWrittenWhenTheUserCancels)
{
    app.helper.path.clear();
    helper.ExportComponent();
    EXPECT_FALSE(QFile::exists(folder.filePath(u"export.pdp"_s)));
    app.helper.chosen.clear();
    // Cleared because the first export may have left an entry, which would hide whether the second
    // one asked.
    app.helper.saveAsAsked.clear();
    helper.ExportComponent();
    EXPECT_TRUE(app.helper.saveAsAsked.isEmpty());
}

TEST(HelperIsAncestor, FollowsTheParentChain)
{
    Helper helper;
    Linked root, middle, leaf, stranger;
    middle.parent = &root;
    leaf.parent = &middle;
    // The parameter type turns each Linked pointer into a QObject pointer before it is wrapped, so
    // the variant holds the general pointer type.
    const auto v = [](QObject* o) { return QVariant::fromValue(o); };
    // An object counts as its own ancestor, so a caller who needs a true ancestor must rule out
    // equality first.
    EXPECT_TRUE(com::CBool(helper.IsAncestor(v(&leaf), v(&leaf))));
    EXPECT_TRUE(com::CBool(helper.IsAncestor(v(&leaf), v(&middle))));
    EXPECT_TRUE(com::CBool(helper.IsAncestor(v(&leaf), v(&root))));
    EXPECT_FALSE(com::CBool(helper.IsAncestor(v(&root), v(&leaf))));
    EXPECT_FALSE(com::CBool(helper.IsAncestor(v(&leaf), v(&stranger))));
    // A missing object on either side gives false and no error.
    EXPECT_FALSE(com::CBool(helper.IsAncestor(QVariant(), v(&leaf))));
    EXPECT_FALSE(com::CBool(helper.IsAncestor(v(&leaf), QVariant())));
    // A parent chain that loops ends without an answer of true.
    root.parent = &leaf;
    EXPECT_FALSE(com::CBool(helper.IsAncestor(v(&leaf), v(&stranger))));
}

// The stand-ins above offer only members that the program's callers use on the real objects.
const WXN8_App::ByName::DoubleCase kOutlineDoubles[] = {
    {"Application", &PlanApplication::staticMetaObject, WXN8_App::ByName::application()},
    {"Document", &PlanDocument::staticMetaObject, WXN8_App::ByName::document()},
    {"Workbook", &HelperOutlineFakeWorkbook::staticMetaObject, WXN8_App::ByName::workbookWrapper()},
    {"BookviewMaster", &FakeBookViewMaster::staticMetaObject, WXN8_App::ByName::bookviewMaster()},
    {"Helper", &ExportHelper::staticMetaObject, WXN8_App::ByName::helper()},
};

class OutlineDoubles : public testing::TestWithParam<WXN8_App::ByName::DoubleCase>
{
};

// A double with a member that the real object lacks would let a test pass on a call that fails in
// the program. The failure message lists the surplus names.
TEST_P(OutlineDoubles, OfferOnlyWhatTheRealObjectsOffer)
{
    EXPECT_TRUE(GetParam().beyond().isEmpty())
        << GetParam().fake->className() << " offers " << GetParam().beyond().join(u", ").toStdString();
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Doubles, OutlineDoubles, testing::ValuesIn(kOutlineDoubles), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace

#include "HelperOutlineTest.moc"
