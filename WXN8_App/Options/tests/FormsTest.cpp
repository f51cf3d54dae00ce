/*
 * Checks the text forms that the option pages read and write, by loading elements into a page and
 * comparing what it serializes. The font, cell format and paragraph pages are tested for partial,
 * malformed and round-trip input, and the cell format page also through its font dialog and colour
 * chooser. Tables of cases drive the parameterised tests for cell elements, interval numbers and
 * print margins. Many expectations compare whole strings, so spacing, attribute order and capitals
 * are part of what is fixed here.
 */
#include "OptionsFixture.h"

#include "testsupport/CaseNames.h"

#include "WXN8_App/Options/CellFormatPage.h"
#include "WXN8_App/Options/FontPage.h"
#include "WXN8_App/Options/ParagraphPage.h"
#include "WXN8_App/Options/PropsDesktop.h"
#include "WXN8_App/Options/PropsPrinting.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace WXN8_App::Options;

namespace {

// Loading merges: an attribute that an element leaves out keeps the value it had on the page.
TEST(FontPageForms, WritesAllSevenAttributesInOrderAndReadsTheShortForm)
{
    FontPage page;
    QFont font(u"Arial"_s);
    font.setPointSizeF(12);
    font.setBold(true);
    // The first element sets name, size and colour, the second only bold. All of them must appear
    // together in the result.
    page.DeserializeFontFormat(u"<fontformat name=\"Arial\" ptsize=\"12\" fcolor=\"255\"/>"_s);
    page.DeserializeFontFormat(u"<fontformat bold=\"True\"/>"_s);
    // The attribute spelling "strickthru" belongs to the stored form, and changing it in the page
    // breaks this comparison.
    EXPECT_EQ(page.SerializeFontFormat(),
              u"<fontformat name=\"Arial\" ptsize=\"12\" bold=\"True\" italic=\"False\" strickthru=\"False\" "
              u"underline=\"False\" fcolor=\"255\"/>"_s);
    EXPECT_EQ(page.description(), u"Arial, Bold, 12pt"_s);

    // The short form changes name, size and colour only; bold stays.
    page.DeserializeFontFormat(FontPage::GetInitFontXML(u"Verdana"_s, 10, 0));
    EXPECT_EQ(FontPage::GetInitFontXML(u"Verdana"_s, 10, 0),
              u"<fontformat name=\"Verdana\" ptsize=\"10\" fcolor=\"0\"/>"_s);
    EXPECT_TRUE(page.SerializeFontFormat().contains(u"name=\"Verdana\" ptsize=\"10\" bold=\"True\""_s));

    // Text that is not XML, and the empty text, change nothing.
    const QString before = page.SerializeFontFormat();
    // Cut off inside an attribute, so the parser must reject it as a whole and the page must not
    // take over part of it.
    page.DeserializeFontFormat(u"<fontformat name="_s);
    page.DeserializeFontFormat(QString());
    EXPECT_EQ(page.SerializeFontFormat(), before);
    // A fraction of a point is kept in the text, while the 12 and 10 above are written without
    // decimals.
    EXPECT_EQ(fontSizeText(10.5), u"10.5"_s);
}

// Pins the layout exactly, including the line breaks, the two spaces after "border" and the space
// after "bottom=" and "crbottom=". The input has bold as "true" and the output has "True", so
// capitals are normalised rather than copied.
TEST(CellFormatPageForms, WritesTheElementInItsFixedForm)
{
    CellFormatPage page;
    page.DeserializeCellFormat(
        u"<cellFormat><font name=\"Verdana\" size=\"10\" color=\"32768\" bold=\"true\" italic=\"False\"/>"
        u"<border left=\"1\" right=\"2\" top=\"3\" bottom=\"4\" crleft=\"10\" crright=\"20\" crtop=\"30\" "
        u"crbottom=\"40\"/><pattern fill=\"1\" crforeground=\"255\" crbackground=\"16777215\"/></cellFormat>"_s);
    EXPECT_EQ(page.SerializeCellFormat(u"7"_s),
              u"<cellFormat styleid=\"7\">\r\n"
              u"<font name=\"Verdana\" size=\"10\" color=\"32768\" bold=\"True\" italic=\"False\"/>\r\n"
              u"<border  left=\"1\" right=\"2\" top=\"3\" bottom= \"4\"\r\n"
              u" crleft=\"10\" crright=\"20\" crtop=\"30\" crbottom= \"40\"/>\r\n"
              u"<pattern fill=\"1\" crforeground=\"255\" crbackground=\"16777215\"/>\r\n"
              u"</cellFormat>"_s);
    EXPECT_EQ(page.FontDescription(), u"Verdana, Bold, 10pt"_s);
    // Without an argument the style id is written as an empty attribute, not left out.
    EXPECT_TRUE(page.SerializeCellFormat().startsWith(u"<cellFormat styleid=\"\">"_s));
}

struct CellCase
{
    const char* name;
    // Loaded over a page that already holds Arial in 10 points, so an expected value can come from
    // that first load.
    const char* element;
    const char* expected; // text the serialized element then holds
};

// Each row covers one reading rule. Bold is true only for the word in any case, not for -1. Fill 0
// replaces foreground 255 by 16777215, and borders that are not named come out as 0. The size
// "big" leaves the earlier 10 in place while the colour beside it is still read. The root is
// called "x" throughout, so its name does not matter for reading.
const CellCase kCellCases[] = {
    {"BoldTrueInAnyCase", "<x><font bold=\"TRUE\"/></x>", "bold=\"True\""},
    {"MinusOneIsNotBold", "<x><font bold=\"-1\"/></x>", "bold=\"False\""},
    {"FillZeroMakesTheForegroundWhite",
     "<x><pattern fill=\"0\" crforeground=\"255\"/></x>",
     "<pattern fill=\"0\" crforeground=\"16777215\""},
    {"OnlyTheLeftBorder", "<x><border left=\"2\"/></x>", "left=\"2\" right=\"0\" top=\"0\" bottom= \"0\""},
    {"AnUnreadableSizeIsSkipped", "<x><font size=\"big\" color=\"255\"/></x>", "size=\"10\" color=\"255\""},
};

class CellFormatReading : public ::testing::TestWithParam<CellCase>
{
};

TEST_P(CellFormatReading, TakesWhatTheElementSays)
{
    CellFormatPage page;
    // Gives every case the same known starting font before its own element is applied.
    page.DeserializeCellFormat(u"<cellFormat><font name=\"Arial\" size=\"10\"/></cellFormat>"_s);
    page.DeserializeCellFormat(QString::fromUtf8(GetParam().element));
    EXPECT_TRUE(page.SerializeCellFormat().contains(QString::fromUtf8(GetParam().expected)))
        << page.SerializeCellFormat().toStdString();
}

// The last argument generates the name of each instance, which GoogleTest requires to be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(CellFormatPageForms,
                         CellFormatReading,
                         ::testing::ValuesIn(kCellCases),
                         testsupport::CaseName{});

