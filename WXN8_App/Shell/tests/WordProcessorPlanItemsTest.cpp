// What a plan kept in a word-processor document does with its items in the running program, as its plan file does:
// the topics keep their page breaks into the document, its print and a plan file saved from it, and File, Export, plan
// component writes the component the plan file writes.
#include "ShellMachine.h"
#include "WordProcessorPlanSample.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QRegularExpression>
#include <QtPdf/QPdfDocument>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

const QString kItemsExport = u"<actions><a type=\"invoke\">File_Export</a></actions>"_s;

/** The topics of a plan that print on a new page. */
QStringList pageBreakTopics(const QString& file)
{
    WXN8_PlanData::PlanData plan;
    if (!plan.OpenPlan(file))
        return {u"(unopened)"_s};
    QStringList topics;
    const auto all = plan.Data()->Topics();
    for (qint32 i = 1; i <= all->Count(); ++i) {
        const auto topic = all->ItemByIndex(i);
        if (topic && topic->PrintPageBreak())
            topics << topic->ID();
    }
    topics.sort();
    return topics;
}

int pdfPages(const QString& pdf)
{
    QPdfDocument document;
    return document.load(pdf) == QPdfDocument::Error::None ? document.pageCount() : -1;
}

/** The items of a plan component, each as its kind, title and content, without the ids and dates it was given. */
QStringList componentItems(const QString& file)
{
    platform::xml::XmlDocument component;
    if (!component.load(file))
        return {u"(unread)"_s};
    static const QRegularExpression ids(u"(id|groupid)(=\"|>)[0-9A-F]{32}"_s);
    static const QRegularExpression dates(u"<lastmodified>[^<]*</lastmodified>"_s);
    QStringList items;
    for (const auto& entry : component.documentElement().selectNodes(u"//importitem"_s)) {
        for (auto item = entry.firstChild(); !item.isNull(); item = item.nextSibling()) {
            if (item.isElement())
                items << item.xml().replace(ids, u"\\1\\2"_s).replace(dates, QString());
        }
    }
    items.sort();
    return items;
}

} // namespace

// The bakery's chapters start on a new page: exported as a document, printed from it and saved from it as a plan
// file, they still do.
TEST(WordProcessorPlanItems, TopicsKeepTheirPageBreaksThroughTheDocumentItsPrintAndAPlanFileSavedFromIt)
{
    ShellMachine machine;
    const QString work = machine.path("work") + u'/';
    const QString document = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(document.isEmpty());
    const QString plan = work + u"HarbourStreetBakery.sbp"_s;
    const QStringList breaks = pageBreakTopics(plan);
    ASSERT_GE(breaks.size(), 6);
    EXPECT_EQ(pageBreakTopics(document), breaks);

    for (const QString& printed : {plan, document}) {
        const RunResult run = machine.run({u"/id=SBP"_s, printed}, u"pdf|"_s + printed + u".pdf,ok"_s, kItemsExport);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }
    EXPECT_GT(pdfPages(plan + u".pdf"_s), 10);
    EXPECT_EQ(pdfPages(document + u".pdf"_s), pdfPages(plan + u".pdf"_s));

    const RunResult saved = machine.run({u"/id=SBP"_s, document},
                                        u"file:"_s + work + u"converted.sbp"_s,
                                        u"<actions><a type=\"invoke\">File_SaveAs</a></actions>"_s);
    ASSERT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
    EXPECT_EQ(pageBreakTopics(work + u"converted.sbp"_s), breaks);
}

// File, Export, plan component of the bakery's document: the wizard's Finish writes the component, with each topic,
// table and organisation chart once, the tables with their figures, as the plan file's own component holds them.
TEST(WordProcessorPlanItems, APlanComponentExportedFromTheDocumentHoldsWhatThePlanFilesDoes)
{
    ShellMachine machine;
    const QString work = machine.path("work") + u'/';
    const QString document = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(document.isEmpty());
    for (const QString& plan : QStringList{work + u"HarbourStreetBakery.sbp"_s, document}) {
        const RunResult run = machine.run({u"/id=SBP"_s, plan}, u"pdp|"_s + plan + u".pdp"_s, kItemsExport);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_FALSE(run.contains(u"could not go on"_s)) << run.errors.toStdString();
    }
    const QStringList expected = componentItems(work + u"HarbourStreetBakery.sbp.pdp"_s);
    ASSERT_GT(expected.size(), 30);
    EXPECT_TRUE(expected.join(QString()).contains(u"<tableblocks>"_s));
    const QStringList exported = componentItems(document + u".pdp"_s);
    EXPECT_EQ(exported.size(), expected.size());
    for (qsizetype i = 0; i < qMin(exported.size(), expected.size()); ++i)
        EXPECT_EQ(exported.at(i).toStdString(), expected.at(i).toStdString()) << i;
}
