#include "WXN8_App/Helper/Helper.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryFile>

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
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args)
    {
        asked.append(Action + u':' + com::CStr(Args));
        return appendixTables.contains(com::CStr(Args));
    }
    QStringList appendixTables;
    QStringList asked;
};

class FakeWorkbook : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* BookViewMaster READ BookViewMaster)
public:
    QObject* BookViewMaster() { return &master; }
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
    FakeWorkbook workbook;
    std::shared_ptr<WXN8_PlanData::PlanData> plan = std::make_shared<WXN8_PlanData::PlanData>();
};

class PlanApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Document READ Document)
public:
    QObject* Document() { return &document; }
    PlanDocument document;
};

/** An object with a parent, as outline controls and script objects have. */
class Linked : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Parent MEMBER parent)
public:
    QObject* parent = nullptr;
};

/** Errors `xmllint --noout` reports for the text; nullopt when xmllint is not installed. */
std::optional<QString> xmllintErrors(const QString& xml)
{
    const QString xmllint = QStandardPaths::findExecutable(u"xmllint"_s);
    if (xmllint.isEmpty())
        return std::nullopt;
    QTemporaryFile file;
    if (!file.open())
        return u"no temporary file"_s;
    file.write(xml.toUtf8());
    file.flush();
    QProcess run;
    run.start(xmllint, {u"--noout"_s, file.fileName()});
    run.waitForFinished();
    return QString::fromUtf8(run.readAllStandardError()) + (run.exitCode() != 0 ? u"failed"_s : QString());
}

/** The helper over the plan whose outline holds a cover page, topics with a table and a chart, tree charts and an
 *  appendix with one table. */
class OutlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.document.plan->OpenPlan(testsupport::fixture(u"outline-plan.xml"_s)));
        outline = app.document.plan->Outline();
        ASSERT_TRUE(outline);
        outline->Refresh();
        helper.setApplication(&app);
    }

    QString publishXml(const QString& id) { return helper.GetPublishXML(id).value<XmlNode>().xml(); }

    PlanApplication app;
    Helper helper;
    std::shared_ptr<WXN8_PlanData::PlanOutline> outline;
};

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
    if (const auto errors = xmllintErrors(xml)) {
        EXPECT_EQ(*errors, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Helper,
    GetPublishXMLTest,
    ::testing::Values(
        PublishCase{"Plan", "plan", "<printjob version=\"2.0\"><head/><body><publishoutline/></body></printjob>"},
        PublishCase{"Tables", "tables", "<printjob version=\"2.0\"><head/><body>"
                                        "<item id=\"5252525252525252525252525252525B\" type=\"table\"/></body></printjob>"},
        PublishCase{"Charts", "charts", "<printjob version=\"2.0\"><head/><body/></printjob>"},
        // The appendix table is not placed in the outline: it comes typed as the table it is.
        PublishCase{"Others", "others",
            "<printjob version=\"2.0\"><head/><body>"
            "<item id=\"5252525252525252525252525252525B\" type=\"table\"/></body></printjob>"},
        PublishCase{"ItemInTheBody", "A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2",
            "<printjob version=\"2.0\"><head/><body><item id=\"A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2\"/></body></printjob>"},
        PublishCase{"ItemUnderTheAppendix", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.5252525252525252525252525252525B",
            "<printjob version=\"2.0\"><head><instruction action=\"includeappendix\"/></head><body>"
            "<item id=\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.5252525252525252525252525252525B\" style=\"appendix\"/>"
            "</body></printjob>"},
        // Selection words are matched exactly: "Plan" is an item id.
        PublishCase{"OtherCaseIsAnId", "Plan",
            "<printjob version=\"2.0\"><head/><body><item id=\"Plan\"/></body></printjob>"},
        PublishCase{"IdIsEscaped", "a\"<&>b",
            "<printjob version=\"2.0\"><head/><body><item id=\"a&quot;&lt;&amp;&gt;b\"/></body></printjob>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutlineTest, IsInOutlineIsTheRelationshipFlagOfAQualifiedItem)
{
    EXPECT_TRUE(com::CBool(helper.IsInOutline(u"A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2"_s)));
    EXPECT_FALSE(com::CBool(helper.IsInOutline(u"no such item"_s)));
}

struct NodesCase
{
    const char* name;
    qint32 nodeType;
    qint16 view;
    QVariant outlineOnly;
    QVariant appendixOnly;
    QStringList appendixTables;
    const char* expected;
    QStringList asked;
};

class GetNodesTest : public OutlineTest, public ::testing::WithParamInterface<NodesCase>
{
};

TEST_P(GetNodesTest, JoinsTheIdsOfTheMatchingNodes)
{
    app.document.workbook.master.appendixTables = GetParam().appendixTables;
    EXPECT_EQ(helper.GetNodes(GetParam().nodeType, GetParam().view, GetParam().outlineOnly, GetParam().appendixOnly)
                  .toString(),
        QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(app.document.workbook.master.asked, GetParam().asked);
}

const QString monthly = u"5252525252525252525252525252525B"_s;

INSTANTIATE_TEST_SUITE_P(Helper,
    GetNodesTest,
    ::testing::Values(NodesCase{"TablesOfView1", 13, 1, {}, {}, {}, "5151515151515151515151515151515A", {}},
        NodesCase{"TablesOfView2", 13, 2, true, false, {}, "5252525252525252525252525252525B", {}},
        NodesCase{"QualifiedTables", 13, 1, false, {}, {}, "5151515151515151515151515151515A", {}},
        NodesCase{"ChartsOfView1", 10, 1, {}, {}, {}, "C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1", {}},
        NodesCase{"NoneOfView3", 13, 3, {}, {}, {}, "", {}},
        NodesCase{"AppendixTable", 13, 2, true, true, {monthly}, "5252525252525252525252525252525B",
            {u"AppendixView:"_s + monthly}},
        NodesCase{"NotInTheAppendix", 13, 2, true, true, {}, "", {u"AppendixView:"_s + monthly}}),
    [](const auto& info) { return std::string(info.param.name); });

/** "id [under parent]: own element, taskstatus/taskitem" for each item written into the element. */
QStringList serialized(const XmlNode& into)
{
    QStringList lines;
    for (XmlNode item = into.firstChild(); !item.isNull(); item = item.nextSibling()) {
        const XmlNode own = item.firstChild();
        const XmlNode status = own.nextSibling();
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
    EXPECT_EQ(app.document.workbook.tableDataSaves, 3);
}

TEST_F(OutlineTest, SerializeAllOfAnUnknownIdWritesNothing)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(u"<items/>"_s));
    helper.SerializeAll(u"no such item"_s, QVariant::fromValue(document.documentElement()));
    EXPECT_EQ(document.documentElement().xml(), u"<items/>"_s);
}

TEST(HelperIsAncestor, FollowsTheParentChain)
{
    Helper helper;
    Linked root, middle, leaf, stranger;
    middle.parent = &root;
    leaf.parent = &middle;
    const auto v = [](QObject* o) { return QVariant::fromValue(o); };
    EXPECT_TRUE(com::CBool(helper.IsAncestor(v(&leaf), v(&leaf))));
    EXPECT_TRUE(com::CBool(helper.IsAncestor(v(&leaf), v(&middle))));
    EXPECT_TRUE(com::CBool(helper.IsAncestor(v(&leaf), v(&root))));
    EXPECT_FALSE(com::CBool(helper.IsAncestor(v(&root), v(&leaf))));
    EXPECT_FALSE(com::CBool(helper.IsAncestor(v(&leaf), v(&stranger))));
    EXPECT_FALSE(com::CBool(helper.IsAncestor(QVariant(), v(&leaf))));
    EXPECT_FALSE(com::CBool(helper.IsAncestor(v(&leaf), QVariant())));
    // A parent chain that loops ends without an answer of true.
    root.parent = &leaf;
    EXPECT_FALSE(com::CBool(helper.IsAncestor(v(&leaf), v(&stranger))));
}

} // namespace

#include "HelperOutlineTest.moc"
