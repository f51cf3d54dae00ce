// Every form of item set brought into shape, and the switches it gives: cover and legal pages, contents, tables,
// charts, tree charts and appendix, contents-only and fitted-table jobs, and the body and appendix table lists.
#include "PublishTestSupport.h"

#include "WXN8_App/Helper/Collection.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "platform/xml/XmlDocument.h"

#include "testsupport/CaseNames.h"

using namespace publishtest;
using namespace Qt::StringLiterals;
using WXN8_App::Publish::PublishWrapper;

namespace {

// The switches() text keeps just the first three characters of a table list, so what shows there
// is how an id begins. Both table ids here begin with 200 and look alike in an expected text; a
// check that must tell them apart has to compare the full id.
const QString kPrintOptionsToc = u"40000000000000000000000000000003"_s;
const QString kPrintOptionsCover = u"40000000000000000000000000000001"_s;
const QString kPrintOptionsSummary = u"10000000000000000000000000000100"_s;
const QString kPrintOptionsHighlights = u"30000000000000000000000000000100"_s;
const QString kPrintOptionsStartup = u"20000000000000000000000000000100"_s;
const QString kPrintOptionsSales = u"20000000000000000000000000000400"_s;
const QString kOrgChart = u"50000000000000000000000000000100"_s;

// The lookup goes by id alone and can't say which placement of a node is wanted. For a table
// placed under a particular parent, appendixNode() below searches the entries instead.
QVariant printOptionsNode(OpenedPlan& plan, const QString& id)
{
    return com::fromObject(std::static_pointer_cast<QObject>(plan.plan.Outline()->Nodes()->Item(id)));
}

/** The sales table as the outline places it under the appendix. */
QVariant appendixNode(OpenedPlan& plan)
{
    // Id, node type and a parent id beginning with 4 must all match, because the id alone doesn't
    // tell the appendix entry from one elsewhere in the outline. If nothing matches, the caller
    // gets an invalid QVariant, which its case would pass on inside the list.
    for (const auto& entry : plan.plan.Outline()->Nodes()->items()) {
        if (entry->ID() == kPrintOptionsSales && entry->NodeType() == WXN8_PlanData::nodeTable &&
            entry->ParentID().startsWith(u'4'))
            return com::fromObject(std::static_pointer_cast<QObject>(entry));
    }
    return QVariant();
}

// Both arguments are pasted in as raw XML, so they must already be well formed. An empty head
// still leaves an empty head element in the job.
QString printJob(const QString& body, const QString& head = QString())
{
    return u"<printjob version=\"2.0\"><head>"_s + head + u"</head><body>"_s + body + u"</body></printjob>"_s;
}

// The id is not escaped here: a caller with a quote in it has to write &quot; itself, as
// JobWithUnknownItem does. An empty style leaves the attribute out altogether rather than writing
// an empty one.
QString item(const QString& id, const QString& style = QString())
{
    return u"<item id=\""_s + id + u"\""_s + (style.isEmpty() ? QString() : u" style=\""_s + style + u"\""_s) + u"/>"_s;
}

/** The switches that are on, then the two table lists. */
QString switches(const PublishWrapper& w)
{
    // The order of the add() calls fixes the order of the words, and expected texts are compared
    // whole, so a switch added in the middle changes the expected text of each case that turns it
    // on.
    QStringList on;
    const auto add = [&on](bool value, const char* name) {
        if (value)
            on << QString::fromLatin1(name);
    };
    add(w.UseCoverPage, "Cover");
    add(w.UseLegalPage, "Legal");
    add(w.UseTOC, "TOC");
    add(w.UseTOCIncludeTablesCharts, "TOCTablesCharts");
    add(w.UseTables, "Tables");
    add(w.UseCharts, "Charts");
    add(w.UseOrgCharts, "OrgCharts");
    add(w.UsePyramids, "Pyramids");
    add(w.UseAppendix, "Appendix");
    add(w.job().TOCOnly, "TOCOnly");
    add(w.job().FitToPage, "FitToPage");
    add(w.job().ItemSetIsOutline, "Outline");
    // The join comes before left(3), so the brackets show whether a list is empty and how its
    // first id begins, not how many tables it holds. With no switch on, the text begins with the
    // blank before "body", hence expected texts such as " body[] appendix[]".
    return on.join(u' ') + u" body["_s + w.job().BodyTableIDs.join(u',').left(3) + u"] appendix["_s +
           w.job().AppendixTableIDs.join(u',').left(3) + u']';
}

struct ItemSetCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture; what they need comes
    // from the plan handed in when the test runs.
    QVariant (*make)(OpenedPlan&);
    QString expected;
    /** Members of the item set afterwards (-1: not a list). */
    qsizetype members = -1;
};
using testsupport::PrintTo;

