// The kind and file pages and the month names of the driver.

#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/ImportOptions.h"
#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_Port/PortLibrary.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Wxn8_ImportWizard;

namespace {

// The tests rely on the order of these options: the stored kind is the position in this list, from
// 0. The suffix on the last piece applies to the whole joined literal.
const QString kStepsOptions =
    u"<options>"
    "<option><plandata/><caption>Plan</caption><description>From a plan.</description></option>"
    "<option><excel/><caption>Sheet</caption><description>From a sheet.</description></option>"
    "<option><custom/><caption>Other</caption><description>Else.</description></option>"
    "</options>"_s;

class KindPage : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp() keeps the test body from running, so no test works on
        // options that did not load.
        ASSERT_TRUE(options.loadXML(kStepsOptions));
        page.Listbox()->addItems(ImportOptions::captions(options));
        page.setUserSet(store);
        page.setUserSetID(ImportType);
        page.setImportOptions(options);
        // Selected last, once the list, the store, the key and the options are in place, so the
        // page can both store the position and show the description.
        page.Listbox()->setCurrentRow(0);
    }
    platform::xml::XmlDocument options;
    std::shared_ptr<UserSet> store = std::make_shared<UserSet>();
    ImportTypeStep page;
};

// The test selects nothing itself; it sees what the last step of SetUp() left behind.
TEST_F(KindPage, TheHoldersFirstSelectionIsStored)
{
    EXPECT_EQ(store->item(ImportType).toInt(), 0);
    EXPECT_EQ(page.description()->text(), u"From a plan."_s);
}

TEST_F(KindPage, ChoosingTheThirdKindStoresItsPositionAndShowsItsDescription)
{
    page.resize(400, 300);
    page.show();
    // Two steps down from row 0 end at row 2. The store still counts one entry afterwards, as each
    // choice overwrites the one before under the same key.
    QTest::keyClick(page.Listbox(), Qt::Key_Down);
    QTest::keyClick(page.Listbox(), Qt::Key_Down);
    EXPECT_EQ(store->item(ImportType).toInt(), 2);
    EXPECT_EQ(page.description()->text(), u"Else."_s);
    EXPECT_EQ(store->Count(), 1);
}

TEST_F(KindPage, ActivatingAKindLogsItThenAsksToGoOn)
{
    // Both signals write to one list, which makes their order visible. They are connected before
    // the row changes, so the two expected entries also show that selecting alone neither logs nor
    // goes on.
    QStringList order;
    QObject::connect(&page, &ImportTypeStep::LogEvent, [&](const QString& text) { order << text; });
    QObject::connect(&page, &ImportTypeStep::OnNext, [&] { order << u"next"_s; });
    page.Listbox()->setCurrentRow(1);
    // Emitted by hand, because which key or click activates an item depends on the platform.
    Q_EMIT page.Listbox()->itemActivated(page.Listbox()->currentItem());
    EXPECT_EQ(order, (QStringList{u"Import.ImportType\tSheet"_s, u"next"_s}));
}

class FilePage : public testing::Test
{
protected:
    void SetUp() override
    {
        page.setUserSet(store);
        page.setUserSetID(FilePath);
        page.setFilter(u"Plans (*.sbp)|*.sbp"_s);
        // The chooser is static and so outlives the page. This one stands in for the dialog: it
        // records the filter it is asked with and returns the answer the test has set.
        GetFileStep::setChooser([this](QWidget*, const QString& filter) {
            asked << filter;
            return answer;
        });
    }
    // The chooser holds a pointer to this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { GetFileStep::setChooser({}); }
    std::shared_ptr<UserSet> store = std::make_shared<UserSet>();
    GetFileStep page;
    QStringList asked;
    // Left empty, it plays a cancelled dialog.
    QString answer;
};

