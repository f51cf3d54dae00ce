// The bodies that edit the plan's workbook, on the seed plan and the seed workbook with the table editor bound.
#include "StepBodyFixture.h"

#include "Wxn8_TableWizard2/BodyWorkbook.h"
#include "Wxn8_TableWizard2/commonEditColumn.h"
#include "Wxn8_TableWizard2/commonForecaster.h"
#include "Wxn8_TableWizard2/commonInstruction.h"
#include "Wxn8_TableWizard2/commonLabelEdit.h"
#include "Wxn8_TableWizard2/commonList.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "Wxn8_TableWizard2/commonTextSetting.h"

#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_WizardFramework/NavBar.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/tools/Forecaster.h"
#include "WXN8_Workbook/tools/ToolHooks.h"
#include "WXN8_Workbook/tools/frmForecaster.h"
#include "common/ActionFailures.h"
#include "platform/com/ComError.h"
#include "platform/com/VariantArray.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/EventLoop.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

using namespace stepbodytest;
using namespace Wxn8_TableWizard2;
using platform::xml::XmlNode;

namespace {

// Item id of the table that holds db_personnel_pay. LabelEditor makes it the wrapper's item before
// Init and passes it to Init again, and after an insert the editor's CurrentID must still equal
// it.
const QString kPersonnel = QStringLiteral("20000000000000000000000000000500");

/** The seed plan with the table editor bound to its workbook, as the program's table host binds it. */
class WorkbookBodyTest : public StepBodyTest
{
protected:
    // The bodies edit the bakery's figures.
    WorkbookBodyTest() : StepBodyTest(true)
    {
        // The hook answers Ok at once, so a message from the editor cannot hold up a test waiting
        // for a click. It is set on state shared beyond this fixture, which is why the destructor
        // resets it.
        WXN8_Workbook::EditorHooks::current().message = [](const WXN8_Workbook::EditorMessage&) {
            return WXN8_Workbook::EditorAnswer::Ok;
        };
        // Messages from the bodies are collected in errors instead of being shown, so a test can
        // compare them or require that there are none. The lambda holds this, so the reporter must
        // not outlive the fixture.
        BodyWorkbook::setErrorReporter([this](QWidget*, const QString& message) { errors.append(message); });
        editor.resize(800, 400);
        wrapper().InitSpreadsheet(&editor);
        // Cleared after the binding, so that a later IsDirty tells of what a body or a test wrote
        // and not of the set-up.
        editor.setIsDirty(false);
    }
    ~WorkbookBodyTest() override
    {
        // A destructor's body runs before the members go, so the reporter is taken away while
        // errors still exists.
        BodyWorkbook::setErrorReporter({});
        WXN8_Workbook::EditorHooks::reset();
    }

    WXN8_Document::WorkbookWrapper& wrapper() { return *document->Workbook(); }
    platform::sheet::Book& book() { return wrapper().BookViewMaster()->BookView()->book(); }
    // Gives what is stored in the cell, not what is displayed: the owner's pay reads 2500 here and
    // $2,500 in a box. Row and col count on the sheet, not in a named range; the first row of
    // db_personnel_pay is sheet row 5, so the baker is in row 6.
    QString entry(const QString& sheet, int row, int col) { return book().entry(book().sheetIndex(sheet), row, col); }
    // Writes straight into the plan data without telling a body, so tests set what they need
    // before calling Init.
    void setPlanSetting(const QString& key, const QVariant& value)
    {
        document->Plandata()->Data()->PlanSettings()->Add(key, value);
    }
    // The tab reason matters: a line edit selects its whole text when focus arrives by Tab, and
    // several tests check that selection or type over it. Turning the event loop lets the work
    // queued by the focus change finish. Focusing a second box is also how the tests leave the
    // first.
    static void focus(QWidget* widget)
    {
        widget->setFocus(Qt::TabFocusReason);
        testsupport::turnEventLoop();
    }

    WXN8_Workbook::Spreadsheet editor;
    QStringList errors;
};

XmlNode listOf(const QString& xml)
{
    // The node handed back belongs to one of these documents, so they are static and outlive the
    // call. They are reused in a ring: the 17th call gets index 0 again and reloads it, so a node
    // should not be relied on after 16 further calls.
    static platform::xml::XmlDocument documents[16];
    static int next = 0;
    platform::xml::XmlDocument& document = documents[next++ % 16];
    document.loadXML(xml);
    return document.documentElement();
}

// ---------------------------------------------------------------------------------------------------------------
// The column editor

struct ColumnCase
{
    const char* name;
    // When set, this name takes the place of the sheet's names and a single row remains; with
    // dataRow at -1 its value is the range's first, $2,500.
    QString fixedName;
    // Row of the range to show, counted from 1, so 2 is the baker; -1 sets no limit.
    qint16 dataRow;
    QStringList names;
    QStringList values;
};

const ColumnCase kColumns[] = {
    {"EveryRowOfTheRange",
     QString(),
     -1,
     {QStringLiteral("Owner"), QStringLiteral("Baker"), QStringLiteral("Shop assistant (part-time)")},
     {QStringLiteral("$2,500"), QStringLiteral("$2,100"), QStringLiteral("$0")}},
    {"OneRowOfTheRange", QString(), 2, {QStringLiteral("Baker")}, {QStringLiteral("$2,100")}},
    {"AFixedNameWithTheFirstValue",
     QStringLiteral("Monthly pay"),
     -1,
     {QStringLiteral("Monthly pay")},
     {QStringLiteral("$2,500")}},
};

// Shared by two suites with different parameter types: ColumnEditor, which varies the rows shown,
// and TypedEntry, which varies what is typed. Init is left to the tests because names, rows and
// messages are set ahead of it.
class ColumnEditorBody : public WorkbookBodyTest
{
protected:
    ColumnEditorBody()
    {
        // The host widget is the parent and therefore deletes the body; the fixture keeps a plain
        // pointer.
        body = new commonEditColumn(&host);
        body->setGeometry(0, 0, 480, 300);
        // The host is already on screen by now, and a child added to a visible parent stays hidden
        // until it is shown itself. The visibility checks depend on this.
        body->show();
    }

