/*
 * Drives the built program through its option, property and template dialogs and checks what each
 * leaves behind. A test hands the fixture two scripts: actions that run menu commands or helper
 * calls, and answers for the prompts those actions raise. Once the program has ended, results are
 * read from outside it: by the plan probe, from the plan's raw text, from its workbook, from a
 * printed PDF or from the user's settings. Checks on the plan or workbook depend on a save among
 * the actions, placed after the change they look for.
 */
#include "ShellMachine.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridGeometry.h"
#include "platform/sheet/grid/GridPainter.h"
#include "platform/sheet/io/WorkbookFile.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

// What the plan probe says of a plan file for the command and its arguments.
QString optionsProbe(const QStringList& arguments)
{
    // The first argument picks the listing (settings, othersettings, items, outline), the second
    // names the plan file, and items takes a kind as a third. Listed settings come as id, type and
    // value parted by tabs.
    QProcess tool;
    tool.start(testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s), arguments);
    // Blocks for at most a minute. If the tool can't start, the result is an empty string, so a
    // check that some text is present fails, while a check that text is absent would pass on its
    // own; pair the latter with a positive one.
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

/** A machine with the sample edition and a copy of its plan in the work folder. */
class MenuOptions : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from its own machine and
    // an unchanged plan.
    void SetUp() override
    {
        // The id has to match the /id=SBP that the runs pass on the command line.
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        machine.setMachine(u"RanOnce"_s, u"-1"_s);
        machine.setMachine(u"WebUpdate"_s, u"0"_s);
        machine.setMachine(u"FMK"_s, u"0"_s);
        plan = machine.path("work") + u"/bakery.sbp"_s;
        // The plan is the edition's default XML under another name. QFile::copy does not
        // overwrite, so this relies on the work folder holding no bakery.sbp yet.
        QFile::copy(machine.sampleEdition() + u"/default.xml"_s, plan);
        // QFile::copy carries over the source's permissions; a sample without a write bit would
        // otherwise give a plan that File_Save can't write.
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
        // The windows the runs answer are kept in the build folder to be looked at.
        machine.screenshots = testsupport::built(u"screenshots/program/"_s) +
                              QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Emptied first, so that a picture found after the run was taken by this run and not left
        // by an earlier one. The folder is named after the test, which keeps tests from clearing
        // each other's pictures.
        QDir(machine.screenshots).removeRecursively();
        QDir().mkpath(machine.screenshots);
    }
    // Answers are used up in the order the prompts appear: a comma parts one prompt from the next,
    // a semicolon the steps within one prompt. So "title=A;ok,ok" fills and accepts a first
    // dialog, then accepts a second. Actions are given without their enclosing element, which is
    // added here.
    RunResult run(const QString& answers, const QString& actions)
    {
        return machine.run({u"/id=SBP"_s, plan}, answers, u"<actions>"_s + actions + u"</actions>"_s);
    }
    // Reads the file as it is on disk, so it shows a change only after a run that saved. A file
    // that can't be opened reads as empty text.
    QString planText() const
    {
        QFile file(plan);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    ShellMachine machine;
    QString plan;
};

// CDATA lets the script keep its quotation marks and markup characters unescaped inside the
// actions XML. The id is the Sales Forecast's, the same one the next test looks up in the saved
// plan.
const QString kShowSales = u"<a type=\"script\"><![CDATA[Application.Helper.ShowItem "
                           u"\"20000000000000000000000000000400\", False]]></a>"_s;

