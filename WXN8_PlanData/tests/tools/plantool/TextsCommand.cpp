// plantool texts FILE: every topic's stored text, one "id<TAB>text" line per topic in the collection's order, with
// the text's backslashes, carriage returns and line feeds written as \\, \r and \n.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QTextStream>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;

namespace {

QString oneLine(const QString& text)
{
    QString line = text;
    return line.replace(u'\\', u"\\\\"_s).replace(u'\r', u"\\r"_s).replace(u'\n', u"\\n"_s);
}

int textsCommand(const QStringList& args)
{
    if (args.size() != 1)
        return plantool::usageError();
    PlanData plan;
    if (!plantool::openPlan(plan, args.at(0)))
        return 1;
    QTextStream out(stdout);
    const auto topics = plan.Data()->Topics();
    for (qint32 i = 1; i <= topics->Count(); ++i) {
        if (const auto topic = topics->ItemByIndex(i))
            out << topic->ID() << '\t' << oneLine(topic->Text()) << '\n';
    }
    return 0;
}

const plantool::Command registered("texts", "texts FILE", textsCommand);

} // namespace
