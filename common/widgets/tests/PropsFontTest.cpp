/*
 * Checks how a font page takes a font from a chooser or from fontformat text, and how it writes
 * that font back as XML and as a description. A chooser function put in with setFontChooser stands
 * in for the dialog: it edits the choice it is handed and returns true to accept or false to
 * cancel. Most checks compare whole strings, so the order and spelling of the attributes count.
 */
#include "common/widgets/PropsFont.h"

#include "platform/xml/XmlDocument.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using common::FontChoice;
using common::PropsFont;

namespace {

TEST(PropsFont, WritesAllSevenAttributesInOrder)
{
    PropsFont page;
    page.setFontChooser([](FontChoice& choice, bool) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(12);
        font.setBold(true);
        choice.font = font;
        choice.colour = 255;
        return true;
    });
    // Clicking the button runs the chooser set above, which therefore has to be in place first;
    // its true result makes the page take the choice over.
    page.modifyButton()->click();
    EXPECT_EQ(page.SerializeFontFormat(),
              QStringLiteral("<fontformat name=\"Arial\" ptsize=\"12\" bold=\"True\" italic=\"False\" "
                             "strickthru=\"False\" underline=\"False\" fcolor=\"255\"/>"));
    EXPECT_EQ(page.description(), QStringLiteral("Arial, Bold, 12pt"));
    EXPECT_EQ(page.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(page.FontSize(), 12.0f);
}

TEST(PropsFont, TheShortFormChangesNameSizeAndColourOnly)
{
    PropsFont page;
    page.DeserializeFontFormat(QStringLiteral("<fontformat name=\"Georgia\" ptsize=\"11\" bold=\"True\" "
                                              "italic=\"True\" underline=\"True\" strickthru=\"True\"/>"));
    // The short form has no attributes for bold, italic, underline or strike-out, so those four
    // must stay as the first text set them.
    const QString init = PropsFont::GetInitFontXML(QStringLiteral("Verdana"), 10, 0);
    EXPECT_EQ(init, QStringLiteral("<fontformat name=\"Verdana\" ptsize=\"10\" fcolor=\"0\"/>"));
    page.DeserializeFontFormat(init);
    const QFont font = page.LabelFontExample()->font();
    EXPECT_EQ(font.family(), QStringLiteral("Verdana"));
    EXPECT_EQ(font.pointSizeF(), 10.0);
    EXPECT_TRUE(font.bold() && font.italic() && font.underline() && font.strikeOut());
    EXPECT_EQ(page.description(), QStringLiteral("Verdana, BoldItalic, 10pt"));
}

TEST(PropsFont, EmptyOrMalformedTextChangesNothing)
{
    PropsFont page;
    // Gives the page a known font first, so that a reset to defaults would show as a change.
    page.DeserializeFontFormat(QStringLiteral("<fontformat name=\"Arial\" ptsize=\"10\"/>"));
    const QString before = page.SerializeFontFormat();
    const QString description = page.description();
    // The three texts are an empty one, one cut off inside an attribute and one that is no XML.
    for (const QString& text : {QString(), QStringLiteral("<fontformat name=\"Ari"), QStringLiteral("not xml")}) {
        page.DeserializeFontFormat(text);
        EXPECT_EQ(page.SerializeFontFormat(), before) << text.toStdString();
        EXPECT_EQ(page.description(), description);
    }
    EXPECT_EQ(description, QStringLiteral("Arial, Normal, 10pt"));
}

struct BoldCase
{
    const char* name;
    const char* value;
    bool bold;
};
using testsupport::PrintTo;

class PropsFontBold : public testing::TestWithParam<BoldCase>
{
};

TEST_P(PropsFontBold, ReadsBooleansAndNumbers)
{
    PropsFont page;
    // The text has only the bold attribute, so each case depends on how that one value is read: -1
    // and 1 count as true, 0 as false.
    page.DeserializeFontFormat(QStringLiteral("<fontformat bold=\"%1\"/>").arg(QLatin1String(GetParam().value)));
    EXPECT_EQ(page.LabelFontExample()->font().bold(), GetParam().bold);
}

const BoldCase kBoldCases[] = {
    {"True", "True", true},
    {"MinusOne", "-1", true},
    {"One", "1", true},
    {"Zero", "0", false},
    {"FalseWord", "False", false},
};
INSTANTIATE_TEST_SUITE_P(Cases, PropsFontBold, testing::ValuesIn(kBoldCases), testsupport::CaseName{});

TEST(PropsFont, ANameWithQuotesAndAmpersandsRoundTrips)
{
    PropsFont page;
    page.setFontChooser([](FontChoice& choice, bool) {
        choice.font.setFamily(QStringLiteral("Say \"Hi\" & <Co>"));
        return true;
    });
    page.ModifyFont();
    const QString xml = page.SerializeFontFormat();
    platform::xml::XmlDocument document;
    // A parser has to accept the text and give the name back unchanged, which fails if a quote,
    // ampersand or angle bracket is left unescaped.
    ASSERT_TRUE(document.loadXML(xml)) << xml.toStdString();
    EXPECT_EQ(document.documentElement().attribute(QStringLiteral("name")), QStringLiteral("Say \"Hi\" & <Co>"));
    PropsFont other;
    other.DeserializeFontFormat(xml);
    EXPECT_EQ(other.SerializeFontFormat(), xml);
}

TEST(PropsFont, ModifyFontTellsFirstAndCancelKeepsTheFont)
{
    PropsFont page;
    QStringList heard;
    QObject::connect(&page, &PropsFont::ModifyFontClick, [&] { heard << QStringLiteral("click"); });
    QObject::connect(&page, &PropsFont::FontModified, [&] { heard << QStringLiteral("modified"); });
    // Starts as true, so the false expected below can only come from the page's call.
    bool effectsAsked = true;
    page.setFontChooser([&](FontChoice&, bool effects) {
        heard << QStringLiteral("dialog");
        effectsAsked = effects;
        return false;
    });
    const QString before = page.SerializeFontFormat();
    page.ModifyFont();
    // The modified signal is expected last even though the chooser returned false, so a listener
    // can't take it as proof of a change.
    EXPECT_EQ(heard, (QStringList{QStringLiteral("click"), QStringLiteral("dialog"), QStringLiteral("modified")}));
    EXPECT_FALSE(effectsAsked);
    EXPECT_EQ(page.SerializeFontFormat(), before);

    page.DeserializeFontFormat(QStringLiteral("<fontformat name=\"DejaVu Serif\" ptsize=\"14\" italic=\"True\" "
                                              "fcolor=\"16711680\"/>"));
    page.show();
    // Saving an image doesn't create folders, so the folder is made first.
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(page.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/font-page.png")));
}

} // namespace