// Cell formats take name, size and style from the font dialog. Colour and strikeout must come
// through it unchanged.
TEST(CellFormatPageForms, WithoutEffectsTheFontDialogChangesTheFontOnlyInWholePoints)
{
    CellFormatPage page;
    page.DeserializeCellFormat(u"<cellFormat><font name=\"Arial\" size=\"10\" color=\"32768\"/></cellFormat>"_s);
    int dirty = 0;
    QObject::connect(&page, &CellFormatPage::DirtyChanged, [&] { ++dirty; });
    const bool answered =
        optionstest::answerModal([&] { page.modifyFont(); },
                                 [&](QDialog& font) {
                                     // isHidden reports whether the widget itself was hidden,
                                     // independent of whether its parent is on screen at that
                                     // moment.
                                     EXPECT_TRUE(font.findChild<QWidget*>(u"chkStrikeout"_s)->isHidden());
                                     EXPECT_TRUE(font.findChild<QWidget*>(u"chkUnderline"_s)->isHidden());
                                     EXPECT_TRUE(font.findChild<QWidget*>(u"cboFontColor"_s)->isHidden());
                                     font.findChild<QCheckBox*>(u"chkBold"_s)->setChecked(true);
                                     // Half a point is entered on purpose: the description below
                                     // must show 12, so the page drops the fraction.
                                     font.findChild<QDoubleSpinBox*>(u"spnFontSize"_s)->setValue(12.5);
                                     font.findChild<QPushButton*>(u"cmdOK"_s)->click();
                                 });
    ASSERT_TRUE(answered);
    EXPECT_EQ(dirty, 1);
    EXPECT_EQ(page.FontDescription(), u"Arial, Bold, 12pt"_s);
    // The colour loaded at the start survives although the dialog offered no colour box.
    EXPECT_EQ(page.CellFormatObject().values().fontColor, 32768u);
    EXPECT_FALSE(page.CellFormatObject().values().strikeout);

    // Cancel leaves the format as it was.
    const QString before = page.SerializeCellFormat();
    EXPECT_TRUE(optionstest::answerModal([&] { page.modifyFont(); },
                                         [&](QDialog& font) {
                                             font.findChild<QCheckBox*>(u"chkItalic"_s)->setChecked(true);
                                             font.findChild<QPushButton*>(u"cmdCancel"_s)->click();
                                         }));
    EXPECT_EQ(page.SerializeCellFormat(), before);
    // The count goes from 1 to 2 across the cancelled dialog: DirtyChanged is emitted there too,
    // even though the format text is the same.
    EXPECT_EQ(dirty, 2);
}

