#pragma once

// Two plans compared as a user meets them, whichever kind of file holds them: item by item (its place, kind, title,
// text, boxes and flags) and the workbook cell by cell.
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace shelltest {

/** One item of a plan as two plans are compared by. */
struct PlanEntry
{
    int level = 0;
    int type = 0;
    /**
     * The item's own id, and its parent's; the appendix and the contents page by their kind, as each form names them
     * in its own way, and an item the user added by its title, as each plan gives it an id of its own.
     */
    QString id;
    QString parent;
    QString title;
    QString text;
    /** What else the user set: the user's flag, a page break, a table's range, a chart's boxes or its own format. */
    QStringList fields;

    bool operator==(const PlanEntry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PlanEntry& entry)
{
    return out << entry.level << ' ' << entry.type << ' ' << entry.id.toStdString() << " under "
               << entry.parent.toStdString() << " \"" << entry.title.toStdString() << "\" "
               << entry.text.left(60).toStdString() << " [" << entry.fields.join(u' ').toStdString() << ']';
}

/** A topic's text as a reader sees it: its words, without the markup either form writes them in. */
inline QString readText(QString html)
{
    html.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return html.simplified();
}

/** The boxes of a tree chart's own XML, each as its title and subtitle. */
inline QStringList treeChartBoxes(const QString& chartXml)
{
    platform::xml::XmlDocument chart;
    if (!chart.loadXML(QString(chartXml).replace(QStringLiteral("]]&gt;"), QStringLiteral("]]>"))))
        return {QStringLiteral("(unread)")};
    QStringList boxes;
    for (const auto& node : chart.documentElement().selectNodes(QStringLiteral("//node")))
        boxes << node.selectSingleNode(QStringLiteral("title")).text() + u'/' +
                     node.selectSingleNode(QStringLiteral("subtitle")).text();
    return boxes;
}

/** A chart's own format, as a digest of what its format file holds; "default" when it draws the default one. */
inline QString chartFormat(WXN8_PlanData::ChartItem& chart)
{
    if (chart.UseDefaultFormat())
        return QStringLiteral("default");
    const auto blobs = chart.Blobs();
    for (qint32 i = 1; blobs && i <= blobs->Count(); ++i) {
        const auto blob = blobs->ItemByIndex(i);
        if (blob && blob->extension() == WXN8_PlanData::BlobItem::chartFormatExtension())
            return QString::fromLatin1(
                QCryptographicHash::hash(blob->pictureBytes(), QCryptographicHash::Sha1).toHex().left(12));
    }
    return QStringLiteral("none");
}

/** What the user set of an item beside its title and text. */
inline QStringList entryFields(WXN8_PlanData::IData& data, const WXN8_PlanData::OutlineNodeItem& node)
{
    const auto flag = [](const char* name, bool on) { return on ? QString::fromLatin1(name) : QString(); };
    const QString id = node.ID().section(u'.', -1);
    QStringList fields;
    switch (node.NodeType()) {
    case WXN8_PlanData::nodeTopic:
        if (const auto topic = data.Topics()->Item(id))
            fields << flag("added", topic->IsAddedByUser()) << flag("pagebreak", topic->PrintPageBreak());
        break;
    case WXN8_PlanData::nodeTable:
        if (const auto table = data.Tables()->Item(id))
            fields << flag("added", table->IsAddedByUser()) << QStringLiteral("range=") + table->PrintRange()
                   << QStringLiteral("views=") + QString::number(table->View());
        break;
    case WXN8_PlanData::nodeChart:
        if (const auto chart = data.Charts()->Item(id))
            fields << flag("added", chart->IsAddedByUser()) << QStringLiteral("format=") + chartFormat(*chart);
        break;
    case WXN8_PlanData::nodeOrgChart:
    case WXN8_PlanData::nodeStrategyPyramid: {
        const auto charts = node.NodeType() == WXN8_PlanData::nodeOrgChart ? data.OrgCharts() : data.StrategyPyramids();
        if (const auto chart = charts->Item(id))
            fields << flag("added", chart->IsAddedByUser()) << flag("pagebreak", chart->PrintPageBreak())
                   << treeChartBoxes(chart->Value());
        break;
    }
    default:
        break;
    }
    fields.removeAll(QString());
    return fields;
}

/** The plan's outline, item by item, with each topic's text and what the user set of each item. */
inline QList<PlanEntry> planEntries(const QString& file)
{
    WXN8_PlanData::PlanData plan;
    if (!plan.OpenPlan(file) || !plan.Outline())
        return {};
    plan.Outline()->Refresh();
    QHash<QString, int> types;
    QHash<QString, QStringList> fields;
    QHash<QString, QString> titles;
    for (const auto& node : plan.Outline()->Nodes()->items()) {
        types.insert(node->ID(), node->NodeType());
        fields.insert(node->ID(), entryFields(*plan.Data(), *node));
        titles.insert(node->ID(), node->Title());
    }
    const auto named = [&](const QString& id) -> QString {
        const int type = types.value(id);
        if (type == WXN8_PlanData::nodeAppendix)
            return QStringLiteral("appendix");
        if (type == WXN8_PlanData::nodeTOC)
            return QStringLiteral("contents");
        if (fields.value(id).contains(QStringLiteral("added")))
            return QStringLiteral("added ") + titles.value(id);
        return id.section(u'.', -1);
    };
    QList<PlanEntry> entries;
    for (const auto& node : plan.Outline()->Nodes()->items()) {
        PlanEntry entry;
        entry.level = node->Level();
        entry.type = node->NodeType();
        entry.id = named(node->ID());
        entry.parent = node->ParentID() == node->ID() ? QString() : named(node->ParentID());
        // The pages and the appendix are titled by each form as it titles them.
        if (entry.type == WXN8_PlanData::nodeTopic || entry.type == WXN8_PlanData::nodeTable ||
            entry.type == WXN8_PlanData::nodeChart || entry.type == WXN8_PlanData::nodeOrgChart ||
            entry.type == WXN8_PlanData::nodeStrategyPyramid)
            entry.title = node->Title();
        if (entry.type == WXN8_PlanData::nodeTopic) {
            if (const auto topic = plan.Data()->Topics()->Item(node->ID()))
                entry.text = readText(topic->Text());
        }
        entry.fields = fields.value(node->ID());
        entries << entry;
    }
    plan.ClosePlan();
    return entries;
}

inline void expectSameEntries(const QList<PlanEntry>& expected, const QList<PlanEntry>& actual, const char* what)
{
    EXPECT_EQ(actual.size(), expected.size()) << what;
    for (qsizetype i = 0; i < qMin(expected.size(), actual.size()); ++i)
        EXPECT_EQ(actual.at(i), expected.at(i)) << what << ", item " << i;
}

/** Every cell of a workbook file as "sheet!row,column=entry|value", in order. */
inline QStringList workbookCells(const QString& file)
{
    QStringList cells;
    try {
        const auto book = platform::sheet::io::WorkbookFile::load(file);
        for (int sheet = 1; sheet <= book->sheetCount(); ++sheet) {
            for (int row = 1; row <= book->lastUsedRow(sheet); ++row) {
                for (int column = 1; column <= book->lastUsedColumn(sheet); ++column) {
                    const QString entry = book->entry(sheet, row, column);
                    if (entry.isEmpty())
                        continue;
                    // A figure to eight digits: the interest the cash flow works out in turns settles a little
                    // differently from one recalculation to the next.
                    const platform::sheet::Value value = book->value(sheet, row, column);
                    const QString shown = value.isNumber() ? QString::number(value.number(), 'g', 8) : value.toText();
                    cells << book->sheetName(sheet) + u'!' + QString::number(row) + u',' + QString::number(column) +
                                 u'=' + entry + u'|' + shown;
                }
            }
        }
    } catch (const std::exception& error) {
        cells << QString::fromUtf8(error.what());
    }
    return cells;
}

/** The cells where two workbooks differ, at most a few of them; empty when they hold the same. */
inline QStringList cellDifferences(const QStringList& expected, const QStringList& actual)
{
    QStringList differences;
    const QSet<QString> wanted(expected.begin(), expected.end());
    const QSet<QString> found(actual.begin(), actual.end());
    for (const QString& cell : expected) {
        if (!found.contains(cell) && differences.size() < 8)
            differences << QStringLiteral("lacks ") + cell.left(160);
    }
    for (const QString& cell : actual) {
        if (!wanted.contains(cell) && differences.size() < 16)
            differences << QStringLiteral("holds ") + cell.left(160);
    }
    return differences;
}

} // namespace shelltest
