/*
 * Looks up message texts by id in ODBCAcctg.xml, through one table built on the first call.
 */
#include "WXN8_ODBCAcctg/ODBCAcctgTexts.h"

#include "platform/xml/ModuleTexts.h"

namespace WXN8_ODBCAcctg {

namespace {

const int anchor = 0;

} // namespace

QString odbcAcctgText(const QString& id)
{
    static const platform::xml::ModuleTexts texts(QStringLiteral("ODBCAcctg.xml"), &anchor);
    return texts.text(id);
}

} // namespace WXN8_ODBCAcctg