TEST(CellFormatPageForms, WhiteBackgroundClearsTheFillAndTheObjectIsNeverLocked)
{
    CellFormatPage page;
    int dirty = 0;
    QObject::connect(&page, &CellFormatPage::DirtyChanged, [&] { ++dirty; });
    // Stands in for the colour dialog: the function writes the chosen colour into its argument and
    // returns true for a choice. It is set on the class, not on this page.
    CellFormatPage::setColorChooser([](quint32& color, QWidget*) {
        color = 255;
        return true;
    });
    page.chooseBackground();
    EXPECT_TRUE(page.SerializeCellFormat().contains(u"<pattern fill=\"1\" crforeground=\"255\""_s));
    CellFormatPage::setColorChooser([](quint32& color, QWidget*) {
        color = 16777215;
        return true;
    });
    page.chooseBackground();
    // The chooser is shared by all pages, so it has to be put back or later tests in the same run
    // would get white without a dialog.
    CellFormatPage::setColorChooser(nullptr);
    // White, 16777215, means no fill: the fill goes from 1 back to 0. Both choices count as a
    // change.
    EXPECT_TRUE(page.SerializeCellFormat().contains(u"<pattern fill=\"0\" crforeground=\"16777215\""_s));
    EXPECT_EQ(dirty, 2);

    platform::sheet::FormatChange locked;
    // Both flags go in as true. The object that comes out still marks Locked as set, but with the
    // value false, and hidden is false as well.
    locked.setLocked(true);
    locked.setHidden(true);
    page.SetCellFormatObject(locked);
    const auto object = page.CellFormatObject();
    EXPECT_TRUE(object.isSet(platform::sheet::FormatChange::Locked));
    EXPECT_FALSE(object.values().locked);
    EXPECT_FALSE(object.values().hidden);
}

