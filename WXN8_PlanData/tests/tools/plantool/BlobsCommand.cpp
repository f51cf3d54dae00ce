// plantool blobs FILE DIR: writes every picture of the plan (its own and its topics' and pages') into DIR as
// "id.extension", one line per file; refused names go to stderr and make the status 1.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLBlobs.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;

namespace {

/** Loads every blob of the collection into the folder; false when one was refused. */
bool writeAll(const std::shared_ptr<IcolBlobs>& collection, const QString& folder, QTextStream& out)
{
    const auto blobs = std::dynamic_pointer_cast<XMLBlobs>(collection);
    if (!blobs)
        return true;
    bool allWritten = true;
    blobs->setTempPath(folder);
    for (qint32 i = 1; i <= blobs->Count(); ++i) {
        const auto blob = blobs->ItemByIndex(i);
        if (!blob)
            continue;
        if (!blobs->lastFileError().isEmpty()) {
            QTextStream(stderr) << blobs->lastFileError() << '\n';
            allWritten = false;
        } else {
            out << QFileInfo(blobs->lastFilePath()).fileName() << '\n';
        }
    }
    return allWritten;
}

int blobsCommand(const QStringList& args)
{
    if (args.size() != 2)
        return plantool::usageError();
    if (!QFileInfo(args.at(1)).isDir()) {
        QTextStream(stderr) << "no folder " << args.at(1) << '\n';
        return 1;
    }
    PlanData plan;
    if (!plantool::openPlan(plan, args.at(0)))
        return 1;
    QTextStream out(stdout);
    const QString folder = args.at(1);
    IData& data = *plan.Data();
    bool allWritten = writeAll(data.Blobs(), folder, out);
    const auto topics = data.Topics();
    for (qint32 i = 1; i <= topics->Count(); ++i) {
        if (const auto topic = topics->ItemByIndex(i))
            allWritten = writeAll(topic->Blobs(), folder, out) && allWritten;
    }
    const std::shared_ptr<IcolOtherPlanElements> kinds[] = {
        data.CoverPage(), data.LegalPage(), data.TableOfContents(), data.Appendix(), data.MiscPlanElements()};
    for (const auto& pages : kinds) {
        // A plan kept in a word-processor document has no other plan elements.
        for (qint32 i = 1; pages && i <= pages->Count(); ++i) {
            if (const auto page = pages->ItemByIndex(i))
                allWritten = writeAll(page->Blobs(), folder, out) && allWritten;
        }
    }
    return allWritten ? 0 : 1;
}

const plantool::Command registered("blobs", "blobs FILE DIR", blobsCommand);

} // namespace