    /** The owner's, the baker's and the assistant's first month of pay (the assistant starts in April). */
    void initPay() { body->Init(QStringLiteral("db_personnel_pay"), 1, QStringLiteral("db_personnel_pay"), 3); }

    commonEditColumn* body;
};

// Used by TEST_P and by TEST_F alike. GetParam has a value only in the parameterised tests, so the
// plain ones must not call it.
class ColumnEditor : public ColumnEditorBody, public ::testing::WithParamInterface<ColumnCase>
{
};

// The name and row settings go in before Init fills the rows; afterwards the labels, boxes,
// positions and the untouched workbook are checked. Body rows count from 1 and the expected lists
// from 0, hence the i - 1, and three rows stand at 0, 19 and 38 pixels.
TEST_P(ColumnEditor, ShowsOneRowPerNameWithItsValueInTheCellsFormat)
{
    const ColumnCase& c = GetParam();
    body->setPName(c.fixedName);
    body->setPDataRow(c.dataRow);
    initPay();
    ASSERT_EQ(body->rowCount(), c.names.size());
    for (int i = 1; i <= body->rowCount(); ++i) {
        EXPECT_EQ(body->nameLabel(i)->text(), c.names.at(i - 1));
        EXPECT_EQ(body->dataBox(i)->text(), c.values.at(i - 1));
        EXPECT_EQ(body->nameLabel(i)->y(), 19 * (i - 1)) << "rows follow each other without a gap";
        EXPECT_EQ(body->dataBox(i)->height(), 19);
    }
    // Compares two truths: the label is right-aligned exactly when one row is expected. The first
    // case, with three names, must therefore not be right-aligned, while the other two must.
    EXPECT_EQ(bool(body->nameLabel(1)->alignment() & Qt::AlignRight), c.names.size() == 1)
        << "a single row's name stands right beside its box";
    EXPECT_FALSE(editor.IsDirty()) << "showing the values writes nothing";
    EXPECT_EQ(entry(QStringLiteral("Personnel"), 5, 3), QStringLiteral("2500"));
}

INSTANTIATE_TEST_SUITE_P(Ranges, ColumnEditor, ::testing::ValuesIn(kColumns), testsupport::CaseName{});

// Follows one box through focus, typing, leaving and a second focus. The text switches between raw
// and formatted while the cell changes through the typing alone.
TEST_F(ColumnEditor, TypedNumbersGoStraightIntoTheWorkbookAndShowInTheCellsFormatWhenLeft)
{
    initPay();
    QLineEdit* baker = body->dataBox(2);
    focus(baker);
    EXPECT_EQ(baker->text(), QStringLiteral("2100")) << "a focused box shows the cell's raw value";
    EXPECT_EQ(baker->selectedText(), QStringLiteral("2100"));
    EXPECT_EQ(log.last(), QStringLiteral("Step.EditColumn.GotFocus\t(2)"));
    // Focusing has already swapped the box's text, so the flag is cleared here to tie the later
    // IsDirty to the typing.
    editor.setIsDirty(false);
    baker->clear();
    QTest::keyClicks(baker, QStringLiteral("1,500"));
    // Checked while the box still has focus: the number is stored as it is typed, not when the box
    // is left, and the grouping comma is dropped, so 1,500 becomes 1500.
    EXPECT_EQ(entry(QStringLiteral("Personnel"), 6, 3), QStringLiteral("1500"));
    EXPECT_TRUE(editor.IsDirty());
    // Moving to the owner's box leaves the baker's, which then takes the cell's format. That
    // change of text must not be written back as if it had been typed.
    focus(body->dataBox(1));
    EXPECT_EQ(baker->text(), QStringLiteral("$1,500"));
    EXPECT_EQ(entry(QStringLiteral("Personnel"), 6, 3), QStringLiteral("1500")) << "formatting writes nothing";
    focus(baker);
    EXPECT_EQ(baker->text(), QStringLiteral("1500"));

    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A box takes a number in the form it shows ("$1,500"); a text that is no number leaves the cell as it was and
// is refused with the message when the box is left.
struct TypedEntryCase
{
    const char* name;
    const char* typed;
    // The cell's raw entry once the box has been left. In the refused cases it is 2100, the
    // baker's pay in the seed workbook.
    const char* stored;
    const char* shown;
    bool refused;
};

// Brackets mean a negative number, so ($1,200) is stored as -1200 and shown as -$1,200. An emptied
// box counts as 0 and is not refused. The text 30 days has to end at 2100 even though its first
// two characters alone would be a number.
const TypedEntryCase kTypedEntries[] = {
    {"Digits", "4500", "4500", "$4,500", false},
    {"DisplayForm", "$4,500", "4500", "$4,500", false},
    {"SpacedCurrency", " $ 4,500 ", "4500", "$4,500", false},
    {"Bracketed", "($1,200)", "-1200", "-$1,200", false},
    {"Empty", "", "0", "$0", false},
    {"Word", "thirty", "2100", "$2,100", true},
    {"DigitsAndWord", "30 days", "2100", "$2,100", true},
};

class TypedEntry : public ColumnEditorBody, public ::testing::WithParamInterface<TypedEntryCase>
{
};

TEST_P(TypedEntry, IsReadInItsShownFormOrRefused)
{
    const TypedEntryCase& c = GetParam();
    // The mark #text# is replaced by what was typed, so the word thirty gives the message "thirty"
    // is not a number.
    body->setPNotANumber(QStringLiteral("\"#text#\" is not a number."));
    initPay();
    QLineEdit* baker = body->dataBox(2);
    focus(baker);
    // For the empty case this is the whole edit, since keyClicks then has no character to send.
    baker->clear();
    QTest::keyClicks(baker, QString::fromLatin1(c.typed));
    // The refusal and the return to the display form both happen on leaving, so the box has to
    // lose focus before the checks.
    focus(body->dataBox(1));
    EXPECT_EQ(entry(QStringLiteral("Personnel"), 6, 3), QString::fromLatin1(c.stored));
    EXPECT_EQ(baker->text(), QString::fromLatin1(c.shown));
    // The whole list is compared, so a refused text must be reported exactly once, however many
    // keys it took to type.
    if (c.refused)
        EXPECT_EQ(errors, QStringList{u'"' + QString::fromLatin1(c.typed) + u"\" is not a number."});
    else
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Entries, TypedEntry, ::testing::ValuesIn(kTypedEntries), testsupport::CaseName{});

TEST_F(ColumnEditor, ALongNameIsShortenedAndShownWholeInItsTip)
{
    const QString name = QStringLiteral("Payment to the part-time shop assistant who opens on Saturday mornings");
    body->setPName(name);
    initPay();
    EXPECT_TRUE(body->nameLabel(1)->text().endsWith(QStringLiteral("..."))) << body->nameLabel(1)->text().toStdString();
    EXPECT_EQ(body->nameLabel(1)->toolTip(), name);
    // The column editor accepts a prefix and a suffix but keeps neither: both read back empty.
    body->setPPrefix(QStringLiteral("$"));
    body->setPSuffix(QStringLiteral("%"));
    EXPECT_EQ(body->pPrefix(), QString());
    EXPECT_EQ(body->pSuffix(), QString());
}

TEST_F(ColumnEditor, TheHeaderWrapsAboveTheScrolledRows)
{
    body->setPHeader(QStringLiteral("How much does each person earn in the first month of the plan? Type the "
                                    "monthly pay; the year totals follow."));
    initPay();
    // The inner panel carries the rows at their full height, 3 times 19 or 57 pixels, inside an
    // outer panel that starts 10 pixels below the wrapped header and shows as much as fits.
    const QWidget* outer = body->innerPanel()->parentWidget();
    EXPECT_EQ(outer->y(), body->findChild<QLabel*>(QStringLiteral("lblHeader"))->height() + 10);
    EXPECT_EQ(outer->width(), body->width());
    EXPECT_EQ(body->innerPanel()->height(), 3 * 19);
    EXPECT_FALSE(body->scrollBar()->isVisible()) << "three rows fit";
    // At 80 pixels the header and its gap leave less than the 57 pixels the rows need, so the
    // scroll bar has to appear. The full size is restored before the picture is taken.
    body->resize(480, 80);
    EXPECT_TRUE(body->scrollBar()->isVisible());
    body->resize(480, 300);
    screenshot(QStringLiteral("step-body-edit-column"));
}

// ---------------------------------------------------------------------------------------------------------------
// The row label editor

struct LabelCase
{
    const char* name;
    // Rows to show, with the others hidden. A negative number counts differently here than in an
    // exclude list: -1 is the row before the last, so of three rows it picks row 2.
    QString include;
    // Rows to hide. Here -1 is the last row itself, so of three rows 1 and 2 remain.
    QString exclude;
    /** The rows shown, top to bottom. */
    QList<int> shown;
};

// The last case sets both lists. The exclude list, set second, replaces the effect of the include
// list: row 3 is shown although it was not included, and row 2 alone is hidden.
const LabelCase kLabels[] = {
    {"EveryRow", QString(), QString(), {1, 2, 3}},
    {"IncludedRowsOnly", QStringLiteral("<rows><row>1</row><row>3</row></rows>"), QString(), {1, 3}},
    {"ExcludedLastRow", QString(), QStringLiteral("<rows><row>-1</row></rows>"), {1, 2}},
    {"IncludedNextToLastRow", QStringLiteral("<rows><row>-1</row></rows>"), QString(), {2}},
    {"ExcludedAfterIncluded",
     QStringLiteral("<rows><row>1</row></rows>"),
     QStringLiteral("<rows><row>2</row></rows>"),
     {1, 3}},
};

// Serves the parameterised row choices and the plain editing tests; the latter work on the full
// three rows and must not call GetParam.
class LabelEditor : public WorkbookBodyTest, public ::testing::WithParamInterface<LabelCase>
{
protected:
    LabelEditor()
    {
        // The row rules are the shown table's.
        wrapper().setItem(kPersonnel);
        body = new commonLabelEdit(&host);
        body->setGeometry(0, 0, 480, 300);
        body->setPHeader(QStringLiteral("Name each role on your payroll. Remove a role you no longer need, or add "
                                        "another and name it."));
        body->setPRemove(QStringLiteral("Remove"));
        body->setPInsert(QStringLiteral("Add another person"));
        body->show();
    }

    // Kept out of the constructor so that a test can hand over its include and exclude lists
    // first.
    void init() { body->Init(QStringLiteral("db_personnel_pay"), kPersonnel); }

    commonLabelEdit* body;
};

TEST_P(LabelEditor, ShowsTheChosenRowsWithARemoveButtonWhereTheTableAllowsIt)
{
    const LabelCase& c = GetParam();
    if (!c.include.isEmpty())
        body->setIncludeRows(QVariant::fromValue(listOf(c.include)));
    if (!c.exclude.isEmpty())
        body->setExcludeRows(QVariant::fromValue(listOf(c.exclude)));
    init();
    // Hidden rows still count: rowCount is the size of the range, whichever rows the lists leave
    // visible.
    ASSERT_EQ(body->rowCount(), 3);
    // Advances for shown rows alone, so a hidden row must leave no gap. With rows 1 and 3 shown,
    // they stand at 0 and 19 and the panel is 38 pixels high.
    int top = 0;
    for (int i = 1; i <= 3; ++i) {
        const bool shown = c.shown.contains(i);
        EXPECT_EQ(body->labelBox(i)->isVisible(), shown) << i;
        if (!shown)
            continue;
        EXPECT_EQ(body->labelBox(i)->y(), top) << i;
        top += 19;
        QPushButton* remove = body->removeButton(i);
        EXPECT_EQ(remove->isVisible(), i <= 2) << "the last row stays; the first goes while the middle one follows";
        EXPECT_EQ(remove->x(), body->labelBox(i)->x() + body->labelBox(i)->width() + 5);
        EXPECT_EQ(remove->text(), QStringLiteral("Remove"));
    }
    EXPECT_EQ(body->innerPanel()->height(), top);
}

INSTANTIATE_TEST_SUITE_P(Rows, LabelEditor, ::testing::ValuesIn(kLabels), testsupport::CaseName{});

TEST_F(LabelEditor, ATypedLabelChangesTheTablesRowLabel)
{
    init();
    EXPECT_EQ(body->labelBox(2)->text(), QStringLiteral("Baker"));
    focus(body->labelBox(2));
    EXPECT_EQ(body->labelBox(2)->selectedText(), QStringLiteral("Baker"));
    EXPECT_EQ(log.last(), QStringLiteral("Step.LabelEdit.GotFocus\t(2)"));
    editor.setIsDirty(false);
    // The label is still selected from the focus change, so the first key replaces Baker and no
    // clear is needed.
    QTest::keyClicks(body->labelBox(2), QStringLiteral("Pastry chef"));
    EXPECT_EQ(entry(QStringLiteral("Personnel"), 6, 1), QStringLiteral("Pastry chef"));
    // Row 11 takes its label from row 6 by calculation, so the book is recalculated before its
    // value is read. The check uses value, the result, where entry would give what is stored in
    // the cell.
    book().recalc();
    EXPECT_EQ(book().value(book().sheetIndex(QStringLiteral("Personnel")), 11, 1).toText(),
              QStringLiteral("Pastry chef"))
        << "the role's headcount row repeats its label";
    EXPECT_TRUE(editor.IsDirty());
}

TEST_F(LabelEditor, RemoveAndInsertGoToTheTableAndReadTheListAgain)
{
    init();
    body->removeButton(2)->click();
    EXPECT_EQ(log.last(), QStringLiteral("Step.LabelEdit.Remove\t(2)"));
    // GetSelection fills in the first and last row and column of the named range, both included,
    // hence r2 - r1 + 1. The seed range runs from row 5 to row 7, which makes 3.
    qint32 r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    wrapper().GetSelection(QStringLiteral("db_personnel_pay"), r1, c1, r2, c2);
    EXPECT_EQ(body->rowCount(), r2 - r1 + 1) << "the list is the range as the table left it";

    // Taken after the removal, because the insert goes in at the row that is last at that moment.
    // If two rows remain, the new one becomes row 2, the old last row moves to 3, and the focus
    // goes to box 2.
    const int last = body->rowCount();
    body->insertButton()->click();
    EXPECT_EQ(log.last(), QStringLiteral("Step.LabelEdit.Insert"));
    wrapper().GetSelection(QStringLiteral("db_personnel_pay"), r1, c1, r2, c2);
    EXPECT_EQ(body->rowCount(), r2 - r1 + 1);
    EXPECT_EQ(body->rowCount(), last + 1);
    EXPECT_EQ(QApplication::focusWidget(), body->labelBox(last)) << "the row inserted at the last shown row";
    EXPECT_EQ(body->labelBox(last)->text(), QStringLiteral("Inserted Row"));
    EXPECT_EQ(editor.CurrentID(), kPersonnel);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    screenshot(QStringLiteral("step-body-label-edit"));
}

TEST_F(LabelEditor, ARowThatIsNoneIsRefusedAndChangesNothing)
{
    init();
    // Rows count from 1, or from the end when negative, so 0 names none. For three rows, 4 and -4
    // lie just past either end. A refused call must leave the shown rows as they were.
    EXPECT_EQ(testsupport::errorOf([&] { body->AddSplitRow(0); }), com::ComError::SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorOf([&] { body->RemoveSplitRow(4); }), com::ComError::SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorOf([&] { body->RemoveSplitRow(-4); }), com::ComError::SubscriptOutOfRange);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(body->labelBox(i)->isVisible()) << i;
    // RemoveSplitRow hides a row and AddSplitRow shows it again; neither touches the table.
    // Counted from the end, -1 is row 3 here.
    body->RemoveSplitRow(-1);
    EXPECT_FALSE(body->labelBox(3)->isVisible());
    body->AddSplitRow(3);
    EXPECT_TRUE(body->labelBox(3)->isVisible());
}

// ---------------------------------------------------------------------------------------------------------------
// The five-year forecaster

class Forecaster : public WorkbookBodyTest
{
protected:
    // Prepares what the forecaster reads from outside itself: the button caption from the wizard's
    // context page, the plan's start and term from the plan settings, and the currency symbol.
    // Derived suites override single settings before Init.
    Forecaster()
    {
        context.loadXML(QStringLiteral("<page><resource id=\"headerforecast\">Forecast</resource></page>"));
        TableWizard::setPTableWizardContextNode(context.documentElement());
        setPlanSetting(QStringLiteral("StartingMonth"), 1);
        setPlanSetting(QStringLiteral("StartingYear"), 2008);
        setPlanSetting(QStringLiteral("AnnualDetail"), false);
        setPlanSetting(QStringLiteral("StandardTerm"), true);
        document->Plandata()->Data()->OtherSettings()->Add(
            WXN8_PlanData::prefTables, QStringLiteral("currencysymbol"), QStringLiteral("$"));
        body = new commonForecaster(&host);
        body->setGeometry(0, 0, 480, 300);
        body->show();
    }
    // The context node is shared by all of the wizard's bodies and points into this fixture's
    // document, so it is emptied before that document goes.
    ~Forecaster() override { TableWizard::setPTableWizardContextNode(XmlNode()); }

    /** The seed workbook's year totals: months in columns 3 to 14, years 1 to 3 in 15, 16 and 17. */
    void seedYears(const QString& columns = QStringLiteral("<sum><resource>15</resource><resource>16</resource>"
                                                           "<resource>17</resource></sum>"))
    {
        body->setSumYearsXML(QVariant::fromValue(listOf(columns)));
    }
    // The last argument is the currency flag. With false, as here, no row is treated as money
    // unless the row list for currency names it.
    void initUnits() { body->Init(QStringLiteral("db_sales_units"), QStringLiteral("sales"), false); }

    platform::xml::XmlDocument context;
    commonForecaster* body;
};

struct HeadingCase
{
    const char* name;
    // Month 1 makes plan years equal to calendar years; the cases use 4 for a plan that starts in
    // April.
    int startingMonth;
    // When the first heading is already set before Init, Init names none of the five, so the
    // others still carry their initial texts.
    QString presetYear1;
    QStringList headings;
};

// A plan starting in April 2008 ends its first year in March 2009, so the headings run from FY
// 2009 to FY 2013. Starting in January, the first year is simply 2008.
const HeadingCase kHeadings[] = {
    {"CalendarYears",
     1,
     QString(),
     {QStringLiteral("2008"),
      QStringLiteral("2009"),
      QStringLiteral("2010"),
      QStringLiteral("2011"),
      QStringLiteral("2012")}},
    {"FiscalYearsNamedByTheirEnd",
     4,
     QString(),
     {QStringLiteral("FY 2009"),
      QStringLiteral("FY 2010"),
      QStringLiteral("FY 2011"),
      QStringLiteral("FY 2012"),
      QStringLiteral("FY 2013")}},
    {"AHoldersHeadingsStay",
     4,
     QStringLiteral("This year"),
     {QStringLiteral("This year"),
      QStringLiteral("lblHeadYear2"),
      QStringLiteral("lblHeadYear3"),
      QStringLiteral("lblHeadYear4"),
      QStringLiteral("lblHeadYear5")}},
};

class ForecasterHeadings : public Forecaster, public ::testing::WithParamInterface<HeadingCase>
{
};

TEST_P(ForecasterHeadings, NameTheYearsFromThePlansStart)
{
    const HeadingCase& c = GetParam();
    setPlanSetting(QStringLiteral("StartingMonth"), c.startingMonth);
    if (!c.presetYear1.isEmpty())
        body->setPHeadYear1(c.presetYear1);
    seedYears();
    initUnits();
    const QStringList headings = {
        body->pHeadYear1(), body->pHeadYear2(), body->pHeadYear3(), body->pHeadYear4(), body->pHeadYear5()};
    EXPECT_EQ(headings, c.headings);
}

INSTANTIATE_TEST_SUITE_P(Starts, ForecasterHeadings, ::testing::ValuesIn(kHeadings), testsupport::CaseName{});

struct TermCase
{
    const char* name;
    bool standardTerm;
    bool annualDetail;
    // One column for the names plus one for each year shown: 3 + 1 = 4 in the standard term, 5 + 1
    // = 6 otherwise.
    int columns;
};

const TermCase kTerms[] = {
    {"ThreeYearsWithoutDetail", true, false, 4},
    {"ThreeYearsWithAnnualDetail", true, true, 4},
    {"FiveYears", false, false, 6},
};

class ForecasterTerms : public Forecaster, public ::testing::WithParamInterface<TermCase>
{
};

TEST_P(ForecasterTerms, ShowTheYearsOfThePlanInEqualColumns)
{
    const TermCase& c = GetParam();
    setPlanSetting(QStringLiteral("StandardTerm"), c.standardTerm);
    setPlanSetting(QStringLiteral("AnnualDetail"), c.annualDetail);
    // Five columns are given so that years 4 and 5 have something to read as well; the seed sheet
    // has totals for three years, so columns 16 and 17 are used twice.
    seedYears(QStringLiteral("<sum><resource>15</resource><resource>16</resource><resource>17</resource>"
                             "<resource>16</resource><resource>17</resource></sum>"));
    initUnits();
    // The expected width of a column, rounded to whole pixels: a sheet 480 pixels wide gives 120
    // with four columns and 80 with six. The names take the first column, so the heading of year 1
    // starts at one width.
    const int w = int(std::lround(double(body->sheet()->width()) / c.columns));
    EXPECT_EQ(body->yearHeading(1)->x(), w);
    EXPECT_EQ(body->yearHeading(1)->width(), w);
    for (int year = 4; year <= 5; ++year) {
        EXPECT_EQ(body->yearHeading(year)->isVisible(), !c.standardTerm) << year;
        EXPECT_EQ(body->yearHeading(year)->isEnabled(), !c.standardTerm) << year;
        EXPECT_EQ(body->yearBox(1, year)->isVisible(), !c.standardTerm) << year;
    }
    // Year 2 has either a button or a box, never both: with annual detail its total can be spread
    // by a forecast, without it the total is typed.
    EXPECT_EQ(body->forecastButton(1, 2)->isVisible(), c.annualDetail);
    EXPECT_EQ(body->yearBox(1, 2)->isVisible(), !c.annualDetail);
    EXPECT_EQ(body->forecastButton(1, 1)->width(), w - 10) << "10 pixels between the columns";
    EXPECT_EQ(body->forecastButton(2, 1)->y(), 20);
}

TEST_F(Forecaster, WithoutColumnsGivenTheYearTotalsStandWhereThePlansTablesKeepThem)
{
    for (const bool detail : {true, false}) {
        setPlanSetting(QStringLiteral("AnnualDetail"), detail);
        // Init fills the list with its defaults when it is empty, so it is emptied again for the
        // second round; otherwise the columns of the first would remain.
        body->setSumYears({});
        // The seed workbook's sales range ends before those columns, so the rows cannot be filled.
        EXPECT_EQ(testsupport::errorOf([&] { initUnits(); }), com::ComError::SubscriptOutOfRange);
        // The list can be read even though Init failed, because the columns are settled before the
        // rows are filled. The second year's total is in column 29 with annual detail and 30
        // without; the others do not move.
        EXPECT_EQ(body->sumYears(), QList<qint16>({15, qint16(detail ? 29 : 30), 31, 32, 33}));
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, ForecasterTerms, ::testing::ValuesIn(kTerms), testsupport::CaseName{});

struct SplitCase
{
    const char* name;
    QString include;
    QString exclude;
    QList<int> shown;
};

// The sales table's 32 rows.
const SplitCase kSplits[] = {
    {"IncludedRows", QStringLiteral("<rows><row>2</row><row>5</row></rows>"), QString(), {2, 5}},
    {"IncludedNextToLast", QStringLiteral("<rows><row>-1</row></rows>"), QString(), {31}},
};

class ForecasterRows : public Forecaster, public ::testing::WithParamInterface<SplitCase>
{
};

TEST_P(ForecasterRows, ShowOnlyTheChosenRowsTwentyPixelsApart)
{
    const SplitCase& c = GetParam();
    if (!c.include.isEmpty())
        body->setIncludeRows(QVariant::fromValue(listOf(c.include)));
    if (!c.exclude.isEmpty())
        body->setExcludeRows(QVariant::fromValue(listOf(c.exclude)));
    seedYears();
    body->Init(QStringLiteral("table_sales"), QStringLiteral("sales"));
    ASSERT_EQ(body->rowCount(), 32);
    QList<int> shown;
    // Collects the visible rows in order, then checks that they close up: rows 2 and 5 stand at 0
    // and 20 and the sheet is 40 pixels high, although rowCount remains 32.
    for (int r = 1; r <= 32; ++r) {
        if (body->nameLabel(r)->isVisible())
            shown.append(r);
    }
    EXPECT_EQ(shown, c.shown);
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_EQ(body->nameLabel(shown.at(i))->y(), 20 * int(i));
    EXPECT_EQ(body->sheet()->height(), 20 * int(shown.size()));
}

INSTANTIATE_TEST_SUITE_P(Rows, ForecasterRows, ::testing::ValuesIn(kSplits), testsupport::CaseName{});

TEST_F(Forecaster, ButtonsShowTheYearsTotalOrTheForecastCaption)
{
    seedYears();
    body->Init(QStringLiteral("table_sales"), QStringLiteral("sales"));
    // Row 5 holds the loaves' units; row 1 the table's title, with no total.
    const int sales = book().sheetIndex(QStringLiteral("Sales Forecast"));
    // This range starts at the top of the sheet, so body row 5 is sheet row 5. Columns 15 and 17
    // are the first and third totals given by seedYears.
    EXPECT_EQ(body->forecastButton(5, 1)->text(), book().formattedText(sales, 5, 15));
    EXPECT_EQ(body->forecastButton(1, 1)->text(), QStringLiteral("Forecast..."));
    EXPECT_EQ(body->yearBox(5, 3)->text(), book().formattedText(sales, 5, 17));
    // The label as the table shows it (the seed workbook takes it from the plan's sales groups).
    EXPECT_EQ(body->nameLabel(5)->toolTip(), book().formattedText(sales, 5, 1));

    // Of 32 rows, -1 hides the last, 32, when removed, and row 31 is still shown after both calls.
    // As in the label editor, 0 and one past the end are refused.
    body->AddSplitRow(-1);
    body->RemoveSplitRow(-1);
    EXPECT_TRUE(body->nameLabel(31)->isVisible());
    EXPECT_FALSE(body->nameLabel(32)->isVisible());
    EXPECT_EQ(testsupport::errorOf([&] { body->AddSplitRow(0); }), com::ComError::SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorOf([&] { body->RemoveSplitRow(33); }), com::ComError::SubscriptOutOfRange);
}

TEST_F(Forecaster, ATypedYearTotalGoesIntoTheTableAndShowsInItsFormatWhenLeft)
{
    seedYears();
    initUnits();
    QLineEdit* year3 = body->yearBox(1, 3);
    focus(year3);
    // Kept from before the typing so that the end of the test can show that 15000 was a real
    // change. Sheet row 5 is row 1 of db_sales_units.
    const QString raw = entry(QStringLiteral("Sales Forecast"), 5, 17);
    EXPECT_EQ(year3->selectedText(), com::CStr(wrapper().GetRangeValues(QStringLiteral("db_sales_units"), 1, 17)));
    editor.setIsDirty(false);
    year3->clear();
    QTest::keyClicks(year3, QStringLiteral("15000"));
    EXPECT_EQ(entry(QStringLiteral("Sales Forecast"), 5, 17), QStringLiteral("15000"));
    EXPECT_TRUE(editor.IsDirty());
    focus(body->yearBox(2, 3));
    EXPECT_EQ(year3->text(), QStringLiteral("15,000"));
    // The log gives the body's row and the total's column, not the year: year 3 of row 1 appears
    // as 1,17.
    EXPECT_TRUE(log.contains(QStringLiteral("Step.Forecaster.Change\t(1,17)")));
    EXPECT_NE(raw, QStringLiteral("15000"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(Forecaster, RowsChosenAsMoneyCarryThePlansSymbol)
{
    seedYears();
    // Row 2 is chosen as money; the 0 names no row and must not make Init fail.
    body->setXmlRowCurrency(QVariant::fromValue(listOf(QStringLiteral("<rows><row>2</row><row>0</row></rows>"))));
    initUnits();
    EXPECT_EQ(body->rowCurrency(1), QString());
    EXPECT_FALSE(body->rowCurrency(2).isEmpty());
    body->setXmlRowCurrency(QVariant());
    // With the list cleared, the currency flag alone makes all rows money. The second Init appends
    // the three given columns to the three already there, which makes 6.
    body->Init(QStringLiteral("db_sales_units"), QStringLiteral("sales"), true);
    EXPECT_FALSE(body->rowCurrency(1).isEmpty()) << "every row with the currency flag";
    EXPECT_EQ(body->sumYears().size(), 6) << "the columns given are appended again";
}

struct ForecastCase
{
    const char* name;
    int button; // of the forecaster's dialog: 0 OK, 1 Cancel
    bool written;
};

const ForecastCase kForecasts[] = {{"Ok", 0, true}, {"Cancel", 1, false}};

class Forecasts : public Forecaster, public ::testing::WithParamInterface<ForecastCase>
{
protected:
    // The hook set by the test refers to the test's local variables, so it is reset before another
    // test can open a dialog.
    ~Forecasts() override { WXN8_Workbook::ToolHooks::reset(); }
};

TEST_P(Forecasts, AYearButtonHandsTheRowsMonthsToTheForecasterAndWritesBackWhatItReturns)
{
    const int sales = book().sheetIndex(QStringLiteral("Sales Forecast"));
    seedYears();
    initUnits();
    // The months start in column 3, so January is in column 3 and March in column 5. Together with
    // the year's total they are read before the click, to compare with afterwards.
    const QString january = entry(QStringLiteral("Sales Forecast"), 5, 3);
    const QString march = entry(QStringLiteral("Sales Forecast"), 5, 5);
    const QString total = book().formattedText(sales, 5, 15);
    QString shown;
    // Stands in for showing the dialog modally: it runs while the button's click is being handled,
    // reads the data handed over, changes one month and presses OK or Cancel. When it returns, the
    // body carries on as after a closed dialog. A failed assertion inside leaves only this
    // function, not the test.
    WXN8_Workbook::ToolHooks::current().showModal = [&](QDialog& dialog) {
        auto* form = qobject_cast<WXN8_Workbook::frmForecaster*>(&dialog);
        ASSERT_NE(form, nullptr);
        shown = form->Forecaster1()->DataXML().toString();
        // Values count from 1, so the third is March, which lands in sheet column 3 + 3 - 1 = 5.
        form->Forecaster1()->StoreNewValue(3, 100000);
        form->cmdButton(GetParam().button)->click();
    };
    body->forecastButton(1, 1)->click();

    EXPECT_TRUE(shown.startsWith(QStringLiteral("<r><c>") + january + QStringLiteral("</c>"))) << shown.toStdString();
    EXPECT_EQ(entry(QStringLiteral("Sales Forecast"), 5, 5), GetParam().written ? QStringLiteral("100000") : march);
    EXPECT_EQ(editor.IsDirty(), GetParam().written);
    EXPECT_EQ(body->forecastButton(1, 1)->text(), book().formattedText(sales, 5, 15)) << "the total read again";
    // After OK the larger March must change the total on the button; after Cancel the text must be
    // the same as before.
    EXPECT_EQ(body->forecastButton(1, 1)->text() != total, GetParam().written);
    EXPECT_EQ(log.last(), QStringLiteral("Step.Forecaster.Forecast\t(1,2)"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Buttons, Forecasts, ::testing::ValuesIn(kForecasts), testsupport::CaseName{});

TEST_F(Forecaster, InitFailsWithoutTheForecastCaption)
{
    platform::xml::XmlDocument bare;
    // The page lacks the headerforecast resource that the fixture normally supplies. The check
    // asks for some error, without fixing which.
    bare.loadXML(QStringLiteral("<page/>"));
    TableWizard::setPTableWizardContextNode(bare.documentElement());
    seedYears();
    EXPECT_NE(testsupport::errorOf([&] { initUnits(); }), 0);
}

TEST_F(Forecaster, AResizeBeforeInitSpreadsTheHeadingsAndTheScreenshotShowsAPlan)
{
    body->resize(600, 300);
    // Before Init the plan's term has no effect yet: the headings spread over six columns although
    // this fixture sets the three-year term. The fifth year therefore starts five widths in.
    const int w = int(std::lround(double(body->sheet()->width()) / 6));
    EXPECT_EQ(body->yearHeading(5)->x(), 5 * w);
    EXPECT_EQ(body->nameLabel(1)->y(), 0);
    body->setPHeader(QStringLiteral("Check each product's units for the next years. Click a first-year total to "
                                    "spread it over the months."));
    body->setPHeadName(QStringLiteral("Product"));
    seedYears();
    body->Init(QStringLiteral("table_sales"), QStringLiteral("sales"));
    body->resize(480, 300);
    screenshot(QStringLiteral("step-body-forecaster"));
}

// ---------------------------------------------------------------------------------------------------------------
// Every kind of step body as the page of a wizard

class BodiesInAWizard : public WorkbookBodyTest
{
protected:
    // Supplies the same context page and plan settings as the forecaster's fixture, because one of
    // the wizard's pages is a forecaster whose Init needs them.
    BodiesInAWizard()
    {
        context.loadXML(QStringLiteral("<page><resource id=\"headerforecast\">Forecast</resource></page>"));
        TableWizard::setPTableWizardContextNode(context.documentElement());
        for (const auto& [key, value] : {std::pair<QString, QVariant>{QStringLiteral("StartingMonth"), 1},
                                         {QStringLiteral("StartingYear"), 2008},
                                         {QStringLiteral("AnnualDetail"), false},
                                         {QStringLiteral("StandardTerm"), true}})
            document->Plandata()->Data()->PlanSettings()->Add(key, value);
        document->Plandata()->Data()->OtherSettings()->Add(
            WXN8_PlanData::prefTables, QStringLiteral("currencysymbol"), QStringLiteral("$"));
        wizard.resize(760, 460);
        wizard.setAutoPilot(true);
        wizard.setShowNavBar(true);
    }
    // Empties the shared context node while the document it points into still exists.
    ~BodiesInAWizard() override { TableWizard::setPTableWizardContextNode(XmlNode()); }

    /** Adds a page; a section opens with its first page. */
    template <class Body> Body* add(const QString& id, const QString& title, bool section = false)
    {
        auto* body = new Body(&wizard);
        // The step is registered right after the body is made, and the typed pointer goes back to
        // the caller, who sets its texts and runs Init afterwards. Pages are walked in the order
        // they were added.
        wizard.AddStep(body, title, id, section);
        return body;
    }
    static QVariant choices(const QStringList& texts)
    {
        com::VariantArray array({{0, qint32(texts.size())}}, 8);
        // The texts start at index 1 and index 0 is left unfilled, so three choices take 1 to 3;
        // the upper bound equals the number of texts for that reason.
        for (qsizetype i = 0; i < texts.size(); ++i)
            array.at(qint32(i + 1)) = texts.at(i);
        return QVariant::fromValue(array);
    }
    void shoot(const QString& id) { testsupport::saveScreenshot(wizard, QStringLiteral("wizard-step-") + id); }

    platform::xml::XmlDocument context;
    WXN8_WizardFramework::Wizard wizard;
};

// Builds seven pages, walks them forwards, types a figure on the pay page on the way, then goes
// back to it. This shows that the figure lives in the workbook and survives the change of pages.
TEST_F(BodiesInAWizard, EachKindOfStepFillsThePageBesideTheSectionBarAndKeepsWhatWasTypedOverBackAndNext)
{
    auto* welcome = add<commonInstruction>(QStringLiteral("welcome"), QStringLiteral("Welcome"), true);
    welcome->setPHeader(QStringLiteral("This guide walks you through your staff and sales. Each answer goes into "
                                       "your plan at once; you can come back and change it at any time."));
    auto* owned = add<commonOptions>(QStringLiteral("owned"), QStringLiteral("Your business"), true);
    owned->setPHeader(QStringLiteral("How is the business owned?"));
    owned->setPStringArray(choices({QStringLiteral("A sole proprietorship"),
                                    QStringLiteral("A partnership"),
                                    QStringLiteral("A limited company")}));
    auto* vat = add<commonList>(QStringLiteral("vat"), QStringLiteral("Sales tax"));
    vat->setPHeader(QStringLiteral("Which rate of sales tax do you charge on most sales?"));
    vat->setPStringArray(
        choices({QStringLiteral("Standard rate"), QStringLiteral("Reduced rate"), QStringLiteral("None")}));
    auto* title = add<commonTextSetting>(QStringLiteral("title"), QStringLiteral("Plan title"));
    title->setPHeader(QStringLiteral("What is the name of your plan?"));
    title->setPLabel(QStringLiteral("Plan title"));
    title->setPFooter(QStringLiteral("<p>The title appears on the cover page and at the top of every page.</p>"));
    title->setPSetting(QStringLiteral("Harbour Street Bakery"));
    auto* pay = add<commonEditColumn>(QStringLiteral("pay"), QStringLiteral("Monthly pay"), true);
    pay->setPHeader(QStringLiteral("What does each person earn in the plan's first month?"));
    pay->Init(QStringLiteral("db_personnel_pay"), 1, QStringLiteral("db_personnel_pay"), 3);
    auto* roles = add<commonLabelEdit>(QStringLiteral("roles"), QStringLiteral("Roles"));
    roles->setPHeader(QStringLiteral("Name each role on your payroll."));
    roles->setPRemove(QStringLiteral("Remove"));
    roles->setPInsert(QStringLiteral("Add another person"));
    wrapper().setItem(kPersonnel); // the table the wizard works on, as its holder shows it
    roles->Init(QStringLiteral("db_personnel_pay"), kPersonnel);
    auto* years = add<commonForecaster>(QStringLiteral("years"), QStringLiteral("Five years of sales"));
    years->setPHeader(QStringLiteral("Check each product's units for the next years."));
    years->setPHeadName(QStringLiteral("Product"));
    years->setSumYearsXML(QVariant::fromValue(
        listOf(QStringLiteral("<sum><resource>15</resource><resource>16</resource><resource>17</resource></sum>"))));
    years->Init(QStringLiteral("db_sales_units"), QStringLiteral("sales"), false);
    wizard.show();
    // The checks on visibility and geometry need a window that is really on screen, so the walk
    // does not start before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));

    wizard.Start();
    QStringList walked;
    for (int page = 0; page < 7; ++page) {
        const auto step = wizard.CurrentStep();
        ASSERT_TRUE(step);
        walked << step->ID();
        QWidget* body = step->Control();
        EXPECT_TRUE(body->isVisible()) << step->ID().toStdString();
        // The section bar stands to the right of the page, so the body's right edge has to end
        // before the bar begins.
        EXPECT_LT(body->geometry().right(), wizard.navBar()->x()) << step->ID().toStdString();
        EXPECT_GT(body->height(), 200) << step->ID().toStdString();
        shoot(step->ID());
        // The figure is typed after the page's picture has been taken. Focusing the first box then
        // leaves the baker's, so it takes its display form before the next page comes.
        if (step->ID() == QStringLiteral("pay")) {
            QLineEdit* baker = pay->dataBox(2);
            focus(baker);
            baker->clear();
            QTest::keyClicks(baker, QStringLiteral("2300"));
            focus(pay->dataBox(1));
        }
        if (step->ID() == QStringLiteral("roles")) {
            EXPECT_TRUE(roles->removeButton(2)->isVisible()) << "the table lets the middle row go";
        }
        // The seventh page, index 6, has no successor, so the walk ends there with years as the
        // current step.
        if (page < 6)
            wizard.Nav_Next();
    }
    EXPECT_EQ(walked.join(u' '), QStringLiteral("welcome owned vat title pay roles years"));

    // Back to the pay page: the typed figure is the workbook's, shown in its cell's format.
    wizard.Nav_Back();
    // The second step back: the first leads from years to roles, this one from roles to pay.
    wizard.Nav_Back();
    EXPECT_EQ(wizard.CurrentStep()->ID(), QStringLiteral("pay"));
    EXPECT_EQ(pay->dataBox(2)->text(), QStringLiteral("$2,300"));
    EXPECT_EQ(entry(QStringLiteral("Personnel"), 6, 3), QStringLiteral("2300"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A body's action that fails, a script's runtime error among them, is handed to the program's teller with the body
// named for the log, never shown as a bare box; the body goes on.
TEST(BodyWorkbook, AFailedActionIsToldAsTheProgramTellsFailuresWithTheBodyNamed)
{
    QStringList told;
    // The number returned identifies this teller and is needed to remove it again.
    const qint64 teller =
        common::ActionFailures::install([&](QWidget*, const QString& routine, const std::exception& error) {
            told << routine + QStringLiteral(": ") + common::ActionFailures::textOf(error);
        });
    QLabel body;
    // The error is caught inside guarded and passed to the teller with the widget's class name, so
    // the text becomes QLabel: Type mismatch and nothing is thrown into the test.
    BodyWorkbook::guarded(&body, [] { com::raise(com::ComError::TypeMismatch); });
    bool ranAfter = false;
    BodyWorkbook::guarded(&body, [&] { ranAfter = true; });
    // Removed before the list it writes to goes out of scope, since the teller holds that list by
    // reference.
    common::ActionFailures::remove(teller);
    EXPECT_EQ(told, QStringList{QStringLiteral("QLabel: Type mismatch")});
    EXPECT_TRUE(ranAfter);
}

} // namespace
