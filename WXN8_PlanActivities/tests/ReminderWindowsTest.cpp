/*
 * Drives the reminder list, properties and due windows through their widgets and checks the effect
 * on the Activity objects behind them. Tests on the shared fixture load a list from markup, hand
 * it to a form, act through clicks, keys or actions, then compare the rows with the model.
 * ScriptedWindows takes the place of the real windows there, so a nested properties call is
 * answered by a callback. The last test uses the real windows instead and follows one reminder
 * from typing, through the plan's settings and a save, to a second reading of the file.
 */
#include "ScriptedWindows.h"

#include "WXN8_PlanActivities/Activity.h"
#include "WXN8_PlanActivities/PlanActivities.h"
#include "WXN8_PlanActivities/frmFire.h"
#include "WXN8_PlanActivities/frmProperties.h"
#include "WXN8_PlanActivities/frmReminders.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/FakeClock.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Modal.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace WXN8_PlanActivities;
using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Events are processed between show and grab so that the window is laid out before it is drawn.
// The window stays shown afterwards, and a picture of the same name is overwritten.
void saveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = QStringLiteral(WXN8_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    window.show();
    QApplication::processEvents();
    window.grab().save(folder + u'/' + name + u".png"_s);
}

// Wraps the activities in the root element that the list reads. A failed ASSERT_TRUE leaves only
// this helper, so the calling test would carry on with the list not loaded.
void loadList(PlanActivities& list, const QString& activities)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(u"<PlanActivities>"_s + activities + u"</PlanActivities>"_s));
    list.setValue(document.documentElement());
}

// Fills the five places in a single call, so a "%1" inside a title is not substituted again.
// Nothing is escaped, so title and reminder must already be valid markup. Flags are written as -1
// for true and 0 for false.
QString reminderActivityXml(const QString& id,
                            const QString& title,
                            bool active,
                            int pattern = 0,
                            const QString& reminder = u"Line one\nLine two"_s)
{
    return uR"(<Activity ID="%1"><Title>%2</Title><Reminder>%5</Reminder><StartDate>4/1/2024</StartDate><EndDate>4/30/2024</EndDate><RepeatPattern>%3</RepeatPattern><Active>%4</Active><UseEndDate>-1</UseEndDate></Activity>)"_s
        .arg(id, title, QString::number(pattern), active ? u"-1"_s : u"0"_s, reminder);
}

// The key has to be the action's object name, as findChild returns null for an unknown one.
QAction* toolButton(frmReminders& form, const QString& key)
{
    return form.findChild<QToolBar*>(u"tbrMain"_s)->findChild<QAction*>(key);
}

QTreeWidget* listOf(frmReminders& form)
{
    return form.findChild<QTreeWidget*>(u"lstReminders"_s);
}

QString paneText(frmReminders& form)
{
    return form.findChild<QPlainTextEdit*>(u"txtReminder"_s)->toPlainText();
}

// The click goes to the viewport, which is the widget that receives an item view's mouse events,
// so the point is in viewport coordinates.
void clickAt(QTreeWidget* view, const QPoint& point)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
}

// visualItemRect answers in viewport coordinates, which is what clickAt expects. The row must
// exist and be scrolled into view.
void clickRow(QTreeWidget* view, int row)
{
    clickAt(view, view->visualItemRect(view->topLevelItem(row)).center());
}

// GoogleTest builds a new fixture object for each test, so no reminder or recorded window carries
// over. Members are destroyed in reverse order: the list goes first, while the scripted windows
// and the clock still exist.
class ReminderWindows : public ::testing::Test
{
protected:
    com::FakeClock clock{2024, 3, 15, 10, 0};
    tests::ScriptedWindows windows;
    PlanActivities list;
};

