// The review's pages on a plan of the sample edition: a test page's items, its run and its texts, an information
// page and the page of blank topics.
#include "ReviewFixture.h"

#include "WXN8_Review/Info.h"
#include "WXN8_Review/Test.h"
#include "WXN8_Review/UnModified.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QTemporaryDir>
#include <QtPdf/QPdfDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

using namespace reviewtest;
using platform::xml::XmlNode;

namespace {

using testsupport::PrintTo;

/** The first page's text as the viewer prints it; empty when it could not be printed. */
QString printedText(WXN8_HTMLViewer::HTMLViewer* viewer)
{
    // The folder and the printed file vanish on return. The PDF document is declared later and so
    // destroyed earlier, which releases the file before it is removed.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    QPdfDocument pdf;
    // The file is loaded only if printing succeeded; either failure gives the empty text.
    if (!viewer->view()->browser()->printToPdf(path) || pdf.load(path) != QPdfDocument::Error::None)
        return QString();
    return pdf.getAllText(0).text().simplified();
}

/** A test review about `ids` whose outcome is `expression`. */
QString testReview(const QStringList& ids,
                   const QString& expression,
                   const QString& success = QStringLiteral("<p>Fine</p>"),
                   const QString& failure = QStringLiteral("<p>Look again</p>"))
{
    QString tables;
    for (const QString& id : ids)
        tables += QStringLiteral("<id>%1</id>").arg(id);
    // The expression is ordinary character data, so signs such as "<" have to be escaped, while
    // the two texts sit in CDATA and keep their markup. The arg call with four strings fills all
    // places in one pass, so a "%1" inside a text would not be filled again.
    return QStringLiteral("<review><title>Sales check</title><tables>%1</tables><expression>%2</expression>"
                          "<successtext><![CDATA[%3]]></successtext><failuretext><![CDATA[%4]]></failuretext>"
                          "</review>")
        .arg(tables, expression.toHtmlEscaped(), success, failure);
}

class TestPage : public ReviewTest
{
protected:
    /** A shown test page for the review, run once. */
    std::unique_ptr<WXN8_Review::Test> run(const QString& review)
    {
        // The page has host as its parent and the unique_ptr as its owner. The pointer dies with
        // the test body, before host does, and takes the page out of its parent, so it is deleted
        // once.
        auto page = std::make_unique<WXN8_Review::Test>(&host);
        page->setDocument(document);
        page->setReviewXML(element(review));
        page->RunTest();
        host.resize(520, 260);
        page->resize(host.size());
        // The page needs no show() of its own: a child made before its parent is shown appears
        // together with it.
        host.show();
        return page;
    }
    static QString heading(const WXN8_Review::Test& page)
    {
        // Relies on the object name "lblTitle"; without a label of that name findChild returns
        // null.
        return page.findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
    }
    static bool showsPicture(const WXN8_Review::Test& page, const char* name)
    {
        // isVisibleTo tells whether the picture would show if the page did, so the answer does not
        // depend on the state of the host window.
        return page.findChild<QLabel*>(QLatin1StringView(name))->isVisibleTo(&page);
    }