TEST_F(FilePage, ATypedAndDeletedPathLeavesAnEmptyText)
{
    page.show();
    QTest::keyClicks(page.Text(), u"a.sbp"_s);
    EXPECT_EQ(store->item(FilePath).toString(), u"a.sbp"_s);
    page.Text()->clear();
    // QString() compares equal to an empty text, so the comparison below cannot tell a stored
    // empty text from a missing one; Exists() does.
    ASSERT_TRUE(store->Exists(FilePath));
    EXPECT_EQ(store->item(FilePath).toString(), QString());
}

TEST_F(FilePage, BrowseWorksFromTheKeyboardAndStoresTheChosenFile)
{
    page.show();
    answer = u"/home/pat/plan.sbp"_s;
    page.Command()->setFocus();
    // Space presses the button that has the focus. The chooser gets the filter in its original
    // form with the bar, not as dialog entries.
    QTest::keyClick(page.Command(), Qt::Key_Space);
    EXPECT_EQ(asked, QStringList{u"Plans (*.sbp)|*.sbp"_s});
    EXPECT_EQ(page.Text()->text(), answer);
    EXPECT_EQ(store->item(FilePath).toString(), answer);
}

// An empty answer is written like a chosen path, so the old path is lost from both the box and the
// store.
TEST_F(FilePage, ACancelledBrowseEmptiesTheBox)
{
    page.Text()->setText(u"old.sbp"_s);
    answer.clear();
    page.Command()->click();
    EXPECT_EQ(page.Text()->text(), QString());
    EXPECT_EQ(store->item(FilePath).toString(), QString());
}

// The text is read as caption and pattern in turn, split at the bars. Semicolons become spaces in
// the pattern but stay in the caption, and ;; joins the entries.
TEST(FileDialogFilter, PairsBecomeDialogEntries)
{
    EXPECT_EQ(GetFileStep::dialogFilter(u"Sheets (*.xlsx;*.ods)|*.xlsx;*.ods|All files (*.*)|*.*"_s),
              u"Sheets (*.xlsx;*.ods) (*.xlsx *.ods);;All files (*.*) (*.*)"_s);
    EXPECT_EQ(GetFileStep::dialogFilter(QString()), QString());
}

TEST(MonthNames, AreBroughtIntoTheYearFirst)
{
    const struct
    {
        qint16 month;
        const char* name;
        qint16 after;
    } cases[] = {{25, "January", 1}, {12, "December", 12}, {0, "", 0}, {-3, "", -3}};
    for (const auto& c : cases) {
        // GetMonth() writes the reduced month back into its argument, so it gets a copy that can
        // change.
        qint16 month = c.month;
        EXPECT_EQ(ImportWizard::GetMonth(month), QString::fromLatin1(c.name)) << c.month;
        EXPECT_EQ(month, c.after) << c.month;
    }
}

struct NoOptionsCase
{
    const char* name;
    QString text;
};

class NoOptions : public testing::TestWithParam<NoOptionsCase>
{
};

TEST_P(NoOptions, AListWithoutOptionsIsReportedAndNoWindowOpens)
{
    QStringList shown;
    // The hook catches the message in place of a box. It refers to the local list, so it is
    // removed again before the test ends.
    Wxn8_Port::PortLibrary::setMessageHook([&](const QString& prompt, qint32, const QString&) { shown << prompt; });
    ImportWizard wizard;
    wizard.Go(nullptr, nullptr, GetParam().text, u"en-us"_s, QString());
    Wxn8_Port::PortLibrary::setMessageHook({});
    EXPECT_EQ(shown, QStringList{u"This edition offers nothing to import."_s});
    EXPECT_EQ(wizard.host(), nullptr);
    wizard.Dispose();
    // Disposing has to work without a window ever having opened, and a second time as well.
    wizard.Dispose();
}

// A missing text, a list with no entries and XML cut off before its closing tags all end in the
// same message.
const NoOptionsCase kNoOptions[] = {
    {"Empty", QString()},
    {"NoOption", u"<options/>"_s},
    {"Broken", u"<options><option><plandata/>"_s},
};
INSTANTIATE_TEST_SUITE_P(Cases, NoOptions, testing::ValuesIn(kNoOptions), testsupport::CaseName{});

} // namespace
