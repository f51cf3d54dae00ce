// What a plan kept in a word-processor document keeps of its items beside their titles and bodies: the fields a plan
// file keeps in an item's element (a chart's own format too) ride in the plan's part, come back with the item, follow
// the item out of the document, tell the outline which items the user added, and a tree chart's picture is drawn
// again from them.
#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/WordDocument.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::wordproc::WordDocument;

namespace {

const QString kFieldsTopic = u"0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C"_s;
const QString kFieldsItem = u"3D3D3D3D3D3D3D3D3D3D3D3D3D3D3D3D"_s;

/** A chart's own XML as the editor gives it, its texts in sections of their own. */
QString chartXml(const QString& box)
{
    return u"<?xml version=\"1.0\"?><treechart type=\"organizational\"><nodes><node id=\"5C01\"><title><![CDATA["_s +
           box + u"]]></title></node></nodes></treechart>"_s;
}

/** A plan bound to a new document of the form, with one topic that the items go under. */
struct FieldsPlan
{
    explicit FieldsPlan(bool markup)
    {
        plan.setDocument(QVariant::fromValue(std::make_shared<WordDocument>(PlanDocumentTemplate(markup))));
        auto topic = data().Topics()->Add(kFieldsTopic, QString(), u"999999"_s);
        topic->setTitle(u"Management Summary"_s);
        data().Topics()->Save(topic);
    }
    IData& data() { return *plan.Data(); }
    WordDocData& store() { return *dynamic_cast<WordDocData*>(plan.Data().get()); }
    WordDocument& document() { return *plan.Document().value<std::shared_ptr<WordDocument>>(); }

    PlanData plan;
};

struct FieldsCase
{
    const char* name;
    /** Adds the item under the topic, or gives it new fields, and saves it. */
    std::function<void(IData&, const QString& fields)> save;
    /** The item's fields as a plan opened from the document reads them, with its title. */
    std::function<QString(IData&)> read;
};

const FieldsCase kFieldsCases[] = {
    {"TopicPageBreakAndNotes",
     [](IData& data, const QString& fields) {
         auto topic = data.Topics()->Item(kFieldsItem);
         if (!topic)
             topic = data.Topics()->Add(kFieldsItem, kFieldsTopic, u"999999"_s);
         topic->setTitle(u"Catering"_s);
         topic->setPrintPageBreak(true);
         topic->setNotes(fields);
         data.Topics()->Save(topic);
     },
     [](IData& data) {
         const auto topic = data.Topics()->Item(kFieldsItem);
         return topic ? topic->Title() + u'|' + topic->Notes() + u'|' + QString::number(topic->PrintPageBreak())
                      : u"(none)"_s;
     }},
    {"UsersTableRangeAndQualifier",
     [](IData& data, const QString& fields) {
         auto table = data.Tables()->Item(kFieldsItem);
         if (!table)
             table = data.Tables()->Add(kFieldsItem, kFieldsTopic);
         table->setTitle(u"Rounds"_s);
         table->setIsAddedByUser(true);
         table->setPrintRange(fields);
         if (table->OtherProperty()->Count() == 0)
             table->OtherProperty()->Add(u"Tessaly"_s, true);
         data.Tables()->Save(table);
     },
     [](IData& data) {
         const auto table = data.Tables()->Item(kFieldsItem);
         return table ? table->Title() + u'|' + table->PrintRange() + u'|' + QString::number(table->IsAddedByUser()) +
                            u'|' + table->OtherProperty()->Serialize().simplified()
                      : u"(none)"_s;
     }},
    {"OrganisationChartBoxes",
     [](IData& data, const QString& fields) {
         auto chart = data.OrgCharts()->Item(kFieldsItem);
         if (!chart)
             chart = data.OrgCharts()->Add(kFieldsItem, kFieldsTopic);
         chart->setTitle(u"Catering team"_s);
         chart->setValue(chartXml(fields));
         chart->setPrintPageBreak(true);
         data.OrgCharts()->Save(chart);
     },
     [](IData& data) {
         const auto chart = data.OrgCharts()->Item(kFieldsItem);
         return chart ? chart->Title() + u'|' + chart->Value() + u'|' + QString::number(chart->PrintPageBreak())
                      : u"(none)"_s;
     }},
    // A page's title is shown nowhere in the document.
    {"LegalPageTitle",
     [](IData& data, const QString& fields) {
         auto page = data.LegalPage()->Item(kFieldsItem);
         if (!page)
             page = data.LegalPage()->Add(kFieldsItem);
         page->setTitle(u"Confidentiality Agreement, "_s + fields);
         page->setValue(u"<P>The reader keeps this plan to himself.</P>"_s);
         data.LegalPage()->Save(page);
     },
     [](IData& data) {
         const auto page = data.LegalPage()->Item(kFieldsItem);
         const auto outline = data.Parent()->Outline();
         outline->Refresh();
         const auto node = outline->Nodes()->Item(kFieldsItem);
         return page && node ? page->Title() + u'|' + node->Title() + u'|' + page->Value().simplified() : u"(none)"_s;
     }},
    {"ChartsOwnFormat",
     [](IData& data, const QString& fields) {
         auto chart = data.Charts()->Item(kFieldsItem);
         if (!chart)
             chart = data.Charts()->Add(kFieldsItem, kFieldsTopic);
         chart->setTitle(u"Sales Monthly"_s);
         chart->setUseDefaultFormat(false);
         // The format as the chart's editor keeps it: the bytes of its format file, one blob of the format's kind.
         const auto blobs = chart->Blobs();
         if (blobs->Item(kFieldsItem))
             blobs->Remove(kFieldsItem);
         QVariant misc = kFieldsItem;
         const auto added = std::dynamic_pointer_cast<BlobItem>(
             blobs->Add(kFieldsItem, nodeChart, misc, fields.toUtf8()).value<std::shared_ptr<QObject>>());
         added->setExtension(BlobItem::chartFormatExtension());
         blobs->Save(added);
         data.Charts()->Save(chart);
     },
     [](IData& data) -> QString {
         const auto chart = data.Charts()->Item(kFieldsItem);
         if (!chart)
             return u"(none)"_s;
         QString format = u"(no format)"_s;
         const auto blobs = chart->Blobs();
         for (qint32 i = 1; blobs && i <= blobs->Count(); ++i) {
             if (blobs->ItemByIndex(i)->extension() == BlobItem::chartFormatExtension())
                 format = QString::fromUtf8(blobs->ItemByIndex(i)->pictureBytes());
         }
         return chart->Title() + u'|' + QString::number(chart->UseDefaultFormat()) + u'|' + format;
     }},
};

struct FieldsForm
{
    const char* name;
    bool markup;
};

class WordDocItemFields : public ::testing::TestWithParam<std::tuple<FieldsCase, FieldsForm>>
{
};

} // namespace