    QWidget host;
};

TEST_F(TestPage, IsAboutTheFirstListedItemThatQualifiesAndIsReady)
{
    // Of the four ids listed below, kAbsent falls out for want of an item and kSales because its
    // setting is false. kProfit, for which the test sets nothing, and kCash, set to true, remain
    // in the order of the review, and the first becomes the ID.
    setPlanSetting(QStringLiteral("IsReady_") + kSales, false);
    setPlanSetting(QStringLiteral("IsReady_") + kCash, true);
    WXN8_Review::Test page;
    page.setDocument(document);
    page.setReviewXML(element(testReview({kAbsent, kSales, kProfit, kCash}, QStringLiteral("1=1"))));
    EXPECT_EQ(page.IDs(), QStringList({kProfit, kCash}));
    EXPECT_EQ(page.ID(), kProfit);
    EXPECT_EQ(page.Title(), QStringLiteral("Sales check"));

    // Setting a second review on the same page shows that the ids of the first are forgotten, not
    // added to.
    page.setReviewXML(element(testReview({kAbsent, kSales}, QStringLiteral("1=1"))));
    EXPECT_TRUE(page.IDs().isEmpty());
    EXPECT_TRUE(page.ID().isEmpty());
}

TEST_F(TestPage, WithoutTitleCannotBeSet)
{
    // The id is a qualified item, so the error can only come from the missing title, which is read
    // after the ids.
    WXN8_Review::Test page;
    page.setDocument(document);
    EXPECT_EQ(testsupport::errorOf([&] {
                  page.setReviewXML(
                      element(QStringLiteral("<review><tables><id>%1</id></tables></review>").arg(kSales)));
              }),
              com::ComError::ObjectVariableNotSet);
}

struct OutcomeCase
{
    const char* name;
    const char* expression;
    bool success;
};

// The first two rows give Booleans. Of the numbers only -1 passes, since its complement is 0,
// while that of 1 is -2; "1" as text fares like the number. The last three rows give nothing that
// could be read as -1, and have to end as a failed check instead of an error.
const OutcomeCase kOutcomes[] = {
    {"BooleanTrue", "1=1", true},
    {"BooleanFalse", "1=2", false},
    {"MinusOne", "-1", true},
    {"One", "1", false},
    {"OneAsText", "\"1\"", false},
    {"Words", "\"fine\"", false},
    {"ErrorValue", "1/0", false},
    {"UnknownName", "NoSuchRange>0", false},
};

class TestOutcome : public TestPage, public testing::WithParamInterface<OutcomeCase>
{
};

TEST_P(TestOutcome, ShowsThePictureHeadingAndTextOfItsSide)
{
    const auto page = run(testReview({kSales}, QString::fromLatin1(GetParam().expression)));
    const bool success = GetParam().success;
    // The flag, both pictures, the heading and the text are checked together because all of them
    // must follow the same outcome; one left on the other side would contradict the rest.
    EXPECT_EQ(page->succeeded(), success);
    EXPECT_EQ(showsPicture(*page, "PictureSuccess"), success);
    EXPECT_EQ(showsPicture(*page, "PictureFailure"), !success);
    // The words before the title come from the library's resources, so this also fails when their
    // wording or the space after the colon changes.
    EXPECT_EQ(heading(*page),
              (success ? QStringLiteral("Looks good: ") : QStringLiteral("Worth a look: ")) +
                  QStringLiteral("Sales check"));
    EXPECT_EQ(shownText(page->viewer()), success ? QStringLiteral("Fine") : QStringLiteral("Look again"));
}

INSTANTIATE_TEST_SUITE_P(Expressions, TestOutcome, testing::ValuesIn(kOutcomes), testsupport::CaseName{});

// The heading stands above the page in the window; the printed page carries it above its text.
TEST_F(TestPage, PrintsItsHeadingAboveItsText)
{
    const auto page = run(testReview({kSales}, QStringLiteral("1=2")));
    // Waits for the page to load, without which there would be nothing to print, and shows that
    // the window's page does not repeat the heading.
    ASSERT_EQ(shownText(page->viewer()), QStringLiteral("Look again")) << "the window shows the heading once";
    // The same page on paper starts with the heading, prefix included.
    EXPECT_EQ(printedText(page->viewer()), QStringLiteral("Worth a look: Sales check Look again"));
}

// The heading states what its side found: the side's own title when the review gives one, else the page title.
struct FindingCase
{
    const char* name;
    const char* expression;
    const char* findings; // successtitle and failuretitle elements of the review
    const char16_t* heading;
};

const char kBothFindings[] = "<successtitle>Sales are forecast</successtitle><failuretitle>No sales yet</failuretitle>";

// Both titles are given in the first two rows, so taking the wrong side's title would show. The
// third has only a success title and fails, which must bring back the page title "Sales check".
// The last offers two cases on one setting and expects the one that agrees with the plan's Startup
// value, so titles are filtered like texts.
const FindingCase kFindings[] = {
    {"Success", "1=1", kBothFindings, u"Looks good: Sales are forecast"},
    {"Failure", "1=2", kBothFindings, u"Worth a look: No sales yet"},
    {"FailureWithoutItsOwnTitle",
     "1=2",
     "<successtitle>Sales are forecast</successtitle>",
     u"Worth a look: Sales check"},
    {"FilteredByThePlansSettings",
     "1=2",
     "<failuretitle><case setting1=\"Startup\" value1=\"True\">A start-up without sales</case>"
     "<case setting1=\"Startup\" value1=\"False\">A business without sales</case></failuretitle>",
     u"Worth a look: A start-up without sales"},
};

class TestFinding : public TestPage, public testing::WithParamInterface<FindingCase>
{
};

TEST_P(TestFinding, IsTheHeadingOfItsSide)
{
    QString review = testReview({kSales}, QString::fromLatin1(GetParam().expression));
    // testReview writes "</title>" once, so the findings go in once, as siblings of the title. The
    // closing tags of the findings do not match, because "</successtitle>" does not contain
    // "</title>".
    review.replace(QStringLiteral("</title>"), QStringLiteral("</title>") + QString::fromLatin1(GetParam().findings));
    const auto page = run(review);
    EXPECT_EQ(heading(*page), QString::fromUtf16(GetParam().heading));
    // A finding changes only the heading; the Title, which names the step in the wizard, stays
    // that of the review.
    EXPECT_EQ(page->Title(), QStringLiteral("Sales check"));
}

INSTANTIATE_TEST_SUITE_P(Findings, TestFinding, testing::ValuesIn(kFindings), testsupport::CaseName{});

TEST_F(TestPage, NamesBetweenHashesBecomeItemTitlesOrWorkbookValues)
{
    // The arg call puts the id of kSales between the first pair of hashes. Being 32 hexadecimal
    // digits it is looked up as an item title, whereas "release" is not an id and is read from the
    // workbook.
    const auto page = run(
        testReview({kSales}, QStringLiteral("1=1"), QStringLiteral("<p>#%1# in release #release#</p>").arg(kSales)));
    EXPECT_EQ(shownText(page->viewer()), QStringLiteral("Sales Forecast in release 1.0"));
}

TEST_F(TestPage, TitlesAndValuesOfThePlanShowAsTextAndNeverAsMarkup)
{
    // A received plan's title and a workbook value that would run script and load a picture if read as markup.
    const QString title = QStringLiteral("Sales <img src=\"x\" onerror=\"location='wxn:help'\"> & Owner's");
    // Changes the item that the placeholder looks up, so the title takes the same way into the
    // page as one stored in a plan.
    document->Plandata()->Outline()->QualifiedItems()->Item(kSales)->setTitle(title);
    // The second source of inserted text, a workbook cell, gets markup as well, since it passes
    // through another branch of placeholderValue.
    document->Workbook()->SetRangeValues(QStringLiteral("<b>2.0</b>"), QStringLiteral("release"), 1, 1);
    const auto page = run(
        testReview({kSales}, QStringLiteral("1=1"), QStringLiteral("<p>#%1# in release #release#</p>").arg(kSales)));
    // The tags must be readable in the shown text. The title has only single spaces, so
    // simplified() in shownText does not alter it.
    EXPECT_EQ(shownText(page->viewer()), title + QStringLiteral(" in release <b>2.0</b>"));
    const auto shown = page->viewer()->view()->document();
    // Counting elements completes the check of the text: neither an image nor a "b" element may
    // have come into being.
    EXPECT_EQ(com::CLng(shown->object(QStringLiteral("images"))->get(QStringLiteral("length"))), 0);
    EXPECT_EQ(com::CLng(shown->object(QStringLiteral("body"))
                            ->object(QStringLiteral("getElementsByTagName"), {QStringLiteral("b")})
                            ->get(QStringLiteral("length"))),
              0);
}

TEST_F(TestPage, ThatCannotFillItsTextShowsNoTextButItsHeading)
{
    // An id in braces is an id, looked up as written: no item has it.
    const auto page = run(
        testReview({kSales}, QStringLiteral("1=1"), QStringLiteral("<p>#{20000000-0000-0000-0000-000000000400}#</p>")));
    EXPECT_EQ(heading(*page), QStringLiteral("Looks good: Sales check"));
    // An empty page uses up the whole wait, so it is cut from ten seconds to one and a half.
    EXPECT_TRUE(shownText(page->viewer(), 1500).isEmpty());
}

TEST_F(TestPage, RunsEveryTimeAndShowsThePlanAsItIsThen)
{
    // The plan's rate is not above 0.3 at first, so the check fails. After 0.4 is written to the
    // same name it passes, without the review being set again.
    const auto page = run(testReview({kSales}, QStringLiteral("PS_TaxRate>0.3")));
    EXPECT_FALSE(page->succeeded());
    document->Workbook()->SetRangeValues(0.4, QStringLiteral("PS_TaxRate"), 1, 1);
    page->RunTest();
    EXPECT_TRUE(page->succeeded());
    // The viewer must have moved from the failure text to the success text, not only the flag.
    EXPECT_EQ(shownText(page->viewer()), QStringLiteral("Fine"));
}

TEST_F(TestPage, HandsItsHelpLinksToThePlanDocument)
{
    // The link's "wxn:morehelp" names the xml element whose id is "morehelp", and that element
    // holds the action to carry out.
    const auto page = run(
        testReview({kSales},
                   QStringLiteral("1=1"),
                   QStringLiteral("<p><a href=\"wxn:morehelp\">More</a></p><xml id=\"morehelp\"><action type=\"help\" "
                                  "id=\"1410\"/></xml>")));
    ASSERT_EQ(shownText(page->viewer()), QStringLiteral("More"));
    // Stands in for a click on the link, and comes after the wait above because the actions belong
    // to the loaded page. Test::runAction passes the help action on as DoAction("showhelp",
    // "1410"), which the fixture records as "showhelp 1410".
    page->viewer()->ExecuteActions(QStringLiteral("morehelp"));
    EXPECT_EQ(actions, QStringList({QStringLiteral("showhelp 1410")}));
}

class InfoPage : public ReviewTest
{
};

TEST_F(InfoPage, ShowsItsTitleAndTextWithItemTitles)
{
    WXN8_Review::Info page;
    page.setDocument(document);
    // The document has to be set before Init, which looks up the item title for the placeholder.
    page.Init(element(QStringLiteral("<review type=\"info\"><title>Before you start</title><text><![CDATA[<p>Open "
                                     "#%1# first.</p>]]></text></review>")
                          .arg(kSales)));
    page.resize(520, 260);
    page.show();
    EXPECT_EQ(page.Title(), QStringLiteral("Before you start"));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Before you start"));
    // The shown text leaves out the heading, which stands in the label above the viewer.
    EXPECT_EQ(shownText(page.viewer()), QStringLiteral("Open Sales Forecast first."));
}

TEST_F(InfoPage, PrintsItsHeadingAboveItsText)
{
    WXN8_Review::Info page;
    page.setDocument(document);
    // The XML parser turns "&amp;" into "&", so the page receives a bare ampersand as its heading
    // and still has to print it as one character.
    page.Init(element(QStringLiteral("<review type=\"info\"><title>Before &amp; after</title><text><![CDATA[<p>Open "
                                     "#%1# first.</p>]]></text></review>")
                          .arg(kSales)));
    page.resize(520, 260);
    page.show();
    ASSERT_EQ(shownText(page.viewer()), QStringLiteral("Open Sales Forecast first."));
    EXPECT_EQ(printedText(page.viewer()), QStringLiteral("Before & after Open Sales Forecast first."));
}

TEST_F(InfoPage, ShowsAnItemTitleWithMarkupAsWritten)
{
    const QString title = QStringLiteral("Sales <img src=\"x\" onerror=\"location='wxn:help'\">");
    // The information page fills its placeholders separately from the test page, so the same rule
    // is checked here: a title with markup is shown as written and creates no element.
    document->Plandata()->Outline()->QualifiedItems()->Item(kSales)->setTitle(title);
    WXN8_Review::Info page;
    page.setDocument(document);
    page.Init(element(
        QStringLiteral("<review type=\"info\"><title>Before you start</title><text><![CDATA[<p>Open #%1# first.</p>]]>"
                       "</text></review>")
            .arg(kSales)));
    page.resize(520, 260);
    page.show();
    EXPECT_EQ(shownText(page.viewer()), QStringLiteral("Open ") + title + QStringLiteral(" first."));
    EXPECT_EQ(com::CLng(page.viewer()->view()->document()->object(QStringLiteral("images"))->get(
                  QStringLiteral("length"))),
              0);
}

struct InfoFaultCase
{
    const char* name;
    const char* review;
};

// The first two rows lack a required element. A single "#" has no partner, and "#Sales#" fails
// because an information page, unlike a test page, takes only item ids between hashes. The absent
// item has a well-formed id that the lookup does not find, and the last row sets its condition on
// a setting the plan does not have.
const InfoFaultCase kInfoFaults[] = {
    {"NoTitle", "<review type='info'><text>Text</text></review>"},
    {"NoText", "<review type='info'><title>Title</title></review>"},
    {"SingleHash", "<review type='info'><title>Title</title><text>Item #1 of 3</text></review>"},
    {"RangeName", "<review type='info'><title>Title</title><text>#Sales#</text></review>"},
    {"AbsentItem", "<review type='info'><title>Title</title><text>#20000000000000000000000000009999#</text></review>"},
    {"MissingSetting",
     "<review type='info'><title>Title</title><text><p setting1='NoSuchSetting' value1='1'>x</p></text></review>"},
};

class InfoFault : public ReviewTest, public testing::WithParamInterface<InfoFaultCase>
{
};

TEST_P(InfoFault, EndsItsInitWithAnError)
{
    WXN8_Review::Info page;
    page.setDocument(document);
    // Accepts any error number but 0, so the rows pin down that Init fails, not with which error.
    // A test page would swallow such errors in its text; here they reach the caller.
    EXPECT_NE(testsupport::errorOf([&] { page.Init(element(QString::fromLatin1(GetParam().review))); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Reviews, InfoFault, testing::ValuesIn(kInfoFaults), testsupport::CaseName{});

class BlankTopicsPage : public ReviewTest
{
protected:
    // Runs Init each time before reading the rows, so a second call on the same page sees the plan
    // as it is by then.
    QStringList listed(WXN8_Review::UnModified& page)
    {
        page.Init(plan());
        QStringList titles;
        auto* list = page.findChild<QListWidget*>(QStringLiteral("lstItems"));
        for (int row = 0; row < list->count(); ++row)
            titles << list->item(row)->text();
        return titles;
    }
    static bool shows(const WXN8_Review::UnModified& page, const char* name)
    {
        return page.findChild<QWidget*>(QLatin1StringView(name))->isVisibleTo(&page);
    }
    // Walks the outline with the same node type test as UnModified::Init, so the number of ids can
    // be compared directly with the number of rows.
    QStringList topicIds()
    {
        QStringList ids;
        for (const auto& node : plan().Outline()->Nodes()->items()) {
            if (node->NodeType() == WXN8_PlanData::nodeTopic)
                ids << node->ID();
        }
        return ids;
    }
};

TEST_F(BlankTopicsPage, ListsTheTopicsNeverWrittenAndDropsOneOnceItHasText)
{
    WXN8_Review::UnModified page;
    const QStringList before = listed(page);
    // In the seed plan no topic has been written, so every topic node must be listed.
    EXPECT_EQ(before.size(), topicIds().size());
    EXPECT_TRUE(before.contains(QStringLiteral("Executive Summary")));
    EXPECT_TRUE(shows(page, "lstItems"));
    EXPECT_TRUE(shows(page, "lblWarning"));
    EXPECT_TRUE(shows(page, "PictureFailure"));
    EXPECT_FALSE(shows(page, "lblSuccess"));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("Some topics are still blank"));

    // Once the tags are gone a sentence is left, so this topic is no longer blank.
    setTopicText(kExecutiveSummary, QStringLiteral("<P>Harbour Street Bakery bakes bread for the harbour.</P>"));
    const QStringList after = listed(page);
    // One row fewer and not more: the second Init must empty the list before filling it, and must
    // leave the other topics listed.
    EXPECT_EQ(after.size(), before.size() - 1);
    EXPECT_FALSE(after.contains(QStringLiteral("Executive Summary")));
}

TEST_F(BlankTopicsPage, ShowsItsSuccessSideWhenEveryTopicHasText)
{
    // The tags around the word make sure that a topic counts as written by what lies between them.
    for (const QString& id : topicIds())
        setTopicText(id, QStringLiteral("<P>Written.</P>"));
    WXN8_Review::UnModified page;
    EXPECT_TRUE(listed(page).isEmpty());
    // Each widget of the warning side must be hidden as well, since the list and the success text
    // share a grid cell, and so do the two pictures.
    EXPECT_FALSE(shows(page, "lstItems"));
    EXPECT_FALSE(shows(page, "lblWarning"));
    EXPECT_TRUE(shows(page, "lblSuccess"));
    EXPECT_TRUE(shows(page, "PictureSuccess"));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Every topic has text"));
}

} // namespace