// Pattern 3 must read "Monthly" in the third column, and a reminder with Active 0 must be drawn in
// another colour.
TEST_F(ReminderWindows, ListShowsTitlesDatesRepeatAndDimsInactiveOnes)
{
    loadList(list,
             reminderActivityXml(u"x1"_s, u"Quarterly VAT return"_s, true, 3) +
                 reminderActivityXml(u"x2"_s, u"Renew the lease"_s, false));
    frmReminders form(u"en-us"_s);
    form.setActivities(&list);
    auto* view = form.findChild<QTreeWidget*>(u"lstReminders"_s);
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(view->topLevelItem(0)->text(0), u"Quarterly VAT return"_s);
    EXPECT_TRUE(view->topLevelItem(0)->text(1).contains(u" - "_s));
    EXPECT_EQ(view->topLevelItem(0)->text(2), u"Monthly"_s);
    // Compares the two rows with each other rather than with a fixed colour, so the test does not
    // depend on the palette.
    EXPECT_NE(view->topLevelItem(1)->foreground(0).color(), view->topLevelItem(0)->foreground(0).color());
    // The pane is filled although the test has selected no row, while the remove button stays
    // disabled.
    EXPECT_EQ(form.findChild<QPlainTextEdit*>(u"txtReminder"_s)->toPlainText(), u"Line one\nLine two"_s);
    EXPECT_FALSE(toolButton(form, u"remove"_s)->isEnabled());
    form.resize(560, 360);
    saveScreenshot(form, u"frmReminders"_s);
}

// Adding puts the new row in the view without applying the filter to it. The new reminder is
// active, so the Inactive view would hide it, and it disappears at the next fill.
TEST_F(ReminderWindows, AReminderAddedUnderTheInactiveViewIsListedUntilTheListIsFilledAgain)
{
    loadList(list, reminderActivityXml(u"x1"_s, u"Payroll"_s, true));
    frmReminders form(u"en-us"_s);
    form.setActivities(&list);
    auto* view = form.findChild<QTreeWidget*>(u"lstReminders"_s);
    form.setViewFilter(frmReminders::ViewFilter::Inactive);
    EXPECT_EQ(view->topLevelItemCount(), 0);
    toolButton(form, u"add"_s)->trigger();
    ASSERT_EQ(view->topLevelItemCount(), 1);
    EXPECT_EQ(view->topLevelItem(0)->text(0), u"New Activity"_s);
    EXPECT_TRUE(view->topLevelItem(0)->isSelected());
    EXPECT_EQ(list.Activities()->count(), 2);
    // Positions in the collection start at 1, so item(2) is the one just added. Its id follows on
    // from x1.
    EXPECT_EQ(list.Activities()->item(2)->ID(), u"x2"_s);
    EXPECT_TRUE(list.Dirty());
    // Setting the filter that is already in force must still refill the list, or the added row
    // would stay.
    form.setViewFilter(frmReminders::ViewFilter::Inactive);
    EXPECT_EQ(view->topLevelItemCount(), 0);
}

// Uses the Delete key rather than the toolbar, then checks that both buttons that need a selection
// are disabled once the list is empty.
TEST_F(ReminderWindows, RemovingTheOnlyItemLeavesNothingToRemoveOrShow)
{
    loadList(list, reminderActivityXml(u"x1"_s, u"Payroll"_s, true));
    frmReminders form(u"en-us"_s);
    form.setActivities(&list);
    form.show();
    // Key handling depends on focus, and setFocus takes effect only in an active window, so the
    // test waits for activation before going on.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* view = form.findChild<QTreeWidget*>(u"lstReminders"_s);
    view->topLevelItem(0)->setSelected(true);
    view->setFocus();
    EXPECT_TRUE(toolButton(form, u"remove"_s)->isEnabled());
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(view->topLevelItemCount(), 0);
    EXPECT_EQ(list.Activities()->count(), 0);
    EXPECT_TRUE(list.Dirty());
    EXPECT_FALSE(toolButton(form, u"remove"_s)->isEnabled());
    EXPECT_FALSE(toolButton(form, u"properties"_s)->isEnabled());
}

// Follows a rename from F2 to the model: the text committed with Return must reach the Activity
// and mark the list dirty.
TEST_F(ReminderWindows, RenamingInPlaceGivesTheReminderItsNewTitle)
{
    loadList(list, reminderActivityXml(u"x1"_s, u"Payroll"_s, true));
    frmReminders form(u"en-us"_s);
    form.setActivities(&list);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* view = form.findChild<QTreeWidget*>(u"lstReminders"_s);
    // F2 edits the current item, so the row is made current and not just selected.
    view->setCurrentItem(view->topLevelItem(0));
    QTest::keyClick(view, Qt::Key_F2);
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Selecting the old title first makes the typed text replace it instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, u"Run the payroll"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(list.Activities()->item(1)->Title(), u"Run the payroll"_s);
    EXPECT_TRUE(list.Dirty());
}