// Saved twice, the item's second fields are in the written document; a plan that opens it reads them with the title
// the document holds, in either form of document.
TEST_P(WordDocItemFields, RideInThePlansPartAndComeBackWithTheItem)
{
    const auto& [kind, form] = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(u"fields.docx"_s);
    QString written;
    {
        FieldsPlan plan(form.markup);
        kind.save(plan.data(), u"first"_s);
        kind.save(plan.data(), u"second"_s);
        written = kind.read(plan.data());
        plan.plan.SavePlan(path);
    }
    EXPECT_TRUE(written.contains(u"second"_s)) << written.toStdString();
    PlanData again;
    ASSERT_TRUE(again.OpenPlan(path));
    EXPECT_EQ(kind.read(*again.Data()), written);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds,
    WordDocItemFields,
    ::testing::Combine(::testing::ValuesIn(kFieldsCases),
                       ::testing::Values(FieldsForm{"Bookmarks", false}, FieldsForm{"Markup", true})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name; });

// The part keeps the fields of the items the document holds: an item taken out leaves none behind.
TEST(WordDocItemFields, GoWithTheirItemOutOfTheDocument)
{
    FieldsPlan plan(false);
    kFieldsCases[1].save(plan.data(), u"dba_rounds"_s);
    EXPECT_FALSE(plan.store().itemFields(kFieldsItem).isNull());
    plan.data().Remove(kFieldsItem, nodeTable);
    plan.store().KeepPlanPart();
    EXPECT_TRUE(plan.store().itemFields(kFieldsItem).isNull());
}

