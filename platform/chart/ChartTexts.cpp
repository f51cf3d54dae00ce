/*
 * Looks up chart texts in one table, built on the first call and kept for the process.
 */
#include "platform/chart/ChartTexts.h"

#include "platform/xml/ModuleTexts.h"

namespace platform::chart {

namespace {

const int anchor = 0;

} // namespace

QString chartText(const QString& id)
{
    static const platform::xml::ModuleTexts texts(QStringLiteral("ChartTexts.xml"), &anchor);
    return texts.text(id);
}

} // namespace platform::chart