// The table lists stay empty although Tables is on: the whole outline is marked by Outline and not
// by listing ids. TOCTablesCharts is missing because it needs its own print setting.
const QString kWhole = u"Cover Legal TOC Tables Charts OrgCharts Pyramids Appendix Outline body[] appendix[]"_s;

const ItemSetCase kCases[] = {
    {"WholeOutline", [](OpenedPlan& p) { return com::fromObject(p.plan.Outline()->Nodes()); }, kWhole},
    {"WholeOutlineWithoutCoverSetting",
     [](OpenedPlan& p) {
         // These must be set before the item set is prepared, since the preparation reads them.
         // Turning the cover off leaves the legal page on.
         p.setPrintSetting(u"includecover"_s, false);
         p.setPrintSetting(u"includetocTablesCharts"_s, true);
         return com::fromObject(p.plan.Outline()->Nodes());
     },
     u"Legal TOC TOCTablesCharts Tables Charts OrgCharts Pyramids Appendix Outline body[] appendix[]"_s},
    {"PublishOutlineJob", [](OpenedPlan&) { return QVariant(printJob(u"<publishoutline/>"_s)); }, kWhole},
    {"JobOfItems",
     [](OpenedPlan&) {
         // The first item adds no switch. The sales table's appendix style turns on Tables and
         // Appendix and puts its id in the appendix list instead of the body list; the last item
         // brings Charts.
         return QVariant(printJob(item(kPrintOptionsSummary) + item(kPrintOptionsSales, u"appendix"_s) +
                                  item(kPrintOptionsHighlights)));
     },
     u"Tables Charts Appendix body[] appendix[200]"_s,
     3},
    {"JobOfContentsOnly",
     [](OpenedPlan&) { return QVariant(printJob(item(kPrintOptionsToc))); },
     u"TOC TOCOnly body[] appendix[]"_s,
     1},
    {"JobWithContentsInstructionAndNoItems",
     [](OpenedPlan&) { return QVariant(printJob(QString(), u"<instruction action=\"includetoc\"/>"_s)); },
     u"TOC body[] appendix[]"_s,
     0},
    {"JobWithoutBody",
     [](OpenedPlan&) { return QVariant(u"<printjob version=\"2.0\"><head/></printjob>"_s); },
     u" body[] appendix[]"_s,
     0},
    {"JobFittingATable",
     [](OpenedPlan&) { return QVariant(printJob(item(kPrintOptionsStartup, u"fittopage"_s))); },
     u"Tables FitToPage body[200] appendix[]"_s,
     1},
    {"JobInCapitals",
     [](OpenedPlan&) { return QVariant(u"<PRINTJOB><body>"_s + item(kPrintOptionsToc) + u"</body></PRINTJOB>"_s); },
     u"TOC TOCOnly body[] appendix[]"_s,
     1},
    {"JobWithUnknownItem",
     [](OpenedPlan&) { return QVariant(printJob(item(u"quote&quot; or @id=@id"_s))); },
     u" body[] appendix[]"_s,
     0},
    {"JobAsElement",
     [](OpenedPlan&) {
         // The document is destroyed when the lambda returns, so the element inside the QVariant
         // has to keep its tree alive by itself. The newpage instruction turns on no switch but
         // counts as the second member.
         platform::xml::XmlDocument document;
         document.loadXML(printJob(item(kOrgChart) + u"<instruction action=\"newpage\"/>"_s));
         return QVariant::fromValue(document.documentElement());
     },
     u"OrgCharts body[] appendix[]"_s,
     2},
    {"CollectionOfContents",
     [](OpenedPlan& p) { return QVariant(QVariantList{printOptionsNode(p, kPrintOptionsToc)}); },
     u"TOC TOCOnly body[] appendix[]"_s,
     1},
    {"CollectionOfContentsAndLandscape",
     [](OpenedPlan& p) {
         // TOCOnly needs the contents to stand alone: the landscape instruction, given as text,
         // makes a second member, and TOCOnly goes off while TOC stays.
         return QVariant(QVariantList{printOptionsNode(p, kPrintOptionsToc), u"<instruction action=\"landscape\"/>"_s});
     },
     u"TOC body[] appendix[]"_s,
     2},
    {"EmptyCollection", [](OpenedPlan&) { return QVariant(QVariantList{}); }, u"TOCOnly body[] appendix[]"_s, 0},
    {"CollectionFittingATable",
     [](OpenedPlan& p) {
         // The element name is in capitals to show that its case doesn't matter. As a separate
         // member, the instruction gives the same switches as the fittopage style on a job's item,
         // but raises the count to 2.
         return QVariant(
             QVariantList{u"<INSTRUCTION action=\"fittopage\"/>"_s, printOptionsNode(p, kPrintOptionsStartup)});
     },
     u"Tables FitToPage body[200] appendix[]"_s,
     2},
    {"CollectionWithAppendixTable",
     [](OpenedPlan& p) { return QVariant(QVariantList{appendixNode(p)}); },
     u"Tables Appendix body[] appendix[200]"_s,
     1},
    {"ProgramCollection",
     [](OpenedPlan& p) {
         // The member count is left at -1 here, so the case checks the switches alone and not what
         // form the collection has afterwards.
         auto collection = std::make_shared<WXN8_App::Collection>();
         collection->Add(printOptionsNode(p, kPrintOptionsCover));
         collection->Add(printOptionsNode(p, kPrintOptionsHighlights));
         return com::fromObject(collection);
     },
     u"Cover Charts body[] appendix[]"_s},
    {"OneNode",
     [](OpenedPlan& p) { return printOptionsNode(p, kPrintOptionsHighlights); },
     u"Charts body[] appendix[]"_s},
    {"PlainText", [](OpenedPlan&) { return QVariant(u"print fittopage please"_s); }, u"FitToPage body[] appendix[]"_s},
};

