/*
 * Small lookups shared by the exchange sources: message texts, the text of a child node, and the
 * building of month-sum sets from a list reply.
 */
#include "WXN8_QB2004/QBDataExchangeHelpers.h"

#include "WXN8_QB2004/QB2004Texts.h"

#include "platform/acctg/RequestProcessor.h"

#include "platform/xml/XmlNodeList.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_AcctgTables::SubtotalsSet;

namespace WXN8_QB2004::detail {

QString errorText(const QString& id)
{
    return QB2004Texts::text(u"errors"_s, id);
}

QString processorErrorText(qint32 number, const QString& description)
{
    if (description.trimmed().isEmpty())
        return errorText(u"no-answer"_s).arg(number);
    // The refusal of an amount says in words what to correct; its number tells the user nothing.
    if (number == platform::acctg::kAmountBeyondBooks)
        return description;
    // The description is inserted last, so a percent marker inside it is not taken for a
    // placeholder.
    return errorText(u"numbered"_s).arg(number).arg(description);
}

QString childText(const XmlNode& node, const QString& path)
{
    if (node.isNull())
        return QString();
    const XmlNode found = node.selectSingleNode(path);
    return found.isNull() ? QString() : found.text();
}

std::unique_ptr<SubtotalsSet> buildSubtotalsList(const XmlDocument& list, bool employees)
{
    auto set = std::make_unique<SubtotalsSet>();
    const XmlNode root = list.documentElement();
    // An unusable list gives an empty set, not a null pointer, so lookups simply miss.
    if (root.isNull())
        return set;
    for (const XmlNode& entry : root.selectNodes(employees ? u"//EmployeeRet"_s : u"//AccountRet"_s)) {
        const XmlNode sublevel = entry.selectSingleNode(u"Sublevel"_s);
        const XmlNode name = entry.selectSingleNode(u"Name"_s);
        // An entry with no Sublevel counts as top-level. Accounts below level 0 get no record;
        // TopLevelAccountName leads their amounts to the ancestor's.
        if ((sublevel.isNull() || sublevel.text() == u"0"_s) && !name.isNull())
            set->add(name.text());
    }
    return set;
}

} // namespace WXN8_QB2004::detail
