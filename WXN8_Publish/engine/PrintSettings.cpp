/*
 * Keeps header and footer text with each percent sign before a space doubled, and undoes that on
 * reading, so callers get back what they set.
 */
#include "WXN8_Publish/engine/PrintSettings.h"

#include "platform/com/ClassRegistry.h"

using namespace Qt::StringLiterals;

namespace WXN8_Publish {

WXN8_REGISTER_CLASS("WXN8_Publish.PrintSettings", PrintSettings);

PrintSettings::PrintSettings(QObject* parent) : QObject(parent) {}

// "5% off" becomes "5%% off", while "%d" or a percent sign at the end of the text stays as it is.
QString PrintSettings::doublePercent(const QString& text)
{
    return QString(text).replace(u"% "_s, u"%% "_s);
}

QString PrintSettings::Header() const
{
    return UseHeaderAndFooter ? QString(m_header).replace(u"%% "_s, u"% "_s) : QString();
}

void PrintSettings::setHeader(const QString& header)
{
    m_header = doublePercent(header);
}

QString PrintSettings::Footer() const
{
    return UseHeaderAndFooter ? QString(m_footer).replace(u"%% "_s, u"% "_s) : QString();
}

void PrintSettings::setFooter(const QString& footer)
{
    m_footer = doublePercent(footer);
}

} // namespace WXN8_Publish