TEST_F(MenuOptions, TablesAndTopicsTakeTheCurrencyAndTheDefaultFontChosenInTheirOptions)
{
    // The updatesetting action copies the symbol from the live workbook into a plan setting,
    // ProbeCurrency, because the probe reads plans and not the running workbook. It must stand
    // after Options_Tables, or it would copy the old symbol, and before File_Save, or the copy
    // would never reach the file.
    const RunResult result = run(
        // The table options, their currency question; the text options, the font question and the binding's own.
        u"cboCurrencyFormat=€;ok,ok,font=Georgia:12;ok,ok,yes"_s,
        kShowSales + u"<a type=\"invoke\">Options_Tables</a><a type=\"invoke\">Options_Topics</a>"
                     u"<a type=\"updatesetting\" datatype=\"8\" id=\"ProbeCurrency\"><value type=\"getsetting\" "
                     u"datasource=\"workbook\">PS_currencysymbol</value></a><a type=\"invoke\">File_Save</a>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt frmPropsTables"_s)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt Apply Currency Format"_s)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt Re-Apply Default Font"_s)) << result.errors.toStdString();
    const QString others = optionsProbe({u"othersettings"_s, plan});
    EXPECT_TRUE(others.contains(u"currencysymbol\t8\t€"_s)) << others.toStdString();
    // The othersettings listing shows values still escaped as XML, hence &lt; here; the settings
    // listing shows them decoded.
    EXPECT_TRUE(others.contains(u"defaultfont\t8\t&lt;fontformat name=\"Georgia\" ptsize=\"12\""_s))
        << others.toStdString();
    // The table editor wrote the symbol into the workbook the tables format their amounts with.
    EXPECT_TRUE(optionsProbe({u"settings"_s, plan}).contains(u"ProbeCurrency\t8\t€"_s))
        << optionsProbe({u"settings"_s, plan}).toStdString();
    // Every text item now names the font, not only the setting.
    EXPECT_GT(planText().count(u"Georgia"_s), 5);
    EXPECT_TRUE(QFileInfo::exists(machine.screenshots + u"/frmPropsTables.png"_s));
    EXPECT_TRUE(QFileInfo::exists(machine.screenshots + u"/frmPropsTopics.png"_s));
}

