/*
 * Checks the paragraph format page and its dialog through real Qt widgets, not mocks. The tests
 * pick entries in the page's four boxes, write the page out as a small XML text, read that text
 * into a second page and compare boxes, getters and text. A table of cases covers partial or
 * unreadable input, read into a page whose boxes were first moved off their defaults. The
 * remaining tests cover the dirty flag, attribute lookup in markup and a rendered picture of the
 * dialog.
 */
#include "WXN8_EditText/FormatParagraph.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

using namespace WXN8_EditText;
using testsupport::PrintTo;

namespace {

// Margins are written as top, sides, bottom, so a fresh page has 0 pt before and 12 pt after.
// Single line spacing adds no LINE-HEIGHT part.
const QString kFresh = QStringLiteral(
    "<formatParagraph><alignment>justifyleft</alignment><spacing>MARGIN: 0pt 0in 12pt</spacing></formatParagraph>");

TEST(FormatParagraphTest, AFreshPageWritesTheDefaultFormatUnderAnyRoot)
{
    FormatParagraph page;
    EXPECT_EQ(page.Serialize(), kFresh);
    page.alignmentBox()->setCurrentIndex(2);
    page.lineSpacingBox()->setCurrentIndex(1);
    // The argument only renames the root element. The second page reads it back without being told
    // the name, so reading must not depend on the root being formatParagraph.
    const QString other = page.Serialize(QStringLiteral("R"));
    EXPECT_EQ(other,
              QStringLiteral("<R><alignment>justifyright</alignment><spacing>MARGIN: 0pt 0in 12pt; LINE-HEIGHT: "
                             "150%</spacing></R>"));
    FormatParagraph second;
    second.Deserialize(other);
    EXPECT_EQ(second.Serialize(QStringLiteral("R")), other);
}

TEST(FormatParagraphTest, EveryChoiceRoundTrips)
{
    // The steps of 3 and 2 thin the spacing entries to 0, 3, 6 and 0, 2, 4, 6, which gives 3 x 3 x
    // 4 x 3 = 108 pages.
    for (int align = 0; align < 3; ++align)
        for (int before = 0; before < 8; before += 3)
            for (int after = 0; after < 8; after += 2)
                for (int lines = 0; lines < 3; ++lines) {
                    FormatParagraph page;
                    page.alignmentBox()->setCurrentIndex(align);
                    page.beforeBox()->setCurrentIndex(before);
                    page.afterBox()->setCurrentIndex(after);
                    page.lineSpacingBox()->setCurrentIndex(lines);
                    const QString xml = page.Serialize();
                    FormatParagraph read;
                    read.Deserialize(xml);
                    EXPECT_EQ(read.Alignment(), align);
                    // Spacing entries lie 6 pt apart from 0, so index 3 reads as 18. Reordering
                    // the entries or changing their step breaks this.
                    EXPECT_EQ(read.SpacingBefore(), before * 6);
                    EXPECT_EQ(read.SpacingAfter(), after * 6);
                    EXPECT_EQ(read.lineSpacingBox()->currentIndex(), lines);
                    EXPECT_EQ(read.Serialize(), xml);
                }
}

struct ReadCase
{
    const char* name;
    const char* xml;
    const char* expected; // alignment/before/after/line-spacing box texts after reading into a page set to
                          // Right / 18 pt / 30 pt / Double
};

class FormatParagraphReads : public testing::TestWithParam<ReadCase>
{
};

TEST_P(FormatParagraphReads, TakesWhatTheFormatSays)
{
    FormatParagraph page;
    // None of these four is a fresh page's choice, so a box that was kept can be told from one
    // that was reset.
    page.alignmentBox()->setCurrentIndex(2);
    page.beforeBox()->setCurrentIndex(3);
    page.afterBox()->setCurrentIndex(5);
    page.lineSpacingBox()->setCurrentIndex(2);
    page.Deserialize(QString::fromUtf8(GetParam().xml));
    const QString shown = QStringList{page.alignmentBox()->currentText(),
                                      page.beforeBox()->currentText(),
                                      page.afterBox()->currentText(),
                                      page.lineSpacingBox()->currentText()}
                              .join(u'/');
    EXPECT_EQ(shown, QString::fromUtf8(GetParam().expected));
}

// A spacing element without a margin sets the after box to 12 pt but leaves the before box alone,
// while a missing spacing element changes neither. In a margin each side is matched by itself: 10
// pt is no multiple of 6, so before stays at 18 pt, yet after still takes 6 pt.
const ReadCase kReadCases[] = {
    {"AlignmentOnly", "<x><alignment>JustifyCenter</alignment></x>", "Center/18 pt/30 pt/Double"},
    {"Margins", "<x><spacing>MARGIN: 12pt 0in 6pt</spacing></x>", "Right/12 pt/6 pt/Double"},
    {"AMarginNoEntryKeepsItsBox", "<x><spacing>MARGIN: 10pt 0in 6pt</spacing></x>", "Right/18 pt/6 pt/Double"},
    {"NoMarginResetsTheAfterBox", "<x><spacing>color: red</spacing></x>", "Right/18 pt/12 pt/Double"},
    {"LineHeightAlone", "<x><spacing>LINE-HEIGHT: 150%</spacing></x>", "Right/18 pt/12 pt/1.5 Lines"},
    {"AStartTagsStyle",
     "<x><alignment>justifyleft</alignment><spacing>MARGIN: 0in 0in 0pt; LINE-HEIGHT: 100%</spacing></x>",
     "Left/0 pt/0 pt/Single"},
    {"NotXml", "MARGIN: 0pt", "Right/18 pt/30 pt/Double"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FormatParagraphReads, testing::ValuesIn(kReadCases), testsupport::CaseName{});

TEST(FormatParagraphTest, EveryChangeOfAnEntryMarksThePageChanged)
{
    FormatParagraph page;
    int heard = 0;
    QObject::connect(&page, &FormatParagraph::DirtyChanged, [&] { ++heard; });
    page.setIsDirty(false);
    EXPECT_EQ(heard, 1) << "every write of IsDirty tells";
    page.setAlignment(paraAlignCenter);
    EXPECT_TRUE(page.IsDirty());
    page.setIsDirty(false);
    page.setDefaultSpacingAfter(0);
    EXPECT_TRUE(page.IsDirty());
    EXPECT_EQ(page.SpacingAfter(), 0);
    // The value is stored before the matching entry is looked up, so a caller that catches the
    // exception finds 10 as the new default.
    EXPECT_ANY_THROW(page.setDefaultSpacingAfter(10));
    EXPECT_EQ(page.DefaultSpacingAfter(), 10) << "the value is kept";
    EXPECT_ANY_THROW(page.setAlignment(5));
    // The box accepts free text, and the getter throws on text that is no number instead of
    // returning 0.
    page.beforeBox()->setEditText(QStringLiteral("wide"));
    EXPECT_ANY_THROW(page.SpacingBefore());
}

TEST(FormatParagraphTest, AttributeValuesAreReadQuotedOrNot)
{
    const QString markup = QStringLiteral("<P align=center style=\"MARGIN: 0in 0in 6pt\">x</P>");
    EXPECT_EQ(ParagraphDialog::GetAttributeValue(QStringLiteral("style"), markup),
              QStringLiteral("MARGIN: 0in 0in 6pt"));
    // Attribute names match in any case. An unquoted value ends at a space or, as in the next
    // check, at the closing bracket.
    EXPECT_EQ(ParagraphDialog::GetAttributeValue(QStringLiteral("ALIGN"), markup), QStringLiteral("center"));
    EXPECT_EQ(ParagraphDialog::GetAttributeValue(QStringLiteral("align"), QStringLiteral("<P align=right>")),
              QStringLiteral("right"));
    EXPECT_EQ(ParagraphDialog::GetAttributeValue(QStringLiteral("id"), markup), QString());
}

TEST(FormatParagraphTest, TheDialogShowsThePage)
{
    ParagraphDialog dialog(nullptr);
    dialog.show();
    // Saving a pixmap does not create folders, so the folder must exist first. The picture is not
    // compared with a reference; only the saving is checked.
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/paragraph-dialog.png")));
}

} // namespace
