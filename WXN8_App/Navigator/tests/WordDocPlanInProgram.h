#pragma once

// A plan kept in a word-processor document in the program in this process, edited as a plan file is: the outline's
// Insert, the table, topic and organisation chart editors, and what the saved files hold of the edits.
#include "ProgramInProcess.h"
#include "TopicEditorInProgram.h"
#include "TreeChartInProgram.h"

#include "WXN8_App/PageView/TableWrap.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/frmInsert.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QMap>
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace programtest {

inline const QString kSampleObjectives = QStringLiteral("10000000000000000000000000000110");
inline const QString kSampleMission = QStringLiteral("10000000000000000000000000000120");
/** The sample organisation chart's Production department. */
inline const QString kSampleProduction = QStringLiteral("5C000000000000000000000000000002");

/** The boxes' titles of a tree chart's own XML. */
inline QStringList boxesOf(const QString& chartXml)
{
    platform::xml::XmlDocument chart;
    if (!chart.loadXML(QString(chartXml).replace(QStringLiteral("]]&gt;"), QStringLiteral("]]>"))))
        return {QStringLiteral("(unread)")};
    QStringList titles;
    for (const auto& node : chart.documentElement().selectNodes(QStringLiteral("//node/title")))
        titles << node.text();
    return titles;
}

/** The boxes of the plan's organisation chart `id` as a plan of the file reads them, without the program. */
inline QStringList savedBoxes(const QString& file, const QString& id)
{
    WXN8_PlanData::PlanData plan;
    if (!plan.OpenPlan(file))
        return {QStringLiteral("(unopened)")};
    const auto chart = plan.Data()->OrgCharts()->Item(id);
    return chart ? boxesOf(chart->Value()) : QStringList{QStringLiteral("(none)")};
}

/** The picture a document shows in the body of an item; empty when it shows none. */
inline QByteArray documentPicture(const QString& document, const QString& id)
{
    platform::wordproc::DocxReader reader;
    const auto read = reader.load(document);
    const auto body = read ? read->bookmark(QStringLiteral("WxnBody") + id) : std::nullopt;
    if (!body)
        return {};
    const auto& blocks = read->sections().at(body->section).blocks;
    for (int b = body->first; b <= body->last && b < blocks.size(); ++b) {
        for (const auto& run : blocks.at(b).paragraph.runs) {
            if (run.kind == platform::wordproc::Run::Kind::Picture)
                return run.picture.bytes;
        }
    }
    return {};
}

/** The program with the table editor and the outline's Insert as a user meets them. */
struct ItemsProgram : TreeChartProgram
{
    using TreeChartProgram::TreeChartProgram;

    WXN8_PlanData::PlanData& plan() const { return *app->Document()->Plandata(); }
    platform::sheet::Book& book() const { return app->Document()->Workbook()->BookViewMaster()->BookView()->book(); }
    platform::sheet::grid::GridWidget* grid() const
    {
        auto* host =
            qobject_cast<WXN8_App::PageView::TableWrap*>(window()->PageView()->GetWorkspace()->GetTableEditor());
        return host ? host->TableEditor()->Workbook() : nullptr;
    }
    /** A box of the organisation chart shown, picked with the focus in the chart, then renamed. */
    void renameBox(QTreeWidgetItem* box, const QString& title, const QString& subtitle)
    {
        auto* tree = editor()->TreeView1();
        QApplication::setActiveWindow(window());
        tree->setFocus();
        tree->setCurrentItem(box);
        nameCommand(QStringLiteral("rename"), title, subtitle, true);
    }
    /** Insert, a new item of the type titled `title` below the outline's item `target`; the new item's id. */
    QString insert(qint32 type, const QString& target, const QString& title)
    {
        WXN8_Outline::Outline::setInsertDialogRunner([title](WXN8_Outline::frmInsert& dialog) {
            dialog.findChild<QRadioButton*>(QStringLiteral("optChoice0"))->click();
            dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(title);
            dialog.accept();
        });
        const auto noRunnerAfter = qScopeGuard([] { WXN8_Outline::Outline::setInsertDialogRunner({}); });
        click(target);
        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(window()->Navigator());
        pane->planOutline()->superOutline()->outline()->InsertNode(type, target, true);
        const QString id = window()->PageView()->GetWorkspace()->currentId();
        return id == target ? QString() : id;
    }
    /** A figure typed into a cell of the shown table, ended with Return. */
    void type(int row, int col, const QString& figure) const
    {
        auto* table = grid();
        ASSERT_NE(table, nullptr);
        QTest::mouseClick(table->viewport(),
                          Qt::LeftButton,
                          {},
                          table->cellRect(row, col).center() - table->viewport()->geometry().topLeft());
        QTest::keyClicks(table, figure);
        QTest::keyClick(table, Qt::Key_Return);
    }
    /** Words typed at the end of the text of the outline's topic `id`, in the topic editor. */
    void typeIntoTopic(const QString& id, const QString& words)
    {
        click(id);
        WXN8_EditText::EditText* editor = topicEditor(*this);
        QWidget* keys = topicKeys(*this);
        ASSERT_NE(keys, nullptr);
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        QTest::mouseClick(keys, Qt::LeftButton, {}, QPoint(40, 12));
        auto range = editor->Document()->bodyRange();
        range->collapse(false);
        range->select();
        QTest::keyClicks(keys, words);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(words); }, 30000))
            << editor->Text().toStdString();
    }
    /** A cell of the sheet of a table a user added, as the plan's workbook holds it. */
    QString usersCell(const QString& sheetName, int row, int col) const
    {
        const int sheet = book().sheetIndex(sheetName);
        return sheet > 0 ? book().entry(sheet, row, col) : QStringLiteral("(no sheet ") + sheetName + u')';
    }
    /** The outline's item titled `title`; empty when there is none. */
    QString itemTitled(const QString& title) const
    {
        plan().Outline()->Refresh();
        for (const auto& node : plan().Outline()->Nodes()->items()) {
            if (node->Title() == title)
                return node->ID();
        }
        return QString();
    }
};