TEST_F(MenuOptions, ASaveJustAfterACurrencyChangeWritesEveryTableAsTheWorkbookHoldsIt)
{
    // Another table than the Sales Forecast shows while the symbol changes.
    const RunResult result = run(u"cboCurrencyFormat=C$;ok,ok"_s,
                                 u"<a type=\"script\"><![CDATA[Application.Helper.ShowItem "
                                 u"\"20000000000000000000000000001000\", False]]></a>"
                                 u"<a type=\"invoke\">Options_Tables</a><a type=\"invoke\">File_Save</a>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QString text = planText();
    // Cuts out this one table, from its opening tag to the next closing tag, so that symbols in
    // other tables can't decide the result.
    const qsizetype sales = text.indexOf(u"<tableitem id=\"20000000000000000000000000000400\">"_s);
    // Stops the test when the table is missing, as the cut below needs a valid start.
    ASSERT_GE(sales, 0);
    const QString item = text.mid(sales, text.indexOf(u"</tableitem>"_s, sales) - sales);
    // The tags are part of the match, so whole cells are compared: "<c>C$</c>" does not contain
    // "<c>$</c>", although "C$" contains "$". Together the two checks demand that the new symbol
    // is there and that no cell kept the old one.
    EXPECT_TRUE(item.contains(u"<c>C$</c>"_s)) << item.left(3000).toStdString();
    EXPECT_FALSE(item.contains(u"<c>$</c>"_s)) << item.left(3000).toStdString();
}

// A symbol longer than "$" typed in the table options: the saved profit and loss shows every figure whole in it.
TEST_F(MenuOptions, ALongerCurrencySymbolWidensTheColumnsItsFiguresNoLongerFit)
{
    const RunResult result =
        run(u"cboCurrencyFormat=C$;ok,ok"_s,
            u"<a type=\"script\"><![CDATA[Application.Helper.ShowItem \"20000000000000000000000000001000\", False]]>"
            u"</a><a type=\"invoke\">Options_Tables</a><a type=\"invoke\">File_Save</a>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // The workbook lies beside the plan under the same base name: dropping the four characters of
    // ".sbp" turns bakery.sbp into bakery.xlsx.
    const auto book = platform::sheet::io::WorkbookFile::load(plan.chopped(4) + u".xlsx"_s);
    ASSERT_TRUE(book);
    platform::sheet::View view;
    view.AttachBook(book->handle());
    view.setCurrentSheet(book->sheetIndex(u"Profit and Loss"_s));
    const int sheet = view.CurrentSheet();
    ASSERT_GT(sheet, 0);
    // Spreadsheet column widths are counted in characters of the workbook's default font, so the
    // geometry needs that font to give the pixels a user would see.
    const platform::sheet::grid::GridGeometry geometry(
        view, platform::sheet::grid::cellFont(book->defaultFontName(), book->defaultFontSize(), false, false, false));
    const platform::sheet::grid::GridPainter painter(*book, sheet);
    // Counts the figures really measured, since the loop below passes over many cells.
    int figures = 0;
    for (int row = 4; row <= book->lastUsedRow(sheet); ++row) {
        for (int col = 3; col <= 17; ++col) {
            // Only numbers in visible cells matter: a hidden row or column has no pixels, and its
            // figures would fail the width check without anyone seeing them.
            if (!book->value(sheet, row, col).isNumber() || geometry.columnPixels(col) == 0 ||
                geometry.rowPixels(row) == 0)
                continue;
            // Takes the text as painted, with the cell's number format applied, because the symbol
            // comes from the format and not from the number. Numbers shown without the symbol are
            // passed over.
            const QString text = painter.shownText(row, col);
            if (!text.contains(u"C$"_s))
                continue;
            // Width is measured in the cell's own font, as a bold figure needs more room. A text
            // 60 pixels wide needs a column of at least 66.
            ++figures;
            // The grid keeps three pixels clear at each side of a cell's text.
            EXPECT_LE(QFontMetrics(painter.fontOf(book->format(sheet, row, col))).horizontalAdvance(text) + 6,
                      geometry.columnPixels(col))
                << row << "," << col << " " << text.toStdString();
        }
    }
    // Guards the loop itself: if the symbol had never reached the formats, every cell would be
    // skipped and no width check would fail.
    EXPECT_GT(figures, 100);
}

// Takes the script route to the same setting: no dialog opens, so the run gets no answers.
TEST_F(MenuOptions, TableOptionsAppliedByTheHelperReachTheTableEditor)
{
    // The font format is itself XML stored as text, so it is escaped inside its value element. The
    // CDATA section around the script keeps that escaping intact until the helper receives it.
    const QString options =
        u"<tablesettings><setting id=\"currencysymbol\"><type>8</type><value>£</value></setting>"
        u"<setting id=\"entrycellformat\"><type>8</type><value>&lt;fontformat name=\"Arial\" ptsize=\"10\"/&gt;"
        u"</value></setting></tablesettings>"_s;
    // Inside a script string a quotation mark is written twice, so id="currencysymbol" is passed
    // as id=""currencysymbol"". The replacement works on a copy because QString::replace changes
    // the string it is called on.
    const RunResult result =
        run(QString(),
            kShowSales + u"<a type=\"script\"><![CDATA[Application.Helper.ApplyTableOptions \""_s +
                QString(options).replace(u"\""_s, u"\"\""_s) +
                u"\"]]></a><a type=\"updatesetting\" datatype=\"8\" id=\"ProbeCurrency\"><value type=\"getsetting\" "
                u"datasource=\"workbook\">PS_currencysymbol</value></a><a type=\"invoke\">File_Save</a>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(optionsProbe({u"settings"_s, plan}).contains(u"ProbeCurrency\t8\t£"_s))
        << optionsProbe({u"settings"_s, plan}).toStdString() << result.errors.toStdString();
}

TEST_F(MenuOptions, TextOptionsAppliedByTheHelperRewriteTheTopics)
{
    const QString options =
        u"<options><topicsettings><setting id=\"paradoublespace\"><type>11</type><value>False</value></setting>"
        u"<setting id=\"defaultfont\"><type>8</type><value>&lt;fontformat name=\"Georgia\" ptsize=\"11\"/&gt;"
        u"</value></setting></topicsettings></options>"_s;
    // The one answer is for the question whether to re-apply the default font; the helper still
    // asks it although no options dialog is shown.
    const RunResult result =
        run(u"yes"_s,
            u"<a type=\"script\"><![CDATA[Application.Helper.ApplyTextOptions \""_s +
                QString(options).replace(u"\""_s, u"\"\""_s) + u"\"]]></a><a type=\"invoke\">File_Save</a>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt Re-Apply Default Font"_s)) << result.errors.toStdString();
    // The setting alone could not account for more than five mentions; the rest must come from
    // rewritten topics.
    EXPECT_GT(planText().count(u"Georgia"_s), 5);
}

TEST_F(MenuOptions, TheProgramOptionsSetTheAutosaveTimer)
{
    // No save is asked for: these options belong to the user and not to the plan, so they are read
    // back from the user's settings.
    const RunResult result = run(u"txtInterval=3;ok"_s, u"<a type=\"invoke\">Options_Desktop</a>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(machine.value(Hive::User, u"AutoSaveInterval"_s), u"3"_s);
    // Only the interval is typed, yet autosave itself must also end up stored as on.
    EXPECT_EQ(machine.value(Hive::User, u"AutoSave"_s), u"-1"_s);
    EXPECT_TRUE(result.contains(u"Autosave interval 3 minutes"_s)) << result.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(machine.screenshots + u"/frmPropsDesktop.png"_s));
}

TEST_F(MenuOptions, ACustomHeaderFromThePrintOptionsIsPrintedWithItsFields)
{
    const QString pdf = machine.path("work") + u"/plan.pdf"_s;
    // The first answer opens the header dialog from within the print options, so the second answer
    // goes to that inner dialog before the first one's cancel is carried out. The script then
    // prints to the PDF, with line breaks parting its statements.
    const RunResult result = run(
        // The print options open the headers and footers dialog; its OK writes even when the options are cancelled.
        u"Command1=open;cancel,custom=1;left=Smith & Sons;center=Page [PAGE#];ok"_s,
        u"<a type=\"invoke\">Options_Print</a><a type=\"script\"><![CDATA[Set job = Application.PrintObject\n"
        u"job.Go Application.Document.Plandata.Outline.Nodes, 6, \""_s +
            pdf + u"\"\nSet Application.PrintObject = Nothing]]></a><a type=\"invoke\">File_Save</a>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt frmHeader"_s)) << result.errors.toStdString();
    // The header is stored as parts divided by bars: left, centre and an empty last part, hence
    // the closing bar. The page field is stored unfilled and only replaced when printing.
    EXPECT_TRUE(
        optionsProbe({u"othersettings"_s, plan}).contains(u"planheaderstring\t8\tSmith &amp; Sons|Page [PAGE#]|"_s))
        << optionsProbe({u"othersettings"_s, plan}).toStdString();
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None) << result.errors.toStdString();
    // Leaves room for a page without the header while still allowing the three headed pages asked
    // for below.
    ASSERT_GE(document.pageCount(), 4);
    // The body pages carry the header with the page number filled in.
    int headed = 0;
    bool numbered = false;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QString text = document.getAllText(page).text();
        // Checked on every page, before those without the header are skipped.
        EXPECT_FALSE(text.contains(u"[PAGE#]"_s)) << page;
        if (!text.contains(u"Smith & Sons"_s))
            continue;
        ++headed;
        // Once true it stays true, so one headed page with a number is enough. "Page 2" matches,
        // an unfilled "Page [PAGE#]" does not.
        numbered = numbered || text.contains(QRegularExpression(u"Page \\d+"_s));
    }
    EXPECT_GE(headed, 3);
    EXPECT_TRUE(numbered);
    EXPECT_TRUE(QFileInfo::exists(machine.screenshots + u"/frmHeader.png"_s));
}

