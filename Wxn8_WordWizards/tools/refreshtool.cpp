// refreshtool: refreshes a plan's content from another plan, as the refresh wizard's library calls do, and saves it.
//
//   refreshtool all SOURCE TARGET KINDS [OUT]      kinds as the bit set: topics 1, tables 2, charts 4
//   refreshtool current SOURCE TARGET ID [OUT]     the target's item ID ("prefix.ID" finds ID in the source)
//   refreshtool selected SOURCE TARGET IDS [OUT]   the source's items, comma-separated, added where missing
//   refreshtool wizard SOURCE TARGET [OUT]         asks through the wizard; a cancelled wizard saves nothing
//
// It prints one line per progress report and "saved FILE" (or "unchanged"), and ends with 0, 1 when a plan does not
// open or the result cannot be saved, or 2 on bad use.
#include "Wxn8_WordWizards/PlanListPool.h"
#include "Wxn8_WordWizards/RefreshContent.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <QtWidgets/QApplication>

#include <cstdio>

namespace {

std::shared_ptr<WXN8_PlanData::PlanData> openPlan(const QString& path)
{
    auto plan = std::make_shared<WXN8_PlanData::PlanData>();
    if (!plan->OpenPlan(path))
        return nullptr;
    plan->Outline()->Refresh();
    return plan;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: refreshtool all|current|selected SOURCE TARGET ARG [OUT]\n"
                 "       refreshtool wizard SOURCE TARGET [OUT]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return usage();
    const QString command = args.at(0);
    const bool wizard = command == u"wizard";
    const int outAt = wizard ? 3 : 4;
    if ((!wizard && args.size() < 4) || args.size() > outAt + 1)
        return usage();
    const auto source = openPlan(args.at(1));
    const auto target = openPlan(args.at(2));
    if (!source || !target) {
        std::fprintf(stderr, "refreshtool: a plan does not open\n");
        return 1;
    }
    const QString out = args.size() > outAt ? args.at(outAt) : args.at(2);

    Wxn8_WordWizards::RefreshContent refresh;
    refresh.setTargetPlandata(target);
    refresh.setApplicationPool(
        std::make_shared<Wxn8_WordWizards::PlanListPool>(QList<std::shared_ptr<WXN8_PlanData::PlanData>>{source}));
    bool reported = false;
    QObject::connect(
        &refresh, &Wxn8_WordWizards::RefreshContent::ProgressBarChange, [&](qint16 percent, const QString&) {
            reported = true;
            std::printf("progress %d\n", int(percent));
        });
    if (wizard) {
        refresh.Go();
    } else {
        refresh.setSourcePlanData(source);
        if (command == u"all") {
            refresh.RefreshAll(args.at(3).toInt());
        } else if (command == u"current") {
            // The caller's current item: the target's own item of that id, or an item known only by its id.
            QObject named;
            named.setProperty("ID", args.at(3));
            const auto node = target->Outline()->Nodes()->Item(args.at(3));
            const auto item = node ? node->GetDataItem() : nullptr;
            refresh.setCurrentItem(item ? item.get() : &named);
            refresh.RefreshCurrentItem();
            reported = true;
        } else if (command == u"selected") {
            refresh.RefreshSelectedItems(args.at(3).split(u',', Qt::SkipEmptyParts));
        } else {
            return usage();
        }
    }
    if (!reported) {
        std::printf("unchanged\n");
        return 0;
    }
    try {
        target->SavePlan(out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "refreshtool: %s is not saved: %s\n", qPrintable(out), error.what());
        return 1;
    }
    std::printf("saved %s\n", qPrintable(out));
    return 0;
}
