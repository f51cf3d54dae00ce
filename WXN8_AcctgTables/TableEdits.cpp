#include "WXN8_AcctgTables/TableEdits.h"

#include "WXN8_AcctgTables/BlockRows.h"

#include "platform/com/ItemId.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_AcctgTables::TableEdits {

namespace {

// The past performance table's year columns, after the row's name.
constexpr int kPastYears = 3;

/** The item's new save id: the workbook reads again only a table whose id changed. */
QString renewed(XmlDocument& item)
{
    const XmlNode root = item.documentElement();
    XmlNode stamp = root.selectSingleNode(u"lastsavedid"_s);
    if (stamp.isNull())
        stamp = XmlNode(root).appendChild(item.createElement(u"lastsavedid"_s));
    stamp.setText(com::NewItemID());
    return root.xml();
}

bool isFormula(const QString& text)
{
    return text.trimmed().startsWith(u'=');
}

/** The cell's figure; 0 for an empty cell and for a text that is no number. */
double figureOf(const QString& text)
{
    bool ok = false;
    const double plain = text.trimmed().toDouble(&ok);
    return ok ? plain : QLocale(QLocale::English, QLocale::UnitedStates).toDouble(text.trimmed());
}

} // namespace

QString withoutUnits(const QString& tableItem)
{
    XmlDocument item;
    if (!item.loadXML(tableItem))
        return QString();
    for (const QString& id : {u"db_sales_units"_s, u"db_sales_prices"_s, u"db_sales_costs"_s}) {
        const XmlNode block = BlockRows::findBlockAnywhere(item.documentElement(), id);
        for (const XmlNode& row : BlockRows::elementChildren(block)) {
            const QList<XmlNode> cells = BlockRows::elementChildren(row);
            // The first cell is the product's name.
            for (int i = 1; i < cells.size(); ++i) {
                if (BlockRows::isNumberText(cells.at(i).text()))
                    BlockRows::setCell(row, i, u"0"_s);
            }
        }
    }
    return renewed(item);
}

QString pastYearsMoved(const QString& tableItem, int years, bool* dropped)
{
    if (dropped)
        *dropped = false;
    XmlDocument item;
    if (!item.loadXML(tableItem))
        return QString();
    for (const char* name :
         {"sales", "shorttermassets", "longtermassets", "liabilities", "longtermliabilities", "capital"}) {
        const XmlNode block =
            BlockRows::findBlockAnywhere(item.documentElement(), u"db_pastperformance_"_s + QLatin1StringView(name));
        for (const XmlNode& row : BlockRows::elementChildren(block)) {
            QStringList figures;
            for (int year = 1; year <= kPastYears; ++year)
                figures << BlockRows::cellText(row, year);
            if (BlockRows::elementChildren(row).size() <= kPastYears ||
                std::any_of(figures.cbegin(), figures.cend(), isFormula))
                continue;
            for (int year = 1; year <= kPastYears; ++year) {
                const int from = year - years;
                BlockRows::setCell(row, year, from >= 1 && from <= kPastYears ? figures.at(from - 1) : u"0"_s);
                const int to = year + years;
                if (dropped && (to < 1 || to > kPastYears) && figureOf(figures.at(year - 1)) != 0)
                    *dropped = true;
            }
        }
    }
    return renewed(item);
}

} // namespace WXN8_AcctgTables::TableEdits