TEST_F(MenuOptions, TheOtherOptionDialogsOpenFromTheMenuAndCancelChangesNothing)
{
    // Each dialog gets a change and is cancelled; the plan is then saved, so a change that a cancel kept would be
    // in the file.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    {
        // The time can only be set on an open file, and the block closes it before the program
        // starts. Setting it a day back makes a save visible however quickly the run ends.
        QFile file(plan);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Four commands open four dialogs, so there are four answers. The first two alter a margin and
    // a chart option before cancelling; the last two cancel at once.
    const RunResult result = run(u"txtMargin0=2.5;cancel,optDimensions0=1;cancel,cancel,cancel"_s,
                                 u"<a type=\"invoke\">Options_Print</a><a type=\"invoke\">Options_Charts</a>"
                                 u"<a type=\"invoke\">Options_OrgCharts</a><a type=\"invoke\">Options_Pyramids</a>"
                                 u"<a type=\"invoke\">File_Save</a>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    for (const QString& form : {u"frmPropsPrinting"_s, u"frmPropsCharts"_s, u"frmPropsTreeCharts"_s}) {
        EXPECT_TRUE(result.contains(u"prompt "_s + form)) << form.toStdString() << result.errors.toStdString();
        EXPECT_TRUE(QFileInfo::exists(machine.screenshots + u'/' + form + u".png"_s)) << form.toStdString();
    }
    EXPECT_FALSE(result.contains(u"error"_s)) << result.errors.toStdString();
    // Without proof of a save, the unchanged values below would only show that the file had not
    // been written.
    EXPECT_NE(QFileInfo(plan).lastModified(), old) << "the plan was saved";
    const QString saved = optionsProbe({u"othersettings"_s, plan});
    // The margin must still be 1.0 and not the 2.5 typed. The line break at the end pins the whole
    // value, so 1.05 would not match.
    EXPECT_TRUE(saved.contains(u"printsettings\tmargintop\t8\t1.0\n"_s)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(u"chartsettings\tcharts3D\t11\tTrue\n"_s)) << saved.toStdString();
}