// The plain tests below use this suite name too. They don't clash, because the parameterised ones
// are registered under the prefix Forms/ItemSets.
class ItemSets : public testing::TestWithParam<ItemSetCase>
{
};

TEST_P(ItemSets, GiveTheirSwitches)
{
    RecordedJob job;
    ASSERT_TRUE(job.plan.opened);
    // A variable of its own, because PrepareItemSet may replace the value it is given; the member
    // checks below look at what it left there.
    QVariant itemSet = GetParam().make(job.plan);
    job.job.PrepareItemSet(itemSet);
    EXPECT_EQ(switches(job.job), GetParam().expected);
    if (GetParam().members >= 0) {
        // This has to stop the test: toList() gives an empty list for a value that can't be
        // converted, so a case expecting 0 members would otherwise pass on the wrong type.
        ASSERT_EQ(itemSet.typeId(), QMetaType::QVariantList);
        EXPECT_EQ(itemSet.toList().size(), GetParam().members);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ItemSets, testing::ValuesIn(kCases), testsupport::CaseName{});

TEST(ItemSets, AJobItemGetsTheTypeOfItsNode)
{
    RecordedJob job;
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(printJob(item(kPrintOptionsSales) + item(kOrgChart))));
    QVariant itemSet = QVariant::fromValue(document.documentElement());
    job.job.PrepareItemSet(itemSet);
    // Read from the document and not from itemSet: the preparation writes the type into the job's
    // own elements, which the variant shares with the document.
    const auto items = document.documentElement().selectNodes(u"//item"_s);
    EXPECT_EQ(items.item(0).attribute(u"type"_s), u"table"_s);
    EXPECT_EQ(items.item(1).attribute(u"type"_s), u"treechart"_s);
    // With no style on its item, the table goes to the body list. Here the full id is compared.
    EXPECT_EQ(job.job.job().BodyTableIDs, QStringList{kPrintOptionsSales});
}

TEST(ItemSets, PrintValuesComeFromThePlanWithTheirDefaults)
{
    RecordedJob job;
    job.plan.setPrintSetting(u"chapterpagebreaks"_s, true);
    QVariant itemSet = printOptionsNode(job.plan, kPrintOptionsSummary);
    job.job.PrepareItemSet(itemSet);
    EXPECT_TRUE(job.job.job().ChapterPageBreaks);
    // Not set by this test, so this is the value a job gets from a plan that leaves it alone.
    EXPECT_FALSE(job.job.job().IncludeYears);
    EXPECT_EQ(job.job.job().DefaultTableStyle, u"100"_s);
    EXPECT_EQ(com::CStr(job.plan.printSetting(u"defaultTableStyle"_s)), u"100"_s);
    EXPECT_TRUE(job.job.job().StandardTerm) << "a plan without the setting";
    job.plan.plan.Data()->PlanSettings()->Add(u"StandardTerm"_s, false);
    // The second preparation of the same job picks up the changed setting, so plan values are read
    // at each call and not kept from the first.
    job.job.PrepareItemSet(itemSet);
    EXPECT_FALSE(job.job.job().StandardTerm);
}

} // namespace
