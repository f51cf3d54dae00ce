/*
 * Checks both directions of the paragraph tag: fields written out as an HTML start tag, and fields
 * read back from the format XML. The writing cases come from a table and set every field the tag
 * text depends on, while the reading tests begin with a fresh tag and so also rely on its initial
 * values.
 */
#include "WXN8_EditText/ParagraphTag.h"

#include <gtest/gtest.h>

using namespace WXN8_EditText;

namespace {

struct TagCase
{
    const char* name;
    // The cases fill these by position, so changing their order would silently swap numbers of the
    // same type.
    qint32 before, after, line, align, defaultAfter;
    QString tag;
};

class ParagraphTagSerializeTest : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(ParagraphTagSerializeTest, WritesTheStartTag)
{
    const TagCase& c = GetParam();
    ParagraphTag tag;
    tag.SpacingBefore = c.before;
    tag.SpacingAfter = c.after;
    tag.LineSpacing = c.line;
    tag.Align = c.align;
    tag.DefaultSpacingAfter = c.defaultAfter;
    EXPECT_EQ(tag.Serialize(sptHTMLStartTag), c.tag);
    // QString treats null and empty as equal, so either result passes.
    EXPECT_EQ(tag.Serialize(sptDefault), QString());
}

// The bare tag is expected only when nothing differs from the defaults. The same spacing of 12 is
// left out when the default after is 12, but written as a margin when that default is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ParagraphTagSerializeTest,
    ::testing::Values(TagCase{"Default", 0, 12, paraLineSpacingSingle, paraAlignLeft, 12, QStringLiteral("<P>")},
                      TagCase{"CentredOneAndAHalf",
                              6,
                              12,
                              paraLineSpacing1pt5,
                              paraAlignCenter,
                              12,
                              QStringLiteral("<P style=\"MARGIN: 6pt 0in 12pt; LINE-HEIGHT: 150%\" align=\"center\">")},
                      TagCase{"DoubleRightOnlyLineHeight",
                              0,
                              12,
                              paraLineSpacingDouble,
                              paraAlignRight,
                              12,
                              QStringLiteral("<P style=\"MARGIN: 0in 0in 0pt; LINE-HEIGHT: 200%\" align=\"right\">")},
                      TagCase{"OtherDefaultAfter",
                              0,
                              12,
                              paraLineSpacingSingle,
                              paraAlignLeft,
                              0,
                              QStringLiteral("<P style=\"MARGIN: 0in 0in 12pt\">")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParagraphTagTest, ReadsTheFormatXml)
{
    ParagraphTag tag;
    // The first margin value becomes the space before and the third the space after, so 10pt and
    // 6pt arrive as 10 and 6.
    tag.Deserialize(QStringLiteral("<formatParagraph><alignment>JustifyCenter</alignment>"
                                   "<spacing>MARGIN: 10pt 0in 6pt; LINE-HEIGHT: 200%</spacing></formatParagraph>"));
    EXPECT_EQ(tag.Align, paraAlignCenter);
    EXPECT_EQ(tag.SpacingBefore, 10);
    EXPECT_EQ(tag.SpacingAfter, 6);
    EXPECT_EQ(tag.LineSpacing, paraLineSpacingDouble);
}

TEST(ParagraphTagTest, AnotherRootChangesNothingAndNoElementRaises)
{
    ParagraphTag tag;
    tag.Deserialize(QStringLiteral("<R><alignment>justifyright</alignment></R>"));
    // Left is what a new tag holds, so this shows that the alignment under the foreign root was
    // not taken over.
    EXPECT_EQ(tag.Align, paraAlignLeft);
    // Two different failures must raise: text that is no XML at all, and a well-formed document
    // whose margin has no number.
    EXPECT_ANY_THROW(tag.Deserialize(QStringLiteral("not xml")));
    EXPECT_ANY_THROW(tag.Deserialize(QStringLiteral("<formatParagraph><spacing>MARGIN: x 0in 6pt</spacing>"
                                                    "</formatParagraph>")));
}

} // namespace