TEST_F(MenuOptions, TopicPropertiesRenameTheTopicInTheOutline)
{
    const RunResult result =
        run(u"title=Our Bakery in Brief;pagebreak=1;ok"_s,
            u"<a type=\"script\"><![CDATA[Application.Helper.ShowItem \"10000000000000000000000000000100\", False]]>"
            u"</a><a type=\"invoke\">Edit_Properties</a><a type=\"invoke\">File_Save</a>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt frmPropsTopicItem"_s)) << result.errors.toStdString();
    // Id and title are matched together, so the new title must sit on the topic that was shown and
    // not on another.
    EXPECT_TRUE(optionsProbe({u"items"_s, plan, u"topics"_s})
                    .contains(u"10000000000000000000000000000100\tOur Bakery in Brief"_s))
        << optionsProbe({u"items"_s, plan, u"topics"_s}).toStdString();
    // The outline is probed apart from the topic, since a rename has to appear in both listings.
    EXPECT_TRUE(optionsProbe({u"outline"_s, plan}).contains(u"Our Bakery in Brief"_s))
        << optionsProbe({u"outline"_s, plan}).toStdString();
    EXPECT_TRUE(QFileInfo::exists(machine.screenshots + u"/frmPropsTopicItem.png"_s));
}

TEST_F(MenuOptions, TreeChartPropertiesRenameTheChart)
{
    // Same route as for a topic: the item shown last is the one whose properties Edit_Properties
    // opens, so ShowItem has to come first.
    const RunResult result =
        run(u"title=Who Bakes What;notes=Two bakers &amp; a shop assistant;ok"_s,
            u"<a type=\"script\"><![CDATA[Application.Helper.ShowItem \"50000000000000000000000000000100\", False]]>"
            u"</a><a type=\"invoke\">Edit_Properties</a><a type=\"invoke\">File_Save</a>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt frmPropsTreeChartItem"_s)) << result.errors.toStdString();
    EXPECT_TRUE(optionsProbe({u"items"_s, plan, u"orgcharts"_s}).contains(u"Who Bakes What"_s))
        << optionsProbe({u"items"_s, plan, u"orgcharts"_s}).toStdString();
    EXPECT_TRUE(QFileInfo::exists(machine.screenshots + u"/frmPropsTreeChartItem.png"_s));
}

} // namespace