struct Inserted
{
    QString table;
    QString topic;
    QString chart;
};

/**
 * The user's edits of the outline's items: Production of the organisation chart renamed, a table "Rounds" under
 * Objectives with 12 typed into it, a topic "Catering" under Mission and below it an organisation chart
 * "Catering team" whose top box is renamed.
 */
inline Inserted editItems(ItemsProgram& program)
{
    Inserted inserted;
    program.click(programtest::kSampleOrgChart);
    auto* tree = program.editor()->TreeView1();
    program.renameBox(tree->nodeById(kSampleProduction), QStringLiteral("Bakehouse"), QString());

    inserted.table = program.insert(WXN8_PlanData::nodeTable, kSampleObjectives, QStringLiteral("Rounds"));
    program.type(2, 2, QStringLiteral("12"));
    inserted.topic = program.insert(WXN8_PlanData::nodeTopic, kSampleMission, QStringLiteral("Catering"));
    inserted.chart = program.insert(WXN8_PlanData::nodeOrgChart, inserted.topic, QStringLiteral("Catering team"));
    program.renameBox(tree->topLevelItem(0), QStringLiteral("Ana Ruiz"), QStringLiteral("Head of Catering"));
    return inserted;
}

/**
 * What a reader sees of a document's tables, charts and tree charts, by bookmark: the text of every paragraph and cell
 * and a digest of every picture; with `look`, also each paragraph's style, type size and bold, and each table's style
 * and column widths.
 */
inline QMap<QString, QString> shownItems(const QString& file, bool look = true)
{
    using namespace platform::wordproc;
    DocxReader reader;
    const std::optional<WordDocument> document = reader.load(file);
    if (!document)
        return {{QStringLiteral("(unread)"), reader.error()}};
    const auto styleName = [&document](const QString& id) {
        const Style* style = document->style(id);
        return style ? style->name : id;
    };
    const auto paragraphText = [&styleName, look](const Paragraph& paragraph) {
        QString text = look ? styleName(paragraph.style) + u':' + paragraph.text() : paragraph.text();
        for (const Run& run : paragraph.runs) {
            if (look && run.kind == Run::Kind::Text && !run.text.isEmpty())
                text += QStringLiteral(" {") + QString::number(run.format.size) +
                        (run.format.bold ? QStringLiteral(" bold}") : QStringLiteral("}"));
        }
        for (const Run& run : paragraph.runs) {
            if (run.kind == Run::Kind::Picture)
                text +=
                    QStringLiteral("[picture ") +
                    QString::fromLatin1(QCryptographicHash::hash(run.picture.bytes, QCryptographicHash::Sha1).toHex()) +
                    u']';
        }
        return text;
    };
    QMap<QString, QString> items;
    for (const Bookmark& mark : document->bookmarks()) {
        const QString kind = mark.name.left(8).toLower();
        if (!QStringList{QStringLiteral("wxntable"),
                         QStringLiteral("wxnappdx"),
                         QStringLiteral("wxnchart"),
                         QStringLiteral("wxnorgch"),
                         QStringLiteral("wxnpyram")}
                 .contains(kind))
            continue;
        QStringList lines;
        const QList<Block>& blocks = document->sections().value(mark.section).blocks;
        for (int i = mark.first; i <= mark.last && i < blocks.size(); ++i) {
            const Block& block = blocks.at(i);
            if (block.kind == Block::Kind::Paragraph) {
                lines << paragraphText(block.paragraph);
                continue;
            }
            QStringList columns;
            for (double width : block.table.columns)
                columns << QString::number(qRound(width));
            if (look)
                lines << QStringLiteral("[table ") + styleName(block.table.style) + QStringLiteral(" columns ") +
                             columns.join(u',') + u']';
            for (const TableRow& row : block.table.rows) {
                QStringList cells;
                for (const TableCell& cell : row.cells) {
                    QStringList texts;
                    for (const Paragraph& paragraph : cell.paragraphs)
                        texts << paragraphText(paragraph);
                    cells << texts.join(u' ');
                }
                lines << cells.join(u'|');
            }
        }
        items.insert(mark.name, lines.join(u'\n'));
    }
    return items;
}

} // namespace programtest