// Guards against a click opening the title editor. The first click selects the row and the second
// lands on a row already selected, which is the case where an item view may begin an edit.
TEST_F(ReminderWindows, TheListOpensWithNothingBeingRenamedAndClicksOnlySelect)
{
    loadList(list,
             reminderActivityXml(u"x1"_s, u"Payroll"_s, true) + reminderActivityXml(u"x2"_s, u"Insurance"_s, true));
    frmReminders form(u"en-us"_s);
    form.setActivities(&list);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* view = listOf(form);
    // An open title editor is a QLineEdit inside the viewport, so finding one means that a rename
    // is in progress.
    const auto editing = [view] { return view->viewport()->findChild<QLineEdit*>() != nullptr; };
    EXPECT_FALSE(editing());
    for (int click = 0; click < 2; ++click) {
        clickRow(view, 0);
        // An edit begun by a click may start only after the double-click interval, so the check
        // waits longer than that. With an interval of 400 ms the wait is 550 ms, which also keeps
        // the two clicks from counting as a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 150);
        EXPECT_FALSE(editing()) << "click " << click;
    }
    EXPECT_TRUE(view->topLevelItem(0)->isSelected());
    saveScreenshot(form, u"frmReminders-selected"_s);
}

// One way for a title edit to end without the Return key.
struct EditEnd
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::function<void(frmReminders&)> end;
};

// The empty-space click lands 5 pixels above the bottom of the viewport, for example y = 195 when
// it is 200 high, which must lie below the last row. The other cases start a second reminder,
// refill the list or close the form while the editor is still open.
const EditEnd kEditEnds[] = {
    {"ClickOnEmptySpace",
     [](frmReminders& form) { clickAt(listOf(form), QPoint(10, listOf(form)->viewport()->height() - 5)); }},
    {"AddAnother", [](frmReminders& form) { toolButton(form, u"add"_s)->trigger(); }},
    {"ChangeTheView", [](frmReminders& form) { form.setViewFilter(frmReminders::ViewFilter::Active); }},
    {"CloseTheWindow", [](frmReminders& form) { form.close(); }},
};

class TitleEdit : public ReminderWindows, public ::testing::WithParamInterface<EditEnd>
{
};

// The list starts empty and the add action opens the editor by itself. Return is never pressed, so
// the typed title survives only if the ending action commits it.
TEST_P(TitleEdit, TypedInPlaceIsKeptHoweverTheEditEnds)
{
    frmReminders form(u"en-us"_s);
    form.setActivities(&list);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.findChild<QAction*>(u"mnuActivitiesAdd"_s)->trigger();
    auto* editor = listOf(form)->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, u"Pay the quarterly VAT"_s);
    GetParam().end(form);
    QApplication::processEvents();
    // AddAnother may leave two reminders and the other endings one, so only a minimum is checked.
    // The typed title belongs to the first in every case.
    ASSERT_GE(list.Activities()->count(), 1);
    EXPECT_EQ(list.Activities()->item(1)->Title(), u"Pay the quarterly VAT"_s);
    EXPECT_TRUE(list.Activities()->item(1)->Dirty());
}

// Names the cases after the table, for example
// ReminderWindows/TitleEdit.TypedInPlaceIsKeptHoweverTheEditEnds/AddAnother.
INSTANTIATE_TEST_SUITE_P(ReminderWindows, TitleEdit, ::testing::ValuesIn(kEditEnds), [](const auto& info) {
    return std::string(info.param.name);
});