namespace {

TEST_F(MenuOptions, APlanSavedAsATemplateIsListedExportedRemovedImportedAndStartsANewPlan)
{
    // The export's name is typed without its extension, which the manager adds.
    const QString typed = machine.path("work") + u"/bakery-starter"_s;
    const QString exported = typed + u".pdt"_s;
    // The third answer works through the whole template manager, and its steps raise prompts of
    // their own that take the answers after it: export takes the typed file name, remove takes
    // yes, and import takes the exported file. The removal comes before the import, so the
    // template examined below is the one that came back from the exported file.
    const RunResult first =
        run(u"title=Bakery Starter;description=A bakery plan to start from;ok,ok,"
            u"screenshot=1;export;remove;screenshot=2;import;screenshot=3,file:"_s +
                typed + u",yes,file:"_s + exported,
            u"<a type=\"updatesetting\" datatype=\"8\" id=\"PlanTitle\" value=\"Smith &amp; Sons Bakery\"/>"
            u"<a type=\"invoke\">File_SaveAsTemplate</a><a type=\"invoke\">Tools_Templates</a>"_s);
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_TRUE(first.contains(u"prompt frmSaveTemplate"_s)) << first.errors.toStdString();
    EXPECT_TRUE(first.contains(u"prompt prompt_templatecreated"_s)) << first.errors.toStdString();
    EXPECT_TRUE(first.contains(u"prompt prompt_remove"_s)) << first.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(exported)) << first.errors.toStdString();
    EXPECT_TRUE(first.contains(u"prompt file_open"_s)) << first.errors.toStdString();
    EXPECT_FALSE(first.contains(u"message "_s + u"This template"_s)) << first.errors.toStdString();

    // The template lives in the user's own folder, under the plan's id, registered for the user only.
    const QDir folder(machine.path("home") + u"/.local/share/Quendral Software/8.0/Templates"_s);
    const QStringList ids = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Exactly one folder: the removal took the first copy away and the import put one back. The
    // test must stop on an empty list, because taking its first entry would be invalid.
    ASSERT_EQ(ids.size(), 1) << folder.path().toStdString();
    const QString id = ids.first();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(id + u"/default.xml"_s)));
    EXPECT_NE(machine.value(Hive::User, QString(), u"UserTemplates\\"_s + id), u"<none>"_s);
    EXPECT_EQ(machine.value(Hive::Machine, QString(), id), u"<none>"_s);
    const QString seedSettings = optionsProbe({u"othersettings"_s, folder.filePath(id + u"/default.xml"_s)});
    // The seed must name the same id as the folder it lies in.
    EXPECT_TRUE(seedSettings.contains(u"TemplateID\t8\t"_s + id)) << seedSettings.toStdString();
    const QString seedPlan = optionsProbe({u"settings"_s, folder.filePath(id + u"/default.xml"_s)});
    EXPECT_TRUE(seedPlan.contains(u"PlanTitle\t8\tSmith & Sons Bakery"_s)) << seedPlan.toStdString();
    // The same listing has just shown TemplateID, so an empty listing can't make this check pass.
    EXPECT_FALSE(seedSettings.contains(u"PlanID"_s)) << seedSettings.toStdString();

    // A new plan from the template carries what the plan held.
    const QString fresh = machine.path("work") + u"/from-template.sbp"_s;
    // Calls the machine directly, as the fixture's run would open the existing plan. It has to be
    // the same machine, since the template is registered in that user's folder.
    const RunResult second =
        machine.run({u"/id=SBP"_s},
                    u"new"_s,
                    u"<actions><a type=\"script\"><![CDATA[Application.NewPlan \""_s + id +
                        u"\", False\nApplication.SavePlan \""_s + fresh + u"\", True]]></a></actions>"_s);
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    // The title was set only in the first run, so finding it here shows that it travelled through
    // the template.
    const QString settings = optionsProbe({u"settings"_s, fresh});
    EXPECT_TRUE(settings.contains(u"PlanTitle\t8\tSmith & Sons Bakery"_s)) << settings.toStdString();
    EXPECT_TRUE(optionsProbe({u"othersettings"_s, fresh}).contains(u"TemplateID\t8\t"_s + id))
        << optionsProbe({u"othersettings"_s, fresh}).toStdString();
}

} // namespace
