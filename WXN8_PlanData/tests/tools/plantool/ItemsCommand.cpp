// plantool items FILE TYPE: the items of one collection (topics, coverpage, legalpage, tableofcontents, appendix,
// otherelements, tables, charts, orgcharts, pyramids) as "id<TAB>title" lines.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QTextStream>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;

namespace {

// Maps a type word to one of the page collections; the word must already be lower case. Null means
// no match, and the caller turns it into the unknown type error, so a collection that the plan
// itself returns as null ends the same way.
std::shared_ptr<IcolOtherPlanElements> pagesOf(IData& data, const QString& type)
{
    if (type == u"coverpage"_s)
        return data.CoverPage();
    if (type == u"legalpage"_s)
        return data.LegalPage();
    if (type == u"tableofcontents"_s)
        return data.TableOfContents();
    if (type == u"appendix"_s)
        return data.Appendix();
    if (type == u"otherelements"_s || type == u"miscplanelements"_s)
        return data.MiscPlanElements();
    return nullptr;
}

/** One "id<TAB>title" line per item, in the collection's order. */
template <class Collection>
void list(QTextStream& out, const std::shared_ptr<Collection>& items)
{
    // A null collection counts as an empty one: nothing is printed and the command still returns
    // 0.
    if (!items)
        return;
    // Indexes run from 1 to Count() inclusive. An index that yields no item is skipped without a
    // line.
    for (qint32 i = 1; i <= items->Count(); ++i) {
        if (const auto item = items->ItemByIndex(i))
            out << item->ID() << '\t' << item->Title() << '\n';
    }
}

// Prints one collection chosen by the second argument. The plan is opened before the type is
// looked at, so with a bad path and a bad type the path is what gets reported.
int itemsCommand(const QStringList& args)
{
    if (args.size() != 2)
        return plantool::usageError();
    PlanData plan;
    // Opened with its data, the default of openPlan, because Data() is dereferenced below without
    // a check.
    if (!plantool::openPlan(plan, args.at(0)))
        return 1;
    QTextStream out(stdout);
    // Lower case makes the match ignore case, so Tables and tables are equal. The error message at
    // the end quotes the word as it was typed.
    const QString type = args.at(1).toLower();
    IData& data = *plan.Data();
    // These five collections have item types of their own, so each call instantiates list
    // separately. The page kinds share one type and are looked up together in pagesOf.
    if (type == u"topics"_s)
        list(out, data.Topics());
    else if (type == u"tables"_s)
        list(out, data.Tables());
    else if (type == u"charts"_s)
        list(out, data.Charts());
    else if (type == u"orgcharts"_s)
        list(out, data.OrgCharts());
    else if (type == u"pyramids"_s)
        list(out, data.StrategyPyramids());
    else if (const auto pages = pagesOf(data, type))
        list(out, pages);
    else
        return plantool::usageError(u"unknown item type "_s + args.at(1));
    return 0;
}

// The constructor registers the command during static initialisation, so no central table has to
// name it.
const plantool::Command registered("items", "items FILE TYPE", itemsCommand);

} // namespace