// The editor opened by adding must belong to the new row, not to the selected one. Return is
// pressed without typing, so the new reminder keeps its default title and x1 stays "Payroll".
TEST_F(ReminderWindows, AddingWhileAReminderIsSelectedLeavesItsTitleAlone)
{
    loadList(list, reminderActivityXml(u"x1"_s, u"Payroll"_s, true));
    frmReminders form(u"en-us"_s);
    form.setActivities(&list);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    clickRow(listOf(form), 0);
    QTest::keyClick(listOf(form), Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(listOf(form)->viewport()->findChild<QLineEdit*>(), Qt::Key_Return);
    form.findChild<QAction*>(u"mnuFileExit"_s)->trigger();
    ASSERT_EQ(list.Activities()->count(), 2);
    EXPECT_EQ(list.Activities()->item(u"x1"_s)->Title(), u"Payroll"_s);
    EXPECT_EQ(list.Activities()->item(2)->Title(), u"New Activity"_s);
    // Checks the written markup as well as the object, since the markup is what gets stored.
    EXPECT_TRUE(list.Value().xml().contains(u"<Title>Payroll</Title>"_s)) << list.Value().xml().toStdString();
}

// Gives the two reminders different texts, so that the pane shows which one it is following.
TEST_F(ReminderWindows, ThePaneShowsOnlyTheTextOfAReminderStillListed)
{
    loadList(list,
             reminderActivityXml(u"x1"_s, u"Payroll"_s, true, 0, u"Pay the staff"_s) +
                 reminderActivityXml(u"x2"_s, u"Insurance"_s, true, 0, u"Renew the cover"_s));
    frmReminders form(u"en-us"_s);
    form.setActivities(&list);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* view = listOf(form);
    clickRow(view, 1);
    EXPECT_EQ(paneText(form), u"Renew the cover"_s);
    // Removing the second row must move the selection to the one that remains, and the pane must
    // follow it.
    toolButton(form, u"remove"_s)->trigger();
    ASSERT_EQ(view->topLevelItemCount(), 1);
    EXPECT_TRUE(view->topLevelItem(0)->isSelected());
    EXPECT_EQ(paneText(form), u"Pay the staff"_s);
    form.setViewFilter(frmReminders::ViewFilter::Inactive);
    EXPECT_EQ(view->topLevelItemCount(), 0);
    EXPECT_EQ(paneText(form), QString());
    form.setViewFilter(frmReminders::ViewFilter::All);
    // Right after the refill this remove must leave the row alone, because the next step still
    // takes that row to select it. Only the second remove, with the row selected, empties the
    // list.
    toolButton(form, u"remove"_s)->trigger();
    view->topLevelItem(0)->setSelected(true);
    toolButton(form, u"remove"_s)->trigger();
    EXPECT_EQ(view->topLevelItemCount(), 0);
    EXPECT_EQ(paneText(form), QString());
}

// The change comes from the scripted callback, as if the user had cleared the active flag in the
// properties window.
TEST_F(ReminderWindows, TurningAReminderOffUnderTheActiveViewRemovesOnlyItsItem)
{
    loadList(list,
             reminderActivityXml(u"x1"_s, u"Payroll"_s, true) + reminderActivityXml(u"x2"_s, u"Insurance"_s, true));
    windows.onProperties = [](Activity& activity) { activity.setActive(false); };
    frmReminders form(u"en-us"_s);
    form.setActivities(&list);
    form.setViewFilter(frmReminders::ViewFilter::Active);
    auto* view = form.findChild<QTreeWidget*>(u"lstReminders"_s);
    view->topLevelItem(1)->setSelected(true);
    toolButton(form, u"properties"_s)->trigger();
    // Comparing the whole record proves that one window opened, and for the second row, whose id
    // is x2.
    EXPECT_EQ(windows.shown, QStringList{u"properties x2"_s});
    ASSERT_EQ(view->topLevelItemCount(), 1);
    EXPECT_EQ(view->topLevelItem(0)->text(0), u"Payroll"_s);
    // The filter only hides the reminder, so the collection still holds both.
    EXPECT_EQ(list.Activities()->count(), 2);
}

// Follows the chain of controls: the repeat box enables the interval options and the end date box,
// and the end date box enables the date field.
TEST_F(ReminderWindows, PropertiesWithoutRepetitionShowNoOptionUntilRepeatIsTicked)
{
    Activity activity;
    frmProperties form(u"en-us"_s);
    form.setActivity(&activity);
    auto* repeat = form.findChild<QCheckBox*>(u"chkRepeat"_s);
    auto* daily = form.findChild<QRadioButton*>(u"optDaily"_s);
    for (const char* name : {"optDaily", "optWeekly", "optMonthly"}) {
        auto* option = form.findChild<QRadioButton*>(QString::fromLatin1(name));
        EXPECT_FALSE(option->isChecked()) << name;
        EXPECT_FALSE(option->isEnabled()) << name;
    }
    EXPECT_FALSE(form.findChild<QCheckBox*>(u"chkEndDate"_s)->isEnabled());
    EXPECT_FALSE(form.findChild<QDateEdit*>(u"dtpEnd"_s)->isEnabled());
    // Ticking repeat has to choose an option as well as enable them, and daily is the one it
    // picks.
    repeat->click();
    EXPECT_TRUE(daily->isChecked());
    EXPECT_TRUE(daily->isEnabled());
    EXPECT_FALSE(form.findChild<QDateEdit*>(u"dtpEnd"_s)->isEnabled());
    // This click works only because repeat is now ticked, since Qt ignores click() on a disabled
    // button.
    form.findChild<QCheckBox*>(u"chkEndDate"_s)->click();
    EXPECT_TRUE(form.findChild<QDateEdit*>(u"dtpEnd"_s)->isEnabled());
    saveScreenshot(form, u"frmProperties"_s);
}

// Clearing repeat must store Repeat_None and yet leave UseEndDate true, although the end date no
// longer applies.
TEST_F(ReminderWindows, PropertiesOkStoresEveryFieldAndKeepsTheEndDateFlagWhenRepeatIsCleared)
{
    Activity activity;
    activity.setRepeatPattern(Repeat_Weekly);
    activity.setUseEndDate(true);
    frmProperties form(u"en-us"_s);
    form.setActivity(&activity);
    EXPECT_TRUE(form.findChild<QRadioButton*>(u"optWeekly"_s)->isChecked());
    form.findChild<QLineEdit*>(u"txtTitle"_s)->setText(u"Order stock"_s);
    form.findChild<QPlainTextEdit*>(u"txtReminder"_s)->setPlainText(u"Call the supplier\nCheck prices"_s);
    form.findChild<QDateEdit*>(u"dtpStart"_s)->setDate(QDate(2024, 5, 2));
    // The weekly pattern opened the form with repeat ticked, so this click clears it.
    form.findChild<QCheckBox*>(u"chkRepeat"_s)->click();
    form.findChild<QPushButton*>(u"cmdOK"_s)->click();
    EXPECT_EQ(activity.Title(), u"Order stock"_s);
    // The editor's "\n" is stored as "\r\n".
    EXPECT_EQ(activity.Reminder(), u"Call the supplier\r\nCheck prices"_s);
    EXPECT_EQ(activity.StartDate().date(), QDate(2024, 5, 2));
    EXPECT_EQ(activity.RepeatPattern(), int(Repeat_None));
    EXPECT_TRUE(activity.UseEndDate());
    EXPECT_TRUE(activity.Dirty());
}

// One attempt to press OK, with the outcome expected of it.
struct Refusal
{
    const char* name;
    const char* title;
    // Whether the test ticks repeat, which brings the end date into use.
    bool endDateInUse;
    bool refused;
};

// Every case has a start of 2 May 2024 and an end of 30 April 2024. The end date counts only while
// repeat is on, so the third case is accepted with the same dates that the second is refused for.
// A title of three spaces counts as empty.
const Refusal kRefusals[] = {
    {"EmptyTitle", "   ", false, true},
    {"EndBeforeStart", "Order stock", true, true},
    {"EndBeforeStartSwitchedOffByRepeat", "Order stock", false, false},
};

class PropertiesCheck : public ReminderWindows, public ::testing::WithParamInterface<Refusal>
{
};

// A refusal must show a message, keep the form open and leave the activity untouched; an accepted
// form closes without one.
TEST_P(PropertiesCheck, RefusesWhatCannotBeAReminderAndSaysWhy)
{
    const Refusal& c = GetParam();
    Activity activity;
    // With the end date flag already set, ticking repeat alone is enough to enable the end date
    // field.
    activity.setUseEndDate(true);
    frmProperties form(u"en-us"_s);
    form.setActivity(&activity);
    form.show();
    form.findChild<QLineEdit*>(u"txtTitle"_s)->setText(QString::fromUtf8(c.title));
    form.findChild<QDateEdit*>(u"dtpStart"_s)->setDate(QDate(2024, 5, 2));
    form.findChild<QDateEdit*>(u"dtpEnd"_s)->setDate(QDate(2024, 4, 30));
    if (c.endDateInUse)
        form.findChild<QCheckBox*>(u"chkRepeat"_s)->click();
    ASSERT_EQ(form.findChild<QDateEdit*>(u"dtpEnd"_s)->isEnabled(), c.endDateInUse);
    QString said;
    if (c.refused) {
        // Registered before the click, because a modal message box holds up the click until it is
        // closed. It is set only for refused cases, as the accepted one opens no box.
        testsupport::whenModal([&said](QWidget* box) {
            // Qt gives the text label of a QMessageBox this object name.
            said = box->findChild<QLabel*>(u"qt_msgbox_label"_s)->text();
            box->close();
        });
    }
    form.findChild<QPushButton*>(u"cmdOK"_s)->click();
    EXPECT_EQ(form.isVisible(), c.refused);
    EXPECT_EQ(activity.Dirty(), !c.refused);
    EXPECT_EQ(said.isEmpty(), !c.refused) << said.toStdString();
    if (c.refused) {
        // The title is still the default, so the typed values were checked before being stored.
        EXPECT_EQ(activity.Title(), u"New Activity"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(ReminderWindows, PropertiesCheck, ::testing::ValuesIn(kRefusals), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(ReminderWindows, PropertiesCancelChangesNothing)
{
    Activity activity;
    frmProperties form(u"en-us"_s);
    form.setActivity(&activity);
    form.findChild<QLineEdit*>(u"txtTitle"_s)->setText(u"Changed"_s);
    form.findChild<QPushButton*>(u"cmdCancel"_s)->click();
    EXPECT_EQ(activity.Title(), u"New Activity"_s);
    EXPECT_FALSE(activity.Dirty());
}

// Runs once with the box clear and once ticked, on a new activity each time. The clear run expects
// Dirty to be false, so setTitle and setReminder alone must not set it.
TEST_F(ReminderWindows, DueWindowTurnsTheReminderOffOnlyWhenTheBoxIsTicked)
{
    for (const bool tick : {false, true}) {
        Activity activity;
        activity.setTitle(u"Quarterly VAT return"_s);
        activity.setReminder(u"File online.\r\nPay by the 7th."_s);
        frmFire form(u"en-us"_s);
        form.setActivity(&activity);
        EXPECT_EQ(form.windowTitle(), u"Quarterly VAT return"_s);
        if (tick)
            form.findChild<QCheckBox*>(u"chkDontShow"_s)->click();
        else
            saveScreenshot(form, u"frmFire"_s);
        form.findChild<QPushButton*>(u"cmdOK"_s)->click();
        EXPECT_EQ(activity.Active(), !tick);
        EXPECT_EQ(activity.Dirty(), tick);
    }
}

// Returns a null node when the plan has no such setting, and also when the stored value is not a
// node, since QVariant::value then gives a default one.
XmlNode activitiesSetting(WXN8_PlanData::PlanData& plan)
{
    const auto item = plan.Data()->OtherSettings()->Item(WXN8_PlanData::prefMisc, u"Activities"_s);
    return item ? item->Value().value<XmlNode>() : XmlNode();
}

// Plays the part of the host program: it takes the reminders out of the plan, lets the windows
// edit them, puts them back, saves, and reads the file again.
TEST(ReminderHost, RemindersEditedInTheWindowsAreSavedWithThePlan)
{
    com::FakeClock clock(2024, 3, 15, 10, 0);
    QTemporaryDir folder;
    const QString planFile = folder.filePath(u"plan.xml"_s);
    // Works on a copy in a temporary folder, because SavePlan writes to the file that was opened.
    ASSERT_TRUE(QFile::copy(testsupport::fixture(u"plan.xml"_s), planFile));
    // QFile::copy carries the permissions over, so the copy of a read-only source could not be
    // saved without this.
    QFile::setPermissions(planFile, QFile::ReadOwner | QFile::WriteOwner);

    WXN8_PlanData::PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(planFile));
    PlanActivities list;
    list.Init(u"en-us"_s, QString());
    const XmlNode stored = activitiesSetting(plan);
    if (!stored.isNull()) {
        // The setting is parsed again from its markup, which gives the list an element of a
        // separate document instead of the plan's own node.
        XmlDocument document;
        ASSERT_TRUE(document.loadXML(stored.xml()));
        list.setValue(document.documentElement());
    }
    const bool wasDirty = plan.Data()->IsDirty();
    plan.Data()->OtherSettings()->Add(WXN8_PlanData::prefMisc, u"Activities"_s, QVariant::fromValue(list.Value()));
    // Puts the earlier flag back, so that handing over the setting does not count as a change to
    // the plan.
    plan.Data()->setIsDirty(wasDirty);
    // Cleared here so that the Dirty check after Show can only be met by the edits made in the
    // windows.
    list.setDirty(false);

    // Registered before Show, which opens the list window that this callback works in. A failed
    // ASSERT inside it leaves only the callback, not the test.
    testsupport::whenModal([](QWidget* window) {
        auto* form = qobject_cast<frmReminders*>(window);
        ASSERT_NE(form, nullptr);
        saveScreenshot(*form, u"frmReminders-host"_s);
        toolButton(*form, u"add"_s)->trigger();
        auto* view = form->findChild<QTreeWidget*>(u"lstReminders"_s);
        auto* editor = view->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, u"Pay the quarterly VAT"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // Set up before the properties action is triggered, because that action opens a second
        // modal window on top of the first.
        testsupport::whenModal(
            [](QWidget* properties) {
                ASSERT_NE(qobject_cast<frmProperties*>(properties), nullptr);
                properties->findChild<QDateEdit*>(u"dtpStart"_s)->setDate(QDate(2024, 4, 7));
                // Repeat must be ticked before monthly is chosen, as the options are disabled
                // until then.
                properties->findChild<QCheckBox*>(u"chkRepeat"_s)->click();
                properties->findChild<QRadioButton*>(u"optMonthly"_s)->click();
                properties->findChild<QPushButton*>(u"cmdOK"_s)->click();
            },
            window);
        form->findChild<QAction*>(u"mnuActivitiesProperties"_s)->trigger();
        // The new reminder is active, so this view must be empty and the next must show one row.
        form->findChild<QAction*>(u"mnuViewInactive"_s)->trigger();
        EXPECT_EQ(view->topLevelItemCount(), 0);
        form->findChild<QAction*>(u"mnuViewActive"_s)->trigger();
        ASSERT_EQ(view->topLevelItemCount(), 1);
        EXPECT_EQ(view->topLevelItem(0)->text(2), u"Monthly"_s);
        // Closes the list window so that Show can return.
        form->findChild<QAction*>(u"mnuFileExit"_s)->trigger();
    });
    list.Show();

    ASSERT_TRUE(list.Dirty());
    // The edited value is stored before Destroy is called on the list, and the plan is marked
    // dirty before it is saved.
    plan.Data()->OtherSettings()->Add(WXN8_PlanData::prefMisc, u"Activities"_s, QVariant::fromValue(list.Value()));
    plan.Data()->setIsDirty(true);
    list.Destroy();
    plan.SavePlan();
    plan.ClosePlan();

    // A second PlanData reads the file, so the values checked below come from disk and not from
    // memory.
    WXN8_PlanData::PlanData reopened;
    ASSERT_TRUE(reopened.OpenPlan(planFile));
    const XmlNode saved = activitiesSetting(reopened);
    ASSERT_FALSE(saved.isNull());
    PlanActivities readBack;
    readBack.setValue(saved);
    // Expects just the reminder typed above, so the plan used here must have none of its own.
    ASSERT_EQ(readBack.Activities()->count(), 1);
    const auto activity = readBack.Activities()->item(1);
    EXPECT_EQ(activity->ID(), u"x1"_s);
    EXPECT_EQ(activity->Title(), u"Pay the quarterly VAT"_s);
    EXPECT_EQ(activity->StartDate().date(), QDate(2024, 4, 7));
    EXPECT_EQ(activity->RepeatPattern(), int(Repeat_Monthly));

    const QString plantool = testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s);
    // The tool is optional: when it has not been built, this last check is passed over without
    // failing.
    if (QFile::exists(plantool)) {
        QProcess process;
        process.start(plantool, {u"othersettings"_s, planFile});
        // Allows the process up to 30 seconds.
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(out.contains(u"Activities"_s)) << qPrintable(out);
        EXPECT_TRUE(out.contains(u"<Title>Pay the quarterly VAT</Title>"_s)) << qPrintable(out);
    }
}

} // namespace
