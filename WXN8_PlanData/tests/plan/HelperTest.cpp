/*
 * Holds the text, XML and file helpers to exact results for fixed inputs. The publish texts run as
 * a table with one test per row, while the other tests call their helpers several times in
 * sequence. File tests write their own input into a temporary folder that is deleted with its
 * object. Failure shows in different forms, such as a false result, a thrown ComError or an empty
 * text with a message to the hook, and each helper is held to its own form.
 */
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/UiHooks.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

struct TextCase
{
    const char* name;
    QString input;
    QString expected;
};

// Characters without a replacement pass through, such as the left single quote and the middle dot.
// A bare ampersand is not escaped either: in the trade mark row it stays as it is, and only U+2122
// becomes a reference, written in decimal as 8482.
const TextCase kPublishCases[] = {
    {"KeepsTabsAndLineBreaks", "a\tb\r\nc", "a\tb\r\nc"},
    {"RemovesControlCharacters", QString("a") + QChar(12) + "b" + QChar(127) + QChar(1), "ab"},
    {"TradeMarkBecomesItsCodePoint", QString("&") + QChar(0x2122), QString("&&#8482;")},
    {"SignsBecomeReferences",
     QString(QChar(0x00AE)) + QChar(0x00A9) + QChar(0x20AC) + QChar(0x00A7),
     "&#174;&#169;&#8364;&#167;"},
    {"TypographicPunctuation",
     QString(QChar(0x2019)) + QChar(0x2013) + QChar(0x2026) + QChar(0x201C) + "q" + QChar(0x201D) + QChar(0x2014),
     "'-...\"q\" - "},
    {"LeftSingleQuoteStays", QString(QChar(0x2018)), QString(QChar(0x2018))},
    {"CapitalACircumflexStays", QString("Br") + QChar(0x00C2) + "le", QString("Br") + QChar(0x00C2) + "le"},
    {"MiddleDotAfterTagStays", QString(">") + QChar(0x00B7), QString(">") + QChar(0x00B7)},
};

class EscapePublishText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(EscapePublishText, CleansText)
{
    EXPECT_EQ(Helper::EscapePublishText(GetParam().input), GetParam().expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, EscapePublishText, ::testing::ValuesIn(kPublishCases), testsupport::CaseName{});

TEST(Helper, EscapeXmlTextLeavesNumbersAndEscapesTheRest)
{
    EXPECT_EQ(Helper::EscapeXMLText("a<b&c>d"), "a&lt;b&amp;c&gt;d");
    EXPECT_EQ(Helper::EscapeXMLText(""), "");
    EXPECT_EQ(Helper::EscapeXMLText("12.5"), "12.5");
    EXPECT_EQ(Helper::EscapeXMLText("&H1F"), "&amp;H1F");
    // The ampersand must be unescaped before the less-than sign, because one call has to resolve
    // both levels of this input.
    EXPECT_EQ(Helper::UnescapeXMLText("&amp;lt;"), "<");
}

TEST(Helper, NodeTypeNamesAndBooleans)
{
    EXPECT_EQ(Helper::NodeTypeName(nodeTreeChart), "other");
    EXPECT_EQ(Helper::NodeTypeName(nodeTOC), "toc");
    EXPECT_EQ(Helper::NodeTypeFromName("Chart"), nodeOther);
    EXPECT_EQ(Helper::NodeTypeFromName("tableofcontents"), nodeTOC);
    EXPECT_EQ(Helper::Indent(3), "\t\t\t");
    EXPECT_EQ(Helper::Indent(-2), "");
    EXPECT_TRUE(Helper::TextToBool("true"));
    EXPECT_TRUE(Helper::TextToBool("TrUe"));
    // Numbers do not count as true, and in the next check a leading blank is not trimmed away
    // before comparing.
    EXPECT_FALSE(Helper::TextToBool("-1"));
    EXPECT_FALSE(Helper::TextToBool(" true"));
    EXPECT_FALSE(Helper::TextToBool("False"));
    // The literal is split because a hex escape takes every hex digit that follows, so the letter
    // e would otherwise become part of it.
    EXPECT_FALSE(Helper::TextToBool(QString::fromUtf8("tr\xC3\xBC" "e")));
    // The text ends at the null character, so "cd" is lost, and the blanks around what is left are
    // trimmed.
    EXPECT_EQ(Helper::TrimNull(QString("  ab") + QChar(0) + "cd "), "ab");
}

TEST(Helper, GetXmlElementChecksTheRootName)
{
    EXPECT_TRUE(Helper::GetXMLElement(QString("<a/>"), "b").isNull());
    EXPECT_EQ(Helper::GetXMLElement(QString("<a/>"), "").nodeName(), "a");
    EXPECT_TRUE(Helper::GetXMLElement(QString("not xml"), "").isNull());
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML("<a><b/></a>"));
    const auto b = document.documentElement().firstChild();
    EXPECT_EQ(Helper::GetXMLElement(QVariant::fromValue(b), "b"), b);
}

TEST(Helper, FileBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    ASSERT_TRUE(Helper::WriteFileBytes(path, QByteArray("0123456789")));
    // The second write is shorter than the first, so leftover digits would show if the file were
    // not truncated.
    ASSERT_TRUE(Helper::WriteFileBytes(path, QByteArray("abc")));
    EXPECT_EQ(Helper::ReadFileBytes(path), QByteArray("abc"));
    EXPECT_FALSE(Helper::WriteFileBytes(dir.filePath("no/such/file"), QByteArray("x")));
    ASSERT_TRUE(Helper::WriteFileBytes(path, QByteArray()));
    // An existing file of zero bytes raises the same error type as a missing one, so callers
    // cannot read an empty file as an empty array.
    EXPECT_THROW(Helper::ReadFileBytes(path), com::ComError);
    EXPECT_THROW(Helper::ReadFileBytes(dir.filePath("missing")), com::ComError);
}

TEST(Helper, ReadTextFileFallsBackToWindows1252AndReportsThroughTheHook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("text.txt");
    // The byte E9 followed by a blank is not valid UTF-8, which forces the fallback, where 80 is
    // the euro sign.
    ASSERT_TRUE(Helper::WriteFileBytes(path, QByteArray("caf\xe9 \x80")));
    EXPECT_EQ(Helper::ReadTextFile(path), QString("caf") + QChar(0xE9) + " " + QChar(0x20AC));

    QStringList messages;
    UiHooks::setMessageHook([&messages](const QString& message) { messages << message; });
    EXPECT_EQ(Helper::ReadTextFile(dir.filePath("missing.txt")), "");
    // The hook holds a reference to the local list, so it has to be removed before the list goes
    // out of scope.
    UiHooks::setMessageHook({});
    EXPECT_EQ(messages.size(), 1);
}

} // namespace
