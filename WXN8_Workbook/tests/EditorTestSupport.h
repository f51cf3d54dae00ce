#pragma once

#include "MasterTestSupport.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/editor/SpreadsheetUndoRedo.h"

#include "platform/sheet/grid/GridWidget.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>

namespace editortest {

using namespace mastertest;

/** Every message box the editor shows, answered from a list (Yes when it runs out). */
struct MessageLog
{
    MessageLog()
    {
        WXN8_Workbook::EditorHooks::current().message = [this](const WXN8_Workbook::EditorMessage& message) {
            shown << message;
            return answers.isEmpty() ? WXN8_Workbook::EditorAnswer::Yes : answers.takeFirst();
        };
        WXN8_Workbook::EditorHooks::current().input = [this](const WXN8_Workbook::EditorMessage& message,
                                                             const QString& defaultAnswer) {
            shown << message;
            offered << defaultAnswer;
            return inputs.isEmpty() ? std::nullopt : inputs.takeFirst();
        };
    }
    ~MessageLog() { WXN8_Workbook::EditorHooks::reset(); }

    QStringList prompts() const
    {
        QStringList out;
        for (const auto& message : shown)
            out << message.prompt;
        return out;
    }

    QStringList ids() const
    {
        QStringList out;
        for (const auto& message : shown)
            out << message.id;
        return out;
    }

    QList<WXN8_Workbook::EditorMessage> shown;
    QList<WXN8_Workbook::EditorAnswer> answers;
    /** Answers of input boxes in turn; Cancel when it runs out. */
    QList<std::optional<QString>> inputs;
    /** The default answers the input boxes offered. */
    QStringList offered;
};

/** The table editor over a copy of a sample's workbook (the bakery's unless named), with every table in its title
 * list. */
struct SeedEditor
{
    explicit SeedEditor(const QString& source = workbooktest::sampleBookPath()) : seed(source)
    {
        editor.resize(900, 500);
        bound = editor.Init(&seed.master);
        auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
        for (const auto& entry : seed.master.tableRegistry()) {
            const auto table = editor.definition(entry->ID);
            titles->add(WXN8_Workbook::TableTitle{entry->ID, table ? table->Title() : QString(), false, QString()},
                        entry->ID);
        }
        editor.LoadTitles(titles);
    }

    /** Shows the editor in a window, so that keys and focus reach it. */
    void show()
    {
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        grid()->setFocus();
        QApplication::processEvents();
    }

    platform::sheet::grid::GridWidget* grid() const { return editor.Workbook(); }
    platform::sheet::View& gridView() const { return grid()->view(); }
    platform::sheet::Book& book() { return seed.book(); }
    /** The shown text of a cell of a sheet of the workbook. */
    QString shown(const QString& sheet, int row, int col) { return book().formattedText(seed.sheet(sheet), row, col); }
    double number(const QString& sheet, int row, int col) { return book().value(seed.sheet(sheet), row, col).number(); }
    /** Selects one cell of the grid as a click would. */
    void select(int row, int col) { gridView().SetSelection(row, col, row, col); }

    MessageLog messages;
    SampleMaster seed;
    WXN8_Workbook::Spreadsheet editor;
    bool bound = false;
};

/** Where screenshots of the editor go: the build folder, never the repository. */
inline QString screenshot(const QString& name)
{
    const QString folder = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

} // namespace editortest
