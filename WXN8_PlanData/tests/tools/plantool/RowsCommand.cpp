// plantool rows FILE: each relationship group's rows in outline order.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IData2.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IParentChild2.h"
#include "WXN8_PlanData/interfaces/IParentChildCollection.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/relationships/MyChildren.h"

#include "platform/com/KeyedCollection.h"

#include <QtCore/QSet>
#include <QtCore/QTextStream>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;

namespace {

// Prints the rows below parent depth first, each row before its own children. path holds the ids
// from the root down to parent and stops endless recursion. If A holds B and B holds A, the output
// is A at level 1, B at level 2 and A again at level 3, where the descent ends because A is
// already on the path.
void printBranch(QTextStream& out,
                 IParentChild& group,
                 const QString& groupId,
                 const QString& parent,
                 int level,
                 QSet<QString>& path)
{
    const std::shared_ptr<MyChildren> children = group.GetChildren(parent);
    for (const auto& row : children->rows()) {
        const QString id = row->IDValue().toString();
        out << groupId << '\t' << parent << '\t' << id << '\t' << row->Order() << '\t'
            << Helper::NodeTypeName(row->TypeID()) << '\t' << level << '\n';
        // Rows that hang under each other are printed once.
        if (path.contains(id))
            continue;
        path.insert(id);
        printBranch(out, group, groupId, id, level + 1, path);
        // Taking the id off again keeps path to the current branch only, so an item that hangs
        // under two separate parents is expanded under both.
        path.remove(id);
    }
}

int rowsCommand(const QStringList& args)
{
    if (args.size() != 1)
        return plantool::usageError();
    PlanData plan;
    if (!plantool::openPlan(plan, args.at(0), false))
        return 1;
    const auto store = std::dynamic_pointer_cast<IData2>(plan.Data());
    // A store that does not offer IData2 leaves groups null; the loop then does not run and the
    // command prints nothing with status 0.
    const auto groups = store ? store->ParentChildCollection() : nullptr;
    QTextStream out(stdout);
    for (qint32 i = 1; groups && i <= groups->Count(); ++i) {
        const std::shared_ptr<IParentChild> group = groups->ItemByIndex(i);
        const auto named = std::dynamic_pointer_cast<IParentChild2>(group);
        // Both interfaces are needed: IParentChild supplies the rows and IParentChild2 the group's
        // id.
        if (!group || !named)
            continue;
        // Refreshed before the roots and children are read from it.
        group->Refresh();
        const QString groupId = named->ID();
        QSet<QString> path;
        const auto roots = group->GetRootOutline();
        for (const QVariantList& root : *roots) {
            // A root is a list of values: 0 is the id, 1 the node type and 2 the order. The
            // printed columns match those of printBranch, with the parent left empty and the level
            // fixed at 1.
            const QString id = root.value(0).toString();
            out << groupId << "\t\t" << id << '\t' << root.value(2).toInt() << '\t'
                << Helper::NodeTypeName(root.value(1).toInt()) << '\t' << 1 << '\n';
            // The root goes on the path first, so a descendant row that names it again is printed
            // but not expanded.
            path.insert(id);
            printBranch(out, *group, groupId, id, 2, path);
            path.remove(id);
        }
    }
    return 0;
}

const plantool::Command registered("rows", "rows FILE", rowsCommand);

} // namespace
