/*
 * Opens the sample browser against files in a temporary folder and checks what the user and the
 * host would notice: rows, texts, visibility, messages and raised signals. The fixture writes an
 * index, either into the user's cache or into an edition folder, then calls Go on a Browser and
 * hands the window to the test. Widgets and actions are looked up by object name, so renaming one
 * in the form breaks the lookups here. Prompts are recorded rather than shown, and TearDown shuts
 * both browsers down and flushes deferred deletions before the next test starts.
 */
#include "WXN8_SamplePlans/Browser.h"
#include "WXN8_SamplePlans/frmSamplePlanBrowser.h"

#include "SampleFolders.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtPdf/QPdfDocument>
#include <QtPdfWidgets/QPdfView>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace WXN8_SamplePlans {
namespace {

using tests::planXml;
using tests::writeFile;

// Four samples; "services" differs from "Services" only by case.
QString fourSamples()
{
    // The order here is the order the tests expect in an unfiltered list. Only the bakery has an
    // industry code, so a search for 5461 can match nothing else.
    return tests::indexXml(planXml(u"bakery"_s, u"Harbour Street Bakery"_s, u"Food"_s, u"bread cakes"_s, u"5461"_s) +
                           planXml(u"garden"_s, u"Green Lane Garden Services"_s, u"Services"_s, u"lawn landscaping"_s) +
                           planXml(u"cafe"_s, u"Corner Cafe"_s, u"Food"_s, u"coffee"_s) +
                           planXml(u"consult"_s, u"Ledger Consulting"_s, u"services"_s, u"accounts"_s));
}

QStringList listedNames(const frmSamplePlanBrowser& form)
{
    // Rows are read in their current display order, so the result also shows how the list is
    // sorted.
    auto* list = form.findChild<QTreeWidget*>(u"lstFiles"_s);
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

/** Collects the messages logged while it lives. */
class LogCapture
{
public:
    // Qt takes a plain function pointer as its handler, which cannot carry an object, so the
    // target list is kept in a static. That allows one capture at a time: the end of an inner one
    // would clear the list of the outer.
    explicit LogCapture(QStringList& lines)
    {
        // The list is set before the handler goes in, since a message may arrive as soon as it is
        // installed.
        s_lines = &lines;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        // The reverse order of the constructor: clearing the list first would leave our handler
        // active with a null pointer.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }

private:
    // Messages are kept here and not passed on to the previous handler, so they do not reach the
    // usual log while the capture lives.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines->append(text); }

    QtMessageHandler m_previous = nullptr;
    static inline QStringList* s_lines = nullptr;
};

class BrowserWindow : public testing::Test
{
protected:
    void TearDown() override
    {
        for (Browser* browser : {&browser, &second})
            browser->Shutdown();
        // Windows released with deleteLater are destroyed only when their deferred delete event is
        // delivered. No event loop runs between tests, so it is delivered here, while the folders
        // and prompts still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /** A browser for an edition of the service whose index is already in the user's cache. */
    frmSamplePlanBrowser* goCached(const QString& index)
    {
        // The folder is the user's template below with #EditionID# replaced by SBP, the edition
        // passed to Go. Writing the file first lets Go find an index there; a second call
        // overwrites it.
        writeFile(folders.path(u"user/SBP/Samples/sampleplans.xml"_s), index.toUtf8());
        // The index address points at the local machine, so no test depends on an outside server.
        browser.Go(folders.path(u"user/#EditionID#/Samples"_s), folders.path(u"all/#EditionID#/Samples"_s),
                   u"http://127.0.0.1:9/samples/sampleplans.xml"_s, u"en-us"_s, QString(), u"SBP"_s, nullptr);
        return browser.window();
    }

    /** A browser for samples that come with the edition, in a folder holding the plan and PDF of each. */
    frmSamplePlanBrowser* goLocal(Browser& which)
    {
        const QString folder = folders.path(u"edition/Samples"_s);
        // Dropping "files/" turns files/bakery.pdf into bakery.pdf, so the index names files lying
        // directly beside it.
        writeFile(folder + u"/sampleplans.xml"_s, fourSamples().replace(u"files/"_s, QString()).toUtf8());
        for (const QString& key : {u"bakery"_s, u"garden"_s, u"cafe"_s, u"consult"_s}) {
            writeFile(folder + u'/' + key + u".pdf"_s, tests::pdfBytes(key));
            writeFile(folder + u'/' + key + u".sbp"_s, "<plan/>");
        }
        // Unlike goCached, this passes a plain folder without a placeholder and gives neither an
        // all-users folder nor an index address.
        which.Go(folder, QString(), QString(), u"en-us"_s, QString(), u"SBP"_s, nullptr);
        return which.window();
    }

    // Members are destroyed in reverse order, so the browsers go first, then the recorded prompts,
    // and the temporary folder last.
    tests::SampleFolders folders;
    tests::RecordedPrompts prompts;
    Browser browser;
    Browser second;
};

struct SearchCase
{
    const char* name;
    bool byKeyword;
    QString text; // the keyword, or the category chosen
    // Expected names in index order, because the lists are compared element by element. An empty
    // list also means that one message is expected.
    QStringList listed;
};

class BrowserSearch : public BrowserWindow, public testing::WithParamInterface<SearchCase>
{
};

TEST_P(BrowserSearch, ListsTheSamplesThatMatch)
{
    frmSamplePlanBrowser* form = goCached(fourSamples());
    ASSERT_NE(form, nullptr);
    // Only messages caused by the search itself may count in the last check.
    prompts.messages.clear();
    const SearchCase& c = GetParam();
    if (c.byKeyword) {
        form->findChild<QRadioButton*>(u"optSearchKeyword"_s)->setChecked(true);
        form->findChild<QLineEdit*>(u"txtSearch"_s)->setText(c.text);
        // The spy is created after the option and text are set, so it counts just the click.
        QSignalSpy searched(&browser, &Browser::SearchText);
        form->findChild<QPushButton*>(u"cmdSearch"_s)->click();
        ASSERT_EQ(searched.count(), 1);
        EXPECT_EQ(searched.at(0).at(0).toString(), c.text);
    } else {
        auto* box = form->findChild<QComboBox*>(u"cmbCategories"_s);
        QSignalSpy chosen(&browser, &Browser::ChooseCategory);
        // The match is case-sensitive so that "Services" cannot pick an entry spelled differently.
        box->setCurrentIndex(box->findText(c.text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // The "All categories" entry has index 0 and is already current, so choosing it changes
        // nothing and no signal is expected.
        if (box->currentIndex() != 0) {
            ASSERT_EQ(chosen.count(), 1);
            EXPECT_EQ(chosen.at(0).at(0).toString(), c.text);
        }
    }
    EXPECT_EQ(listedNames(*form), c.listed);
    EXPECT_EQ(prompts.messages.size(), c.listed.isEmpty() ? 1 : 0) << "one message for an empty list";
}

// Must stay above kSearches, which copies it during initialisation; objects in one source file are
// initialised in order of definition.
const QStringList kAll = {u"Harbour Street Bakery"_s, u"Green Lane Garden Services"_s, u"Corner Cafe"_s,
                          u"Ledger Consulting"_s};
// Keyword cases rely on where the words occur. "cake" finds the bakery through its keyword
// "cakes", "Gardens" finds the sample that has only "Garden", and "FOOD" occurs only as a
// category. The category case is stricter: "Services" leaves out Ledger Consulting, whose category
// is "services".
const SearchCase kSearches[] = {
    {"AllCategories", false, u"All categories"_s, kAll},
    {"OneCategory", false, u"Food"_s, {u"Harbour Street Bakery"_s, u"Corner Cafe"_s}},
    {"CategoryTextMatchesExactly", false, u"Services"_s, {u"Green Lane Garden Services"_s}},
    {"PluralOfAKeyword", true, u"cake"_s, {u"Harbour Street Bakery"_s}},
    {"PluralInTheSearch", true, u"Gardens"_s, {u"Green Lane Garden Services"_s}},
    {"CategoryWordInAnyCase", true, u"FOOD"_s, {u"Harbour Street Bakery"_s, u"Corner Cafe"_s}},
    {"IndustryCodeExactly", true, u"5461"_s, {u"Harbour Street Bakery"_s}},
    {"NoLetterOrDigitListsAll", true, u"!? -"_s, kAll},
    {"NothingMatches", true, u"zebra"_s, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, BrowserSearch, testing::ValuesIn(kSearches), testsupport::CaseName{});

TEST_F(BrowserWindow, CategoryBoxListsEachCategoryOnceAfterTheAllEntry)
{
    frmSamplePlanBrowser* form = goCached(fourSamples());
    auto* box = form->findChild<QComboBox*>(u"cmbCategories"_s);
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    // "Food" occurs twice in the index and "services" repeats "Services" in another case, yet each
    // gives one entry. The box therefore ignores case when it gathers categories, while the filter
    // behind it does not.
    EXPECT_EQ(entries, QStringList({u"All categories"_s, u"Food"_s, u"Services"_s}));
    EXPECT_EQ(box->currentIndex(), 0);
}

TEST_F(BrowserWindow, HeaderClicksFlipTheCurrentColumnAndSortAnotherAscending)
{
    frmSamplePlanBrowser* form = goCached(fourSamples());
    QHeaderView* header = form->findChild<QTreeWidget*>(u"lstFiles"_s)->header();
    const auto click = [&](int column) {
        // The click lands five pixels inside the section, away from the border between columns,
        // where a press could start a resize. Section positions are relative to the viewport,
        // which is also the widget clicked.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // Three clicks on the same column go ascending, descending, ascending: Corner Cafe is the
    // first name in the alphabet and Ledger Consulting the last.
    click(0);
    EXPECT_EQ(listedNames(*form).first(), u"Corner Cafe"_s);
    click(0);
    EXPECT_EQ(listedNames(*form).first(), u"Ledger Consulting"_s);
    click(0);
    EXPECT_EQ(listedNames(*form).first(), u"Corner Cafe"_s);
    click(1);
    // Both Food samples must come before the Services ones, but their order among themselves is
    // not fixed, so the two names are sorted before comparing.
    QStringList food = listedNames(*form).mid(0, 2);
    food.sort();
    EXPECT_EQ(food, QStringList({u"Corner Cafe"_s, u"Harbour Street Bakery"_s})) << "by industry, ascending";
}

TEST_F(BrowserWindow, RebuildSelectsTheSampleAgainWithoutItsDescription)
{
    frmSamplePlanBrowser* form = goCached(fourSamples());
    auto* list = form->findChild<QTreeWidget*>(u"lstFiles"_s);
    auto* description = form->findChild<QTextEdit*>(u"txtDescription"_s);
    ASSERT_TRUE(form->selectKey(u"cafe"_s));
    EXPECT_EQ(description->toPlainText(), u"About Corner Cafe."_s);
    auto* box = form->findChild<QComboBox*>(u"cmbCategories"_s);
    // Changing the category rebuilds the list. The cafe belongs to Food and so stays listed, which
    // is what lets its selection be restored.
    box->setCurrentIndex(box->findText(u"Food"_s));
    EXPECT_EQ(form->selectedKey(), u"cafe"_s);
    EXPECT_TRUE(description->toPlainText().isEmpty());
    // The row is already current, so this click changes no selection; the description must come
    // back from the click alone.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->currentItem()).center());
    EXPECT_EQ(description->toPlainText(), u"About Corner Cafe."_s);
}

TEST_F(BrowserWindow, MarksSamplesWhosePdfIsNotCached)
{
    // Written before Go, so the file is in the cache when the list is built. The name follows from
    // the sample's address, files/cafe.pdf.
    writeFile(folders.path(u"user/SBP/Samples/cafe.pdf"_s), tests::pdfBytes(u"Cafe"_s));
    frmSamplePlanBrowser* form = goCached(fourSamples());
    auto* list = form->findChild<QTreeWidget*>(u"lstFiles"_s);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // Italic marks a sample that is not cached: three rows are italic and Corner Cafe is
        // upright.
        EXPECT_EQ(item->font(0).italic(), item->text(0) != u"Corner Cafe"_s) << item->text(0).toStdString();
    }
}

TEST_F(BrowserWindow, CommandsFollowTheSelectionAndImportNeedsItsPermission)
{
    browser.setAllowImport(false);
    frmSamplePlanBrowser* form = goCached(fourSamples());
    const auto enabled = [&](const QString& key) {
        // Each command exists twice, as a menu action named by its key and as a toolbar action
        // with the prefix "tool_". The result is true only when both are enabled, so false may
        // mean that just one is disabled.
        return form->findChild<QAction*>(u"tool_"_s + key)->isEnabled() && form->findChild<QAction*>(key)->isEnabled();
    };
    EXPECT_FALSE(enabled(u"view"_s));
    EXPECT_FALSE(enabled(u"open"_s));
    form->selectKey(u"garden"_s);
    EXPECT_TRUE(enabled(u"view"_s));
    EXPECT_TRUE(enabled(u"open"_s));
    // Checked one by one, because a false result from the helper would not prove that both import
    // actions are disabled.
    EXPECT_FALSE(form->findChild<QAction*>(u"import"_s)->isEnabled());
    EXPECT_FALSE(form->findChild<QAction*>(u"tool_import"_s)->isEnabled());
    browser.setAllowImport(true);
    // Go is called again on the same browser, and the window pointer from the first call stays in
    // use: the window is kept, not replaced.
    goCached(fourSamples());
    form->selectKey(u"garden"_s);
    EXPECT_TRUE(enabled(u"import"_s));
    EXPECT_EQ(form->findChild<QAction*>(u"tool_open"_s)->text(), u"Open Sample"_s) << "no & and no ...";
}

// Academic, set by name as a host sets it, lists only the samples of plan type "academic", and their categories.
TEST_F(BrowserWindow, AcademicListsOnlyTheAcademicSamples)
{
    QString index = fourSamples();
    // planXml writes no PlanType, so the index ends up with one Academic sample, one start-up and
    // two without a type. The capital A also shows that the type is compared without regard to
    // case.
    index.replace(u"<PlanName>Corner Cafe</PlanName>"_s,
                  u"<PlanName>Corner Cafe</PlanName><PlanType>Academic</PlanType>"_s);
    index.replace(u"<PlanName>Ledger Consulting</PlanName>"_s,
                  u"<PlanName>Ledger Consulting</PlanName><PlanType>start-up</PlanType>"_s);
    EXPECT_FALSE(com::Dispatch::get(&browser, u"academic"_s).toBool()) << "every sample by default";
    // The property is reached as "academic", "ACADEMIC" and "Academic" in this test, so lookup by
    // name must ignore case.
    com::Dispatch::set(&browser, u"ACADEMIC"_s, true);
    EXPECT_TRUE(browser.Academic());
    frmSamplePlanBrowser* form = goCached(index);
    EXPECT_EQ(listedNames(*form), QStringList{u"Corner Cafe"_s});
    auto* box = form->findChild<QComboBox*>(u"cmbCategories"_s);
    // The "All categories" entry plus Food, the category of the one listed sample. Asserted
    // because the next line reads entry 1.
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), u"Food"_s);

    com::Dispatch::set(&browser, u"Academic"_s, false);
    // The filter is switched off and the same index loaded again, which must bring all four
    // samples back.
    goCached(index);
    EXPECT_EQ(listedNames(*form), kAll);
}

TEST_F(BrowserWindow, SamplesOfTheEditionHideTheSearchAndTools)
{
    frmSamplePlanBrowser* form = goLocal(browser);
    // A child of a hidden window also reports itself as not visible, so the checks below mean
    // something only once the window is known to be shown.
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->findChild<QWidget*>(u"pctFiltering"_s)->isVisible());
    // The menu's own visibility tells whether it is popped up; its menuAction tells whether the
    // entry is offered in the menu bar.
    EXPECT_FALSE(form->findChild<QMenu*>(u"tools"_s)->menuAction()->isVisible());
    EXPECT_EQ(listedNames(*form).size(), 4);
    EXPECT_FALSE(form->findChild<QLabel*>(u"lblIntro"_s)->text().isEmpty());
    EXPECT_EQ(form->windowTitle(), u"Sample Plan Browser"_s);
}

struct HandOverCase
{
    const char* name;
    bool import;
    // The value the handler writes back through the signal's Cancel argument.
    bool cancel;
};

class BrowserHandOver : public BrowserWindow, public testing::WithParamInterface<HandOverCase>
{
};

TEST_P(BrowserHandOver, RaisesThePlanFileAndClosesOnlyWhenAccepted)
{
    frmSamplePlanBrowser* form = goLocal(browser);
    // Becomes null when the window is destroyed, which is how the test sees that it was closed.
    QPointer<frmSamplePlanBrowser> watched(form);
    QStringList files;
    // Cancel is a reference and the connection is direct, so the answer is in place when the emit
    // returns to the browser.
    const auto handler = [&](const QString& Filename, bool& Cancel) {
        files << Filename;
        Cancel = GetParam().cancel;
    };
    // Both signals share one handler, so files collects the path from either; the two spies tell
    // which signal was raised.
    QObject::connect(&browser, &Browser::OpenSample, handler);
    QObject::connect(&browser, &Browser::ImportSample, handler);
    QSignalSpy opened(&browser, &Browser::OpenSample);
    QSignalSpy imported(&browser, &Browser::ImportSample);
    form->selectKey(u"bakery"_s);
    form->runCommand(GetParam().import ? u"import"_s : u"open"_s);
    EXPECT_EQ(files, QStringList({folders.path(u"edition/Samples/bakery.sbp"_s)}));
    EXPECT_EQ(opened.count(), GetParam().import ? 0 : 1);
    EXPECT_EQ(imported.count(), GetParam().import ? 1 : 0);
    // An accepted hand-over closes the window; a cancelled one leaves it open once what is pending has run.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            QCoreApplication::processEvents();
            // processEvents leaves deferred deletions waiting when called outside an event loop,
            // so they are sent explicitly or the accepted case would wait until the timeout.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // A cancelled case stops after the first round of events, as the window is meant to
            // stay.
            return watched.isNull() || GetParam().cancel;
        },
        30000));
    EXPECT_EQ(watched.isNull(), !GetParam().cancel);
    if (GetParam().cancel) {
        // The raw form pointer may be used only here; after an accepted hand-over the window is
        // gone.
        EXPECT_EQ(listedNames(*form).size(), 4);
    }
}

const HandOverCase kHandOvers[] = {
    {"OpenAccepted", false, false},
    {"OpenCanceled", false, true},
    {"ImportAccepted", true, false},
    {"ImportCanceled", true, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, BrowserHandOver, testing::ValuesIn(kHandOvers), testsupport::CaseName{});

TEST_F(BrowserWindow, TwoBrowsersShareTheWindowAndBothHearIt)
{
    frmSamplePlanBrowser* form = goLocal(browser);
    // The second browser gets the very window the first one opened, not a copy.
    EXPECT_EQ(goLocal(second), form);
    QSignalSpy first(&browser, &Browser::SampleViewed);
    QSignalSpy other(&second, &Browser::SampleViewed);
    // Asked through the second browser only, yet each browser raises SampleViewed once.
    second.ViewSample(u"garden"_s);
    ASSERT_EQ(first.count(), 1);
    ASSERT_EQ(other.count(), 1);
    EXPECT_EQ(first.at(0).at(0).toString(), folders.path(u"edition/Samples/garden.pdf"_s));
}

TEST_F(BrowserWindow, ViewSampleShowsThePdfInTheWindow)
{
    frmSamplePlanBrowser* form = goLocal(browser);
    auto* pane = form->findChild<QStackedWidget*>(u"RightPane"_s);
    EXPECT_EQ(pane->currentWidget()->objectName(), u"pctIntro"_s);
    // A fixed size keeps the screenshots comparable between runs.
    form->resize(900, 600);
    testsupport::saveScreenshot(*form, QStringLiteral("sample-browser-intro"));
    // Upper case on purpose: the key is "cafe", and ViewSample finds it regardless of case.
    browser.ViewSample(u"CAFE"_s);
    EXPECT_EQ(form->selectedKey(), u"cafe"_s);
    auto* view = form->findChild<QPdfView*>(u"WebBrowser"_s);
    EXPECT_EQ(pane->currentWidget(), view);
    // Checked without waiting, so the document must be fully loaded by the time ViewSample
    // returns.
    EXPECT_EQ(view->document()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(view->document()->pageCount(), 1);
    testsupport::saveScreenshot(*form, QStringLiteral("sample-browser-pdf"));
    browser.ViewSample(u"no-such-sample"_s);
    EXPECT_EQ(form->selectedKey(), u"cafe"_s) << "an unknown sample changes nothing";
}

TEST_F(BrowserWindow, ViewSampleListsASampleTheSearchHid)
{
    frmSamplePlanBrowser* form = goCached(fourSamples());
    // Puts the PDF in the cache before it is viewed, so that nothing has to be downloaded.
    writeFile(folders.path(u"user/SBP/Samples/garden.pdf"_s), tests::pdfBytes(u"Garden"_s));
    auto* box = form->findChild<QComboBox*>(u"cmbCategories"_s);
    // Garden belongs to Services, so choosing Food removes it from the list.
    box->setCurrentIndex(box->findText(u"Food"_s));
    browser.ViewSample(u"garden"_s);
    EXPECT_EQ(form->selectedKey(), u"garden"_s);
    // To show the hidden sample the browser goes back to "All categories", the entry at index 0.
    EXPECT_EQ(box->currentIndex(), 0);
}

TEST_F(BrowserWindow, ASecondSampleOfTheSameFileNameIsLeftOutAndTheRestListed)
{
    frmSamplePlanBrowser* form = nullptr;
    QStringList logged;
    {
        // The capture covers the load alone and ends with this block, so later messages cannot
        // alter the count.
        LogCapture log(logged);
        form = goCached(tests::indexXml(planXml(u"bakery"_s, u"Harbour Street Bakery"_s, u"Food"_s) +
                                        planXml(u"garden"_s, u"Green Lane Garden Services"_s, u"Services"_s) +
                                        planXml(u"Bakery"_s, u"Second Bakery"_s, u"Food"_s) +
                                        planXml(u"cafe"_s, u"Corner Cafe"_s, u"Food"_s)));
    }
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(listedNames(*form),
              QStringList({u"Harbour Street Bakery"_s, u"Green Lane Garden Services"_s, u"Corner Cafe"_s}));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u"\n"_s).toStdString();
    // The file name "Bakery" equals "bakery" apart from case, so the third plan is a duplicate. It
    // is reported by one log line and, as checked above, by no prompt.
    ASSERT_EQ(logged.filter(u"Bakery"_s).size(), 1) << logged.join(u"\n"_s).toStdString();
    // The key still leads to the first bakery, so the duplicate has not replaced it.
    ASSERT_TRUE(form->selectKey(u"bakery"_s));
    EXPECT_EQ(form->findChild<QTextEdit*>(u"txtDescription"_s)->toPlainText(), u"About Harbour Street Bakery."_s);
}

TEST_F(BrowserWindow, AnIndexFaultEndsGoWithItsErrorAndShowsNoWindow)
{
    // A relative address without an extension is an error. The cases in kWebPages show that a full
    // web address without one is accepted.
    const QString broken = tests::indexXml(u"<plan><PDFURL>files/noextension</PDFURL></plan>"_s);
    EXPECT_EQ(testsupport::errorOf([&] { goCached(broken); }), com::ComError::InvalidProcedureCall);
    // The window object exists after the failure but was not shown.
    ASSERT_NE(browser.window(), nullptr);
    EXPECT_FALSE(browser.window()->isVisible());
}

struct WebPageCase
{
    const char* name;
    QString pdfUrl;
    bool local; // the samples come with the edition
    // The key the sample gets from its address, not from planXml: .../view?plan=bakery gives
    // "view", the last part of the path without the query.
    QString key;
};

class SampleWebPage : public BrowserWindow, public testing::WithParamInterface<WebPageCase>
{
};

// A PDF given as a web page that the window cannot fetch and show itself opens in the desktop's browser.
TEST_P(SampleWebPage, OpensInTheDesktopsBrowser)
{
    const WebPageCase& c = GetParam();
    QStringList opened;
    // Records the address and returns true, as if the desktop had opened it, so no real browser
    // starts.
    SampleLibrary::setUrlOpener([&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    // Only the PDF address is replaced; the plan address in the same element stays
    // files/bakery.sbp.
    const QString index = tests::indexXml(
        planXml(u"bakery"_s, u"Harbour Street Bakery"_s, u"Food"_s).replace(u"files/bakery.pdf"_s, c.pdfUrl));
    frmSamplePlanBrowser* form = nullptr;
    if (c.local) {
        const QString folder = folders.path(u"edition/Samples"_s);
        writeFile(folder + u"/sampleplans.xml"_s, index.toUtf8());
        browser.Go(folder, QString(), QString(), u"en-us"_s, QString(), u"SBP"_s, nullptr);
        form = browser.window();
    } else {
        form = goCached(index);
    }
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(listedNames(*form), QStringList{u"Harbour Street Bakery"_s});
    QSignalSpy viewed(&browser, &Browser::SampleViewed);
    browser.ViewSample(c.key);
    // The opener is shared by the whole process and refers to a local list, so it is removed
    // before the checks.
    SampleLibrary::setUrlOpener({});
    EXPECT_EQ(opened, QStringList{c.pdfUrl});
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u"\n"_s).toStdString();
    ASSERT_EQ(viewed.count(), 1);
    // For a web page the signal carries the address itself, where a local sample gives the path of
    // its PDF.
    EXPECT_EQ(viewed.at(0).at(0).toString(), c.pdfUrl);
}

// The second case shows that even an address ending in .pdf is handed over when the samples come
// with the edition. The third loads its index from the user's cache instead.
const WebPageCase kWebPages[] = {
    {"EditionSampleAtAPageWithoutExtension", u"https://www.example.com/samples/bakery"_s, true, u"bakery"_s},
    {"EditionSampleAtAPdfAddress", u"http://www.example.com/samples/bakery.pdf"_s, true, u"bakery"_s},
    {"ServiceSampleAtAPageWithAQuery", u"https://www.example.com/view?plan=bakery"_s, false, u"view"_s},
};

INSTANTIATE_TEST_SUITE_P(Cases, SampleWebPage, testing::ValuesIn(kWebPages), testsupport::CaseName{});

TEST_F(BrowserWindow, HelpOpensTheHelpFileOfTheLastGoAtTheBrowsersTopic)
{
    QList<QPair<int, QString>> opened;
    SampleLibrary::setHelpOpener([&](int topic, const QString& file) { opened.append({topic, file}); });
    // No index has been written to this folder, so help must work even when there are no samples
    // to list.
    browser.Go(folders.path(u"edition/Samples"_s), QString(), QString(), u"en-us"_s, u"/help/plan.chm"_s, u"SBP"_s,
               nullptr);
    browser.window()->findChild<QAction*>(u"help"_s)->trigger();
    // Removed before the checks for the same reason as the address opener: it refers to a local
    // list.
    SampleLibrary::setHelpOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first, 1104);
    EXPECT_EQ(opened.first().second, u"/help/plan.chm"_s);
}

TEST_F(BrowserWindow, MissingFileOfAnEditionSampleSaysSo)
{
    frmSamplePlanBrowser* form = goLocal(browser);
    // The plan file goes after the list is built, so the sample can still be selected and the loss
    // shows only when it is opened.
    QFile::remove(folders.path(u"edition/Samples/consult.sbp"_s));
    QSignalSpy opened(&browser, &Browser::OpenSample);
    form->selectKey(u"consult"_s);
    form->runCommand(u"open"_s);
    // The host must not be handed a path to a file that does not exist; the user gets a message
    // instead.
    EXPECT_EQ(opened.count(), 0);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.first().contains(u"missing"_s));
}

} // namespace
} // namespace WXN8_SamplePlans