// Fixes the format of an untouched page, then checks that a chosen format comes back letter for
// letter.
TEST(ParagraphPageForms, FreshPageAndChoicesRoundTrip)
{
    ParagraphPage page;
    EXPECT_EQ(page.Serialize(),
              u"<formatParagraph><alignment>justifyleft</alignment><spacing>MARGIN: 0pt 0in 12pt</spacing>"
              u"</formatParagraph>"_s);
    const QString chosen = u"<R><alignment>justifycenter</alignment><spacing>MARGIN: 6pt 0in 18pt; LINE-HEIGHT: "
                           u"200%</spacing></R>"_s;
    // Cleared first, so that the following check proves it was Deserialize that made the page
    // dirty.
    page.setIsDirty(false);
    page.Deserialize(chosen);
    EXPECT_TRUE(page.IsDirty());
    // The argument names the root element; without it the root is formatParagraph, as in the first
    // check. Reading accepts the root R too.
    EXPECT_EQ(page.Serialize(u"R"_s), chosen);
    // A cut-off element must leave the format loaded before it in place.
    page.Deserialize(u"<formatParagraph><spacing"_s);
    EXPECT_EQ(page.Serialize(u"R"_s), chosen);
}

// Shared by the interval and margin tables, which both turn one text into another.
struct TextCase
{
    const char* name;
    const char* text;
    const char* expected;
};

const TextCase kIntervals[] = {
    {"NumberFollowedByText", "15 min", "15"},
    {"NoLeadingNumber", "soon", "0"},
    {"HalfGoesDown", "2.5", "2"},
    {"HalfGoesUp", "3.5", "4"},
    {"BeyondSixteenBits", "40000", "0"},
    {"NegativeAsItStands", "-5", "-5"},
};

class IntervalBox : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(IntervalBox, KeepsTheWholeNumberTheTextStartsWith)
{
    // The number is turned into text so that the table can serve both suites.
    EXPECT_EQ(QString::number(PropsDesktop::intervalValue(QString::fromUtf8(GetParam().text))),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(ProgramOptions, IntervalBox, ::testing::ValuesIn(kIntervals), testsupport::CaseName{});

// The inch mark may be present or absent in the input and is written in each result. Empty text
// and letters count as zero.
const TextCase kMargins[] = {
    {"Stored", "1.0", "1.00\""},
    {"Typed", "2.5", "2.50\""},
    {"WithTheMark", "0.75\"", "0.75\""},
    {"Emptied", "", "0.00\""},
    {"Letters", "wide", "0.00\""},
};

class MarginBox : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(MarginBox, ShowsTwoDecimalsAndTheInchMark)
{
    EXPECT_EQ(PropsPrinting::formatMargin(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(PrintOptions, MarginBox, ::testing::ValuesIn(kMargins), testsupport::CaseName{});

// A margin typed in the box is a number in the unit the page shows, or in the unit it names; it is kept in inches.
struct TypedMarginCase
{
    const char* name;
    const char* typed;
    bool inches; // the page shows inches, else centimetres
    // Expected text in inches with the inch mark, whatever unit was typed.
    const char* stored;
};

const TypedMarginCase kTypedMargins[] = {
    {"InchesOnAnInchPage", "1.5", true, "1.50\""},
    {"CentimetresOnACentimetrePage", "2.5", false, "0.9843\""},
    {"AWholeInchInCentimetres", "2.54", false, "1.00\""},
    {"InchesMarkedOnACentimetrePage", "0.75\"", false, "0.75\""},
    {"CentimetresNamedOnAnInchPage", "2.54 cm", true, "1.00\""},
    {"Millimetres", "12.7mm", false, "0.50\""},
    {"Letters", "wide", false, "0.00\""},
};

class TypedMargin : public ::testing::TestWithParam<TypedMarginCase>
{
};

TEST_P(TypedMargin, IsKeptInInches)
{
    const TypedMarginCase& c = GetParam();
    EXPECT_EQ(PropsPrinting::storedMargin(QString::fromUtf8(c.typed), c.inches), QString::fromUtf8(c.stored));
}

INSTANTIATE_TEST_SUITE_P(PrintOptions, TypedMargin, ::testing::ValuesIn(kTypedMargins), testsupport::CaseName{});

} // namespace