// An item's id tells the outline only that it is one of the template's; what the part keeps says whether the user
// added it.
TEST(WordDocItemFields, TellTheOutlineWhichItemsTheUserAdded)
{
    FieldsPlan plan(false);
    kFieldsCases[1].save(plan.data(), u"dba_rounds"_s);
    const QString template_ = u"20000000000000000000000000000400"_s;
    auto seedTable = plan.data().Tables()->Add(template_, kFieldsTopic);
    seedTable->setIsAddedByUser(false);
    seedTable->setTitle(u"Sales Forecast"_s);
    plan.data().Tables()->Save(seedTable);

    plan.plan.Outline()->Refresh();
    const auto nodes = plan.plan.Outline()->Nodes();
    ASSERT_TRUE(nodes->Item(kFieldsItem));
    EXPECT_TRUE(nodes->Item(kFieldsItem)->IsAddedByUser());
    EXPECT_FALSE(nodes->Item(template_)->IsAddedByUser());
    EXPECT_FALSE(nodes->Item(kFieldsTopic)->IsAddedByUser()) << "saved by the program as the template's";
}

namespace {

/** The picture the document shows in the chart's body; empty when it shows none. */
QByteArray chartPicture(const WordDocument& document)
{
    const auto body = document.bookmark(u"WxnBody"_s + kFieldsItem);
    if (!body)
        return {};
    for (int b = body->first; b <= body->last; ++b) {
        for (const auto& run : document.sections().at(body->section).blocks.at(b).paragraph.runs) {
            if (run.kind == platform::wordproc::Run::Kind::Picture)
                return run.picture.bytes;
        }
    }
    return {};
}

QByteArray pngPicture(Qt::GlobalColor colour)
{
    // A picture of one pixel of that colour.
    static const QHash<int, QByteArray> pictures{
        {Qt::red,
         QByteArray::fromBase64(
             "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC")},
        {Qt::blue,
         QByteArray::fromBase64(
             "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNgYPgPAAEDAQAIicLsAAAAAElFTkSuQmCC")}};
    return pictures.value(colour);
}

} // namespace

// A chart saved with new boxes keeps the document's picture until the document is written; then it shows the picture
// its plan draws of the chart as saved. A plan that draws none leaves the document's picture as it was.
TEST(WordDocItemFields, ATreeChartSavedWithNewBoxesIsDrawnAgainWhenTheDocumentIsWritten)
{
    QTemporaryDir folder;
    FieldsPlan plan(false);
    auto chart = plan.data().OrgCharts()->Add(kFieldsItem, kFieldsTopic);
    const auto drawn = [&](const QByteArray& picture) {
        QFile file(folder.filePath(u"SerChart.png"_s));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(picture);
        return file.fileName();
    };
    chart->setPublishedPicture(pngPicture(Qt::red), u"png"_s);
    plan.data().OrgCharts()->Save(chart);
    const QByteArray first = chartPicture(plan.document());
    ASSERT_EQ(first, pngPicture(Qt::red));

    QStringList asked;
    QObject::connect(
        &plan.plan, &PlanData::serializePublishTreeChart, &plan.plan, [&](const QVariant& id, QString& path, qint32) {
            const auto saved = plan.data().OrgCharts()->Item(id);
            asked << (saved ? saved->Value() : u"(none)"_s);
            path = asked.size() == 1 ? QString() : drawn(pngPicture(Qt::blue));
        });
    chart = plan.data().OrgCharts()->Item(kFieldsItem);
    chart->setValue(chartXml(u"Bakehouse"_s));
    plan.data().OrgCharts()->Save(chart);
    EXPECT_EQ(chartPicture(plan.document()), first) << "the document keeps its picture while the chart is edited";
    plan.plan.SavePlan(folder.filePath(u"undrawn.docx"_s));
    EXPECT_EQ(chartPicture(plan.document()), first) << "nothing drawn, nothing lost";
    plan.plan.SavePlan(folder.filePath(u"drawn.docx"_s));
    EXPECT_EQ(chartPicture(plan.document()), pngPicture(Qt::blue));
    EXPECT_EQ(asked.join(u'|').toStdString(), QStringList(2, chartXml(u"Bakehouse"_s)).join(u'|').toStdString());
    plan.plan.SavePlan(folder.filePath(u"again.docx"_s));
    EXPECT_EQ(asked.size(), 2) << "a chart drawn is not drawn again until it is saved again";
}
