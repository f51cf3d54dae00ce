// A plan kept in a word-processor document in bookmark form, built from a sample as the export builds it, shown on
// another outline of its plan and back, and edited in its outline: what a reader meets of the document (its pages,
// their headers and footers, its headings with their numbers and its contents list) follows the outline.
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Paragraph;
using platform::wordproc::Section;
using platform::wordproc::WordDocument;

namespace {

/** The export's header and footer: the plan's title in the header, the page number in the footers. */
QString headersAndFooters()
{
    const auto element = [](const QString& name, const QString& middle, const QString& right) -> QString {
        return u"<"_s + name + u" fontName=\"Arial\" fontSize=\"10\" fontBold=\"False\" fontItalic=\"False\">"_s +
               u"<leftText/><middleText>"_s + middle + u"</middleText><rightText>"_s + right + u"</rightText></"_s +
               name + u'>';
    };
    return u"<planoutline>"_s + element(u"header"_s, u"The plan"_s, QString()) +
           element(u"footer"_s, QString(), u"Page [PAGE#]"_s) + element(u"appendixheader"_s, u"Appendix"_s, QString()) +
           element(u"appendixfooter"_s, QString(), u"Page [PAGE#]"_s) + u"</planoutline>"_s;
}

/** The sample written as the export writes a document of it, in `folder`; its path. */
QString exportedSample(const QString& sample, const QTemporaryDir& folder)
{
    const QString copy = folder.filePath(u"plan.sbp"_s);
    EXPECT_TRUE(QFile::copy(QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/") + sample + u".sbp"_s,
                            copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    WXN8_PlanData::PlanData plan;
    EXPECT_TRUE(plan.OpenPlan(copy));
    plan.Outline()->Refresh();
    platform::xml::XmlDocument publish;
    EXPECT_TRUE(publish.loadXML(plan.Outline()->Serialize(1024)));
    auto document = std::make_shared<WordDocument>();
    WXN8_PlanData::PlanData built;
    built.setDocument(QVariant::fromValue(document));
    WXN8_PlanData::IData& store = *built.Data();
    store.Deserialize(u"<tablestyle id=\"100\">Table Classic 1</tablestyle>"_s);
    for (const auto& item : publish.documentElement().selectNodes(u"//planoutline/planitem"_s))
        store.Deserialize(QString(u"<planoutline>"_s + item.xml() + u"</planoutline>"_s));
    store.Deserialize(headersAndFooters());
    store.Deserialize(u"<planoutline><createtoc/></planoutline>"_s);
    store.Deserialize(plan.Data()->PlanSettings()->Serialize());
    auto* kept = dynamic_cast<WXN8_PlanData::WordDocData*>(&store);
    EXPECT_NE(kept, nullptr);
    kept->keepItemFieldsOf(*plan.Data());
    kept->keepOutlinesOf(plan);
    const QString path = folder.filePath(u"plan.docx"_s);
    EXPECT_TRUE(built.Data() && platform::wordproc::DocxWriter::save(*document, path));
    return path;
}

/**
 * What a reader meets of the document, page part by page part: its paper, header and footer, then each heading and
 * table or chart title with its style, and each entry of the contents list.
 */
QStringList layoutOf(WXN8_PlanData::PlanData& plan)
{
    const auto document = plan.Document().value<std::shared_ptr<WordDocument>>();
    QStringList lines;
    if (!document)
        return lines;
    for (const Section& section : document->sections()) {
        const auto texts = [](const QList<Paragraph>& paragraphs) {
            QStringList all;
            for (const Paragraph& paragraph : paragraphs)
                all << paragraph.text();
            return all.join(u'/');
        };
        lines << (section.page.landscape ? u"across|"_s : u"down|"_s) + texts(section.header) + u'|' +
                     texts(section.footer);
        for (const Block& block : section.blocks) {
            if (block.kind != Block::Kind::Paragraph)
                continue;
            const QString style = block.paragraph.style;
            if (style.startsWith(u"Heading"_s) || style.startsWith(u"TOC"_s) ||
                style.startsWith(u"wxntableorchartheading"_s, Qt::CaseInsensitive))
                lines << style + u' ' + block.paragraph.text();
        }
    }
    return lines;
}

/** `plan` saved under its name and opened again as `again`. */
void saveAndOpen(WXN8_PlanData::PlanData& plan, WXN8_PlanData::PlanData& again)
{
    const QString file = plan.PlanFile();
    plan.SavePlan();
    plan.ClosePlan();
    ASSERT_TRUE(again.OpenPlan(file));
}

struct SampleCase
{
    const char* name;
    const char* sample;
};

using testsupport::PrintTo;

const SampleCase kSamples[] = {{"Bakery", "HarbourStreetBakery"}, {"Garden", "GreenLaneGardenServices"}};

class WordDocOutlines : public testing::TestWithParam<SampleCase>
{
protected:
    QTemporaryDir folder;
};

} // namespace

// On the brief outline the document shows the chapters alone in its headings and contents list, its legal page gone;
// back on the complete outline, saved and opened again, it is laid out as it was exported. (Built without the plan's
// workbook, the document has no tables, and no appendix.)
TEST_P(WordDocOutlines, ShowTheBriefOutlineAndComeBackLaidOutAsExported)
{
    const QString path = exportedSample(QString::fromLatin1(GetParam().sample), folder);
    WXN8_PlanData::PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(path));
    const QStringList exported = layoutOf(plan);
    ASSERT_GT(exported.size(), 40);

    plan.Data()->PlanSettings()->Add(u"OutlineType"_s, u"brief"_s);
    ASSERT_EQ(plan.Outline()->ID(), u"brief"_s);
    plan.Outline()->Refresh();
    WXN8_PlanData::PlanData brief;
    ASSERT_NO_FATAL_FAILURE(saveAndOpen(plan, brief));
    const QStringList shown = layoutOf(brief);
    EXPECT_TRUE(shown.filter(u"Heading2"_s).isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown.filter(u"TOC1 "_s).size(), exported.filter(u"TOC1 "_s).size());
    EXPECT_TRUE(shown.filter(u"TOC2 "_s).isEmpty());
    EXPECT_LT(shown.filter(u"down|"_s).size(), exported.filter(u"down|"_s).size()) << "the legal page is gone";

    brief.Data()->PlanSettings()->Add(u"OutlineType"_s, u"main"_s);
    ASSERT_EQ(brief.Outline()->ID(), u"main"_s);
    brief.Outline()->Refresh();
    WXN8_PlanData::PlanData back;
    ASSERT_NO_FATAL_FAILURE(saveAndOpen(brief, back));
    EXPECT_EQ(layoutOf(back), exported);
}

// A topic taken out of the outline and another moved up: the headings carry their new numbers, the contents list
// lists them as they stand, and the topic comes back under its chapter when it is placed there again.
TEST_P(WordDocOutlines, NumberTheirHeadingsAndContentsAsTheOutlineStands)
{
    const QString path = exportedSample(QString::fromLatin1(GetParam().sample), folder);
    WXN8_PlanData::PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(path));
    const QStringList exported = layoutOf(plan);
    const QString keys = u"10000000000000000000000000000130"_s;
    const QString locations = u"10000000000000000000000000000230"_s;
    const QString company = u"10000000000000000000000000000200"_s;
    const auto rows = plan.Data()->ParentChild();
    rows->RemoveRelationship(keys, QString());
    auto moved = plan.Data()->Item(locations);
    rows->RemoveRelationship(locations, company);
    rows->SetRelationship2(moved, company, qint32(1));
    plan.Outline()->Refresh();
    WXN8_PlanData::PlanData edited;
    ASSERT_NO_FATAL_FAILURE(saveAndOpen(plan, edited));
    const QStringList shown = layoutOf(edited);
    EXPECT_TRUE(shown.filter(u"Keys to Success"_s).isEmpty()) << shown.join(u'\n').toStdString();
    for (const QString& style : {u"Heading2 "_s, u"TOC2 "_s}) {
        QStringList chapter;
        for (const QString& line : shown.filter(style)) {
            if (line.contains(u" 2."_s))
                chapter << line.section(u' ', 1, 1);
        }
        EXPECT_EQ(chapter.mid(0, 2), (QStringList{u"2.1"_s, u"2.2"_s})) << style.toStdString();
        EXPECT_TRUE(shown.contains(style + u"2.1 Locations and Facilities"_s)) << shown.join(u'\n').toStdString();
    }

    auto keysItem = edited.Data()->Item(keys);
    ASSERT_TRUE(keysItem) << "the topic taken out is kept";
    edited.Data()->ParentChild()->SetRelationship2(keysItem, u"10000000000000000000000000000100"_s, qint32(3));
    edited.Outline()->Refresh();
    const QStringList placed = layoutOf(edited);
    EXPECT_TRUE(placed.contains(u"Heading2 1.3 Keys to Success"_s)) << placed.join(u'\n').toStdString();
    EXPECT_TRUE(placed.contains(u"TOC2 1.3 Keys to Success"_s));
    EXPECT_EQ(placed.size(), exported.size());
}

INSTANTIATE_TEST_SUITE_P(Samples, WordDocOutlines, testing::ValuesIn(kSamples), testsupport::CaseName{});
