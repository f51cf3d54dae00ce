// plantool serialize FILE: the whole-plan text of the plan, as the store writes it.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QFile>
#include <QtCore/QTextStream>

using namespace Qt::StringLiterals;
using WXN8_PlanData::PlanData;

namespace {

int serializeCommand(const QStringList& args)
{
    if (args.size() != 1)
        return plantool::usageError();
    PlanData plan;
    // Opens the plan directly so that the plan's own error description can be added to the
    // message; it stays empty when there is no error node.
    if (!plan.OpenPlan(args.at(0)) || !plan.Data()) {
        const platform::xml::XmlNode error = plan.Error();
        QTextStream(stderr) << "cannot open " << args.at(0) << ": "
                            << (error.isNull() ? QString() : error.selectSingleNode(u"description"_s).text()) << '\n';
        return 1;
    }
    QFile out;
    // The text is written as UTF-8 bytes through a QFile, so no text stream chooses the encoding.
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    out.write(plan.Data()->Serialize().toUtf8());
    // This line feed ends the output and is not part of the plan's text.
    out.write("\n");
    return 0;
}

const plantool::Command registered("serialize", "serialize FILE", serializeCommand);

} // namespace
