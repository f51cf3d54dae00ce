/*
 * Checks how an XML sample index turns into an ordered, keyed collection of samples, and which
 * file names pass as plain names. The index tests build a small document in memory and send it
 * through load(), which parses it and hands the root element to LoadIndex. The assertions then
 * read the result by key or by position, and positions start at 1. The key, fault and file-name
 * checks run from case tables, so a new rule usually needs only a new row. No test changes state
 * that another one reads.
 */
#include "WXN8_SamplePlans/clsSamplePlan.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace WXN8_SamplePlans {
namespace {

// EXPECT_TRUE records a parse failure but does not stop, so LoadIndex still runs on whatever root
// the document has. The document is local and gone on return, so the tests read the index after
// its XML has been released.
SampleIndex load(const QString& xml)
{
    platform::xml::XmlDocument document;
    EXPECT_TRUE(document.loadXML(xml)) << xml.toStdString();
    return LoadIndex(document.documentElement());
}

TEST(SampleIndex, ReadsEveryFieldByNameWithoutRegardToCase)
{
    // The element names mix upper and lower case on purpose, and Unknown stands for an element
    // without a matching field, which must not disturb the others.
    const SampleIndex index = load(uR"(<samples v="2" modifiedid="2024-07">
        <plan><PlanID>17</PlanID><planname>Harbour Street Bakery</planname><PLANTITLE>A bakery start-up</PLANTITLE>
          <Desc>Bread and cakes.</Desc><SIC>5461</SIC><Category>Food</Category><Keywords>bread cake</Keywords>
          <PDFURL>https://samples.test/pdf/HarbourBakery.pdf</PDFURL><PlanURL>https://samples.test/p/bakery.sbp</PlanURL>
          <SpreadsheetURL>https://samples.test/p/bakery.xlsx</SpreadsheetURL><PDFSize>1234</PDFSize>
          <PlanSize>not a number</PlanSize><PlanType>start-up</PlanType><EditionID>SBP</EditionID>
          <Unknown>ignored</Unknown></plan></samples>)"_s);
    EXPECT_EQ(index.modifiedId, u"2024-07"_s);
    ASSERT_EQ(index.samples->count(), 1);
    const auto& sample = index.samples->item(u"harbourbakery"_s); // keys ignore case
    EXPECT_EQ(sample->key, u"HarbourBakery"_s);
    EXPECT_EQ(sample->PlanID, u"17"_s);
    EXPECT_EQ(sample->PlanName, u"Harbour Street Bakery"_s);
    EXPECT_EQ(sample->PlanTitle, u"A bakery start-up"_s);
    EXPECT_EQ(sample->SIC, u"5461"_s);
    EXPECT_EQ(sample->Keywords, u"bread cake"_s);
    EXPECT_EQ(sample->SpreadsheetURL, u"https://samples.test/p/bakery.xlsx"_s);
    EXPECT_EQ(sample->PDFSize, 1234);
    EXPECT_EQ(sample->PlanSize, 0) << "a size that is not a number is ignored";
    EXPECT_EQ(sample->PlanType, u"start-up"_s);
    EXPECT_EQ(sample->EditionID, u"SBP"_s);
}

// The keys arrive as b, then a, so a collection that sorted its keys would fail here.
TEST(SampleIndex, KeepsIndexOrderAndOnlyVersionTwo)
{
    const QString plans = uR"(<plan><PDFURL>b.pdf</PDFURL></plan><plan><PDFURL>a.pdf</PDFURL></plan>)"_s;
    const SampleIndex two = load(u"<samples v=\"2\">"_s + plans + u"</samples>"_s);
    ASSERT_EQ(two.samples->count(), 2);
    EXPECT_EQ(two.samples->keyAt(1), u"b"_s);
    EXPECT_EQ(two.samples->keyAt(2), u"a"_s);
    // A version other than 2 gives an empty collection, not an error or a null pointer, because
    // count() is called on it directly.
    EXPECT_EQ(load(u"<samples v=\"1\" modifiedid=\"x\">"_s + plans + u"</samples>"_s).samples->count(), 0);
    // The version alone is not enough: the root element must also be named samples.
    EXPECT_EQ(load(u"<index v=\"2\">"_s + plans + u"</index>"_s).samples->count(), 0);
}

struct KeyCase
{
    const char* name;
    QString pdfUrl;
    QString key;
};

class SampleKeys : public testing::TestWithParam<KeyCase>
{
};

// The key comes from PDFURL alone here, since the plan holds no other element.
TEST_P(SampleKeys, AreThePdfNameWithoutItsExtension)
{
    const SampleIndex index =
        load(u"<samples v=\"2\"><plan><PDFURL>"_s + GetParam().pdfUrl + u"</PDFURL></plan></samples>"_s);
    ASSERT_EQ(index.samples->count(), 1);
    EXPECT_EQ(index.samples->keyAt(1), GetParam().key);
}

// Just the last extension is cut, so Garden.Services.pdf keeps its first dot. A forward slash
// decides where the name starts when there is one; a backslash counts only without it. A query is
// dropped before the name is taken, so view?plan=cafe gives view.
const KeyCase kKeyCases[] = {
    {"WebAddress", u"https://host.test/a/b/Garden.Services.pdf"_s, u"Garden.Services"_s},
    {"BackslashPath", uR"(C:\samples\Bakery.pdf)"_s, u"Bakery"_s},
    {"SlashWinsOverBackslash", uR"(x\y/Bakery.pdf)"_s, u"Bakery"_s},
    {"BareName", u"Cafe.pdf"_s, u"Cafe"_s},
    // A web page for the PDF is keyed by the last part of its path.
    {"WebPageWithoutExtension", u"http://h.test/samples/plan"_s, u"plan"_s},
    {"WebPageWithAQuery", u"https://h.test/view?plan=cafe"_s, u"view"_s},
};
INSTANTIATE_TEST_SUITE_P(Cases, SampleKeys, testing::ValuesIn(kKeyCases), testsupport::CaseName{});

struct FaultCase
{
    const char* name;
    QString plans;
    qint32 error;
};

class IndexFaults : public testing::TestWithParam<FaultCase>
{
};

// The load has to raise: errorOf turns the raised error into a number to compare with the table,
// and the index itself is discarded.
TEST_P(IndexFaults, StopTheLoadWithTheirError)
{
    EXPECT_EQ(testsupport::errorOf([&] { load(u"<samples v=\"2\">"_s + GetParam().plans + u"</samples>"_s); }),
              GetParam().error);
}

const FaultCase kFaults[] = {
    {"PdfWithoutExtension", u"<plan><PDFURL>files/plan</PDFURL></plan>"_s, com::ComError::InvalidProcedureCall},
    {"WebPageNamingNoFile", u"<plan><PDFURL>http://h.test/</PDFURL><PlanURL>http://h.test/</PlanURL></plan>"_s,
     com::ComError::InvalidProcedureCall},
    {"TextInPlan", u"<plan>loose text<PDFURL>A.pdf</PDFURL></plan>"_s, com::ComError::TypeMismatch},
    {"CommentInPlan", u"<plan><!-- note --><PDFURL>A.pdf</PDFURL></plan>"_s, com::ComError::TypeMismatch},
};
INSTANTIATE_TEST_SUITE_P(Cases, IndexFaults, testing::ValuesIn(kFaults), testsupport::CaseName{});

// A.pdf and a.pdf give the same key although their folders differ. The second plan is dropped
// without an error, and the third moves up to position 2.
TEST(SampleIndex, KeepsTheFirstSampleOfAFileNameGivenTwiceInAnyCase)
{
    const SampleIndex index = load(uR"(<samples v="2">
        <plan><PlanName>First</PlanName><PDFURL>http://h.test/A.pdf</PDFURL></plan>
        <plan><PlanName>Second</PlanName><PDFURL>http://h.test/other/a.pdf</PDFURL></plan>
        <plan><PlanName>Third</PlanName><PDFURL>b.pdf</PDFURL></plan></samples>)"_s);
    ASSERT_EQ(index.samples->count(), 2);
    EXPECT_EQ(index.samples->item(u"a"_s)->PlanName, u"First"_s);
    EXPECT_EQ(index.samples->keyAt(2), u"b"_s);
}

// An EditionID that climbs with .. is refused with either kind of slash, and its plan is left out
// while the load goes on. A plan without an EditionID stays, so d follows c at position 2.
TEST(SampleIndex, LeavesOutSamplesWhoseEditionCouldNameAnotherFolder)
{
    const SampleIndex index = load(uR"(<samples v="2">
        <plan><PDFURL>a.pdf</PDFURL><EditionID>../x</EditionID></plan>
        <plan><PDFURL>b.pdf</PDFURL><EditionID>..\..\Users</EditionID></plan>
        <plan><PDFURL>c.pdf</PDFURL><EditionID>SBP</EditionID></plan>
        <plan><PDFURL>d.pdf</PDFURL></plan></samples>)"_s);
    ASSERT_EQ(index.samples->count(), 2);
    EXPECT_EQ(index.samples->keyAt(1), u"c"_s);
    EXPECT_EQ(index.samples->keyAt(2), u"d"_s);
}

struct NameCase
{
    const char* name;
    QString fileName;
    bool safe;
};

class SampleFileNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(SampleFileNames, ArePlainNamesOnly)
{
    EXPECT_EQ(isSafeFileName(GetParam().fileName), GetParam().safe);
}

// Spaces, dashes and underscores are allowed. An empty name, the two dot names, a query mark and a
// drive-style colon are refused.
const NameCase kNames[] = {
    {"PlainPdf", u"Harbour Street Bakery.pdf"_s, true},
    {"DashesAndUnderscores", u"garden_services-2.sbp"_s, true},
    {"Empty", u""_s, false},
    {"Dot", u"."_s, false},
    {"DotDot", u".."_s, false},
    {"WithQuery", u"plan.pdf?v=2"_s, false},
    {"WithColon", u"c:plan.pdf"_s, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, SampleFileNames, testing::ValuesIn(kNames), testsupport::CaseName{});

} // namespace
} // namespace WXN8_SamplePlans
